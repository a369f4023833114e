#include "render/layout/ScrollView.h"

#include <algorithm>

#include "render/dom/Element.h"
#include "render/layout/RenderItem.h"

namespace lumora {

namespace {

// NaN offsets or sizes fall back to 0 rather than spreading into painting.
float ClampOffset(float offset, float maximum) {
  if (!(offset > 0)) return 0;
  return offset > maximum ? maximum : offset;
}

}  // namespace

float TLumoraScrollView::GetMaxScrollX() const {
  const float excess = ContentSize.Width - Viewport.Width;
  return excess > 0 ? excess : 0;
}

float TLumoraScrollView::GetMaxScrollY() const {
  const float excess = ContentSize.Height - Viewport.Height;
  return excess > 0 ? excess : 0;
}

void TLumoraScrollView::Update(const TLumoraPosition& viewport, const TLumoraSize& contentSize) {
  Viewport = viewport;
  ContentSize = contentSize;
  ScrollX = ClampOffset(ScrollX, GetMaxScrollX());
  ScrollY = ClampOffset(ScrollY, GetMaxScrollY());
}

// --- The document-size pass ---

void TLumoraRenderItem::CalcContentSize(TLumoraSize& size, float x, float y) {
  if (!Element) return;
  const TLumoraCssProperties& css = Element->GetCss();
  if (css.Display == TLumoraDisplay::Inline || css.Display == TLumoraDisplay::TableRow) {
    TLumoraPositionList boxes;
    GetInlineBoxes(boxes);
    for (const TLumoraPosition& box : boxes) {
      size.Width = std::max(size.Width, x + box.Right());
      size.Height = std::max(size.Height, y + box.Bottom());
    }
    return;
  }
  if (!IsShown()) return;
  if (css.Position != TLumoraCssPosition::Fixed) {
    const float left = Pos.X - Padding.Left - Borders.Left - Margins.Left;
    const float top = Pos.Y - Padding.Top - Borders.Top - Margins.Top;
    size.Width = std::max(size.Width, x + left + GetOuterWidth());
    size.Height = std::max(size.Height, y + top + GetOuterHeight());
  }
  const bool scrolls =
      css.Overflow == TLumoraCssOverflow::Scroll || css.Overflow == TLumoraCssOverflow::Auto;
  if (scrolls || css.Overflow != TLumoraCssOverflow::Visible ||
      css.Display == TLumoraDisplay::Table) {
    // The children's extent stays inside the box; it still measures them so
    // that scrolling boxes nested in it get their views.
    TLumoraSize local;
    for (const std::unique_ptr<TLumoraRenderItem>& child : Children)
      child->CalcContentSize(local, 0, 0);
    if (!scrolls) return;
    if (ScrollView)
      ScrollView->Update(Pos, local);
    else
      ScrollView = std::make_unique<TLumoraScrollView>(Pos, local);
    return;
  }
  for (const std::unique_ptr<TLumoraRenderItem>& child : Children)
    child->CalcContentSize(size, x + Pos.X, y + Pos.Y);
}

}  // namespace lumora
