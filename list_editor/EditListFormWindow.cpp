// The editor window: creation, settings, showing, activation and closing,
// the bottom bar, the list undo history, page changes, drops and the font.

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <cmath>

#include "colour/ColorListFiles.h"
#include "colour/MyIniFiles.h"
#include "colour/Notations.h"
#include "colour/StringUtils.h"
#include "list_editor/EditListForm.h"
#include "list_editor/EditorListModel.h"
#include "list_editor/EditorListView.h"
#include "list_editor/OwnDialogScope.h"
#include "list_editor/fButton.h"
#include "main_window/ListSaving.h"
#include "main_window/MainForm.h"
#include "main_window/MainGlobals.h"
#include "main_window/WindowPlacement.h"
#include "platform/DroppedFiles.h"
#include "platform/Prompter.h"

namespace tintwell {

namespace {

constexpr char kWindowSection[] = "EdWindow";
constexpr char kOptions[] = "Options";
constexpr int kTabWidth = 180;
constexpr TColor kChangedColor = 255;
constexpr TColor kUnchangedColor = 65280;
constexpr char kNotAList[] = "Cannot open this file because it is not a Color List File.";
constexpr char kDiscardQuestion[] =
    "The active Color List has changed since the Editor read it.\r\n"
    "Discard the unsaved changes in the Editor and show the list as it is now?";
constexpr char kEndQuestion[] =
    "The Editor holds unsaved changes to %1.\r\nSave them before the program ends?";
constexpr char kEndUnsavableQuestion[] =
    "The Editor holds unsaved changes that belong to no Color List file.\r\n"
    "Discard them and end the program?";
constexpr char kCloseQuestion[] =
    "The Editor holds unsaved changes.\r\nDiscard them? (No keeps them for the next time.)";

QFont FontFromDescription(const TFontDescription& description) {
  QFont font(QString::fromStdString(description.Name));
  if (description.Height != 0)
    font.setPixelSize(std::abs(description.Height));
  else if (description.Size > 0)
    font.setPointSize(description.Size);
  font.setFixedPitch(description.Pitch == TFontPitch::fpFixed);
  font.setBold(description.Bold);
  font.setItalic(description.Italic);
  font.setUnderline(description.Underline);
  font.setStrikeOut(description.StrikeOut);
  return font;
}

TFontDescription DescriptionFromFont(const QFont& font, int pixelsPerInch) {
  TFontDescription description;
  description.Color = clDefault;
  description.Name = font.family().toStdString();
  description.PixelsPerInch = pixelsPerInch;
  const int pixels = font.pixelSize() > 0
                         ? font.pixelSize()
                         : static_cast<int>(std::nearbyint(font.pointSizeF() * pixelsPerInch / 72));
  description.Height = -pixels;
  description.Size = font.pointSize() > 0
                         ? font.pointSize()
                         : static_cast<int>(std::nearbyint(pixels * 72.0 / pixelsPerInch));
  description.Pitch = font.fixedPitch() ? TFontPitch::fpFixed : TFontPitch::fpDefault;
  description.Bold = font.bold();
  description.Italic = font.italic();
  description.Underline = font.underline();
  description.StrikeOut = font.strikeOut();
  return description;
}

void PaintPanel(QWidget* panel, TColor color) {
  std::uint8_t red = 0, green = 0, blue = 0;
  UnpackRGB(color, red, green, blue);
  QPalette colours = panel->palette();
  colours.setColor(QPalette::Window, QColor(red, green, blue));
  panel->setPalette(colours);
}

bool HasActiveList() { return !CurrentListFile.empty() && CurrentListFile != kNoColorList; }

QString PathText(const std::string& path) { return QString::fromUtf8(path); }

std::string AsciiLowerText(std::string text) { return AsciiLowerCase(text); }

}  // namespace

// --- Creation and settings ---

void TEditListForm::FormCreate() {
  // At least the width of the form's tabs; a longer caption widens its tab.
  // On the tab bar alone: under a style sheet, a control moved between the
  // pages' headers would lose the form's font.
  PageControl1->tabBar()->setStyleSheet(
      QString("QTabBar::tab { min-width: %1px; }").arg(kTabWidth));
  {
    TIniFile ini(IniFileName);
    const QPoint place(ini.ReadInteger(kWindowSection, "Left", 10),
                       ini.ReadInteger(kWindowSection, "Top", 10));
    if (ReachesAScreen(place, QSize(80, 20))) move(place);
    ListView->setColumnWidth(0, ini.ReadInteger(kWindowSection, "Col1", 280));
    ListView->setColumnWidth(1, ini.ReadInteger(kWindowSection, "Col2", 180));
    ListviewDubbel->setColumnWidth(0, ini.ReadInteger(kWindowSection, "Col1a", 280));
    ListviewDubbel->setColumnWidth(1, ini.ReadInteger(kWindowSection, "Col2a", 1180));
    ListView1->setColumnWidth(0, ini.ReadInteger(kWindowSection, "Col1b", 170));
    ListView1->setColumnWidth(1, ini.ReadInteger(kWindowSection, "Col2b", 308));
    SetSearchDuplicatesIndex(ini.ReadInteger(kOptions, "rgSearchDuplicates", 1));
    cbShowColorValues->setChecked(ini.ReadBool(kOptions, "cbShowRGB", false));
    lSortNameAZ = ini.ReadBool(kOptions, "lSortNameAZ", true);
    lSortColorLD = ini.ReadBool(kOptions, "lSortColorLD", true);
    RowSelect = ini.ReadBool(kOptions, "RowSelect", true);
    cbHowToSort->setCurrentIndex(ini.ReadInteger(kOptions, "Sorting", 0));
    TFontDescription font;
    TextToFont(ini.ReadString("Font", "FontLV", kDefaultListFontText), font);
    ApplyListFont(FontFromDescription(font));
    cbSeparator->setCurrentIndex(ini.ReadInteger(kOptions, "cbSeparator", 0));
    cbWordWrap->setChecked(ini.ReadBool(kOptions, "Wrap", false));
    cbShowPerc->setChecked(ini.ReadBool(kOptions, "Perc", true));
    cbShowAlpha->setChecked(ini.ReadBool(kOptions, "Alpha", false));
    cbCreateFrom->setCurrentIndex(ini.ReadInteger(kOptions, "cbCreateFrom", 0));
  }
  ListModel->SetShowValues(cbShowColorValues->isChecked());
  HEXMemo->setLineWrapMode(cbWordWrap->isChecked() ? QPlainTextEdit::WidgetWidth
                                                   : QPlainTextEdit::NoWrap);
  btnOpenFile->setToolTip(
      " Open and convert\r  Syntax File: <color Name>[separator]<#color code>  ");
  btnSwapConvert->setToolTip(
      " Open swap and convert\r  Syntax File: <#color Code>[separator]<color name>  ");
  btnConvert->setToolTip(" Syntax File: <#color Code>[separator]<color name>  ");
  SetChanged(false);
  ApplyRowSelectOption();
  PageControl1->setCurrentIndex(0);
  EditorSelectedIndex = -1;
  ShowCountAndUndoState();
}

void TEditListForm::ApplyListFont(const QFont& font) {
  ListView->setFont(font);
  ListView->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 6);
}

