// The heap of a tool that builds a page's trees once and exits.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define TINTWELL_SANITIZER_HEAP 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TINTWELL_SANITIZER_HEAP 1
#endif

namespace tintwell::tools {

// Every 4 KiB page the heap touches first costs a page fault, and on a
// virtual machine a fault costs tens of microseconds: a long page's trees
// paid more in faults than in work. This sets the first `reserve` bytes of
// the heap aside at once and asks the system for huge pages there, so the
// heap fills in 2 MiB pages; the reserve costs no memory until it is
// touched. Invariant: the reserve is never handed back (trimming would cut
// the advised stretch), and the heap grows past it as before, in plain
// pages. Where the allocator is not glibc's, or a sanitizer's stands in for
// it, nothing changes.
inline void ReserveHugePageHeap(size_t reserve) {
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE) && !defined(TINTWELL_SANITIZER_HEAP)
  constexpr uintptr_t kHugePage = uintptr_t(2) << 20;
  constexpr int kDefaultTopPad = 128 * 1024;
  // Blocks up to this size come from the heap, as glibc's own threshold
  // comes to allow once a large block is freed; larger ones are mapped.
  constexpr int kLargestHeapBlock = 32 << 20;
  const int pad = int(std::min<size_t>(reserve, size_t(1) << 30));
  // One arena: the tool paints on a pool thread while its caller waits, and
  // that thread's blocks then come from the reserve too.
  if (mallopt(M_ARENA_MAX, 1) == 0 || mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock) == 0 ||
      mallopt(M_TRIM_THRESHOLD, pad + kDefaultTopPad) == 0 || mallopt(M_TOP_PAD, pad) == 0)
    return;
  const auto before = reinterpret_cast<uintptr_t>(sbrk(0));
  // Larger than what is left at the heap's top, smaller than a mapping of
  // its own: the heap grows by it and the pad.
  void* probe = malloc(kHugePage);
  // Seen to escape, so that the compiler keeps the allocation.
  asm volatile("" : : "r"(probe) : "memory");
  const auto after = reinterpret_cast<uintptr_t>(sbrk(0));
  free(probe);
  mallopt(M_TOP_PAD, kDefaultTopPad);
  const uintptr_t start = (before + kHugePage - 1) & ~(kHugePage - 1);
  const uintptr_t end = after & ~(kHugePage - 1);
  if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
#else
  (void)reserve;
#endif
}

}  // namespace tintwell::tools
