// Window behaviour: placing the editor and the new-list window beside the main
// window, dragging the window by its background, stay-on-top, the title bar,
// the notification-area icon, the keyboard shortcuts and the general popup menu.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QSpinBox>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolButton>
#include <set>

#include "main_window/MainForm.h"
#include "main_window/MainGlobals.h"
#include "main_window/WindowPlacement.h"
#include "platform/uScreenColorPicker.h"

namespace tintwell {

namespace {

// The window is translucent at this alpha-blend value while it is dragged.
constexpr double kDragOpacity = 200.0 / 255.0;

// How long a window manager gets to frame the window anew after a style change.
constexpr int kRestyleSettleMs = 400;

// Watches the application's events for the main window: its keys before the
// focused control sees them (never consuming them), the drag of its three
// grip panels and the wheel over the selectors that must not change by it.
class TWindowEventWatcher final : public QObject {
 public:
  explicit TWindowEventWatcher(TMainForm& form) : QObject(&form), form_(form) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
        if (IsFirstDelivery(watched)) PreviewKey(*static_cast<QKeyEvent*>(event));
        return false;
      case QEvent::MouseButtonPress:
      case QEvent::MouseMove:
      case QEvent::MouseButtonRelease:
        return IsGrip(watched) &&
               Drag(static_cast<QWidget*>(watched), *static_cast<QMouseEvent*>(event));
      case QEvent::Wheel:
        return IsWheelProof(watched);
      default:
        return false;
    }
  }

 private:
  // A key event travels from the focused control up to its window; the
  // handlers see it once, at the control that receives it first.
  bool IsFirstDelivery(QObject* watched) const {
    if (!watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() != &form_) return false;
    QWidget* receiver = QWidget::keyboardGrabber();
    if (!receiver) receiver = QApplication::focusWidget();
    if (!receiver || receiver->window() != &form_) receiver = &form_;
    return widget == receiver;
  }

  void PreviewKey(const QKeyEvent& event) {
    int key = event.key();
    if (event.type() == QEvent::KeyPress) {
      keysDown_.insert(key);
      form_.FormKeyDown(key, event.modifiers());
    } else if (!event.isAutoRepeat() && keysDown_.erase(key) > 0) {
      // A held key repeats its release; the release handler acts once per
      // press. A release whose press went to another window (Esc that closed
      // a message box or a dialog) is not a key of this window.
      form_.FormKeyUp(key, event.modifiers());
    }
  }

  bool IsGrip(QObject* watched) const {
    return watched == form_.MovePanel || watched == form_.pnColorNames || watched == form_.ToolBar1;
  }

  // A press that a control under the pointer left unused travels up to the
  // grip as well: only one on the bare background (a grip, an empty module
  // panel or a caption) takes the window along, so pressing a stack slot, the
  // current-colour panel or a disabled button neither drags the window nor
  // pulls the side windows back on release.
  bool IsBackground(QWidget* grip, const QPoint& at) const {
    QWidget* hit = grip->childAt(at);
    if (!hit || IsGrip(hit) || qobject_cast<QLabel*>(hit)) return true;
    for (const QWidget* panel :
         {form_.pnBasic, form_.pnRGB, form_.pnHSV, form_.pnStack, form_.pnBottomPanel})
      if (hit == panel) return true;
    return false;
  }

  // The grip panels have no use of their own for these events; taking them
  // also keeps a press on the tool bar from reaching the panel below it.
  bool Drag(QWidget* grip, const QMouseEvent& event) {
    const QPoint at = event.position().toPoint();
    switch (event.type()) {
      case QEvent::MouseButtonPress:
        pressedOnBackground_ = IsBackground(grip, at);
        if (!pressedOnBackground_) return false;
        form_.MovePanelMouseDown(grip, event.button(), at);
        return event.button() == Qt::LeftButton;
      case QEvent::MouseMove:
        form_.MovePanelMouseMove(grip, at);
        return WindowDragging;
      default:
        if (!pressedOnBackground_) return false;
        pressedOnBackground_ = false;
        form_.MovePanelMouseUp(grip);
        return true;
    }
  }

  bool IsWheelProof(QObject* watched) const {
    for (const QObject* proof :
         {static_cast<QObject*>(form_.CopyAs), static_cast<QObject*>(form_.spRed),
          static_cast<QObject*>(form_.spGreen), static_cast<QObject*>(form_.spBlue),
          static_cast<QObject*>(form_.spEditH), static_cast<QObject*>(form_.spEditS),
          static_cast<QObject*>(form_.spEditV)})
      if (proof && watched == proof) return true;
    return false;
  }

  TMainForm& form_;
  // Keys pressed in this window and not yet released.
  std::set<int> keysDown_;
  bool pressedOnBackground_ = false;
};

}  // namespace

