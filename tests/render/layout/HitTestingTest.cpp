// Hit testing to elements in the reverse of painting order, and the text
// runs under and nearest to a point.
#include <gtest/gtest.h>

#include <string>

#include "render/layout/Painting.h"
#include "render/layout/TableLayout.h"
#include "tests/render/layout/PaintTestSupport.h"

namespace lumora::layout_test {
namespace {

// The element's id, its tag without one, a run's text in quotes, or "-".
std::string NameOf(const TLumoraElement* element) {
  if (!element) return "-";
  if (element->GetCss().Display == TLumoraDisplay::InlineText) {
    std::string text;
    element->GetText(text);
    return "\"" + text + "\"";
  }
  const std::string id = element->GetAttribute("id", "");
  return id.empty() ? element->GetTagName() : id;
}

// Points in document coordinates and the name of the element hit there.
struct THitCase {
  float X, Y;
  const char* Expected;
};

template <size_t N>
void ExpectHits(TPaintedPage& page, const THitCase (&cases)[N]) {
  for (const THitCase& c : cases)
    EXPECT_EQ(NameOf(page.Document->GetElementAtPoint(c.X, c.Y, c.X, c.Y)), c.Expected)
        << "at " << c.X << "," << c.Y;
}

// #a 0..50 high holding #a1 (100 x 20); #fl floats at y 50 over #b, whose
// text "xx" starts right of the float; #r1 (z 2) is shifted to 10,60 and #r2
// (z 1) to 20,70, both 30 square; #clip (y 160, 40 x 20) clips the wider
// #wide; #sc (y 180, 40 x 20) scrolls #sc1 and #sc2 (15 high each).
const char* const kPage =
    "<div id=a style='height:50px'><div id=a1 style='width:100px;height:20px'></div></div>"
    "<div id=fl style='float:left;width:50px;height:50px'></div>"
    "<div id=b style='height:50px'><span id=s>xx</span></div>"
    "<div id=r1 style='position:relative;top:-40px;left:10px;width:30px;height:30px;"
    "z-index:2'></div>"
    "<div id=r2 style='position:relative;top:-60px;left:20px;width:30px;height:30px;"
    "z-index:1'></div>"
    "<div id=clip style='overflow:hidden;width:40px;height:20px'>"
    "<div id=wide style='width:200px;height:10px'></div></div>"
    "<div id=sc style='overflow:auto;width:40px;height:20px'>"
    "<div id=sc1 style='height:15px'></div><div id=sc2 style='height:15px'></div></div>"
    "<div id=hid style='visibility:hidden;height:10px'></div>";

TEST(HitTesting, FindsTheTopmostElementUnderAPoint) {
  auto page = LayOutForPainting(kPage);
  const THitCase cases[] = {
      {5, 5, "a1"},       {150, 5, "a"},      {99.9f, 19.9f, "a1"}, {100, 5, "a"},
      {5, 55, "fl"},      {55, 55, "s"},      {80, 55, "b"},        {15, 65, "r1"},
      {30, 80, "r1"},     {45, 95, "r2"},     {30, 165, "wide"},    {100, 165, "body"},
      {5, 190, "sc1"},    {5, 198, "sc2"},    {5, 205, "body"},     {900, 5, "-"},
  };
  ExpectHits(*page, cases);
}

// Overflow is cut at the padding edge: a child reaching into the padding is
// hit there, and nowhere past it.
TEST(HitTesting, OverflowIsCutAtThePaddingEdge) {
  auto page = LayOutForPainting(
      "<div id=p style='overflow:hidden;width:40px;height:20px;padding:10px'>"
      "<div id=w style='width:200px;height:10px'></div></div>");
  const THitCase cases[] = {{55, 15, "w"}, {65, 15, "body"}, {5, 5, "p"}};
  ExpectHits(*page, cases);
}

TEST(HitTesting, HonoursScrollOffsetsFiltersAndFixedBoxes) {
  auto page = LayOutForPainting(kPage + std::string("<div id=fx style='position:fixed'></div>"));
  EXPECT_EQ(NameOf(page->Document->GetElementAtPoint(5, 186, 5, 186)), "sc1");
  page->Box("sc").GetScrollView()->ScrollY = 10;
  EXPECT_EQ(NameOf(page->Document->GetElementAtPoint(5, 186, 5, 186)), "sc2");

  TLumoraRenderItem& root = *page->Document->GetRootRenderItem();
  const TLumoraHitFilter skipR1 = [&](const TLumoraRenderItem* item) {
    return item != &page->Box("r1");
  };
  EXPECT_EQ(NameOf(root.GetElementByPoint(30, 80, 30, 80, &skipR1)), "r2");

  // A fixed box lives in viewport coordinates: the client point finds it
  // however far the document is scrolled.
  page->Box("fx").Pos.Create(700, 10, 20, 20);
  EXPECT_EQ(NameOf(page->Document->GetElementAtPoint(710, 1015, 710, 15)), "fx");
  EXPECT_EQ(NameOf(page->Document->GetElementAtPoint(710, 15, 710, 1015)), "a");
}

TEST(HitTesting, FindsTextRunsUnderAndNearAPoint) {
  // "aa bb" on the first line from x 20, "cc" on the second; "dd" at y 40
  // in a box that clips it to 10 px.
  auto page = LayOutForPainting(
      "<div id=t style='width:60px; padding-left:20px'>aa bb<br>cc</div>"
      "<div id=o style='overflow:hidden;height:10px'>dd</div>");
  struct TCase {
    float X, Y;
    const char* Under;
    const char* Nearest;
  };
  const TCase cases[] = {
      {25, 5, "\"aa\"", "\"aa\""}, {40, 5, "\" \"", "\" \""},  {25, 25, "\"cc\"", "\"cc\""},
      {0, 25, "-", "\"cc\""},      {0, 5, "-", "\"aa\""},      {36, 5, "\" \"", "\"aa\""},
      {5, 45, "\"dd\"", "\"dd\""}, {200, 55, "-", "\"cc\""},   {200, 45, "-", "\"dd\""},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(NameOf(page->Document->GetTextElementAtPoint(c.X, c.Y)), c.Under)
        << "at " << c.X << "," << c.Y;
    EXPECT_EQ(NameOf(page->Document->GetNearestTextElement(c.X, c.Y)), c.Nearest)
        << "at " << c.X << "," << c.Y;
  }
}

// Cells with 4 px padding and 2 px spacing, their border boxes in document
// coordinates: #a 2..30 x 12..30, #s (two columns, two rows) 32..72 x
// 12..50, #c 2..30 x 32..50, and #d 34..72 x 32..50. #d lies over #s: a
// cell spanning rows and columns reserves only its first column below it.
// #s1 is centred in #s at 36..66 x 26..36; the caption's #capbox is 0..74 x
// 0..10.
const char* const kTablePage =
    "<style>td{padding:4px}</style><table id=t style='border-spacing:2px'>"
    "<caption><div id=capbox style='height:10px'></div></caption>"
    "<tr><td id=a><div id=a1 style='width:20px;height:10px'></div></td>"
    "<td id=s colspan=2 rowspan=2><div id=s1 style='width:30px;height:10px'></div></td></tr>"
    "<tr><td id=c><div style='width:20px;height:10px'></div></td>"
    "<td id=d><div id=d1 style='width:10px;height:10px'></div></td></tr></table>";

TEST(HitTesting, FindsTheCellsOfATable) {
  auto page = LayOutForPainting(kTablePage);
  const THitCase cases[] = {
      {5, 5, "capbox"},                                       // the caption
      {3, 13, "a"},                                           // padding over no child
      {10, 20, "a1"},    {29.9f, 29.9f, "a"}, {30, 20, "t"},  // spacing between columns
      {40, 20, "s"},     {40, 30, "s1"},      {33, 40, "s"},  // left of #d, still in #s
      {60, 34, "d"},                                          // over #s1, but the later row wins
      {40, 40, "d1"},    {1, 40, "t"},        {20, 51, "t"},  // spacing below the grid
      {100, 20, "body"},
  };
  ExpectHits(*page, cases);

  // A cell the filter refuses leaves the point to the table.
  TLumoraRenderItem& root = *page->Document->GetRootRenderItem();
  const TLumoraHitFilter skipA = [&](const TLumoraRenderItem* item) {
    return item != &page->Box("a");
  };
  EXPECT_EQ(NameOf(root.GetElementByPoint(3, 13, 3, 13, &skipA)), "t");
  EXPECT_EQ(NameOf(root.GetElementByPoint(10, 20, 10, 20, &skipA)), "a1");
}

TEST(HitTesting, ATableThatClipsHidesWhatOverflowsIt) {
  // A 40 px fixed table whose cell holds a 100 px wide block.
  for (const char* overflow : {"visible", "hidden"}) {
    auto page = LayOutForPainting(
        "<table id=t style='table-layout:fixed;width:40px;border-spacing:0;overflow:" +
        std::string(overflow) +
        "'><tr><td id=c style='padding:0'><div id=wide style='width:100px;height:10px'></div>"
        "</td></tr></table>");
    const bool clips = std::string(overflow) == "hidden";
    EXPECT_EQ(NameOf(page->Document->GetElementAtPoint(20, 5, 20, 5)), "wide") << overflow;
    EXPECT_EQ(NameOf(page->Document->GetElementAtPoint(60, 5, 60, 5)), clips ? "body" : "wide")
        << overflow;
  }
}

TEST(HitTesting, FindsTextRunsInTableCells) {
  // The caption "cap" at 8..32 x 0..20; "aa" at 0..16 and "bbb" at 16..40 in
  // the row at y 20..40; "cc" at 0..16 in the spanning cell at y 40..60.
  auto page = LayOutForPainting(
      "<style>td{padding:0}</style><table style='border-spacing:0'><caption>cap</caption>"
      "<tr><td>aa</td><td>bbb</td></tr><tr><td colspan=2>cc</td></tr></table>");
  struct TCase {
    float X, Y;
    const char* Under;
    const char* Nearest;
  };
  const TCase cases[] = {
      {10, 5, "\"cap\"", "\"cap\""},
      {2, 5, "-", "\"cap\""},
      {20, 25, "\"bbb\"", "\"bbb\""},
      {5, 45, "\"cc\"", "\"cc\""},
      {30, 45, "-", "\"cc\""},
      // 5 px beside "bbb" beats 1 px below "cc", and the other way round.
      {45, 39, "-", "\"bbb\""},
      {45, 41, "-", "\"cc\""},
      {100, 100, "-", "\"cc\""},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(NameOf(page->Document->GetTextElementAtPoint(c.X, c.Y)), c.Under)
        << "at " << c.X << "," << c.Y;
    EXPECT_EQ(NameOf(page->Document->GetNearestTextElement(c.X, c.Y)), c.Nearest)
        << "at " << c.X << "," << c.Y;
  }
}

TEST(HitTesting, ATableBeforeItsGridIsBuiltIsEmpty) {
  auto page = LayOutForPainting("<table id=t><tr><td id=c>x</td></tr></table>");
  TLumoraRenderTable table(page->Find("t"));
  table.Pos.Create(0, 0, 100, 100);
  EXPECT_EQ(table.GetChildByPoint(5, 5, 5, 5, ppBlocks, 0, nullptr), nullptr);
  EXPECT_EQ(table.GetTextElementAtPoint(5, 5), nullptr);
  EXPECT_EQ(table.GetNearestTextElement(5, 5), nullptr);
  EXPECT_EQ(table.GetDrawTopInset(), 0);
  EXPECT_EQ(table.GetDrawBottomInset(), 0);
}

}  // namespace
}  // namespace lumora::layout_test
