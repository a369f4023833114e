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

// Sets the dialog's folder, filter index and file name from what it remembers.
void RecallDialog(TFileDialog& dialog, const TDialogKeys& keys);
// Remembers the folder, filter index and file name of a confirmed choice.
void RememberDialog(const TFileDialog& dialog, const std::string& fileName,
                    const TDialogKeys& keys);

}  // namespace tintwell
