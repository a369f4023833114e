// Tokenizing and parsing speed of a large style sheet built from repeated
// real-world rules; figures are reported in bytes per second.
#include <benchmark/benchmark.h>

#include <string>

#include "render/css/CssParser.h"
#include "render/css/CssTokenizer.h"

namespace {

using namespace lumora;

const char* const SampleRules = R"css(
/* Layout */
html, body { margin: 0; padding: 0; font: 16px/1.5 "Helvetica Neue", Arial, sans-serif; }
.header-$ { display: flex; justify-content: space-between; align-items: center;
  background: #fff url("img/bg-$.png") no-repeat right 10px top / cover; }
.nav-$ > li:not(:last-child)::after { content: "\2022"; margin: 0 .5em; color: rgba(0, 0, 0, .4); }
@media (max-width: 600px) and (orientation: portrait) {
  .col-$ { width: calc(100% - 2 * 12px); float: none !important; }
}
a.btn-$:hover, a.btn-$:focus { color: hsl(210 60% 40%); border: 1px solid #1a73e8;
  border-radius: 4px 4px 0 0; transition: color .2s ease-in-out, background-color .2s; }
@font-face { font-family: "Brand$"; src: url(fonts/brand.woff2) format("woff2"); unicode-range: U+0000-00FF; }
.grid-$ { display: grid; grid-template-columns: repeat(auto-fill, minmax(120px, 1fr)); gap: 1rem 2%; }
)css";

// Each "$" of the sample becomes the copy's number, so selectors differ.
std::string LargeStylesheet() {
  const std::string sample = SampleRules;
  std::string sheet;
  for (int i = 0; sheet.size() < (1u << 20) + 1; ++i) {
    for (char c : sample) {
      if (c == '$')
        sheet += std::to_string(i);
      else
        sheet += c;
    }
  }
  return sheet;
}

const std::string& Sheet() {
  static const std::string sheet = LargeStylesheet();
  return sheet;
}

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
