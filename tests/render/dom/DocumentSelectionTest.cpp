// Text selection with the mouse, by word and whole, and the text it copies,
// on pages laid out over the fake container: 16px text, every code point 8px
// wide and every line 20px high, the body without margin.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PaintedPage.h"
#include "render/layout/RenderItem.h"

namespace lumora {
namespace {

using testing::TPaintedPage;

// Line 0 (y 0..20): "alpha" 0..40, a space, the bold "beta" 48..80.
// Line 1 (y 20..40): "gamma" 0..40, a space, "delta" 48..88.
// Line 2 (y 40..60): "café" 0..32 (the é two bytes), a space, "au".
const char* const TwoParagraphs =
    "<p id=p1>alpha <b>beta</b></p><p id=p2>gamma delta</p><p>caf\u00E9 au</p>";
const char* const NoMargins = "p{margin:0}";

TEST(DocumentSelectionTest, DragSelectsFromPressToPointer) {
  struct TCase {
    float FromX, FromY, ToX, ToY;
    const char* Text;
  };
  const TCase cases[] = {
      // The tail of one word across a paragraph end to the head of another.
      {16, 10, 24, 30, "pha beta\ngam"},
      // Backwards between the same two points.
      {24, 30, 16, 10, "pha beta\ngam"},
      // Within one run, and over runs of one paragraph with no line feed.
      {9, 30, 31, 30, "amm"},
      {41, 30, 300, 30, " delta"},
      {19, 10, 62, 10, "pha be"},
      // Offsets are bytes on character boundaries.
      {26, 50, 35, 50, "\u00E9"},
      // From empty space below the text, in the nearest run.
      {26, 500, 60, 50, "\u00E9 au"},
  };
  for (const TCase& c : cases) {
    TPaintedPage page(TwoParagraphs, NoMargins);
    TLumoraDocument& document = *page.Document;
    document.StartSelection(c.FromX, c.FromY);
    EXPECT_TRUE(document.IsSelecting());
    EXPECT_TRUE(document.ExtendSelection(c.ToX, c.ToY));
    document.EndSelection();
    EXPECT_FALSE(document.IsSelecting());
    EXPECT_EQ(document.GetSelectedText(), c.Text) << c.FromX << "," << c.FromY;
    ASSERT_TRUE(document.CopySelection());
    EXPECT_EQ(page.Container.Log.Named({"SetClipboardText"}),
              std::vector<std::string>{std::string("SetClipboardText ") + c.Text});
  }
}

TEST(DocumentSelectionTest, OffsetsFollowAScrolledBox) {
  // "alpha beta" in a box scrolled 40px left: "beta" shows at x 8..40.
  TPaintedPage page("<div id=box>alpha beta gamma</div>",
                    "#box{overflow:auto;width:80px;white-space:nowrap}");
  TLumoraRenderItem* box = page.Find("box")->GetRenderItem();
  ASSERT_TRUE(box && box->GetScrollView());
  box->GetScrollView()->ScrollX = 40;
  TLumoraDocument& document = *page.Document;
  document.StartSelection(14, 10);
  EXPECT_TRUE(document.ExtendSelection(30, 10));
  EXPECT_EQ(document.GetSelectedText(), "et");
}

TEST(DocumentSelectionTest, PressWithoutDragSelectsNothing) {
  TPaintedPage page(TwoParagraphs, NoMargins);
  TLumoraDocument& document = *page.Document;
  document.StartSelection(16, 10);
  document.EndSelection();
  EXPECT_FALSE(document.HasSelection());
  EXPECT_EQ(document.GetSelectedText(), "");
  EXPECT_FALSE(document.CopySelection());
  EXPECT_TRUE(page.Container.Log.Named({"SetClipboardText"}).empty());

  // A drag that ends where the last one did reports no change.
  document.StartSelection(16, 10);
  EXPECT_TRUE(document.ExtendSelection(62, 10));
  EXPECT_FALSE(document.ExtendSelection(63, 10));
  // Moving back onto the press point leaves runs in the set but none of
  // them selected.
  EXPECT_TRUE(document.ExtendSelection(16, 10));
  EXPECT_EQ(document.GetSelectedText(), "");
  // Extending needs a selection under way.
  document.EndSelection();
  EXPECT_FALSE(document.ExtendSelection(60, 10));
}

TEST(DocumentSelectionTest, DoubleClickSelectsWordsAndDragExtendsByRuns) {
  TPaintedPage page(TwoParagraphs, NoMargins);
  TLumoraDocument& document = *page.Document;
  // Over a space or nothing there is no word.
  EXPECT_FALSE(document.SelectWordAt(44, 10));
  EXPECT_FALSE(document.SelectWordAt(300, 10));
  EXPECT_FALSE(document.HasSelection());

  ASSERT_TRUE(document.SelectWordAt(60, 10));
  EXPECT_TRUE(document.IsSelecting());
  EXPECT_EQ(document.GetSelectedText(), "beta");
  EXPECT_EQ(page.Paint({"FillRect"}), std::vector<std::string>{"FillRect 48,0,32,20 #3399FF66"});
  struct TCase {
    float X, Y;
    const char* Text;
  };
  const TCase drags[] = {
      {60, 30, "beta\ngamma delta"},  // forwards to a whole run
      {20, 10, "alpha beta"},         // backwards
      {70, 10, "beta"},               // back onto the word
      {44, 30, "beta\ngamma "},       // onto a space run
  };
  for (const TCase& c : drags) {
    EXPECT_TRUE(document.ExtendWordSelection(c.X, c.Y));
    EXPECT_EQ(document.GetSelectedText(), c.Text) << c.X << "," << c.Y;
  }
  document.EndSelection();
  EXPECT_FALSE(document.ExtendWordSelection(20, 10));
  // A plain press forgets the word.
  document.ClearSelection();
  document.StartSelection(4, 10);
  EXPECT_FALSE(document.ExtendWordSelection(20, 30));
}

TEST(DocumentSelectionTest, WholeRunsCopyTheirSourceText) {
  // "ab" 0..16, a space, "cd" 24..40, shown in capitals.
  TPaintedPage page("<p>ab cd</p>", "p{margin:0;text-transform:uppercase}");
  TLumoraDocument& document = *page.Document;
  document.StartSelection(0, 10);
  document.ExtendSelection(34, 10);
  EXPECT_EQ(document.GetSelectedText(), "ab C");
  document.ExtendSelection(200, 10);
  EXPECT_EQ(document.GetSelectedText(), "ab cd");
}

TEST(DocumentSelectionTest, SelectAllLeavesHiddenRunsOut) {
  TPaintedPage page("<p>one</p><p style='display:none'>hidden</p><div>two <i>three</i></div>",
                    NoMargins);
  page.Document->SelectAll();
  EXPECT_EQ(page.Document->GetSelectedText(), "one\ntwo three");

  // A page of one run (and no style text, which is a run of its own).
  testing::TFakeContainer container;
  auto single = TLumoraDocument::CreateFromString("<p>alone</p>", &container, "", "");
  single->Render(800);
  single->SelectAll();
  EXPECT_FALSE(single->HasSelection());
}

}  // namespace
}  // namespace lumora
