// The rules of an indexed sheet that may match an element, merged from the
// index and ordered as they apply. The list depends only on the sheet and
// the element's tag, id and classes, so a styling walk makes it once for
// each such kind of element and reuses it for every element of that kind.
//
// Each list of the index is in the order rules apply already, so an
// element's list is a merge of its few index lists, never a sort. Long
// lists are not kept: the walk scans them for each element through a table
// made once per index list, whose rows turn away the rules whose subject
// names another tag or whose ancestors' names the ancestor filter lacks
// without reading the rule itself.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "render/dom/AncestorFilter.h"

namespace lumora {

class TLumoraCssSelector;
class TLumoraHtmlTag;
class TLumoraMatchState;
class TLumoraSelectorRefs;
class TLumoraStylesheet;

// What applying a rule needs to know of it besides whether it matches.
enum : uint8_t {
  // It names an id or a state (SelectorReadsStateOrId).
  cfReadsStateOrId = 1,
  // Its block sets counter-reset or counter-increment.
  cfCounterProperties = 2,
  // It has a block, no media query and sets no counter: matched by the
  // element itself, applying it records it as used and nothing more until
  // the element's block is built.
  cfRecordOnly = 4,
  // Its outcome may differ between elements whose matching inputs are
  // equal (SelectorReadsBeyondMatchInputs).
  cfReadsBeyondInputs = 8,
};

struct TLumoraCandidate {
  TLumoraCssSelector* Selector;
  uint8_t Flags;
  // The match flags when every element of the list's kind gets the same
  // (MatchByKeyOnly), else -1; with AttributeId not -1, only when the
  // compound's selectors of that attribute pass as well.
  int32_t Known;
  int32_t AttributeId;
};

uint8_t CandidateFlags(const TLumoraCssSelector& selector);

// Whether one of the sheets files rules under the id: an id none files adds
// nothing to an element's candidates.
bool IdFiledIn(std::span<TLumoraStylesheet* const> sheets, int32_t idId);

// Whether a applies before b: ascending by specificity, then by source
// order (unique within a sheet and the sheets it links).
bool AppliesBefore(const TLumoraCssSelector& a, const TLumoraCssSelector& b);

// Those filed under the tag, each class, the id and none, ascending by
// specificity, then by source order, in place of what candidates held.
void CollectCandidates(const TLumoraStylesheet& sheet, int32_t tagId, int32_t idId,
                       const std::vector<int32_t>& classIds,
                       std::vector<TLumoraCssSelector*>& candidates);
// The same for an element matched outside a styling walk: waiting selectors
// of large sheets that it cannot match are left out, unmade.
void CollectCandidatesFor(const TLumoraStylesheet& sheet, const TLumoraHtmlTag& element,
                          std::vector<TLumoraCssSelector*>& candidates);

// Merges runs of items that each ascend by before (ends: where each run
// ends, the last at the size) into one ascending run; of equal items the
// earlier run's goes first, as a stable sort would place them. Each pass
// halves the runs: a few runs of n items cost n per pass.
template <typename T, typename Before>
void MergeRuns(std::vector<T>& items, std::vector<size_t>& ends, std::vector<T>& scratch,
               Before before) {
  while (ends.size() > 1) {
    scratch.resize(items.size());
    size_t from = 0;
    size_t kept = 0;
    for (size_t i = 0; i < ends.size(); i += 2) {
      const size_t middle = ends[i];
      const size_t end = i + 1 < ends.size() ? ends[i + 1] : middle;
      std::merge(items.begin() + from, items.begin() + middle, items.begin() + middle,
                 items.begin() + end, scratch.begin() + from, before);
      ends[kept++] = end;
      from = end;
    }
    ends.resize(kept);
    items.swap(scratch);
  }
}

// Where one sheet's list lies in the cache's store of candidates.
struct TLumoraCandidateListAt {
  uint32_t At;
  uint32_t Count;
};

// One element's candidate lists, one for each sheet asked for, in that
// order; valid until the cache's next Get or Clear.
class TLumoraCandidateLists {
 public:
  TLumoraCandidateLists(const TLumoraCandidate* candidates, const TLumoraCandidateListAt* lists,
                        size_t count, bool sameForEqualInputs)
      : FCandidates(candidates),
        FLists(lists),
        FCount(count),
        FSameForEqualInputs(sameForEqualInputs) {}
  size_t size() const { return FCount; }
  // Whether every element with equal matching inputs gets these lists and
  // the same outcome of each candidate: none reads beyond the inputs, and
  // no id is part of the key.
  bool SameForEqualInputs() const { return FSameForEqualInputs; }
  std::span<const TLumoraCandidate> operator[](size_t sheet) const {
    return {FCandidates + FLists[sheet].At, FLists[sheet].Count};
  }

