/*
 * Builds the whole main window in code, at fixed pixel positions and without Qt layouts. Small
 * helpers each make one named, placed widget, and the Build methods use them to fill the form's
 * fields. The constructor runs the builders first, then the Wire and Connect methods, and
 * FormCreate last, so the later steps find the widgets in place. Nearly all of them sit on
 * MovePanel, which covers the window, and AlignEdgePanels puts the tool bar, the basic module and
 * the bottom panel back in place on each resize.
 */
#include "main_window/MainForm.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolButton>

#include "main_window/ColorPanel.h"
#include "main_window/MainGlobals.h"
#include "main_window/PanelUndoRedo.h"
#include "main_window/StackSlotPanel.h"
#include "platform/ActiveCtrls.h"
#include "platform/BCPanel.h"
#include "platform/ButtonImages.h"
#include "platform/ColorPickers.h"
#include "platform/ColorSpeedButton.h"
#include "platform/MakeWidget.h"
#include "platform/uScreenColorPicker.h"
#include "platform/vrlColorComboBoxEX.h"

namespace tintwell {

namespace {

// Design geometry of the form, in device-independent pixels.
constexpr int kToolBarHeight = 30;
// With the 30 pixel tool bar, the five strip heights add up to 403, just inside the form's
// starting height of 405.
constexpr int kBasicHeight = 33;
constexpr int kRGBHeight = 115;
constexpr int kHSVHeight = 90;
constexpr int kStackHeight = 105;
constexpr int kBottomHeight = 30;
constexpr int kModuleLeft = 3;
constexpr int kModuleWidth = 374;
// The column starts at 376, one pixel inside the modules, which end at 377, so the stacking order
// decides which of them is drawn there.
constexpr int kColumnLeft = 376;
constexpr int kColumnWidth = 180;
// The column ends at 556 and this panel spans 568 to 829, within the design width of 835. Widening
// either one means moving its neighbours too.
constexpr int kAllValuesLeft = 568;
constexpr int kAllValuesWidth = 261;
constexpr int kAllValuesHeight = 404;
constexpr int kDesignWidth = 835;

QFrame* MakePanel(QWidget* parent, const char* name, const QRect& geometry) {
  auto* panel = Make<QFrame>(parent, name, geometry);
  // Left unfilled so that the white of MovePanel shows through; a panel that wants its own
  // background turns filling on again, as pnlZoom does.
  panel->setAutoFillBackground(false);
  return panel;
}

QToolButton* MakeButton(QWidget* parent, const char* name, const QRect& geometry,
                        const QString& caption, const QString& hint, TButtonImage image) {
  auto* button = Make<QToolButton>(parent, name, geometry);
  // By default a Qt tool button shows only its icon, so the short caption is seen only where the
  // button has no picture.
  button->setText(caption);
  button->setToolTip(hint);
  button->setAutoRaise(true);
  SetButtonImage(button, image);
  // The theme's pictures at the size they are drawn for, inside the frame.
  const int side = std::min(geometry.width(), geometry.height()) - 8;
  // The shorter side counts: a 29 x 29 button gets a 21 pixel icon, a 28 x 32 one a 20 pixel icon.
  button->setIconSize(QSize(side, side));
  return button;
}

// One tool button of a row, kept in its field of the form.
struct ButtonSpec {
  // A pointer to member rather than an address, so a spec table can be static and outlive any one
  // form; MakeButtonRow joins it to the form it is given.
  QToolButton* TMainForm::*field;
  const char* name;
  const char* caption;
  const char* hint;
  TButtonImage image;
};

// A row of equal buttons from the first one's place, `step` pixels apart.
template <std::size_t N>
void MakeButtonRow(TMainForm& form, QWidget* parent, const ButtonSpec (&specs)[N], QRect place,
                   int step) {
  // The place is a copy that moves along the row, so table order is screen order. The tool bar's
  // 12 buttons start at 1 with step 29, which puts the last one at 320.
  for (const ButtonSpec& spec : specs) {
    form.*spec.field = MakeButton(parent, spec.name, place, spec.caption, spec.hint, spec.image);
    place.translate(step, 0);
  }
}

QSpinBox* MakeSpin(QWidget* parent, const char* name, const QRect& geometry, int minimum,
                   int maximum) {
  auto* spin = Make<QSpinBox>(parent, name, geometry);
  // Setting the range also pulls the value inside it: a new spin box holds 0, which becomes 1 when
  // the minimum is 1.
  spin->setRange(minimum, maximum);
  return spin;
}

// Takes the name as a QString because the all-values panel composes its label names, such as
// lbeHEX0Label. The parent owns the label.
QLabel* MakeLabel(QWidget* parent, const QString& name, const QRect& geometry,
                  const QString& caption) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(name);
  label->setGeometry(geometry);
  return label;
}

// The field is given by address, so MakePickerRow can fill it without knowing the form. The
// maximum is applied to the spin edit alone; the picker's own range is not set here.
template <class Picker>
struct SliderSpec {
  Picker** field;
  const char* name;
  int maximum;
};

// Has no maximum of its own: the spin edit runs from 0 to the maximum in the slider's entry.
struct SpinSpec {
  QSpinBox** field;
  const char* name;
};

// One picker of a module: its track and, at its right, its spin edit of the same range.
template <class Picker>
void MakePickerRow(QWidget* panel, int top, const SliderSpec<Picker>& slider,
                   const SpinSpec& spin) {
  *slider.field = Make<Picker>(panel, slider.name, QRect(3, top, 300, 22));
  *spin.field = MakeSpin(panel, spin.name, QRect(308, top, 62, 22), 0, slider.maximum);
}

QComboBox* MakeSelector(QWidget* parent, const char* name, const QRect& geometry,
                        const QStringList& items) {
  auto* combo = Make<QComboBox>(parent, name, geometry);
  combo->addItems(items);
  // The first item is chosen before the form's Connect methods run, so this initial choice comes
  // ahead of their connections.
  combo->setCurrentIndex(0);
  return combo;
}

QAction* MakeAction(QMenu* menu, const char* name, const QString& caption) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(name);
  return action;
}

