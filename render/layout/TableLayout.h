// The boxes of a table: the table box, which builds its grid when it is
// initialised and lays the grid out, and the row-group, column and row boxes
// below it. Cells and captions are block boxes. Every box inside a table is
// positioned relative to the table's content box, whatever its nesting in
// the render tree.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "render/layout/RenderItem.h"
#include "render/layout/TableGrid.h"

namespace lumora {

struct TLumoraNearestText;

class TLumoraRenderTable : public TLumoraRenderBox {
 public:
  explicit TLumoraRenderTable(TLumoraElement* element)
      : TLumoraRenderBox(element, TLumoraRenderItemKind::Table) {}

  float DoLayout(float x, float y, const TLumoraContainingBlock& cb, TLumoraFormattingContext* fc,
                 bool secondPass) override;
  void DrawChildren(float x, float y, const TLumoraPosition* clip, int32_t phase,
                    int32_t zIndex) override;
  TLumoraElement* GetChildByPoint(float x, float y, float clientX, float clientY, int32_t phase,
                                  int32_t zIndex, const TLumoraHitFilter* filter) override;
  TLumoraElement* GetTextElementAtPoint(float x, float y) override;
  TLumoraElement* GetNearestTextElement(float x, float y) override;
  // Builds the grid; the table keeps its place.
  std::unique_ptr<TLumoraRenderItem> Init() override;
  std::unique_ptr<TLumoraRenderItem> Clone() const override;
  float GetDrawTopInset() const override;
  float GetDrawBottomInset() const override;
  // A table's baseline is its first row's: the lowest first baseline of the
  // cells there, from the table's margin-box top.
  float GetFirstBaseline() override;
  float GetLastBaseline() override { return GetFirstBaseline(); }
  // The first row's baseline from the margin-box top; NaN for a table
  // without cells, which has no row to give one (its baseline above is
  // then its bottom border edge).
  float FirstRowBaseline();
  const char* ClassName() const override { return "RenderTable"; }

  // Null until Init.
  TLumoraTableGrid* GetGrid() const { return Grid.get(); }
  // The nearest-text walk through the captions and then the cells, row by
  // row; x, y are in the coordinates of the table's Pos.
  void FindNearestTextInGrid(float x, float y, TLumoraNearestText& best);

  std::unique_ptr<TLumoraTableGrid> Grid;
  float BorderSpacingX = 0;
  float BorderSpacingY = 0;

 private:
  // Grid building (TableLayout.cpp).
  void AddRowGroup(TLumoraRenderItem& group);
  void AddRow(TLumoraRenderItem& row);
  void ApplyColumnWidths();

  // The containing block the boxes inside are laid out in at a width: the
  // table's own, a caller that reads only sizes kept as one, and the value
  // of a height not known yet as 0, so that what the cells are handed
  // depends on the table's width and height, not on the boxes around.
  static void HandInside(const TLumoraContainingBlock& cb, float width, uint32_t mode,
                         TLumoraContainingBlock& out);

  // Layout steps, in their order.
  void MeasureCells(const TLumoraContainingBlock& cb, TLumoraFormattingContext* fc, float hSpace);
  // The column of a one-column table of a given width: available, its room
  // in table units, or what its cells need where that is wider.
  void SizeOneColumnAtWidth(const TLumoraContainingBlock& cb, TLumoraFormattingContext* fc,
                            float hSpace, float available, uint64_t pass);
  // Every column's min, max and floor width from its cells' content, kept
  // once a pass.
  void MeasureCellContents(const TLumoraContainingBlock& cb, TLumoraFormattingContext* fc,
                           uint64_t pass);
  // The widest of the captions' min-content widths, with their outlines;
  // measured once a pass.
  float CaptionsMinContent(const TLumoraContainingBlock& cb, TLumoraFormattingContext* fc);
  // The padding and borders of the cells that declare column widths, which
  // fixed layout adds to those widths.
  void MeasureDeclaredOutlines();
  // tableWidth: the width of the table's content box.
  void LayOutCellsAtWidth(const TLumoraContainingBlock& cb, TLumoraFormattingContext* fc,
                          float tableWidth);
  // Lays a cell out at x at exactly width, in a table whose content box is
  // tableWidth wide; returns what its layout returns. A second pass leaves
  // the boxes out of the flow where the first put them.
  float LayOutCellAt(TLumoraRenderItem& box, float x, float width, float tableWidth,
                     const TLumoraContainingBlock& cb, TLumoraFormattingContext* fc,
                     bool secondPass);
  float PlaceCellsInRows();
  // Lays the captions out at the table's width, those below the grid as if
  // the grid had no height; returns their height, the height of those above
  // in capTop.
  float LayOutCaptions(const TLumoraContainingBlock& cb, TLumoraFormattingContext* fc,
                       float tableWidth, float& capTop);
  static bool IsBottomCaption(const TLumoraRenderItem& caption);
  // Moves the cells below the captions above and those below the grid.
  void PlaceCaptionsAroundGrid(float capTop, float gridBottom);
  void PlaceRowsAndGroups(float capTop);