void TMainForm::ConnectWindowHandlers() {
  connect(btnOnTop, &QToolButton::clicked, this, [this] { StayonTop(); });
  connect(btnOnTray, &QToolButton::clicked, this, [this] { btnOnTrayClick(); });
  connect(btnShowTitleBar, &QToolButton::clicked, this, [this] { btnShowTitleBarClick(); });
  connect(btnOptions, &QToolButton::clicked, this, [this] { btnOptionsClick(); });
  connect(btnAbout, &QToolButton::clicked, this, [this] { btnAboutClick(); });
  connect(btnHelp, &QToolButton::clicked, this, [this] { btnHelpClick(); });
  connect(btnEditColors, &QToolButton::clicked, this, [this] { btnEditColorsClick(); });
  connect(btnCreateNewLists, &QToolButton::clicked, this, [this] { btnCreateNewListsClick(); });
  connect(muEditColors, &QAction::triggered, this, [this] { btnEditColorsClick(); });
  connect(muNewColorList, &QAction::triggered, this, [this] { btnCreateNewListsClick(); });
  connect(pmAlgemeen, &QMenu::aboutToShow, this, [this] { pmAlgemeenPopup(); });
  connect(MenuItem1, &QAction::triggered, this, [this] { MenuItem1Click(); });
  connect(TrayIcon, &QSystemTrayIcon::activated, this,
          [this](QSystemTrayIcon::ActivationReason why) {
            if (why == QSystemTrayIcon::Trigger) TrayIconClick();
          });
  qApp->installEventFilter(new TWindowEventWatcher(*this));
}

// --- The windows beside the main window ---

namespace {

// Shows a side window beside the main window, or hides it when it was shown
// so; `shown` is the window's flag (EditorShown, NewListShown).
void ToggleBeside(TMainForm& form, const char* formName, bool& shown, bool keepOnScreen) {
  QWidget* window = TopLevelForm(formName);
  if (!window) return;
  if (shown)
    window->hide();
  else
    form.PlaceBeside(*window, keepOnScreen);
  shown = !shown;
}

void DockBeside(TMainForm& form, const char* formName, bool shown, bool keepOnScreen) {
  if (!shown) return;
  if (QWidget* window = TopLevelForm(formName)) form.PlaceBeside(*window, keepOnScreen);
}

}  // namespace

void TMainForm::btnEditColorsClick() { ToggleBeside(*this, kEditorFormName, EditorShown, true); }

void TMainForm::btnCreateNewListsClick() {
  ToggleBeside(*this, kNewListFormName, NewListShown, false);
}

void TMainForm::DockEditor() { DockBeside(*this, kEditorFormName, EditorShown, true); }

void TMainForm::DockNewList() { DockBeside(*this, kNewListFormName, NewListShown, false); }

// --- Dragging the window ---

void TMainForm::MovePanelMouseDown(QWidget*, Qt::MouseButton button, const QPoint& at) {
  if (button != Qt::LeftButton) return;
  WindowDragging = true;
  DragStartX = at.x();
  DragStartY = at.y();
  setWindowOpacity(kDragOpacity);
}

void TMainForm::MovePanelMouseMove(QWidget*, const QPoint& at) {
  if (!WindowDragging) return;
  move(x() + at.x() - DragStartX, y() + at.y() - DragStartY);
}

void TMainForm::MovePanelMouseUp(QWidget* sender) {
  WindowDragging = false;
  setWindowOpacity(1.0);
  MaakplnZoomZichtbaar();
  // The side windows follow a drag by the background, not one by the tool bar.
  if (sender == MovePanel || sender == pnColorNames) {
    DockEditor();
    DockNewList();
  }
}

// --- Stay on top and the title bar ---

void TMainForm::ApplyWindowStyle() {
  // Without a tray a minimised tool window would have no taskbar entry to
  // come back by, so the window is a normal one while minimised.
  Qt::WindowFlags flags = minimisedForTray_ ? Qt::Window : Qt::Tool;
  if (!ShowTitleBar) flags |= Qt::FramelessWindowHint;
  // The desktop knows one stay-on-top level; the start-up and the button both use it.
  if (lOnTop) flags |= Qt::WindowStaysOnTopHint;
  const bool shown = isVisible();
  // Right after a change the window system may not have placed the new frame
  // yet, so a change that follows quickly keeps the place of the first.
  const QPoint place = restylePlace_.value_or(pos());
  const QSize size = this->size();
  setWindowFlags(flags);
  move(place);
  resize(size);
  if (shown) {
    restyling_ = true;
    show();
    restyling_ = false;
    // Some window managers read the place against the frame the window had
    // before and shift it by a title bar's height; once the new frame is
    // settled the window goes back where its frame was.
    restylePlace_ = place;
    if (!restyleSettle_) {
      restyleSettle_ = new QTimer(this);
      restyleSettle_->setObjectName("restyleSettle");
      restyleSettle_->setSingleShot(true);
      restyleSettle_->setInterval(kRestyleSettleMs);
      connect(restyleSettle_, &QTimer::timeout, this, [this] { SettleRestyledPlace(); });
    }
    restyleSettle_->start();
  }
}

