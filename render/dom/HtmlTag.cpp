/*
 * Gives a tagged element its child list, attributes, class and id values, pseudo-classes and
 * declaration block, and carries pointer events up through the parents. Rarely held data lives in
 * a side block, and the rarest in a far block inside it: MakeSide and MakeFar create them on
 * demand, and TrimSide frees them once empty. Methods that change the child list also mark sibling
 * positions stale and drop the child counter scopes. The list of remembered selectors is either
 * the element's own or shared by count, and becomes its own before a write.
 */
#include "render/dom/HtmlTag.h"

#include <algorithm>
#include <new>
#include <tuple>
#include <utility>

#include "render/dom/CounterScopes.h"
#include "render/dom/Document.h"
#include "render/dom/ElText.h"
#include "render/foundation/Limits.h"
#include "render/foundation/StrUtils.h"
#include "render/foundation/StringId.h"
#include "render/html/HtmlNode.h"
#include "render/paint/Container.h"

namespace lumora {

namespace {

// The word separators of class lists and "~=" values.
constexpr std::string_view HtmlSpaces = " \n\r\t\f";
// What splitting a class list stops at: the separators and the quote.
constexpr std::string_view ClassWordStops = " \n\r\t\f\"";

// Nesting of text gathering and click bubbling, each of which asks a virtual
// operation of the next element.
thread_local int TextDepth = 0;
thread_local int ClickDepth = 0;

// Counts one level for as long as it lives, so an early return gives the level back too. With the
// limit at N, the Nth nested call still runs and call N + 1 sees Exceeded.
class TDepthScope {
 public:
  explicit TDepthScope(int& depth) : FDepth(depth) { ++FDepth; }
  ~TDepthScope() { --FDepth; }
  TDepthScope(const TDepthScope&) = delete;
  TDepthScope& operator=(const TDepthScope&) = delete;
  bool Exceeded() const { return FDepth > kMaxHtmlNesting; }

