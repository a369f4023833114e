// Memory of a whole page through parse, style, boxes and layout, per byte of
// input, for the shapes of tools/make_bench_pages.py: generated articles
// (headings, paragraphs with inline markup, lists, small tables), a page of
// short words under text-align: justify, and a run of floats left and right
// with text between. Each word and each space between words is an element
// and a box, so these pages measure what a box and a line item cost. Text is
// measured with fixed metrics.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "HeapCounter.h"
#include "render/dom/Document.h"
#include "tools/support/FakeContainer.h"

namespace {

using namespace lumora;

constexpr std::string_view Words[] = {
    "lorem", "ipsum", "dolor", "sit", "amet", "tint", "hue",  "red",  "blue", "grey",
    "pale",  "deep",  "warm",  "cool", "ink", "dye",  "wash", "glow", "dusk", "dawn",
    "jade",  "ruby",  "onyx",  "teal", "plum", "rust", "sage"};
constexpr int WordCount = sizeof(Words) / sizeof(Words[0]);

std::string Text(int seed, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    if (i) text += ' ';
    text += Words[(seed * 7 + i * 13 + i / 5) % WordCount];
  }
  return text;
}

std::string ArticleSection(int n) {
  const std::string s = std::to_string(n);
  std::string t = "<section id=\"s" + s + "\">\n<h2>Section " + s + ": " + Text(n, 4) + "</h2>\n";
  for (int p = 0; p < 3; ++p)
    t += "<p>" + Text(n + p, 12) + " <b>" + Text(n + 1, 2) + "</b> " + Text(n + 2, 9) +
         " <a href=\"#s" + std::to_string(std::max(0, n - p - 1)) + "\">see " + Text(n + p, 2) +
         "</a>, <em>" + Text(n + 3, 3) + "</em> " + Text(n + 4, 10) + " <code>hue-" + s +
         "</code> " + Text(n + 5, 8) + ".</p>\n";
  t += "<ul>\n";
  for (int i = 0; i < 4; ++i)
    t += "<li>" + Text(n + i, 5) + " <a href=\"/c/" + s + "/" + std::to_string(i) +
         "\">link</a></li>\n";
  t += "</ul>\n";
  if (n % 4 == 0) {
    t += "<table border=\"1\"><tr><th>Name</th><th>Hex</th><th>Note</th></tr>\n";
    for (int r = 0; r < 3; ++r)
      t += "<tr><td>" + Text(n + r, 1) + "</td><td>#" + std::to_string((n * 37 + r) % 4096) +
           "</td><td>" + Text(n + r, 3) + "</td></tr>\n";
    t += "</table>\n";
  }
  return t + "</section>\n";
}

std::string ArticlePage(size_t bytes) {
  std::string html =
      "<!DOCTYPE html><html><head><style>\n"
      "body { font: 16px sans-serif; margin: 1em } h2 { color: #246 }\n"
      "code { background: #eee } table { border-collapse: collapse }\n"
      "</style></head><body>\n";
  for (int n = 0; html.size() < bytes; ++n) html += ArticleSection(n);
  return html + "</body></html>\n";
}

std::string JustifiedPage(size_t bytes) {
  std::string html =
      "<!DOCTYPE html><html><body style=\"width:600px\"><div style=\"text-align:justify\">\n";
  for (int n = 0; html.size() < bytes; ++n) html += "<p>" + Text(n, 20000) + "</p>\n";
  return html + "</div></body></html>\n";
}

std::string FloatPage(int pairs) {
  std::string html = "<body style=\"width:600px;margin:0\">";
  for (int i = 0; i < pairs; ++i)
    html +=
        "<div style=\"float:left;width:50px;height:20px\"></div>text text "
        "<div style=\"float:right;width:50px;height:20px\"></div>more text\n";
  return html;
}

// Parse, style, boxes and layout at 800 px, the document dropped after each
// run; the peak held during the run, per byte of the page.
void MeasurePage(benchmark::State& state, const std::string& html) {
  testing::TFakeContainer container;
  container.Log.Recording = false;
  size_t peak = 0;
  for (auto _ : state) {
    const size_t before = bench_heap::Held();
    bench_heap::StartPeak();
    auto document = TLumoraDocument::CreateFromString(html, &container, "", "");
    benchmark::DoNotOptimize(document->Render(800));
    document.reset();
    peak = std::max(peak, bench_heap::Peak() - before);
  }
  state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
  state.counters["peak_per_byte"] = static_cast<double>(peak) / static_cast<double>(html.size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(html.size()));
}

// Articles of 1 and 4 MiB.
void BM_PageMemoryArticle(benchmark::State& state) {
  MeasurePage(state, ArticlePage(size_t(state.range(0)) << 20));
}
BENCHMARK(BM_PageMemoryArticle)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

// 1 MiB of two- to five-letter words in paragraphs of 20,000 words, justified.
void BM_PageMemoryJustified(benchmark::State& state) { MeasurePage(state, JustifiedPage(1 << 20)); }
BENCHMARK(BM_PageMemoryJustified)->Unit(benchmark::kMillisecond);

// Pairs of floats with text between: the html-layout page of 100,000 pairs
// holds 12.7 MB.
void BM_PageMemoryFloats(benchmark::State& state) {
  MeasurePage(state, FloatPage(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_PageMemoryFloats)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
