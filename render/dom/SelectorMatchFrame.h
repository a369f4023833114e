// What matching remembers about one element (see SelectorMatching.h):
// answers of selector links at the element for a session, and the table over
// its children that sibling combinators and structural pseudo-classes read,
// kept while the tree stays as it is. Only the matching units include this.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace lumora {

class TLumoraElement;
class TLumoraHtmlTag;

// The count of tree changes that move sibling positions; matching memory made
// outside a styling walk holds only while it stays the same.
uint64_t SiblingPositionsEpoch();

// A parent's children as sibling combinators and structural pseudo-classes
// count them, built in one pass.
struct TLumoraSiblingTable {
  explicit TLumoraSiblingTable(const TLumoraElement& parent);

  struct TSlot {
    TLumoraHtmlTag* Tag = nullptr;  // null for a child that is no tagged element
    bool TextRun = false;
    // The nearest earlier child that is not a text run; -1 for none.
    int32_t Previous = -1;
    // 1-based among the structural children and among those of its tag; 0
    // for a child that is not structural.
    int32_t Position = 0;
    int32_t PositionOfType = 0;
  };
  std::vector<TSlot> Slots;
  // Every child that is not a text run, by its index.
  std::unordered_map<const TLumoraElement*, int32_t> IndexOf;
  std::unordered_map<int32_t, int32_t> TypeTotals;
  int32_t Total = 0;
};

// Values by a nonzero key, in one flat array that is emptied in constant
// time: the walk empties an ancestor's memory each time it leaves it and
// reuses the array for the next element at that depth, so matching makes no
// allocation per element. A reference is valid only until the next Get of
// a key not yet held.
template <typename TValue>
class TLumoraLinkMemo {
 public:
  // The key's value, default-made when missing.
  TValue& Get(uintptr_t key) {
    if (FCount >= FLimit) Grow();
    for (size_t at = Hash(key) & FMask;; at = (at + 1) & FMask) {
      TSlot& slot = FSlots[at];
      if (slot.Stamp != FStamp) {
        slot = {key, FStamp, TValue{}};
        ++FCount;
        return slot.Value;
      }
      if (slot.Key == key) return slot.Value;
    }
  }
  void Clear() {
    if (FCount == 0) return;
    FCount = 0;
    if (++FStamp != 0) return;
    // The stamp went round: old slots could pass for live ones.
    for (TSlot& slot : FSlots) slot.Stamp = 0;
    FStamp = 1;
  }

 private:
  struct TSlot {
    uintptr_t Key = 0;
    uint32_t Stamp = 0;
    TValue Value{};
  };

  static size_t Hash(uintptr_t key) {
    return static_cast<size_t>((static_cast<uint64_t>(key) * 0x9E3779B97F4A7C15ull) >> 32);
  }
  void Grow() {
    std::vector<TSlot> old(FSlots.empty() ? 8 : FSlots.size() * 2);
    old.swap(FSlots);
    FMask = FSlots.size() - 1;
    // Kept at most three quarters full, so probes stay short.
    FLimit = FSlots.size() / 4 * 3;
    const uint32_t oldStamp = FStamp;
    FStamp = 1;
    FCount = 0;
    for (TSlot& slot : old)
      if (slot.Stamp == oldStamp) Get(slot.Key) = slot.Value;
  }

  std::vector<TSlot> FSlots;
  size_t FMask = 0;
  size_t FLimit = 0;
  size_t FCount = 0;
  uint32_t FStamp = 1;
};

// Answers at an element for a link (with whether pseudo-classes were
// evaluated): its own match flags, and the nearest element from it up that
// matches. Flags < 0 and NearestKnown false: not yet known.
struct TLumoraLinkAnswers {
  int32_t Flags = -1;
  bool NearestKnown = false;
  int32_t NearestFlags = 0;
  const TLumoraElement* Nearest = nullptr;
};

struct TLumoraMatchFrame {
  using TAnswers = TLumoraLinkAnswers;
  // How far a subsequent-sibling search for a link has looked among the
  // element's children, and the earliest child found to match.
  struct TEarliest {
    int32_t ScannedTo = 0;
    int32_t Found = -1;
    int32_t Flags = 0;
  };

  TLumoraLinkMemo<TAnswers> Answers;
  TLumoraLinkMemo<TEarliest> Earliest;
  // For an "of" list: each child's 1-based position among the children the
  // list matches (0 for the others), and the count of those at the end.
  std::unordered_map<const void*, std::vector<int32_t>> CountedPositions;

  // Forgets everything, keeping the storage for the next element.
  void Clear() {
    Answers.Clear();
    Earliest.Clear();
    if (!CountedPositions.empty()) CountedPositions.clear();
  }
};

}  // namespace lumora
