#pragma once

// The main window: tool bar, the five optional modules in the left column, the
// current-colour column and the all-values panel. Every control carries its
// form name as objectName. Handlers of each concern live in their own
// MainForm*.cpp file.

#include <QImage>
#include <QPoint>
#include <QStringList>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "colour/ColorValue.h"
#include "colour/StringList.h"
#include "main_window/BuiltInColorLists.h"
#include "main_window/ControlTags.h"
#include "main_window/ListEditorLink.h"
#include "platform/ActiveCtrls.h"
#include "platform/BCPanel.h"
#include "platform/ClipboardListener.h"
#include "platform/ColorPickers.h"
#include "platform/vrlColorComboBoxEX.h"

class QAction;
class QComboBox;
class QDragEnterEvent;
class QDropEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSlider;
class QSpinBox;
class QSystemTrayIcon;
class QTimer;
class QToolButton;

namespace tintwell {

class TColorPanel;
class TScreenColorPicker;
class TColorSpeedButton;
class TFileDialog;
class TPanelUndoRedo;
class TStackSlotPanel;

class TMainForm : public QWidget {
  Q_OBJECT

 public:
  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;

  // Life cycle (MainFormLifecycle.cpp).
  void FormCreate();
  void FormShow();
  void UpdateActions();
  // False while the editor holds edits the user does not let go.
  bool FormCloseQuery();
  // Closes without asking anything: a termination signal ends the program.
  bool CloseUnasked();
  void FormDestroy();
  void UpdateComboHint();
  void ChooseSettingsFile();
  // The tool bar's tooltip: empty with a title bar, else program, list and size.
  void SetToolBarHint();

  // Module layout (MainFormModules.cpp).
  void LayoutModules();
  // The layout for six module flags ("All" .. "Bottom"); sets the window height.
  void LayoutModuleFlags(const std::array<bool, 6>& flags);
  void mnShowModulesClick();
  void btnShowAllClick();
  void btnPlusMinClick();
  void MaakplnZoomZichtbaar();
  // Shows a window beside this one, tops aligned: 2 px to the right, or 6 px
  // to the left when it would pass the screen's right edge. With keepOnScreen
  // it is also lifted when it would pass the bottom edge.
  void PlaceBeside(QWidget& window, bool keepOnScreen);

  // The start colour read from the settings, kept for the last start-up steps.
  TColor StartColor() const { return startColor_; }

  // --- Colour lists (MainFormLists.cpp, MainFormBuiltInLists.cpp) ---
  // Makes a file the active list. Only a file that loaded becomes
  // CurrentListFile; a missing one (no message) or a refused one (message)
  // leaves the previous list active and sets the bare program caption.
  bool LoadColorList(const std::string& FileName);
  // The lines of the active list, in file order; the named-colour box shows
  // one item per line, item index = line index.
  const StringList& ActiveLines() const;
  // The one place that hands the active list's lines to VRLColorComboBoxEX
  // (selecting item 0); every load ends here.
  void RefillColorCombo();
  void btnOpenColorListClick();
  void muReloadCLClick();
  void SaveCurrentColor2List();
  void DeleteColorfromList();
  // Uses the first name only.
  void FormDropFiles(const QStringList& fileNames);
  // Brings the list editor in step with the active list's file (see
  // ListEditorLink.h); without an editor it does nothing.
  void ReloadListEditor();
  void SetListEditorLink(TListEditorLink* link) { listEditor_ = link; }
  // Start-up: writes whichever of the four built-in lists is missing, then
  // makes the remembered list (or the built-in "twl_colors") the active one.
  void RegenerateBuiltInLists();
  void LoadStartupColorList(const std::string& remembered);
  void WriteColors(const std::string& fileName);
  void WriteCommonColorList(const std::string& fileName);
  void WriteColorsList(const std::string& fileName);
  void WriteCssColorKeywords(const std::string& fileName);

