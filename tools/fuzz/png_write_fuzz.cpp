// The PNG writer on pixels of the input's making: grey, indexed and full
// pictures, widened from one form to the next at any row; full pictures
// whose rows fit the one-call bound (256 KiB under the harnesses' bounds)
// packed whole, larger ones streamed; rows of every kind taking every
// filter, one long row or many short ones.
//
// Input: five bytes, then the pixels' bytes.
//   bytes 0-1: the width, bytes 2-3: the height, each 1 + value % kMaxSide
//   byte 4: bit 0 keeps the bytes' alpha (else every pixel is opaque);
//           bit 1 gives the writer straight alpha (else premultiplied);
//           bits 2-7: the rows handed to the writer at a time, 1 + value
// The rest, repeated over the picture in runs of up to 255 rows told by its
// first byte: a run copies the bytes row after row (patterns a search
// finds), or, when the byte is odd, stirs them with each row's number (noise
// a search does not), or, when it is 2 more than a multiple of 4, fills its
// rows with one pixel (a page's margin), or, when it is 4 more than a
// multiple of 8, makes each byte a pixel of that grey level (text on paper).
//
// Checks: the file decodes through libpng to the pixels Qt's conversion to
// straight alpha gives, and rows handed over in bands make the same bytes
// as the whole picture.
#include <QImage>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "render/drawing/QtCanvasPng.h"
#include "tools/fuzz/FuzzChecks.h"
#include "tools/fuzz/FuzzOptions.h"

namespace {

// Sides up to 512: a picture of up to 1 MiB, four times the one-call bound
// the harnesses build with, so that both paths are reached.
constexpr int kMaxSide = 512;

QImage PictureOf(const uint8_t* data, size_t size, int width, int height, bool alpha) {
  QImage image(width, height, QImage::Format_ARGB32);
  size_t at = 0;
  int runLeft = 0;
  bool stir = false, flat = false, grey = false;
  for (int y = 0; y < height; ++y) {
    if (runLeft == 0 && size > 0) {
      runLeft = 1 + data[at % size];
      stir = data[at % size] & 1;
      flat = data[at % size] % 4 == 2;
      grey = data[at % size] % 8 == 4;
      at = (at + 1) % size;
    }
    --runLeft;
    auto* line = reinterpret_cast<uint32_t*>(image.scanLine(y));
    if (flat) {
      const uint32_t fill = uint32_t(data[at % size]) * 0x01010101u;
      std::fill(line, line + width, alpha ? fill : fill | 0xFF000000u);
      continue;
    }
    if (grey) {
      for (int x = 0; x < width; ++x)
        line[x] = 0xFF000000u | uint32_t(data[(at + size_t(x)) % size]) * 0x010101u;
      continue;
    }
    for (int x = 0; x < width; ++x) {
      uint32_t pixel = 0;
      for (int i = 0; i < 4 && size > 0; ++i) {
        uint8_t byte = data[(at + size_t(x) * 4 + size_t(i)) % size];
        if (stir) byte = uint8_t(byte * 167 + y * 29 + x * 13 + i);
        pixel = pixel << 8 | byte;
      }
      line[x] = alpha ? pixel : pixel | 0xFF000000u;
    }
  }
  return image;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzcheck::AddDefaultOptions(argc, argv, {"-max_len=8192"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  const int width = 1 + (data[0] << 8 | data[1]) % kMaxSide;
  const int height = 1 + (data[2] << 8 | data[3]) % kMaxSide;
  const bool alpha = data[4] & 1, straight = data[4] & 2;
  const int step = 1 + (data[4] >> 2);
  const QImage picture = PictureOf(data + 5, size - 5, width, height, alpha);
  const QImage given =
      straight ? picture : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);

  std::string whole;
  fuzzcheck::Require(lumora::EncodePng(given, whole), "picture not encoded");
  // The pixels the file holds, straight, as the canvas's reader premultiplies
  // them: Qt's own conversion of the straight pixels given.
  const QImage expected = given.convertToFormat(QImage::Format_ARGB32)
                              .convertToFormat(QImage::Format_ARGB32_Premultiplied);
  fuzzcheck::Require(lumora::DecodePng(QByteArray::fromStdString(whole)) == expected,
                     "the file decodes to other pixels");

  std::string banded;
  lumora::TLumoraPngRowWriter writer(width, height, banded, lumora::PngAlphaOf(given));
  for (int top = 0; top < height; top += step) {
    const int rows = std::min(step, height - top);
    fuzzcheck::Require(writer.AddRows(given.copy(0, top, width, rows), rows), "rows refused");
  }
  fuzzcheck::Require(writer.Finish() && banded == whole, "rows in bands make other bytes");
  return 0;
}
