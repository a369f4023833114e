/*
 * Builds PNG files in memory chunk by chunk, decodes them as animations and compares the composed
 * canvases with expected pixels. PngWriter calls chain in file order, and that order is often the
 * very thing under test, since a control chunk means something else before the image data than
 * after it. Decode wraps the finished bytes in a stream and runs DecodeApng on it. Expected pixels
 * are written as 0xAARRGGBB with the colours already multiplied by alpha, while the fixtures'
 * source pixels are straight. The later tests turn to damaged files, cut files and limits on
 * frames and memory.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "ImageFixtures.h"
#include "render/image/ApngDecode.h"

namespace lumora {
namespace {

using namespace fixtures;

// The stream is built over the caller's bytes, and the result is filled in place, so one animation
// object can serve several calls in a row.
bool Decode(const Bytes& bytes, TLumoraRawAnimation& animation) {
  TReadOnlyStream stream(bytes.data(), bytes.size());
  return DecodeApng(&stream, animation);
}

// Three 2x1 frames: red, green, blue, the first being the default image.
PngWriter ThreeFrames(uint32_t declared) {
  // IEND is left out so that callers can add frames or end the file early. The declared count goes
  // into acTL as given and need not match the three frames.
  PngWriter png;
  png.Ihdr(2, 1, 8, 6).Actl(declared, 0);
  png.Fctl(2, 1, 0, 0).Idat(RgbaData(2, {kRed, kRed}));
  png.Fctl(2, 1, 0, 0).Fdat(RgbaData(2, {kGreen, kGreen}));
  png.Fctl(2, 1, 0, 0).Fdat(RgbaData(2, {kBlue, kBlue}));
  return png;
}

TEST(ApngDecode, RecognisesAnimatedPngOnly) {
  const Bytes animated = ThreeFrames(3).Iend().Data();
  PngWriter late;
  // acTL follows IDAT here, which makes the file a still image.
  late.Ihdr(1, 1, 8, 6).Idat(RgbaData(1, {kRed})).Actl(1, 0).Iend();
  PngWriter still;
  still.Ihdr(1, 1, 8, 6).Idat(RgbaData(1, {kRed})).Iend();
  PngWriter far;
  // The search covers 32 chunks. IHDR and 31 text chunks fill them, so acTL comes one too late;
  // with 30 text chunks it is the 32nd and still found.
  far.Ihdr(1, 1, 8, 6);
  for (int i = 0; i < 31; ++i) far.Chunk("tEXt", {'a', 0, 'b'});
  far.Actl(1, 0);
  PngWriter near;
  near.Ihdr(1, 1, 8, 6);
  for (int i = 0; i < 30; ++i) near.Chunk("tEXt", {'a', 0, 'b'});
  near.Actl(1, 0);
  Bytes badSignature = animated;
  badSignature[1] = 'Q';
  struct Case {
    const char* what;
    Bytes bytes;
    bool apng;
  } cases[] = {
      {"animated", animated, true},
      {"acTL after IDAT", late.Data(), false},
      {"still PNG", still.Data(), false},
      {"acTL as the 33rd chunk", far.Data(), false},
      {"acTL as the 32nd chunk", near.Data(), true},
      {"wrong signature", badSignature, false},
      {"signature only", Bytes(animated.begin(), animated.begin() + 8), false},
  };
  for (const Case& c : cases) {
    // Two foreign bytes put the PNG at offset 2. The check must read from the stream's current
    // position and go back to it, not to 0.
    Bytes bytes = {0xAA, 0xBB};
    bytes.insert(bytes.end(), c.bytes.begin(), c.bytes.end());
    TReadOnlyStream stream(bytes.data(), bytes.size());
    stream.Seek(2);
    EXPECT_EQ(IsApngStream(&stream), c.apng) << c.what;
    EXPECT_EQ(stream.Position(), 2u) << c.what;
  }
  EXPECT_FALSE(IsApngStream(nullptr));
}

// A stream with another signature is left where it was, so it can be handed on to another decoder
// without a seek.
TEST(ApngDecode, NotAPngKeepsThePosition) {
  const std::string bytes = "GIF89a and more";
  TReadOnlyStream stream(bytes.data(), bytes.size());
  TLumoraRawAnimation animation;
  EXPECT_FALSE(DecodeApng(&stream, animation));
  EXPECT_EQ(stream.Position(), 0u);
  EXPECT_FALSE(DecodeApng(nullptr, animation));
}

TEST(ApngDecode, DefaultImageIsTheFirstFrameWhenItsControlComesFirst) {
  TLumoraRawAnimation animation;
  ASSERT_TRUE(Decode(ThreeFrames(3).Iend().Data(), animation));
  EXPECT_EQ(animation.Width, 2);
  EXPECT_EQ(animation.Height, 1);
  EXPECT_EQ(animation.LoopCount, 0);
  ASSERT_EQ(animation.Frames.size(), 3u);
  EXPECT_EQ(FramePixels(animation, 0), (std::vector<uint32_t>{kRed, kRed}));
  EXPECT_EQ(FramePixels(animation, 1), (std::vector<uint32_t>{kGreen, kGreen}));
  EXPECT_EQ(FramePixels(animation, 2), (std::vector<uint32_t>{kBlue, kBlue}));
  // The file stores the delay as a fraction of a second; here it is a tenth, which gives 100 ms.
  EXPECT_EQ(animation.Frames[0].Delay, 100);
}

TEST(ApngDecode, DefaultImageAfterWhichTheFirstControlComesIsNoFrame) {
  PngWriter png;
  // No fcTL stands before IDAT, so the red image is only what a still viewer would show. It must
  // not appear among the frames, nor use up one of the two that acTL declares.
  png.Ihdr(1, 1, 8, 6).Actl(2, 4).Idat(RgbaData(1, {kRed}));
  png.Fctl(1, 1, 0, 0).Fdat(RgbaData(1, {kGreen}));
  png.Fctl(1, 1, 0, 0).Fdat(RgbaData(1, {kBlue})).Iend();
  TLumoraRawAnimation animation;
  ASSERT_TRUE(Decode(png.Data(), animation));
  EXPECT_EQ(animation.LoopCount, 4);
  ASSERT_EQ(animation.Frames.size(), 2u);
  EXPECT_EQ(FramePixels(animation, 0), (std::vector<uint32_t>{kGreen}));
  EXPECT_EQ(FramePixels(animation, 1), (std::vector<uint32_t>{kBlue}));
}

TEST(ApngDecode, DeclaredFrameCountCutsTheList) {
  TLumoraRawAnimation animation;
  // The file holds three frames but declares two, so the third is dropped without an error.
  ASSERT_TRUE(Decode(ThreeFrames(2).Iend().Data(), animation));
  EXPECT_EQ(animation.Frames.size(), 2u);
}

TEST(ApngDecode, PlayCountsPastTheSignedRangeStayPositive) {
  PngWriter png;
  // The play count is an unsigned 32-bit field. Converted directly to a signed value, 0xFFFFFFFF
  // would become -1, so the result is held at the largest positive number.
  png.Ihdr(1, 1, 8, 6).Actl(1, 0xFFFFFFFF).Fctl(1, 1, 0, 0).Idat(RgbaData(1, {kRed})).Iend();
  TLumoraRawAnimation animation;
  ASSERT_TRUE(Decode(png.Data(), animation));
  EXPECT_EQ(animation.LoopCount, 0x7FFFFFFF);
}

// Milliseconds are num * 1000 / den, rounded down: 1000 / 30 gives 33. A zero denominator counts
// as 100, so 5/0 is 50 ms. A zero delay stays 0 here, as the decoder applies no floor of 20. The
// last case, 65535 * 1000, needs more than 16 bits.
TEST(ApngDecode, FrameDelays) {
  struct Case {
    uint16_t num, den;
    int32_t ms;
  } cases[] = {{1, 30, 33}, {5, 0, 50}, {0, 10, 0}, {65535, 1, 65535000}};
  for (const Case& c : cases) {
    PngWriter png;
    png.Ihdr(1, 1, 8, 6).Actl(1, 0).Fctl(1, 1, 0, 0, c.num, c.den).Idat(RgbaData(1, {kRed}));
    TLumoraRawAnimation animation;
    ASSERT_TRUE(Decode(png.Iend().Data(), animation));
    EXPECT_EQ(animation.Frames[0].Delay, c.ms) << c.num << "/" << c.den;
  }
}

// The canvas must stay straight between frames, since premultiplied pixels blended and multiplied
// again would darken. The first pixel of frame 1 would then hold red 64 instead of 128. Half red
// over blue gives red 255 * 128 / 255 = 128 and blue 255 * 127 / 255 = 127, hence 0xFF80007F.
TEST(ApngDecode, BlendOverKeepsTheCanvasStraightAndHandsOutPremultipliedFrames) {
  PngWriter png;
  png.Ihdr(2, 1, 8, 6).Actl(3, 0);
  png.Fctl(2, 1, 0, 0, 1, 10, 0, 1).Idat(RgbaData(2, {0x80FF0000, 0xFF0000FF}));
  png.Fctl(2, 1, 0, 0, 1, 10, 0, 1).Fdat(RgbaData(2, {0x00000000, 0x80FF0000}));
  png.Fctl(1, 1, 0, 0, 1, 10, 0, 0).Fdat(RgbaData(1, {0x00123456}));
  TLumoraRawAnimation animation;
  ASSERT_TRUE(Decode(png.Iend().Data(), animation));
  ASSERT_EQ(animation.Frames.size(), 3u);
  // Half-transparent red over transparent black: red 128, alpha 128 once premultiplied.
  EXPECT_EQ(FramePixels(animation, 0), (std::vector<uint32_t>{0x80800000, kBlue}));
  // A transparent source leaves the straight canvas; half red over blue mixes.
  EXPECT_EQ(FramePixels(animation, 1), (std::vector<uint32_t>{0x80800000, 0xFF80007F}));
  // Blend op source replaces, transparent black included.
  EXPECT_EQ(FramePixels(animation, 2), (std::vector<uint32_t>{kClear, 0xFF80007F}));
}

// Disposal runs after a frame is handed out, so its effect shows in the next one. Green at x = 1
// is undone before blue is drawn at x = 0, giving blue and red. Blue is then cleared, and the last
// frame blends a transparent pixel over x = 1, which changes nothing and so exposes the canvas as
// disposal left it.
TEST(ApngDecode, DisposeOperations) {
  PngWriter png;
  png.Ihdr(2, 1, 8, 6).Actl(4, 0);
  png.Fctl(2, 1, 0, 0).Idat(RgbaData(2, {kRed, kRed}));
  png.Fctl(1, 1, 1, 0, 1, 10, 2).Fdat(RgbaData(1, {kGreen}));  // back to the red canvas
  png.Fctl(1, 1, 0, 0, 1, 10, 1).Fdat(RgbaData(1, {kBlue}));   // cleared to transparent
  png.Fctl(1, 1, 1, 0, 1, 10, 0, 1).Fdat(RgbaData(1, {0x00000000}));
  TLumoraRawAnimation animation;
  ASSERT_TRUE(Decode(png.Iend().Data(), animation));
  ASSERT_EQ(animation.Frames.size(), 4u);
  EXPECT_EQ(FramePixels(animation, 1), (std::vector<uint32_t>{kRed, kGreen}));
  EXPECT_EQ(FramePixels(animation, 2), (std::vector<uint32_t>{kBlue, kRed}));
  EXPECT_EQ(FramePixels(animation, 3), (std::vector<uint32_t>{kClear, kRed}));
}

TEST(ApngDecode, FirstFrameDisposeTwoClearsItsRectangle) {
  PngWriter png;
  png.Ihdr(2, 1, 8, 6).Actl(2, 0);
  // Dispose 2 means going back to the canvas before this frame, but the first frame has none
  // before it. It is handled as a clear, so red is gone from x = 0 in the next frame.
  png.Fctl(1, 1, 0, 0, 1, 10, 2).Idat(RgbaData(1, {kRed}));
  png.Fctl(1, 1, 1, 0).Fdat(RgbaData(1, {kGreen}));
  TLumoraRawAnimation animation;
  ASSERT_TRUE(Decode(png.Iend().Data(), animation));
  ASSERT_EQ(animation.Frames.size(), 2u);
  EXPECT_EQ(FramePixels(animation, 1), (std::vector<uint32_t>{kClear, kGreen}));
}

// One row of raw samples in a colour type and depth, and the pixels it shows.
struct FormatCase {
  const char* what;
  uint8_t colorType, depth;
  // Packed samples without the filter byte, leftmost pixel in the highest bits: 0b00011011 at
  // depth 2 reads 0, 1, 2, 3.
  Bytes row;
  // Given apart from the row, because the last byte can hold unused bits: three pixels at depth 1
  // fill only three of eight.
  int32_t width;
  std::vector<uint32_t> expected;
  // An empty list means the chunk is not written at all. For grey and RGB, tRNS names one colour
  // in 16-bit samples; for a palette it lists one alpha per entry.
  Bytes plte = {}, trns = {};
};

TEST(ApngDecode, EveryColourTypeAndDepth) {
  const Bytes palette = {255, 0, 0, 0, 255, 0, 0, 0, 255};
  // Small grey depths are stretched to the full range: 1 at depth 2 becomes 0x55, and 7 at depth 4
  // becomes 0x77. Depth 16 keeps the high byte, so 0xABCD shows as 0xAB. Transparency must be
  // matched before that cut: 0x1234 and 0x1235 both show as 0x12, but only the first is clear.
  // Palette entries past the end of tRNS stay opaque, as blue does in the case with two alphas.
  const FormatCase cases[] = {
      {"grey 1", 0, 1, {0b10100000}, 3, {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF}},
      {"grey 2", 0, 2, {0b00011011}, 4, {0xFF000000, 0xFF555555, 0xFFAAAAAA, 0xFFFFFFFF}},
      {"grey 4", 0, 4, {0x0F, 0x70}, 3, {0xFF000000, 0xFFFFFFFF, 0xFF777777}},
      {"grey 8", 0, 8, {0x00, 0x7F}, 2, {0xFF000000, 0xFF7F7F7F}},
      {"grey 16", 0, 16, {0x12, 0x34, 0xAB, 0xCD}, 2, {0xFF121212, 0xFFABABAB}},
      {"grey 2 transparent", 0, 2, {0b01100000}, 2, {kClear, 0xFFAAAAAA}, {}, {0, 1}},
      {"grey 16 transparent",
       0,
       16,
       {0x12, 0x34, 0x12, 0x35},
       2,
       {kClear, 0xFF121212},
       {},
       {0x12, 0x34}},
      {"rgb 8", 2, 8, {1, 2, 3}, 1, {0xFF010203}},
      {"rgb 8 transparent",
       2,
       8,
       {1, 2, 3, 1, 2, 4},
       2,
       {kClear, 0xFF010204},
       {},
       {0, 1, 0, 2, 0, 3}},
      {"rgb 16", 2, 16, {1, 9, 2, 9, 3, 9}, 1, {0xFF010203}},
      {"rgb 16 transparent", 2, 16, {1, 9, 2, 9, 3, 9}, 1, {kClear}, {}, {1, 9, 2, 9, 3, 9}},
      {"palette 1", 3, 1, {0b01000000}, 2, {kRed, kGreen}, palette},
      // An index past the palette is opaque black, as libpng expands it.
      {"palette 2", 3, 2, {0b00011011}, 4, {kRed, kGreen, kBlue, 0xFF000000}, palette},
      // Transparency longer than the palette is passed over, as libpng does.
      {"palette 2, long tRNS",
       3,
       2,
       {0b00011011},
       4,
       {kRed, kGreen, kBlue, 0xFF000000},
       palette,
       {0, 0, 0, 0}},
      {"palette 4", 3, 4, {0x21}, 2, {kBlue, kGreen}, palette},
      {"palette 8 with alpha", 3, 8, {0, 1, 2}, 3, {0x80800000, kClear, kBlue}, palette, {128, 0}},
      {"grey alpha 8", 4, 8, {200, 255, 100, 0}, 2, {0xFFC8C8C8, kClear}},
      {"grey alpha 16", 4, 16, {200, 1, 255, 2}, 1, {0xFFC8C8C8}},
      {"rgba 8", 6, 8, {1, 2, 3, 255}, 1, {0xFF010203}},
      {"rgba 16", 6, 16, {1, 9, 2, 9, 3, 9, 255, 9}, 1, {0xFF010203}},
      {"rgba 16 half", 6, 16, {255, 9, 0, 0, 0, 0, 128, 0}, 1, {0x80800000}},
  };
  for (const FormatCase& c : cases) {
    PngWriter png;
    png.Ihdr(c.width, 1, c.depth, c.colorType).Actl(1, 0);
    // PLTE goes before tRNS and both before the image data, since the decoder ignores or refuses
    // them in later places.
    if (!c.plte.empty()) png.Chunk("PLTE", c.plte);
    if (!c.trns.empty()) png.Chunk("tRNS", c.trns);
    png.Fctl(c.width, 1, 0, 0).Idat(PngImageData({c.row}, 0)).Iend();
    TLumoraRawAnimation animation;
    ASSERT_TRUE(Decode(png.Data(), animation)) << c.what;
    EXPECT_EQ(FramePixels(animation, 0), c.expected) << c.what;
  }
}

TEST(ApngDecode, AllFiveFiltersGiveTheSameImage) {
  std::vector<uint32_t> pixels;
  // The product reaches into the top byte for the largest i, but the OR with 0xFF000000 keeps each
  // pixel opaque. Seven columns and five rows give the filters real neighbours to the left, above
  // and diagonally.
  for (uint32_t i = 0; i < 35; ++i) pixels.push_back(0xFF000000 | (i * 0x07F1A3) | (i << 24));
  for (int filter = 0; filter <= 4; ++filter) {
    PngWriter png;
    png.Ihdr(7, 5, 8, 6).Actl(1, 0).Fctl(7, 5, 0, 0, 1, 10, 0, 0);
    png.Idat(PngImageData(fixtures::RgbaRows(7, pixels), filter)).Iend();
    TLumoraRawAnimation animation;
    ASSERT_TRUE(Decode(png.Data(), animation)) << filter;
    TLumoraRawAnimation reference;
    // Straight pixels premultiplied: compare with filter 0's result.
    if (filter == 0) continue;
    PngWriter plain;
    plain.Ihdr(7, 5, 8, 6).Actl(1, 0).Fctl(7, 5, 0, 0, 1, 10, 0, 0);
    plain.Idat(PngImageData(fixtures::RgbaRows(7, pixels), 0)).Iend();
    ASSERT_TRUE(Decode(plain.Data(), reference));
    EXPECT_EQ(animation.Frames[0].Pixels, reference.Frames[0].Pixels) << filter;
  }
}

// Packs bytes just as given, so a test can choose the filter byte and the length itself.
// compressBound gives the worst-case size; compress2 then sets size to what was written, and the
// buffer is cut to it.
Bytes Deflate(const Bytes& raw) {
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  Bytes out(size);
  compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9);
  out.resize(size);
  return out;
}

// Damage inside a complete chunk fails the whole file, and frames read before it are not kept.
// This differs from a file that merely ends early, which keeps them.
TEST(ApngDecode, DamagedFilesFailWithNoFrames) {
  // The writer comes in by value, so each case starts from an unchanged copy of good. In the cases
  // with bad data a sound frame comes first, which shows that it is thrown away as well.
  auto withFrame = [](PngWriter png, const Bytes& data, int32_t w = 1, int32_t h = 1, int32_t x = 0,
                      int32_t y = 0) {
    png.Fctl(w, h, x, y).Fdat(RgbaData(1, {kRed}));
    png.Fctl(w, h, x, y).Fdat(data).Iend();
    return png.Data();
  };
  PngWriter good;
  good.Ihdr(1, 1, 8, 6).Actl(2, 0);
  Bytes badZlib = RgbaData(1, {kRed});
  // This byte lies past the two-byte zlib header, so the stream begins well and breaks inside the
  // compressed data.
  badZlib[3] ^= 0x55;
  PngWriter noPalette;
  // The data itself is sound, a filter byte and index 0; only the palette it points into is
  // absent.
  noPalette.Ihdr(1, 1, 8, 3).Actl(1, 0).Fctl(1, 1, 0, 0).Idat(Deflate({0, 0})).Iend();
  PngWriter interlaced;
  interlaced.Ihdr(1, 1, 8, 6, 1).Actl(1, 0).Fctl(1, 1, 0, 0).Idat(RgbaData(1, {kRed})).Iend();
  PngWriter secondHeader;
  secondHeader.Ihdr(1, 1, 8, 6).Actl(1, 0).Ihdr(1, 1, 8, 6);
  secondHeader.Fctl(1, 1, 0, 0).Idat(RgbaData(1, {kRed})).Iend();
  PngWriter shortActl;
  shortActl.Ihdr(1, 1, 8, 6).Chunk("acTL", {0, 0, 0, 1});
  PngWriter shortFctl;
  // fcTL holds 26 bytes, so 25 is one too few. The acTL above has 4 of its 8.
  shortFctl.Ihdr(1, 1, 8, 6).Actl(1, 0).Chunk("fcTL", Bytes(25, 0));
  PngWriter noActl;
  noActl.Ihdr(1, 1, 8, 6).Fctl(1, 1, 0, 0).Idat(RgbaData(1, {kRed})).Iend();
  PngWriter emptyFrame;
  emptyFrame.Ihdr(1, 1, 8, 6).Actl(1, 0).Fctl(1, 1, 0, 0).Iend();
  PngWriter tooWide;
  tooWide.Ihdr(16385, 1, 8, 6).Actl(1, 0);
  PngWriter badFormat;
  badFormat.Ihdr(1, 1, 4, 2).Actl(1, 0);
  struct Case {
    const char* what;
    Bytes png;
  } cases[] = {
      {"frame past the right edge", withFrame(good, RgbaData(1, {kRed}), 1, 1, 1, 0)},
      {"offset at the 32-bit limit", withFrame(good, RgbaData(1, {kRed}), 1, 1, 0x7FFFFFFF, 0)},
      {"negative offset", withFrame(good, RgbaData(1, {kRed}), 1, 1, 0, -1)},
      {"frame taller than the canvas", withFrame(good, RgbaData(1, {kRed}), 1, 2)},
      {"zlib error", withFrame(good, badZlib)},
      {"too little data", withFrame(good, Deflate({0, 1, 2, 3}))},
      {"bad filter byte", withFrame(good, Deflate({5, 1, 2, 3, 4}))},
      {"palette without PLTE", noPalette.Data()},
      {"interlaced", interlaced.Data()},
      {"second IHDR", secondHeader.Data()},
      {"short acTL", shortActl.Data()},
      {"short fcTL", shortFctl.Data()},
      {"no acTL", noActl.Data()},
      {"frame without data", emptyFrame.Data()},
      {"canvas past the bounds", tooWide.Data()},
      {"RGB at depth 4", badFormat.Data()},
  };
  for (const Case& c : cases) {
    TLumoraRawAnimation animation;
    // A leftover value from earlier use: the check for 0 below shows that a failed decode resets
    // the size too, not only the frames.
    animation.Height = 3;
    EXPECT_FALSE(Decode(c.png, animation)) << c.what;
    EXPECT_TRUE(animation.Frames.empty()) << c.what;
    EXPECT_EQ(animation.Height, 0) << c.what;
  }
}

// As libpng reads still files: a damaged checksum fails the file in a
// critical chunk and drops an ancillary chunk; after the image data a
// palette fails it and transparency is dropped; a chunk type of other
// bytes than letters fails it. The animation's control counts only before
// the frames.
TEST(ApngDecode, DamagedAndMisplacedChunksAreReadAsLibpngReadsThem) {
  // Two palette colours, red and green, with index 0 transparent. The pixels 0 and 1 therefore
  // show clear and green, and losing tRNS turns the first one red.
  PngWriter png;
  png.Ihdr(2, 1, 8, 3).Actl(1, 0).Chunk("PLTE", {255, 0, 0, 0, 255, 0}).Chunk("tRNS", {0});
  png.Fctl(2, 1, 0, 0).Idat(PngImageData({{0, 1}}, 0, 1)).Iend();
  // Finds the chunk by its type, reads the big-endian length from the four bytes before it and
  // flips a bit in the first checksum byte, which follows the data. The data stays whole, so only
  // the checksum test can notice.
  auto damaged = [&png](const char* type) {
    Bytes bytes = png.Data();
    const auto at = std::search(bytes.begin(), bytes.end(), type, type + 4);
    const uint32_t length = uint32_t(at[-4]) << 24 | at[-3] << 16 | at[-2] << 8 | at[-1];
    at[4 + length] ^= 1;
    return bytes;
  };
  TLumoraRawAnimation animation;
  ASSERT_TRUE(Decode(png.Data(), animation));
  EXPECT_EQ(FramePixels(animation, 0), (std::vector<uint32_t>{kClear, kGreen}));
  ASSERT_TRUE(Decode(damaged("tRNS"), animation));
  EXPECT_EQ(FramePixels(animation, 0), (std::vector<uint32_t>{kRed, kGreen}));
  EXPECT_FALSE(Decode(damaged("IDAT"), animation));
  EXPECT_FALSE(Decode(damaged("PLTE"), animation));

  PngWriter late;
  late.Ihdr(2, 1, 8, 3).Actl(2, 0).Chunk("PLTE", {255, 0, 0, 0, 255, 0});
  // Were this tRNS used, both colours would turn clear. Both frames must stay opaque, the one
  // before it and the one after.
  late.Fctl(2, 1, 0, 0).Idat(PngImageData({{0, 1}}, 0, 1)).Chunk("tRNS", {0, 0});
  late.Fctl(2, 1, 0, 0).Fdat(PngImageData({{1, 0}}, 0, 1)).Iend();
  ASSERT_TRUE(Decode(late.Data(), animation));
  EXPECT_EQ(FramePixels(animation, 0), (std::vector<uint32_t>{kRed, kGreen}));
  EXPECT_EQ(FramePixels(animation, 1), (std::vector<uint32_t>{kGreen, kRed}));
  PngWriter latePalette;
  latePalette.Ihdr(2, 1, 8, 3).Actl(1, 0).Chunk("PLTE", {255, 0, 0, 0, 255, 0});
  latePalette.Fctl(2, 1, 0, 0).Idat(PngImageData({{0, 1}}, 0, 1)).Chunk("PLTE", {0, 0, 0});
  EXPECT_FALSE(Decode(latePalette.Iend().Data(), animation));
  // The animation's control after the frames or the image data is passed
  // over: without one before them the file is no animation.
  PngWriter lateControl;
  // The first acTL stays in force: one frame and seven plays. The later one would allow five
  // frames, so the green frame would show if it were used.
  lateControl.Ihdr(1, 1, 8, 6).Actl(1, 7).Fctl(1, 1, 0, 0).Idat(RgbaData(1, {kRed})).Actl(5, 0);
  lateControl.Fctl(1, 1, 0, 0).Fdat(RgbaData(1, {kGreen})).Iend();
  ASSERT_TRUE(Decode(lateControl.Data(), animation));
  EXPECT_EQ(animation.Frames.size(), 1u);
  EXPECT_EQ(animation.LoopCount, 7);
  // Both places are too late for acTL: between the first fcTL and its IDAT, and after IDAT.
  for (const bool afterFrame : {false, true}) {
    PngWriter onlyLate;
    onlyLate.Ihdr(1, 1, 8, 6);
    if (afterFrame) onlyLate.Fctl(1, 1, 0, 0).Actl(1, 0).Idat(RgbaData(1, {kRed}));
    if (!afterFrame) onlyLate.Fctl(1, 1, 0, 0).Idat(RgbaData(1, {kRed})).Actl(1, 0);
    EXPECT_FALSE(Decode(onlyLate.Iend().Data(), animation)) << afterFrame;
  }
  PngWriter oddType;
  // The type is the byte 0xFF and three tabs, none of them an ASCII letter. The chunk is empty and
  // the rest of the file is sound.
  oddType.Ihdr(2, 1, 8, 3).Actl(1, 0).Chunk("PLTE", {255, 0, 0, 0, 255, 0}).Chunk("\xFF\t\t\t", {});
  oddType.Fctl(2, 1, 0, 0).Idat(PngImageData({{0, 1}}, 0, 1)).Iend();
  EXPECT_FALSE(Decode(oddType.Data(), animation));
}

TEST(ApngDecode, DataFarTooSmallForTheFrameIsRefusedBeforeInflating) {
  PngWriter png;
  // At 8 bytes a pixel the frame needs over 33 million bytes. Deflate shrinks data at most about
  // 1032 to 1, so at least some 32 kB of input would be needed; these few bytes can be refused by
  // their size alone.
  png.Ihdr(2048, 2048, 16, 6).Actl(1, 0).Fctl(2048, 2048, 0, 0).Idat(Deflate(Bytes(64, 0)));
  TLumoraRawAnimation animation;
  EXPECT_FALSE(Decode(png.Iend().Data(), animation));
}

TEST(ApngDecode, AFileCutShortKeepsTheFramesBeforeTheCut) {
  // A frame is complete only once the next fcTL or IEND is reached, which is why two of three
  // remain.
  const Bytes full = ThreeFrames(3).Data();  // no IEND: the last frame stays pending
  TLumoraRawAnimation animation;
  ASSERT_TRUE(Decode(full, animation));
  EXPECT_EQ(animation.Frames.size(), 2u);

  // A chunk length past the end of the file, or past 2^31 - 1, ends the file there.
  for (uint32_t length : {0x7FFFFFF0u, 0x80000000u, 0xFFFFFFFFu}) {
    Bytes cut = ThreeFrames(3).Data();
    const Bytes huge = fixtures::U32(length);
    cut.insert(cut.end(), huge.begin(), huge.end());
    // The bytes spell IEND, but the length before them cannot be met. The chunk must not count as
    // an ending, or the pending third frame would be added.
    cut.insert(cut.end(), {'I', 'E', 'N', 'D', 0, 0});
    ASSERT_TRUE(Decode(cut, animation)) << length;
    EXPECT_EQ(animation.Frames.size(), 2u);
  }
}

TEST(ApngDecode, FrameCountStopsAtTheBound) {
  PngWriter png;
  // A declared count of 0 sets no limit here, so only the bound on frames stops the list: 4100 are
  // written and 4096 kept, without an error.
  png.Ihdr(1, 1, 8, 6).Actl(0, 0);
  const Bytes data = RgbaData(1, {kRed});
  for (int i = 0; i < 4100; ++i) png.Fctl(1, 1, 0, 0).Fdat(data);
  TLumoraRawAnimation animation;
  ASSERT_TRUE(Decode(png.Iend().Data(), animation));
  EXPECT_EQ(animation.Frames.size(), 4096u);
}

// Frames of one half-transparent pixel at the corner of a 100 x 50 canvas:
// each kept frame is a whole canvas, counted before any pixel is made, and
// the frames past the room are never read, so damage there fails nothing.
TEST(ApngDecode, FramesCountAgainstTheRoomByTheCanvasBeforeAnyPixel) {
  // One canvas is 20000 bytes. Three plain frames need 60000, and one byte less leaves room for
  // two. Three frames that restore need 80000: the middle one must save the canvas, while the
  // first clears and the last is never undone.
  constexpr uint64_t canvas = 100 * 50 * 4;
  const struct {
    int Frames;
    uint8_t Dispose;  // of every frame
    uint32_t Declared;
    uint64_t MaxBytes;
    size_t Kept;  // 0: refused
  } cases[] = {
      {3, 0, 0, 3 * canvas, 3},
      {3, 0, 0, 3 * canvas - 1, 2},
      {5, 0, 0, 2 * canvas, 2},
      {1, 0, 0, canvas, 1},
      {2, 0, 0, canvas - 1, 0},  // refused before the canvas is made
      {5, 0, 2, 5 * canvas, 2},  // acTL's count within the room
      // A restoring frame before the last keeps one more copy of the
      // canvas; the first frame's restore is a clear, which keeps none, and
      // the last frame is never restored.
      {3, 2, 0, 3 * canvas, 2},
      {3, 2, 0, 4 * canvas, 3},
      {3, 2, 0, canvas, 1},
      {1, 2, 0, canvas, 1},
      {2, 2, 0, 2 * canvas, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Frames << " frames in " << c.MaxBytes);
    PngWriter png;
    png.Ihdr(100, 50, 8, 6).Actl(c.Declared, 0);
    for (int i = 0; i < c.Frames; ++i) {
      png.Fctl(1, 1, 0, 0, 1, 10, c.Dispose, 0);
      const Bytes data = RgbaData(1, {0x80FF0000});
      i == 0 ? png.Idat(data) : png.Fdat(data);
    }
    // A frame past every case's room whose data is no zlib stream.
    png.Fctl(1, 1, 0, 0).Fdat(Bytes(8, 0xFF)).Iend();
    TReadOnlyStream stream(png.Data().data(), png.Data().size());
    TLumoraRawAnimation animation;
    // Room for at least one frame counts as success, even if others were left out. Only a limit
    // below one canvas makes the call fail.
    EXPECT_EQ(DecodeApngWithin(&stream, animation, c.MaxBytes), c.Kept > 0);
    ASSERT_EQ(animation.Frames.size(), c.Kept);
    for (const TLumoraRawAnimFrame& frame : animation.Frames) {
      ASSERT_EQ(frame.Pixels.size(), canvas);
      // Premultiplied, the last frame (the canvas itself) included.
      EXPECT_EQ(PixelAt(frame, 100, 0, 0), 0x80800000u);
      EXPECT_EQ(PixelAt(frame, 100, 1, 0), kClear);
    }
  }
}

// Rows are composed as they inflate: a frame of many rows in a part of the
// canvas, over what an earlier frame left, each row in its place.
TEST(ApngDecode, RowsOfAPartFrameLandInTheirPlace) {
  PngWriter png;
  png.Ihdr(3, 4, 8, 6).Actl(2, 0);
  png.Fctl(3, 4, 0, 0).Idat(RgbaData(3, std::vector<uint32_t>(12, kRed)));
  // Filter 4 predicts from the row above as it was in the file, not as it looks on the canvas. The
  // transparent pixels let red through on the canvas, so mixing up the two would spoil the rows
  // that follow.
  png.Fctl(2, 3, 1, 1, 1, 10, 0, 1)
      .Fdat(PngImageData(RgbaRows(2, {kGreen, 0, 0, kBlue, kGreen, kBlue}), 4));
  TLumoraRawAnimation animation;
  ASSERT_TRUE(Decode(png.Iend().Data(), animation));
  ASSERT_EQ(animation.Frames.size(), 2u);
  EXPECT_EQ(FramePixels(animation, 1), (std::vector<uint32_t>{kRed, kRed, kRed,    //
                                                              kRed, kGreen, kRed,  //
                                                              kRed, kRed, kBlue,   //
                                                              kRed, kGreen, kBlue}));
}

TEST(ApngDecode, EveryTruncationAndSingleByteCorruptionDecodesSoundly) {
  PngWriter palette;
  // Five pixels of two bits need two bytes a row, with unused bits at the end. The second frame
  // covers x 3 to 4 and y 1 to 2, ending exactly at the canvas corner, and has a delay of 0/0.
  palette.Ihdr(5, 3, 2, 3).Chunk("PLTE", {255, 0, 0, 0, 255, 0, 0, 0, 255}).Chunk("tRNS", {9});
  palette.Actl(2, 1).Fctl(5, 3, 0, 0, 1, 30, 2, 1);
  palette.Idat(PngImageData({{0x1B, 0x40}, {0xE4, 0x00}, {0x55, 0xC0}}, 4, 1));
  palette.Fctl(2, 2, 3, 1, 0, 0, 1, 1).Fdat(PngImageData({{0x50}, {0xA0}}, 3, 1)).Iend();
  // With 0 declared, the added fourth frame counts as well, which brings blending and a restore
  // into the RGBA fixture.
  PngWriter rgba = ThreeFrames(0);
  rgba.Fctl(1, 1, 1, 0, 1, 10, 2, 1).Fdat(RgbaData(1, {0x40102030})).Iend();
  for (const Bytes& fixture : {palette.Data(), rgba.Data()}) {
    fixtures::ExpectDamageHandled(DecodeApng, fixture);
  }
}

}  // namespace
}  // namespace lumora
