#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "render/css/CssObjectPool.h"
#include "render/css/CssSelector.h"

namespace lumora {
namespace {

// The pool's own functions, which every build keeps (sanitized builds let
// the classes bypass them).
TEST(CssObjectPool, CellsAreDistinctAlignedAndReused) {
  for (size_t size : {1u, 16u, 17u, 100u, 256u, 257u, 5000u, 32768u, 40000u}) {
    std::vector<void*> cells;
    std::set<void*> distinct;
    for (int i = 0; i < (size > 4096 ? 100 : 3000); ++i) {
      void* cell = AllocatePooledCell(size);
      ASSERT_EQ(reinterpret_cast<uintptr_t>(cell) % alignof(std::max_align_t), 0u);
      std::memset(cell, 0xA5, size);
      cells.push_back(cell);
      distinct.insert(cell);
    }
    EXPECT_EQ(distinct.size(), cells.size()) << size;
    for (void* cell : cells) FreePooledCell(cell, size);
    if (size <= 32768) {
      // The last cell freed is the first handed out again.
      void* again = AllocatePooledCell(size);
      EXPECT_EQ(again, cells.back()) << size;
      FreePooledCell(again, size);
    }
  }
  FreePooledCell(nullptr, 16);
}

// The benchmarks measure memory by these counts: a cell counts its whole
// size class while held, the peak stays until reset, and regions are whole
// huge pages.
TEST(CssObjectPool, UsageCountsCellsHeldAndTheirPeak) {
  const TLumoraPoolUsage before = PoolUsage();
  std::vector<void*> cells;
  for (int i = 0; i < 100; ++i) cells.push_back(AllocatePooledCell(100));  // 112-byte cells
  const TLumoraPoolUsage held = PoolUsage();
  EXPECT_EQ(held.CellBytes - before.CellBytes, 100u * 112u);
  EXPECT_GE(held.PeakCellBytes, held.CellBytes);
  EXPECT_EQ(held.RegionBytes % (size_t{2} << 20), 0u);
  EXPECT_GT(held.RegionBytes, 0u);
  for (void* cell : cells) FreePooledCell(cell, 100);
  const TLumoraPoolUsage after = PoolUsage();
  EXPECT_EQ(after.CellBytes, before.CellBytes);
  EXPECT_EQ(after.PeakCellBytes, held.PeakCellBytes);
  ResetPooledPeak();
  EXPECT_EQ(PoolUsage().PeakCellBytes, after.CellBytes);
}

TEST(CssObjectPool, LargeBlocksAreKeptForTheNextOfASimilarSize) {
  void* block = AllocatePooledCell(1 << 20);
  std::memset(block, 0x5A, 1 << 20);
  FreePooledCell(block, 1 << 20);
  void* again = AllocatePooledCell((1 << 20) - 100);
  EXPECT_EQ(again, block);
  FreePooledCell(again, (1 << 20) - 100);
  // Less than half its size would leave too much of it unused.
  void* small = AllocatePooledCell((1 << 19) - 1);
  EXPECT_NE(small, block);
  FreePooledCell(small, (1 << 19) - 1);
}

TEST(CssObjectPool, CellsMayChangeThreads) {
  std::vector<void*> cells, fresh;
  for (int i = 0; i < 1000; ++i) cells.push_back(AllocatePooledCell(48));
  std::thread other([&] {
    for (void* cell : cells) FreePooledCell(cell, 48);
    for (int i = 0; i < 500; ++i) fresh.push_back(AllocatePooledCell(48));
  });
  other.join();
  // The 500 cells the ended thread still kept went to the shared pool, and
  // come back without repeating a cell in use.
  for (int i = 0; i < 2000; ++i) fresh.push_back(AllocatePooledCell(48));
  std::set<void*> distinct(fresh.begin(), fresh.end());
  EXPECT_EQ(distinct.size(), fresh.size());
  for (void* cell : fresh) FreePooledCell(cell, 48);
}

TEST(CssObjectPool, PooledClassesBuildAndFree) {
  auto selector = std::make_unique<TLumoraCssSelector>();
  selector->Right.Attrs.emplace_back(askClass, "x");
  selector->Left = std::make_unique<TLumoraCssSelector>();
  EXPECT_EQ(selector->Right.Attrs[0].Kind, askClass);
  selector.reset();
  auto list = std::make_unique<TLumoraCssTokenList>();
  list->Add(TLumoraCssToken(cssTokenIdent, "a"));
  EXPECT_EQ(list->Count(), 1);
}

}  // namespace
}  // namespace lumora
