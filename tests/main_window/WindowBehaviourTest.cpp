// Placing the side windows, dragging the window, stay-on-top, the title bar,
// the notification area and the keyboard of the main window.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QSpinBox>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <map>
#include <memory>

#include "main_window/ColorPanel.h"
#include "main_window/MainGlobals.h"
#include "main_window/StackSlotPanel.h"
#include "main_window/WindowPlacement.h"
#include "platform/ScreenSource.h"
#include "platform/uScreenColorPicker.h"
#include "tests/main_window/LauncherTestFixture.h"

namespace tintwell::testing {
namespace {

struct PlacementCase {
  const char* name;
  QRect main;
  QSize placed;
  bool keepOnScreen;
  QPoint expected;
};

TEST(WindowPlacementTest, BesideTheMainWindowOnAKnownScreen) {
  const QRect screen(0, 0, 1920, 1080);
  const PlacementCase cases[] = {
      {"room on the right", {100, 100, 400, 300}, {300, 500}, false, {502, 100}},
      // The 2 px gap yields to the screen's edge.
      {"exactly up to the right edge", {1000, 100, 620, 300}, {300, 200}, false, {1620, 100}},
      {"past the right edge", {1500, 100, 400, 300}, {300, 500}, false, {1194, 100}},
      {"editor past the bottom is lifted", {100, 700, 400, 300}, {300, 500}, true, {502, 510}},
      {"others keep the main window's top", {100, 500, 400, 300}, {300, 500}, false, {502, 500}},
      {"others past the bottom rise onto the screen",
       {100, 700, 400, 300},
       {300, 500},
       false,
       {502, 580}},
      {"editor that fits stays level", {100, 500, 400, 300}, {300, 580}, true, {502, 500}},
  };
  for (const PlacementCase& c : cases)
    EXPECT_EQ(PlaceBesidePosition(c.main, c.placed, screen, c.keepOnScreen), c.expected) << c.name;
}

// Neither side has room: the window goes to the roomier side and stays wholly
// on the screen, whatever the main window's place.
TEST(WindowPlacementTest, ASideWindowWithoutRoomStaysWhollyOnTheScreen) {
  const QRect screen(0, 0, 1600, 1000);
  const QSize editor(815, 640);
  const PlacementCase cases[] = {
      {"main window near the left edge", {17, 100, 830, 420}, editor, true, {785, 100}},
      {"main window in the middle", {701, 100, 830, 420}, editor, true, {0, 100}},
      {"main window past the left edge", {-300, 100, 830, 420}, editor, true, {532, 100}},
      {"main window past the right edge", {1500, 100, 830, 420}, editor, true, {679, 100}},
      {"main window above the screen", {400, -500, 300, 420}, editor, false, {702, 0}},
      {"main window far off", {100000, 100000, 830, 420}, editor, false, {785, 360}},
      {"larger than the screen", {17, 100, 760, 420}, {1700, 1200}, true, {0, 0}},
  };
  for (const PlacementCase& c : cases) {
    const QPoint at = PlaceBesidePosition(c.main, c.placed, screen, c.keepOnScreen);
    EXPECT_EQ(at, c.expected) << c.name;
    if (c.placed.width() <= screen.width() && c.placed.height() <= screen.height()) {
      EXPECT_TRUE(screen.contains(QRect(at, c.placed))) << c.name;
    }
  }
}

// A portrait screen right of a 1920 x 1080 primary one, from 600 px above its
// top to 240 px below its bottom.
TEST(WindowPlacementTest, BesideTheMainWindowOnAScreenBesideThePrimary) {
  const QRect screen(1920, -600, 1080, 1920);
  const PlacementCase cases[] = {
      // Left of the main window would be above the primary screen: no screen there.
      {"room on the right", {1930, -560, 300, 300}, {600, 420}, true, {2232, -560}},
      {"past this screen's right edge", {2600, -560, 300, 300}, {300, 420}, false, {2294, -560}},
      {"lifted above this screen's bottom", {1930, 1000, 300, 200}, {600, 420}, true, {2232, 830}},
      {"fits above this screen's bottom", {1930, 800, 300, 200}, {600, 420}, true, {2232, 800}},
  };
  for (const PlacementCase& c : cases)
    EXPECT_EQ(PlaceBesidePosition(c.main, c.placed, screen, c.keepOnScreen), c.expected) << c.name;
}

TEST(WindowPlacementTest, StoredPlacesOutOfReachFallBackOntoAScreen) {
  const QRect primary(0, 0, 1920, 1080);
  // A shorter screen on the left, bottom-aligned: nothing at the desktop's origin.
  const QList<QRect> offset = {{1280, 0, 1920, 1080}, {0, 56, 1280, 1024}};
  const QPoint fallback(15, 15);
  const QSize grip(60, 20);
  EXPECT_EQ(ReachablePlace({300, 200}, fallback, grip, {primary}), QPoint(300, 200));
  EXPECT_EQ(ReachablePlace({-5000, 200}, fallback, grip, {primary}), fallback);
  EXPECT_EQ(ReachablePlace({2000, 90}, fallback, grip, offset), QPoint(2000, 90));
  EXPECT_EQ(ReachablePlace({-5000, 200}, fallback, grip, offset), QPoint(1295, 15));
  EXPECT_EQ(ReachablePlace({15, 15}, fallback, grip, offset), QPoint(1295, 15));
  EXPECT_EQ(ReachablePlace({-5000, 200}, fallback, grip, {}), QPoint(-5000, 200));
}

class WindowBehaviourTest : public LauncherTest {
 protected:
  void TearDown() override {
    editor_.reset();
    newList_.reset();
    LauncherTest::TearDown();
  }

