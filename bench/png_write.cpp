// PNG files of pictures: svg2png of a drawing of one 2000 x 1500 photograph,
// a PNG or a JPEG file beside it (tools/make_photo_drawings.py makes the
// same kind of drawing for whole-process figures), read, drawn and written
// to a file as the tool does it; then the encoder alone on that picture,
// opaque (RGB) and with a translucent copy (RGBA); then the encoder on each
// kind of picture, on a long page of text, on many small pictures and on
// hostile shapes, packed in one call or streamed (counter `streamed`).
// Process CPU time; out_MB is the size of the file written. The goals: at
// most rsvg-convert's file size (+2 %) at 0.8 x its CPU for the drawings of
// tools/make_png_size_drawings.py and tools/make_photo_drawings.py, and
// html2png's whole process at 0.85 of the writer that packed every row at
// zlib's fastest level, files no larger than those of the writer that
// measured each band's packing.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "bench/BenchApplication.h"
#include "render/drawing/QtCanvasPng.h"
#include "render/foundation/Limits.h"
#include "tools/SvgRaster.h"
#include "tools/ToolPng.h"
#include "tools/support/SamplePictures.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 2000, kHeight = 1500;

// A sky over hills with a fine texture and sensor-like noise of +-16 levels,
// the same on every run.
QImage Photograph() {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  uint32_t seed = 20240917;
  const auto noise = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return int(seed >> 24) % 33 - 16;
  };
  for (int y = 0; y < kHeight; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < kWidth; ++x) {
      const double hill = kHeight * (0.55 + 0.08 * std::sin(x / 173.0));
      double r = 0, g = 0, b = 0;
      if (y < hill) {
        const double t = y / hill;
        r = 90 + 80 * t, g = 140 + 60 * t, b = 230 - 20 * t;
      } else {
        const double t = (y - hill) / (kHeight - hill);
        const double shade = 18 * std::sin(x / 3.1) * std::sin(x / 57.0) + 10 * std::sin(y / 5.3);
        r = 70 + 60 * t + shade, g = 110 - 30 * t + shade, b = 40 + 20 * t + shade / 2;
      }
      const auto sample = [&](double value) { return std::clamp(int(value) + noise(), 0, 255); };
      line[x] = qRgb(sample(r), sample(g), sample(b));
    }
  }
  return image;
}

const QImage& Picture() {
  static const QImage image = Photograph();
  return image;
}

// A folder of its own with the photograph as photo.png and photo.jpg and a
// drawing that links each, removed at exit.
struct TPhotoFolder {
  fs::path Path = fs::temp_directory_path() / ("tintwell-photo-" + std::to_string(getpid()));
  TPhotoFolder() {
    fs::create_directories(Path);
    std::string png;
    lumora::EncodePng(Picture(), png);
    std::ofstream((Path / "photo.png").string(), std::ios::binary) << png;
    Picture().save(QString::fromStdString((Path / "photo.jpg").string()), "JPEG", 90);
    for (const char* kind : {"png", "jpg"})
      std::ofstream((Path / (std::string(kind) + ".svg")).string())
          << "<svg xmlns='http://www.w3.org/2000/svg' width='2000' height='1500'>"
             "<image width='2000' height='1500' href='photo."
          << kind << "'/></svg>";
  }
  ~TPhotoFolder() {
    std::error_code ignored;
    fs::remove_all(Path, ignored);
  }
};

const TPhotoFolder& Photos() {
  static const TPhotoFolder folder;
  return folder;
}

