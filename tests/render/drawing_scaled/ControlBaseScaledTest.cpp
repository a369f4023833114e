// The control base on a screen scaled by 1.5: Qt's device-pixel ratio is the
// only scale between CSS pixels and the screen, applied once.
#include <gtest/gtest.h>

#include <QPixmap>

#include "tests/render/drawing/FillingControl.h"
#include "tests/render/drawing/PixelTestSupport.h"

namespace lumora::testing {
namespace {

TEST(ControlBaseScaled, AppliesTheScaleOnce) {
  TFillingControl control;
  control.resize(40, 20);
  EXPECT_EQ(control.devicePixelRatioF(), 1.5);
  EXPECT_EQ(control.GetScaleFactor(), 1.0f);
  const QImage image = control.grab().toImage();
  ASSERT_EQ(image.size(), QSize(60, 30));
  // The 10-pixel box covers 15 device pixels: 10 unscaled, 22.5 scaled twice.
  EXPECT_EQ(PixelOf(image, 14, 14), Opaque(Red));
  EXPECT_EQ(PixelOf(image, 15, 15), Opaque(Rgba(255, 255, 255)));
  EXPECT_EQ(PixelOf(image, 59, 29), Opaque(Rgba(255, 255, 255)));
}

}  // namespace
}  // namespace lumora::testing
