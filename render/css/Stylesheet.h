// One style sheet in the form matching needs: its selectors in a flat list,
// each pointing at its rule's declarations and at the media condition around
// it, and after sorting an index by the id, class or tag of the subject.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "render/css/CssArena.h"
#include "render/css/CssParser.h"
#include "render/css/CssSelector.h"
#include "render/css/FontFace.h"
#include "render/css/MediaQuery.h"
#include "render/css/Style.h"
#include "render/foundation/StringId.h"

namespace lumora {

class TLumoraStylesheet;

// A selector of a large sheet kept as the few numbers that place it among
// the rules and let matching turn it away; its rule is parsed again, once,
// when a selector of it may match (TLumoraStylesheet::MakeWaiting).
// Sorted, the sheet keeps them in the order of its index, so that scanning a
// list reads them one after another.
struct TLumoraWaitingSelector {
  static constexpr int StoredKeys = 2;
  int32_t SubjectTag;
  // An attribute the subject must have, or -1.
  int32_t SubjectAttribute;
  // The index list it is filed under (TIndexKind, id).
  int32_t PlaceId;
  // Ancestor filter keys (SelectorAncestorKeys).
  uint32_t Keys[StoredKeys];
  // The specificity's counters B, C and D (A is never set by selectors),
  // each held at the top of 16 bits; when one is held, CountersSaturated
  // is set, and the rule is made when added so that its selectors rank
  // exactly.
  uint16_t Counters[3];
  // Its rule, and which of the rule's selectors it is.
  uint32_t Rule;
  uint16_t Number;
  uint8_t PlaceKind;
  uint8_t KeyCount : 2;
  // SelectorReadsBeyondMatchInputs.
  uint8_t ReadsBeyondInputs : 1;
  uint8_t CountersSaturated : 1;

  uint64_t Key() const {
    return uint64_t{Counters[0]} << 32 | uint64_t{Counters[1]} << 16 | Counters[2];
  }
};
static_assert(sizeof(TLumoraWaitingSelector) == 36);

// The selectors filed under one key of the index, in sorted order: the
// selectors themselves, or the waiting selectors of a large sheet, which
// reading one by index makes.
class TLumoraSelectorRefs {
 public:
  TLumoraSelectorRefs() = default;
  TLumoraSelectorRefs(TLumoraCssSelector* const* selectors, size_t count)
      : FSelectors(selectors), FCount(count) {}
  // The waiting selectors of the sheet from start on.
  TLumoraSelectorRefs(const TLumoraStylesheet* sheet, size_t start, size_t count)
      : FSheet(sheet), FStart(start), FCount(count) {}

  size_t size() const { return FCount; }
  bool empty() const { return FCount == 0; }
  // The selector, made first when it waits.
  TLumoraCssSelector* operator[](size_t i) const;
  // Whether the list holds waiting selectors, and the one at i.
  bool Waits() const { return FSheet != nullptr; }
  inline const TLumoraWaitingSelector& WaitingAt(size_t i) const;
  // Visits each waiting selector with its place in the list, a block of
  // them at a time.
  template <typename Visit>
  void ForEachWaiting(Visit visit) const;
  // Tells lists apart: no two non-empty lists share it.
  const void* Identity() const {
    return FSheet ? static_cast<const void*>(&WaitingAt(0)) : static_cast<const void*>(FSelectors);
  }

  class TIterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = TLumoraCssSelector*;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = TLumoraCssSelector*;
    TIterator(const TLumoraSelectorRefs* refs, size_t at) : FRefs(refs), FAt(at) {}
    TLumoraCssSelector* operator*() const { return (*FRefs)[FAt]; }
    TIterator& operator++() {
      ++FAt;
      return *this;
    }
    bool operator==(const TIterator& other) const { return FAt == other.FAt; }

   private:
    const TLumoraSelectorRefs* FRefs;
    size_t FAt;
  };
  TIterator begin() const { return {this, 0}; }
  TIterator end() const { return {this, FCount}; }

