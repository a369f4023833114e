// Styles shared between elements: the initial styles new elements start
// with, text runs' styles, and a sibling's or cousin's computed style taken
// over instead of computing an equal one.
#include <functional>
#include <optional>
#include <string_view>
#include <typeinfo>

#include "render/dom/Document.h"
#include "render/dom/ElSvg.h"
#include "render/dom/ElText.h"
#include "render/dom/HtmlTag.h"
#include "render/dom/SelectorMatchingCandidates.h"
#include "render/dom/StyleApplication.h"
#include "render/foundation/Limits.h"
#include "render/foundation/StrUtils.h"
#include "render/foundation/StringId.h"

namespace lumora {

namespace {

bool SameUsedSelectors(const TLumoraUsedSelectorList& a, const TLumoraUsedSelectorList& b) {
  if (&a == &b) return true;  // one shared list
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].Selector() != b[i].Selector() || a[i].Used != b[i].Used) return false;
  return true;
}

bool IsGeneratedTag(int32_t tag) { return tag == psid__tag_before || tag == psid__tag_after; }

// Pseudo-classes whose outcome follows from the tree and the attributes
// alone, which the matched selectors and the attributes already compare.
bool IsStablePseudoClass(int32_t id) {
  switch (id) {
    case psid_link:
    case psid_lang:
    case psid_only_child:
    case psid_only_of_type:
    case psid_first_child:
    case psid_first_of_type:
    case psid_last_child:
    case psid_last_of_type:
    case psid_nth_child:
    case psid_nth_last_child:
    case psid_nth_of_type:
    case psid_nth_last_of_type:
      return true;
    default:
      return false;
  }
}

bool ReadsStateOrId(const TLumoraCssSelector& selector, int depth);

// A nested list of single compounds that read only the element's own tag,
// classes, attributes and stable pseudo-classes (input:not([type])), which
// the inputs compare.
bool NestedReadsOwnAttributesOnly(const TLumoraNestedSelectorList& list, int depth) {
  if (depth >= 4) return false;
  for (const auto& nested : list)
    if (!nested || nested->Left || ReadsStateOrId(*nested, depth + 1)) return false;
  return true;
}

// A selector naming an id, or a state (hover, focus, checked ...) anywhere
// along it, or holding a nested list that reads more than the element's own
// attributes, whose outcome can change without the element's other inputs
// changing.
bool ReadsStateOrId(const TLumoraCssSelector& selector, int depth) {
  if (selector.Specificity.B > 0) return true;
  for (const TLumoraCssSelector* link = &selector; link; link = link->Left.get())
    for (const TLumoraAttrSelector& simple : link->Right.Attrs) {
      if (simple.Nested && !NestedReadsOwnAttributesOnly(*simple.Nested, depth)) return true;
      if (simple.Kind == askPseudoClass && !IsStablePseudoClass(simple.NameId) &&
          !(simple.Nested && (simple.NameId == psid_is || simple.NameId == psid_not)))
        return true;
    }
  return false;
}

bool SameStyledAttributes(const TLumoraAttributeList::TEntries& a,
                          const TLumoraAttributeList::TEntries& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].first != b[i].first) return false;
    // Attributes styling does not read are left to the selectors that do,
    // whose outcomes are compared (generated elements never share).
    switch (HowStylingReadsAttribute(a[i].first)) {
      case TLumoraAttributeRead::Whole:
        if (a[i].second != b[i].second) return false;
        break;
      case TLumoraAttributeRead::Emptiness:
        if (a[i].second.empty() != b[i].second.empty()) return false;
        break;
      case TLumoraAttributeRead::Nothing:
        break;
    }
  }
  return true;
}

uint64_t MixHash(uint64_t hash, uint64_t value) { return (hash ^ value) * 0x9e3779b97f4a7c15ULL; }

// What tells the inputs MatchInputsEqual compares apart on a page, read
// without following a pointer beyond the element's own lists: attribute
// values and the element class are left to the comparison, but for the
// style attribute's text, which alone may tell apart many elements of one
// kind that would otherwise crowd a single slot.
uint64_t MatchInputsHash(const TLumoraElement& parent, const TLumoraHtmlTag& element) {
  uint64_t hash = MixHash(reinterpret_cast<uintptr_t>(parent.GetSharedCss().get()),
                          static_cast<uint32_t>(element.GetTag()));
  for (int32_t classId : element.GetClassIds())
    hash = MixHash(hash, static_cast<uint32_t>(classId));
  if (const std::string* styleText = element.FindAttribute("style"))
    hash = MixHash(hash, std::hash<std::string_view>()(*styleText));
  return MixHash(hash, element.GetAttributes().Count());
}

bool InsideInlineSvg(const TLumoraElement* element) {
  for (; element; element = element->GetParent())
    if (dynamic_cast<const TLumoraElSvg*>(element)) return true;
  return false;
}

// The caches take a slot from the low bits, which a product leaves
// depending on the low bits of what was mixed alone.
uint64_t FoldHash(uint64_t hash) { return hash ^ (hash >> 32); }

}  // namespace

bool SelectorReadsStateOrId(const TLumoraCssSelector& selector) {
  return ReadsStateOrId(selector, 0);
}

TLumoraRef<TLumoraCssProperties> TLumoraDocument::InitialStyle(bool textRun) {
  TLumoraRef<TLumoraCssProperties>& slot =
      textRun ? SharedStyles.InitialTextRun : SharedStyles.Initial;
  if (!slot) {
    slot = MakeStyleRef<TLumoraCssProperties>();
    if (textRun) slot->Display = TLumoraDisplay::InlineText;
  }
  return slot;
}

template <class TMake>
TLumoraRef<TLumoraCssProperties> TLumoraDocument::TSharedStyles::TDerivedStyles::Get(
    const TLumoraRef<TLumoraCssProperties>& source, TMake make) {
  // Holding the source style keeps its address from being reused, and
  // makes a later write to it copy first, so equal addresses mean equal
  // styles.
  if (Last && Last->Source.get() == source.get()) return Last->Made;
  if (auto found = Made.find(source.get()); found != Made.end()) {
    Last = &found->second;
    return Last->Made;
  }
  if (Made.size() >= kMaxDerivedStyles) Made.clear();
  TLumoraRef<TLumoraCssProperties> made = make();
  Last = &Made.emplace(source.get(), TMade{source, made}).first->second;
  return made;
}

TLumoraRef<TLumoraCssProperties> TLumoraDocument::TextRunStyle(
    const TLumoraRef<TLumoraCssProperties>& parent) {
  return SharedStyles.Runs.Get(parent,
                               [&] { return MakeTextRunStyle(*parent, *InitialStyle(true)); });
}

TLumoraRef<TLumoraCssProperties> TLumoraDocument::HiddenStyle(
    const TLumoraRef<TLumoraCssProperties>& shown) {
  return SharedStyles.Hidden.Get(shown, [&] {
    auto hidden = MakeStyleRef<TLumoraCssProperties>(*shown);
    hidden->Display = TLumoraDisplay::None;
    return hidden;
  });
}

const TLumoraRef<TLumoraCssProperties>* TLumoraDocument::FindCachedStyle(
    const TLumoraHtmlTag& element, uint64_t hash) const {
  if (SharedStyles.Walks == 0) return nullptr;
  const TLumoraCssProperties* parentCss = element.GetParent()->GetSharedCss().get();
  return SharedStyles.Cache.Find(
      hash, [&](const TLumoraHtmlTag& cached, const TLumoraCssProperties* cachedParentCss) {
        return cachedParentCss == parentCss && element.StyleInputsEqual(cached);
      });
}

