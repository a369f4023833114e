// svg2png's work on paths that reach far beyond a 100 x 100 drawing: one
// path of 64 or 2,048 segments 9,000 px long stroked 4 px wide with 1 px
// dashes, a zig-zag of 64 segments across the drawing stroked the same way
// (every dash on the picture), and a filled star polygon of 100 corners on a
// circle of radius 1e30 whose edges cross thousands of times. The goal:
// a dashed stroke costs what its visible dashes cost, and a fill its path's
// size plus the drawing's area, at most a second and 200 MB each. Dense
// dashes on wide pens and dashes after far loops follow.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchApplication.h"
#include "tools/Html2Png.h"
#include "tools/SvgRaster.h"
#include "tools/support/HostileShapes.h"

namespace {

void LoadAndPaintEach(benchmark::State& state, const std::string& drawing) {
  tintwell::bench::EnsureApplication();
  for (auto _ : state) {
    tintwell::tools::TSvgRaster raster;
    std::string why;
    if (!raster.Load(drawing, 0, 0, why)) return state.SkipWithError(why.c_str());
    benchmark::DoNotOptimize(raster.Paint());
  }
}

void BM_Svg2PngFarDashedChords(benchmark::State& state) {
  LoadAndPaintEach(state, lumora::testing::FarDashedChordsDrawing(int(state.range(0))));
}
BENCHMARK(BM_Svg2PngFarDashedChords)
    ->Arg(64)
    ->Arg(2048)
    ->ArgName("segments")
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

void BM_Svg2PngDashedZigZag(benchmark::State& state) {
  LoadAndPaintEach(state, lumora::testing::DashedZigZagDrawing());
}
BENCHMARK(BM_Svg2PngDashedZigZag)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// 5,000 segments over a 1,000 x 1,000 drawing dashed 2e-5: 600 px and 40 px
// wide with round caps (every gap closed), 600 px with flat caps (every gap
// open: the outline allowance stops the dashes). Goal: at most the solid
// stroke's cost and 200 MB.
void BM_Svg2PngDenseDashes(benchmark::State& state) {
  static const std::string kCaps[] = {"round", "butt"};
  LoadAndPaintEach(state, lumora::testing::DenseDashesDrawing(5000, double(state.range(0)),
                                                              kCaps[state.range(1)]));
}
BENCHMARK(BM_Svg2PngDenseDashes)
    ->Args({600, 0})
    ->Args({40, 0})
    ->Args({600, 1})
    ->ArgNames({"width", "flat"})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// Loops reaching 1e5 or 1e9 px out before a dashed line: their lengths to
// 1/64 px over the path within the path's allowance of halvings.
void BM_Svg2PngFarDashedLoops(benchmark::State& state) {
  LoadAndPaintEach(state, lumora::testing::FarDashedLoopsDrawing(int(state.range(0)),
                                                                 state.range(1) ? 1e9 : 1e5));
}
BENCHMARK(BM_Svg2PngFarDashedLoops)
    ->ArgsProduct({{1, 1000}, {0, 1}})
    ->ArgNames({"loops", "far"})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// Circles of radius 250 stroked 2 px wide and dashed 0.003 (a period far
// below a pixel, drawn at its duty cycle) or 0.01 (just above, walked
// until the paint's dash budget is spent, then at the duty cycle): one or
// a hundred. Goal: the single circle well under 0.3 s and the hundred
// under 1.5 s as whole svg2png runs.
void BM_Svg2PngDashedCircles(benchmark::State& state) {
  LoadAndPaintEach(state, lumora::testing::DashedCirclesDrawing(int(state.range(0)),
                                                                state.range(1) ? "0.01" : "0.003"));
}
BENCHMARK(BM_Svg2PngDashedCircles)
    ->ArgsProduct({{1, 100}, {0, 1}})
    ->ArgNames({"circles", "near"})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// Ordinary drawings of many dashes: 300 and 1,200 lines 2,000 px long dashed
// 2 px (150,000 and 600,000 dashes), every dash drawn. Goal: within a few
// per cent of the same lines undashed, which cost what their pixels do.
void BM_Svg2PngDashedLines(benchmark::State& state) {
  LoadAndPaintEach(state, lumora::testing::DashedLinesDrawing(int(state.range(0))));
}
BENCHMARK(BM_Svg2PngDashedLines)
    ->Arg(300)
    ->Arg(1200)
    ->ArgName("lines")
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// Filled nonzero and even-odd, and filled and stroked 3 px wide.
void BM_Svg2PngFarStar(benchmark::State& state) {
  static const std::string kRules[] = {"nonzero", "evenodd"};
  const std::string stroke = state.range(1) ? "stroke='#000' stroke-width='3'" : "";
  LoadAndPaintEach(state,
                   lumora::testing::FarStarDrawing(1e30, 100, 49, kRules[state.range(0)], stroke));
}
BENCHMARK(BM_Svg2PngFarStar)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"evenodd", "stroked"})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

// Clips, masks and boxes reaching far round the picture: 64 shapes in a
// group 64 levels deep, every level and shape clipped and masked by
// rectangles reaching 3e10 or 1e30 px; and a page of 64 or 256 nested boxes
// 2^25 px wide with rounded clips, dashed rounded borders and rounded
// backgrounds. Each clip, border and fill costs its outline's size plus the
// device's area: the goal is well under a second each.
namespace {

void BM_Svg2PngFarClips(benchmark::State& state) {
  const double reach = state.range(0) ? 1e30 : 3e10;
  LoadAndPaintEach(state, lumora::testing::FarClipsDrawing(reach, 64));
}
BENCHMARK(BM_Svg2PngFarClips)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("reach1e30")
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// Lays out the page `width` px wide and paints `height` px of it, or the
// whole picture for a height of 0.
void LayOutAndPaint(benchmark::State& state, const std::string& page, float width, float height) {
  tintwell::bench::EnsureApplication();
  for (auto _ : state) {
    tintwell::tools::THtmlPageRenderer renderer(width, 600, "");
    renderer.Load(page);
    renderer.Layout();
    const float painted = height > 0 ? height : renderer.PictureHeight();
    benchmark::DoNotOptimize(renderer.Paint(painted, 1).constBits());
  }
}

void BM_Html2PngFarBoxes(benchmark::State& state) {
  LayOutAndPaint(state, lumora::testing::FarBoxesPage(int(state.range(0))), 800, 600);
}
BENCHMARK(BM_Html2PngFarBoxes)
    ->Arg(64)
    ->Arg(256)
    ->ArgName("levels")
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// 2,000 images of one dashed circle on a page: every image draws its dashes
// from the page's one budget. Goal: as a single drawing of them would cost.
void BM_Html2PngDashedCircleImages(benchmark::State& state) {
  const std::string circle =
      lumora::testing::DashedCirclesDrawing(1, state.range(0) ? "0.01" : "0.003");
  LayOutAndPaint(state, lumora::testing::DrawingImagesPage(2000, circle), 1000, 0);
}
BENCHMARK(BM_Html2PngDashedCircleImages)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("near")
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// 3,000 inline-blocks with rounded dashed, dotted, double and groove
// borders 0.3 to 3 px wide. Goal: at most 1.2 times what Qt's own dashing
// of the borders cost.
void BM_Html2PngPatternedRoundBorders(benchmark::State& state) {
  LayOutAndPaint(state, lumora::testing::PatternedRoundBordersPage(3000), 800, 0);
}
BENCHMARK(BM_Html2PngPatternedRoundBorders)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace
