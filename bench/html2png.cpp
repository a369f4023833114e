// html2png of a 1 MB page at 1024 px, by phase: parse, style and build the
// render tree; layout; paint onto the Qt canvas (the top 16384 device
// pixels, where the tool cuts the picture); the PNG. The paint's goal is
// under 0.6 s. Sections add coloured, bordered,
// positioned, translucent and clipping boxes to the text of the document
// benchmarks' page. Apart, the painting of deeply nested rounded clips, of
// one very long word and of tiny gradient tiles. Painting runs on a thread
// of the toolkit's pool, so every figure counts the whole process's CPU.
// Tall pages of many boxes are painted in bands, at two heights.
#include "tools/Html2Png.h"

#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchApplication.h"
#include "bench/DocumentPage.h"
#include "bench/PathDrawing.h"

namespace {

using tintwell::tools::THtmlPageRenderer;

constexpr float kWidth = 1024;
constexpr float kViewportHeight = 768;

const std::string& Page() {
  static const std::string page = [] {
    std::string html = "<!DOCTYPE html><html><body>\n";
    for (int index = 0; html.size() < 1024 * 1024; ++index) {
      html += bench_page::Section(index);
      html +=
          "<div style='position:relative; background:#eef; border:2px dashed #369; padding:4px'>"
          "<div style='float:left; width:40px; height:40px; background:linear-gradient(#f00,#00f)'>"
          "</div><div style='position:absolute; right:4px; top:4px; width:20px; height:20px;"
          " background:#fc0; z-index:1'></div><div style='opacity:0.5; overflow:hidden;"
          " height:30px; border-radius:6px; background:#0a0'>translucent and clipped</div></div>\n";
    }
    return html + "</body></html>\n";
  }();
  return page;
}

void BM_Html2PngParseAndStyle(benchmark::State& state) {
  tintwell::bench::EnsureApplication();
  for (auto _ : state) {
    THtmlPageRenderer page(kWidth, kViewportHeight, "");
    page.Load(Page());
    benchmark::DoNotOptimize(page.Document.get());
    state.PauseTiming();
    page.Document.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Page().size()));
}
BENCHMARK(BM_Html2PngParseAndStyle)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void BM_Html2PngLayout(benchmark::State& state) {
  tintwell::bench::EnsureApplication();
  THtmlPageRenderer page(kWidth, kViewportHeight, "");
  page.Load(Page());
  for (auto _ : state) page.Layout();
  state.counters["document_height"] = page.DocumentHeight();
}
BENCHMARK(BM_Html2PngLayout)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void BM_Html2PngPaint(benchmark::State& state) {
  tintwell::bench::EnsureApplication();
  THtmlPageRenderer page(kWidth, kViewportHeight, "");
  page.Load(Page());
  page.Layout();
  for (auto _ : state) benchmark::DoNotOptimize(page.Paint(page.DocumentHeight(), 1).bits());
}
BENCHMARK(BM_Html2PngPaint)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// A long page of plain paragraphs painted in the tool's bands (1024 rows at
// this width): every band asks each line whether its ink reaches it. The
// argument picks the text: 0 ASCII, 1 accented Latin and Cyrillic, 2 the
// same with a combining mark in every word.
void BM_Html2PngPaintInBands(benchmark::State& state) {
  tintwell::bench::EnsureApplication();
  const char* const words[] = {
      "Painted in bands, the lines of a long page are asked again and again. ",
      "Les lignes d'une page très longue, peintes par bandes, répondent. Строки страницы. ",
      "Les lignes d'une page tre\u0300s longue, peintes par bandes, re\u0301pondent. "
      "Стро\u0301ки. "};
  std::string html = "<!DOCTYPE html><html><body>\n";
  for (int index = 0; index < 3000; ++index)
    html += "<p>" + bench_page::Repeat(words[state.range(0)], 3) + "</p>\n";
  html += "</body></html>\n";
  THtmlPageRenderer page(kWidth, kViewportHeight, "");
  page.Load(html);
  page.Layout();
  const float height = page.DocumentHeight();
  const int bandRows = int(tintwell::tools::kHtml2PngFrameBytes / (int64_t(kWidth) * 4));
  for (auto _ : state) {
    int64_t rows = 0;
    page.PaintInBands(height, 1, bandRows, [&](const QImage& frame, int count) {
      benchmark::DoNotOptimize(frame.constBits());
      rows += count;
      return true;
    });
    state.counters["rows"] = double(rows);
  }
}
BENCHMARK(BM_Html2PngPaintInBands)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// Tall pages painted in the tool's bands (1600 px wide: 655 rows a band),
// where each band should cost what it shows, not what the page holds. The
// first argument picks the page, the second its height in CSS px:
//   0 bordered inline blocks, 12 x 12 at 14 px pitch (every box inks);
//   1 the same without borders (no box inks);
//   2 very many tiny boxes: 2 x 2 bordered blocks at 6 px pitch;
//   3 one nest 500 deep of bordered blocks, each 1 px inside its parent,
//     the innermost as tall as the page;
//   4 the bordered blocks with every tenth box moved far outside the page
//     (relative offsets of -10^6 px up or left);
//   5 the bordered blocks with every tenth box positioned in one of 20
//     z-index layers, each of which walks the whole page for its boxes.
// Goal: 8,192 px about 4 times 2,048 px (linear in the height) for each;
// painting each band anew for every box made it 13 times.
std::string TallBoxesPage(int64_t shape, int64_t height) {
  const int64_t pitch = shape == 2 ? 6 : 14;
  const char* const box = shape == 2   ? "width:2px;height:2px;border:1px solid #345"
                          : shape == 1 ? "width:12px;height:12px"
                                       : "width:10px;height:10px;border:1px solid #345";
  std::string html =
      "<!DOCTYPE html><html><head><style>body{margin:0;line-height:0}"
      "i{display:inline-block;vertical-align:top;margin:1px;" +
      std::string(box) +
      "} b{display:block;border:1px solid #345}"
      ".f1{position:relative;top:-1000000px}.f2{position:relative;left:-1000000px}"
      "</style></head><body>";
  if (shape == 3) {
    for (int level = 0; level < 500; ++level) html += "<b>";
    html += "<div style='height:" + std::to_string(height - 1000) + "px'></div>";
    for (int level = 0; level < 500; ++level) html += "</b>";
    return html + "</body></html>";
  }
  const int64_t count = (1600 / pitch) * (height / pitch);
  for (int64_t i = 0; i < count; ++i) {
    if (shape == 5 && i % 10 == 0)
      html += "<i style='position:relative;z-index:" + std::to_string(i / 10 % 20 - 10) + "'></i>";
    else if (shape == 4 && i % 10 == 0)
      html += i % 20 == 0 ? "<i class=f1></i>" : "<i class=f2></i>";
    else
      html += "<i></i>";
  }
  return html + "</body></html>";
}

