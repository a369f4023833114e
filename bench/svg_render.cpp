// svg2png's work on a drawing of 10,000 path elements: loading the document
// (XML, style, path data are read at load and at drawing) and drawing it on
// the Qt canvas, separately and together. Then the same drawing with every
// path translucent, at 1,000 to 100,000 paths: the goal is at most the
// time rsvg-convert takes for the file. Then blobs of growing size, one
// path crossing itself many times, filled or stroked wide, and many 1 px
// lines.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchApplication.h"
#include "bench/PathDrawing.h"
#include "tools/SvgRaster.h"

namespace {

const std::string& Drawing() {
  static const std::string text = bench_svg::PathDrawing(10000);
  return text;
}

// svg2png but for reading the file and writing the PNG, once an iteration.
void LoadAndPaintEach(benchmark::State& state, const std::string& drawing, bool onPool = true) {
  for (auto _ : state) {
    tintwell::tools::TSvgRaster raster;
    std::string why;
    if (!raster.Load(drawing, 0, 0, why)) return state.SkipWithError(why.c_str());
    benchmark::DoNotOptimize(raster.Paint(onPool));
  }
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
  LoadAndPaintEach(state, Drawing());
}
BENCHMARK(BM_Svg2PngPathDrawing)->Unit(benchmark::kMillisecond);

// svg2png of paths with opacity 0.5: filled only (the opacity folds into the
// fill's colour) and filled and stroked (a layer per path, as large as the
// path).
void BM_Svg2PngTranslucentPaths(benchmark::State& state) {
  tintwell::bench::EnsureApplication();
  const bool stroked = state.range(1) != 0;
  const std::string drawing = bench_svg::PathDrawing(
      int(state.range(0)), "opacity='0.5'", stroked ? "stroke='#203040' stroke-width='0.5'" : "");
  LoadAndPaintEach(state, drawing);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Svg2PngTranslucentPaths)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}})
    ->ArgNames({"paths", "stroked"})
    ->Unit(benchmark::kMillisecond);

// svg2png of 10,000 translucent stroked blobs spread 10, 40 and 160 px:
// large fills, which the raster engine would hand to Qt's thread pool in
// pieces. Process CPU time, the pool's threads included; the goal is at
// most rsvg-convert's CPU for the same file
// (tools/make_bench_pages.py blobs S). pool:1 paints as svg2png does, on a
// pool thread; pool:0 on the calling thread, as a view paints.
void BM_Svg2PngBlobs(benchmark::State& state) {
  tintwell::bench::EnsureApplication();
  const std::string drawing = bench_svg::BlobDrawing(int(state.range(0)));
  LoadAndPaintEach(state, drawing, state.range(1) != 0);
}
BENCHMARK(BM_Svg2PngBlobs)
    ->ArgsProduct({{10, 40, 160}, {1, 0}})
    ->ArgNames({"spread", "pool"})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// svg2png of one path of 500 to 1,000,000 long segments over 2000 x 2000,
// filled even-odd or nonzero: each row crosses a third of the segments, so
// the cost should grow with the segments times the rows they cross
// (tools/make_bench_pages.py crossing N [--nonzero]).
void BM_Svg2PngCrossingPath(benchmark::State& state) {
  tintwell::bench::EnsureApplication();
  const std::string drawing =
      bench_svg::CrossingPathDrawing(int(state.range(0)), "fill", state.range(1) != 0);
  LoadAndPaintEach(state, drawing);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Svg2PngCrossingPath)
    ->ArgsProduct({{500, 1000, 5000, 50000, 100000, 1000000}, {0, 1}})
    ->ArgNames({"segments", "nonzero"})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// A comb of 200,000 teeth filled even-odd or nonzero: 4,000 short steep
// edges to a row (tools/make_bench_pages.py comb 200000 [--nonzero]).
void BM_Svg2PngCrossingComb(benchmark::State& state) {
  tintwell::bench::EnsureApplication();
  LoadAndPaintEach(state, bench_svg::CombDrawing(int(state.range(0)), state.range(1) != 0));
}
BENCHMARK(BM_Svg2PngCrossingComb)
    ->ArgsProduct({{200000}, {0, 1}})
    ->ArgNames({"teeth", "nonzero"})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// The same path stroked 1.5, 2 and 4 px wide and not filled: the stroke's
// outline crosses each row as often as the path does, twice over
// (tools/make_bench_pages.py crossing N --paint stroke --width W).
void BM_Svg2PngCrossingStroke(benchmark::State& state) {
  tintwell::bench::EnsureApplication();
  static constexpr std::string_view kWidths[] = {"1.5", "2", "4"};
  const std::string drawing =
      bench_svg::CrossingPathDrawing(int(state.range(0)), "stroke", false, kWidths[state.range(1)]);
  LoadAndPaintEach(state, drawing);
}
BENCHMARK(BM_Svg2PngCrossingStroke)
    ->ArgsProduct({{500, 1000, 2000, 5000, 100000}, {0, 1, 2}})
    ->ArgNames({"segments", "width"})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// 100,000 path elements of one 1 px segment over 800 x 600, short or
// reaching across the drawing (tools/make_bench_pages.py lines 100000
// [--across]).
void BM_Svg2PngLines(benchmark::State& state) {
  tintwell::bench::EnsureApplication();
  const std::string drawing = bench_svg::LineDrawing(100000, state.range(0) != 0);
  LoadAndPaintEach(state, drawing);
}
BENCHMARK(BM_Svg2PngLines)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("across")
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
