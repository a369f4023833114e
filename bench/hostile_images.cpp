// Tiny files that declare huge pictures: a page of eight 254-byte
// progressive JPEGs of 16,384 x 4,096 pixels as data: images, through the
// native container on the Qt canvas as a page loads them, and one such file
// of 600 scans through the JPEG decoder.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/BenchApplication.h"
#include "render/drawing/QtCanvas.h"
#include "render/image/JpegDecode.h"
#include "render/paint/NativeContainer.h"
#include "tools/support/HostileShapes.h"

namespace {

using namespace lumora;

// Each iteration is a new page: a container and canvas of its own.
void BM_PageOfEightHugeJpegs(benchmark::State& state) {
  tintwell::bench::EnsureApplication();
  std::vector<std::string> uris;
  for (int i = 0; i < 8; ++i)
    uris.push_back(
        testing::Base64DataUri(testing::HugeProgressiveJpeg(16384, 4096, 10, i), "image/jpeg"));
  int64_t decoded = 0;
  for (auto _ : state) {
    TLumoraQtCanvas canvas;
    TLumoraNativeContainer container(canvas);
    decoded = 0;
    for (const std::string& uri : uris) {
      TLumoraSize size;
      container.GetImageSize(uri, "", size);
      decoded += size.Width > 0;
    }
  }
  state.counters["decoded"] = double(decoded);
}
BENCHMARK(BM_PageOfEightHugeJpegs)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_JpegOf600Scans(benchmark::State& state) {
  const std::string file = testing::ManyScansJpeg();
  for (auto _ : state) {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> pixels;
    benchmark::DoNotOptimize(DecodeJpeg(reinterpret_cast<const uint8_t*>(file.data()), file.size(),
                                        width, height, pixels));
  }
}
BENCHMARK(BM_JpegOf600Scans)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
