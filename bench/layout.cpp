// Layout of a 1 MB page of paragraphs and lists at 800 px, by phase: the
// render tree built from the styled elements, and its layout. Then a nest
// of 30 shrink-to-fit floats, which must not cost a layout per path through
// the nest, and a run of floats, which must not cost a walk over every float
// placed before, nor when a box that avoids floats follows them. Then boxes beside floats nested
// several levels deep, whose layouts again at other widths must not multiply with the depth, and
// inline-blocks nested deep, floats after words in a body narrower than a
// word, nests of every kind of shrink-to-fit box with percentages, and
// nests of every two kinds in turn. Text is measured with fixed metrics.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "render/dom/Document.h"
#include "render/layout/RenderTree.h"
#include "tools/support/FakeContainer.h"
#include "tools/support/HostileShapes.h"

namespace {

using namespace lumora;

std::string Section(int index) {
  const std::string n = std::to_string(index);
  return "<h2>Section " + n +
         "</h2>\n<p>Colour <b>notes</b> with <a href=\"#\">a link</a> and <i>emphasis</i> in a "
         "paragraph of text long enough to wrap over more than one line at this width, " +
         n + " times over.</p>\n<ol start=\"" + n +
         "\"><li>red</li><li>green <em>and</em> blue</li><li>a longer item of the list</li></ol>\n"
         "<ul><li>one</li><li>two<ul><li>nested</li></ul></li></ul>\n";
}

const std::string& Page() {
  static const std::string page = [] {
    std::string html = "<!DOCTYPE html><html><body>\n";
    for (int index = 0; html.size() < 1024 * 1024; ++index) html += Section(index);
    return html + "</body></html>\n";
  }();
  return page;
}

std::unique_ptr<TLumoraDocument> Build(const std::string& html,
                                       testing::TFakeContainer& container) {
  container.Log.Recording = false;
  return TLumoraDocument::CreateFromString(html, &container, "", "");
}

// Lays the page out at 800 px each iteration, counting items of work and
// naming the shape.
void LayOutRepeatedly(benchmark::State& state, const std::string& html, const std::string& label,
                      int64_t items) {
  testing::TFakeContainer container;
  auto document = Build(html, container);
  for (auto _ : state) benchmark::DoNotOptimize(document->Render(800));
  state.SetLabel(label);
  state.SetItemsProcessed(state.iterations() * items);
}

void BM_LayoutBuildBoxes(benchmark::State& state) {
  testing::TFakeContainer container;
  auto document = Build(Page(), container);
  for (auto _ : state) {
    state.PauseTiming();
    for (TLumoraElement* element : document->GetElements()) element->ClearRenderItems();
    state.ResumeTiming();
    auto tree = BuildRenderTree(*document);
    benchmark::DoNotOptimize(tree.get());
    state.PauseTiming();
    tree.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(Page().size()));
}
BENCHMARK(BM_LayoutBuildBoxes)->Unit(benchmark::kMillisecond);

void BM_LayoutPage(benchmark::State& state) {
  testing::TFakeContainer container;
  auto document = Build(Page(), container);
  for (auto _ : state) benchmark::DoNotOptimize(document->Render(800));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(Page().size()));
}
BENCHMARK(BM_LayoutPage)->Unit(benchmark::kMillisecond);

// Each level floats and holds a block beside its inner float, so every
// level is measured before it is laid out at its measure.
void BM_LayoutShrinkToFitNest(benchmark::State& state) {
  std::string html = "<!DOCTYPE html><html><body>";
  for (int i = 0; i < state.range(0); ++i)
    html += "<div style='float:left; padding-left:1px'><div>x</div>";
  html += "<span>innermost text</span>";
  for (int i = 0; i < state.range(0); ++i) html += "</div>";
  testing::TFakeContainer container;
  auto document = Build(html + "</body></html>", container);
  for (auto _ : state) benchmark::DoNotOptimize(document->Render(800));
}
BENCHMARK(BM_LayoutShrinkToFitNest)->Arg(10)->Arg(20)->Arg(30)->Unit(benchmark::kMillisecond);