  // A table laid out again in the same layout pass with the same containing
  // block ends as it did the last time, so the result is kept. Cells are
  // laid out three times per layout, twice only to measure them; without
  // kept results every nested table would multiply its inner tables' work.
  //
  // The invariant every reuse keeps: a memo stands for a layout only where
  // everything that layout depends on is equal. That is the pass, what it
  // was asked in (the containing block, or, once the width is found, what
  // it hands the boxes inside: their containing block, the table's borders,
  // the rows' height and the column edges), and, for a layout whose boxes
  // are read afterwards, the boxes themselves: the cells must still hold
  // the layout the memo was made with. Measuring the cells lays them out
  // anew at other widths and places, so from then on until the next layout
  // at the table's width no memo stands for them (CellsMemo is -1); a
  // measure reads only the table's sizes and may take any memo of the pass.
  struct TLayoutMemo {
    uint64_t Pass = 0;
    TLumoraContainingBlock Cb;
    float Result = 0, Width = 0, Height = 0;
    float TopCaptions = 0, BottomCaptions = 0;
    // The first row's baseline below the content box's top (NaN: no cells).
    float CellsBaseline = 0;
    // What the layout handed the boxes inside once the table's width was
    // found: the containing block of its content at that width, its
    // borders, the height shared out among its rows and its column edges.
    TLumoraContainingBlock Inside;
    TLumoraMargins Borders;
    float RowsHeight = 0;
    std::vector<float> Edges;
  };
  // What a layout hands the boxes inside the table, for a memo's key.
  struct TInsideKey {
    TLumoraContainingBlock Inside;
    float RowsHeight = 0;
    bool Matches(const TLayoutMemo& memo, const TLumoraTableGrid& grid,
                 const TLumoraMargins& borders) const;
  };
  // A measure is a layout whose boxes are laid out again before anything
  // reads them: one with content measuring, or one inside a table that is
  // measuring its cells. Only a measure may be answered by a layout other
  // than the one the cells hold, and once the nest's budget is spent by the
  // nearest.
  bool IsMeasure(const TLumoraContainingBlock& cb) const;
  bool Recall(uint64_t pass, const TLumoraContainingBlock& cb, bool measure, bool nearest, float x,
              float y, float& result);
  // A layout whose width came out as an earlier one's and that hands the
  // boxes inside what that one handed them, as the layout the cells hold or
  // as a measure (whatever containing block each was asked in): the cells
  // stand as it left them. Sets the table's height and captions.
  bool RecallInside(uint64_t pass, const TInsideKey& key, bool measure, float x, float y);
  void Remember(uint64_t pass, const TLumoraContainingBlock& cb, float result,
                const TInsideKey& key);
  // Sizes the table as a memo left it.
  void StandAs(const TLayoutMemo& memo, float x, float y);
  // The first row's baseline below the content box's top, as the cells
  // stand; NaN for no cells.
  float CellsBaseline();
  // The outermost table around this one, which keeps the nest's budget.
  TLumoraRenderTable& Outermost();
  bool SpendLayout(uint64_t pass);

