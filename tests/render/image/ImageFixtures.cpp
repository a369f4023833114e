/*
 * Writes GIF and PNG files for the decoder tests, reads decoded pixels back and runs decoders over
 * damaged files. Both writers append to one byte buffer and return themselves, so the order of the
 * chained calls is the order of the blocks in the file. They don't check that the blocks make a
 * valid file, which lets tests write broken ones. GIF pixels pass through GifLzwBlocks inside
 * Image, while PNG pixels are first filtered and deflated by PngImageData and then handed to Idat
 * or Fdat.
 */
#include "ImageFixtures.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>

namespace lumora::fixtures {

// Pixels are stored as blue, green, red, alpha from the top row down. On a canvas 4 wide, (1, 2)
// starts at byte (2 * 4 + 1) * 4 = 36. The width must be the canvas width, and neither coordinate
// is checked.
uint32_t PixelAt(const TLumoraRawAnimFrame& frame, int32_t width, int32_t x, int32_t y) {
  const uint8_t* p = frame.Pixels.data() + (static_cast<size_t>(y) * width + x) * 4;
  return (uint32_t{p[3]} << 24) | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
}

std::vector<uint32_t> FramePixels(const TLumoraRawAnimation& animation, size_t frame) {
  std::vector<uint32_t> out;
  for (int32_t y = 0; y < animation.Height; ++y) {
    for (int32_t x = 0; x < animation.Width; ++x) {
      out.push_back(PixelAt(animation.Frames[frame], animation.Width, x, y));
    }
  }
  return out;
}

namespace {

// Either outcome is accepted for damaged bytes; only the state left behind is checked, not the
// colours. A failed ASSERT leaves just this helper, so the caller's loops carry on with the next
// damaged file.
void ExpectSound(Decoder decode, const Bytes& bytes) {
  TReadOnlyStream stream(bytes.data(), bytes.size());
  TLumoraRawAnimation animation;
  if (decode(&stream, animation)) {
    ASSERT_FALSE(animation.Frames.empty());
    // Widened before multiplying, because a damaged header can give sides whose product times 4
    // overflows 32 bits.
    const size_t size = static_cast<size_t>(animation.Width) * animation.Height * 4;
    for (const TLumoraRawAnimFrame& frame : animation.Frames) ASSERT_EQ(frame.Pixels.size(), size);
  } else {
    ASSERT_TRUE(animation.Frames.empty());
    ASSERT_EQ(animation.Width, 0);
  }
}

}  // namespace

// Costs 13 decodes for each byte of the fixture, one cut and twelve changes, so fixtures should
// stay small.
void ExpectDamageHandled(Decoder decode, const Bytes& fixture) {
  for (size_t length = 0; length < fixture.size(); ++length) {
    ExpectSound(decode, Bytes(fixture.begin(), fixture.begin() + length));
  }
  for (size_t at = 0; at < fixture.size(); ++at) {
    // Each value is first written over the byte and then XORed into it: 0x01 flips the lowest bit,
    // 0x80 the highest and 0xFF all eight. XOR with 0x00 changes nothing, so the whole fixture is
    // decoded as well.
    for (uint8_t value : {0x00, 0x01, 0x10, 0x7F, 0x80, 0xFF}) {
      Bytes corrupt = fixture;
      corrupt[at] = value;
      ExpectSound(decode, corrupt);
      corrupt[at] = static_cast<uint8_t>(fixture[at] ^ value);
      ExpectSound(decode, corrupt);
    }
  }
}

// Copies exactly six characters without a terminator, so the signature must have at least that
// many.
GifWriter::GifWriter(const char* signature) : FBytes(signature, signature + 6) {}

// GIF stores words low byte first: 300 is written as 2C 01.
void GifWriter::Word(uint16_t value) {
  FBytes.push_back(static_cast<uint8_t>(value));
  FBytes.push_back(static_cast<uint8_t>(value >> 8));
}

// Returns the packed size bits, or -1 for no table.
int GifWriter::Palette(const std::vector<uint32_t>& colours) {
  if (colours.empty()) return -1;
  // A field of n stands for 2 << n entries. One or two colours give 0, three give 1 (four entries)
  // and 256 give 7, the most the three-bit field can hold.
  int bits = 0;
  while ((2u << bits) < colours.size()) ++bits;
  return bits;
}

GifWriter& GifWriter::Screen(uint16_t width, uint16_t height,
                             const std::vector<uint32_t>& palette) {
  Word(width);
  Word(height);
  const int bits = Palette(palette);
  // The top bit says that a table follows and the low three bits give its size. The two zero bytes
  // after it are the background index and the aspect ratio.
  FBytes.push_back(bits < 0 ? 0 : static_cast<uint8_t>(0x80 | bits));
  FBytes.push_back(0);
  FBytes.push_back(0);
  if (bits >= 0) {
    for (size_t i = 0; i < (2u << bits); ++i) {
      // Missing entries are written as black, because the decoder reads the full announced size:
      // 11 colours take 16 entries.
      const uint32_t c = i < palette.size() ? palette[i] : 0;
      FBytes.insert(FBytes.end(), {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                                   static_cast<uint8_t>(c)});
    }
  }
  return *this;
}

GifWriter& GifWriter::Loop(uint16_t count) {
  FBytes.insert(FBytes.end(), {0x21, 0xFF, 11});
  const std::string name = "NETSCAPE2.0";
  FBytes.insert(FBytes.end(), name.begin(), name.end());
  // A sub-block of three bytes: the id 1, then the count as a word.
  FBytes.insert(FBytes.end(), {3, 1});
  Word(count);
  FBytes.push_back(0);
  return *this;
}

GifWriter& GifWriter::Control(int disposal, uint16_t delayCs, int transparentIndex) {
  FBytes.insert(FBytes.end(), {0x21, 0xF9, 4});
  // Disposal sits above the two lowest bits and bit 0 marks a transparent index: disposal 2 with
  // an index gives 9. A negative index leaves the bit clear, so the 0 written in its place has no
  // effect.
  FBytes.push_back(static_cast<uint8_t>((disposal << 2) | (transparentIndex >= 0 ? 1 : 0)));
  Word(delayCs);
  FBytes.push_back(static_cast<uint8_t>(transparentIndex >= 0 ? transparentIndex : 0));
  FBytes.push_back(0);
  return *this;
}

GifWriter& GifWriter::Image(uint16_t left, uint16_t top, uint16_t width, uint16_t height,
                            const std::vector<uint8_t>& indices, bool interlaced,
                            const std::vector<uint32_t>& localPalette, int minCodeSize) {
  FBytes.push_back(0x2C);
  Word(left);
  Word(top);
  Word(width);
  Word(height);
  const int bits = Palette(localPalette);
  FBytes.push_back(static_cast<uint8_t>((bits >= 0 ? 0x80 | bits : 0) | (interlaced ? 0x40 : 0)));
  if (bits >= 0) {
    for (size_t i = 0; i < (2u << bits); ++i) {
      const uint32_t c = i < localPalette.size() ? localPalette[i] : 0;
      FBytes.insert(FBytes.end(), {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                                   static_cast<uint8_t>(c)});
    }
  }
  std::vector<uint8_t> stored = indices;
  if (interlaced) {
    stored.clear();
    // Each pass takes every step-th row from its start; three rows are stored as 0, 2, 1. Whole
    // rows are copied, so an interlaced image needs width * height indices, while a plain one may
    // be given fewer to end early.
    const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
      for (int row = start[pass]; row < height; row += step[pass]) {
        stored.insert(stored.end(), indices.begin() + row * width,
                      indices.begin() + (row + 1) * width);
      }
    }
  }
  // Zero means choose the size from the largest index, starting at 2, the least GIF allows: index
  // 10 needs 4. Another value is written as given, even one out of range.
  if (minCodeSize == 0) {
    minCodeSize = 2;
    for (uint8_t index : indices) {
      while (index >= (1 << minCodeSize)) ++minCodeSize;
    }
  }
  FBytes.push_back(static_cast<uint8_t>(minCodeSize));
  const Bytes blocks = GifLzwBlocks(stored, minCodeSize);
  FBytes.insert(FBytes.end(), blocks.begin(), blocks.end());
  return *this;
}