  // --- Colour stack and colour history (MainFormStack.cpp, MainFormHistory.cpp) ---
  // The history push every way of setting the current colour ends with:
  // pnUndoRedo takes the colour of pnNewColor, which records the colour it held.
  void PushColorHistory();
  void pStackClick(QObject* sender);
  void btnStackClick(QObject* sender);
  void btnGet16ColorsClick();
  // Whether source may be dropped on the slot sender: only another stack slot.
  bool pStack1DragOver(QObject* sender, QObject* source);
  // With Ctrl held, the dragged slot's colour moves to the target slot and the
  // slots between shift one place toward where it came from.
  void pStack1DragDrop(QObject* sender, QObject* source, bool ctrlHeld);
  void SortStackBrightness();
  // Sixteen lines "color 1,R G B" to "color 16,R G B" joined by "/".
  std::string StackColorsText() const;
  void RebuildStackLines();
  void RepaintStackFromLines();
  // The colour of a line of the active list, or of any list; nothing for a
  // missing line or one without a readable colour.
  std::optional<TColor> ListColorAt(int index) const;
  static std::optional<TColor> LineColorAt(const StringList& list, int index);
  // Start-up: the history ends empty, holding the start colour.
  void StartColorHistory(TColor color);
  void mniUndoClick();
  void mniRedoClick();
  void mniResetClick();
  void mniMoveColorsClick();
  void mniSaveColorsClick();
  void pmUndoRedoPopup();
  // The undo colours, oldest first, as "Color1,R G B" and on; false (and
  // reported) when the file could not be written.
  bool WriteHistoryList(const std::string& fileName);
  // Idle time: undo and redo are enabled while there is something to take back.
  void UpdateHistoryButtons();
  TFileDialog* SaveDial = nullptr;
  // The new-list window makes lists active the way the main window does.
  friend class TNewListForm;

  // --- Window placement, stay-on-top, title bar, tray, keyboard and the
  // options, about and help dialogs (MainFormWindow.cpp, MainFormDialogs.cpp) ---
  // The editor and the new-list window shown beside this one, or hidden again.
  void btnEditColorsClick();
  void btnCreateNewListsClick();
  // Place the editor or the new-list window again, each only while shown by us.
  void DockEditor();
  void DockNewList();
  // Dragging the window by MovePanel, pnColorNames or ToolBar1 (the sender);
  // `at` is in the sender's coordinates.
  void MovePanelMouseDown(QWidget* sender, Qt::MouseButton button, const QPoint& at);
  void MovePanelMouseMove(QWidget* sender, const QPoint& at);
  void MovePanelMouseUp(QWidget* sender);
  void ApplyStartupStayOnTop();
  void StayonTop();
  void btnShowTitleBarClick();
  void btnOnTrayClick();
  void TrayIconClick();
  void MenuItem1Click();
  void MenuItem2Click();
  // Seen before the focused control; neither ever consumes the key.
  void FormKeyDown(int& key, Qt::KeyboardModifiers shift);
  void FormKeyUp(int& key, Qt::KeyboardModifiers shift);
  void pmAlgemeenPopup();
  void btnCloseClick();
  void btnOptionsClick();
  // Starts the program's own executable and closes this window; false (the
  // window stays) when the new process could not be started.
  bool RestartApplication();
  void btnAboutClick();
  void btnHelpClick();

  // --- Screen picking: the pick button and the magnifier
  //     (MainFormPicking.cpp, MainFormMagnifier.cpp) ---
  void ScreenColorPicker1MouseDown(Qt::MouseButton button);
  // While dragging only the panel and the button's caption follow the pointer.
  void ScreenColorPicker1ColorChanged(TScreenColorPicker* Sender, TColor AColor,
                                      const std::string& AHTMLColor, const std::string& ARGBValues);
  void ScreenColorPicker1MouseUp(Qt::MouseButton button);
  void ScreenColorPicker1KeyUp(int key);
  bool PickCanBeTakenBack() const;
  void btnClickandDragMouseDown();
  void btnClickandDragMouseUp();
  void tmrPickerTimer();
  void seZoomChange();
  void pnlZoomMouseMove(QPoint at);
  void pnlZoomMouseDown(QPoint at);
  void pnlZoomMouseWheel(int delta);
  void pnlZoomPaint();
  // Renders ZoomGrab into pnlZoom; a marker x of -1 draws no marker.
  void DrawMagnifier(QPoint Marker);
  void PickFromMagnifier(int X, int Y);
  int ZoomHalfSize() const;
  // The stretched image pnlZoom shows; null before the first drawing.
  const QImage& ZoomView() const { return zoomView_; }
  // The current colour when the left button went down on the pick button.
  TColor PickStartColor = 0;
  // The magnifier's last grab (null while there is none), the mouse over
  // pnlZoom and the marker of the last drawing ((-1, -1) for none).
  QImage ZoomGrab;
  QPoint ZoomMousePos;
  QPoint LastZoomMarker{-1, -1};

