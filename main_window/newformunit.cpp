#include "main_window/newformunit.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "colour/ColorListFiles.h"
#include "colour/DialogMemory.h"
#include "colour/MyIniFiles.h"
#include "colour/NewCSV.h"
#include "main_window/ListSaving.h"
#include "main_window/MainForm.h"
#include "main_window/MainGlobals.h"
#include "main_window/WindowPlacement.h"
#include "platform/FileDialog.h"
#include "platform/MakeWidget.h"
#include "platform/Prompter.h"

namespace tintwell {

TNewListForm* NewListForm = nullptr;

namespace {

constexpr char kSection[] = "NewWindow";
constexpr char kPlaceholderLine[] = "color,1 1 1";
constexpr char kExtensionsHint[] =
    "Unauthorized extensions: .exe .dll .jpg .bmp .gif .png .jpeg .doc .docx .xlm .chm .htm "
    ".html .css .zip .ini";

// A framed panel holding a caption above a label that shows a file name.
QLabel* MakeNamePanel(QWidget* parent, const char* panelName, int top, const QString& caption,
                      const char* labelName) {
  auto* panel = Make<QFrame>(parent, panelName, QRect(12, top, 349, 54));
  panel->setFrameShape(QFrame::StyledPanel);
  Make<QLabel>(panel, (std::string(panelName) + "Caption").c_str(), QRect(8, 6, 333, 18), caption);
  return Make<QLabel>(panel, labelName, QRect(8, 28, 333, 18));
}

QString PathText(const std::string& path) { return QString::fromUtf8(path); }

// The stack text's sixteen lines, as they stand between the "/".
StringList StackTextLines(const std::string& text) {
  TNewCSV splitter;
  splitter.Separator = "/";
  splitter.SetSourceString(text);
  return splitter.FieldList();
}

// Blanks and control characters cut from both ends.
std::string TrimLine(const std::string& line) {
  std::size_t begin = 0;
  std::size_t end = line.size();
  while (begin < end && static_cast<unsigned char>(line[begin]) <= ' ') ++begin;
  while (end > begin && static_cast<unsigned char>(line[end - 1]) <= ' ') --end;
  return line.substr(begin, end - begin);
}

void ShowInformation(const QString& text) {
  ThePrompter().Message("Information", text, QMessageBox::Information, QMessageBox::Ok);
}

}  // namespace

TNewListForm::TNewListForm(TMainForm& mainForm)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint),
      mainForm_(mainForm) {
  NewListForm = this;
  setObjectName("NewListForm");
  setWindowTitle("Tintwell - Create new Color Lists");
  QFont formFont = font();
  formFont.setFamily("Tahoma");
  setFont(formFont);
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  setFixedSize(373, 377);
  BuildControls();
  FormCreate();
}

TNewListForm::~TNewListForm() {
  if (NewListForm == this) NewListForm = nullptr;
}

void TNewListForm::BuildControls() {
  GroupBox1 = Make<QGroupBox>(this, "GroupBox1", QRect(12, 10, 349, 146));
  GroupBox1->setTitle(" New Color Lists ");
  BtnEmptyList = Make<QPushButton>(GroupBox1, "BtnEmptyList", QRect(16, 26, 317, 30),
                                   "Create a new empty Color List ...");
  BtnListwStackColors = Make<QPushButton>(GroupBox1, "BtnListwStackColors", QRect(16, 64, 317, 30),
                                          "Create a new Color List with Stack Colors ...");
  for (QPushButton* button : {BtnEmptyList, BtnListwStackColors})
    button->setToolTip(kExtensionsHint);
  cbActivate = Make<QCheckBox>(GroupBox1, "cbActivate", QRect(16, 106, 317, 24),
                               "Make the new Color List active");
  cbActivate->setChecked(true);
  BtnAppendStackColors = Make<QPushButton>(this, "BtnAppendStackColors", QRect(28, 166, 317, 30),
                                           "Add Stack Colors to current Color List ...");
  lbNewColorList = MakeNamePanel(this, "pnNewName", 208, "New Color List Name:", "lbNewColorList");
  lbCurrentName =
      MakeNamePanel(this, "pnCurrentName", 270, "Current Color List Name:", "lbCurrentName");
  auto* bottom = Make<QFrame>(this, "pnBottom", QRect(0, 335, 373, 42));
  BtnClose = Make<QPushButton>(bottom, "BtnClose", QRect(286, 8, 75, 27), "Close");
  BtnClose->setToolTip("Make all Changes final");

  // No error may leave the event loop; the editor reloaded on the way is not ours.
  auto bind = [this](QPushButton* button, void (TNewListForm::*handler)()) {
    connect(button, &QPushButton::clicked, this,
            [this, handler] { RunGuarded([this, handler] { (this->*handler)(); }); });
  };
  bind(BtnEmptyList, &TNewListForm::BtnEmptyListClick);
  bind(BtnListwStackColors, &TNewListForm::BtnListwStackColorsClick);
  bind(BtnAppendStackColors, &TNewListForm::BtnAppendStackColorsClick);
  connect(BtnClose, &QPushButton::clicked, this, [this] { BtnCloseClick(); });
}

