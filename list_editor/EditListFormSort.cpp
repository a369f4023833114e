// Sorting the working copy by a click on a column header: by name, or by the
// colour key that cbHowToSort selects. Each sort is one undo step.

#include <QComboBox>

#include "colour/ListSorting.h"
#include "list_editor/EditListForm.h"
#include "list_editor/EditorListModel.h"
#include "list_editor/EditorListView.h"
#include "main_window/MainGlobals.h"
#include "platform/Prompter.h"

namespace tintwell {

namespace {

// The indicator shows the direction of the sort just done: the flag is
// already reversed for the next one.
Qt::SortOrder IndicatorAfterSort(bool nextAscending) {
  return nextAscending ? Qt::DescendingOrder : Qt::AscendingOrder;
}

}  // namespace

void TEditListForm::ListViewColumnClick(int column) {
  if (column != TEditorListModel::NameColumn && column != TEditorListModel::ValueColumn) return;
  // Recorded even when the sort changes nothing, so one undo always takes
  // back exactly one click.
  Document.RecordSnapshot();
  ShowCountAndUndoState();
  StringList& work = Document.EditorWorkList;
  TListSortResult result;
  if (column == TEditorListModel::NameColumn) {
    result = SortByName(work, work, lSortNameAZ);
    ListModel->SetSortIndicator(column, IndicatorAfterSort(lSortNameAZ));
  } else {
    result = SortByColorKey(work, work, cbHowToSort->currentIndex(), lSortColorLD);
    if (result.Result == TColorSortResult::Sorted ||
        result.Result == TColorSortResult::MalformedLine)
      ListModel->SetSortIndicator(column, IndicatorAfterSort(lSortColorLD));
  }
  // The fields go on showing whatever entry now stands at their index, so
  // an edit in them never lands on another line than the one shown.
  ResetListView();
  SetChanged(true);
  if (result.Result == TColorSortResult::MalformedLine) ShowError(result.Error);
}

void TEditListForm::ShowError(const std::string& message) {
  ThePrompter().Message("Tintwell", QString::fromUtf8(message), QMessageBox::Critical,
                        QMessageBox::Ok, QMessageBox::NoButton, this);
}

}  // namespace tintwell
