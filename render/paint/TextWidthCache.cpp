/*
 * Keeps measured widths in a list ordered by last use, with a hash index from font and text to
 * list node. A hit in Find moves its node to the front, and Add evicts from the back until the new
 * entry fits the budget. Single removals go through Erase, which keeps list, index and byte count
 * in step.
 */
#include "render/paint/TextWidthCache.h"

#include <functional>
#include <iterator>

namespace lumora {

size_t TLumoraTextWidthCache::TKeyHash::operator()(const TKey& key) const {
  return std::hash<std::string_view>()(key.Text) ^ (key.Font * 0x9E3779B97F4A7C15ull);
}

bool TLumoraTextWidthCache::Find(uint64_t font, std::string_view text, float& width) {
  auto found = Index.find(TKey{font, text});
  if (found == Index.end()) return false;
  Entries.splice(Entries.begin(), Entries, found->second);
  width = found->second->Width;
  return true;
}

void TLumoraTextWidthCache::Add(uint64_t font, std::string_view text, float width) {
  const size_t cost = Cost(text);
  // Past this check the eviction loop must end: an empty list leaves room for the text.
  if (cost > Budget) return;
  if (auto found = Index.find(TKey{font, text}); found != Index.end()) Erase(found->second);
  while (UsedBytes + cost > Budget) Erase(std::prev(Entries.end()));
  Entries.push_front(TEntry{font, std::string(text), width});
  Index.emplace(TKey{font, Entries.front().Text}, Entries.begin());
  UsedBytes += cost;
}

void TLumoraTextWidthCache::Erase(TEntries::iterator entry) {
  // The key views the node's text, so it leaves the index before the node is freed.
  Index.erase(TKey{entry->Font, entry->Text});
  UsedBytes -= Cost(entry->Text);
  Entries.erase(entry);
}

void TLumoraTextWidthCache::ForgetFont(uint64_t font) {
  for (auto entry = Entries.begin(); entry != Entries.end();) {
    auto next = std::next(entry);
    if (entry->Font == font) Erase(entry);
    entry = next;
  }
}

void TLumoraTextWidthCache::Clear() {
  Index.clear();
  Entries.clear();
  UsedBytes = 0;
}

}  // namespace lumora
