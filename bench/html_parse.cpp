// Parse speed of the HTML parser on a large generated page: nested tables,
// lists, inline formatting and character references. Reports bytes/s.

#include <benchmark/benchmark.h>

#include <string>

#include "render/html/HtmlParser.h"

namespace {

std::string Paragraph(int index) {
  return "<p class=\"text\" id=\"p" + std::to_string(index) +
         "\">Some <b>bold</b>, <i>italic <em>and emphasised</em></i> text &amp; "
         "entities &copy; &hellip; &#8364; &#x2603; with a <a href=\"#x\">link</a> and "
         "<span style=\"color:red\">colour</span>.\n";
}

// The size is checked only between blocks, so the page ends past minimumBytes by less than one
// block plus the closing tags.
std::string GeneratedPage(size_t minimumBytes) {
  std::string html =
      "<!DOCTYPE html><html><head><title>Bench &amp; page</title>"
      "<style>td { padding: 2px }</style></head><body>\n";
  for (int block = 0; html.size() < minimumBytes; ++block) {
    html += "<div class=\"block\"><h2>Block " + std::to_string(block) + "</h2>\n";
    // The header cells, like some td and li elements below, have no end tags, so the parser must
    // close them itself.
    html += "<table border=1><tr><th>Name<th>Value</tr>\n";
    for (int row = 0; row < 8; ++row) {
      html += "<tr><td>" + std::to_string(row) + "<td><table><tr><td><b>inner</b> &lt;" +
              std::to_string(row) +
              "&gt;</td><td><ul><li>a<li>b &nbsp;c</ul></td></tr>"
              "</table></td></tr>\n";
    }
    html += "</table>\n<ul>\n";
    for (int item = 0; item < 6; ++item) {
      html += "<li>Item <strong>" + std::to_string(item) + "</strong><ol><li>one<li>two</ol>\n";
    }
    html += "</ul>\n";
    // Numbering by block * 4 + p keeps the ids unique over the page: block 2 gives p8 to p11.
    for (int p = 0; p < 4; ++p) html += Paragraph(block * 4 + p);
    // Here b closes while i is still open, and p is left for the end tag of the div to close.
    html += "<p>Misnested <b>bold <i>both</b> italic</i> text\n</div>\n";
  }
  return html + "</body></html>\n";
}

void BM_ParseHtml(benchmark::State& state) {
  const std::string page = GeneratedPage(6 * 1024 * 1024);
  for (auto _ : state) {
    // The document goes out of scope inside the loop, so the time includes freeing the tree as
    // well as parsing.
    auto document = lumora::ParseHtml(page);
    benchmark::DoNotOptimize(document.get());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(page.size()));
}
BENCHMARK(BM_ParseHtml)->Unit(benchmark::kMillisecond);

}  // namespace