void TEditListForm::ApplyRowSelectOption() {
  ListView->ApplyRowSelect(RowSelect);
  ListviewDubbel->ApplyRowSelect(RowSelect);
}

void TEditListForm::FormDeactivate() {
  TIniFile ini(IniFileName);
  ini.WriteInteger(kWindowSection, "Top", y());
  ini.WriteInteger(kWindowSection, "Left", x());
  ini.WriteInteger(kWindowSection, "Col1", ListView->columnWidth(0));
  ini.WriteInteger(kWindowSection, "Col2", ListView->columnWidth(1));
  ini.WriteInteger(kWindowSection, "Col1a", ListviewDubbel->columnWidth(0));
  ini.WriteInteger(kWindowSection, "Col2a", ListviewDubbel->columnWidth(1));
  ini.WriteInteger(kWindowSection, "Col1b", ListView1->columnWidth(0));
  ini.WriteInteger(kWindowSection, "Col2b", ListView1->columnWidth(1));
  ini.WriteInteger(kOptions, "rgSearchDuplicates", SearchDuplicatesIndex());
  ini.WriteBool(kOptions, "cbShowRGB", cbShowColorValues->isChecked());
  ini.WriteBool(kOptions, "lSortNameAZ", lSortNameAZ);
  ini.WriteBool(kOptions, "lSortColorLD", lSortColorLD);
  ini.WriteBool(kOptions, "RowSelect", RowSelect);
  ini.WriteInteger(kOptions, "Sorting", cbHowToSort->currentIndex());
  ini.WriteInteger(kOptions, "iWichTab", PageControl1->currentIndex());
  ini.WriteInteger(kOptions, "cbSeparator", cbSeparator->currentIndex());
  ini.WriteBool(kOptions, "Wrap", cbWordWrap->isChecked());
  ini.WriteBool(kOptions, "Perc", cbShowPerc->isChecked());
  ini.WriteBool(kOptions, "Alpha", cbShowAlpha->isChecked());
  ini.WriteInteger(kOptions, "cbCreateFrom", cbCreateFrom->currentIndex());
}

