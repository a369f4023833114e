// The demo scene against its reference image, made by tools/canvas-demo and
// checked by eye: catches any change in how the Qt canvas paints.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>

#include "tests/render/drawing/PixelTestSupport.h"
#include "tools/CanvasDemoScene.h"

namespace lumora::testing {
namespace {

TEST(CanvasDemo, MatchesItsReferenceImage) {
  const QImage reference = QImage(TINTWELL_SOURCE_DIR "/tests/render/drawing/canvas-demo.png")
                               .convertToFormat(QImage::Format_ARGB32_Premultiplied);
  ASSERT_FALSE(reference.isNull());
  TPixelFrame frame(demo::SceneWidth, demo::SceneHeight);
  demo::PaintScene(frame.Canvas);
  const QImage& image = frame.Finish();
  ASSERT_EQ(image.size(), reference.size());
  // Antialiasing may round differently from one Qt build to the next.
  constexpr int tolerance = 8;
  int differing = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb a = image.pixel(x, y), b = reference.pixel(x, y);
      const int difference =
          std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                    std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
      if (difference > tolerance && differing++ < 5)
        ADD_FAILURE() << "pixel " << x << "," << y << " differs by " << difference;
    }
  EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace lumora::testing