// Every level has padding in a box with no width left, so each content
// width is clamped to zero: the clamp must not lay a level out twice.
void BM_LayoutNarrowPaddedNest(benchmark::State& state) {
  std::string html = "<!DOCTYPE html><html><body><div style='width:0'>";
  for (int i = 0; i < state.range(0); ++i) html += "<div style='padding:0 1px'>x";
  for (int i = 0; i < state.range(0); ++i) html += "</div>";
  testing::TFakeContainer container;
  auto document = Build(html + "</div></body></html>", container);
  for (auto _ : state) benchmark::DoNotOptimize(document->Render(800));
}
BENCHMARK(BM_LayoutNarrowPaddedNest)->Arg(10)->Arg(20)->Arg(30)->Unit(benchmark::kMillisecond);

// Floats alternating left and right with text between them, in a body
// narrow enough that they stack down the page: each line and each float asks
// for the floats beside it, which must not cost time in the floats above.
void BM_LayoutFloatRun(benchmark::State& state) {
  std::string html = "<!DOCTYPE html><html><body style='width:600px; margin:0'>";
  for (int i = 0; i < state.range(0); ++i)
    html +=
        "<div style='float:left; width:50px; height:20px'></div>text text "
        "<div style='float:right; width:50px; height:20px'></div>more text\n";
  testing::TFakeContainer container;
  auto document = Build(html + "</body></html>", container);
  for (auto _ : state) benchmark::DoNotOptimize(document->Render(800));
  state.SetItemsProcessed(state.iterations() * 2 * state.range(0));
}
BENCHMARK(BM_LayoutFloatRun)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

// A shrink-to-fit float holding a long run of floats, left and right, some
// clearing their side, before one box that avoids floats: measured at its
// widest, the box asks for the floats before it beside it, which must cost
// no walk over them; then the same run split by a box after every float.
void BM_LayoutFloatsBeforeAvoider(benchmark::State& state) {
  const bool split = state.range(0) == 1;
  std::string html = "<!DOCTYPE html><html><body style='margin:0'><div style='float:left'>";
  for (int i = 0; i < state.range(1); ++i) {
    html += i % 2 == 0 ? "<div style='float:left; width:3px; height:1px"
                       : "<div style='float:right; width:2px; height:1px";
    html += i % 7 == 0 ? "; clear:both'></div>" : "'></div>";
    if (split) html += "<div style='overflow:hidden'>x</div>";
  }
  testing::TFakeContainer container;
  auto document =
      Build(html + "<div style='overflow:hidden'>box</div></div></body></html>", container);
  for (auto _ : state) benchmark::DoNotOptimize(document->Render(800));
  state.SetLabel(split ? "a box after each float" : "one box after all");
  state.SetItemsProcessed(state.iterations() * state.range(1));
}
BENCHMARK(BM_LayoutFloatsBeforeAvoider)
    ->ArgsProduct({{0, 1}, {1000, 4000}})
    ->Unit(benchmark::kMillisecond);

// Positioned spans and floats of a pixel alternating with no content on
// their line: each span keeps the room the line has as it comes, which must
// not cost a walk over all the floats placed before; 800 floats stand beside
// a line. Then the same after a forced break, where the floats wait for the
// line below instead of laying the line before again each, and with a word
// after them all.
void BM_LayoutPositionedBeforeFloats(benchmark::State& state) {
  static const char* const Leads[] = {"", "x<br>", ""};
  static const char* const Tails[] = {"", "", "word"};
  const int64_t shape = state.range(0);
  std::string html = "<!DOCTYPE html><html><body style='margin:0'>";
  html += Leads[shape];
  for (int i = 0; i < state.range(1); ++i)
    html +=
        "<span style='position:absolute'></span><div style='float:left; width:1px; "
        "height:1px'></div>";
  html += Tails[shape];
  testing::TFakeContainer container;
  auto document = Build(html + "</body></html>", container);
  for (auto _ : state) benchmark::DoNotOptimize(document->Render(800));
  static const char* const Labels[] = {"alone", "after a break", "before a word"};
  state.SetLabel(Labels[shape]);
  state.SetItemsProcessed(state.iterations() * state.range(1));
}
BENCHMARK(BM_LayoutPositionedBeforeFloats)
    ->ArgsProduct({{0, 1, 2}, {1000, 4000}})
    ->Unit(benchmark::kMillisecond);

// The nested shapes of tools/make_bench_pages.py nested; the goal is under
// 1 s each, where each level used to cost up to 65 layouts of the next.
struct TNestShape {
  const char* Shape;
  int Levels, Floats, Words;
};