const TLumoraRef<TLumoraCssProperties>* TLumoraDocument::TakeMatchesOfLike(TLumoraHtmlTag& element,
                                                                           uint64_t hash) const {
  if (SharedStyles.Walks == 0) return nullptr;
  const TLumoraCssProperties* parentCss = element.GetParent()->GetSharedCss().get();
  const TLumoraHtmlTag* like = nullptr;
  const TLumoraRef<TLumoraCssProperties>* css = SharedStyles.Matched.Find(
      hash, [&](const TLumoraHtmlTag& cached, const TLumoraCssProperties* cachedParentCss) {
        if (cachedParentCss != parentCss || !element.MatchInputsEqual(cached)) return false;
        like = &cached;
        return true;
      });
  if (like) element.TakeMatchesOf(*like);
  return css;
}

void TLumoraDocument::CacheMatches(const TLumoraHtmlTag& element, uint64_t hash) {
  if (SharedStyles.Walks != 0)
    SharedStyles.Matched.Add(hash, element, element.GetParent()->GetSharedCss(),
                             element.GetSharedCss());
}

void TLumoraDocument::CacheStyle(const TLumoraHtmlTag& element, uint64_t hash) {
  if (SharedStyles.Walks != 0)
    SharedStyles.Cache.Add(hash, element, element.GetParent()->GetSharedCss(),
                           element.GetSharedCss());
}

// The inputs of the computation besides the parent's style: the element
// class and tag, the classes, the pseudo-classes, the attributes that
// presentational hints read, and the declarations, which come from the same
// rules in the same order when the matched selectors and their outcomes are
// equal. Custom properties, counters and everything else inherited come
// from the ancestors, whose styles are one object only when their own
// inputs were equal, up to the top of the walk.
//
// A ::before or ::after takes its declarations from its owner's matched
// rules, which are equal when the owners' styles are one object; what it
// holds is made from its owner's attributes and counters apart from its
// style, and its children (runs and images of url()) are not shared.
std::optional<uint64_t> TLumoraHtmlTag::DocumentWideStyleKey() const {
  if (!Parent || Anonymous || IsGeneratedTag(Parent->GetTag())) return std::nullopt;
  for (int32_t pseudoClass : GetPseudoClasses())
    if (pseudoClass != psid_link) return std::nullopt;
  uint64_t hash = MatchInputsHash(*Parent, *this);
  for (const TLumoraUsedSelector& used : UsedList()) {
    if (used.ReadsStateOrId) return std::nullopt;
    hash = MixHash(hash, reinterpret_cast<uintptr_t>(used.Selector()) + (used.Used ? 1 : 0));
  }
  return FoldHash(hash);
}

bool TLumoraHtmlTag::StyleInputsEqual(const TLumoraHtmlTag& other) const {
  return MatchInputsEqual(other) && SameUsedSelectors(other.UsedList(), UsedList());
}

bool TLumoraHtmlTag::MatchInputsEqual(const TLumoraHtmlTag& other) const {
  return other.TagId == TagId && typeid(other) == typeid(*this) &&
         other.GetClassIds() == GetClassIds() && other.GetPseudoClasses() == GetPseudoClasses() &&
         SameStyledAttributes(other.Attributes.Entries(), Attributes.Entries());
}

// Taking the rules another element matched stands in for matching only
// where matching would give this element the same list: a fresh element of
// the first walk over the tree, the sheets' candidates for its kind reading
// nothing beyond the inputs MatchInputsEqual compares, and the same
// candidates (no sheet files rules under its id). Its state pseudo-classes
// are set first, as matching sets them before the built-in sheet's rules,
// which come first.
std::optional<uint64_t> TLumoraHtmlTag::MatchedLikeKey() {
  if (!Document || !Parent || Anonymous || IsGeneratedTag(TagId) ||
      IsGeneratedTag(Parent->GetTag()) || !UsedList().empty() || DeclarationsBuilt ||
      PresentationalAt != -1)
    return std::nullopt;
  const std::vector<TLumoraStylesheet*>& sheets = Document->PendingSheets();
  const TLumoraStylesheet* hintsFollow = Document->HintsFollowSheet();
  if (sheets.empty() || (hintsFollow && hintsFollow != sheets.front())) return std::nullopt;
  if (hintsFollow) SetStatePseudoClasses();
  for (int32_t pseudoClass : GetPseudoClasses())
    if (pseudoClass != psid_link) return std::nullopt;
  if (IdFiledIn(sheets, IdId)) return std::nullopt;
  return FoldHash(MatchInputsHash(*Parent, *this));
}

