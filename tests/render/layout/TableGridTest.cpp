// The table grid on its own: building rows and cells with spans, the cell
// bound, and the sizing operations on column and row records.

#include <gtest/gtest.h>

#include <vector>

#include "render/foundation/Limits.h"
#include "render/layout/RenderItem.h"
#include "render/layout/TableGrid.h"

namespace lumora {
namespace {

TLumoraCssLength Auto() { return TLumoraCssLength::CreatePredef(0); }
TLumoraCssLength Px(float v) { return TLumoraCssLength::Create(v, cssUnitsPx); }
TLumoraCssLength Percent(float v) { return TLumoraCssLength::Create(v, cssUnitsPercentage); }

// Cells stand for boxes by address only; the grid never reads them.
struct TGridBuilder {
  std::vector<std::unique_ptr<TLumoraRenderItem>> Boxes;
  TLumoraTableGrid Grid;

  TLumoraRenderItem* Box() {
    Boxes.push_back(std::make_unique<TLumoraRenderBox>(nullptr));
    return Boxes.back().get();
  }
  void Row() { Grid.AddRow(nullptr, Auto()); }
  TLumoraRenderItem* Cell(int32_t colSpan = 1, int32_t rowSpan = 1, TLumoraMargins borders = {},
                          TLumoraCssLength width = Auto()) {
    TLumoraRenderItem* box = Box();
    Grid.AddCell(box, colSpan, rowSpan, borders, width);
    return box;
  }
  // Which cell box stands at each position, row by row; -1 for an empty one.
  std::vector<std::vector<int>> Shape() const {
    std::vector<std::vector<int>> shape;
    for (const TLumoraTableCellList& row : Grid.Cells) {
      shape.emplace_back();
      for (const TLumoraTableCell& cell : row) {
        int index = -1;
        for (size_t i = 0; i < Boxes.size(); ++i)
          if (Boxes[i].get() == cell.Item) index = static_cast<int>(i);
        shape.back().push_back(index);
      }
    }
    return shape;
  }
};

using TShape = std::vector<std::vector<int>>;

TEST(TableGridTest, SpansPlaceCellsAndPadRows) {
  {
    TGridBuilder b;  // colspan 3, then a short row padded to the longest
    b.Row();
    b.Cell(3);
    b.Row();
    b.Cell();
    b.Grid.Finalize();
    EXPECT_EQ(b.Shape(), (TShape{{0, -1, -1}, {1, -1, -1}}));
    EXPECT_EQ(b.Grid.ColCount, 3);
    EXPECT_EQ(b.Grid.RowCount, 2);
    EXPECT_EQ(b.Grid.Columns.size(), 3u);
  }
  {
    TGridBuilder b;  // rowspan 2 in column 1 pushes the next row's second cell to column 2
    b.Row();
    b.Cell();
    b.Cell(1, 2);
    b.Row();
    b.Cell();
    b.Cell();
    b.Grid.Finalize();
    EXPECT_EQ(b.Shape(), (TShape{{0, 1, -1}, {2, -1, 3}}));
  }
  {
    TGridBuilder b;  // colspan x rowspan 2 reserves only its first column below
    b.Row();
    b.Cell(2, 2);
    b.Row();
    b.Cell();
    b.Grid.Finalize();
    EXPECT_EQ(b.Shape(), (TShape{{0, -1}, {-1, 1}}));
  }
  {
    TGridBuilder b;  // a rowspan past the last row makes no rows
    b.Row();
    b.Cell(1, 5);
    b.Grid.Finalize();
    EXPECT_EQ(b.Grid.RowCount, 1);
  }
  {
    TGridBuilder b;  // no rows at all
    b.Grid.Finalize();
    EXPECT_EQ(b.Grid.RowCount, 0);
    EXPECT_EQ(b.Grid.ColCount, 0);
    EXPECT_EQ(b.Grid.GetCell(0, 0), nullptr);
  }
}

TEST(TableGridTest, HugeSpansAreBoundedAndTheGridStopsAtItsCellBound) {
  TGridBuilder b;
  b.Row();
  b.Cell(2147483647, 2147483647);
  EXPECT_EQ(b.Grid.Cells[0][0].RowSpan, kMaxRowSpan);
  b.Grid.Finalize();
  EXPECT_EQ(b.Grid.ColCount, kMaxColSpan);
  EXPECT_EQ(b.Grid.GetCell(0, 0)->RowSpan, 1);  // ends at the last row

  TGridBuilder wide;  // rows of the widest span until the bound refuses more
  int rows = 0;
  while (wide.Grid.AddRow(nullptr, Auto()) && rows < 10000) {
    ++rows;
    wide.Cell(kMaxColSpan);
  }
  wide.Grid.Finalize();
  EXPECT_LE(int64_t{wide.Grid.RowCount} * wide.Grid.ColCount, kMaxTableCells);
  EXPECT_EQ(wide.Grid.RowCount, kMaxTableCells / kMaxColSpan);
}

TEST(TableGridTest, FinalizeRecordsNarrowestBordersAndTopmostDeclaredWidth) {
  TGridBuilder b;
  b.Row();
  b.Cell(1, 1, {1, 3, 0, 0}, Px(100));
  b.Row();
  b.Cell(1, 1, {0, 0, 0, 0}, Px(50));
  b.Row();
  b.Cell(1, 1, {2, 1, 0, 0});
  b.Grid.Finalize();
  // Left widths 1, 0 and 2 top to bottom: 0 is the narrower of 1 and 0, and
  // a recorded 0 counts as none, so 2 replaces it.
  EXPECT_EQ(b.Grid.Columns[0].BorderLeft, 2);
  // Right widths 3, 0, 1: 3, then 0, then 1 replaces the 0.
  EXPECT_EQ(b.Grid.Columns[0].BorderRight, 1);
  EXPECT_EQ(b.Grid.Columns[0].CssWidth.Value(), 100);
}

// Columns with the given minimum and maximum widths and declared widths.
TLumoraTableGrid Columns(std::vector<TLumoraTableColumn> columns) {
  TLumoraTableGrid grid;
  grid.Columns = std::move(columns);
  grid.ColCount = static_cast<int32_t>(grid.Columns.size());
  return grid;
}

TLumoraTableColumn Column(float min, float max, TLumoraCssLength width = Auto()) {
  TLumoraTableColumn column;
  column.MinWidth = min;
  column.MaxWidth = max;
  column.CssWidth = width;
  return column;
}

// A column under a first-row cell of that width spanning span columns.
TLumoraTableColumn FirstRow(TLumoraCssLength width, int32_t span = 1, float outline = 0) {
  TLumoraTableColumn column;
  column.FirstRowWidth = width;
  column.FirstRowSpan = span;
  column.CssOutline = outline;
  return column;
}

TLumoraTableColumn Floored(TLumoraTableColumn column, float floor) {
  column.FloorWidth = floor;
  return column;
}

TEST(TableGridTest, DistributesSpanningWidthByMaximums) {
  TLumoraTableGrid grid = Columns({Column(0, 10), Column(0, 20)});
  grid.DistributeMinWidth(30, 0, 1);
  EXPECT_FLOAT_EQ(grid.Columns[0].MinWidth, 10);
  EXPECT_FLOAT_EQ(grid.Columns[1].MinWidth, 20);

  TLumoraTableGrid even = Columns({Column(0, 0), Column(0, 0)});
  even.DistributeMaxWidth(30, 0, 1);
  EXPECT_FLOAT_EQ(even.Columns[0].MaxWidth, 15);
  EXPECT_FLOAT_EQ(even.Columns[1].MaxWidth, 15);
  even.DistributeMaxWidth(30, 0, 2);  // a range past the last column does nothing
  EXPECT_FLOAT_EQ(even.Columns[0].MaxWidth, 15);
}

TEST(TableGridTest, ChoosesColumnWidths) {
  struct TCase {
    const char* Name;
    std::vector<TLumoraTableColumn> Columns;
    float Available;
    bool ShrinkToFit, Fixed;
    std::vector<float> Widths;
    float Result;
    // The table is being measured: its percentage columns size as auto.
    bool PercentsAsAuto = false;
  };
  const TCase cases[] = {
      {"fixed: autos share the rest",
       {FirstRow(Px(100)), Column(0, 0), Column(0, 0)},
       500,
       false,
       true,
       {100, 200, 200},
       500},
      {"fixed: declared columns wider than the table widen it",
       {FirstRow(Px(300)), FirstRow(Px(300)), Column(0, 0)},
       500,
       false,
       true,
       {300, 300, 0},
       600},
      {"fixed: a spanning cell's width and outline shared evenly",
       {FirstRow(Px(200), 2, 10), FirstRow(Px(200), 2, 10), FirstRow(Percent(60), 3),
        FirstRow(Percent(60), 3), FirstRow(Percent(60), 3), Column(0, 0)},
       1000,
       false,
       true,
       {105, 105, 200, 200, 200, 190},
       1000},
      {"fixed: declared columns narrower than the table grow in proportion",
       {FirstRow(Px(100)), FirstRow(Px(300))},
       600,
       false,
       true,
       {150, 450},
       600},
      {"fixed: a later row's declared width counts for nothing",
       {Column(0, 0, Px(100)), Column(0, 0)},
       400,
       false,
       true,
       {200, 200},
       400},
      {"auto: autos grow by maximums",
       {Column(50, 100), Column(50, 200)},
       500,
       false,
       false,
       {100 + 200.f / 3, 200 + 400.f / 3},
       500},
      {"auto: shrink-to-fit keeps the preferred width",
       {Column(50, 100), Column(50, 200)},
       500,
       true,
       false,
       {100, 200},
       300},
      {"auto: room between minimums and maximums",
       {Column(50, 100), Column(50, 200)},
       200,
       false,
       false,
       {75, 125},
       200},
      {"percentages normalised",
       {Column(0, 0, Percent(100)), Column(0, 0, Percent(50))},
       300,
       false,
       false,
       {200, 100},
       300},
      {"declared columns too wide give way to their content in proportion",
       {Floored(Column(200, 200, Px(200)), 10), Floored(Column(400, 400, Px(400)), 0),
        Column(20, 30)},
       220,
       false,
       false,
       // 200 of room for both, 10 of it their floors: each gives 190/590
       // of what lies above its floor.
       {10 + 190.f * 190 / 590, 400.f * 190 / 590, 20},
       220},
      {"declared columns stop at their content",
       {Floored(Column(200, 200, Px(200)), 50), Column(20, 30)},
       40,
       false,
       false,
       {50, 20},
       70},
      {"percentages widened by a minimum",
       {Column(300, 300, Percent(50)), Column(0, 0, Percent(50))},
       400,
       false,
       false,
       {300, 300},
       600},
      // A table sized to its content resolves percentages against the width
      // the content asks for, not the available width.
      {"shrink-to-fit: a percentage column's content sets the table width",
       {Column(20, 100, Percent(20)), Column(20, 50)},
       800,
       true,
       false,
       {100, 400},
       500},
      {"shrink-to-fit: the other columns' content needs the share left",
       {Column(10, 10, Percent(80)), Column(20, 50)},
       800,
       true,
       false,
       {200, 50},
       250},
      {"shrink-to-fit: percentages past 100 count up to 100",
       {Column(10, 10, Percent(60)), Column(10, 10, Percent(60))},
       800,
       true,
       false,
       {12.5f, 12.5f},
       25},
      {"shrink-to-fit: a preferred width past the available one stops there",
       {Column(20, 300, Percent(50)), Column(20, 50)},
       400,
       true,
       false,
       {200, 200},
       400},
      {"shrink-to-fit: content beside 100% of percentages takes all the room",
       {Column(10, 10, Percent(100)), Column(20, 50)},
       400,
       true,
       false,
       {380, 20},
       400},
      // A table measured in a box being measured: no width to take a share
      // of, so its content alone sizes it.
      {"measured: a percentage column takes its content's widest",
       {Column(20, 100, Percent(20)), Column(20, 50)},
       800,
       true,
       false,
       {100, 50},
       150,
       true},
      {"measured: percentage columns wider than the room share it as auto ones",
       {Column(20, 300, Percent(50)), Column(20, 100)},
       240,
       true,
       false,
       {20 + 200.f * 280 / 360, 20 + 200.f * 80 / 360},
       240,
       true},
      {"measured: no percentages to normalise when the room is short",
       {Column(100, 100, Percent(100)), Column(0, 0, Percent(50))},
       60,
       true,
       false,
       {100, 0},
       100,
       true},
  };
  for (const TCase& c : cases) {
    TLumoraTableGrid grid = Columns(c.Columns);
    float minWidth = 0, maxWidth = 0;
    const float result = grid.CalcTableWidth(c.Available, c.ShrinkToFit, c.Fixed, c.PercentsAsAuto,
                                             minWidth, maxWidth);
    EXPECT_NEAR(result, c.Result, 0.01) << c.Name;
    for (size_t i = 0; i < c.Widths.size(); ++i)
      EXPECT_NEAR(grid.Columns[i].Width, c.Widths[i], 0.01) << c.Name << " column " << i;
  }
}

TEST(TableGridTest, PlacesColumnsWithSpacingOrCollapsedBorders) {
  struct TCase {
    const char* Name;
    float Spacing;
    std::vector<float> Widths, Edges;
  };
  const TCase separateCases[] = {
      // Edges fall on 64ths of a pixel: 10.3 is 659.2 of them.
      {"edges keep fractions, rounded to 64ths from their exact places",
       2,
       {10.3f, 20},
       {2, 12.296875f, 14.296875f, 34.296875f}},
      {"widths of whole 64ths keep them exactly",
       2,
       {10.296875f, 0.015625f},
       {2, 12.296875f, 14.296875f, 14.3125f}},
      // Halves round upwards, so widths of whole 64ths keep their size
      // whatever fraction of a 64th the spacing leaves the edges at.
      {"whole 64ths at halfway edges keep their size",
       1.5f / 64,
       {1.0f / 64, 3.0f / 64},
       {2.0f / 64, 3.0f / 64, 4.0f / 64, 7.0f / 64}},
  };
  for (const TCase& c : separateCases) {
    TLumoraTableGrid grid = Columns({Column(0, 0), Column(0, 0)});
    for (size_t i = 0; i < c.Widths.size(); ++i) grid.Columns[i].Width = c.Widths[i];
    grid.CalcHorizontalPositions({}, false, c.Spacing);
    for (size_t i = 0; i < c.Widths.size(); ++i) {
      EXPECT_EQ(grid.Columns[i].Left, c.Edges[2 * i]) << c.Name << " column " << i;
      EXPECT_EQ(grid.Columns[i].Right, c.Edges[2 * i + 1]) << c.Name << " column " << i;
    }
  }

  TLumoraTableGrid collapsed = Columns({Column(0, 0), Column(0, 0)});
  collapsed.Columns[0].Width = collapsed.Columns[1].Width = 10;
  collapsed.Columns[0].BorderLeft = 1;
  collapsed.Columns[0].BorderRight = 2;
  collapsed.Columns[1].BorderLeft = 1;
  collapsed.CalcHorizontalPositions({3, 0, 0, 0}, true, 0);
  EXPECT_EQ(collapsed.Columns[0].Left, -1);
  EXPECT_EQ(collapsed.Columns[0].Right, 9);
  EXPECT_EQ(collapsed.Columns[1].Left, 8);
  EXPECT_EQ(collapsed.Columns[1].Right, 18);
}

TEST(TableGridTest, SpreadsTableHeightOverRows) {
  struct TCase {
    const char* Name;
    std::vector<std::pair<float, TLumoraCssLength>> Rows;  // content height, css height
    float TableHeight;
    std::vector<float> Heights;
  };
  const TCase cases[] = {
      {"percent and auto", {{20, Percent(50)}, {20, Auto()}}, 200, {100, 100}},
      {"two autos", {{20, Auto()}, {20, Auto()}}, 200, {100, 100}},
      {"fixed height above content", {{20, Px(40)}}, 0, {40}},
      {"fixed rows get nothing beside an auto", {{20, Px(40)}, {20, Auto()}}, 100, {40, 60}},
      {"only fixed rows share equally", {{20, Px(20)}, {20, Px(20)}}, 100, {50, 50}},
      // The first 90% takes 70 of a room of 60 and ends the spreading; the
      // second row is at its minimum, so the first gives the 10 back.
      {"percentages shrink back from the last",
       {{20, Percent(90)}, {20, Percent(90)}},
       100,
       {80, 20}},
  };
  for (const TCase& c : cases) {
    TLumoraTableGrid grid;
    for (const auto& [height, css] : c.Rows) {
      TLumoraTableRow row;
      row.Height = height;
      row.CssHeight = css;
      grid.Rows.push_back(row);
    }
    grid.RowCount = static_cast<int32_t>(grid.Rows.size());
    grid.DistributeRowHeights(c.TableHeight);
    for (size_t i = 0; i < c.Heights.size(); ++i)
      EXPECT_NEAR(grid.Rows[i].Height, c.Heights[i], 0.01) << c.Name << " row " << i;
  }
}

}  // namespace
}  // namespace lumora
