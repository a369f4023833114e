// The four built-in colour lists: written into the settings folder when
// missing, then the start-up's choice of the active list.

#include <QDir>
#include <QFileInfo>

#include "colour/ColorListFiles.h"
#include "colour/StringList.h"
#include "main_window/MainForm.h"
#include "main_window/MainGlobals.h"
#include "main_window/SettingsLocation.h"
#include "platform/vrlColorComboBoxEX.h"

namespace tintwell {

bool TMainForm::WriteBuiltInList(const std::string& fileName,
                                 std::span<const TBuiltInColor> records) {
  // Like the settings file, a list that cannot be written into the settings
  // folder fails quietly: the start-up goes on, and the next start tries again.
  return WriteFileAtomic(fileName, BuiltInListText(records));
}

// Three of the lists become the active list as soon as they are written; the
// start-up's own choice follows right after, so this only shows on a first start.
void TMainForm::WriteColors(const std::string& fileName) {
  if (WriteBuiltInList(fileName, kColors)) LoadColorList(fileName);
}

void TMainForm::WriteCommonColorList(const std::string& fileName) {
  if (WriteBuiltInList(fileName, kCommonColorList)) LoadColorList(fileName);
}

void TMainForm::WriteColorsList(const std::string& fileName) {
  WriteBuiltInList(fileName, kColorsList);
}

void TMainForm::WriteCssColorKeywords(const std::string& fileName) {
  if (WriteBuiltInList(fileName, kCssColorKeywords)) LoadColorList(fileName);
}

void TMainForm::RegenerateBuiltInLists() {
  // Nothing is active until a list has loaded.
  CurrentListFile = kNoColorList;
  struct BuiltIn {
    const char* baseName;
    void (TMainForm::*writer)(const std::string&);
  };
  static const BuiltIn lists[] = {
      {"twl_colors", &TMainForm::WriteColors},
      {"twl_commoncolorlist", &TMainForm::WriteCommonColorList},
      {"twl_colorslist", &TMainForm::WriteColorsList},
      {"twl_csscolorkeywords", &TMainForm::WriteCssColorKeywords},
  };
  for (const BuiltIn& list : lists) {
    const std::string path = ConfigDir + list.baseName + std::string(kColorListExtension);
    // Whatever stands there is the user's: only a missing file is written.
    if (!QFileInfo::exists(QString::fromUtf8(path))) (this->*list.writer)(path);
  }
}

void TMainForm::LoadStartupColorList(const std::string& remembered) {
  // Only a full path counts: a bare name (the default one included) would be
  // looked for in whatever folder the program was started from, and a file
  // found there would become the list that add and delete write to. A
  // remembered file that is no list keeps its message and is not replaced by
  // the built-in one.
  if (QDir::isAbsolutePath(QString::fromUtf8(remembered)) && RegularFileExists(remembered)) {
    if (!LoadColorList(remembered)) refusedStartupList_ = remembered;
    return;
  }
  LoadColorList(ConfigDir + "twl_colors" + std::string(kColorListExtension));
}

TMainForm::TRememberedList TMainForm::ListToRemember() const {
  if (CurrentListFile == kNoColorList && !refusedStartupList_.empty())
    return {refusedStartupList_, storedComboIndex_};
  return {CurrentListFile, VRLColorComboBoxEX->currentIndex()};
}

}  // namespace tintwell