GifWriter& GifWriter::Raw(const Bytes& bytes) {
  FBytes.insert(FBytes.end(), bytes.begin(), bytes.end());
  return *this;
}

GifWriter& GifWriter::Trailer() {
  FBytes.push_back(0x3B);
  return *this;
}

// A plain LZW encoder: the code width grows one code after the decoder's
// table reaches the next power of two, and a full table is cleared.
Bytes GifLzwBlocks(const std::vector<uint8_t>& indices, int minCodeSize) {
  // With a minimum size of 2, code 4 clears, 5 ends, 6 is the first free entry and codes start 3
  // bits wide.
  const int clear = 1 << minCodeSize;
  int width = minCodeSize + 1;
  int next = clear + 2;
  // Maps a known string's code and the index after it to the code of the longer string. Single
  // indices are their own codes and are not entered.
  std::map<std::pair<int, uint8_t>, int> table;
  Bytes packed;
  uint32_t bits = 0;
  int count = 0;
  // Packs codes from the lowest bit up. At most 7 bits wait between calls, so a 12-bit code fits
  // easily in the 32-bit buffer.
  auto emit = [&](int code) {
    bits |= static_cast<uint32_t>(code) << count;
    count += width;
    while (count >= 8) {
      packed.push_back(static_cast<uint8_t>(bits));
      bits >>= 8;
      count -= 8;
    }
  };
  emit(clear);
  int prefix = -1;
  for (uint8_t index : indices) {
    if (prefix < 0) {
      prefix = index;
      continue;
    }
    auto found = table.find({prefix, index});
    if (found != table.end()) {
      prefix = found->second;
      continue;
    }
    emit(prefix);
    table[{prefix, index}] = next++;
    // The encoder is one entry ahead of the decoder, so it widens only once the code just assigned
    // needs the extra bit: assigning 8 moves from 3 bits to 4.
    if (next - 1 == (1 << width) && width < 12) ++width;
    if (next == 4096) {
      // The clear code goes out at the old width, before the width is reset. The index in hand is
      // not lost: it becomes the first prefix for the new table.
      emit(clear);
      table.clear();
      width = minCodeSize + 1;
      next = clear + 2;
    }
    prefix = index;
  }
  // The prefix is still negative only when there were no indices; the data is then just a clear
  // and an end code.
  if (prefix >= 0) emit(prefix);
  // The decoder adds an entry for the last code too, which may widen the end code.
  if (next == (1 << width) && width < 12) ++width;
  emit(clear + 1);
  if (count > 0) packed.push_back(static_cast<uint8_t>(bits));
  Bytes blocks;
  // A length byte holds at most 255, so 600 bytes become blocks of 255, 255 and 90, and a zero
  // length closes the chain.
  for (size_t at = 0; at < packed.size(); at += 255) {
    const size_t n = std::min<size_t>(255, packed.size() - at);
    blocks.push_back(static_cast<uint8_t>(n));
    blocks.insert(blocks.end(), packed.begin() + at, packed.begin() + at + n);
  }
  blocks.push_back(0);
  return blocks;
}