  // Stand-ins for the editor and the new-list window, found by their form names.
  QWidget& Editor() { return SideWindow(editor_, "EditListForm", QSize(300, 420)); }
  QWidget& NewList() { return SideWindow(newList_, "NewListForm", QSize(250, 200)); }

  static QPoint BesideOf(const TMainForm& form, const QWidget& window, bool keepOnScreen) {
    return PlaceBesidePosition(form.frameGeometry(),
                               window.size().grownBy(ExpectedFrameMargins(window, &form)),
                               form.screen()->availableGeometry(), keepOnScreen);
  }

  static void Mouse(QWidget* target, QEvent::Type type, Qt::MouseButton button, QPoint at) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
  }

  static void Key(QWidget* target, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers) {
    QKeyEvent event(type, key, modifiers);
    QApplication::sendEvent(target, &event);
  }

  // A key pressed and released on the target.
  static void Tap(QWidget* target, int key) {
    Key(target, QEvent::KeyPress, key, Qt::NoModifier);
    Key(target, QEvent::KeyRelease, key, Qt::NoModifier);
  }

  // Lets a title-bar change settle as the window manager's time runs out.
  static void Settle(TMainForm& form) {
    auto* settle = form.findChild<QTimer*>("restyleSettle");
    ASSERT_NE(settle, nullptr);
    QElapsedTimer waited;
    waited.start();
    while (settle->isActive() && waited.elapsed() < 5000) QApplication::processEvents();
    QApplication::processEvents();
  }

  // Shows the window, makes it the active one and gives EdColor the focus.
  static void ShowWithFocusOnEdColor(TMainForm& form) {
    form.show();
    QApplication::processEvents();  // a style change may still be on its way
    form.activateWindow();
    QApplication::processEvents();
    form.EdColor->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), form.EdColor);
  }

 private:
  static QWidget& SideWindow(std::unique_ptr<QWidget>& window, const char* name, QSize size) {
    if (!window) {
      window = std::make_unique<QWidget>();
      window->setObjectName(name);
      window->resize(size);
    }
    return *window;
  }

  std::unique_ptr<QWidget> editor_;
  std::unique_ptr<QWidget> newList_;
};

TEST_F(WindowBehaviourTest, EditorAndNewListButtonsShowAndHideBesideTheWindow) {
  TMainForm& form = Start();
  form.show();  // its frame tells the side windows' frames
  form.move(20, 30);
  QWidget& editor = Editor();
  QWidget& newList = NewList();

  form.btnEditColors->click();
  EXPECT_TRUE(EditorShown);
  EXPECT_TRUE(editor.isVisible());
  EXPECT_EQ(editor.pos(), BesideOf(form, editor, true));
  form.muNewColorList->trigger();
  EXPECT_TRUE(NewListShown);
  EXPECT_EQ(newList.pos(), BesideOf(form, newList, false));

  form.btnEditColors->click();
  form.btnCreateNewLists->click();
  EXPECT_FALSE(EditorShown);
  EXPECT_FALSE(NewListShown);
  EXPECT_FALSE(editor.isVisible());
  EXPECT_FALSE(newList.isVisible());
}

