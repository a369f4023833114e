// Pointer, focus and keys through the document, on pages laid out over the
// fake container: 16px text, every code point 8px wide and every line 20px
// high, the body without margin.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PaintedPage.h"
#include "render/dom/ElTextInput.h"
#include "render/foundation/StringId.h"

namespace lumora {
namespace {

using testing::TPaintedPage;

// One line: "go " at x 0..24, the link "here" at 24..56, " now" after it.
const char* const LinkLine = "<p id=p>go <a id=a href=next.html>here</a> now</p>";
const char* const LinkCss = "p{margin:0} a:hover{color:red} a:active{color:lime}";

// The pointer at (x, y) of a page that is not scrolled.
class TPointer {
 public:
  explicit TPointer(TPaintedPage& page) : Page(page) {}
  bool Move(float x, float y) { return Page.Document->OnMouseOver(x, y, x, y, Boxes); }
  bool Down(float x, float y) { return Page.Document->OnLButtonDown(x, y, x, y, Boxes); }
  bool Up(float x, float y) { return Page.Document->OnLButtonUp(x, y, x, y, Boxes); }
  bool Leave() { return Page.Document->OnMouseLeave(Boxes); }
  // Down and up at one point, the calls the container saw from the release.
  std::vector<std::string> Click(float x, float y) {
    Down(x, y);
    Page.Container.Log.Clear();
    Up(x, y);
    return Page.Container.Log.Calls;
  }

  TLumoraPositionList Boxes;