// The notation list of CopyAs, in notation-index order.
const QStringList& NotationNames() {
  // Built once, on the first call, and shared afterwards. The order has to match the table in
  // BuildAllValuesPanel, where the same index is a field's tag: 0 is "# hex" and 5 is OKLCH in
  // both.
  static const QStringList names = {"# hex",  "hex",     "decimal", "RGB",        "RGB %",
                                    "OKLCH",  "HSV",     "HSV %",   "HSL %",      "CMYK",
                                    "CMYK %", "C++ hex", "VB hex",  "Delphi hex", "Integer"};
  return names;
}

}  // namespace

TMainForm::TMainForm(QWidget* parent) : QWidget(parent) {
  // One main window per process: a new one starts from the unit's first state.
  ResetMainUnitState();
  // Set before the builders and FormCreate run, so code reached from them can already find this
  // form through the global.
  MainForm = this;
  setObjectName("MainForm");
  setWindowTitle(QString::fromStdString(ProgramTitle()));
  setAcceptDrops(true);
  QFont formFont = font();
  formFont.setPointSize(9);
  setFont(formFont);
  // The form is still hidden here, and Qt holds back a hidden widget's resize event until it is
  // shown. That matters because resizeEvent uses panels that do not exist yet.
  resize(kDesignWidth, 405);

  MovePanel = MakePanel(this, "MovePanel", QRect(0, 0, kDesignWidth, 405));
  // Without filling, the white palette set below would not be painted.
  MovePanel->setAutoFillBackground(true);
  QPalette white = MovePanel->palette();
  white.setColor(QPalette::Window, Qt::white);
  MovePanel->setPalette(white);
  // Child widgets without a cursor of their own inherit this one, which is why several controls
  // set theirs back to an arrow or a hand.
  MovePanel->setCursor(Qt::SizeAllCursor);

  // Created in back-to-front order: the modules first, so the current-colour
  // column and the all-values panel stand above the panels that span the width.
  BuildToolBar();
  BuildBasicModule();
  BuildRGBModule();
  BuildHSVModule();
  BuildStackModule();
  BuildBottomModule();
  BuildCurrentColorColumn();
  BuildAllValuesPanel();
  BuildMenus();
  BuildTrayIcon();
  // From here on the widgets exist, and the remaining steps attach behaviour to them. A new
  // control belongs in a Build method, so that it is there before these calls.
  ConnectListHandlers();
  WireStack();
  WireColorHistory();
  WireScreenPicking();
  ConnectWindowHandlers();
  ConnectColorHandlers();
  ConnectNotationHandlers();

  // The idle-time update runs whenever the event queue has run empty.
  if (auto* dispatcher = QAbstractEventDispatcher::instance())
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { UpdateActions(); });

  // Runs last, with the widgets made and the signals connected, so a value it changes may already
  // reach the handlers.
  FormCreate();
}

