#pragma once

// What the editor's open and save dialogs remember between uses, by the keys
// each operation keeps it under in section "Files" of the settings.

#include <string>

namespace tintwell {

class TFileDialog;

// A null key: that setting is neither read nor remembered.
struct TDialogKeys {
  const char* Folder = nullptr;
  const char* Filter = nullptr;
  const char* File = nullptr;
};

// The folders of CSS and GIMP files, which their exports and imports share.
inline constexpr char kCssFolderKey[] = "LOPCSSa";
inline constexpr char kGimpFolderKey[] = "LOPGMP";

// Sets the dialog's folder, filter index and file name from what it remembers;
// a dialog with no folder remembered opens in the home folder.
void RecallDialog(TFileDialog& dialog, const TDialogKeys& keys);
// The list's name with the extension of the dialog's chosen filter, proposed
// by an export of the list; an import proposes it only when that file is in
// the dialog's folder, so it finds what the export wrote. Set the filter first.
void ProposeListName(TFileDialog& dialog, const std::string& listFile, bool onlyWhenThere);
// Remembers the folder, filter index and file name of a confirmed choice.
void RememberDialog(const TFileDialog& dialog, const std::string& fileName,
                    const TDialogKeys& keys);

}  // namespace tintwell
