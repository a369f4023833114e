#include "render/dom/AncestorFilter.h"

#include "render/css/CssSelector.h"
#include "render/foundation/StringId.h"

namespace lumora {

namespace {

enum : uint32_t { KeyTag = 1, KeyId = 2, KeyClass = 3 };

// String ids fold ASCII case, as matching compares them, so one key serves
// every spelling a selector may use.
uint32_t KeyHash(uint32_t kind, int32_t id) {
  uint32_t h = (static_cast<uint32_t>(id) << 2 | kind) * 0x9E3779B1u;
  h ^= h >> 15;
  h *= 0x85EBCA77u;
  h ^= h >> 13;
  return h;
}

template <typename Visit>
void VisitKeys(int32_t tagId, int32_t idId, const std::vector<int32_t>& classIds, Visit visit) {
  if (tagId >= 0) visit(KeyHash(KeyTag, tagId));
  if (idId != -1) visit(KeyHash(KeyId, idId));
  for (int32_t classId : classIds) visit(KeyHash(KeyClass, classId));
}

// Only the compounds nearest the subject are looked at: they reject as well
// as the rest, and a long selector costs no more than a short one.
constexpr int MaxLinksLooked = 8;
constexpr int MaxKeysLooked = 8;

}  // namespace

void TLumoraAncestorFilter::Push(int32_t tagId, int32_t idId,
                                 const std::vector<int32_t>& classIds) {
  const size_t start = FPushedKeys.size();
  VisitKeys(tagId, idId, classIds, [this](uint32_t hash) {
    Add(hash);
    FPushedKeys.push_back(hash);
  });
  FPushedKeys.push_back(static_cast<uint32_t>(FPushedKeys.size() - start));
}

void TLumoraAncestorFilter::Pop() {
  if (FPushedKeys.empty()) return;
  // The counts are a sum: the keys may go in any order.
  for (uint32_t count = FPushedKeys.back(); count > 0; --count) {
    FPushedKeys.pop_back();
    Remove(FPushedKeys.back());
  }
  FPushedKeys.pop_back();
}

bool TLumoraAncestorFilter::MayMatch(const TLumoraCssSelector& selector) const {
  int keys = 0;
  int links = 0;
  // The compound left of a descendant or child combinator matches an
  // ancestor of the subject, also when a sibling combinator stands between
  // it and the subject (siblings share their ancestors).
  for (const TLumoraCssSelector* link = &selector; link->Left && links < MaxLinksLooked;
       link = link->Left.get(), ++links) {
    if (link->Combinator != ' ' && link->Combinator != '>') continue;
    const TLumoraCompoundSelector& compound = link->Left->Right;
    if (compound.TagId != StarStringId) {
      if (!MayContain(KeyHash(KeyTag, compound.TagId))) return false;
      if (++keys >= MaxKeysLooked) return true;
    }
    for (const TLumoraAttrSelector& simple : compound.Attrs) {
      if (simple.Kind != askClass && simple.Kind != askId) continue;
      if (!MayContain(KeyHash(simple.Kind == askClass ? KeyClass : KeyId, simple.NameId)))
        return false;
      if (++keys >= MaxKeysLooked) return true;
    }
  }
  return true;
}

void TLumoraAncestorFilter::Add(uint32_t hash) {
  for (uint32_t slot : {hash & KeyMask, (hash >> KeyBits) & KeyMask})
    if (FCounts[slot] != Saturated) ++FCounts[slot];
}

void TLumoraAncestorFilter::Remove(uint32_t hash) {
  for (uint32_t slot : {hash & KeyMask, (hash >> KeyBits) & KeyMask})
    if (FCounts[slot] != Saturated && FCounts[slot] != 0) --FCounts[slot];
}

bool TLumoraAncestorFilter::MayContain(uint32_t hash) const {
  return FCounts[hash & KeyMask] != 0 && FCounts[(hash >> KeyBits) & KeyMask] != 0;
}

}  // namespace lumora