// svg2png of the drawing linking the PNG (jpeg:0) or the JPEG (jpeg:1).
void BM_Svg2PngPhotoDrawing(benchmark::State& state) {
  tintwell::bench::EnsureApplication();
  const fs::path drawing = Photos().Path / (state.range(0) ? "jpg.svg" : "png.svg");
  const std::string out = (Photos().Path / "out.png").string();
  std::ifstream in(drawing.string());
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (auto _ : state) {
    tintwell::tools::TSvgRaster raster;
    std::string why;
    if (!raster.Load(text, 0, 0, why, drawing.string()) ||
        !tintwell::tools::WritePngAtomically(raster.Paint(), out, why))
      return state.SkipWithError(why.c_str());
  }
  state.counters["out_MB"] = double(fs::file_size(out)) / 1e6;
}
BENCHMARK(BM_Svg2PngPhotoDrawing)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("jpeg")
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// Bytes of the encoder's file of the image, each iteration; out_MB, and
// whether the picture was streamed rather than packed in one call.
void EncodeEach(benchmark::State& state, const QImage& image) {
  size_t bytes = 0;
  lumora::TLumoraPngPath path = lumora::TLumoraPngPath::OneCall;
  const lumora::TLumoraPngAlpha alpha = lumora::PngAlphaOf(image);
  for (auto _ : state) {
    bytes = 0;
    lumora::TLumoraPngRowWriter writer(
        image.width(), image.height(),
        [&](std::string_view piece) {
          bytes += piece.size();
          return true;
        },
        alpha);
    if (!writer.AddRows(image, image.height()) || !writer.Finish())
      return state.SkipWithError("the picture cannot be encoded");
    path = writer.Path();
  }
  state.counters["out_MB"] = double(bytes) / 1e6;
  state.counters["streamed"] = path == lumora::TLumoraPngPath::Streamed;
}

// The encoder alone on the photograph, as the canvas holds it: opaque
// (translucent:0, RGB) or with every pixel at 90 % (translucent:1, RGBA).
void BM_PngWritePhoto(benchmark::State& state) {
  QImage image = Picture().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (state.range(0)) {
    QImage faded(image.size(), QImage::Format_ARGB32_Premultiplied);
    faded.fill(0);
    QPainter painter(&faded);
    painter.setOpacity(0.9);
    painter.drawImage(0, 0, image);
    painter.end();
    image = faded;
  }
  EncodeEach(state, image);
}
BENCHMARK(BM_PngWritePhoto)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("translucent")
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

using lumora::testing::DrawnPicture;
using lumora::testing::GradientPicture;
using lumora::testing::NextSampleRandom;

// The gradient with a 96-pixel grain tile of +-6 levels repeated over it.
QImage GrainPicture(int width, int height) {
  return lumora::testing::TexturedPicture(width, height, 6, 0);
}

