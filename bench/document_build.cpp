// Building a document from a 1 MB page, and its phases: the parse, the
// elements made from the parse tree (text split into runs), and the styles
// (master, author and user sheets applied and every style computed, which is
// what a restyle repeats). Text is measured with fixed metrics.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "DocumentPage.h"
#include "render/dom/Document.h"
#include "render/html/HtmlParser.h"
#include "tools/support/FakeContainer.h"

namespace {

using namespace lumora;

const std::string& Page() {
  static const std::string page = bench_page::MakePage(1024 * 1024);
  return page;
}

void SetBytes(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(Page().size()));
}

void BM_DocumentParse(benchmark::State& state) {
  for (auto _ : state) {
    auto tree = ParseHtml(Page());
    benchmark::DoNotOptimize(tree.get());
  }
  SetBytes(state);
}
BENCHMARK(BM_DocumentParse)->Unit(benchmark::kMillisecond);

void BM_DocumentElements(benchmark::State& state) {
  lumora::testing::TFakeContainer container;
  container.Log.Recording = false;
  auto tree = ParseHtml(Page());
  int64_t elements = 0;
  for (auto _ : state) {
    auto document = std::make_unique<TLumoraDocument>(&container);
    TLumoraElementList roots;
    for (const auto& child : tree->Children)
      if (child->Kind == hnElement) document->BuildElements(*child, roots, true);
    elements = document->ElementCount();
    state.PauseTiming();
    document.reset();
    state.ResumeTiming();
  }
  state.counters["elements"] = static_cast<double>(elements);
  SetBytes(state);
}
BENCHMARK(BM_DocumentElements)->Unit(benchmark::kMillisecond);

void BM_DocumentStyles(benchmark::State& state) {
  lumora::testing::TFakeContainer container;
  container.Log.Recording = false;
  auto document = TLumoraDocument::CreateFromString(Page(), &container, "", "");
  for (auto _ : state) document->Restyle();
  SetBytes(state);
}
BENCHMARK(BM_DocumentStyles)->Unit(benchmark::kMillisecond);

void BM_DocumentBuild(benchmark::State& state) {
  lumora::testing::TFakeContainer container;
  container.Log.Recording = false;
  for (auto _ : state) {
    auto document = TLumoraDocument::CreateFromString(Page(), &container, "", "");
    benchmark::DoNotOptimize(document.get());
    state.PauseTiming();
    document.reset();
    state.ResumeTiming();
  }
  SetBytes(state);
}
BENCHMARK(BM_DocumentBuild)->Unit(benchmark::kMillisecond);

// Parse, elements and styles without the render tree, as html-style builds
// them: less BM_DocumentParse, what elements and styles take together.
void BM_DocumentBuildStyledOnly(benchmark::State& state) {
  lumora::testing::TFakeContainer container;
  container.Log.Recording = false;
  // The page is copied untimed, as the parse reads it where it stands: the
  // difference is elements and styles alone.
  std::string html = Page();
  for (auto _ : state) {
    auto document = TLumoraDocument::CreateFromString(std::move(html), &container, "", "", false);
    benchmark::DoNotOptimize(document.get());
    state.PauseTiming();
    document.reset();
    html = Page();
    state.ResumeTiming();
  }
  SetBytes(state);
}
BENCHMARK(BM_DocumentBuildStyledOnly)->Unit(benchmark::kMillisecond);

}  // namespace
