// The editor's widgets, actions and handler bindings.

#include "list_editor/EditListForm.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <exception>
#include <initializer_list>
#include <tuple>

#include "colour/HexListImport.h"
#include "colour/ListExportSource.h"
#include "colour/Notations.h"
#include "list_editor/EditorListModel.h"
#include "list_editor/EditorListView.h"
#include "list_editor/OwnDialogScope.h"
#include "list_editor/fButton.h"
#include "main_window/MainForm.h"
#include "platform/EventHooks.h"
#include "platform/FileDialog.h"
#include "platform/MakeWidget.h"
#include "platform/Prompter.h"

namespace tintwell {

// Points at the editor built last. The constructor sets it, and the destructor clears it only if
// it still points at that editor, so closing an older one cannot wipe out a newer one.
TEditListForm* EditListForm = nullptr;
// DuplicateModel is built on this list and ImportModel on ImportResultList. Both lists live
// outside the form, so their contents would outlast it; the constructor clears them before it
// builds the models.
StringList EditorDuplicateList;
std::vector<std::int32_t> EditorDuplicatePositions;
StringList ImportSourceLines;
StringList ImportResultList;
bool lSortNameAZ = true;

namespace {

// A starting size, not a limit: the window can be resized, and the stretch factors in the layouts
// share out the difference.
constexpr int kFormWidth = 815;
constexpr int kFormHeight = 692;
constexpr int kFieldWidth = 265;
constexpr int kSwatchSize = 62;

// The rectangle is left empty here and in the helpers below, because the layout that later takes
// the widget sets its place and size.
QFrame* MakePanel(QWidget* parent, const char* name) {
  auto* panel = Make<QFrame>(parent, name, QRect());
  panel->setFrameShape(QFrame::NoFrame);
  return panel;
}

QComboBox* MakeDropDown(QWidget* parent, const char* name, const QStringList& items) {
  auto* box = Make<QComboBox>(parent, name, QRect());
  box->addItems(items);
  return box;
}

// Each call appends a tab, so the order of the calls fixes the tab indices. The page belongs to
// the tab widget and is freed with it.
QWidget* MakePage(QTabWidget* pages, const char* name, const QString& caption) {
  auto* page = new QWidget(pages);
  page->setObjectName(name);
  pages->addTab(page, caption);
  return page;
}

// Tabs as wide as their captions: the page control grows rather than cut one.
void ShowWholeTabCaptions(QTabWidget* pages) {
  pages->tabBar()->setElideMode(Qt::ElideNone);
  pages->tabBar()->setUsesScrollButtons(false);
}

TEditorListView* MakeListView(QWidget* parent, const char* name, TEditorListModel* model,
                              int pixelSize) {
  auto* view = Make<TEditorListView>(parent, name, QRect());
  view->setModel(model);
  QFont font("Consolas");
  font.setPixelSize(pixelSize);
  view->setFont(font);
  return view;
}

// Bold, and otherwise the form's font, so the title follows a change of it.
void MakeBold(QWidget* widget) {
  // A default QFont has no attribute marked as set, and setBold marks just the weight, so Qt goes
  // on resolving family and size from the parent.
  QFont bold;
  bold.setBold(true);
  widget->setFont(bold);
}

QLabel* MakeTitle(QWidget* parent, const char* name, const QString& caption) {
  auto* label = Make<QLabel>(parent, name, QRect(), caption);
  MakeBold(label);
  return label;
}

QPlainTextEdit* MakeMemo(QWidget* parent, const char* name, int pixelSize) {
  auto* memo = Make<QPlainTextEdit>(parent, name, QRect());
  QFont font("Consolas");
  font.setPixelSize(pixelSize);
  memo->setFont(font);
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  return memo;
}

QToolButton* MakeSaveButton(QWidget* parent, const char* name) {
  auto* button = Make<QToolButton>(parent, name, QRect());
  button->setIcon(button->style()->standardIcon(QStyle::SP_DialogSaveButton));
  button->setToolTip("Save");
  return button;
}

// A layout without margins or spacing of its own, for a page or a column
// whose parts set their own distances.
template <class L>
L* Flush(QWidget* owner) {
  // Passing owner installs the layout on it. A widget can have just one layout, so call this, Row
  // or Column once per widget.
  auto* layout = new L(owner);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  return layout;
}

// A header or bottom row: its controls side by side at their natural widths.
QHBoxLayout* Row(QWidget* owner) {
  auto* row = new QHBoxLayout(owner);
  row->setContentsMargins(8, 6, 8, 6);
  return row;
}

// A column of controls beside a list or a text.
QVBoxLayout* Column(QWidget* owner) {
  auto* column = new QVBoxLayout(owner);
  column->setContentsMargins(8, 8, 8, 8);
  return column;
}

// Wheel events never reach these boxes, so turning the wheel over them
// changes no choice.
class TWheelProof : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::Wheel; }
};

// Names may not take these characters when typed into the name field.
class TNameKeyFilter : public QObject {
 public:
  TNameKeyFilter(TEditListForm& form, QObject* parent) : QObject(parent), form_(form) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const QString typed = static_cast<QKeyEvent*>(event)->text();
    // True swallows the key. Arrow keys carry no text and Backspace gives a control character, so
    // both pass without asking the form; a printable key is dropped when Edit1CheckInput returns
    // false for it.
    return !typed.isEmpty() && typed.at(0).isPrint() && !form_.Edit1CheckInput(typed);
  }

 private:
  TEditListForm& form_;
};

}  // namespace

