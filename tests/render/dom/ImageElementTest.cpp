// The img element over the fake container: presentational attributes,
// loading, the size layout gives it, painting of the image or its alt text,
// and the animation it plays through a cursor the host owns.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PaintWalk.h"
#include "render/dom/Document.h"
#include "render/dom/ElImage.h"
#include "render/image/AnimatedImage.h"
#include "tools/support/FakeContainer.h"

namespace lumora {
namespace {

// Logs each load with its redraw flag and plays "anim.gif" as an animation
// of two frames (images #7 and #8).
class TImageContainer : public testing::TFakeContainer {
 public:
  // Only these two sources have a size. Any other name, such as missing.png, stands for an image
  // that is not available.
  TImageContainer() {
    Animation.AddFrame(7, 100);
    Animation.AddFrame(8, 100);
    AddImage("anim.gif", 10, 10);
    AddImage("still.png", 40, 30);
  }
  // Nothing is loaded; the call is only noted, with the word "redraw" or "relayout" for the flag.
  void LoadImage(const std::string& src, const std::string&, bool redrawOnReady) override {
    Loads.push_back(src + (redrawOnReady ? " redraw" : " relayout"));
  }
  TLumoraAnimatedImage* GetAnimatedImage(const std::string& src, const std::string&) override {
    return src == "anim.gif" ? &Animation : nullptr;
  }
  // Each cursor has its own allocation, so the pointers handed out stay valid while the vector
  // grows. StopAnimation only records the pointer and frees nothing, so stopped cursors can still
  // be compared.
  TLumoraAnimationCursor* StartAnimation(TLumoraElement* element,
                                         TLumoraAnimatedImage* animation) override {
    Cursors.push_back(std::make_unique<TLumoraAnimationCursor>(animation, element, 0));
    return Cursors.back().get();
  }
  void StopAnimation(TLumoraAnimationCursor* cursor) override { Stopped.push_back(cursor); }

  TLumoraAnimatedImage Animation;
  std::vector<std::unique_ptr<TLumoraAnimationCursor>> Cursors;
  std::vector<TLumoraAnimationCursor*> Stopped;
  std::vector<std::string> Loads;
};

// Lays out a page 800 wide with the body margin removed, so boxes start at 0,0 and half the width
// is 400.
class TImagePage {
 public:
  explicit TImagePage(const std::string& body, const std::string& css = "") {
    Document = TLumoraDocument::CreateFromString(
        "<!DOCTYPE html><html><head><style>body { margin: 0 } " + css + "</style></head><body>" +
            body + "</body></html>",
        &Container, "", "");
    Document->Render(800);
  }
  // An unknown id, or one on another kind of element, throws with its name instead of giving a
  // null reference.
  TLumoraElImage& Image(const std::string& id) {
    auto* image = dynamic_cast<TLumoraElImage*>(Document->FindElementById(id));
    if (!image) throw std::runtime_error("no image " + id);
    return *image;
  }
  const TLumoraPosition& Box(const std::string& id) { return Image(id).GetRenderItem()->Pos; }
  std::vector<std::string> Paint(std::initializer_list<std::string_view> names) {
    // Cleared first, so the result holds only the calls of this paint and not those of layout or
    // an earlier one.
    Container.Log.Clear();
    testing::PaintBoxes(*Document->GetRootRenderItem(), 0, 0);
    return Container.Log.Named(names);
  }

