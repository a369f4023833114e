// The editor's bulk actions: case changes, removing spaces, names from
// values, inverting, deleting, a new list from the selection, save as and
// copying the colour.

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>

#include "colour/ColorListFiles.h"
#include "colour/DialogMemory.h"
#include "colour/NotationFormatter.h"
#include "colour/Notations.h"
#include "list_editor/EditListForm.h"
#include "list_editor/EditorDialogs.h"
#include "list_editor/EditorListModel.h"
#include "list_editor/EditorListView.h"
#include "main_window/ListSaving.h"
#include "main_window/MainForm.h"
#include "main_window/MainGlobals.h"
#include "main_window/SettingsLocation.h"
#include "platform/FileDialog.h"

namespace tintwell {

namespace {

QString ListFilter() {
  return QString::fromUtf8(kColorListFilter.data(),
                           static_cast<qsizetype>(kColorListFilter.size()));
}

// Cuts bytes 0 to 32 from both ends and leaves those inside alone, so a tab, "12, 34" and a line
// feed give "12, 34". The casts matter: where char is signed, bytes of 128 and up, as in UTF-8
// letters, would be negative and get trimmed too. Text of blanks alone ends with begin equal to
// end and gives an empty string.
std::string TrimBelow33(const std::string& text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) < 33) ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) < 33) --end;
  return text.substr(begin, end - begin);
}

}  // namespace

// --- Names ---

void TEditListForm::BtnCapitalizeColorsClick() {
  // The document changes first, since the calls below show its new state; the other name actions
  // keep this order.
  Document.ChangeNames(TNameChange::Capitalize);
  ShowCountAndUndoState();
  ListChangedInPlace();
  // Set without comparing old and new names, so a run that alters nothing still marks the list as
  // changed.
  SetChanged(true);
}

void TEditListForm::BtnUPPERCaseColorsClick() {
  Document.ChangeNames(TNameChange::UpperCase);
  ShowCountAndUndoState();
  ListChangedInPlace();
  SetChanged(true);
}

void TEditListForm::BtnLowerCaseColorsClick() {
  Document.ChangeNames(TNameChange::LowerCase);
  ShowCountAndUndoState();
  ListChangedInPlace();
  SetChanged(true);
}

void TEditListForm::BtnRemoveSpacesClick() {
  Document.ChangeNames(TNameChange::RemoveSpaces);
  ShowCountAndUndoState();
  ListChangedInPlace();
  SetChanged(true);
}

void TEditListForm::BtnReplNamesValuesClick() {
  const int notation = mainForm_.CopyAs->currentIndex();
  const std::string separator = SystemDecimalSeparator();
  // Each name is built from its colour in the notation chosen in the main window, not in the
  // editor. The function refers to the local separator, so it must not be kept beyond this call.
  Document.ReplaceNamesWithValues([notation, &separator](TColor color) {
    return ColorToNotationText(color, notation, false, separator);
  });
  ShowCountAndUndoState();
  ListChangedInPlace();
  SetChanged(true);
}

// --- Colours and entries ---

void TEditListForm::InvertColors() {
  const std::vector<int> rows = ListView->SelectedRows();
  if (rows.empty()) {
    Inform("Select one or more Colors to convert");
    return;
  }
  // The rows were read into a vector beforehand, so clearing the selection below cannot affect
  // which colours are inverted.
  Document.InvertRows(std::vector<std::int32_t>(rows.begin(), rows.end()));
  ListView->clearSelection();
  ShowCountAndUndoState();
  ListChangedInPlace();
  SetChanged(true);
}

