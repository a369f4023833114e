#include "render/dom/StyleApplication.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "render/css/CustomProperties.h"
#include "render/css/MediaQuery.h"
#include "render/css/Stylesheet.h"
#include "render/dom/Document.h"
#include "render/dom/ElText.h"
#include "render/dom/HtmlTag.h"
#include "render/dom/SelectorMatching.h"
#include "render/dom/SelectorMatchingCandidates.h"
#include "render/foundation/Limits.h"
#include "render/foundation/StrUtils.h"
#include "render/foundation/StringId.h"
#include "render/html/HtmlNode.h"
#include "render/paint/Background.h"
#include "render/paint/Container.h"

namespace lumora {

namespace {

constexpr std::string_view HtmlSpaces = " \n\r\t\f";

// Every selector of a sheet without an index, in source order: its own,
// or its waiting ones, each made as it is reached.
template <typename Visit>
void ForEachSelectorOf(const TLumoraStylesheet& sheet, Visit visit) {
  for (const auto& selector : sheet.Selectors) visit(*selector);
  for (size_t i = 0; i < sheet.WaitingCount(); ++i)
    visit(*sheet.MakeWaiting(static_cast<uint32_t>(i)));
}

// Nesting of the subtree walks; past the parser's bound a hand-built tree
// is left unstyled instead of exhausting the stack.
thread_local int StyleDepth = 0;

class TStyleDepth {
 public:
  TStyleDepth() { ++StyleDepth; }
  ~TStyleDepth() { --StyleDepth; }
  TStyleDepth(const TStyleDepth&) = delete;
  TStyleDepth& operator=(const TStyleDepth&) = delete;
  bool Exceeded() const { return StyleDepth > kMaxHtmlNesting; }
};

// The outermost styling walk of a document owns its style cache.
class TStyleWalk {
 public:
  explicit TStyleWalk(TLumoraDocument* document) : FDocument(document) {
    if (FDocument) FDocument->BeginStyleWalk();
  }
  ~TStyleWalk() {
    if (FDocument) FDocument->EndStyleWalk();
  }
  TStyleWalk(const TStyleWalk&) = delete;
  TStyleWalk& operator=(const TStyleWalk&) = delete;