// PNG integers are stored high byte first, the opposite of GifWriter::Word.
Bytes U32(uint32_t value) {
  return {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
          static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
}

namespace {

Bytes U16(uint16_t value) {
  return {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
}

// The two vectors must be different ones: inserting a vector's own range into itself is undefined.
void Append(Bytes& to, const Bytes& bytes) { to.insert(to.end(), bytes.begin(), bytes.end()); }

// Returns the neighbour nearest to a + b - c, with ties going to a, then b. For 10, 20 and 12 the
// estimate is 18, the distances are 8, 2 and 6, and the result is 20.
int Paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

}  // namespace

PngWriter::PngWriter() : FBytes{137, 80, 78, 71, 13, 10, 26, 10} {}

// The length counts the data alone, while the checksum covers the type and the data, so those two
// are joined first.
PngWriter& PngWriter::Chunk(const char* type, const Bytes& data) {
  Append(FBytes, U32(static_cast<uint32_t>(data.size())));
  Bytes typed(type, type + 4);
  Append(typed, data);
  Append(FBytes, typed);
  Append(FBytes,
         U32(static_cast<uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size())))));
  return *this;
}

PngWriter& PngWriter::Ihdr(int32_t width, int32_t height, uint8_t depth, uint8_t colorType,
                           uint8_t interlace) {
  Bytes data = U32(static_cast<uint32_t>(width));
  Append(data, U32(static_cast<uint32_t>(height)));
  Append(data, {depth, colorType, 0, 0, interlace});
  return Chunk("IHDR", data);
}

