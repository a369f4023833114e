// counters() over many siblings: a page of N sibling paragraphs whose
// ::before reads counters(). Each level without the counter looks for it on
// a preceding sibling, so the cost per paragraph must not grow with N.
// Measured alone (every paragraph asking once, in document order, as styling
// asks) and within a whole restyle (resets, increments, generated runs).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "render/dom/Document.h"
#include "render/foundation/StringId.h"
#include "tools/support/FakeContainer.h"

namespace {

using namespace lumora;

// holderEvery > 0: every holderEvery-th sibling is an h2 that resets the
// counter the paragraphs after it read; 0: the counter lives on the body.
std::string CountersPage(int siblings, int holderEvery) {
  std::string html =
      "<!DOCTYPE html><html><head><style>\n"
      "body { counter-reset: n } p { counter-increment: n }\n"
      "h2 { counter-reset: sub } p::before { content: counters(n, \".\") \" \" "
      "counters(sub, \"-\") }\n"
      "</style></head><body>\n";
  for (int i = 0; i < siblings; ++i)
    html += holderEvery > 0 && i % holderEvery == 0 ? "<h2>h</h2>\n" : "<p>p</p>\n";
  return html + "</body></html>\n";
}

void RestyleCounters(benchmark::State& state, int holderEvery) {
  const int siblings = static_cast<int>(state.range(0));
  lumora::testing::TFakeContainer container;
  container.Log.Recording = false;
  auto document =
      TLumoraDocument::CreateFromString(CountersPage(siblings, holderEvery), &container, "", "");
  for (auto _ : state) document->Restyle();
  state.SetComplexityN(siblings);
  state.SetItemsProcessed(state.iterations() * siblings);
}

void AskCounters(benchmark::State& state, int holderEvery) {
  const int siblings = static_cast<int>(state.range(0));
  lumora::testing::TFakeContainer container;
  container.Log.Recording = false;
  auto document =
      TLumoraDocument::CreateFromString(CountersPage(siblings, holderEvery), &container, "", "");
  std::vector<TLumoraElement*> paragraphs;
  for (TLumoraElement* element : document->GetElements())
    if (element->GetTag() == StrToStringId("p")) paragraphs.push_back(element);
  const std::vector<std::string> arguments = {holderEvery > 0 ? "sub" : "n", "\".\""};
  for (auto _ : state) {
    // A paragraph holds no counter: clearing it only makes its parent forget
    // what it remembered of its children, as a restyle does.
    paragraphs.back()->ClearCounters();
    size_t length = 0;
    for (TLumoraElement* paragraph : paragraphs)
      length += paragraph->GetCountersText(arguments).size();
    benchmark::DoNotOptimize(length);
  }
  state.SetComplexityN(siblings);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(paragraphs.size()));
}

void BM_CountersCallsOverSiblings(benchmark::State& state) { AskCounters(state, 0); }
BENCHMARK(BM_CountersCallsOverSiblings)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_CountersCallsFromSiblingHolders(benchmark::State& state) { AskCounters(state, 50); }
BENCHMARK(BM_CountersCallsFromSiblingHolders)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_CountersOverSiblings(benchmark::State& state) { RestyleCounters(state, 0); }
BENCHMARK(BM_CountersOverSiblings)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_CountersFromSiblingHolders(benchmark::State& state) { RestyleCounters(state, 50); }
BENCHMARK(BM_CountersFromSiblingHolders)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
