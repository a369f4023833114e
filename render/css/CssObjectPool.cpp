#include "render/css/CssObjectPool.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <utility>
#include <vector>

#include "render/css/CssArena.h"

#ifdef LUMORA_CSS_ARENA_SANITIZED
#define LUMORA_POOL_SANITIZED 1
#endif

#ifdef LUMORA_POOL_SANITIZED
#include <sanitizer/asan_interface.h>
#endif

namespace lumora {

namespace {

constexpr size_t Granule = alignof(std::max_align_t);
// Small cells come in steps of a granule up to SmallestStepped, which holds
// every element and box object a page makes many of; larger ones (the lists
// of tokens a block holds, sized exactly) in four steps for each doubling,
// so a cell wastes at most a fifth of itself.
constexpr size_t SmallClasses = 32;
constexpr size_t SmallestStepped = Granule * SmallClasses;
constexpr size_t StepsPerDoubling = 4;
constexpr size_t Doublings = 6;
constexpr size_t ClassCount = SmallClasses + StepsPerDoubling * Doublings;
constexpr size_t LargestCell = SmallestStepped << Doublings;
static_assert(LargestCell == kLargestCssCell);
constexpr size_t SlabSize = 64 * 1024;
// Slabs are cut from regions of one huge page each: a large document's
// elements and styles then fault in 2 MiB at a time instead of 4 KiB, which
// was the largest single cost of building one.
constexpr size_t RegionSize = size_t{2} << 20;
// Each region starts with a word that tells pool regions from arena
// regions, so that freeing a cell finds out where it came from.
constexpr size_t RegionHeader = 64;
enum class TRegionKind : uint64_t { Pool = 0x706f6f6c, Arena = 0x6172656e61 };
constexpr size_t ChunkSize = TLumoraCssArena::ChunkSize;
static_assert(ChunkSize % Granule == 0 && ChunkSize > SmallestStepped << Doublings);

struct TFreeCell {
  TFreeCell* Next;
};

// A thread's whole free list, handed to the shared pool as one chain when
// the thread ends: its head links the chains (every cell holds two
// pointers), so the hand-over never walks the cells.
struct TFreeChain {
  TFreeCell* Next;
  TFreeChain* NextChain;
};
static_assert(sizeof(TFreeChain) <= 16, "the smallest cell holds a chain head");

using TFreeLists = std::array<TFreeCell*, ClassCount>;

size_t ClassOf(size_t size) {
  if (size <= SmallestStepped) return size == 0 ? 0 : (size - 1) / Granule;
  // The doubling (base, 2 base] the size falls in, then its step there.
  const int log = std::bit_width(size - 1) - 1;
  const size_t base = size_t{1} << log;
  const size_t step = base / StepsPerDoubling;
  const size_t doubling = static_cast<size_t>(log) - std::bit_width(SmallestStepped) + 1;
  return SmallClasses + doubling * StepsPerDoubling + (size - 1 - base) / step;
}

constexpr size_t ComputeCellSize(size_t c) {
  if (c < SmallClasses) return (c + 1) * Granule;
  const size_t doubling = (c - SmallClasses) / StepsPerDoubling;
  const size_t base = SmallestStepped << doubling;
  return base + ((c - SmallClasses) % StepsPerDoubling + 1) * (base / StepsPerDoubling);
}

// Read on every allocation, for the usage count.
constexpr auto CellSizes = [] {
  std::array<uint32_t, ClassCount> sizes{};
  for (size_t c = 0; c < ClassCount; ++c) sizes[c] = static_cast<uint32_t>(ComputeCellSize(c));
  return sizes;
}();

size_t CellSizeOf(size_t c) { return CellSizes[c]; }

// What every thread shares: the slabs, and the cells that threads which
// ended had kept, for the next thread to need them.
struct TSharedPool {
  std::mutex Lock;
  std::vector<std::byte*> Regions;
  std::atomic<size_t> RegionBytes{0};
  std::byte* SlabRegion = nullptr;
  size_t RegionUsed = RegionSize;
  std::array<TFreeChain*, ClassCount> Chains{};
  // Arena chunks are cut from regions of their own and kept when given
  // back, for the next sheet.
  std::byte* ChunkRegion = nullptr;
  size_t ChunkRegionUsed = RegionSize;
  std::vector<std::byte*> FreeChunks;
#ifdef LUMORA_POOL_SANITIZED
  // Cells outside regions (from the general allocator) have no header to
  // read, so the arena regions are looked up instead.
  std::set<const std::byte*> ArenaRegions;
#endif

