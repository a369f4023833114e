#include "render/css/Stylesheet.h"

#include <algorithm>
#include <array>
#include <compare>
#include <cstdint>
#include <cstring>
#include <functional>
#include <tuple>

#include "render/css/CssTokenizer.h"
#include "render/foundation/Limits.h"
#include "render/foundation/StrUtils.h"
#include "render/foundation/StringId.h"

namespace lumora {

TLumoraStylesheet::~TLumoraStylesheet() {
  ClearIndex();
  MediaListLists.clear();
  MediaLists.clear();
  ReleaseSelectors(Selectors, FSelectorsOutsideArena != 0);
  ReleaseSelectors(FMadeSelectors, FSelectorsOutsideArena != 0);
  // Blocks are immutable once read, so what they hold is as it was; a
  // block still waiting holds nothing.
  size_t stylesOutsideArena = FStylesOutsideArena;
  for (const auto& source : FDeferredSources) stylesOutsideArena += source->ReadOutsideArena;
  for (auto* styles : {&Styles, &FMadeStyles}) {
    for (auto& style : *styles)
      if (stylesOutsideArena == 0 || style->HoldsOnlyPooledMemory())
        static_cast<void>(style.release());
    styles->clear();
  }
}

void TLumoraStylesheet::ReleaseSelectors(TLumoraCssSelectorList& selectors, bool outsideArena) {
  // What the arena wholly holds goes with it, unread when nothing else is
  // there; the rest is freed in the order of its memory rather than in that
  // of the selectors' specificity, which would jump about a large sheet at
  // every step (sorting the pointers themselves reads no selector).
  size_t kept = 0;
  for (auto& selector : selectors) {
    if (!outsideArena || selector->WholeInArena)
      static_cast<void>(selector.release());
    else
      selectors[kept++] = std::move(selector);
  }
  selectors.resize(kept);
  std::sort(selectors.begin(), selectors.end(),
            [](const auto& a, const auto& b) { return std::less<>()(a.get(), b.get()); });
  selectors.clear();
}

void TLumoraStylesheet::Parse(std::string_view text, const std::string& baseUrl, uint8_t quirks,
                              const TLumoraMediaQueryListListRef& mediaListList, bool topLevel) {
  // Each rule is read as soon as it is tokenized and folded, while its
  // tokens are still in the cache, and where the reader holds it; what the
  // sheet keeps of a rule is copied from it, so each rule goes before the
  // next is read.
  TLumoraCssRuleReader reader(text, topLevel);
  ParseFrom(reader, baseUrl, quirks, mediaListList);
}

void TLumoraStylesheet::Parse(TLumoraCssSourceRef text, const std::string& baseUrl, uint8_t quirks,
                              const TLumoraMediaQueryListListRef& mediaListList, bool topLevel) {
  TLumoraCssRuleReader reader(std::move(text), topLevel);
  ParseFrom(reader, baseUrl, quirks, mediaListList);
}

void TLumoraStylesheet::ParseFrom(TLumoraCssRuleReader& reader, const std::string& baseUrl,
                                  uint8_t quirks,
                                  const TLumoraMediaQueryListListRef& mediaListList) {
  AdoptMediaListList(mediaListList);
  if (DeferBlocks) {
    reader.RecordBlockExtents();
    FReader = &reader;
    FDeferredSources.push_back(std::make_unique<TLumoraDeferredDeclarations>(
        TLumoraDeferredDeclarations{reader.TextRef(), baseUrl, &FArena, 0}));
    FDeferredSource = FDeferredSources.back().get();
    FDeferredInSource = 0;
    if (!FWaits && !HasSelectors() && reader.TextRef()->Source().size() >= WaitingSelectorsFrom) {
      FWaits = true;
      FWaitingQuirks = quirks;
      FWaitingOrderBase = NextOrder;
    }
  }
  TLumoraCssRuleView rule;
  while (reader.NextRuleInPlace(rule))
    ParseRule(rule.IsAtRule, rule.Name, rule.Prelude, rule.Block, baseUrl, quirks,
              mediaListList.get(), 0);
  // The text stays only while blocks wait for it.
  if (FDeferredSource && FDeferredInSource == 0) FDeferredSources.pop_back();
  FReader = nullptr;
  FDeferredSource = nullptr;
}

bool TLumoraStylesheet::DeferBlock(TLumoraStyle& style, const TLumoraCssToken& block) {
  if (!FReader) return false;
  const TLumoraCssBlockExtent* extent = FReader->FindBlockExtent(block);
  if (!extent || !style.DeferDeclarations(*FDeferredSource, *extent, *block.Children)) return false;
  ++FDeferredInSource;
  return true;
}

void TLumoraStylesheet::ParseRules(TLumoraCssTokenSpan tokens, const std::string& baseUrl,
                                   uint8_t quirks,
                                   const TLumoraMediaQueryListListRef& mediaListList,
                                   bool topLevel) {
  AdoptMediaListList(mediaListList);
  TLumoraCssRawRuleList rules = ParseCssRuleList(tokens, topLevel);
  for (const auto& rule : rules)
    ParseRule(rule->IsAtRule, rule->Name, rule->Prelude, rule->Block.get(), baseUrl, quirks,
              mediaListList.get(), 0);
}

void TLumoraStylesheet::AdoptMediaListList(const TLumoraMediaQueryListListRef& mediaListList) {
  if (!mediaListList) return;
  for (const auto& held : MediaListLists)
    if (held == mediaListList) return;
  MediaLists.insert(MediaLists.end(), mediaListList->Lists.begin(), mediaListList->Lists.end());
  MediaListLists.push_back(mediaListList);
}

void TLumoraStylesheet::ParseBlockRules(const TLumoraCssToken& block, const std::string& baseUrl,
                                        uint8_t quirks, TLumoraMediaQueryListList* mediaListList,
                                        int depth) {
  ParseFoldedRules(*block.Children, baseUrl, quirks, mediaListList, false, depth);
}

// Reads the rules of folded component values as the rule-list parser does,
// but in place: copying each nested block again at every level would cost
// the nesting depth times the size of the sheet, in time and in memory.
// Each rule is taken in as soon as it is found.
void TLumoraStylesheet::ParseFoldedRules(TLumoraCssTokenSpan values, const std::string& baseUrl,
                                         uint8_t quirks, TLumoraMediaQueryListList* mediaListList,
                                         bool topLevel, int depth) {
  if (depth > kMaxCssNesting) return;
  const int32_t count = values.Count();
  int32_t i = 0;
  while (i < count) {
    const TLumoraCssTokenKind kind = values[i]->Kind;
    if (kind == cssTokenWhitespace || (topLevel && (kind == cssTokenCdo || kind == cssTokenCdc))) {
      ++i;
      continue;
    }
    const bool isAtRule = kind == cssTokenAtKeyword;
    std::string_view name;
    if (isAtRule) name = values[i++]->Text;
    const int32_t preludeStart = i;
    const TLumoraCssToken* block = nullptr;
    while (i < count) {
      const TLumoraCssToken* token = values[i];
      if (token->Kind == cssTokenBraceBlock) {
        block = token;
        break;
      }
      if (isAtRule && token->Kind == ';') break;
      ++i;
    }
    const TLumoraCssTokenSpan prelude = values.Sub(preludeStart, i - preludeStart);
    if (i < count) ++i;
    // A qualified rule that never reached its block is dropped.
    if (isAtRule || block)
      ParseRule(isAtRule, name, prelude, block, baseUrl, quirks, mediaListList, depth);
  }
}

// depth counts the at-rule blocks around the rule.
void TLumoraStylesheet::ParseRule(bool isAtRule, std::string_view name, TLumoraCssTokenSpan prelude,
                                  const TLumoraCssToken* block, const std::string& baseUrl,
                                  uint8_t quirks, TLumoraMediaQueryListList* mediaListList,
                                  int depth) {
  if (!isAtRule) {
    AddStyleRule(prelude, block, baseUrl, quirks, mediaListList);
    return;
  }
  if (SameTextAscii(name, "media")) {
    AddMediaRule(prelude, block, baseUrl, quirks, mediaListList, depth);
  } else if (SameTextAscii(name, "layer") || SameTextAscii(name, "supports")) {
    // Layer order and support conditions are not modelled: the rules count
    // as if written in place of the at-rule.
    if (block) ParseBlockRules(*block, baseUrl, quirks, mediaListList, depth + 1);
  } else if (SameTextAscii(name, "font-face")) {
    if (block && FontFaceTarget) {
      if (auto entry = ParseFontFaceRule(*block->Children, baseUrl))
        FontFaceTarget->push_back(std::move(entry));
    }
  }
  // @charset, @import (nothing is fetched) and every other at-rule are
  // ignored with their blocks.
}

void TLumoraStylesheet::ParseMediaRule(const TLumoraCssRawRule& rule, const std::string& baseUrl,
                                       uint8_t quirks, TLumoraMediaQueryListList* enclosing) {
  AddMediaRule(rule.Prelude, rule.Block.get(), baseUrl, quirks, enclosing, 0);
}

namespace {

// Appends what the media query parser reads of each token, lengths first,
// so that two lists of tokens have the same key exactly when they read the
// same.
void AppendMediaKey(std::string& key, TLumoraCssTokenSpan tokens) {
  for (const TLumoraCssToken* token : tokens) {
    const uint32_t textLength = static_cast<uint32_t>(token->Text.size());
    const uint32_t children = token->Children ? static_cast<uint32_t>(token->Children->Count()) : 0;
    const uint8_t flags = (token->IsNumberType ? 1 : 0) | (token->IsIdHash ? 2 : 0);
    char head[17];
    std::memcpy(head, &token->Kind, 4);
    std::memcpy(head + 4, &token->Value, 4);
    std::memcpy(head + 8, &textLength, 4);
    std::memcpy(head + 12, &children, 4);
    head[16] = static_cast<char>(flags);
    key.append(head, sizeof(head));
    key.append(token->Text);
    if (token->Children) AppendMediaKey(key, *token->Children);
  }
}

}  // namespace

// Sheets repeat a few media conditions many times (their breakpoints), so
// each distinct one is parsed once and its list shared. Long conditions are
// not kept as keys: they are rarely repeated, and a hostile one would keep
// a copy of itself for the life of the sheet.
TLumoraMediaQueryListRef TLumoraStylesheet::MediaListOf(TLumoraCssTokenSpan prelude) {
  // The key is built in one buffer for every rule and copied only when new.
  std::string& key = FMediaKey;
  key.clear();
  AppendMediaKey(key, prelude);
  if (key.size() > kMaxMediaKeyBytes) {
    MediaLists.push_back(ParseMediaQueryListTokens(prelude));
    return MediaLists.back();
  }
  if (auto found = FMediaListsByPrelude.find(std::string_view(key));
      found != FMediaListsByPrelude.end())
    return found->second;
  TLumoraMediaQueryListRef list = ParseMediaQueryListTokens(prelude);
  FMediaListsByPrelude.emplace(key, list);
  MediaLists.push_back(list);
  return list;
}

void TLumoraStylesheet::AddMediaRule(TLumoraCssTokenSpan prelude, const TLumoraCssToken* block,
                                     const std::string& baseUrl, uint8_t quirks,
                                     TLumoraMediaQueryListList* enclosing, int depth) {
  if (!block || depth >= kMaxCssNesting) return;
  TLumoraMediaQueryListRef list = MediaListOf(prelude);
  // Blocks of one condition in one place share what their rules apply under.
  const auto pair =
      std::make_pair(static_cast<const void*>(enclosing), static_cast<const void*>(list.get()));
  if (auto found = FListListsByPlace.find(pair); found != FListListsByPlace.end()) {
    ParseBlockRules(*block, baseUrl, quirks, found->second, depth + 1);
    return;
  }
  size_t repeated = enclosing ? enclosing->Lists.size() : 0;
  if (repeated > kMaxRepeatedMediaLists - FRepeatedMediaLists) return;
  FRepeatedMediaLists += repeated;
  auto listList = std::make_shared<TLumoraMediaQueryListList>();
  // Outermost condition first, so the rules inside apply only when every
  // enclosing condition matches too.
  if (enclosing) {
    listList->Lists.reserve(enclosing->Lists.size() + 1);
    listList->Lists.assign(enclosing->Lists.begin(), enclosing->Lists.end());
  }
  listList->Add(list);
  TLumoraMediaQueryListList* inner = listList.get();
  MediaListLists.push_back(std::move(listList));
  // Only a list kept by its prelude (whose key MediaListOf has just built)
  // comes again; any other is new each time.
  if (FMediaKey.size() <= kMaxMediaKeyBytes) FListListsByPlace.emplace(pair, inner);
  ParseBlockRules(*block, baseUrl, quirks, inner, depth + 1);
}

bool TLumoraStylesheet::ParseQualifiedRule(const TLumoraCssRawRule& rule,
                                           const std::string& baseUrl, uint8_t quirks,
                                           TLumoraMediaQueryListList* mediaListList) {
  return AddStyleRule(rule.Prelude, rule.Block.get(), baseUrl, quirks, mediaListList);
}

// The rule-list parser hands over preludes already folded into component
// values, so the selector parser reads them as they are.
bool TLumoraStylesheet::AddStyleRule(TLumoraCssTokenSpan prelude, const TLumoraCssToken* block,
                                     const std::string& baseUrl, uint8_t quirks,
                                     TLumoraMediaQueryListList* mediaListList) {
  if (FWaits) return AddWaitingRule(prelude, block, baseUrl, quirks, mediaListList);
  const size_t first = Selectors.size();
  // What the rule leaves is immutable and lives exactly as long as the
  // sheet, so it is built in the sheet's arena.
  TLumoraCssArenaScope inArena(&FArena);
  if (AppendSelectorList(prelude, 0, quirks, Selectors) == 0) return false;
  Styles.push_back(std::make_unique<TLumoraStyle>());
  TLumoraStyle* style = Styles.back().get();
  if (block && !DeferBlock(*style, *block)) style->ParseDeclarations(*block->Children, baseUrl);
  // The sheet outlives the elements it styles, and their blocks refer to
  // this one's values.
  style->MarkShared();
  if (!style->HoldsOnlyPooledMemory()) ++FStylesOutsideArena;
  for (size_t i = first; i < Selectors.size(); ++i) {
    TLumoraCssSelector& selector = *Selectors[i];
    selector.WholeInArena = HoldsOnlyPooledMemory(selector);
    if (!selector.WholeInArena) ++FSelectorsOutsideArena;
    selector.Style = style;
    selector.MediaList = mediaListList;
    selector.CalcSpecificity();
    selector.Order = NextOrder++;
    NoteSortEntry(i);
  }
  return true;
}

namespace {

// Where a rule's prelude starts in the text its values view: at its first
// value that is not white space, reached through the first value inside a
// bracket or parenthesis block, which keeps no source of its own; -1 when
// that cannot be told, and the rule is then made at once.
int32_t PreludeStartOf(TLumoraCssTokenSpan prelude, std::string_view text) {
  constexpr int32_t deepestOpener = 64;
  const TLumoraCssToken* token = nullptr;
  for (const TLumoraCssToken* value : prelude)
    if (value->Kind != cssTokenWhitespace) {
      token = value;
      break;
    }
  int32_t openers = 0;
  while (token && token->Source.empty()) {
    if (!token->Children || token->Children->Count() == 0 || openers >= deepestOpener) return -1;
    token = TLumoraCssTokenSpan(*token->Children)[0];
    ++openers;
  }
  if (!token || token->Source.data() < text.data() ||
      token->Source.data() >= text.data() + text.size())
    return -1;
  const auto offset = static_cast<int32_t>(token->Source.data() - text.data()) - openers;
  if (offset < 0) return -1;
  // Each opener passed through stands right before the value found.
  for (int32_t i = 0; i < openers; ++i) {
    const char opener = text[static_cast<size_t>(offset + i)];
    if (opener != '[' && opener != '(') return -1;
  }
  return offset;
}

// Whether every counter a waiting selector keeps fits its 16 bits (A is
// never set by selectors).
bool CountersFit(const TLumoraSpecificity& specificity) {
  for (const int32_t counter : {specificity.B, specificity.C, specificity.D})
    if (counter < 0 || counter > 0xFFFF) return false;
  return true;
}

}  // namespace

uint32_t TLumoraStylesheet::MediaListNumber(const TLumoraMediaQueryListList* mediaListList) {
  if (!mediaListList) return 0;
  // Rules follow the list of the block they stand in, most often the one
  // added last.
  if (!MediaListLists.empty() && MediaListLists.back().get() == mediaListList)
    return static_cast<uint32_t>(MediaListLists.size());
  if (auto found = FMediaListNumbers.find(mediaListList); found != FMediaListNumbers.end())
    return found->second;
  for (size_t i = MediaListLists.size(); i-- > 0;)
    if (MediaListLists[i].get() == mediaListList) {
      FMediaListNumbers.emplace(mediaListList, static_cast<uint32_t>(i + 1));
      return static_cast<uint32_t>(i + 1);
    }
  return 0;
}

TLumoraWaitingSelector TLumoraStylesheet::WaitingRecordOf(const TLumoraCssSelector& selector) {
  TLumoraWaitingSelector waiting{};
  const TLumoraSpecificity& specificity = selector.Specificity;
  waiting.CountersSaturated = !CountersFit(specificity);
  int at = 0;
  for (const int32_t counter : {specificity.B, specificity.C, specificity.D})
    waiting.Counters[at++] = static_cast<uint16_t>(std::clamp(counter, 0, 0xFFFF));
  waiting.SubjectAttribute = -1;
  for (const TLumoraAttrSelector& simple : selector.Right.Attrs)
    if (simple.Kind == askAttribute) {
      waiting.SubjectAttribute = simple.NameId;
      break;
    }
  waiting.SubjectTag = selector.Right.TagId;
  const TIndexPlace place = IndexPlaceOf(selector);
  waiting.PlaceId = place.Id;
  waiting.PlaceKind = place.Kind;
  waiting.KeyCount = static_cast<uint8_t>(
      SelectorAncestorKeys(selector, waiting.Keys, TLumoraWaitingSelector::StoredKeys) & 3);
  waiting.ReadsBeyondInputs = SelectorReadsBeyondMatchInputs(selector);
  return waiting;
}

void TLumoraStylesheet::AddWaitingSelector(const TLumoraCssSelector& selector, uint32_t rule,
                                           uint16_t number) {
  TLumoraWaitingSelector waiting = WaitingRecordOf(selector);
  waiting.Rule = rule;
  waiting.Number = number;
  FWaitingSaturated = FWaitingSaturated || waiting.CountersSaturated;
  ++NextOrder;
  FWaitingSelectors.push_back(waiting);
}

bool TLumoraStylesheet::AddWaitingRule(TLumoraCssTokenSpan prelude, const TLumoraCssToken* block,
                                       const std::string& baseUrl, uint8_t quirks,
                                       TLumoraMediaQueryListList* mediaListList) {
  // The rules of blocks that cannot wait are made at once.
  const TLumoraCssBlockExtent* extent =
      block && FReader ? FReader->FindBlockExtent(*block) : nullptr;
  const int32_t preludeStart =
      extent && extent->Level <= kDeepestDeferredBlock && quirks == FWaitingQuirks
          ? PreludeStartOf(prelude, FReader->TextRef()->Source())
          : -1;
  if (preludeStart < 0 || preludeStart >= extent->Start || FWaitingSources.size() >= NoSource - 1)
    return AddMadeRule(prelude, block, baseUrl, quirks, mediaListList);
  // Parsed outside the arena, so that what is only read here is let go.
  TLumoraCssSelectorList parsed;
  if (AppendSelectorList(prelude, 0, quirks, parsed) == 0) return false;
  for (const auto& selector : parsed) selector->CalcSpecificity();
  // A rule keeps its count of selectors in 16 bits, and sorting reads the
  // counters of a made selector that do not fit theirs.
  if (parsed.size() > UINT16_MAX ||
      !std::all_of(parsed.begin(), parsed.end(),
                   [](const auto& selector) { return CountersFit(selector->Specificity); }))
    return AddMadeRule(prelude, block, baseUrl, quirks, mediaListList);
  if (FWaitingSources.empty() || FWaitingSources.back() != FDeferredSource)
    FWaitingSources.push_back(FDeferredSource);
  const auto rule = static_cast<uint32_t>(FWaitingRules.size());
  FWaitingRules.push_back(
      {static_cast<uint32_t>(FWaitingSelectors.size()), preludeStart, extent->Start, extent->End,
       MediaListNumber(mediaListList), static_cast<uint16_t>(parsed.size()),
       static_cast<uint16_t>(FWaitingSources.size() - 1), static_cast<uint8_t>(extent->Level),
       BlockNamesCounterProperty(*block->Children)});
  for (size_t i = 0; i < parsed.size(); ++i)
    AddWaitingSelector(*parsed[i], rule, static_cast<uint16_t>(i));
  // The text stays while a rule may be read from it.
  ++FDeferredInSource;
  return true;
}

bool TLumoraStylesheet::AddMadeRule(TLumoraCssTokenSpan prelude, const TLumoraCssToken* block,
                                    const std::string& baseUrl, uint8_t quirks,
                                    TLumoraMediaQueryListList* mediaListList) {
  TLumoraCssArenaScope inArena(&FArena);
  TLumoraCssSelectorList made;
  if (AppendSelectorList(prelude, 0, quirks, made) == 0) return false;
  FMadeStyles.push_back(std::make_unique<TLumoraStyle>());
  TLumoraStyle* style = FMadeStyles.back().get();
  if (block && !DeferBlock(*style, *block)) style->ParseDeclarations(*block->Children, baseUrl);
  style->MarkShared();
  if (!style->HoldsOnlyPooledMemory()) ++FStylesOutsideArena;
  // A rule keeps its count of selectors in 16 bits: a longer one is kept as
  // rules of one block that follow each other.
  const uint32_t mediaList = MediaListNumber(mediaListList);
  for (size_t first = 0; first < made.size(); first += UINT16_MAX) {
    const size_t count = std::min<size_t>(UINT16_MAX, made.size() - first);
    const auto rule = static_cast<uint32_t>(FWaitingRules.size());
    FWaitingRules.push_back({static_cast<uint32_t>(FWaitingSelectors.size()), -1, 0, 0, mediaList,
                             static_cast<uint16_t>(count), NoSource, 0, false});
    const std::span<std::unique_ptr<TLumoraCssSelector>> part(made.data() + first, count);
    for (size_t i = 0; i < count; ++i) {
      part[i]->CalcSpecificity();
      AddWaitingSelector(*part[i], rule, static_cast<uint16_t>(i));
    }
    FMadeRules.emplace(rule, KeepMadeSelectors(rule, part, style));
  }
  return true;
}

uint32_t TLumoraStylesheet::KeepMadeSelectors(uint32_t rule,
                                              std::span<std::unique_ptr<TLumoraCssSelector>> made,
                                              TLumoraStyle* style) const {
  const TWaitingRule& record = FWaitingRules[rule];
  const auto at = static_cast<uint32_t>(FMadeSlots.size());
  for (size_t i = 0; i < made.size(); ++i) {
    TLumoraCssSelector& selector = *made[i];
    selector.Style = style;
    selector.MediaList = MediaListOfNumber(record.MediaList);
    selector.Order = FWaitingOrderBase + static_cast<int32_t>(record.FirstSelector + i);
    selector.WholeInArena = HoldsOnlyPooledMemory(selector);
    if (!selector.WholeInArena) ++FSelectorsOutsideArena;
    FMadeSlots.push_back(&selector);
    FMadeSelectors.push_back(std::move(made[i]));
  }
  return at;
}

uint32_t TLumoraStylesheet::MakeRule(uint32_t rule) const {
  if (auto found = FMadeRules.find(rule); found != FMadeRules.end()) return found->second;
  const TWaitingRule& record = FWaitingRules[rule];
  TLumoraDeferredDeclarations& source = *FWaitingSources[record.Source];
  // The prelude is read again as it was in place: from its first value to
  // its block's brace, at the depth it stood.
  const std::string_view text = source.Text->Source().substr(
      static_cast<size_t>(record.PreludeStart),
      static_cast<size_t>(record.BlockStart - 1 - record.PreludeStart));
  TLumoraCssTokenizer tokenizer(text);
  tokenizer.NestingBase = record.Level - 1;
  const TLumoraCssTokenList tokens = tokenizer.TokenizeFolded();
  // What a made rule keeps lives as long as the sheet, as its rules' do.
  TLumoraCssArenaScope inArena(source.Arena);
  TLumoraCssSelectorList made;
  AppendSelectorList(tokens, 0, FWaitingQuirks, made);
  for (const auto& selector : made) selector->CalcSpecificity();
  if (made.size() != record.SelectorCount) {
    // Never expected: the text reads as it did (the fuzz harness of sheets
    // holds it to that). Should it not, the rule's selectors match nothing
    // rather than other rules' places, and the sheet counts the rule.
    ++FRulesReadOtherwise;
    made.clear();
    for (size_t i = 0; i < record.SelectorCount; ++i) {
      made.push_back(std::make_unique<TLumoraCssSelector>());
      made.back()->TooLong = true;
    }
  }
  FMadeStyles.push_back(std::make_unique<TLumoraStyle>());
  TLumoraStyle* style = FMadeStyles.back().get();
  // A rule waits only when its block may.
  static_cast<void>(style->DeferDeclarations(
      source, {nullptr, record.BlockStart, record.BlockEnd, record.Level}, record.NamesCounters));
  style->MarkShared();
  const uint32_t at = KeepMadeSelectors(rule, made, style);
  FMadeRules.emplace(rule, at);
  return at;
}

TLumoraCssSelector* TLumoraStylesheet::MakeWaiting(uint32_t at) const {
  const TLumoraWaitingSelector& waiting = FWaitingSelectors[at];
  return FMadeSlots[MakeRule(waiting.Rule) + waiting.Number];
}

TLumoraCssSelector* TLumoraSelectorRefs::operator[](size_t i) const {
  return FSheet ? FSheet->MakeWaiting(static_cast<uint32_t>(FStart + i)) : FSelectors[i];
}

void TLumoraStylesheet::AddLinkedSheet(const std::shared_ptr<TLumoraLinkedSheet>& linked) {
  if (!linked) return;
  TLumoraStylesheet& sheet = linked->Sheet;
  // The linked sheet's order numbers count from 0 when parsed; a range of
  // this sheet's numbers past every one given so far stands for them.
  const int32_t count = sheet.NextOrder;
  if (count > INT32_MAX - NextOrder) return;
  if (const int32_t shift = NextOrder - linked->OrderBase; shift != 0) {
    for (const auto& selector : sheet.Selectors) selector->Order += shift;
    sheet.FWaitingOrderBase += shift;
    for (const auto& selector : sheet.FMadeSelectors) selector->Order += shift;
    linked->OrderBase = NextOrder;
  }
  if ((sheet.FWaits || FWaits) &&
      std::find(FBesideIndex.begin(), FBesideIndex.end(), &sheet) == FBesideIndex.end())
    FBesideIndex.push_back(&sheet);
  NextOrder += count;
  auto [place, added] = FLinkedPlaces.try_emplace(linked.get(), FLinked.size());
  if (!added) {
    FLinked[place->second].reset();
    place->second = FLinked.size();
  } else if (FontFaceTarget) {
    for (const auto& face : linked->FontFaces)
      FontFaceTarget->push_back(std::make_unique<TLumoraFontFaceEntry>(*face));
  }
  FLinked.push_back(linked);
}

bool TLumoraStylesheet::HasSelectors() const {
  if (!Selectors.empty() || !FWaitingSelectors.empty()) return true;
  for (const auto& linked : FLinked)
    if (linked && linked->Sheet.HasSelectors()) return true;
  return false;
}

std::shared_ptr<TLumoraLinkedSheet> ParseLinkedSheet(TLumoraCssSourceRef text,
                                                     const std::string& baseUrl,
                                                     std::string_view media, uint8_t quirks,
                                                     size_t waitingFrom) {
  auto linked = std::make_shared<TLumoraLinkedSheet>();
  linked->BaseUrl = baseUrl;
  TLumoraMediaQueryListListRef condition;
  if (!media.empty()) {
    condition = std::make_shared<TLumoraMediaQueryListList>();
    condition->Add(ParseMediaQueryList(media));
  }
  TLumoraStylesheet& sheet = linked->Sheet;
  sheet.FontFaceTarget = &linked->FontFaces;
  sheet.WaitingSelectorsFrom = waitingFrom;
  sheet.Parse(std::move(text), baseUrl, quirks, condition, true);
  sheet.FontFaceTarget = nullptr;
  sheet.SortSelectors();
  return linked;
}

void TLumoraStylesheet::AddSelector(std::unique_ptr<TLumoraCssSelector> selector) {
  // Built elsewhere: destroyed as usual.
  selector->WholeInArena = false;
  ++FSelectorsOutsideArena;
  if (FWaits) {
    const auto rule = static_cast<uint32_t>(FWaitingRules.size());
    FWaitingRules.push_back({static_cast<uint32_t>(FWaitingSelectors.size()), -1, 0, 0,
                             MediaListNumber(selector->MediaList), 1, NoSource, 0, false});
    AddWaitingSelector(*selector, rule, 0);
    selector->Order = NextOrder - 1;
    FMadeRules.emplace(rule, static_cast<uint32_t>(FMadeSlots.size()));
    FMadeSlots.push_back(selector.get());
    FMadeSelectors.push_back(std::move(selector));
    return;
  }
  selector->Order = NextOrder++;
  Selectors.push_back(std::move(selector));
  NoteSortEntry(Selectors.size() - 1);
}

TLumoraStylesheet::TSortEntry TLumoraStylesheet::SortEntryOf(const TLumoraCssSelector& selector) {
  const TLumoraSpecificity& s = selector.Specificity;
  bool fits = true;
  for (int32_t counter : {s.A, s.B, s.C, s.D})
    if (counter < 0 || counter > 0xFFFF) fits = false;
  const uint64_t counters =
      fits ? (static_cast<uint64_t>(s.A) << 48) | (static_cast<uint64_t>(s.B) << 32) |
                 (static_cast<uint64_t>(s.C) << 16) | static_cast<uint64_t>(s.D)
           : 0;
  return {&selector, counters, selector.Order, fits, IndexPlaceOf(selector)};
}

void TLumoraStylesheet::NoteSortEntry(size_t at) {
  // Places before it that have none get an entry that matches no selector.
  FSortEntries.resize(at);
  FSortEntries.push_back(SortEntryOf(*Selectors[at]));
}

TLumoraStylesheet::TIndexPlace TLumoraStylesheet::IndexPlaceOf(const TLumoraCssSelector& selector) {
  const TLumoraCompoundSelector& subject = selector.Right;
  const TLumoraAttrSelector* firstClass = nullptr;
  for (const TLumoraAttrSelector& simple : subject.Attrs) {
    if (simple.Kind == askId) return {ikId, simple.NameId};
    if (simple.Kind == askClass && !firstClass) firstClass = &simple;
  }
  if (firstClass) return {ikClass, firstClass->NameId};
  if (subject.TagId != StarStringId) return {ikTag, subject.TagId};
  return {ikNone, 0};
}

// A sheet has few distinct specificities, so a counting sort by them keeps
// the order of equal ones in two passes, writing the places straight out;
// false, with nothing written, when there are too many for its table.
template <typename HighOf, typename Place>
bool TLumoraStylesheet::PlacesByFewCounters(size_t count, HighOf highOf,
                                            std::vector<Place>& places) {
  constexpr size_t kSlots = 128;
  constexpr size_t kMaxDistinct = kSlots / 2;
  std::array<uint64_t, kSlots> values{};
  std::array<size_t, kSlots> counts{};
  std::array<bool, kSlots> used{};
  size_t distinct = 0;
  auto slotOf = [&](uint64_t value) {
    size_t slot = static_cast<size_t>((value * 0x9E3779B97F4A7C15ull) >> 57);
    while (used[slot] && values[slot] != value) slot = (slot + 1) % kSlots;
    return slot;
  };
  for (size_t i = 0; i < count; ++i) {
    const uint64_t high = highOf(i);
    const size_t slot = slotOf(high);
    if (!used[slot]) {
      if (++distinct > kMaxDistinct) return false;
      used[slot] = true;
      values[slot] = high;
    }
    ++counts[slot];
  }
  // Each value's first place in the result, in ascending order of values.
  std::array<size_t, kSlots> ascending{};
  size_t filled = 0;
  for (size_t slot = 0; slot < kSlots; ++slot)
    if (used[slot]) ascending[filled++] = slot;
  std::sort(ascending.begin(), ascending.begin() + static_cast<std::ptrdiff_t>(filled),
            [&](size_t a, size_t b) { return values[a] < values[b]; });
  std::array<size_t, kSlots> next{};
  size_t at = 0;
  for (size_t i = 0; i < filled; ++i) {
    next[ascending[i]] = at;
    at += counts[ascending[i]];
  }
  places.resize(count);
  for (size_t i = 0; i < count; ++i) places[next[slotOf(highOf(i))]++] = static_cast<Place>(i);
  return true;
}

void TLumoraStylesheet::SortSelectors() {
  if (FWaits) {
    SortWaiting();
    return;
  }
  // Ascending specificity, then order number, then place, so the order is
  // that of a stable sort. The keys are sorted apart from the selectors:
  // comparing through the pointers would reach all over a large sheet's
  // memory at every step. Each key is two words compared as one number:
  // the four counters of 16 bits each, then the order number (made
  // unsigned with its order kept) and the place.
  const size_t count = Selectors.size();
  std::vector<TIndexPlace> unsortedPlaces;
  unsortedPlaces.reserve(count);
  std::vector<TKey> keys;
  keys.reserve(count);
  bool packed = count <= UINT32_MAX;
  for (size_t i = 0; i < count && packed; ++i) {
    const TLumoraCssSelector& selector = *Selectors[i];
    const TSortEntry entry = i < FSortEntries.size() && FSortEntries[i].Selector == &selector
                                 ? FSortEntries[i]
                                 : SortEntryOf(selector);
    packed = entry.Fits;
    const uint64_t order = static_cast<uint32_t>(entry.Order) ^ 0x80000000u;
    keys.push_back({entry.Counters, (order << 32) | i});
    unsortedPlaces.push_back(entry.Place);
  }
  std::vector<TSortEntry>().swap(FSortEntries);
  std::vector<size_t> sortedPlaces;
  sortedPlaces.reserve(count);
  if (packed) {
    // Selectors added by Parse stand in ascending order numbers, so that
    // keeping the order of equal counters is enough, and cheaper.
    bool inOrder = true;
    for (size_t i = 1; i < keys.size() && inOrder; ++i) inOrder = keys[i - 1].Low < keys[i].Low;
    // The places are the keys' own, in the order they stand.
    if (!inOrder || !PlacesByFewCounters(
                        keys.size(), [&keys](size_t i) { return keys[i].High; }, sortedPlaces)) {
      if (inOrder)
        std::stable_sort(keys.begin(), keys.end(),
                         [](const TKey& a, const TKey& b) { return a.High < b.High; });
      else
        std::sort(keys.begin(), keys.end(), [](const TKey& a, const TKey& b) {
          return a.High != b.High ? a.High < b.High : a.Low < b.Low;
        });
      for (const TKey& key : keys) sortedPlaces.push_back(key.Low & 0xFFFFFFFFu);
    }
  } else {
    // Counters past 16 bits: field by field, as CompareSpecificity ranks them.
    for (size_t i = unsortedPlaces.size(); i < count; ++i)
      unsortedPlaces.push_back(IndexPlaceOf(*Selectors[i]));
    for (size_t i = 0; i < count; ++i) sortedPlaces.push_back(i);
    std::sort(sortedPlaces.begin(), sortedPlaces.end(), [this](size_t a, size_t b) {
      const TLumoraCssSelector& x = *Selectors[a];
      const TLumoraCssSelector& y = *Selectors[b];
      const TLumoraSpecificity& p = x.Specificity;
      const TLumoraSpecificity& q = y.Specificity;
      return std::tie(p.A, p.B, p.C, p.D, x.Order, a) < std::tie(q.A, q.B, q.C, q.D, y.Order, b);
    });
  }
  TLumoraCssSelectorList sorted;
  std::vector<TIndexPlace> places;
  sorted.reserve(count);
  places.reserve(count);
  for (size_t place : sortedPlaces) {
    sorted.push_back(std::move(Selectors[place]));
    places.push_back(unsortedPlaces[place]);
  }
  Selectors = std::move(sorted);
  if (FLinked.empty())
    FillIndex(places);
  else
    FillMergedIndex();
}

// Every linked sheet is sorted on its own and their order numbers never
// overlap this sheet's, so one sort of the keys of all the selectors puts
// them in the order matching needs.
void TLumoraStylesheet::FillMergedIndex() {
  struct TEntry {
    TSortEntry Key;
    TLumoraCssSelector* Selector;
  };
  std::vector<TEntry> entries;
  size_t total = Selectors.size();
  for (const auto& linked : FLinked)
    if (linked) total += linked->Sheet.Selectors.size();
  entries.reserve(total);
  bool fit = true;
  auto add = [&](TLumoraCssSelector* selector) {
    entries.push_back({SortEntryOf(*selector), selector});
    fit = fit && entries.back().Key.Fits;
  };
  for (const auto& selector : Selectors) add(selector.get());
  for (const auto& linked : FLinked)
    if (linked)
      for (const auto& selector : linked->Sheet.Selectors) add(selector.get());
  std::sort(entries.begin(), entries.end(), [fit](const TEntry& a, const TEntry& b) {
    if (fit && a.Key.Counters != b.Key.Counters) return a.Key.Counters < b.Key.Counters;
    if (!fit) {
      const int32_t rank = CompareSpecificity(a.Selector->Specificity, b.Selector->Specificity);
      if (rank != 0) return rank < 0;
    }
    return a.Key.Order < b.Key.Order;
  });
  std::vector<TLumoraCssSelector*> ordered;
  std::vector<TIndexPlace> places;
  ordered.reserve(total);
  places.reserve(total);
  for (const TEntry& entry : entries) {
    ordered.push_back(entry.Selector);
    places.push_back(entry.Key.Place);
  }
  FillIndex(places, &ordered);
}

size_t TLumoraStylesheet::IndexSlotOf(uint64_t key) const {
  const size_t mask = FIndexSlots.size() - 1;
  size_t slot = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 20) & mask;
  for (;;) {
    const int32_t list = FIndexSlots[slot];
    if (list < 0 || FIndexLists[static_cast<size_t>(list)].Key == key) return slot;
    slot = (slot + 1) & mask;
  }
}

