#pragma once

// Counts the heap a benchmark holds and asks for, by replacing the global
// operator new and delete. Include it in exactly one file of a benchmark
// binary. gLive is what is held now, gPeak the most held since it was last
// set, gAllocated all that was ever asked for (usable sizes, in bytes).

#include <malloc.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#include "render/css/CssObjectPool.h"

namespace bench_heap {

inline std::atomic<size_t> gLive{0};
inline std::atomic<size_t> gPeak{0};
inline std::atomic<size_t> gAllocated{0};

inline void* Counted(size_t size,
                     std::align_val_t align = std::align_val_t{alignof(std::max_align_t)}) {
  const auto alignment = static_cast<size_t>(align);
  if (size == 0) size = 1;
  void* block = alignment <= alignof(std::max_align_t)
                    ? std::malloc(size)
                    : std::aligned_alloc(alignment, (size + alignment - 1) & ~(alignment - 1));
  if (!block) throw std::bad_alloc();
  const size_t usable = malloc_usable_size(block);
  gAllocated += usable;
  const size_t live = gLive += usable;
  size_t peak = gPeak.load();
  while (live > peak && !gPeak.compare_exchange_weak(peak, live)) {
  }
  return block;
}

inline void Uncounted(void* block) {
  if (!block) return;
  gLive -= malloc_usable_size(block);
  std::free(block);
}

// The engine's pool takes regions from the heap and hands out cells from
// them without the heap seeing it: what is held counts its cells, not its
// regions.
inline size_t Held() {
  const lumora::TLumoraPoolUsage pool = lumora::PoolUsage();
  return gLive.load() - pool.RegionBytes + pool.CellBytes;
}

// Starts measuring a peak from what is held now.
inline void StartPeak() {
  gPeak = gLive.load();
  lumora::ResetPooledPeak();
}

// The most held since StartPeak, at most: the heap's and the pool's peaks
// added, which may fall at different times.
inline size_t Peak() {
  const lumora::TLumoraPoolUsage pool = lumora::PoolUsage();
  return gPeak.load() - pool.RegionBytes + pool.PeakCellBytes;
}

}  // namespace bench_heap

void* operator new(size_t size) { return bench_heap::Counted(size); }
void* operator new[](size_t size) { return bench_heap::Counted(size); }
void* operator new(size_t size, std::align_val_t align) { return bench_heap::Counted(size, align); }
void operator delete(void* block) noexcept { bench_heap::Uncounted(block); }
void operator delete[](void* block) noexcept { bench_heap::Uncounted(block); }
void operator delete(void* block, size_t) noexcept { bench_heap::Uncounted(block); }
void operator delete[](void* block, size_t) noexcept { bench_heap::Uncounted(block); }
void operator delete(void* block, std::align_val_t) noexcept { bench_heap::Uncounted(block); }
void operator delete(void* block, size_t, std::align_val_t) noexcept {
  bench_heap::Uncounted(block);
}