TEST_F(WindowBehaviourTest, DraggingByTheBackgroundMovesTheEditorAlongButNotByTheToolBar) {
  TMainForm& form = Start();
  form.move(20, 30);
  form.show();
  QWidget& editor = Editor();
  form.btnEditColorsClick();

  // The strip left of the modules is bare background.
  ASSERT_EQ(form.MovePanel->childAt(1, 200), nullptr);
  Mouse(form.MovePanel, QEvent::MouseButtonPress, Qt::LeftButton, {1, 200});
  EXPECT_TRUE(WindowDragging);
  EXPECT_NEAR(form.windowOpacity(), 200.0 / 255.0, 0.01);
  Mouse(form.MovePanel, QEvent::MouseMove, Qt::LeftButton, {31, 220});
  EXPECT_EQ(form.pos(), QPoint(50, 50));
  const QPoint editorBefore = editor.pos();
  Mouse(form.MovePanel, QEvent::MouseButtonRelease, Qt::LeftButton, {31, 220});
  EXPECT_FALSE(WindowDragging);
  EXPECT_EQ(form.windowOpacity(), 1.0);
  EXPECT_NE(editor.pos(), editorBefore);
  EXPECT_EQ(editor.pos(), BesideOf(form, editor, true));

  // By the tool bar the window moves, the editor stays where it was.
  const QPoint editorDocked = editor.pos();
  ASSERT_EQ(form.ToolBar1->childAt(360, 10), nullptr);  // past the last button
  Mouse(form.ToolBar1, QEvent::MouseButtonPress, Qt::LeftButton, {360, 10});
  Mouse(form.ToolBar1, QEvent::MouseMove, Qt::LeftButton, {400, 10});
  Mouse(form.ToolBar1, QEvent::MouseButtonRelease, Qt::LeftButton, {400, 10});
  EXPECT_EQ(form.pos(), QPoint(90, 50));
  EXPECT_EQ(editor.pos(), editorDocked);

  // A right-button press starts no drag: the window stays put.
  Mouse(form.MovePanel, QEvent::MouseButtonPress, Qt::RightButton, {1, 200});
  EXPECT_FALSE(WindowDragging);
  Mouse(form.MovePanel, QEvent::MouseMove, Qt::RightButton, {60, 60});
  EXPECT_EQ(form.pos(), QPoint(90, 50));
}

