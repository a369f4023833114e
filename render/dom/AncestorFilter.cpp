/*
 * Keeps counts of hashed ancestor keys in step with a walk through the element tree. Push counts
 * an element's keys and records them on a stack, and Pop uses that record to undo exactly the same
 * counts, so the two must be paired in nesting order.
 */
#include "render/dom/AncestorFilter.h"

#include "render/css/CssSelector.h"
#include "render/foundation/StringId.h"

namespace lumora {

namespace {

template <typename Visit>
void VisitKeys(int32_t tagId, int32_t idId, const std::vector<int32_t>& classIds, Visit visit) {
  // Negative tags and an id of -1 add no key.
  if (tagId >= 0) visit(AncestorKeyHash(ancestorKeyTag, tagId));
  if (idId != -1) visit(AncestorKeyHash(ancestorKeyId, idId));
  for (int32_t classId : classIds) visit(AncestorKeyHash(ancestorKeyClass, classId));
}

}  // namespace

void TLumoraAncestorFilter::Push(int32_t tagId, int32_t idId,
                                 const std::vector<int32_t>& classIds) {
  const size_t start = FPushedKeys.size();
  VisitKeys(tagId, idId, classIds, [this](uint32_t hash) {
    Add(hash);
    FPushedKeys.push_back(hash);
  });
  // The count goes on top of its keys, even when it is 0, so a tag with two classes and no id
  // leaves three hashes and then 3.
  FPushedKeys.push_back(static_cast<uint32_t>(FPushedKeys.size() - start));
}

void TLumoraAncestorFilter::Pop() {
  if (FPushedKeys.empty()) return;
  // The counts are a sum: the keys may go in any order.
  for (uint32_t count = FPushedKeys.back(); count > 0; --count) {
    // The first round drops the count, later rounds the key just removed; the last entry goes
    // after the loop.
    FPushedKeys.pop_back();
    Remove(FPushedKeys.back());
  }
  FPushedKeys.pop_back();
}

bool TLumoraAncestorFilter::MayMatch(const TLumoraCssSelector& selector) const {
  return VisitSelectorAncestorKeys(selector,
                                   [this](uint32_t hash, uint32_t) { return MayContain(hash); });
}

int TLumoraAncestorFilter::KeysOf(const TLumoraCssSelector& selector,
                                  uint32_t (&keys)[StoredKeys]) {
  return SelectorAncestorKeys(selector, keys, StoredKeys);
}

void TLumoraAncestorFilter::Add(uint32_t hash) {
  // Two slots come from separate 12-bit slices: 0xABC123 counts in 0x123 and 0xABC.
  for (uint32_t slot : {hash & KeyMask, (hash >> KeyBits) & KeyMask})
    if (FCounts[slot] != Saturated) ++FCounts[slot];
}

void TLumoraAncestorFilter::Remove(uint32_t hash) {
  for (uint32_t slot : {hash & KeyMask, (hash >> KeyBits) & KeyMask})
    if (FCounts[slot] != Saturated && FCounts[slot] != 0) --FCounts[slot];
}

}  // namespace lumora