void TLumoraHtmlTag::TakeMatchesOf(const TLumoraHtmlTag& other) {
  PresentationalAt = other.PresentationalAt;
  if (&other == this || (UsedShared && other.UsedShared && SharedUsed == other.SharedUsed)) return;
  DropUsedSelectors();
  if (other.UsedList().empty()) return;
  if (!other.UsedShared) {
    auto shared = std::make_unique<TSharedUsedSelectors>();
    shared->List = std::move(other.OwnUsed);
    other.OwnUsed.~TLumoraUsedSelectorList();
    other.SharedUsed = shared.release();
    other.UsedShared = true;
  }
  OwnUsed.~TLumoraUsedSelectorList();
  SharedUsed = other.SharedUsed;
  ++SharedUsed->Holders;
  UsedShared = true;
}

// Two siblings compute equal styles when every input of the computation is
// equal: the parent (theirs is one), the element class and tag, the
// attributes (classes, id and what presentational hints read), the
// pseudo-classes, and the declarations, which come from the same rules in
// the same order when the remembered selectors and their outcomes are
// equal. A generated or anonymous element never shares.
bool TLumoraHtmlTag::ComputesLike(const TLumoraHtmlTag& previous) const {
  if (previous.Parent != Parent || !Parent || previous.TagId != TagId || IsGeneratedTag(TagId) ||
      Anonymous || previous.Anonymous || typeid(previous) != typeid(*this))
    return false;
  if (previous.GetClassIds() != GetClassIds() || previous.GetPseudoClasses() != GetPseudoClasses())
    return false;
  // Equal attributes hold one style attribute text in both, or none.
  if (previous.Attributes.Entries() != Attributes.Entries()) return false;
  return SameUsedSelectors(previous.UsedList(), UsedList());
}

// A plain element has no presentational hints and reads no attribute
// state, so of its attributes only its style text and the selectors read,
// and the selectors' outcomes are compared: the shapes of a drawing, which
// differ from their neighbours in geometry and paint, compute one style.
// The caller still builds the declarations and caches the style, as for a
// computed one, so that both stay as computing leaves them. Leaves only: a
// parent's style object stands for attributes equal throughout, which
// matching its children alike relies on (MatchedLikeKey).
bool SvgLeafComputesLike(const TLumoraHtmlTag& element, const TLumoraHtmlTag& previous) {
  const TLumoraElement* parent = element.GetParent();
  if (!parent || previous.GetParent() != parent || typeid(element) != typeid(TLumoraHtmlTag) ||
      typeid(previous) != typeid(TLumoraHtmlTag) || element.IsAnonymous() ||
      previous.IsAnonymous() || previous.GetTag() != element.GetTag() ||
      IsGeneratedTag(element.GetTag()) || !element.GetChildren().empty() ||
      !previous.GetChildren().empty())
    return false;
  if (previous.GetClassIds() != element.GetClassIds() ||
      previous.GetPseudoClasses() != element.GetPseudoClasses())
    return false;
  const std::string* style = element.FindAttribute("style");
  const std::string* previousStyle = previous.FindAttribute("style");
  if (style && previousStyle ? *style != *previousStyle : style != previousStyle) return false;
  return SameUsedSelectors(previous.GetUsedSelectors(), element.GetUsedSelectors()) &&
         InsideInlineSvg(parent);
}

}  // namespace lumora