 private:
  TLumoraDocument* FDocument;
};

// The prefilter of an unindexed sheet: the subject's tag, and its first
// class when it starts with one.
bool MayMatch(const TLumoraCssSelector& selector, int32_t tagId,
              const std::vector<int32_t>& classIds) {
  const TLumoraCompoundSelector& subject = selector.Right;
  if (subject.TagId != StarStringId && subject.TagId != tagId) return false;
  if (subject.Attrs.empty() || subject.Attrs.front().Kind != askClass) return true;
  return SortedIntListContains(classIds, subject.Attrs.front().NameId);
}

// Runs match with the document's matching state inside a session: the one
// the styling walk holds open, or one of its own. Nesting a session per
// element would only count it in and out.
template <typename TMatch>
void InMatchSession(TLumoraDocument* document, TMatch match) {
  if (document) {
    TLumoraMatchState& state = document->GetMatchState();
    if (state.InSession()) {
      match(state);
      return;
    }
  }
  TLumoraMatchSession session(document);
  match(session.State());
}

bool MediaMatches(const TLumoraCssSelector& selector) {
  return !selector.MediaList || selector.MediaList->Matches();
}

bool ParseFloatText(const std::string& text, float& value) {
  const char* end = text.data() + text.size();
  auto [at, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && at == end && std::isfinite(value);
}

void AddToken(TLumoraStyle& style, int32_t propertyId, TLumoraCssToken token) {
  TLumoraCssTokenList tokens;
  tokens.Add(std::move(token));
  style.AddParsedProperty(propertyId, tokens, std::string(), false);
}

// Where a typed getter's result comes from when the declared value is not of
// its kind: the parent's computed style for an inherited property or a
// declared inherit; null for the default.
const TLumoraCssProperties* InheritSource(const TLumoraPropertyValue& value, bool inherited,
                                          const TLumoraElement* parent) {
  return (inherited || value.Kind == pvInherit) && parent ? &parent->GetCss() : nullptr;
}

}  // namespace

// --- Application ---

void TLumoraHtmlTag::ApplyStylesheet(TLumoraStylesheet& sheet) {
  SetStatePseudoClasses();
  TStyleDepth depth;
  if (depth.Exceeded()) return;
  InMatchSession(Document, [&](TLumoraMatchState& state) {
    MatchSheetInSession(state, sheet);
    // Content a closed details element hides is matched by this walk.
    if (Document && Document->HintsFollowSheet() == &sheet) PlacePresentationalHints();
    // Text runs take no rules: an element with nothing else below it, as
    // most inline elements and generated content are, is no ancestor to
    // mark.
    auto styled = [](const TLumoraElement* child) {
      return child->GetCss().Display != TLumoraDisplay::InlineText;
    };
    if (std::none_of(Children.begin(), Children.end(), styled)) return;
    TLumoraAncestorScope ancestors(state, *this);
    for (size_t i = 0; i < Children.size(); ++i)
      if (styled(Children[i])) Children[i]->ApplyStylesheet(sheet);
  });
}

void TLumoraHtmlTag::MatchSheet(TLumoraStylesheet& sheet) {
  TLumoraMatchSession session(Document);
  MatchSheetInSession(session.State(), sheet);
}

// The rules an element matches, added to its list at once where nothing
// reads the list meanwhile: the list then grows once, to its size.
class TLumoraHtmlTag::TUsedBatch {
 public:
  TUsedBatch(TLumoraHtmlTag& element, std::vector<TLumoraUsedSelector>& held)
      : FElement(element), FHeld(held), FFrom(held.size()) {}
  ~TUsedBatch() { Flush(); }
  TUsedBatch(const TUsedBatch&) = delete;
  TUsedBatch& operator=(const TUsedBatch&) = delete;

  void Add(const TLumoraUsedSelector& used) {
    if (FDirect < 0) Ask();
    if (FDirect != 0)
      FElement.UsedListForWrite().push_back(used);
    else
      FHeld.push_back(used);
  }

  // A rule of cfRecordOnly that the element itself matched with no
  // pseudo-class left to test: while the block waits, what ApplyMatchedRule
  // would give, without the call. False when the block is built.
  bool AddRecordOnly(TLumoraCssSelector& selector, uint8_t flags) {
    if (FDirect < 0) Ask();
    if (FDirect != 0 || FElement.DeclarationsBuilt) return false;
    TLumoraUsedSelector& used = FHeld.emplace_back(&selector, true);
    used.Self = true;
    used.ReadsStateOrId = (flags & cfReadsStateOrId) != 0;
    return true;
  }

  // Before the rules of the next sheet: one whose block was built meanwhile
  // takes them straight away, as when it was asked at its first rule.
  void NextSheet() {
    if (FDirect == 0 && FElement.DeclarationsBuilt) {
      Flush();
      FDirect = 1;
    }
  }

  // PlacePresentationalHints, counting the rules held for the list.
  void PlaceHints() {
    NextSheet();
    const size_t held = FHeld.size() - FFrom;
    if (held == 0)
      FElement.PlacePresentationalHints();
    else
      FElement.PresentationalAt = static_cast<int32_t>(FElement.UsedList().size() + held);
  }

 private:
  TLumoraHtmlTag& FElement;
  std::vector<TLumoraUsedSelector>& FHeld;
  const size_t FFrom;
  // Whether rules go straight into the element's list; -1 until asked.
  int8_t FDirect = -1;

  // An element whose block is built reads the list while rules are applied
  // (BuildDeclarations). Asked at the first rule: most elements match none
  // of a page's rules.
  void Ask() { FDirect = FElement.DeclarationsBuilt || FElement.IsGenerated() ? 1 : 0; }

