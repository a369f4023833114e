// The "Duplicate Colors" page: the search from the "Edit Colors" page, the
// list of duplicates the user prunes, reorders and saves, and the deletion
// of the listed lines from the working copy.

#include <QLabel>
#include <QTabWidget>

#include "colour/ColorListFiles.h"
#include "list_editor/EditListForm.h"
#include "list_editor/EditorListModel.h"
#include "list_editor/EditorListView.h"
#include "list_editor/fButton.h"
#include "main_window/ListSaving.h"
#include "main_window/MainForm.h"
#include "main_window/MainGlobals.h"
#include "main_window/SettingsLocation.h"
#include "platform/FileDialog.h"

namespace tintwell {

namespace {

constexpr TDialogKeys kDuplicateListKeys{nullptr, "FIss", "FnnIss"};

}  // namespace

void TEditListForm::ShowDuplicates() {
  EditorDuplicateList = Duplicates.Lines();
  EditorDuplicatePositions.clear();
  for (const TDuplicateEntry& entry : Duplicates.Entries())
    EditorDuplicatePositions.push_back(entry.Position);
  DuplicateModel->Reset();
}

void TEditListForm::ClearDuplicates() {
  Duplicates.Clear();
  ShowDuplicates();
}

// --- The search ---

void TEditListForm::btnDuplicateColorsClick() {
  btnDeleteDupColors->setEnabled(false);
  TDuplicateSearch search = SearchDuplicates(Document.EditorWorkList, SearchDuplicatesIndex());
  Duplicates = std::move(search.Duplicates);
  ShowDuplicates();
  lbFileName1->setText(DecodeListText(search.StatusText));
  if (!Duplicates.Empty()) {
    PageControl1->setCurrentWidget(tabDuplicateColors);
    BCLabel2->setText(DecodeListText(search.TitleText));
    btnDeleteDupColors->setEnabled(true);
  }
  if (!search.Error.empty()) ShowError(search.Error);
}

// --- Pruning and reordering the duplicate list ---

void TEditListForm::BtnDelItems1Click() {
  const std::vector<int> rows = ListviewDubbel->SelectedRows();
  const int selected = static_cast<int>(rows.size());
  switch (CheckDuplicateRemoval(selected, Duplicates.Count())) {
    case TDuplicateRemoval::NothingSelected:
      Inform(DecodeListText(kSelectColorsToRemoveMessage));
      return;
    case TDuplicateRemoval::AllSelected:
      Inform(DecodeListText(kCannotRemoveAllMessage));
      ListviewDubbel->clearSelection();
      ListviewDubbel->SelectOnly(0);
      ListviewDubbel->scrollTo(DuplicateModel->index(0, 0));
      return;
    case TDuplicateRemoval::Ask:
      break;
  }
  if (Ask(DecodeListText(RemoveDuplicatesQuestion(selected))) != QMessageBox::Yes) return;
  Duplicates.Remove(rows);
  ShowDuplicates();
}

void TEditListForm::ListviewDubbelKeyUp(int key, Qt::KeyboardModifiers modifiers) {
  if (key == Qt::Key_A && (modifiers & Qt::ControlModifier)) ListviewDubbel->selectAll();
}

void TEditListForm::ListviewDubbelMouseDown(Qt::MouseButton button, const QPoint& at) {
  duplicateDrag_.Press(*ListviewDubbel, button, at);
}

bool TEditListForm::ListviewDubbelMouseMove(Qt::MouseButtons buttons, const QPoint& at) {
  return duplicateDrag_.Move(*ListviewDubbel, buttons, at);
}

void TEditListForm::ListviewDubbelDragDrop(const QPoint& at) {
  const int target = ListviewDubbel->rowAt(at.y());
  if (!Duplicates.Move(duplicateDrag_.Source(), target)) return;
  ListviewDubbel->clearSelection();
  ShowDuplicates();
}

// --- Saving the duplicate list ---

void TEditListForm::btnDuplicateColors1Click() {
  if (Duplicates.Empty()) return;
  SD->InitialDir = QString::fromStdString(ConfigDir);
  SD->Filter = DecodeListText(kColorListFilter);
  RecallDialog(*SD, kDuplicateListKeys);
  SD->Title = "Create Color List with duplicate Colors";
  SD->DefaultExt.clear();
  if (!SD->Execute()) return;
  const std::string fileName = SD->FileName.toStdString();
  if (RefuseListExtension(fileName)) return;
  RememberDialog(*SD, fileName, kDuplicateListKeys);
  SaveListReported(Duplicates.Lines(), fileName);
}

// --- Deleting the duplicates from the working copy ---

void TEditListForm::btnDeleteDupColorsClick() {
  // Without a list file there is nothing to delete from.
  if (Duplicates.Empty() || !Document.HasFile()) return;
  // The copy's own list, which is the active one unless edits were kept over a switch.
  const std::string listFile = Document.File();
  const std::string question = DeleteDuplicatesQuestion(Duplicates.Count(), FileNameOnly(listFile));
  if (Ask(DecodeListText(question)) != QMessageBox::Yes) return;
  // Only lines still where the search found them go; whatever moved since
  // stays in the list.
  TDuplicateDeletion deletion = DeleteDuplicateLines(Document.EditorWorkList, Duplicates);
  // The active list's file takes the result at once; a write that failed
  // changes nothing.
  if (!SaveListReported(deletion.Lines, listFile)) return;
  if (deletion.Deleted > 0) {
    Document.RecordSnapshot();
    Document.EditorWorkList = std::move(deletion.Lines);
  }
  // The file holds the copy now; undo goes back past it.
  Document.TakeAsReference();
  mainForm_.LoadColorList(listFile);
  Document.NoteActiveList(CurrentListFile);
  ResetListView();
  SetChanged(false);
  ShowCaption();
  ShowCountAndUndoState();
  ClearDuplicates();
  btnDeleteDupColors->setEnabled(false);
  lbFileName1->setText(DecodeListText(DuplicatesDeletedText(Duplicates.Count())));
}

}  // namespace tintwell
