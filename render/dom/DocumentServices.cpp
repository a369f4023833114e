// The document's services to computed styles and layout: the font cache and
// the conversion of lengths to pixels.
#include <utility>

#include "render/dom/Document.h"
#include "render/paint/Container.h"

namespace lumora {

// Size 0 answers handle 0 and default metrics without touching the cache. A miss goes to
// CreateFont, which stores its result, so the container is asked once per cache key until
// ReleaseFonts empties the cache.
uint64_t TLumoraDocument::GetFont(const TLumoraFontDescription& description,
                                  TLumoraFontMetrics& metrics) {
  if (description.Size == 0) {
    metrics = TLumoraFontMetrics();
    return 0;
  }
  auto found = Fonts.Cache.find(description.CacheKey());
  if (found == Fonts.Cache.end()) return CreateFont(description, metrics);
  metrics = found->second.Metrics;
  return found->second.Font;
}

uint64_t TLumoraDocument::CreateFont(const TLumoraFontDescription& description,
                                     TLumoraFontMetrics& metrics) {
  TLumoraFontItem item;
  // Without a container the item keeps its default values and is cached all the same. SetContainer
  // clears the cache, so such entries do not outlast the arrival of a container.
  if (Container) item.Font = Container->CreateFont(description, this, item.Metrics);
  metrics = item.Metrics;
  Fonts.Cache.insert_or_assign(description.CacheKey(), item);
  return item.Font;
}

void TLumoraDocument::SetContainer(TLumoraContainer* container) {
  if (container == Container) return;
  // Both releases come before the new pointer is stored, because they hand fonts and faces back
  // through Container, which must still be the one that made them.
  ReleaseFonts();
  ReleaseFontFaces();
  Container = container;
}

void TLumoraDocument::ReleaseFonts() {
  if (Container) {
    for (const auto& entry : Fonts.Cache)
      if (entry.second.Font != 0) Container->DeleteFont(entry.second.Font);
  }
  Fonts.Cache.clear();
}

void TLumoraDocument::ReleaseFontFaces() {
  for (const auto& face : Fonts.Faces.Entries) {
    if (Container && face->Loaded && face->FontDataHandle != 0)
      Container->UnloadFontFace(face->FontDataHandle);
    // Another container loads the face again when a font asks for it.
    face->Loaded = face->LoadFailed = false;
    face->FontDataHandle = 0;
    face->LoadedFamily.clear();
  }
}

// Only percentages use base, and predefined lengths answer 0. Units that depend on a font, the
// root or the media take the long way through CssLengthToPx.
float TLumoraDocument::ToPixels(const TLumoraCssLength& length,
                                const TLumoraFontMetrics& fontMetrics, float base) const {
  if (length.IsPredefined()) return 0;
  switch (length.Units()) {
    case cssUnitsPercentage:
      return length.ResolvePercent(base);
    case cssUnitsCalc:
    case cssUnitsPx:  // most lengths by far: no context to build
    case cssUnitsNone:
      return length.Value();
    default:
      break;
  }
  TLumoraComputeContext context;
  context.Container = Container;
  context.Media = Style.Media;
  // Until the document has a root element, 16 serves as the root font size.
  context.RootFontSize = Root ? Root->GetCss().GetFontSize() : 16;
  return CssLengthToPx(length, fontMetrics, context);
}

}  // namespace lumora