const TNestShape NestShapes[] = {
    {"stairs", 6, -1, -1},     // 18 KB
    {"widths", 7, -1, -1},     // 25 KB
    {"minwidth", 5, -1, -1},   // 19 KB
    {"widths", 3, 490, 2350},  // 119 KB
};

void BM_LayoutNestedFloatAvoiders(benchmark::State& state) {
  const TNestShape& shape = NestShapes[state.range(0)];
  const std::string html =
      testing::NestedFloatAvoidersPage(shape.Shape, shape.Levels, shape.Floats, shape.Words);
  testing::TFakeContainer container;
  auto document = Build(html, container);
  for (auto _ : state) benchmark::DoNotOptimize(document->Render(800));
  state.SetLabel(std::string(shape.Shape) + " " + std::to_string(shape.Levels) + " levels, " +
                 std::to_string(html.size() / 1000) + " KB");
}
BENCHMARK(BM_LayoutNestedFloatAvoiders)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// Boxes on a line, nested ten deep, each holding a word and then a tail of
// blocks around a table (in one block where the box is a flex container, so
// that they make its first item): long, a run of such blocks; deep, blocks
// nested inside each other around one table.
std::string BoxesEndingInTablesPage(const std::string& box, const std::string& table, bool deep,
                                    int count) {
  const bool flex = box.find("flex") != std::string::npos;
  std::string tail;
  if (deep) {
    for (int i = 0; i < count; ++i) tail += "<div>";
    tail += table;
    for (int i = 0; i < count; ++i) tail += "</div>";
  } else {
    for (int i = 0; i < count; ++i) tail += "<div>" + table + "</div>";
  }
  constexpr int kLevels = 10;
  std::string html = "<!DOCTYPE html><html><body>";
  for (int i = 0; i < kLevels; ++i)
    html += "x <span style='" + box + "'>" + (flex ? "<div>" : "") + "word " + tail;
  for (int i = 0; i < kLevels; ++i) html += std::string(flex ? "</div>" : "") + "</span> y";
  return html + "</body></html>";
}

// Lays out the page above, long (range 0 is 0) or deep, of range 1 blocks.
void LayOutBoxesEndingInTables(benchmark::State& state, const std::string& box,
                               const std::string& table) {
  const bool deep = state.range(0) == 1;
  const int count = static_cast<int>(state.range(1));
  testing::TFakeContainer container;
  auto document = Build(BoxesEndingInTablesPage(box, table, deep, count), container);
  for (auto _ : state) benchmark::DoNotOptimize(document->Render(800));
  state.SetLabel(std::string(deep ? "deep " : "long ") + std::to_string(count));
}

// An inline-block sits on its line by its last line outside tables and
// floats, so finding it walks back over blocks that hold only tables. The
// walk passes each block once, so the work grows with the page.
void BM_LayoutInlineBlocksEndingInTables(benchmark::State& state) {
  LayOutBoxesEndingInTables(state, "display:inline-block", "<table><tr><td>cell</td></tr></table>");
}
BENCHMARK(BM_LayoutInlineBlocksEndingInTables)
    ->ArgsProduct({{0, 1}, {10, 100, 400}})
    ->Unit(benchmark::kMillisecond);

// An inline-flex sits on its line by its item's last line, tables' first
// rows counted, so the walk passes back over blocks that hold only tables
// without rows (a caption alone), once each.
void BM_LayoutFlexItemsEndingInCaptions(benchmark::State& state) {
  LayOutBoxesEndingInTables(state, "display:inline-flex",
                            "<div style='display:table-caption'>cap</div>");
}
BENCHMARK(BM_LayoutFlexItemsEndingInCaptions)
    ->ArgsProduct({{0, 1}, {10, 100, 400}})
    ->Unit(benchmark::kMillisecond);

// Inline-blocks nested levels deep, each holding a word and the next, and
// the same with an absolutely positioned span beside each word: every level
// is measured and laid out at its measure, handing its child a new width
// each time, which must not double the work at every level.
void BM_LayoutNestedInlineBlocks(benchmark::State& state) {
  const char* const shape = state.range(0) == 0 ? "inline-block" : "positioned";
  const int levels = static_cast<int>(state.range(1));
  testing::TFakeContainer container;
  auto document = Build(testing::NestedShrinkToFitPage(shape, levels), container);
  for (auto _ : state) benchmark::DoNotOptimize(document->Render(800));
  state.SetLabel(std::string(shape) + " " + std::to_string(levels) + " levels");
}
BENCHMARK(BM_LayoutNestedInlineBlocks)
    ->ArgsProduct({{0, 1}, {12, 22, 50, 500}})
    ->Unit(benchmark::kMillisecond);

