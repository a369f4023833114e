// Start-up, idle update, close and the settings the main window keeps.

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include "colour/ColorListFiles.h"
#include "colour/ColorTextForms.h"
#include "colour/ListLineDisplay.h"
#include "colour/MyIniFiles.h"
#include "colour/NotationFormatter.h"
#include "colour/SaveLeftovers.h"
#include "main_window/ColorPanel.h"
#include "main_window/MainForm.h"
#include "main_window/MainGlobals.h"
#include "main_window/SettingsLocation.h"
#include "main_window/WindowPlacement.h"
#include "platform/ActiveCtrls.h"
#include "platform/BCPanel.h"
#include "platform/ColorPickers.h"
#include "platform/vrlColorComboBoxEX.h"

namespace tintwell {

namespace {

// Red sits in the lowest byte: 232 + 19 * 256 + 19 * 65536 = 1250280.
constexpr TColor kDefaultStartColor = 1250280;  // red 232, green 19, blue 19
// Indexed by slot - 1, so the first value belongs to "St1" and the last to "St16".
constexpr std::int32_t kDefaultStack[16] = {
    14599344, 15130800, 15128749, 15453831, 16436871, 16760576, 16748574, 15570276,
    15624315, 14772545, 16711680, 13434880, 9109504,  8388608,  7346457,  16711680};
constexpr std::int32_t kZoomMaximum = 25;

// A stored selector index, applied only when it names an item; anything else
// keeps the selector where it is.
void SelectStoredIndex(QComboBox* combo, std::int32_t index) {
  // With three items 0, 1 and 2 pass. An index of -1 is refused too, since Qt would take it as
  // clearing the selection.
  if (index >= 0 && index < combo->count()) combo->setCurrentIndex(index);
}

// A stored position whose tool bar lies on no screen (a monitor that is gone,
// a hand-edited file) would leave a window without title bar out of reach: it
// then opens at the default place instead.
QPoint ReachablePosition(QPoint stored) {
  // The fallback of 15, 15 equals the defaults ReadSettings uses when no position is stored.
  return ReachablePlace(stored, QPoint(15, 15), QSize(60, 20), ScreenAreas());
}

std::string StackKey(int slot) { return "St" + std::to_string(slot); }

// The zero is part of the fixed text, so the keys keep two digits only for numbers below 10.
std::string ModuleKey(int number) { return "Module0" + std::to_string(number); }

// The order ties flag to key: entry 0 is Module01. Reading and writing both go through this array,
// so a new module needs its place here, a larger array size and a longer loop in both.
std::array<bool*, 6> ModuleFlags() {
  return {&Module01, &Module02, &Module03, &Module04, &Module05, &Module06};
}

}  // namespace

// The order matters. The separators are set before a list is loaded, the settings file is chosen
// before it is read, and the stack panels are looked up before ReadSettings colours them. What
// follows ReadSettings applies the values it loaded to the window.
void TMainForm::FormCreate() {
  clipboardListener_ = std::make_unique<TClipboardListener>();
  clipboardListener_->OnClipboardChange = [this](TClipboardListener*) { ClipboardChanged(); };

  NameSeparator = ",";
  ValueSeparator = " ";
  VRLColorComboBoxEX->SetSeparator1(NameSeparator);
  VRLColorComboBoxEX->SetSeparator2(ValueSeparator);

  // A first value only: ChooseSettingsFile replaces it with the user's folder unless portable mode
  // is on. The switch file stays beside the program, because it must be found before the place of
  // the other settings is known.
  ConfigDir = ProgramFolder();
  PortableIniFile = ConfigDir + "tw_portable.ini";
  PortableMode = ReadIniBool("options", "portable", false, PortableIniFile);
  ChooseSettingsFile();
  // Saves killed before their rename leave temporary files beside our own.
  RemoveSaveLeftovers(ConfigDir, [](std::string_view name) {
    return name == FileNameOnly(IniFileName) || name == FileNameOnly(PortableIniFile) ||
           name.ends_with(kColorListExtension);
  });

  // The panels are found by object name, "pStack1" to "pStack16", so renaming one in the form
  // breaks this lookup.
  for (int slot = 1; slot <= 16; ++slot)
    StackPanels[slot] = MovePanel->findChild<TColorPanel*>("pStack" + QString::number(slot));

  ReadSettings();

  StackWidth = pnStack->width();
  // With a stack 100 wide and a colour panel 200 wide, NarrowWidth is 315; a names panel of 150
  // then makes FullWidth 470. The window opens narrow.
  NarrowWidth = pnStack->width() + pnNewColor->width() + 15;
  FullWidth = NarrowWidth + pnColorNames->width() + 5;
  resize(NarrowWidth, height());

  ApplyStartupStayOnTop();

  EdColor->setText(QString::fromStdString(ColorToNotationText(startColor_, false)));
  // The stored colour becomes the starting point of the history, so undo does not lead back to
  // whatever the panel held before.
  StartColorHistory(startColor_);

  pnNewColor->SetColor(startColor_);
  AlphaPicker->SetColor(ToQColor(startColor_));
  pnNewColor->SetFontColor(ContrastColorLuma(startColor_));

  // ReadSettings loads the list before it reads ShowColorNames, so the box is given the setting
  // here.
  VRLColorComboBoxEX->SetShowNames(ShowColorNames);

  QPalette hints = QToolTip::palette();
  hints.setColor(QPalette::ToolTipBase, QColor(249, 247, 219));
  QToolTip::setPalette(hints);

  ApplyWindowStyle();

  tmrPicker->stop();
  // ReadSettings has already set the zoom; lowering the maximum now pulls a stored 40 down to 25.
  seZoom->setMaximum(kZoomMaximum);
  seZoom->setToolTip(" Zoom 1 .. " + QString::number(kZoomMaximum) + " ");
  CopyAs->setToolTip(CopyAs->currentText());

  LayoutModules();

  AlphaPreview();
  lbAlpha->setText("A: " + QString::number(BCPanel->Opacity()));

  RebuildStackLines();

  if (QSystemTrayIcon::isSystemTrayAvailable()) TrayIcon->show();
}

// Each value has a default, so a missing file or key still gives a usable window. The keys must
// match those FormDestroy writes.
void TMainForm::ReadSettings() {
  TIniFile ini(IniFileName);
  move(ReachablePosition(
      QPoint(ini.ReadInteger("Windows", "Left", 15), ini.ReadInteger("Windows", "Top", 15))));
  seZoom->setValue(ini.ReadInteger("Options", "spZoom", 18));

  // Kept in a member because FormCreate uses it again for the notation field, the history and the
  // pickers.
  startColor_ = ini.ReadInteger("Color", "pnNieuweKleur", kDefaultStartColor);
  SetColorControls(startColor_);

  for (int slot = 1; slot <= 16; ++slot)
    StackPanels[slot]->SetColor(
        ini.ReadInteger("StackColors", StackKey(slot), kDefaultStack[slot - 1]));

  spAlpha->setValue(ini.ReadInteger("Options", "spValue", 100));

  // Runs before the start-up list is loaded, so a built-in list is read in its regenerated form.
  RegenerateBuiltInLists();
  LoadStartupColorList(ini.ReadString("Color", "kleurenlijst", "twl_csscolorkeywords.kll"));

  // Has to follow the load, which fills the box and selects item 0. If the stored index is 200 and
  // the box now has 140 items, item 0 stays selected.
  storedComboIndex_ = ini.ReadInteger("Color", "ColorComboBox", 0);
  SelectStoredIndex(VRLColorComboBoxEX, storedComboIndex_);
  UpdateComboHint();

  // Holds only until UpdateActions next runs, which derives the flag from the CopyAs selection.
  lHSLperc = ini.ReadBool("Options", "lHSLperc", false);
  SelectStoredIndex(CopyAs, ini.ReadInteger("Options", "CopyAs", 0));
  lOnTop = ini.ReadBool("Options", "lOnTop", false);
  BigSmall = ini.ReadBool("Options", "BigSmall", true);
  ShowColorNames = ini.ReadBool("Options", "ShowColorNames", true);
  lAuto = ini.ReadBool("Options", "lAuto", false);
  ShowTitleBar = ini.ReadBool("Options", "ShowTitleBar", true);
  iEscapeButton = ini.ReadInteger("Options", "iEscapeButton", 0);
  lSortColorLD = ini.ReadBool("Options", "lSortColorLD", true);

  SelectStoredIndex(cbRGB, ini.ReadInteger("Options", "cbRGB", 0));
  SelectStoredIndex(cbHSL, ini.ReadInteger("Options", "cbHSL", 0));
  SelectStoredIndex(cbHSV, ini.ReadInteger("Options", "cbHSV", 0));
  SelectStoredIndex(cbCMYK, ini.ReadInteger("Options", "cbCMYK", 0));

  pnNewColor->SetCaption(
      QString::fromStdString(ini.ReadString("Options", "CCCaption", "Current Color")));
  BCPanel->SetCaption(QString::fromStdString(ini.ReadString("Options", "BCPanel", "Alpha Color")));

  std::array<bool*, 6> modules = ModuleFlags();
  // Without stored flags only the first module is on.
  for (int number = 1; number <= 6; ++number)
    *modules[number - 1] = ini.ReadBool("Module", ModuleKey(number), number == 1);

  // Comes last because the hint depends on ShowTitleBar, the active list's name and the number of
  // items in the box.
  SetToolBarHint();
}

// Needs PortableMode, and settles ConfigDir and IniFileName for the whole run. In portable mode
// ConfigDir keeps the program folder that FormCreate gave it.
void TMainForm::ChooseSettingsFile() {
  const std::string applicationName = ApplicationName();
  // Records the mode this run started in, apart from PortableMode, which the options dialog can
  // change while the settings file stays the same.
  PortableSettings = PortableMode;
  if (PortableMode) {
    std::string programFolder = ProgramFolder();
    ForceFolders(programFolder);
    IniFileName = programFolder + applicationName + ".ini";
    WriteIniBool("Options", "portable", true, PortableIniFile);
  } else {
    ConfigDir = UserConfigFolder() + applicationName + "/";
    // A folder that cannot be made leaves the start-up going; its writes fail quietly.
    ForceFolders(ConfigDir);
    IniFileName = ConfigDir + applicationName + ".ini";
  }
  setWindowTitle(QString::fromStdString(ProgramTitle()));
}

// With a title bar the window title already names the list, so the hint is cleared; without one
// the tool bar's hint carries the name and the count instead.
void TMainForm::SetToolBarHint() {
  if (ShowTitleBar) {
    ToolBar1->setToolTip(QString());
    return;
  }
  ToolBar1->setToolTip(
      QString::fromStdString("Tintwell 5.0 - " + FileNameOnly(CurrentListFile) + " - ") +
      QString::number(VRLColorComboBoxEX->count()));
}

void TMainForm::UpdateComboHint() {
  // With no line at the selected index (an empty or unreadable list) the hint
  // is left empty rather than reading past the list.
  int index = VRLColorComboBoxEX->currentIndex();
  if (index < 0 || index >= ActiveListLines.Count()) {
    VRLColorComboBoxEX->setToolTip(QString());
    return;
  }
  // A display text of "Red,255" becomes " Red  [255] ": the comma turns into the opening bracket
  // and the closing one is added at the end.
  QString hint = ListLineDisplayText(ActiveListLines[index], NameSeparator);
  hint.replace(',', "  [");
  VRLColorComboBoxEX->setToolTip(" " + hint + "] ");
}

void TMainForm::FormShow() {
  HighlightNotation();
  LayoutModules();
}

void TMainForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Spontaneous show events come from the window system, for instance on restoring a minimised
  // window, and restyling_ marks a show that belongs to a change of window style. Neither needs
  // the set-up again.
  if (!event->spontaneous() && !restyling_) FormShow();
}

