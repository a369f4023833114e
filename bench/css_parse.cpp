// Tokenizing and parsing speed of a large style sheet built from repeated
// real-world rules; figures are reported in bytes per second.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>

#include "CssSampleSheet.h"
#include "render/css/CssParser.h"
#include "render/css/CssTokenizer.h"

namespace {

using namespace lumora;

const std::string& Sheet() { return bench::LargeSampleSheet(); }

// A rule read as the engine reads a sheet's: nested rules moved out of the
// block, each declaration read by the style block's reader.
void ParseBlock(TLumoraCssRawRule& rule, TLumoraCssTokenList& scratch, size_t& declarationCount) {
  if (!rule.Block) return;
  if (rule.IsAtRule && rule.Name == "media") {
    for (auto& nested : ParseCssRuleList(std::move(*rule.Block->Children), false))
      ParseBlock(*nested, scratch, declarationCount);
    return;
  }
  TLumoraCssParser parser(*rule.Block->Children);
  std::string_view name;
  TLumoraCssTokenSpan value;
  bool important = false;
  while (parser.NextDeclaration(name, value, scratch, important)) ++declarationCount;
}

void BM_Tokenize(benchmark::State& state) {
  const std::string& sheet = Sheet();
  for (auto _ : state) {
    TLumoraCssTokenList tokens = TokenizeCss(sheet);
    benchmark::DoNotOptimize(tokens.Count());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * sheet.size()));
}
BENCHMARK(BM_Tokenize)->Unit(benchmark::kMillisecond);

void BM_TokenizeFolded(benchmark::State& state) {
  const std::string& sheet = Sheet();
  for (auto _ : state) {
    TLumoraCssTokenList tokens = TokenizeCssFolded(sheet);
    benchmark::DoNotOptimize(tokens.Count());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * sheet.size()));
}
BENCHMARK(BM_TokenizeFolded)->Unit(benchmark::kMillisecond);

void BM_TokenizeAndParse(benchmark::State& state) {
  const std::string& sheet = Sheet();
  size_t declarations = 0;
  for (auto _ : state) {
    // Each rule tokenized, folded and read in turn, as a style sheet is.
    TLumoraCssRuleReader reader(sheet, true);
    TLumoraCssTokenList scratch;
    while (std::unique_ptr<TLumoraCssRawRule> rule = reader.NextRule())
      ParseBlock(*rule, scratch, declarations);
  }
  benchmark::DoNotOptimize(declarations);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * sheet.size()));
}
BENCHMARK(BM_TokenizeAndParse)->Unit(benchmark::kMillisecond);

// The same with every rule of the sheet held at once: the folded list, then
// the rules moved out of it.
void BM_TokenizeAndParseWhole(benchmark::State& state) {
  const std::string& sheet = Sheet();
  size_t declarations = 0;
  for (auto _ : state) {
    TLumoraCssRawRuleList rules = ParseCssRuleList(TokenizeCssFolded(sheet), true);
    TLumoraCssTokenList scratch;
    for (auto& rule : rules) ParseBlock(*rule, scratch, declarations);
  }
  benchmark::DoNotOptimize(declarations);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * sheet.size()));
}
BENCHMARK(BM_TokenizeAndParseWhole)->Unit(benchmark::kMillisecond);

void BM_FoldAndStripWhitespace(benchmark::State& state) {
  const std::string& sheet = Sheet();
  for (auto _ : state) {
    TLumoraCssTokenList tokens = ParseCssText(sheet, cssProcessFold | cssProcessRemoveWhitespace);
    benchmark::DoNotOptimize(tokens.Count());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * sheet.size()));
}
BENCHMARK(BM_FoldAndStripWhitespace)->Unit(benchmark::kMillisecond);

void BM_WriteBack(benchmark::State& state) {
  TLumoraCssTokenList tokens = TokenizeCss(Sheet());
  for (auto _ : state) {
    std::string text = CssTokensToText(tokens, 0, -1, false);
    benchmark::DoNotOptimize(text.size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Sheet().size()));
}
BENCHMARK(BM_WriteBack)->Unit(benchmark::kMillisecond);

}  // namespace
