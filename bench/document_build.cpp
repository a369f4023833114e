// Building a document from a 1 MB page, and its phases: the parse, the
// elements made from the parse tree (text split into runs), and the styles
// (master, author and user sheets applied and every style computed, which is
// what a restyle repeats). Text is measured with fixed metrics.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "render/dom/Document.h"
#include "render/html/HtmlParser.h"
#include "tools/support/FakeContainer.h"

namespace {

using namespace lumora;

std::string Section(int index) {
  const std::string n = std::to_string(index);
  return "<section class=\"s" + std::to_string(index % 7) + "\"><h2 id=\"h" + n + "\">Section " +
         n + "</h2>\n<p class=\"note\" data-ref=\"" + n +
         "\">Colour <b>notes</b> with <a href=\"#h" + n +
         "\">a link</a>, <q>quoted</q> and <code>code</code> in a paragraph of text.</p>\n"
         "<ul><li>red<ul><li>pink</li></ul></li><li>green</li></ul>\n"
         "<table border=\"1\" cellpadding=\"2\"><tr align=\"right\"><th>Name</th><th>Hex</th>"
         "</tr><tr><td>Red</td><td>#f00</td></tr></table>\n"
         "<form><input type=\"text\"><input type=\"checkbox\"><button>Go</button></form>\n"
         "<details><summary>More</summary><p>Hidden <font size=\"+1\">text</font></p></details>"
         "\n</section>\n";
}

std::string BenchPage() {
  std::string html =
      "<!DOCTYPE html><html><head><title>Bench</title><style>\n"
      "body { counter-reset: sec } h2 { counter-increment: sec }\n"
      "h2::before { content: counter(sec) \". \" }\n"
      ".note::after { content: \" [\" attr(data-ref) \"]\" }\n"
      "section.s1 p { color: #336; margin: 4px 1em } .s2 li { font-size: 1.1em }\n"
      "@media (max-width: 600px) { p { font-size: 12px } }\n"
      "</style></head><body>\n";
  for (int index = 0; html.size() < 1024 * 1024; ++index) html += Section(index);
  return html + "</body></html>\n";
}

const std::string& Page() {
  static const std::string page = BenchPage();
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

}  // namespace