// Absolutely positioned boxes of percentage widths and padding nested
// levels deep, each in a container of its own (a block, a flex or a grid
// container) and holding words and the next level: each box is laid out in
// its containing block once, where positioned layout places it, and only
// takes its place where its container lays it out.
void BM_LayoutPositionedInContainers(benchmark::State& state) {
  static const char* const kinds[] = {"block", "flex", "grid"};
  const char* const kind = kinds[state.range(0)];
  const int levels = static_cast<int>(state.range(1));
  std::string html = "<!DOCTYPE html><html><body>";
  for (int i = 0; i < levels; ++i)
    html += std::string("<div style='display:") + kind +
            "'><div style='position:absolute; width:90%; padding:0 1%'>word more ";
  html += "x";
  for (int i = 0; i < levels; ++i) html += "</div></div>";
  testing::TFakeContainer container;
  auto document = Build(html + "</body></html>", container);
  for (auto _ : state) benchmark::DoNotOptimize(document->Render(800));
  state.SetLabel(std::string(kind) + " " + std::to_string(levels) + " levels");
}
BENCHMARK(BM_LayoutPositionedInContainers)
    ->ArgsProduct({{0, 1, 2}, {12, 100, 250}})
    ->Unit(benchmark::kMillisecond);

// A relative span running over as many lines as it holds absolutely
// positioned boxes, one after each word: each box's containing block is the
// span's first and last pieces, found without a walk over the others.
void BM_LayoutPositionedInLongSpan(benchmark::State& state) {
  std::string html =
      "<!DOCTYPE html><html><body style='width:60px'><span "
      "style='position:relative; padding:2px'>";
  for (int i = 0; i < state.range(0); ++i)
    html += "word <span style='position:absolute; left:10%; right:0; top:0'>x</span>";
  testing::TFakeContainer container;
  auto document = Build(html + "</span></body></html>", container);
  for (auto _ : state) benchmark::DoNotOptimize(document->Render(800));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LayoutPositionedInLongSpan)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Unit(benchmark::kMillisecond);

// Relative spans nested deep in the item of a column flex container of no
// height, each shifted by a percentage of its height: each asks up through
// the spans around it whether that height is only its content's, so the
// nest costs a walk per level, which the layout depth bounds; beside it,
// many such spans side by side.
void BM_LayoutRelativeSpansInColumnItem(benchmark::State& state) {
  const bool nested = state.range(0) == 1;
  const int count = static_cast<int>(state.range(1));
  std::string html =
      "<!DOCTYPE html><html><body><div style='display:flex; flex-direction:column'><div>";
  const std::string span = "<span style='position:relative; top:10%'>w ";
  for (int i = 0; i < count; ++i) html += nested ? span : span + "</span>";
  if (nested)
    for (int i = 0; i < count; ++i) html += "</span>";
  LayOutRepeatedly(state, html + "</div></div></body></html>",
                   std::string(nested ? "nested " : "flat ") + std::to_string(count), count);
}
BENCHMARK(BM_LayoutRelativeSpansInColumnItem)
    ->Args({1, 128})
    ->Args({1, 500})
    ->Args({0, 4000})
    ->Args({0, 16000})
    ->Unit(benchmark::kMillisecond);

// Floats after words in a body narrower than a word, where each float goes
// below the line before it: many floats after long words, then floats nested
// levels deep, each holding a word and the next. A float laid out at its
// line and then found too wide must only move below it: laying it out again,
// or the line again under it, would cost the nest a layout per level per
// level above.
void BM_LayoutFloatsAfterLongWords(benchmark::State& state) {
  const bool nested = state.range(0) == 1;
  const int count = static_cast<int>(state.range(1));
  std::string html;
  if (nested) {
    html = testing::NestedShrinkToFitPage("float", count, 20);
  } else {
    html = "<!DOCTYPE html><html><body style='width:20px; margin:0'>";
    for (int i = 0; i < count; ++i)
      html +=
          "longword <div style='float:left; width:30px; height:5px'></div>"
          "<div style='float:right'>long words</div>";
    html += "</body></html>";
  }
  LayOutRepeatedly(state, html, std::string(nested ? "nested " : "flat ") + std::to_string(count),
                   count);
}
BENCHMARK(BM_LayoutFloatsAfterLongWords)
    ->ArgsProduct({{0}, {1000, 4000, 16000}})
    ->ArgsProduct({{1}, {12, 100, 500}})
    ->Unit(benchmark::kMillisecond);

