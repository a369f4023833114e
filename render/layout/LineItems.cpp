/*
 * Turns the outer edges that line layout works with into stored positions and back. A plain item
 * has no box of its own: it reads and writes its render item's Pos, offset by the inset sums.
 * Element markers keep a separate Pos, so placing or shifting one leaves the render item
 * untouched.
 */
#include "render/layout/LineItems.h"

#include <algorithm>

#include "render/dom/Element.h"
#include "render/layout/RenderItem.h"

namespace lumora {

float LeftInset(const TLumoraRenderItem& item) {
  return item.Margins().Left + item.Padding().Left + item.Borders().Left;
}

float RightInset(const TLumoraRenderItem& item) {
  return item.Margins().Right + item.Padding().Right + item.Borders().Right;
}

float TopInset(const TLumoraRenderItem& item) {
  return item.Margins().Top + item.Padding().Top + item.Borders().Top;
}

float BottomInset(const TLumoraRenderItem& item) {
  return item.Margins().Bottom + item.Padding().Bottom + item.Borders().Bottom;
}

TLumoraElement* TLumoraLineBoxItem::GetElement() const { return RenderItem->Element; }

// Only ever widens: starting from 0..0, adding 3..8 gives 0..8. ResetExtent must run before a
// fresh measurement.
void TLumoraLineBoxItem::AddExtent(float top, float bottom) {
  ExtentTop = std::min(ExtentTop, top);
  ExtentBottom = std::max(ExtentBottom, bottom);
}

TLumoraPosition& TLumoraLineBoxItem::GetPos() { return RenderItem->Pos; }

// With a left inset of 6, x = 10 stores Pos.X = 16, and GetLeft returns 10 again.
void TLumoraLineBoxItem::PlaceAt(float x, float y) {
  RenderItem->Pos.X = x + LeftInset(*RenderItem);
  RenderItem->Pos.Y = y + TopInset(*RenderItem);
}

float TLumoraLineBoxItem::GetWidth() const { return RenderItem->GetOuterWidth(); }

float TLumoraLineBoxItem::GetHeight() const { return RenderItem->GetOuterHeight(); }

float TLumoraLineBoxItem::GetTop() const { return RenderItem->Pos.Y - TopInset(*RenderItem); }

float TLumoraLineBoxItem::GetBottom() const { return GetTop() + RenderItem->GetOuterHeight(); }

float TLumoraLineBoxItem::GetLeft() const { return RenderItem->Pos.X - LeftInset(*RenderItem); }

float TLumoraLineBoxItem::GetRight() const { return GetLeft() + RenderItem->GetOuterWidth(); }

void TLumoraLineBoxItem::ShiftY(float dy) { RenderItem->ShiftY(dy); }

float TLumoraLineBoxItem::GetMaxContentWidth() const { return RenderItem->GetMaxContentWidth(); }

TLumoraLbiStart::TLumoraLbiStart(TLumoraRenderItem* renderItem)
    : TLumoraLbiStart(renderItem, LeftInset(*renderItem)) {}

// The element must not be null here; its font height becomes the marker's height, without vertical
// insets.
TLumoraLbiStart::TLumoraLbiStart(TLumoraRenderItem* renderItem, float width)
    : TLumoraLineBoxItem(renderItem) {
  Pos.Width = width;
  Pos.Height = renderItem->Element->GetCss().FontMetrics.Height;
}

// Only X is inset, so Pos.X is the marker's right edge, as GetRight expects.
void TLumoraLbiStart::PlaceAt(float x, float y) {
  Pos.X = x + LeftInset(*RenderItem);
  Pos.Y = y;
}

float TLumoraLbiStart::GetLeft() const { return Pos.X - LeftInset(*RenderItem); }

TLumoraLbiEnd::TLumoraLbiEnd(TLumoraRenderItem* renderItem)
    : TLumoraLbiStart(renderItem, RightInset(*renderItem)) {}

// Zero width, so the left inset is not counted again.
TLumoraLbiContinue::TLumoraLbiContinue(TLumoraRenderItem* renderItem)
    : TLumoraLbiStart(renderItem, 0) {}

}  // namespace lumora
