// A vector that takes one word in its owner: a pointer to one block holding
// the size, the capacity and the items, null while it holds nothing. The
// objects a page makes by the hundred thousand (every word's element and
// box) keep a child list each that is nearly always empty; a std::vector
// costs them three words. Its interface is the part of std::vector's that
// the code uses, with the same meaning, so that the owners' lists can use
// either.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace lumora {

// Where a list of one item keeps it.
enum class TLumoraCompactForm : uint8_t {
  // In a block, as every other list.
  BlockOnly,
  // In the word itself, with no block: most table cells hold one child, and
  // a block each costs a 16-byte cell. Only for items whose lowest bit is
  // always clear (pointers to objects aligned to 2 or more, std::unique_ptrs
  // of such): the word holds the block's address plus one, or 1 alone while
  // the list is empty and has no block. A word with its lowest bit clear is
  // the only item, so that item may be null like any other: a child moved
  // out of a list of one leaves a list of one null child, as in std::vector.
  // Moving or swapping such a list moves its item to the other word, so
  // iterators into it do not follow.
  OneInWord,
};

// Alloc must be stateless (std::allocator or a pool's cell allocator): it is
// made where it is needed, so that it takes no room.
template <typename T, typename Alloc = std::allocator<T>,
          TLumoraCompactForm Form = TLumoraCompactForm::BlockOnly>
class TLumoraCompactVector {
  static_assert(std::is_nothrow_move_constructible_v<T>,
                "growing moves the items and must not fail halfway");
  static_assert(std::is_empty_v<Alloc>, "the allocator may take no room");
  static constexpr bool kOneInWord = Form == TLumoraCompactForm::OneInWord;
  static_assert(!kOneInWord || (sizeof(T) == sizeof(uintptr_t) && alignof(T) <= alignof(uintptr_t)),
                "an item kept in the word must be exactly a word");

 public:
  using value_type = T;
  using allocator_type = Alloc;
  using size_type = size_t;
  using difference_type = ptrdiff_t;
  using reference = T&;
  using const_reference = const T&;
  using pointer = T*;
  using const_pointer = const T*;
  using iterator = T*;
  using const_iterator = const T*;
  using reverse_iterator = std::reverse_iterator<iterator>;
  using const_reverse_iterator = std::reverse_iterator<const_iterator>;

  // Spelt out: the item's place in the word would delete the default one.
  TLumoraCompactVector() noexcept {}
  TLumoraCompactVector(std::initializer_list<T> items) { append(items.begin(), items.end()); }
  template <std::input_iterator It>
  TLumoraCompactVector(It first, It last) {
    append(first, last);
  }
  explicit TLumoraCompactVector(size_t count) { resize(count); }
  TLumoraCompactVector(size_t count, const T& value) { resize(count, value); }
  TLumoraCompactVector(const TLumoraCompactVector& other) requires std::is_copy_constructible_v<T> {
    append(other.begin(), other.end());
  }
  TLumoraCompactVector(TLumoraCompactVector&& other) noexcept { TakeFrom(other); }
  ~TLumoraCompactVector() { Release(); }

  // The other list may be owned by one of this list's items (a node taking
  // its child's children): as with std::vector, its items are taken or
  // copied before this list's own go.
  TLumoraCompactVector& operator=(
      const TLumoraCompactVector& other) requires std::is_copy_constructible_v<T> {
    if (this != &other) {
      TLumoraCompactVector copy(other);
      swap(copy);
    }
    return *this;
  }
  TLumoraCompactVector& operator=(TLumoraCompactVector&& other) noexcept {
    if (this != &other) {
      TLumoraCompactVector taken(std::move(other));
      Release();
      TakeFrom(taken);
    }
    return *this;
  }
  TLumoraCompactVector& operator=(std::initializer_list<T> items) {
    assign(items.begin(), items.end());
    return *this;
  }

  template <std::input_iterator It>
  void assign(It first, It last) {
    clear();
    append(first, last);
  }
  void assign(size_t count, const T& value) {
    clear();
    resize(count, value);
  }

  // --- Access ---

