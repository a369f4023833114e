// Reading the declarations of a large style sheet into typed declaration
// blocks, as the style sheet does for each rule; figures are reported in
// bytes of style sheet per second and blocks per second.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/CssSampleSheet.h"
#include "render/css/CssParser.h"
#include "render/css/Style.h"

namespace {

using namespace lumora;

// The { } blocks of every style rule, @media contents included, folded as
// the style sheet hands them over.
void CollectRuleBlocks(const TLumoraCssRawRuleList& rules,
                       std::vector<const TLumoraCssTokenList*>& blocks,
                       std::vector<TLumoraCssRawRuleList>& nested) {
  for (const auto& rule : rules) {
    if (!rule->Block) continue;
    if (!rule->IsAtRule) {
      blocks.push_back(rule->Block->Children.get());
    } else if (rule->Name == "media") {
      nested.push_back(ParseCssRuleList(*rule->Block->Children, false));
      CollectRuleBlocks(nested.back(), blocks, nested);
    }
  }
}

struct TRuleBlocks {
  TLumoraCssTokenList Tokens;
  TLumoraCssRawRuleList Rules;
  std::vector<TLumoraCssRawRuleList> Nested;
  std::vector<const TLumoraCssTokenList*> Blocks;
};

const TRuleBlocks& SheetBlocks() {
  static const std::unique_ptr<TRuleBlocks> blocks = [] {
    auto result = std::make_unique<TRuleBlocks>();
    result->Tokens = ParseCssText(bench::LargeSampleSheet(), cssProcessFold);
    result->Rules = ParseCssRuleList(result->Tokens, true);
    result->Nested.reserve(result->Rules.size());
    CollectRuleBlocks(result->Rules, result->Blocks, result->Nested);
    return result;
  }();
  return *blocks;
}

void BM_ParseDeclarationBlocks(benchmark::State& state) {
  const TRuleBlocks& sheet = SheetBlocks();
  int64_t stored = 0;
  for (auto _ : state) {
    std::vector<TLumoraStyle> blocks(sheet.Blocks.size());
    for (size_t i = 0; i < blocks.size(); ++i) {
      blocks[i].ParseDeclarations(*sheet.Blocks[i], "http://example.com/css/");
      stored += blocks[i].Count();
    }
  }
  benchmark::DoNotOptimize(stored);
  state.SetBytesProcessed(
      static_cast<int64_t>(state.iterations() * bench::LargeSampleSheet().size()));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * sheet.Blocks.size()));
}
BENCHMARK(BM_ParseDeclarationBlocks)->Unit(benchmark::kMillisecond);

// A style attribute's whole road: text to tokens to a block.
void BM_ParseStyleAttribute(benchmark::State& state) {
  const std::string text =
      "margin: 0 auto; padding: 4px 8px; border: 1px solid #ccc; font: bold 12px/1.5 Arial; "
      "background: url(a.png) center / cover no-repeat, linear-gradient(red, blue); "
      "display: flex; flex: 1 1 auto; color: rgb(10, 20, 30); width: calc(100% - 10px)";
  for (auto _ : state) {
    TLumoraStyle block;
    block.Parse(text, "");
    benchmark::DoNotOptimize(block.Count());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseStyleAttribute);

// Combining rule blocks into an element's block, as the cascade does.
void BM_CombineBlocks(benchmark::State& state) {
  const TRuleBlocks& sheet = SheetBlocks();
  std::vector<TLumoraStyle> blocks(64);
  for (size_t i = 0; i < blocks.size(); ++i)
    blocks[i].ParseDeclarations(*sheet.Blocks[i % sheet.Blocks.size()], "");
  for (auto _ : state) {
    TLumoraStyle element;
    for (const TLumoraStyle& block : blocks) element.Combine(block);
    benchmark::DoNotOptimize(element.Count());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * blocks.size()));
}
BENCHMARK(BM_CombineBlocks);

}  // namespace
