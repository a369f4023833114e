// Memory of styled documents: what a built document holds per element (the
// element with its computed style and declarations), the most heap held
// while building, and how both grow with the page. Text is measured with
// fixed metrics, as html-style does.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "DocumentPage.h"
#include "HeapCounter.h"
#include "render/dom/Document.h"
#include "render/html/HtmlParser.h"
#include "tools/support/FakeContainer.h"


namespace {

using namespace lumora;
using bench_page::Repeat;

// Builds the page once an iteration; reports what the document holds once
// built (per element and in all) and the most held while building, above
// what was held before (the page text included).
void BuildAndCount(benchmark::State& state, const std::string& html,
                   bool withRenderTree = true) {
  lumora::testing::TFakeContainer container;
  container.Log.Recording = false;
  size_t held = 0, peak = 0;
  int32_t elements = 0;
  for (auto _ : state) {
    const size_t before = bench_heap::Held();
    bench_heap::StartPeak();
    auto document =
        TLumoraDocument::CreateFromString(html, &container, "", "", withRenderTree);
    held = bench_heap::Held() - before;
    elements = document->ElementCount();
    benchmark::DoNotOptimize(document.get());
    state.PauseTiming();
    document.reset();
    peak = std::max(peak, bench_heap::Peak() - before);
    state.ResumeTiming();
  }
  state.counters["elements"] = elements;
  state.counters["held_MB"] = static_cast<double>(held) / 1e6;
  state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
  state.counters["held_per_element"] = static_cast<double>(held) / std::max(elements, 1);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(html.size()));
}

void BM_SamplePage(benchmark::State& state) {
  const std::string html = bench_page::MakePage(static_cast<size_t>(state.range(0)) << 20);
  BuildAndCount(state, html);
}
// 1 MiB, then the sizes that show whether time and memory grow linearly.
BENCHMARK(BM_SamplePage)->Arg(1)->Arg(5)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

// Elements and their styles without the render tree, as html-style builds
// them.
void BM_SamplePageStyledOnly(benchmark::State& state) {
  BuildAndCount(state, bench_page::MakePage(1u << 20), false);
}
BENCHMARK(BM_SamplePageStyledOnly)->Unit(benchmark::kMillisecond);

// The elements alone, without styles: the part of the figure above that
// styling does not add.
void BM_SamplePageElementsOnly(benchmark::State& state) {
  lumora::testing::TFakeContainer container;
  container.Log.Recording = false;
  auto tree = ParseHtml(bench_page::MakePage(1u << 20));
  size_t held = 0;
  int32_t elements = 0;
  for (auto _ : state) {
    const size_t before = bench_heap::Held();
    auto document = std::make_unique<TLumoraDocument>(&container);
    TLumoraElementList roots;
    for (const auto& child : tree->Children)
      if (child->Kind == hnElement) document->BuildElements(*child, roots, true);
    held = bench_heap::Held() - before;
    elements = document->ElementCount();
    state.PauseTiming();
    document.reset();
    state.ResumeTiming();
  }
  state.counters["elements"] = elements;
  state.counters["held_per_element"] = static_cast<double>(held) / std::max(elements, 1);
}
BENCHMARK(BM_SamplePageElementsOnly)->Unit(benchmark::kMillisecond);

void BM_Breaks500000(benchmark::State& state) {
  BuildAndCount(state, "<!DOCTYPE html><html><body>" + Repeat("<br>", 500000) + "</body></html>");
}
BENCHMARK(BM_Breaks500000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ListItems200000(benchmark::State& state) {
  BuildAndCount(state, "<!DOCTYPE html><html><head><style>li ~ li { color: red }</style></head>"
                       "<body><ul>" +
                           Repeat("<li></li>", 200000) + "</ul></body></html>");
}
BENCHMARK(BM_ListItems200000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