 private:
  TLumoraCssSelector* const* FSelectors = nullptr;
  const TLumoraStylesheet* FSheet = nullptr;
  size_t FStart = 0;
  size_t FCount = 0;
};

// Each nested @media rule's list-list repeats the lists of every enclosing
// one, so siblings deep inside nested rules cost their depth each. Past this
// many repeated references in one sheet, further nested @media rules are
// dropped with their blocks, which keeps a hostile sheet's memory and
// evaluation time in proportion to its size.
using TLumoraMediaQueryListListRef = std::shared_ptr<TLumoraMediaQueryListList>;

// Items in blocks that never move: a list of millions grows without a
// copy of itself, and without twice its size at the moment it grows.
template <typename T>
class TLumoraChunkedList {
 public:
  static constexpr size_t ChunkSize = 512;
  size_t size() const { return FSize; }
  bool empty() const { return FSize == 0; }
  T& operator[](size_t i) { return FChunks[i / ChunkSize][i % ChunkSize]; }
  const T& operator[](size_t i) const { return FChunks[i / ChunkSize][i % ChunkSize]; }
  // The items from i on that stand one after another: up to count of them,
  // at most to the end of i's block.
  std::span<const T> Run(size_t i, size_t count) const {
    return {&(*this)[i], std::min(count, ChunkSize - i % ChunkSize)};
  }
  T& push_back(const T& item) {
    if (FSize % ChunkSize == 0) FChunks.push_back(std::make_unique<T[]>(ChunkSize));
    T& slot = (*this)[FSize++];
    slot = item;
    return slot;
  }

 private:
  std::vector<std::unique_ptr<T[]>> FChunks;
  size_t FSize = 0;
};

struct TLumoraLinkedSheet;

class TLumoraStylesheet {
  // First, so that it goes last: the selectors and declaration blocks of
  // the sheet's rules live in it.
  TLumoraCssArena FArena;

 public:
  TLumoraStylesheet() = default;
  ~TLumoraStylesheet();
  TLumoraStylesheet(const TLumoraStylesheet&) = delete;
  TLumoraStylesheet& operator=(const TLumoraStylesheet&) = delete;

  // Adds the rules of a CSS text. mediaListList is the condition of the
  // whole text (a media attribute) or null; the sheet keeps it, once
  // however many texts share it. The index is left alone: call
  // SortSelectors after the last Parse.
  void Parse(std::string_view text, const std::string& baseUrl, uint8_t quirks,
             const TLumoraMediaQueryListListRef& mediaListList, bool topLevel);
  // The same for a text made ready before and perhaps shared, which a large
  // sheet's blocks then read from without a copy of it.
  void Parse(TLumoraCssSourceRef text, const std::string& baseUrl, uint8_t quirks,
             const TLumoraMediaQueryListListRef& mediaListList, bool topLevel);
  void ParseRules(TLumoraCssTokenSpan tokens, const std::string& baseUrl, uint8_t quirks,
                  const TLumoraMediaQueryListListRef& mediaListList, bool topLevel);
  // The two below take a list-list the sheet holds already, or null.
  // True when the rule's selectors were added.
  bool ParseQualifiedRule(const TLumoraCssRawRule& rule, const std::string& baseUrl, uint8_t quirks,
                          TLumoraMediaQueryListList* mediaListList);
  void ParseMediaRule(const TLumoraCssRawRule& rule, const std::string& baseUrl, uint8_t quirks,
                      TLumoraMediaQueryListList* enclosing);
  void AddSelector(std::unique_ptr<TLumoraCssSelector> selector);
  // Places a linked sheet, parsed once and shared by every link to it, after
  // what this sheet holds so far, without copying its rules; its @font-face
  // entries are copied to FontFaceTarget. A sheet placed again moves to the
  // later place: the earlier copy of the same rules under the same
  // condition could never win over the later one. Placing renumbers the
  // linked sheet's order numbers, so it stands in one sheet at a time.
  void AddLinkedSheet(const std::shared_ptr<TLumoraLinkedSheet>& linked);

