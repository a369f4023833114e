// A table paints and hit-tests its content through its grid: captions, then
// row by row each row's background and its cells. Row groups and columns
// are never painted.

#include "render/dom/Element.h"
#include "render/layout/TableLayout.h"

namespace lumora {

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
    if (phase == 1 && row) row->Element->DrawBackground(originX, originY, clip, row);
    for (const TLumoraTableCell& cell : Grid->Cells[r]) {
      if (!cell.Item) continue;
      if (phase == 1) cell.Item->Element->Draw(originX, originY, clip, cell.Item);
      cell.Item->DrawChildren(originX, originY, clip, phase, zIndex);
    }
  }
}

TLumoraElement* TLumoraRenderTable::GetChildByPoint(float, float, float, float, int32_t, int32_t,
                                                    const TLumoraHitFilter*) {
  return nullptr;
}

TLumoraElement* TLumoraRenderTable::GetTextElementAtPoint(float, float) { return nullptr; }

TLumoraElement* TLumoraRenderTable::GetNearestTextElement(float, float) { return nullptr; }

void TLumoraRenderTableRow::GetInlineBoxes(TLumoraPositionList& boxes) const {
  for (const std::unique_ptr<TLumoraRenderItem>& child : Children) {
    if (!child->Element || child->Element->GetCss().Display != TLumoraDisplay::TableCell) continue;
    const TLumoraRenderItem& cell = *child;
    TLumoraPosition box;
    box.X = cell.Pos.X - cell.Padding.Left - cell.Borders.Left;
    box.Y = cell.Pos.Y - cell.Margins.Top - cell.Padding.Top - cell.Borders.Top - Padding.Top -
            Borders.Top;
    box.Width = cell.Pos.Width + cell.Padding.Width() + cell.Borders.Width();
    box.Height = cell.GetOuterHeight() + Padding.Height() + Borders.Height();
    boxes.push_back(box);
  }
}

}  // namespace lumora