TEST_F(WindowBehaviourTest, HistoryShortcutsReachTheHistoryAndStillActInTheEditField) {
  TMainForm& form = Start();
  ShowWithFocusOnEdColor(form);
  std::map<QString, int> triggered;
  for (QAction* action :
       {form.mniUndo, form.mniRedo, form.mniReset, form.mniSaveColors, form.mniMoveColors})
    QObject::connect(action, &QAction::triggered,
                     [&triggered, action] { ++triggered[action->objectName()]; });

  const TColor startColor = form.pnNewColor->Color();
  form.pnNewColor->SetColor(0x00FF00);
  form.PushColorHistory();
  Key(form.EdColor, QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(form.pnNewColor->Color(), startColor);
  EXPECT_EQ(form.spGreen->value(), 19);
  Key(form.EdColor, QEvent::KeyPress, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(form.pnNewColor->Color(), 0x00FF00);
  Key(form.EdColor, QEvent::KeyPress, Qt::Key_M, Qt::ControlModifier);
  Key(form.EdColor, QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier);  // a plain z is text
  EXPECT_EQ(triggered["mniUndo"], 1);
  EXPECT_EQ(triggered["mniRedo"], 1);
  EXPECT_EQ(triggered["mniMoveColors"], 1);

  // Ctrl+X resets the history and still cuts in the field.
  form.EdColor->setText("#E81313");
  form.EdColor->selectAll();
  Key(form.EdColor, QEvent::KeyPress, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(triggered["mniReset"], 1);
  EXPECT_EQ(form.EdColor->text(), "");
}

TEST_F(WindowBehaviourTest, EscapeFollowsTheOptionOnRelease) {
  TMainForm& form = Start();
  ShowWithFocusOnEdColor(form);

  iEscapeButton = 0;
  Tap(form.EdColor, Qt::Key_Escape);
  EXPECT_TRUE(form.isVisible());

  // While a pick is under way, Esc is the pick button's.
  iEscapeButton = 1;
  QImage desktop(40, 30, QImage::Format_RGB32);
  desktop.fill(Qt::black);
  TFakeScreenSource screen(desktop, QPoint(0, 0));
  TScopedScreenSource screenScope(screen);
  form.ScreenColorPicker1->StartPicking();
  Tap(form.EdColor, Qt::Key_Escape);
  form.ScreenColorPicker1->StopPicking();
  EXPECT_TRUE(form.isVisible());

  iEscapeButton = 1;
  bool closed = false;
  QObject::connect(&form, &TMainForm::Closed, [&closed] { closed = true; });
  // The release of an Esc whose press closed a message box or a dialog is
  // not one of this window's keys.
  Key(form.EdColor, QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
  EXPECT_FALSE(closed);
  Key(form.EdColor, QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  EXPECT_FALSE(closed);  // the press does nothing
  Key(form.EdColor, QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
  EXPECT_TRUE(closed);
  EXPECT_FALSE(form.isVisible());
}

TEST_F(WindowBehaviourTest, EscapeThatTakesBackAPickLeavesTheWindowAlone) {
  TMainForm& form = Start();
  ShowWithFocusOnEdColor(form);
  QImage desktop(40, 30, QImage::Format_RGB32);
  desktop.fill(qRgb(10, 200, 30));
  TFakeScreenSource screen(desktop, QPoint(0, 0));
  TScopedScreenSource screenScope(screen);
  const TColor before = form.pnNewColor->Color();
  QPushButton* picker = form.ScreenColorPicker1;
  picker->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), picker);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), QPointF(5, 5), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(picker, &press);
  QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(picker, &move);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(3, 3), QPointF(5, 5), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(picker, &release);
  ASSERT_EQ(form.pnNewColor->Color(), PackRGB(10, 200, 30));

  iEscapeButton = 1;
  bool closed = false;
  QObject::connect(&form, &TMainForm::Closed, [&closed] { closed = true; });
  Tap(picker, Qt::Key_Escape);
  EXPECT_FALSE(closed) << "the Esc took back the pick";
  EXPECT_EQ(form.pnNewColor->Color(), before);
  // Nothing left to take back: Esc on the button does what the option says.
  Tap(picker, Qt::Key_Escape);
  EXPECT_TRUE(closed);
}

TEST_F(WindowBehaviourTest, F1OpensTheHelpOncePerRelease) {
  TMainForm& form = Start();
  ShowWithFocusOnEdColor(form);
  WriteFile(Root() + "bin/TintwellHelp.html", "help");
  Tap(form.EdColor, Qt::Key_F1);
  Key(form.EdColor, QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier, QString(), true);
  QApplication::sendEvent(form.EdColor, &repeat);
  Key(form.EdColor, QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier);
  ASSERT_EQ(launcher.openedUrls.size(), 2u);
  EXPECT_EQ(launcher.openedUrls[0].toLocalFile().toStdString(), Root() + "bin/TintwellHelp.html");
  EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(WindowBehaviourTest, TitleBarToggleKeepsPlaceAndSizeAndSetsTheToolBarHint) {
  TMainForm& form = Start();
  form.move(200, 150);
  form.show();
  const QPoint place = form.pos();
  const QRect frame = form.frameGeometry();
  const QSize size = form.size();
  ASSERT_TRUE(ShowTitleBar);

  // Off and on twice: the frame stays where it was.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    form.btnShowTitleBar->click();
    EXPECT_FALSE(ShowTitleBar);
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.pos(), place);
    EXPECT_EQ(form.size(), size);
    EXPECT_EQ(form.ToolBar1->toolTip(),
              QString::fromStdString("Tintwell 5.0 - " + FileNameOnly(CurrentListFile) + " - ") +
                  QString::number(form.VRLColorComboBoxEX->count()));
    Settle(form);

    form.btnShowTitleBarClick();
    EXPECT_TRUE(ShowTitleBar);
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(form.pos(), place);
    EXPECT_EQ(form.frameGeometry(), frame);
    EXPECT_EQ(form.size(), size);
    EXPECT_EQ(form.ToolBar1->toolTip(), "");
    Settle(form);
    EXPECT_EQ(form.frameGeometry(), frame);
  }
}

// A window manager that puts the rebuilt window a title bar lower: once the
// change has settled the window is back where it was; a drag begun meanwhile
// is left alone.
TEST_F(WindowBehaviourTest, TitleBarToggleTakesBackAShiftByTheWindowManager) {
  TMainForm& form = Start();
  form.move(200, 150);
  form.show();
  const QPoint place = form.pos();
  for (int toggle = 0; toggle < 4; ++toggle) {
    form.btnShowTitleBar->click();
    form.move(form.pos() + QPoint(0, 20));
    // A second change before the first settled keeps the first one's place.
    if (toggle == 1) {
      form.btnShowTitleBar->click();
      form.move(form.pos() + QPoint(0, 20));
    }
    Settle(form);
    EXPECT_EQ(form.pos(), place) << toggle;
  }

  form.btnShowTitleBar->click();
  form.MovePanelMouseDown(form.MovePanel, Qt::LeftButton, QPoint(5, 5));
  form.MovePanelMouseMove(form.MovePanel, QPoint(45, 25));
  const QPoint dragged = form.pos();
  EXPECT_NE(dragged, place);
  Settle(form);
  EXPECT_EQ(form.pos(), dragged);
  form.MovePanelMouseUp(form.MovePanel);
}

TEST_F(WindowBehaviourTest, StayOnTopFromTheSettingsAndFromTheButton) {
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Root() + "config/tintwell")));
  WriteFile(UserIni(), "[Options]\r\nlOnTop=1\r\nShowTitleBar=0\r\n");
  TMainForm& form = Start();
  // The title-bar style applied after it keeps the start-up's stay-on-top.
  EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_TRUE(form.btnOnTop->isChecked());

  form.btnOnTop->click();
  EXPECT_FALSE(lOnTop);
  EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_FALSE(form.btnOnTop->isChecked());
  form.StayonTop();
  EXPECT_TRUE(lOnTop);
  EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(form.btnOnTop->isChecked());
}