  iterator begin() noexcept { return data(); }
  iterator end() noexcept { return data() + size(); }
  const_iterator begin() const noexcept { return data(); }
  const_iterator end() const noexcept { return data() + size(); }
  const_iterator cbegin() const noexcept { return begin(); }
  const_iterator cend() const noexcept { return end(); }
  reverse_iterator rbegin() noexcept { return reverse_iterator(end()); }
  reverse_iterator rend() noexcept { return reverse_iterator(begin()); }
  const_reverse_iterator rbegin() const noexcept { return const_reverse_iterator(end()); }
  const_reverse_iterator rend() const noexcept { return const_reverse_iterator(begin()); }
  const_reverse_iterator crbegin() const noexcept { return rbegin(); }
  const_reverse_iterator crend() const noexcept { return rend(); }

  T* data() noexcept { return const_cast<T*>(std::as_const(*this).data()); }
  const T* data() const noexcept {
    if constexpr (kOneInWord)
      if (HoldsItemInWord()) return WordItem();
    const TBlock* block = OwnBlock();
    return block ? block->Items() : nullptr;
  }
  size_t size() const noexcept {
    if (HoldsItemInWord()) return 1;
    const TBlock* block = OwnBlock();
    return block ? block->Size : 0;
  }
  // The word holds one item, when the form allows it.
  size_t capacity() const noexcept {
    const TBlock* block = OwnBlock();
    return block ? block->Capacity : kOneInWord ? 1 : 0;
  }
  bool empty() const noexcept { return size() == 0; }
  static constexpr size_t max_size() noexcept { return std::numeric_limits<uint32_t>::max(); }

  T& operator[](size_t at) noexcept { return data()[at]; }
  const T& operator[](size_t at) const noexcept { return data()[at]; }
  T& at(size_t index) {
    if (index >= size()) throw std::out_of_range("TLumoraCompactVector::at");
    return data()[index];
  }
  const T& at(size_t index) const {
    if (index >= size()) throw std::out_of_range("TLumoraCompactVector::at");
    return data()[index];
  }
  T& front() noexcept { return data()[0]; }
  const T& front() const noexcept { return data()[0]; }
  T& back() noexcept { return data()[size() - 1]; }
  const T& back() const noexcept { return data()[size() - 1]; }

  // --- Changes ---

  void reserve(size_t count) {
    if (count > capacity()) Reallocate(count);
  }
  void shrink_to_fit() {
    if (empty()) {
      Release();
      return;
    }
    if constexpr (kOneInWord) {
      if (size() == 1 && OwnBlock()) {
        T item = std::move(front());
        Release();
        PlaceInWord(std::move(item));
        return;
      }
    }
    if (capacity() > CapacityFor(size())) {
      Reallocate(size());
    }
  }

  template <typename... Args>
  T& emplace_back(Args&&... args) {
    if constexpr (kOneInWord)
      if (Word() == kEmptyWord) return PlaceInWord(std::forward<Args>(args)...);
    const size_t count = size();
    if (count < capacity()) {
      T* item = std::construct_at(data() + count, std::forward<Args>(args)...);
      ++OwnBlock()->Size;
      return *item;
    }
    // The new item is made in the new block before the old items move, as
    // the arguments may refer to one of them.
    TBlock* grown = NewBlock(GrownCapacity(count + 1));
    T* item;
    try {
      item = std::construct_at(grown->Items() + count, std::forward<Args>(args)...);
    } catch (...) {
      FreeBlock(grown);
      throw;
    }
    MoveItemsInto(grown);
    grown->Size = static_cast<uint32_t>(count + 1);
    return *item;
  }
  void push_back(const T& value) { emplace_back(value); }
  void push_back(T&& value) { emplace_back(std::move(value)); }
  void pop_back() noexcept { DestroyFrom(end() - 1); }

