// A table paints and hit-tests its content through its grid: captions, then
// row by row each row's background and its cells. Row groups and columns
// are never painted.

#include "render/dom/Element.h"
#include "render/layout/Painting.h"
#include "render/layout/TableLayout.h"

namespace lumora {

// Called once for each phase and z-index. The boxes of captions and cells and the row backgrounds
// are drawn in phase 1 only, but DrawChildren passes every phase on, so content that belongs to
// another phase still gets its turn.
void TLumoraRenderTable::DrawChildren(float x, float y, const TLumoraPosition* clip, int32_t phase,
                                      int32_t zIndex) {
  if (!Grid) return;
  const float originX = x + Pos.X, originY = y + Pos.Y;
  for (TLumoraRenderItem* caption : Grid->Captions) {
    if (phase == 1) caption->Element->Draw(originX, originY, clip, caption);
    caption->DrawChildren(originX, originY, clip, phase, zIndex);
  }
  for (int32_t r = 0; r < Grid->RowCount; ++r) {
    TLumoraRenderItem* row = Grid->Rows[r].Item;
    // The background goes down before the row's own cells, so that they lie over it. A grid row
    // may have no item, and then its cells are drawn without one.
    if (phase == 1 && row) row->Element->DrawBackground(originX, originY, clip, row);
    for (const TLumoraTableCell& cell : Grid->Cells[r]) {
      // A grid slot may hold no item, so each walk over the cells tests for it.
      if (!cell.Item) continue;
      if (phase == 1) cell.Item->Element->Draw(originX, originY, clip, cell.Item);
      cell.Item->DrawChildren(originX, originY, clip, phase, zIndex);
    }
  }
}

// Phase and z-index play no part: a cell answers for everything inside it.
// Later rows and columns lie on top, so they are asked first.
TLumoraElement* TLumoraRenderTable::GetChildByPoint(float x, float y, float clientX, float clientY,
                                                    int32_t, int32_t,
                                                    const TLumoraHitFilter* filter) {
  // ClipsAway gets the point as it came in, before the shift into the table's own coordinates.
  if (!Grid || ClipsAway(*this, x, y)) return nullptr;
  // From the parent's coordinates to those of the scrolled content: with x 120, Pos.X 100 and a
  // scroll of 30, lx is 50.
  const float lx = x - Pos.X + GetScrollX(), ly = y - Pos.Y + GetScrollY();
  for (auto caption = Grid->Captions.rbegin(); caption != Grid->Captions.rend(); ++caption)
    if (TLumoraElement* found = (*caption)->GetElementByPoint(lx, ly, clientX, clientY, filter))
      return found;
  // The index is signed so that a grid without rows starts at -1 and skips the loop.
  for (int32_t r = Grid->RowCount - 1; r >= 0; --r) {
    const TLumoraTableCellList& row = Grid->Cells[r];
    for (auto cell = row.rbegin(); cell != row.rend(); ++cell) {
      TLumoraRenderItem* box = cell->Item;
      if (!box) continue;
      if (TLumoraElement* found = box->GetElementByPoint(lx, ly, clientX, clientY, filter))
        return found;
      // A cell whose padding holds the point counts even where nothing in it is shown.
      if (box->IsPointInside(lx, ly) && HitFilterAccepts(filter, *box)) return box->Element;
    }
  }
  return nullptr;
}

// Asks in the same back-to-front order as GetChildByPoint, but a cell's own box never counts:
// where no caption or cell reports a text element, the result is null.
TLumoraElement* TLumoraRenderTable::GetTextElementAtPoint(float x, float y) {
  if (!IsShown() || !Grid || ClipsAway(*this, x, y)) return nullptr;
  const float lx = x - Pos.X + GetScrollX(), ly = y - Pos.Y + GetScrollY();
  for (auto caption = Grid->Captions.rbegin(); caption != Grid->Captions.rend(); ++caption)
    if (TLumoraElement* found = (*caption)->GetTextElementAtPoint(lx, ly)) return found;
  for (int32_t r = Grid->RowCount - 1; r >= 0; --r) {
    const TLumoraTableCellList& row = Grid->Cells[r];
    for (auto cell = row.rbegin(); cell != row.rend(); ++cell)
      if (cell->Item)
        if (TLumoraElement* found = cell->Item->GetTextElementAtPoint(lx, ly)) return found;
  }
  return nullptr;
}

TLumoraElement* TLumoraRenderTable::GetNearestTextElement(float x, float y) {
  TLumoraNearestText best;
  FindNearestTextInGrid(x, y, best);
  return best.Element;
}

// Every caption and cell is visited, with no early return, and all share one best. It is not reset
// here, so a candidate the caller brings in stays in play.
void TLumoraRenderTable::FindNearestTextInGrid(float x, float y, TLumoraNearestText& best) {
  if (!IsShown() || !Grid || ClipsAway(*this, x, y)) return;
  const float lx = x - Pos.X + GetScrollX(), ly = y - Pos.Y + GetScrollY();
  for (TLumoraRenderItem* caption : Grid->Captions) FindNearestTextRun(*caption, lx, ly, best);
  for (const TLumoraTableCellList& row : Grid->Cells)
    for (const TLumoraTableCell& cell : row)
      if (cell.Item) FindNearestTextRun(*cell.Item, lx, ly, best);
}

// Appends one box for each table cell child, in child order, and leaves what boxes already holds.
void TLumoraRenderTableRow::GetInlineBoxes(TLumoraPositionList& boxes) const {
  for (const std::unique_ptr<TLumoraRenderItem>& child : Children) {
    if (!child->Element || child->Element->GetCss().Display != TLumoraDisplay::TableCell) continue;
    const TLumoraRenderItem& cell = *child;
    TLumoraPosition box;
    // Pos is the content box, so the left edge moves out by padding and border: 50 with padding 5
    // and border 1 gives 44. Horizontal margins stay out of both X and Width.
    box.X = cell.Pos.X - cell.Padding().Left - cell.Borders().Left;
    // Vertically the box also takes in the cell's top margin and the row's own padding and border;
    // Height adds the row's share to match.
    box.Y = cell.Pos.Y - cell.Margins().Top - cell.Padding().Top - cell.Borders().Top -
            Padding().Top - Borders().Top;
    box.Width = cell.Pos.Width + cell.Padding().Width() + cell.Borders().Width();
    box.Height = cell.GetOuterHeight() + Padding().Height() + Borders().Height();
    boxes.push_back(box);
  }
}

}  // namespace lumora
