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

// Visits the keys of the compounds that match ancestors of the subject, as
// MayMatch looks them up, until visit answers false; false then.
template <typename Visit>
bool VisitAncestorKeys(const TLumoraCssSelector& selector, Visit visit) {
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
      if (!visit(KeyHash(KeyTag, compound.TagId), KeyTag)) return false;
      if (++keys >= MaxKeysLooked) return true;
    }
    for (const TLumoraAttrSelector& simple : compound.Attrs) {
      if (simple.Kind != askClass && simple.Kind != askId) continue;
      if (!visit(KeyHash(simple.Kind == askClass ? KeyClass : KeyId, simple.NameId), KeyClass))
        return false;
      if (++keys >= MaxKeysLooked) return true;
    }
  }
  return true;
}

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
  return VisitAncestorKeys(selector, [this](uint32_t hash, uint32_t) { return MayContain(hash); });
}

int TLumoraAncestorFilter::KeysOf(const TLumoraCssSelector& selector,
                                  uint32_t (&keys)[StoredKeys]) {
  int count = 0;
  // Ids and classes first, then tags while room is left.
  for (const bool named : {true, false})
    VisitAncestorKeys(selector, [&](uint32_t hash, uint32_t kind) {
      if ((kind != KeyTag) == named && count < StoredKeys) keys[count++] = hash;
      return true;
    });
  return count;
}

void TLumoraAncestorFilter::Add(uint32_t hash) {
  for (uint32_t slot : {hash & KeyMask, (hash >> KeyBits) & KeyMask})
    if (FCounts[slot] != Saturated) ++FCounts[slot];
}

void TLumoraAncestorFilter::Remove(uint32_t hash) {
  for (uint32_t slot : {hash & KeyMask, (hash >> KeyBits) & KeyMask})
    if (FCounts[slot] != Saturated && FCounts[slot] != 0) --FCounts[slot];
}

}  // namespace lumora
