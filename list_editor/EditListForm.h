#pragma once

// The colour-list editor: a stay-on-top tool window that edits a working copy
// of the active colour list and writes it back only on OK, Apply or one of
// its saving actions. The document (lines, reference copy, undo history and
// changed flag) is TEditorDocument; this form shows it and binds the
// handlers. Window and bottom bar: EditListFormWindow.cpp; the list view and
// its fields: EditListFormView.cpp; the bulk actions: EditListFormActions.cpp.

#include <QFont>
#include <QMessageBox>
#include <QPoint>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "colour/ColorValue.h"
#include "colour/DuplicateSearch.h"
#include "colour/ListExportSource.h"
#include "colour/StringList.h"
#include "list_editor/EditorDialogs.h"
#include "list_editor/EditorDocument.h"
#include "list_editor/EditorListView.h"
#include "main_window/ListEditorLink.h"

class QAbstractButton;
class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimer;
class QToolButton;

namespace lumora {
class TLumoraMarkdownView;
}

namespace tintwell {

class TEditorListModel;
class TFileDialog;
class TMainForm;
class TfButton;

// Lists of the editor's unit that its later pages fill: the duplicate search,
// and the import's source lines and result.
extern StringList EditorDuplicateList;
extern std::vector<std::int32_t> EditorDuplicatePositions;
extern StringList ImportSourceLines;
extern StringList ImportResultList;
// Sort direction of the name sort ([Options] lSortNameAZ).
extern bool lSortNameAZ;

class TEditListForm : public QWidget, public TListEditorLink {
  Q_OBJECT

 public:
  explicit TEditListForm(TMainForm& mainForm);
  ~TEditListForm() override;

  // --- What the main window asks of the editor ---
  void ReloadFromActiveList() override;
  void ClearListUndoHistory() override;
  bool EditorVisible() const override;
  bool MayEndProgram() override;
  void FollowNotation() override;
  void ApplyRowSelectOption() override;

  // --- Window, working copy and settings (EditListFormWindow.cpp) ---
  void FormCreate();
  // Gives every single-line button room for its caption at the current font.
  void PadButtonCaptions();
  void FormShow();
  void FormActivate();
  void FormDeactivate();
  void FormClose();
  void FormDropFiles(const QStringList& fileNames);
  void PageControl1Change();
  void PageControl2Change();
  void BtnOKClick();
  // The hidden "Allerlei" page: shows the memo's text as Markdown.
  void BitBtn1Click();
  void BtnApplyClick();
  void BtnCLoseClick();
  void btnUndoChangesClick();
  void act_undoExecute();
  void act_redoExecute();
  void act_resetExecute();
  void MenuItem14Click();
  void btnFontClick();
  void UpdateActions();
  void SetChanged(bool changed);
  void ShowCountAndUndoState();
  void UndoListEdit();
  void RedoListEdit();

  // --- The list view and the fields (EditListFormView.cpp) ---
  void ListViewClick();
  void ListViewEditing(int row);
  void ListViewEdited(int row, const QString& name);
  void ListViewKeyUp(int key, Qt::KeyboardModifiers modifiers);
  void ListViewMouseDown(Qt::MouseButton button, const QPoint& at);
  // True when the move belongs to a pending row drag.
  bool ListViewMouseMove(Qt::MouseButtons buttons, const QPoint& at);
  void ListViewDragDrop(const QPoint& at);
  void ListViewEndDrag();
  // False (with the warning shown) for a character names may not hold.
  bool Edit1CheckInput(const QString& typed);
  void Edit1Change();
  void Edit3Change();
  void Edit3KeyUp(int key);
  // Shows why the value field's text gives no colour; empty clears it.
  void MarkValueUnreadable(const QString& reason);
  void NewColorPanelClick();
  void cbShowColorValuesClick();
  void CopyAsCLEChange();
  void btnFirstClick();
  void btnLastClick();
  void btnNextMouseDown();
  void btnNextMouseUp();
  void btnPreviousMouseDown();
  void btnPreviousMouseUp();
  void TimerNextTimer();
  void TimerNextStopTimer();
  void TimerPreviousTimer();
  void TimerPreviousStopTimer();
  void RecordLineEdit(std::int32_t index);
  void ReplaceSelectedName(const std::string& name);

