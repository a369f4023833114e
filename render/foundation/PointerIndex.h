// A map from object addresses to positions, open-addressed in one array:
// no allocation per entry, which a registry of every element of a large
// page needs (a node-based hash map cost a third of building the elements).
// It never reads through the pointers it holds, so stale ones can be asked.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumora {

template <class T>
class TLumoraPointerIndex {
 public:
  // Null when the pointer is not held.
  const size_t* Find(const T* key) const {
    const size_t at = SlotHolding(key);
    return at == kAbsent ? nullptr : &FSlots[at].Position;
  }
  bool Contains(const T* key) const { return Find(key) != nullptr; }

  // False, leaving the held position, when the pointer is already held.
  bool Insert(const T* key, size_t position) {
    if (!key) return false;
    if ((FSize + 1) * 4 > FSlots.size() * 3) Grow();
    size_t at = SlotOf(key);
    for (; FSlots[at].Key; at = (at + 1) & Mask())
      if (FSlots[at].Key == key) return false;
    FSlots[at] = {key, position};
    ++FSize;
    return true;
  }

  // Changes a held pointer's position; nothing for one not held.
  void Update(const T* key, size_t position) {
    if (const size_t at = SlotHolding(key); at != kAbsent) FSlots[at].Position = position;
  }

  bool Erase(const T* key) {
    size_t at = SlotHolding(key);
    if (at == kAbsent) return false;
    // Backward shift: later members of the probe run move up into the gap,
    // so no tombstones lengthen the searches.
    for (size_t next = (at + 1) & Mask(); FSlots[next].Key; next = (next + 1) & Mask()) {
      const size_t home = SlotOf(FSlots[next].Key);
      const bool gapOnPath = ((next - home) & Mask()) >= ((next - at) & Mask());
      if (!gapOnPath) continue;
      FSlots[at] = FSlots[next];
      at = next;
    }
    FSlots[at] = TSlot{};
    --FSize;
    return true;
  }

  size_t Size() const { return FSize; }
  bool Empty() const { return FSize == 0; }
  void Clear() {
    FSlots.clear();
    FSize = 0;
  }

 private:
  struct TSlot {
    const T* Key = nullptr;
    size_t Position = 0;
  };

  static constexpr size_t kAbsent = ~size_t{0};

  size_t SlotHolding(const T* key) const {
    if (FSize == 0 || !key) return kAbsent;
    for (size_t at = SlotOf(key);; at = (at + 1) & Mask()) {
      if (FSlots[at].Key == key) return at;
      if (!FSlots[at].Key) return kAbsent;
    }
  }
  size_t Mask() const { return FSlots.size() - 1; }
  size_t SlotOf(const T* key) const {
    // Fibonacci hashing spreads pool cells, whose low bits are all alike.
    const uint64_t mixed = reinterpret_cast<uintptr_t>(key) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(mixed >> FShift);
  }
  void Grow() {
    std::vector<TSlot> old = std::move(FSlots);
    const size_t capacity = old.empty() ? 64 : old.size() * 2;
    FSlots.assign(capacity, TSlot{});
    FShift = 64 - std::countr_zero(capacity);
    FSize = 0;
    for (const TSlot& slot : old)
      if (slot.Key) Insert(slot.Key, slot.Position);
  }

  std::vector<TSlot> FSlots;
  size_t FSize = 0;
  int FShift = 64;
};

}  // namespace lumora
