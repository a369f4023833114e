// Bounds every image decoder holds hostile files to, so that no declared size
// can make it allocate or loop past what a page can reasonably show.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lumora {

inline constexpr int64_t kMaxImageSide = 16384;
inline constexpr int64_t kMaxImagePixels = int64_t{64} * 1024 * 1024;
inline constexpr size_t kMaxAnimationFrames = 4096;
// Pixels of all the frames of one animation together.
inline constexpr uint64_t kMaxAnimationBytes = uint64_t{512} * 1024 * 1024;

// Largest image file or stream a canvas reads in order to decode it.
inline constexpr size_t kMaxImageFileBytes = size_t{256} * 1024 * 1024;

// True for a positive size within the side and area bounds.
constexpr bool ImageSizeAllowed(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
         width * height <= kMaxImagePixels;
}

}  // namespace lumora