void TMainForm::UpdateActions() {
  // The first flag stops a nested call while the controls are being changed, the second any call
  // after FormDestroy has begun.
  if (updatingActions_ || destroyed_) return;
  updatingActions_ = true;
  lHSLperc = CopyAs->currentIndex() == 8;
  // The button should be visible exactly when lAuto is off, so equal values mean it is in the
  // wrong state: visible with lAuto on leads to hiding it. isVisibleTo leaves aside whether the
  // panel itself is hidden, so setVisible is called only on a real change.
  if (btnShowAll->isVisibleTo(pnBottomPanel) == lAuto) btnShowAll->setVisible(!lAuto);
  UpdateHistoryButtons();
  updatingActions_ = false;
}

// The editor is asked last, so an unasked close or a window without an editor never reaches its
// question.
bool TMainForm::FormCloseQuery() {
  // Edits the editor keeps over its own closing would die with the program.
  return endingUnasked_ || listEditor_ == nullptr || listEditor_->MayEndProgram();
}

bool TMainForm::CloseUnasked() {
  // Set before close(), which delivers the close event at once and so runs FormCloseQuery before
  // returning.
  endingUnasked_ = true;
  return close();
}

// Ignoring the event keeps the window open. Closed is emitted only once the close is certain.
void TMainForm::closeEvent(QCloseEvent* event) {
  if (!FormCloseQuery()) {
    event->ignore();
    return;
  }
  event->accept();
  emit Closed();
}

