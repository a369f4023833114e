// The pixel layout the decoders hand out: 32-bit pixels in the byte order
// blue, green, red, alpha, colour channels premultiplied by alpha.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lumora {

inline uint8_t PremultiplyChannel(uint32_t channel, uint32_t alpha) {
  return static_cast<uint8_t>((channel * alpha + 127) / 255);
}

// Turns straight-alpha BGRA pixels into premultiplied ones in place; a pixel
// with alpha 0 becomes transparent black whatever its colour.
void PremultiplyBgra(uint8_t* pixels, size_t pixelCount);

}  // namespace lumora
