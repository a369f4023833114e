// Markdown to HTML throughput over a large generated document that mixes the
// constructs of everyday README and note files.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "render/markdown/MarkdownHtmlWriter.h"

namespace {

// One section of a typical document; the number keeps headings, labels and
// links distinct from section to section.
std::string Section(int n) {
  std::string s = std::to_string(n);
  std::string text;
  text += "## Section " + s + ": Getting *started* with `tool-" + s + "`\n\n";
  text += "This paragraph has **strong text**, _emphasis_, a [link](https://example.com/p/" + s +
          " \"Title " + s +
          "\") and an inline `code span`. It goes on for a while so that\n"
          "line wrapping, soft breaks and plain text runs dominate, as they do in real notes.\n"
          "See www.example.org/docs/" +
          s + " or <https://example.net/" + s +
          ">; &copy; 2024 &amp; "
          "&#8212; friends.  \nA hard break precedes this line.\n\n";
  text += "- First item with ~~struck~~ text\n- Second item\n  - Nested [ref link][ref" + s +
          "]\n  - Nested two\n- [x] Done task\n- [ ] Open task\n\n";
  text +=
      "1. Step one\n2. Step two with an image ![logo](img/logo-" + s + ".png)\n3. Step three\n\n";
  text +=
      "> A quoted remark with *emphasis*\n> spanning two lines.\n>\n> > And a nested quote.\n\n";
  text += "```cpp\nint main() {\n  return " + s + ";\n}\n```\n\n";
  text += "    indented code line one\n    indented code line two\n\n";
  text += "| Name | Value | Note |\n|:-----|------:|:----:|\n| alpha | " + s +
          " | *fine* |\n| beta | 2.5 | `x \\| y` |\n| gamma | 42 | [a](b) |\n\n";
  text += "<div class=\"note\">\nRaw <b>HTML</b> block\n</div>\n\n";
  text += "Text with <span>inline html</span> and a trailing rule.\n\n---\n\n";
  text += "[ref" + s + "]: https://example.com/ref/" + s + " \"Reference " + s + "\"\n\n";
  return text;
}

std::string MakeDocument(size_t minimumBytes) {
  std::string text = "---\ntitle: Benchmark\n---\n\n# Benchmark document\n\n";
  for (int n = 0; text.size() < minimumBytes; ++n) text += Section(n);
  return text;
}

void BM_MarkdownToHtml(benchmark::State& state) {
  static const std::string document = MakeDocument(5u * 1024 * 1024);
  size_t htmlBytes = 0;
  for (auto _ : state) {
    std::string html = lumora::MarkdownToHtml(document, lumora::MarkdownAllOptions);
    htmlBytes = html.size();
    benchmark::DoNotOptimize(html);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(document.size()));
  state.counters["input_MB"] = static_cast<double>(document.size()) / 1e6;
  state.counters["output_MB"] = static_cast<double>(htmlBytes) / 1e6;
}
BENCHMARK(BM_MarkdownToHtml)->Unit(benchmark::kMillisecond);

// Only equal setext headings ("a\n=\n" repeated), with heading ids (argument
// 1) and without: ids must cost the same per heading at any count, so the
// two stay within a small factor at every size.
void BM_ManyEqualHeadings(benchmark::State& state) {
  std::string document;
  for (int64_t i = 0; i < state.range(0); ++i) document += "a\n=\n";
  const uint8_t options = state.range(1) != 0 ? lumora::MarkdownAllOptions
                                              : lumora::MarkdownAllOptions & ~lumora::mdoHeadingIds;
  for (auto _ : state) {
    std::string html = lumora::MarkdownToHtml(document, options);
    benchmark::DoNotOptimize(html);
  }
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ManyEqualHeadings)
    ->ArgsProduct({{1 << 16, 1 << 18, 1 << 20}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// Shapes that once cost more than cmark takes for them: lines each one ">"
// deeper than the last (past the nesting bound the markers are text that
// needs escaping), a list indented one level more on every line, and
// backtick runs of varying length that mostly find no closer.
std::string DeeperQuotes() {
  std::string text;
  for (size_t depth = 1; depth <= 2000; ++depth) text += std::string(depth, '>') + " a\n";
  return text;
}

std::string DeeperList() {
  std::string text;
  for (size_t depth = 0; depth < 2000; ++depth) text += std::string(2 * depth, ' ') + "- a\n";
  return text;
}

std::string BacktickRuns() {
  std::string text;
  for (size_t length = 1; text.size() < 1000000; length = length % 200 + 1) {
    text += std::string(length, '`') + "a ";
  }
  return text;
}

void BM_HostileShape(benchmark::State& state) {
  static const std::string shapes[] = {DeeperQuotes(), DeeperList(), BacktickRuns()};
  const std::string& document = shapes[state.range(0)];
  for (auto _ : state) {
    std::string html = lumora::MarkdownToHtml(document, lumora::MarkdownAllOptions);
    benchmark::DoNotOptimize(html);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(document.size()));
}
BENCHMARK(BM_HostileShape)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Backquote runs of every length from 1 up, each once and none closed: every
// backquote but the last of each run is tried as a shorter opener. The cost
// must grow with the size, 1 MB to 4 MB about 4x.
std::string OpenersOfEveryLength(size_t minimumBytes) {
  std::string text;
  for (size_t length = 1; text.size() < minimumBytes; ++length) {
    text += std::string(length, '`') + " ";
  }
  return text;
}

void BM_CodeSpanOpenersOfEveryLength(benchmark::State& state) {
  const std::string document = OpenersOfEveryLength(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    std::string html = lumora::MarkdownToHtml(document, lumora::MarkdownAllOptions);
    benchmark::DoNotOptimize(html);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(document.size()));
}
BENCHMARK(BM_CodeSpanOpenersOfEveryLength)
    ->Arg(1 << 20)
    ->Arg(4 << 20)
    ->Unit(benchmark::kMillisecond);

}  // namespace