 private:
  const TLumoraCandidate* FCandidates;
  const TLumoraCandidateListAt* FLists;
  size_t FCount;
  bool FSameForEqualInputs;
};

// Candidate lists by sheets, tag, id and classes, keys compared exactly. The
// sheets must not change while the lists are kept: a styling walk keeps
// them and empties the cache when it begins and ends.
class TLumoraCandidateCache {
 public:
  // The lists of each of the sheets for the element's tag, id and classes,
  // made when missing: one look-up for all the sheets an element matches.
  // Lists longer than ScannedPast together are not kept but scanned for
  // the element: they hold only the rules whose subject may name its tag
  // and, with the matching state given, that pass the ancestor filter
  // matching consults for the element.
  static constexpr size_t ScannedPast = 128;
  TLumoraCandidateLists Get(std::span<TLumoraStylesheet* const> sheets,
                            const TLumoraHtmlTag& element, TLumoraMatchState* state = nullptr);
  // Forgets every list and gives the memory back.
  void Clear();

  // Held while a returned list is being read: a nested request must then
  // make its own list, as a Get could move the one being read.
  class TUse {
   public:
    explicit TUse(TLumoraCandidateCache& cache) : FCache(cache) { ++FCache.FUsers; }
    ~TUse() { --FCache.FUsers; }
    TUse(const TUse&) = delete;
    TUse& operator=(const TUse&) = delete;

   private:
    TLumoraCandidateCache& FCache;
  };
  bool InUse() const { return FUsers > 0; }

 private:
  struct TEntry {
    int32_t TagId;
    int32_t IdId;
    uint32_t SheetsAt;
    uint32_t SheetCount;
    uint32_t ClassesAt;
    uint32_t ClassCount;
    // SheetCount lists from here in FLists.
    uint32_t ListsAt;
    size_t Hash;
    bool SameForEqualInputs;
  };

  // A row of an index list's table: what turns a rule away before the rule
  // itself is read.
  struct TScannedRule {
    TLumoraCssSelector* Selector;
    int32_t SubjectTag;
    uint8_t Flags;
    uint8_t KeyCount;
    uint32_t Keys[TLumoraAncestorFilter::StoredKeys];
  };
  struct TScanTable {
    uint32_t At;
    uint32_t Count;
    bool ReadsBeyondInputs;
  };

  bool SameKey(const TEntry& entry, std::span<TLumoraStylesheet* const> sheets, int32_t tagId,
               int32_t idId, const std::vector<int32_t>& classIds) const;
  // The lists made afresh into FLong and FLongLists, kept nowhere else.
  TLumoraCandidateLists MakeUnkept(std::span<TLumoraStylesheet* const> sheets,
                                   const TLumoraHtmlTag& element, bool idInKey);
  // The lists cut to the rules that may match, made into FLong and
  // FLongLists.
  TLumoraCandidateLists MakeScanned(std::span<TLumoraStylesheet* const> sheets,
                                    const TLumoraHtmlTag& element, bool idInKey,
                                    const TLumoraAncestorFilter* ancestors);
  // Adds to FSheetScan the waiting selectors of the list that the element
  // may match, turned away by what the sheet keeps of them.
  void ScanWaiting(const TLumoraSelectorRefs& list, const TLumoraHtmlTag& element,
                   const TLumoraAncestorFilter* ancestors);
  // The table of an index list, made on its first use in the walk; a list
  // of waiting selectors gets none of its rows, only its summary.
  const TScanTable& ScanTableOf(const TLumoraSelectorRefs& list);
  void Rehash(size_t slotCount);
  void Place(size_t index);
  // Empties the lists, keeping their storage.
  void ForgetLists();

  std::vector<TEntry> FEntries;
  // Open addressing: an entry's index plus one, 0 for a free slot.
  std::vector<uint32_t> FSlots;
  std::vector<const TLumoraStylesheet*> FSheets;
  std::vector<int32_t> FClassIds;
  std::vector<TLumoraCandidateListAt> FLists;
  std::vector<TLumoraCandidate> FCandidates;
  std::vector<TLumoraCssSelector*> FScratch;
  std::vector<TLumoraCssSelector*> FMergeScratch;
  std::vector<size_t> FRunEnds;
  // The tables of the index lists scanned in this walk, by where the list
  // starts (lists scanned are never empty, so no two share a start).
  std::unordered_map<const void*, TScanTable> FScanTables;
  std::vector<TScannedRule> FScannedRules;
  std::vector<TLumoraCandidate> FSheetScan;
  std::vector<TLumoraCandidate> FScanScratch;
  // The last lists too long to keep.
  std::vector<TLumoraCandidate> FLong;
  std::vector<TLumoraCandidateListAt> FLongLists;
  int FUsers = 0;
};

}  // namespace lumora