 private:
  TPaintedPage& Page;
};

// The colour as 0xRRGGBB.
uint32_t ColorOf(TPaintedPage& page, const char* id) {
  const TLumoraWebColor& color = page.Find(id)->GetCss().Color;
  return uint32_t(color.Red) << 16 | uint32_t(color.Green) << 8 | color.Blue;
}

bool HasPseudoClass(TPaintedPage& page, const char* id, int32_t pseudoClass) {
  const TLumoraHtmlTag* tag = page.Find(id)->AsHtmlTag();
  for (int32_t present : tag->GetPseudoClasses())
    if (present == pseudoClass) return true;
  return false;
}

TEST(DocumentInteractionTest, HoverAndActiveRestyleWhatTheyChange) {
  TPaintedPage page(LinkLine, LinkCss);
  TPointer pointer(page);
  const uint32_t plain = ColorOf(page, "a");

  EXPECT_TRUE(pointer.Move(30, 10));
  EXPECT_EQ(page.Document->GetHoverElement(), page.Find("a"));
  EXPECT_EQ(ColorOf(page, "a"), 0xFF0000u);
  ASSERT_FALSE(pointer.Boxes.empty());
  // The link's own box is what needs painting again.
  EXPECT_FLOAT_EQ(pointer.Boxes.front().X, 24);
  EXPECT_FLOAT_EQ(pointer.Boxes.front().Width, 32);

  // Within the same run nothing changes, but the cursor is set again.
  page.Container.Log.Clear();
  EXPECT_FALSE(pointer.Move(40, 12));
  EXPECT_EQ(page.Container.Log.Named({"SetCursor"}), std::vector<std::string>{"SetCursor pointer"});

  EXPECT_TRUE(pointer.Down(40, 12));
  EXPECT_EQ(ColorOf(page, "a"), 0x00FF00u);
  // Leaving the link with the button held drops :active as well as :hover,
  // while the paragraph the pointer is still over keeps :hover.
  EXPECT_TRUE(pointer.Move(4, 10));
  EXPECT_EQ(ColorOf(page, "a"), plain);
  EXPECT_FALSE(HasPseudoClass(page, "a", psid_active));
  EXPECT_TRUE(HasPseudoClass(page, "p", psid_hover));
  EXPECT_TRUE(HasPseudoClass(page, "p", psid_active));

  page.Container.Log.Clear();
  EXPECT_TRUE(pointer.Leave());
  EXPECT_EQ(page.Document->GetHoverElement(), nullptr);
  EXPECT_EQ(page.Document->GetActiveElement(), nullptr);
  EXPECT_FALSE(HasPseudoClass(page, "p", psid_hover));
  EXPECT_EQ(page.Container.Log.Named({"OnMouseEvent", "SetCursor"}),
            (std::vector<std::string>{"OnMouseEvent 1", "SetCursor auto"}));
}

TEST(DocumentInteractionTest, ChildToParentKeepsTheParentHovered) {
  TPaintedPage page("<div id=outer style='padding:10px'><span id=inner>word</span></div>",
                    "div:hover{color:red} span:hover{color:blue}");
  TPointer pointer(page);
  EXPECT_TRUE(pointer.Move(14, 14));
  page.Container.Log.Clear();
  pointer.Boxes.clear();
  // Into the padding: the span loses :hover, the div keeps it.
  EXPECT_TRUE(pointer.Move(2, 2));
  EXPECT_EQ(page.Document->GetHoverElement(), page.Find("outer"));
  EXPECT_FALSE(HasPseudoClass(page, "inner", psid_hover));
  EXPECT_TRUE(HasPseudoClass(page, "outer", psid_hover));
  EXPECT_EQ(ColorOf(page, "outer"), 0xFF0000u);
  EXPECT_EQ(page.Container.Log.Named({"OnMouseEvent", "SetCursor"}),
            (std::vector<std::string>{"OnMouseEvent 1", "OnMouseEvent 0", "SetCursor auto"}));
  // Over nothing at all, below the content.
  page.Container.Log.Clear();
  EXPECT_TRUE(pointer.Move(5, 500));
  EXPECT_EQ(page.Document->GetHoverElement(), nullptr);
  EXPECT_EQ(page.Container.Log.Named({"SetCursor"}), std::vector<std::string>{"SetCursor auto"});
}

// Logs each element a click reaches (by tag) and where links lead.
class TClickContainer : public testing::TFakeContainer {
 public:
  bool OnElementClick(TLumoraElement* element) override {
    Log.Add({"OnElementClick", element->GetTagName()});
    return false;
  }
};

TEST(DocumentInteractionTest, ClickNeedsReleaseOnThePressedChain) {
  TClickContainer container;
  auto document = TLumoraDocument::CreateFromString(
      "<!DOCTYPE html><style>body,p{margin:0}</style><p id=p><a id=a href=a.html>he<b id=b>re</b>"
      "</a> <a id=s href=s.html>sib</a></p>",
      &container, "", "");
  document->Render(800);
  TLumoraPositionList boxes;
  // Columns: link "he" 0..16, its bold "re" 16..32, a space, the sibling
  // link 40..64, the paragraph after it.
  struct TCase {
    float DownX, UpX;
    std::vector<std::string> Clicks;
  };
  const TCase cases[] = {
      {4, 4, {"OnAnchorClick a.html"}},
      {4, 20, {"OnElementClick b", "OnAnchorClick a.html"}},  // on a descendant
      {20, 4, {"OnAnchorClick a.html"}},                      // on an ancestor
      {4, 200, {"OnElementClick p", "OnElementClick body"}},  // on the parent
      {4, 50, {}},                                            // on a sibling
      {50, 4, {}},
      {4, 4000, {}},  // on nothing
  };
  for (const TCase& c : cases) {
    document->OnLButtonDown(c.DownX, 10, c.DownX, 10, boxes);
    container.Log.Clear();
    document->OnLButtonUp(c.UpX, 10, c.UpX, 10, boxes);
    EXPECT_EQ(container.Log.Named({"OnElementClick", "OnAnchorClick"}), c.Clicks)
        << c.DownX << " -> " << c.UpX;
    EXPECT_EQ(document->GetActiveElement(), nullptr);
    // Both the pressed element and the one released on let go of :active.
    for (TLumoraElement* element : document->GetElements()) {
      if (const TLumoraHtmlTag* tag = element->AsHtmlTag()) {
        for (int32_t present : tag->GetPseudoClasses())
          EXPECT_NE(present, psid_active) << tag->GetAttribute("id", "");
      }
    }
  }
  // A press on nothing is still a press: releasing on the link is no click.
  document->OnLButtonDown(4, 4000, 4, 4000, boxes);
  EXPECT_EQ(document->GetActiveElement(), nullptr);
  container.Log.Clear();
  document->OnLButtonUp(4, 10, 4, 10, boxes);
  EXPECT_TRUE(container.Log.Named({"OnElementClick", "OnAnchorClick"}).empty());
}

TEST(DocumentInteractionTest, PressOnTextDropsFocusButNotOnAnotherField) {
  TPaintedPage page("<p id=p style='margin:0'>plain words</p><input id=one><input id=two>",
                    "input{display:inline-block;width:80px;height:20px}");
  TPointer pointer(page);
  TLumoraDocument& document = *page.Document;
  const TLumoraPosition two = page.Find("two")->GetRenderItem()->GetAbsolutePosition();
  document.SetFocus(page.Find("one"));
  pointer.Click(two.X + 4, two.Y + 4);
  EXPECT_EQ(document.GetFocusedElement(), page.Find("two"));
  EXPECT_FALSE(HasPseudoClass(page, "one", psid_focus));
  pointer.Click(10, 10);
  EXPECT_EQ(document.GetFocusedElement(), nullptr);
  EXPECT_FALSE(HasPseudoClass(page, "two", psid_focus));
}

TEST(DocumentInteractionTest, TabFollowsDocumentOrderAndWraps) {
  // tabindex neither reorders nor makes a plain element focusable; a
  // disabled field is skipped.
  TPaintedPage page(
      "<input id=first tabindex=3><div id=div tabindex=1>text</div><textarea id=area></textarea>"
      "<input id=off disabled><input id=last tabindex=-1>");
  TLumoraDocument& document = *page.Document;
  auto focused = [&] { return document.GetFocusedElement(); };

  const char* const forward[] = {"first", "area", "last", "first"};
  for (const char* id : forward) {
    EXPECT_TRUE(document.FocusNext());
    EXPECT_EQ(focused(), page.Find(id)) << id;
  }
  document.SetFocus(nullptr);
  const char* const backward[] = {"last", "area", "first", "last"};
  for (const char* id : backward) {
    EXPECT_TRUE(document.FocusPrevious());
    EXPECT_EQ(focused(), page.Find(id)) << id;
  }
  EXPECT_TRUE(HasPseudoClass(page, "last", psid_focus));
  EXPECT_FALSE(HasPseudoClass(page, "first", psid_focus));
}

TEST(DocumentInteractionTest, TabWithNothingFocusable) {
  TPaintedPage page("<p>only <a href=x>links</a></p>");
  EXPECT_FALSE(page.Document->FocusNext());
  EXPECT_FALSE(page.Document->FocusPrevious());
  EXPECT_EQ(page.Document->GetFocusedElement(), nullptr);

  // One focusable element keeps its focus and Tab still answers true.
  TPaintedPage single("<input id=f>");
  EXPECT_TRUE(single.Document->FocusNext());
  EXPECT_TRUE(single.Document->FocusNext());
  EXPECT_EQ(single.Document->GetFocusedElement(), single.Find("f"));
}

TEST(DocumentInteractionTest, KeysGoToTheFocusedField) {
  TPaintedPage page("<input id=f value=ab>");
  TLumoraDocument& document = *page.Document;
  float x = 0, y = 0, height = 0;
  EXPECT_FALSE(document.KeyPress("x"));
  EXPECT_FALSE(document.KeyDown(vkBack, 0));
  EXPECT_FALSE(document.GetCaretPos(x, y, height));

  ASSERT_TRUE(document.FocusNext());
  auto* field = dynamic_cast<TLumoraElTextBase*>(page.Find("f"));
  ASSERT_NE(field, nullptr);
  EXPECT_TRUE(document.KeyDown(vkEnd, 0));
  EXPECT_TRUE(document.KeyPress("c"));
  EXPECT_TRUE(document.KeyDown(vkLeft, ssShift));
  EXPECT_TRUE(document.KeyDown(vkDelete, 0));
  EXPECT_EQ(field->GetValue(), "ab");
  EXPECT_TRUE(document.GetCaretPos(x, y, height));
  EXPECT_GT(height, 0);
}

TEST(DocumentInteractionTest, WithoutRenderTreeThePointerDoesNothing) {
  TPaintedPage page(LinkLine, LinkCss);
  auto unrendered = std::make_unique<TLumoraDocument>(&page.Container);
  TLumoraPositionList boxes;
  page.Container.Log.Clear();
  EXPECT_FALSE(unrendered->OnMouseOver(5, 5, 5, 5, boxes));
  EXPECT_FALSE(unrendered->OnLButtonDown(5, 5, 5, 5, boxes));
  EXPECT_FALSE(unrendered->OnLButtonUp(5, 5, 5, 5, boxes));
  EXPECT_FALSE(unrendered->OnMouseWheel(5, 5, 120));
  EXPECT_TRUE(page.Container.Log.Calls.empty());
  EXPECT_FALSE(page.Document->OnMouseWheel(30, 10, -120));
}

}  // namespace
}  // namespace lumora
