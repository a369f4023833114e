#include "render/layout/BlockFormatting.h"

#include "render/layout/FormattingContext.h"

namespace lumora {

std::unique_ptr<TLumoraRenderItem> TLumoraRenderBlockContext::Init() {
  return TLumoraRenderItem::Init();
}

std::unique_ptr<TLumoraRenderItem> TLumoraRenderBlockContext::Clone() const {
  return std::make_unique<TLumoraRenderBlockContext>(Element);
}

void TLumoraRenderBlockContext::ApplyVerticalAlign() {}

float TLumoraRenderBlockContext::GetFirstBaseline() { return TLumoraRenderItem::GetFirstBaseline(); }

float TLumoraRenderBlockContext::GetLastBaseline() { return TLumoraRenderItem::GetLastBaseline(); }

float TLumoraRenderBlockContext::LayoutContent(float, float, bool, const TLumoraContainingBlock&,
                                               TLumoraFormattingContext*) {
  return 0;
}

}  // namespace lumora