void TEditListForm::btnFontClick() {
  QFont font = ListView->font();
  if (!ChooseFont || !ChooseFont(font)) return;
  ApplyListFont(font);
  WriteIniString("Font", "FontLV", FontToText(DescriptionFromFont(font, logicalDpiY())),
                 IniFileName);
}

// --- Showing, activation and closing ---

void TEditListForm::FormShow() {
  const int count = Document.EditorWorkList.Count();
  const int row = EditorSelectedIndex >= 0 && EditorSelectedIndex < count ? EditorSelectedIndex : 0;
  ListView->setFocus();
  ListView->SelectOnly(row);
  ListViewClick();
  if (row < count) ListView->scrollTo(ListModel->index(row, 0));
  // An empty copy has no entry to show: nothing of an earlier one stays.
  if (count == 0) EditorSelectedIndex = -1;
  ShowSelectedEntry();
  PageControl1->setCurrentIndex(rememberedPage_);
  BCLabel1->setText("Color List Editor - " + QString::number(count));
}

bool TEditListForm::ReadActiveList() {
  // Noted before the read: a write during it shows as a change next time.
  Document.NoteActiveList(CurrentListFile);
  const TWorkListRead result = HasActiveList() ? Document.ReadWorkList(CurrentListFile)
                                               : Document.ReadWorkList(std::string());
  ResetListView();
  if (result == TWorkListRead::Loaded) return true;
  if (HasActiveList())
    Inform(result == TWorkListRead::Missing ? "Unknown Color Filename" : kNotAList);
  return false;
}

void TEditListForm::FormActivate() {
  // The copy follows the active list only when that list or its file changed
  // since the editor read it, and never drops unsaved edits unasked. This
  // covers the return from the notification area too.
  if (followPending_ || Document.ActiveListChanged(CurrentListFile)) {
    if (MayDiscardEdits()) ReloadWorkingCopy();
  }
  CopyAsCLE->setCurrentIndex(mainForm_.CopyAs->currentIndex());
  ListModel->SetNotation(CopyAsCLE->currentIndex(), SystemDecimalSeparator());
  EditorActive = true;
  ApplyRowSelectOption();
  SkipEditorReload = false;
  UpdateActions();
}

void TEditListForm::ReloadWorkingCopy() {
  TOwnDialogScope scope(*this);
  followPending_ = false;
  EditorSelectedIndex = -1;
  ReadActiveList();
  Document.StartAfresh();
  btnUndo->setText("Undo");
  SetChanged(false);
  ShowCaption();
  ShowCountAndUndoState();
  ClearDuplicates();
  lbFileName1->clear();
}

bool TEditListForm::MayDiscardEdits() {
  if (!Document.Changed()) return true;
  if (Ask(kDiscardQuestion, QMessageBox::No) == QMessageBox::Yes) return true;
  followPending_ = false;
  Document.NoteActiveList(CurrentListFile);
  return false;
}

bool TEditListForm::HoldsUnsavedEdits() const {
  // The reference copy is what the file holds since the last read or save;
  // the flag alone misses edits a Reset unmarked and counts a Save As ones.
  if (Document.HasFile()) return Document.EditorWorkList != Document.EditorOriginalList;
  return Document.Changed();
}

bool TEditListForm::MayEndProgram() {
  if (!HoldsUnsavedEdits()) return true;
  TOwnDialogScope scope(*this);
  if (!Document.HasFile()) return Ask(kEndUnsavableQuestion, QMessageBox::No) == QMessageBox::Yes;
  const QString text = QString(kEndQuestion).arg(PathText(Document.File()));
  const auto answer = ThePrompter().Message(
      "Confirmation", text, QMessageBox::Question,
      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes, this);
  // A save that failed has said so and keeps the program, edits and all.
  if (answer != QMessageBox::Yes) return answer == QMessageBox::No;
  if (!SaveWorkList()) return false;
  Document.TakeAsReference();
  SetChanged(false);
  return true;
}

void TEditListForm::DiscardEdits() {
  Document.UndoAllChanges();
  ResetListView();
  SetChanged(false);
  ShowCountAndUndoState();
}

void TEditListForm::FormClose() { EditorShown = false; }

void TEditListForm::BtnCLoseClick() {
  EditorActive = false;
  // Closed here the editor asks nothing: unsaved edits stay for the next time.
  closingByButton_ = true;
  close();
  closingByButton_ = false;
  EditorShown = false;
}

bool TEditListForm::SaveWorkList() {
  // A working copy that holds no list file's lines is never written over one;
  // edits kept over a switch of the active list go to their own list.
  if (!Document.HasFile()) return false;
  if (!SaveListReported(Document.EditorWorkList, Document.File())) return false;
  mainForm_.LoadColorList(Document.File());
  Document.NoteActiveList(CurrentListFile);
  return true;
}

void TEditListForm::BtnOKClick() {
  // A save that failed keeps the editor open with its edits.
  if (Document.HasFile() && !SaveWorkList()) return;
  EditorActive = false;
  closingByButton_ = true;
  close();
  closingByButton_ = false;
  EditorShown = false;
}

void TEditListForm::BtnApplyClick() {
  if (Ask("All changes are now saved in the active Color List. Are you sure?") != QMessageBox::Yes)
    return;
  if (!SaveWorkList()) return;
  // The file now holds exactly the working copy, which stays as it is.
  ResetListView();
  ShowCaption();
  Document.TakeAsReference();
  SetChanged(false);
}

void TEditListForm::btnUndoChangesClick() {
  if (!Document.Changed()) return;
  if (Ask("All changes will be undone. Are you sure?") != QMessageBox::Yes) return;
  DiscardEdits();
}

// --- The list undo history ---

void TEditListForm::act_undoExecute() {
  UndoListEdit();
  ShowCountAndUndoState();
}

void TEditListForm::act_redoExecute() {
  RedoListEdit();
  ShowCountAndUndoState();
}

void TEditListForm::MenuItem14Click() { RedoListEdit(); }

void TEditListForm::act_resetExecute() {
  SetChanged(false);
  Document.slUndoRedoVM.Clear();
  ShowCountAndUndoState();
}

void TEditListForm::UndoListEdit() { ShowRowAfterUndo(Document.UndoListEdit()); }

void TEditListForm::RedoListEdit() { ShowRowAfterUndo(Document.RedoListEdit()); }

void TEditListForm::ShowRowAfterUndo(std::int32_t index) {
  if (index == -1) return;
  ResetListView();
  // A redone deletion of the last entry reports an index past the end: the
  // fields go to the entry now last, never stay on the one that is gone.
  index = std::min(index, Document.EditorWorkList.Count() - 1);
  if (index < 0) return;
  ListView->SelectOnly(index);
  ListView->setFocus();
  ListView->scrollTo(ListModel->index(index, 0));
  ListViewClick();
  SetChanged(Document.Changed());
  // The buttons follow every step, also those of the keys and the menu.
  ShowCountAndUndoState();
}

// --- State shown ---

void TEditListForm::SetChanged(bool changed) {
  Document.SetChanged(changed);
  PaintPanel(pnChanged, changed ? kChangedColor : kUnchangedColor);
  UpdateActions();
}

void TEditListForm::ShowCountAndUndoState() {
  BCLabel1->setText("Color List Editor - " + QString::number(Document.EditorWorkList.Count()));
  btnUndo->setEnabled(Document.slUndoRedoVM.UndoCount() > 0);
  btnRedo->setEnabled(Document.slUndoRedoVM.RedoCount() > 0);
  // The caption's count follows every step, in the form it has now.
  if (caption_ == TCaption::PathFirst) ShowCaption();
  if (caption_ == TCaption::CountFirst) ShowCountCaption();
}

void TEditListForm::ShowCaption() {
  caption_ = TCaption::PathFirst;
  setWindowTitle(PathText(CurrentListFile) + " - " +
                 QString::number(Document.EditorWorkList.Count()));
  BCLabel1->setText("Color List Editor - " + QString::number(Document.EditorWorkList.Count()));
}

void TEditListForm::ShowCountCaption() {
  caption_ = TCaption::CountFirst;
  setWindowTitle("[" + QString::number(Document.EditorWorkList.Count()) + " Colors] " +
                 PathText(CurrentListFile));
}

void TEditListForm::UpdateActions() {
  const bool changed = Document.Changed();
  BtnApply->setEnabled(changed);
  btnUndoChanges->setEnabled(changed);
  const int page = PageControl1->currentIndex();
  for (QPushButton* button : {BtnOK, btnUndoChanges, BtnApply}) button->setVisible(page <= 1);
  for (QPushButton* button : {btnUndo, btnRedo, btnReset}) button->setVisible(page == 0);
  const bool results = ImportResultList.Count() > 0;
  btnSaveNewList->setEnabled(results);
  btnSaveLoadNewList->setEnabled(results);
}

QMessageBox::StandardButton TEditListForm::Ask(const QString& text,
                                               QMessageBox::StandardButton defaultButton) {
  TOwnDialogScope scope(*this);
  return ThePrompter().Message("Confirmation", text, QMessageBox::Question,
                               QMessageBox::Yes | QMessageBox::No, defaultButton, this);
}

void TEditListForm::Inform(const QString& text) {
  TOwnDialogScope scope(*this);
  ThePrompter().Message("Information", text, QMessageBox::Information, QMessageBox::Ok,
                        QMessageBox::NoButton, this);
}

// --- What the main window asks ---

void TEditListForm::ReloadFromActiveList() {
  TOwnDialogScope scope(*this);
  if (Document.Changed() && !isVisible()) {
    // A hidden editor asks when it is next activated, above itself.
    followPending_ = true;
    return;
  }
  if (MayDiscardEdits()) ShowActiveListAfresh();
}

void TEditListForm::ShowActiveListAfresh() {
  // The history belonged to the copy replaced: its line numbers would land
  // on other entries now.
  ReloadWorkingCopy();
  ListView->setFocus();
  ListView->SelectOnly(0);
  ListViewClick();
  PageControl1->setCurrentWidget(tabEditColors);
}