// The steps depend on their order: clear the shared lists, build the pages, pad the buttons,
// create the actions, connect the handlers, and only then register with the main form and run
// FormCreate. The editor is a top-level window with no parent, so Qt does not delete it along with
// another widget. The main form must outlive it, because the destructor calls back into it.
TEditListForm::TEditListForm(TMainForm& mainForm)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      mainForm_(mainForm) {
  EditListForm = this;
  // The unit's lists start empty with each editor, whatever an earlier one left.
  EditorDuplicateList.Clear();
  EditorDuplicatePositions.clear();
  ImportSourceLines.Clear();
  ImportResultList.Clear();
  setObjectName("EditListForm");
  setWindowTitle("Edit Color List");
  QFont formFont("Tahoma");
  formFont.setPixelSize(14);
  setFont(formFont);
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  setAcceptDrops(true);
  // Returns true and changes the caller's font only when the dialog is confirmed; after a cancel
  // the font keeps its value.
  ChooseFont = [this](QFont& font) {
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, this, "Select a Font for Listview");
    if (ok) font = chosen;
    return ok;
  };
  SD = new TFileDialog(TFileDialogRequest::Kind::Save, this);
  SD->setObjectName("SD");
  SD->OverwritePrompt = true;
  OD = new TFileDialog(TFileDialogRequest::Kind::Open, this);
  OD->setObjectName("OD");

  PageControl1 = Make<QTabWidget>(this, "PageControl1", QRect());
  PageControl1->setTabPosition(QTabWidget::South);
  ShowWholeTabCaptions(PageControl1);
  BuildBottomBar();
  // These calls set the tab indices: 0 edit, 1 duplicates, 2 import, 3 other lists, 4 TabSheet3.
  // Inserting a page before TabSheet3 would shift the fixed index 4 used below, and the wrong tab
  // would be hidden.
  BuildEditPage();
  BuildDuplicatePage();
  BuildImportPage();
  BuildOtherListsPage();
  TabSheet3 = MakePage(PageControl1, "TabSheet3", "Allerlei");
  PageControl1->setTabVisible(4, false);
  BuildMarkdownPage();
  auto* form = Flush<QVBoxLayout>(this);
  // The stretch of 1 gives extra height to the pages, while Panel3 keeps its natural height below
  // whichever tab is open.
  form->addWidget(PageControl1, 1);
  form->addWidget(Panel3);
  // Comes after the pages because it finds the buttons by searching the finished child tree; one
  // added later would keep its style's narrow width.
  PadButtonCaptions();
  resize(kFormWidth, kFormHeight);
  BuildActions();
  // Comes after the building steps, so signals sent on the way, such as currentChanged when the
  // first tab is added, do not reach these handlers while widgets are still missing.
  ConnectHandlers();
  mainForm_.SetListEditorLink(this);
  FormCreate();
}

void TEditListForm::PadButtonCaptions() {
  // The style's own hint leaves a caption touching its border; 8 px each
  // side keep it clear, at whatever font the window has.
  for (QPushButton* button : findChildren<QPushButton*>()) {
    // A minimum width for the whole caption on one line would defeat the wrapping of a TfButton
    // and force its column far too wide.
    if (qobject_cast<TfButton*>(button) != nullptr || button->text().isEmpty()) continue;
    // A caption 60 px wide gets a minimum of 76 without an icon; with a 16 px icon it is 60 + 20 +
    // 16 = 96, the extra 4 being the gap beside the icon.
    const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
    button->setMinimumWidth(button->fontMetrics().horizontalAdvance(button->text()) + icon + 16);
  }
}

TEditListForm::~TEditListForm() {
  // Unlinks first, so the main form does not keep a pointer to an editor that is being destroyed.
  mainForm_.SetListEditorLink(nullptr);
  if (EditListForm == this) EditListForm = nullptr;
}

void TEditListForm::BuildBottomBar() {
  Panel3 = MakePanel(this, "Panel3");
  btnUndo = Make<QPushButton>(Panel3, "btnUndo", QRect(), "Undo");
  btnRedo = Make<QPushButton>(Panel3, "btnRedo", QRect(), "Redo");
  btnReset = Make<QPushButton>(Panel3, "btnReset", QRect(), "Reset");
  btnReset->setToolTip("Remove all undo and redo items");
  BtnOK = Make<QPushButton>(Panel3, "BtnOK", QRect(), "OK");
  BtnOK->setToolTip(
      "All changes will be saved to the current Color List, and the Color Editor will close.");
  BtnCLose = Make<QPushButton>(Panel3, "BtnCLose", QRect(), "Close");
  BtnCLose->setToolTip("Only close the Editor");
  btnUndoChanges = Make<QPushButton>(Panel3, "btnUndoChanges", QRect(), "Undo all Changes");
  btnUndoChanges->setToolTip("Undo all changes at once");
  BtnApply = Make<QPushButton>(Panel3, "BtnApply", QRect(), "Apply");
  BtnApply->setToolTip("Apply all Changes, cannot be restored!");
  QHBoxLayout* bar = Row(Panel3);
  for (QPushButton* button : {btnUndo, btnRedo, btnReset}) bar->addWidget(button);
  bar->addStretch(1);
  for (QPushButton* button : {BtnOK, BtnCLose, btnUndoChanges, BtnApply}) bar->addWidget(button);
}

