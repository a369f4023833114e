// One parsed page: the owner of every element, the three style sheets, the
// render tree and the state of interaction. CreateFromString builds it from
// HTML text; Restyle rebuilds its styles in place after a media change or a
// details toggle.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "render/css/ComputeStyle.h"
#include "render/css/FontFace.h"
#include "render/css/Stylesheet.h"
#include "render/dom/Element.h"
#include "render/foundation/StringId.h"
#include "render/html/HtmlNode.h"
#include "render/layout/RenderItem.h"

namespace lumora {

class TLumoraContainer;
class TLumoraDocument;
class TLumoraMatchState;

// A font of the document's cache, with the metrics it was made with.
struct TLumoraFontItem {
  uint64_t Font = 0;
  TLumoraFontMetrics Metrics;
};

// An author style text from a style or link element.
struct TLumoraCssText {
  std::string Text;
  std::string BaseUrl;
  std::string Media;  // a media query list; empty for all media
};

// Builds the render tree of a styled document into RootRenderItem. Set by the
// layout engine at start-up; while unset a document has no render tree.
using TLumoraRenderTreeStep = void (*)(TLumoraDocument& document);
extern TLumoraRenderTreeStep RenderTreeStep;

class TLumoraDocument : public TLumoraFontSource {
  // First, so it ends last: the page's words leave the string-id table only
  // after every element and sheet that holds their ids is gone.
  TLumoraStringIdScope FPageWords;

 public:
  explicit TLumoraDocument(TLumoraContainer* container = nullptr);
  // Elements never free their children, so releasing the flat list in
  // reverse order tears down a tree of any depth without recursion.
  ~TLumoraDocument() override;
  TLumoraDocument(const TLumoraDocument&) = delete;
  TLumoraDocument& operator=(const TLumoraDocument&) = delete;

  // --- Building (DocumentBuild.cpp) ---

  // Parses the HTML, makes its elements, styles them with the master sheet
  // (the built-in one when masterCss is empty), the page's own style texts
  // and the user sheet under the container's media, and builds the render
  // tree. The container may be null.
  static std::unique_ptr<TLumoraDocument> CreateFromString(std::string html,
                                                           TLumoraContainer* container,
                                                           std::string_view masterCss,
                                                           std::string_view userCss);
  // Registers the elements of a parse node's subtree and appends those made
  // for the node itself (one element, or the runs of a split text) to list.
  void BuildElements(const TLumoraHtmlNode& node, TLumoraElementList& list, bool splitText);
  // The element class for the tag, registered; attributes may be null.
  TLumoraElement* CreateElement(const std::string& tagName,
                                const std::vector<TLumoraHtmlAttribute>* attributes);
  // Called by style and link elements while attributes are parsed; an empty
  // text is ignored.
  void AddStyleText(std::string_view text, std::string_view baseUrl, std::string_view media);
  const std::vector<TLumoraCssText>& GetStyleTexts() const { return StyleTexts; }

  // --- Restyling (DocumentRestyle.cpp) ---

  // Whether the container's current media features would change which rules
  // apply. The features are not stored; false without a container.
  bool MediaChanged();
  // Restyle, unless one is running.
  void RequestRestyle();
  // Rebuilds the author sheet, the computed styles and the render tree.
  // Focus, hover, the pressed element and the selection are dropped.
  void Restyle();

  // --- Registry ---

  TLumoraContainer* GetContainer() const { return Container; }
  // Takes the element over; registration order is document order for the
  // parsed tree.
  TLumoraElement* AddElement(std::unique_ptr<TLumoraElement> element);
  // Releases the element and its subtree, each element's children last first
  // before the element itself. It does not detach the element from its
  // parent: a caller that keeps the parent detaches first.
  void RemoveElement(TLumoraElement* element);
  bool IsRegistered(const TLumoraElement* element) const { return FIndex.count(element) != 0; }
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
  // What selector matching remembers during a restyle, and its budget
  // (SelectorMatching.h).
  TLumoraMatchState& GetMatchState();

  TLumoraElement* RootElement = nullptr;  // not owning
  std::unique_ptr<TLumoraRenderItem> RootRenderItem;
  TLumoraContainer* Container;
  std::unique_ptr<TLumoraStylesheet> AuthorSheet;
  std::unique_ptr<TLumoraStylesheet> MasterSheet;
  std::unique_ptr<TLumoraStylesheet> UserSheet;
  TLumoraFontFaceRegistry FontFaces;
  float ContentWidth = 0, ContentHeight = 0;
  std::vector<TLumoraPosition> FixedBoxes;
  TLumoraElement* HoverElement = nullptr;
  TLumoraElement* ActiveElement = nullptr;
  // The media environment that viewport units and media queries read.
  TLumoraMediaFeatures Media;
  std::string Language;
  std::string Culture;
  TLumoraQuirksMode QuirksMode = qmNoQuirks;
  std::vector<TLumoraRenderItem*> TabularItems;  // not owning
  TLumoraElement* FocusedElement = nullptr;
  float MouseDownX = 0, MouseDownY = 0;
  std::function<void(TLumoraDocument*)> OnRestyled;
  bool Restyling = false;
  // The selection.
  TLumoraElement* SelStart = nullptr;
  TLumoraElement* SelEnd = nullptr;
  int32_t SelStartOffset = 0, SelEndOffset = 0;
  int32_t SelStartIndex = -1, SelEndIndex = -1;
  bool Selecting = false;
  std::unordered_set<const TLumoraElement*> SelectedRuns;
  TLumoraElement* SelAnchor = nullptr;

 private:
  std::vector<TLumoraCssText> StyleTexts;
  // Released slots are null until the list is compacted.
  std::vector<std::unique_ptr<TLumoraElement>> FElements;
  std::unordered_map<const TLumoraElement*, size_t> FIndex;
  size_t FHoles = 0;
  std::unordered_map<std::string, TLumoraFontItem> FontCache;
  std::unique_ptr<TLumoraMatchState> FMatchState;

  static void AddTextRun(std::string_view token, bool isSpace, void* context);
  void ParseStyleTexts();
  void BuildRenderTree();
  void ClearSelection();
  // Frees one element and nothing below it.
  void ReleaseOne(const TLumoraElement* element);
  void ForgetReferences(const TLumoraElement* element);
  void Compact();
  void ReleaseFonts();
};

}  // namespace lumora
