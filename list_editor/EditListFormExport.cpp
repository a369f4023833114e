// The "Create Other Lists" page: a CSS ":root" block and a GIMP palette
// written from the active list or the stack, shown for editing and saved.

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QSpinBox>

#include "colour/CssRootBlocks.h"
#include "colour/GimpPalette.h"
#include "list_editor/EditListForm.h"
#include "list_editor/EditorDialogs.h"
#include "main_window/MainForm.h"
#include "main_window/MainGlobals.h"
#include "platform/FileDialog.h"
#include "platform/Prompter.h"

namespace tintwell {

namespace {

// Line breaks go between lines only: two lines give one break and no blank last line, and an empty
// list empties the memo.
void ShowLines(QPlainTextEdit& memo, const StringList& lines) {
  QString text;
  for (int i = 0; i < lines.Count(); ++i) {
    if (i > 0) text += u'\n';
    text += DecodeListText(lines[i]);
  }
  memo.setPlainText(text);
}

// Section 0 runs up to the first line break, so a memo holding "\n:root {" gives an empty string,
// not the second line.
std::string FirstLine(const QPlainTextEdit& memo) {
  return memo.toPlainText().section(u'\n', 0, 0).toStdString();
}

// The import page uses the same folder keys, but the filter and name keys here are the export's
// own.
constexpr TDialogKeys kCssKeys{kCssFolderKey, "FICSSa", "FNCSSa"};
constexpr TDialogKeys kGimpKeys{kGimpFolderKey, "FIGMP", "FNGMP"};

}  // namespace

// Read afresh at each create click, so a later change of source or list does not alter text
// already in a memo.
TExportSource TEditListForm::ExportSource() const {
  return MakeExportSource(cbCreateFrom->currentIndex(), mainForm_.ActiveLines(), CurrentListFile,
                          mainForm_.StackColorsText());
}

// Writes the memo as it stands, with the user's edits, not the lines the export produced.
void TEditListForm::SaveMemoText(const QPlainTextEdit& memo, const TDialogKeys& keys,
                                 const QString& filter, const QString& title) {
  RecallDialog(*SD, keys);
  // SD also serves the pages that save colour lists, so these properties are set again for each
  // save.
  SD->Filter = filter;
  SD->Title = title;
  SD->DefaultExt.clear();
  // The proposal derives from the active list's file, so it is made only when that list is the
  // chosen source.
  if (cbCreateFrom->currentIndex() == cfCurrentList) ProposeListName(*SD, CurrentListFile, false);
  if (!SD->Execute()) return;
  const std::string fileName = SD->FileName.toStdString();
  StringList lines;
  lines.SetText(memo.toPlainText().toStdString());
  if (!lines.SaveToFile(fileName)) {
    ThePrompter().Message("Tintwell",
                          "The file could not be saved:\r\n" + QString::fromStdString(fileName),
                          QMessageBox::Critical, QMessageBox::Ok, QMessageBox::NoButton, this);
    // Leaving here skips RememberDialog, so a failed write does not change the remembered folder
    // and name.
    return;
  }
  RememberDialog(*SD, fileName, keys);
}

// --- CSS ":root" ---

void TEditListForm::btnCreateCSSRootClick() {
  TCssRootOptions options;
  options.Notation = CopyAsCLE->currentIndex();
  options.ShowPercent = cbShowPerc->isChecked();
  options.ShowAlpha = cbShowAlpha->isChecked();
  // The alpha value comes from the main window; the other options come from this page.
  options.AlphaPercent = mainForm_.spAlpha->value();
  const TListExport css =
      CreateCssRoot(ExportSource(), options, [this](TColor color, bool withPercentSigns) {
        return mainForm_.ColorToNotationText(color, withPercentSigns);
      });
  // The memo is replaced even when an error follows, so it never keeps an earlier result behind
  // the message.
  ShowLines(*CSSMemo, css.Lines);
  if (!css.Error.empty()) ShowError(css.Error);
}

void TEditListForm::btnSaveCSSRootClick() {
  if (!IsCssRootText(FirstLine(*CSSMemo))) {
    Inform(DecodeListText(kCssRootSaveMessage));
    return;
  }
  SaveMemoText(*CSSMemo, kCssKeys, "CSS Files|*.css|HTML Files|*.html|All Files|*.*",
               "Save CSS Root File");
}

void TEditListForm::btnClearCSSClick() { CSSMemo->clear(); }

// --- GIMP palettes ---

void TEditListForm::btnCreateGIMPPaletteClick() {
  const TListExport palette = CreateGimpPalette(ExportSource());
  ShowLines(*GIMPMemo, palette.Lines);
  if (!palette.Error.empty()) ShowError(palette.Error);
}

void TEditListForm::btnSaveGIMPClick() {
  // The memo can be edited, so its header is checked at each save, before the dialog opens.
  if (!IsGimpPaletteText(FirstLine(*GIMPMemo))) {
    Inform(DecodeListText(kGimpSaveHeaderMessage));
    return;
  }
  SaveMemoText(*GIMPMemo, kGimpKeys, "GIMP Palette Files|*.gpl|All Files|*.*",
               "Save GIMP Palette File");
}

void TEditListForm::btnClearGIMPClick() { GIMPMemo->clear(); }

}  // namespace tintwell
