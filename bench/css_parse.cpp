// Tokenizing and parsing speed of a large style sheet built from repeated
// real-world rules; figures are reported in bytes per second.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>

#include "CssSampleSheet.h"
#include "render/css/CssParser.h"
#include "render/css/CssTokenizer.h"

namespace {

using namespace lumora;

const std::string& Sheet() { return bench::LargeSampleSheet(); }

// Each block read as the engine reads a sheet: nested rules moved out of
// the block, each declaration read by the style block's reader.
void ParseBlocks(const TLumoraCssRawRuleList& rules, TLumoraCssTokenList& scratch,
                 size_t& declarationCount) {
  for (const auto& rule : rules) {
    if (!rule->Block) continue;
    if (rule->IsAtRule && rule->Name == "media") {
      ParseBlocks(ParseCssRuleList(std::move(*rule->Block->Children), false), scratch,
                  declarationCount);
      continue;
    }
    TLumoraCssParser parser(*rule->Block->Children);
    std::string_view name;
    TLumoraCssTokenSpan value;
    bool important = false;
    while (parser.NextDeclaration(name, value, scratch, important)) ++declarationCount;
  }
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
    // Tokenized and folded in one pass, then the rules moved out of the list.
    TLumoraCssRawRuleList rules = ParseCssRuleList(TokenizeCssFolded(sheet), true);
    TLumoraCssTokenList scratch;
    ParseBlocks(rules, scratch, declarations);
  }
  benchmark::DoNotOptimize(declarations);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * sheet.size()));
}
BENCHMARK(BM_TokenizeAndParse)->Unit(benchmark::kMillisecond);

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