template <typename PlaceOf, typename Put>
void TLumoraStylesheet::GroupByPlace(size_t count, PlaceOf placeOf, Put put) {
  ClearIndex();
  // A table at most half full, grown with the lists: a sheet of many
  // selectors may have few.
  FIndexSlots.assign(16, -1);
  // Each list's size, then its start; the unindexed selectors count as one
  // more list, kept apart.
  for (size_t i = 0; i < count; ++i) {
    const TIndexPlace place = placeOf(i);
    if (place.Kind == ikNone) {
      ++FUnindexedCount;
      continue;
    }
    const uint64_t key = IndexKey(place.Kind, place.Id);
    size_t slot = IndexSlotOf(key);
    if (FIndexSlots[slot] < 0) {
      FIndexSlots[slot] = static_cast<int32_t>(FIndexLists.size());
      FIndexLists.push_back({key, 0, 0});
      if (2 * FIndexLists.size() > FIndexSlots.size()) {
        FIndexSlots.assign(2 * FIndexSlots.size(), -1);
        for (size_t list = 0; list < FIndexLists.size(); ++list)
          FIndexSlots[IndexSlotOf(FIndexLists[list].Key)] = static_cast<int32_t>(list);
        slot = IndexSlotOf(key);
      }
    }
    ++FIndexLists[static_cast<size_t>(FIndexSlots[slot])].Count;
  }
  size_t start = FUnindexedCount;
  for (TIndexList& list : FIndexLists) {
    list.Start = static_cast<uint32_t>(start);
    start += list.Count;
    list.Count = 0;
  }
  // Counted again as each list fills from its start.
  size_t nextUnindexed = 0;
  for (size_t i = 0; i < count; ++i) {
    const TIndexPlace place = placeOf(i);
    if (place.Kind == ikNone) {
      put(i, nextUnindexed++);
      continue;
    }
    TIndexList& list =
        FIndexLists[static_cast<size_t>(FIndexSlots[IndexSlotOf(IndexKey(place.Kind, place.Id))])];
    put(i, list.Start + list.Count++);
  }
}