TMainForm::~TMainForm() {
  // The child widgets are still alive here, since QWidget's destructor deletes them only after
  // this body has ended.
  FormDestroy();
  // The global is cleared only if it still names this form; a form constructed later has already
  // put itself there.
  if (MainForm == this) MainForm = nullptr;
}

// Connects just the modules, size and close buttons itself; the others only get their place,
// picture and hint here.
void TMainForm::BuildToolBar() {
  ToolBar1 = MakePanel(MovePanel, "ToolBar1", QRect(0, 0, kDesignWidth, kToolBarHeight));
  ToolBar1->setCursor(Qt::SizeAllCursor);
  static const ButtonSpec specs[] = {
      {&TMainForm::btnCopy, "btnCopy", "Cp", "Copy Color to Clipboard", TButtonImage::Copy},
      {&TMainForm::btnPaste, "btnPaste", "Ps", "Paste Color from Clipboard", TButtonImage::Paste},
      {&TMainForm::btnOnTop, "btnOnTop", "Top", "Stay on Top", TButtonImage::StayOnTop},
      {&TMainForm::btnOnTray, "btnOnTray", "Tr", "Send Application to System Tray",
       TButtonImage::ToTray},
      {&TMainForm::btnPlusMin, "btnPlusMin", "+", "Minimize or maximize Window",
       TButtonImage::Shrink},
      {&TMainForm::btnShowTitleBar, "btnShowTitleBar", "Tb", "Title Bar on/off",
       TButtonImage::TitleBar},
      {&TMainForm::btnColorDial1, "btnColorDial1", "Col", "Windows Colors",
       TButtonImage::ColorDialog},
      {&TMainForm::btnOptions, "btnOptions", "Opt", "Options", TButtonImage::Options},
      {&TMainForm::btnModules, "btnModules", "Mod", "Show Modules Window", TButtonImage::Modules},
      {&TMainForm::btnAbout, "btnAbout", "i", "About", TButtonImage::About},
      {&TMainForm::btnHelp, "btnHelp", "?", "Help", TButtonImage::Help},
      {&TMainForm::btnClose, "btnClose", "X", "Close Application", TButtonImage::Close},
  };
  MakeButtonRow(*this, ToolBar1, specs, QRect(1, 0, 29, 29), 29);
  btnOnTop->setCheckable(true);
  // Number 60 stands for the Shrink picture the table has already set. Storing it makes ImageIndex
  // return 60 for this button, where a button without a stored number would read as 0.
  SetImageIndex(btnPlusMin, 60);
  connect(btnModules, &QToolButton::clicked, this, [this] { mnShowModulesClick(); });
  connect(btnPlusMin, &QToolButton::clicked, this, [this] { btnPlusMinClick(); });
  connect(btnClose, &QToolButton::clicked, this, [this] { close(); });
}

