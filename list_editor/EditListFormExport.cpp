// The "Create Other Lists" page: a CSS ":root" block and a GIMP palette
// written from the active list or the stack, shown for editing and saved.

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QSpinBox>

#include "colour/CssRootBlocks.h"
#include "colour/DialogMemory.h"
#include "colour/GimpPalette.h"
#include "list_editor/EditListForm.h"
#include "main_window/MainForm.h"
#include "main_window/MainGlobals.h"
#include "platform/FileDialog.h"
#include "platform/Prompter.h"

namespace tintwell {

namespace {

void ShowLines(QPlainTextEdit& memo, const StringList& lines) {
  QString text;
  for (int i = 0; i < lines.Count(); ++i) {
    if (i > 0) text += u'\n';
    text += DecodeListText(lines[i]);
  }
  memo.setPlainText(text);
}

std::string FirstLine(const QPlainTextEdit& memo) {
  return memo.toPlainText().section(u'\n', 0, 0).toStdString();
}

// Sets up SD for one of the page's saves from what the dialog remembers.
void PrepareSave(TFileDialog& dialog, const char* folderKey, const char* filterKey,
                 const char* fileKey, const QString& filter, const QString& title) {
  dialog.InitialDir = QString::fromStdString(ReadDialogFolder(folderKey, IniFileName));
  dialog.Filter = filter;
  dialog.FilterIndex = ReadDialogFilterIndex(filterKey, IniFileName);
  dialog.FileName = QString::fromStdString(ReadDialogFileName(fileKey, IniFileName));
  dialog.Title = title;
  dialog.DefaultExt.clear();
}

void RememberSave(const TFileDialog& dialog, const std::string& fileName, const char* folderKey,
                  const char* filterKey, const char* fileKey) {
  WriteDialogFolder(fileName, folderKey, IniFileName);
  WriteDialogFilterIndex(dialog.FilterIndex, filterKey, IniFileName);
  WriteDialogFileName(fileName, fileKey, IniFileName);
}

}  // namespace

TExportSource TEditListForm::ExportSource() const {
  return MakeExportSource(cbCreateFrom->currentIndex(), mainForm_.ActiveLines(), CurrentListFile,
                          mainForm_.StackColorsText());
}

std::string TEditListForm::SaveMemoText(const QPlainTextEdit& memo) {
  if (!SD->Execute()) return {};
  const std::string fileName = SD->FileName.toStdString();
  StringList lines;
  lines.SetText(memo.toPlainText().toStdString());
  if (!lines.SaveToFile(fileName)) {
    ThePrompter().Message("Tintwell",
                          "The file could not be saved:\r\n" + QString::fromStdString(fileName),
                          QMessageBox::Critical, QMessageBox::Ok);
    return {};
  }
  return fileName;
}

// --- CSS ":root" ---

void TEditListForm::btnCreateCSSRootClick() {
  TCssRootOptions options;
  options.Notation = CopyAsCLE->currentIndex();
  options.ShowPercent = cbShowPerc->isChecked();
  options.ShowAlpha = cbShowAlpha->isChecked();
  options.AlphaPercent = mainForm_.spAlpha->value();
  const TListExport css =
      CreateCssRoot(ExportSource(), options, [this](TColor color, bool withPercentSigns) {
        return mainForm_.ColorToNotationText(color, withPercentSigns);
      });
  ShowLines(*CSSMemo, css.Lines);
  if (!css.Error.empty()) ShowError(css.Error);
}

void TEditListForm::btnSaveCSSRootClick() {
  if (!IsCssRootText(FirstLine(*CSSMemo))) {
    Inform(DecodeListText(kCssRootSaveMessage));
    return;
  }
  PrepareSave(*SD, "LOPCSSa", "FICSSa", "FNCSSa", "CSS Files|*.css|HTML Files|*.html|All Files|*.*",
              "Save CSS Root File");
  const std::string fileName = SaveMemoText(*CSSMemo);
  if (!fileName.empty()) RememberSave(*SD, fileName, "LOPCSSa", "FICSSa", "FNCSSa");
}

void TEditListForm::btnClearCSSClick() { CSSMemo->clear(); }

// --- GIMP palettes ---

void TEditListForm::btnCreateGIMPPaletteClick() {
  const TListExport palette = CreateGimpPalette(ExportSource());
  ShowLines(*GIMPMemo, palette.Lines);
  if (!palette.Error.empty()) ShowError(palette.Error);
}

void TEditListForm::btnSaveGIMPClick() {
  if (!IsGimpPaletteText(FirstLine(*GIMPMemo))) {
    Inform(DecodeListText(kGimpSaveHeaderMessage));
    return;
  }
  PrepareSave(*SD, "LOPGMP", "FIGMP", "FNGMP", "GIMP Palette Files|*.gpl|All Files|*.*",
              "Save GIMP Palette File");
  const std::string fileName = SaveMemoText(*GIMPMemo);
  if (!fileName.empty()) RememberSave(*SD, fileName, "LOPGMP", "FIGMP", "FNGMP");
}

void TEditListForm::btnClearGIMPClick() { GIMPMemo->clear(); }

}  // namespace tintwell
