// svg2png's work on drawings of many text elements, each one or two words
// in one of four sizes and its own colour: loading and drawing, as the tool
// does but for reading the file and writing the PNG. Every size's font is
// made once per drawing and every text shaped once; the goal is at most the
// time rsvg-convert takes for the same file
// (tools/make_bench_pages.py svgtext N [--long] writes it, byte for byte).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>

#include "bench/BenchApplication.h"
#include "tools/SvgRaster.h"

namespace {

constexpr std::string_view kShortWords[] = {
    "lorem", "ipsum", "dolor", "sit",  "amet", "tint", "hue",  "red",  "blue",
    "grey",  "pale",  "deep",  "warm", "cool", "ink",  "dye",  "wash", "glow",
    "dusk",  "dawn",  "jade",  "ruby", "onyx", "teal", "plum", "rust", "sage"};
constexpr std::string_view kLongWords[] = {
    "translucent",  "saturation",   "complementary", "luminosity",  "desaturated",
    "chromaticity", "transparency", "monochromatic", "iridescence", "pigmentation",
    "highlighting", "background",   "foreground",    "gradients"};

std::string TextDrawing(int count, bool longWords) {
  uint32_t seed = 12345;
  auto below = [&seed](uint32_t bound) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % bound;
  };
  static constexpr int kSizes[] = {10, 14, 20, 28};
  std::string svg =
      "<svg xmlns='http://www.w3.org/2000/svg' width='1000' height='1000' viewBox='0 0 1000 "
      "1000'>\n";
  for (int i = 0; i < count; ++i) {
    const uint32_t x = below(950), y = 10 + below(990);
    const int size = kSizes[below(4)];
    std::string text;
    for (uint32_t w = 0, words = 1 + below(2); w < words; ++w) {
      if (w > 0) text += ' ';
      text += longWords ? kLongWords[below(std::size(kLongWords))]
                        : kShortWords[below(std::size(kShortWords))];
    }
    char head[96];
    std::snprintf(head, sizeof head, "<text x='%u' y='%u' font-size='%d' fill='#%06x'>", x, y, size,
                  unsigned(below(1u << 24)));
    svg += head + text + "</text>\n";
  }
  return svg + "</svg>\n";
}

void BM_Svg2PngTexts(benchmark::State& state) {
  tintwell::bench::EnsureApplication();
  const std::string drawing = TextDrawing(int(state.range(0)), state.range(1) != 0);
  for (auto _ : state) {
    tintwell::tools::TSvgRaster raster;
    std::string why;
    if (!raster.Load(drawing, 0, 0, why)) return state.SkipWithError(why.c_str());
    benchmark::DoNotOptimize(raster.Paint());
  }
}
BENCHMARK(BM_Svg2PngTexts)
    ->Args({2000, 1})
    ->Args({10000, 0})
    ->Args({40000, 0})
    ->ArgNames({"texts", "long"})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
