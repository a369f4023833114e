// Colour-list files in the main window: loading the active list, open,
// reload, add, delete and dropped files.

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QToolButton>
#include <functional>

#include "colour/ColorListFiles.h"
#include "colour/DialogMemory.h"
#include "colour/ListLineDisplay.h"
#include "colour/MyIniFiles.h"
#include "main_window/ColorPanel.h"
#include "main_window/ListSaving.h"
#include "main_window/MainForm.h"
#include "main_window/MainGlobals.h"
#include "main_window/SettingsLocation.h"
#include "platform/DroppedFiles.h"
#include "platform/FileDialog.h"
#include "platform/Prompter.h"
#include "platform/vrlColorComboBoxEX.h"

namespace tintwell {

namespace {

// A typed name goes into the list in the list's own code page where it can,
// so a Latin-1 list stays Latin-1.
std::string EncodeForList(const QString& text, const StringList& lines) {
  const bool latin1List = !IsValidUtf8(lines.Text());
  const bool fitsLatin1 =
      std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
  const QByteArray bytes = latin1List && fitsLatin1 ? text.toLatin1() : text.toUtf8();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Cuts every character below code 33 from both ends. A line break inside
// would split the line in two and a NUL would make the file no list, so
// either becomes a blank.
std::string TidyTypedName(std::string name) {
  for (char& c : name)
    if (c == '\r' || c == '\n' || c == '\0') c = ' ';
  auto control = [](char c) { return static_cast<unsigned char>(c) < 33; };
  while (!name.empty() && control(name.back())) name.pop_back();
  std::size_t start = 0;
  while (start < name.size() && control(name[start])) ++start;
  return name.substr(start);
}

constexpr const char* kListChangedOnDisk =
    "The Color List was changed outside Tintwell and has been read again. No Color was "
    "removed.";

bool HasActiveList() { return !CurrentListFile.empty() && CurrentListFile != kNoColorList; }

QString PathText(const std::string& path) { return QString::fromUtf8(path); }

void ShowInformation(const QString& text) {
  ThePrompter().Message("Information", text, QMessageBox::Information, QMessageBox::Ok);
}

std::string AsciiLower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace

void TMainForm::ConnectListHandlers() {
  auto bind = [this](auto* sender, auto signal, void (TMainForm::*handler)()) {
    connect(sender, signal, this,
            [this, handler] { RunGuarded([this, handler] { (this->*handler)(); }); });
  };
  bind(btnOpenColorList, &QToolButton::clicked, &TMainForm::btnOpenColorListClick);
  bind(muOpenColorList, &QAction::triggered, &TMainForm::btnOpenColorListClick);
  bind(muReloadCL, &QAction::triggered, &TMainForm::muReloadCLClick);
  bind(btnSaveCurrentColor2List, &QToolButton::clicked, &TMainForm::SaveCurrentColor2List);
  bind(btnDeleteColorfromList, &QToolButton::clicked, &TMainForm::DeleteColorfromList);
}

const StringList& TMainForm::ActiveLines() const { return ActiveListLines; }

void TMainForm::RefillColorCombo() { VRLColorComboBoxEX->SetColorList(ActiveListLines); }

bool TMainForm::LoadColorList(const std::string& FileName) {
  StringList lines;
  const TColorListRead result = ReadColorListFile(FileName, lines);
  if (result != TColorListRead::Loaded) {
    // The title keeps naming the list that stays active.
    if (result == TColorListRead::Refused)
      ShowInformation("Cannot open this file because it is not a Color List File.");
    return false;
  }
  try {
    ActiveListLines = std::move(lines);
    CurrentListFile = FileName;
    RefillColorCombo();
    // Item 0 is selected now: the hint must not go on naming a line that
    // moved or, after a delete, is gone.
    UpdateComboHint();
    VRLColorComboBoxEX->update();
    setWindowTitle(QString::fromStdString(ProgramTitle() + " - ") +
                   PathText(FileNameOnly(FileName)) + " - " +
                   QString::number(ActiveListLines.Count()));
    SetToolBarHint();
  } catch (const std::exception&) {
    ThePrompter().Message("Tintwell", "er is ergens iets fout gegaan", QMessageBox::NoIcon,
                          QMessageBox::Ok);
  }
  return true;
}

void TMainForm::ActiveListSwitched() {
  if (listEditor_ == nullptr) return;
  listEditor_->ClearListUndoHistory();
  if (EditorActive && listEditor_->EditorVisible()) ReloadListEditor();
}

void TMainForm::ReloadListEditor() {
  if (listEditor_ != nullptr) listEditor_->ReloadFromActiveList();
}

void TMainForm::btnOpenColorListClick() {
  TFileDialog OpenDial(TFileDialogRequest::Kind::Open);
  OpenDial.Title = "Open Color List";
  OpenDial.InitialDir = PathText(ConfigDir);
  OpenDial.Filter = QString::fromUtf8(kColorListFilter.data(), kColorListFilter.size());
  OpenDial.FilterIndex = ReadDialogFilterIndex("FI", IniFileName);
  if (OpenDial.Execute()) {
    const std::string chosen = OpenDial.FileName.toStdString();
    TIniFacade ini(IniFileName);
    ini.BeginUpdate();
    WriteDialogFolder(chosen, "LOP", ini);
    WriteDialogFilterIndex(OpenDial.FilterIndex, "FI", ini);
    ini.EndUpdate();
    const bool loaded = LoadColorList(chosen);
    UpdateComboHint();
    if (loaded) ActiveListSwitched();
  }
  SetToolBarHint();
}

void TMainForm::muReloadCLClick() {
  if (RegularFileExists(CurrentListFile))
    LoadColorList(CurrentListFile);
  else
    ShowInformation("Unknown Color Filename");
}

void TMainForm::SaveCurrentColor2List() {
  if (!HasActiveList()) return;
  QString typed;
  if (!ThePrompter().InputQuery("Tintwell", "Color Name", typed)) return;
  // The colour goes on top of the file as it stands now, so colours another
  // program added since the last load are kept; memory follows only with the
  // file, so both always agree.
  StringList lines;
  if (!ReadListForChange(CurrentListFile, lines)) return;
  const std::string name = TidyTypedName(EncodeForList(typed, lines));
  lines.Insert(0, ColorListLine(name, pnNewColor->Color()));
  if (!SaveListReported(lines, CurrentListFile)) return;
  LoadColorList(CurrentListFile);
  if (EditorActive) ReloadListEditor();
}

void TMainForm::DeleteColorfromList() {
  if (!HasActiveList()) return;
  if (ActiveListLines.Count() == 1) {
    ShowInformation("The last Color in the List may not be removed.");
    return;
  }
  const int index = VRLColorComboBoxEX->currentIndex();
  if (index < 0 || index >= ActiveListLines.Count()) return;
  const QString name =
      BoundedListText(ColorListLineName(ActiveListLines[index]), kMaxShownNameLength);
  const auto answer =
      ThePrompter().Message("Confirmation", "Are You Sure to delete Color \r" + name,
                            QMessageBox::Question, QMessageBox::Yes | QMessageBox::No);
  if (answer != QMessageBox::Yes) return;
  StringList lines;
  if (!ReadListForChange(CurrentListFile, lines)) return;
  // Lines changed behind the box's back may have moved the chosen colour: the
  // box shows the file again and the user chooses anew.
  if (lines != ActiveListLines) {
    LoadColorList(CurrentListFile);
    if (EditorActive) ReloadListEditor();
    ShowInformation(kListChangedOnDisk);
    return;
  }
  lines.Delete(index);
  if (!SaveListReported(lines, CurrentListFile)) return;
  LoadColorList(CurrentListFile);
  if (EditorActive) ReloadListEditor();
}

void TMainForm::FormDropFiles(const QStringList& fileNames) {
  if (fileNames.isEmpty()) return;
  const std::string fileName = fileNames.front().toStdString();
  if (IsRefusedListExtension(AsciiLower(FileExtension(fileName)))) {
    ShowInformation(QString::fromUtf8(kRefusedExtensionsMessage.data(),
                                      static_cast<qsizetype>(kRefusedExtensionsMessage.size())));
    return;
  }
  if (LoadColorList(fileName)) ActiveListSwitched();
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) { AcceptFileDrag(event); }

void TMainForm::dropEvent(QDropEvent* event) {
  const QStringList files = TakeDroppedFiles(event);
  if (files.isEmpty()) return;
  RunGuarded([this, &files] { FormDropFiles(files); });
}

}  // namespace tintwell
