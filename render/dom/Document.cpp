#include "render/dom/Document.h"

#include <utility>

#include "render/dom/DocumentHooks.h"
#include "render/dom/Element.h"
#include "render/dom/HtmlTag.h"
#include "render/dom/SelectorMatching.h"
#include "render/foundation/StrUtils.h"
#include "render/foundation/StringId.h"
#include "render/paint/Container.h"

namespace lumora {

TLumoraRenderTreeStep RenderTreeStep = nullptr;

TLumoraDocument::TLumoraDocument(TLumoraContainer* container)
    : Container(container),
      AuthorSheet(std::make_unique<TLumoraStylesheet>()),
      MasterSheet(std::make_unique<TLumoraStylesheet>()),
      UserSheet(std::make_unique<TLumoraStylesheet>()) {
  InstallDocumentHooks();
}

TLumoraDocument::~TLumoraDocument() {
  HoverElement = ActiveElement = FocusedElement = SelStart = SelEnd = SelAnchor = nullptr;
  RootElement = nullptr;
  // Render items refer to elements: they go first.
  RootRenderItem.reset();
  ReleaseFonts();
  if (Container) {
    for (const auto& face : FontFaces.Entries)
      if (face->Loaded && face->FontDataHandle != 0)
        Container->UnloadFontFace(face->FontDataHandle);
  }
  FontFaces.Entries.clear();
  SelectedRuns.clear();
  while (!FElements.empty()) {
    FElements.back().reset();
    FElements.pop_back();
  }
}

TLumoraElement* TLumoraDocument::AddElement(std::unique_ptr<TLumoraElement> element) {
  if (!element) return nullptr;
  TLumoraElement* raw = element.get();
  if (!FIndex.try_emplace(raw, FElements.size()).second) return raw;
  FElements.push_back(std::move(element));
  return raw;
}

void TLumoraDocument::RemoveElement(TLumoraElement* element) {
  if (!element) return;
  // Post-order without recursion: an element is released once all of its
  // children (last first) are.
  struct TFrame {
    TLumoraElement* Element;
    size_t NextFromEnd;
  };
  std::vector<TLumoraElement*> order;
  std::vector<TFrame> stack{{element, 0}};
  while (!stack.empty()) {
    TFrame& frame = stack.back();
    const TLumoraElementList& children = frame.Element->GetChildren();
    if (frame.NextFromEnd < children.size()) {
      TLumoraElement* child = children[children.size() - 1 - frame.NextFromEnd];
      ++frame.NextFromEnd;
      stack.push_back({child, 0});
    } else {
      order.push_back(frame.Element);
      stack.pop_back();
    }
  }
  for (TLumoraElement* released : order) {
    ForgetReferences(released);
    ReleaseOne(released);
  }
}

void TLumoraDocument::ForgetReferences(const TLumoraElement* element) {
  for (TLumoraElement** reference :
       {&HoverElement, &ActiveElement, &FocusedElement, &SelStart, &SelEnd, &SelAnchor})
    if (*reference == element) *reference = nullptr;
  SelectedRuns.erase(element);
  if (RootElement == element) RootElement = nullptr;
}

void TLumoraDocument::ReleaseOne(const TLumoraElement* element) {
  auto found = FIndex.find(element);
  if (found == FIndex.end()) return;
  FElements[found->second].reset();
  FIndex.erase(found);
  SiblingPositionsChanged();
  ++FHoles;
  if (FHoles > 64 && FHoles > FElements.size() / 2) Compact();
}

void TLumoraDocument::Compact() {
  std::vector<std::unique_ptr<TLumoraElement>> kept;
  kept.reserve(FIndex.size());
  for (auto& element : FElements) {
    if (!element) continue;
    FIndex[element.get()] = kept.size();
    kept.push_back(std::move(element));
  }
  FElements = std::move(kept);
  FHoles = 0;
}

TLumoraElementList TLumoraDocument::GetElements() const {
  TLumoraElementList list;
  list.reserve(FIndex.size());
  for (const auto& element : FElements)
    if (element) list.push_back(element.get());
  return list;
}

bool TLumoraDocument::MatchLang(std::string_view lang) const {
  if (Language.empty()) return false;
  if (SameTextAscii(lang, Language)) return true;
  if (lang.size() < Language.size() && Language[lang.size()] == '-' &&
      SameTextAscii(lang, std::string_view(Language).substr(0, lang.size())))
    return true;
  return !Culture.empty() && SameTextAscii(Culture, lang);
}

TLumoraElement* TLumoraDocument::FindElementById(std::string_view id) const {
  int32_t stringId = FindStringId(id);
  if (stringId < 0) return nullptr;
  for (const auto& element : FElements)
    if (element && element->GetId() == stringId) return element.get();
  return nullptr;
}

}  // namespace lumora
