/*
 * Finds the nearest earlier sibling holding a counter by turning children into indices and
 * keeping, per counter, an ascending list of holder indices over the scanned front of the list.
 * HolderBefore lengthens that front on demand, and HolderAdded patches it when a child already
 * scanned gains the counter. Both rely on FindIndex, which re-indexes when the child list no
 * longer fits.
 */
#include "render/dom/CounterScopes.h"

#include <algorithm>

#include "render/dom/Element.h"

namespace lumora {

namespace {

bool Holds(const TLumoraElement* element, int32_t counterId) {
  const TLumoraCounterMap* counters = element->GetCounters();
  return counters && counters->count(counterId) != 0;
}

}  // namespace

void TLumoraCounterScopes::Reindex(const TLumoraElementList& children) {
  IndexOf.clear();
  // Scans store positions, which mean nothing once the children are renumbered.
  ById.clear();
  IndexOf.reserve(children.size());
  for (size_t i = 0; i < children.size(); ++i) IndexOf[children[i]] = i;
  IndexedCount = children.size();
}

bool TLumoraCounterScopes::FindIndex(const TLumoraElementList& children,
                                     const TLumoraElement* child, size_t& index) {
  // The owner drops this record when its children change; the checks keep a
  // stale index from ever naming the wrong sibling all the same.
  auto valid = [&] {
    // Equal counts also keep the stored index in range for children below.
    if (IndexedCount != children.size()) return false;
    auto found = IndexOf.find(child);
    if (found == IndexOf.end() || children[found->second] != child) return false;
    index = found->second;
    return true;
  };
  if (valid()) return true;
  Reindex(children);
  return valid();
}

TLumoraElement* TLumoraCounterScopes::HolderBefore(const TLumoraElementList& children,
                                                   const TLumoraElement* child, int32_t counterId) {
  size_t index;
  if (!FindIndex(children, child, index)) return nullptr;
  // Taken only after FindIndex, since a re-index empties ById and would leave the reference
  // dangling.
  TScan& scan = ById[counterId];
  for (; scan.Scanned < index; ++scan.Scanned) {
    const TLumoraElement* sibling = children[scan.Scanned];
    if (!sibling->IsGenerated() && Holds(sibling, counterId)) scan.Holders.push_back(scan.Scanned);
  }
  // An earlier call may have scanned past index, hence the search: with holders 1 and 4, child 4
  // gets children[1] and child 1 gets null.
  auto after = std::lower_bound(scan.Holders.begin(), scan.Holders.end(), index);
  return after == scan.Holders.begin() ? nullptr : children[*(after - 1)];
}

void TLumoraCounterScopes::HolderAdded(const TLumoraElementList& children,
                                       const TLumoraElement* child, int32_t counterId) {
  auto scan = ById.find(counterId);
  if (scan == ById.end() || child->IsGenerated()) return;
  size_t index;
  if (!FindIndex(children, child, index)) return;
  // FindIndex may have re-indexed and so forgotten every scan.
  scan = ById.find(counterId);
  // A child not yet scanned is left to the HolderBefore call that reaches it.
  if (scan == ById.end() || index >= scan->second.Scanned) return;
  std::vector<size_t>& holders = scan->second.Holders;
  auto at = std::lower_bound(holders.begin(), holders.end(), index);
  if (at == holders.end() || *at != index) holders.insert(at, index);
}

}  // namespace lumora
