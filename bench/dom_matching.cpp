// Selector matching: a 500-rule style sheet against a 10,000-element page,
// each element trying the rules the sheet's index offers for its tag,
// classes and id, as style application does; and the built-in sheet's walk
// over the 1 MiB page of the document benchmarks, as a document build runs
// it. Last, a whole document build of a page whose many rules all end in
// a part every element matches.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "DocumentPage.h"
#include "RulesPage.h"
#include "SamplePage.h"
#include "render/css/Stylesheet.h"
#include "render/dom/Document.h"
#include "render/dom/HtmlTag.h"
#include "render/dom/MasterStylesheet.h"
#include "render/dom/SelectorMatching.h"
#include "render/foundation/StringId.h"
#include "render/html/HtmlParser.h"
#include "tools/support/FakeContainer.h"

namespace {

using namespace lumora;

std::string MakeSheetText() {
  return bench_sample::MakeSheetText([](int) { return std::string("color: red"); });
}

using bench_sample::TPage;

void AddCandidates(const TLumoraSelectorRefs& refs, std::vector<TLumoraCssSelector*>& list) {
  list.insert(list.end(), refs.begin(), refs.end());
}

void BM_MatchSheetAgainstPage(benchmark::State& state) {
  TLumoraStylesheet sheet;
  sheet.Parse(MakeSheetText(), "", 0, nullptr, true);
  sheet.SortSelectors();
  TPage page;
  TLumoraElementList elements = page.Document.GetElements();
  std::vector<TLumoraCssSelector*> candidates;
  for (auto _ : state) {
    int64_t matches = 0;
    for (TLumoraElement* element : elements) {
      auto* tag = static_cast<TLumoraHtmlTag*>(element);
      candidates.clear();
      AddCandidates(sheet.GetTagSelectors(tag->GetTag()), candidates);
      for (int32_t classId : tag->GetClassIds())
        AddCandidates(sheet.GetClassSelectors(classId), candidates);
      if (tag->GetId() != -1) AddCandidates(sheet.GetIdSelectors(tag->GetId()), candidates);
      AddCandidates(sheet.GetUnindexedSelectors(), candidates);
      for (TLumoraCssSelector* selector : candidates)
        if (tag->Select(*selector, false) != 0) ++matches;
    }
    benchmark::DoNotOptimize(matches);
  }
  state.counters["elements"] = static_cast<double>(elements.size());
  state.counters["selectors"] = static_cast<double>(sheet.Selectors.size());
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(elements.size()));
}
BENCHMARK(BM_MatchSheetAgainstPage)->Unit(benchmark::kMillisecond);

// Every rule of the sheet asked of the whole page at once.
void BM_SelectAllOverPage(benchmark::State& state) {
  TLumoraStylesheet sheet;
  sheet.Parse(MakeSheetText(), "", 0, nullptr, true);
  TPage page;
  TLumoraElementList found;
  for (auto _ : state) {
    found.clear();
    for (const auto& selector : sheet.Selectors) page.Root->SelectAll(*selector, found);
    benchmark::DoNotOptimize(found.size());
  }
}
BENCHMARK(BM_SelectAllOverPage)->Unit(benchmark::kMillisecond);

// The walk alone: each run gets a document whose elements are built but
// not yet styled, as the master sheet finds them in a document build.
void BM_MasterSheetWalk(benchmark::State& state) {
  TLumoraStylesheet master;
  master.Parse(MasterStylesheetText, "", 0, nullptr, true);
  master.SortSelectors();
  lumora::testing::TFakeContainer container;
  container.Log.Recording = false;
  const auto tree = ParseHtml(bench_page::MakePage(1024 * 1024));
  int64_t elements = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto document = std::make_unique<TLumoraDocument>(&container);
    TLumoraElementList roots;
    for (const auto& child : tree->Children)
      if (child->Kind == hnElement) document->BuildElements(*child, roots, true);
    TLumoraElement* root = roots.back();
    document->SetRootElement(root);
    root->SetPseudoClass(psid_root, true);
    state.ResumeTiming();
    {
      TLumoraMatchSession matching(document.get());
      root->ApplyStylesheet(master);
    }
    state.PauseTiming();
    elements = document->ElementCount();
    document.reset();
    state.ResumeTiming();
  }
  state.counters["elements"] = static_cast<double>(elements);
}
BENCHMARK(BM_MasterSheetWalk)->Unit(benchmark::kMillisecond);

// Parse and style (no render tree) of the page of tools/make_bench_pages.py
// rules: 2 x rules rules over 10,000 divs, each holding a span and a p. The
// goal is at most chromium's CPU for a headless screenshot of the 10,000-rule
// page (4.7 s), which also lays out and paints. Shapes: plain; every rule
// of the div's class matching; divs three deep; four classes an element.
void BM_StyleRightmostUniversalRules(benchmark::State& state) {
  bench_style::TRulesShape shape;
  shape.Rules = int(state.range(0));
  const int64_t variant = state.range(1);
  shape.Matching = variant == 1;
  shape.Depth = variant == 2 ? 3 : 1;
  shape.Classes = variant == 3 ? 4 : 1;
  const std::string page = bench_style::RulesPage(shape);
  lumora::testing::TFakeContainer container;
  container.Log.Recording = false;
  int64_t elements = 0;
  for (auto _ : state) {
    auto document = TLumoraDocument::CreateFromString(page, &container, "", "", false);
    elements = document->ElementCount();
    state.PauseTiming();
    document.reset();
    state.ResumeTiming();
  }
  state.counters["elements"] = static_cast<double>(elements);
}
BENCHMARK(BM_StyleRightmostUniversalRules)
    ->ArgsProduct({{1000, 4000, 10000}, {0}})
    ->ArgsProduct({{2000}, {1, 2, 3}})
    ->ArgNames({"rules", "shape"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