  // --- Editing actions (EditListFormActions.cpp) ---
  void BtnCapitalizeColorsClick();
  void BtnUPPERCaseColorsClick();
  void BtnLowerCaseColorsClick();
  void BtnRemoveSpacesClick();
  void BtnReplNamesValuesClick();
  void InvertColors();
  void BtnDelItemsClick();
  void btnNewColorListClick();
  void btnSaveAsClick();
  void MenuItem12Click();

  // --- Sorting by a click on a column header (EditListFormSort.cpp) ---
  void ListViewColumnClick(int column);

  // --- "Duplicate Colors" (EditListFormDuplicates.cpp) ---
  void btnDuplicateColorsClick();
  void BtnDelItems1Click();
  void btnDuplicateColors1Click();
  void btnDeleteDupColorsClick();
  void ListviewDubbelKeyUp(int key, Qt::KeyboardModifiers modifiers);
  void ListviewDubbelMouseDown(Qt::MouseButton button, const QPoint& at);
  bool ListviewDubbelMouseMove(Qt::MouseButtons buttons, const QPoint& at);
  void ListviewDubbelDragDrop(const QPoint& at);
  // Empties the duplicate list with its positions and shows it.
  void ClearDuplicates();

  // --- "Import Color Lists" (EditListFormImport.cpp) ---
  void btnOpenFileClick();
  void btnConvertClick();
  void btnSwapConvertClick();
  void Convert();
  void SwapConvert();
  void btnSaveNewListClick();
  void btnSaveLoadNewListClick();
  void btnClear1Click();
  void btnClear2Click();
  void btnImportGimpClick();
  void btnImportOKlchClick();
  void cbWordWrapChange();

  // --- "Create Other Lists" (EditListFormExport.cpp) ---
  void btnCreateCSSRootClick();
  void btnSaveCSSRootClick();
  void btnClearCSSClick();
  void btnCreateGIMPPaletteClick();
  void btnSaveGIMPClick();
  void btnClearGIMPClick();

  TEditorDocument Document;
  // The entries of "Duplicate Colors" with the working-copy lines they stood
  // for; EditorDuplicateList and EditorDuplicatePositions mirror it.
  TDuplicateList Duplicates;
  // The entry the name and value fields show, or -1.
  std::int32_t EditorSelectedIndex = -1;
  // The colour of the row shown last in the fields and the swatch.
  TColor EditorRowColor = 0;
  // Asks for the list font; the font dialog unless a test puts its own here.
  std::function<bool(QFont& font)> ChooseFont;

  // --- Controls, by form name ---
  QFrame* Panel3 = nullptr;
  QPushButton* btnUndo = nullptr;
  QPushButton* btnRedo = nullptr;
  QPushButton* btnReset = nullptr;
  QPushButton* BtnOK = nullptr;
  QPushButton* BtnCLose = nullptr;
  QPushButton* btnUndoChanges = nullptr;
  QPushButton* BtnApply = nullptr;

  QTabWidget* PageControl1 = nullptr;
  QWidget* tabEditColors = nullptr;
  QWidget* tabDuplicateColors = nullptr;
  QWidget* tabConvertColors = nullptr;
  QWidget* tabOtherLists = nullptr;
  QWidget* TabSheet3 = nullptr;
  lumora::TLumoraMarkdownView* LumoraMarkdownView1 = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  QPushButton* BitBtn1 = nullptr;

  // "Edit Colors": header, list view and side panel.
  QFrame* Panel1 = nullptr;
  QLabel* BCLabel1 = nullptr;
  QFrame* pnChanged = nullptr;
  QCheckBox* cbShowColorValues = nullptr;
  QComboBox* CopyAsCLE = nullptr;
  QComboBox* cbHowToSort = nullptr;
  QPushButton* btnFont = nullptr;
  TEditorListView* ListView = nullptr;
  TEditorListModel* ListModel = nullptr;
  QFrame* Panel2 = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QLineEdit* Edit3 = nullptr;
  QLabel* Label2 = nullptr;
  QFrame* NewColorPanel = nullptr;
  QToolButton* btnFirst = nullptr;
  QToolButton* btnPrevious = nullptr;
  QToolButton* btnNext = nullptr;
  QToolButton* btnLast = nullptr;
  QTimer* TimerNext = nullptr;
  QTimer* TimerPrevious = nullptr;
  QPushButton* BtnCapitalizeColors = nullptr;
  QPushButton* BtnUPPERCaseColors = nullptr;
  QPushButton* BtnLowerCaseColors = nullptr;
  QPushButton* BtnRemoveSpaces = nullptr;
  QPushButton* BtnReplNamesValues = nullptr;
  QPushButton* BtnInvertColors = nullptr;
  QPushButton* BtnDelItems = nullptr;
  QPushButton* btnNewColorList = nullptr;
  QPushButton* btnSaveAs = nullptr;
  QGroupBox* rgSearchDuplicates = nullptr;
  QPushButton* btnDuplicateColors = nullptr;

