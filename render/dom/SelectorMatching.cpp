// Selector matching: the matching itself is the tagged element's
// (TLumoraHtmlTag::Select and its helpers); this file holds its steps.
//
// Matching recurses along a selector's chain and into :is(), :not() and
// "of" lists, and the descendant and sibling combinators try every candidate
// with the whole part to their left, so a hostile selector can ask for work
// exponential in its length. Each top-level match therefore has a bound on
// nesting and on the steps it may take (kMaxMatchNesting, kMaxMatchSteps);
// past either, the step answers "no match".
#include <string>
#include <vector>

#include "render/dom/Document.h"
#include "render/dom/HtmlTag.h"
#include "render/foundation/Limits.h"
#include "render/foundation/StrUtils.h"
#include "render/foundation/StringId.h"

namespace lumora {

namespace {

thread_local int MatchNesting = 0;
thread_local int64_t MatchSteps = 0;

// One step of a match; the outermost step starts a fresh budget.
class TMatchStep {
 public:
  TMatchStep() {
    if (MatchNesting == 0) MatchSteps = 0;
    ++MatchNesting;
    FAllowed = MatchNesting <= kMaxMatchNesting && ++MatchSteps <= kMaxMatchSteps;
  }
  ~TMatchStep() { --MatchNesting; }
  TMatchStep(const TMatchStep&) = delete;
  TMatchStep& operator=(const TMatchStep&) = delete;
  bool Allowed() const { return FAllowed; }

