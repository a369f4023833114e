// Opening the named-colour drop-down with a list that holds one hostile line
// of 1, 4 or 15 MB beside the 191 ordinary ones: filling the box, sizing it
// and showing and hiding its list. Every figure should stay far below a
// second (run with QT_QPA_PLATFORM=offscreen or under xvfb-run).

#include <benchmark/benchmark.h>

#include <QAbstractItemView>
#include <QWidget>
#include <string>

#include "bench/BenchApplication.h"
#include "colour/StringList.h"
#include "platform/vrlColorComboBoxEX.h"

namespace {

using namespace tintwell;
using tintwell::bench::EnsureApplication;

StringList ListWithHugeLine(std::int64_t lineBytes) {
  StringList lines;
  for (int i = 0; i < 191; ++i) lines.Add("Colour " + std::to_string(i) + "," + "12 34 56");
  lines.Insert(100, std::string(static_cast<std::size_t>(lineBytes), 'n') + ",1 2 3");
  return lines;
}

void BM_FillColorBox(benchmark::State& state) {
  EnsureApplication();
  const StringList lines = ListWithHugeLine(state.range(0));
  TVRLColorComboBoxEX combo;
  for (auto _ : state) {
    combo.SetColorList(lines);
    benchmark::DoNotOptimize(combo.count());
  }
}
BENCHMARK(BM_FillColorBox)
    ->Arg(1 << 20)
    ->Arg(4 << 20)
    ->Arg(15 << 20)
    ->Unit(benchmark::kMillisecond);

// A fresh box each round: the first show and the first drop-down are where
// the sizes of all items are taken.
void BM_OpenDropDown(benchmark::State& state) {
  EnsureApplication();
  const StringList lines = ListWithHugeLine(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    QWidget window;
    auto* combo = new TVRLColorComboBoxEX(&window);
    combo->SetColorList(lines);
    combo->setCurrentIndex(100);
    state.ResumeTiming();
    window.show();
    combo->showPopup();
    QApplication::processEvents();
    benchmark::DoNotOptimize(combo->view()->sizeHint());
    combo->hidePopup();
  }
}
BENCHMARK(BM_OpenDropDown)
    ->Arg(1 << 20)
    ->Arg(4 << 20)
    ->Arg(15 << 20)
    ->Unit(benchmark::kMillisecond);

}  // namespace
