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

// --- Lists that keep one item in their word ---

template <typename T>
using TOneInWordList = TLumoraCompactVector<T, TCountedAllocator<T>, TLumoraCompactForm::OneInWord>;

// One item, null or not, takes no block; a second takes one; the block
// stays as the list shrinks (as std::vector's capacity) until asked to go.
TEST(CompactVectorTest, KeepsASingleItemInTheWord) {
  static_assert(sizeof(TOneInWordList<std::unique_ptr<int>>) == sizeof(void*));
  alignas(8) int values[3] = {};
  for (int* first : {&values[0], static_cast<int*>(nullptr)}) {
    {
      TOneInWordList<int*> list;
      list.push_back(first);
      EXPECT_TRUE(OutstandingCells().empty());
      ASSERT_EQ(list.size(), 1u);
      EXPECT_EQ(list.end(), list.begin() + 1);
      EXPECT_EQ(list.front(), first);
      list.push_back(&values[1]);
      EXPECT_EQ(OutstandingCells().size(), 1u);
      EXPECT_EQ(list, (TOneInWordList<int*>{first, &values[1]}));
      list.pop_back();
      EXPECT_EQ(OutstandingCells().size(), 1u);
      list.shrink_to_fit();
      EXPECT_TRUE(OutstandingCells().empty());
      EXPECT_EQ(list, TOneInWordList<int*>{first});
      list.reserve(1);
      EXPECT_TRUE(OutstandingCells().empty());
      list.insert(list.begin(), &values[2]);
      EXPECT_EQ(list, (TOneInWordList<int*>{&values[2], first}));
      list.erase(list.begin());
      list.shrink_to_fit();
      EXPECT_EQ(list, TOneInWordList<int*>{first});
      // Made from a range or a copy of one item: still no block.
      TOneInWordList<int*> copy = list;
      TOneInWordList<int*> ranged(list.begin(), list.end());
      TOneInWordList<int*> sized(1);
      EXPECT_TRUE(OutstandingCells().empty());
      EXPECT_EQ(copy, list);
      EXPECT_EQ(ranged, list);
      EXPECT_EQ(sized.front(), nullptr);
      const auto after = list.erase(list.begin());
      EXPECT_EQ(after, list.end());
      EXPECT_TRUE(list.empty());
      EXPECT_EQ(list.begin(), list.end());
    }
    EXPECT_TRUE(OutstandingCells().empty());
  }
}

// A child moved out of a list of one leaves a list of one null child, as in
// std::vector, which can be indexed, written, erased and destroyed as such.
TEST(CompactVectorTest, ASingleItemMovedOutLeavesANullItem) {
  int live = 0;
  {
    TOneInWordList<std::unique_ptr<TCounted>> list, other;
    list.push_back(std::make_unique<TCounted>(&live));
    for (auto& child : list) other.push_back(std::move(child));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], nullptr);
    EXPECT_EQ(live, 1);
    list[0] = std::move(other[0]);
    EXPECT_NE(list.front(), nullptr);
    list.push_back(std::move(other.back()));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.back(), nullptr);
    list.erase(list.begin() + 1);
    std::unique_ptr<TCounted> kept = std::move(list.front());
    list.erase(list.begin());
    EXPECT_TRUE(list.empty());
    other.front() = std::move(kept);
    // Moving and swapping carry the item (null or not) from word to word.
    TOneInWordList<std::unique_ptr<TCounted>> moved(std::move(other));
    EXPECT_TRUE(other.empty());
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_NE(moved.front(), nullptr);
    list.resize(1);
    list.swap(moved);
    EXPECT_NE(list.front(), nullptr);
    EXPECT_EQ(moved.front(), nullptr);
    moved = std::move(list);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(live, 1);
  }
  EXPECT_EQ(live, 0);
  EXPECT_TRUE(OutstandingCells().empty());
}

// Random changes to two owning lists, nulls and moves between them included,
// checked against std::vector; the sanitizer sees every item freed once.
TEST(CompactVectorTest, OneInWordChangesMatchStdVector) {
  using TItem = std::unique_ptr<int>;
  using TList = TOneInWordList<TItem>;
  using TModel = std::vector<TItem>;
  std::mt19937 random(11);
  auto pick = [&](size_t bound) { return static_cast<size_t>(random() % (bound + 1)); };
  int next = 0;
  auto make = [&]() { return random() % 4 == 0 ? nullptr : std::make_unique<int>(++next); };
  auto same = [](const TList& list, const TModel& model) {
    return std::equal(list.begin(), list.end(), model.begin(), model.end(),
                      [](const TItem& a, const TItem& b) { return a ? b && *a == *b : !b; });
  };
  TList lists[2];
  TModel models[2];
  for (int step = 0; step < 6000; ++step) {
    const size_t which = random() % 2;
    TList& list = lists[which];
    TModel& model = models[which];
    TList& otherList = lists[1 - which];
    TModel& otherModel = models[1 - which];
    const size_t at = pick(model.size());
    const bool inside = at < model.size();
    switch (random() % 12) {
      case 0:
      case 1: {
        TItem item = make();
        TItem copy = item ? std::make_unique<int>(*item) : nullptr;
        list.insert(list.begin() + at, std::move(item));
        model.insert(model.begin() + at, std::move(copy));
        break;
      }
      case 2:
      case 3: {
        TItem item = make();
        model.push_back(item ? std::make_unique<int>(*item) : nullptr);
        list.push_back(std::move(item));
        break;
      }
      case 4: {
        const size_t last = at + pick(model.size() - at);
        const auto after = list.erase(list.begin() + at, list.begin() + last);
        EXPECT_EQ(after, list.begin() + at);
        model.erase(model.begin() + at, model.begin() + last);
        break;
      }
      case 5:
        if (inside) {
          const auto after = list.erase(list.begin() + at);
          EXPECT_EQ(after, list.begin() + at);
          model.erase(model.begin() + at);
        }
        break;
      case 6:
        // Moved out into the other list, the slot left null.
        if (inside) {
          otherList.push_back(std::move(list[at]));
          otherModel.push_back(std::move(model[at]));
        }
        break;
      case 7:
        if (inside) {
          list[at] = make();
          model[at] = list[at] ? std::make_unique<int>(*list[at]) : nullptr;
        }
        break;
      case 8:
        list.swap(otherList);
        model.swap(otherModel);
        break;
      case 9:
        if (random() % 2) {
          TList held(std::move(list));
          list = std::move(otherList);
          otherList = std::move(held);
          TModel heldModel(std::move(model));
          model = std::move(otherModel);
          otherModel = std::move(heldModel);
        } else {
          otherList = std::move(list);
          otherModel = std::move(model);
          model.clear();
        }
        break;
      case 10: {
        const size_t count = pick(3) + (inside ? at : 0);
        list.resize(count);
        model.resize(count);
        break;
      }
      default:
        if (random() % 2)
          list.shrink_to_fit();
        else if (!model.empty()) {
          list.pop_back();
          model.pop_back();
        }
    }
    ASSERT_TRUE(same(lists[0], models[0]) && same(lists[1], models[1])) << step;
  }
  for (TList& list : lists) list = TList();
  EXPECT_TRUE(OutstandingCells().empty());
}

// Items that own lists, as elements own their children: a list assigned
// the children of one of its own items, by move or by copy.
template <template <typename> class TList, template <typename> class TOwner>
struct TOwningNode {
  int Value = 0;
  TList<TOwner<TOwningNode>> Children;
};
template <typename T>
using TUniqueOwner = std::unique_ptr<T>;
template <typename T>
using TSharedOwner = std::shared_ptr<T>;
template <typename T>
using TStdList = std::vector<T>;
template <typename T>
using TBlockList = TLumoraCompactVector<T>;
template <typename T>
using TWordList = TLumoraCompactVector<T, std::allocator<T>, TLumoraCompactForm::OneInWord>;

// A list of 1 to 3 items takes the children (none, one or three) of each of
// its items in turn, or a copy of itself: it then holds what the source held
// before, as std::vector moves. (libstdc++'s std::vector copies over its own
// items first, which frees a source held through one of them mid-copy.)
template <template <typename> class TList, template <typename> class TOwner, bool Copy>
void AssignFromOwnItems() {
  using TNode = TOwningNode<TList, TOwner>;
  auto make = [](int value, int children) {
    TOwner<TNode> node(new TNode);
    node->Value = value;
    for (int i = 0; i < children; ++i) {
      TOwner<TNode> child(new TNode);
      child->Value = value * 10 + i;
      node->Children.push_back(std::move(child));
    }
    return node;
  };
  auto values = [](const TList<TOwner<TNode>>& list) {
    std::vector<int> held;
    for (const TOwner<TNode>& node : list) held.push_back(node ? node->Value : -1);
    return held;
  };
  for (int items : {1, 2, 3}) {
    for (int children : {0, 1, 3}) {
      for (int from = 0; from < items; ++from) {
        TList<TOwner<TNode>> list;
        for (int i = 0; i < items; ++i) list.push_back(make(i + 1, children));
        const std::vector<int> source = values(list[size_t(from)]->Children);
        if constexpr (Copy) {
          list = list[size_t(from)]->Children;
        } else {
          list = std::move(list[size_t(from)]->Children);
        }
        EXPECT_EQ(values(list), source) << items << " items of " << children << ", from " << from;
      }
      if constexpr (Copy) {
        TList<TOwner<TNode>> list;
        for (int i = 0; i < items; ++i) list.push_back(make(i + 1, children));
        const std::vector<int> source = values(list);
        const TList<TOwner<TNode>>& same = list;
        list = same;
        EXPECT_EQ(values(list), source);
      }
    }
  }
}

TEST(CompactVectorTest, AssignsFromAListItOwnsAsStdVector) {
  AssignFromOwnItems<TStdList, TUniqueOwner, false>();
  AssignFromOwnItems<TBlockList, TUniqueOwner, false>();
  AssignFromOwnItems<TWordList, TUniqueOwner, false>();
  AssignFromOwnItems<TBlockList, TSharedOwner, true>();
}

}  // namespace
}  // namespace lumora