// Floats that end inline boxes: a float fits beside its line only with the
// ends of the boxes it closes, which are looked for after it. Floats each
// closing spans nested levels deep, then one span holding many floats and,
// after them, as many positioned boxes that take no room: the look must stay
// bounded however many boxes follow and however deep the nest.
void BM_LayoutFloatsClosingSpans(benchmark::State& state) {
  const bool oneSpan = state.range(0) == 1;
  const int count = static_cast<int>(state.range(1));
  std::string html = "<!DOCTYPE html><html><body style='width:300px; margin:0'>";
  const std::string floated = "<div style='float:left; width:10px; height:5px'></div>";
  if (oneSpan) {
    html += "word <span style='margin-right:3px'>";
    for (int i = 0; i < count; ++i) html += floated;
    for (int i = 0; i < count; ++i) html += "<div style='position:absolute'></div>";
    html += "</span>";
  } else {
    for (int i = 0; i < count; ++i) {
      html += "word ";
      for (int level = 0; level < 20; ++level) html += "<span style='margin-right:1px'>";
      html += floated;
      for (int level = 0; level < 20; ++level) html += "</span>";
    }
  }
  LayOutRepeatedly(state, html + "</body></html>",
                   std::string(oneSpan ? "one span " : "nested ") + std::to_string(count), count);
}
BENCHMARK(BM_LayoutFloatsClosingSpans)
    ->ArgsProduct({{0, 1}, {1000, 4000, 16000}})
    ->Unit(benchmark::kMillisecond);

// Cells aligned to their middle whose floats stand in blocks nested deep and
// in long runs of spans: each cell looks for the lowest float it aligns,
// a walk bounded in depth that reads each box of its own content once.
void BM_LayoutMiddleCellsWithDeepFloats(benchmark::State& state) {
  const int cells = static_cast<int>(state.range(0));
  std::string content = "<span>";
  for (int i = 0; i < 50; ++i) content += "word <div style='float:left; height:3px'>f</div>";
  content += "</span>";
  for (int level = 0; level < 40; ++level) content = "<div>" + content + "</div>";
  std::string html = "<!DOCTYPE html><html><body><table><tr>";
  for (int i = 0; i < cells; ++i)
    html += "<td style='vertical-align:middle; height:400px'>" + content + "</td>";
  LayOutRepeatedly(state, html + "</tr></table></body></html>", std::to_string(cells) + " cells",
                   cells);
}
BENCHMARK(BM_LayoutMiddleCellsWithDeepFloats)->Arg(10)->Arg(40)->Unit(benchmark::kMillisecond);

// Each kind of shrink-to-fit box nested levels deep with percentages of
// padding, margin and min-width (widths of the cells) that refer to the box
// around, at a 2,000 px viewport: the levels inside a measured box are
// measured once whatever width it is tried at, so doubling the depth about
// doubles the time.
void BM_LayoutPercentNest(benchmark::State& state) {
  static const char* const shapes[] = {"inline-block",
                                       "float",
                                       "positioned",
                                       "cell",
                                       "flex",
                                       "grid",
                                       "block-flex",
                                       "column-flex",
                                       "flex-inline-block",
                                       "flex-float",
                                       "huge-flex",
                                       "grid-block",
                                       "block-grid-block",
                                       "fr-grid"};
  const char* const shape = shapes[state.range(0)];
  const int levels = static_cast<int>(state.range(1));
  testing::TFakeContainer container(2000, 600);
  auto document = Build(testing::PercentNestPage(shape, levels), container);
  for (auto _ : state) benchmark::DoNotOptimize(document->Render(2000));
  state.SetLabel(std::string(shape) + " " + std::to_string(levels) + " levels");
}
BENCHMARK(BM_LayoutPercentNest)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, {12, 24, 100, 200, 500}})
    ->Unit(benchmark::kMillisecond);

