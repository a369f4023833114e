#pragma once

// An open or save dialog whose settings outlive one use: whatever a caller
// leaves unset keeps the value of the dialog's previous run. It runs through
// the installed Prompter.

#include <QObject>
#include <QString>
#include <QStringList>

#include "platform/Prompter.h"

namespace tintwell {

class TFileDialog : public QObject {
  Q_OBJECT

 public:
  explicit TFileDialog(TFileDialogRequest::Kind kind, QObject* parent = nullptr);

  QString Title;
  QString InitialDir;
  QString FileName;  // proposed name; the chosen path after a confirmed run
  QString Filter;    // "description|patterns|..." pairs
  int FilterIndex = 1;
  QString DefaultExt;
  bool AllowMultiSelect = false;
  bool OverwritePrompt = false;
  QStringList Files;  // every chosen path

  // True when the user confirmed; FileName, Files and FilterIndex then hold the choice.
  bool Execute();

 private:
  TFileDialogRequest::Kind kind_;
};

}  // namespace tintwell
