/*
 * Checks the decoding of data URIs into memory streams, the percent decoder beneath it, a
 * read-only stream over existing bytes, and the conversion of 16-bit RGBA images to 8-bit
 * premultiplied BGRA. Decoding reports success and hands over a stream together, while image
 * conversion signals refusal through a zero width and an empty buffer.
 */
#include <gtest/gtest.h>

#include "render/foundation/DataUri.h"
#include "render/foundation/Limits.h"

namespace lumora {
namespace {

// Success must agree with the presence of a stream, and the stream must be rewound to 0 so that a
// caller can read it at once.
std::string Decoded(std::string_view uri, bool& ok) {
  std::unique_ptr<TMemoryStream> stream;
  ok = DecodeDataUri(uri, stream);
  EXPECT_EQ(ok, stream != nullptr);
  if (!stream) return std::string();
  EXPECT_EQ(stream->Position(), 0u);
  return std::string(stream->View());
}

TEST(DataUri, DecodesBase64AndPercentPayloads) {
  struct Case {
    std::string uri;
    bool ok;
    std::string bytes;
  } cases[] = {
      {"data:text/plain;base64,SGVsbG8=", true, "Hello"},
      {"data:;base64,SGVs\r\n bG8=", true, "Hello"},
      {"no prefix;base64,SGk=", true, "Hi"},
      {"data:;base64,SGk", true, "Hi"},
      {"data:;base64,SGVsbA", true, "Hell"},
      {"data:;base64,", false, ""},
      {"data:;base64,====", false, ""},
      {"data:,a%20b+c%zz", true, "a b+c%zz"},
      {"data:text/plain,100%4", true, "100%4"},
      {"data:,%41%6a", true, "Aj"},
      {"data:,", false, ""},
      {"DATA:,abc", false, ""},
      {"data:abc", false, ""},
      {"", false, ""},
  };
  // Base64 skips whitespace and tolerates missing padding: SGVsbA holds 36 bits, giving the 4
  // bytes of "Hell" with 4 bits dropped. A base64 URI decodes even without the data: prefix, but
  // the percent form needs it in lower case. Broken escapes and '+' stay literal, and an empty
  // result counts as failure.
  for (const Case& c : cases) {
    bool ok = false;
    const std::string bytes = Decoded(c.uri, ok);
    EXPECT_EQ(ok, c.ok) << c.uri;
    EXPECT_EQ(bytes, c.bytes) << c.uri;
  }
}

TEST(DataUri, PercentDecodingStartsAtTheByteOffset) {
  struct Case {
    std::string text;
    size_t start;
    std::string bytes;
  } cases[] = {
      {"%41b", 0, "Ab"}, {"x,%41", 2, "A"}, {"x,%41", 3, "41"}, {"ab%", 2, "%"}, {"ab%4", 1, "b%4"},
      {"abc", 2, "c"},   {"abc", 3, ""},    {"abc", 99, ""},    {"", 0, ""},
  };
  // The offset counts raw bytes, not decoded ones. Starting "x,%41" at 3 lands past the '%', so
  // "41" is plain text, and an offset past the end writes nothing.
  for (const Case& c : cases) {
    TMemoryStream target;
    PercentDecodeToStream(target, c.text, c.start);
    EXPECT_EQ(std::string(target.View()), c.bytes) << c.text << " from " << c.start;
  }
}

TEST(DataUri, ReadOnlyStreamReadsWithoutCopying) {
  const char bytes[] = "abcdef";
  TReadOnlyStream stream(bytes, 6);
  char out[4] = {};
  EXPECT_EQ(stream.Read(out, 4), 4u);
  EXPECT_EQ(std::string(out, 4), "abcd");
  EXPECT_EQ(stream.Read(out, 4), 2u);
  EXPECT_EQ(stream.Read(out, 4), 0u);
  EXPECT_EQ(stream.Write("x", 1), 0u);
  // Seeking past the end stops at the size, 6.
  stream.Seek(100);
  EXPECT_EQ(stream.Position(), 6u);
}

// Gives the same pixel at each coordinate, so a huge image can be claimed without allocating it.
class FakeImage : public TLumoraDecodedImage {
 public:
  FakeImage(int32_t w, int32_t h, TLumoraRgba64 pixel) : W(w), H(h), P(pixel) {}
  int32_t Width() const override { return W; }
  int32_t Height() const override { return H; }
  TLumoraRgba64 Pixel(int32_t, int32_t) const override { return P; }
  int32_t W, H;
  TLumoraRgba64 P;
};

TEST(DataUri, PremultipliedBgra) {
  struct Case {
    TLumoraRgba64 pixel;
    std::vector<uint8_t> bgra;
  } cases[] = {
      {{0xFFFF, 0x8012, 0x01FF, 0x80AA}, {0, 64, 128, 128}},
      {{0xFFFF, 0x8000, 0x0100, 0xFFFF}, {1, 128, 255, 255}},
      {{0xFFFF, 0xFFFF, 0xFFFF, 0x00FF}, {0, 0, 0, 0}},
  };
  // Only the high byte of each channel counts, and products round down. In the first row alpha is
  // 0x80 = 128, so green is 128 * 128 / 255 = 64 and blue is 1 * 128 / 255 = 0. Alpha 0x00FF has a
  // high byte of 0, which blanks the pixel.
  for (const Case& c : cases) {
    std::vector<uint8_t> buffer;
    int32_t width = -1, height = -1, stride = -1;
    ImageToPremultipliedBgra(FakeImage(2, 1, c.pixel), buffer, width, height, stride);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 1);
    EXPECT_EQ(stride, 8);
    std::vector<uint8_t> expected = c.bgra;
    expected.insert(expected.end(), c.bgra.begin(), c.bgra.end());
    EXPECT_EQ(buffer, expected);
  }
}

TEST(DataUri, EmptyAndOversizedImagesGiveNoPixels) {
  std::vector<uint8_t> buffer{1, 2, 3};
  int32_t width = -1, height = -1, stride = -1;
  ImageToPremultipliedBgra(FakeImage(0, 5, {}), buffer, width, height, stride);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 5);
  // The stride is left as the caller set it when there are no pixels, so it must not be used
  // before the width and height are checked.
  EXPECT_EQ(stride, -1);
  EXPECT_TRUE(buffer.empty());
  ImageToPremultipliedBgra(FakeImage(kMaxImageSide + 1, 1, {}), buffer, width, height, stride);
  EXPECT_EQ(width, 0);
  EXPECT_TRUE(buffer.empty());
  // These sides make 134,217,728 pixels, 512 MiB at four bytes each, and the conversion refuses
  // them.
  ImageToPremultipliedBgra(FakeImage(16384, 8192, {}), buffer, width, height, stride);
  EXPECT_EQ(width, 0);
  EXPECT_TRUE(buffer.empty());
}

}  // namespace
}  // namespace lumora