  std::array<TLayoutMemo, 8> Memos;
  // The memo whose layout the cells hold; -1 once they were laid out
  // otherwise (measured) since.
  int32_t CellsMemo = -1;
  int32_t NextMemo = 0;
  // Set while the table stands as a memo left it, which may not be the
  // layout its cells hold: the baseline that layout had (NaN: none).
  bool Recalled = false;
  float RecalledCellsBaseline = 0;
  bool InMeasure = false;       // within a measuring layout of this table
  bool MeasuringCells = false;  // within the first measuring step
  // Set by Init: the nearest table around this one and the outermost (null
  // for none), and whether a table cell holds this one at any depth.
  TLumoraRenderTable* EnclosingTable = nullptr;
  TLumoraRenderTable* OutermostTable = nullptr;
  bool InsideCell = false;
  // The columns' widths as the cells measured them in a pass: at no room
  // and at room for everything, or, for a one-column table of a given
  // width, laid out at the room (Room). A table in a nest is measured and
  // laid out at the widths the boxes around give it (no room, its own
  // width) in turn, and measuring its cells again at every turn lays the
  // nest inside them out again, so a few rooms are kept beside the content
  // measures.
  //
  // The invariant: a record stands for the cells only while everything
  // they were measured with is equal: the pass, the room and the block
  // they were handed (Handed, its width left out). The latest measure also
  // stands at its room whatever the block, as it always has: one taken
  // while the table is measured, the cells' percentages cyclic, answers a
  // layout of the table's sizes at that room, which gives a cell of
  // percentage padding in an item sized to its content the width browsers
  // give it. The content measures stand only as the latest.
  struct TCellMeasures {
    uint64_t Pass = 0;
    float Room = 0;
    TLumoraContainingBlock Handed;
    std::vector<float> Widths;  // each column's min, max and floor width
  };
  TCellMeasures ContentMeasures;
  std::array<TCellMeasures, 4> WidthMeasures;
  int32_t NextWidthMeasures = 0;
  const TCellMeasures* LatestMeasures = nullptr;
  // The record that stands for the cells handed this block at this room
  // (atWidth) or measured at no room and at room for everything, or null
  // with the record to fill in found.
  TCellMeasures* KeptCellMeasures(const TLumoraContainingBlock& handed, uint64_t pass, bool atWidth,
                                  float room, TCellMeasures*& found);
  void KeepColumnWidths(TCellMeasures& kept, const TLumoraContainingBlock& handed, uint64_t pass,
                        float room);
  void RecallColumnWidths(const TCellMeasures& kept);
  // Whether the cells, laid out in any room narrower than the narrowest
  // their content measured, come out as wide as in no room at all or no
  // wider than that room, which the table's own width then passes: either
  // way the table comes out as in no room. The invariant: inside them
  // nothing takes a share of the room but to fill it or to narrow a box by
  // a percentage max-width, and nothing reaches past the room's end but
  // content that overflows such a box, which lays out alike in every room
  // below what it holds (no percentage width, min-width, basis, indent,
  // padding, margin, gap or track, no negative margin, no offset across, no
  // float or box out of the flow, no declared cell width). A one-column
  // table of a given width then measures every room below that narrowest
  // at that narrowest: asked in the room its max-width leaves in a nest of flex
  // containers, each level would otherwise lay the levels inside out at
  // widths of their own. Found once a pass.
  bool NarrowRoomsAlike(uint64_t pass);
  // The narrowest a one-column table's cells came out at in this pass's
  // content measures (the column's floor), or -1 where they were not
  // measured so.
  float NarrowestInPass(uint64_t pass) const;
  // The block the cells are measured in, its width left out: each measure
  // sets the width and keeps the distance of the render width to it.
  static TLumoraContainingBlock HandedForMeasures(const TLumoraContainingBlock& cb);
  // Set by Init for the table made around captions that stand alone in a
  // flow: their min-content widths widen it.
  bool AroundLoneCaptions = false;
  // Set by Init for the table made around a cell that stands among a flex
  // or grid container's items: the cell is the item as the page wrote it,
  // and its declared width holds as an item's would.
  bool AroundItemCell = false;
  // Whether the cell's declared width is the least its column takes, as an
  // item's width would be: in a table made around an item with no maximum.
  bool KeepsDeclaredWidth(const TLumoraRenderItem& cell) const;
  uint64_t NarrowRoomsPass = 0;
  bool NarrowRoomsAlikeInPass = false;
  // The pass whose captions' min-content width CaptionsMin holds.
  uint64_t CaptionsMeasuredPass = 0;
  float CaptionsMin = 0;
  // Kept by the outermost table of a nest.
  int32_t NestedTables = 0;
  uint64_t BudgetPass = 0;
  int64_t LayoutsSpent = 0;
};

// Row groups, header and footer groups, columns and column groups.
class TLumoraRenderTablePart : public TLumoraRenderBox {
 public:
  explicit TLumoraRenderTablePart(TLumoraElement* element)
      : TLumoraRenderBox(element, TLumoraRenderItemKind::TablePart) {}
  std::unique_ptr<TLumoraRenderItem> Clone() const override;
  const char* ClassName() const override { return "RenderTablePart"; }
};

class TLumoraRenderTableRow : public TLumoraRenderBox {
 public:
  explicit TLumoraRenderTableRow(TLumoraElement* element)
      : TLumoraRenderBox(element, TLumoraRenderItemKind::TableRow) {}
  std::unique_ptr<TLumoraRenderItem> Clone() const override;
  // One rectangle per cell: its border box stretched by the row's own
  // vertical padding and borders.
  void GetInlineBoxes(TLumoraPositionList& boxes) const override;
  const char* ClassName() const override { return "RenderTableRow"; }
};

}  // namespace lumora