TEST_F(WindowBehaviourTest, EscapeSendsToTheTrayAndTheWayBackKeepsTheEditor) {
  TMainForm& form = Start();
  ShowWithFocusOnEdColor(form);
  QWidget& editor = Editor();
  QWidget& newList = NewList();
  form.btnEditColorsClick();
  form.btnCreateNewListsClick();
  EditorActive = true;

  iEscapeButton = 2;
  Tap(form.EdColor, Qt::Key_Escape);
  EXPECT_TRUE(SkipEditorReload);
  EXPECT_FALSE(editor.isVisible());
  EXPECT_FALSE(newList.isVisible());
  // Either way the window can come back: by the tray icon, or from the taskbar.
  if (QSystemTrayIcon::isSystemTrayAvailable()) {
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(form.TrayIcon->isVisible());
    EXPECT_EQ(form.TrayIcon->toolTip(), "Click to open Tintwell");
  } else {
    EXPECT_TRUE(form.isMinimized());
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::Tool));
  }

  form.btnShowAll->click();  // all values shown: the way back restores the full width
  form.TrayIconClick();
  EXPECT_TRUE(form.isVisible());
  EXPECT_FALSE(form.TrayIcon->isVisible());
  EXPECT_EQ(form.width(), FullWidth);
  EXPECT_TRUE(editor.isVisible());
}