  // Ascending specificity, then source order; then builds the index, in
  // which the selectors of linked sheets stand among the sheet's own.
  void SortSelectors();
  // Whether any selector stands in the sheet, its own or a linked sheet's.
  bool HasSelectors() const;
  void ClearIndex();
  // Empty without an index or without a list for the id.
  TLumoraSelectorRefs GetTagSelectors(int32_t id) const;
  TLumoraSelectorRefs GetClassSelectors(int32_t id) const;
  TLumoraSelectorRefs GetIdSelectors(int32_t id) const;
  TLumoraSelectorRefs GetUnindexedSelectors() const {
    return IndexBuilt ? RefsAt(0, FUnindexedCount) : TLumoraSelectorRefs();
  }

  void UpdateMedia(const TLumoraMediaFeatures& features);
  // Whether some media condition of the sheet matches differently under next.
  bool MediaChangeMatters(const TLumoraMediaFeatures& current,
                          const TLumoraMediaFeatures& next) const;

  TLumoraCssSelectorList Selectors;
  std::vector<std::unique_ptr<TLumoraStyle>> Styles;
  // Every list-list a selector of the sheet refers to, and every list those
  // hold.
  std::vector<TLumoraMediaQueryListListRef> MediaListLists;
  std::vector<TLumoraMediaQueryListRef> MediaLists;
  int32_t NextOrder = 0;
  bool IndexBuilt = false;
  // Whether Parse leaves the declarations of rule blocks to be read when a
  // block is first read, keeping the text they stand in meanwhile.
  bool DeferBlocks = true;
  // Owned elsewhere; while set, @font-face rules append their entries.
  TLumoraFontFaceEntryList* FontFaceTarget = nullptr;
  // A text of at least this many bytes parsed into a sheet that holds no
  // selector yet leaves its rules' selectors waiting (TLumoraWaitingSelector):
  // a huge sheet then keeps a few bytes per byte of text, and only the rules
  // that may match an element are ever parsed whole. Needs DeferBlocks.
  size_t WaitingSelectorsFrom = SIZE_MAX;
  // Whether the sheet's selectors wait; its index lists then hold waiting
  // selectors, and Selectors stays empty.
  bool Waits() const { return FWaits; }
  size_t WaitingCount() const { return FWaitingSelectors.size(); }
  const TLumoraWaitingSelector& Waiting(uint32_t at) const { return FWaitingSelectors[at]; }
  // Waiting selectors from at on that stand one after another in memory.
  std::span<const TLumoraWaitingSelector> WaitingRun(size_t at, size_t count) const {
    return FWaitingSelectors.Run(at, count);
  }
  // The waiting selector as a selector: its rule's selectors are parsed on
  // the first call for any of them and kept with the sheet.
  TLumoraCssSelector* MakeWaiting(uint32_t at) const;
  // How many waiting rules have been made so far.
  size_t MadeRuleCount() const { return FMadeRules.size(); }
  // How many made rules read otherwise than when they were added; their
  // selectors match nothing. Never expected: the sheet's text is the same.
  size_t RulesReadOtherwise() const { return FRulesReadOtherwise; }
  // What a waiting selector keeps of the selector, but for its rule and
  // number.
  static TLumoraWaitingSelector WaitingRecordOf(const TLumoraCssSelector& selector);
  // Placed linked sheets that stand in no index of this sheet (those whose
  // selectors wait, and any a waiting sheet links): matching visits their
  // lists besides its own.
  const std::vector<const TLumoraStylesheet*>& SheetsBesideIndex() const { return FBesideIndex; }