void TEditListForm::BtnDelItemsClick() {
  const std::vector<int> rows = ListView->SelectedRows();
  if (rows.empty()) {
    Inform("Select one or more Colors to remove");
    return;
  }
  // At least one entry has to stay, so a list with a single colour cannot lose it here either. The
  // code after the deletion relies on this to have a row to select.
  if (static_cast<int>(rows.size()) == Document.EditorWorkList.Count()) {
    Inform("You cannot remove all Colors");
    ListView->clearSelection();
    ListView->SelectOnly(0);
    ListView->scrollTo(ListModel->index(0, 0));
    return;
  }
  const auto answer =
      Ask("Are you sure you want to delete " + QString::number(rows.size()) + " item(s)?");
  if (answer == QMessageBox::Yes) {
    Document.DeleteRows(std::vector<std::int32_t>(rows.begin(), rows.end()));
    ShowCountAndUndoState();
    ResetListView();
    // The fields go on to the entry now at the first deleted place, so an
    // edit there never lands on whichever entry moved up into the old index.
    const int next = std::min(rows.front(), Document.EditorWorkList.Count() - 1);
    // With rows 8 and 9 deleted from ten entries, eight remain and min(8, 7) selects row 7, the
    // new last one. With row 2 deleted, row 2 is selected again and now holds the following entry.
    ListView->SelectOnly(next);
    ListViewClick();
    SetChanged(true);
  }
  ShowCountCaption();
}

void TEditListForm::btnNewColorListClick() {
  const std::vector<int> rows = ListView->SelectedRows();
  if (rows.empty()) {
    Inform("Select one or more Colors to add to new Color List");
    return;
  }
  SD->InitialDir = QString::fromStdString(ConfigDir);
  RecallDialog(*SD, {nullptr, "FfIss", "FNIss"});
  SD->Filter = ListFilter();
  SD->Title = "Create new Color List";
  SD->DefaultExt.clear();
  if (!SD->Execute()) {
    ListView->viewport()->update();
    return;
  }
  const std::string fileName = SD->FileName.toStdString();
  if (RefuseListExtension(fileName)) return;
  // Stored only once the name has passed the extension check; a cancelled or refused choice leaves
  // the remembered values as they were.
  WriteDialogFilterIndex(SD->FilterIndex, "FfIss", IniFileName);
  WriteDialogFileName(fileName, "FNIss", IniFileName);
  StringList lines;
  // Taken from the working copy, so edits not yet saved to the active list go into the new file.
  for (const int row : rows) lines.Add(Document.EditorWorkList[row]);
  // The new file first: the working copy changes only once it holds the lines.
  if (!SaveListReported(lines, fileName)) return;
  // If loading fails, the new file stays on disk and the editor keeps showing its present working
  // copy.
  if (!mainForm_.LoadColorList(fileName)) return;
  // The new list is the active one: its own reference copy and history.
  ShowActiveListAfresh();
  ShowCaption();
}

void TEditListForm::btnSaveAsClick() {
  // After a failed read the copy holds no list: it is never written over a file.
  if (!Document.HasFile()) return;
  SD->InitialDir = QString::fromStdString(ConfigDir);
  SD->Filter = ListFilter();
  SD->FilterIndex = ReadDialogFilterIndex("FfIst", IniFileName);
  SD->Title = "Save Color List as";
  SD->FileName = QString::fromStdString(FileNameOnly(CurrentListFile));
  SD->DefaultExt.clear();
  if (!SD->Execute()) return;
  // Stored before the extension check, so the chosen filter is remembered even when the name is
  // then refused.
  WriteDialogFilterIndex(SD->FilterIndex, "FfIst", IniFileName);
  const std::string fileName = SD->FileName.toStdString();
  if (RefuseListExtension(fileName)) return;
  if (!SaveListReported(Document.EditorWorkList, fileName)) return;
  if (!mainForm_.LoadColorList(fileName)) return;
  // Unlike the new list above, the working copy is not read again, as it was just written to this
  // file. It is tied to the new path only after both saving and loading succeeded; an earlier
  // return leaves it with its former file.
  Document.MoveToFile(fileName);
  Document.NoteActiveList(CurrentListFile);
  ShowCaption();
  // The saved lines become the reference copy, the state that discarding later edits goes back to.
  Document.TakeAsReference();
}

void TEditListForm::MenuItem12Click() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (mainForm_.CopyAs->currentIndex() == ntRGBPercent) {
    clipboard->setText("nothing");
    return;
  }
  clipboard->setText(
      QString::fromStdString(TrimBelow33(mainForm_.ColorToNotationText(CopyColor(), false))));
}

}  // namespace tintwell