TEST_F(WindowBehaviourTest, WheelOverSelectorsChangesNothingAndPopupMarksTheSortOrder) {
  TMainForm& form = Start();
  form.show();
  form.CopyAs->setCurrentIndex(3);
  QWheelEvent wheel(QPointF(5, 5), form.CopyAs->mapToGlobal(QPointF(5, 5)), QPoint(),
                    QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(form.CopyAs, &wheel);
  EXPECT_EQ(form.CopyAs->currentIndex(), 3);

  lSortColorLD = true;
  form.pmAlgemeenPopup();
  EXPECT_EQ(ImageIndex(form.SortStackonBrightness), 54);
  lSortColorLD = false;
  emit form.pmAlgemeen->aboutToShow();
  EXPECT_EQ(ImageIndex(form.SortStackonBrightness), 53);
}

TEST_F(WindowBehaviourTest, PressesOnControlsInTheBackgroundDoNotDragTheWindow) {
  TMainForm& form = Start();
  form.move(20, 30);
  form.show();
  QWidget& editor = Editor();
  form.btnEditColorsClick();
  editor.move(600, 400);  // the user put the editor elsewhere

  // A stack slot and the current-colour panel leave the press unused, so it
  // travels up to the background; neither may take the window along.
  for (QWidget* control :
       {static_cast<QWidget*>(form.pStack[1]), static_cast<QWidget*>(form.pnNewColor)}) {
    Mouse(control, QEvent::MouseButtonPress, Qt::LeftButton, {5, 5});
    EXPECT_FALSE(WindowDragging) << control->objectName().toStdString();
    Mouse(control, QEvent::MouseMove, Qt::LeftButton, {40, 20});
    Mouse(control, QEvent::MouseButtonRelease, Qt::LeftButton, {40, 20});
    EXPECT_EQ(form.pos(), QPoint(20, 30)) << control->objectName().toStdString();
    EXPECT_EQ(editor.pos(), QPoint(600, 400)) << control->objectName().toStdString();
  }

  // The empty area of a module panel is background like the panel beneath it.
  Mouse(form.pnRGB, QEvent::MouseButtonPress, Qt::LeftButton, {371, 112});
  EXPECT_TRUE(WindowDragging);
  Mouse(form.pnRGB, QEvent::MouseButtonRelease, Qt::LeftButton, {371, 112});
  EXPECT_FALSE(WindowDragging);
  EXPECT_EQ(editor.pos(), BesideOf(form, editor, true));
}

TEST_F(WindowBehaviourTest, ShrinkingToTheToolBarHidesTheSideWindows) {
  TMainForm& form = Start();
  form.show();
  QWidget& editor = Editor();
  QWidget& newList = NewList();
  form.btnEditColorsClick();
  form.btnCreateNewListsClick();
  form.mnShowModulesClick();
  ASSERT_TRUE(editor.isVisible() && newList.isVisible() && Modules().isVisible());

  form.btnPlusMin->click();
  EXPECT_FALSE(editor.isVisible());
  EXPECT_FALSE(newList.isVisible());
  EXPECT_FALSE(Modules().isVisible());
  EXPECT_FALSE(EditorShown);
  EXPECT_FALSE(NewListShown);
  // Hidden, not closed: the modules window saved nothing.
  EXPECT_EQ(ReadFile(IniFileName).find("[Module]"), std::string::npos);
}

TEST_F(WindowBehaviourTest, StyleChangesKeepAShrunkWindowShrunk) {
  TMainForm& form = Start();
  form.show();
  form.btnPlusMin->click();
  const QSize shrunk = form.size();
  ASSERT_EQ(shrunk.height(), form.ToolBar1->height());

  // Title bar and stay-on-top rebuild the native window; that is no new showing
  // of the window, so the module layout does not run again.
  form.btnShowTitleBar->click();
  EXPECT_EQ(form.size(), shrunk);
  form.btnOnTop->click();
  EXPECT_EQ(form.size(), shrunk);
  EXPECT_FALSE(BigSmall);
}

TEST_F(WindowBehaviourTest, CloseFromTheTrayMenuEndsTheProgramWhileHidden) {
  TMainForm& form = Start();
  form.show();
  bool closed = false;
  QObject::connect(&form, &TMainForm::Closed, [&closed] { closed = true; });
  form.btnOnTrayClick();
  form.MenuItem2->trigger();
  EXPECT_TRUE(closed);
}

TEST_F(WindowBehaviourTest, WithoutATrayTheWindowComesBackFromTheTaskbarAsAToolWindow) {
  if (QSystemTrayIcon::isSystemTrayAvailable()) GTEST_SKIP() << "this desktop has a tray";
  TMainForm& form = Start();
  form.show();
  form.LayoutModuleFlags(
      {false, true, false, false, false, false});  // as the modules window left it
  form.btnOnTrayClick();
  ASSERT_TRUE(form.isMinimized());
  ASSERT_FALSE(form.windowFlags().testFlag(Qt::Tool));  // so it has a taskbar entry

  form.showNormal();  // the user clicks the taskbar entry
  QApplication::processEvents();
  EXPECT_TRUE(form.isVisible());
  EXPECT_FALSE(form.isMinimized());
  EXPECT_TRUE(form.windowFlags().testFlag(Qt::Tool));
  // As from the tray, the window is shown anew: the layout follows the module flags.
  EXPECT_EQ(form.height(), 405);
}

}  // namespace
}  // namespace tintwell::testing