// Floats right after the opening edges of spans: each span's padding starts
// a line, so its float goes up beside the edge when it fits or waits for the
// next line, whose content then holds it at its top. Many such spans in a
// narrow body, each float followed by a box wider than the room left, and
// spans nested levels deep, each opening its edge before one float and
// after a word: a waiting float is measured once where its line starts,
// however many edges open before it. Every line of the nest holds a piece
// of each span still open, so there the pieces, and the time, grow with the
// square of the depth.
void BM_LayoutFloatsAfterSpanEdges(benchmark::State& state) {
  const bool nested = state.range(0) == 1;
  const int count = static_cast<int>(state.range(1));
  std::string html = "<!DOCTYPE html><html><body style='width:80px; margin:0'>";
  const std::string floated = "<div style='float:left; width:50px; height:5px'></div>";
  const std::string wide = "<span style='display:inline-block; width:60px; height:10px'></span>";
  if (nested) {
    for (int i = 0; i < count; ++i) html += "word <span style='padding-left:2px'>" + floated;
    html += wide;
    for (int i = 0; i < count; ++i) html += "</span>";
  } else {
    for (int i = 0; i < count; ++i)
      html += "<span style='padding-left:3px'>" + floated + wide + "</span> ";
  }
  LayOutRepeatedly(state, html + "</body></html>",
                   std::string(nested ? "nested " : "flat ") + std::to_string(count), count);
}
BENCHMARK(BM_LayoutFloatsAfterSpanEdges)
    ->ArgsProduct({{0}, {1000, 4000, 16000}})
    ->ArgsProduct({{1}, {100, 300, 1000}})
    ->Unit(benchmark::kMillisecond);

// Spans of no edges, each opened before a float that leaves its line too
// little room for the word after it: the word takes the line below the
// float with the spans still open, the line they opened given up. Many such
// spans side by side, and spans nested levels deep around one float: the
// open spans move once, and the lines after hold a piece of each.
void BM_LayoutFloatsInBareSpans(benchmark::State& state) {
  const bool nested = state.range(0) == 1;
  const int count = static_cast<int>(state.range(1));
  std::string html = "<!DOCTYPE html><html><body style='width:80px; margin:0'>";
  const std::string floated = "<div style='float:left; width:50px; height:5px'></div>";
  if (nested) {
    for (int i = 0; i < count; ++i) html += "<span>";
    html += floated + "wordword word";
    for (int i = 0; i < count; ++i) html += "</span>";
  } else {
    for (int i = 0; i < count; ++i) html += "<span>" + floated + "wordword</span> ";
  }
  LayOutRepeatedly(state, html + "</body></html>",
                   std::string(nested ? "nested " : "flat ") + std::to_string(count), count);
}
BENCHMARK(BM_LayoutFloatsInBareSpans)
    ->ArgsProduct({{0}, {1000, 4000, 16000}})
    ->ArgsProduct({{1}, {100, 300, 1000}})
    ->Unit(benchmark::kMillisecond);

// A run of words that may not break, beside a staircase of floats each a
// pixel narrower than the one above: every word makes the run outgrow its
// room, and the line goes down a step with everything on it. The steps
// bound the moves, so the work grows with the words times the steps.
void BM_LayoutUnbrokenRunBesideFloats(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::string html =
      "<!DOCTYPE html><html><body style='width:" + std::to_string(count + 40) + "px; margin:0'>";
  for (int i = 0; i < count; ++i)
    html += "<div style='float:left; clear:left; height:1px; width:" + std::to_string(count - i) +
            "px'></div>";
  html += "<span style='white-space:nowrap'>";
  for (int i = 0; i < count; ++i) html += "w ";
  html += "</span>";
  LayOutRepeatedly(state, html + "</body></html>", std::to_string(count) + " steps", count);
}
BENCHMARK(BM_LayoutUnbrokenRunBesideFloats)
    ->Arg(100)
    ->Arg(400)
    ->Arg(1600)
    ->Unit(benchmark::kMillisecond);

// Floats nested levels deep, each level waiting below the line of the word
// before it, where the room is wider than where it came (a float 1 px square
// narrows the line's top): auto, fixed and percentage widths. A level must
// not be laid out once where it came and again where it waits.
void BM_LayoutWaitingFloats(benchmark::State& state) {
  static const char* const shapes[] = {"float-below", "float-below-fixed", "float-below-percent",
                                       "beside-right-float"};
  const char* const shape = shapes[state.range(0)];
  const int levels = static_cast<int>(state.range(1));
  testing::TFakeContainer container;
  auto document = Build(testing::NestedShrinkToFitPage(shape, levels), container);
  for (auto _ : state) benchmark::DoNotOptimize(document->Render(800));
  state.SetLabel(std::string(shape) + " " + std::to_string(levels) + " levels");
}
BENCHMARK(BM_LayoutWaitingFloats)
    ->ArgsProduct({{0, 1, 2, 3}, {12, 24, 100, 200, 500}})
    ->Unit(benchmark::kMillisecond);

