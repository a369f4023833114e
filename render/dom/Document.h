// The document as the element tree sees it: the owner of every element, the
// container, the compatibility mode and language, and the list of table
// boxes for the anonymous-table fix-up. Building, styling, layout and
// interaction of the whole page come with the document's own units.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "render/css/ComputeStyle.h"
#include "render/dom/Element.h"
#include "render/html/HtmlNode.h"

namespace lumora {

class TLumoraContainer;

// A font of the document's cache, with the metrics it was made with.
struct TLumoraFontItem {
  uint64_t Font = 0;
  TLumoraFontMetrics Metrics;
};

class TLumoraDocument : public TLumoraFontSource {
 public:
  explicit TLumoraDocument(TLumoraContainer* container = nullptr);
  // Elements never free their children, so releasing the flat list in
  // reverse order tears down a tree of any depth without recursion.
  ~TLumoraDocument() override;
  TLumoraDocument(const TLumoraDocument&) = delete;
  TLumoraDocument& operator=(const TLumoraDocument&) = delete;

  TLumoraContainer* GetContainer() const { return Container; }

  // Takes the element over; registration order is document order for the
  // parsed tree.
  TLumoraElement* AddElement(std::unique_ptr<TLumoraElement> element);
  // Releases the element and its subtree, each element's children last first
  // before the element itself. It does not detach the element from its
  // parent: a caller that keeps the parent detaches first.
  void RemoveElement(TLumoraElement* element);
  // The registered elements in registration order.
  TLumoraElementList GetElements() const;
  int32_t ElementCount() const { return static_cast<int32_t>(FIndex.size()); }

  void AddTabular(TLumoraRenderItem* item) { TabularItems.push_back(item); }

  // --- Fonts and lengths (DocumentServices.cpp) ---

  // The cached font of the description, made on the first request; a size
  // of 0 gives no font and zeroed metrics without touching the cache.
  uint64_t GetFont(const TLumoraFontDescription& description, TLumoraFontMetrics& metrics) override;
  // Makes the font through the container and caches it, also when the
  // container makes none, so it is not asked again.
  uint64_t CreateFont(const TLumoraFontDescription& description, TLumoraFontMetrics& metrics);
  int32_t FontCount() const { return static_cast<int32_t>(FontCache.size()); }
  // A length in CSS px for layout: percentages of base, the pixel part of a
  // calc length, rem against the root element's font size, viewport units
  // against Media.
  float ToPixels(const TLumoraCssLength& length, const TLumoraFontMetrics& fontMetrics,
                 float base) const;

  // :lang(): ASCII case ignored; a language without region matches the same
  // language with one; else the culture must equal it.
  bool MatchLang(std::string_view lang) const;
  // The first element whose id equals the text, ASCII case ignored. An id no
  // element can have is not added to the string-id table.
  TLumoraElement* FindElementById(std::string_view id) const;

  TLumoraContainer* Container;
  TLumoraQuirksMode QuirksMode = qmNoQuirks;
  std::string Language;
  std::string Culture;
  std::vector<TLumoraRenderItem*> TabularItems;  // not owning
  TLumoraElement* RootElement = nullptr;         // not owning
  // The media environment that viewport units and media queries read.
  TLumoraMediaFeatures Media;

 private:
  // Released slots are null until the list is compacted.
  std::vector<std::unique_ptr<TLumoraElement>> FElements;
  std::unordered_map<const TLumoraElement*, size_t> FIndex;
  size_t FHoles = 0;
  std::unordered_map<std::string, TLumoraFontItem> FontCache;

  void Compact();
  void ReleaseFonts();
};

}  // namespace lumora