void TMainForm::BuildBasicModule() {
  // Starts right below the tool bar at 30 and, being 33 high, ends at 63. AlignEdgePanels later
  // takes the top from the tool bar's actual height.
  pnBasic = MakePanel(MovePanel, "pnBasic", QRect(0, kToolBarHeight, kDesignWidth, kBasicHeight));
  EdColor = Make<TActiveEdit>(pnBasic, "EdColor", QRect(kModuleLeft, 5, 190, 23));
  EdColor->ActiveBackGroundColor = Qt::white;
  // The white field shows where typing goes; red is kept for text it cannot read.
  EdColor->ActiveColor = EdColor->NormalFontColor();
  EdColor->setAlignment(Qt::AlignCenter);
  CopyAs = MakeSelector(pnBasic, "CopyAs", QRect(197, 5, 110, 23), NotationNames());
  // Leaves room for all 15 notations without scrolling.
  CopyAs->setMaxVisibleItems(18);
  btnRandomColor = MakeButton(pnBasic, "btnRandomColor", QRect(311, 4, 29, 25), "Rnd",
                              "Random Color", TButtonImage::RandomColor);
  btnInverColor = MakeButton(pnBasic, "btnInverColor", QRect(342, 4, 29, 25), "Inv", "Invert Color",
                             TButtonImage::InvertColor);
}

void TMainForm::BuildRGBModule() {
  // Made at top 0, as the HSV and stack modules are; the builders settle only the left edge and
  // the size of these three.
  pnRGB = MakePanel(MovePanel, "pnRGB", QRect(kModuleLeft, 0, kModuleWidth, kRGBHeight));
  MakePickerRow<TRColorPicker>(pnRGB, 4, {&RedColorPicker, "RedColorPicker", 255},
                               {&spRed, "spRed"});
  MakePickerRow<TGColorPicker>(pnRGB, 30, {&GreenColorPicker, "GreenColorPicker", 255},
                               {&spGreen, "spGreen"});
  MakePickerRow<TBColorPicker>(pnRGB, 56, {&BlueColorPicker, "BlueColorPicker", 255},
                               {&spBlue, "spBlue"});
  lbAlpha = MakeLabel(pnRGB, "lbAlpha", QRect(3, 86, 50, 22), "A");
  lbAlpha->setToolTip("Opacity:  0 - 255");
  // This row is not made by MakePickerRow because a label stands before the slider. The slider
  // still ends at 303, in line with the pickers above.
  AlphaPicker = Make<TplSlider>(pnRGB, "AlphaPicker", QRect(55, 86, 248, 22));
  // The spin edit counts percent, while the label's hint gives opacity as 0 to 255, so the two
  // scales are not interchangeable: 50 % lies near 128.
  spAlpha = MakeSpin(pnRGB, "spAlpha", QRect(308, 86, 62, 22), 0, 100);
  spAlpha->setToolTip("Alpha: 0 - 100 %");
}

void TMainForm::BuildHSVModule() {
  pnHSV = MakePanel(MovePanel, "pnHSV", QRect(kModuleLeft, 0, kModuleWidth, kHSVHeight));
  // Hue goes up to and including 360. Saturation and value below use 0 to 255 rather than percent,
  // so a half is about 128.
  MakePickerRow<THColorPicker>(pnHSV, 4, {&HueColorPicker, "HueColorPicker", 360},
                               {&spEditH, "spEditH"});
  MakePickerRow<TSColorPicker>(pnHSV, 33, {&SatColorPicker, "SatColorPicker", 255},
                               {&spEditS, "spEditS"});
  MakePickerRow<TLVColorPicker>(pnHSV, 62, {&LVColorPicker, "LVColorPicker", 255},
                                {&spEditV, "spEditV"});
}

void TMainForm::BuildStackModule() {
  pnStack = MakePanel(MovePanel, "pnStack", QRect(kModuleLeft, 0, kModuleWidth, kStackHeight));
  // Four columns of four slots: a 35 px button, then its 55 px panel.
  for (int slot = 1; slot <= 16; ++slot) {
    // Slots count from 1 and fill a column downwards before the next begins. Slot 7 gives column 1
    // and row 2, so its button is at left 96, top 52. The column step of 93 is the button's 35,
    // the panel's 55 and a gap of 3.
    int column = (slot - 1) / 4;
    int row = (slot - 1) % 4;
    int left = 3 + column * 93;
    int top = 4 + row * 24;
    QString number = QString::number(slot);
    QString hint = slot == 1 ? QString("Save current Color to Stack1")
                             : "Save current Color to Stack " + number;
    // Slot numbers index the arrays directly, so these need 17 elements, and a loop over the slots
    // has to start at 1. The text from qPrintable lasts only to the end of the statement and must
    // not be kept.
    btnStack[slot] =
        Make<TColorSpeedButton>(pnStack, qPrintable("btnStack" + number), QRect(left, top, 35, 23));
    btnStack[slot]->setText(number + " >");
    btnStack[slot]->setToolTip(hint);
    pStack[slot] = Make<TStackSlotPanel>(pnStack, qPrintable("pStack" + number),
                                         QRect(left + 35, top, 55, 23));
    // The button and the panel of a slot carry the same tag, so a handler can get from either one
    // to the slot.
    SetTag(pStack[slot], slot);
    SetTag(btnStack[slot], slot);
    pStack[slot]->setToolTip("Set as current Color");
    pStack[slot]->setCursor(Qt::PointingHandCursor);
  }
}