void TMainForm::SettleRestyledPlace() {
  if (!restylePlace_) return;
  const QPoint place = *restylePlace_;
  restylePlace_.reset();
  // A drag the user began meanwhile wins.
  if (isVisible() && !WindowDragging && pos() != place) move(place);
}

void TMainForm::ApplyStartupStayOnTop() {
  ApplyWindowStyle();
  btnOnTop->setChecked(lOnTop);
}

void TMainForm::StayonTop() {
  lOnTop = !lOnTop;
  ApplyWindowStyle();
  btnOnTop->setChecked(lOnTop);
}

void TMainForm::btnShowTitleBarClick() {
  ShowTitleBar = !ShowTitleBar;
  ApplyWindowStyle();
  SetToolBarHint();
  MaakplnZoomZichtbaar();
}

// --- The notification area ---

void TMainForm::btnOnTrayClick() {
  if (EditorActive) {
    SkipEditorReload = true;
    if (QWidget* editor = TopLevelForm(kEditorFormName)) editor->hide();
  }
  if (QWidget* newList = TopLevelForm(kNewListFormName)) newList->close();
  if (!QSystemTrayIcon::isSystemTrayAvailable()) {
    // No icon to come back by: the window goes to the taskbar instead.
    minimisedForTray_ = true;
    ApplyWindowStyle();
    showMinimized();
    return;
  }
  TrayIcon->setToolTip("Click to open Tintwell");
  TrayIcon->show();
  hide();
}

void TMainForm::TrayIconClick() {
  resize(AllValuesHidden ? NarrowWidth : FullWidth, height());
  TrayIcon->hide();
  ShowFromTray();
  MaakplnZoomZichtbaar();
  ShowEditorAgain();
}

void TMainForm::MenuItem1Click() {
  TrayIcon->hide();
  ShowFromTray();
  ShowEditorAgain();
}

void TMainForm::ShowFromTray() {
  if (isMinimized())
    showNormal();
  else
    show();
  raise();
  activateWindow();
}

void TMainForm::ShowEditorAgain() {
  if (!EditorActive) return;
  if (QWidget* editor = TopLevelForm(kEditorFormName)) editor->show();
}

void TMainForm::MenuItem2Click() { close(); }

void TMainForm::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange || !minimisedForTray_ || isMinimized()) return;
  // Back from the taskbar: the tool window again, once the state change has
  // run its course (the flags cannot be changed in the middle of it).
  QTimer::singleShot(0, this, [this] {
    if (!minimisedForTray_ || isMinimized()) return;
    minimisedForTray_ = false;
    ApplyWindowStyle();
    FormShow();  // back as from the tray
    activateWindow();
    ShowEditorAgain();
  });
}

// --- Keyboard ---

void TMainForm::FormKeyDown(int& key, Qt::KeyboardModifiers shift) {
  if (!(shift & Qt::ControlModifier)) return;
  // The colour history's menu items carry the five operations.
  QAction* operation = nullptr;
  switch (key) {
    case Qt::Key_Z:
      operation = mniUndo;
      break;
    case Qt::Key_Y:
      operation = mniRedo;
      break;
    case Qt::Key_X:
      operation = mniReset;
      break;
    case Qt::Key_S:
      operation = mniSaveColors;
      break;
    case Qt::Key_M:
      operation = mniMoveColors;
      break;
    default:
      return;
  }
  operation->trigger();
}

void TMainForm::FormKeyUp(int& key, Qt::KeyboardModifiers) {
  if (key == Qt::Key_F1) {
    btnHelpClick();
    return;
  }
  // Esc belongs to the pick button while a pick is under way, and on the
  // button itself while it can still take the last pick back: one key must
  // not both undo a pick and close or hide the window.
  if (key != Qt::Key_Escape || ScreenColorPicker1->IsPicking()) return;
  if (QApplication::focusWidget() == ScreenColorPicker1 && PickCanBeTakenBack()) return;
  if (iEscapeButton == 1)
    close();
  else if (iEscapeButton == 2)
    btnOnTrayClick();
}

// --- Small handlers ---

void TMainForm::pmAlgemeenPopup() { SetImageIndex(SortStackonBrightness, lSortColorLD ? 54 : 53); }

void TMainForm::btnCloseClick() { close(); }

}  // namespace tintwell
