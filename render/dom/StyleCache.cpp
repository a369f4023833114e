/*
 * Appends computed styles to an entry list and indexes them in a linear-probing hash table, which
 * is rebuilt at double size when over half full and emptied whole at a limit.
 */
#include "render/dom/StyleCache.h"

#include <algorithm>

#include "render/foundation/Limits.h"

namespace lumora {

namespace {

constexpr size_t kFirstSlots = 64;
// Bytes one entry may keep alive: its style (the parent's is alive anyway)
// and its share of the table.
constexpr size_t kEntryCost = sizeof(TLumoraCssProperties) + 64;

}  // namespace

void TLumoraStyleCache::Place(uint32_t entry) {
  const size_t mask = FSlots.size() - 1;
  // The free slot this loop needs to end is guaranteed by Add, which grows the table before
  // placing.
  size_t at = FEntries[entry].Hash & mask;
  while (FSlots[at] != 0) at = (at + 1) & mask;
  FSlots[at] = entry + 1;
}

void TLumoraStyleCache::Add(uint64_t hash, const TLumoraHtmlTag& element,
                            const TLumoraRef<TLumoraCssProperties>& parentCss,
                            const TLumoraRef<TLumoraCssProperties>& css) {
  if (FEntries.size() >= kMaxStyleCacheEntries || FBytes + kEntryCost > kMaxStyleCacheBytes)
    Clear();
  FEntries.push_back(TEntry{hash, &element, parentCss, css});
  FBytes += kEntryCost;
  // The new entry is already counted: 32 entries fit 64 slots, the 33rd forces 128. The first Add
  // finds no slots and also falls through.
  if (FEntries.size() * 2 <= FSlots.size()) {
    Place(static_cast<uint32_t>(FEntries.size() - 1));
    return;
  }
  // Doubling changes the mask, so old positions are void and every entry is placed again.
  FSlots.assign(std::max(kFirstSlots, FSlots.size() * 2), 0);
  for (uint32_t entry = 0; entry < FEntries.size(); ++entry) Place(entry);
}

void TLumoraStyleCache::Clear() {
  FEntries.clear();
  // The table keeps its length, so refilling needs no regrowth.
  std::fill(FSlots.begin(), FSlots.end(), 0);
  FBytes = 0;
}

}  // namespace lumora
