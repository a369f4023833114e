// svg2png's work on a drawing of 10,000 path elements: loading the document
// (XML, style, path data are read at load and at drawing) and drawing it on
// the Qt canvas, separately and together.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchApplication.h"
#include "tools/SvgRaster.h"

namespace {

// Curved, stroked and filled paths spread over a 1000 x 1000 drawing, each
// with its own colour so no two share a style.
std::string PathDrawing(int count) {
  std::string svg =
      "<svg xmlns='http://www.w3.org/2000/svg' width='1000' height='1000' viewBox='0 0 1000 "
      "1000'>\n";
  for (int i = 0; i < count; ++i) {
    const int x = (i * 37) % 980, y = (i * 91) % 980;
    svg += "<path d='M" + std::to_string(x) + " " + std::to_string(y) + " l12 0 c4 4 4 8 0 12 " +
           "q-6 6 -12 0 z' fill='#" + std::to_string(100000 + i % 899999).substr(0, 6) +
           "' stroke='#203040' stroke-width='0.5'/>\n";
  }
  return svg + "</svg>\n";
}

const std::string& Drawing() {
  static const std::string text = PathDrawing(10000);
  return text;
}

void BM_LoadPathDrawing(benchmark::State& state) {
  tintwell::bench::EnsureApplication();
  for (auto _ : state) {
    tintwell::tools::TSvgRaster raster;
    std::string why;
    benchmark::DoNotOptimize(raster.Load(Drawing(), 0, 0, why));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Drawing().size()));
}
BENCHMARK(BM_LoadPathDrawing)->Unit(benchmark::kMillisecond);

void BM_DrawPathDrawing(benchmark::State& state) {
  tintwell::bench::EnsureApplication();
  tintwell::tools::TSvgRaster raster;
  std::string why;
  if (!raster.Load(Drawing(), 0, 0, why)) return state.SkipWithError(why.c_str());
  for (auto _ : state) benchmark::DoNotOptimize(raster.Paint());
}
BENCHMARK(BM_DrawPathDrawing)->Unit(benchmark::kMillisecond);

// The whole of svg2png but for reading the file and writing the PNG.
void BM_Svg2PngPathDrawing(benchmark::State& state) {
  tintwell::bench::EnsureApplication();
  for (auto _ : state) {
    tintwell::tools::TSvgRaster raster;
    std::string why;
    if (!raster.Load(Drawing(), 0, 0, why)) return state.SkipWithError(why.c_str());
    benchmark::DoNotOptimize(raster.Paint());
  }
}
BENCHMARK(BM_Svg2PngPathDrawing)->Unit(benchmark::kMillisecond);

}  // namespace
