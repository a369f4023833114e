// The grid of a table: one record per cell position, per column and per row,
// built once when the table is initialised. Layout rewrites only the numbers
// in the records; the grid's shape never changes after Finalize.
#pragma once

#include <cstdint>
#include <vector>

#include "render/foundation/CssLength.h"
#include "render/foundation/Limits.h"
#include "render/foundation/Types.h"

namespace lumora {

class TLumoraRenderItem;

// One per grid position, so a large table holds millions for as long as the
// page: only the cell's box and its spans are kept here. The borders and the
// declared width a cell gives its column and row are recorded there as the
// cell is added; its declared height is read from its box. The widths layout
// measures a cell at go straight into its columns (TableLayout.cpp), so no
// record carries them past the measuring.
struct TLumoraTableCell {
  TLumoraRenderItem* Item = nullptr;  // not owned; null for an empty position
  // Two bytes each, within the span limits.
  uint16_t ColSpan = 1;
  uint16_t RowSpan = 1;
};

static_assert(kMaxColSpan <= UINT16_MAX && kMaxRowSpan <= UINT16_MAX);
static_assert(sizeof(TLumoraTableCell) <= 16);

struct TLumoraTableColumn {
  float MinWidth = 0, MaxWidth = 0, Width = 0;
  // The widest floor width of the column's one-column cells (the
  // min-content outer width of a cell's content alone, below a declared
  // width): how far a declared width gives way when the declared columns do
  // not fit the table.
  float FloorWidth = 0;
  float BorderLeft = 0, BorderRight = 0;  // recorded for collapsed borders
  float Left = 0, Right = 0;              // edges in the table's content box
  TLumoraCssLength CssWidth = TLumoraCssLength::CreatePredef(0);
  // The declared width of the first row's cell over the column and the
  // number of columns that cell spans (0 for no cell): fixed layout shares
  // the width, widened by CssOutline, evenly among them. CssOutline is the
  // cell's padding and borders when its width is a content width, less the
  // spacing between the columns it spans.
  TLumoraCssLength FirstRowWidth = TLumoraCssLength::CreatePredef(0);
  int32_t FirstRowSpan = 0;
  float CssOutline = 0;
  // The width of the first col element over the column, which fixed layout
  // prefers to any cell's.
  TLumoraCssLength ColWidth = TLumoraCssLength::CreatePredef(0);
};

struct TLumoraTableRow {
  float Height = 0, BorderTop = 0, BorderBottom = 0;
  float Top = 0, Bottom = 0;          // edges below the captions above the grid
  float MinHeight = 0;                // before percentages and extra room were added
  TLumoraRenderItem* Item = nullptr;  // not owned
  TLumoraCssLength CssHeight = TLumoraCssLength::CreatePredef(0);
};

// Tables lay out in 64ths of a pixel, as browsers do: sums and differences
// of such widths below 2^18 px are exact in a float, so a cell laid out at
// its column's width gets exactly the width its content was measured at.
inline constexpr float kTableUnitsPerPixel = 64;

// A measured width in table units, truncated as a browser turns a length
// into its layout units. Text advances are whole 64ths already and keep
// their width.
float TruncateToTableUnits(float width);

using TLumoraTableCellList = std::vector<TLumoraTableCell>;
using TLumoraTableColumnList = std::vector<TLumoraTableColumn>;
using TLumoraTableRowList = std::vector<TLumoraTableRow>;

class TLumoraTableGrid {
 public:
  // --- Building ---

  // Both return false, adding nothing, when the grid would pass its cell
  // bound; the row's cells are then left out as well. A cell's borders go
  // into the records of its first column and its row (the narrowest
  // nonzero width), and the topmost declared width of a cell spanning one
  // column becomes the column's.
  bool AddRow(TLumoraRenderItem* rowItem, const TLumoraCssLength& cssHeight);
  bool AddCell(TLumoraRenderItem* cellItem, int32_t colSpan, int32_t rowSpan,
               const TLumoraMargins& borders, const TLumoraCssLength& cssWidth);
  // Whether a cell starting above reaches down into this position of the row
  // being built (the last row).
  bool IsCovered(int32_t row, int32_t col) const;
  // Closes the rows added since the last call as one row group: a cell
  // whose row span passes the group's last row ends there, and covers
  // nothing in the next group.
  void EndRowGroup();
  void Finalize();
  // Offers a col width to the columns first .. first + span - 1 that exist:
  // those without a declared width take it as theirs, and each keeps the
  // first offered as its ColWidth.
  void OfferColumnWidth(int64_t first, int64_t span, const TLumoraCssLength& width);

