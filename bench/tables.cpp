// Tables: a page holding one table of 2,000 rows by 10 columns, built into
// boxes, laid out at 1024 px and painted through the fixed-metrics
// container; and a nest of tables 20 deep, each cell holding the next table,
// whose layout must not multiply with the depth.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "render/dom/Document.h"
#include "render/layout/RenderTree.h"
#include "render/layout/TableLayout.h"
#include "tools/support/FakeContainer.h"

namespace {

using namespace lumora;

const std::string& BigTable() {
  static const std::string page = [] {
    std::string html = "<!DOCTYPE html><html><body><table id=t border=1>";
    for (int r = 0; r < 2000; ++r) {
      html += "<tr>";
      for (int c = 0; c < 10; ++c)
        html += "<td>cell " + std::to_string(r) + "." + std::to_string(c) + " text</td>";
      html += "</tr>";
    }
    return html + "</table></body></html>";
  }();
  return page;
}

std::string NestedTables(int depth) {
  std::string html = "<!DOCTYPE html><html><body>";
  for (int i = 0; i < depth; ++i) html += "<table><tr><td>level " + std::to_string(i) + " ";
  html += "deepest";
  for (int i = 0; i < depth; ++i) html += "</td><td>side</td></tr></table>";
  return html + "</body></html>";
}

std::unique_ptr<TLumoraDocument> Build(const std::string& html,
                                       testing::TFakeContainer& container) {
  container.Log.Recording = false;
  return TLumoraDocument::CreateFromString(html, &container, "", "");
}

void BM_TableBuild(benchmark::State& state) {
  testing::TFakeContainer container;
  for (auto _ : state) {
    auto document = Build(BigTable(), container);
    benchmark::DoNotOptimize(document->GetRootRenderItem());
  }
}
BENCHMARK(BM_TableBuild)->Unit(benchmark::kMillisecond);

void BM_TableLayout(benchmark::State& state) {
  testing::TFakeContainer container;
  auto document = Build(BigTable(), container);
  for (auto _ : state) benchmark::DoNotOptimize(document->Render(1024));
}
BENCHMARK(BM_TableLayout)->Unit(benchmark::kMillisecond);

void BM_TablePaint(benchmark::State& state) {
  testing::TFakeContainer container;
  auto document = Build(BigTable(), container);
  document->Render(1024);
  TLumoraRenderItem* table = document->FindElementById("t")->GetRenderItem();
  for (auto _ : state) {
    table->DrawChildren(0, 0, nullptr, 1, 0);
    container.Log.Clear();
  }
}
BENCHMARK(BM_TablePaint)->Unit(benchmark::kMillisecond);

void BM_NestedTablesLayout(benchmark::State& state) {
  testing::TFakeContainer container;
  auto document = Build(NestedTables(static_cast<int>(state.range(0))), container);
  for (auto _ : state) benchmark::DoNotOptimize(document->Render(1024));
}
BENCHMARK(BM_NestedTablesLayout)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace
