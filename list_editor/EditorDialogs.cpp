#include "list_editor/EditorDialogs.h"

#include "colour/DialogMemory.h"
#include "main_window/MainGlobals.h"
#include "platform/FileDialog.h"

namespace tintwell {

void RecallDialog(TFileDialog& dialog, const TDialogKeys& keys) {
  if (keys.Folder != nullptr)
    dialog.InitialDir = QString::fromStdString(ReadDialogFolder(keys.Folder, IniFileName));
  if (keys.Filter != nullptr) dialog.FilterIndex = ReadDialogFilterIndex(keys.Filter, IniFileName);
  if (keys.File != nullptr)
    dialog.FileName = QString::fromStdString(ReadDialogFileName(keys.File, IniFileName));
}

void RememberDialog(const TFileDialog& dialog, const std::string& fileName,
                    const TDialogKeys& keys) {
  if (keys.Folder != nullptr) WriteDialogFolder(fileName, keys.Folder, IniFileName);
  if (keys.Filter != nullptr) WriteDialogFilterIndex(dialog.FilterIndex, keys.Filter, IniFileName);
  if (keys.File != nullptr) WriteDialogFileName(fileName, keys.File, IniFileName);
}

}  // namespace tintwell