// Runs its body once, however often it is called. The flag is set first so that UpdateActions
// stops, and the clipboard listener goes before saving because its callback uses this window.
void TMainForm::FormDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  clipboardListener_.reset();

  // One save for all keys: a kill part-way leaves the old file whole, and a
  // large file is not rewritten once a key.
  TIniFile ini(IniFileName);
  ini.BeginUpdate();
  ini.WriteInteger("Windows", "Top", y());
  ini.WriteInteger("Windows", "Left", x());
  ini.WriteInteger("Options", "spZoom", seZoom->value());
  // The current colour is stored, and ReadSettings takes it as the next start colour.
  ini.WriteInteger("Color", "pnNieuweKleur", pnNewColor->Color());
  // File and index come from one call, so the stored index belongs to the stored list.
  const TRememberedList list = ListToRemember();
  ini.WriteInteger("Color", "ColorComboBox", list.comboIndex);
  ini.WriteString("Color", "kleurenlijst", list.file);
  for (int slot = 1; slot <= 16; ++slot)
    ini.WriteInteger("StackColors", StackKey(slot), StackPanels[slot]->Color());
  ini.WriteInteger("Options", "spValue", spAlpha->value());
  ini.WriteInteger("Options", "CopyAs", CopyAs->currentIndex());
  ini.WriteBool("Options", "lOnTop", lOnTop);
  ini.WriteBool("Options", "BigSmall", BigSmall);
  ini.WriteInteger("Options", "ClientHeight", height());
  ini.WriteString("Options", "CapButton", btnPlusMin->text().toStdString());
  ini.WriteInteger("Options", "ImageIndex", ImageIndex(btnPlusMin));
  ini.WriteBool("Options", "ShowColorNames", ShowColorNames);
  ini.WriteBool("Options", "lAuto", lAuto);
  ini.WriteBool("Options", "ShowTitleBar", ShowTitleBar);
  ini.WriteInteger("Options", "iEscapeButton", iEscapeButton);
  ini.WriteBool("Options", "lHSLperc", lHSLperc);
  ini.WriteInteger("Options", "cbRGB", cbRGB->currentIndex());
  ini.WriteInteger("Options", "cbHSL", cbHSL->currentIndex());
  ini.WriteInteger("Options", "cbHSV", cbHSV->currentIndex());
  ini.WriteInteger("Options", "cbCMYK", cbCMYK->currentIndex());
  ini.WriteString("Options", "CCCaption", pnNewColor->Caption().toStdString());
  ini.WriteString("Options", "BCPanel", BCPanel->Caption().toStdString());
  std::array<bool*, 6> modules = ModuleFlags();
  for (int number = 1; number <= 6; ++number)
    ini.WriteBool("Module", ModuleKey(number), *modules[number - 1]);
  ini.EndUpdate();

  // The mode goes to its own file because FormCreate reads it there before it has chosen a
  // settings file.
  TIniFile portable(PortableIniFile);
  portable.WriteBool("options", "Portable", PortableMode);
}

}  // namespace tintwell
