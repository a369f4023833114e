/*
 * Owns the page's elements in a flat vector of slots and clears what points at them as they go.
 * Each element remembers its slot number, so SlotOf finds it without a search. RemoveElement walks
 * a subtree, drops the pointer, focus, selection and root references to each element, then empties
 * its slot; Compact closes the gaps once they are numerous. Focus changes, language matching and
 * lookup by id work on the same state.
 */
#include "render/dom/Document.h"

#include <utility>

#include "render/dom/CounterScopes.h"
#include "render/dom/Element.h"
#include "render/dom/HtmlTag.h"
#include "render/dom/SelectorMatching.h"
#include "render/foundation/StrUtils.h"
#include "render/foundation/StringId.h"
#include "render/paint/Container.h"

namespace lumora {

TLumoraDocument::TLumoraDocument(TLumoraContainer* container) : Container(container) {}

TLumoraDocument::~TLumoraDocument() {
  // Interaction state and Root are plain pointers, so they are dropped before the elements they
  // name are destroyed.
  Pointer = TPointerState();
  Focus = TFocusState();
  Selection = TSelectionState();
  Root = nullptr;
  // Render items refer to elements: they go first.
  Layout.Clear();
  ReleaseFonts();
  ReleaseFontFaces();
  Fonts.Faces.Entries.clear();
  while (!FElements.empty()) {
    FElements.back().reset();
    FElements.pop_back();
  }
}

TLumoraElement* TLumoraDocument::AddElement(std::unique_ptr<TLumoraElement> element) {
  if (!element) return nullptr;
  TLumoraElement* raw = element.get();
  // Deleting through this second owner would free an element the registry still holds, hence the
  // release.
  if (SlotOf(raw)) {
    static_cast<void>(element.release());  // already ours
    return raw;
  }
  return RegisterNew(std::move(element));
}

void TLumoraDocument::RemoveElement(TLumoraElement* element) {
  if (!element) return;
  // Post-order without recursion: an element is released once all of its
  // children (last first) are.
  struct TFrame {
    TLumoraElement* Element;
    size_t NextFromEnd;
  };
  // The order is complete before the first release because the walk reads each element's child
  // list. For A with children B and C it is C, B, A.
  std::vector<TLumoraElement*> order;
  std::vector<TFrame> stack{{element, 0}};
  while (!stack.empty()) {
    TFrame& frame = stack.back();
    const TLumoraElementList& children = frame.Element->GetChildren();
    if (frame.NextFromEnd < children.size()) {
      TLumoraElement* child = children[children.size() - 1 - frame.NextFromEnd];
      // Advanced before the push, which may reallocate the stack and invalidate frame.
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
  Pointer.Forget(element);
  Focus.Forget(element);
  Selection.Forget(element);
  if (Root == element) Root = nullptr;
}

void TLumoraDocument::SetFocus(TLumoraElement* element) {
  if (element == Focus.Element) return;
  // The old element is still the recorded focus when its OnBlur is called, while the new one is
  // recorded before its OnFocus.
  if (TLumoraElement* old = Focus.Element) {
    old->SetPseudoClass(psid_focus, false);
    old->OnBlur();
    old->RefreshStyles();
  }
  Focus.Element = element;
  if (element) {
    element->SetPseudoClass(psid_focus, true);
    element->OnFocus();
    element->RefreshStyles();
  }
}

void TLumoraDocument::TLayoutState::Clear() {
  BandIndex.Clear();
  RootItem.reset();
  FixedBoxes.clear();
  TabularItems.clear();
}

void TLumoraDocument::TPointerState::Forget(const TLumoraElement* element) {
  if (Hover == element) Hover = nullptr;
  if (Active == element) Active = nullptr;
}

void TLumoraDocument::TFocusState::Forget(const TLumoraElement* element) {
  if (Element == element) Element = nullptr;
}

void TLumoraDocument::TSelectionState::Forget(const TLumoraElement* element) {
  for (TLumoraElement** reference : {&Start, &End, &Anchor})
    if (*reference == element) *reference = nullptr;
  Runs.erase(element);
}

void TLumoraDocument::ReleaseOne(const TLumoraElement* element) {
  const std::optional<size_t> slot = SlotOf(element);
  if (!slot) return;
  if (FRegistered) FRegistered->Erase(element);
  FElements[*slot].reset();
  SiblingPositionsChanged();
  ++FHoles;
  // Compaction waits for more than 64 holes that also exceed half the slots: 65 holes in 100 slots
  // trigger it, while 200 slots need 101. It renumbers the slots, so it comes last.
  if (FHoles > 64 && FHoles > FElements.size() / 2) Compact();
}

// Reads the slot number out of the element, so the pointer must be null or live; comparing the
// slot's owner rejects an element this document does not hold. IsRegistered is the one to ask
// about a pointer that may be stale.
std::optional<size_t> TLumoraDocument::SlotOf(const TLumoraElement* element) const {
  if (!element) return std::nullopt;
  const size_t slot = element->RegistrySlot;
  if (slot < FElements.size() && FElements[slot].get() == element) return slot;
  return std::nullopt;
}

bool TLumoraDocument::IsRegistered(const TLumoraElement* element) const {
  if (!FRegistered) {
    FRegistered = std::make_unique<TLumoraPointerIndex<TLumoraElement>>();
    for (const auto& registered : FElements)
      if (registered) FRegistered->Insert(registered.get(), 0);
  }
  return FRegistered->Contains(element);
}

void TLumoraDocument::Compact() {
  std::vector<std::unique_ptr<TLumoraElement>> kept;
  kept.reserve(FElements.size() - FHoles);
  for (auto& element : FElements) {
    if (!element) continue;
    // Survivors keep their registration order but need their new numbers, or SlotOf would no
    // longer find them.
    element->RegistrySlot = static_cast<uint32_t>(kept.size());
    kept.push_back(std::move(element));
  }
  FElements = std::move(kept);
  FHoles = 0;
}

TLumoraElementList TLumoraDocument::GetElements() const {
  TLumoraElementList list;
  list.reserve(FElements.size() - FHoles);
  for (const auto& element : FElements)
    if (element) list.push_back(element.get());
  return list;
}

void TLumoraDocument::SetLanguage(std::string_view language, std::string_view culture) {
  Style.Language = language;
  Style.Culture = culture;
}

bool TLumoraDocument::MatchLang(std::string_view lang) const {
  const std::string& language = Style.Language;
  if (language.empty()) return false;
  if (SameTextAscii(lang, language)) return true;
  // With language en-US, en matches because a hyphen follows it, while e does not.
  if (lang.size() < language.size() && language[lang.size()] == '-' &&
      SameTextAscii(lang, std::string_view(language).substr(0, lang.size())))
    return true;
  return !Style.Culture.empty() && SameTextAscii(Style.Culture, lang);
}

TLumoraElement* TLumoraDocument::FindElementById(std::string_view id) const {
  int32_t stringId = FindStringId(id);
  if (stringId < 0) return nullptr;
  // Slots are in registration order, so among duplicate ids the earliest registered element wins.
  for (const auto& element : FElements)
    if (element && element->GetId() == stringId) return element.get();
  return nullptr;
}

}  // namespace lumora
