/*
 * Builds a table's grid row by row, turning cells with spans into fixed positions and recording on
 * columns and rows what sizing needs later. AddRow opens a row and AddCell fills the last one,
 * stepping over columns that CoveredUntil marks as reached from above. EndRowGroup cuts row spans
 * at the group's end; Finalize closes the last group, makes the grid rectangular and sets the
 * counts. GetCell and OfferColumnWidth depend on those counts, so they find nothing before
 * Finalize.
 */
#include "render/layout/TableGrid.h"

#include <algorithm>

#include "render/foundation/Limits.h"

namespace lumora {

namespace {

// A recorded border width takes a new one when it has none yet, else the
// narrower of the two.
void RecordBorder(float& recorded, float width) {
  recorded = recorded == 0 ? width : std::min(recorded, width);
}

// A calc() of a percentage and lengths: a share of a table width that the
// columns themselves decide, so a column takes it as auto, as browsers do.
bool MixesPercent(const TLumoraCssLength& length) {
  return !length.IsPredefined() && length.Units() == cssUnitsCalc && length.Percent() != 0;
}

}  // namespace

bool TLumoraTableGrid::AddRow(TLumoraRenderItem* rowItem, const TLumoraCssLength& cssHeight) {
  // Finalize pads the rows to the longest one, so the bound is checked on rows times that length,
  // not on the cells added so far.
  const int64_t rows = static_cast<int64_t>(Cells.size()) + 1;
  if (rows * std::max<int64_t>(LongestRow, 1) > kMaxTableCells) return false;
  // Rows are as long as the longest so far, mostly: sized once, they hold
  // no spare room.
  Cells.emplace_back().reserve(static_cast<size_t>(LongestRow));
  TLumoraTableRow row;
  row.Item = rowItem;
  row.CssHeight = cssHeight;
  Rows.push_back(row);
  return true;
}

bool TLumoraTableGrid::IsCovered(int32_t row, int32_t col) const {
  return col >= 0 && static_cast<size_t>(col) < CoveredUntil.size() && CoveredUntil[col] >= row;
}

bool TLumoraTableGrid::AddCell(TLumoraRenderItem* cellItem, int32_t colSpan, int32_t rowSpan,
                               const TLumoraMargins& borders, const TLumoraCssLength& cssWidth) {
  if (Cells.empty()) return false;
  // A span of 0 or less counts as 1; the upper limits keep both within the cell's two-byte fields.
  colSpan = std::clamp(colSpan, 1, kMaxColSpan);
  rowSpan = std::clamp(rowSpan, 1, kMaxRowSpan);
  const int32_t rowIndex = static_cast<int32_t>(Cells.size()) - 1;
  TLumoraTableCellList& cells = Cells.back();
  int64_t col = static_cast<int64_t>(cells.size());
  // Counted without touching the row, so a refusal below leaves it unchanged. With column 0
  // covered, a row's first cell spanning two columns skips 1, starts at column 1 and gives a
  // length of 0 + 1 + 2 = 3.
  int64_t skipped = 0;
  while (IsCovered(rowIndex, static_cast<int32_t>(col + skipped))) ++skipped;
  const int64_t length = col + skipped + colSpan;
  if (static_cast<int64_t>(Cells.size()) * length > kMaxTableCells) return false;

  cells.resize(static_cast<size_t>(col + skipped));
  col += skipped;
  TLumoraTableCell cell;
  cell.Item = cellItem;
  cell.ColSpan = colSpan;
  cell.RowSpan = rowSpan;
  cells.push_back(cell);
  // The rest of the span becomes positions with a null Item, so the next cell starts past it.
  cells.resize(static_cast<size_t>(length));

  if (Columns.size() <= static_cast<size_t>(col)) Columns.resize(static_cast<size_t>(col) + 1);
  TLumoraTableColumn& column = Columns[static_cast<size_t>(col)];
  TLumoraTableRow& row = Rows.back();
  RecordBorder(column.BorderLeft, borders.Left);
  RecordBorder(column.BorderRight, borders.Right);
  RecordBorder(row.BorderTop, borders.Top);
  RecordBorder(row.BorderBottom, borders.Bottom);
  if (colSpan <= 1 && !cssWidth.IsPredefined() && !MixesPercent(cssWidth) &&
      column.CssWidth.IsPredefined())
    column.CssWidth = cssWidth;
  if (rowIndex == 0) {
    // Growing the list may move its records, so the column reference must not be used from here
    // on.
    if (Columns.size() < static_cast<size_t>(length)) Columns.resize(static_cast<size_t>(length));
    for (int64_t k = col; k < length; ++k) {
      Columns[static_cast<size_t>(k)].FirstRowWidth = cssWidth;
      Columns[static_cast<size_t>(k)].FirstRowSpan = colSpan;
    }
  }

  LongestRow = std::max(LongestRow, length);
  if (CoveredUntil.size() <= static_cast<size_t>(col)) CoveredUntil.resize(col + 1, -1);
  // A span of 3 starting in row 1 records 1 + 3 - 1 = 3, so IsCovered holds for rows 2 and 3.
  if (rowSpan > 1)
    CoveredUntil[col] = std::max<int64_t>(CoveredUntil[col], int64_t{rowIndex} + rowSpan - 1);
  return true;
}

void TLumoraTableGrid::EndRowGroup() {
  const size_t end = Cells.size();
  for (size_t r = GroupStart; r < end; ++r) {
    // In a first group of three rows, a span of 5 starting in row 1 has 3 - 1 = 2 rows left and
    // becomes 2.
    const int64_t rowsLeft = static_cast<int64_t>(end - r);
    for (TLumoraTableCell& cell : Cells[r])
      if (cell.RowSpan > rowsLeft) cell.RowSpan = static_cast<int32_t>(rowsLeft);
  }
  GroupStart = end;
  CoveredUntil.clear();
}

void TLumoraTableGrid::Finalize() {
  EndRowGroup();
  RowCount = static_cast<int32_t>(Cells.size());
  size_t longest = 0;
  for (const TLumoraTableCellList& cells : Cells) longest = std::max(longest, cells.size());
  ColCount = static_cast<int32_t>(longest);
  for (TLumoraTableCellList& cells : Cells) {
    cells.resize(longest);
    cells.shrink_to_fit();
  }
  Columns.resize(longest);
  // The grid lives as long as the page: the room kept for rows that were
  // never added goes.
  Cells.shrink_to_fit();
  Rows.shrink_to_fit();
  Columns.shrink_to_fit();
  CoveredUntil.clear();
  CoveredUntil.shrink_to_fit();
}

void TLumoraTableGrid::OfferColumnWidth(int64_t first, int64_t span,
                                        const TLumoraCssLength& width) {
  const int64_t end = std::min<int64_t>(first + span, ColCount);
  for (int64_t k = std::max<int64_t>(first, 0); k < end; ++k) {
    // An offered width that is itself predefined leaves both fields open to the next offer.
    if (Columns[k].CssWidth.IsPredefined()) Columns[k].CssWidth = width;
    if (Columns[k].ColWidth.IsPredefined()) Columns[k].ColWidth = width;
  }
}

TLumoraTableCell* TLumoraTableGrid::GetCell(int32_t col, int32_t row) {
  if (col < 0 || col >= ColCount || row < 0 || row >= RowCount) return nullptr;
  return &Cells[row][col];
}

const TLumoraTableCell* TLumoraTableGrid::GetCell(int32_t col, int32_t row) const {
  return const_cast<TLumoraTableGrid*>(this)->GetCell(col, row);
}

}  // namespace lumora
