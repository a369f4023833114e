// The "Import Color Lists" page: hexadecimal text lists, GIMP palettes and
// CSS ":root" blocks become colour-list lines in one result list, which the
// user saves as a new colour list.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

#include "colour/ColorListFiles.h"
#include "colour/CssRootBlocks.h"
#include "colour/GimpPalette.h"
#include "colour/HexListImport.h"
#include "list_editor/EditListForm.h"
#include "list_editor/EditorDialogs.h"
#include "list_editor/EditorListModel.h"
#include "main_window/ListSaving.h"
#include "main_window/MainForm.h"
#include "main_window/MainGlobals.h"
#include "platform/FileDialog.h"

namespace tintwell {

namespace {

constexpr TDialogKeys kHexSourceKeys{"LOPHexF", "FIHexF", "FNHexF"};
// One folder for each kind of file, shared with its export: an import starts
// where the last export of its kind went, and the reverse.
constexpr TDialogKeys kGimpSourceKeys{kGimpFolderKey, "FIgim", "FNgim"};
constexpr TDialogKeys kCssSourceKeys{kCssFolderKey, "FIokl", "FNokl"};
constexpr TDialogKeys kResultKeys{nullptr, "FISHexF", "FNSHexF"};

QString LinesText(const StringList& lines) {
  QString text;
  for (int i = 0; i < lines.Count(); ++i) {
    if (i > 0) text += u'\n';
    text += DecodeListText(lines[i]);
  }
  return text;
}

}  // namespace

// --- Sources ---

bool TEditListForm::LoadImportFile(const std::string& fileName) {
  StringList lines;
  if (!LoadImportSource(fileName, lines)) {
    Inform("Cannot open file \"" + QString::fromStdString(fileName) + "\".");
    return false;
  }
  ImportSourceLines = std::move(lines);
  return true;
}

void TEditListForm::ShowImportSource(const std::string& fileName) {
  HEXMemo->setPlainText(LinesText(ImportSourceLines));
  Edit2->setText(QString::fromStdString(fileName));
}

void TEditListForm::ShowImportResults() {
  ImportModel->Reset();
  RGBMemo->setPlainText(LinesText(ImportResultList));
  Label7->setText(DecodeListText(FoundColorsText(ImportResultList.Count())));
  Label7->show();
}

void TEditListForm::btnOpenFileClick() {
  RecallDialog(*OD, kHexSourceKeys);
  OD->Filter = "HEX File|*.txt|All Files|*.*";
  OD->Title = "Open a hexadecimal File";
  ProposeListName(*OD, CurrentListFile, true);
  if (!OD->Execute()) return;
  const std::string fileName = OD->FileName.toStdString();
  if (!LoadImportFile(fileName)) return;
  RememberDialog(*OD, fileName, kHexSourceKeys);
  ShowImportSource(fileName);
}

void TEditListForm::cbWordWrapChange() {
  HEXMemo->setLineWrapMode(cbWordWrap->isChecked() ? QPlainTextEdit::WidgetWidth
                                                   : QPlainTextEdit::NoWrap);
}

// --- Hexadecimal lists ---

void TEditListForm::btnConvertClick() { Convert(); }

void TEditListForm::btnSwapConvertClick() { SwapConvert(); }

void TEditListForm::Convert() {
  THexImport import =
      ConvertHexList(ImportSourceLines, SeparatorOfIndex(cbSeparator->currentIndex()));
  if (import.Outcome != THexImportOutcome::Converted) return;
  ImportResultList = std::move(import.Result);
  ShowImportResults();
}

void TEditListForm::SwapConvert() {
  THexImport import =
      SwapConvertHexList(ImportSourceLines, SeparatorOfIndex(cbSeparator->currentIndex()));
  switch (import.Outcome) {
    case THexImportOutcome::NothingDone:
      return;
    case THexImportOutcome::WrongSeparator:
      Inform(DecodeListText(kWrongSeparatorMessage));
      return;
    case THexImportOutcome::Converted:
      ImportResultList = std::move(import.Result);
      ShowImportResults();
      return;
  }
}

// --- GIMP palettes and CSS ":root" blocks ---

void TEditListForm::btnImportGimpClick() {
  RecallDialog(*OD, kGimpSourceKeys);
  OD->DefaultExt = "gpl";
  OD->Filter = "GIMP Palette|*.gpl|All Files|*.*";
  OD->Title = "Open GIMP Palette";
  ProposeListName(*OD, CurrentListFile, true);
  if (!OD->Execute()) return;
  const std::string fileName = OD->FileName.toStdString();
  if (!LoadImportFile(fileName)) return;
  if (!StartsWithGimpHeader(ImportSourceLines)) {
    Inform(DecodeListText(kGimpOpenHeaderMessage));
    RememberDialog(*OD, fileName, {kGimpSourceKeys.Folder});
    Label7->clear();
    return;
  }
  ShowImportSource(fileName);
  RememberDialog(*OD, fileName, kGimpSourceKeys);
  TGimpImport import = ImportGimpLines(ImportSourceLines);
  ImportResultList = std::move(import.Result);
  ImportModel->Reset();
  if (import.Outcome == TGimpImportOutcome::BadHeader)
    ShowError(std::string(kGimpInvalidPaletteMessage));
  else if (import.Outcome == TGimpImportOutcome::Imported)
    ShowImportResults();
}

void TEditListForm::btnImportOKlchClick() {
  RecallDialog(*OD, kCssSourceKeys);
  OD->DefaultExt = "css";
  // The import reads every colour notation, from a CSS or an HTML file.
  OD->Filter = "CSS and HTML Files|*.css;*.html;*.htm|Text Files|*.txt|All Files|*.*";
  OD->Title = "Import Colors from :root { } of a CSS or HTML File";
  ProposeListName(*OD, CurrentListFile, true);
  if (!OD->Execute()) return;
  const std::string fileName = OD->FileName.toStdString();
  if (!LoadImportFile(fileName)) return;
  ShowImportSource(fileName);
  RememberDialog(*OD, fileName, kCssSourceKeys);
  ImportResultList = ImportCssRoot(ImportSourceLines);
  ShowImportResults();
}

// --- Saving the result ---

std::string TEditListForm::SaveImportResult() {
  SD->InitialDir = QString::fromStdString(ConfigDir);
  // The result is written as a colour list, so the dialog offers that format.
  SD->Filter =
      QString::fromUtf8(kColorListFilter.data(), static_cast<qsizetype>(kColorListFilter.size()));
  RecallDialog(*SD, kResultKeys);
  if (SD->FilterIndex < 1) SD->FilterIndex = 1;
  SD->Title = "Save New List";
  SD->DefaultExt.clear();
  if (!SD->Execute()) return {};
  const std::string fileName = SD->FileName.toStdString();
  // The file is a colour list like any other, which "Save and Open" makes active.
  if (RefuseListExtension(fileName)) return {};
  RememberDialog(*SD, fileName, kResultKeys);
  if (!SaveListReported(ImportResultList, fileName)) return {};
  return fileName;
}

void TEditListForm::btnSaveNewListClick() { SaveImportResult(); }

void TEditListForm::btnSaveLoadNewListClick() {
  const std::string fileName = SaveImportResult();
  if (fileName.empty() || !mainForm_.LoadColorList(fileName)) return;
  // The history belonged to the list that was active before.
  Document.slUndoRedoVM.Clear();
  ShowCountAndUndoState();
  if (!EditorActive) return;
  PageControl1->setCurrentWidget(tabEditColors);
  ShowActiveListAfresh();
}

// --- Clearing ---

void TEditListForm::btnClear1Click() {
  HEXMemo->clear();
  Label7->clear();
  Edit2->clear();
}

void TEditListForm::btnClear2Click() {
  RGBMemo->clear();
  ImportResultList.Clear();
  ImportModel->Reset();
  Label7->clear();
}

}  // namespace tintwell
