// The "Import Color Lists" page: hexadecimal text lists, GIMP palettes and
// CSS ":root" blocks become colour-list lines in one result list, which the
// user saves as a new colour list.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

#include "colour/CssRootBlocks.h"
#include "colour/DialogMemory.h"
#include "colour/GimpPalette.h"
#include "colour/HexListImport.h"
#include "list_editor/EditListForm.h"
#include "list_editor/EditorListModel.h"
#include "main_window/ListSaving.h"
#include "main_window/MainForm.h"
#include "main_window/MainGlobals.h"
#include "platform/FileDialog.h"

namespace tintwell {

namespace {

// The filter SD starts with; the result saves show it.
constexpr char kImportSaveFilter[] =
    "GIMP Palette File|*.gpl|Tintwell Color List|*.kll|Text File|*.txt|All Files|*.*";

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
  OD->FilterIndex = ReadDialogFilterIndex("FIHexF", IniFileName);
  OD->FileName = QString::fromStdString(ReadDialogFileName("FNHexF", IniFileName));
  OD->InitialDir = QString::fromStdString(ReadDialogFolder("LOPHexF", IniFileName));
  OD->Filter = "HEX File|*.txt|All Files|*.*";
  OD->Title = "Open a hexadecimal File";
  if (!OD->Execute()) return;
  const std::string fileName = OD->FileName.toStdString();
  if (!LoadImportFile(fileName)) return;
  WriteDialogFilterIndex(OD->FilterIndex, "FIHexF", IniFileName);
  WriteDialogFileName(fileName, "FNHexF", IniFileName);
  WriteDialogFolder(fileName, "LOPHexF", IniFileName);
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
  OD->FilterIndex = ReadDialogFilterIndex("FIgim", IniFileName);
  OD->FileName = QString::fromStdString(ReadDialogFileName("FNgim", IniFileName));
  OD->DefaultExt = "gpl";
  OD->Filter = "GIMP Palette|*.gpl|All Files|*.*";
  OD->Title = "Open GIMP Palette";
  OD->InitialDir = QString::fromStdString(ReadDialogFolder("LOPgim", IniFileName));
  if (!OD->Execute()) return;
  const std::string fileName = OD->FileName.toStdString();
  if (!LoadImportFile(fileName)) return;
  if (!StartsWithGimpHeader(ImportSourceLines)) {
    Inform(DecodeListText(kGimpOpenHeaderMessage));
    WriteDialogFolder(fileName, "LOPgim", IniFileName);
    Label7->clear();
    return;
  }
  ShowImportSource(fileName);
  WriteDialogFilterIndex(OD->FilterIndex, "FIgim", IniFileName);
  WriteDialogFileName(fileName, "FNgim", IniFileName);
  WriteDialogFolder(fileName, "LOPgim", IniFileName);
  TGimpImport import = ImportGimpLines(ImportSourceLines);
  ImportResultList = std::move(import.Result);
  ImportModel->Reset();
  if (import.Outcome == TGimpImportOutcome::BadHeader)
    ShowError(std::string(kGimpInvalidPaletteMessage));
  else if (import.Outcome == TGimpImportOutcome::Imported)
    ShowImportResults();
}

void TEditListForm::btnImportOKlchClick() {
  OD->FilterIndex = ReadDialogFilterIndex("FIokl", IniFileName);
  OD->FileName = QString::fromStdString(ReadDialogFileName("FNokl", IniFileName));
  OD->DefaultExt = "css";
  OD->Filter = "OKlch root Files|*.css|Text File|*.txt|All Files|*.*";
  OD->Title = "Open OKLCH root files";
  OD->InitialDir = QString::fromStdString(ReadDialogFolder("LOPokl", IniFileName));
  if (!OD->Execute()) return;
  const std::string fileName = OD->FileName.toStdString();
  if (!LoadImportFile(fileName)) return;
  ShowImportSource(fileName);
  WriteDialogFilterIndex(OD->FilterIndex, "FIokl", IniFileName);
  WriteDialogFileName(fileName, "FNokl", IniFileName);
  WriteDialogFolder(fileName, "LOPokl", IniFileName);
  ImportResultList = ImportCssRoot(ImportSourceLines);
  ShowImportResults();
}

// --- Saving the result ---

std::string TEditListForm::SaveImportResult() {
  SD->InitialDir = QString::fromStdString(ConfigDir);
  SD->Filter = kImportSaveFilter;
  SD->FilterIndex = ReadDialogFilterIndex("FISHexF", IniFileName);
  SD->FileName = QString::fromStdString(ReadDialogFileName("FNSHexF", IniFileName));
  SD->Title = "Save New List";
  SD->DefaultExt.clear();
  if (!SD->Execute()) return {};
  const std::string fileName = SD->FileName.toStdString();
  // The file is a colour list like any other, which "Save and Open" makes active.
  if (RefuseListExtension(fileName)) return {};
  WriteDialogFilterIndex(SD->FilterIndex, "FISHexF", IniFileName);
  WriteDialogFileName(fileName, "FNSHexF", IniFileName);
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
  mainForm_.ReloadListEditor();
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
