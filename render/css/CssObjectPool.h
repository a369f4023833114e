// Memory for the objects a style sheet is made of (selectors, their
// compounds and simple selectors, token lists and their tokens): freed cells
// are kept per size and handed out again, so building and dropping a large
// sheet does not pay the general allocator for every object. Cells come from
// large slabs that are kept for the life of the process. The classes reach it through
// their own operator new and delete, so owners keep plain std::unique_ptr.
#pragma once

#include <cstddef>

namespace lumora {

// The pool's largest cell: larger sizes come from the general allocator,
// even while an arena scope is open.
inline constexpr size_t kLargestCssCell = 32 * 1024;

// A cell of at least size bytes, aligned for any object. Sizes past
// kLargestCssCell go to the general allocator, and a few of them are kept
// per thread when freed, for the next of a similar size. While the thread
// has a current arena (TLumoraCssArenaScope), the smaller cells come from
// it.
void* AllocateCssObject(size_t size);
// Gives back a cell from AllocateCssObject of the same size; null is ignored,
// and so is an arena's cell, which goes with its arena.
void FreeCssObject(void* cell, size_t size) noexcept;

// The pool itself, whatever the build. Sanitized builds send the functions
// above straight to the general allocator (arena cells aside) so that misuse
// is still caught; these stay reachable so that the pool can be tested there
// too.
void* AllocatePooledCell(size_t size);
void FreePooledCell(void* cell, size_t size) noexcept;

// A document's elements and the lists they hold: from the thread's current
// element arena while a TLumoraElementArenaScope is open (a document's first
// build, so that they lie in memory in the order the styling walk visits
// them), from the pool otherwise; never from a sheet's arena. Sanitized
// builds take the pool's cells from the general allocator, as above.
void* AllocateElementCell(size_t size);
void FreeElementCell(void* cell, size_t size) noexcept;

// What the pool holds, for measuring: the bytes of the cells this thread
// holds now (arena chunks included) and the most it held since the last
// ResetPooledPeak, and the
// bytes of the regions all cells are cut from (taken from the general
// allocator and never given back).
struct TLumoraPoolUsage {
  size_t CellBytes = 0;
  size_t PeakCellBytes = 0;
  size_t RegionBytes = 0;
};
TLumoraPoolUsage PoolUsage();
void ResetPooledPeak();

}  // namespace lumora

// Declares the operators in a class that takes its memory from the pool.
#define LUMORA_CSS_POOLED_OBJECT                                                       \
  static void* operator new(size_t size) { return ::lumora::AllocateCssObject(size); } \
  static void operator delete(void* cell, size_t size) noexcept {                      \
    ::lumora::FreeCssObject(cell, size);                                               \
  }

// The same for a class whose objects are stored beside a document's
// elements (AllocateElementCell).
#define LUMORA_ELEMENT_CELL_OBJECT                                                       \
  static void* operator new(size_t size) { return ::lumora::AllocateElementCell(size); } \
  static void operator delete(void* cell, size_t size) noexcept {                        \
    ::lumora::FreeElementCell(cell, size);                                               \
  }

namespace lumora {

// Container storage from the functions given.
template <typename T, void* (*Allocate)(size_t), void (*Free)(void*, size_t) noexcept>
struct TLumoraCellAllocator {
  using value_type = T;
  template <typename U>
  struct rebind {
    using other = TLumoraCellAllocator<U, Allocate, Free>;
  };
  TLumoraCellAllocator() = default;
  template <typename U>
  TLumoraCellAllocator(const TLumoraCellAllocator<U, Allocate, Free>&) noexcept {}  // NOLINT
  T* allocate(size_t n) { return static_cast<T*>(Allocate(n * sizeof(T))); }
  void deallocate(T* p, size_t n) noexcept { Free(p, n * sizeof(T)); }
  template <typename U>
  bool operator==(const TLumoraCellAllocator<U, Allocate, Free>&) const noexcept {
    return true;
  }
};

// Storage from the same pool, for the small vectors and list nodes a sheet
// holds by the thousand (a compound's simple selectors, a block's
// properties).
template <typename T>
using TLumoraCssPoolAllocator = TLumoraCellAllocator<T, AllocateCssObject, FreeCssObject>;

// Storage beside a document's elements (AllocateElementCell).
template <typename T>
using TLumoraElementCellAllocator = TLumoraCellAllocator<T, AllocateElementCell, FreeElementCell>;

}  // namespace lumora
