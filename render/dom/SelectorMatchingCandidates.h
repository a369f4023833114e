// The rules of an indexed sheet that may match an element, merged from the
// index and ordered as they apply. The list depends only on the sheet and
// the element's tag, id and classes, so a styling walk makes it once for
// each such kind of element and reuses it for every element of that kind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace lumora {

class TLumoraCssSelector;
class TLumoraHtmlTag;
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

// Those filed under the tag, each class, the id and none, ascending by
// specificity, then by source order.
void CollectCandidates(const TLumoraStylesheet& sheet, int32_t tagId, int32_t idId,
                       const std::vector<int32_t>& classIds,
                       std::vector<TLumoraCssSelector*>& candidates);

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
  TLumoraCandidateLists Get(std::span<TLumoraStylesheet* const> sheets,
                            const TLumoraHtmlTag& element);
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

  bool SameKey(const TEntry& entry, std::span<TLumoraStylesheet* const> sheets, int32_t tagId,
               int32_t idId, const std::vector<int32_t>& classIds) const;
  // The lists made afresh into FLong and FLongLists, kept nowhere else.
  TLumoraCandidateLists MakeUnkept(std::span<TLumoraStylesheet* const> sheets,
                                   const TLumoraHtmlTag& element, bool idInKey);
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
  // The last lists too long to keep.
  std::vector<TLumoraCandidate> FLong;
  std::vector<TLumoraCandidateListAt> FLongLists;
  int FUsers = 0;
};

}  // namespace lumora
