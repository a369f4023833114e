// Parse memory on hostile shapes: the most heap the Markdown converter and the
// HTML parser hold at once, per byte of input, over inputs built to make many
// nodes from few bytes. The figure is the counter bytes_per_input_byte; the
// goal is at most 64 on every shape. The output counts too, so shapes whose
// HTML alone is longer than that (a long destination used by many short
// reference links) are left out.

#include <benchmark/benchmark.h>

#include <string>

#include "HeapCounter.h"
#include "render/html/HtmlParser.h"
#include "render/markdown/MarkdownHtmlWriter.h"

using bench_heap::gLive;
using bench_heap::gPeak;

namespace {

// 4 MiB, 4,194,304 bytes; the goal of 64 per input byte therefore allows a peak of 256 MiB.
constexpr size_t kInputBytes = 4u << 20;

// head, then unit repeated up to the input's size.
std::string Repeated(std::string_view unit, std::string_view head = {}) {
  // The head counts towards the size, and only whole units are added, so the text may end a few
  // bytes short: a unit of 3 bytes fits 1,398,101 times and leaves one byte over. The unit must
  // not be empty, or the loop would never end.
  std::string text(head);
  text.reserve(kInputBytes);
  while (text.size() + unit.size() <= kInputBytes) text += unit;
  return text;
}

// Peak heap above what was held before the call, over the input's size.
template <class Parse>
void MeasurePeak(benchmark::State& state, const std::string& input, Parse parse) {
  size_t peak = 0;
  for (auto _ : state) {
    // The peak is pulled down to what is live now, so that neither the building of the input nor
    // an earlier round shows in it. The input is already live here and so drops out of the
    // difference.
    gPeak = gLive.load();
    const size_t before = gLive.load();
    parse(input);
    // Read after parse has returned and dropped its result; the peak still holds the high point.
    // Each round overwrites the last, so the counter reports the final round.
    peak = gPeak.load() - before;
  }
  state.counters["bytes_per_input_byte"] =
      static_cast<double>(peak) / static_cast<double>(input.size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
}

// head once, then unit repeated.
void BM_MarkdownPeakAfter(benchmark::State& state, std::string_view head, std::string_view unit) {
  // Repeated takes the unit first and the head second, the reverse of this function's order; both
  // are string views, so a swap would compile.
  const std::string input = Repeated(unit, head);
  MeasurePeak(state, input, [](const std::string& text) {
    std::string html = lumora::MarkdownToHtml(text, lumora::MarkdownAllOptions);
    benchmark::DoNotOptimize(html);
  });
}

void BM_MarkdownPeak(benchmark::State& state, std::string_view unit) {
  BM_MarkdownPeakAfter(state, "", unit);
}

void BM_HtmlPeak(benchmark::State& state, std::string_view unit) {
  const std::string input = Repeated(unit);
  MeasurePeak(state, input, [](const std::string& text) {
    // The tree is owned inside the lambda and freed when it returns, so the next round starts
    // without it.
    auto document = lumora::ParseHtml(text);
    benchmark::DoNotOptimize(document.get());
  });
}

// The second argument becomes part of the benchmark's name; those after it are passed on behind
// the state.
BENCHMARK_CAPTURE(BM_MarkdownPeak, underscore_a, "_a")->Unit(benchmark::kMillisecond);
// Each run of stars follows a space or the start and precedes a letter, so it can open emphasis
// but never close it, and the openers pile up.
BENCHMARK_CAPTURE(BM_MarkdownPeak, emphasis, "*a **b ")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MarkdownPeak, setext, "a\n=\n")->Unit(benchmark::kMillisecond);
// The same label is defined over and over; in CommonMark the first definition wins, and
// definitions give no output of their own.
BENCHMARK_CAPTURE(BM_MarkdownPeak, reference_definitions, "[a]: b\n")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MarkdownPeak, short_emphasis, "*a* ")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MarkdownPeak, strong_emphasis, "***a*** ")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MarkdownPeak, strikethrough, "~~a~~ ")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MarkdownPeak, soft_breaks, "a\n")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MarkdownPeak, hard_breaks, "a  \n")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MarkdownPeak, backslash_breaks, "a\\\n")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MarkdownPeak, paragraphs, "a\n\n")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MarkdownPeak, headings, "# a\n")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MarkdownPeak, thematic_breaks, "***\n")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MarkdownPeak, bullet_items, "- a\n")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MarkdownPeak, empty_items, "-\n")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MarkdownPeak, ordered_items, "1. a\n")->Unit(benchmark::kMillisecond);
// The blank line between items makes the list loose, so each item's text gets a paragraph, unlike
// in bullet_items.
BENCHMARK_CAPTURE(BM_MarkdownPeak, loose_items, "- a\n\n")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MarkdownPeak, task_items, "- [ ] a\n")->Unit(benchmark::kMillisecond);
// A change of bullet character starts a new list in CommonMark, so every four-byte line costs a
// list as well as an item.
BENCHMARK_CAPTURE(BM_MarkdownPeak, changing_lists, "- a\n+ a\n")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MarkdownPeak, quotes, "> a\n")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MarkdownPeak, quoted_items, "> - a\n")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MarkdownPeak, quote_paragraphs, ">a\n>\n")->Unit(benchmark::kMillisecond);
// Only the first pair of lines is header and delimiter; after them both kinds of line are body
// rows.
BENCHMARK_CAPTURE(BM_MarkdownPeak, table_rows, "a|b\n-|-\n")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MarkdownPeak, inline_links, "[a](b) ")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MarkdownPeak, images, "![a](b) ")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MarkdownPeak, bare_urls, "www.a ")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MarkdownPeak, autolinks, "<a:b> ")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MarkdownPeak, code_spans, "`a` ")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MarkdownPeak, entities, "&lt;")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MarkdownPeak, escapes, "\\*")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MarkdownPeak, inline_html, "<a>")->Unit(benchmark::kMillisecond);
// The head opens a one-column table once, so that each two-byte unit can follow as a row.
BENCHMARK_CAPTURE(BM_MarkdownPeakAfter, empty_table_rows, "a|\n-|\n", "|\n")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MarkdownPeakAfter, nested_items, "", "- - a\n")->Unit(benchmark::kMillisecond);
// Eight markers in 18 bytes nest eight items on each line.
BENCHMARK_CAPTURE(BM_MarkdownPeakAfter, deep_items, "", "- - - - - - - - a\n")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MarkdownPeakAfter, empty_ordered, "", "1.\n")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MarkdownPeakAfter, quoted_quotes, "", "> > a\n")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MarkdownPeakAfter, item_quotes, "", "- > a\n")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MarkdownPeakAfter, item_code, "", "- ```\n")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MarkdownPeakAfter, item_headings, "", "- #\n")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MarkdownPeakAfter, item_breaks, "", "- ***\n")->Unit(benchmark::kMillisecond);
// The head opens an outer item, and the two spaces keep every later line inside it; without it
// they would be plain indentation of a top-level list.
BENCHMARK_CAPTURE(BM_MarkdownPeakAfter, inner_items, "- a\n", "  - a\n")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MarkdownPeakAfter, link_in_emphasis, "", "*[a](b)* ")
    ->Unit(benchmark::kMillisecond);
// There is no newline, so this is one line of 2,097,152 would-be cells that never gets the
// delimiter row a table needs.
BENCHMARK_CAPTURE(BM_MarkdownPeakAfter, wide_header, "", "a|")->Unit(benchmark::kMillisecond);
// Nothing is closed, so each table sits in the cell of the one before, 279,620 times over. The
// HTML standard also puts a tbody between table and row, which makes four elements for 15 bytes.
BENCHMARK_CAPTURE(BM_HtmlPeak, nested_tables, "<table><tr><td>")->Unit(benchmark::kMillisecond);

}  // namespace