void TEditListForm::ClearListUndoHistory() {
  // Unsaved edits keep their history until the user lets them go.
  if (Document.Changed()) return;
  Document.slUndoRedoVM.Clear();
  ShowCountAndUndoState();
}

bool TEditListForm::EditorVisible() const { return isVisible(); }

// --- Pages ---

namespace {

// Moves a control into a panel's row of controls, at a place of the row.
void MoveIntoRow(QWidget* control, QWidget* panel, int place) {
  if (control->parentWidget() != panel) control->setParent(panel);
  auto* row = static_cast<QBoxLayout*>(panel->layout());
  row->removeWidget(control);
  row->insertWidget(place, control);
  control->show();
}

}  // namespace

void TEditListForm::PageControl1Change() {
  rememberedPage_ = PageControl1->currentIndex();
  QWidget* header = nullptr;
  switch (rememberedPage_) {
    case 0:
      header = Panel1;
      break;
    case 1:
      header = Panel6;
      break;
    case 2:
      header = Panel9;
      break;
    case 3:
      MoveIntoRow(CopyAsCLE, Panel11, 1);
      return;
    default:
      return;
  }
  // After the title, and on the first page after the changed indicator.
  const int place = header == Panel1 ? 2 : 1;
  MoveIntoRow(CopyAsCLE, header, place);
  MoveIntoRow(cbShowColorValues, header, place);
}

void TEditListForm::PageControl2Change() {
  QWidget* panel = nullptr;
  if (PageControl2->currentIndex() == 0) panel = pnRoot;
  if (PageControl2->currentIndex() == 1) panel = pnGimp;
  if (panel == nullptr) return;
  MoveIntoRow(cbCreateFrom, panel, 0);
}

// --- Dropped files ---

void TEditListForm::FormDropFiles(const QStringList& fileNames) {
  if (fileNames.isEmpty()) return;
  const std::string fileName = fileNames.front().toStdString();
  const bool refused = IsRefusedListExtension(AsciiLowerText(FileExtension(fileName)));
  if (!refused && PageControl1->currentIndex() == 2) {
    LoadImportFile(fileName);
    return;
  }
  if (!mainForm_.LoadColorList(fileName)) return;
  // Another list is active now: its reference copy and a fresh history, so
  // neither "Undo all Changes" nor Undo can bring the old list into it. Edits
  // the user kept over the switch stay; a reload the switch made already
  // noted the new list.
  if (Document.ActiveListChanged(CurrentListFile) && MayDiscardEdits()) ReloadWorkingCopy();
}

void TEditListForm::dragEnterEvent(QDragEnterEvent* event) { AcceptFileDrag(event); }

void TEditListForm::dropEvent(QDropEvent* event) {
  const QStringList files = TakeDroppedFiles(event);
  if (files.isEmpty()) return;
  Run([this, &files] { FormDropFiles(files); });
}

// --- Window events ---

void TEditListForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A showing comes from outside, whatever closed the window before.
  returningFromOwnDialog_ = false;
  Run([this] { FormShow(); });
}

void TEditListForm::closeEvent(QCloseEvent* event) {
  if (!closingByButton_ && Document.Changed()) {
    Run([this] {
      if (Ask(kCloseQuestion, QMessageBox::No) == QMessageBox::Yes) DiscardEdits();
    });
  }
  FormClose();
  QWidget::closeEvent(event);
}

void TEditListForm::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange) PadButtonCaptions();
  if (event->type() != QEvent::ActivationChange) return;
  if (isActiveWindow()) {
    // Back from a box or dialog of its own the editor keeps its copy; from
    // any other window it reads the list again.
    const bool fromOwnDialog = returningFromOwnDialog_;
    returningFromOwnDialog_ = false;
    if (fromOwnDialog) return;
    Run([this] { FormActivate(); });
  } else if (isVisible()) {
    returningFromOwnDialog_ = ownDialogs_ > 0;
    FormDeactivate();
  }
}

}  // namespace tintwell
