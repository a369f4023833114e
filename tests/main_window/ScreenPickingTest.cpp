// The pick button and the magnifier in the main window, over a fake desktop
// that starts left of and above the primary monitor and has an uncovered gap.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QWheelEvent>
#include <set>

#include "main_window/ColorPanel.h"
#include "main_window/Magnifier.h"
#include "main_window/MainForm.h"
#include "main_window/MainFormTestFixture.h"
#include "main_window/MainGlobals.h"
#include "main_window/PanelUndoRedo.h"
#include "platform/ActiveCtrls.h"
#include "platform/ColorPickers.h"
#include "platform/FakeDesktopImage.h"
#include "platform/ScreenSource.h"
#include "platform/uScreenColorPicker.h"

namespace tintwell::testing {
namespace {

// The desktop covers global x -100..299 and y -50..249. An image pixel is the global point minus
// this origin, so global (0, 0) is image pixel (100, 50).
const QPoint kOrigin(-100, -50);
const QSize kDesktopSize(400, 300);
// The low byte is red, so this colour has red 0x56 (86), green 0x34 and blue 0x12.
constexpr TColor kStartColor = 0x123456;

// The fake desktop's colour at a global point.
TColor DesktopColor(QPoint global) { return ColorOf(PositionColor(global - kOrigin)); }

// Each test drives the real main window with synthetic events sent straight to its widgets, while
// the screen it reads is the fake one. Because a pixel's colour encodes its position, comparing a
// picked colour with DesktopColor shows which point was read.
class ScreenPickingTest : public MainFormTest {
 protected:
  ScreenPickingTest() : desktop_(PositionImage(kDesktopSize), kOrigin), scope_(desktop_) {
    // Columns 200..249 of the image (global 100..149) belong to no monitor.
    desktop_.SetScreens({QRect(kOrigin, QSize(200, 300)), QRect(150, -50, 150, 300)});
  }

  void SetUp() override {
    MainFormTest::SetUp();
    // The window must exist before a colour can be shown. ShowColor also adds a history entry, so
    // tests take their undo count afterwards and compare against that.
    Start();
    ShowColor(kStartColor);
  }

  // Sets the current colour the way every other control does.
  void ShowColor(TColor color) {
    // The panel has to be set first, because PushColorHistory takes no argument and records what
    // the panel shows.
    Main().pnNewColor->SetColor(color);
    Main().SetColorControls(color);
    Main().PushColorHistory();
  }

