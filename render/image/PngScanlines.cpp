#include "render/image/PngScanlines.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace lumora {

namespace {

// Deflate never expands more than this, so data that claims more output
// than its size allows is refused before the output is allocated.
constexpr uint64_t kMaxDeflateRatio = 1032;

int PngChannels(uint8_t colorType) {
  switch (colorType) {
    case 0:
    case 3:
      return 1;
    case 2:
      return 3;
    case 4:
      return 2;
    case 6:
      return 4;
    default:
      return 0;
  }
}

// The predictor of the standard; ties go to left, then up.
uint8_t PngPaeth(uint8_t left, uint8_t up, uint8_t upLeft) {
  const int p = int{left} + up - upLeft;
  const int pa = std::abs(p - left);
  const int pb = std::abs(p - up);
  const int pc = std::abs(p - upLeft);
  if (pa <= pb && pa <= pc) return left;
  if (pb <= pc) return up;
  return upLeft;
}

// Unfilters one row in place against the row above (zeros above the first).
bool PngUnfilterRow(uint8_t filter, uint8_t* row, const uint8_t* above, size_t rowBytes,
                    size_t distance) {
  switch (filter) {
    case 0:
      return true;
    case 1:
      for (size_t i = distance; i < rowBytes; ++i)
        row[i] = static_cast<uint8_t>(row[i] + row[i - distance]);
      return true;
    case 2:
      for (size_t i = 0; i < rowBytes; ++i) row[i] = static_cast<uint8_t>(row[i] + above[i]);
      return true;
    case 3:
      for (size_t i = 0; i < rowBytes; ++i) {
        const uint8_t left = i >= distance ? row[i - distance] : 0;
        row[i] = static_cast<uint8_t>(row[i] + ((left + above[i]) >> 1));
      }
      return true;
    case 4:
      for (size_t i = 0; i < rowBytes; ++i) {
        const bool inside = i >= distance;
        row[i] = static_cast<uint8_t>(row[i] + PngPaeth(inside ? row[i - distance] : 0, above[i],
                                                        inside ? above[i - distance] : 0));
      }
      return true;
    default:
      return false;
  }
}

// zlib data read out a row at a time.
class TPngRowInflater {
 public:
  explicit TPngRowInflater(const std::vector<uint8_t>& data) : Data(data) {
    Ready = inflateInit(&Zip) == Z_OK;
  }
  ~TPngRowInflater() {
    if (Ready) inflateEnd(&Zip);
  }
  TPngRowInflater(const TPngRowInflater&) = delete;
  TPngRowInflater& operator=(const TPngRowInflater&) = delete;

  // Fills the bytes whole; false for a zlib error or data that ends first.
  // Each pass of the loop consumes input or makes output, so it ends
  // within the data's and the row's bytes.
  bool Read(uint8_t* out, size_t size) {
    if (!Ready || size > std::numeric_limits<uInt>::max()) return false;
    Zip.next_out = out;
    Zip.avail_out = static_cast<uInt>(size);
    while (Zip.avail_out > 0) {
      if (Ended) return false;
      if (Zip.avail_in == 0) {
        if (Consumed == Data.size()) return false;
        const size_t chunk = std::min<size_t>(Data.size() - Consumed, size_t{1} << 30);
        Zip.next_in = const_cast<Bytef*>(Data.data() + Consumed);
        Zip.avail_in = static_cast<uInt>(chunk);
        Consumed += chunk;
      }
      const int status = inflate(&Zip, Z_NO_FLUSH);
      if (status == Z_STREAM_END) {
        Ended = true;
      } else if (status != Z_OK) {
        return false;
      }
    }
    return true;
  }

