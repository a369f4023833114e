// Tables: a page holding one table of 2,000 rows by 10 columns, built into
// boxes, laid out at 1024 px and painted through the fixed-metrics
// container; and a nest of tables 20 deep, each cell holding the next table,
// whose layout must not multiply with the depth; and the large table of
// tools/make_table_page.py (50 short cells a row), built and laid out whole,
// with the peak it holds per cell; and a table of divs whose table boxes
// above the cells are all anonymous, built and laid out; and nests of tables
// with percentages, deep, with many cells a row and many rows a level; and
// captions standing alone, nested.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "HeapCounter.h"
#include "render/dom/Document.h"
#include "render/layout/RenderTree.h"
#include "render/layout/TableLayout.h"
#include "tools/support/FakeContainer.h"
#include "tools/support/HostileShapes.h"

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

// The page of tools/make_table_page.py.
std::string LargeTable(int rows, int columns) {
  std::string html = "<!DOCTYPE html><html><body><table id=t border=1>\n";
  for (int r = 0; r < rows; ++r) {
    html += "<tr>";
    for (int c = 0; c < columns; ++c)
      html += "<td>r" + std::to_string(r) + "c" + std::to_string(c) + "</td>";
    html += "</tr>\n";
  }
  return html + "</table></body></html>\n";
}

// Rows and cells made of divs by their display alone, with white space
// between them, straight in a block: every table box above the cells is
// anonymous.
std::string AnonymousTable(int rows, int columns) {
  std::string html =
      "<!DOCTYPE html><html><head><style>.r { display: table-row } .c { display: table-cell }"
      "</style></head><body><div>\n";
  for (int r = 0; r < rows; ++r) {
    html += "<div class=r>";
    for (int c = 0; c < columns; ++c)
      html += " <div class=c>r" + std::to_string(r) + "c" + std::to_string(c) + "</div>";
    html += "</div>\n";
  }
  return html + "</div></body></html>\n";
}

std::string NestedTables(int depth) {
  std::string html = "<!DOCTYPE html><html><body>";
  for (int i = 0; i < depth; ++i) html += "<table><tr><td>level " + std::to_string(i) + " ";
  html += "deepest";
  for (int i = 0; i < depth; ++i) html += "</td><td>side</td></tr></table>";
  return html + "</body></html>";
}

// Captions standing alone, each inside the one before, with words at every
// level: each is wrapped in a table of no columns, which measures its
// caption's min-content width once a pass before laying it out.
std::string NestedLoneCaptions(int depth) {
  std::string html = "<!DOCTYPE html><html><body>";
  for (int i = 0; i < depth; ++i)
    html += "<div style=\"display:table-caption\">level " + std::to_string(i) + " ";
  html += "deepest";
  for (int i = 0; i < depth; ++i) html += " side</div>";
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

// Parse, style, boxes and layout at 1024 px of rows x 50 cells; peak_per_cell
// is the most the heap and the pool held at once, over the cells.
void BM_LargeTableWhole(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0)), columns = 50;
  const std::string html = LargeTable(rows, columns);
  testing::TFakeContainer container;
  size_t peak = 0;
  for (auto _ : state) {
    const size_t before = bench_heap::Held();
    bench_heap::StartPeak();
    auto document = Build(html, container);
    benchmark::DoNotOptimize(document->Render(1024));
    peak = std::max(peak, bench_heap::Peak() - before);
    state.PauseTiming();
    document.reset();
    state.ResumeTiming();
  }
  const double cells = static_cast<double>(rows) * columns;
  state.counters["peak_per_cell"] = static_cast<double>(peak) / cells;
}
BENCHMARK(BM_LargeTableWhole)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Boxes with the anonymous table repair, then layout, of rows x 10 cells.
void BM_AnonymousTableBuild(benchmark::State& state) {
  const std::string html = AnonymousTable(static_cast<int>(state.range(0)), 10);
  testing::TFakeContainer container;
  for (auto _ : state) {
    auto document = Build(html, container);
    benchmark::DoNotOptimize(document->Render(1024));
  }
}
BENCHMARK(BM_AnonymousTableBuild)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_NestedTablesLayout(benchmark::State& state) {
  testing::TFakeContainer container;
  auto document = Build(NestedTables(static_cast<int>(state.range(0))), container);
  for (auto _ : state) benchmark::DoNotOptimize(document->Render(1024));
}
BENCHMARK(BM_NestedTablesLayout)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_NestedLoneCaptionsLayout(benchmark::State& state) {
  testing::TFakeContainer container;
  auto document = Build(NestedLoneCaptions(static_cast<int>(state.range(0))), container);
  for (auto _ : state) benchmark::DoNotOptimize(document->Render(1024));
}
BENCHMARK(BM_NestedLoneCaptionsLayout)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

// Tables nested levels deep whose cells have percentage padding and widths,
// or boxes inside with percentage widths and margins, one cell a level or
// five in a row or five rows (tools/support/HostileShapes.h CellNestPage),
// at a 2,000 px viewport. Each table's cells are measured once a pass, so
// doubling the depth about doubles the time, up to the depth the element
// tree keeps (four elements a level: about 127 levels).
void BM_LayoutCellNest(benchmark::State& state) {
  static const char* const shapes[] = {"plain", "inside", "row", "rows"};
  const char* const shape = shapes[state.range(0)];
  const int levels = static_cast<int>(state.range(1));
  testing::TFakeContainer container(2000, 600);
  auto document = Build(testing::CellNestPage(shape, levels), container);
  for (auto _ : state) benchmark::DoNotOptimize(document->Render(2000));
  state.SetLabel(std::string(shape) + " " + std::to_string(levels) + " levels");
}
BENCHMARK(BM_LayoutCellNest)
    ->ArgsProduct({{0, 1, 2, 3}, {12, 24, 100, 200, 500}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
