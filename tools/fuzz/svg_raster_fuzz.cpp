// An SVG drawing painted to pixels the way svg2png does it: loaded, sized and
// drawn through the Qt canvas, offscreen, with the images it names in data:
// URIs decoded (PNG, JPEG, GIF, WebP).
//
// Input: three bytes, then the SVG text and image bytes, split at the first
// NUL byte. Each "data:fuzz" in the text stands for a data: URI of the image
// bytes (FuzzInput.h).
//   byte 0, byte 1: the picture's width and height in pixels, 0 for the
//           document's own (one given, the other follows the aspect ratio);
//           either is then cut to kMaxSide
//   byte 2: bit 0 paints the picture a second time, which must give the
//           same pixels unless it draws text; bit 1 encodes it as PNG
#include <QImage>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "render/drawing/QtCanvasPng.h"
#include "tools/SvgRaster.h"
#include "tools/fuzz/FuzzChecks.h"
#include "tools/fuzz/FuzzInput.h"
#include "tools/fuzz/FuzzOptions.h"
#include "tools/fuzz/QtFuzzApp.h"

namespace {

// The picture's largest side: the pixels a drawing covers cost time in
// proportion, and a small picture reaches the same code.
constexpr int64_t kMaxSide = 256;

}  // namespace

// Text needs an application for its fonts, which never needs a display here.
// The bomb seeds run to 70 KB; 16 KB holds every fixture and some image
// bytes (see svg_fuzz.cpp).
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzcheck::AddDefaultOptions(argc, argv, {"-max_len=16384"});
  fuzzcheck::StartOffscreenApplication((*argv)[0]);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const int64_t width = data[0], height = data[1];
  const bool again = data[2] & 1, png = data[2] & 2;
  std::string_view rest(reinterpret_cast<const char*>(data) + 3, size - 3);
  const std::string text = fuzzcheck::WithImageBytes(fuzzcheck::NextPart(rest), rest);

  tintwell::tools::TSvgRaster raster;
  std::string why;
  if (!raster.Load(text, width, height, why)) return 0;
  fuzzcheck::Require(raster.Width >= 1 && raster.Height >= 1, "picture without pixels");
  raster.Width = std::min(raster.Width, kMaxSide);
  raster.Height = std::min(raster.Height, kMaxSide);

  const QImage first = raster.Paint().copy();
  fuzzcheck::Require(first.width() == raster.Width && first.height() == raster.Height,
                     "picture of another size than asked");
  // Qt's glyph caches may antialias a text's edges a shade apart from one
  // painting to the next, depending on what earlier runs drew.
  if (again && !raster.MayDrawText())
    fuzzcheck::Require(raster.Paint() == first, "a second painting differs");
  if (png) {
    std::string bytes;
    fuzzcheck::Require(lumora::EncodePng(first, bytes), "picture not encoded");
  }
  return 0;
}
