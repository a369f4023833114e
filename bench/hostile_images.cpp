// Tiny files that declare huge pictures: a page of eight 254-byte
// progressive JPEGs of 16,384 x 4,096 pixels as data: images, through the
// native container on the Qt canvas as a page loads them, and one such file
// of 600 scans through the JPEG decoder; animated PNGs of flat frames that
// decode to far more than the page's image budget, alone and four to a
// page, the most heap held while they load beside the time.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/BenchApplication.h"
#include "bench/HeapCounter.h"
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

// 2,900^2 x 15 frames (504 MB decoded), then 2,048^2 x 32, 1,400^2 x 68 and
// 1,390^2 x 69, some 180 to 250 KB each: the page's budget (384 MiB of
// pixels) holds eleven frames of the first and little of the rest.
std::vector<std::string> FlatApngUris(size_t count) {
  static const int shapes[4][3] = {
      {2900, 2900, 15}, {2048, 2048, 32}, {1400, 1400, 68}, {1390, 1390, 69}};
  std::vector<std::string> uris;
  for (size_t i = 0; i < count; ++i)
    uris.push_back(testing::Base64DataUri(
        testing::FlatApng(shapes[i][0], shapes[i][1], shapes[i][2], int(i)), "image/png"));
  return uris;
}

// Each iteration is a new page; "frames" counts the frames kept, "peak_MB"
// the most heap held while the page loads.
void LoadFlatApngPage(benchmark::State& state, size_t count) {
  tintwell::bench::EnsureApplication();
  const std::vector<std::string> uris = FlatApngUris(count);
  int64_t frames = 0;
  size_t peak = 0;
  for (auto _ : state) {
    const size_t before = bench_heap::Held();
    bench_heap::StartPeak();
    TLumoraQtCanvas canvas;
    TLumoraNativeContainer container(canvas);
    frames = 0;
    for (const std::string& uri : uris) {
      TLumoraSize size;
      container.GetImageSize(uri, "", size);
      const TLumoraAnimatedImage* animation = container.GetAnimatedImage(uri, "");
      frames += animation ? animation->FrameCount() : size.Width > 0;
    }
    peak = std::max(peak, bench_heap::Peak() - before);
  }
  state.counters["frames"] = double(frames);
  state.counters["peak_MB"] = double(peak) / 1e6;
}

void BM_FlatApngAlone(benchmark::State& state) { LoadFlatApngPage(state, 1); }
BENCHMARK(BM_FlatApngAlone)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PageOfFourFlatApngs(benchmark::State& state) { LoadFlatApngPage(state, 4); }
BENCHMARK(BM_PageOfFourFlatApngs)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