 private:
  const std::vector<uint8_t>& Data;
  z_stream Zip{};
  size_t Consumed = 0;
  bool Ready = false;
  bool Ended = false;
};

// Spreads packed samples, most significant bits first, to a byte each.
void PngUnpackSamples(const uint8_t* packed, int depth, int32_t count, uint8_t* out) {
  const int perByte = 8 / depth;
  const uint8_t mask = static_cast<uint8_t>((1 << depth) - 1);
  for (int32_t i = 0; i < count; ++i) {
    const int shift = 8 - depth * (i % perByte + 1);
    out[i] = static_cast<uint8_t>((packed[i / perByte] >> shift) & mask);
  }
}

void PutBgra(uint8_t* out, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
  out[0] = blue;
  out[1] = green;
  out[2] = red;
  out[3] = alpha;
}

uint16_t Sample16(const uint8_t* s) { return static_cast<uint16_t>((s[0] << 8) | s[1]); }

// One row of samples (a byte each for depths below 8) to straight BGRA.
void PngSamplesToBgra(const TLumoraApngContext& ctx, const uint8_t* s, int32_t width,
                      uint8_t* out) {
  const int depth = ctx.BitDepth;
  for (int32_t x = 0; x < width; ++x, out += 4) {
    switch (ctx.ColorType) {
      case 0: {
        uint16_t sample;
        uint8_t grey;
        if (depth == 16) {
          sample = Sample16(s + x * 2);
          grey = s[x * 2];
        } else {
          sample = s[x];
          grey = depth == 8 ? s[x] : static_cast<uint8_t>(s[x] * 255 / ((1 << depth) - 1));
        }
        const bool clear = ctx.HasTransparentGrey && sample == ctx.TransparentGrey;
        PutBgra(out, grey, grey, grey, clear ? 0 : 255);
        break;
      }
      case 2: {
        uint16_t r, g, b;
        const uint8_t* p = s + x * (depth == 16 ? 6 : 3);
        if (depth == 16) {
          r = Sample16(p);
          g = Sample16(p + 2);
          b = Sample16(p + 4);
        } else {
          r = p[0];
          g = p[1];
          b = p[2];
        }
        const bool clear = ctx.HasTransparentRgb && r == ctx.TransparentRed &&
                           g == ctx.TransparentGreen && b == ctx.TransparentBlue;
        if (depth == 16) {
          PutBgra(out, p[0], p[2], p[4], clear ? 0 : 255);
        } else {
          PutBgra(out, p[0], p[1], p[2], clear ? 0 : 255);
        }
        break;
      }
      case 3: {
        const uint8_t index = s[x];
        if (index < ctx.PaletteCount) {
          const TLumoraPngPaletteEntry& e = ctx.Palette[index];
          PutBgra(out, e.Red, e.Green, e.Blue, e.Alpha);
        } else {
          // As libpng expands an index past the palette (and Qt's reader
          // does not): opaque black, the still image's pixel.
          PutBgra(out, 0, 0, 0, 255);
        }
        break;
      }
      case 4: {
        const size_t step = depth == 16 ? 2 : 1;
        const uint8_t* p = s + x * 2 * step;
        PutBgra(out, p[0], p[0], p[0], p[step]);
        break;
      }
      case 6: {
        const size_t step = depth == 16 ? 2 : 1;
        const uint8_t* p = s + x * 4 * step;
        PutBgra(out, p[0], p[step], p[2 * step], p[3 * step]);
        break;
      }
    }
  }
}

}  // namespace

bool ApngDecodeFrameRows(const TLumoraApngContext& ctx, const std::vector<uint8_t>& data,
                         int32_t width, int32_t height, const TLumoraPngRowSink& sink) {
  const int channels = PngChannels(ctx.ColorType);
  const int depth = ctx.BitDepth;
  if (channels == 0 || width <= 0 || height <= 0 || data.empty()) return false;
  if (depth != 1 && depth != 2 && depth != 4 && depth != 8 && depth != 16) return false;
  if (depth < 8 && ctx.ColorType != 0 && ctx.ColorType != 3) return false;
  if (depth == 16 && ctx.ColorType == 3) return false;
  if (ctx.ColorType == 3 && !ctx.HasPalette) return false;
  const size_t distance = std::max(1, (depth * channels + 7) / 8);
  const size_t rowBytes = (static_cast<uint64_t>(width) * channels * depth + 7) / 8;
  // Data too short for the rows even at deflate's best fails before any
  // row is made.
  if ((rowBytes + 1) * static_cast<uint64_t>(height) / kMaxDeflateRatio > data.size()) return false;
  TPngRowInflater inflater(data);
  // The filter byte and samples of this row, the samples of the one above.
  std::vector<uint8_t> row(rowBytes + 1), above(rowBytes + 1, 0);
  std::vector<uint8_t> unpacked(depth < 8 ? static_cast<size_t>(width) : 0);
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * 4);
  for (int32_t y = 0; y < height; ++y) {
    if (!inflater.Read(row.data(), row.size()) ||
        !PngUnfilterRow(row[0], row.data() + 1, above.data() + 1, rowBytes, distance))
      return false;
    const uint8_t* samples = row.data() + 1;
    if (depth < 8) {
      PngUnpackSamples(samples, depth, width, unpacked.data());
      samples = unpacked.data();
    }
    PngSamplesToBgra(ctx, samples, width, pixels.data());
    sink(y, pixels.data());
    row.swap(above);
  }
  return true;
}

}  // namespace lumora