  // --- Current colour, pickers, notation fields, copy and paste
  //     (MainFormColor.cpp, MainFormNotations.cpp) ---
  // The current colour is the colour of pnNewColor; these handlers write into
  // each other's controls until every control shows it.
  // Pushes a colour into the pickers and the HSV spin edits. Callers write
  // pnNewColor first and push the history afterwards; the panel ends holding
  // exactly `Color`.
  void SetColorControls(TColor Color);
  // Carries the HSV pickers over to the RGB pickers, EdColor and the panel.
  void DoeRGBKleuren();
  // Whether the HSV spin edits hold nothing the RGB pickers do not show.
  bool HsvEditsShowTheRGBColor() const;
  void AlphaPreview();
  // Fore over Back at Percent (0..100), per channel, truncating.
  static TColor BlendColors(TColor Fore, TColor Back, std::uint8_t Percent);
  void RedColorPickerChange();
  void spRedChange();
  void HueColorPickerChange();
  void ValueColorPicker();
  void spEditHChange();
  void spEditSChange();
  void spEditVChange();
  void AlphaPickerChange();
  void spAlphaChange();
  void btnRandomColorClick();
  void btnInverColorClick();
  void btnColorDial1Click();
  void VRLColorComboBoxEXChange();
  void pnNewColorClick();
  void BCPanelClick();
  // The text of a colour in the notation CopyAs shows; refreshes the
  // all-values panel and the hints on the way.
  std::string ColorToNotationText(TColor color, bool withPercentSigns);
  void FillAllNotations(TColor color);
  void HighlightNotation();
  void CopyAsChange();
  // Reads colour text in the current notation; a failure gives the previous
  // colour back and restores CopyAs (CopyAsChange runs).
  TColor NotationTextToColor(const std::string& text, TColor previousColor);
  // Typed and pasted text alike: takes an alpha and a function's model from
  // the text, shows the stripped text in EdColor and reads it.
  TColor ReadEnteredColorText(const std::string& text, TColor previousColor);
  void EdColorKeyUp(int key);
  // Whether Enter in EdColor would read the text as a colour.
  bool ColorTextReadable(const QString& text) const;
  // Why `text` gives no colour, for the user.
  QString UnreadableColorReason(const QString& text) const;
  // True when `text` cannot be read; it is then shown as such in EdColor.
  bool RefuseUnreadableColorText(const QString& text);
  void EdColorChange();
  void lbeHEX0Click(QLineEdit* field);
  void lbeHEX0KeyUp(QLineEdit* field, int key);
  void btnCopyClick();
  void btnPasteClick();
  void ClipboardChanged();
  void DropDownWidth();

  // --- Controls, by form name ---
  QFrame* MovePanel = nullptr;

  QFrame* ToolBar1 = nullptr;
  QToolButton* btnCopy = nullptr;
  QToolButton* btnPaste = nullptr;
  QToolButton* btnOnTop = nullptr;
  QToolButton* btnOnTray = nullptr;
  QToolButton* btnPlusMin = nullptr;
  QToolButton* btnShowTitleBar = nullptr;
  QToolButton* btnColorDial1 = nullptr;
  QToolButton* btnOptions = nullptr;
  QToolButton* btnModules = nullptr;
  QToolButton* btnAbout = nullptr;
  QToolButton* btnHelp = nullptr;
  QToolButton* btnClose = nullptr;

