// The options dialog with the restart it may ask for, the about box and help.

#include <QUrl>
#include <exception>

#include "colour/MyIniFiles.h"
#include "main_window/AboutForm.h"
#include "main_window/MainForm.h"
#include "main_window/MainGlobals.h"
#include "main_window/OptionForm.h"
#include "main_window/SettingsLocation.h"
#include "platform/Launcher.h"
#include "platform/Prompter.h"
#include "platform/vrlColorComboBoxEX.h"

namespace tintwell {

namespace {

constexpr const char* kNoWritePermission = "You do not have write permission for this folder";

void ShowNoWritePermission() {
  ThePrompter().Message("Error", kNoWritePermission, QMessageBox::Critical, QMessageBox::Ok);
}

}  // namespace

void TMainForm::btnOptionsClick() {
  try {
    TOptionForm dialog(this);
    if (dialog.exec() != QDialog::Accepted) return;
    // The named-colour box shows the new choice at once.
    VRLColorComboBoxEX->SetShowNames(ShowColorNames);
    if (listEditor_ != nullptr) listEditor_->ApplyRowSelectOption();
    if (dialog.PortableOnOpen == PortableMode) return;
    const auto answer =
        ThePrompter().Message("Confirmation",
                              "Application needs to be restarted for the change to take effect.\n\r"
                              "Press OK button to restart Tintwell",
                              QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel);
    if (answer == QMessageBox::Ok) {
      if (!RestartApplication()) ShowNoWritePermission();
      return;
    }
    PortableMode = dialog.PortableOnOpen;
    if (!WriteIniBool("options", "portable", PortableMode, PortableIniFile))
      ShowNoWritePermission();
  } catch (const std::exception& error) {
    ThePrompter().Message("Error", QString::fromUtf8(error.what()), QMessageBox::Critical,
                          QMessageBox::Ok);
  }
}

bool TMainForm::RestartApplication() {
  // The new process reads the switch file that OK has already rewritten; this
  // one saves its settings where it started as it closes.
  if (!TheLauncher().StartDetached(QString::fromStdString(ProgramFile()), {})) return false;
  close();
  return true;
}

void TMainForm::btnAboutClick() {
  TAboutForm about(this);
  about.exec();
}

void TMainForm::btnHelpClick() {
  // An HTML page beside the executable, also in portable mode and whatever
  // the settings folder; the desktop's browser shows it.
  const std::string helpFile = ProgramFolder() + "TintwellHelp.html";
  if (RegularFileExists(helpFile)) {
    TheLauncher().OpenUrl(QUrl::fromLocalFile(QString::fromStdString(helpFile)));
    return;
  }
  ThePrompter().Message("Information",
                        QString::fromStdString("Help File\r\n" + helpFile + "\r\ndoes not exist"),
                        QMessageBox::Information, QMessageBox::Ok);
}

}  // namespace tintwell
