// The control base: painting through its canvas, its scale factor and its
// background colour.
#include <gtest/gtest.h>

#include <QPalette>
#include <QPixmap>

#include "tests/render/drawing/FillingControl.h"
#include "tests/render/drawing/PixelTestSupport.h"

namespace lumora::testing {
namespace {

// Each test resizes a control and grabs it into an image, which makes it paint, then checks single
// pixels and how often PaintContent ran. The first control has a canvas, so its content is painted
// once; the second has none, so the palette's background colour must show instead.
TEST(ControlBase, PaintsItsContentThroughItsCanvas) {
  TFillingControl control;
  control.resize(40, 20);
  EXPECT_TRUE(control.testAttribute(Qt::WA_OpaquePaintEvent));  // nothing erases first
  EXPECT_EQ(control.GetPaintDC(), 0u);
  const QImage image = control.grab().toImage();
  EXPECT_EQ(control.Paints, 1);
  EXPECT_EQ(control.GetScaleFactor(), 1.0f);  // 96 DPI
  // The red box spans pixels 0 to 9, so (9, 9) is its last pixel and (10, 10) the first white one.
  EXPECT_EQ(PixelOf(image, 9, 9), Opaque(Red));
  EXPECT_EQ(PixelOf(image, 10, 10), Opaque(Rgba(255, 255, 255)));
  EXPECT_EQ(PixelOf(image, 39, 19), Opaque(Rgba(255, 255, 255)));
}

class TCanvaslessControl : public TFillingControl {
 protected:
  // With a null canvas PaintContent must not run, since it dereferences the canvas.
  std::unique_ptr<TLumoraCanvas> CreateCanvas() override { return nullptr; }
};

TEST(ControlBase, WithoutACanvasFillsItsBackgroundColour) {
  TCanvaslessControl control;
  control.resize(20, 20);
  QPalette palette = control.palette();
  palette.setColor(control.backgroundRole(), QColor(10, 20, 30));
  control.setPalette(palette);
  TLumoraWebColor background;
  control.GetBackgroundColor(background);
  EXPECT_EQ(Opaque(background), (TPixel{10, 20, 30, 255}));
  EXPECT_EQ(background.Alpha, 255);
  const QImage image = control.grab().toImage();
  EXPECT_EQ(control.Paints, 0);
  EXPECT_EQ(PixelOf(image, 5, 5), (TPixel{10, 20, 30, 255}));
}

}  // namespace
}  // namespace lumora::testing