  void SendMouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button, QPoint local,
                 QPoint global = QPoint()) {
    // Qt reports the buttons still down after the event, so a release no longer includes its own
    // button. With Qt::NoButton a move becomes a plain hover.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent event(type, QPointF(local), QPointF(global), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
  }
  // Only the global point matters for picking, so the local one is fixed. Press and release
  // default to global (0, 0), which differs from the picked points. A release that sampled the
  // screen again would therefore show up as a wrong colour.
  void Picker(QEvent::Type type, QPoint global = QPoint(),
              Qt::MouseButton button = Qt::LeftButton) {
    SendMouse(Main().ScreenColorPicker1, type, button, QPoint(5, 5), global);
  }
  // Sends the release alone, without a press, since the button acts on the key's release.
  void ReleaseKeyOnPicker(int key) {
    QKeyEvent event(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(Main().ScreenColorPicker1, &event);
  }
  void Pick(QPoint global) {
    Picker(QEvent::MouseButtonPress);
    Picker(QEvent::MouseMove, global);
    Picker(QEvent::MouseButtonRelease);
  }

  // One magnifier tick with the pointer at a global point, the button held.
  void TickAt(QPoint pointer) {
    // The pointer is placed before the press so that a grab can only see the new position. Calling
    // the timer's handler directly avoids waiting for the interval, and the release ends the drag,
    // without which clicks in the magnifier are ignored. The grab stays available afterwards.
    desktop_.SetCursorPos(pointer);
    SendMouse(Main().btnClickandDrag, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(3, 3));
    Main().tmrPickerTimer();
    SendMouse(Main().btnClickandDrag, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(3, 3));
  }
  void ClickZoom(QPoint at) {
    SendMouse(Main().pnlZoom, QEvent::MouseButtonPress, Qt::LeftButton, at);
  }
  // The delta is in Qt's angle units, where 120 is one notch of an ordinary wheel.
  void Wheel(int delta) {
    QWheelEvent event(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Main().pnlZoom, &event);
  }
  // How many grab pixels the view shows across its middle row.
  int ShownAcross() {
    // An enlarged pixel covers several view pixels of one colour, which the set counts once. This
    // needs neighbouring grab pixels to differ in colour, and a marker crossing the middle row
    // would add its inverted colours to the count.
    const QImage& view = Main().ZoomView();
    std::set<QRgb> colours;
    for (int x = 0; x < view.width(); ++x) colours.insert(view.pixel(x, view.height() / 2));
    return static_cast<int>(colours.size());
  }

  // Must stay declared before scope_, which is constructed from it. Members are destroyed in
  // reverse order, so the scope also ends while the desktop still exists.
  TFakeScreenSource desktop_;
  TScopedScreenSource scope_;
};

TEST_F(ScreenPickingTest, DragPreviewsInThePanelAndReleaseCommits) {
  const QString textBefore = Main().EdColor->text();
  const int undoBefore = Main().pnUndoRedo->UndoCount();
  const QPoint target(-90, -40);  // image pixel (10, 10)

  Picker(QEvent::MouseButtonPress);
  EXPECT_EQ(Main().PickStartColor, kStartColor);
  Picker(QEvent::MouseMove, target);
  EXPECT_EQ(Main().pnNewColor->Color(), DesktopColor(target));
  EXPECT_EQ(Main().ScreenColorPicker1->text(), "rgb(10,10,77)");
  EXPECT_EQ(Main().EdColor->text(), textBefore) << "only the panel follows the drag";
  // The spin box still holds the old red, 0x56 = 86, although the panel already shows red 10.
  EXPECT_EQ(Main().spRed->value(), kStartColor & 0xFF);
  EXPECT_EQ(Main().pnUndoRedo->UndoCount(), undoBefore);

  // The release carries global (0, 0), yet the colour from the last move is kept. Only now do the
  // fields follow the panel and the history gain its single entry for the whole drag.
  Picker(QEvent::MouseButtonRelease);
  EXPECT_EQ(Main().pnNewColor->Color(), DesktopColor(target));
  EXPECT_EQ(Main().spRed->value(), 10);
  EXPECT_EQ(Main().spBlue->value(), 77);
  EXPECT_NE(Main().EdColor->text(), textBefore);
  EXPECT_EQ(Main().ScreenColorPicker1->text(), "Click and Pick");
  EXPECT_EQ(Main().pnUndoRedo->UndoCount(), undoBefore + 1);
  EXPECT_EQ(Main().pnUndoRedo->Color(), DesktopColor(target));
}

TEST_F(ScreenPickingTest, ThePanelCaptionStaysReadableWhileDragging) {
  ShowColor(clWhite);
  ASSERT_EQ(Main().pnNewColor->FontColor(), clBlack);
  Picker(QEvent::MouseButtonPress);
  Picker(QEvent::MouseMove, QPoint(-90, -40));  // dark blue
  EXPECT_EQ(Main().pnNewColor->FontColor(), clWhite);
  // Ends the drag so that the window is not torn down in the middle of a pick.
  Picker(QEvent::MouseButtonRelease);
}

TEST_F(ScreenPickingTest, EscAfterAPickRestoresTheColourWithoutTheHistory) {
  Pick(QPoint(-90, -40));
  const int undoAfterPick = Main().pnUndoRedo->UndoCount();
  // Any other key must leave the pick alone, so this comes before the Esc that undoes it.
  ReleaseKeyOnPicker(Qt::Key_A);
  EXPECT_EQ(Main().pnNewColor->Color(), DesktopColor(QPoint(-90, -40)));
  ReleaseKeyOnPicker(Qt::Key_Escape);
  EXPECT_EQ(Main().pnNewColor->Color(), kStartColor);
  EXPECT_EQ(Main().spRed->value(), kStartColor & 0xFF);
  // Taking back a pick changes the panel and the fields but neither adds nor removes a history
  // entry, so the history's current colour stays the picked one while the panel shows the start
  // colour.
  EXPECT_EQ(Main().pnUndoRedo->UndoCount(), undoAfterPick);
  EXPECT_EQ(Main().pnUndoRedo->Color(), DesktopColor(QPoint(-90, -40)));
}

// Esc does not end the drag. The following move samples image pixel (20, 10) and the release
// commits that colour, not the restored one.
TEST_F(ScreenPickingTest, EscDuringADragShowsTheOldColourOnlyUntilTheNextMove) {
  Picker(QEvent::MouseButtonPress);
  Picker(QEvent::MouseMove, QPoint(-90, -40));
  ReleaseKeyOnPicker(Qt::Key_Escape);
  EXPECT_EQ(Main().pnNewColor->Color(), kStartColor);
  Picker(QEvent::MouseMove, QPoint(-80, -40));
  Picker(QEvent::MouseButtonRelease);
  EXPECT_EQ(Main().pnNewColor->Color(), DesktopColor(QPoint(-80, -40)));
}

TEST_F(ScreenPickingTest, RightButtonNeitherPicksNorMovesTheStartColour) {
  Pick(QPoint(-90, -40));
  // Makes the current colour differ from the remembered start colour. Otherwise a right press that
  // wrongly stored the current colour would go unnoticed.
  ShowColor(0x00FF00);
  Picker(QEvent::MouseButtonPress, QPoint(), Qt::RightButton);
  EXPECT_EQ(Main().PickStartColor, kStartColor);
  Picker(QEvent::MouseMove, QPoint(-50, 0), Qt::RightButton);
  Picker(QEvent::MouseButtonRelease, QPoint(), Qt::RightButton);
  EXPECT_EQ(Main().pnNewColor->Color(), 0x00FF00);
}

TEST_F(ScreenPickingTest, GapsInTheDesktopPickBlack) {
  // Global x 120 lies in the uncovered columns 100..149. The image does have a pixel there, (220,
  // 50), but no monitor shows it, so black is expected.
  Pick(QPoint(120, 0));
  EXPECT_EQ(Main().pnNewColor->Color(), clBlack);
  EXPECT_EQ(Main().ScreenColorPicker1->text(), "Click and Pick");
}

TEST_F(ScreenPickingTest, AutomaticCopyTakesThePickedColourText) {
  lAuto = true;
  QApplication::clipboard()->setText("before");
  Pick(QPoint(-90, -40));
  // The flag is a global that outlives this test, so it is switched off before the checks.
  lAuto = false;
  EXPECT_EQ(QApplication::clipboard()->text(), Main().EdColor->text().trimmed());
  EXPECT_NE(QApplication::clipboard()->text(), "before");
}

TEST_F(ScreenPickingTest, HoldingTheDragButtonRunsTheTimerAndChangesTheCaption) {
  EXPECT_FALSE(Main().tmrPicker->isActive());
  SendMouse(Main().btnClickandDrag, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(3, 3));
  EXPECT_TRUE(Main().tmrPicker->isActive());
  EXPECT_EQ(Main().tmrPicker->interval(), 50);
  EXPECT_EQ(Main().btnClickandDrag->text(), "Drag ...");
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
  SendMouse(Main().btnClickandDrag, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(3, 3));
  EXPECT_FALSE(Main().tmrPicker->isActive());
  EXPECT_EQ(Main().btnClickandDrag->text(), "Click and Drag");
  // A null override cursor means Qt's cursor stack is empty, so the press and release must set and
  // restore it in equal numbers.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(ScreenPickingTest, TickGrabsTheSquareAroundThePointer) {
  const QPoint pointer(-20, 30);
  TickAt(pointer);
  ASSERT_EQ(Main().ZoomGrab.size(), QSize(51, 51));
  // The pointer sits in the middle pixel, (25, 25), so the grab starts at global (-45, 5). The
  // last point, (3, 40), is off the diagonal and would expose swapped x and y.
  for (QPoint inGrab : {QPoint(0, 0), QPoint(25, 25), QPoint(50, 50), QPoint(3, 40)})
    EXPECT_EQ(ColorOf(Main().ZoomGrab.pixel(inGrab)),
              DesktopColor(pointer + inGrab - QPoint(25, 25)));
}

// The grab keeps its 51 x 51 size and moves instead of being cut. For pointer (-90, 240) the
// centred corner would be (-115, 215). The left edge raises x to -100, and the bottom edge at 250
// lowers y to 250 - 51 = 199.
TEST_F(ScreenPickingTest, GrabShiftsInwardAtTheDesktopEdges) {
  struct Case {
    QPoint pointer;
    QPoint grabTopLeft;
  } cases[] = {
      {kOrigin, kOrigin},                     // top-left corner
      {QPoint(-90, 240), QPoint(-100, 199)},  // left edge, bottom edge
      {QPoint(299, -30), QPoint(249, -50)},   // right edge, top edge
      {QPoint(0, 0), QPoint(-25, -25)},       // centred, negative coordinates
  };
  for (const Case& c : cases) {
    TickAt(c.pointer);
    EXPECT_EQ(ColorOf(Main().ZoomGrab.pixel(0, 0)), DesktopColor(c.grabTopLeft))
        << c.pointer.x() << "," << c.pointer.y();
  }
}

TEST_F(ScreenPickingTest, ZoomDecidesHowManyPixelsAreShown) {
  TickAt(QPoint(0, 0));
  // The view shows 2 * half + 1 pixels across, so half sizes 25, 8 and 1 give 51, 17 and 3.
  for (auto [zoom, across] : {std::pair(1, 51), std::pair(18, 17), std::pair(25, 3)}) {
    Main().seZoom->setValue(zoom);
    EXPECT_EQ(ShownAcross(), across) << zoom;
  }
  EXPECT_EQ(Main().ZoomView().size(), Main().pnlZoom->size());
}

TEST_F(ScreenPickingTest, ClickAtTheBottomRightPicksTheLastShownPixel) {
  const QPoint pointer(-20, 30);
  TickAt(pointer);
  const int undoBefore = Main().pnUndoRedo->UndoCount();
  for (int zoom : {1, 18, 25}) {
    Main().seZoom->setValue(zoom);
    const int h = Main().ZoomHalfSize();
    // The last view pixel is width - 1, and it must map to the outermost shown pixel, h away from
    // the pointer. At zoom 18, h is 8, so the two corners pick pointer + (8, 8) and pointer - (8,
    // 8).
    ClickZoom(QPoint(Main().pnlZoom->width() - 1, Main().pnlZoom->height() - 1));
    EXPECT_EQ(Main().pnNewColor->Color(), DesktopColor(pointer + QPoint(h, h))) << zoom;
    ClickZoom(QPoint(0, 0));
    EXPECT_EQ(Main().pnNewColor->Color(), DesktopColor(pointer - QPoint(h, h))) << zoom;
  }
  // The last click was at the top left at zoom 25, where h is 1, so it picked image pixel (79,
  // 79). Three zooms with two clicks each account for the six history entries.
  EXPECT_EQ(Main().spRed->value(), qRed(PositionColor(pointer - kOrigin - QPoint(1, 1))));
  EXPECT_EQ(Main().pnUndoRedo->UndoCount(), undoBefore + 6);
  // A point past the edge still maps onto the last shown pixel.
  Main().PickFromMagnifier(Main().pnlZoom->width() + 40, Main().pnlZoom->height());
  EXPECT_EQ(Main().pnNewColor->Color(), DesktopColor(pointer + QPoint(1, 1)));
}

TEST_F(ScreenPickingTest, ClicksBeforeAnyGrabOrDuringADragChangeNothing) {
  ClickZoom(QPoint(90, 90));
  EXPECT_EQ(Main().pnNewColor->Color(), kStartColor);
  desktop_.SetCursorPos(QPoint(0, 0));
  SendMouse(Main().btnClickandDrag, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(3, 3));
  Main().tmrPickerTimer();
  // A grab exists by now, so it is the drag in progress that blocks the pick. The same call after
  // the release succeeds and reads the pointer's own pixel.
  Main().PickFromMagnifier(90, 90);
  EXPECT_EQ(Main().pnNewColor->Color(), kStartColor);
  SendMouse(Main().btnClickandDrag, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(3, 3));
  Main().PickFromMagnifier(90, 90);
  EXPECT_EQ(Main().pnNewColor->Color(), DesktopColor(QPoint(0, 0)));
}

TEST_F(ScreenPickingTest, MarkerInvertsAFiveByFiveOutlineUnderTheMouse) {
  TickAt(QPoint(0, 0));
  // This must be a copy, because the hover below redraws the view. QImage shares its data until
  // one side is written to, so the copy keeps the unmarked picture.
  const QImage plain = Main().ZoomView();
  const QPoint mouse(60, 70);
  SendMouse(Main().pnlZoom, QEvent::MouseMove, Qt::NoButton, mouse);
  EXPECT_EQ(Main().LastZoomMarker, mouse);
  EXPECT_EQ(Main().ZoomMousePos, mouse);
  const QImage marked = Main().ZoomView();
  // The loops reach 3 to cover one ring beyond the marker. Only pixels whose larger offset is
  // exactly 2 are inverted, 16 in all, and the XOR mask leaves the alpha byte alone.
  for (int dy = -3; dy <= 3; ++dy)
    for (int dx = -3; dx <= 3; ++dx) {
      const QPoint p = mouse + QPoint(dx, dy);
      const bool onOutline = std::max(std::abs(dx), std::abs(dy)) == 2;
      const QRgb expected = onOutline ? (plain.pixel(p) ^ 0x00FFFFFF) : plain.pixel(p);
      EXPECT_EQ(marked.pixel(p), expected) << dx << "," << dy;
    }
  // The zoom redraws with the marker where the mouse was.
  Main().seZoom->setValue(10);
  EXPECT_EQ(Main().LastZoomMarker, mouse);
}

TEST_F(ScreenPickingTest, OnlyFullWheelStepsChangeTheZoomWithinItsRange) {
  Main().seZoom->setValue(24);
  Wheel(120);
  EXPECT_EQ(Main().seZoom->value(), 25);
  Wheel(120);
  EXPECT_EQ(Main().seZoom->value(), 25);
  Wheel(60);
  Wheel(240);
  EXPECT_EQ(Main().seZoom->value(), 25);
  Wheel(-120);
  EXPECT_EQ(Main().seZoom->value(), 24);
  Main().seZoom->setValue(1);
  Wheel(-120);
  EXPECT_EQ(Main().seZoom->value(), 1);
}

TEST(MagnifierGeometryTest, HalfSizeFollowsTheZoomAndStopsAtItsEnds) {
  // The cases within 1..25 fit 26 - zoom, for example 26 - 18 = 8. Zooms below 1 give the same
  // half size as 1, and zooms above 25 the same as 25.
  for (auto [zoom, half] : {std::pair(1, 25), std::pair(18, 8), std::pair(25, 1), std::pair(0, 25),
                            std::pair(-5, 25), std::pair(30, 1)})
    EXPECT_EQ(ZoomHalfSizeFor(zoom), half) << zoom;
}

// The right and bottom edges are settled last.
TEST(MagnifierGeometryTest, DesktopSmallerThanTheGrabKeepsItsBottomRight) {
  const QRect desktop(-10, -10, 30, 30);
  // Centring gives -25, the left edge moves that to -10, and the right edge at 20 then forces 20 -
  // 51 = -31. Settling the left edge last would give -10 instead.
  EXPECT_EQ(MagnifierGrabRect(QPoint(0, 0), desktop), QRect(-31, -31, 51, 51));
}

TEST(MagnifierGeometryTest, PixelUnderAPointStaysInsideTheShownSquare) {
  const QSize view(180, 180), grab(51, 51);
  // Half size 8 shows 17 pixels, grab columns 17..33. View x 179 falls in shown column 179 * 17 /
  // 180 = 16, hence 17 + 16 = 33.
  EXPECT_EQ(MagnifierPixelAt(QPoint(179, 179), 8, view, grab), QPoint(33, 33));
  EXPECT_EQ(MagnifierPixelAt(QPoint(500, 0), 8, view, grab), QPoint(33, 17));
  // Points past the right or bottom are clamped, but a negative coordinate yields no pixel.
  EXPECT_EQ(MagnifierPixelAt(QPoint(-1, 0), 8, view, grab), std::nullopt);
  EXPECT_EQ(MagnifierPixelAt(QPoint(0, 0), 25, view, QSize(10, 10)), QPoint(0, 0));
  // Half size 25 shows 51 columns, so x 179 falls in column 50, which a grab 10 pixels wide does
  // not have.
  EXPECT_EQ(MagnifierPixelAt(QPoint(179, 0), 25, view, QSize(10, 10)), std::nullopt);
  // An empty view has no scale to divide by, so there is no pixel to return.
  EXPECT_EQ(MagnifierPixelAt(QPoint(0, 0), 8, QSize(0, 180), grab), std::nullopt);
}

}  // namespace
}  // namespace tintwell::testing
