// The computed styles one styling walk keeps for elements with equal inputs
// to take over. An entry names the element it was computed for, which stands
// for its key and lives through the walk: a look-up compares the asking
// element's inputs with that element's, never trusting the hash alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/css/ComputedStyle.h"
#include "render/css/SharedStyle.h"

namespace lumora {

class TLumoraHtmlTag;

class TLumoraStyleCache {
 public:
  // The style of an entry under the hash whose element and parent's style
  // same accepts, or null. A look-up compares at most a few entries: a page may give
  // thousands of unequal elements one hash, and a miss only costs a
  // computation.
  template <class TSame>
  const TLumoraRef<TLumoraCssProperties>* Find(uint64_t hash, TSame same) const {
    if (FEntries.empty()) return nullptr;
    const size_t mask = FSlots.size() - 1;
    size_t at = hash & mask;
    for (size_t probes = 0; probes < kMaxProbes; ++probes, at = (at + 1) & mask) {
      const uint32_t slot = FSlots[at];
      if (slot == 0) return nullptr;
      const TEntry& entry = FEntries[slot - 1];
      if (entry.Hash == hash && same(*entry.Element, entry.ParentCss.get())) return &entry.Css;
    }
    return nullptr;
  }
  // Keeps the element's style, with the parent's style it was computed
  // under (held so that its address, which the inputs compare, is not
  // reused). Past kMaxStyleCacheEntries entries or kMaxStyleCacheBytes the
  // cache starts afresh.
  void Add(uint64_t hash, const TLumoraHtmlTag& element,
           const TLumoraRef<TLumoraCssProperties>& parentCss,
           const TLumoraRef<TLumoraCssProperties>& css);
  size_t Size() const { return FEntries.size(); }

 private:
  static constexpr size_t kMaxProbes = 16;
  struct TEntry {
    uint64_t Hash;
    const TLumoraHtmlTag* Element;
    TLumoraRef<TLumoraCssProperties> ParentCss;
    TLumoraRef<TLumoraCssProperties> Css;
  };
  void Clear();
  void Place(uint32_t entry);

  std::vector<TEntry> FEntries;
  // Open addressing, a power of two long and at most half full: an entry's
  // index plus one, 0 for an empty slot.
  std::vector<uint32_t> FSlots;
  size_t FBytes = 0;
};

}  // namespace lumora