  // "Duplicate Colors".
  QFrame* Panel6 = nullptr;
  QLabel* BCLabel2 = nullptr;
  TEditorListView* ListviewDubbel = nullptr;
  TEditorListModel* DuplicateModel = nullptr;
  QPushButton* btnDuplicateColors1 = nullptr;
  QPushButton* BtnDelItems1 = nullptr;
  TfButton* btnDeleteDupColors = nullptr;
  QLabel* lbFileName1 = nullptr;

  // "Import Color Lists".
  QFrame* Panel9 = nullptr;
  QLabel* BCLabel3 = nullptr;
  QPlainTextEdit* HEXMemo = nullptr;
  QLineEdit* Edit2 = nullptr;
  QCheckBox* cbWordWrap = nullptr;
  QLabel* Label3 = nullptr;
  QComboBox* cbSeparator = nullptr;
  QPushButton* btnOpenFile = nullptr;
  QPushButton* btnConvert = nullptr;
  QPushButton* btnSwapConvert = nullptr;
  QPushButton* btnClear1 = nullptr;
  QPushButton* btnImportGimp = nullptr;
  QPushButton* btnImportOKlch = nullptr;
  QTabWidget* PC2 = nullptr;
  TEditorListView* ListView1 = nullptr;
  TEditorListModel* ImportModel = nullptr;
  QPlainTextEdit* RGBMemo = nullptr;
  QPushButton* btnSaveNewList = nullptr;
  QPushButton* btnSaveLoadNewList = nullptr;
  QPushButton* btnClear2 = nullptr;
  QLabel* Label7 = nullptr;

  // "Create Other Lists".
  QFrame* Panel11 = nullptr;
  QLabel* BCLabel5 = nullptr;
  QTabWidget* PageControl2 = nullptr;
  QPlainTextEdit* CSSMemo = nullptr;
  QFrame* pnRoot = nullptr;
  QComboBox* cbCreateFrom = nullptr;
  QCheckBox* cbShowPerc = nullptr;
  QCheckBox* cbShowAlpha = nullptr;
  QPushButton* btnCreateCSSRoot = nullptr;
  QToolButton* btnSaveCSSRoot = nullptr;
  QPushButton* btnClearCSS = nullptr;
  QPlainTextEdit* GIMPMemo = nullptr;
  QFrame* pnGimp = nullptr;
  QPushButton* btnCreateGIMPPalette = nullptr;
  QToolButton* btnSaveGIMP = nullptr;
  QPushButton* btnClearGIMP = nullptr;

  // Actions and the popup menu.
  QAction* act_undo = nullptr;
  QAction* act_redo = nullptr;
  QAction* act_reset = nullptr;
  QAction* act_capitalize = nullptr;
  QAction* act_UPPERCASE = nullptr;
  QAction* act_lowercase = nullptr;
  QAction* act_removespaces = nullptr;
  QAction* act_replacenamesvalues = nullptr;
  QAction* act_invertcolors = nullptr;
  QAction* act_delselectedcolors = nullptr;
  QAction* act_newcolorlist = nullptr;
  QAction* act_saveas = nullptr;
  QAction* act_copycolortoclipboard = nullptr;
  QAction* act_opencolorfile = nullptr;
  QAction* MenuItem14 = nullptr;
  QAction* MenuItem15 = nullptr;
  QMenu* PopupMenu1 = nullptr;

  TFileDialog* SD = nullptr;
  TFileDialog* OD = nullptr;

  // The item index of rgSearchDuplicates (-1 for none).
  int SearchDuplicatesIndex() const;
  void SetSearchDuplicatesIndex(int index);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  friend class TOwnDialogScope;

