// Picking real pixels from the X server: a frameless window of a known colour
// and one whose every pixel tells where it is, read back through the pick
// button and the magnifier of a main window that is itself not on show
// (except where the real pointer presses on it).

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <memory>
#include <set>

#include "main_window/ColorPanel.h"
#include "main_window/MainForm.h"
#include "main_window/MainFormTestFixture.h"
#include "main_window/PanelUndoRedo.h"
#include "platform/FakeDesktopImage.h"
#include "platform/ScreenSource.h"
#include "platform/uScreenColorPicker.h"
#include "tests/screen/FakePointer.h"

namespace tintwell::testing {
namespace {

constexpr TColor kStartColor = 0x123456;
const QRect kSolidPlace(300, 100, 200, 150);
const QRgb kSolidColor = qRgb(10, 200, 30);
// The position window starts in the desktop's top-left corner.
const QRect kPositionPlace(0, 0, 200, 200);

template <class Condition>
bool WaitFor(Condition done, int milliseconds = 5000) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > milliseconds) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
  return true;
}

QRgb ScreenPixel(QPoint global) {
  const QImage pixel = TQtScreenSource().Grab(QRect(global, QSize(1, 1)));
  return pixel.isNull() ? 0 : pixel.pixel(0, 0);
}

// A window that no window manager moves, shown where asked and drawn on the
// screen before the test goes on.
std::unique_ptr<QLabel> ShowWindow(const QRect& place, const QImage& content) {
  auto window = std::make_unique<QLabel>();
  window->setWindowFlags(Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
                         Qt::WindowStaysOnTopHint);
  window->setContentsMargins(0, 0, 0, 0);
  window->setPixmap(QPixmap::fromImage(content));
  window->setGeometry(place);
  window->show();
  return window;
}

bool ShowsOnScreen(const QRect& place, const QImage& content) {
  for (QPoint inside : {QPoint(0, 0), QPoint(place.width() - 1, place.height() - 1)})
    if (ScreenPixel(place.topLeft() + inside) != content.pixel(inside)) return false;
  return true;
}

class ScreenPickTest : public MainFormTest {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X server";
    MainFormTest::SetUp();
    QImage solid(kSolidPlace.size(), QImage::Format_RGB32);
    solid.fill(kSolidColor);
    const QImage positions = PositionImage(kPositionPlace.size());
    solid_ = ShowWindow(kSolidPlace, solid);
    positions_ = ShowWindow(kPositionPlace, positions);
    ASSERT_TRUE(WaitFor([&] {
      return solid_->windowHandle()->isExposed() && positions_->windowHandle()->isExposed() &&
             ShowsOnScreen(kSolidPlace, solid) && ShowsOnScreen(kPositionPlace, positions);
    })) << "the test windows never reached the screen";
    Start();
    Main().pnNewColor->SetColor(kStartColor);
    Main().SetColorControls(kStartColor);
    Main().PushColorHistory();
  }

  void Picker(QEvent::Type type, QPoint global = QPoint()) {
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(5, 5), QPointF(global), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(Main().ScreenColorPicker1, &event);
  }

  // One magnifier tick with the real pointer at a global point.
  void TickAt(QPoint pointer) {
    QCursor::setPos(pointer);
    ASSERT_TRUE(WaitFor([&] { return QCursor::pos() == pointer; }));
    Main().btnClickandDragMouseDown();
    Main().tmrPickerTimer();
    Main().btnClickandDragMouseUp();
    ASSERT_EQ(Main().ZoomGrab.size(), QSize(51, 51));
  }

  std::unique_ptr<QLabel> solid_;
  std::unique_ptr<QLabel> positions_;
};

