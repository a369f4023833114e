#include "render/layout/InlineFormatting.h"

namespace lumora {

std::unique_ptr<TLumoraRenderItem> TLumoraRenderInlineContext::Init() {
  return TLumoraRenderItem::Init();
}

std::unique_ptr<TLumoraRenderItem> TLumoraRenderInlineContext::Clone() const {
  return std::make_unique<TLumoraRenderInlineContext>(Element);
}

void TLumoraRenderInlineContext::ApplyVerticalAlign() {}

float TLumoraRenderInlineContext::GetFirstBaseline() { return TLumoraRenderItem::GetFirstBaseline(); }

float TLumoraRenderInlineContext::GetLastBaseline() { return TLumoraRenderItem::GetLastBaseline(); }

float TLumoraRenderInlineContext::LayoutContent(float, float, bool, const TLumoraContainingBlock&,
                                                TLumoraFormattingContext*) {
  return 0;
}

void TLumoraRenderInlineContext::FixLineWidth(TLumoraElementFloat, const TLumoraContainingBlock&,
                                              TLumoraFormattingContext*) {}

std::unique_ptr<TLumoraRenderBlock> NewRenderInlineContext(TLumoraElement* element) {
  return std::make_unique<TLumoraRenderInlineContext>(element);
}

}  // namespace lumora
