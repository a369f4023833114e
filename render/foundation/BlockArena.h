#pragma once

// Memory for many small objects that all die together (the nodes of one parsed
// tree): handed out from large blocks and given back only when the arena goes,
// a few blocks instead of one free per object. The arena runs no destructors;
// its users do that themselves before it goes.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

namespace lumora {

class TLumoraBlockArena {
 public:
  TLumoraBlockArena() = default;
  TLumoraBlockArena(const TLumoraBlockArena&) = delete;
  TLumoraBlockArena& operator=(const TLumoraBlockArena&) = delete;

  // size bytes aligned to align (at most alignof(std::max_align_t)).
  void* Allocate(size_t size, size_t align) {
    size_t at = (Used + align - 1) & ~(align - 1);
    if (at + size > Capacity) {
      NewBlock(size);
      at = 0;
    }
    Used = at + size;
    return Current + at;
  }

  template <class T, class... Args>
  T* Make(Args&&... args) {
    return ::new (Allocate(sizeof(T), alignof(T))) T(std::forward<Args>(args)...);
  }

  // A copy of text that lives as long as the arena.
  std::string_view Copy(std::string_view text) {
    if (text.empty()) return {};
    char* to = static_cast<char*>(Allocate(text.size(), 1));
    std::copy(text.begin(), text.end(), to);
    return {to, text.size()};
  }

  // Bytes taken from the system so far.
  size_t Reserved() const { return Total; }

  // Forgets every object at once; only the last (largest) block is kept for
  // what comes next.
  void Reset() {
    if (Blocks.size() > 1) {
      Blocks.erase(Blocks.begin(), Blocks.end() - 1);
      Total = Capacity;
    }
    Used = 0;
  }

 private:
  void NewBlock(size_t atLeast) {
    // Blocks grow with the arena, so a small tree takes little and a large one
    // few blocks.
    size_t size = std::max<size_t>({atLeast, kFirstBlock, std::min(Total, kLargestBlock)});
    Blocks.push_back(std::make_unique_for_overwrite<std::byte[]>(size));
    Current = Blocks.back().get();
    Capacity = size;
    Total += size;
  }

  static constexpr size_t kFirstBlock = 4096;
  static constexpr size_t kLargestBlock = size_t{1} << 20;

  std::vector<std::unique_ptr<std::byte[]>> Blocks;
  std::byte* Current = nullptr;
  size_t Used = 0;
  size_t Capacity = 0;
  size_t Total = 0;
};

}  // namespace lumora
