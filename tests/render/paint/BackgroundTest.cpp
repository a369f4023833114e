/*
 * Checks how a background turns its value lists, its boxes and the sizes of its images into
 * layers, and which draw calls follow. LayerFixture joins a background, a content box and a fake
 * container; a test sets these up before it asks for a layer, because GetLayer works from their
 * current state. Images take the first indexes, top one first, and a colour layer follows the last
 * image. Rectangles and draw calls are compared as text, a rectangle being x, y, width and height.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PaintTestSupport.h"
#include "render/paint/Background.h"
#include "tools/support/FakeContainer.h"

namespace lumora {
namespace {

using testing::CssImage;
using testing::Keyword;
using testing::LogRect;
using testing::Pct;
using testing::Px;
using testing::Rgba;
using testing::TFakeContainer;
using Calls = std::vector<std::string>;

// Builds the image by hand, with no CSS text involved, so a test can also have an image with an
// empty address.
std::unique_ptr<TLumoraImage> Url(const std::string& url) {
  auto image = std::make_unique<TLumoraImage>();
  image->Kind = imageKindUrl;
  image->Url = url;
  return image;
}

// A box with 10 px padding and 5 px borders around a content box at
// (100, 100) of 300 x 300.
struct LayerFixture {
  TLumoraBackgroundLayer Layer(int32_t index) {
    TLumoraBackgroundLayer layer;
    // A failed lookup is reported with its index but does not stop the test, and the caller then
    // receives a default layer.
    EXPECT_TRUE(background.GetLayer(index, content, box, &container, layer)) << index;
    return layer;
  }
  std::string Origin(int32_t index) { return LogRect(Layer(index).OriginBox); }
  // Paints every layer, bottom first, as element painting does.
  const Calls& DrawAll(const TLumoraWebColor& currentColor) {
    // The first image in CSS lies on top, so painting goes from the highest index, where the
    // colour is, down to 0.
    for (int32_t i = background.LayerCount() - 1; i >= 0; --i)
      background.DrawLayer(0, i, Layer(i), container, currentColor);
    // Refers to the log inside the fixture: it must not outlive the fixture, and a second call
    // adds to the same list.
    return container.Log.Calls;
  }
  // A bare box: no padding, no borders.
  void UseContentBox(const TLumoraPosition& rect) {
    // Replaces the whole box, so settings such as IsRoot or CalcRadii made before this call are
    // lost. Afterwards border, padding and content boxes are the same rectangle.
    box = TLumoraBackgroundBox();
    content = rect;
  }

  // With these edges the padding box is 90,90,320,320 and the border box 85,85,330,330, the
  // numbers that the expectations below build on.
  LayerFixture() {
    box.Padding = {10, 10, 10, 10};
    box.Borders = {5, 5, 5, 5};
  }

  TLumoraBackground background;
  TLumoraPosition content = {100, 100, 300, 300};
  TLumoraBackgroundBox box;
  TFakeContainer container;
};

TEST(Background, LayerCountAndEmptiness) {
  struct Case {
    const char* Name;
    TLumoraWebColor Color;
    bool WithImage;
    int32_t Count;
    bool Empty;
  } cases[] = {
      {"nothing", Rgba(0, 0, 0, 0), false, 0, true},
      {"transparent red", Rgba(255, 0, 0, 0), false, 1, true},
      {"colour", Rgba(255, 0, 0), false, 1, false},
      {"image without colour", Rgba(0, 0, 0, 0), true, 1, false},
      {"image and colour", Rgba(0, 0, 255), true, 2, false},
  };
  // Counting and emptiness use different rules. Transparent red still takes a layer, while
  // transparent black takes none, yet both leave the background empty because nothing would show.
  for (const Case& c : cases) {
    TLumoraBackground background;
    background.Color = c.Color;
    if (c.WithImage) background.Images.push_back(Url("a.png"));
    EXPECT_EQ(background.LayerCount(), c.Count) << c.Name;
    EXPECT_EQ(background.IsEmpty(), c.Empty) << c.Name;
  }
  TLumoraBackground none;
  none.Images.push_back(Url(""));
  // An image without an address does not count as content, even though it is in the list.
  EXPECT_TRUE(none.IsEmpty());
}

TEST(Background, LayerKinds) {
  TLumoraBackground background;
  background.Images.push_back(Url("a.png"));
  background.Images.push_back(CssImage("repeating-linear-gradient(red, blue)"));
  background.Images.push_back(CssImage("radial-gradient(red, blue)"));
  background.Images.push_back(CssImage("conic-gradient(red, blue)"));
  background.Images.push_back(std::make_unique<TLumoraImage>());
  background.Color = Rgba(1, 2, 3);
  const TLumoraBackgroundLayerKind expected[] = {
      blkNone,          blkImage, blkLinearGradient, blkRadialGradient,
      blkConicGradient, blkNone,  blkColor,          blkNone};
  // The loop starts at -1, so the expected kinds are shifted by one. The image with no kind at
  // index 4 still takes up its index, which puts the colour at 5 and makes 6 out of range.
  for (int32_t i = -1; i <= 6; ++i) EXPECT_EQ(background.GetLayerKind(i), expected[i + 1]) << i;
  // Each of these returns null when the index holds another kind, so callers can use the result
  // itself as the test.
  EXPECT_TRUE(background.CreateImageLayer(0));
  EXPECT_FALSE(background.CreateImageLayer(1));
  EXPECT_FALSE(background.CreateColorLayer(4));
  ASSERT_TRUE(background.CreateColorLayer(5));
  EXPECT_EQ(background.CreateColorLayer(5)->Color.Blue, 3);
}

TEST(Background, ValueListsRepeatCyclically) {
  LayerFixture f;
  for (int i = 0; i < 3; ++i) f.background.Images.push_back(Url("a.png"));
  f.container.AddImage("a.png", 10, 10);
  f.background.Repeat = {bgRepeatX};
  f.background.PositionX = {Pct(0), Pct(100)};
  f.background.PositionY = {Px(1), Px(2), Px(3), Px(4)};  // the fourth is never used
  EXPECT_EQ(f.Layer(0).Repeat, bgRepeatX);
  EXPECT_EQ(f.Layer(2).Repeat, bgRepeatX);
  // No Origin is set, so positions start from the padding box at 90,90: 0% leaves x at 90, and 1px
  // moves y to 91.
  EXPECT_EQ(f.Origin(0), "90,91,10,10");
  // For 100% the free space counts: 90 + (320 - 10) = 400.
  EXPECT_EQ(f.Origin(1), "400,92,10,10");
  // PositionX has two values, so layer 2 wraps round to the first one, 0%.
  EXPECT_EQ(f.Origin(2), "90,93,10,10");
}

TEST(Background, BoxesFollowOriginAndClip) {
  LayerFixture f;
  f.background.Images.push_back(CssImage("linear-gradient(red, blue)"));
  f.background.Images.push_back(CssImage("linear-gradient(red, blue)"));
  f.background.Color = Rgba(255, 0, 0);
  f.background.Clip = {bgBorderBox, bgContentBox};
  f.background.Origin = {bgContentBox, bgBorderBox};
  f.background.PositionX = {Pct(100)};
  f.background.PositionY = {Pct(100)};
  // This list, like those of the positions, has one value that serves both images.
  f.background.Size = {TLumoraCssSize::Create(Px(50), Px(40))};
  f.box.IsRoot = true;

  const TLumoraBackgroundLayer top = f.Layer(0);
  EXPECT_EQ(LogRect(top.BorderBox), "85,85,330,330");
  EXPECT_EQ(LogRect(top.ClipBox), "85,85,330,330");
  // 100% 100% puts the image's bottom-right corner on the content box's.
  EXPECT_EQ(LogRect(top.OriginBox), "350,360,50,40");
  EXPECT_TRUE(top.IsRoot);

  EXPECT_EQ(LogRect(f.Layer(1).ClipBox), "100,100,300,300");
  // The same 100% now refers to the border box, which ends at 415: 415 - 50 = 365 and 415 - 40 =
  // 375.
  EXPECT_EQ(LogRect(f.Layer(1).OriginBox), "365,375,50,40");

  // The colour layer is clipped like the bottom-most image and has no origin box.
  const TLumoraBackgroundLayer color = f.Layer(2);
  EXPECT_EQ(LogRect(color.ClipBox), "100,100,300,300");
  EXPECT_EQ(LogRect(color.OriginBox), "0,0,0,0");
  EXPECT_EQ(color.Repeat, 0);
}

TEST(Background, ColourLayerAloneUsesTheFirstClip) {
  LayerFixture f;
  f.background.Color = Rgba(255, 0, 0);
  f.background.Clip = {bgPaddingBox, bgContentBox};
  // With no images to match, the second clip value has no effect.
  EXPECT_EQ(LogRect(f.Layer(0).ClipBox), "90,90,320,320");
  f.background.Clip.clear();
  // An empty clip list falls back to the border box.
  EXPECT_EQ(LogRect(f.Layer(0).ClipBox), "85,85,330,330");
}

TEST(Background, ImageSizes) {
  struct Case {
    const char* Name;
    TLumoraCssSize Size;
    const char* Image;
    const char* Origin;
  } cases[] = {
      {"auto", {Keyword(bgSizeAuto), Keyword(bgSizeAuto)}, "photo", "0,0,100,50"},
      {"cover", {Keyword(bgSizeCover), Keyword(bgSizeAuto)}, "photo", "0,0,600,300"},
      {"contain", {Keyword(bgSizeContain), Keyword(bgSizeAuto)}, "photo", "0,0,300,150"},
      {"width only", {Px(150), Keyword(bgSizeAuto)}, "photo", "0,0,150,75"},
      {"height only", {Keyword(bgSizeAuto), Pct(50)}, "photo", "0,0,300,150"},
      {"both given", {Pct(10), Px(7)}, "photo", "0,0,30,7"},
      {"ratio only", {Keyword(bgSizeAuto), Keyword(bgSizeAuto)}, "vector", "0,0,300,150"},
      {"missing image", {Keyword(bgSizeAuto), Keyword(bgSizeAuto)}, "missing", "0,0,300,300"},
      {"missing image with size", {Px(20), Px(20)}, "missing", "0,0,20,20"},
  };
  // For the 100 x 50 photo in a 300 x 300 box, cover takes the larger scale, 300 / 50 = 6, and
  // gives 600 x 300. Contain takes the smaller, 300 / 100 = 3, and gives 300 x 150. One given side
  // sets the other by the ratio: a height of 50% is 150, so the width is 300. An image unknown to
  // the container fills the box unless the CSS gives a size.
  for (const Case& c : cases) {
    LayerFixture f;
    f.UseContentBox({0, 0, 300, 300});
    f.container.AddImage("photo", 100, 50);
    // Has no sides of its own but a ratio of 2, so auto takes the box's width and 300 / 2 for the
    // height.
    f.container.AddImage("vector", 0, 0, 2);
    f.background.Images.push_back(Url(c.Image));
    f.background.Size = {c.Size};
    EXPECT_EQ(f.Origin(0), c.Origin) << c.Name;
  }
}

// A vector image may fix one side only, or a side of 0, or nothing: an open
// side follows the ratio, or else takes the origin box's; a side of 0 leaves
// the layer no area unless cover or contain sizes it by its ratio alone.
TEST(Background, ImagesThatFixPartOfTheirSize) {
  // Has no ratio, so its open width cannot be worked out from the height and becomes the box's
  // 300.
  TLumoraImageExtent heightOnly;
  heightOnly.HasHeight = true;
  heightOnly.Height = 32;
  // An image 8 wide and 0 high. Under auto the whole area collapses to 0 x 0, although the width
  // is known.
  TLumoraImageExtent flat;
  flat.HasWidth = flat.HasHeight = true;
  flat.Width = 8;
  // As a float this rounds to 2147483648, so contain gives a height of 300 / 2147483648, about
  // 1.397e-07, small but not zero.
  flat.Ratio = 2147483647.0f;
  // The upright counterpart, 0 wide and 8 high. Cover fills the width of 300 and divides it by the
  // tiny ratio, which gives the height 644245094400.
  TLumoraImageExtent tall;
  tall.HasWidth = tall.HasHeight = true;
  tall.Height = 8;
  tall.Ratio = 1 / 2147483647.0f;
  // Fixes no side and has no ratio, so whatever the CSS leaves open comes from the box, and
  // contain gives the full 300 x 300.
  const TLumoraImageExtent nothing;
  TLumoraImageExtent twoToOne;
  twoToOne.HasWidth = twoToOne.HasHeight = true;
  twoToOne.Width = 40;
  twoToOne.Height = 20;
  twoToOne.Ratio = 2;
  const TLumoraCssSize autoAuto{Keyword(bgSizeAuto), Keyword(bgSizeAuto)};
  struct Case {
    const char* Name;
    TLumoraImageExtent Extent;
    TLumoraCssSize Size;
    const char* Origin;
  } cases[] = {
      {"open width", heightOnly, autoAuto, "0,0,300,32"},
      {"open width, half the box wide", heightOnly, {Pct(50), Keyword(bgSizeAuto)}, "0,0,150,32"},
      {"open width, 20 px high", heightOnly, {Keyword(bgSizeAuto), Px(20)}, "0,0,300,20"},
      {"no ratio to contain",
       heightOnly,
       {Keyword(bgSizeContain), Keyword(bgSizeAuto)},
       "0,0,300,300"},
      {"height of 0", flat, autoAuto, "0,0,0,0"},
      {"height of 0 contained",
       flat,
       {Keyword(bgSizeContain), Keyword(bgSizeAuto)},
       "0,0,300,1.3969839e-07"},
      {"far taller than the box, covering",
       tall,
       {Keyword(bgSizeCover), Keyword(bgSizeAuto)},
       "0,0,300,644245094400"},
      {"nothing fixed, 12 px wide", nothing, {Px(12), Keyword(bgSizeAuto)}, "0,0,12,300"},
      {"nothing fixed, 32 px high", nothing, {Keyword(bgSizeAuto), Px(32)}, "0,0,300,32"},
      {"nothing fixed, contained",
       nothing,
       {Keyword(bgSizeContain), Keyword(bgSizeAuto)},
       "0,0,300,300"},
      {"two to one, 32 px high", twoToOne, {Keyword(bgSizeAuto), Px(32)}, "0,0,64,32"},
  };
  for (const Case& c : cases) {
    LayerFixture f;
    f.UseContentBox({0, 0, 300, 300});
    f.container.AddImageExtent("vector", c.Extent);
    f.background.Images.push_back(Url("vector"));
    f.background.Size = {c.Size};
    EXPECT_EQ(f.Origin(0), c.Origin) << c.Name;
  }
}

TEST(Background, GradientSizeResolvesAgainstTheOriginBox) {
  LayerFixture f;
  f.UseContentBox({0, 0, 200, 100});
  f.background.Images.push_back(CssImage("linear-gradient(red, blue)"));
  f.background.Size = {TLumoraCssSize::Create(Pct(50), Keyword(bgSizeAuto))};
  // A gradient has no ratio to follow: 50% sets the width to 100, and the auto height takes the
  // box's full 100.
  EXPECT_EQ(f.Origin(0), "0,0,100,100");
  f.background.Size = {TLumoraCssSize::Create(Keyword(bgSizeCover), Keyword(bgSizeAuto))};
  // Without a ratio, cover has nothing to scale and fills the origin box exactly.
  EXPECT_EQ(f.Origin(0), "0,0,200,100");
}

TEST(Background, RadiiAreResolvedAgainstTheBorderBox) {
  LayerFixture f;
  f.background.Color = Rgba(255, 0, 0);
  // Radii may be percentages of the box, so they come from a callback that receives the size. Here
  // it gets the border box, 330 / 10 = 33; the content box would have given 30.
  f.box.CalcRadii = [](float width, float height, TLumoraBorderRadii& radii) {
    radii.TopLeftX = width / 10;
    radii.TopLeftY = height / 10;
  };
  const TLumoraBackgroundLayer layer = f.Layer(0);
  EXPECT_EQ(layer.BorderRadius.TopLeftX, 33);
  EXPECT_EQ(layer.BorderRadius.TopLeftY, 33);
}

TEST(Background, IndexOutOfRangeLeavesTheLayerAlone) {
  LayerFixture f;
  f.background.Images.push_back(Url("a.png"));
  TLumoraBackgroundLayer layer;
  // A marker value that shows whether a failed call wrote to the layer.
  layer.Repeat = 9;
  // One image and no colour make one layer, so index 1, where a colour would be, is already out of
  // range.
  for (int32_t index : {-1, 1, 2})
    EXPECT_FALSE(f.background.GetLayer(index, f.content, f.box, &f.container, layer)) << index;
  EXPECT_EQ(layer.Repeat, 9);
}

TEST(Background, DrawLayerCallsTheContainer) {
  LayerFixture f;
  f.UseContentBox({0, 0, 200, 100});
  f.background.Images.push_back(Url("a.png"));
  f.background.Images.push_back(CssImage("linear-gradient(currentcolor, blue)"));
  f.background.Images.push_back(CssImage("radial-gradient(circle 10px, red, blue)"));
  f.background.Images.push_back(CssImage("conic-gradient(red, blue)"));
  f.background.Color = Rgba(255, 0, 0);
  f.background.BaseUrl = "file:///pages/";
  f.background.Size = {TLumoraCssSize::Create(Px(20), Px(10))};
  f.background.Repeat = {bgNoRepeat};
  f.container.AddImage("a.png", 40, 40);
  // The size of 20 x 10 applies to all four images, while the clip stays the whole box.
  const std::string layer = " clip=0,0,200,100 origin=0,0,20,10 repeat=3";
  // The colour comes first and the first image last. Both round gradients centre on 10,5, the
  // middle of the 20 x 10 origin box and not of the element, and the linear one runs from 0 to its
  // height of 10. The currentcolor stop becomes #008000 from the argument. The base address
  // reaches the container separately, not joined to the image's own.
  EXPECT_EQ(f.DrawAll(Rgba(0, 128, 0)),
            (Calls{"DrawSolidFill #FF0000FF clip=0,0,200,100 origin=0,0,0,0",
                   "DrawConicGradient" + layer + " conic 10,5 from0 [0 #FF0000FF, 1 #0000FFFF]",
                   "DrawRadialGradient" + layer + " radial 10,5 10x10 [0 #FF0000FF, 1 #0000FFFF]",
                   "DrawLinearGradient" + layer + " linear 0,0>0,10 [0 #008000FF, 1 #0000FFFF]",
                   "DrawImage a.png file:///pages/ #0" + layer}));
}

TEST(Background, ZeroWidthOriginDrawsImagesAndColourButNoGradient) {
  LayerFixture f;
  f.UseContentBox({0, 0, 0, 100});
  f.background.Images.push_back(Url("a.png"));
  f.background.Images.push_back(CssImage("linear-gradient(red, blue)"));
  f.background.Color = Rgba(255, 0, 0);
  f.container.AddImage("a.png", 40, 30);
  // The gradient takes its size from the box, so its width is 0 and no call is made for it. The
  // image brings its own 40 x 30 and is still drawn, as is the colour, although the clip box is 0
  // wide.
  EXPECT_EQ(f.DrawAll(Rgba(0, 0, 0)),
            (Calls{"DrawSolidFill #FF0000FF clip=0,0,0,100 origin=0,0,0,0",
                   "DrawImage a.png  #0 clip=0,0,0,100 origin=0,0,40,30"}));
}

}  // namespace
}  // namespace lumora