void TMainForm::BuildBottomModule() {
  // Top 0 is only a starting value: AlignEdgePanels moves the panel to the bottom edge while
  // bottomPanelAligned_ is set.
  pnBottomPanel = MakePanel(MovePanel, "pnBottomPanel", QRect(0, 0, kDesignWidth, kBottomHeight));
  VRLColorComboBoxEX = Make<TVRLColorComboBoxEX>(pnBottomPanel, "VRLColorComboBoxEX",
                                                 QRect(kModuleLeft, 3, 170, 24));
  VRLColorComboBoxEX->setMaxVisibleItems(16);
  VRLColorComboBoxEX->SetRectWidth(95);
  VRLColorComboBoxEX->SetSpacing(8);
  VRLColorComboBoxEX->SetItemHeight(26);
  VRLColorComboBoxEX->SetHTMLcolor("#000000");
  static const ButtonSpec specs[] = {
      {&TMainForm::btnOpenColorList, "btnOpenColorList", "Op", "Open a Color List",
       TButtonImage::OpenList},
      {&TMainForm::btnSaveCurrentColor2List, "btnSaveCurrentColor2List", "+",
       "Add current Color to Color List", TButtonImage::AddToList},
      {&TMainForm::btnDeleteColorfromList, "btnDeleteColorfromList", "-",
       "Delete selected  Color from Color List", TButtonImage::DeleteFromList},
      {&TMainForm::btnGet16Colors, "btnGet16Colors", "16", "Get 16 Colors from List to Stacks",
       TButtonImage::FillStack},
      {&TMainForm::btnCreateNewLists, "btnCreateNewLists", "New", "Create new Color Lists",
       TButtonImage::NewList},
      {&TMainForm::btnEditColors, "btnEditColors", "Ed", "Open Color List Editor",
       TButtonImage::EditList},
      {&TMainForm::btnShowAll, "btnShowAll", ">>", "Show all Color Values ", TButtonImage::ShowAll},
  };
  // Seven buttons from 176 with step 28 put the last at 344, ending at 370. The row starts just
  // after the colour box, which ends at 173.
  MakeButtonRow(*this, pnBottomPanel, specs, QRect(176, 2, 26, 26), 28);
  // Number 4 is the ShowAll picture from the table; storing it lets later code read from the
  // button which picture it shows.
  SetImageIndex(btnShowAll, 4);
  connect(btnShowAll, &QToolButton::clicked, this, [this] { btnShowAllClick(); });
}

