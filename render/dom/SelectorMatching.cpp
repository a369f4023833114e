#include "render/dom/SelectorMatching.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "render/dom/Document.h"
#include "render/dom/HtmlTag.h"
#include "render/dom/SelectorMatchFrame.h"
#include "render/foundation/Limits.h"
#include "render/foundation/StrUtils.h"
#include "render/foundation/StringId.h"

namespace lumora {

namespace {

thread_local uint64_t PositionsEpoch = 1;

bool ValueHasWord(std::string_view value, std::string_view word) {
  std::vector<std::string> words;
  SplitString(value, words, " \n\r\t\f", "", "\"");
  for (const std::string& w : words)
    if (w == word) return true;
  return false;
}

constexpr std::string_view HtmlSpaces = " \n\r\t\f";

// An attribute's value as attribute selectors compare it: with ASCII letters
// lowered when the comparison ignores case (the wanted text is lowered
// already), read where it stands.
class TComparedValue {
 public:
  TComparedValue(std::string_view text, bool fold) : FText(text), FFold(fold) {}

  size_t Size() const { return FText.size(); }
  bool Equals(std::string_view wanted) const {
    return FText.size() == wanted.size() && SameAt(0, wanted);
  }
  bool StartsWith(std::string_view wanted) const {
    return FText.size() >= wanted.size() && SameAt(0, wanted);
  }
  bool EndsWith(std::string_view wanted) const {
    return FText.size() >= wanted.size() && SameAt(FText.size() - wanted.size(), wanted);
  }
  bool Contains(std::string_view wanted) const {
    if (!FFold) return FText.find(wanted) != std::string_view::npos;
    return LowerCaseAscii(FText).find(wanted) != std::string::npos;
  }
  // Whether one of the value's space-separated words is the wanted one.
  bool HasWord(std::string_view wanted) const {
    // A quote keeps spaces within a word: the general split reads those.
    if (FText.find('"') != std::string_view::npos)
      return ValueHasWord(FFold ? LowerCaseAscii(FText) : std::string(FText), wanted);
    for (size_t at = 0; at < FText.size();) {
      const size_t start = FText.find_first_not_of(HtmlSpaces, at);
      if (start == std::string_view::npos) return false;
      const size_t end = std::min(FText.find_first_of(HtmlSpaces, start), FText.size());
      if (end - start == wanted.size() && SameAt(start, wanted)) return true;
      at = end;
    }
    return false;
  }

 private:
  bool SameAt(size_t at, std::string_view wanted) const {
    if (!FFold) return FText.compare(at, wanted.size(), wanted) == 0;
    for (size_t i = 0; i < wanted.size(); ++i)
      if (AsciiLower(FText[at + i]) != wanted[i]) return false;
    return true;
  }

  std::string_view FText;
  bool FFold;
};

// Whether the 1-based position p is a·n + b for some n >= 0. The sign test
// stands for (p - b)·a >= 0, whose product could overflow even in 64 bits.
bool MatchesNth(int64_t p, int32_t a, int32_t b) {
  int64_t offset = p - b;
  if (a == 0) return offset == 0;
  if (offset != 0 && (offset > 0) != (a > 0)) return false;
  return offset % a == 0;
}

// A link's answers are kept apart for the two ways of treating
// pseudo-classes; links are pool cells, so the low bit is free.
uintptr_t AnswerKey(const void* link, bool applyPseudo) {
  return reinterpret_cast<uintptr_t>(link) | (applyPseudo ? 1u : 0u);
}

TLumoraHtmlTag* AsTag(TLumoraElement* element) { return element->AsHtmlTag(); }

// A class, id or pseudo-element selector of the compound, which reads only
// the element's tag, id and classes: false when it fails, else its bits are
// added to the flags.
bool MatchKeySimple(const TLumoraHtmlTag& element, const TLumoraCompoundSelector& compound,
                    const TLumoraAttrSelector& simple, int32_t& flags) {
  switch (simple.Kind) {
    case askClass:
      return SortedIntListContains(element.GetClassIds(), simple.NameId);
    case askId:
      return simple.NameId == element.GetId();
    case askPseudoElement: {
      // A bare ::before or ::after names the generated element itself.
      const bool bare = compound.Attrs.size() == 1 && compound.TagId == StarStringId;
      if (simple.NameId == psid_after) {
        if (bare && element.GetTag() != psid__tag_after) return false;
        flags |= mrAfter;
        return true;
      }
      if (simple.NameId == psid_before) {
        if (bare && element.GetTag() != psid__tag_before) return false;
        flags |= mrBefore;
        return true;
      }
      return false;
    }
    default:
      return false;
  }
}

// An element and the match flags it gave.
struct TFound {
  TLumoraElement* Element = nullptr;
  int32_t Flags = 0;
};

// Matching within one session. Every answer is a pure function of the tree,
// the element and the link, so what the frames remember is reused for as
// long as the tree stays as it is; an answer that a bound cut short is
// never remembered, as it may be wrong.
class TMatcher {
 public:
  explicit TMatcher(TLumoraMatchState& state) : FState(state) {}

