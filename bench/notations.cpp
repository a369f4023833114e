// Formatting and reading back colour text in every notation, over a spread
// sample of the 2^24 colours: the editor formats one text per row and reads
// every edited value, so both directions sit on interactive paths.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "colour/NotationFormatter.h"
#include "colour/NotationParser.h"

namespace {

using namespace tintwell;

std::vector<TColor> SampleColours() {
  std::vector<TColor> colours;
  // About 4000 colours; an odd step visits every red and green value.
  for (TColor c = 0; c <= 0xFFFFFF; c += 4099) colours.push_back(c);
  return colours;
}

void BM_FormatNotation(benchmark::State& state) {
  const int notation = static_cast<int>(state.range(0));
  const std::vector<TColor> colours = SampleColours();
  for (auto _ : state) {
    for (TColor c : colours) benchmark::DoNotOptimize(ColorToNotationText(c, notation, false, ","));
  }
  state.SetItemsProcessed(state.iterations() * colours.size());
  state.SetLabel(std::string(kNotationItems[notation]));
}
BENCHMARK(BM_FormatNotation)->DenseRange(0, kNotationCount - 1);

void BM_ParseNotation(benchmark::State& state) {
  const int notation = static_cast<int>(state.range(0));
  std::vector<std::string> texts;
  for (TColor c : SampleColours()) texts.push_back(ColorToNotationText(c, notation, false, ","));
  for (auto _ : state) {
    for (const std::string& text : texts)
      benchmark::DoNotOptimize(NotationTextToColor(text, 0, notation, ","));
  }
  state.SetItemsProcessed(state.iterations() * texts.size());
  state.SetLabel(std::string(kNotationItems[notation]));
}
BENCHMARK(BM_ParseNotation)->DenseRange(0, kNotationCount - 1);

void BM_AllNotationTexts(benchmark::State& state) {
  const std::vector<TColor> colours = SampleColours();
  for (auto _ : state) {
    for (TColor c : colours) benchmark::DoNotOptimize(AllNotationTexts(c, "."));
  }
  state.SetItemsProcessed(state.iterations() * colours.size());
}
BENCHMARK(BM_AllNotationTexts);

}  // namespace
