#include "render/layout/InlineBoxes.h"

namespace lumora {

std::unique_ptr<TLumoraRenderItem> TLumoraRenderInline::Clone() const {
  return std::make_unique<TLumoraRenderInline>(Element);
}

float TLumoraRenderInline::GetFirstBaseline() { return 0; }
float TLumoraRenderInline::GetLastBaseline() { return 0; }

void TLumoraRenderInline::GetInlineBoxes(TLumoraPositionList& boxes) const { boxes = InlineBoxes; }
void TLumoraRenderInline::AddInlineBox(const TLumoraPosition& box) { InlineBoxes.push_back(box); }
void TLumoraRenderInline::ClearInlineBoxes() { InlineBoxes.clear(); }

void TLumoraRenderInline::ShiftY(float dy) {
  Pos.Y += dy;
  for (TLumoraPosition& box : InlineBoxes) box.Y += dy;
}

float TLumoraRenderImage::DoLayout(float, float, const TLumoraContainingBlock&,
                                   TLumoraFormattingContext*, bool) {
  return 0;
}

std::unique_ptr<TLumoraRenderItem> TLumoraRenderImage::Clone() const {
  return std::make_unique<TLumoraRenderImage>(Element);
}

float TLumoraRenderImage::GetMaxHeight(float intrinsicHeight, float) const {
  return intrinsicHeight;
}

float TLumoraRenderInput::DoLayout(float, float, const TLumoraContainingBlock&,
                                   TLumoraFormattingContext*, bool) {
  return 0;
}

std::unique_ptr<TLumoraRenderItem> TLumoraRenderInput::Clone() const {
  return std::make_unique<TLumoraRenderInput>(Element);
}

}  // namespace lumora
