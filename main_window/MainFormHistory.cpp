// The colour undo history in the main window: the push that every way of
// setting the current colour ends with, undo and redo, reset, the move to the
// stack, the save as a colour list and the menu captions.

#include <QAction>
#include <QMenu>
#include <QToolButton>
#include <algorithm>
#include <exception>

#include "colour/ColorListFiles.h"
#include "colour/DialogMemory.h"
#include "colour/MyIniFiles.h"
#include "main_window/ColorPanel.h"
#include "main_window/ListSaving.h"
#include "main_window/MainForm.h"
#include "main_window/MainGlobals.h"
#include "main_window/PanelUndoRedo.h"
#include "platform/ColorPickers.h"
#include "platform/FileDialog.h"
#include "platform/Prompter.h"

namespace tintwell {

namespace {

// The undo depth handed to the history panel when the handlers are wired.
constexpr std::int32_t kColorHistorySteps = 250;
// Matches the pStack panels, which are numbered from 1, so slot 0 is never filled from the
// history.
constexpr int kStackSlots = 16;

}  // namespace

// Menu items and tool buttons end in the same handlers, so both routes behave alike. The captions
// are renewed on aboutToShow, just before the menu appears, so the counts in them are current.
void TMainForm::WireColorHistory() {
  pnUndoRedo->SetMaxUndoSteps(kColorHistorySteps);
  connect(mniUndo, &QAction::triggered, this, [this] { mniUndoClick(); });
  connect(btnUndo, &QToolButton::clicked, this, [this] { mniUndoClick(); });
  connect(mniRedo, &QAction::triggered, this, [this] { mniRedoClick(); });
  connect(btnRedo, &QToolButton::clicked, this, [this] { mniRedoClick(); });
  connect(mniReset, &QAction::triggered, this, [this] { mniResetClick(); });
  connect(mniMoveColors, &QAction::triggered, this, [this] { mniMoveColorsClick(); });
  connect(mniSaveColors, &QAction::triggered, this, [this] { mniSaveColorsClick(); });
  connect(pmUndoRedo, &QMenu::aboutToShow, this, [this] { pmUndoRedoPopup(); });
}

// Takes the colour from pnNewColor rather than from an argument, so a caller has to set that panel
// first or the old colour is pushed.
void TMainForm::PushColorHistory() { pnUndoRedo->SetColor(pnNewColor->Color()); }

// The second Reset follows the first SetColor, so nothing that call recorded stays behind, and the
// last SetColor leaves the given colour as the current one.
void TMainForm::StartColorHistory(TColor color) {
  pnUndoRedo->Reset();
  pnUndoRedo->SetColor(color);
  pnUndoRedo->Reset();
  pnUndoRedo->SetColor(color);
}

// UpdateActions calls this, which is why the undo, redo and reset handlers change the history
// without touching the buttons themselves.
void TMainForm::UpdateHistoryButtons() {
  btnUndo->setEnabled(pnUndoRedo->UndoCount() > 0);
  btnRedo->setEnabled(pnUndoRedo->RedoCount() > 0);
}

// Brings the window in line with the history after a step. The colour comes out of the history, so
// PushColorHistory is not called here.
void TMainForm::TakeHistoryColor() {
  const TColor color = pnUndoRedo->Color();
  pnNewColor->SetColor(color);
  AlphaPicker->SetColor(ToQColor(color));
  SetColorControls(color);
}

void TMainForm::mniUndoClick() {
  pnUndoRedo->Undo();
  TakeHistoryColor();
}

void TMainForm::mniRedoClick() {
  pnUndoRedo->Redo();
  TakeHistoryColor();
}

void TMainForm::mniResetClick() { pnUndoRedo->Reset(); }

void TMainForm::mniMoveColorsClick() {
  // With 20 undo colours the slots 1 to 16 are filled; with 3 only slots 1 to 3 change and the
  // others keep their colours. Slot 1 takes undo entry 0. The entries are only read, so the
  // history itself stays as it was.
  const int count = std::min(pnUndoRedo->UndoCount(), kStackSlots);
  for (int slot = 1; slot <= count; ++slot)
    StackPanels[slot]->SetColor(pnUndoRedo->GetUndoColor(slot - 1));
  RebuildStackLines();
}

void TMainForm::mniSaveColorsClick() {
  if (pnUndoRedo->UndoCount() == 0) return;
  try {
    // Created on first use with the window as parent and kept for later saves. The properties set
    // below this block are renewed on each call, because the settings or the user may have changed
    // them since.
    if (SaveDial == nullptr) {
      SaveDial = new TFileDialog(TFileDialogRequest::Kind::Save, this);
      SaveDial->setObjectName("SaveDial");
      SaveDial->OverwritePrompt = true;
    }
    SaveDial->InitialDir = QString::fromUtf8(ConfigDir);
    SaveDial->Title = "Create Color List with Undo Colors";
    SaveDial->Filter = QString::fromUtf8(kColorListFilter.data(), kColorListFilter.size());
    SaveDial->DefaultExt =
        QString::fromUtf8(kColorListExtension.substr(1).data(), kColorListExtension.size() - 1);
    SaveDial->FilterIndex = ReadDialogFilterIndex("FuIs", IniFileName);
    SaveDial->FileName = QString::fromUtf8(ReadDialogFileName("LFNuu", IniFileName));
    if (!SaveDial->Execute()) return;
    const std::string fileName = SaveDial->FileName.toStdString();
    {
      // The choice is stored before the name is checked or the list written, so even a refused
      // name is offered again next time.
      TIniFacade ini(IniFileName);
      ini.BeginUpdate();
      WriteDialogFilterIndex(SaveDial->FilterIndex, "FuIs", ini);
      WriteDialogFileName(fileName, "LFNuu", ini);
      ini.EndUpdate();
    }
    // A refused extension stops before anything is written, and a failed write stops before the
    // question about opening.
    if (RefuseListExtension(fileName) || !WriteHistoryList(fileName)) return;
    // Written over the active list, the file is read again whatever the answer,
    // or the next add or delete would write the old lines back over it.
    const bool overActiveList = IsSameFile(fileName, CurrentListFile);
    const auto answer =
        ThePrompter().Message("Confirmation", "Open the new Color File now?", QMessageBox::Question,
                              QMessageBox::Yes | QMessageBox::No);
    // LoadColorList runs only after a Yes or when the active list was overwritten, and the editor
    // is told of a switch only if that load succeeded.
    if ((answer == QMessageBox::Yes || overActiveList) && LoadColorList(fileName))
      ActiveListSwitched();
  } catch (const std::exception&) {
    // The history menu has always kept quiet about the rest; only the save speaks.
  }
}

// Entry 0 becomes "Color1", entry 1 "Color2" and so on, in the same order the stack receives them.
// The result is false when the list could not be saved.
bool TMainForm::WriteHistoryList(const std::string& fileName) {
  StringList lines;
  for (int entry = 0; entry < pnUndoRedo->UndoCount(); ++entry)
    lines.Add(ColorListLine("Color" + std::to_string(entry + 1),
                            ColorToRGB(pnUndoRedo->GetUndoColor(entry))));
  return SaveListReported(lines, fileName);
}

void TMainForm::pmUndoRedoPopup() {
  const QString count = QString::number(pnUndoRedo->UndoCount());
  mniReset->setText("Reset (remove " + count + " Undo Colors)");
  mniMoveColors->setText("Move " + count + " Undo Colors to Stack");
  mniSaveColors->setText("Save " + count + " Undo Colors to a new Color List");
}

}  // namespace tintwell
