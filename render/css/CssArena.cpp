#include "render/css/CssArena.h"

#include <algorithm>
#include <cstdint>
#include <new>

#ifdef LUMORA_CSS_ARENA_SANITIZED
#include <sanitizer/asan_interface.h>
#endif

namespace lumora {

TLumoraCssArena::~TLumoraCssArena() { css_arena_detail::GiveBackChunks(FChunks); }

void* TLumoraCssArena::AllocateInNewChunk(size_t size) {
  const size_t rounded = std::max(Granule, (size + Granule - 1) & ~(Granule - 1));
#ifdef LUMORA_CSS_ARENA_SANITIZED
  // Poisoned bytes after every cell, so that running off its end is caught.
  const size_t taken = rounded + Granule;
#else
  const size_t taken = rounded;
#endif
  if (taken > ChunkSize) throw std::bad_alloc();
  if (static_cast<size_t>(FEnd - FNext) < taken) {
    // The rest of the chunk stays unused: cells are at most half a chunk.
    FChunks.reserve(FChunks.size() + 1);
    std::byte* chunk = css_arena_detail::TakeChunk();
    FChunks.push_back(chunk);
    FNext = chunk;
    FEnd = chunk + ChunkSize;
  }
  std::byte* cell = FNext;
  FNext += taken;
#ifdef LUMORA_CSS_ARENA_SANITIZED
  ASAN_UNPOISON_MEMORY_REGION(cell, size);
#endif
  return cell;
}

}  // namespace lumora
