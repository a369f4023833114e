// The string-id table: heap per new word at the peak, and the time to intern
// new words and to look up known ones, for short words ("k123", as a huge
// sheet's class names) and long ones, at 10k, 300k and 3M words.
//
// The first pass is measured on the process-wide table as the process
// starts, so each size's first-pass figures hold only in a process of its
// own (--benchmark_filter with one size).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "HeapCounter.h"
#include "render/foundation/StringId.h"

namespace {

using namespace lumora;

std::vector<std::string> MakeWords(size_t count, bool isLong) {
  std::vector<std::string> words;
  words.reserve(count);
  for (size_t i = 0; i < count; ++i)
    words.push_back((isLong ? "Product-Card-Title-" : "k") + std::to_string(i));
  return words;
}

void Intern(const std::vector<std::string>& words) {
  for (const std::string& word : words) benchmark::DoNotOptimize(StrToStringId(word));
}

struct FirstPass {
  double PeakBytesPerWord = 0;
  double NsPerWord = 0;
};

// Interns the words into a table that knows only its built-in words. The
// library calls a benchmark several times over; only the first call of a
// process finds the table so, and its figures serve the later calls.
FirstPass MeasureFirstPass(const std::vector<std::string>& words) {
  static FirstPass first;
  static bool measured = false;
  if (measured) return first;
  measured = true;
  TLumoraStringIdScope scope;
  const size_t before = bench_heap::gLive.load();
  bench_heap::StartPeak();
  const auto start = std::chrono::steady_clock::now();
  Intern(words);
  const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
  const auto count = static_cast<double>(words.size());
  first.PeakBytesPerWord = static_cast<double>(bench_heap::gPeak.load() - before) / count;
  first.NsPerWord = took.count() / count;
  return first;
}

// Later passes intern the words again after the scope that held them freed
// them, into a table already grown.
void BM_NewWords(benchmark::State& state) {
  const std::vector<std::string> words =
      MakeWords(static_cast<size_t>(state.range(0)), state.range(1) != 0);
  const double count = static_cast<double>(words.size());
  const FirstPass first = MeasureFirstPass(words);
  state.counters["peak_bytes_per_word"] = first.PeakBytesPerWord;
  state.counters["first_pass_ns_per_word"] = first.NsPerWord;
  for (auto _ : state) {
    auto scope = std::make_unique<TLumoraStringIdScope>();
    Intern(words);
    state.PauseTiming();
    scope.reset();
    state.ResumeTiming();
  }
  state.counters["ns_per_word"] = benchmark::Counter(
      count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Looks up words the table holds, in the order they came.
void BM_FindWords(benchmark::State& state) {
  const std::vector<std::string> words =
      MakeWords(static_cast<size_t>(state.range(0)), state.range(1) != 0);
  TLumoraStringIdScope scope;
  Intern(words);
  for (auto _ : state)
    for (const std::string& word : words) benchmark::DoNotOptimize(FindStringId(word));
  state.counters["ns_per_word"] = benchmark::Counter(
      static_cast<double>(words.size()),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Sizes(benchmark::internal::Benchmark* bench) {
  bench->ArgNames({"words", "long"});
  for (int64_t isLong : {0, 1})
    for (int64_t count : {10'000, 300'000, 3'000'000}) bench->Args({count, isLong});
  bench->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_NewWords)->Apply(Sizes);
BENCHMARK(BM_FindWords)->Apply(Sizes);

}  // namespace
