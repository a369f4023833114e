// Small GIF and APNG files written byte by byte for the decoder tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/foundation/Streams.h"
#include "render/image/AnimatedImage.h"

namespace lumora::fixtures {

using Bytes = std::vector<uint8_t>;

// Colours are written 0xRRGGBB; pixels are read back as 0xAARRGGBB.
inline constexpr uint32_t kClear = 0x00000000;
inline constexpr uint32_t kRed = 0xFFFF0000;
inline constexpr uint32_t kGreen = 0xFF00FF00;
inline constexpr uint32_t kBlue = 0xFF0000FF;
inline constexpr uint32_t kBlack = 0xFF000000;

uint32_t PixelAt(const TLumoraRawAnimFrame& frame, int32_t width, int32_t x, int32_t y);
// Every pixel of a frame, row by row.
std::vector<uint32_t> FramePixels(const TLumoraRawAnimation& animation, size_t frame);

using Decoder = bool (*)(TLumoraStream*, TLumoraRawAnimation&);
// Decodes every truncation and single-byte corruption of the fixture: a
// success holds whole-canvas frames, a failure leaves nothing.
void ExpectDamageHandled(Decoder decode, const std::vector<uint8_t>& fixture);

// Appends GIF blocks; the colour-table size is the smallest power of two
// that holds the colours given.
class GifWriter {
 public:
  explicit GifWriter(const char* signature = "GIF89a");
  GifWriter& Screen(uint16_t width, uint16_t height, const std::vector<uint32_t>& palette);
  GifWriter& Loop(uint16_t count);
  GifWriter& Control(int disposal, uint16_t delayCs, int transparentIndex = -1);
  // Indices in display order; an interlaced image is stored in pass order.
  GifWriter& Image(uint16_t left, uint16_t top, uint16_t width, uint16_t height,
                   const std::vector<uint8_t>& indices, bool interlaced = false,
                   const std::vector<uint32_t>& localPalette = {}, int minCodeSize = 0);
  GifWriter& Raw(const Bytes& bytes);
  GifWriter& Trailer();
  const Bytes& Data() const { return FBytes; }

 private:
  void Word(uint16_t value);
  int Palette(const std::vector<uint32_t>& colours);
  Bytes FBytes;
};

// The LZW codes of the indices, packed into GIF sub-blocks with the terminator.
Bytes GifLzwBlocks(const std::vector<uint8_t>& indices, int minCodeSize);

class PngWriter {
 public:
  PngWriter();
  PngWriter& Chunk(const char* type, const Bytes& data);
  PngWriter& Ihdr(int32_t width, int32_t height, uint8_t depth, uint8_t colorType,
                  uint8_t interlace = 0);
  PngWriter& Actl(uint32_t frames, uint32_t plays);
  PngWriter& Fctl(int32_t width, int32_t height, int32_t x, int32_t y, uint16_t delayNum = 10,
                  uint16_t delayDen = 100, uint8_t dispose = 0, uint8_t blend = 0);
  PngWriter& Idat(const Bytes& zdata);
  PngWriter& Fdat(const Bytes& zdata);
  PngWriter& Iend();
  const Bytes& Data() const { return FBytes; }

 private:
  Bytes FBytes;
  uint32_t FSequence = 0;
};

// Filters every row with the given PNG filter (0 to 4) and deflates the result.
Bytes PngImageData(const std::vector<Bytes>& rows, int filter = 0, size_t pixelBytes = 4);
// Rows of 8-bit RGBA from 0xAARRGGBB pixels.
std::vector<Bytes> RgbaRows(int32_t width, const std::vector<uint32_t>& pixels);
// A frame of 8-bit RGBA pixels, deflated and unfiltered.
Bytes RgbaData(int32_t width, const std::vector<uint32_t>& pixels);

Bytes U32(uint32_t value);

}  // namespace lumora::fixtures
