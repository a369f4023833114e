// A counting Bloom filter of the tags, ids and classes of the elements above
// the one being styled, kept as the styling walk goes down and up the tree.
// A selector whose ancestor compounds name something no ancestor has is
// rejected without walking up the tree, which is what most descendant
// selectors come to for most elements.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace lumora {

class TLumoraCssSelector;

class TLumoraAncestorFilter {
 public:
  void Push(int32_t tagId, int32_t idId, const std::vector<int32_t>& classIds);
  // Takes away what the last Push not yet taken away added.
  void Pop();
  // False only when the selector cannot match an element whose ancestors are
  // the pushed ones.
  bool MayMatch(const TLumoraCssSelector& selector) const;

  // Up to StoredKeys of the keys MayMatch looks up for the selector, ids
  // and classes before tags: a rule named after one element is turned away
  // by its rarest key at the first look-up. How many were written.
  static constexpr int StoredKeys = 4;
  static int KeysOf(const TLumoraCssSelector& selector, uint32_t (&keys)[StoredKeys]);
  // False only when MayMatch is false for the selector the keys are of.
  bool MayContainAll(const uint32_t* keys, int count) const {
    for (int i = 0; i < count; ++i)
      if (!MayContain(keys[i])) return false;
    return true;
  }

 private:
  static constexpr uint32_t KeyBits = 12;
  static constexpr uint32_t KeyMask = (1u << KeyBits) - 1;
  // A counter that reaches the top stays there: it no longer knows how many
  // elements hold the key, so it must keep saying "maybe".
  static constexpr uint8_t Saturated = 255;

  void Add(uint32_t hash);
  void Remove(uint32_t hash);
  bool MayContain(uint32_t hash) const {
    return FCounts[hash & KeyMask] != 0 && FCounts[(hash >> KeyBits) & KeyMask] != 0;
  }

  std::array<uint8_t, 1u << KeyBits> FCounts{};
  // The keys of each Push, each Push's followed by their count, kept so Pop
  // need not hash them again.
  std::vector<uint32_t> FPushedKeys;
};

}  // namespace lumora
