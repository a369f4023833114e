#include "render/css/CssObjectPool.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define LUMORA_POOL_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMORA_POOL_SANITIZED 1
#endif
#endif

namespace lumora {

namespace {

constexpr size_t Granule = alignof(std::max_align_t);
constexpr size_t ClassCount = 16;
constexpr size_t LargestCell = Granule * ClassCount;
constexpr size_t SlabSize = 64 * 1024;

struct TFreeCell {
  TFreeCell* Next;
};

using TFreeLists = std::array<TFreeCell*, ClassCount>;

size_t ClassOf(size_t size) { return size == 0 ? 0 : (size - 1) / Granule; }

// What every thread shares: the slabs, and the cells that threads which
// ended had kept, for the next thread to need them.
struct TSharedPool {
  std::mutex Lock;
  std::vector<std::unique_ptr<std::byte[]>> Slabs;
  TFreeLists Free{};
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

// Gives the thread's cells to the shared pool when the thread ends.
struct TThreadFlush {
  ~TThreadFlush() {
    TSharedPool& shared = Shared();
    std::lock_guard<std::mutex> hold(shared.Lock);
    for (size_t c = 0; c < ClassCount; ++c) {
      while (TFreeCell* cell = ThreadCells[c]) {
        ThreadCells[c] = cell->Next;
        cell->Next = shared.Free[c];
        shared.Free[c] = cell;
      }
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
  if (TFreeCell* cells = shared.Free[c]) {
    shared.Free[c] = nullptr;
    return cells;
  }
  const size_t cellSize = (c + 1) * Granule;
  // Not zeroed: every cell is written before it is read.
  shared.Slabs.push_back(std::unique_ptr<std::byte[]>(new std::byte[SlabSize]));
  std::byte* slab = shared.Slabs.back().get();
  TFreeCell* head = nullptr;
  for (size_t at = SlabSize / cellSize; at-- > 0;) {
    auto* cell = reinterpret_cast<TFreeCell*>(slab + at * cellSize);
    cell->Next = head;
    head = cell;
  }
  return head;
}

}  // namespace

void* AllocatePooledCell(size_t size) {
  if (size > LargestCell) return ::operator new(size);
  const size_t c = ClassOf(size);
  TFreeCell* cell = ThreadCells[c];
  if (!cell) cell = Refill(c);
  ThreadCells[c] = cell->Next;
  // Freed cells are cold: fetching the next one now hides its miss behind
  // the work on this one.
  if (cell->Next) __builtin_prefetch(cell->Next);
  return cell;
}

void FreePooledCell(void* cell, size_t size) noexcept {
  if (!cell) return;
  if (size > LargestCell) {
    ::operator delete(cell);
    return;
  }
  const size_t c = ClassOf(size);
  auto* freed = static_cast<TFreeCell*>(cell);
  freed->Next = ThreadCells[c];
  ThreadCells[c] = freed;
}

#ifdef LUMORA_POOL_SANITIZED

void* AllocateCssObject(size_t size) { return ::operator new(size); }
void FreeCssObject(void* cell, size_t) noexcept { ::operator delete(cell); }

#else

void* AllocateCssObject(size_t size) { return AllocatePooledCell(size); }
void FreeCssObject(void* cell, size_t size) noexcept { FreePooledCell(cell, size); }

#endif

}  // namespace lumora