  // --- Access ---

  // Null outside the grid.
  TLumoraTableCell* GetCell(int32_t col, int32_t row);
  const TLumoraTableCell* GetCell(int32_t col, int32_t row) const;
  // Copies in and out; an index outside the list throws std::out_of_range.
  TLumoraTableColumn GetColumn(int32_t index) const { return Columns.at(index); }
  void SetColumn(int32_t index, const TLumoraTableColumn& column) { Columns.at(index) = column; }
  TLumoraTableRow GetRow(int32_t index) const { return Rows.at(index); }
  void SetRow(int32_t index, const TLumoraTableRow& row) { Rows.at(index) = row; }
  std::vector<TLumoraRenderItem*>& GetCaptions() { return Captions; }
  const std::vector<TLumoraRenderItem*>& GetCaptions() const { return Captions; }

  // --- Sizing (TableColumns.cpp) ---

  // Spreads what a spanning cell needs beyond its columns over them, by
  // their maximum widths; autoFirst (a cell of declared width) keeps it to
  // the auto columns of the span when there are any.
  void DistributeMinWidth(float excess, int32_t first, int32_t last, bool autoFirst = false);
  void DistributeMaxWidth(float excess, int32_t first, int32_t last, bool autoFirst = false);
  // Sets every column Width and HasPercentColumns; returns the width of the
  // columns. percentsAsAuto: the table's width is being measured, so a
  // percentage of it is cyclic and its percentage columns size as auto ones
  // (automatic layout only).
  float CalcTableWidth(float available, bool shrinkToFit, bool fixedLayout, bool percentsAsAuto,
                       float& minWidth, float& maxWidth);
  void GrowAutoColumns(float extra, int32_t first, int32_t last);
  // Narrows the declared columns towards their FloorWidth, in proportion to
  // what each can give, until the columns fit available; returns the width
  // of the columns.
  float ShrinkDeclaredColumns(float available);
  void DistributeExtraWidth(float extra, int32_t first, int32_t last);
  void CalcHorizontalPositions(const TLumoraMargins& tableBorders, bool collapse, float spacingX);
  void CalcVerticalPositions(const TLumoraMargins& tableBorders, bool collapse, float spacingY);
  void DistributeRowHeights(float tableHeight);

  int32_t RowCount = 0;
  int32_t ColCount = 0;
  std::vector<TLumoraTableCellList> Cells;  // one list per grid row
  TLumoraTableColumnList Columns;
  TLumoraTableRowList Rows;
  std::vector<TLumoraRenderItem*> Captions;  // not owned
  float TopCaptionsHeight = 0;
  float BottomCaptionsHeight = 0;
  bool HasPercentColumns = false;

 private:
  bool ValidRange(int32_t first, int32_t last) const {
    return first >= 0 && last >= 0 && first < ColCount && last < ColCount;
  }
  void DistributeWidth(float excess, int32_t first, int32_t last, float TLumoraTableColumn::*field,
                       bool autoFirst);
  float ColumnWidths(float available, bool shrinkToFit, bool fixedLayout, float& minWidth,
                     float& maxWidth);
  // Whether a column sizes as one of auto width, or as a percentage of the
  // table, while the column widths are chosen.
  bool IsAuto(const TLumoraTableColumn& column) const;
  bool IsPercentColumn(const TLumoraTableColumn& column) const;

  // Set only while CalcTableWidth runs.
  bool PercentsAsAuto = false;

  // The last grid row a cell starting in each column reaches down to; -1
  // when none does. Keeps IsCovered from walking the rows above.
  std::vector<int64_t> CoveredUntil;
  // The longest row so far and the cell records held, against the bound.
  int64_t LongestRow = 0;
  // The first grid row of the row group being built.
  size_t GroupStart = 0;
};

}  // namespace lumora
