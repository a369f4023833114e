#include "render/layout/ScrollView.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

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

namespace {

void Grow(TLumoraSize& size, float right, float bottom) {
  size.Width = std::max(size.Width, right);
  size.Height = std::max(size.Height, bottom);
}

void KeepScrollExtent(TLumoraRenderItem& box, const TLumoraSize& extent) {
  if (TLumoraScrollView* view = box.GetScrollView())
    view->Update(box.Pos, extent);
  else
    box.SetScrollView(std::make_unique<TLumoraScrollView>(box.Pos, extent));
}

}  // namespace

void TLumoraRenderItem::CalcContentSize(TLumoraSize& size, float x, float y) {
  // Boxes that clip their content measure it into a size of their own,
  // which does not reach the document's: a frame holds it while the box's
  // children are measured, and a scrolling box keeps it in its view.
  struct TFrame {
    TLumoraRenderItem* Box;
    size_t Next;
    float X, Y;    // the origin the box's children are measured at
    int32_t Into;  // the frame whose own size the children grow; -1: size
    TLumoraSize Own;
  };
  constexpr int32_t kOwnSize = -2;
  std::vector<TFrame> frames;
  auto target = [&](int32_t into) -> TLumoraSize& {
    return into < 0 ? size : frames[static_cast<size_t>(into)].Own;
  };
  auto visit = [&](TLumoraRenderItem& box, float atX, float atY, int32_t into) {
    if (!box.Element) return;
    const TLumoraCssProperties& css = box.Element->GetCss();
    if (css.Display == TLumoraDisplay::Inline || css.Display == TLumoraDisplay::TableRow) {
      TLumoraPositionList lines;
      box.GetInlineBoxes(lines);
      for (const TLumoraPosition& line : lines)
        Grow(target(into), atX + line.Right(), atY + line.Bottom());
      return;
    }
    // A fixed box stays with the viewport, and its content with it: neither
    // makes the document larger.
    if (!box.IsShown() || css.Position == TLumoraCssPosition::Fixed) return;
    Grow(target(into), atX + box.Pos.X - box.ContentOffsetX() + box.GetOuterWidth(),
         atY + box.Pos.Y - box.ContentOffsetY() + box.GetOuterHeight());
    if (css.Overflow != TLumoraCssOverflow::Visible || css.Display == TLumoraDisplay::Table)
      frames.push_back({&box, 0, 0, 0, kOwnSize, TLumoraSize()});
    else if (!box.Children.empty())
      frames.push_back({&box, 0, atX + box.Pos.X, atY + box.Pos.Y, into, TLumoraSize()});
  };
  visit(*this, x, y, -1);
  while (!frames.empty()) {
    const size_t index = frames.size() - 1;
    TFrame& frame = frames[index];
    if (frame.Next == frame.Box->Children.size()) {
      const TLumoraCssOverflow overflow = frame.Box->Element->GetCss().Overflow;
      if (overflow == TLumoraCssOverflow::Scroll || overflow == TLumoraCssOverflow::Auto)
        KeepScrollExtent(*frame.Box, frame.Own);
      frames.pop_back();
      continue;
    }
    TLumoraRenderItem& child = *frame.Box->Children[frame.Next++];
    const int32_t into = frame.Into == kOwnSize ? static_cast<int32_t>(index) : frame.Into;
    visit(child, frame.X, frame.Y, into);
  }
}

}  // namespace lumora
