#pragma once

// Memory for the nodes of a Markdown tree and their texts. It is handed out
// from aligned chunks that count what they hold, so a chunk goes back to the
// system as soon as everything in it has been freed and the arena has moved
// on to a newer chunk. The converter frees each block once it is written, so
// the tree gives its memory back while the output grows.
//
// Objects do not outlive their arena.

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

namespace lumora {

class TLumoraMdArena {
 public:
  static constexpr size_t kChunkSize = size_t{64} << 10;
  // Requests up to this size come from a chunk; callers put larger ones on
  // the heap.
  static constexpr size_t kLargest = 4096;

  TLumoraMdArena() = default;
  TLumoraMdArena(const TLumoraMdArena&) = delete;
  TLumoraMdArena& operator=(const TLumoraMdArena&) = delete;
  ~TLumoraMdArena();

  // size (at most kLargest) bytes aligned to align (at most 16).
  void* Allocate(size_t size, size_t align);
  // Gives back memory from Allocate of any arena.
  static void Free(const void* block);
  // The arena that handed out block.
  static TLumoraMdArena& Of(const void* block);

  template <class T, class... Args>
  T* Make(Args&&... args) {
    static_assert(sizeof(T) <= kLargest && alignof(T) <= 16);
    void* block = Allocate(sizeof(T), alignof(T));
    try {
      return ::new (block) T(std::forward<Args>(args)...);
    } catch (...) {
      Free(block);
      throw;
    }
  }

 private:
  struct TChunk;
  // The current chunk stops taking requests; it goes now if it is empty.
  void Retire();

  TChunk* Current = nullptr;
};

}  // namespace lumora
