/*
 * Holds the state that the main window, the modules window and the options dialog share, together
 * with its start values. Each start value stands twice, in the initialiser and in
 * ResetMainUnitState, so a change to one needs the same change in the other.
 */
#include "main_window/MainGlobals.h"

namespace tintwell {

TMainForm* MainForm = nullptr;
TModuleForm* ModuleForm = nullptr;

std::string ConfigDir;
std::string IniFileName;
std::string PortableIniFile;
bool PortableMode = false;
bool PortableSettings = false;

std::string CurrentListFile;
StringList ActiveListLines;
StringList StackLines;
std::array<TColorPanel*, 17> StackPanels{};

std::string NameSeparator = ",";
std::string ValueSeparator = " ";

bool lHSLperc = false;
bool lOnTop = false;
bool BigSmall = true;
bool ShowColorNames = true;
bool lAuto = false;
bool ShowTitleBar = true;
// 0 does nothing, 1 closes the main window and 2 sends it to the tray. The options dialog stores
// -1 when no item is chosen, which FormKeyUp treats like 0.
std::int32_t iEscapeButton = 0;
bool lSortColorLD = true;

bool Module01 = true, Module02 = false, Module03 = false, Module04 = false, Module05 = false,
     Module06 = false;

std::int32_t LayoutHeight = 0;
std::int32_t StackWidth = 0;
std::int32_t NarrowWidth = 0;
std::int32_t FullWidth = 0;
bool AllValuesHidden = true;

bool EditorShown = false;
bool NewListShown = false;
bool EditorActive = false;
bool SkipEditorReload = false;

bool WindowDragging = false;
std::int32_t DragStartX = 0;
std::int32_t DragStartY = 0;
bool RowSelect = true;

void ResetMainUnitState() {
  ConfigDir.clear();
  IniFileName.clear();
  PortableIniFile.clear();
  PortableMode = false;
  PortableSettings = false;
  CurrentListFile.clear();
  ActiveListLines.Clear();
  StackLines.Clear();
  // Only the pointers are dropped here; the panels themselves are not deleted.
  StackPanels.fill(nullptr);
  NameSeparator = ",";
  ValueSeparator = " ";
  lHSLperc = false;
  lOnTop = false;
  BigSmall = true;
  ShowColorNames = true;
  lAuto = false;
  ShowTitleBar = true;
  iEscapeButton = 0;
  lSortColorLD = true;
  Module01 = true;
  Module02 = Module03 = Module04 = Module05 = Module06 = false;
  LayoutHeight = StackWidth = NarrowWidth = FullWidth = 0;
  AllValuesHidden = true;
  EditorShown = NewListShown = EditorActive = SkipEditorReload = false;
  WindowDragging = false;
  DragStartX = DragStartY = 0;
  RowSelect = true;
}

// Reads PortableSettings, not PortableMode, so ticking Portable in the options dialog leaves the
// title alone during this run.
std::string ProgramTitle() { return PortableSettings ? "Tintwell 5.0 p" : "Tintwell 5.0"; }

}  // namespace tintwell
