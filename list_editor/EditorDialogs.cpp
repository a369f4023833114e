#include "list_editor/EditorDialogs.h"

#include <QDir>
#include <QFileInfo>

#include "colour/DialogMemory.h"
#include "colour/MyIniFiles.h"
#include "main_window/MainGlobals.h"
#include "platform/FileDialog.h"

namespace tintwell {

namespace {

// "[none]" stands for no remembered value: the dialog then proposes nothing.
QString Remembered(const std::string& value) {
  return value == kNoDialogFolder ? QString() : QString::fromStdString(value);
}

}  // namespace

void RecallDialog(TFileDialog& dialog, const TDialogKeys& keys) {
  if (keys.Folder != nullptr) {
    // Files of other programs: never the hidden settings folder by default.
    dialog.InitialDir = Remembered(ReadDialogFolder(keys.Folder, IniFileName));
    if (dialog.InitialDir.isEmpty()) dialog.InitialDir = QDir::homePath();
  }
  if (keys.Filter != nullptr) dialog.FilterIndex = ReadDialogFilterIndex(keys.Filter, IniFileName);
  if (keys.File != nullptr)
    dialog.FileName = Remembered(ReadDialogFileName(keys.File, IniFileName));
}

void ProposeListName(TFileDialog& dialog, const std::string& listFile, bool onlyWhenThere) {
  const QString base = QFileInfo(QString::fromStdString(listFile)).completeBaseName();
  if (base.isEmpty()) return;
  const QString name = WithExtension(base, FilterExtension(dialog.Filter, dialog.FilterIndex));
  if (onlyWhenThere && !QFileInfo(QDir(dialog.InitialDir).filePath(name)).isFile()) return;
  dialog.FileName = name;
}

void RememberDialog(const TFileDialog& dialog, const std::string& fileName,
                    const TDialogKeys& keys) {
  // One save for all of the dialog's entries, so they reach the file together.
  TIniFacade ini(IniFileName);
  ini.BeginUpdate();
  if (keys.Folder != nullptr) WriteDialogFolder(fileName, keys.Folder, ini);
  if (keys.Filter != nullptr) WriteDialogFilterIndex(dialog.FilterIndex, keys.Filter, ini);
  if (keys.File != nullptr) WriteDialogFileName(fileName, keys.File, ini);
  ini.EndUpdate();
}

}  // namespace tintwell
