/*
 * Checks how a screen source joins the pictures of several monitors into one image of the
 * requested size. Fake monitors with a gap and different heights show where black has to be filled
 * in, and a double-density source shows the scaling to one pixel per logical pixel. The last test
 * covers how a source is installed for a scope and taken out again.
 */
#include <gtest/gtest.h>

#include "platform/FakeDesktopImage.h"
#include "platform/ScreenSource.h"

namespace tintwell {
namespace {

using testing::PositionColor;
using testing::PositionImage;

// Opaque black: the alpha byte is set because pixel() reports full alpha for an RGB32 image.
constexpr QRgb kBlack = 0xFF000000;

// Two monitors left of and above the primary's origin with a 50-pixel gap
// between them: image columns 150..199 are covered by neither.
TFakeScreenSource GappedDesktop() {
  TFakeScreenSource source(PositionImage(QSize(300, 100)), QPoint(-200, -50));
  // In image coordinates the first monitor covers columns 0 to 149 in all rows, the second columns
  // 200 to 299 but only rows 0 to 59.
  source.SetScreens({QRect(-200, -50, 150, 100), QRect(0, -50, 100, 60)});
  return source;
}

TEST(ScreenSourceTest, VirtualDesktopIsTheBoundingBoxOfEveryMonitor) {
  EXPECT_EQ(GappedDesktop().VirtualRect(), QRect(-200, -50, 300, 100));
  TFakeScreenSource none{QImage(), QPoint()};
  // With no monitors there is no bounding box, and the rectangle is empty.
  none.SetScreens({});
  EXPECT_TRUE(none.VirtualRect().isEmpty());
}

TEST(ScreenSourceTest, GrabComposesMonitorsAndBlackensUncoveredParts) {
  const TFakeScreenSource source = GappedDesktop();
  const QImage desktop = source.Grab(source.VirtualRect());
  ASSERT_EQ(desktop.size(), QSize(300, 100));
  EXPECT_EQ(desktop.format(), QImage::Format_RGB32);
  struct Case {
    QPoint inImage;
    bool covered;
  } cases[] = {
      {{0, 0}, true},   {{149, 99}, true}, {{150, 0}, false},  {{199, 50}, false},
      {{200, 0}, true}, {{299, 59}, true}, {{299, 60}, false}, {{250, 99}, false},
  };
  // The points lie on both sides of each edge: (299, 59) is the last pixel of the shorter monitor,
  // and (299, 60) just below it is black.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::pair(c.inImage.x(), c.inImage.y())));
    EXPECT_EQ(desktop.pixel(c.inImage), c.covered ? PositionColor(c.inImage) : kBlack);
  }
}

TEST(ScreenSourceTest, GrabBeyondTheDesktopReadsBlackAndKeepsItsSize) {
  const TFakeScreenSource source = GappedDesktop();
  // Starts 10 pixels left of and above the desktop, so pixel (10, 10) of the result is the
  // desktop's first pixel and (9, 9) is still outside.
  const QImage part = source.Grab(QRect(-210, -60, 20, 20));
  ASSERT_EQ(part.size(), QSize(20, 20));
  EXPECT_EQ(part.pixel(0, 0), kBlack);
  EXPECT_EQ(part.pixel(9, 9), kBlack);
  EXPECT_EQ(part.pixel(10, 10), PositionColor(QPoint(0, 0)));
  EXPECT_TRUE(source.Grab(QRect()).isNull());
}

// A monitor with twice as many device pixels as device-independent ones, as
// QScreen hands back on a HiDPI screen.
class DoubleDensitySource final : public TScreenSource {
 public:
  std::vector<QRect> ScreenRects() const override { return {QRect(0, 0, 40, 30)}; }
  QPoint CursorPos() const override { return {}; }

 protected:
  QImage GrabScreenPart(int, const QRect& part) const override {
    // The part is given in logical pixels, so position and size are doubled to cut it from the 80
    // by 60 device image.
    QImage image = PositionImage(QSize(80, 60)).copy(QRect(part.topLeft() * 2, part.size() * 2));
    image.setDevicePixelRatio(2.0);
    return image;
  }
};

TEST(ScreenSourceTest, HiDpiMonitorsGiveOnePixelPerDeviceIndependentPixel) {
  const DoubleDensitySource source;
  const QImage part = source.Grab(QRect(10, 5, 20, 10));
  ASSERT_EQ(part.size(), QSize(20, 10));
  EXPECT_EQ(part.devicePixelRatio(), 1.0);
  // Logical pixel (x, y) comes from one of its four device pixels.
  for (QPoint logical : {QPoint(0, 0), QPoint(19, 9), QPoint(7, 3)}) {
    const QRgb pixel = part.pixel(logical);
    // Logical (19, 9) in the part is (29, 14) on the monitor and device pixel (58, 28).
    const QPoint device = (logical + QPoint(10, 5)) * 2;
    // Each logical pixel covers two device columns and two rows, so a difference of 1 is allowed
    // whichever of them was taken.
    EXPECT_LE(std::abs(qRed(pixel) - device.x()), 1);
    EXPECT_LE(std::abs(qGreen(pixel) - device.y()), 1);
  }
}

TEST(ScreenSourceTest, InstalledSourceServesUntilTheScopeEnds) {
  TFakeScreenSource fake(PositionImage(QSize(10, 10)), QPoint(5, 5));
  // Taken before the fake is installed, to compare addresses once the scope has ended.
  TScreenSource* real = &TheScreenSource();
  {
    TScopedScreenSource scope(fake);
    EXPECT_EQ(&TheScreenSource(), &fake);
  }
  EXPECT_EQ(&TheScreenSource(), real);
}

}  // namespace
}  // namespace tintwell
