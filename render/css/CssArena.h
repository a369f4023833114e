// Memory for what a parsed style sheet keeps (selectors, declaration blocks
// and their values): everything is immutable once parsed and dies with the
// sheet, so it is handed out bump-pointer from chunks the sheet owns and
// given back a chunk at a time when the sheet goes, instead of cell by cell.
//
// Objects reach it through the pool's allocation (AllocateCssObject), which
// takes from the thread's current arena while a TLumoraCssArenaScope is
// open; freeing an arena cell is then a no-op. So the classes keep their
// plain owners (std::unique_ptr, pooled containers), and their destructors
// may still run: an owner that knows an object holds nothing outside its
// arena may also skip them.
//
// Sanitized builds keep the arena (so the sheet takes the same paths there)
// but poison every byte not handed out, freed cells and dropped chunks, so
// overflows and use after free are still caught.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#define LUMORA_CSS_ARENA_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMORA_CSS_ARENA_SANITIZED 1
#endif
#endif
#include <string>
#include <vector>

namespace lumora {

class TLumoraCssArena {
 public:
  TLumoraCssArena() = default;
  ~TLumoraCssArena();
  TLumoraCssArena(const TLumoraCssArena&) = delete;
  TLumoraCssArena& operator=(const TLumoraCssArena&) = delete;

  // size bytes aligned for any object. Sizes past the pool's largest cell
  // are not for the arena: AllocateCssObject sends them to the pool.
  void* Allocate(size_t size) {
#ifndef LUMORA_CSS_ARENA_SANITIZED
    const size_t rounded = (size + Granule - 1) & ~(Granule - 1);
    if (rounded - 1 < static_cast<size_t>(FEnd - FNext)) {
      std::byte* cell = FNext;
      FNext += rounded;
      return cell;
    }
#endif
    return AllocateInNewChunk(size);
  }
  // The bytes of the chunks the arena holds.
  size_t ChunkBytes() const { return FChunks.size() * ChunkSize; }

  static constexpr size_t ChunkSize = 64 * 1024;

 private:
  static constexpr size_t Granule = alignof(std::max_align_t);
  // The slow path: a new chunk, a cell of no bytes, or a sanitized build.
  void* AllocateInNewChunk(size_t size);

  std::byte* FNext = nullptr;
  std::byte* FEnd = nullptr;
  std::vector<std::byte*> FChunks;
};

namespace css_arena_detail {
// The thread's current arena, or null.
TLumoraCssArena*& ThreadArena() noexcept;
// The thread's current arena for elements (AllocateElementCell), or null.
TLumoraCssArena*& ThreadElementArena() noexcept;
}  // namespace css_arena_detail

// While it lives, the thread slot names the arena (null: the pool again).
// Scopes nest.
template <TLumoraCssArena*& (*ThreadSlot)() noexcept>
class TLumoraArenaScopeOf {
 public:
  explicit TLumoraArenaScopeOf(TLumoraCssArena* arena) : FPrevious(ThreadSlot()) {
    ThreadSlot() = arena;
  }
  ~TLumoraArenaScopeOf() { ThreadSlot() = FPrevious; }
  TLumoraArenaScopeOf(const TLumoraArenaScopeOf&) = delete;
  TLumoraArenaScopeOf& operator=(const TLumoraArenaScopeOf&) = delete;

 private:
  TLumoraCssArena* FPrevious;
};

// The thread's pooled allocations come from the arena.
using TLumoraCssArenaScope = TLumoraArenaScopeOf<css_arena_detail::ThreadArena>;
// The same for a document's elements and the lists they hold alone
// (AllocateElementCell): the arena holds them in the order they were made,
// and goes with the document. A null arena sends them to the pool, for what
// may be replaced many times over.
using TLumoraElementArenaScope = TLumoraArenaScopeOf<css_arena_detail::ThreadElementArena>;

// Whether a string's text sits inside the string object itself (short
// texts) rather than in the general allocator's memory.
inline bool TextIsInline(const std::string& text) {
  const auto data = reinterpret_cast<uintptr_t>(text.data());
  const auto object = reinterpret_cast<uintptr_t>(&text);
  return data >= object && data < object + sizeof text;
}

// Whether a cell of at most the pool's largest size came from an arena.
bool IsCssArenaCell(const void* cell);

// The chunk source, kept with the pool's regions (CssObjectPool.cpp).
namespace css_arena_detail {
// A chunk of TLumoraCssArena::ChunkSize bytes, aligned for any object.
std::byte* TakeChunk();
void GiveBackChunks(const std::vector<std::byte*>& chunks) noexcept;
}  // namespace css_arena_detail

}  // namespace lumora
