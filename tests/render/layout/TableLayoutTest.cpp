// Table layout on whole pages with the fixed metrics (8 px a character and
// 20 px a line at 16 px): column widths, row heights, spacing, collapsed
// borders, captions, and the limits that keep hostile tables cheap.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "render/dom/Document.h"
#include "render/foundation/Limits.h"
#include "render/layout/LayoutTestSupport.h"
#include "render/layout/TableLayout.h"

namespace lumora {
namespace {

using layout_test::LayOut;

// Cells without padding, so their widths are their texts'.
const std::string Bare = "<style>td,th{padding:0}</style>";

TLumoraRenderTable& TableOf(const layout_test::TLaidOutPage& page, const std::string& id) {
  auto* table = dynamic_cast<TLumoraRenderTable*>(&page.Box(id));
  if (!table) throw std::runtime_error("#" + id + " is no table box");
  return *table;
}

struct TRect {
  float X, Y, Width, Height;
};

// Content boxes in document coordinates of the boxes with ids a, b, c, ...
struct TTableCase {
  const char* Name;
  std::string Html;
  std::vector<std::pair<std::string, TRect>> Boxes;
};

void ExpectBoxes(const TTableCase& c, float width = 800) {
  auto page = LayOut(c.Html, width);
  for (const auto& [id, rect] : c.Boxes) {
    const TLumoraPosition box = page->Content(id);
    EXPECT_NEAR(box.X, rect.X, 0.01) << c.Name << " #" << id;
    EXPECT_NEAR(box.Y, rect.Y, 0.01) << c.Name << " #" << id;
    EXPECT_NEAR(box.Width, rect.Width, 0.01) << c.Name << " #" << id;
    EXPECT_NEAR(box.Height, rect.Height, 0.01) << c.Name << " #" << id;
  }
}

TEST(TableLayoutTest, ColumnWidths) {
  const TTableCase cases[] = {
      {"one column of a 300 px table with spacing 2 gives its cell 296",
       Bare +
           "<table id=t style='width:300px; border-spacing:2px'><tr><td id=a>x</td></tr></table>",
       {{"t", {0, 0, 300, 24}}, {"a", {2, 2, 296, 20}}}},
      {"two auto columns of 40 and 60 shrink to fit",
       Bare + "<table id=t style='border-spacing:2px'><tr><td id=a>aaaaa</td>"
              "<td id=b><div style='width:60px'>b</div></td></tr></table>",
       {{"t", {0, 0, 106, 24}}, {"a", {2, 2, 40, 20}}, {"b", {44, 2, 60, 20}}}},
      {"with width 100% the columns grow in proportion",
       Bare + "<table id=t style='width:100%; border-spacing:2px'><tr><td id=a>aaaaa</td>"
              "<td id=b>bbbbbbbb</td></tr></table>",
       // 794 available: the 690 beyond the maximums 40 and 64 goes 40:64, to
       // 305.38 and 488.62, cut to 64ths, the last column taking what the
       // cutting left: 305.375 and 488.625.
       {{"t", {0, 0, 800, 24}}, {"a", {2, 2, 305.375f, 20}}, {"b", {309.375f, 2, 488.625f, 20}}}},
      {"a spanning cell widens both columns by half its excess",
       Bare + "<table id=t style='border-spacing:0'><tr><td id=a>aaaaaa</td><td id=b>bbbbbb</td>"
              "</tr><tr><td colspan=2 id=c>cccccccccc cccccccccc ccc</td></tr></table>",
       // 48 and 48 at most against 200: each grows by 52.
       {{"t", {0, 0, 200, 40}},
        {"a", {0, 0, 100, 20}},
        {"b", {100, 0, 100, 20}},
        {"c", {0, 20, 200, 20}}}},
      {"spanning cells widen their columns leftmost first, whatever their rows",
       Bare + "<table id=t style='border-spacing:0'><tr><td id=a>x</td><td>x</td><td>x</td></tr>"
              "<tr><td>x</td><td colspan=2>cccccccccc</td></tr>"
              "<tr><td colspan=2>cccccccccc</td><td id=c>x</td></tr></table>",
       // The lower cell over columns 0-1 first: 8 and 8 grow by 32 each. Then
       // the upper one over 1-2: 40 and 8 share its 32 beyond them 40:8, to
       // 66.67 and 13.33, cut to 64ths: 66.656 and 13.344.
       {{"t", {0, 0, 120, 60}}, {"a", {0, 0, 40, 20}}, {"c", {106.65625f, 40, 13.34375f, 20}}}},
      {"fixed layout ignores the cells' content",
       Bare + "<table id=t style='table-layout:fixed; width:400px; border-spacing:0'><tr>"
              "<td id=a style='width:100px'>aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa</td>"
              "<td id=b>b</td></tr></table>",
       {{"a", {0, 0, 100, 20}}, {"b", {100, 0, 300, 20}}}},
      {"fixed layout without a width sizes its columns as automatic layout does",
       Bare + "<table id=t style='table-layout:fixed; border-spacing:0'><colgroup><col width=40>"
              "<col width=40></colgroup><tr><td id=a><div style='width:100px'>a</div></td>"
              "<td id=b>b</td></tr></table>",
       {{"t", {0, 0, 140, 20}}, {"a", {0, 0, 100, 20}}, {"b", {100, 0, 40, 20}}}},
      {"fixed layout widens a declared column by its cell's padding and borders",
       Bare + "<table id=t style='table-layout:fixed; width:300px; border-spacing:0'><tr>"
              "<td id=a style='width:50%; padding:0 5px; border:2px solid'>a</td>"
              "<td id=b>b</td></tr></table>",
       {{"a", {7, 2, 150, 20}}, {"b", {164, 0, 136, 24}}}},
      {"fixed layout takes a col width first, then the first row's",
       Bare + "<table id=t style='table-layout:fixed; width:300px; border-spacing:0'><colgroup>"
              "<col width=100></colgroup><tr><td id=a style='width:50px'>a</td><td id=b>b</td>"
              "<td id=c>c</td></tr><tr><td>d</td><td id=e style='width:20px'>e</td></tr></table>",
       {{"a", {0, 0, 100, 20}}, {"b", {100, 0, 100, 20}}, {"e", {100, 20, 100, 20}}}},
      {"declared columns wider than a fixed table widen it",
       Bare + "<table id=t style='table-layout:fixed; width:100px; border-spacing:0'><tr>"
              "<td id=a style='width:100px'>a</td><td id=b style='width:50px'>b</td>"
              "<td id=c>c</td></tr></table>",
       {{"t", {0, 0, 150, 20}}, {"b", {100, 0, 50, 20}}, {"c", {150, 0, 0, 20}}}},
      {"a border-box table's width holds its padding and borders once",
       Bare + "<table id=t style='table-layout:fixed; width:300px; box-sizing:border-box; "
              "padding:10px; border:5px solid; border-spacing:0'><tr><td id=a style='width:50%'>"
              "a</td><td id=b>b</td></tr></table>",
       {{"t", {15, 15, 270, 20}}, {"a", {15, 15, 135, 20}}, {"b", {150, 15, 135, 20}}}},
      {"declared widths too wide for the room give way down to the content",
       Bare + "<div style='width:100px'><table id=t style='border-spacing:0'><tr>"
              "<td id=a style='width:1e30px'>a</td><td id=b>b</td></tr><tr>"
              "<td id=c style='width:200px'>cc</td><td id=d>d</td></tr></table></div>",
       {{"t", {0, 0, 100, 40}}, {"a", {0, 0, 92, 20}}, {"b", {92, 0, 8, 20}}}},
      {"a col width applies where no cell declares one",
       Bare + "<table id=t style='border-spacing:0'><colgroup><col width=50><col span=2 width=abc>"
              "<col width=30></colgroup><tr><td id=a>a</td><td>b</td><td>c</td><td id=d>d</td>"
              "</tr></table>",
       {{"a", {0, 0, 50, 20}}, {"d", {66, 0, 30, 20}}}},
  };
  for (const TTableCase& c : cases) ExpectBoxes(c);
}

// At 13 px a character is 6.5 px wide, so content widths fall between
// pixels: columns keep them, in 64ths of a pixel, and their text stays on
// one line (20 px high).
TEST(TableLayoutTest, ColumnsKeepTheFractionalWidthsOfTheirContent) {
  const std::string page13 = Bare + "<style>body{font-size:13px; line-height:20px}</style>";
  const TTableCase cases[] = {
      {"two columns of 19.5 and 32.5 side by side",
       page13 + "<table id=t style='border-spacing:0'><tr><td id=a>aaa</td>"
                "<td id=b>bbb b</td></tr></table>",
       {{"t", {0, 0, 52, 20}}, {"a", {0, 0, 19.5f, 20}}, {"b", {19.5f, 0, 32.5f, 20}}}},
      {"so do cells of display table-cell",
       page13 + "<span id=t style='display:table'><span style='display:table-row'>"
                "<span id=a style='display:table-cell'>aaa</span>"
                "<span id=b style='display:table-cell'>bbb b</span></span></span>",
       {{"t", {0, 0, 52, 20}}, {"a", {0, 0, 19.5f, 20}}, {"b", {19.5f, 0, 32.5f, 20}}}},
      {"three columns with spacing 2",
       page13 + "<table id=t style='border-spacing:2px'><tr><td id=a>a</td>"
                "<td id=b>bbb b</td><td id=c>c c</td></tr></table>",
       {{"t", {0, 0, 66.5f, 24}},
        {"a", {2, 2, 6.5f, 20}},
        {"b", {10.5f, 2, 32.5f, 20}},
        {"c", {45, 2, 19.5f, 20}}}},
      {"a spanning cell of fractional width widens its columns to hold it",
       page13 + "<table id=t style='border-spacing:0'><tr><td id=a>aa</td><td id=b>aa</td></tr>"
                "<tr><td id=c colspan=2>ccccc ccc</td></tr></table>",
       // 58.5 is 32.5 beyond the columns' 13 and 13: they take 29.25 each.
       {{"t", {0, 0, 58.5f, 40}},
        {"a", {0, 0, 29.25f, 20}},
        {"b", {29.25f, 0, 29.25f, 20}},
        {"c", {0, 20, 58.5f, 20}}}},
      {"a 100 px table shares its extra width and its columns add up to it",
       page13 + "<table id=t style='width:100px; border-spacing:0'><tr><td id=a>aaa</td>"
                "<td id=b>bbb b</td></tr></table>",
       // 48 beyond 19.5 and 32.5 goes 19.5 : 32.5.
       {{"t", {0, 0, 100, 20}}, {"a", {0, 0, 37.5f, 20}}, {"b", {37.5f, 0, 62.5f, 20}}}},
      // "aa a" and 0.3 px of padding each side make 26.6, 1702.4 64ths: the
      // column takes 1702, leaving the text 25.99 of its 26, and the text
      // keeps its line.
      {"text between 64ths keeps its line in a column of whole 64ths",
       page13 + "<table id=t style='border-spacing:0'><tr>"
                "<td id=a style='padding:0 0.3px'>aa a</td><td id=b>b</td></tr></table>",
       {{"t", {0, 0, 33.09375f, 20}},
        {"a", {0.3f, 0, 25.99375f, 20}},
        {"b", {26.59375f, 0, 6.5f, 20}}}},
  };
  for (const TTableCase& c : cases) ExpectBoxes(c);
}

TEST(TableLayoutTest, RowHeights) {
  const TTableCase cases[] = {
      {"a 50 px cell with padding and border 1 makes its row 54",
       "<table style='border-spacing:0'><tr id=r><td id=a style='height:50px; padding:1px; "
       "border:1px solid'>x</td><td id=b style='padding:0'>y</td></tr></table>",
       {{"a", {2, 2, 8, 50}}, {"b", {12, 0, 8, 54}}}},
      {"a 40 px row over 20 px of content",
       Bare +
           "<table style='border-spacing:0'><tr style='height:40px'><td id=a>x</td></tr></table>",
       {{"a", {0, 0, 8, 40}}}},
      {"a cell 100 high over two rows of 30 makes the second 70",
       Bare + "<table style='border-spacing:0'><tr><td id=a rowspan=2><div style='height:100px'>"
              "</div></td><td id=b style='height:30px'>b</td></tr><tr><td id=c>c</td></tr></table>",
       {{"a", {0, 0, 0, 100}}, {"b", {0, 0, 8, 30}}, {"c", {0, 30, 8, 70}}}},
      {"a table height of 200 is shared by two auto rows",
       Bare + "<table style='height:200px; border-spacing:0'><tr><td id=a>a</td></tr><tr>"
              "<td id=b>b</td></tr></table>",
       {{"a", {0, 0, 8, 100}}, {"b", {0, 100, 8, 100}}}},
      {"a row span past the last row ends at the last row",
       Bare + "<table id=t style='border-spacing:0'><tr><td id=a rowspan=3>a</td></tr></table>",
       {{"t", {0, 0, 8, 20}}, {"a", {0, 0, 8, 20}}}},
      {"a row span of the largest integer ends at the last row too",
       Bare + "<table id=t style='border-spacing:0'><tr><td id=a rowspan=2147483647>a</td>"
              "<td id=b>b</td></tr><tr><td id=c>c</td></tr></table>",
       {{"t", {0, 0, 16, 40}}, {"a", {0, 0, 8, 40}}, {"c", {8, 20, 8, 20}}}},
      {"a row span ends with its row group",
       Bare + "<table id=t style='border-spacing:0'><tbody><tr><td id=a rowspan=3>"
              "<div style='height:50px'></div></td><td id=b>b</td></tr></tbody><tbody><tr>"
              "<td id=c>c</td><td id=d>d</td></tr></tbody></table>",
       {{"t", {0, 0, 16, 70}}, {"a", {0, 0, 8, 50}}, {"c", {0, 50, 8, 20}}, {"d", {8, 50, 8, 20}}}},
  };
  for (const TTableCase& c : cases) ExpectBoxes(c);
}

TEST(TableLayoutTest, QuirksCellHeightCountsItsOutlines) {
  testing::TFakeContainer container;
  container.Log.Recording = false;
  auto document = TLumoraDocument::CreateFromString(
      "<html><body style='margin:0'><table style='border-spacing:0'><tr><td id=a "
      "style='height:50px; padding:1px; border:1px solid'>x</td><td id=b style='padding:0'>y</td>"
      "</tr></table></body></html>",
      &container, "", "");
  ASSERT_EQ(document->GetQuirksMode(), qmQuirks);
  document->Render(800);
  EXPECT_EQ(document->FindElementById("b")->GetRenderItem()->Pos.Height, 50);
}

TEST(TableLayoutTest, CellsAlignVertically) {
  auto page = LayOut(Bare +
                     "<table style='border-spacing:0'><tr><td style='height:100px'>x</td>"
                     "<td id=m style='vertical-align:middle'><div id=md style='height:20px'></div>"
                     "</td><td id=b style='vertical-align:bottom'><div id=bd style='height:20px'>"
                     "</div></td></tr></table>");
  EXPECT_FLOAT_EQ(page->Content("md").Y, 40);
  EXPECT_FLOAT_EQ(page->Content("bd").Y, 80);
}

TEST(TableLayoutTest, CollapsedBordersOverlap) {
  // Table border 2, cell borders 1: the first column reaches 1 into the
  // table's border, neighbours share 1, and the grid ends 1 above the last
  // row's bottom.
  auto page = LayOut(
      "<table id=t style='border-collapse:collapse; border:2px solid'><tr>"
      "<td id=a style='border:1px solid; padding:0'>aa</td><td id=b style='border:1px solid; "
      "padding:0'>bb</td></tr></table>");
  const TLumoraPosition table = page->Content("t");
  EXPECT_FLOAT_EQ(table.X, 2);
  const TLumoraPosition a = page->Content("a"), b = page->Content("b");
  EXPECT_FLOAT_EQ(a.X - 1, table.X - 1);    // border box starts at -1
  EXPECT_FLOAT_EQ(b.X - 1, a.X + a.Width);  // shares a's right border
  EXPECT_FLOAT_EQ(a.Y + a.Height + 1, table.Y + table.Height + 1);
  EXPECT_FLOAT_EQ(table.Width, 2 * 18 - 1 - 1 - 1);
}

TEST(TableLayoutTest, CaptionsAboveAndBelowTheGrid) {
  auto page = LayOut(Bare +
                     "<table id=t style='border-spacing:0'><caption id=top>top</caption>"
                     "<caption id=bottom style='caption-side:bottom'>bottom</caption>"
                     "<tr><td id=a>a</td></tr></table>");
  EXPECT_FLOAT_EQ(page->Content("top").Y, 0);
  EXPECT_FLOAT_EQ(page->Content("a").Y, 20);
  EXPECT_FLOAT_EQ(page->Content("bottom").Y, 40);
  EXPECT_FLOAT_EQ(page->Content("t").Height, 60);
  TLumoraRenderTable& table = TableOf(*page, "t");
  EXPECT_FLOAT_EQ(table.GetDrawTopInset(), 20);
  EXPECT_FLOAT_EQ(table.GetDrawBottomInset(), 20);
}

TEST(TableLayoutTest, TableWithoutRowsIsItsSpacing) {
  auto page = LayOut("<table id=t style='border-spacing:3px 5px'><caption>c</caption></table>");
  EXPECT_FLOAT_EQ(page->Content("t").Width, 3);
  EXPECT_FLOAT_EQ(page->Content("t").Height, 5 + 20);
  EXPECT_EQ(TableOf(*page, "t").GetGrid()->RowCount, 0);
}

TEST(TableLayoutTest, HeaderRowsFirstFooterRowsLast) {
  auto page = LayOut(Bare +
                     "<table style='border-spacing:0'><tfoot><tr><td id=f>f</td></tr></tfoot>"
                     "<tbody><tr><td id=b>b</td></tr></tbody><thead><tr><td id=h>h</td></tr>"
                     "</thead></table>");
  EXPECT_FLOAT_EQ(page->Content("h").Y, 0);
  EXPECT_FLOAT_EQ(page->Content("b").Y, 20);
  EXPECT_FLOAT_EQ(page->Content("f").Y, 40);
}

// A cell's percentage padding across counts as nothing in the column
// widths, then resolves against the table's width inside the spacing at its
// two ends, in whichever column the cell stands (as in browsers).
TEST(TableLayoutTest, PercentagePaddingOfACellTakesTheTablesWidth) {
  const TTableCase cases[] = {
      {"10% of a 300 px table less its spacing, in the first of two columns",
       Bare + "<table style='width:300px; border-spacing:2px'><tr>"
              "<td style='padding-left:10%'><div id=a style='width:80px; height:5px'></div></td>"
              "<td><div style='width:30px; height:5px'></div></td></tr></table>",
       {{"a", {31.6f, 2, 80, 5}}}},
      {"50% of a table of auto width, its column no wider than its content",
       Bare + "<table style='border-spacing:2px'><tr>"
              "<td id=c style='padding-left:50%'><div id=a style='width:40px; height:5px'></div>"
              "</td><td><div style='width:100px; height:5px'></div></td></tr></table>",
       {{"c", {73, 2, 0, 5}}, {"a", {73, 2, 40, 5}}}},
      {"inside the table's border and padding",
       Bare + "<table style='width:300px; border:3px solid; padding:10px; border-spacing:5px'>"
              "<tr><td style='padding-left:10%'><div id=a style='width:80px; height:5px'></div>"
              "</td><td><div style='width:30px; height:5px'></div></td></tr></table>",
       {{"a", {44.4f, 18, 80, 5}}}},
  };
  for (const TTableCase& c : cases) ExpectBoxes(c);
}

// A cell's border box is its column's width even where its padding is
// wider: the excess comes off its right padding, so its content stays after
// its left padding and overflows, and the next cell starts where its column
// ends (as in browsers).
TEST(TableLayoutTest, PaddingWiderThanItsColumnLeavesTheCellItsColumnsWidth) {
  struct TCase {
    const char* Name;
    std::string Html;
    TRect Content;
    float BorderBoxWidth, NextX;
  };
  const TCase cases[] = {
      {"percentage padding on the right",
       Bare + "<table style='border-spacing:0'><tr><td id=c style='padding:0 30% 0 4px'>aa</td>"
              "<td id=n><div style='width:150px; height:5px'></div></td></tr></table>",
       {4, 0, 0, 20},
       20,
       20},
      {"percentage padding before a right border, which stays",
       Bare + "<table style='border-spacing:0'><tr>"
              "<td id=c style='padding:0 30% 0 0; border-right:3px solid'>aa</td>"
              "<td id=n><div style='width:150px; height:5px'></div></td></tr></table>",
       {0, 0, 0, 20},
       19,
       19},
  };
  for (const TCase& c : cases) {
    auto page = LayOut(c.Html, 800);
    const TLumoraRenderItem& cell = page->Box("c");
    const TLumoraPosition content = page->Content("c");
    EXPECT_NEAR(content.X, c.Content.X, 0.01) << c.Name;
    EXPECT_NEAR(content.Width, c.Content.Width, 0.01) << c.Name;
    EXPECT_NEAR(content.Height, c.Content.Height, 0.01) << c.Name;
    EXPECT_NEAR(cell.Pos.Width + cell.Padding().Width() + cell.Borders().Width(), c.BorderBoxWidth,
                0.01)
        << c.Name;
    EXPECT_NEAR(page->Box("n").Pos.X - page->Box("n").ContentOffsetX(), c.NextX, 0.01) << c.Name;
  }
}

// Layout measures a cell's widths afresh each time and keeps only its
// columns' widths: a table laid out again, at another width or at the same
// one, ends as one laid out there first. A cell's percentage padding counts
// as nothing in its measures, whatever an earlier layout resolved it to.
TEST(TableLayoutTest, LaidOutAgainAsIfFirst) {
  struct TCase {
    const char* Name;
    std::string Html;
    std::vector<const char*> Ids;
    std::vector<std::pair<float, float>> Widths;  // first, then
  };
  const TCase cases[] = {
      {"spans and a fixed column at another width",
       Bare + "<table style='width:100%; border-spacing:2px'><tr><td id=a>aaa aaa aaa</td>"
              "<td id=b style='width:60px'>bb</td><td id=c>c</td></tr><tr>"
              "<td id=d colspan=2>dddd dddd dddd dddd dddd dddd</td><td id=e>eeeeee</td></tr>"
              "<tr><td id=f>f</td><td id=g colspan=2>gggggggg gggggggg gggggggg</td></tr></table>",
       {"a", "b", "c", "d", "e", "f", "g"},
       {{800, 150}, {150, 800}}},
      {"percentage padding of an empty cell of no width",
       "<table id=t><tr><td id=a style='padding-right:24%; width:0px'></td></tr></table>",
       {"t", "a"},
       {{529, 529}, {100, 529}, {529, 100}}},
      {"percentage padding beside a cell of text",
       "<table id=t><tr><td id=a style='padding-left:30%'>aa bb</td><td id=b>c</td></tr>"
       "</table>",
       {"t", "a", "b"},
       {{400, 400}, {400, 60}, {60, 400}}},
      {"percentage padding of a cell of a table in a float",
       "<div id=f style='float:right'>ccc <table id=t><td id=a style='padding-left:100%'>"
       "gg qq</td></table>aa</div>",
       {"f", "t", "a"},
       {{300, 300}, {300, 40}, {40, 300}}},
      {"padding wider than its column, laid out twice a pass in a fixed layout",
       "<div style='display:flex'><table id=t style='table-layout:fixed; width:200px'><tr>"
       "<td id=a style='width:10px; padding:0 5px 0 40%'>aa</td><td id=b>c</td></tr></table>"
       "<table id=u style='table-layout:fixed; width:50%'><tr><td id=c style='padding:0 9% 0 60px'>"
       "aa</td><td id=d style='width:90%'>c</td></tr></table></div>",
       {"t", "a", "b", "u", "c", "d"},
       {{400, 400}, {400, 150}, {150, 400}}},
  };
  for (const TCase& c : cases) {
    for (const auto& [first, then] : c.Widths) {
      auto again = LayOut(c.Html, first);
      again->Document->Render(then);
      auto fresh = LayOut(c.Html, then);
      for (const char* id : c.Ids) {
        const TLumoraPosition a = again->Content(id), f = fresh->Content(id);
        const std::string where =
            std::string(c.Name) + ", " + std::to_string(first) + " then " + std::to_string(then);
        EXPECT_EQ(a.X, f.X) << where << " #" << id;
        EXPECT_EQ(a.Y, f.Y) << where << " #" << id;
        EXPECT_EQ(a.Width, f.Width) << where << " #" << id;
        EXPECT_EQ(a.Height, f.Height) << where << " #" << id;
      }
    }
  }
}

// A box around a table measures the same in every layout: the measures of a
// cell with percentage padding come from its content, not from the width
// the last layout gave the padding.
TEST(TableLayoutTest, BoxAroundACellWithPercentagePaddingMeasuresTheSameEachTime) {
  const std::string html =
      "<div id=f style='float:right'>ccc <table><td style='padding-left:100%'>gg qq</td>"
      "</table>aa</div>";
  auto page = LayOut(html, 300);
  TLumoraRenderItem::TContentWidths first;
  ASSERT_NE(page->Box("f").KeptContentWidths(first), 0u);
  for (float width : {300.0f, 40.0f, 300.0f}) {
    page->Document->Render(width);
    TLumoraRenderItem::TContentWidths again;
    ASSERT_NE(page->Box("f").KeptContentWidths(again), 0u);
    EXPECT_EQ(again.Min, first.Min) << width;
    EXPECT_EQ(again.Max, first.Max) << width;
  }
}

TEST(TableLayoutTest, HugeSpansLayOutSmall) {
  auto page = LayOut(
      "<table id=t><tr><td colspan=2147483647 rowspan=2147483647 id=a>x</td>"
      "<td colspan=-3 id=b>y</td></tr></table>");
  const TLumoraTableGrid& grid = *TableOf(*page, "t").GetGrid();
  EXPECT_EQ(grid.ColCount, kMaxColSpan + 1);
  EXPECT_EQ(grid.RowCount, 1);
  EXPECT_EQ(grid.GetCell(kMaxColSpan, 0)->ColSpan, 1);
}

}  // namespace
}  // namespace lumora