TEST_F(ScreenPickTest, PressDragAndReleaseOverAWindowPicksItsColour) {
  const int undoBefore = Main().pnUndoRedo->UndoCount();
  Picker(QEvent::MouseButtonPress);
  Picker(QEvent::MouseMove, kSolidPlace.center());
  EXPECT_EQ(Main().ScreenColorPicker1->text(), "rgb(10,200,30)");
  Picker(QEvent::MouseButtonRelease);
  EXPECT_EQ(Main().pnNewColor->Color(), PackRGB(10, 200, 30));
  EXPECT_EQ(Main().spGreen->value(), 200);
  EXPECT_EQ(Main().ScreenColorPicker1->text(), "Click and Pick");
  EXPECT_EQ(Main().pnUndoRedo->UndoCount(), undoBefore + 1);

  QKeyEvent esc(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(Main().ScreenColorPicker1, &esc);
  EXPECT_EQ(Main().pnNewColor->Color(), kStartColor);
  EXPECT_EQ(Main().pnUndoRedo->UndoCount(), undoBefore + 1);
  EXPECT_EQ(Main().pnUndoRedo->Color(), PackRGB(10, 200, 30)) << "the history was not told";
}

// The gesture a user makes: the X server's pointer goes down on the button,
// travels over another program's window and comes up there, so the moves and
// the release reach the button only through its hold on the mouse.
TEST_F(ScreenPickTest, RealPointerPressDragAndReleasePicksFromAnotherWindow) {
  TFakePointer pointer;
  if (!pointer.Available()) GTEST_SKIP() << "no X test extension";
  Main().move(600, 400);  // clear of both test windows
  Main().show();
  ASSERT_TRUE(WaitFor([&] { return Main().windowHandle()->isExposed(); }));
  TScreenColorPicker* button = Main().ScreenColorPicker1;
  const QPoint onButton = button->mapToGlobal(button->rect().center());
  pointer.MoveTo(onButton);
  ASSERT_TRUE(WaitFor([&] { return QCursor::pos() == onButton; }));
  const QString textBefore = Main().EdColor->text();
  const int undoBefore = Main().pnUndoRedo->UndoCount();

  pointer.Press(true);
  ASSERT_TRUE(WaitFor([&] { return button->IsPicking(); }));
  EXPECT_EQ(Main().PickStartColor, kStartColor);
  pointer.MoveTo(kSolidPlace.center());
  EXPECT_TRUE(WaitFor([&] { return button->text() == "rgb(10,200,30)"; }))
      << button->text().toStdString();
  EXPECT_EQ(Main().pnNewColor->Color(), PackRGB(10, 200, 30));
  EXPECT_EQ(Main().EdColor->text(), textBefore) << "the rest waits for the release";

  pointer.Press(false);
  ASSERT_TRUE(WaitFor([&] { return !button->IsPicking(); }));
  EXPECT_EQ(Main().pnNewColor->Color(), PackRGB(10, 200, 30));
  EXPECT_EQ(Main().EdColor->text(), "#0AC81E");
  EXPECT_EQ(button->text(), "Click and Pick");
  EXPECT_EQ(Main().pnUndoRedo->UndoCount(), undoBefore + 1);
  EXPECT_EQ(QWidget::mouseGrabber(), nullptr) << "the mouse is free again";
}

// Holding the magnifier's button with the real pointer runs the timer, whose
// ticks follow the pointer; after the release the view keeps the last grab,
// the marker follows the pointer over it and a click picks.
TEST_F(ScreenPickTest, RealPointerHoldsTheMagnifierAndClicksIntoIt) {
  TFakePointer pointer;
  if (!pointer.Available()) GTEST_SKIP() << "no X test extension";
  Main().move(600, 400);
  Main().show();
  ASSERT_TRUE(WaitFor([&] { return Main().windowHandle()->isExposed(); }));
  Main().seZoom->setValue(18);  // half size 8
  QPushButton* button = Main().btnClickandDrag;
  pointer.MoveTo(button->mapToGlobal(button->rect().center()));
  pointer.Press(true);
  ASSERT_TRUE(WaitFor([&] { return Main().tmrPicker->isActive(); }));
  EXPECT_EQ(button->text(), "Drag ...");
  const QPoint target(100, 120);
  pointer.MoveTo(target);
  EXPECT_TRUE(WaitFor([&] {
    return Main().ZoomGrab.size() == QSize(51, 51) &&
           Main().ZoomGrab.pixel(25, 25) == PositionColor(target);
  })) << "a tick grabbed around the pointer";
  pointer.Press(false);
  ASSERT_TRUE(WaitFor([&] { return !Main().tmrPicker->isActive(); }));
  EXPECT_EQ(button->text(), "Click and Drag");

  QFrame* view = Main().pnlZoom;
  const QPoint corner(view->width() - 1, view->height() - 1);
  pointer.MoveTo(view->mapToGlobal(corner));
  EXPECT_TRUE(WaitFor([&] { return Main().LastZoomMarker == corner; }));
  pointer.Press(true);
  pointer.Press(false);
  EXPECT_TRUE(WaitFor([&] {
    return Main().pnNewColor->Color() == ColorOf(PositionColor(target + QPoint(8, 8)));
  })) << "the last shown pixel";
}

TEST_F(ScreenPickTest, MagnifierGrabsTheSquareAroundThePointer) {
  const QPoint pointer(100, 120);
  TickAt(pointer);
  for (QPoint inGrab : {QPoint(0, 0), QPoint(25, 25), QPoint(50, 50), QPoint(7, 44)})
    EXPECT_EQ(Main().ZoomGrab.pixel(inGrab), PositionColor(pointer + inGrab - QPoint(25, 25)));

  for (auto [zoom, across] : {std::pair(1, 51), std::pair(18, 17), std::pair(25, 3)}) {
    Main().seZoom->setValue(zoom);
    const QImage& view = Main().ZoomView();
    std::set<QRgb> colours;
    for (int x = 0; x < view.width(); ++x) colours.insert(view.pixel(x, view.height() / 2));
    EXPECT_EQ(static_cast<int>(colours.size()), across) << zoom;
  }

  Main().seZoom->setValue(18);  // half size 8
  Main().PickFromMagnifier(Main().pnlZoom->width() - 1, Main().pnlZoom->height() - 1);
  EXPECT_EQ(Main().pnNewColor->Color(), ColorOf(PositionColor(pointer + QPoint(8, 8))));
}

TEST_F(ScreenPickTest, MagnifierAtTheDesktopCornerGrabsFromTheCorner) {
  TickAt(QPoint(0, 0));
  EXPECT_EQ(Main().ZoomGrab.pixel(0, 0), PositionColor(QPoint(0, 0)));
  EXPECT_EQ(Main().ZoomGrab.pixel(50, 50), PositionColor(QPoint(50, 50)));
}

}  // namespace
}  // namespace tintwell::testing