  // The element against a selector given by its subject's link.
  int32_t Link(TLumoraHtmlTag& element, const TLumoraCssSelector& link, bool applyPseudo);
  int32_t List(TLumoraHtmlTag& element, const TLumoraCssSelectorList& list, bool applyPseudo);
  int32_t Compound(TLumoraHtmlTag& element, const TLumoraCompoundSelector& compound,
                   bool applyPseudo);
  bool PseudoClass(TLumoraHtmlTag& element, const TLumoraAttrSelector& simple);
  // The nearest element from this one up that matches the link.
  TFound Nearest(TLumoraElement* from, const TLumoraCssSelector& link, bool applyPseudo);
  // Sibling searches among the parent's children: the child's previous
  // sibling that is not a text run, and the earliest such sibling before the
  // child, when they match.
  TFound Adjacent(TLumoraElement& parent, const TLumoraElement* child,
                  const TLumoraCssSelector& link, bool applyPseudo);
  TFound Earliest(TLumoraElement& parent, const TLumoraElement* child,
                  const TLumoraCssSelector& link, bool applyPseudo);
  bool Nth(TLumoraElement& parent, const TLumoraElement* child, int32_t a, int32_t b, bool ofType,
           const TLumoraCssSelectorList* list, bool fromEnd);
  bool Only(TLumoraElement& parent, const TLumoraElement* child, bool ofType);

 private:
  // One level of recursion and one step of the budget.
  class TStep {
   public:
    explicit TStep(TMatcher& matcher) : FMatcher(matcher) {
      ++FMatcher.FNesting;
      FAllowed = FMatcher.FNesting <= kMaxMatchNesting && FMatcher.FState.Spend();
      if (!FAllowed) FMatcher.FCut = true;
    }
    ~TStep() { --FMatcher.FNesting; }
    TStep(const TStep&) = delete;
    TStep& operator=(const TStep&) = delete;
    bool Allowed() const { return FAllowed; }

   private:
    TMatcher& FMatcher;
    bool FAllowed;
  };

  // Tells whether a bound cut anything short from construction to Clean().
  class TCutWatch {
   public:
    explicit TCutWatch(TMatcher& matcher) : FMatcher(matcher), FBefore(matcher.FCut) {
      FMatcher.FCut = false;
    }
    ~TCutWatch() { FMatcher.FCut = FMatcher.FCut || FBefore; }
    TCutWatch(const TCutWatch&) = delete;
    TCutWatch& operator=(const TCutWatch&) = delete;
    bool Clean() const { return !FMatcher.FCut; }

   private:
    TMatcher& FMatcher;
    bool FBefore;
  };

  // Link, with a subject compound of another tag turned away inline for the
  // same step: up the tree most elements fail there.
  int32_t LinkOrOtherTag(TLumoraHtmlTag& element, const TLumoraCssSelector& link,
                         bool applyPseudo) {
    const int32_t tagId = link.Right.TagId;
    if (tagId == StarStringId || tagId == element.GetTag() || link.TooLong)
      return Link(element, link, applyPseudo);
    TStep step(*this);
    return 0;
  }
  // The element's own answer for the link, remembered in its frame when it
  // has one.
  int32_t RememberedLink(TLumoraElement* element, TLumoraMatchFrame* frame,
                         const TLumoraCssSelector& link, bool applyPseudo);
  // The element's answer for the link, unknown to its frame, found and
  // remembered there.
  int32_t LinkRemembered(TLumoraHtmlTag& tag, TLumoraMatchFrame& frame, uintptr_t key,
                         const TLumoraCssSelector& link, bool applyPseudo);

