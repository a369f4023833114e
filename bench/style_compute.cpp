// Style computation: a 500-rule style sheet applied to a 10,000-element page
// and every element's style computed, as a page's first styling does; and
// the computation alone over blocks already filled, as a restyle does.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "SamplePage.h"
#include "render/css/Stylesheet.h"
#include "render/dom/Document.h"
#include "render/dom/HtmlTag.h"

namespace {

using namespace lumora;

// Typical declarations: lengths in several units, colours, shorthands,
// keywords, a var() and a viewport calc().
const char* const Declarations[] = {
    "color: #336; margin: 4px 1em; font-size: 1.1em",
    "padding: 2px 4px; border: 1px solid #ccc; width: 50%",
    "--gap: 3px; margin-left: var(--gap); line-height: 1.4",
    "display: block; background: #eee url(x.png) no-repeat; font-weight: bold",
    "width: calc(50vw - 10px); text-decoration: underline; border-radius: 4px",
};

std::string MakeSheetText() {
  return ":root { --gap: 2px; font-family: sans-serif }\n" +
         bench_sample::MakeSheetText([](int rule) { return std::string(Declarations[rule % 5]); });
}

// Some elements carry a style attribute too.
struct TPage : bench_sample::TPage {
  TPage() : bench_sample::TPage(17) {
    Document.SetRootElement(Root);
    TLumoraMediaFeatures media;
    media.Width = 1000;
    media.Height = 800;
    Document.SetMedia(media);
  }

  void Reset() {
    for (TLumoraElement* element : Document.GetElements()) {
      element->ResetStyle();
      element->ClearUsedSelectors();
      element->ClearCounters();
    }
  }
};

void BM_ApplyAndComputeStyles(benchmark::State& state) {
  TLumoraStylesheet sheet;
  sheet.Parse(MakeSheetText(), "", 0, nullptr, true);
  sheet.SortSelectors();
  TPage page;
  for (auto _ : state) {
    state.PauseTiming();
    page.Reset();
    state.ResumeTiming();
    page.Root->ApplyStylesheet(sheet);
    page.Root->ComputeStyles(true);
  }
  state.counters["elements"] = static_cast<double>(page.Document.ElementCount());
  state.counters["selectors"] = static_cast<double>(sheet.Selectors.size());
  state.SetItemsProcessed(state.iterations() * page.Document.ElementCount());
}
BENCHMARK(BM_ApplyAndComputeStyles)->Unit(benchmark::kMillisecond);

void BM_ComputeStylesOnly(benchmark::State& state) {
  TLumoraStylesheet sheet;
  sheet.Parse(MakeSheetText(), "", 0, nullptr, true);
  sheet.SortSelectors();
  TPage page;
  page.Root->ApplyStylesheet(sheet);
  for (auto _ : state) page.Root->ComputeStyles(true);
  state.SetItemsProcessed(state.iterations() * page.Document.ElementCount());
}
BENCHMARK(BM_ComputeStylesOnly)->Unit(benchmark::kMillisecond);

}  // namespace
