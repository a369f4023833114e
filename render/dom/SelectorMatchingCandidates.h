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

// Those filed under the tag, each class, the id and none, ascending by
// specificity, then by source order.
void CollectCandidates(const TLumoraStylesheet& sheet, int32_t tagId, int32_t idId,
                       const std::vector<int32_t>& classIds,
                       std::vector<TLumoraCssSelector*>& candidates);

// Candidate lists by sheet, tag, id and classes, keys compared exactly. The
// sheets must not change while the lists are kept: a styling walk keeps
// them and empties the cache when it begins and ends.
class TLumoraCandidateCache {
 public:
  // The list for the element's tag, id and classes, made when missing;
  // valid until the next Get or Clear.
  std::span<const TLumoraCandidate> Get(const TLumoraStylesheet& sheet,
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
    const TLumoraStylesheet* Sheet;
    int32_t TagId;
    int32_t IdId;
    uint32_t ClassesAt;
    uint32_t ClassCount;
    uint32_t CandidatesAt;
    uint32_t CandidateCount;
    size_t Hash;
  };

  bool SameKey(const TEntry& entry, const TLumoraStylesheet& sheet, int32_t tagId, int32_t idId,
               const std::vector<int32_t>& classIds) const;
  void Rehash(size_t slotCount);
  void Place(size_t index);
  // Empties the lists, keeping their storage.
  void ForgetLists();

  std::vector<TEntry> FEntries;
  // Open addressing: an entry's index plus one, 0 for a free slot.
  std::vector<uint32_t> FSlots;
  std::vector<int32_t> FClassIds;
  std::vector<TLumoraCandidate> FCandidates;
  std::vector<TLumoraCssSelector*> FScratch;
  // The last list too long to keep.
  std::vector<TLumoraCandidate> FLong;
  int FUsers = 0;
};

}  // namespace lumora
