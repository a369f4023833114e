/*
 * Turns failures in list reading, writing and handlers into a message box plus a plain result. To
 * change a list, a caller reads it with ReadListForChange, edits the lines and passes them to
 * SaveListReported, stopping at the first false. RefuseListExtension answers the other way round:
 * true means stop.
 */
#include "main_window/ListSaving.h"

#include <exception>

#include "colour/ColorListFiles.h"
#include "platform/Prompter.h"

namespace tintwell {

bool RefuseListExtension(const std::string& fileName) {
  const std::string extension = FileExtension(fileName);
  if (!IsRefusedListExtension(extension)) return false;
  ThePrompter().Message("Information", QString::fromUtf8(extension) + " is not permitted extension",
                        QMessageBox::Information, QMessageBox::Ok);
  return true;
}

bool SaveListReported(const StringList& lines, const std::string& fileName) {
  if (lines.SaveToFile(fileName)) return true;
  ThePrompter().Message("Tintwell",
                        "The Color List could not be saved:\r\n" + QString::fromUtf8(fileName),
                        QMessageBox::Critical, QMessageBox::Ok);
  return false;
}

bool ReadListForChange(const std::string& fileName, StringList& lines) {
  QString problem;
  // Loaded returns at once, so the message below the switch appears only for a missing or refused
  // file.
  switch (ReadColorListFile(fileName, lines)) {
    case TColorListRead::Loaded:
      return true;
    case TColorListRead::Missing:
      problem = "Unknown Color Filename";
      break;
    case TColorListRead::Refused:
      problem = "Cannot open this file because it is not a Color List File.";
      break;
  }
  ThePrompter().Message("Information", problem, QMessageBox::Information, QMessageBox::Ok);
  return false;
}

void RunGuarded(const std::function<void()>& action) {
  try {
    // Whatever the action did before it threw stays done; nothing is rolled back here.
    action();
  } catch (const std::exception& error) {
    ThePrompter().Message("Tintwell", QString::fromUtf8(error.what()), QMessageBox::Critical,
                          QMessageBox::Ok);
  }
}

}  // namespace tintwell
