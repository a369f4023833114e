// WebP decoding through libwebp, linked at build time. The decoded buffer is
// width x height premultiplied BGRA pixels, rows top to bottom without
// padding; it belongs to libwebp and is released with FreeWebP.
#pragma once

#include <cstdint>

namespace lumora {

// libwebp is linked in, so WebP is always available; callers still ask, so
// a build without it needs no other change.
bool IsWebPAvailable();

class TLumoraImageBudget;

// False, with Pixels null and both sizes 0, for data libwebp rejects, a
// negative size, or an image past the decoders' size bounds or past the
// budget, if any (both checked from the header before any pixel is decoded;
// the budget keeps the charge only for an image that decodes).
bool DecodeWebP(const uint8_t* data, int32_t size, int32_t& width, int32_t& height,
                uint8_t*& pixels, TLumoraImageBudget* budget = nullptr);

// Releases a buffer of DecodeWebP; null does nothing.
void FreeWebP(uint8_t* pixels);

}  // namespace lumora
