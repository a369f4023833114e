// PNG image data: inflating, unfiltering and turning samples of every colour
// type and bit depth into straight-alpha BGRA pixels.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace lumora {

struct TLumoraPngPaletteEntry {
  uint8_t Red = 0, Green = 0, Blue = 0, Alpha = 255;
};

// The state of one APNG decode.
struct TLumoraApngContext {
  int32_t Width = 0;
  int32_t Height = 0;
  uint8_t BitDepth = 0;   // 1, 2, 4, 8 or 16
  uint8_t ColorType = 0;  // 0 grey, 2 RGB, 3 palette, 4 grey with alpha, 6 RGBA
  uint8_t Interlace = 0;
  bool HasPalette = false;
  std::array<TLumoraPngPaletteEntry, 256> Palette{};
  int32_t PaletteCount = 0;
  bool HasTransparentGrey = false;
  uint16_t TransparentGrey = 0;
  bool HasTransparentRgb = false;
  uint16_t TransparentRed = 0, TransparentGreen = 0, TransparentBlue = 0;
  int32_t NumPlays = 0;  // 0 plays forever
  bool DefaultImageIsFrame = false;
  // Straight (not premultiplied) BGRA; frames are handed out premultiplied.
  std::vector<uint8_t> Canvas;
  std::vector<uint8_t> Saved;
};

// Takes row y of a frame, width straight BGRA pixels.
using TLumoraPngRowSink = std::function<void(int32_t y, const uint8_t* pixels)>;

// Decodes the compressed scanlines of a width x height image in the
// context's colour type and depth, handing each row of straight BGRA pixels
// to the sink as soon as it is made: a frame costs two rows of samples and
// one of pixels however large it is. False for a zlib error, too few bytes
// or a filter that is none of the five; the rows before it were handed on.
bool ApngDecodeFrameRows(const TLumoraApngContext& ctx, const std::vector<uint8_t>& data,
                         int32_t width, int32_t height, const TLumoraPngRowSink& sink);

}  // namespace lumora
