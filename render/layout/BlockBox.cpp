#include "render/layout/BlockBox.h"

#include "render/layout/BlockFormatting.h"
#include "render/layout/FormattingContext.h"
#include "render/layout/InlineFormatting.h"

namespace lumora {

float TLumoraRenderBlock::DoLayout(float, float, const TLumoraContainingBlock&,
                                   TLumoraFormattingContext*, bool) {
  return 0;
}

std::unique_ptr<TLumoraRenderItem> TLumoraRenderBlock::Init() { return TLumoraRenderItem::Init(); }

std::unique_ptr<TLumoraRenderItem> TLumoraRenderBlock::Clone() const {
  return std::make_unique<TLumoraRenderBlock>(Element, Kind);
}

float TLumoraRenderBlock::LayoutContent(float, float, bool, const TLumoraContainingBlock&,
                                        TLumoraFormattingContext*) {
  return 0;
}

void TLumoraRenderBlock::FixLineWidth(TLumoraElementFloat, const TLumoraContainingBlock&,
                                      TLumoraFormattingContext*) {}

float TLumoraRenderBlock::PlaceFloat(TLumoraRenderItem&, float, const TLumoraContainingBlock&,
                                     TLumoraFormattingContext&) {
  return 0;
}

void TLumoraRenderBlock::TakePlaceOf(TLumoraRenderItem& block) {
  Parent = block.Parent;
  Depth = block.GetDepth();
}

}  // namespace lumora
