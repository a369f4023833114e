// A one-paragraph page that links one huge style sheet from a local file,
// loaded through the native container as html2png loads it: the time of the
// whole build, the most heap held at once during it per byte of sheet
// (peak_per_byte) and what the document holds afterwards (held_per_byte).
// The shapes vary what the sheet's bytes are spent on.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "HeapCounter.h"
#include "bench/BenchApplication.h"
#include "render/dom/Document.h"
#include "render/drawing/QtCanvas.h"
#include "render/paint/NativeContainer.h"

namespace {

using namespace lumora;

using TRuleMaker = std::function<std::string(int)>;

std::string N(int i) { return std::to_string(i); }

// The rule of the report that made the problem known, its numbers varied.
std::string ShortRule(int i) {
  // Six hex digits and the terminating null take seven of these bytes.
  char colour[8];
  // The product is unsigned and wraps, and the mask keeps its low 24 bits: i = 1 gives 3779b1. As
  // the multiplier is odd, 2^24 rules in a row get different colours, and the zero padding keeps
  // each at six digits.
  std::snprintf(colour, sizeof colour, "%06x", (i * 2654435761u) & 0xFFFFFF);
  return ".k" + N(i) + " > p:hover, #i" + N(i) + " .x { color: #" + colour +
         "; margin: " + N(i % 9) + "px " + N(i % 7) + "px }\n";
}

// Eight selectors of different kinds share one short declaration, so nearly all the bytes go into
// selectors.
std::string SelectorListRule(int i) {
  return ".a" + N(i) + ", .b" + N(i) + " > li, ul .c" + N(i) + ":first-child, #d" + N(i) +
         ", div.e" + N(i) + " span, .f" + N(i) + "::before, .g" + N(i) + " ~ .h" + N(i) +
         ", [data-k=\"" + N(i) + "\"] { color: red }\n";
}

// One plain class selector carries twelve declarations, several of them shorthands. The image name
// and z-index differ in every rule, while the width repeats after 100 rules.
std::string ManyDeclarationsRule(int i) {
  return ".r" + N(i) +
         " { display: block; position: relative; margin: 0 auto; padding: 4px 8px; color: "
         "#333; background: #fff url(bg" +
         N(i) +
         ".png) no-repeat; border: 1px solid #ccc; font: 14px/1.4 Arial, sans-serif; width: " +
         N(i % 100) + "%; height: auto; z-index: " + N(i) + "; opacity: .9 }\n";
}

// The width runs through 0, 100, 200, 300 and 400 px, so i = 7 gives 200px. Each media block wraps
// just two small rules.
std::string MediaRule(int i) {
  return "@media (min-width: " + N(i % 5 * 100) + "px) { .m" + N(i) + " { color: red } .n" + N(i) +
         " p { margin: 1px } }\n";
}

std::string CommentedRule(int i) {
  return "/* rule " + N(i) + ": what the rule below is for, as sheets often say */ .c" + N(i) +
         " { color: blue } /* end of rule " + N(i) + " */\n";
}

// The text ends with the first rule that reaches the wanted size. The 512 spare bytes hold that
// last rule, so the string does not grow again while it is filled.
std::string MakeSheet(const TRuleMaker& rule, size_t bytes) {
  std::string text;
  text.reserve(bytes + 512);
  for (int i = 0; text.size() < bytes; ++i) text += rule(i);
  return text;
}

void BM_HugeLinkedSheet(benchmark::State& state, const TRuleMaker& rule) {
  tintwell::bench::EnsureApplication();
  // The argument counts units of 2^20 bytes, so 10 asks for 10,485,760 bytes.
  const size_t bytes = static_cast<size_t>(state.range(0)) << 20;
  // The process id in the name keeps benchmarks running at the same time out of each other's
  // folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("huge-sheets-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "sheet.css";
  {
    // The sheet's text lives only in this block, so it is freed before the heap is first measured.
    const std::string css = MakeSheet(rule, bytes);
    // The temporary stream closes at the end of this statement, which flushes the file before its
    // size is read below.
    std::ofstream(file, std::ios::binary).write(css.data(), std::streamsize(css.size()));
  }
  const double sheetBytes = static_cast<double>(std::filesystem::file_size(file));
  const std::string page =
      "<!DOCTYPE html><html><head><link rel=stylesheet href=sheet.css></head>"
      "<body><p>One paragraph of text.</p></body></html>";
  // Declared before the container built on it, the canvas is destroyed after it.
  TLumoraQtCanvas canvas;
  TLumoraNativeContainer container(canvas);
  auto build = [&] {
    container.ClearCssCache();
    container.SetPageLocation(folder.string());
    return TLumoraDocument::CreateFromString(page, &container, "", "");
  };
  size_t peak = 0;
  size_t held = 0;
  for (auto _ : state) {
    const size_t before = bench_heap::Held();
    bench_heap::StartPeak();
    auto document = build();
    benchmark::DoNotOptimize(document.get());
    // Read while the document is alive and before the cache is cleared, so it covers what the
    // container still keeps too.
    held = std::max(held, bench_heap::Held() - before);
    document.reset();
    container.ClearCssCache();
    // Freeing the document first does not lower this figure, since the peak is a high-water mark.
    // The largest of the iterations is reported.
    peak = std::max(peak, bench_heap::Peak() - before);
  }
  std::filesystem::remove_all(folder);
  state.counters["sheet_MB"] = sheetBytes / 1e6;
  state.counters["peak_per_byte"] = static_cast<double>(peak) / sheetBytes;
  state.counters["held_per_byte"] = static_cast<double>(held) / sheetBytes;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * sheetBytes));
}

BENCHMARK_CAPTURE(BM_HugeLinkedSheet, short_rules, ShortRule)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_HugeLinkedSheet, selector_lists, SelectorListRule)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_HugeLinkedSheet, many_declarations, ManyDeclarationsRule)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_HugeLinkedSheet, media_blocks, MediaRule)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_HugeLinkedSheet, comments, CommentedRule)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace
