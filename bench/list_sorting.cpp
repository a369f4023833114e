// Sorting a long working copy in the list editor: by name (collation keys of
// names and values) and by brightness (lightness keys), both on every header
// click. The goal is well under half a second for 100,000 lines.

#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "colour/ColorListFiles.h"
#include "colour/ListSorting.h"

namespace {

using namespace tintwell;

StringList LongList(int count) {
  std::mt19937 random(100000);
  static const char* const words[] = {"Light", "Dark", "Deep", "Pale",  "Sky",   "Sea",
                                      "Rose",  "Moss", "Sand", "Coral", "Slate", "Ivory"};
  StringList lines;
  for (int i = 0; i < count; ++i) {
    const std::string name = std::string(words[random() % 12]) + " " + words[random() % 12] + " " +
                             std::to_string(random() % 1000);
    lines.Add(ColorListLine(name, static_cast<std::uint8_t>(random()),
                            static_cast<std::uint8_t>(random()),
                            static_cast<std::uint8_t>(random())));
  }
  return lines;
}

void BM_SortByName(benchmark::State& state) {
  const StringList lines = LongList(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    StringList sorted;
    bool nameAZ = true;
    benchmark::DoNotOptimize(SortByName(lines, sorted, nameAZ));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortByName)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SortByColorKey(benchmark::State& state) {
  const StringList lines = LongList(100000);
  const int howToSort = static_cast<int>(state.range(0));
  for (auto _ : state) {
    StringList sorted;
    bool colorLD = true;
    benchmark::DoNotOptimize(SortByColorKey(lines, sorted, howToSort, colorLD));
  }
  state.SetItemsProcessed(state.iterations() * 100000);
  state.SetLabel(std::string(kHowToSortItems[static_cast<std::size_t>(howToSort)]));
}
BENCHMARK(BM_SortByColorKey)->Arg(skBrightness)->Arg(skHue)->Unit(benchmark::kMillisecond);

}  // namespace
