// Styling hostile shapes: pages and sheets built to make selector matching,
// selector storage, generated content or custom properties cost more than
// their size. Each shape builds and styles one document; the counters give
// the most heap held at once above what was held before (peak_MB) and all
// the heap asked for (allocated_MB). The goal is under 1 s and 256 MB for
// every shape. The same shapes also go through the whole html-style tool
// (read, style, dump to a sink that only counts), whose goal is under 1 s.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "DocumentPage.h"
#include "HeapCounter.h"
#include "render/css/Stylesheet.h"
#include "render/dom/Document.h"
#include "tools/HtmlStyle.h"
#include "tools/support/HostileShapes.h"

using bench_heap::gAllocated;

namespace {

using namespace lumora;
using bench_page::Repeat;

std::string Page(std::string_view css, const std::string& body) {
  return "<!DOCTYPE html><html><head><style>" + std::string(css) + "</style></head><body>" + body +
         "</body></html>";
}

struct TShape {
  const char* Name;
  std::function<std::string()> Make;
};

// The long selector's words: 1 MB of text.
constexpr size_t LongSelectorWords = 500000;

// One 1 MB attribute read by 1,000 attr() uses.
const std::string AttrUses = Repeat(" attr(data-x)", 1000);
const std::string MegabyteAttribute = "data-x=" + std::string(1000000, 'x');

// Forty levels on every div: --top stands for 2^40 tokens.
const std::string VarFanOut = "div { " + testing::VarFanOutDeclarations(40) + " }";

const TShape Shapes[] = {
    {"descendant_chain_500_deep_5000_leaves",
     [] {
       return Page("p div div div span { color: red }",
                   Repeat("<div>", 500) + Repeat("<span></span>", 5000) + Repeat("</div>", 500));
     }},
    // Every name of the selector is on the path, so the ancestor filter lets
    // it through; only remembering what failed keeps it linear.
    {"descendant_behind_child_500_deep_5000_leaves",
     [] {
       return Page("html > div div div span { color: red }",
                   Repeat("<div>", 500) + Repeat("<span></span>", 5000) + Repeat("</div>", 500));
     }},
    {"unclosed_lists_50000", [] { return Page("", Repeat("<ul><li>", 50000)); }},
    {"br_500000", [] { return Page("", Repeat("<br>", 500000)); }},
    {"p_subsequent_li_20000",
     [] { return Page("p ~ li { color: red }", "<ul>" + Repeat("<li></li>", 20000) + "</ul>"); }},
    {"li_subsequent_li_200000",
     [] { return Page("li ~ li { color: red }", "<ul>" + Repeat("<li></li>", 200000) + "</ul>"); }},
    {"li_next_li_200000",
     [] { return Page("li + li { color: red }", "<ul>" + Repeat("<li></li>", 200000) + "</ul>"); }},
    {"nth_child_of_class_20000",
     [] {
       return Page(":nth-child(2n of .a) { color: red }",
                   "<ul>" + Repeat("<li class=a></li>", 20000) + "</ul>");
     }},
    {"nth_last_child_of_20000",
     [] {
       return Page("li:nth-last-child(odd of li ~ li) { color: red }",
                   "<ul>" + Repeat("<li></li>", 20000) + "</ul>");
     }},
    {"long_selector_1MB",
     [] {
       return Page(Repeat("a ", LongSelectorWords) + "a { color: red }",
                   Repeat("<a>", 100) + "x" + Repeat("</a>", 100));
     }},
    {"attr_1MB_1000_uses_before",
     [] {
       return Page("div::before { content:" + AttrUses + " }",
                   "<div " + MegabyteAttribute + "></div>");
     }},
    {"attr_1MB_1000_uses_before_after_2_elements",
     [] {
       return Page("div::before, div::after { content:" + AttrUses + " }",
                   Repeat("<div " + MegabyteAttribute + "></div>", 2));
     }},
    {"var_fanout_40_unread_100_divs", [] { return Page(VarFanOut, Repeat("<div></div>", 100)); }},
    {"var_fanout_40_read_100_divs",
     [] { return Page(VarFanOut + " div { width: var(--top) }", Repeat("<div></div>", 100)); }},
};

void BM_StyleHostileShape(benchmark::State& state, const TShape* shape) {
  const std::string html = shape->Make();
  size_t peak = 0;
  size_t allocated = 0;
  for (auto _ : state) {
    const size_t before = bench_heap::Held();
    bench_heap::StartPeak();
    const size_t allocatedBefore = gAllocated.load();
    auto document = TLumoraDocument::CreateFromString(html, nullptr, "", "");
    benchmark::DoNotOptimize(document.get());
    document.reset();
    peak = std::max(peak, bench_heap::Peak() - before);
    allocated = gAllocated.load() - allocatedBefore;
  }
  state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
  state.counters["allocated_MB"] = static_cast<double>(allocated) / 1e6;
  state.counters["page_MB"] = static_cast<double>(html.size()) / 1e6;
}

// html-style on the shape's page as a file, its dump counted and dropped.
void BM_HtmlStyleToolOnShape(benchmark::State& state, const TShape* shape) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("bench-html-style-" + std::to_string(getpid()) + ".html");
  std::ofstream(file, std::ios::binary) << shape->Make();
  const std::vector<std::string> args{file.string()};
  size_t dumped = 0;
  for (auto _ : state) {
    std::string out, err;
    dumped = 0;
    const int status = tintwell::tools::RunHtmlStyle(
        args, out, err, [&dumped](std::string_view block) { dumped += block.size(); });
    if (status != 0) state.SkipWithError(err.c_str());
  }
  std::filesystem::remove(file);
  state.counters["dump_MB"] = static_cast<double>(dumped) / 1e6;
}

// The 1 MB selector alone: what a sheet holds once it is parsed, and the
// most it held while parsing.
void BM_LongSelectorHeld(benchmark::State& state) {
  const std::string css = Repeat("a ", LongSelectorWords) + "a { color: red }";
  size_t held = 0;
  size_t peak = 0;
  for (auto _ : state) {
    const size_t before = bench_heap::Held();
    bench_heap::StartPeak();
    {
      TLumoraStylesheet sheet;
      sheet.Parse(css, "", 0, nullptr, true);
      sheet.SortSelectors();
      held = bench_heap::Held() - before;
      benchmark::DoNotOptimize(sheet.Selectors.size());
    }
    peak = std::max(peak, bench_heap::Peak() - before);
  }
  state.counters["held_per_text_byte"] =
      static_cast<double>(held) / static_cast<double>(css.size());
  state.counters["peak_per_text_byte"] =
      static_cast<double>(peak) / static_cast<double>(css.size());
}

[[maybe_unused]] const bool Registered = [] {
  // First, so that the style pool's slabs it takes count as its own.
  benchmark::RegisterBenchmark("long_selector_1MB_held", BM_LongSelectorHeld)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1);
  for (const TShape& shape : Shapes)
    benchmark::RegisterBenchmark(shape.Name, BM_StyleHostileShape, &shape)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(3);
  for (const TShape& shape : Shapes)
    benchmark::RegisterBenchmark((std::string("html_style_tool/") + shape.Name).c_str(),
                                 BM_HtmlStyleToolOnShape, &shape)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  return true;
}();

}  // namespace