  template <typename... Args>
  iterator emplace(const_iterator at, Args&&... args) {
    const size_t index = at - begin();
    emplace_back(std::forward<Args>(args)...);
    std::rotate(begin() + index, end() - 1, end());
    return begin() + index;
  }
  iterator insert(const_iterator at, const T& value) { return emplace(at, value); }
  iterator insert(const_iterator at, T&& value) { return emplace(at, std::move(value)); }
  iterator insert(const_iterator at, std::initializer_list<T> items) {
    return insert(at, items.begin(), items.end());
  }
  // As with std::vector, the range may not lie in this list.
  template <std::input_iterator It>
  iterator insert(const_iterator at, It first, It last) {
    const size_t index = at - begin();
    const size_t oldSize = size();
    append(first, last);
    std::rotate(begin() + index, begin() + oldSize, end());
    return begin() + index;
  }

  iterator erase(const_iterator at) { return erase(at, at + 1); }
  iterator erase(const_iterator first, const_iterator last) {
    const size_t index = first - cbegin();
    if (first != last) {
      T* from = begin() + index;
      DestroyFrom(std::move(from + (last - first), end(), from));
    }
    // Past the last item, the list of one that lost it has no items left to
    // point into: its end is null.
    return begin() + index;
  }
  // Keeps the block, as std::vector keeps its capacity.
  void clear() noexcept { DestroyFrom(begin()); }
  void resize(size_t count) { ResizeWith(count); }
  void resize(size_t count, const T& value) {
    if (count <= capacity()) return ResizeWith(count, value);
    // The value may be one of the items, which growing moves.
    const T copy(value);
    ResizeWith(count, copy);
  }

  void swap(TLumoraCompactVector& other) noexcept {
    if (!HoldsItemInWord() && !other.HoldsItemInWord()) {
      std::swap(FWord, other.FWord);
      return;
    }
    TLumoraCompactVector held(std::move(other));
    other = std::move(*this);
    *this = std::move(held);
  }
  friend void swap(TLumoraCompactVector& a, TLumoraCompactVector& b) noexcept { a.swap(b); }

