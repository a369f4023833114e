// Which children of one element hold which counters, remembered so that
// counters() finds a level's counter on the nearest preceding sibling without
// walking back over every sibling for every element that asks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "render/dom/ElementList.h"

namespace lumora {

class TLumoraElement;

class TLumoraCounterScopes {
 public:
  // The nearest sibling before child among children (the owner's child list)
  // that is not generated and holds the counter; null when there is none or
  // child is not among them.
  TLumoraElement* HolderBefore(const TLumoraElementList& children,
                               const TLumoraElement* child, int32_t counterId);
  // child, one of children, has just started to hold the counter.
  void HolderAdded(const TLumoraElementList& children, const TLumoraElement* child,
                   int32_t counterId);

 private:
  // Children up to Scanned have been looked at; Holders are the indices of
  // those holding the counter, ascending.
  struct TScan {
    size_t Scanned = 0;
    std::vector<size_t> Holders;
  };

  // The child's index, re-indexing everything when the list no longer
  // matches what was indexed; false when child is not in the list.
  bool FindIndex(const TLumoraElementList& children, const TLumoraElement* child,
                 size_t& index);
  void Reindex(const TLumoraElementList& children);

  size_t IndexedCount = 0;
  std::unordered_map<const TLumoraElement*, size_t> IndexOf;
  std::unordered_map<int32_t, TScan> ById;
};

}  // namespace lumora