void TEditListForm::BuildEditPage() {
  tabEditColors = MakePage(PageControl1, "tabEditColors", "Edit Colors");
  Panel1 = MakePanel(tabEditColors, "Panel1");
  BCLabel1 = MakeTitle(Panel1, "BCLabel1", "Color List Editor ");
  pnChanged = Make<QFrame>(Panel1, "pnChanged", QRect());
  pnChanged->setFixedSize(16, 16);
  pnChanged->setAutoFillBackground(true);
  cbShowColorValues = Make<QCheckBox>(Panel1, "cbShowColorValues", QRect(), "Show Color Values");
  QStringList notations;
  // A string_view need not end in a zero byte, so the length is passed along. Items keep the order
  // of kNotationItems, which makes the box's index an index into that table as well.
  for (std::string_view item : kNotationItems)
    notations << QString::fromUtf8(item.data(), static_cast<qsizetype>(item.size()));
  CopyAsCLE = MakeDropDown(Panel1, "CopyAsCLE", notations);
  CopyAsCLE->setMaxVisibleItems(18);
  cbHowToSort =
      MakeDropDown(Panel1, "cbHowToSort",
                   {"Sort on Hue", "Sort on Saturation", "Sort on Value", "Sort on Red",
                    "Sort on Green", "Sort on Blue", "Sort on Integer", "Sort on Brightness"});
  btnFont = Make<QPushButton>(Panel1, "btnFont", QRect(), "Font");
  for (QComboBox* box : {CopyAsCLE, cbHowToSort}) box->installEventFilter(new TWheelProof(box));
  QHBoxLayout* header = Row(Panel1);
  header->addWidget(BCLabel1);
  header->addWidget(pnChanged);
  header->addWidget(cbShowColorValues);
  header->addWidget(CopyAsCLE);
  header->addWidget(cbHowToSort);
  header->addStretch(1);
  header->addWidget(btnFont);

  ListModel = new TEditorListModel(Document.EditorWorkList, "Color Name", "Color Value", this);
  ListModel->setObjectName("ListModel");
  // Switches on renaming. The new name comes back through renameRequested, which ConnectHandlers
  // passes to ListViewEdited; the duplicate and import models are built without this call.
  ListModel->SetRenamable(true);
  for (const int column : {0, 1}) ListModel->SetSortIndicator(column, Qt::AscendingOrder);
  ListView = MakeListView(tabEditColors, "ListView", ListModel, 18);
  ListView->setToolTip("Click Header te sort Column");
  ListView->setColumnWidth(0, 275);
  ListView->setColumnWidth(1, 229);
  BuildSidePanel(tabEditColors);

  auto* page = Flush<QVBoxLayout>(tabEditColors);
  page->addWidget(Panel1);
  // Made without a parent; addLayout hands it over to the page's layout, which then owns it.
  auto* body = new QHBoxLayout;
  body->setSpacing(0);
  body->addWidget(ListView, 1);
  body->addWidget(Panel2);
  page->addLayout(body, 1);
}

// Fills the column to the right of the list, from top to bottom: fields, swatch with navigation,
// command buttons, duplicate search. The order of the addWidget calls is the order on screen.
// Panel2 is created here, so the caller can add it to its row only afterwards.
void TEditListForm::BuildSidePanel(QWidget* page) {
  Panel2 = MakePanel(page, "Panel2");
  Label1 = Make<QLabel>(Panel2, "Label1", QRect(), "Edit Color Name / Value: ");
  QFont fieldFont("Tahoma");
  fieldFont.setPixelSize(17);
  Edit1 = Make<QLineEdit>(Panel2, "Edit1", QRect());
  Edit3 = Make<QLineEdit>(Panel2, "Edit3", QRect());
  for (QLineEdit* edit : {Edit1, Edit3}) {
    edit->setFont(fieldFont);
    edit->setMinimumWidth(kFieldWidth);
  }
  Label2 = Make<QLabel>(Panel2, "Label2", QRect(), "prohibited Chars in Name  , . \" '");
  QFont warning("Segoe UI");
  warning.setPixelSize(15);
  warning.setBold(true);
  Label2->setFont(warning);
  Label2->setStyleSheet("color: red");
  // A hidden widget takes no room in a layout, so the controls below it close up until it is
  // shown.
  Label2->hide();
  NewColorPanel = Make<QFrame>(Panel2, "NewColorPanel", QRect());
  NewColorPanel->setFixedSize(kSwatchSize, kSwatchSize);
  NewColorPanel->setAutoFillBackground(true);
  // The three arrays run in step, and their order must match the assignments from nav[0] to nav[3]
  // further down, or a button would get another one's handler.
  const char* navNames[] = {"btnFirst", "btnPrevious", "btnNext", "btnLast"};
  const char* navHints[] = {"First", "Previous", "Next", "Last"};
  const char* navTexts[] = {"|<", "<", ">", ">|"};
  QToolButton* nav[4];
  auto* navigation = new QHBoxLayout;
  navigation->addWidget(NewColorPanel);
  navigation->addSpacing(6);
  for (int i = 0; i < 4; ++i) {
    nav[i] = Make<QToolButton>(Panel2, navNames[i], QRect(), navTexts[i]);
    nav[i]->setToolTip(navHints[i]);
    nav[i]->setMinimumSize(44, 32);
    navigation->addWidget(nav[i]);
  }
  navigation->addStretch(1);
  btnFirst = nav[0];
  btnPrevious = nav[1];
  btnNext = nav[2];
  btnLast = nav[3];
  TimerNext = new QTimer(this);
  TimerNext->setObjectName("TimerNext");
  TimerPrevious = new QTimer(this);
  TimerPrevious->setObjectName("TimerPrevious");
  // 125 ms makes eight ticks a second while a timer runs. Neither is started here; the timeouts
  // lead to TimerNextTimer and TimerPreviousTimer.
  for (QTimer* timer : {TimerNext, TimerPrevious}) timer->setInterval(125);

  QVBoxLayout* column = Column(Panel2);
  column->setContentsMargins(8, 2, 8, 8);
  // The element type is spelled out because the pointers have different classes and the compiler
  // could not deduce one type from the braces.
  for (QWidget* field : std::initializer_list<QWidget*>{Label1, Edit1, Edit3, Label2})
    column->addWidget(field);
  column->addLayout(navigation);
  // Each row holds the address of a member pointer, so the loop can store the new button in the
  // right member. A button added here also needs an entry in ConnectHandlers before a click does
  // anything.
  struct ButtonSpec {
    QPushButton** button;
    const char* name;
    const char* caption;
  };
  const ButtonSpec buttons[] = {
      {&BtnCapitalizeColors, "BtnCapitalizeColors", "Capitalize Color Names"},
      {&BtnUPPERCaseColors, "BtnUPPERCaseColors", "UPPERCASE Color Names"},
      {&BtnLowerCaseColors, "BtnLowerCaseColors", "lowercase Color Names"},
      {&BtnRemoveSpaces, "BtnRemoveSpaces", "Remove Spaces from Names"},
      {&BtnReplNamesValues, "BtnReplNamesValues", "Replace Names with Color Values"},
      {&BtnInvertColors, "BtnInvertColors", "Invert selected Colors"},
      {&BtnDelItems, "BtnDelItems", "Delete selected Colors ..."},
      {&btnNewColorList, "btnNewColorList", "New List with selected Colors ..."},
      {&btnSaveAs, "btnSaveAs", "Save Color List as ..."},
  };
  for (const ButtonSpec& spec : buttons) {
    *spec.button = Make<QPushButton>(Panel2, spec.name, QRect(), spec.caption);
    column->addWidget(*spec.button);
  }
  rgSearchDuplicates = Make<QGroupBox>(Panel2, "rgSearchDuplicates", QRect());
  rgSearchDuplicates->setTitle("Search duplicates on");
  auto* choices = new QHBoxLayout(rgSearchDuplicates);
  choices->addWidget(
      Make<QRadioButton>(rgSearchDuplicates, "rgSearchDuplicatesName", QRect(), "Name"));
  choices->addWidget(
      Make<QRadioButton>(rgSearchDuplicates, "rgSearchDuplicatesColor", QRect(), "Color"));
  // Looks the button up by the object name given above, so the two strings must stay equal; with a
  // mismatch findChild would return null.
  findChild<QRadioButton*>("rgSearchDuplicatesName")->setChecked(true);
  column->addWidget(rgSearchDuplicates);
  btnDuplicateColors =
      Make<QPushButton>(Panel2, "btnDuplicateColors", QRect(), "Search for duplicates");
  btnDuplicateColors->setToolTip("Search for duplicates - Name or Color");
  column->addWidget(btnDuplicateColors);
  column->addStretch(1);
}

// Relies on findChildren listing the buttons in creation order: Name is 0 and Color is 1. Gives -1
// when neither is checked, which is possible after SetSearchDuplicatesIndex(-1).
int TEditListForm::SearchDuplicatesIndex() const {
  const auto items = rgSearchDuplicates->findChildren<QRadioButton*>();
  for (int i = 0; i < items.size(); ++i)
    if (items[i]->isChecked()) return i;
  return -1;
}

void TEditListForm::SetSearchDuplicatesIndex(int index) {
  const auto items = rgSearchDuplicates->findChildren<QRadioButton*>();
  // An auto-exclusive button that is the checked one refuses to be unchecked. Lifting the rule
  // first lets index -1 clear both buttons; with index 1, Name goes off and Color on. The rule is
  // then restored for clicks by the user.
  for (QRadioButton* item : items) item->setAutoExclusive(false);
  for (int i = 0; i < items.size(); ++i) items[i]->setChecked(i == index);
  for (QRadioButton* item : items) item->setAutoExclusive(true);
}

void TEditListForm::BuildDuplicatePage() {
  tabDuplicateColors = MakePage(PageControl1, "tabDuplicateColors", "Duplicate Colors");
  Panel6 = MakePanel(tabDuplicateColors, "Panel6");
  BCLabel2 = MakeTitle(Panel6, "BCLabel2", "List Duplicate Colors");
  lbFileName1 = Make<QLabel>(Panel6, "lbFileName1", QRect(), "...");
  // A long message takes the header's free room and never widens the window.
  lbFileName1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // Measured while the text is still the three dots. The Ignored policy alone would let the label
  // shrink to nothing, so this keeps at least their width.
  lbFileName1->setMinimumWidth(lbFileName1->sizeHint().width());
  QHBoxLayout* header = Row(Panel6);
  header->addWidget(BCLabel2);
  header->addSpacing(12);
  header->addWidget(lbFileName1, 1);

  DuplicateModel = new TEditorListModel(EditorDuplicateList, "Color Name", "Color Value", this);
  ListviewDubbel = MakeListView(tabDuplicateColors, "ListviewDubbel", DuplicateModel, 16);
  // A header that is not clickable sends no sectionClicked, and this list has no sorting behind
  // its header, unlike ListView.
  ListviewDubbel->horizontalHeader()->setSectionsClickable(false);
  ListviewDubbel->setColumnWidth(0, 280);
  ListviewDubbel->setColumnWidth(1, 250);
  auto* actions = new QWidget(tabDuplicateColors);
  btnDuplicateColors1 =
      Make<QPushButton>(actions, "btnDuplicateColors1", QRect(), "Save duplicate Colors ...");
  BtnDelItems1 = Make<QPushButton>(actions, "BtnDelItems1", QRect(), "Delete selected Colors ...");
  BtnDelItems1->setToolTip("Delete selected Colors from duplicate List");
  btnDeleteDupColors = Make<TfButton>(actions, "btnDeleteDupColors", QRect());
  btnDeleteDupColors->SetCaption(
      "Delete duplicate Colors from the current Color list, press OK or Apply button to confirm "
      "...");
  // The caption wraps to the column's width.
  btnDeleteDupColors->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  // Reserves height for the several lines the caption takes when it wraps in a column about 265 px
  // wide.
  btnDeleteDupColors->setMinimumHeight(86);
  btnDeleteDupColors->setEnabled(false);
  actions->setMinimumWidth(265);
  QVBoxLayout* column = Column(actions);
  for (QWidget* button :
       std::initializer_list<QWidget*>{btnDuplicateColors1, BtnDelItems1, btnDeleteDupColors})
    column->addWidget(button);
  column->addStretch(1);

  auto* page = Flush<QVBoxLayout>(tabDuplicateColors);
  page->addWidget(Panel6);
  auto* body = new QHBoxLayout;
  body->addWidget(ListviewDubbel, 1);
  body->addWidget(actions);
  page->addLayout(body, 1);
}

// Lays the page out as three columns: the source text on the left, the commands in the middle, and
// the result on the right, shown as a list on one tab and as text on the other.
void TEditListForm::BuildImportPage() {
  tabConvertColors = MakePage(PageControl1, "tabConvertColors", "Import Color Lists");
  Panel9 = MakePanel(tabConvertColors, "Panel9");
  BCLabel3 = MakeTitle(Panel9, "BCLabel3", "Import Color Lists");
  QHBoxLayout* header = Row(Panel9);
  header->addWidget(BCLabel3);
  header->addStretch(1);

  HEXMemo = MakeMemo(tabConvertColors, "HEXMemo", 15);
  HEXMemo->setReadOnly(true);
  Edit2 = Make<QLineEdit>(tabConvertColors, "Edit2", QRect());
  Edit2->setReadOnly(true);
  auto* source = new QVBoxLayout;
  source->addWidget(HEXMemo, 1);
  source->addWidget(Edit2);

  auto* actions = new QWidget(tabConvertColors);
  cbWordWrap = Make<QCheckBox>(actions, "cbWordWrap", QRect(), "Word Wrap");
  Label3 = Make<QLabel>(actions, "Label3", QRect(), "Select Separator:");
  QStringList separators;
  for (std::string_view item : kSeparatorItems)
    separators << QString::fromUtf8(item.data(), static_cast<qsizetype>(item.size()));
  cbSeparator = MakeDropDown(actions, "cbSeparator", separators);
  cbSeparator->setToolTip("Select Separator");
  QVBoxLayout* column = Column(actions);
  column->setContentsMargins(4, 0, 4, 0);
  for (QWidget* control : std::initializer_list<QWidget*>{cbWordWrap, Label3, cbSeparator})
    column->addWidget(control);
  struct ButtonSpec {
    QPushButton** button;
    const char* name;
    const char* caption;
    // Extra pixels above the button, on top of the layout's normal spacing; they split the column
    // into visible groups, for example 14 before the palette imports.
    int spaceBefore;
  };
  const ButtonSpec buttons[] = {
      {&btnOpenFile, "btnOpenFile", "Open File", 4},
      {&btnConvert, "btnConvert", "Convert to RGB", 0},
      {&btnSwapConvert, "btnSwapConvert", "Swap/convert to RGB", 0},
      {&btnClear1, "btnClear1", "Clear List", 0},
      {&btnImportGimp, "btnImportGimp", "Import GIMP palette", 14},
      {&btnImportOKlch, "btnImportOKlch", "Import from :root { }", 0},
      {&btnSaveNewList, "btnSaveNewList", "Save New List", 18},
      {&btnSaveLoadNewList, "btnSaveLoadNewList", "Save and Open New List", 0},
      {&btnClear2, "btnClear2", "Clear List", 0},
  };
  for (const ButtonSpec& spec : buttons) {
    *spec.button = Make<QPushButton>(actions, spec.name, QRect(), spec.caption);
    if (spec.spaceBefore > 0) column->addSpacing(spec.spaceBefore);
    column->addWidget(*spec.button);
  }
  btnImportOKlch->setToolTip("Import colors from :root{ } from a CSS or HTML file");
  // ImportResultList was cleared by the constructor, so there is nothing to save yet and both save
  // buttons start disabled.
  btnSaveNewList->setEnabled(false);
  btnSaveLoadNewList->setEnabled(false);
  Label7 = Make<QLabel>(actions, "Label7", QRect(), "...");
  column->addWidget(Label7);
  column->addStretch(1);

  PC2 = Make<QTabWidget>(tabConvertColors, "PC2", QRect());
  PC2->setToolTip("Tintwell Color File");
  ShowWholeTabCaptions(PC2);
  QWidget* colours = MakePage(PC2, "tabImportColors", "  Colors  ");
  QWidget* text = MakePage(PC2, "tabImportText", "  Tintwell Color File   ");
  ImportModel = new TEditorListModel(ImportResultList, "Name", "Color", this);
  ListView1 = MakeListView(colours, "ListView1", ImportModel, 17);
  ListView1->horizontalHeader()->setSectionsClickable(false);
  ListView1->setColumnWidth(0, 184);
  ListView1->setColumnWidth(1, 284);
  RGBMemo = MakeMemo(text, "RGBMemo", 15);
  Flush<QVBoxLayout>(colours)->addWidget(ListView1);
  Flush<QVBoxLayout>(text)->addWidget(RGBMemo);

  auto* page = Flush<QVBoxLayout>(tabConvertColors);
  page->addWidget(Panel9);
  auto* body = new QHBoxLayout;
  body->setContentsMargins(0, 0, 4, 4);
  // Width left after the actions column is shared 6 to 7: of 1300 spare pixels the source gets
  // about 600 and PC2 about 700. The actions column has no stretch and keeps its natural width.
  body->addLayout(source, 6);
  body->addWidget(actions);
  body->addWidget(PC2, 7);
  page->addLayout(body, 1);
}

// Builds two inner tabs of the same shape, a memo over a row of buttons, for the CSS and the GIMP
// text. The controls are made first and laid out at the end, so one loop can treat both tabs
// alike.
void TEditListForm::BuildOtherListsPage() {
  tabOtherLists = MakePage(PageControl1, "tabOtherLists", "Create Other Lists");
  Panel11 = MakePanel(tabOtherLists, "Panel11");
  BCLabel5 = MakeTitle(Panel11, "BCLabel5", "Create CSS :root{ }   GIMP gpl Files");
  QHBoxLayout* header = Row(Panel11);
  header->addWidget(BCLabel5);
  header->addStretch(1);
  PageControl2 = Make<QTabWidget>(tabOtherLists, "PageControl2", QRect());
  ShowWholeTabCaptions(PageControl2);
  QWidget* css = MakePage(PageControl2, "tabCSS", "CSS :root {  }");
  QWidget* gimp = MakePage(PageControl2, "tabGIMP", "GIMP Palette");
  CSSMemo = MakeMemo(css, "CSSMemo", 17);
  GIMPMemo = MakeMemo(gimp, "GIMPMemo", 17);
  pnRoot = MakePanel(css, "pnRoot");
  pnGimp = MakePanel(gimp, "pnGimp");
  QStringList sources;
  for (std::string_view item : kCreateFromItems)
    sources << QString::fromUtf8(item.data(), static_cast<qsizetype>(item.size()));
  cbCreateFrom = MakeDropDown(pnRoot, "cbCreateFrom", sources);
  cbShowPerc = Make<QCheckBox>(pnRoot, "cbShowPerc", QRect(), "show %");
  cbShowPerc->setChecked(true);
  cbShowAlpha = Make<QCheckBox>(pnRoot, "cbShowAlpha", QRect(), "show Alpha");
  cbShowAlpha->setChecked(true);
  btnCreateCSSRoot = Make<QPushButton>(pnRoot, "btnCreateCSSRoot", QRect(), "Create CSS Root");
  btnCreateCSSRoot->setToolTip("Create CSS :root { } file from current Color File");
  btnSaveCSSRoot = MakeSaveButton(pnRoot, "btnSaveCSSRoot");
  btnClearCSS = Make<QPushButton>(pnRoot, "btnClearCSS", QRect(), "Clear");
  btnCreateGIMPPalette =
      Make<QPushButton>(pnGimp, "btnCreateGIMPPalette", QRect(), "Create GIMP Palette");
  btnCreateGIMPPalette->setToolTip("Create GIMP Palette file from current Color File");
  btnSaveGIMP = MakeSaveButton(pnGimp, "btnSaveGIMP");
  btnClearGIMP = Make<QPushButton>(pnGimp, "btnClearGIMP", QRect(), "Clear");
  QHBoxLayout* rootRow = Row(pnRoot);
  for (QWidget* control : std::initializer_list<QWidget*>{
           cbCreateFrom, cbShowPerc, cbShowAlpha, btnCreateCSSRoot, btnSaveCSSRoot, btnClearCSS})
    rootRow->addWidget(control);
  rootRow->addStretch(1);
  QHBoxLayout* gimpRow = Row(pnGimp);
  for (QWidget* control :
       std::initializer_list<QWidget*>{btnCreateGIMPPalette, btnSaveGIMP, btnClearGIMP})
    gimpRow->addWidget(control);
  gimpRow->addStretch(1);
  for (const auto& [tab, memo, panel] :
       {std::tuple{css, CSSMemo, pnRoot}, std::tuple{gimp, GIMPMemo, pnGimp}}) {
    auto* layout = Flush<QVBoxLayout>(tab);
    layout->addWidget(memo, 1);
    layout->addWidget(panel);
  }

  auto* page = Flush<QVBoxLayout>(tabOtherLists);
  page->addWidget(Panel11);
  page->addWidget(PageControl2, 1);
}

void TEditListForm::BuildActions() {
  // Takes the member pointer by reference, so the new action is stored in the form's member; the
  // form is also its parent and frees it.
  auto action = [this](QAction*& target, const char* name, const QString& caption) {
    target = new QAction(caption, this);
    target->setObjectName(name);
  };
  action(act_undo, "act_undo", "Undo");
  action(act_redo, "act_redo", "Redo");
  action(act_reset, "act_reset", "Reset");
  action(act_capitalize, "act_capitalize", "Capitalize Color Names");
  action(act_UPPERCASE, "act_UPPERCASE", "UPPERCASE Color Names");
  action(act_lowercase, "act_lowercase", "lowercase Color Names");
  action(act_removespaces, "act_removespaces", "Remove Spaces from Names");
  action(act_replacenamesvalues, "act_replacenamesvalues", "Replace Names with Color Values");
  action(act_invertcolors, "act_invertcolors", "Invert selected Colors");
  action(act_delselectedcolors, "act_delselectedcolors", "Delete selected Colors ...");
  action(act_newcolorlist, "act_newcolorlist", "New List with selected Colors ...");
  action(act_saveas, "act_saveas", "Save Color List as ...");
  action(act_copycolortoclipboard, "act_copycolortoclipboard", "Copy Color to Clipboard");
  action(act_opencolorfile, "act_opencolorfile", "Open Color File");
  // MenuItem14 has the same caption as act_redo but is a separate action, so enabling or disabling
  // one leaves the other as it is.
  action(MenuItem14, "MenuItem14", "Redo");
  action(MenuItem15, "MenuItem15", "Undo all Changes");

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  PopupMenu1->addActions({act_capitalize, act_UPPERCASE, act_lowercase, act_removespaces,
                          act_replacenamesvalues, act_invertcolors});
  PopupMenu1->addSeparator();
  PopupMenu1->addActions({act_newcolorlist, act_saveas, act_delselectedcolors});
  PopupMenu1->addSeparator();
  PopupMenu1->addAction(act_copycolortoclipboard);
  PopupMenu1->addSeparator();
  PopupMenu1->addAction(act_opencolorfile);
  PopupMenu1->addSeparator();
  PopupMenu1->addActions({act_undo, MenuItem14, MenuItem15});
  for (QWidget* owner : {static_cast<QWidget*>(Panel1), static_cast<QWidget*>(Panel2),
                         static_cast<QWidget*>(ListView), static_cast<QWidget*>(BCLabel1)}) {
    owner->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(owner, &QWidget::customContextMenuRequested, this, [this, owner](const QPoint& at) {
      // exec blocks until the menu closes, so the chosen action's handler runs in a Run nested
      // inside this one. Whatever is added to Run must cope with such nesting.
      Run([this, owner, at] { PopupMenu1->exec(owner->mapToGlobal(at)); });
    });
  }
}

// Common wrapper for handlers called by Qt. Qt does not support exceptions passing through its
// event loop, so a std::exception is caught here and shown as a message; other types are not
// caught. UpdateActions runs after success and after a caught failure alike, so the actions are
// refreshed in both cases.
void TEditListForm::Run(const std::function<void()>& handler) {
  // Declared before the try so that it also spans the error message and UpdateActions.
  TOwnDialogScope scope(*this);
  try {
    handler();
  } catch (const std::exception& error) {
    ThePrompter().Message("Tintwell", QString::fromUtf8(error.what()), QMessageBox::Critical,
                          QMessageBox::Ok, QMessageBox::NoButton, this);
  }
  UpdateActions();
}

// The lambda takes no parameter, so the checked flag that clicked sends is dropped. Naming this as
// the context object ends the connection when the form is destroyed.
void TEditListForm::BindButton(QAbstractButton* button, void (TEditListForm::*handler)()) {
  connect(button, &QAbstractButton::clicked, this,
          [this, handler] { Run([this, handler] { (this->*handler)(); }); });
}

void TEditListForm::ConnectHandlers() {
  auto bindAction = [this](QAction* action, void (TEditListForm::*handler)()) {
    connect(action, &QAction::triggered, this,
            [this, handler] { Run([this, handler] { (this->*handler)(); }); });
  };
  bindAction(act_undo, &TEditListForm::act_undoExecute);
  bindAction(act_redo, &TEditListForm::act_redoExecute);
  bindAction(act_reset, &TEditListForm::act_resetExecute);
  bindAction(MenuItem14, &TEditListForm::MenuItem14Click);
  bindAction(MenuItem15, &TEditListForm::btnUndoChangesClick);
  bindAction(act_capitalize, &TEditListForm::BtnCapitalizeColorsClick);
  bindAction(act_UPPERCASE, &TEditListForm::BtnUPPERCaseColorsClick);
  bindAction(act_lowercase, &TEditListForm::BtnLowerCaseColorsClick);
  bindAction(act_removespaces, &TEditListForm::BtnRemoveSpacesClick);
  bindAction(act_replacenamesvalues, &TEditListForm::BtnReplNamesValuesClick);
  bindAction(act_invertcolors, &TEditListForm::InvertColors);
  bindAction(act_delselectedcolors, &TEditListForm::BtnDelItemsClick);
  bindAction(act_newcolorlist, &TEditListForm::btnNewColorListClick);
  bindAction(act_saveas, &TEditListForm::btnSaveAsClick);
  bindAction(act_copycolortoclipboard, &TEditListForm::MenuItem12Click);
  // Buttons that stand for an action trigger it.
  const std::pair<QAbstractButton*, QAction*> actionButtons[] = {
      {btnUndo, act_undo},
      {btnRedo, act_redo},
      {btnReset, act_reset},
      {BtnCapitalizeColors, act_capitalize},
      {BtnUPPERCaseColors, act_UPPERCASE},
      {BtnLowerCaseColors, act_lowercase},
      {BtnRemoveSpaces, act_removespaces},
      {BtnReplNamesValues, act_replacenamesvalues},
      {BtnInvertColors, act_invertcolors},
      {BtnDelItems, act_delselectedcolors},
      {btnNewColorList, act_newcolorlist},
      {btnSaveAs, act_saveas},
  };
  // The click goes through the action, so button and menu entry end in the same handler, and a
  // disabled action ignores the button too. Do not also bind these buttons with BindButton, or the
  // handler would run twice.
  for (const auto& [button, action] : actionButtons)
    connect(button, &QAbstractButton::clicked, action, &QAction::trigger);
  BindButton(BtnOK, &TEditListForm::BtnOKClick);
  BindButton(BtnApply, &TEditListForm::BtnApplyClick);
  BindButton(BtnCLose, &TEditListForm::BtnCLoseClick);
  BindButton(btnUndoChanges, &TEditListForm::btnUndoChangesClick);
  BindButton(btnFont, &TEditListForm::btnFontClick);
  BindButton(btnFirst, &TEditListForm::btnFirstClick);
  BindButton(btnLast, &TEditListForm::btnLastClick);
  BindButton(cbShowColorValues, &TEditListForm::cbShowColorValuesClick);
  // The press handler is called directly and the release handler through Run, so UpdateActions
  // follows when the button is let go.
  connect(btnNext, &QToolButton::pressed, this, [this] { btnNextMouseDown(); });
  connect(btnNext, &QToolButton::released, this, [this] { Run([this] { btnNextMouseUp(); }); });
  connect(btnPrevious, &QToolButton::pressed, this, [this] { btnPreviousMouseDown(); });
  connect(btnPrevious, &QToolButton::released, this,
          [this] { Run([this] { btnPreviousMouseUp(); }); });
  connect(TimerNext, &QTimer::timeout, this, [this] { Run([this] { TimerNextTimer(); }); });
  connect(TimerPrevious, &QTimer::timeout, this, [this] { Run([this] { TimerPreviousTimer(); }); });
  // activated comes when the user picks an item and not when code sets the index, so setting a
  // choice from code does not start the handler.
  connect(CopyAsCLE, &QComboBox::activated, this, [this] { Run([this] { CopyAsCLEChange(); }); });
  // currentChanged, by contrast, also comes when code switches the page, so a handler that changes
  // tabs would be called again from within itself.
  connect(PageControl1, &QTabWidget::currentChanged, this,
          [this] { Run([this] { PageControl1Change(); }); });
  connect(PageControl2, &QTabWidget::currentChanged, this,
          [this] { Run([this] { PageControl2Change(); }); });

  connect(ListView, &QAbstractItemView::clicked, this,
          [this] { Run([this] { ListViewClick(); }); });
  connect(ListModel, &TEditorListModel::renameRequested, this,
          [this](int row, const QString& name) {
            Run([this, row, name] { ListViewEdited(row, name); });
          });
  // Called without Run, so an edit that merely starts neither refreshes the actions nor opens the
  // dialog scope.
  ListView->Editing = [this](int row) { ListViewEditing(row); };
  ListView->KeyUp = [this](int key, Qt::KeyboardModifiers modifiers) {
    Run([this, key, modifiers] { ListViewKeyUp(key, modifiers); });
  };
  ListView->MouseDown = [this](Qt::MouseButton button, const QPoint& at) {
    ListViewMouseDown(button, at);
  };
  // The hook returns the handler's result to the view, which Run could not pass on because it
  // returns nothing.
  ListView->MouseMove = [this](Qt::MouseButtons buttons, const QPoint& at) {
    return ListViewMouseMove(buttons, at);
  };
  ListView->DragDrop = [this](const QPoint& at) { Run([this, at] { ListViewDragDrop(at); }); };
  ListView->EndDrag = [this] { ListViewEndDrag(); };

  // The filter belongs to Edit1, which is inside the form, so its reference to the form stays good
  // for as long as keys can arrive.
  Edit1->installEventFilter(new TNameKeyFilter(*this, Edit1));
  // textEdited is sent for changes by the user but not for setText, so filling the fields from
  // code does not count as an edit.
  connect(Edit1, &QLineEdit::textEdited, this, [this] { Run([this] { Edit1Change(); }); });
  // Typing calls Edit3Change directly; the key release goes through Run, so it is the release that
  // refreshes the actions.
  connect(Edit3, &QLineEdit::textEdited, this, [this] { Edit3Change(); });
  OnKeyUp(Edit3, [this](int key) { Run([this, key] { Edit3KeyUp(key); }); });
  OnClick(NewColorPanel, [this] { Run([this] { NewColorPanelClick(); }); });
  ConnectPageHandlers();
}