PngWriter& PngWriter::Actl(uint32_t frames, uint32_t plays) {
  Bytes data = U32(frames);
  Append(data, U32(plays));
  return Chunk("acTL", data);
}

PngWriter& PngWriter::Fctl(int32_t width, int32_t height, int32_t x, int32_t y, uint16_t delayNum,
                           uint16_t delayDen, uint8_t dispose, uint8_t blend) {
  // fcTL and fdAT chunks share one running number: two Fctl calls and then an Fdat get 0, 1 and 2.
  // IDAT takes none. Calls must therefore follow the file order.
  Bytes data = U32(FSequence++);
  for (int32_t v : {width, height, x, y}) Append(data, U32(static_cast<uint32_t>(v)));
  Append(data, U16(delayNum));
  Append(data, U16(delayDen));
  Append(data, {dispose, blend});
  return Chunk("fcTL", data);
}

PngWriter& PngWriter::Idat(const Bytes& zdata) { return Chunk("IDAT", zdata); }

PngWriter& PngWriter::Fdat(const Bytes& zdata) {
  Bytes data = U32(FSequence++);
  Append(data, zdata);
  return Chunk("fdAT", data);
}

PngWriter& PngWriter::Iend() { return Chunk("IEND", {}); }

// Predictions come from the unfiltered rows, with zeros to the left of the first pixel and above
// the first row. The filter indexes a five-entry array, so it must be 0 to 4, and no row may be
// longer than the one above it.
Bytes PngImageData(const std::vector<Bytes>& rows, int filter, size_t pixelBytes) {
  Bytes raw;
  for (size_t r = 0; r < rows.size(); ++r) {
    const Bytes& row = rows[r];
    raw.push_back(static_cast<uint8_t>(filter));
    for (size_t i = 0; i < row.size(); ++i) {
      const int left = i >= pixelBytes ? row[i - pixelBytes] : 0;
      const int up = r > 0 ? rows[r - 1][i] : 0;
      const int upLeft = r > 0 && i >= pixelBytes ? rows[r - 1][i - pixelBytes] : 0;
      const int predictions[5] = {0, left, up, (left + up) / 2, Paeth(left, up, upLeft)};
      // The difference wraps modulo 256: 5 with a prediction of 10 is stored as 251, and adding 10
      // gives 5 again.
      raw.push_back(static_cast<uint8_t>(row[i] - predictions[filter]));
    }
  }
  // The buffer starts at zlib's worst case; compress2 then sets size to the real length, to which
  // the result is cut.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  Bytes out(size);
  if (compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK)
    throw std::runtime_error("compress2 failed");
  out.resize(size);
  return out;
}

std::vector<Bytes> RgbaRows(int32_t width, const std::vector<uint32_t>& pixels) {
  std::vector<Bytes> rows;
  for (size_t i = 0; i < pixels.size(); ++i) {
    // A new row starts at each multiple of the width, which must not be 0. A pixel count that is
    // no multiple leaves the last row short.
    if (i % static_cast<size_t>(width) == 0) rows.emplace_back();
    const uint32_t p = pixels[i];
    rows.back().insert(rows.back().end(),
                       {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                        static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 24)});
  }
  return rows;
}

Bytes RgbaData(int32_t width, const std::vector<uint32_t>& pixels) {
  return PngImageData(RgbaRows(width, pixels));
}

}  // namespace lumora::fixtures
