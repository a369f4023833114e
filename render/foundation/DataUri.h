// Decoding of data: URIs into bytes, and the conversion of decoded raster
// images into the premultiplied BGRA rows the canvas draws from.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "render/foundation/Streams.h"

namespace lumora {

// A ";base64," payload is decoded leniently (bytes outside the alphabet are
// skipped, "=" ends the data); otherwise a "data:" text with a comma has its
// payload percent-decoded. True with a new stream at position 0, or false and
// no stream when nothing was decoded.
bool DecodeDataUri(std::string_view uri, std::unique_ptr<TMemoryStream>& stream);

// Writes the percent-decoded text from the start position on; nothing when it
// is at or past the end. "+" stays "+": only the "%XX" escapes mean anything
// in a data: payload.
void PercentDecodeToStream(TLumoraStream& target, std::string_view text, size_t start);

struct TLumoraRgba64 {
  uint16_t Red = 0, Green = 0, Blue = 0, Alpha = 0;
};

// A decoded image as an image reader outside the engine presents it.
class TLumoraDecodedImage {
 public:
  virtual ~TLumoraDecodedImage() = default;
  virtual int32_t Width() const = 0;
  virtual int32_t Height() const = 0;
  virtual TLumoraRgba64 Pixel(int32_t x, int32_t y) const = 0;
};

// Rows top first, stride = width * 4, bytes B, G, R, A with the colour
// premultiplied by alpha. An empty image leaves the buffer empty and the
// stride unwritten; an image over the size bounds gives 0 x 0 and no pixels.
void ImageToPremultipliedBgra(const TLumoraDecodedImage& image, std::vector<uint8_t>& buffer,
                              int32_t& width, int32_t& height, int32_t& stride);

}  // namespace lumora
