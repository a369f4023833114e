// The colour-list editor on a list of 100,000 lines: reading it into the
// working copy and its model with the rows a view shows first, and one
// Capitalize over every name (a whole-list undo record included).

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <string>

#include "list_editor/EditorDocument.h"
#include "list_editor/EditorListModel.h"

namespace {

using namespace tintwell;

constexpr int kLines = 100000;
// Two columns for each of these rows makes 80 data calls a round, against 200,000 cells in the
// full list.
constexpr int kVisibleRows = 40;

std::string ListText() {
  std::string text;
  for (int i = 0; i < kLines; ++i) {
    text += "colour NUMBER " + std::to_string(i) + " dark \xC3\xA9l\xC3\xA9phant," +
            std::to_string(i % 256) + " " + std::to_string((i / 256) % 256) + " " +
            std::to_string((i * 7) % 256) + "\r\n";
  }
  return text;
}

void BM_LoadListIntoModel(benchmark::State& state) {
  QTemporaryDir dir;
  const std::string path = dir.path().toStdString() + "/big.kll";
  // Written once, outside the timed loop, so the figure holds the reading of the file but not its
  // making.
  WriteFileAtomic(path, ListText());
  for (auto _ : state) {
    TEditorDocument document;
    document.ReadWorkList(path);
    document.StartAfresh();
    TEditorListModel model(document.EditorWorkList, "Color Name", "Color Value");
    model.Reset();
    for (int row = 0; row < kVisibleRows; ++row)
      for (int column = 0; column < 2; ++column)
        benchmark::DoNotOptimize(model.data(model.index(row, column), Qt::DisplayRole));
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_LoadListIntoModel)->Unit(benchmark::kMillisecond);

void BM_CapitalizeAllNames(benchmark::State& state) {
  TEditorDocument document;
  document.EditorWorkList.SetText(ListText());
  document.StartAfresh();
  // The command changes the working copy itself, so each round needs the untouched names back;
  // otherwise later rounds would capitalize names already done. Clearing the undo records keeps
  // them from piling up over the rounds, and both steps run with the clock stopped.
  const StringList original = document.EditorWorkList;
  for (auto _ : state) {
    document.ChangeNames(TNameChange::Capitalize);
    state.PauseTiming();
    document.EditorWorkList = original;
    document.slUndoRedoVM.Clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_CapitalizeAllNames)->Unit(benchmark::kMillisecond);

}  // namespace