  friend bool operator==(const TLumoraCompactVector& a, const TLumoraCompactVector& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  // The block's head; the items follow at the first offset aligned for T.
  struct TBlock {
    uint32_t Size;
    uint32_t Capacity;
    static constexpr size_t ItemsOffset =
        (sizeof(uint32_t) * 2 + alignof(T) - 1) / alignof(T) * alignof(T);
    T* Items() noexcept {
      return std::launder(reinterpret_cast<T*>(reinterpret_cast<std::byte*>(this) + ItemsOffset));
    }
    const T* Items() const noexcept { return const_cast<TBlock*>(this)->Items(); }
  };
  // Blocks are counted in units as aligned as both the head and the items.
  static constexpr size_t UnitAlign = std::max(alignof(TBlock), alignof(T));
  struct alignas(UnitAlign) TUnit {
    std::byte Bytes[UnitAlign];
  };
  using TUnitAllocator = typename std::allocator_traits<Alloc>::template rebind_alloc<TUnit>;
  // The pools and the general allocator hand out memory in 16-byte steps:
  // a block takes up what its step holds.
  static constexpr size_t BlockStep = std::max<size_t>(16, UnitAlign);

  static size_t BlockBytes(size_t capacity) {
    return (TBlock::ItemsOffset + capacity * sizeof(T) + BlockStep - 1) / BlockStep * BlockStep;
  }
  static size_t UnitsFor(size_t capacity) { return BlockBytes(capacity) / UnitAlign; }
  // The most items the block for count items holds.
  static size_t CapacityFor(size_t count) {
    if (count > max_size()) throw std::length_error("TLumoraCompactVector too long");
    return std::min((BlockBytes(count) - TBlock::ItemsOffset) / sizeof(T), max_size());
  }
  size_t GrownCapacity(size_t needed) const {
    return CapacityFor(std::max(needed, capacity() * 2));
  }

  static TBlock* NewBlock(size_t capacity) {
    capacity = CapacityFor(capacity);
    TUnitAllocator allocator;
    void* memory = std::allocator_traits<TUnitAllocator>::allocate(allocator, UnitsFor(capacity));
    TBlock* block = ::new (memory) TBlock;
    block->Size = 0;
    block->Capacity = static_cast<uint32_t>(capacity);
    return block;
  }
  static void FreeBlock(TBlock* block) noexcept {
    TUnitAllocator allocator;
    const size_t units = UnitsFor(block->Capacity);
    block->~TBlock();
    std::allocator_traits<TUnitAllocator>::deallocate(allocator, reinterpret_cast<TUnit*>(block),
                                                      units);
  }

  // Moves the items into a larger block, which takes this one's place.
  void MoveItemsInto(TBlock* grown) noexcept {
    std::uninitialized_move(begin(), end(), grown->Items());
    grown->Size = static_cast<uint32_t>(size());
    Release();
    SetBlock(grown);
  }
  void Reallocate(size_t capacity) { MoveItemsInto(NewBlock(capacity)); }

  template <typename It>
  void append(It first, It last) {
    if constexpr (std::forward_iterator<It>) reserve(size() + std::distance(first, last));
    for (; first != last; ++first) emplace_back(*first);
  }
  template <typename... Value>
  void ResizeWith(size_t count, const Value&... value) {
    if (count <= size()) {
      erase(begin() + count, end());
      return;
    }
    reserve(count);
    while (size() < count) emplace_back(value...);
  }

  void Release() noexcept {
    if (TBlock* block = OwnBlock()) {
      std::destroy(begin(), end());
      FreeBlock(block);
    } else if constexpr (kOneInWord) {
      if (HoldsItemInWord()) std::destroy_at(WordItem());
    }
    FWord = kEmptyWord;
  }
  // Into a list that holds nothing and no block.
  void TakeFrom(TLumoraCompactVector& other) noexcept {
    if constexpr (kOneInWord) {
      if (other.HoldsItemInWord()) {
        std::construct_at(WordItem(), std::move(*other.WordItem()));
        std::destroy_at(other.WordItem());
        other.FWord = kEmptyWord;
        return;
      }
    }
    FWord = std::exchange(other.FWord, kEmptyWord);
  }
  // Destroys the items from newEnd on. The word is read before an item in
  // it is destroyed.
  void DestroyFrom(T* newEnd) noexcept {
    if constexpr (kOneInWord) {
      if (HoldsItemInWord()) {
        if (newEnd == WordItem()) {
          std::destroy_at(WordItem());
          FWord = kEmptyWord;
        }
        return;
      }
    }
    TBlock* block = OwnBlock();
    if (!block) return;
    std::destroy(newEnd, block->Items() + block->Size);
    block->Size = static_cast<uint32_t>(newEnd - block->Items());
  }

  // --- The word ---

  // The lowest bit of a word that holds a block's address (or none).
  static constexpr uintptr_t kBlockTag = kOneInWord ? 1 : 0;
  static constexpr uintptr_t kEmptyWord = kBlockTag;

  // The word's bits, whatever it holds: read as bytes, which is valid
  // while the item lives there too.
  uintptr_t Word() const noexcept {
    uintptr_t word;
    std::memcpy(&word, &FWord, sizeof(word));
    return word;
  }
  bool HoldsItemInWord() const noexcept {
    if constexpr (kOneInWord)
      return (Word() & kBlockTag) == 0;
    else
      return false;
  }
  // The block, null when there is none (or the item is in the word).
  TBlock* OwnBlock() const noexcept {
    if (HoldsItemInWord()) return nullptr;
    return reinterpret_cast<TBlock*>(Word() - kBlockTag);
  }
  void SetBlock(TBlock* block) noexcept { FWord = reinterpret_cast<uintptr_t>(block) | kBlockTag; }

  T* WordItem() const noexcept requires kOneInWord { return const_cast<T*>(std::addressof(FItem)); }
  // The list is empty and has no block.
  template <typename... Args>
  T& PlaceInWord(Args&&... args) requires kOneInWord {
    // Made aside first, so that a constructor that throws leaves the list
    // as it was.
    T item(std::forward<Args>(args)...);
    T* placed = std::construct_at(WordItem(), std::move(item));
    assert(HoldsItemInWord() && "an item kept in the word must have its lowest bit clear");
    return *placed;
  }

  // One word: the item in the word form, else the block's address.
  union {
    uintptr_t FWord = kEmptyWord;
    std::conditional_t<kOneInWord, T, uintptr_t> FItem;
  };
};

}  // namespace lumora
