// Building whole style sheets: rules, selectors, media conditions and the
// sort and index, on a large flat sheet and on a sheet nested to the bound.
#include "render/css/Stylesheet.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "CssSampleSheet.h"

namespace {

using namespace lumora;

const char* const SampleRules = R"css(
html, body { margin: 0; padding: 0 }
.header-$ > nav a:hover, #main-$ .item-$::before { color: red; display: block }
ul li:nth-child(2n+1 of .row-$):not(.hidden) { margin: 1px 2px }
@media screen and (min-width: 600px) { .col-$ { width: 50% } }
[type=text].field-$, :is(h1, h2).title-$ { font-weight: bold }
)css";

void BM_ParseAndSortLargeSheet(benchmark::State& state) {
  static const std::string text = bench::RepeatSample(SampleRules, 1u << 20);
  for (auto _ : state) {
    TLumoraStylesheet sheet;
    sheet.Parse(text, "http://example.org/", 0, nullptr, true);
    sheet.SortSelectors();
    benchmark::DoNotOptimize(sheet.Selectors.size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseAndSortLargeSheet)->Unit(benchmark::kMillisecond);

// The same with each sheet destroyed outside the timed part: parsing and
// sorting alone.
void BM_ParseAndSortLargeSheetKept(benchmark::State& state) {
  static const std::string text = bench::RepeatSample(SampleRules, 1u << 20);
  for (auto _ : state) {
    auto sheet = std::make_unique<TLumoraStylesheet>();
    sheet->Parse(text, "http://example.org/", 0, nullptr, true);
    sheet->SortSelectors();
    benchmark::DoNotOptimize(sheet->Selectors.size());
    state.PauseTiming();
    sheet.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseAndSortLargeSheetKept)->Unit(benchmark::kMillisecond);

// Hostile shape: every rule sits inside @media blocks nested to the bound.
void BM_ParseDeeplyNestedSheet(benchmark::State& state) {
  static const std::string text = [] {
    std::string open, close;
    for (int i = 0; i < 250; ++i) {
      open += "@media screen {";
      close += "}";
    }
    return open + bench::RepeatSample(SampleRules, 256u << 10) + close;
  }();
  for (auto _ : state) {
    TLumoraStylesheet sheet;
    sheet.Parse(text, "", 0, nullptr, true);
    benchmark::DoNotOptimize(sheet.Selectors.size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseDeeplyNestedSheet)->Unit(benchmark::kMillisecond);

// An unchanged environment, so every media list of the sheet is evaluated.
void BM_MediaChangeMatters(benchmark::State& state) {
  TLumoraStylesheet sheet;
  sheet.Parse(bench::RepeatSample(SampleRules, 256u << 10), "", 0, nullptr, true);
  TLumoraMediaFeatures features;
  features.MediaType = 3;
  features.Width = 700;
  for (auto _ : state) benchmark::DoNotOptimize(sheet.MediaChangeMatters(features, features));
  state.counters["lists"] = static_cast<double>(sheet.MediaListLists.size());
}
BENCHMARK(BM_MediaChangeMatters)->Unit(benchmark::kMicrosecond);

}  // namespace
