/*
 * Builds GIF files in memory with GifWriter, decodes them and compares the result with the colours
 * the file should give. Frames come back as the full screen with earlier frames, disposal and
 * transparency applied, so the expected vectors cover the screen even when the image drawn was
 * smaller. A file broken after a good frame succeeds with the frames before the damage; one with
 * no good frame fails and leaves the animation empty. Some tests decode twice into one animation,
 * so a decode must replace the earlier result, not add to it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ImageFixtures.h"
#include "render/image/GifDecode.h"

namespace lumora {
namespace {

using namespace fixtures;

// Indices 0 to 3 read back as kRed, kGreen, kBlue and kBlack. Four colours fill a table exactly,
// so the writer adds no padding entries.
const std::vector<uint32_t> kPalette = {0xFF0000, 0x00FF00, 0x0000FF, 0x000000};

// Puts a new stream over the bytes on each call, so decoding starts at byte 0 however often a test
// calls it.
bool Decode(const Bytes& bytes, TLumoraRawAnimation& animation) {
  TReadOnlyStream stream(bytes.data(), bytes.size());
  return DecodeGif(&stream, animation);
}

// The stream is moved past two filler bytes first: the check has to read from the current position
// and then go back to it, not to 0. The short cases leave four bytes and none to read.
TEST(GifDecode, RecognisesBothSignaturesAndKeepsThePosition) {
  struct Case {
    std::string bytes;
    bool gif;
  } cases[] = {{"xxGIF87a", true}, {"xxGIF89a...", true}, {"xxGIF88a", false},
               {"xxGIF8", false},  {"xx", false},         {"xxgif89a", false}};
  for (const Case& c : cases) {
    TReadOnlyStream stream(c.bytes.data(), c.bytes.size());
    stream.Seek(2);
    EXPECT_EQ(IsGifStream(&stream), c.gif) << c.bytes;
    EXPECT_EQ(stream.Position(), 2u);
  }
  // A null stream is answered with false by both entry points.
  EXPECT_FALSE(IsGifStream(nullptr));
  TLumoraRawAnimation animation;
  EXPECT_FALSE(DecodeGif(nullptr, animation));
}

TEST(GifDecode, WrongSignatureRestoresThePosition) {
  const std::string bytes = "PNGxxxxxxxxxxx";
  TReadOnlyStream stream(bytes.data(), bytes.size());
  TLumoraRawAnimation animation;
  EXPECT_FALSE(DecodeGif(&stream, animation));
  EXPECT_EQ(stream.Position(), 0u);
}

// With no loop extension the animation plays once, and with no control extension the delay is 0.
TEST(GifDecode, SingleImageGif87a) {
  // Data() returns a reference into the temporary writer, so the bytes are copied into a value
  // here; a reference would dangle after this statement.
  const Bytes gif =
      GifWriter("GIF87a").Screen(2, 2, kPalette).Image(0, 0, 2, 2, {0, 1, 2, 3}).Trailer().Data();
  TLumoraRawAnimation animation;
  ASSERT_TRUE(Decode(gif, animation));
  EXPECT_EQ(animation.Width, 2);
  EXPECT_EQ(animation.Height, 2);
  EXPECT_EQ(animation.LoopCount, 1);
  ASSERT_EQ(animation.Frames.size(), 1u);
  EXPECT_EQ(animation.Frames[0].Delay, 0);
  EXPECT_EQ(FramePixels(animation, 0), (std::vector<uint32_t>{kRed, kGreen, kBlue, kBlack}));
  // The pixel bytes are blue, green, red, alpha.
  EXPECT_EQ(animation.Frames[0].Pixels[0], 0);
  EXPECT_EQ(animation.Frames[0].Pixels[2], 255);
}

// Large images fill the LZW table, widen the codes to 12 bits and clear
// the table; repeated runs make codes that refer to the entry being made.
TEST(GifDecode, LzwRoundTripsThroughTableGrowthAndClears) {
  // Pattern 0 is noise, pattern 1 repeats each index seven times and pattern 2 is one unbroken run
  // of index 1.
  struct Case {
    int colours;
    int pattern;
  } cases[] = {{4, 0}, {4, 1}, {256, 0}, {256, 1}, {2, 2}};
  for (const Case& c : cases) {
    // The 10,800 pixels are far more than the 3,838 codes free after a clear with 256 colours
    // (4096 - 258), so noise fills the table and forces a clear.
    const uint16_t w = 120, h = 90;
    std::vector<uint32_t> palette;
    // For i = 255 the product is 0x010100FD, one bit more than a colour holds. The writer's byte
    // casts drop that bit and the OR with 0xFF000000 below absorbs it, so both sides give
    // 0xFF0100FD.
    for (int i = 0; i < c.colours; ++i) palette.push_back(static_cast<uint32_t>(i * 0x010203));
    std::vector<uint8_t> indices(w * h);
    uint32_t seed = 12345;
    for (size_t i = 0; i < indices.size(); ++i) {
      // A linear congruential generator with a fixed seed gives the same image on every run. The
      // index is taken from bits 16 and up, because the low bits of such a generator repeat after
      // short periods.
      seed = seed * 1103515245 + 12345;
      if (c.pattern == 0) indices[i] = static_cast<uint8_t>((seed >> 16) % c.colours);
      if (c.pattern == 1) indices[i] = static_cast<uint8_t>((i / 7) % c.colours);
      if (c.pattern == 2) indices[i] = 1;
    }
    const Bytes gif = GifWriter().Screen(w, h, palette).Image(0, 0, w, h, indices).Trailer().Data();
    TLumoraRawAnimation animation;
    ASSERT_TRUE(Decode(gif, animation)) << c.colours << " " << c.pattern;
    const std::vector<uint32_t> pixels = FramePixels(animation, 0);
    for (size_t i = 0; i < indices.size(); ++i) {
      ASSERT_EQ(pixels[i], 0xFF000000 | palette[indices[i]]) << "pixel " << i;
    }
  }
}

TEST(GifDecode, NetscapeLoopValueIsTheNumberOfPlays) {
  // A stored 0 must come through as 0, and a stored 3 as 3, with no extra play added. Delays are
  // stored in hundredths of a second and read back in milliseconds: 5 becomes 50.
  for (uint16_t loops : {0, 3}) {
    const Bytes gif = GifWriter()
                          .Screen(1, 1, kPalette)
                          .Loop(loops)
                          .Control(0, 5)
                          .Image(0, 0, 1, 1, {0})
                          .Control(0, 7)
                          .Image(0, 0, 1, 1, {1})
                          .Trailer()
                          .Data();
    TLumoraRawAnimation animation;
    ASSERT_TRUE(Decode(gif, animation));
    EXPECT_EQ(animation.LoopCount, loops);
    ASSERT_EQ(animation.Frames.size(), 2u);
    EXPECT_EQ(animation.Frames[0].Delay, 50);
    EXPECT_EQ(animation.Frames[1].Delay, 70);
  }
}

// Disposal 2 acts after its own frame is shown. Frame 0 is therefore still all red, its rectangle
// is then cleared to transparent, and the green pixel of frame 1 lands on an empty canvas.
TEST(GifDecode, DisposalTwoRevealsTransparencyUnderTheNextFrame) {
  const Bytes gif = GifWriter()
                        .Screen(3, 1, kPalette)
                        .Control(2, 0)
                        .Image(0, 0, 3, 1, {0, 0, 0})
                        .Image(0, 0, 1, 1, {1})
                        .Trailer()
                        .Data();
  TLumoraRawAnimation animation;
  ASSERT_TRUE(Decode(gif, animation));
  ASSERT_EQ(animation.Frames.size(), 2u);
  EXPECT_EQ(FramePixels(animation, 0), (std::vector<uint32_t>{kRed, kRed, kRed}));
  EXPECT_EQ(FramePixels(animation, 1), (std::vector<uint32_t>{kGreen, kClear, kClear}));
}

// Disposal 3 puts back what was there before the frame. Frame 1 shows green, the red pair returns,
// and frame 2 draws blue over the right pixel only, which gives red and blue. Without the restore
// the left pixel would stay green.
TEST(GifDecode, DisposalThreeRestoresTheCanvasBeforeTheFrame) {
  const Bytes gif = GifWriter()
                        .Screen(2, 1, kPalette)
                        .Image(0, 0, 2, 1, {0, 0})
                        .Control(3, 0)
                        .Image(0, 0, 2, 1, {1, 1})
                        .Image(1, 0, 1, 1, {2})
                        .Trailer()
                        .Data();
  TLumoraRawAnimation animation;
  ASSERT_TRUE(Decode(gif, animation));
  ASSERT_EQ(animation.Frames.size(), 3u);
  EXPECT_EQ(FramePixels(animation, 1), (std::vector<uint32_t>{kGreen, kGreen}));
  EXPECT_EQ(FramePixels(animation, 2), (std::vector<uint32_t>{kRed, kBlue}));
}

// Index 3 is black in the palette but is named as transparent, so the left pixel keeps the red of
// frame 0 while index 2 draws blue.
TEST(GifDecode, TransparentIndexShowsTheEarlierCanvas) {
  const Bytes gif = GifWriter()
                        .Screen(2, 1, kPalette)
                        .Image(0, 0, 2, 1, {0, 0})
                        .Control(1, 0, 3)
                        .Image(0, 0, 2, 1, {3, 2})
                        .Trailer()
                        .Data();
  TLumoraRawAnimation animation;
  ASSERT_TRUE(Decode(gif, animation));
  ASSERT_EQ(animation.Frames.size(), 2u);
  EXPECT_EQ(FramePixels(animation, 1), (std::vector<uint32_t>{kRed, kBlue}));
}

TEST(GifDecode, InterlacedRowsArePlacedByTheFourPasses) {
  // Eleven rows are stored in the order 0, 8, then 4, then 2, 6, 10, then 1, 3, 5, 7, 9. The
  // height is no multiple of 8, so the passes end at different distances from the bottom.
  const uint16_t h = 11;
  std::vector<uint32_t> palette;
  std::vector<uint8_t> indices;
  for (uint8_t row = 0; row < h; ++row) {
    // Each row has a colour of its own, from 0x100000 for row 0 to 0xB00000 for row 10, so a row
    // put in the wrong place shows up.
    palette.push_back(0x100000u * (row + 1));
    indices.push_back(row);
  }
  const Bytes gif =
      GifWriter().Screen(1, h, palette).Image(0, 0, 1, h, indices, true).Trailer().Data();
  TLumoraRawAnimation animation;
  ASSERT_TRUE(Decode(gif, animation));
  for (int32_t y = 0; y < h; ++y) {
    EXPECT_EQ(PixelAt(animation.Frames[0], 1, 0, y), 0xFF000000 | palette[y]) << y;
  }
}

// Of the 3 x 3 image at (1, 1) only its first pixel falls on the 2 x 2 screen. Drawing turns that
// corner green and disposal clears just that corner. The image at (5000, 5000) touches nothing,
// yet still counts as a frame equal to the one before.
TEST(GifDecode, ImagePastTheScreenIsClippedAndDisposedOnlyOnTheScreen) {
  const Bytes gif = GifWriter()
                        .Screen(2, 2, kPalette)
                        .Image(0, 0, 2, 2, {0, 0, 0, 0})
                        .Control(2, 0)
                        .Image(1, 1, 3, 3, {1, 1, 1, 1, 1, 1, 1, 1, 1})
                        .Image(0, 0, 1, 1, {2})
                        .Image(5000, 5000, 1, 1, {2})
                        .Trailer()
                        .Data();
  TLumoraRawAnimation animation;
  ASSERT_TRUE(Decode(gif, animation));
  ASSERT_EQ(animation.Frames.size(), 4u);
  EXPECT_EQ(FramePixels(animation, 1), (std::vector<uint32_t>{kRed, kRed, kRed, kGreen}));
  EXPECT_EQ(FramePixels(animation, 2), (std::vector<uint32_t>{kBlue, kRed, kRed, kClear}));
  EXPECT_EQ(FramePixels(animation, 3), FramePixels(animation, 2));
}

// The empty image makes no frame and does not use up the control block, so its delay of 12
// hundredths goes to the next image as 120. The empty image's own colour table and data must still
// be stepped over to find that next image.
TEST(GifDecode, ControlExtensionWaitsPastAZeroSizedImage) {
  const Bytes gif = GifWriter()
                        .Screen(1, 1, kPalette)
                        .Control(0, 12)
                        .Image(0, 0, 0, 0, {}, false, {0x123456, 0})
                        .Image(0, 0, 1, 1, {1})
                        .Trailer()
                        .Data();
  TLumoraRawAnimation animation;
  ASSERT_TRUE(Decode(gif, animation));
  ASSERT_EQ(animation.Frames.size(), 1u);
  EXPECT_EQ(animation.Frames[0].Delay, 120);
  EXPECT_EQ(FramePixels(animation, 0), (std::vector<uint32_t>{kGreen}));
}

TEST(GifDecode, LocalPaletteIndexesPastTheTableAndEarlyEndCode) {
  // A two-entry local table: index 3 lies past it and draws opaque black.
  const Bytes local = GifWriter()
                          .Screen(3, 1, {})
                          .Image(0, 0, 3, 1, {0, 1, 3}, false, {0x0000FF, 0x00FF00})
                          .Trailer()
                          .Data();
  TLumoraRawAnimation animation;
  ASSERT_TRUE(Decode(local, animation));
  EXPECT_EQ(FramePixels(animation, 0), (std::vector<uint32_t>{kBlue, kGreen, kBlack}));

  // Codes for one pixel only: the rest keep index 0.
  const Bytes shortData =
      GifWriter().Screen(3, 1, kPalette).Image(0, 0, 3, 1, {2}, false, {}, 2).Trailer().Data();
  Bytes patched = shortData;
  // The signature takes 6 bytes, the screen descriptor 7 and the four-colour table 12, so the
  // image separator is at 25. Left and top fill the next four bytes, which puts the low byte of
  // the width at 30.
  patched[6 + 7 + 12 + 5] = 3;  // the image width: three pixels from a one-pixel stream
  ASSERT_TRUE(Decode(patched, animation));
  EXPECT_EQ(FramePixels(animation, 0), (std::vector<uint32_t>{kBlue, kRed, kRed}));
}

TEST(GifDecode, DamageKeepsTheFramesBeforeIt) {
  GifWriter writer;
  writer.Screen(2, 2, kPalette);
  for (uint8_t i = 0; i < 3; ++i) writer.Control(0, 10).Image(0, 0, 2, 2, {i, i, i, i});
  const Bytes full = writer.Trailer().Data();
  // The four bytes cut are the trailer, the sub-block terminator and the two code bytes of the
  // third image. Its length byte, 2, remains with nothing after it.
  const Bytes cut(full.begin(), full.end() - 4);  // inside the third image's data
  TLumoraRawAnimation animation;
  ASSERT_TRUE(Decode(cut, animation));
  EXPECT_EQ(animation.Frames.size(), 2u);

  // An image with no colour table at all stops decoding there.
  const Bytes noTable = GifWriter()
                            .Screen(1, 1, {})
                            .Image(0, 0, 1, 1, {0}, false, {0xFFFFFF})
                            .Image(0, 0, 1, 1, {0})
                            .Image(0, 0, 1, 1, {0}, false, {0xFFFFFF})
                            .Trailer()
                            .Data();
  // The third image has a table of its own but is not reached, since decoding ends at the second.
  ASSERT_TRUE(Decode(noTable, animation));
  EXPECT_EQ(animation.Frames.size(), 1u);
}

// The size cases separate two bounds: 16385 x 1 is too wide though small in area, while 10000 x
// 10000 has shorter sides but 100 million pixels. In the short table, 0x81 announces four entries,
// 12 bytes, and only two follow.
TEST(GifDecode, HeadersThatGiveNoFrameFail) {
  struct Case {
    const char* what;
    Bytes gif;
  } cases[] = {
      {"zero-sized screen", GifWriter().Screen(0, 4, kPalette).Image(0, 0, 1, 1, {0}).Data()},
      {"screen wider than the bound", GifWriter().Screen(16385, 1, kPalette).Data()},
      {"screen above the area bound", GifWriter().Screen(10000, 10000, kPalette).Data()},
      {"short header", Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1}},
      {"short global table", Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x81, 0, 0, 1, 2}},
      {"trailer only", GifWriter().Screen(1, 1, kPalette).Trailer().Data()},
      {"bad minimum code size",
       GifWriter().Screen(1, 1, kPalette).Image(0, 0, 1, 1, {0}, false, {}, 9).Data()},
  };
  for (const Case& c : cases) {
    TLumoraRawAnimation animation;
    // Set to a non-zero value so that the check below proves a failed decode resets it.
    animation.Width = 7;
    EXPECT_FALSE(Decode(c.gif, animation)) << c.what;
    EXPECT_EQ(animation.Width, 0) << c.what;
    EXPECT_TRUE(animation.Frames.empty()) << c.what;
  }
}

TEST(GifDecode, ExtensionsWithOddBlockSizesAreSkipped) {
  // Each block has a valid chain of sub-blocks but a size or id the decoder does not use. The
  // five-byte control block must not set a delay, and neither NETSCAPE sub-block (five bytes long,
  // then id 2) may change the loop count. Skipping by sub-block lengths is what keeps the image
  // after them readable.
  const Bytes gif = GifWriter()
                        .Screen(1, 1, kPalette)
                        .Raw({0x21, 0xF9, 5, 1, 2, 3, 4, 5, 0})           // control of size 5
                        .Raw({0x21, 0xFF, 3, 'A', 'B', 'C', 2, 9, 9, 0})  // short application id
                        .Raw({0x21, 0xFE, 3, 'h', 'i', '!', 0})           // comment
                        .Raw({0x21, 0xFF, 11})
                        .Raw(Bytes{'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'})
                        .Raw({5, 1, 2, 0, 0, 0, 3, 2, 9, 9, 0})  // odd length, then not 1
                        .Image(0, 0, 1, 1, {2})
                        .Trailer()
                        .Data();
  TLumoraRawAnimation animation;
  ASSERT_TRUE(Decode(gif, animation));
  EXPECT_EQ(animation.LoopCount, 1);
  EXPECT_EQ(animation.Frames[0].Delay, 0);
  EXPECT_EQ(FramePixels(animation, 0), (std::vector<uint32_t>{kBlue}));
}

TEST(GifDecode, HostileSizesStopAtTheBounds) {
  // An image descriptor past the bounds stops decoding; the frame before stays.
  const Bytes huge = GifWriter()
                         .Screen(1, 1, kPalette)
                         .Image(0, 0, 1, 1, {0})
                         .Image(0, 0, 65535, 65535, {0})
                         .Trailer()
                         .Data();
  TLumoraRawAnimation animation;
  ASSERT_TRUE(Decode(huge, animation));
  EXPECT_EQ(animation.Frames.size(), 1u);

  // Reaching the frame bound is no failure: 4,100 images give success with 4,096 frames kept.
  GifWriter many;
  many.Screen(1, 1, kPalette);
  for (int i = 0; i < 4100; ++i) many.Image(0, 0, 1, 1, {static_cast<uint8_t>(i & 3)});
  ASSERT_TRUE(Decode(many.Trailer().Data(), animation));
  EXPECT_EQ(animation.Frames.size(), 4096u);
}

TEST(GifDecode, FramesCountAgainstTheBoundByTheScreenBeforeAnyPixel) {
  // One-pixel frames on a 100 x 50 screen: each kept frame is a whole screen.
  const auto gif = [](int frames, int disposal) {
    GifWriter writer;
    writer.Screen(100, 50, kPalette);
    for (int i = 0; i < frames; ++i) writer.Control(disposal, 10).Image(0, 0, 1, 1, {1});
    return writer.Trailer().Data();
  };
  // One kept frame costs 20,000 bytes, whatever the size of the image drawn into it.
  constexpr uint64_t screen = 100 * 50 * 4;
  // With 59,999 bytes two frames fit (40,000) and a third would need 60,000. With disposal 3, the
  // 60,000 bytes cover two frames and the saved copy, while a bound of 20,000 still keeps the
  // first frame.
  const struct {
    int Frames, Disposal;
    uint64_t MaxBytes;
    size_t Kept;  // 0: refused
  } cases[] = {
      {3, 0, 3 * screen, 3},
      {3, 0, 3 * screen - 1, 2},
      {5, 0, 2 * screen, 2},
      {1, 0, screen, 1},
      {2, 0, screen - 1, 0},  // refused before the screen is made
      // A restoring disposal keeps one more copy of the screen.
      {3, 3, 3 * screen, 2},
      {3, 3, screen, 1},
  };
  for (const auto& c : cases) {
    const Bytes bytes = gif(c.Frames, c.Disposal);
    TReadOnlyStream stream(bytes.data(), bytes.size());
    TLumoraRawAnimation animation;
    // The call succeeds exactly when at least one frame was kept, so running into the bound later
    // still returns true.
    EXPECT_EQ(DecodeGifWithin(&stream, animation, c.MaxBytes), c.Kept > 0) << c.MaxBytes;
    ASSERT_EQ(animation.Frames.size(), c.Kept) << c.Frames << " frames in " << c.MaxBytes;
    for (const TLumoraRawAnimFrame& frame : animation.Frames) {
      EXPECT_EQ(frame.Pixels.size(), screen);
      EXPECT_EQ(PixelAt(frame, 100, 0, 0), kGreen);
    }
  }
}

TEST(GifDecode, EveryTruncationAndSingleByteCorruptionDecodesSoundly) {
  std::vector<uint8_t> big(40 * 30);
  // The indices repeat every 20 pixels (0, 1, 2, 0, 1, 3 and so on), so the LZW data holds codes
  // for longer strings, not just single pixels.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>((i * 7 / 5) % 4);
  // The first file packs many features into few bytes: looping, transparency, disposal 2 and 3, a
  // local table, interlacing and an image that passes the right edge (2 + 3 on a width of 4). The
  // second gives damage a longer code stream to hit.
  const Bytes files[] = {
      GifWriter()
          .Screen(4, 3, kPalette)
          .Loop(0)
          .Control(2, 10, 1)
          .Image(0, 0, 4, 3, {0, 1, 2, 3, 3, 2, 1, 0, 0, 0, 1, 1})
          .Control(3, 20)
          .Image(1, 1, 2, 2, {2, 2, 3, 3}, true, {0xABCDEF, 0x123456})
          .Image(2, 0, 3, 3, {1, 1, 1, 1, 1, 1, 1, 1, 1})
          .Trailer()
          .Data(),
      GifWriter().Screen(40, 30, kPalette).Image(0, 0, 40, 30, big, true).Trailer().Data(),
  };
  for (const Bytes& fixture : files) {
    fixtures::ExpectDamageHandled(DecodeGif, fixture);
  }
}

}  // namespace
}  // namespace lumora
