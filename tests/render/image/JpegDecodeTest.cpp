/*
 * Encodes small JPEG files with libjpeg, damages or extends some of them, and checks the result
 * DecodeJpeg gives. A result other than Decoded must leave the pixel vector empty. The later tests
 * use files with very many scans to check that work is bounded by the number of scans and by scans
 * times pixels, and that an image budget is charged before any scan is read and given back if
 * decoding fails.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

// jpeglib.h needs size_t and FILE declared first.
// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include "render/foundation/Limits.h"
#include "render/image/ImageBudget.h"
#include "render/image/JpegDecode.h"
#include "tools/support/HostileShapes.h"

namespace lumora {
namespace {

using Bytes = std::vector<uint8_t>;

// A width x height file of one colour (B, G, R), with one channel for
// grayscale and four inks for CMYK.
Bytes Encode(int width, int height, J_COLOR_SPACE space, int components, bool progressive = false) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  // The standard error handler ends the process on an error, so a mistake in these settings stops
  // the test program instead of returning.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* output = nullptr;
  unsigned long size = 0;
  // Given a null buffer, libjpeg allocates one with malloc and grows it as needed, updating both
  // variables; this function has to free it.
  jpeg_mem_dest(&info, &output, &size);
  info.image_width = JDIMENSION(width);
  info.image_height = JDIMENSION(height);
  info.input_components = components;
  info.in_color_space = space;
  // The defaults depend on the input colour space, so that is set first. They also overwrite
  // quality and progression, which must come afterwards.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 100, TRUE);
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  // For JCS_RGB the first three values are red, green and blue, which the decoder hands back as
  // 40, 120, 200. Grayscale uses only the 200, and CMYK all four.
  const uint8_t colour[4] = {200, 120, 40, 10};
  Bytes row(size_t(width) * components);
  for (size_t i = 0; i < row.size(); ++i) row[i] = colour[i % components];
  while (info.next_scanline < info.image_height) {
    JSAMPROW line = row.data();
    jpeg_write_scanlines(&info, &line, 1);
  }
  jpeg_finish_compress(&info);
  // Copied after finishing, when the size is final, and before the buffer is freed: destroying the
  // compressor does not release it.
  Bytes bytes(output, output + size);
  jpeg_destroy_compress(&info);
  std::free(output);
  return bytes;
}

TEST(JpegDecode, ColourAndGreyComeOutOpaqueBgra) {
  struct Case {
    J_COLOR_SPACE Space;
    int Components;
    bool Progressive;
    uint8_t Blue, Green, Red;
  };
  for (const Case& c : {Case{JCS_RGB, 3, false, 40, 120, 200}, Case{JCS_RGB, 3, true, 40, 120, 200},
                        Case{JCS_GRAYSCALE, 1, false, 200, 200, 200}}) {
    SCOPED_TRACE(int(c.Space) * 10 + c.Progressive);
    // Neither 13 nor 7 is a multiple of the 8-pixel block, so the decoder has to crop the padding
    // at the right and bottom. The last pixel checked below lies in such a partial block.
    const Bytes file = Encode(13, 7, c.Space, c.Components, c.Progressive);
    int32_t width = 0, height = 0;
    Bytes pixels;
    ASSERT_EQ(DecodeJpeg(file.data(), file.size(), width, height, pixels),
              TJpegDecodeResult::Decoded);
    EXPECT_EQ(width, 13);
    EXPECT_EQ(height, 7);
    ASSERT_EQ(pixels.size(), size_t{13} * 7 * 4);
    for (size_t at : {size_t{0}, pixels.size() - 4}) {
      EXPECT_NEAR(pixels[at], c.Blue, 2);
      EXPECT_NEAR(pixels[at + 1], c.Green, 2);
      EXPECT_NEAR(pixels[at + 2], c.Red, 2);
      EXPECT_EQ(pixels[at + 3], 255);
    }
  }
}

TEST(JpegDecode, DamagedOrOversizedFilesAreRefused) {
  const Bytes good = Encode(16, 16, JCS_RGB, 3);
  // The frame header (FF C0) gives the height and then the width after its
  // length and precision.
  Bytes huge = good;
  for (size_t at = 2; at + 8 < huge.size(); ++at)
    if (huge[at] == 0xFF && huge[at + 1] == 0xC0) {
      huge[at + 5] = huge[at + 7] = 0x7F;  // 32,528 a side
      huge[at + 6] = huge[at + 8] = 0x10;
      break;
    }
  // Twenty bytes hold only the start marker and the 18-byte JFIF segment, so the file ends before
  // any frame header.
  const Bytes noFrame(good.begin(), good.begin() + 20);
  const Bytes notJpeg = {0x89, 'P', 'N', 'G', 0, 0, 0, 0};
  for (const Bytes* file : {static_cast<const Bytes*>(&huge), &noFrame, &notJpeg}) {
    // The outputs start with other values so that the checks show a refusal resets them.
    int32_t width = -1, height = -1;
    Bytes pixels = {1};
    EXPECT_EQ(DecodeJpeg(file->data(), file->size(), width, height, pixels),
              TJpegDecodeResult::Refused);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    EXPECT_TRUE(pixels.empty());
  }
  int32_t width = 0, height = 0;
  Bytes pixels;
  EXPECT_EQ(DecodeJpeg(nullptr, 0, width, height, pixels), TJpegDecodeResult::Refused);
}

TEST(JpegDecode, AFileCutShortStillDecodes) {
  const Bytes good = Encode(64, 64, JCS_RGB, 3);
  // Halfway through the scan, past every header.
  size_t scan = 0;
  // Finds the start-of-scan marker. Coded data cannot imitate it, because a 0xFF byte there is
  // followed by a zero.
  for (size_t at = 0; at + 1 < good.size(); ++at)
    if (good[at] == 0xFF && good[at + 1] == 0xDA) scan = at;
  ASSERT_GT(scan, 0u);
  const Bytes cut(good.begin(), good.begin() + long(scan + (good.size() - scan) / 2));
  int32_t width = 0, height = 0;
  Bytes pixels;
  ASSERT_EQ(DecodeJpeg(cut.data(), cut.size(), width, height, pixels), TJpegDecodeResult::Decoded);
  EXPECT_EQ(width, 64);
  EXPECT_EQ(pixels.size(), size_t{64} * 64 * 4);
  // The first pixel comes from data before the cut, so it must still have the right blue.
  EXPECT_NEAR(pixels[0], 40, 2);
}

TEST(JpegDecode, CmykIsLeftToAnotherDecoder) {
  const Bytes file = Encode(8, 8, JCS_CMYK, 4);
  int32_t width = 0, height = 0;
  Bytes pixels;
  // NotHandled is kept apart from Refused: the file is sound but its four-ink colours are not
  // converted here.
  EXPECT_EQ(DecodeJpeg(file.data(), file.size(), width, height, pixels),
            TJpegDecodeResult::NotHandled);
  EXPECT_TRUE(pixels.empty());
}

// The last scan of a progressive file sent again and again: each repeat is a
// pass over the image, so past the bound the file is refused.
TEST(JpegDecode, EndlessScansAreRefused) {
  const Bytes file = Encode(16, 16, JCS_RGB, 3, true);
  size_t lastScan = 0;
  for (size_t at = 0; at + 1 < file.size(); ++at)
    if (file[at] == 0xFF && file[at + 1] == 0xDA) lastScan = at;
  ASSERT_GT(lastScan, 0u);
  // From the last start-of-scan marker up to the two-byte end marker. The copies go in before that
  // end marker, which is written again after them.
  const Bytes scan(file.begin() + long(lastScan), file.end() - 2);
  auto repeated = [&](int count) {
    Bytes bytes(file.begin(), file.end() - 2);
    for (int i = 0; i < count; ++i) bytes.insert(bytes.end(), scan.begin(), scan.end());
    bytes.insert(bytes.end(), {0xFF, 0xD9});
    return bytes;
  };
  int32_t width = 0, height = 0;
  Bytes pixels;
  const Bytes some = repeated(50), endless = repeated(1000);
  EXPECT_EQ(DecodeJpeg(some.data(), some.size(), width, height, pixels),
            TJpegDecodeResult::Decoded);
  EXPECT_EQ(DecodeJpeg(endless.data(), endless.size(), width, height, pixels),
            TJpegDecodeResult::Refused);
}

// Every scan of these files is a pass over the whole picture, so the bound
// counts scans times pixels and stops a file within the first scan past it.
TEST(JpegDecode, ScansAreBoundedByScansTimesPixelsAsTheyAreRead) {
  struct Case {
    int Width, Height, Scans;
    TJpegDecodeResult Result;
    int32_t ScansRead;
  };
  // One scan of this size is 67,108,864 pixels. The division gives the scans that fit within the
  // bound, and one more is read before the file is refused.
  const int32_t hugeScans = int32_t(kMaxJpegScanPixels / (int64_t{16384} * 4096)) + 1;
  // The first file sits exactly on the scan bound and decodes. The 600 scans of 8 x 8 total only
  // 38,400 pixels, less than one scan of the first file, so there the scan count is what stops
  // decoding.
  for (const Case& c : {Case{256, 256, kMaxJpegScans, TJpegDecodeResult::Decoded, kMaxJpegScans},
                        Case{8, 8, 600, TJpegDecodeResult::Refused, kMaxJpegScans + 1},
                        Case{16384, 4096, 600, TJpegDecodeResult::Refused, hugeScans}}) {
    SCOPED_TRACE(c.Width);
    const std::string file = testing::HugeProgressiveJpeg(c.Width, c.Height, c.Scans);
    int32_t width = 0, height = 0, scans = 0;
    Bytes pixels;
    EXPECT_EQ(DecodeJpeg(reinterpret_cast<const uint8_t*>(file.data()), file.size(), width, height,
                         pixels, nullptr, &scans),
              c.Result);
    EXPECT_EQ(scans, c.ScansRead);
  }
}

TEST(JpegDecode, TheBudgetIsChargedFromTheHeaderAndKeptOnlyForDecodedImages) {
  const Bytes small = Encode(16, 16, JCS_RGB, 3);
  // Broken after the last row: a table of one byte where the end should be.
  Bytes damaged(small.begin(), small.end() - 2);
  // Replaces the end marker with a Huffman table segment whose length of 3 counts its own two
  // bytes and the single byte after them.
  damaged.insert(damaged.end(), {0xFF, 0xC4, 0x00, 0x03, 0x77});
  const std::string huge = testing::HugeProgressiveJpeg();
  // Room for two 16 x 16 images and 100 pixels: 612. The first decode leaves 356; the damaged file
  // takes 256 and gives them back; the huge one is turned away without a charge. The next small
  // image leaves 100, too few for another.
  TLumoraImageBudget budget(16 * 16 * 2 + 100);
  auto decode = [&budget](const uint8_t* data, size_t size, int32_t* scans = nullptr) {
    int32_t width = 0, height = 0;
    Bytes pixels;
    const TJpegDecodeResult result = DecodeJpeg(data, size, width, height, pixels, &budget, scans);
    EXPECT_EQ(pixels.empty(), result != TJpegDecodeResult::Decoded);
    return result;
  };
  EXPECT_EQ(decode(small.data(), small.size()), TJpegDecodeResult::Decoded);
  EXPECT_EQ(decode(damaged.data(), damaged.size()), TJpegDecodeResult::Refused);
  EXPECT_EQ(budget.PixelsLeft(), 16 * 16 + 100);  // the damaged file's charge was refunded
  // Starts at -1 so that the 0 below shows the decoder wrote it.
  int32_t scans = -1;
  EXPECT_EQ(decode(reinterpret_cast<const uint8_t*>(huge.data()), huge.size(), &scans),
            TJpegDecodeResult::OverBudget);
  EXPECT_EQ(scans, 0);  // refused before libjpeg read a scan
  EXPECT_EQ(decode(small.data(), small.size()), TJpegDecodeResult::Decoded);
  EXPECT_EQ(decode(small.data(), small.size()), TJpegDecodeResult::OverBudget);
  EXPECT_EQ(budget.PixelsLeft(), 100);
  // Only the two OverBudget results count as refusals; the damaged file does not.
  EXPECT_EQ(budget.RefusalCount(), 2);
}

}  // namespace
}  // namespace lumora
