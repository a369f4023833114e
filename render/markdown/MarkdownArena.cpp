#include "render/markdown/MarkdownArena.h"

namespace lumora {

// Sits at the start of each chunk; a block finds it by rounding its address
// down to the chunk size.
struct TLumoraMdArena::TChunk {
  explicit TChunk(TLumoraMdArena* owner) : Owner(owner) {}
  TLumoraMdArena* Owner;
  size_t Live = 0;
  size_t Used = 0;
  bool Retired = false;
};

namespace {

constexpr std::align_val_t kChunkAlign{TLumoraMdArena::kChunkSize};
constexpr size_t kHeaderSize = 32;  // the header, rounded up to the largest alignment

}  // namespace

TLumoraMdArena::~TLumoraMdArena() { Retire(); }

void TLumoraMdArena::Retire() {
  if (!Current) return;
  if (Current->Live == 0) {
    ::operator delete(Current, kChunkAlign);
  } else {
    Current->Retired = true;  // the last Free lets it go
  }
  Current = nullptr;
}

void* TLumoraMdArena::Allocate(size_t size, size_t align) {
  static_assert(sizeof(TChunk) <= kHeaderSize);
  size_t at = Current ? (Current->Used + align - 1) & ~(align - 1) : 0;
  if (!Current || at + size > kChunkSize) {
    Retire();
    Current = ::new (::operator new(kChunkSize, kChunkAlign)) TChunk(this);
    at = kHeaderSize;
  }
  Current->Used = at + size;
  ++Current->Live;
  return reinterpret_cast<std::byte*>(Current) + at;
}

namespace {

template <class Chunk>
Chunk* ChunkOf(const void* block) {
  return reinterpret_cast<Chunk*>(reinterpret_cast<uintptr_t>(block) &
                                  ~(TLumoraMdArena::kChunkSize - 1));
}

}  // namespace

TLumoraMdArena& TLumoraMdArena::Of(const void* block) { return *ChunkOf<TChunk>(block)->Owner; }

void TLumoraMdArena::Free(const void* block) {
  auto* chunk = ChunkOf<TChunk>(block);
  if (--chunk->Live > 0) return;
  if (chunk->Retired) {
    ::operator delete(chunk, kChunkAlign);
  } else {
    chunk->Used = kHeaderSize;  // the current chunk starts over
  }
}

}  // namespace lumora