namespace lumora {
namespace {

// A box out of the flow after a table inside a cell that stands alone in a
// column container takes its place below that table as the cell is laid
// out at its column's width, not where a measure of the cell at room for
// everything put it (the table inside one row high there).
TEST(TableLayoutTest, APositionedBoxInAOneColumnTableOfAGivenWidthFollowsItsFlow) {
  const auto page = LayOut(
      "<div style='display:flex;flex-direction:column;width:100px'>"
      "<div id=c style='display:table-cell'>word <table id=t><tr><td>word word word</td>"
      "</tr></table><div id=a style='position:absolute'>x</div></div></div>");
  const TLumoraPosition table = page->Content("t");
  EXPECT_GT(table.Height, 40);
  EXPECT_NEAR(page->Content("a").Y, table.Y + table.Height, 0.01);
}

// A one-column table that a flex row asks in the room its max-width leaves
// (half of 60 or 80 px), below the 96 px its word needs, is as wide as the
// word whatever the room, as in chromium: what the cell holds is measured
// with its percentages cyclic, so a percentage margin or padding inside, or
// a max-width the word overflows, reads no room and widens nothing. The
// cell is laid out once, at that width. A fixed min-width on the cell above
// the word widens the column to it; a max-width below the room takes
// nothing from it.
TEST(TableLayoutTest, ATableAskedBelowItsContentTakesItsCellsNarrowestWidth) {
  struct TCase {
    const char* Table;
    const char* Cell;
    float Width;  // the table's width in a row 60 px wide and in one 80 px wide
  };
  const TCase cases[] = {
      {"display:table;max-width:50%", "wordwordword", 96},
      {"display:table;max-width:50%", "<div style='display:flex;max-width:90%'>wordwordword</div>",
       96},
      {"display:table;max-width:50%",
       "<div style='display:inline-grid;max-width:10%'>wordwordword</div>", 96},
      {"display:table;max-width:50%", "<div style='margin-left:20%'>wordwordword</div>", 96},
      {"display:table;max-width:50%", "<div style='padding-left:10%'>wordwordword</div>", 96},
      {"display:table;max-width:50%",
       "<div style='display:table-cell;min-width:120px'>wordwordword</div>", 120},
      {"display:table;width:50px", "<div style='display:table-cell;max-width:20px'>word</div>", 50},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Cell);
    for (const float row : {60.0f, 80.0f}) {
      const auto page =
          LayOut("<div style='display:flex;width:" + std::to_string(row) + "px'><div id=t style='" +
                 test.Table + "'>" + test.Cell + "</div></div>");
      EXPECT_NEAR(page->Content("t").Width, test.Width, 0.01);
    }
  }
  // Laid out in a block, its cells measured for nothing first, the table
  // takes what its cell laid out at its width passes that width by: the
  // margin read there too.
  for (const auto& [cell, width] : {std::pair{"wordwordword", 96.0f},
                                    {"<div style='margin-left:20%'>wordwordword</div>", 102},
                                    {"<div style='margin-left:20%'>wo</div>", 30}}) {
    SCOPED_TRACE(cell);
    const auto page =
        LayOut(std::string("<div id=t style='display:table;width:30px'>") + cell + "</div>");
    EXPECT_NEAR(page->Content("t").Width, width, 0.01);
  }
}

}  // namespace
}  // namespace lumora
