#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "render/css/CssArena.h"
#include "render/css/CssObjectPool.h"
#include "render/foundation/CompactVector.h"

namespace lumora {
namespace {

// Cells handed out by size, so that a block freed with another size than it
// was taken with, or never freed, shows.
std::map<void*, size_t>& OutstandingCells() {
  static std::map<void*, size_t> cells;
  return cells;
}
void* AllocateCountedCell(size_t size) {
  void* cell = std::malloc(size);
  OutstandingCells()[cell] = size;
  return cell;
}
void FreeCountedCell(void* cell, size_t size) noexcept {
  auto found = OutstandingCells().find(cell);
  ASSERT_NE(found, OutstandingCells().end());
  EXPECT_EQ(found->second, size);
  OutstandingCells().erase(found);
  std::free(cell);
}
template <typename T>
using TCountedAllocator = TLumoraCellAllocator<T, AllocateCountedCell, FreeCountedCell>;

TEST(CompactVectorTest, TakesOneWordAndNoBlockWhileEmpty) {
  static_assert(sizeof(TLumoraCompactVector<std::unique_ptr<int>>) == sizeof(void*));
  static_assert(sizeof(TLumoraCompactVector<int*, TLumoraElementCellAllocator<int*>>) ==
                sizeof(void*));
  {
    TLumoraCompactVector<int*, TCountedAllocator<int*>> list;
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.begin(), list.end());
    EXPECT_TRUE(OutstandingCells().empty());
    list.push_back(nullptr);
    ASSERT_EQ(OutstandingCells().size(), 1u);
    // The head and one item fill a 16-byte step.
    EXPECT_EQ(OutstandingCells().begin()->second, 16u);
  }
  EXPECT_TRUE(OutstandingCells().empty());
}

// Growth keeps every item, each block fills whole 16-byte steps, and every
// block is given back with the size it was taken with.
TEST(CompactVectorTest, GrowsThroughTheAllocatorGiven) {
  {
    TLumoraCompactVector<std::string, TCountedAllocator<std::string>> list;
    for (int i = 0; i < 1000; ++i) {
      list.push_back(std::to_string(i) + " a string too long to sit in its own object");
      ASSERT_EQ(OutstandingCells().size(), 1u);
      const size_t bytes = OutstandingCells().begin()->second;
      EXPECT_EQ(bytes % 16, 0u);
      EXPECT_LE(list.capacity() * sizeof(std::string), bytes);
      EXPECT_GT((list.capacity() + 1) * sizeof(std::string) + 8, bytes);
    }
    ASSERT_EQ(list.size(), 1000u);
    for (int i = 0; i < 1000; ++i)
      EXPECT_EQ(list[i].substr(0, list[i].find(' ')), std::to_string(i));
    list.clear();
    EXPECT_TRUE(list.empty());
    list.shrink_to_fit();
    EXPECT_TRUE(OutstandingCells().empty());
    list.reserve(5);
    EXPECT_GE(list.capacity(), 5u);
  }
  EXPECT_TRUE(OutstandingCells().empty());
}

// Random inserts, erases and resizes anywhere, checked against std::vector;
// strings so that the sanitizer sees every item made, moved and destroyed.
TEST(CompactVectorTest, ChangesInTheMiddleMatchStdVector) {
  std::mt19937 random(7);
  TLumoraCompactVector<std::string> list;
  std::vector<std::string> model;
  auto pick = [&](size_t bound) { return static_cast<size_t>(random() % (bound + 1)); };
  for (int step = 0; step < 4000; ++step) {
    const std::string value(pick(40), static_cast<char>('a' + step % 26));
    const size_t at = pick(model.size());
    switch (random() % 8) {
      case 0:
      case 1:
        list.insert(list.begin() + at, value);
        model.insert(model.begin() + at, value);
        break;
      case 2: {
        const std::vector<std::string> range(pick(5), value);
        auto result = list.insert(list.begin() + at, range.begin(), range.end());
        EXPECT_EQ(result, list.begin() + at);
        model.insert(model.begin() + at, range.begin(), range.end());
        break;
      }
      case 3: {
        const size_t last = at + pick(model.size() - at);
        auto result = list.erase(list.begin() + at, list.begin() + last);
        EXPECT_EQ(result, list.begin() + at);
        model.erase(model.begin() + at, model.begin() + last);
        break;
      }
      case 4:
        if (at < model.size()) {
          list.erase(list.begin() + at);
          model.erase(model.begin() + at);
        }
        break;
      case 5:
        list.emplace_back(value);
        model.emplace_back(value);
        break;
      case 6: {
        const size_t count = at + pick(3);
        list.resize(count, value);
        model.resize(count, value);
        break;
      }
      default:
        if (!model.empty()) {
          list.pop_back();
          model.pop_back();
        }
    }
    ASSERT_TRUE(std::equal(list.begin(), list.end(), model.begin(), model.end())) << step;
  }
}

// An item of the list itself may be appended, inserted or resized with when
// the block is full, as with std::vector: it is copied before the items move.
TEST(CompactVectorTest, AppendsItsOwnItemWhileGrowing) {
  TLumoraCompactVector<std::string> list{std::string(100, 'x')};
  for (int i = 0; i < 40; ++i) {
    list.push_back(list.front());
    list.emplace_back(list.back());
  }
  list.resize(300, list.back());
  list.insert(list.begin() + 2, list[1]);
  ASSERT_EQ(list.size(), 301u);
  for (const std::string& item : list) EXPECT_EQ(item, std::string(100, 'x'));
}

TEST(CompactVectorTest, MovesSwapsAndCopies) {
  TLumoraCompactVector<std::string> first{"a", "b", "c"};
  const std::string* items = first.data();
  TLumoraCompactVector<std::string> second = std::move(first);
  EXPECT_TRUE(first.empty());
  EXPECT_EQ(second.data(), items);
  first = {"x"};
  first.swap(second);
  EXPECT_EQ(first.size(), 3u);
  EXPECT_EQ(second.front(), "x");
  TLumoraCompactVector<std::string> copy = first;
  copy[0] = "changed";
  EXPECT_EQ(first[0], "a");
  EXPECT_EQ(copy.back(), "c");
  copy = second;
  EXPECT_TRUE(copy == second);
  second = std::move(first);
  EXPECT_EQ(second.size(), 3u);
  EXPECT_TRUE(first.empty());
  std::vector<std::string> reversed(second.rbegin(), second.rend());
  EXPECT_EQ(reversed, (std::vector<std::string>{"c", "b", "a"}));
}

struct TCounted {
  explicit TCounted(int* live) : Live(live) { ++*Live; }
  ~TCounted() { --*Live; }
  int* Live;
};

TEST(CompactVectorTest, FreesOwnedItemsWhereverTheyLeave) {
  int live = 0;
  {
    TLumoraCompactVector<std::unique_ptr<TCounted>> list;
    for (int i = 0; i < 20; ++i) list.push_back(std::make_unique<TCounted>(&live));
    EXPECT_EQ(live, 20);
    list.erase(list.begin() + 5, list.begin() + 9);
    EXPECT_EQ(live, 16);
    list.erase(list.begin());
    list.pop_back();
    EXPECT_EQ(live, 14);
    list.insert(list.begin() + 3, std::make_unique<TCounted>(&live));
    EXPECT_EQ(live, 15);
    TLumoraCompactVector<std::unique_ptr<TCounted>> other;
    other.push_back(std::make_unique<TCounted>(&live));
    other = std::move(list);
    EXPECT_EQ(live, 15);
    list.push_back(std::make_unique<TCounted>(&live));
    list.clear();
    EXPECT_EQ(live, 15);
    other.resize(2);
    EXPECT_EQ(live, 2);
  }
  EXPECT_EQ(live, 0);
}

// The element lists' real allocator, inside and outside an element arena,
// and items more aligned than the block's head.
TEST(CompactVectorTest, StoresThroughElementCellsAndKeepsAlignment) {
  TLumoraCompactVector<int*, TLumoraElementCellAllocator<int*>> pooled;
  int values[300];
  for (int& value : values) pooled.push_back(&value);
  pooled.erase(pooled.begin() + 10, pooled.begin() + 290);
  ASSERT_EQ(pooled.size(), 20u);
  EXPECT_EQ(pooled[10], &values[290]);
  {
    TLumoraCssArena arena;
    TLumoraElementArenaScope scope(&arena);
    TLumoraCompactVector<int*, TLumoraElementCellAllocator<int*>> inArena(pooled.begin(),
                                                                          pooled.end());
    inArena.push_back(nullptr);
    EXPECT_EQ(inArena.size(), 21u);
  }

  struct alignas(32) TWide {
    char Byte;
  };
  TLumoraCompactVector<TWide> wide(5);
  wide.reserve(40);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(wide.data()) % 32, 0u);
}

}  // namespace
}  // namespace lumora