 private:
  void AdoptMediaListList(const TLumoraMediaQueryListListRef& mediaListList);
  void ParseFrom(TLumoraCssRuleReader& reader, const std::string& baseUrl, uint8_t quirks,
                 const TLumoraMediaQueryListListRef& mediaListList);
  // The rules of a block's folded component values, read in place.
  void ParseBlockRules(const TLumoraCssToken& block, const std::string& baseUrl, uint8_t quirks,
                       TLumoraMediaQueryListList* mediaListList, int depth);
  // The rules of folded component values, read in place; at the top level
  // "<!--" and "-->" between rules are skipped.
  void ParseFoldedRules(TLumoraCssTokenSpan values, const std::string& baseUrl, uint8_t quirks,
                        TLumoraMediaQueryListList* mediaListList, bool topLevel, int depth);
  void ParseRule(bool isAtRule, std::string_view name, TLumoraCssTokenSpan prelude,
                 const TLumoraCssToken* block, const std::string& baseUrl, uint8_t quirks,
                 TLumoraMediaQueryListList* mediaListList, int depth);
  bool AddStyleRule(TLumoraCssTokenSpan prelude, const TLumoraCssToken* block,
                    const std::string& baseUrl, uint8_t quirks,
                    TLumoraMediaQueryListList* mediaListList);
  void AddMediaRule(TLumoraCssTokenSpan prelude, const TLumoraCssToken* block,
                    const std::string& baseUrl, uint8_t quirks,
                    TLumoraMediaQueryListList* enclosing, int depth);

  // The index list a selector is filed under: its subject's first id, else
  // its first class, else its tag, else none.
  enum TIndexKind : uint8_t { ikId, ikClass, ikTag, ikNone };
  struct TIndexPlace {
    TIndexKind Kind;
    int32_t Id;
  };
  static TIndexPlace IndexPlaceOf(const TLumoraCssSelector& selector);
  // What sorting needs of a selector, taken when it is added and so still in
  // the cache: read from the selector at sorting time, a large sheet's
  // selectors would each cost a miss.
  struct TSortEntry {
    const TLumoraCssSelector* Selector;
    // The four specificity counters of 16 bits each, when all fit.
    uint64_t Counters;
    int32_t Order;
    bool Fits;
    TIndexPlace Place;
  };
  static TSortEntry SortEntryOf(const TLumoraCssSelector& selector);
  // A selector's sort key: its packed counters, then its order number
  // (made unsigned with its order kept) and its place.
  struct TKey {
    uint64_t High;
    uint64_t Low;
  };
  // The places of count entries, which already ascend in order number as
  // they stand, in the order of their counters (highOf); false, with
  // nothing written, when they hold too many distinct counters.
  template <typename HighOf, typename Place>
  static bool PlacesByFewCounters(size_t count, HighOf highOf, std::vector<Place>& places);
  // Kept while the selector at its place is still the one it was taken
  // from; cleared by sorting.
  void NoteSortEntry(size_t at);
  std::vector<TSortEntry> FSortEntries;
  // Fills the index from each selector's place, one per selector in order:
  // the selectors are ordered's when given, else Selectors.
  void FillIndex(const std::vector<TIndexPlace>& places,
                 const std::vector<TLumoraCssSelector*>* ordered = nullptr);
  // Groups count entries by their places (placeOf(entry)): the unindexed
  // first, then each list, calling put(entry, position) for each, in two
  // passes that keep nothing per entry.
  template <typename PlaceOf, typename Put>
  void GroupByPlace(size_t count, PlaceOf placeOf, Put put);
  TLumoraSelectorRefs FindIndexList(TIndexKind kind, int32_t id) const;
  // The run of the index from start: selectors, or waiting selectors.
  TLumoraSelectorRefs RefsAt(size_t start, size_t count) const;