void TEditListForm::ConnectPageHandlers() {
  // A click on a header sorts; it selects no column.
  QHeaderView* header = ListView->horizontalHeader();
  // The table view connected these signals to its own column selection when its header was set up,
  // so they can be cut only after the view exists. The null slot matches whatever slot of ListView
  // they lead to; the sort below uses sectionClicked, which is left alone.
  disconnect(header, &QHeaderView::sectionPressed, ListView, nullptr);
  disconnect(header, &QHeaderView::sectionEntered, ListView, nullptr);
  connect(header, &QHeaderView::sectionClicked, this,
          [this](int column) { Run([this, column] { ListViewColumnClick(column); }); });

  // These buttons have no QAction, so they are bound straight to their handlers, as are those of
  // the other pages below.
  BindButton(btnDuplicateColors, &TEditListForm::btnDuplicateColorsClick);
  BindButton(btnDuplicateColors1, &TEditListForm::btnDuplicateColors1Click);
  BindButton(BtnDelItems1, &TEditListForm::BtnDelItems1Click);
  BindButton(btnDeleteDupColors, &TEditListForm::btnDeleteDupColorsClick);
  ListviewDubbel->KeyUp = [this](int key, Qt::KeyboardModifiers modifiers) {
    Run([this, key, modifiers] { ListviewDubbelKeyUp(key, modifiers); });
  };
  ListviewDubbel->MouseDown = [this](Qt::MouseButton button, const QPoint& at) {
    ListviewDubbelMouseDown(button, at);
  };
  ListviewDubbel->MouseMove = [this](Qt::MouseButtons buttons, const QPoint& at) {
    return ListviewDubbelMouseMove(buttons, at);
  };
  ListviewDubbel->DragDrop = [this](const QPoint& at) {
    Run([this, at] { ListviewDubbelDragDrop(at); });
  };
  // Needs no handler: a repaint of the viewport is enough at the end of a drag here, where
  // ListView calls ListViewEndDrag.
  ListviewDubbel->EndDrag = [this] { ListviewDubbel->viewport()->update(); };

  BindButton(btnOpenFile, &TEditListForm::btnOpenFileClick);
  BindButton(btnConvert, &TEditListForm::btnConvertClick);
  BindButton(btnSwapConvert, &TEditListForm::btnSwapConvertClick);
  BindButton(btnClear1, &TEditListForm::btnClear1Click);
  BindButton(btnClear2, &TEditListForm::btnClear2Click);
  BindButton(btnSaveNewList, &TEditListForm::btnSaveNewListClick);
  BindButton(btnSaveLoadNewList, &TEditListForm::btnSaveLoadNewListClick);
  BindButton(btnImportGimp, &TEditListForm::btnImportGimpClick);
  BindButton(btnImportOKlch, &TEditListForm::btnImportOKlchClick);
  // toggled also comes when code changes the check state, unlike clicked, which cbShowColorValues
  // uses and which setChecked does not send.
  connect(cbWordWrap, &QCheckBox::toggled, this, [this] { cbWordWrapChange(); });

  // The two inner tabs each have the same trio of create, save and clear, so a change to one set
  // usually has a counterpart in the other.
  BindButton(btnCreateCSSRoot, &TEditListForm::btnCreateCSSRootClick);
  BindButton(btnSaveCSSRoot, &TEditListForm::btnSaveCSSRootClick);
  BindButton(btnClearCSS, &TEditListForm::btnClearCSSClick);
  BindButton(btnCreateGIMPPalette, &TEditListForm::btnCreateGIMPPaletteClick);
  BindButton(btnSaveGIMP, &TEditListForm::btnSaveGIMPClick);
  BindButton(btnClearGIMP, &TEditListForm::btnClearGIMPClick);
}

}  // namespace tintwell
