/*
 * Scales the colour bytes of BGRA pixels by their alpha in place, leaving opaque pixels as they
 * are.
 */
#include "render/image/PixelFormat.h"

namespace lumora {

void PremultiplyBgra(uint8_t* pixels, size_t pixelCount) {
  for (size_t i = 0; i < pixelCount; ++i, pixels += 4) {
    const uint32_t alpha = pixels[3];
    if (alpha == 255) continue;
    if (alpha == 0) {
      pixels[0] = pixels[1] = pixels[2] = 0;
      continue;
    }
    // The division rounds to nearest: 200 at alpha 128 gives 25727 / 255 = 100.
    pixels[0] = PremultiplyChannel(pixels[0], alpha);
    pixels[1] = PremultiplyChannel(pixels[1], alpha);
    pixels[2] = PremultiplyChannel(pixels[2], alpha);
  }
}

}  // namespace lumora