void TNewListForm::FormCreate() {
  TIniFile ini(IniFileName);
  // A place on a screen that is gone would leave the window out of reach.
  const QPoint place(ini.ReadInteger(kSection, "Left", 10), ini.ReadInteger(kSection, "Top", 10));
  if (ReachesAScreen(place, QSize(80, 20))) move(place);
  cbActivate->setChecked(ini.ReadBool(kSection, "cbActivate", true));
  // Made once at start: it names the list that was active then.
  lbCurrentName->setText(PathText(CurrentListFile));
  lbCurrentName->setToolTip(PathText(CurrentListFile));
}

void TNewListForm::FormDeactivate() {
  TIniFile ini(IniFileName);
  ini.BeginUpdate();
  ini.WriteInteger(kSection, "Top", y());
  ini.WriteInteger(kSection, "Left", x());
  ini.WriteBool(kSection, "cbActivate", cbActivate->isChecked());
  ini.EndUpdate();
}

void TNewListForm::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && !isActiveWindow()) FormDeactivate();
}

void TNewListForm::BtnEmptyListClick() {
  CreateNewList("Create empty Color List", "FfIs", &TNewListForm::WriteEmptyList);
}

void TNewListForm::BtnListwStackColorsClick() {
  CreateNewList("Create Color List with Stack Colors", "FIs", &TNewListForm::WriteStackList);
}

void TNewListForm::CreateNewList(const QString& title, const char* filterIndexKey,
                                 TListWriter writer) {
  TFileDialog dialog(TFileDialogRequest::Kind::Save);
  dialog.Title = title;
  dialog.OverwritePrompt = true;
  dialog.InitialDir = PathText(ConfigDir);
  dialog.Filter = QString::fromUtf8(kColorListFilter.data(), kColorListFilter.size());
  dialog.DefaultExt = "kll";
  dialog.FilterIndex = ReadDialogFilterIndex(filterIndexKey, IniFileName);
  if (!dialog.Execute()) return;
  WriteDialogFilterIndex(dialog.FilterIndex, filterIndexKey, IniFileName);
  const std::string fileName = dialog.FileName.toStdString();
  if (RefuseListExtension(fileName)) return;
  if (!(this->*writer)(fileName)) return;
  // Written over the active list, the file is read again even unchecked, or
  // the next add or delete would write the old lines back over it.
  if (!cbActivate->isChecked() && !IsSameFile(fileName, CurrentListFile)) return;
  // Only a list that really became the active one is named as the new list.
  if (!mainForm_.LoadColorList(fileName)) return;
  lbNewColorList->setText(PathText(fileName));
  // Shown or not, an editor in use must follow, or it would later write its
  // copy of the old list into the new file.
  if (mainForm_.listEditor_ != nullptr) mainForm_.listEditor_->ClearListUndoHistory();
  if (EditorActive) mainForm_.ReloadListEditor();
}

bool TNewListForm::WriteEmptyList(const std::string& FileName) {
  return SaveListReported(StringList{kPlaceholderLine}, FileName);
}

bool TNewListForm::WriteStackList(const std::string& FileName) {
  StringList lines;
  for (const std::string& line : StackTextLines(StackColorsText())) lines.Add(TrimLine(line));
  return SaveListReported(lines, FileName);
}

std::string TNewListForm::StackColorsText() const { return mainForm_.StackColorsText(); }

void TNewListForm::BtnAppendStackColorsClick() {
  const auto answer = ThePrompter().Message(
      "Confirmation", "Are you sure you want to add the Stack Colors to the current Color List?",
      QMessageBox::Question, QMessageBox::Yes | QMessageBox::No);
  if (answer != QMessageBox::Yes) return;
  // The colours go only into a file that still reads as a colour list, never
  // into whatever else now stands under the remembered name.
  const std::string fileName = CurrentListFile;
  // With no list active there is nothing to add to, whatever file may answer
  // to the placeholder name.
  if (fileName.empty() || fileName == kNoColorList) {
    ShowInformation("Unknown Color Filename");
    return;
  }
  StringList lines;
  if (!ReadListForChange(fileName, lines)) return;
  for (const std::string& line : StackTextLines(StackColorsText())) lines.Add(line);
  if (!SaveListReported(lines, fileName)) return;
  if (mainForm_.LoadColorList(fileName)) mainForm_.ActiveListSwitched();
}

void TNewListForm::BtnCloseClick() { close(); }

void TNewListForm::closeEvent(QCloseEvent* event) {
  NewListShown = false;
  QWidget::closeEvent(event);
}

}  // namespace tintwell