  // Module "Basic".
  QFrame* pnBasic = nullptr;
  TActiveEdit* EdColor = nullptr;
  QComboBox* CopyAs = nullptr;
  QToolButton* btnRandomColor = nullptr;
  QToolButton* btnInverColor = nullptr;

  // Module "RGB".
  QFrame* pnRGB = nullptr;
  TRColorPicker* RedColorPicker = nullptr;
  TGColorPicker* GreenColorPicker = nullptr;
  TBColorPicker* BlueColorPicker = nullptr;
  QSpinBox* spRed = nullptr;
  QSpinBox* spGreen = nullptr;
  QSpinBox* spBlue = nullptr;
  QLabel* lbAlpha = nullptr;
  TplSlider* AlphaPicker = nullptr;
  QSpinBox* spAlpha = nullptr;

  // Module "HSV".
  QFrame* pnHSV = nullptr;
  THColorPicker* HueColorPicker = nullptr;
  TSColorPicker* SatColorPicker = nullptr;
  TLVColorPicker* LVColorPicker = nullptr;
  QSpinBox* spEditH = nullptr;
  QSpinBox* spEditS = nullptr;
  QSpinBox* spEditV = nullptr;

  // Module "Stacks": slots 1 to 16 (index 0 unused).
  QFrame* pnStack = nullptr;
  std::array<TColorSpeedButton*, 17> btnStack{};
  std::array<TStackSlotPanel*, 17> pStack{};

  // Module "Bottom".
  QFrame* pnBottomPanel = nullptr;
  TVRLColorComboBoxEX* VRLColorComboBoxEX = nullptr;
  QToolButton* btnOpenColorList = nullptr;
  QToolButton* btnSaveCurrentColor2List = nullptr;
  QToolButton* btnDeleteColorfromList = nullptr;
  QToolButton* btnGet16Colors = nullptr;
  QToolButton* btnCreateNewLists = nullptr;
  QToolButton* btnEditColors = nullptr;
  QToolButton* btnShowAll = nullptr;

  // The current-colour column.
  TColorPanel* pnNewColor = nullptr;
  TBCPanel* BCPanel = nullptr;
  TScreenColorPicker* ScreenColorPicker1 = nullptr;
  QToolButton* btnUndo = nullptr;
  QToolButton* btnRedo = nullptr;
  QFrame* pnlZoom = nullptr;
  QPushButton* btnClickandDrag = nullptr;
  QSpinBox* seZoom = nullptr;
  QTimer* tmrPicker = nullptr;
  // The colour history's invisible panel.
  TPanelUndoRedo* pnUndoRedo = nullptr;

  // The all-values panel: the fifteen notation fields by notation index.
  QFrame* pnColorNames = nullptr;
  std::array<QLineEdit*, 15> NotationFields{};
  QLineEdit* lbeHEX0 = nullptr;
  QLineEdit* lbeHEX1 = nullptr;
  QLineEdit* lbeDEC = nullptr;
  QLineEdit* lbeRGB0 = nullptr;
  QLineEdit* lbeRGB1 = nullptr;
  QLineEdit* lbeOKLCH = nullptr;
  QLineEdit* lbeHSV0 = nullptr;
  QLineEdit* lbeHSV1 = nullptr;
  QLineEdit* lbeHSL = nullptr;
  QLineEdit* lbeCMYK0 = nullptr;
  QLineEdit* lbeCMYK1 = nullptr;
  QLineEdit* lbeCPLUS = nullptr;
  QLineEdit* lbeVB = nullptr;
  QLineEdit* lbeDELPHI = nullptr;
  QLineEdit* lbeINT = nullptr;
  QComboBox* cbRGB = nullptr;
  QComboBox* cbHSV = nullptr;
  QComboBox* cbHSL = nullptr;
  QComboBox* cbCMYK = nullptr;

