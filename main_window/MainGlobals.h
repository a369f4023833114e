#pragma once

// State of the main window's unit that several windows read: the settings
// location, the active list, the option and module flags, and the layout and
// window-state flags. There is one main window per process, so these are plain
// globals; TMainForm resets them to their start values when it is built.

#include <array>
#include <cstdint>
#include <string>

#include "colour/ColorValue.h"
#include "colour/StringList.h"

class QWidget;

namespace tintwell {

class TMainForm;
class TModuleForm;
class TColorPanel;

// The permanent windows, set while they exist (non-owning).
extern TMainForm* MainForm;
extern TModuleForm* ModuleForm;

// Settings location, fixed once at start-up.
extern std::string ConfigDir;  // with a trailing "/"
extern std::string IniFileName;
extern std::string PortableIniFile;
extern bool PortableMode;
// Whether this run keeps its settings beside the executable: PortableMode as
// start-up found it. The options dialog may change PortableMode for the next
// start, but the running program stays in the mode it chose.
extern bool PortableSettings;

// The active colour list.
extern std::string CurrentListFile;
extern StringList ActiveListLines;
// The stack mirror: one colour-list line per slot.
extern StringList StackLines;
// Slots 1 to 16 (index 0 unused), found by name at start-up.
extern std::array<TColorPanel*, 17> StackPanels;

// The two separators of a colour-list line.
extern std::string NameSeparator;
extern std::string ValueSeparator;

// Option flags, named after their settings keys.
extern bool lHSLperc;
extern bool lOnTop;
extern bool BigSmall;
extern bool ShowColorNames;
extern bool lAuto;
extern bool ShowTitleBar;
extern std::int32_t iEscapeButton;
extern bool lSortColorLD;

// Module flags: "All", "Basic", "RGB", "HSV", "Stacks", "Bottom".
extern bool Module01, Module02, Module03, Module04, Module05, Module06;

// Layout.
extern std::int32_t LayoutHeight;
extern std::int32_t StackWidth;
extern std::int32_t NarrowWidth;
extern std::int32_t FullWidth;
extern bool AllValuesHidden;

// Window-state flags shared with the editor and the new-list window.
extern bool EditorShown;
extern bool NewListShown;
extern bool EditorActive;
extern bool SkipEditorReload;

// Window behaviour: a left-button drag of the main window is in progress,
// and where it began in the pressed control's coordinates.
extern bool WindowDragging;
extern std::int32_t DragStartX;
extern std::int32_t DragStartY;
// The editor's row-select option ([Options] RowSelect), set by the options dialog.
extern bool RowSelect;

// Puts every global above back to its start value (the windows stay as set).
void ResetMainUnitState();

// The caption of the main window without a list: "Tintwell 5.0", with " p"
// appended while this run keeps its settings beside the executable.
std::string ProgramTitle();

}  // namespace tintwell