  TLumoraMatchState& FState;
  int FNesting = 0;
  bool FCut = false;
};

int32_t TMatcher::Link(TLumoraHtmlTag& element, const TLumoraCssSelector& link, bool applyPseudo) {
  if (link.TooLong) return 0;
  TStep step(*this);
  if (!step.Allowed()) return 0;
  const int32_t flags = Compound(element, link.Right, applyPseudo);
  if (flags == 0) return 0;
  if (!link.Left) return flags;
  TLumoraElement* parent = element.GetParent();
  if (!parent) return 0;
  const TLumoraCssSelector& left = *link.Left;
  TFound found;
  switch (link.Combinator) {
    case ' ':
      found = Nearest(parent, left, applyPseudo);
      break;
    case '+':
      found = Adjacent(*parent, &element, left, applyPseudo);
      break;
    case '>': {
      const int32_t parentFlags =
          RememberedLink(parent, FState.FrameOf(parent, true), left, applyPseudo);
      // Only this combinator carries the left part's pseudo-element bits.
      return parentFlags == 0 ? 0 : flags | parentFlags;
    }
    case '~':
      found = Earliest(*parent, &element, left, applyPseudo);
      break;
    default:
      return 0;
  }
  return found.Element ? flags | (found.Flags & mrPseudoClass) : 0;
}

int32_t TMatcher::RememberedLink(TLumoraElement* element, TLumoraMatchFrame* frame,
                                 const TLumoraCssSelector& link, bool applyPseudo) {
  TLumoraHtmlTag* tag = AsTag(element);
  if (!tag) return 0;
  if (!frame) return Link(*tag, link, applyPseudo);
  const uintptr_t key = AnswerKey(&link, applyPseudo);
  if (const int32_t known = frame->Answers.Get(key).Flags; known >= 0) return known;
  return LinkRemembered(*tag, *frame, key, link, applyPseudo);
}

int32_t TMatcher::LinkRemembered(TLumoraHtmlTag& tag, TLumoraMatchFrame& frame, uintptr_t key,
                                 const TLumoraCssSelector& link, bool applyPseudo) {
  TCutWatch watch(*this);
  const int32_t flags = Link(tag, link, applyPseudo);
  // Looked up again: matching the link may have added answers to the frame.
  if (watch.Clean()) frame.Answers.Get(key).Flags = flags;
  return flags;
}

TFound TMatcher::Nearest(TLumoraElement* from, const TLumoraCssSelector& link, bool applyPseudo) {
  // Up to the first element that knows its answer or matches; each frame
  // passed on the way then learns the same answer, so no path up the tree
  // is walked twice for the link.
  std::vector<TLumoraLinkAnswers*>& pending = FState.PendingNearest();
  const size_t pendingBase = pending.size();
  TCutWatch watch(*this);
  TFound found;
  const uintptr_t key = AnswerKey(&link, applyPseudo);
  for (TLumoraElement* element = from; element; element = element->GetParent()) {
    TStep step(*this);
    if (!step.Allowed()) break;
    TLumoraMatchFrame* frame = FState.FrameOf(element, true);
    TLumoraLinkAnswers* answers = frame ? &frame->Answers.Get(key) : nullptr;
    int32_t flags = -1;
    if (answers) {
      if (answers->NearestKnown) {
        found = {const_cast<TLumoraElement*>(answers->Nearest), answers->NearestFlags};
        break;
      }
      flags = answers->Flags;
      pending.push_back(answers);
    }
    if (flags < 0) {
      TLumoraHtmlTag* tag = AsTag(element);
      if (!tag) {
        flags = 0;
      } else if (!answers) {
        flags = LinkOrOtherTag(*tag, link, applyPseudo);
      } else {
        // Matching the link here reads only the element's ancestors: the
        // answers stay where they are.
        TCutWatch linkWatch(*this);
        flags = LinkOrOtherTag(*tag, link, applyPseudo);
        if (linkWatch.Clean()) answers->Flags = flags;
      }
    }
    if (flags != 0) {
      found = {element, flags};
      break;
    }
  }
  if (watch.Clean()) {
    for (size_t i = pendingBase; i < pending.size(); ++i) {
      pending[i]->NearestKnown = true;
      pending[i]->Nearest = found.Element;
      pending[i]->NearestFlags = found.Flags;
    }
  }
  pending.resize(pendingBase);
  return found;
}

TFound TMatcher::Adjacent(TLumoraElement& parent, const TLumoraElement* child,
                          const TLumoraCssSelector& link, bool applyPseudo) {
  const TLumoraSiblingTable& siblings = FState.SiblingsOf(parent);
  auto at = siblings.IndexOf.find(child);
  if (at == siblings.IndexOf.end()) return {};
  const int32_t previous = siblings.Slots[static_cast<size_t>(at->second)].Previous;
  if (previous < 0) return {};
  TLumoraHtmlTag* tag = siblings.Slots[static_cast<size_t>(previous)].Tag;
  const int32_t flags = tag ? Link(*tag, link, applyPseudo) : 0;
  return flags == 0 ? TFound{} : TFound{tag, flags};
}

TFound TMatcher::Earliest(TLumoraElement& parent, const TLumoraElement* child,
                          const TLumoraCssSelector& link, bool applyPseudo) {
  const TLumoraSiblingTable& siblings = FState.SiblingsOf(parent);
  auto at = siblings.IndexOf.find(child);
  if (at == siblings.IndexOf.end()) return {};
  const int32_t index = at->second;
  // The earliest match is the same for every later child, so where the
  // session remembers, the children are looked at once for all of them.
  // Worked on in a copy: matching the siblings may add to the frame.
  TLumoraMatchFrame* frame = FState.FrameOf(&parent, true);
  const uintptr_t key = AnswerKey(&link, applyPseudo);
  TLumoraMatchFrame::TEarliest earliest =
      frame ? frame->Earliest.Get(key) : TLumoraMatchFrame::TEarliest{};
  auto remember = [&] {
    if (frame) frame->Earliest.Get(key) = earliest;
  };
  for (; earliest.Found < 0 && earliest.ScannedTo < index; ++earliest.ScannedTo) {
    const TLumoraSiblingTable::TSlot& slot =
        siblings.Slots[static_cast<size_t>(earliest.ScannedTo)];
    if (slot.TextRun || !slot.Tag) continue;
    TCutWatch watch(*this);
    const int32_t flags = Link(*slot.Tag, link, applyPseudo);
    if (!watch.Clean()) {
      remember();
      return {};
    }
    if (flags != 0) {
      earliest.Found = earliest.ScannedTo;
      earliest.Flags = flags;
    }
  }
  remember();
  if (earliest.Found < 0 || earliest.Found >= index) return {};
  return {siblings.Slots[static_cast<size_t>(earliest.Found)].Tag, earliest.Flags};
}

bool TMatcher::Nth(TLumoraElement& parent, const TLumoraElement* child, int32_t a, int32_t b,
                   bool ofType, const TLumoraCssSelectorList* list, bool fromEnd) {
  TStep step(*this);
  if (!step.Allowed()) return false;
  const TLumoraSiblingTable& siblings = FState.SiblingsOf(parent);
  auto at = siblings.IndexOf.find(child);
  if (at == siblings.IndexOf.end()) return false;
  const size_t index = static_cast<size_t>(at->second);
  const TLumoraSiblingTable::TSlot& slot = siblings.Slots[index];
  if (slot.Position == 0) return false;
  if (ofType || !list || list->empty()) {
    const int64_t total = ofType ? siblings.TypeTotals.at(child->GetTag()) : siblings.Total;
    const int64_t position = ofType ? slot.PositionOfType : slot.Position;
    return MatchesNth(fromEnd ? total - position + 1 : position, a, b);
  }
  // The list is tried once on each child for all of them where the session
  // remembers.
  const std::vector<int32_t>* positions = nullptr;
  TLumoraMatchFrame* frame = FState.FrameOf(&parent, true);
  if (frame) {
    auto known = frame->CountedPositions.find(list);
    if (known != frame->CountedPositions.end()) positions = &known->second;
  }
  std::vector<int32_t> counted;
  if (!positions) {
    counted.assign(siblings.Slots.size() + 1, 0);
    int32_t count = 0;
    TCutWatch watch(*this);
    for (size_t i = 0; i < siblings.Slots.size(); ++i) {
      const TLumoraSiblingTable::TSlot& sibling = siblings.Slots[i];
      if (sibling.Position != 0 && sibling.Tag && List(*sibling.Tag, *list, true) != 0)
        counted[i] = ++count;
    }
    counted.back() = count;
    positions = &counted;
    // The pass itself may have made the session one that remembers.
    if (!frame) frame = FState.FrameOf(&parent, true);
    if (frame && watch.Clean())
      positions = &frame->CountedPositions.emplace(list, std::move(counted)).first->second;
  }
  const int64_t position = (*positions)[index];
  return position != 0 && MatchesNth(fromEnd ? positions->back() - position + 1 : position, a, b);
}

bool TMatcher::Only(TLumoraElement& parent, const TLumoraElement* child, bool ofType) {
  const TLumoraSiblingTable& siblings = FState.SiblingsOf(parent);
  if (!ofType) return siblings.Total <= 1;
  auto found = siblings.TypeTotals.find(child->GetTag());
  return found == siblings.TypeTotals.end() || found->second <= 1;
}

int32_t TMatcher::List(TLumoraHtmlTag& element, const TLumoraCssSelectorList& list,
                       bool applyPseudo) {
  TStep step(*this);
  if (!step.Allowed()) return 0;
  for (const auto& selector : list) {
    const int32_t flags = Link(element, *selector, applyPseudo);
    if (flags != 0) return flags;
  }
  return 0;
}

int32_t TMatcher::Compound(TLumoraHtmlTag& element, const TLumoraCompoundSelector& compound,
                           bool applyPseudo) {
  if (compound.TagId != StarStringId && compound.TagId != element.GetTag()) return 0;
  int32_t flags = mrMatch;
  for (const TLumoraAttrSelector& simple : compound.Attrs) {
    switch (simple.Kind) {
      case askClass:
      case askId:
      case askPseudoElement:
        if (!MatchKeySimple(element, compound, simple, flags)) return 0;
        break;
      case askPseudoClass:
        if (!applyPseudo)
          flags |= mrPseudoClass;
        else if (!PseudoClass(element, simple))
          return 0;
        break;
      case askAttribute:
        if (!element.MatchAttribute(simple)) return 0;
        break;
      default:
        return 0;
    }
  }
  return flags;
}

bool TMatcher::PseudoClass(TLumoraHtmlTag& element, const TLumoraAttrSelector& simple) {
  const int32_t id = simple.NameId;
  TLumoraElement* parent = element.GetParent();
  // Structural tests are the parent's; the root takes part in none.
  const bool structural = parent && AsTag(parent);
  switch (id) {
    case psid_only_child:
    case psid_only_of_type:
      return structural && Only(*parent, &element, id == psid_only_of_type);
    case psid_first_child:
    case psid_first_of_type:
      return structural && Nth(*parent, &element, 0, 1, id == psid_first_of_type, nullptr, false);
    case psid_last_child:
    case psid_last_of_type:
      return structural && Nth(*parent, &element, 0, 1, id == psid_last_of_type, nullptr, true);
    case psid_nth_child:
    case psid_nth_last_child:
    case psid_nth_of_type:
    case psid_nth_last_of_type: {
      if (!structural || (simple.NthA == 0 && simple.NthB == 0)) return false;
      const bool ofType = id == psid_nth_of_type || id == psid_nth_last_of_type;
      const bool fromEnd = id == psid_nth_last_child || id == psid_nth_last_of_type;
      return Nth(*parent, &element, simple.NthA, simple.NthB, ofType,
                 ofType ? nullptr : simple.Nested.get(), fromEnd);
    }
    case psid_is:
      return simple.Nested && List(element, *simple.Nested, true) != 0;
    case psid_not:
      return !(simple.Nested && List(element, *simple.Nested, true) != 0);
    case psid_lang:
      return element.MatchLang(simple.Value);
    default:
      return IntListContains(element.GetPseudoClasses(), id);
  }
}

// Each request from outside matching runs in a session of the element's
// document, so that a restyle's requests share its memory and budget.
class TRequest {
 public:
  explicit TRequest(TLumoraDocument* document) : FSession(document), FMatcher(FSession.State()) {
    FSession.State().BeginRequest();
  }
  TLumoraMatchState& State() { return FSession.State(); }
  TMatcher& Matcher() { return FMatcher; }

