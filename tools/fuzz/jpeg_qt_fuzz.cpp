// The JPEG decoder against Qt's reader (see README.md for what may differ).
#include <QByteArray>
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/image/ImageBudget.h"
#include "render/image/JpegDecode.h"
#include "tools/fuzz/QtReaderChecks.h"

namespace {

// Large pictures spend the run filling memory and find nothing small ones
// do not; the tests cover the size and scan bounds.
constexpr int64_t kMaxFuzzPixels = int64_t{1} << 18;
// Both run libjpeg with its defaults (the integer DCT, fancy upsampling), so
// the pixels are the same.
constexpr int kJpegBound = 0;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzcheck::StartQtReader(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const QImage qt = fuzzcheck::ReadWithQt(bytes, "jpeg", kMaxFuzzPixels);
  int32_t width = 0, height = 0;
  std::vector<uint8_t> pixels;
  // The budget refuses larger pictures from their header.
  lumora::TLumoraImageBudget budget(kMaxFuzzPixels);
  const lumora::TJpegDecodeResult result =
      lumora::DecodeJpeg(data, size, width, height, pixels, &budget);
  if (result != lumora::TJpegDecodeResult::Decoded) {
    fuzzcheck::Require(pixels.empty() && width == 0 && height == 0, "failed decode left output");
    return 0;
  }
  fuzzcheck::Require(lumora::ImageSizeAllowed(width, height), "image past the bounds");
  fuzzcheck::Require(pixels.size() == size_t(width) * size_t(height) * 4, "pixels not the size");
  const QImage ours(pixels.data(), width, height, width * 4, QImage::Format_ARGB32_Premultiplied);
  fuzzcheck::Require(!qt.isNull(), "ours decoded what Qt's reader refused");
  fuzzcheck::RequireSameImage(ours, qt, kJpegBound, "jpeg");
  return 0;
}
