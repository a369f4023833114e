// PNG files of pictures: svg2png of a drawing of one 2000 x 1500 photograph,
// a PNG or a JPEG file beside it (tools/make_photo_drawings.py makes the
// same kind of drawing for whole-process figures), read, drawn and written
// to a file as the tool does it; then the encoder alone on that picture,
// opaque (RGB) and with a translucent copy (RGBA). Process CPU time; out_MB
// is the size of the file written. The goal is at most rsvg-convert's CPU
// and file size for the PNG drawing.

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

#include "bench/BenchApplication.h"
#include "render/drawing/QtCanvasPng.h"
#include "tools/SvgRaster.h"
#include "tools/ToolPng.h"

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
  size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    const bool written = lumora::WritePng(image, [&](std::string_view piece) {
      bytes += piece.size();
      return true;
    });
    if (!written) return state.SkipWithError("the picture cannot be encoded");
  }
  state.counters["out_MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_PngWritePhoto)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("translucent")
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