  // Construction (EditListForm.cpp).
  void BuildBottomBar();
  void BuildEditPage();
  void BuildSidePanel(QWidget* page);
  void BuildDuplicatePage();
  void BuildImportPage();
  void BuildOtherListsPage();
  void BuildMarkdownPage();  // EditListFormMarkdown.cpp
  void BuildActions();
  void ConnectHandlers();
  void ConnectPageHandlers();
  void BindButton(QAbstractButton* button, void (TEditListForm::*handler)());
  // Runs a handler of the user's: any error becomes a message, and a box or
  // dialog it opens counts as the editor's own.
  void Run(const std::function<void()>& handler);

  // Window helpers.
  void ShowCaption();
  void ShowCountCaption();
  QMessageBox::StandardButton Ask(
      const QString& text, QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
  void Inform(const QString& text);
  // The working copy of the active list is read again; false when it could
  // not be (the copy is then empty and never saved).
  bool ReadActiveList();
  // The active list read afresh into the working and reference copies; the
  // history, the changed flag, the fields and the duplicate search start over.
  void ReloadWorkingCopy();
  // The new active list of one of the editor's own actions, first row shown.
  void ShowActiveListAfresh();
  // Whether the working copy may give way to the active list: always without
  // unsaved edits, else when the user lets them go. Edits kept stay kept for
  // this state of the list, which is not asked about again.
  bool MayDiscardEdits();
  // Edits the list file does not have, marked or not.
  bool HoldsUnsavedEdits() const;
  // The working copy back to the reference copy, the history cleared.
  void DiscardEdits();
  // Saves the working copy to the file it belongs to; false when not written.
  bool SaveWorkList();
  void ApplyListFont(const QFont& font);

  // View helpers.
  // Fills Edit1, Edit3 and the row colour from a row, recording nothing.
  void FillFieldsFromRow(int row);
  // The fields, the swatch and the warning as EditorSelectedIndex has them:
  // its entry, or empty when it names none.
  void ShowSelectedEntry();
  void PaintSwatch(TColor color);
  void ShowRowAfterUndo(std::int32_t index);
  // Brings the views in step after the working copy changed in number or
  // order; the selected entry stays selected and shown while it exists.
  void ResetListView();
  // After names or values changed in place: repaint and refresh the fields.
  void ListChangedInPlace();
  // A typed name as bytes for the line it goes into.
  std::string EncodeName(const QString& text, int row) const;
  void StepSelection(int step);
  // The colour for the copy action: the selected entry's, else the last row's.
  TColor CopyColor() const;

  // Page helpers.
  // Brings EditorDuplicateList and its positions, and their view, in step
  // with Duplicates.
  void ShowDuplicates();
  // Shows ImportResultList in its view and text and the count of colours.
  void ShowImportResults();
  // Shows a loaded import source and its path.
  void ShowImportSource(const std::string& fileName);
  // Reads an import source into ImportSourceLines; false after a message.
  bool LoadImportFile(const std::string& fileName);
  // Saves ImportResultList through SD; the path written, or empty.
  std::string SaveImportResult();
  // The colours of the export pages as cbCreateFrom selects them.
  TExportSource ExportSource() const;
  // Saves a memo's text through SD as the user chooses.
  void SaveMemoText(const QPlainTextEdit& memo, const TDialogKeys& keys, const QString& filter,
                    const QString& title);
  // Shows a message of an action that stopped: an error the user should see.
  void ShowError(const std::string& message);

  TMainForm& mainForm_;
  int rememberedPage_ = 0;
  QString rememberedName_;
  QString rememberedValue_;
  TRowDrag listDrag_;
  TRowDrag duplicateDrag_;
  int editingRow_ = -1;
  // Boxes and dialogs of the editor's own open now, and whether the editor
  // lost the focus to one of them: its return is no activation from outside.
  int ownDialogs_ = 0;
  bool returningFromOwnDialog_ = false;
  // The main window changed the active list while the editor was hidden
  // with unsaved edits: the next activation asks about them.
  bool followPending_ = false;
  // A close of the editor's own buttons, not of the title bar.
  bool closingByButton_ = false;
  // Which caption the window shows: the design one until a list is shown,
  // then "path - n", or "[n Colors] path" after a deletion.
  enum class TCaption { Design, PathFirst, CountFirst };
  TCaption caption_ = TCaption::Design;
};

// The permanent instance while it exists (non-owning).
extern TEditListForm* EditListForm;

}  // namespace tintwell