void TLumoraStylesheet::FillIndex(const std::vector<TIndexPlace>& places,
                                  const std::vector<TLumoraCssSelector*>* ordered) {
  const size_t count = ordered ? ordered->size() : Selectors.size();
  FIndexed.resize(count);
  GroupByPlace(
      count, [&places](size_t i) { return places[i]; },
      [&](size_t i, size_t at) { FIndexed[at] = ordered ? (*ordered)[i] : Selectors[i].get(); });
  IndexBuilt = true;
}

// The order rules apply in is that of the counters, then of the order in
// which the selectors were added. Until the first sort they stand in that
// order, so a counting sort by their counters keeps it; after, they stand
// as the index placed them, and both keys are compared. Counters that do
// not fit their 16 bits are read from the made selectors, field by field,
// as CompareSpecificity ranks them.
void TLumoraStylesheet::SortWaiting() {
  const size_t count = FWaitingSelectors.size();
  auto highOf = [this](size_t i) { return FWaitingSelectors[i].Key(); };
  auto addedAt = [this](size_t i) {
    const TLumoraWaitingSelector& waiting = FWaitingSelectors[i];
    return FWaitingRules[waiting.Rule].FirstSelector + waiting.Number;
  };
  std::vector<uint32_t> sorted;
  if (FWaitingSaturated) {
    struct TExactKey {
      int32_t B, C, D;
      uint32_t AddedAt;
      auto operator<=>(const TExactKey&) const = default;
    };
    std::vector<TExactKey> keys(count);
    for (size_t i = 0; i < count; ++i) {
      const TLumoraWaitingSelector& waiting = FWaitingSelectors[i];
      TLumoraSpecificity exact{0, waiting.Counters[0], waiting.Counters[1], waiting.Counters[2]};
      if (waiting.CountersSaturated) exact = MakeWaiting(static_cast<uint32_t>(i))->Specificity;
      keys[i] = {exact.B, exact.C, exact.D, addedAt(i)};
    }
    sorted.resize(count);
    for (size_t i = 0; i < count; ++i) sorted[i] = static_cast<uint32_t>(i);
    std::sort(sorted.begin(), sorted.end(),
              [&keys](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });
  } else if (FWaitingPlaced || !PlacesByFewCounters(count, highOf, sorted)) {
    sorted.resize(count);
    for (size_t i = 0; i < count; ++i) sorted[i] = static_cast<uint32_t>(i);
    std::sort(sorted.begin(), sorted.end(), [&](uint32_t a, uint32_t b) {
      const uint64_t x = highOf(a);
      const uint64_t y = highOf(b);
      return x != y ? x < y : addedAt(a) < addedAt(b);
    });
  }
  FWaitingPlaced = true;
  // Where each waiting selector goes, by where it stands now.
  std::vector<uint32_t> target(count);
  GroupByPlace(
      count,
      [&](size_t i) {
        const TLumoraWaitingSelector& waiting = FWaitingSelectors[sorted[i]];
        return TIndexPlace{static_cast<TIndexKind>(waiting.PlaceKind), waiting.PlaceId};
      },
      [&](size_t i, size_t at) { target[sorted[i]] = static_cast<uint32_t>(at); });
  std::vector<uint32_t>().swap(sorted);
  // Moved along each cycle of the permutation in place: a moved selector's
  // target becomes its own place, so each is moved once.
  for (size_t start = 0; start < count; ++start) {
    while (target[start] != start) {
      const uint32_t to = target[start];
      std::swap(FWaitingSelectors[start], FWaitingSelectors[to]);
      std::swap(target[start], target[to]);
    }
  }
  FIndexLists.shrink_to_fit();
  IndexBuilt = true;
}

