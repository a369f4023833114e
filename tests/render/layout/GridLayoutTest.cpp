// Grid containers: placement by lines, spans and the automatic cursor,
// implicit tracks, track sizing (lengths, percentages, fr, minmax, auto) and
// the alignment of items in their areas.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/foundation/Limits.h"
#include "render/layout/GridLayout.h"
#include "render/layout/LayoutTestSupport.h"

namespace lumora {
namespace {

using layout_test::LayOut;

struct TArea {
  int32_t RowStart, RowEnd, ColumnStart, ColumnEnd;
};

// The areas of a grid #g's items in source order, and its track counts.
struct TPlacementCase {
  const char* Html;
  std::vector<TArea> Areas;
  size_t Columns, Rows;
};

TEST(GridLayoutTest, ItemsArePlacedOnTheGrid) {
  const TPlacementCase cases[] = {
      {"<div id=g style='display:grid; grid-template-columns:10px 10px 10px 10px'>"
       "<div style='grid-column:2 / span 3; grid-row:1'></div>"
       "<div style='grid-column:span 2 / 4; grid-row:2'></div></div>",
       {{0, 1, 1, 4}, {1, 2, 1, 3}},
       4,
       2},
      // An end line alone spans the track before it; a column without a row
      // keeps its column, on the cursor's row or, left of the cursor, below.
      {"<div id=g style='display:grid; grid-template-columns:10px 10px 10px'>"
       "<div style='grid-column-end:3'></div><div style='grid-column:3'></div>"
       "<div style='grid-column:1'></div><i></i></div>",
       {{0, 1, 1, 2}, {0, 1, 2, 3}, {1, 2, 0, 1}, {1, 2, 1, 2}},
       3,
       2},
      // Six auto items fill two rows of three in source order.
      {"<div id=g style='display:grid; grid-template-columns:1fr 1fr 1fr'>"
       "<i></i><i></i><i></i><i></i><i></i><i></i></div>",
       {{0, 1, 0, 1}, {0, 1, 1, 2}, {0, 1, 2, 3}, {1, 2, 0, 1}, {1, 2, 1, 2}, {1, 2, 2, 3}},
       3,
       2},
      // A definite row takes the first free neighbouring columns of that row.
      {"<div id=g style='display:grid; grid-template-columns:1fr 1fr 1fr'>"
       "<div style='grid-row:2; grid-column:1'></div>"
       "<div style='grid-row:2; grid-column:span 2'></div></div>",
       {{1, 2, 0, 1}, {1, 2, 1, 3}},
       3,
       2},
      // The cursor never goes back: the hole left in the first row stays
      // empty.
      {"<div id=g style='display:grid; grid-template-columns:1fr 1fr'>"
       "<i></i><i style='grid-column:span 2'></i><i></i></div>",
       {{0, 1, 0, 1}, {1, 2, 0, 2}, {2, 3, 0, 1}},
       2,
       3},
      {"<div id=g style='display:grid; grid-template-columns:1fr 1fr'>"
       "<i></i><i style='grid-column:span 2'></i><i></i><i></i></div>",
       {{0, 1, 0, 1}, {1, 2, 0, 2}, {2, 3, 0, 1}, {2, 3, 1, 2}},
       2,
       3},
      // A line past the template adds auto columns.
      {"<div id=g style='display:grid; grid-template-columns:1fr 1fr'>"
       "<div style='grid-row:1; grid-column:5'></div></div>",
       {{0, 1, 4, 5}},
       5,
       1},
      // Without templates: one auto column, items stacking in rows.
      {"<div id=g style='display:grid'><i></i><i></i></div>", {{0, 1, 0, 1}, {1, 2, 0, 1}}, 1, 2},
      // Lines in the wrong order swap; equal lines span one track; a column
      // past the template exists before the automatic items are placed.
      {"<div id=g style='display:grid; grid-template-columns:1fr 1fr 1fr'>"
       "<div style='grid-column:3 / 2'></div><div style='grid-column:3 / 3'></div>"
       "<i></i><i></i><i style='grid-column:5'></i></div>",
       {{0, 1, 1, 2}, {0, 1, 2, 3}, {0, 1, 3, 4}, {0, 1, 4, 5}, {1, 2, 4, 5}},
       5,
       2},
      // Lines and spans are held to the bound.
      {"<div id=g style='display:grid'><div style='grid-row:1; grid-column:5000'></div>"
       "<div style='grid-row:2; grid-column:1 / span 5000'></div></div>",
       {{0, 1, kMaxGridLine - 1, kMaxGridLine}, {1, 2, 0, kMaxGridLine}},
       kMaxGridLine,
       2},
  };
  for (const TPlacementCase& c : cases) {
    auto page = LayOut(c.Html);
    auto& grid = dynamic_cast<TLumoraRenderGrid&>(page->Box("g"));
    ASSERT_EQ(grid.Items.size(), c.Areas.size()) << c.Html;
    for (size_t i = 0; i < c.Areas.size(); ++i) {
      const TLumoraGridArea& area = grid.Items[i]->Area;
      EXPECT_EQ(area.RowStart, c.Areas[i].RowStart) << i << " in " << c.Html;
      EXPECT_EQ(area.RowEnd, c.Areas[i].RowEnd) << i << " in " << c.Html;
      EXPECT_EQ(area.ColumnStart, c.Areas[i].ColumnStart) << i << " in " << c.Html;
      EXPECT_EQ(area.ColumnEnd, c.Areas[i].ColumnEnd) << i << " in " << c.Html;
    }
    EXPECT_EQ(grid.Columns.size(), c.Columns) << c.Html;
    EXPECT_EQ(grid.Rows.size(), c.Rows) << c.Html;
  }
}

TEST(GridLayoutTest, MinMaxMakesOneTrack) {
  auto page = LayOut(
      "<div id=g style='display:grid; grid-template-columns:minmax(100px, 1fr)'>"
      "</div>");
  auto& grid = dynamic_cast<TLumoraRenderGrid&>(page->Box("g"));
  ASSERT_EQ(grid.Columns.size(), 1u);
  const TLumoraGridTrack& track = grid.Columns[0];
  EXPECT_TRUE(track.IsMinMax);
  EXPECT_EQ(track.Size.Units(), cssUnitsFr);
  EXPECT_EQ(track.MaxSize.Units(), cssUnitsFr);
  EXPECT_FLOAT_EQ(track.MinSize.Value(), 100);
}

TEST(GridLayoutTest, ColumnsShareTheWidth) {
  struct TCase {
    const char* Style;  // of a grid 400 px wide (unless the style says)
    std::vector<float> Offsets, Sizes;
    float ContentWidth;  // what the grid's layout reports
  } cases[] = {
      {"grid-template-columns:100px 1fr 2fr; column-gap:10px",
       {0, 110, 213.33f},
       {100, 93.33f, 186.67f},
       400},
      {"width:200px; grid-template-columns:minmax(150px, 1fr) 1fr", {0, 150}, {150, 100}, 250},
      {"grid-template-columns:minmax(50px, 80px) 1fr", {0, 50}, {50, 350}, 400},
      {"grid-template-columns:25% 50px 1fr", {0, 100, 150}, {100, 50, 250}, 400},
      // The tracks stay at the corner whatever justify-content says.
      {"grid-template-columns:100px; justify-content:center", {0}, {100}, 100},
  };
  for (const TCase& c : cases) {
    auto page =
        LayOut(std::string("<div id=g style='display:grid; width:400px; ") + c.Style + "'></div>");
    auto& grid = dynamic_cast<TLumoraRenderGrid&>(page->Box("g"));
    ASSERT_EQ(grid.Columns.size(), c.Sizes.size()) << c.Style;
    for (size_t i = 0; i < c.Sizes.size(); ++i) {
      EXPECT_NEAR(grid.Columns[i].Offset, c.Offsets[i], 0.01) << i << " in " << c.Style;
      EXPECT_NEAR(grid.Columns[i].UsedSize, c.Sizes[i], 0.01) << i << " in " << c.Style;
    }
    TLumoraContainingBlock cb;
    cb.Init();
    cb.Width = cb.RenderWidth = {grid.Pos.Width, cbAbsolute};
    cb.Height = {0, cbAuto};
    EXPECT_NEAR(grid.LayoutContent(0, 0, false, cb, nullptr), c.ContentWidth, 0.01) << c.Style;
  }
}

struct TRect {
  float X, Y, Width, Height;
};

struct TBoxesCase {
  const char* Html;  // boxes #a and #b
  TRect A, B;
};

void ExpectBoxes(const std::vector<TBoxesCase>& cases) {
  for (const TBoxesCase& c : cases) {
    auto page = LayOut(c.Html);
    for (const auto& [id, want] : {std::pair{"a", c.A}, std::pair{"b", c.B}}) {
      const TLumoraPosition box = page->Content(id);
      EXPECT_NEAR(box.X, want.X, 0.01) << "#" << id << " x in " << c.Html;
      EXPECT_NEAR(box.Y, want.Y, 0.01) << "#" << id << " y in " << c.Html;
      EXPECT_NEAR(box.Width, want.Width, 0.01) << "#" << id << " width in " << c.Html;
      EXPECT_NEAR(box.Height, want.Height, 0.01) << "#" << id << " height in " << c.Html;
    }
  }
}

TEST(GridLayoutTest, ItemsSizeAndAlignInTheirAreas) {
  ExpectBoxes({
      // An auto column is as wide as the widest item alone in it.
      {"<div style='display:grid; grid-template-columns:auto 1fr; width:400px'>"
       "<div id=a>ab</div><div>x</div><div id=b>abcdef</div></div>",
       {0, 0, 48, 20},
       {0, 20, 48, 20}},
      // Percentage rows of an auto-height grid are 0; fr rows take content.
      {"<div style='display:grid; grid-template-rows:50% 1fr; grid-template-columns:100px'>"
       "<div id=a></div><div id=b>x</div></div>",
       {0, 0, 100, 0},
       {0, 0, 100, 20}},
      // A fixed row keeps its height; the item overflows it.
      {"<div style='display:grid; grid-template-rows:50px 10px; grid-template-columns:100px'>"
       "<div id=a style='height:80px'></div><div id=b></div></div>",
       {0, 0, 100, 80},
       {0, 50, 100, 10}},
      {"<div style='display:grid; grid-template-columns:200px; grid-template-rows:100px'>"
       "<div id=a style='justify-self:center; align-self:end; height:30px'>abcd</div></div>"
       "<div id=b></div>",
       {84, 70, 32, 30},
       {0, 100, 800, 0}},
      // Row gap and column gap between the areas; a span takes the gaps too.
      {"<div style='display:grid; grid-template-columns:50px 50px; gap:10px 20px; width:400px'>"
       "<div id=a style='grid-column:span 2; height:5px'></div>"
       "<div id=b style='height:5px'></div></div>",
       {0, 0, 120, 5},
       {0, 15, 50, 5}},
      // align-items centres, a margin counts in the outer size.
      {"<div style='display:grid; grid-template-columns:100px; grid-template-rows:40px; "
       "align-items:center'><div id=a style='height:10px; margin-top:6px'></div></div>"
       "<div id=b></div>",
       {0, 18, 100, 10},
       {0, 40, 800, 0}},
  });
}

// Items in auto tracks are measured in both axes: columns take at least the
// items' min-content widths and grow towards their max-content widths in the
// room left, auto tracks then share what is still free, and rows are as tall
// as their items. Text is 8 px a letter and 20 px a line.
TEST(GridLayoutTest, ContentSizedTracksFitTheirItems) {
  ExpectBoxes({
      // One implicit column fills the grid; every row is a line high.
      {"<div style='display:grid; width:300px'><div id=a>first</div><div>second</div>"
       "<div id=b>third</div></div>",
       {0, 0, 300, 20},
       {0, 40, 300, 20}},
      // 72 and 8 wide at their content; the 220 left is shared.
      {"<div style='display:grid; grid-template-columns:auto auto; width:300px'>"
       "<div id=a>abcd efgh</div><div id=b>x</div></div>",
       {0, 0, 182, 20},
       {182, 0, 118, 20}},
      // Too narrow for both: from min-content 32 and 24 both grow by 22, and
      // the text wraps in both.
      {"<div style='display:grid; grid-template-columns:auto auto; width:100px'>"
       "<div id=a>abcd efgh</div><div id=b>abc de</div></div>",
       {0, 0, 54, 40},
       {54, 0, 46, 40}},
      // Neither keyword stretches; the row takes the wrapped text's height.
      {"<div style='display:grid; grid-template-columns:min-content max-content; width:300px'>"
       "<div id=a>abcd efgh</div><div id=b>abc de</div></div>",
       {0, 0, 32, 40},
       {32, 0, 48, 40}},
      // A shrink-to-fit float holds the grid at its content's width.
      {"<div style='float:left'><div id=a style='display:grid'>abcd efgh</div></div>"
       "<div id=b style='clear:both'></div>",
       {0, 0, 72, 20},
       {0, 20, 800, 0}},
      // A 60 px item over two rows grows both by the 40 px they lack.
      {"<div style='display:grid; grid-template-columns:50px 50px'>"
       "<div style='grid-row:span 2; height:60px'></div><div style='height:10px'></div>"
       "<div id=a style='height:10px'></div><div id=b></div></div>",
       {50, 30, 50, 10},
       {0, 60, 50, 0}},
      // A plain fr column is never narrower than its item's min-content
      // width; the other fr column takes what is left, or its own minimum.
      {"<div style='display:grid; grid-template-columns:1fr 1fr; width:200px'>"
       "<div id=a><div style='width:150px'></div></div><div id=b>x</div></div>",
       {0, 0, 150, 20},
       {150, 0, 50, 20}},
      {"<div style='display:grid; grid-template-columns:1fr 1fr; width:100px'>"
       "<div id=a>abcdefghijklmn</div><div id=b>x</div></div>",
       {0, 0, 112, 20},
       {112, 0, 8, 20}},
      // A min-content measure sizes a percentage column to its items'
      // min-content (48), not their max-content (96): the inline-grid
      // shrinks to the 53 px it has.
      {"<div style='width:53px'><span id=a style='display:inline-grid; "
       "grid-template-columns:30% 10%'>yy yy yyyyyy</span></div><div id=b></div>",
       {0, 0, 53, 60},
       {0, 64, 800, 0}},
      // Auto rows share the height of a grid that has one.
      {"<div style='display:grid; height:100px; grid-template-columns:100px'>"
       "<div id=a>x</div><div id=b>y</div></div>",
       {0, 0, 100, 50},
       {0, 50, 100, 50}},
  });
}

// An item's percentage margins and padding, vertical ones too, and its own
// percentage width resolve against the width of its area; the columns are
// sized with them at nothing. No padding comes out below nothing. (Content
// boxes.)
TEST(GridLayoutTest, ItemPercentagesResolveAgainstTheirArea) {
  ExpectBoxes({
      {"<div style='display:grid; grid-template-columns:200px'>"
       "<div id=a style='margin:10%'>x</div></div><div id=b></div>",
       {20, 20, 160, 20},
       {0, 60, 800, 0}},
      // Margins wider than the area less the item's width leave it its own
      // width, and what it holds a room of that width, never less.
      {"<div style='display:grid; grid-template-columns:50px'>"
       "<div id=a style='width:calc(20% + 24px); padding:10%; margin:17px'>"
       "<div id=b style='padding:5%'></div></div></div>",
       {22, 22, 34, 3.4f},
       {23.7f, 23.7f, 30.6f, 0}},
      // Columns sized to content take the item without its percentages.
      {"<div style='display:grid; grid-template-columns:min-content 10px'>"
       "<div id=a style='margin:10%'>abcd</div><div id=b></div></div>",
       {3.2f, 3.2f, 25.6f, 20},
       {32, 0, 10, 26.4f}},
      // A table's width holds its padding: only its margins come off.
      {"<div style='display:grid; grid-template-columns:200px'>"
       "<div id=a style='display:table; padding:5%; margin:0 -5px'>x</div>"
       "<div id=b style='padding:calc(10% - 30px)'>y</div></div>",
       {5, 10, 190, 20},
       {0, 40, 200, 20}},
  });
}

TEST(GridLayoutTest, HostileGridsStayBounded) {
  // Large spans on many items: the cells and the search stay within bounds.
  std::string html = "<div id=g style='display:grid; grid-template-columns:repeat(1000, 1px)'>";
  for (int i = 0; i < 200; ++i) html += "<i style='grid-row:span 1000; grid-column:span 999'></i>";
  html += "<i style='grid-row:1000; grid-column:1000'></i></div>";
  auto page = LayOut(html);
  auto& grid = dynamic_cast<TLumoraRenderGrid&>(page->Box("g"));
  EXPECT_LE(static_cast<int64_t>(grid.Occupancy.RowCount) * grid.Occupancy.ColumnCount,
            kMaxGridCells);
  EXPECT_LE(static_cast<int64_t>(grid.Rows.size()) * static_cast<int64_t>(grid.Columns.size()),
            kMaxGridCells);
}

}  // namespace
}  // namespace lumora