  // The index: every selector with a place, grouped by place in sorted
  // order, so that each list is a part of one array; a table of lists;
  // and an open-addressed table of their positions, -1 where none is.
  struct TIndexList {
    uint64_t Key;
    uint32_t Start;
    uint32_t Count;
  };
  size_t FUnindexedCount = 0;
  static uint64_t IndexKey(TIndexKind kind, int32_t id) {
    return (static_cast<uint64_t>(kind) << 32) | static_cast<uint32_t>(id);
  }
  size_t IndexSlotOf(uint64_t key) const;
  std::vector<TLumoraCssSelector*> FIndexed;
  std::vector<TIndexList> FIndexLists;
  std::vector<int32_t> FIndexSlots;

  // The linked sheets in their places; one moved to a later place leaves a
  // null entry behind.
  std::vector<std::shared_ptr<TLumoraLinkedSheet>> FLinked;
  std::unordered_map<const TLumoraLinkedSheet*, size_t> FLinkedPlaces;
  void FillMergedIndex();

  // Selectors and blocks that hold memory outside the arena, and so are
  // destroyed one by one; when there are none, nothing of them is read.
  mutable size_t FSelectorsOutsideArena = 0;
  size_t FStylesOutsideArena = 0;

  // While Parse reads a text whose blocks may wait: its reader, which knows
  // where they stand, and what they need to be read later.
  TLumoraCssRuleReader* FReader = nullptr;
  TLumoraDeferredDeclarations* FDeferredSource = nullptr;
  size_t FDeferredInSource = 0;
  std::vector<std::unique_ptr<TLumoraDeferredDeclarations>> FDeferredSources;
  // Whether the block was left to be read when first read.
  bool DeferBlock(TLumoraStyle& style, const TLumoraCssToken& block);

  // A rule of a waiting sheet: where its prelude and block stand in its
  // source's text, how many selectors it has and what applies around it.
  struct TWaitingRule {
    // Its selectors stand in FWaitingSelectors from here, in order.
    uint32_t FirstSelector;
    int32_t PreludeStart;
    // Where the declarations stand, between the braces.
    int32_t BlockStart;
    int32_t BlockEnd;
    // MediaListLists[MediaList - 1], or none for 0.
    uint32_t MediaList;
    uint16_t SelectorCount;
    // FWaitingSources[Source]; NoSource for a rule made when added.
    uint16_t Source;
    // At most kDeepestDeferredBlock.
    uint8_t Level;
    bool NamesCounters;
  };
  static constexpr uint16_t NoSource = UINT16_MAX;
  bool FWaits = false;
  // The order number of the first waiting selector added: the rest follow
  // in the order they were added.
  int32_t FWaitingOrderBase = 0;
  // Whether a sort has placed the waiting selectors in the index's order.
  bool FWaitingPlaced = false;
  // Whether some waiting selector's counters do not fit theirs.
  bool FWaitingSaturated = false;
  mutable size_t FRulesReadOtherwise = 0;
  mutable TLumoraChunkedList<TLumoraWaitingSelector> FWaitingSelectors;
  mutable TLumoraChunkedList<TWaitingRule> FWaitingRules;
  std::vector<TLumoraDeferredDeclarations*> FWaitingSources;
  uint8_t FWaitingQuirks = 0;
  // Where the selectors of each rule made so far stand in FMadeSlots, by
  // rule, and what owns them.
  mutable std::unordered_map<uint32_t, uint32_t> FMadeRules;
  mutable std::vector<TLumoraCssSelector*> FMadeSlots;
  mutable TLumoraCssSelectorList FMadeSelectors;
  mutable std::vector<std::unique_ptr<TLumoraStyle>> FMadeStyles;
  std::vector<const TLumoraStylesheet*> FBesideIndex;
  bool AddWaitingRule(TLumoraCssTokenSpan prelude, const TLumoraCssToken* block,
                      const std::string& baseUrl, uint8_t quirks,
                      TLumoraMediaQueryListList* mediaListList);
  // Adds the rule's selectors, parsed in the arena, as waiting selectors
  // that are made already: what cannot wait does not.
  bool AddMadeRule(TLumoraCssTokenSpan prelude, const TLumoraCssToken* block,
                   const std::string& baseUrl, uint8_t quirks,
                   TLumoraMediaQueryListList* mediaListList);
  void AddWaitingSelector(const TLumoraCssSelector& selector, uint32_t rule, uint16_t number);
  // Keeps a rule's made selectors, giving them its block, media list and
  // order numbers; where they stand in FMadeSlots.
  uint32_t KeepMadeSelectors(uint32_t rule, std::span<std::unique_ptr<TLumoraCssSelector>> made,
                             TLumoraStyle* style) const;
  // Where the rule's selectors stand in FMadeSlots, made first if need be.
  uint32_t MakeRule(uint32_t rule) const;
  uint32_t MediaListNumber(const TLumoraMediaQueryListList* mediaListList);
  TLumoraMediaQueryListList* MediaListOfNumber(uint32_t number) const {
    return number == 0 ? nullptr : MediaListLists[number - 1].get();
  }
  std::unordered_map<const TLumoraMediaQueryListList*, uint32_t> FMediaListNumbers;
  void SortWaiting();
  // Frees the selectors a list holds outside the arena.
  void ReleaseSelectors(TLumoraCssSelectorList& selectors, bool outsideArena);