TLumoraSelectorRefs TLumoraStylesheet::RefsAt(size_t start, size_t count) const {
  if (FWaits) return {this, start, count};
  return {FIndexed.data() + start, count};
}

void TLumoraStylesheet::ClearIndex() {
  FIndexed.clear();
  FIndexLists.clear();
  FIndexSlots.clear();
  FUnindexedCount = 0;
  IndexBuilt = false;
}

TLumoraSelectorRefs TLumoraStylesheet::FindIndexList(TIndexKind kind, int32_t id) const {
  if (!IndexBuilt) return {};
  const int32_t list = FIndexSlots[IndexSlotOf(IndexKey(kind, id))];
  if (list < 0) return {};
  const TIndexList& found = FIndexLists[static_cast<size_t>(list)];
  return RefsAt(found.Start, found.Count);
}

namespace {

bool AllListsMatch(const TLumoraMediaQueryListList& listList,
                   const TLumoraMediaFeatures& features) {
  for (const TLumoraMediaQueryListRef& list : listList.Lists)
    if (!list->Evaluate(features)) return false;
  return true;
}

}  // namespace

TLumoraSelectorRefs TLumoraStylesheet::GetTagSelectors(int32_t id) const {
  return FindIndexList(ikTag, id);
}

TLumoraSelectorRefs TLumoraStylesheet::GetClassSelectors(int32_t id) const {
  return FindIndexList(ikClass, id);
}

TLumoraSelectorRefs TLumoraStylesheet::GetIdSelectors(int32_t id) const {
  return FindIndexList(ikId, id);
}

void TLumoraStylesheet::UpdateMedia(const TLumoraMediaFeatures& features) {
  for (const auto& listList : MediaListLists) listList->Update(features);
  for (const auto& linked : FLinked)
    if (linked) linked->Sheet.UpdateMedia(features);
}

bool TLumoraStylesheet::MediaChangeMatters(const TLumoraMediaFeatures& current,
                                           const TLumoraMediaFeatures& next) const {
  for (const auto& listList : MediaListLists) {
    if (AllListsMatch(*listList, current) != AllListsMatch(*listList, next)) return true;
  }
  for (const auto& linked : FLinked)
    if (linked && linked->Sheet.MediaChangeMatters(current, next)) return true;
  return false;
}

}  // namespace lumora
