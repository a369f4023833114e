// Flex and grid layout at 800 px with fixed text metrics: a wrapping flex
// container of 10,000 items, a 100 x 100 grid, a grid whose every item
// spans every flexible column, and nests of flex containers
// (row, padded row, column) and of grids (start-justified, padded) 20 and
// 30 deep, which must not cost a layout per path through the nest, and
// padded flex containers and grids 100 and 500 deep, and flex items (blocks
// and tables) given a width wider than their row 10 to 500 deep, whose cost
// must grow with the depth alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "render/dom/Document.h"
#include "tools/support/FakeContainer.h"

namespace {

using namespace lumora;

std::unique_ptr<TLumoraDocument> Build(const std::string& body,
                                       testing::TFakeContainer& container) {
  container.Log.Recording = false;
  return TLumoraDocument::CreateFromString("<!DOCTYPE html><html><body>" + body + "</body></html>",
                                           &container, "", "");
}

void RenderEach(benchmark::State& state, const std::string& body) {
  testing::TFakeContainer container;
  auto document = Build(body, container);
  for (auto _ : state) benchmark::DoNotOptimize(document->Render(800));
}

void BM_FlexManyItems(benchmark::State& state) {
  std::string body = "<div style='display:flex; flex-wrap:wrap; column-gap:4px'>";
  for (int i = 0; i < state.range(0); ++i)
    body += "<div style='flex:1 1 60px; padding:2px'>item " + std::to_string(i) + "</div>";
  RenderEach(state, body + "</div>");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FlexManyItems)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_GridCells(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  std::string body = "<div style='display:grid; grid-template-columns:repeat(" +
                     std::to_string(side) + ", 1fr); gap:1px'>";
  for (int i = 0; i < side * side; ++i) body += "<div>" + std::to_string(i) + "</div>";
  RenderEach(state, body + "</div>");
  state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_GridCells)->Arg(100)->Unit(benchmark::kMillisecond);

// Every item spans every flexible column and gives them a floor: each
// shares its floor out over its span once, so the cost grows with the items
// times their spans and no more.
// As many items as columns, each over all the fr columns, in a grid of its
// own width or, measured, in a float (min- and max-content widths).
void FlexibleSpans(benchmark::State& state, const std::string& before, const std::string& after,
                   const std::string& width) {
  const std::string side = std::to_string(state.range(0));
  std::string body = before + "<div style='display:grid; grid-template-columns:repeat(" + side +
                     ", 1fr) 20px;" + width + "'>";
  for (int i = 0; i < state.range(0); ++i)
    body += "<div style='grid-column:span " + side + "; min-width:" + std::to_string(i) + "0px'>" +
            std::to_string(i) + "</div>";
  RenderEach(state, body + "</div>" + after);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
void BM_GridFlexibleSpans(benchmark::State& state) { FlexibleSpans(state, "", "", "width:300px"); }
void BM_GridMeasuredFlexibleSpans(benchmark::State& state) {
  FlexibleSpans(state, "<div style='float:left'>", "</div>", "");
}
BENCHMARK(BM_GridFlexibleSpans)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridMeasuredFlexibleSpans)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

// Items over every content-sized column of a grid, the columns holding items
// of their own: each spanning item shares its widths out over its span once
// (its tracks sorted by their room), so the cost grows with the items times
// their spans and a logarithm of the span.
void ContentSpans(benchmark::State& state, const std::string& outer, const std::string& columns,
                  const std::string& last) {
  const std::string side = std::to_string(state.range(0));
  std::string body = "<div style='" + outer +
                     "'><div style='display:grid; grid-template-columns:repeat(" + side + ", " +
                     columns + ") " + last + "'>";
  for (int i = 0; i < state.range(0); ++i) body += "<div>" + std::to_string(i) + "</div>";
  body += "<div>x</div>";
  for (int i = 0; i < state.range(0); ++i)
    body += "<div style='grid-column:span " + side + "; white-space:pre'>" +
            std::string(static_cast<size_t>(i % 50) + 1, 'w') + " " + std::to_string(i) + "</div>";
  RenderEach(state, body + "</div></div>");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Measured in a float.
void BM_GridContentSpans(benchmark::State& state) {
  ContentSpans(state, "float:left", "auto", "min-content");
}
// In a narrow block, over columns of a length as their least size and one
// whose least size is its max-content: every span also widens that one.
void BM_GridContentSpansNarrow(benchmark::State& state) {
  ContentSpans(state, "width:300px", "minmax(14px, auto)", "max-content");
}
BENCHMARK(BM_GridContentSpans)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridContentSpansNarrow)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

void Nest(benchmark::State& state, const std::string& style) {
  std::string body;
  for (int i = 0; i < state.range(0); ++i) body += "<div style='" + style + "'>";
  body += "innermost text";
  for (int i = 0; i < state.range(0); ++i) body += "</div>";
  RenderEach(state, body);
}

void BM_FlexRowNest(benchmark::State& state) { Nest(state, "display:flex"); }
void BM_FlexPaddedRowNest(benchmark::State& state) {
  Nest(state, "display:flex; padding-left:1px");
}
void BM_FlexColumnNest(benchmark::State& state) {
  Nest(state, "display:flex; flex-direction:column");
}
void BM_GridNest(benchmark::State& state) { Nest(state, "display:grid; justify-items:start"); }
void BM_GridPaddedNest(benchmark::State& state) { Nest(state, "display:grid; padding-left:1px"); }
BENCHMARK(BM_FlexRowNest)->Arg(20)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlexPaddedRowNest)->Arg(20)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlexColumnNest)->Arg(20)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridNest)->Arg(20)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridPaddedNest)->Arg(20)->Arg(30)->Unit(benchmark::kMillisecond);
// Padding on every side gives every level its own widths and heights, as
// far down as the element nesting bound allows.
void BM_GridBoxedNest(benchmark::State& state) { Nest(state, "display:grid; padding:2px"); }
void BM_FlexBoxedNest(benchmark::State& state) { Nest(state, "display:flex; padding:2px"); }
void BM_FlexColumnBoxedNest(benchmark::State& state) {
  Nest(state, "display:flex; flex-direction:column; padding:2px");
}
BENCHMARK(BM_GridBoxedNest)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlexBoxedNest)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlexColumnBoxedNest)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);
// Every level shrunk in a percentage column of the level around: each lays
// itself out as its final measure, the column resolved against its width,
// where a measure of its widest would stand for it at another level.
void BM_GridShrunkPercentNest(benchmark::State& state) {
  Nest(state, "display:grid; grid-template-columns:30%; justify-items:start; padding:2px");
}
BENCHMARK(BM_GridShrunkPercentNest)->Arg(20)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);
// Items given a width wider than their row at every level: each measures
// its content's narrowest for its automatic minimum once a pass, so the
// cost grows with the depth alone.
void BM_FlexGivenWidthNest(benchmark::State& state) {
  Nest(state, "display:flex; width:900px; padding:1px");
}
BENCHMARK(BM_FlexGivenWidthNest)->Arg(20)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);
// Tables given a width wider than the row they stand in, each holding the
// next row: a table's automatic minimum is its content's narrowest, measured
// once a pass as for any item, so the cost grows with the depth alone.
void BM_FlexTableGivenWidthNest(benchmark::State& state) {
  std::string body;
  for (int i = 0; i < state.range(0); ++i)
    body += "<div style='display:flex; padding:1px'><div style='display:table; width:900px'>";
  body += "innermost text";
  for (int i = 0; i < state.range(0); ++i) body += "</div></div>";
  RenderEach(state, body);
}
BENCHMARK(BM_FlexTableGivenWidthNest)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