  std::byte* NewRegion(TRegionKind kind) {
    auto* region =
        static_cast<std::byte*>(::operator new (RegionSize, std::align_val_t{RegionSize}));
#ifdef MADV_HUGEPAGE
    madvise(region, RegionSize, MADV_HUGEPAGE);
#endif
    std::memcpy(region, &kind, sizeof kind);
    Regions.push_back(region);
    RegionBytes += RegionSize;
    return region;
  }

  std::byte* NewSlab(size_t bytes) {
    if (RegionUsed + bytes > RegionSize) {
      // The few bytes left at the end of the last region stay unused.
      SlabRegion = NewRegion(TRegionKind::Pool);
      RegionUsed = RegionHeader;
    }
    std::byte* slab = SlabRegion + RegionUsed;
    RegionUsed += bytes;
    return slab;
  }

  std::byte* NewChunk() {
    if (!FreeChunks.empty()) {
      std::byte* chunk = FreeChunks.back();
      FreeChunks.pop_back();
      return chunk;
    }
    if (ChunkRegionUsed + ChunkSize > RegionSize) {
      ChunkRegion = NewRegion(TRegionKind::Arena);
      ChunkRegionUsed = RegionHeader;
#ifdef LUMORA_POOL_SANITIZED
      ArenaRegions.insert(ChunkRegion);
      ASAN_POISON_MEMORY_REGION(ChunkRegion + RegionHeader, RegionSize - RegionHeader);
#endif
    }
    std::byte* chunk = ChunkRegion + ChunkRegionUsed;
    ChunkRegionUsed += ChunkSize;
    return chunk;
  }
};

TSharedPool& Shared() {
  // Never destroyed: cells may be freed by other static destructors.
  static TSharedPool* pool = new TSharedPool;
  return *pool;
}

// Each thread's free cells, taken without a lock. The lists are plain
// data, so a cell freed while the thread ends (after its flush below) still
// has a list to go to.
thread_local TFreeLists ThreadCells{};
// The cell bytes this thread holds (freed cells of other threads' make it
// wrap, which only the measuring reads) and their peak.
thread_local size_t ThreadCellBytes = 0;
thread_local size_t ThreadPeakCellBytes = 0;

// Blocks past the largest cell (a large sheet's text and top-level token
// list) go to the C library, which hands freed ones back to the system, so
// parsing the next sheet would map and clear fresh pages again. A few of
// them are kept per thread instead, each headed by its capacity.
constexpr size_t KeptLargeBlocks = 4;
// What a thread keeps in all: the text of a large sheet and the lists a
// sheet read rule by rule needs, but not the flat token list of a whole
// large sheet, which would stay held long after the parse.
constexpr size_t KeptLargeBytes = size_t{8} << 20;
constexpr size_t LargeHeader = Granule;

struct TLargeBlocks {
  std::array<std::byte*, KeptLargeBlocks> Kept;
  // Set once the thread's flush ran: blocks freed later go to the library.
  bool Closed;
};

// Plain data for the same reason as the cells.
thread_local TLargeBlocks LargeBlocks{};

size_t CapacityOf(const std::byte* block) {
  size_t capacity;
  std::memcpy(&capacity, block, sizeof capacity);
  return capacity;
}

// Gives the thread's cells to the shared pool when the thread ends.
struct TThreadFlush {
  ~TThreadFlush() {
    LargeBlocks.Closed = true;
    for (std::byte*& block : LargeBlocks.Kept) {
      ::operator delete(block);
      block = nullptr;
    }
    TSharedPool& shared = Shared();
    std::lock_guard<std::mutex> hold(shared.Lock);
    for (size_t c = 0; c < ClassCount; ++c) {
      auto* chain = reinterpret_cast<TFreeChain*>(std::exchange(ThreadCells[c], nullptr));
      if (!chain) continue;
      chain->NextChain = shared.Chains[c];
      shared.Chains[c] = chain;
    }
  }
};

thread_local TThreadFlush ThreadFlush;

// Fills this thread's list of the class from the shared cells or a new slab.
TFreeCell* Refill(size_t c) {
  // The first refill of a thread sets up its flush.
  static_cast<void>(&ThreadFlush);
  TSharedPool& shared = Shared();
  std::lock_guard<std::mutex> hold(shared.Lock);
  if (TFreeChain* chain = shared.Chains[c]) {
    shared.Chains[c] = chain->NextChain;
    return reinterpret_cast<TFreeCell*>(chain);
  }
  const size_t cellSize = CellSizeOf(c);
  const size_t slabSize = std::max(SlabSize, cellSize * 4);
  // Not zeroed: every cell is written before it is read.
  std::byte* slab = shared.NewSlab(slabSize);
  TFreeCell* head = nullptr;
  for (size_t at = slabSize / cellSize; at-- > 0;) {
    auto* cell = reinterpret_cast<TFreeCell*>(slab + at * cellSize);
    cell->Next = head;
    head = cell;
  }
  return head;
}

void* AllocateLarge(size_t size) {
  // The smallest kept block that fits without being left more than half
  // empty.
  std::byte** best = nullptr;
  for (std::byte*& block : LargeBlocks.Kept) {
    if (!block) continue;
    const size_t capacity = CapacityOf(block);
    if (capacity >= size && capacity / 2 <= size && (!best || capacity < CapacityOf(*best)))
      best = &block;
  }
  if (best) {
    std::byte* block = *best;
    *best = nullptr;
    return block + LargeHeader;
  }
  static_cast<void>(&ThreadFlush);
  auto* block = static_cast<std::byte*>(::operator new(size + LargeHeader));
  std::memcpy(block, &size, sizeof size);
  return block + LargeHeader;
}

void FreeLarge(void* cell) noexcept {
  std::byte* block = static_cast<std::byte*>(cell) - LargeHeader;
  const size_t capacity = CapacityOf(block);
  // Room is made by giving back the smallest kept blocks, never one larger
  // than this one.
  while (!LargeBlocks.Closed && capacity <= KeptLargeBytes) {
    size_t keptBytes = 0;
    std::byte** free = nullptr;
    std::byte** smallest = nullptr;
    for (std::byte*& kept : LargeBlocks.Kept) {
      if (!kept) {
        free = &kept;
        continue;
      }
      keptBytes += CapacityOf(kept);
      if (!smallest || CapacityOf(kept) < CapacityOf(*smallest)) smallest = &kept;
    }
    if (free && keptBytes + capacity <= KeptLargeBytes) {
      *free = block;
      return;
    }
    if (!smallest || CapacityOf(*smallest) > capacity) break;
    ::operator delete(*smallest);
    *smallest = nullptr;
  }
  ::operator delete(block);
}

thread_local TLumoraCssArena* CurrentArena = nullptr;
thread_local TLumoraCssArena* CurrentElementArena = nullptr;

const std::byte* RegionOf(const void* cell) {
  return reinterpret_cast<const std::byte*>(reinterpret_cast<uintptr_t>(cell) & ~(RegionSize - 1));
}

}  // namespace

namespace css_arena_detail {

std::byte* TakeChunk() {
  static_cast<void>(&ThreadFlush);
  std::byte* chunk;
  {
    TSharedPool& shared = Shared();
    std::lock_guard<std::mutex> hold(shared.Lock);
    chunk = shared.NewChunk();
  }
  ThreadCellBytes += ChunkSize;
  ThreadPeakCellBytes = std::max(ThreadPeakCellBytes, ThreadCellBytes);
  return chunk;
}

void GiveBackChunks(const std::vector<std::byte*>& chunks) noexcept {
  if (chunks.empty()) return;
  TSharedPool& shared = Shared();
  std::lock_guard<std::mutex> hold(shared.Lock);
  for (std::byte* chunk : chunks) {
#ifdef LUMORA_POOL_SANITIZED
    ASAN_POISON_MEMORY_REGION(chunk, ChunkSize);
#endif
    // A vector that cannot grow keeps the chunk out of reuse; memory stays
    // correct either way.
    try {
      shared.FreeChunks.push_back(chunk);
    } catch (...) {
    }
  }
  ThreadCellBytes -= chunks.size() * ChunkSize;
}

TLumoraCssArena*& ThreadArena() noexcept { return CurrentArena; }

TLumoraCssArena*& ThreadElementArena() noexcept { return CurrentElementArena; }

}  // namespace css_arena_detail

bool IsCssArenaCell(const void* cell) {
#ifdef LUMORA_POOL_SANITIZED
  TSharedPool& shared = Shared();
  std::lock_guard<std::mutex> hold(shared.Lock);
  return shared.ArenaRegions.count(RegionOf(cell)) != 0;
#else
  TRegionKind kind;
  std::memcpy(&kind, RegionOf(cell), sizeof kind);
  return kind == TRegionKind::Arena;
#endif
}

void* AllocatePooledCell(size_t size) {
  if (size > LargestCell) return AllocateLarge(size);
  const size_t c = ClassOf(size);
  TFreeCell* cell = ThreadCells[c];
  if (!cell) cell = Refill(c);
  ThreadCells[c] = cell->Next;
  ThreadCellBytes += CellSizeOf(c);
  ThreadPeakCellBytes = std::max(ThreadPeakCellBytes, ThreadCellBytes);
  // Freed cells are cold: fetching the next one now hides its miss behind
  // the work on this one.
  if (cell->Next) __builtin_prefetch(cell->Next);
  return cell;
}

void FreePooledCell(void* cell, size_t size) noexcept {
  if (!cell) return;
  if (size > LargestCell) {
    FreeLarge(cell);
    return;
  }
  const size_t c = ClassOf(size);
  ThreadCellBytes -= CellSizeOf(c);
  auto* freed = static_cast<TFreeCell*>(cell);
  freed->Next = ThreadCells[c];
  ThreadCells[c] = freed;
}

TLumoraPoolUsage PoolUsage() {
  return {ThreadCellBytes, ThreadPeakCellBytes, Shared().RegionBytes.load()};
}

void ResetPooledPeak() { ThreadPeakCellBytes = ThreadCellBytes; }

namespace {

// Cells of an arena are never freed one by one: they go with its chunks.
void* AllocateFromArenaOrPool(TLumoraCssArena* arena, size_t size) {
  if (arena && size <= LargestCell) return arena->Allocate(size);
#ifdef LUMORA_POOL_SANITIZED
  return ::operator new(size);
#else
  return AllocatePooledCell(size);
#endif
}

}  // namespace

void* AllocateCssObject(size_t size) { return AllocateFromArenaOrPool(CurrentArena, size); }

void* AllocateElementCell(size_t size) {
  return AllocateFromArenaOrPool(CurrentElementArena, size);
}

// An element arena's cells are told apart as a sheet's are.
void FreeElementCell(void* cell, size_t size) noexcept { FreeCssObject(cell, size); }

void FreeCssObject(void* cell, size_t size) noexcept {
  if (!cell) return;
#ifdef LUMORA_POOL_SANITIZED
  if (size <= LargestCell && IsCssArenaCell(cell)) {
    ASAN_POISON_MEMORY_REGION(cell, size);
    return;
  }
  ::operator delete(cell);
#else
  if (size <= LargestCell && IsCssArenaCell(cell)) return;
  FreePooledCell(cell, size);
#endif
}

}  // namespace lumora