// Every sample drawn anew, uniformly (a mixed 64-bit counter, whose bits
// have no period a filter or a match could find): nothing to match, nothing
// to predict.
QImage NoisePicture(int width, int height, bool translucent) {
  QImage image(width, height, QImage::Format_ARGB32);
  uint64_t counter = 5;
  const auto next = [&counter] {
    uint64_t z = (counter += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return uint32_t((z ^ (z >> 31)) >> 32);
  };
  for (int y = 0; y < height; ++y) {
    auto* line = reinterpret_cast<uint32_t*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) line[x] = next() | (translucent ? 0 : 0xFF000000u);
  }
  return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// A row of 1,024 random pixels repeated down the picture, one pixel in 200
// changed: matches everywhere, long searches at every step.
QImage NearRepeatsPicture(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  uint32_t seed = 3;
  std::vector<uint32_t> pattern(1024);
  for (uint32_t& p : pattern) p = NextSampleRandom(seed) | 0xFF000000u;
  for (int y = 0; y < height; ++y) {
    auto* line = reinterpret_cast<uint32_t*>(image.scanLine(y));
    for (int x = 0; x < width; ++x)
      line[x] = NextSampleRandom(seed) % 200 == 0 ? NextSampleRandom(seed) | 0xFF000000u
                                                  : pattern[size_t(x + y) % pattern.size()];
  }
  return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Noise of 256 grey levels when grey, else of 256 colours, its last pixel
// of a colour none of the others has.
QImage WidenedAtTheEnd(int width, int height, bool grey) {
  QImage image(width, height, QImage::Format_RGB32);
  uint32_t seed = 11;
  for (int y = 0; y < height; ++y) {
    auto* line = reinterpret_cast<uint32_t*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const uint32_t level = NextSampleRandom(seed) % 256;
      line[x] = 0xFF000000u | (grey ? level * 0x010101u : level << 8 | 0x40);
    }
  }
  image.setPixel(width - 1, height - 1, qRgb(255, 0, 255));
  return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Rows of the kinds one after another, 100 rows each, so bands change kind
// part of the way through.
QImage MixturePicture(int width, int height) {
  const QImage parts[] = {DrawnPicture(width, height, true), Picture().scaled(width, height),
                          GrainPicture(width, height), GradientPicture(width, height),
                          DrawnPicture(width, height, false)};
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  for (int top = 0, i = 0; top < height; top += 100, ++i)
    painter.drawImage(0, top, parts[i % 5], 0, top, width, 100);
  return image;
}

// The encoder on 2000 x 1500 pictures of each kind, opaque.
void BM_PngWriteKind(benchmark::State& state) {
  tintwell::bench::EnsureApplication();
  static const QImage kinds[] = {
      Picture().convertToFormat(QImage::Format_ARGB32_Premultiplied),
      GrainPicture(kWidth, kHeight),
      DrawnPicture(kWidth, kHeight, true),
      GradientPicture(kWidth, kHeight),
      DrawnPicture(kWidth, kHeight, false),
      MixturePicture(kWidth, kHeight),
  };
  EncodeEach(state, kinds[state.range(0)]);
}
BENCHMARK(BM_PngWriteKind)
    ->ArgName("kind")
    ->DenseRange(0, 5)  // photograph, grain, text-like, gradient, shapes, mixture
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// The page html2png writes most, at its height cut (1024 x 16384): text in
// a column, white margins.
void BM_PngWritePage(benchmark::State& state) {
  tintwell::bench::EnsureApplication();
  static const QImage page = lumora::testing::PagePicture(1024, int(lumora::kMaxImageSide));
  EncodeEach(state, page);
}
BENCHMARK(BM_PngWritePage)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// Many small pictures, as svg2png of a suite writes them: a 16 x 16 icon
// (small:0) and a 300 x 150 drawing of two bands (small:1), 100 files an
// iteration, set-up and all.
void BM_PngWriteSmall(benchmark::State& state) {
  tintwell::bench::EnsureApplication();
  QImage picture(state.range(0) ? QSize(300, 150) : QSize(16, 16),
                 QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  {
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(40, 120, 200));
    painter.drawEllipse(QRectF(picture.rect()).adjusted(2, 2, -2, -2));
  }
  size_t bytes = 0;
  for (auto _ : state)
    for (int i = 0; i < 100; ++i) {
      std::string file;
      if (!lumora::EncodePng(picture, file)) return state.SkipWithError("not encoded");
      bytes = file.size();
    }
  state.counters["file_bytes"] = double(bytes);
}
BENCHMARK(BM_PngWriteSmall)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("small")
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// Hostile shapes: one pixel; one long row (16384 x 1); the widest picture
// (16384 x 256) and the tallest narrow one (4 x 16384); 16 Mpx of noise,
// opaque and with random alpha, which no search packs; 16 Mpx of one
// colour; 16 Mpx of near repeats, a long search's slowest ground; the
// largest picture there is (64 Mpx, 256 MiB of rows) of noise; and two
// pictures that widen at their last pixel, so that every row so far is
// taken again: 16 Mpx of grey noise with one coloured pixel (grey to every
// channel, held), and the largest picture in 256 colours with a 257th
// (indexed to every channel, streamed). The translucent noise and the
// largest pictures pass the one-call bound and stream; the rest are held.
void BM_PngWriteHostile(benchmark::State& state) {
  tintwell::bench::EnsureApplication();
  static const QImage shapes[] = {
      NoisePicture(1, 1, false),
      NoisePicture(int(lumora::kMaxImageSide), 1, false),
      NoisePicture(int(lumora::kMaxImageSide), 256, false),
      NoisePicture(4, int(lumora::kMaxImageSide), true),
      NoisePicture(4096, 4096, false),
      NoisePicture(4096, 4096, true),
      [] {
        QImage flat(4096, 4096, QImage::Format_ARGB32_Premultiplied);
        flat.fill(qRgb(12, 200, 90));
        return flat;
      }(),
      NearRepeatsPicture(4096, 4096),
      NoisePicture(8192, 8192, true),
      WidenedAtTheEnd(4096, 4096, true),
      WidenedAtTheEnd(8192, 8192, false),
  };
  EncodeEach(state, shapes[state.range(0)]);
}
BENCHMARK(BM_PngWriteHostile)
    ->ArgName("shape")
    // pixel, row, wide, tall, noise, translucent noise, flat, near repeats,
    // largest, grey widened, indexed widened
    ->DenseRange(0, 10)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