 private:
  TLumoraMatchSession FSession;
  TMatcher FMatcher;
};

}  // namespace

int32_t MatchByKeyOnly(const TLumoraHtmlTag& element, const TLumoraCssSelector& selector,
                       int32_t& attributeId) {
  attributeId = -1;
  const TLumoraCompoundSelector& compound = selector.Right;
  if (selector.Left || selector.TooLong ||
      (compound.TagId != StarStringId && compound.TagId != element.GetTag()))
    return -1;
  int32_t flags = mrMatch;
  bool failed = false;
  for (const TLumoraAttrSelector& simple : compound.Attrs) {
    if (simple.Kind == askAttribute && (attributeId == -1 || attributeId == simple.NameId)) {
      attributeId = simple.NameId;
      continue;
    }
    if (simple.Kind != askClass && simple.Kind != askPseudoElement) {
      attributeId = -1;
      return -1;
    }
    failed = failed || !MatchKeySimple(element, compound, simple, flags);
  }
  // A compound fails with any of its parts, whatever the attribute holds.
  if (failed) attributeId = -1;
  return failed ? 0 : flags;
}

bool AttributeSelectorsPass(const TLumoraCssSelector& selector, const std::string* value) {
  for (const TLumoraAttrSelector& simple : selector.Right.Attrs)
    if (simple.Kind == askAttribute && !MatchAttributeValue(simple, value)) return false;
  return true;
}

bool MatchAttributeValue(const TLumoraAttrSelector& simple, const std::string* stored) {
  if (!stored) return false;
  const std::string_view wanted = simple.Value;
  const TComparedValue value{*stored, simple.CaseInsensitive};
  switch (simple.Op) {
    case 0:
      return true;
    case '=':
      return value.Equals(wanted);
    case '~':
      return !wanted.empty() && value.HasWord(wanted);
    case '|':
      return value.Equals(wanted) || (value.StartsWith(wanted) && value.Size() > wanted.size() &&
                                      (*stored)[wanted.size()] == '-');
    case '^':
      return !wanted.empty() && value.StartsWith(wanted);
    case '$':
      return !wanted.empty() && value.EndsWith(wanted);
    case '*':
      return !wanted.empty() && value.Contains(wanted);
    default:
      return false;
  }
}

uint64_t SiblingPositionsEpoch() { return PositionsEpoch; }

void SiblingPositionsChanged() { ++PositionsEpoch; }

void TLumoraHtmlTag::SelectAll(const TLumoraCssSelector& selector, TLumoraElementList& list) {
  TLumoraMatchSession session(Document);
  // Pre-order over an explicit stack: the tree may be deeper than the stack.
  std::vector<TLumoraElement*> pending{this};
  while (!pending.empty()) {
    TLumoraElement* element = pending.back();
    pending.pop_back();
    if (element->Select(selector, true) != 0) list.push_back(element);
    const TLumoraElementList& children = element->GetChildren();
    for (auto child = children.rbegin(); child != children.rend(); ++child)
      pending.push_back(*child);
  }
}

int32_t TLumoraHtmlTag::SelectList(const TLumoraCssSelectorList& selectors, bool applyPseudo) {
  TRequest request(Document);
  return request.Matcher().List(*this, selectors, applyPseudo);
}

int32_t TLumoraHtmlTag::SelectCompound(const TLumoraCompoundSelector& compound, bool applyPseudo) {
  TRequest request(Document);
  return request.Matcher().Compound(*this, compound, applyPseudo);
}

int32_t TLumoraHtmlTag::Select(const TLumoraCssSelector& selector, bool applyPseudo) {
  // Most requests end at the subject's tag: they need no session.
  if (!SubjectMayMatch(selector)) return 0;
  TLumoraMatchSession session(Document);
  return SelectInSession(session.State(), selector, applyPseudo);
}

int32_t TLumoraHtmlTag::SelectInSession(TLumoraMatchState& state,
                                        const TLumoraCssSelector& selector, bool applyPseudo) {
  if (!SubjectMayMatch(selector)) return 0;
  state.BeginRequest();
  // While the styling walk is at this element's parent, the filter holds
  // exactly this element's ancestors.
  if (selector.Left)
    if (const TLumoraAncestorFilter* ancestors = state.FilterFor(*this))
      if (!ancestors->MayMatch(selector)) return 0;
  return TMatcher(state).Link(*this, selector, applyPseudo);
}

bool TLumoraHtmlTag::SubjectMayMatch(const TLumoraCssSelector& selector) const {
  // Boxes that layout makes are no part of the page: no rule reaches them.
  return !Anonymous && (selector.Right.TagId == StarStringId || selector.Right.TagId == TagId);
}

TLumoraElement* TLumoraHtmlTag::FindAncestor(const TLumoraCssSelector& selector, bool applyPseudo,
                                             bool& pseudoClass) {
  TRequest request(Document);
  const TFound found = request.Matcher().Nearest(Parent, selector, applyPseudo);
  pseudoClass = (found.Flags & mrPseudoClass) != 0;
  return found.Element;
}

TLumoraElement* TLumoraHtmlTag::FindAdjacentSibling(const TLumoraElement* child,
                                                    const TLumoraCssSelector& selector,
                                                    bool applyPseudo, bool& pseudoClass) {
  TRequest request(Document);
  const TFound found = request.Matcher().Adjacent(*this, child, selector, applyPseudo);
  pseudoClass = (found.Flags & mrPseudoClass) != 0;
  return found.Element;
}

TLumoraElement* TLumoraHtmlTag::FindSibling(const TLumoraElement* child,
                                            const TLumoraCssSelector& selector, bool applyPseudo,
                                            bool& pseudoClass) {
  TRequest request(Document);
  const TFound found = request.Matcher().Earliest(*this, child, selector, applyPseudo);
  pseudoClass = (found.Flags & mrPseudoClass) != 0;
  return found.Element;
}

bool TLumoraHtmlTag::IsNthChild(const TLumoraElement* child, int32_t a, int32_t b, bool ofType,
                                const TLumoraCssSelectorList* list) {
  TRequest request(Document);
  return request.Matcher().Nth(*this, child, a, b, ofType, list, false);
}

bool TLumoraHtmlTag::IsNthLastChild(const TLumoraElement* child, int32_t a, int32_t b, bool ofType,
                                    const TLumoraCssSelectorList* list) {
  TRequest request(Document);
  return request.Matcher().Nth(*this, child, a, b, ofType, list, true);
}

bool TLumoraHtmlTag::IsOnlyChild(const TLumoraElement* child, bool ofType) {
  TRequest request(Document);
  return request.Matcher().Only(*this, child, ofType);
}

bool TLumoraHtmlTag::MatchPseudoClass(const TLumoraAttrSelector& simple) {
  TRequest request(Document);
  return request.Matcher().PseudoClass(*this, simple);
}

bool TLumoraHtmlTag::MatchAttribute(const TLumoraAttrSelector& simple) const {
  return MatchAttributeValue(simple, FindAttribute(simple.NameId));
}

const std::string* TLumoraHtmlTag::FindAttribute(int32_t nameId) const {
  // Most elements have no attributes: no name to look up.
  return Attributes.Count() == 0 ? nullptr : FindAttribute(StringIdToStr(nameId));
}

bool TLumoraHtmlTag::MatchLang(std::string_view lang) const {
  return Document && Document->MatchLang(lang);
}

}  // namespace lumora