void TMainForm::BuildCurrentColorColumn() {
  // The column is stacked by fixed tops: this panel ends at 122, the alpha panel covers 124 to
  // 154, the pick row 156 to 188, the zoom panel 188 to 368, and the drag button starts at 372.
  // Changing one height means moving everything below it.
  pnNewColor = Make<TColorPanel>(MovePanel, "pnNewColor", QRect(kColumnLeft, 5, kColumnWidth, 117));
  pnNewColor->SetCaption("Current Color");
  BCPanel = Make<TBCPanel>(MovePanel, "BCPanel", QRect(kColumnLeft, 124, kColumnWidth, 30));
  BCPanel->SetCaption("Alpha Color");
  ScreenColorPicker1 =
      Make<TScreenColorPicker>(MovePanel, "ScreenColorPicker1", QRect(kColumnLeft, 156, 123, 32));
  ScreenColorPicker1->setText("Click and Pick");
  btnUndo = MakeButton(MovePanel, "btnUndo", QRect(kColumnLeft + 123, 156, 28, 32), "<",
                       "Undo Color - ctrl z", TButtonImage::Undo);
  btnRedo = MakeButton(MovePanel, "btnRedo", QRect(kColumnLeft + 151, 156, 28, 32), ">",
                       "Redo Color - ctrl y", TButtonImage::Redo);
  pnlZoom = MakePanel(MovePanel, "pnlZoom", QRect(kColumnLeft, 188, kColumnWidth, 180));
  pnlZoom->setFrameShape(QFrame::Panel);
  pnlZoom->setFrameShadow(QFrame::Sunken);
  // MakePanel turned filling off, so it has to be turned on for the light grey to appear.
  pnlZoom->setAutoFillBackground(true);
  QPalette zoomPalette = pnlZoom->palette();
  zoomPalette.setColor(QPalette::Window, QColor(0xF5, 0xF5, 0xF5));
  pnlZoom->setPalette(zoomPalette);
  pnlZoom->setCursor(Qt::ArrowCursor);
  btnClickandDrag =
      Make<QPushButton>(MovePanel, "btnClickandDrag", QRect(kColumnLeft, 372, 118, 28));
  btnClickandDrag->setText("Click and Drag");
  btnClickandDrag->setToolTip("Click and Drag");
  seZoom = MakeSpin(MovePanel, "seZoom", QRect(500, 372, 60, 28), 1, 30);
  // Taken through ZoomHalfSizeFor, 20 gives a half size of 6, a square 13 pixels across. The
  // values 26 to 30 give the same square as 25.
  seZoom->setValue(20);
  tmrPicker = new QTimer(this);
  tmrPicker->setObjectName("tmrPicker");
  // At 50 ms the timer ticks at most 20 times a second. It is only prepared here, not started.
  tmrPicker->setInterval(50);
  pnUndoRedo = Make<TPanelUndoRedo>(MovePanel, "pnUndoRedo", QRect(0, 0, 10, 10));
  // Created after the tool bar, it would otherwise cover a 10 x 10 patch of its top left corner.
  pnUndoRedo->hide();
  // Stops these controls from inheriting MovePanel's move cursor. The casts are needed because a
  // braced list in a range loop must have a single element type.
  for (QWidget* widget : {static_cast<QWidget*>(pnNewColor), static_cast<QWidget*>(BCPanel),
                          static_cast<QWidget*>(ScreenColorPicker1), static_cast<QWidget*>(pnlZoom),
                          static_cast<QWidget*>(btnClickandDrag)})
    widget->setCursor(Qt::ArrowCursor);
}

