/*
 * Turns WebP data into premultiplied BGRA, settling the header's size and the budget before
 * libwebp allocates pixels. The buffer handed out is libwebp's own, so callers release it through
 * FreeWebP, not delete.
 */
#include "render/image/WebPDecode.h"

#include <webp/decode.h>

#include <cstddef>

#include "render/foundation/Limits.h"
#include "render/image/ImageBudget.h"
#include "render/image/PixelFormat.h"

namespace lumora {

bool IsWebPAvailable() { return true; }

bool DecodeWebP(const uint8_t* data, int32_t size, int32_t& width, int32_t& height,
                uint8_t*& pixels, TLumoraImageBudget* budget) {
  pixels = nullptr;
  width = 0;
  height = 0;
  if (!data || size <= 0) return false;
  const size_t length = static_cast<size_t>(size);
  int infoWidth = 0;
  int infoHeight = 0;
  if (!WebPGetInfo(data, length, &infoWidth, &infoHeight)) return false;
  // A header may claim any size up to 2^24 a side; refuse before libwebp
  // allocates for it.
  if (!ImageSizeAllowed(infoWidth, infoHeight)) return false;
  // Lives until the function returns, so a failed decode below gives the charge back unless Keep
  // was reached.
  TLumoraImageCharge charge(budget, infoWidth, infoHeight);
  if (!charge.Held()) return false;
  int decodedWidth = 0;
  int decodedHeight = 0;
  uint8_t* decoded = WebPDecodeBGRA(data, length, &decodedWidth, &decodedHeight);
  // libwebp gives the size its header told.
  if (!decoded || decodedWidth != infoWidth || decodedHeight != infoHeight) {
    // The caller sees only null on failure, so the buffer must be freed here.
    if (decoded) WebPFree(decoded);
    return false;
  }
  charge.Keep();
  // libwebp returns straight alpha; widening both sides to size_t first keeps the product from
  // overflowing int.
  PremultiplyBgra(decoded, static_cast<size_t>(decodedWidth) * static_cast<size_t>(decodedHeight));
  pixels = decoded;
  width = decodedWidth;
  height = decodedHeight;
  return true;
}

void FreeWebP(uint8_t* pixels) {
  if (pixels) WebPFree(pixels);
}

}  // namespace lumora