  // Must stay declared before Document: members are destroyed in reverse order, and destroying the
  // document still calls StopAnimation on the container.
  TImageContainer Container;
  std::unique_ptr<TLumoraDocument> Document;
};

TEST(ImageElementTest, PresentationalAttributesBecomeCss) {
  TImagePage page(
      "<img id=px width=120 height=' 30 '><img id=pc width='50%'><img id=empty width='' height=x>"
      "<img id=space hspace=8 vspace=4><img id=css width=10 style='width: 20px'>");
  struct TCase {
    const char* Id;
    float Width;  // -1: auto
    bool Percent;
    float Height;
  } cases[] = {
      {"px", 120, false, 30},   {"pc", 50, true, -1},   {"empty", -1, false, -1},
      {"space", -1, false, -1}, {"css", 20, false, -1},
  };
  // Spaces around 30 are ignored, while an empty value and "x" leave the side auto. For "css" the
  // style attribute wins, giving 20 and not 10.
  for (const TCase& c : cases) {
    const TLumoraCssProperties& css = page.Image(c.Id).GetCss();
    EXPECT_EQ(css.Width.IsPredefined(), c.Width < 0) << c.Id;
    if (c.Width >= 0) {
      EXPECT_FLOAT_EQ(css.Width.Value(), c.Width) << c.Id;
      EXPECT_EQ(css.Width.Units() == cssUnitsPercentage, c.Percent) << c.Id;
    }
    EXPECT_EQ(css.Height.IsPredefined(), c.Height < 0) << c.Id;
    if (c.Height >= 0) {
      EXPECT_FLOAT_EQ(css.Height.Value(), c.Height) << c.Id;
    }
  }
  const TLumoraRenderItem& space = *page.Image("space").GetRenderItem();
  // hspace gives both the left and the right margin, vspace the top and the bottom.
  EXPECT_FLOAT_EQ(space.Margins().Left, 8);
  EXPECT_FLOAT_EQ(space.Margins().Right, 8);
  EXPECT_FLOAT_EQ(space.Margins().Top, 4);
  EXPECT_FLOAT_EQ(space.Margins().Bottom, 4);
  EXPECT_EQ(page.Image("px").GetCss().Display, TLumoraDisplay::InlineBlock);
  EXPECT_EQ(page.Image("px").DumpGetName(), "img src=\"\"");
}

TEST(ImageElementTest, LoadsAskForARedrawOnlyWhenBothSidesAreKnown) {
  TImagePage page(
      "<img src=a.png width=10 height=10><img src=b.png width=10>"
      "<img src=c.png style='width: 5px; height: 5px'><img src=d.png><img alt=none>");
  // The size may come from attributes or from CSS, as a.png and c.png show. With one side missing,
  // the image's own size can still change the layout. The img without a src asks for nothing.
  EXPECT_EQ(page.Container.Loads, (std::vector<std::string>{"a.png redraw", "b.png relayout",
                                                            "c.png redraw", "d.png relayout"}));
  page.Container.Loads.clear();
  // Styling again repeats the request for each of the four sources.
  page.Document->Restyle();
  EXPECT_EQ(page.Container.Loads.size(), 4u);
}

TEST(ImageElementTest, SizesFromTheImageItsAttributesOrItsAltText) {
  // still.png is 40 x 30; the default font is 16px: 8px a character, 20px
  // high.
  TImagePage page(
      "<img id=natural src=still.png><img id=wide src=still.png width=80>"
      "<img id=tall src=still.png height=60><img id=both src=still.png width=10 height=10>"
      "<img id=alt src=missing.png alt='No way'><img id=nosrc alt=Hi><img id=nothing src=x.png>"
      "<img id=altsized alt=Hi width=50 height=12><img id=pc src=still.png width='50%'>");
  // One given side scales the other by the image's ratio: width 80 is twice 40, so the height is
  // 60, and 50% of 800 is 400, so the height is 300. Without an image the alt text counts: "No
  // way" has 6 characters, 6 x 8 = 48. Given sides override the text's size.
  struct TCase {
    const char* Id;
    float Width, Height;
  } cases[] = {
      {"natural", 40, 30}, {"wide", 80, 60},     {"tall", 80, 60},
      {"both", 10, 10},    {"alt", 48, 20},      {"nosrc", 16, 20},
      {"nothing", 0, 0},   {"altsized", 50, 12}, {"pc", 400, 300},
  };
  for (const TCase& c : cases) {
    EXPECT_FLOAT_EQ(page.Box(c.Id).Width, c.Width) << c.Id;
    EXPECT_FLOAT_EQ(page.Box(c.Id).Height, c.Height) << c.Id;
  }
}

TEST(ImageElementTest, PaintsTheImageOrElseItsAltText) {
  TImagePage page(
      "<div><img id=still src=still.png style='border: 2px solid red; padding: 1px'></div>"
      "<div><img id=alt src=missing.png alt='No way' style='color: #00f'></div>"
      "<div><img id=blank src=missing.png></div>",
      "div { height: 50px }");
  const TLumoraPosition still = page.Box("still");
  // Each div is 50 high, so the alt text of the second starts at y 50. The third image has neither
  // picture nor alt text and must add no call.
  EXPECT_EQ(page.Paint({"DrawImage", "DrawText"}),
            (std::vector<std::string>{
                "DrawImage still.png  #0 clip=" + testing::LogRect(still) +
                    " origin=" + testing::LogRect(still) + " repeat=3",
                "DrawText No way #1 #0000FFFF 0,50,48,20",
            }));
  // A clip that misses the box leaves the image out.
  page.Container.Log.Clear();
  // Covers y 100 to 150, the third div only, so neither the picture nor the alt text of the first
  // two may be drawn.
  const TLumoraPosition clip{0, 100, 800, 50};
  testing::PaintBoxes(*page.Document->GetRootRenderItem(), 0, 0, &clip);
  EXPECT_TRUE(page.Container.Log.Named({"DrawImage", "DrawText"}).empty());
}

TEST(ImageElementTest, AnAnimationPlaysFromTheFirstStyleUntilItsImageGoes) {
  auto page = std::make_unique<TImagePage>("<img id=a src=anim.gif><img id=s src=still.png>");
  TImageContainer& container = page->Container;
  TLumoraElImage& image = page->Image("a");
  // Rendering the page starts one animation; the still image asks for none and has no cursor.
  ASSERT_EQ(container.Cursors.size(), 1u);
  TLumoraAnimationCursor* cursor = container.Cursors[0].get();
  EXPECT_EQ(image.GetAnimationCursor(), cursor);
  EXPECT_EQ(page->Image("s").GetAnimationCursor(), nullptr);

  // Every paint shows the cursor's current frame.
  EXPECT_TRUE(page->Paint({"DrawImage"})[0].starts_with("DrawImage anim.gif  #7 "));
  // The test moves the frame itself, as nothing here advances time. The paint must read the index
  // anew and draw #8.
  cursor->FrameIndex = 1;
  EXPECT_TRUE(page->Paint({"DrawImage"})[0].starts_with("DrawImage anim.gif  #8 "));

  // A restyle keeps the animation running.
  page->Document->Restyle();
  EXPECT_EQ(container.Cursors.size(), 1u);
  EXPECT_TRUE(container.Stopped.empty());

  // Another source stops it; a still one starts nothing.
  image.SetAttribute("src", "still.png");
  // The attribute change is applied by hand, first parsing the attributes and then computing the
  // style. The old cursor has been handed back once both are done.
  image.ParseAttributes();
  image.ComputeStyles(false);
  EXPECT_EQ(container.Stopped, (std::vector<TLumoraAnimationCursor*>{cursor}));
  EXPECT_EQ(image.GetAnimationCursor(), nullptr);

  image.SetAttribute("src", "anim.gif");
  image.ParseAttributes();
  image.ComputeStyles(false);
  ASSERT_EQ(container.Cursors.size(), 2u);
  // Destroying the element hands its cursor back.
  TLumoraAnimationCursor* second = container.Cursors[1].get();
  // Only the document goes. The container and its cursors live on in the page, so the stopped
  // pointers can still be checked.
  page->Document.reset();
  EXPECT_EQ(container.Stopped, (std::vector<TLumoraAnimationCursor*>{cursor, second}));
}

}  // namespace
}  // namespace lumora