void BM_Html2PngTallBoxesInBands(benchmark::State& state) {
  tintwell::bench::EnsureApplication();
  constexpr float width = 1600;
  THtmlPageRenderer page(width, kViewportHeight, "");
  page.Load(TallBoxesPage(state.range(0), state.range(1)));
  page.Layout();
  const float height = page.DocumentHeight();
  const int bandRows = int(tintwell::tools::kHtml2PngFrameBytes / (int64_t(width) * 4));
  for (auto _ : state) {
    page.PaintInBands(height, 1, bandRows, [&](const QImage& frame, int) {
      benchmark::DoNotOptimize(frame.constBits());
      return true;
    });
  }
  state.counters["height"] = double(height);
}
BENCHMARK(BM_Html2PngTallBoxesInBands)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {2048, 8192}})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// The PNG of the painted page, encoded in memory as the tool writes it.
void BM_Html2PngEncode(benchmark::State& state) {
  tintwell::bench::EnsureApplication();
  THtmlPageRenderer page(kWidth, kViewportHeight, "");
  page.Load(Page());
  page.Layout();
  const QImage image = page.Paint(page.DocumentHeight(), 1).copy();
  std::string bytes;
  for (auto _ : state) benchmark::DoNotOptimize(lumora::EncodePng(image, bytes));
  state.counters["png_MB"] = double(bytes.size()) / 1e6;
}
BENCHMARK(BM_Html2PngEncode)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void BM_Html2PngWhole(benchmark::State& state) {
  tintwell::bench::EnsureApplication();
  for (auto _ : state) {
    THtmlPageRenderer page(kWidth, kViewportHeight, "");
    page.Load(Page());
    page.Layout();
    benchmark::DoNotOptimize(page.Paint(page.DocumentHeight(), 1).bits());
  }
}
BENCHMARK(BM_Html2PngWhole)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// Boxes nested as deep as the argument, each clipping its content to a
// rounded outline. Goal: depth 1,000 painted in under a second, the time
// linear in the depth. The parser keeps 512 levels of the 1,000 and 2,000.
std::string NestedRoundedClips(int depth) {
  std::string html =
      "<!DOCTYPE html><html><head><style>div { overflow:hidden; border-radius:10px }"
      "</style></head><body>";
  for (int level = 0; level < depth; ++level) html += "<div>";
  html += "x";
  for (int level = 0; level < depth; ++level) html += "</div>";
  return html + "</body></html>";
}

