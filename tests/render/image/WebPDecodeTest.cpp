#include <gtest/gtest.h>
#include <webp/encode.h>

#include <cstdint>
#include <vector>

#include "render/image/WebPDecode.h"

namespace lumora {
namespace {

// Lossless, so the decoded straight-alpha pixels are exactly the ones given.
std::vector<uint8_t> EncodeLossless(const std::vector<uint8_t>& bgra, int width, int height) {
  uint8_t* output = nullptr;
  const size_t size = WebPEncodeLosslessBGRA(bgra.data(), width, height, width * 4, &output);
  std::vector<uint8_t> bytes(output, output + size);
  WebPFree(output);
  return bytes;
}

void PutLittleEndian(std::vector<uint8_t>& bytes, uint32_t value, int count) {
  for (int i = 0; i < count; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A lossless image header declaring its size, with no pixel data behind it.
std::vector<uint8_t> LosslessHeader(uint32_t width, uint32_t height) {
  std::vector<uint8_t> bytes = {'R', 'I', 'F', 'F'};
  PutLittleEndian(bytes, 4 + 8 + 6, 4);
  bytes.insert(bytes.end(), {'W', 'E', 'B', 'P', 'V', 'P', '8', 'L'});
  PutLittleEndian(bytes, 5, 4);
  bytes.push_back(0x2F);  // signature
  PutLittleEndian(bytes, (width - 1) | ((height - 1) << 14), 4);
  bytes.push_back(0);
  return bytes;
}

TEST(WebPDecode, PixelsComeOutPremultipliedBgra) {
  ASSERT_TRUE(IsWebPAvailable());
  // B, G, R, A: half transparent, fully transparent, opaque.
  const std::vector<uint8_t> straight = {10, 20, 30, 128, 90, 80, 70, 0, 1, 2, 3, 255};
  const std::vector<uint8_t> file = EncodeLossless(straight, 3, 1);
  ASSERT_FALSE(file.empty());

  int32_t width = -1, height = -1;
  uint8_t* pixels = nullptr;
  ASSERT_TRUE(DecodeWebP(file.data(), static_cast<int32_t>(file.size()), width, height, pixels));
  EXPECT_EQ(width, 3);
  EXPECT_EQ(height, 1);
  const std::vector<uint8_t> decoded(pixels, pixels + 12);
  EXPECT_EQ(decoded, (std::vector<uint8_t>{5, 10, 15, 128, 0, 0, 0, 0, 1, 2, 3, 255}));
  FreeWebP(pixels);
  FreeWebP(nullptr);
}

TEST(WebPDecode, RejectedDataLeavesNothingToRelease) {
  const std::vector<uint8_t> file = EncodeLossless({1, 2, 3, 255, 4, 5, 6, 255}, 2, 1);
  const std::vector<uint8_t> garbage = {'R', 'I', 'F', 'F', 1, 2, 3};
  struct Case {
    const uint8_t* data;
    int32_t size;
  } cases[] = {
      {nullptr, 10},
      {file.data(), 0},
      {file.data(), -5},
      {garbage.data(), static_cast<int32_t>(garbage.size())},
      {file.data(), static_cast<int32_t>(file.size() / 2)},
  };
  for (const Case& c : cases) {
    int32_t width = 7, height = 7;
    uint8_t* pixels = reinterpret_cast<uint8_t*>(&width);
    EXPECT_FALSE(DecodeWebP(c.data, c.size, width, height, pixels)) << c.size;
    EXPECT_EQ(pixels, nullptr);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
  }
}

// The largest size a lossless header can declare (16384 a side, 1 GB of
// pixels) is refused from the header alone, before libwebp allocates for it.
TEST(WebPDecode, DeclaredSizesPastTheBoundsAreRefused) {
  for (auto [w, h] : {std::pair{16384u, 16384u}, std::pair{9000u, 9000u}}) {
    const std::vector<uint8_t> header = LosslessHeader(w, h);
    int32_t width = 0, height = 0;
    uint8_t* pixels = nullptr;
    EXPECT_FALSE(
        DecodeWebP(header.data(), static_cast<int32_t>(header.size()), width, height, pixels));
    EXPECT_EQ(pixels, nullptr);
  }
}

}  // namespace
}  // namespace lumora