 private:
  int& FDepth;
};

}  // namespace

bool IntListContains(const std::vector<int32_t>& list, int32_t value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

bool SortedIntListContains(const std::vector<int32_t>& list, int32_t value) {
  return std::binary_search(list.begin(), list.end(), value);
}

void SortIntList(std::vector<int32_t>& list) { std::sort(list.begin(), list.end()); }

// --- Attributes ---

void TLumoraAttributeList::Set(std::string_view name, std::string_view value, TIndex* index) {
  if (index) {
    auto found = index->find(std::string(name));
    if (found != index->end()) {
      FEntries[found->second].second.assign(value);
      return;
    }
  } else {
    for (TEntry& entry : FEntries) {
      if (entry.first == name) {
        entry.second.assign(value);
        return;
      }
    }
  }
  FEntries.emplace_back(std::piecewise_construct, std::forward_as_tuple(name),
                        std::forward_as_tuple(value));
  if (index) index->emplace(FEntries.back().first, FEntries.size() - 1);
}

void TLumoraAttributeList::Remove(std::string_view name, TIndex* index) {
  for (size_t i = 0; i < FEntries.size(); ++i) {
    if (FEntries[i].first != name) continue;
    FEntries.erase(FEntries.begin() + static_cast<std::ptrdiff_t>(i));
    // Erasing moves each later entry down one place, so the stored places are made anew: with a,
    // b, c at 0, 1, 2, removing a puts b at 0 and c at 1.
    if (index) {
      index->clear();
      FillIndex(*index);
    }
    return;
  }
}

const std::string* TLumoraAttributeList::Find(std::string_view name, const TIndex* index) const {
  if (index) {
    auto found = index->find(std::string(name));
    return found == index->end() ? nullptr : &FEntries[found->second].second;
  }
  for (const TEntry& entry : FEntries)
    if (entry.first == name) return &entry.second;
  return nullptr;
}

// The index must be empty on entry, as emplace leaves a name that is already there at its old
// place.
void TLumoraAttributeList::FillIndex(TIndex& index) const {
  for (size_t i = 0; i < FEntries.size(); ++i) index.emplace(FEntries[i].first, i);
}

// --- Construction ---

// Every element of a page is one: a table's cells gain most from each step.
static_assert(sizeof(TLumoraHtmlTag) <= 96);

TLumoraHtmlTag::TLumoraHtmlTag(TLumoraDocument* document) : TLumoraElement(document) {}

TLumoraHtmlTag::~TLumoraHtmlTag() {
  // OwnUsed and SharedUsed share storage in a union, so just the member that UsedShared selects
  // may be ended.
  if (UsedShared)
    LeaveSharedUsed();
  else
    OwnUsed.~TLumoraUsedSelectorList();
}

// --- Remembered selectors ---

void TLumoraHtmlTag::LeaveSharedUsed() {
  // SharedUsed may dangle after this, so a caller that lives on must construct OwnUsed and clear
  // UsedShared. The count is a plain integer, not an atomic one.
  if (--SharedUsed->Holders == 0) delete SharedUsed;
}

TLumoraUsedSelectorList& TLumoraHtmlTag::UsedListForWrite() {
  if (!UsedShared) return OwnUsed;
  TSharedUsedSelectors* shared = SharedUsed;
  // The last holder takes the list over; any other copies it.
  TLumoraUsedSelectorList list =
      shared->Holders == 1 ? std::move(shared->List) : TLumoraUsedSelectorList(shared->List);
  // Left only once the list is in the local, since the last holder's leaving deletes the shared
  // block. With three holders the list was copied and two remain.
  LeaveSharedUsed();
  // Constructed in place, not assigned: until now these bytes held the pointer, not a list.
  new (&OwnUsed) TLumoraUsedSelectorList(std::move(list));
  UsedShared = false;
  return OwnUsed;
}

void TLumoraHtmlTag::DropUsedSelectors() {
  if (UsedShared) {
    LeaveSharedUsed();
    new (&OwnUsed) TLumoraUsedSelectorList();
    UsedShared = false;
  } else {
    OwnUsed.clear();
    OwnUsed.shrink_to_fit();
  }
}

TLumoraHtmlTag::TSideFields& TLumoraHtmlTag::MakeSide() {
  // Four words: with declarations alone, the element and its side block
  // take what the element took when it held the declaration pointer itself.
  static_assert(sizeof(TSideFields) <= 32);
  if (!Side) Side = std::make_unique<TSideFields>();
  return *Side;
}

TLumoraHtmlTag::TFarFields& TLumoraHtmlTag::MakeFar() {
  TSideFields& side = MakeSide();
  if (!side.Far) side.Far = std::make_unique<TFarFields>();
  return *side.Far;
}

void TLumoraHtmlTag::TrimSide() {
  if (!Side) return;
  // The far block goes first, as an empty one left in place would keep the side block alive.
  // References into either block are invalid once it is freed.
  if (Side->Far && !Side->Far->CustomProperties && !Side->Far->AttributeIndex) Side->Far.reset();
  if (!Side->Declarations && !Side->Classes && !Side->PseudoClasses && !Side->Far) Side.reset();
}

void TLumoraHtmlTag::DropDeclarations() {
  if (!Side) return;
  Side->Declarations.reset();
  TrimSide();
}

std::unique_ptr<TLumoraHtmlTag> TLumoraHtmlTag::CreateAnonymous(TLumoraElement* parent,
                                                                std::string_view styleText) {
  auto box = std::make_unique<TLumoraHtmlTag>(parent ? parent->GetDocument() : nullptr);
  TLumoraStyle style;
  style.Parse(styleText, std::string());
  box->AddStyle(style);
  box->SetParent(parent);
  box->Anonymous = true;
  box->ComputeStyles(true);
  return box;
}

TLumoraContainer* TLumoraHtmlTag::GetContainer() const {
  return Document ? Document->GetContainer() : nullptr;
}

uint8_t TLumoraHtmlTag::GetDocumentMode() const { return Document ? Document->GetQuirksMode() : 0; }

// Matching asks before the walk reaches the children, which are then not yet
// at hand: an element that never held a generated child is answered without
// reading them.
TLumoraElement* TLumoraHtmlTag::GetBeforeElement(bool create) {
  // The flag is not cleared when a generated child leaves, so it can only rule one out; the tag of
  // the first child decides.
  if (MayHoldGenerated && !Children.empty() && Children.front()->GetTag() == psid__tag_before)
    return Children.front();
  return create ? CreateBefore() : nullptr;
}

TLumoraElement* TLumoraHtmlTag::GetAfterElement(bool create) {
  // Only the last child is looked at: an ::after element with a sibling behind it is not found,
  // and create would then call CreateAfter.
  if (MayHoldGenerated && !Children.empty() && Children.back()->GetTag() == psid__tag_after)
    return Children.back();
  return create ? CreateAfter() : nullptr;
}

void TLumoraHtmlTag::NoteChildTaken(const TLumoraElement& child) {
  // A run is never generated: most children are told apart without a call.
  if (!child.IsTextRun() && child.IsGenerated()) MayHoldGenerated = true;
}

// --- Tree ---

bool TLumoraHtmlTag::AppendChild(TLumoraElement* child) {
  if (!child) return false;
  child->SetParent(this);
  NoteChildTaken(*child);
  Children.push_back(child);
  SiblingPositionsChanged();
  DropChildCounterScopes();
  return true;
}

void TLumoraHtmlTag::AppendBuiltChildren(std::span<TLumoraElement* const> children) {
  Children.reserve(Children.size() + children.size());
  for (TLumoraElement* child : children) {
    child->SetParent(this);
    NoteChildTaken(*child);
    Children.push_back(child);
  }
  // Once for the whole batch: 100 cells cost one invalidation here, against 100 through
  // AppendChild.
  SiblingPositionsChanged();
  DropChildCounterScopes();
}

bool TLumoraHtmlTag::InsertChildBefore(TLumoraElement* child, TLumoraElement* before) {
  if (!child) return false;
  if (!before) return AppendChild(child);
  // Looked up before the child is touched, so a failed insert leaves its parent link as it was.
  auto at = std::find(Children.begin(), Children.end(), before);
  if (at == Children.end()) return false;
  child->SetParent(this);
  NoteChildTaken(*child);
  Children.insert(at, child);
  SiblingPositionsChanged();
  DropChildCounterScopes();
  return true;
}

bool TLumoraHtmlTag::RemoveChild(TLumoraElement* child) {
  if (!child || child->GetParent() != this) return false;
  child->SetParent(nullptr);
  auto at = std::find(Children.begin(), Children.end(), child);
  // A box from CreateAnonymous has its parent link before it is placed in the list; for such a
  // child, cutting the link is enough.
  if (at != Children.end()) Children.erase(at);
  SiblingPositionsChanged();
  DropChildCounterScopes();
  return true;
}

void TLumoraHtmlTag::ClearChildren() {
  if (Children.empty()) return;
  // Taken out first, so the list never names a released element.
  TLumoraElementList released = std::move(Children);
  Children.clear();
  SiblingPositionsChanged();
  DropChildCounterScopes();
  for (auto child = released.rbegin(); child != released.rend(); ++child) {
    if (Document)
      Document->RemoveElement(*child);
    else
      (*child)->SetParent(nullptr);
  }
}

std::string TLumoraHtmlTag::GetTagName() const {
  return TagId < 0 ? std::string() : std::string(StringIdToStr(TagId));
}

void TLumoraHtmlTag::SetTagName(std::string_view name) { SetTagId(StrToStringId(name)); }

// Selectors that count by type depend on the tag: in p, p, div, turning the second p into a div
// makes the last element the second div instead of the first.
void TLumoraHtmlTag::SetTagId(int32_t tagId) {
  TagId = tagId;
  SiblingPositionsChanged();
}

void TLumoraHtmlTag::SetData(std::string_view) {}

// --- Attributes ---

void TLumoraHtmlTag::SetAttribute(std::string_view name, std::string_view value) {
  TLumoraAttributeList::TIndex* index = AttributeIndex();
  Attributes.Set(name, value, index);
  // Checked after the set, so the 17th distinct name, the first past IndexFrom (16), brings the
  // index, filled from all 17 entries.
  if (Attributes.WantsIndex(index)) {
    auto made = std::make_unique<TLumoraAttributeList::TIndex>();
    Attributes.FillIndex(*made);
    MakeFar().AttributeIndex = std::move(made);
  }
  // Only class and id are read here; the length rules out the others
  // before any comparing.
  const bool isClass = name.size() == 5 && SameAsLowerAscii(name, "class");
  if (!isClass && !(name.size() == 2 && SameAsLowerAscii(name, "id"))) return;
  const bool quirks = GetDocumentMode() == qmQuirks;
  if (isClass) {
    std::string text = quirks ? LowerCaseAscii(value) : std::string(value);
    std::vector<std::string> words;
    // Most class attributes hold one word: nothing to split.
    if (text.find_first_of(ClassWordStops) == std::string::npos) {
      if (!text.empty()) words.push_back(std::move(text));
    } else {
      SplitString(text, words, HtmlSpaces, "", "\"");
    }
    if (words.empty()) {
      if (Side) {
        Side->Classes.reset();
        TrimSide();
      }
      return;
    }
    std::unique_ptr<TClassList>& classes = MakeSide().Classes;
    if (!classes) classes = std::make_unique<TClassList>();
    std::vector<int32_t>& ids = classes->Ids;
    ids.clear();
    ids.reserve(words.size());
    for (const std::string& word : words) ids.push_back(StrToStringId(word));
    // Sorted for the binary search of SortedIntListContains. The names keep the order of the
    // split, so Names[i] and Ids[i] need not be the same class.
    SortIntList(ids);
    classes->Names = std::move(words);
  } else {
    IdId = quirks ? StrToStringId(LowerCaseAscii(value)) : StrToStringId(value);
  }
}

const std::vector<std::string>& TLumoraHtmlTag::GetClassNames() const {
  static const std::vector<std::string> none;
  return Side && Side->Classes ? Side->Classes->Names : none;
}

std::string TLumoraHtmlTag::GetAttribute(std::string_view name,
                                         std::string_view defaultValue) const {
  const std::string* value = FindAttribute(name);
  return value ? *value : std::string(defaultValue);
}

void TLumoraHtmlTag::RemoveAttribute(std::string_view name) {
  Attributes.Remove(name, AttributeIndex());
}

bool TLumoraHtmlTag::SetPseudoClass(int32_t pseudoClassId, bool add) {
  if (add) {
    if (IntListContains(GetPseudoClasses(), pseudoClassId)) return false;
    std::unique_ptr<TIdList>& list = MakeSide().PseudoClasses;
    if (!list) list = std::make_unique<TIdList>();
    list->Ids.push_back(pseudoClassId);
    return true;
  }
  if (!Side || !Side->PseudoClasses) return false;
  std::vector<int32_t>& ids = Side->PseudoClasses->Ids;
  auto at = std::find(ids.begin(), ids.end(), pseudoClassId);
  if (at == ids.end()) return false;
  ids.erase(at);
  // An emptied list is freed, and the side block with it when nothing else is held, so ids must
  // not be used after this.
  if (ids.empty()) {
    Side->PseudoClasses.reset();
    TrimSide();
  }
  return true;
}

// --- Pointer ---

bool TLumoraHtmlTag::SetPseudoClassUp(int32_t pseudoClassId, bool add) {
  bool changed = false;
  // SetPseudoClass stands left of the || so that it runs for every ancestor; the other way round,
  // the first change would keep the rest from being set.
  for (TLumoraElement* element = this; element; element = element->GetParent())
    changed = element->SetPseudoClass(pseudoClassId, add) || changed;
  return changed;
}

// Only the left edge is read. A declared left style counts whatever the computed one is, and the
// declarations are built only when the computed style has not settled it.
bool TLumoraHtmlTag::HasAuthorBorder() const {
  const TLumoraBorderStyle style = Css->CssBorders.Left.Style;
  return (style != TLumoraBorderStyle::None && style != TLumoraBorderStyle::Hidden) ||
         BuiltDeclaredValue(psid_border_left_style).Kind != pvNone;
}

bool TLumoraHtmlTag::HasAuthorBackground() const {
  return Css->Background().Color.Alpha > 0 ||
         BuiltDeclaredValue(psid_background_color).Kind != pvNone;
}

bool TLumoraHtmlTag::OnMouseOver() { return SetPseudoClassUp(psid_hover, true); }

bool TLumoraHtmlTag::OnMouseLeave() {
  // Leaving ends the pressed state as well as the hover. Both walks must run, so the second call
  // stands left of the ||.
  bool changed = SetPseudoClassUp(psid_hover, false);
  return SetPseudoClassUp(psid_active, false) || changed;
}

bool TLumoraHtmlTag::OnLButtonDown() { return SetPseudoClassUp(psid_active, true); }

bool TLumoraHtmlTag::OnLButtonUp(bool isClick) {
  bool changed = SetPseudoClassUp(psid_active, false);
  if (isClick) OnClick();
  return changed;
}

void TLumoraHtmlTag::OnClick() {
  if (!Parent) return;
  TDepthScope depth(ClickDepth);
  if (depth.Exceeded()) return;
  TLumoraContainer* container = GetContainer();
  // The container is asked at each level from the clicked element up, and true ends the bubbling.
  if (container && container->OnElementClick(this)) return;
  Parent->OnClick();
}

// --- Text and size ---

void TLumoraHtmlTag::GetText(std::string& text) const {
  TDepthScope depth(TextDepth);
  // Text nested past the limit is left out. The children append to the caller's string, which is
  // not cleared first.
  if (depth.Exceeded()) return;
  for (const TLumoraElement* child : Children) child->GetText(text);
}

void TLumoraHtmlTag::SetInnerText(std::string_view text) {
  // The old children go before the text is read, so it must not view memory that one of them
  // holds.
  ClearChildren();
  if (text.empty() || !Document) return;
  AppendChild(Document->AddElement(std::make_unique<TLumoraElText>(text, Document)));
}

TLumoraSize TLumoraHtmlTag::GetContentSize(float availableWidth) {
  return Css->Display == TLumoraDisplay::Block ? TLumoraSize::Create(availableWidth, 0)
                                               : TLumoraSize();
}

// --- Style ---

TLumoraStyle& TLumoraHtmlTag::Block() {
  // Makes an empty block when there is none but does not fill it from the matched rules; GetStyle
  // and BuiltDeclaredValue do that first.
  TSideFields& side = MakeSide();
  if (!side.Declarations) side.Declarations = std::make_unique<TLumoraStyle>();
  return *side.Declarations;
}

const TLumoraPropertyValue& TLumoraHtmlTag::DeclaredValue(int32_t propertyId) const {
  static const TLumoraPropertyValue none;
  const TLumoraStyle* declarations = Declarations();
  return declarations ? declarations->GetProperty(propertyId) : none;
}

const TLumoraPropertyValue& TLumoraHtmlTag::BuiltDeclaredValue(int32_t propertyId) const {
  // Building changes what the block holds, never what it declares.
  const_cast<TLumoraHtmlTag*>(this)->BuildDeclarations();
  return DeclaredValue(propertyId);
}

void TLumoraHtmlTag::AddStyle(const TLumoraStyle& style) {
  // Built first so that the matched rules' declarations are in the block before the added ones are
  // combined with them.
  BuildDeclarations();
  Block().Combine(style);
  ApplyCounterProperties(style);
}

// The remembered selectors stay, so the block can be built from them again; DropUsedSelectors is
// what forgets them.
void TLumoraHtmlTag::ResetStyle() {
  DropDeclarations();
  DeclarationsBuilt = false;
  PresentationalAt = -1;
}

std::string TLumoraHtmlTag::DumpGetName() const {
  // The test is the tag, not the Anonymous flag: an anonymous box that carries a tag, such as a
  // cell, is dumped by its tag name.
  if (TagId == -1) return "anon [html_tag]";
  return GetTagName() + " [html_tag]";
}

}  // namespace lumora