 private:
  bool FAllowed;
};

// Text runs and generated elements take no part in structural counting.
bool IsStructuralSibling(const TLumoraElement* element) {
  return element->GetCss().Display != TLumoraDisplay::InlineText && !element->IsGenerated();
}

bool IsTextRun(const TLumoraElement* element) {
  return element->GetCss().Display == TLumoraDisplay::InlineText;
}

bool ValueHasWord(std::string_view value, std::string_view word) {
  std::vector<std::string> words;
  SplitString(value, words, " \n\r\t\f", "", "\"");
  for (const std::string& w : words)
    if (w == word) return true;
  return false;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() &&
         s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Whether the 1-based position p is a·n + b for some n >= 0. The sign test
// stands for (p - b)·a >= 0, whose product could overflow even in 64 bits.
bool MatchesNth(int64_t p, int32_t a, int32_t b) {
  int64_t offset = p - b;
  if (a == 0) return offset == 0;
  if (offset != 0 && (offset > 0) != (a > 0)) return false;
  return offset % a == 0;
}

}  // namespace

void TLumoraHtmlTag::SelectAll(const TLumoraCssSelector& selector, TLumoraElementList& list) {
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
  TMatchStep step;
  if (!step.Allowed()) return 0;
  for (const auto& selector : selectors) {
    int32_t flags = Select(*selector, applyPseudo);
    if (flags != 0) return flags;
  }
  return 0;
}

int32_t TLumoraHtmlTag::SelectCompound(const TLumoraCompoundSelector& compound, bool applyPseudo) {
  TMatchStep step;
  if (!step.Allowed()) return 0;
  if (compound.TagId != StarStringId && compound.TagId != TagId) return 0;
  int32_t flags = mrMatch;
  for (const TLumoraAttrSelector& simple : compound.Attrs) {
    switch (simple.Kind) {
      case askClass:
        if (!SortedIntListContains(ClassIds, simple.NameId)) return 0;
        break;
      case askId:
        if (simple.NameId != IdId) return 0;
        break;
      case askPseudoElement: {
        // A bare ::before or ::after names the generated element itself.
        bool bare = compound.Attrs.size() == 1 && compound.TagId == StarStringId;
        if (simple.NameId == psid_after) {
          if (bare && TagId != psid__tag_after) return 0;
          flags |= mrAfter;
        } else if (simple.NameId == psid_before) {
          if (bare && TagId != psid__tag_before) return 0;
          flags |= mrBefore;
        } else {
          return 0;
        }
        break;
      }
      case askPseudoClass:
        if (!applyPseudo)
          flags |= mrPseudoClass;
        else if (!MatchPseudoClass(simple))
          return 0;
        break;
      case askAttribute:
        if (!MatchAttribute(simple)) return 0;
        break;
      default:
        return 0;
    }
  }
  return flags;
}

int32_t TLumoraHtmlTag::Select(const TLumoraCssSelector& selector, bool applyPseudo) {
  TMatchStep step;
  if (!step.Allowed()) return 0;
  int32_t flags = SelectCompound(selector.Right, applyPseudo);
  if (flags == 0) return 0;
  if (!selector.Left) return flags;
  if (!Parent) return 0;
  const TLumoraCssSelector& left = *selector.Left;
  bool pseudoClass = false;
  switch (selector.Combinator) {
    case ' ':
      if (!FindAncestor(left, applyPseudo, pseudoClass)) return 0;
      break;
    case '+':
      if (!Parent->FindAdjacentSibling(this, left, applyPseudo, pseudoClass)) return 0;
      break;
    case '>': {
      int32_t parentFlags = Parent->Select(left, applyPseudo);
      // Only this combinator carries the left part's pseudo-element bits.
      return parentFlags == 0 ? 0 : flags | parentFlags;
    }
    case '~':
      if (!Parent->FindSibling(this, left, applyPseudo, pseudoClass)) return 0;
      break;
    default:
      return 0;
  }
  return pseudoClass ? flags | mrPseudoClass : flags;
}

TLumoraElement* TLumoraHtmlTag::FindAncestor(const TLumoraCssSelector& selector, bool applyPseudo,
                                             bool& pseudoClass) {
  pseudoClass = false;
  TMatchStep step;
  if (!step.Allowed()) return nullptr;
  for (TLumoraElement* ancestor = Parent; ancestor; ancestor = ancestor->GetParent()) {
    int32_t flags = ancestor->Select(selector, applyPseudo);
    if (flags != 0) {
      pseudoClass = (flags & mrPseudoClass) != 0;
      return ancestor;
    }
  }
  return nullptr;
}

TLumoraElement* TLumoraHtmlTag::FindAdjacentSibling(const TLumoraElement* child,
                                                    const TLumoraCssSelector& selector,
                                                    bool applyPseudo, bool& pseudoClass) {
  pseudoClass = false;
  TMatchStep step;
  if (!step.Allowed()) return nullptr;
  TLumoraElement* previous = nullptr;
  for (TLumoraElement* sibling : Children) {
    if (IsTextRun(sibling)) continue;
    if (sibling == child) {
      if (!previous) return nullptr;
      int32_t flags = previous->Select(selector, applyPseudo);
      if (flags == 0) return nullptr;
      pseudoClass = (flags & mrPseudoClass) != 0;
      return previous;
    }
    previous = sibling;
  }
  return nullptr;
}

TLumoraElement* TLumoraHtmlTag::FindSibling(const TLumoraElement* child,
                                            const TLumoraCssSelector& selector, bool applyPseudo,
                                            bool& pseudoClass) {
  pseudoClass = false;
  TMatchStep step;
  if (!step.Allowed()) return nullptr;
  TLumoraElement* found = nullptr;
  bool foundPseudo = false;
  for (TLumoraElement* sibling : Children) {
    if (IsTextRun(sibling)) continue;
    if (sibling == child) {
      pseudoClass = foundPseudo;
      return found;
    }
    if (found) continue;
    int32_t flags = sibling->Select(selector, applyPseudo);
    if (flags != 0) {
      found = sibling;
      foundPseudo = (flags & mrPseudoClass) != 0;
    }
  }
  return nullptr;
}

namespace {
thread_local uint64_t PositionsEpoch = 1;
}  // namespace

void SiblingPositionsChanged() { ++PositionsEpoch; }

const TLumoraHtmlTag::TSiblingPositions& TLumoraHtmlTag::GetSiblingPositions() {
  if (Positions && Positions->Epoch == PositionsEpoch) return *Positions;
  Positions = std::make_unique<TSiblingPositions>();
  Positions->Epoch = PositionsEpoch;
  for (TLumoraElement* sibling : Children) {
    if (!IsStructuralSibling(sibling)) continue;
    Positions->Of[sibling] = {++Positions->Total, ++Positions->OfTag[sibling->GetTag()]};
  }
  return *Positions;
}

bool TLumoraHtmlTag::IsNthChildFrom(const TLumoraElement* child, int32_t a, int32_t b, bool ofType,
                                    const TLumoraCssSelectorList* list, bool fromEnd) {
  TMatchStep step;
  if (!step.Allowed()) return false;
  bool filtered = list && !list->empty();
  if (ofType || !filtered) {
    const TSiblingPositions& positions = GetSiblingPositions();
    auto found = positions.Of.find(child);
    if (found == positions.Of.end()) return false;
    const int64_t total = ofType ? positions.OfTag.at(child->GetTag()) : positions.Total;
    const int64_t position = ofType ? found->second.second : found->second.first;
    return MatchesNth(fromEnd ? total - position + 1 : position, a, b);
  }
  auto counts = [&](TLumoraElement* element) {
    if (ofType) return element->GetTag() == child->GetTag();
    if (!filtered) return true;
    return element->SelectList(*list, true) != 0;
  };
  int64_t position = 0;
  size_t count = Children.size();
  for (size_t i = 0; i < count; ++i) {
    TLumoraElement* sibling = Children[fromEnd ? count - 1 - i : i];
    if (!IsStructuralSibling(sibling)) continue;
    bool counted = counts(sibling);
    if (sibling == child) return counted && MatchesNth(position + 1, a, b);
    if (counted) ++position;
  }
  return false;
}

bool TLumoraHtmlTag::IsNthChild(const TLumoraElement* child, int32_t a, int32_t b, bool ofType,
                                const TLumoraCssSelectorList* list) {
  return IsNthChildFrom(child, a, b, ofType, list, false);
}

bool TLumoraHtmlTag::IsNthLastChild(const TLumoraElement* child, int32_t a, int32_t b, bool ofType,
                                    const TLumoraCssSelectorList* list) {
  return IsNthChildFrom(child, a, b, ofType, list, true);
}

bool TLumoraHtmlTag::IsOnlyChild(const TLumoraElement* child, bool ofType) {
  const TSiblingPositions& positions = GetSiblingPositions();
  if (!ofType) return positions.Total <= 1;
  auto found = positions.OfTag.find(child->GetTag());
  return found == positions.OfTag.end() || found->second <= 1;
}

bool TLumoraHtmlTag::MatchPseudoClass(const TLumoraAttrSelector& simple) {
  int32_t id = simple.NameId;
  switch (id) {
    case psid_only_child:
    case psid_only_of_type:
      return Parent && Parent->IsOnlyChild(this, id == psid_only_of_type);
    case psid_first_child:
    case psid_first_of_type:
      return Parent && Parent->IsNthChild(this, 0, 1, id == psid_first_of_type, nullptr);
    case psid_last_child:
    case psid_last_of_type:
      return Parent && Parent->IsNthLastChild(this, 0, 1, id == psid_last_of_type, nullptr);
    case psid_nth_child:
    case psid_nth_last_child: {
      if (!Parent || (simple.NthA == 0 && simple.NthB == 0)) return false;
      const TLumoraCssSelectorList* list = simple.Nested.get();
      return id == psid_nth_child
                 ? Parent->IsNthChild(this, simple.NthA, simple.NthB, false, list)
                 : Parent->IsNthLastChild(this, simple.NthA, simple.NthB, false, list);
    }
    case psid_nth_of_type:
    case psid_nth_last_of_type:
      if (!Parent || (simple.NthA == 0 && simple.NthB == 0)) return false;
      return id == psid_nth_of_type
                 ? Parent->IsNthChild(this, simple.NthA, simple.NthB, true, nullptr)
                 : Parent->IsNthLastChild(this, simple.NthA, simple.NthB, true, nullptr);
    case psid_is:
      return simple.Nested && SelectList(*simple.Nested, true) != 0;
    case psid_not:
      return !(simple.Nested && SelectList(*simple.Nested, true) != 0);
    case psid_lang:
      return MatchLang(simple.Value);
    default:
      return IntListContains(PseudoClasses, id);
  }
}

bool TLumoraHtmlTag::MatchAttribute(const TLumoraAttrSelector& simple) const {
  const std::string* stored = Attributes.Find(StringIdToStr(simple.NameId));
  if (!stored) return false;
  std::string lowered;
  std::string_view value = *stored;
  if (simple.CaseInsensitive) {
    lowered = LowerCaseAscii(value);
    value = lowered;
  }
  std::string_view wanted = simple.Value;
  switch (simple.Op) {
    case 0:
      return true;
    case '=':
      return value == wanted;
    case '~':
      return !wanted.empty() && ValueHasWord(value, wanted);
    case '|':
      return value == wanted || (StartsWith(value, wanted) && value.size() > wanted.size() &&
                                 value[wanted.size()] == '-');
    case '^':
      return !wanted.empty() && StartsWith(value, wanted);
    case '$':
      return !wanted.empty() && EndsWith(value, wanted);
    case '*':
      return !wanted.empty() && value.find(wanted) != std::string_view::npos;
    default:
      return false;
  }
}

bool TLumoraHtmlTag::MatchLang(std::string_view lang) const {
  return Document && Document->MatchLang(lang);
}

}  // namespace lumora