  void Flush() {
    const auto from = FHeld.begin() + static_cast<std::ptrdiff_t>(FFrom);
    if (from == FHeld.end()) return;
    TLumoraUsedSelectorList& list = FElement.UsedListForWrite();
    list.reserve(list.size() + (FHeld.size() - FFrom));
    list.insert(list.end(), from, FHeld.end());
    FHeld.erase(from, FHeld.end());
  }
};

bool TLumoraHtmlTag::MatchPendingSheets() {
  if (!Document || Document->PendingSheets().empty()) return false;
  bool alike = false;
  InMatchSession(Document, [&](TLumoraMatchState& state) {
    const std::vector<TLumoraStylesheet*>& sheets = Document->PendingSheets();
    const TLumoraStylesheet* hintsFollow = Document->HintsFollowSheet();
    if (TLumoraCandidateCache* cache = state.WalkCandidates()) {
      alike = MatchListedSheets(state, *cache, sheets, hintsFollow);
      return;
    }
    for (TLumoraStylesheet* sheet : sheets) {
      if (sheet == hintsFollow) SetStatePseudoClasses();
      MatchSheetInSession(state, *sheet);
      if (sheet == hintsFollow) PlacePresentationalHints();
    }
  });
  return alike;
}

bool TLumoraHtmlTag::MatchListedSheets(TLumoraMatchState& state, TLumoraCandidateCache& cache,
                                       std::span<TLumoraStylesheet* const> sheets,
                                       const TLumoraStylesheet* hintsFollow) {
  // One look-up gives the lists of all the sheets.
  const TLumoraCandidateLists lists = cache.Get(sheets, *this, &state);
  TLumoraCandidateCache::TUse use(cache);
  TUsedBatch batch(*this, state.HeldUsedSelectors());
  const bool anonymous = Anonymous;
  // Whether an element with equal matching inputs would match alike: a
  // rule that makes generated content or counts runs its effects for each
  // element, and an unindexed sheet is not looked through.
  bool alike = lists.SameForEqualInputs() && !anonymous;
  for (size_t i = 0; i < sheets.size(); ++i) {
    TLumoraStylesheet& sheet = *sheets[i];
    if (i > 0) batch.NextSheet();
    if (&sheet == hintsFollow) SetStatePseudoClasses();
    if (!sheet.IndexBuilt) {
      alike = false;
      ForEachSelectorOf(sheet, [&](TLumoraCssSelector& selector) {
        if (MayMatch(selector, TagId, GetClassIds()))
          if (const int32_t matched = SelectInSession(state, selector, false))
            batch.Add(ApplyMatchedRule(state, selector, CandidateFlags(selector), matched));
      });
    }
    // The attribute the last known answer read, looked up once for the
    // rules after it that read it too.
    int32_t attributeId = -1;
    const std::string* attribute = nullptr;
    for (const TLumoraCandidate& candidate : lists[i]) {
      int32_t matched = 0;
      if (candidate.Known < 0 || anonymous) {
        matched = SelectInSession(state, *candidate.Selector, false);
      } else if (state.Spend()) {
        // A known answer still takes the step matching would have taken.
        matched = candidate.Known;
        if (matched != 0 && candidate.AttributeId != -1) {
          if (candidate.AttributeId != attributeId) {
            attributeId = candidate.AttributeId;
            attribute = FindAttribute(attributeId);
          }
          if (!AttributeSelectorsPass(*candidate.Selector, attribute)) matched = 0;
        }
      }
      if (matched == 0) continue;
      if ((matched & (mrBefore | mrAfter)) != 0 || (candidate.Flags & cfCounterProperties) != 0)
        alike = false;
      if ((candidate.Flags & cfRecordOnly) != 0 &&
          (matched & (mrBefore | mrAfter | mrPseudoClass)) == 0 &&
          batch.AddRecordOnly(*candidate.Selector, candidate.Flags))
        continue;
      batch.Add(ApplyMatchedRule(state, *candidate.Selector, candidate.Flags, matched));
      // Applying a rule may touch the element: look the attribute up afresh.
      attributeId = -1;
    }
    if (&sheet == hintsFollow) batch.PlaceHints();
  }
  // A step refused cut answers short.
  return alike && state.BudgetLeft();
}

void TLumoraHtmlTag::MatchSheetInSession(TLumoraMatchState& state, TLumoraStylesheet& sheet) {
  if (!sheet.IndexBuilt) {
    ForEachSelectorOf(sheet, [&](TLumoraCssSelector& selector) {
      if (MayMatch(selector, TagId, GetClassIds())) ApplyRule(state, selector);
    });
    return;
  }
  if (TLumoraCandidateCache* cache = state.WalkCandidates()) {
    TLumoraStylesheet* const one = &sheet;
    MatchListedSheets(state, *cache, {&one, 1}, nullptr);
    return;
  }
  // Outside a styling walk (one element matched on its own): a list of its own.
  std::vector<TLumoraCssSelector*> candidates;
  CollectCandidatesFor(sheet, *this, candidates);
  for (TLumoraCssSelector* selector : candidates) ApplyRule(state, *selector);
}

void TLumoraHtmlTag::ApplySelector(TLumoraCssSelector& selector) {
  TLumoraMatchSession session(Document);
  ApplyRule(session.State(), selector);
}

void TLumoraHtmlTag::ApplyRule(TLumoraMatchState& state, TLumoraCssSelector& selector) {
  if (const int32_t matched = SelectInSession(state, selector, false))
    UsedListForWrite().push_back(
        ApplyMatchedRule(state, selector, CandidateFlags(selector), matched));
}

TLumoraUsedSelector TLumoraHtmlTag::ApplyMatchedRule(TLumoraMatchState& state,
                                                     TLumoraCssSelector& selector, uint8_t flags,
                                                     int32_t matched) {
  TLumoraUsedSelector used(&selector, false);
  used.ReadsStateOrId = (flags & cfReadsStateOrId) != 0;
  if (MediaMatches(selector) && selector.Style) {
    const bool pseudoClass = (matched & mrPseudoClass) != 0;
    if ((matched & (mrBefore | mrAfter)) == 0) {
      if (!pseudoClass || SelectInSession(state, selector, true) != 0) {
        // Counter properties run in document order now; the declarations
        // wait for the block.
        if (DeclarationsBuilt || IsGenerated())
          AddStyle(*selector.Style);
        else if ((flags & cfCounterProperties) != 0)
          ApplyCounterProperties(*selector.Style);
        used.Used = true;
        used.Self = true;
      }
    } else if (!pseudoClass || SelectInSession(state, selector, true) != 0) {
      const TLumoraPropertyValue& content = selector.Style->GetProperty(psid_content);
      const bool remove = content.Kind == pvString && content.StrValue == "none";
      // A bare ::before or ::after rule styles an element but never makes one.
      const TLumoraCompoundSelector& subject = selector.Right;
      const bool create = !remove && (subject.Attrs.size() >= 2 || subject.TagId != StarStringId);
      // Each rule may replace what the one before made: generated elements,
      // their runs and lists take cells that are reused once freed, not the
      // first build's arena, where every replaced run would stay.
      TLumoraElementArenaScope replaceable(nullptr);
      TLumoraElement* generated =
          (matched & mrAfter) != 0 ? GetAfterElement(create) : GetBeforeElement(create);
      if (generated) {
        if (remove) {
          // Released, not just detached: left registered it would outlive
          // this element with no parent.
          if (TLumoraElement* parent = generated->GetParent()) parent->RemoveChild(generated);
          if (Document) Document->RemoveElement(generated);
        } else {
          generated->AddStyle(*selector.Style);
        }
      }
      used.Used = true;
    }
  }
  return used;
}

void TLumoraHtmlTag::ReapplyStyles() {
  TStyleDepth depth;
  if (depth.Exceeded()) return;
  for (size_t i = 0; i < Children.size(); ++i)
    if (Children[i]->GetCss().Display != TLumoraDisplay::InlineText) Children[i]->ReapplyStyles();
  DropDeclarations();
  DeclarationsBuilt = true;
  ParseOwnAttributes();
  for (TLumoraUsedSelector& used : UsedListForWrite()) {
    used.Used = false;
    used.Self = false;
    const TLumoraCssSelector& selector = *used.Selector();
    if (!selector.Style || !MediaMatches(selector)) continue;
    const int32_t flags = Select(selector, false);
    if (flags == 0) continue;
    if ((flags & mrPseudoClass) != 0 && Select(selector, true) == 0) continue;
    // A rebuild styles generated elements that exist but never makes or
    // removes one.
    if ((flags & mrAfter) != 0) {
      if (TLumoraElement* after = GetAfterElement(false)) after->AddStyle(*selector.Style);
    } else if ((flags & mrBefore) != 0) {
      if (TLumoraElement* before = GetBeforeElement(false)) before->AddStyle(*selector.Style);
    } else {
      AddStyle(*selector.Style);
      used.Used = true;
      used.Self = true;
    }
  }
}

void TLumoraHtmlTag::BuildDeclarations() {
  if (DeclarationsBuilt) return;
  DeclarationsBuilt = true;
  size_t at = 0;
  auto combineUpTo = [&](size_t end) {
    const TLumoraUsedSelectorList& list = UsedList();
    for (end = std::min(end, list.size()); at < end; ++at) {
      const TLumoraUsedSelector& used = list[at];
      if (used.Used && used.Self && used.Selector()->Style)
        Block().Combine(*used.Selector()->Style);
    }
  };
  if (PresentationalAt >= 0) {
    combineUpTo(static_cast<size_t>(PresentationalAt));
    ParseOwnAttributes();
  }
  combineUpTo(UsedList().size());
}

void TLumoraHtmlTag::PrepareDeclarations() {
  BuildDeclarations();
  if (const std::string* styleText = FindAttribute("style"); styleText && !styleText->empty())
    Block().Parse(*styleText, std::string());
  if (TLumoraStyle* declarations = Declarations()) SubstituteVars(*declarations, *this);
}

void TLumoraHtmlTag::ApplyStyleAttributeCounters() {
  const std::string* styleText = FindAttribute("style");
  // Most style attributes hold no counter: those are not parsed twice.
  if (!styleText || styleText->find("counter-") == std::string::npos) return;
  TLumoraStyle attribute;
  attribute.Parse(*styleText, std::string());
  ApplyCounterProperties(attribute);
}

void TLumoraHtmlTag::ComputeStyles(bool recursive) {
  TStyleDepth depth;
  if (depth.Exceeded()) return;
  TStyleWalk walk(Document);
  // The pending sheets are matched in the walk that computes the styles,
  // each element just before its style, while what matching read is still
  // at hand.
  const bool matching = Document && !Document->PendingSheets().empty();
  TLumoraHtmlTag* previous = Document ? Document->TakeOfferedStyle(this) : nullptr;
  // An element of a kind matched before in the walk takes that one's rules
  // and style without matching.
  const std::optional<uint64_t> matchKey = matching ? MatchedLikeKey() : std::nullopt;
  const TLumoraRef<TLumoraCssProperties>* matchedStyle =
      matchKey ? Document->TakeMatchesOfLike(*this, *matchKey) : nullptr;
  ApplyStyleAttributeCounters();
  const bool matchedAlike = !matchedStyle && MatchPendingSheets();
  if (Side && Side->Far) {
    Side->Far->CustomProperties.reset();
    TrimSide();
  }
  // A taken style leaves the declarations to be built from the matched
  // rules when first read, which cannot bring back the style attribute's:
  // those are read now, as for a computed style.
  const bool ownStyleText = FindAttribute("style") != nullptr;
  if (matchedStyle) {
    Css = *matchedStyle;
    if (ownStyleText) PrepareDeclarations();
  } else if (previous && ComputesLike(*previous)) {
    Css = previous->Css;
    if (ownStyleText) PrepareDeclarations();
  } else {
    const std::optional<uint64_t> key = Document ? DocumentWideStyleKey() : std::nullopt;
    const bool documentWide = key.has_value();
    const uint64_t hash = key.value_or(0);
    if (const TLumoraRef<TLumoraCssProperties>* cached =
            documentWide ? Document->FindCachedStyle(*this, hash) : nullptr) {
      Css = *cached;
      if (ownStyleText) PrepareDeclarations();
    } else {
      PrepareDeclarations();
      if (previous && SvgLeafComputesLike(*this, *previous)) {
        Css = previous->Css;
      } else {
        auto css = MakeStyleRef<TLumoraCssProperties>();
        css->Compute(*this, Document);
        Css = std::move(css);
      }
      if (documentWide) Document->CacheStyle(*this, hash);
    }
  }
  if (matchedAlike && matchKey) Document->CacheMatches(*this, *matchKey);
  if (!recursive) return;
  std::optional<TLumoraMatchSession> session;
  std::optional<TLumoraAncestorScope> ancestors;
  TLumoraHtmlTag* previousTag = nullptr;
  // The style of this element's runs, made for its style object at the
  // first run; a child that changed this element's style makes it anew.
  TLumoraRef<TLumoraCssProperties> runStyle;
  const TLumoraCssProperties* runStyleFrom = nullptr;
  for (size_t i = 0; i < Children.size(); ++i) {
    TLumoraElement* child = Children[i];
    TLumoraElText* run = child->IsTextRun() ? static_cast<TLumoraElText*>(child) : nullptr;
    if (run && Document && run->GetParent() == this && run->GetDocument() == Document) {
      if (runStyleFrom != Css.get()) {
        runStyle = Document->TextRunStyle(Css);
        runStyleFrom = Css.get();
      }
      run->TakeRunStyle(runStyle, Document->GetContainer());
      continue;
    }
    // Text runs match no rules: the ancestor is marked at the first other
    // child, and not at all below an element with runs alone.
    if (matching && !run && !ancestors) {
      TLumoraMatchState& state = Document->GetMatchState();
      if (!state.InSession()) session.emplace(Document);
      ancestors.emplace(state, *this);
    }
    TLumoraHtmlTag* tag = run ? nullptr : child->AsHtmlTag();
    if (Document && tag) Document->OfferStyleOf(previousTag, child);
    child->ComputeStyles(true);
    if (Document) Document->OfferStyleOf(nullptr, nullptr);
    if (tag) previousTag = tag;
  }
}

void TLumoraHtmlTag::ParseAttributes() {
  ReadAttributeState();
  TStyleDepth depth;
  if (depth.Exceeded()) return;
  PlacePresentationalHints();
  for (size_t i = 0; i < Children.size(); ++i) Children[i]->ParseAttributes();
}

bool TLumoraDocument::ReadBuiltAttributeStates(TLumoraElement& root) {
  TAttributeBuild build = std::move(FAttributeBuild);
  FAttributeBuild = TAttributeBuild();
  if (build.Foreign) return false;
  // The walk from the root visits every element, and for most of a page
  // (text runs, the plain classes) does nothing, at a cache miss each. The
  // same effect: each element that reads, as the walk would reach it.
  const int outer = StyleDepth;
  if (build.Tops == 1 && !build.Refused && root.IsRoot() &&
      outer + build.MaxDepth <= kMaxHtmlNesting) {
    // Every reader hangs under the root within the bound: none to climb for.
    for (TLumoraElement* reader : build.Readers) reader->ReadAttributeState();
    return true;
  }
  for (TLumoraElement* reader : build.Readers) {
    // The walk reaches an element through the parents that took it, and
    // reads no further than one past the nesting bound.
    int depth = 0;
    const TLumoraElement* top = reader;
    for (; top->GetParent() && depth <= kMaxHtmlNesting; ++depth) top = top->GetParent();
    if (top != &root || (depth > 0 && outer + depth > kMaxHtmlNesting)) continue;
    reader->ReadAttributeState();
  }
  return true;
}

void TLumoraHtmlTag::PlacePresentationalHints() {
  if (DeclarationsBuilt)
    ParseOwnAttributes();
  else
    PresentationalAt = static_cast<int32_t>(UsedList().size());
}

void TLumoraHtmlTag::ParseOwnAttributes() {}

const TLumoraBackground* TLumoraHtmlTag::GetBackground(bool ownOnly) {
  const TLumoraBackground* own = &Css->Background();
  const bool empty = own->IsEmpty();
  if (ownOnly) return empty ? nullptr : own;
  if (empty) {
    // The root paints the body's background when it has none of its own.
    if (Parent) return nullptr;
    for (TLumoraElement* child : Children)
      if (child->IsBody()) return child->GetBackground(true);
    return nullptr;
  }
  if (IsBody() && Parent && !Parent->GetBackground(true)) return nullptr;
  return own;
}

// --- Presentational attributes ---

bool TLumoraHtmlTag::ParseHtmlInteger(std::string_view text, int32_t& value) {
  const std::string digits = LeadingDigits(TrimChars(text, HtmlSpaces));
  if (digits.empty()) return false;
  int32_t parsed = 0;
  const char* end = digits.data() + digits.size();
  auto [at, error] = std::from_chars(digits.data(), end, parsed);
  if (error != std::errc() || at != end) return false;
  value = parsed;
  return true;
}

bool TLumoraHtmlTag::ParseHtmlDimension(std::string_view text, float& value, bool& percent) {
  std::string trimmed = TrimChars(text, HtmlSpaces);
  percent = !trimmed.empty() && trimmed.back() == '%';
  if (percent) trimmed.pop_back();
  const std::string number = LeadingDigitsAndDots(trimmed);
  if (number.empty()) return false;
  float parsed = 0;
  if (!ParseFloatText(number, parsed) || parsed < 0) return false;
  value = parsed;
  return true;
}

bool TLumoraHtmlTag::ParseHtmlNonZeroDimension(std::string_view text, float& value, bool& percent) {
  return ParseHtmlDimension(text, value, percent) && value != 0;
}

void TLumoraHtmlTag::SetPixelsFromAttr(int32_t propertyId, std::string_view text) {
  int32_t pixels = 0;
  if (ParseHtmlInteger(text, pixels))
    AddToken(Block(), propertyId,
             TLumoraCssToken(cssTokenDimension, static_cast<float>(pixels), false, "px"));
}

void TLumoraHtmlTag::SetPixelsFromAttrDefault(int32_t propertyId, std::string_view text,
                                              int32_t defaultValue) {
  int32_t pixels = defaultValue;
  ParseHtmlInteger(text, pixels);
  AddToken(Block(), propertyId,
           TLumoraCssToken(cssTokenDimension, static_cast<float>(pixels), false, "px"));
}

void TLumoraHtmlTag::SetDimensionFromAttr(int32_t propertyId, std::string_view text) {
  float value = 0;
  bool percent = false;
  if (!ParseHtmlDimension(text, value, percent)) return;
  AddToken(Block(), propertyId,
           percent ? TLumoraCssToken(cssTokenPercentage, value, true, std::string_view())
                   : TLumoraCssToken(cssTokenDimension, value, true, "px"));
}

void TLumoraHtmlTag::SetNonZeroDimensionFromAttr(int32_t propertyId, std::string_view text) {
  float value = 0;
  bool percent = false;
  if (!ParseHtmlNonZeroDimension(text, value, percent)) return;
  AddToken(Block(), propertyId,
           percent ? TLumoraCssToken(cssTokenPercentage, value, true, std::string_view())
                   : TLumoraCssToken(cssTokenDimension, value, true, "px"));
}

void TLumoraHtmlTag::HtmlAlignToCss(std::string_view align) {
  std::string value(align);
  if (SameTextAscii(align, "center"))
    value = "-webkit-center";
  else if (SameTextAscii(align, "left"))
    value = "-webkit-left";
  else if (SameTextAscii(align, "right"))
    value = "-webkit-right";
  Block().AddProperty(psid_text_align, value, std::string(), false);
}

// --- The styled element ---

int32_t TLumoraHtmlTag::GetStyleEnum(int32_t id, bool inherited, int32_t defaultValue,
                                     TEnumField field) {
  const TLumoraPropertyValue& value = DeclaredValue(id);
  if (value.Kind == pvInteger) return value.IntValue;
  const TLumoraCssProperties* source = InheritSource(value, inherited, Parent);
  return source ? field(*source) : defaultValue;
}

TLumoraCssLength TLumoraHtmlTag::GetStyleLength(int32_t id, bool inherited,
                                                const TLumoraCssLength& defaultValue,
                                                TLengthField field) {
  const TLumoraPropertyValue& value = DeclaredValue(id);
  if (value.Kind == pvLength) return value.Length;
  const TLumoraCssProperties* source = InheritSource(value, inherited, Parent);
  return source ? field(*source) : defaultValue;
}

TLumoraWebColor TLumoraHtmlTag::GetStyleColor(int32_t id, bool inherited,
                                              const TLumoraWebColor& defaultValue,
                                              TColorField field) {
  const TLumoraPropertyValue& value = DeclaredValue(id);
  if (value.Kind == pvColor) {
    if (value.Color.IsCurrentColor) return TLumoraWebColor::CurrentColor();
    return value.Color;
  }
  const TLumoraCssProperties* source = InheritSource(value, inherited, Parent);
  return source ? field(*source) : defaultValue;
}

std::string TLumoraHtmlTag::GetStyleString(int32_t id, bool inherited,
                                           const std::string& defaultValue, TStringField field) {
  const TLumoraPropertyValue& value = DeclaredValue(id);
  if (value.Kind == pvString) return value.StrValue;
  const TLumoraCssProperties* source = InheritSource(value, inherited, Parent);
  return source ? field(*source) : defaultValue;
}

float TLumoraHtmlTag::GetStyleNumber(int32_t id, bool inherited, float defaultValue,
                                     TNumberField field) {
  const TLumoraPropertyValue& value = DeclaredValue(id);
  if (value.Kind == pvNumber) return value.NumValue;
  const TLumoraCssProperties* source = InheritSource(value, inherited, Parent);
  return source ? field(*source) : defaultValue;
}

const TLumoraCssLengthList* TLumoraHtmlTag::GetStyleLengthList(
    int32_t id, bool, const TLumoraCssLengthList* defaultValue) {
  const TLumoraPropertyValue& value = DeclaredValue(id);
  return value.Kind == pvLengthList && value.LengthList ? value.LengthList.get() : defaultValue;
}

bool TLumoraHtmlTag::GetCustomProperty(int32_t id, const TLumoraCssTokenList*& tokens) {
  tokens = nullptr;
  // Custom properties always inherit: the nearest tagged element up the
  // tree that defines the name answers.
  for (const TLumoraElement* element = this; element; element = element->GetParent()) {
    const auto* tag = dynamic_cast<const TLumoraHtmlTag*>(element);
    if (!tag) return false;
    const TLumoraPropertyValue& value = tag->BuiltDeclaredValue(id);
    if (value.Kind == pvTokens && value.Tokens) {
      tokens = value.Tokens.get();
      return true;
    }
  }
  return false;
}

TLumoraCustomPropertyTable& TLumoraHtmlTag::GetCustomPropertyTable() {
  std::unique_ptr<TLumoraCustomPropertyTable>& table = MakeFar().CustomProperties;
  if (!table) table = std::make_unique<TLumoraCustomPropertyTable>();
  return *table;
}

TLumoraStyledElement* TLumoraHtmlTag::GetStyledParent() {
  return Parent ? Parent->AsHtmlTag() : nullptr;
}

const TLumoraCssProperties* TLumoraHtmlTag::GetParentCss() const {
  return Parent ? &Parent->GetCss() : nullptr;
}

const TLumoraCssProperties* TLumoraHtmlTag::GetRootCss() const {
  if (!Parent) return nullptr;
  const TLumoraElement* root = Parent;
  while (root->GetParent()) root = root->GetParent();
  return &root->GetCss();
}

bool TLumoraHtmlTag::VisitAncestorCss(
    const std::function<bool(const TLumoraCssProperties&)>& visit) const {
  for (const TLumoraElement* element = Parent; element; element = element->GetParent())
    if (visit(element->GetCss())) return true;
  return false;
}

TLumoraStyleEnvironment* TLumoraHtmlTag::GetStyleEnvironment() const { return GetContainer(); }

}  // namespace lumora