void BM_Html2PngNestedRoundedClips(benchmark::State& state) {
  tintwell::bench::EnsureApplication();
  THtmlPageRenderer page(kWidth, kViewportHeight, "");
  page.Load(NestedRoundedClips(int(state.range(0))));
  page.Layout();
  for (auto _ : state) benchmark::DoNotOptimize(page.Paint(page.DocumentHeight(), 1).bits());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Html2PngNestedRoundedClips)
    ->Arg(125)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Complexity()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// One word of 5 MB: the picture shows its first 1024 px, and painting it
// should cost no more than that piece (the goal for the whole is under 2 s).
void BM_Html2PngLongWord(benchmark::State& state) {
  tintwell::bench::EnsureApplication();
  const std::string page = "<!DOCTYPE html><p>" + bench_page::Repeat("abcdefghij", 500000) + "</p>";
  for (auto _ : state) {
    THtmlPageRenderer renderer(kWidth, kViewportHeight, "");
    renderer.Load(page);
    renderer.Layout();
    benchmark::DoNotOptimize(renderer.Paint(renderer.DocumentHeight(), 1).bits());
  }
}
BENCHMARK(BM_Html2PngLongWord)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// A page holding one inline svg of 100,000 paths, filled, stroked or both:
// parse, style, the svg handed to the SVG renderer at layout, and its
// painting. Goal: the whole under 3 s.
void BM_Html2PngInlineSvgPaths(benchmark::State& state) {
  tintwell::bench::EnsureApplication();
  const std::string page = bench_svg::MixedPathPage(int(state.range(0)));
  for (auto _ : state) {
    THtmlPageRenderer renderer(kWidth, kViewportHeight, "");
    renderer.Load(page);
    renderer.Layout();
    benchmark::DoNotOptimize(renderer.Paint(renderer.DocumentHeight(), 1).bits());
  }
}
BENCHMARK(BM_Html2PngInlineSvgPaths)
    ->Arg(100000)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// A 1,000 x 4,000 box whose gradient repeats in tiles as wide as the
// argument: the gradient is painted once into a pattern, so 1 px tiles
// cost about what 40 px tiles do.
void BM_Html2PngGradientTiles(benchmark::State& state) {
  tintwell::bench::EnsureApplication();
  const std::string tile = std::to_string(state.range(0)) + "px";
  THtmlPageRenderer page(kWidth, kViewportHeight, "");
  page.Load(
      "<!DOCTYPE html><body style='margin:0'><div style='width:1000px; height:4000px;"
      " background:radial-gradient(#c00, #00c) 0 0 / " +
      tile + " " + tile + "'></div>");
  page.Layout();
  for (auto _ : state) benchmark::DoNotOptimize(page.Paint(page.DocumentHeight(), 1).bits());
}
BENCHMARK(BM_Html2PngGradientTiles)
    ->Arg(1)
    ->Arg(40)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