void TMainForm::BuildAllValuesPanel() {
  pnColorNames = MakePanel(MovePanel, "pnColorNames",
                           QRect(kAllValuesLeft, 5, kAllValuesWidth, kAllValuesHeight));
  pnColorNames->setFrameShape(QFrame::StyledPanel);
  pnColorNames->setCursor(Qt::SizeAllCursor);
  struct Spec {
    QLineEdit* TMainForm::*field;
    const char* name;
    const char* label;
  };
  // The position in this table is the notation index, so a new entry has to go to the same place
  // in NotationNames, and the array size and the loop bound have to grow with it.
  static const Spec specs[15] = {
      {&TMainForm::lbeHEX0, "lbeHEX0", "#HEX"},
      {&TMainForm::lbeHEX1, "lbeHEX1", "HEX"},
      {&TMainForm::lbeDEC, "lbeDEC", "Decimal"},
      {&TMainForm::lbeRGB0, "lbeRGB0", "RGB"},
      {&TMainForm::lbeRGB1, "lbeRGB1", "RGB%"},
      {&TMainForm::lbeOKLCH, "lbeOKLCH", "OKLCH"},
      {&TMainForm::lbeHSV0, "lbeHSV0", "HSV"},
      {&TMainForm::lbeHSV1, "lbeHSV1", "HSV%"},
      {&TMainForm::lbeHSL, "lbeHSL", "HSL%"},
      {&TMainForm::lbeCMYK0, "lbeCMYK0", "CMYK"},
      {&TMainForm::lbeCMYK1, "lbeCMYK1", "CMYK%"},
      {&TMainForm::lbeCPLUS, "lbeCPLUS", "C++ hex"},
      {&TMainForm::lbeVB, "lbeVB", "VB hex"},
      {&TMainForm::lbeDELPHI, "lbeDELPHI", "Delphi hex"},
      {&TMainForm::lbeINT, "lbeINT", "Integer"},
  };
  for (int index = 0; index < 15; ++index) {
    const Spec& spec = specs[index];
    // The last row, index 14, has its top at 314 and ends at 334, which leaves a small gap above
    // the selectors at 342.
    int top = 6 + index * 22;
    MakeLabel(pnColorNames, QString(spec.name) + "Label", QRect(6, top, 70, 20), spec.label);
    QLineEdit* field = Make<QLineEdit>(pnColorNames, spec.name, QRect(78, top, 176, 20));
    field->setToolTip("Click to copy current Color to Clipboard");
    field->setCursor(Qt::IBeamCursor);
    SetTag(field, index);
    this->*spec.field = field;
    // The field can now be reached by its own name and by index, and its tag is that same index,
    // so NotationFields[Tag(field)] is the field itself.
    NotationFields[index] = field;
  }
  cbRGB = MakeSelector(pnColorNames, "cbRGB", QRect(6, 342, 122, 22),
                       {"R,G,B", "rgb(R,G,B)", "rgb(R G B)", "rgba(R,G,B,A)"});
  cbHSV = MakeSelector(pnColorNames, "cbHSV", QRect(132, 342, 122, 22), {"H,S,V", "hsv(H,S,V)"});
  cbHSL = MakeSelector(pnColorNames, "cbHSL", QRect(6, 370, 122, 22),
                       {"H,S,L", "hsl(H,S,L)", "hsla(H,S,L,A)"});
  cbCMYK =
      MakeSelector(pnColorNames, "cbCMYK", QRect(132, 370, 122, 22), {"C,M,Y,K", "cmyk(C,M,Y,K)"});
  for (QComboBox* selector : {cbRGB, cbHSV, cbHSL, cbCMYK}) selector->setCursor(Qt::ArrowCursor);
  // An explicitly hidden child stays hidden when its parent is shown, so this panel appears only
  // once something shows it.
  pnColorNames->hide();
}

// Only the modules and close entries of the general menu are connected here; the rest are created
// and stored in their fields.
void TMainForm::BuildMenus() {
  pmAlgemeen = new QMenu(this);
  pmAlgemeen->setObjectName("pmAlgemeen");
  SortStackonBrightness =
      MakeAction(pmAlgemeen, "SortStackonBrightness", "Sort Stack Colors on Brightness");
  mnShowModules = MakeAction(pmAlgemeen, "mnShowModules", "Modules Menu ...");
  pmAlgemeen->addSeparator();
  muOpenColorList = MakeAction(pmAlgemeen, "muOpenColorList", "Open a Color List ...");
  muReloadCL = MakeAction(pmAlgemeen, "muReloadCL", "Reload Color List");
  muNewColorList = MakeAction(pmAlgemeen, "muNewColorList", "Create new Color List ...");
  muEditColors = MakeAction(pmAlgemeen, "muEditColors", "Open Color List Editor ...");
  pmAlgemeen->addSeparator();
  muCopyColor = MakeAction(pmAlgemeen, "muCopyColor", "Copy Color");
  muCopyColor->setToolTip("Copy current Color to Clipboard");
  muPasteColor = MakeAction(pmAlgemeen, "muPasteColor", "Paste Color");
  muPasteColor->setToolTip("Paste Color from Clipboard to current Color");
  pmAlgemeen->addSeparator();
  muCloseApplication = MakeAction(pmAlgemeen, "muCloseApplication", "Close Application");
  connect(mnShowModules, &QAction::triggered, this, [this] { mnShowModulesClick(); });
  connect(muCloseApplication, &QAction::triggered, this, [this] { close(); });
  // With this policy Qt emits a signal instead of handling the request itself. The position
  // arrives in the panel's own coordinates, so it is mapped to the screen before the menu pops up.
  MovePanel->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(MovePanel, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { pmAlgemeen->popup(MovePanel->mapToGlobal(at)); });

  pmUndoRedo = new QMenu(this);
  pmUndoRedo->setObjectName("pmUndoRedo");
  mniUndo = MakeAction(pmUndoRedo, "mniUndo", "Undo");
  mniUndo->setShortcut(QKeySequence("Ctrl+Z"));
  mniRedo = MakeAction(pmUndoRedo, "mniRedo", "Redo");
  mniRedo->setShortcut(QKeySequence("Ctrl+Y"));
  pmUndoRedo->addSeparator();
  mniReset = MakeAction(pmUndoRedo, "mniReset", "Reset");
  mniReset->setShortcut(QKeySequence("Ctrl+X"));
  pmUndoRedo->addSeparator();
  mniMoveColors = MakeAction(pmUndoRedo, "mniMoveColors", "Move Colors to Stack");
  mniMoveColors->setShortcut(QKeySequence("Ctrl+M"));
  mniSaveColors = MakeAction(pmUndoRedo, "mniSaveColors", "Save Undo Colors in a new Color List");
  mniSaveColors->setShortcut(QKeySequence("Ctrl+S"));
  // The panel answers a right click itself, so the request does not travel on to MovePanel and
  // open the general menu instead.
  pnNewColor->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(pnNewColor, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { pmUndoRedo->popup(pnNewColor->mapToGlobal(at)); });
}

