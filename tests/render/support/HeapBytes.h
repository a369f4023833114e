// What the process holds on the heap, for tests that show memory is given
// back or not held twice.
#pragma once

#include <malloc.h>

#include <cstddef>

#include "render/css/CssObjectPool.h"

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer runtime, whose header not every compiler ships.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace lumora::testing {

// Bytes the process has allocated and not freed.
inline size_t AllocatedBytes() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

// What is held, counting the cells the engine's pool hands out rather than
// the regions it keeps from the heap for later use.
inline size_t HeldBytes() {
  const TLumoraPoolUsage pool = PoolUsage();
  return AllocatedBytes() - pool.RegionBytes + pool.CellBytes;
}

}  // namespace lumora::testing
