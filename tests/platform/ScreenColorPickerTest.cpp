/*
 * Sends mouse and key events to a colour picker that reads a fake desktop, and records the signals
 * it emits. A left press captures the desktop once, each move looks up its colour in that picture,
 * and a release drops the picture and ends the gesture. Every pixel of the fake encodes its own
 * position, so a reported colour shows which point was read. The events go straight to the widget,
 * so the tests do not depend on the real cursor or screen.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <vector>

#include "platform/FakeDesktopImage.h"
#include "platform/ScreenSource.h"
#include "platform/uScreenColorPicker.h"

namespace tintwell {
namespace {

using testing::ColorOf;
using testing::PositionColor;
using testing::PositionImage;

// The arguments of one ColorChanged signal, kept together so that the number and the two texts can
// be compared for the same move.
struct Report {
  TColor color;
  std::string html;
  std::string rgb;
};

// A picker on a fake desktop that starts left of and above the primary
// monitor and has an uncovered gap, recording what it reports.
class ScreenColorPickerTest : public ::testing::Test {
 protected:
  ScreenColorPickerTest() : desktop_(PositionImage(QSize(200, 100)), QPoint(-100, -20)) {
    // The monitors cover global columns -100 to -1 and 50 to 99, both in rows -20 to 79. Columns 0
    // to 49 lie inside the desktop image but on no monitor.
    desktop_.SetScreens({QRect(-100, -20, 100, 100), QRect(50, -20, 50, 100)});
    picker_.SetScreenSource(&desktop_);
    QObject::connect(&picker_, &TScreenColorPicker::ColorChanged,
                     [this](TScreenColorPicker* sender, TColor color, const std::string& html,
                            const std::string& rgb) {
                       EXPECT_EQ(sender, &picker_);
                       reports_.push_back({color, html, rgb});
                     });
    QObject::connect(&picker_, &TScreenColorPicker::MouseDown,
                     [this](Qt::MouseButton button) { downs_.push_back(button); });
    QObject::connect(&picker_, &TScreenColorPicker::MouseUp, [this](Qt::MouseButton button) {
      // The gesture has ended before the form hears of the release.
      EXPECT_FALSE(picker_.IsPicking());
      ups_.push_back(button);
    });
  }

  void Mouse(QEvent::Type type, Qt::MouseButton button, QPoint global) {
    // Qt lists the buttons held after the event, so a release no longer includes the button that
    // went up.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    // The local position is the same for every event, so the picked colour can only follow from
    // the global one.
    QMouseEvent event(type, QPointF(5, 5), QPointF(global), button, held, Qt::NoModifier);
    QApplication::sendEvent(&picker_, &event);
  }
  void Press(Qt::MouseButton button = Qt::LeftButton) {
    Mouse(QEvent::MouseButtonPress, button, QPoint(0, 0));
  }
  void MoveTo(QPoint global) { Mouse(QEvent::MouseMove, Qt::LeftButton, global); }
  void Release(Qt::MouseButton button = Qt::LeftButton) {
    Mouse(QEvent::MouseButtonRelease, button, QPoint(0, 0));
  }

  // The desktop pixel at a global point, as the fake shows it.
  static TColor DesktopColor(QPoint global) {
    // Subtracting the desktop's top-left corner turns a global point into an image position: (-90,
    // -15) becomes (10, 5).
    return ColorOf(PositionColor(global - QPoint(-100, -20)));
  }

  // Declared before the picker, which holds a pointer to it, so it is destroyed after the picker.
  TFakeScreenSource desktop_;
  TScreenColorPicker picker_;
  std::vector<Report> reports_;
  std::vector<Qt::MouseButton> downs_;
  std::vector<Qt::MouseButton> ups_;
};

TEST_F(ScreenColorPickerTest, StartsIdleAndBlack) {
  EXPECT_FALSE(picker_.IsPicking());
  EXPECT_EQ(picker_.SelectedColor(), clBlack);
  EXPECT_EQ(picker_.HTMLColor(), "#000000");
  EXPECT_EQ(picker_.RGBValues(), "rgb(0,0,0)");
}

TEST_F(ScreenColorPickerTest, DragReportsEveryMoveFromOneCaptureTakenAtThePress) {
  Press();
  EXPECT_TRUE(picker_.IsPicking());
  EXPECT_TRUE(picker_.HasScreenshot());
  EXPECT_EQ(picker_.cursor().shape(), Qt::CrossCursor);
  // Compared again after the moves: an equal count shows that no move took a new capture.
  const int grabsAtPress = desktop_.GrabCount();

  // Includes the last pixel of the left monitor, (-1, 79), and the last column of the right one,
  // 99, where an error of one would read black.
  const QPoint points[] = {QPoint(-90, -15), QPoint(-1, 79), QPoint(-1, 79), QPoint(99, 0)};
  for (QPoint point : points) MoveTo(point);
  ASSERT_EQ(reports_.size(), 4u);  // the repeated point reports again
  for (std::size_t i = 0; i < reports_.size(); ++i)
    EXPECT_EQ(reports_[i].color, DesktopColor(points[i])) << i;
  EXPECT_EQ(desktop_.GrabCount(), grabsAtPress);

  // Image pixel (10, 5) is red 10, green 5, blue 77.
  EXPECT_EQ(reports_[0].html, "#0A054D");
  // The same three numbers as in the HTML text, where 10, 5 and 77 are 0A, 05 and 4D.
  EXPECT_EQ(reports_[0].rgb, "rgb(10,5,77)");
  EXPECT_EQ(picker_.ButtonColor(), reports_.back().color);
  // The caption stays readable on a dark pick.
  MoveTo(QPoint(-100, -20));
  // This point is image pixel (0, 0), with red 0, green 0 and blue 77, which is dark enough to
  // need white text.
  EXPECT_EQ(picker_.palette().color(QPalette::Button).rgb(), PositionColor(QPoint(0, 0)));
  EXPECT_EQ(picker_.palette().color(QPalette::ButtonText), QColor(Qt::white));

  Release();
  EXPECT_FALSE(picker_.IsPicking());
  EXPECT_FALSE(picker_.HasScreenshot());
  EXPECT_NE(picker_.cursor().shape(), Qt::CrossCursor);
  // The release itself is sent at (0, 0), in the gap, so it must not pick again; the colour of the
  // last move stays.
  EXPECT_EQ(picker_.SelectedColor(), DesktopColor(QPoint(-100, -20)));
  EXPECT_EQ(downs_, std::vector{Qt::LeftButton});
  EXPECT_EQ(ups_, std::vector{Qt::LeftButton});
}

TEST_F(ScreenColorPickerTest, UncoveredGapAndPointsOffTheDesktopPickBlack) {
  Press();
  // Picks a colour other than black first, so that black afterwards cannot be left over from the
  // start.
  MoveTo(QPoint(-90, -15));
  // One point in the gap, then one just past the left, right and bottom edges of the desktop.
  for (QPoint point : {QPoint(20, 10), QPoint(-101, 0), QPoint(100, 0), QPoint(0, 80)}) {
    MoveTo(point);
    EXPECT_EQ(reports_.back().color, clBlack);
  }
  Release();
}

TEST_F(ScreenColorPickerTest, ThePictureIsTheOneTakenAtThePress) {
  Press();
  // A fresh capture would now show the other half of the image.
  TFakeScreenSource changed(PositionImage(QSize(200, 100)).mirrored(true, false),
                            QPoint(-100, -20));
  // Swapped in the middle of the drag. In the mirrored image this point would read column 189
  // instead of 10, so a second capture would give another red value.
  picker_.SetScreenSource(&changed);
  MoveTo(QPoint(-90, -15));
  EXPECT_EQ(reports_.back().color, DesktopColor(QPoint(-90, -15)));
  Release();
  // The replacement is local to this test and is destroyed before the picker, so the picker is
  // pointed back at the fixture's source.
  picker_.SetScreenSource(&desktop_);
}

// Covers both starting points: with no pick so far the colour stays black, and after a real drag a
// plain click leaves that drag's colour.
TEST_F(ScreenColorPickerTest, ReleaseWithoutMoveKeepsThePreviousPick) {
  Press();
  Release();
  EXPECT_EQ(picker_.SelectedColor(), clBlack);
  Press();
  MoveTo(QPoint(-50, 0));
  Release();
  Press();
  Release();
  EXPECT_EQ(picker_.SelectedColor(), DesktopColor(QPoint(-50, 0)));
}

TEST_F(ScreenColorPickerTest, OtherButtonsNeitherPickNorCapture) {
  Press(Qt::RightButton);
  EXPECT_FALSE(picker_.IsPicking());
  // No capture is made for the right button, though its press and release are still passed on as
  // signals.
  EXPECT_EQ(desktop_.GrabCount(), 0);
  MoveTo(QPoint(-50, 0));
  EXPECT_TRUE(reports_.empty());
  Release(Qt::RightButton);
  EXPECT_EQ(downs_, std::vector{Qt::RightButton});
  EXPECT_EQ(ups_, std::vector{Qt::RightButton});
}

TEST_F(ScreenColorPickerTest, ReleaseOfAnyButtonEndsTheGesture) {
  Press();
  Press(Qt::RightButton);
  // The left button started the gesture, yet the right button's release ends it and drops the
  // picture.
  Release(Qt::RightButton);
  EXPECT_FALSE(picker_.IsPicking());
  EXPECT_FALSE(picker_.HasScreenshot());
}

TEST_F(ScreenColorPickerTest, PickAtWithoutCaptureDoesNothing) {
  picker_.PickAt(QPoint(-50, 0));
  EXPECT_TRUE(reports_.empty());
}

TEST_F(ScreenColorPickerTest, KeyReleasesAreReportedOnceWithoutAutoRepeat) {
  std::vector<int> keys;
  QObject::connect(&picker_, &TScreenColorPicker::KeyUp, [&keys](int key) { keys.push_back(key); });
  // The last argument marks the event as auto-repeat, as sent while a key is held down. Only the
  // second, real release may be reported.
  QKeyEvent repeated(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, QString(), true);
  QApplication::sendEvent(&picker_, &repeated);
  QKeyEvent released(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(&picker_, &released);
  EXPECT_EQ(keys, std::vector{int(Qt::Key_Escape)});
}

}  // namespace
}  // namespace tintwell