// Draws its own picture, a red disc with a black rim, and uses it for both the tray and the
// window.
void TMainForm::BuildTrayIcon() {
  pmTrayIcon = new QMenu(this);
  pmTrayIcon->setObjectName("pmTrayIcon");
  MenuItem1 = MakeAction(pmTrayIcon, "MenuItem1", "Show Tintwell");
  MenuItem2 = MakeAction(pmTrayIcon, "MenuItem2", "Close Tintwell");
  connect(MenuItem2, &QAction::triggered, this, [this] { close(); });

  QPixmap swatch(32, 32);
  // A new pixmap has undefined content, so it must be cleared before the disc is drawn, or the
  // corners could show anything.
  swatch.fill(Qt::transparent);
  {
    // The painter lives in its own block so that it has finished with the pixmap before icons are
    // made from it.
    QPainter painter(&swatch);
    painter.setBrush(QColor(232, 19, 19));
    painter.setPen(Qt::black);
    // The margin of 2 pixels keeps the outline inside the 32 x 32 picture.
    painter.drawEllipse(2, 2, 28, 28);
  }
  // A tray icon stays invisible until it is shown, which does not happen here.
  TrayIcon = new QSystemTrayIcon(QIcon(swatch), this);
  TrayIcon->setObjectName("TrayIcon");
  TrayIcon->setToolTip("Click to open Tintwell");
  // The tray icon does not take ownership of the menu; the form, as the menu's parent, deletes it.
  TrayIcon->setContextMenu(pmTrayIcon);
  setWindowIcon(QIcon(swatch));
}

// In a window 405 high the bottom panel lands at 375. At a height of 50 the sum gives 20, and the
// tool bar's 30 wins. With bottomPanelAligned_ false the panel stays where it was last put.
void TMainForm::AlignEdgePanels() {
  // In a window narrower than 835 the panel keeps its design width and is cut off at the right, so
  // the fixed positions on it remain valid.
  MovePanel->setGeometry(0, 0, std::max(kDesignWidth, width()), height());
  ToolBar1->move(0, 0);
  pnBasic->move(0, ToolBar1->height());
  // Never above the tool bar, whatever height the window manager grants.
  if (bottomPanelAligned_)
    pnBottomPanel->move(
        0, std::max(ToolBar1->height(), MovePanel->height() - pnBottomPanel->height()));
}

// The panels have no layout to move them, so each resize does it by hand. Only children are moved,
// never the form, so this does not trigger itself again.
void TMainForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  AlignEdgePanels();
}

}  // namespace tintwell
