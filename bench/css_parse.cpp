// Tokenizing and parsing speed of a large style sheet built from repeated
// real-world rules; figures are reported in bytes per second.
#include <benchmark/benchmark.h>

#include <string>

#include "render/css/CssParser.h"
#include "render/css/CssTokenizer.h"
#include "CssSampleSheet.h"

namespace {

using namespace lumora;

const std::string& Sheet() { return bench::LargeSampleSheet(); }

void ParseBlocks(const TLumoraCssRawRuleList& rules, size_t& declarationCount) {
  for (const auto& rule : rules) {
    if (!rule->Block) continue;
    TLumoraCssRawDeclarationList declarations;
    TLumoraCssRawRuleList nested;
    if (rule->IsAtRule && rule->Name == "media") {
      ParseBlocks(ParseCssRuleList(*rule->Block->Children, false), declarationCount);
      continue;
    }
    ParseCssDeclarationList(*rule->Block->Children, declarations, nested);
    declarationCount += declarations.size();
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

void BM_TokenizeAndParse(benchmark::State& state) {
  const std::string& sheet = Sheet();
  size_t declarations = 0;
  for (auto _ : state) {
    TLumoraCssTokenList tokens = TokenizeCss(sheet);
    TLumoraCssRawRuleList rules = ParseCssRuleList(tokens, true);
    ParseBlocks(rules, declarations);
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
