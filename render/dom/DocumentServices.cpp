// The document's services to computed styles and layout: the font cache and
// the conversion of lengths to pixels.
#include <utility>

#include "render/dom/Document.h"
#include "render/paint/Container.h"

namespace lumora {

uint64_t TLumoraDocument::GetFont(const TLumoraFontDescription& description,
                                  TLumoraFontMetrics& metrics) {
  if (description.Size == 0) {
    metrics = TLumoraFontMetrics();
    return 0;
  }
  auto found = FontCache.find(description.CacheKey());
  if (found == FontCache.end()) return CreateFont(description, metrics);
  metrics = found->second.Metrics;
  return found->second.Font;
}

uint64_t TLumoraDocument::CreateFont(const TLumoraFontDescription& description,
                                     TLumoraFontMetrics& metrics) {
  TLumoraFontItem item;
  if (Container) item.Font = Container->CreateFont(description, this, item.Metrics);
  metrics = item.Metrics;
  FontCache.insert_or_assign(description.CacheKey(), item);
  return item.Font;
}

void TLumoraDocument::ReleaseFonts() {
  if (Container) {
    for (const auto& entry : FontCache)
      if (entry.second.Font != 0) Container->DeleteFont(entry.second.Font);
  }
  FontCache.clear();
}

float TLumoraDocument::ToPixels(const TLumoraCssLength& length,
                                const TLumoraFontMetrics& fontMetrics, float base) const {
  if (length.IsPredefined()) return 0;
  switch (length.Units()) {
    case cssUnitsPercentage:
      return length.ResolvePercent(base);
    case cssUnitsCalc:
      return length.Value();
    default:
      break;
  }
  TLumoraComputeContext context;
  context.Container = Container;
  context.Media = Media;
  context.RootFontSize = RootElement ? RootElement->GetCss().GetFontSize() : 16;
  return CssLengthToPx(length, fontMetrics, context);
}

}  // namespace lumora
