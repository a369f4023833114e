#include "render/drawing/QtCanvasPng.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>

namespace lumora {

namespace {

// zlib's level 1 with the SUB filter: about the size of the default level on
// rendered pages at a fraction of its time.
constexpr int kPngZlibLevel = 1;

void AppendPngBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}

}  // namespace

bool EncodePng(const QImage& source, std::string& bytes) {
  bytes.clear();
  if (source.isNull()) return false;
  const bool direct = source.format() == QImage::Format_ARGB32_Premultiplied ||
                      source.format() == QImage::Format_ARGB32 ||
                      source.format() == QImage::Format_RGB32;
  const QImage image = direct ? source : source.convertToFormat(QImage::Format_ARGB32);
  // Straight alpha comes from Qt's own conversion, so the pixels are those
  // QImageWriter wrote, band by band: bands of at most 64 KiB, which Qt
  // converts on this thread and the allocator hands back for the next.
  const int bandRows = std::max(1, int(65536 / image.bytesPerLine()));
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // libpng reports failure by a long jump back here.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    bytes.clear();
    return false;
  }
  png_set_write_fn(png, &bytes, AppendPngBytes, nullptr);
  png_set_IHDR(png, info, png_uint_32(image.width()), png_uint_32(image.height()), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, kPngZlibLevel);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_write_info(png, info);
  // Qt keeps 0xAARRGGBB words: blue first in memory.
  png_set_bgr(png);
  for (int y = 0; y < image.height(); y += bandRows) {
    const int rows = std::min(bandRows, image.height() - y);
    QImage band(image.constScanLine(y), image.width(), rows, image.bytesPerLine(), image.format());
    if (band.format() == QImage::Format_ARGB32_Premultiplied)
      band = band.convertToFormat(QImage::Format_ARGB32);
    for (int row = 0; row < rows; ++row) png_write_row(png, band.constScanLine(row));
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace lumora