  // Menus and the notification-area icon.
  QMenu* pmAlgemeen = nullptr;
  QAction* SortStackonBrightness = nullptr;
  QAction* mnShowModules = nullptr;
  QAction* muOpenColorList = nullptr;
  QAction* muReloadCL = nullptr;
  QAction* muNewColorList = nullptr;
  QAction* muEditColors = nullptr;
  QAction* muCopyColor = nullptr;
  QAction* muPasteColor = nullptr;
  QAction* muCloseApplication = nullptr;
  QMenu* pmUndoRedo = nullptr;
  QAction* mniUndo = nullptr;
  QAction* mniRedo = nullptr;
  QAction* mniReset = nullptr;
  QAction* mniMoveColors = nullptr;
  QAction* mniSaveColors = nullptr;
  QMenu* pmTrayIcon = nullptr;
  QAction* MenuItem1 = nullptr;
  QAction* MenuItem2 = nullptr;
  QSystemTrayIcon* TrayIcon = nullptr;

 signals:
  // The window was closed (its close query allowed it): the program ends.
  void Closed();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // Window behaviour: the way back from the taskbar where there is no tray.
  void changeEvent(QEvent* event) override;
  // Colour lists: files dropped on the window.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // Widget tree (MainForm.cpp).
  void BuildToolBar();
  void BuildBasicModule();
  void BuildRGBModule();
  void BuildHSVModule();
  void BuildStackModule();
  void BuildBottomModule();
  void BuildCurrentColorColumn();
  void BuildAllValuesPanel();
  void BuildMenus();
  void BuildTrayIcon();
  // Keeps the panels that are aligned to an edge on that edge.
  void AlignEdgePanels();
  // The height the current-colour column needs, its top margin kept below it.
  int CurrentColorColumnHeight() const;

  void ReadSettings();

  // Colour stack and colour history.
  void WireStack();
  void WireColorHistory();
  // The history's present colour becomes the current colour without a new entry.
  void TakeHistoryColor();
  // Screen picking.
  void WireScreenPicking();
  void WireMagnifier();
  QImage zoomView_;
  bool zoomCursorSet_ = false;
  // Window behaviour: connects its buttons, menus and the event watcher.
  void ConnectWindowHandlers();
  // Tool window, border and stay-on-top in one set of flags; a change rebuilds
  // the native window, which keeps its place, size and visibility.
  void ApplyWindowStyle();
  // Back from the tray (or the taskbar): shown, restored and in front.
  void ShowFromTray();
  // The editor comes back when it was active before the window went away.
  void ShowEditorAgain();
  // Set while the window is minimised because the desktop has no tray.
  bool minimisedForTray_ = false;
  // Set while a style change shows the rebuilt window again: no new showing.
  bool restyling_ = false;
  // Where the frame's corner belongs while a style change settles.
  std::optional<QPoint> restylePlace_;
  QTimer* restyleSettle_ = nullptr;
  void SettleRestyledPlace();

  // Current colour and notations.
  void ConnectColorHandlers();
  void ConnectNotationHandlers();
  // pnNewColor and AlphaPicker take the colour, then the pickers follow.
  void ShowNewColor(TColor color);
  // The copy that follows every colour change while lAuto is on.
  void AutoCopy();
  std::unique_ptr<TClipboardListener> clipboardListener_;
  // Set while the HSV pickers are brought in line with a colour set elsewhere:
  // their handler then leaves the panel alone, since the colour rebuilt from
  // hue, saturation and value may be a unit off the one that was set.
  bool hsvFollowsColor_ = false;
  TColor startColor_ = 0;
  // Colour lists.
  void ConnectListHandlers();
  // After another file became the active list: the editor's undo history
  // belonged to the old one, and a visible editor shows the new one.
  void ActiveListSwitched();
  bool WriteBuiltInList(const std::string& fileName, std::span<const TBuiltInColor> records);
  // The list and entry the settings remember at exit: the active ones, or
  // while none is active those that start-up refused, so a mended file comes
  // back with its entry.
  struct TRememberedList {
    std::string file;
    std::int32_t comboIndex = 0;
  };
  TRememberedList ListToRemember() const;
  std::string refusedStartupList_;
  std::int32_t storedComboIndex_ = 0;
  TListEditorLink* listEditor_ = nullptr;
  bool endingUnasked_ = false;
  bool bottomPanelAligned_ = true;
  bool updatingActions_ = false;
  bool destroyed_ = false;
};

}  // namespace tintwell