// Every two kinds of box in turn (AlternatingNestPage), each level holding a
// letter, without width limits and with each percentage limit of
// kNestLimits, at 16, 32 and 64 levels and as deep as the element tree
// nests: each level is measured by the kind around it once a pass, so
// doubling the depth at most about doubles the time. Tables, captions and
// cells laid their cells out once for every room they were asked in, and a
// nest of them with flex or grid containers doubled its work with every
// level or two; so did fit-content blocks and column flex items narrowed
// by a max-width in percent, laid out at the room and again at their width,
// and fit-content items of a column flex container, fitted to their content
// and laid out again at the line's width; and one-column tables measured at
// no room and at their own width in turn, which measured their cell again at
// every turn; and tables that flex containers asked in the room their
// max-width leaves, below what their cell holds, or laid out narrower than
// they were measured in a column, each level laying the levels inside out
// at widths of their own; and one-column tables of a given width around
// cells and inline column flex or inline-grid boxes narrowed by a max-width
// in percent, which laid their cell out at the room to measure it and again
// at the width they came out at.
void BM_LayoutAlternatingKinds(benchmark::State& state) {
  using testing::kNestKinds;
  const int pair = static_cast<int>(state.range(0));
  // The pairs in order: (0, 0), (0, 1), ..., (1, 1), (1, 2), ...
  int first = 0, second = pair;
  while (second >= testing::kNestKindCount - first) second -= testing::kNestKindCount - first++;
  second += first;
  const int levels = static_cast<int>(state.range(1));
  const int limit = static_cast<int>(state.range(2));
  testing::TFakeContainer container;
  auto document = Build(testing::AlternatingNestPage(first, second, levels, limit), container);
  for (auto _ : state) benchmark::DoNotOptimize(document->Render(800));
  state.SetLabel(std::string(kNestKinds[first].Name) + " and " + kNestKinds[second].Name + ", " +
                 std::to_string(levels) + " levels" +
                 (limit > 0 ? std::string(", ") + testing::kNestLimits[limit] : ""));
}
BENCHMARK(BM_LayoutAlternatingKinds)
    ->ArgsProduct({benchmark::CreateDenseRange(
                       0, testing::kNestKindCount*(testing::kNestKindCount + 1) / 2 - 1, 1),
                   {16, 32, 64, 500},
                   benchmark::CreateDenseRange(0, testing::kNestLimitCount - 1, 1)})
    ->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// Shrink-to-fit boxes of mixed kinds in hostile shapes (HostileShrinkToFitPage):
// thousands side by side with percentages, nests of far lengths, nests 500
// deep, and words 100,000 letters long. Each box is measured once a pass.
// Nests of table cells and inline-flex boxes still cost more than linear work:
// the last shape shows them at modest depths.
void BM_LayoutHostileShrinkToFit(benchmark::State& state) {
  // The last: "deep" with table cells and inline-flex boxes among the kinds.
  static const char* const shapes[] = {"long", "far", "deep", "huge", "deep"};
  const char* const shape = shapes[state.range(0)];
  const bool slowKinds = state.range(0) == 4;
  const int count = static_cast<int>(state.range(1));
  lumora::testing::TFakeContainer container(1000, 600);
  auto document =
      Build(lumora::testing::HostileShrinkToFitPage(shape, count, slowKinds), container);
  for (auto _ : state) benchmark::DoNotOptimize(document->Render(1000));
  state.SetLabel(std::string(shape) + (slowKinds ? " with cells and flex " : " ") +
                 std::to_string(count));
}
BENCHMARK(BM_LayoutHostileShrinkToFit)
    ->Args({0, 1000})
    ->Args({0, 4000})
    ->Args({1, 100})
    ->Args({1, 500})
    ->Args({2, 100})
    ->Args({2, 250})
    ->Args({2, 500})
    ->Args({3, 10000})
    ->Args({3, 100000})
    ->Args({4, 12})
    ->Args({4, 24})
    ->Args({4, 48})
    ->Unit(benchmark::kMillisecond);

}  // namespace