  // Enclosing lists repeated so far by nested @media rules.
  size_t FRepeatedMediaLists = 0;
  // The list of a media rule's prelude, parsed once for each distinct one.
  TLumoraMediaQueryListRef MediaListOf(TLumoraCssTokenSpan prelude);
  // Looked up by a view of the key being built.
  struct TMediaKeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>()(key); }
  };
  std::unordered_map<std::string, TLumoraMediaQueryListRef, TMediaKeyHash, std::equal_to<>>
      FMediaListsByPrelude;
  // The list-list of each enclosing list-list and list met so far.
  std::map<std::pair<const void*, const void*>, TLumoraMediaQueryListList*> FListListsByPlace;
  std::string FMediaKey;
};

// A style sheet parsed once and shared: a linked sheet by every link to it
// (TLumoraStylesheet::AddLinkedSheet), the built-in master sheet by the
// documents of a container.
struct TLumoraLinkedSheet {
  // First, so it ends last: the words of the sheet's selectors keep their
  // ids for as long as the sheet, whichever document read it first.
  TLumoraStringIdScope Words;
  // Sorted; its selectors carry the media condition of the link.
  TLumoraStylesheet Sheet;
  // URLs inside the sheet resolve against it.
  std::string BaseUrl;
  TLumoraFontFaceEntryList FontFaces;
  // What the selectors' order numbers count from in their current place.
  int32_t OrderBase = 0;
};

template <typename Visit>
void TLumoraSelectorRefs::ForEachWaiting(Visit visit) const {
  for (size_t i = 0; i < FCount;) {
    const std::span<const TLumoraWaitingSelector> run = FSheet->WaitingRun(FStart + i, FCount - i);
    for (const TLumoraWaitingSelector& waiting : run) visit(waiting, i++);
  }
}

// Read for every row of a scanned list: inline.
inline const TLumoraWaitingSelector& TLumoraSelectorRefs::WaitingAt(size_t i) const {
  return FSheet->Waiting(static_cast<uint32_t>(FStart + i));
}

// A linked sheet this large leaves its selectors waiting: most of a large
// sheet's rules never match, and a waiting selector keeps a few bytes.
inline constexpr size_t kWaitingSelectorsFromBytes = size_t{256} << 10;

// Parses and sorts a linked sheet's text under the link's media attribute
// (empty for all media); the sheet may keep the text, shared. Its selectors
// wait when the text has at least waitingFrom bytes.
std::shared_ptr<TLumoraLinkedSheet> ParseLinkedSheet(
    TLumoraCssSourceRef text, const std::string& baseUrl, std::string_view media, uint8_t quirks,
    size_t waitingFrom = kWaitingSelectorsFromBytes);

}  // namespace lumora
