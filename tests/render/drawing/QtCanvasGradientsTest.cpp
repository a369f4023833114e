// Linear, radial and conic gradient fills of the Qt canvas.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "render/foundation/Limits.h"
#include "tests/render/drawing/PixelTestSupport.h"

namespace lumora::testing {
namespace {

// Checks gradient fills by painting them on a small frame and reading single pixels back. Each
// test builds a layer from bare geometry, gives it colour points through AddPoints, passes it to
// the canvas by pointer and compares pixels with colours worked out by hand from their offset
// along the gradient. Exact comparisons are kept for flat or clear areas; blended pixels get a
// tolerance, since a pixel is sampled at its centre and so lies slightly off the round offset.
const TLumoraBorderRadii NoRadii;

// Appends in the order given and sorts nothing. Hard edges depend on this: of two points with
// equal offsets, the first ends one span and the second starts the next.
template <class TLayer>
void AddPoints(TLayer& layer, std::initializer_list<std::pair<float, TLumoraWebColor>> points) {
  for (const auto& [offset, color] : points) {
    TLumoraColorPoint point;
    point.Init(offset, color);
    layer.ColorPoints.push_back(point);
  }
}

// Only the x coordinates are set; the y coordinates keep the layer's defaults.
TLumoraLinearGradientLayer Horizontal(float from, float to) {
  TLumoraLinearGradientLayer layer;
  layer.StartX = from;
  layer.EndX = to;
  return layer;
}

// The centre is fixed at (50, 50), the middle of the 100 x 100 frames used below.
TLumoraConicGradientLayer Conic(float fromAngle) {
  TLumoraConicGradientLayer layer;
  layer.CenterX = layer.CenterY = 50;
  layer.FromAngle = fromAngle;
  return layer;
}

TEST(QtCanvasGradients, ASinglePointPaintsNothing) {
  TPixelFrame frame;
  TLumoraLinearGradientLayer linear = Horizontal(0, 40);
  TLumoraRadialGradientLayer radial;
  radial.RadiusX = radial.RadiusY = 20;
  TLumoraConicGradientLayer conic;
  AddPoints(linear, {{0, Red}});
  AddPoints(radial, {{0, Red}});
  AddPoints(conic, {{0, Red}});
  frame.Canvas.FillLinearGradient(0, 0, 40, 40, NoRadii, &linear);
  frame.Canvas.FillRadialGradient(0, 0, 40, 40, NoRadii, &radial);
  frame.Canvas.FillConicGradient(0, 0, 40, 40, NoRadii, &conic);
  // A null layer must be accepted as well. All four fills cover (20, 20), so paint from any of
  // them would show in the one check below.
  frame.Canvas.FillLinearGradient(0, 0, 40, 40, NoRadii, nullptr);
  EXPECT_EQ(frame.At(20, 20), Clear);
}

TEST(QtCanvasGradients, LinearRunsAlongItsLineAndPadsBeyond) {
  TPixelFrame frame(120, 10);
  TLumoraLinearGradientLayer layer = Horizontal(10, 110);
  AddPoints(layer, {{0, Red}, {1, Blue}});
  frame.Canvas.FillLinearGradient(0, 0, 120, 10, NoRadii, &layer);
  EXPECT_EQ(frame.At(5, 5), Opaque(Red));
  // The centre of pixel 60 is at 60.5, so its offset is (60.5 - 10) / 100 = 0.505, about half of
  // each colour.
  EXPECT_TRUE(IsNear(frame.At(60, 5), {127, 0, 128, 255}, 3));
  EXPECT_EQ(frame.At(115, 5), Opaque(Blue));
}

TEST(QtCanvasGradients, RoundedBoxesPaintOnlyInsideTheOutline) {
  TPixelFrame frame;
  TLumoraLinearGradientLayer layer = Horizontal(0, 40);
  // Both ends are red, so a pixel can differ only through the outline, not through the gradient.
  AddPoints(layer, {{0, Red}, {1, Red}});
  TLumoraBorderRadii radii{10, 10, 10, 10, 10, 10, 10, 10};
  frame.Canvas.FillLinearGradient(0, 0, 40, 40, radii, &layer);
  EXPECT_EQ(frame.At(0, 0), Clear);
  EXPECT_EQ(frame.At(20, 20), Opaque(Red));
}

// Offsets beyond 0..1 are cut where the range ends; equal offsets make a hard
// edge (Qt would merge them).
TEST(QtCanvasGradients, StopsOutsideTheRangeAndHardEdges) {
  TPixelFrame frame(100, 20);
  TLumoraLinearGradientLayer wide = Horizontal(0, 100);
  AddPoints(wide, {{-1, Red}, {3, Blue}});  // a quarter of the way at 0, half at 1
  frame.Canvas.FillLinearGradient(0, 0, 100, 10, NoRadii, &wide);
  TLumoraLinearGradientLayer hard = Horizontal(0, 100);
  AddPoints(hard, {{0, Red}, {0.5f, Red}, {0.5f, Blue}, {1, Blue}});
  // Painted in rows 10 to 19, below the first fill, so one frame serves both. The edge falls at x
  // = 50, and the pixels read at 48 and 51 keep clear of it.
  frame.Canvas.FillLinearGradient(0, 10, 100, 10, NoRadii, &hard);
  EXPECT_TRUE(IsNear(frame.At(0, 5), {191, 0, 64, 255}, 3));
  EXPECT_TRUE(IsNear(frame.At(99, 5), {128, 0, 128, 255}, 3));
  EXPECT_EQ(frame.At(48, 15), Opaque(Red));
  EXPECT_EQ(frame.At(51, 15), Opaque(Blue));
}

TEST(QtCanvasGradients, RadialFillsTheBoxBeyondItsEllipse) {
  TPixelFrame frame(200, 50);
  TLumoraRadialGradientLayer layer;
  layer.CenterX = 100;
  layer.CenterY = 25;
  layer.RadiusX = 50;
  layer.RadiusY = 25;
  AddPoints(layer, {{0, Red}, {1, Blue}});
  frame.Canvas.FillRadialGradient(0, 0, 200, 50, NoRadii, &layer);
  // The pixel's centre is half a pixel off on both axes, 0.01 of one radius and 0.02 of the other,
  // which gives an offset near 0.022 or about 6 levels of blue. Hence the wider tolerance.
  EXPECT_TRUE(IsNear(frame.At(100, 25), Opaque(Red), 8));
  // Half way out along both axes of the ellipse.
  EXPECT_TRUE(IsNear(frame.At(125, 25), {127, 0, 128, 255}, 8));
  EXPECT_TRUE(IsNear(frame.At(100, 37), {127, 0, 128, 255}, 8));
  // 90 pixels out with a radius of 50 is well past offset 1, where the last colour goes on.
  EXPECT_EQ(frame.At(190, 25), Opaque(Blue));
}

// Offset 0 points up (or to FromAngle) and the wedges turn clockwise, each
// one flat colour from its starting angle.
TEST(QtCanvasGradients, ConicWedges) {
  struct TCase {
    float FromAngle;
    std::pair<int, int> Point;  // inside the wedge that starts at 0, 90, 180 or 359 degrees
    TPixel Expected;
  };
  // A quarter turn is offset 0.25, which leaves 191 of red and 64 of blue; with FromAngle 90 the
  // same point is at offset 0 and so pure red.
  const TCase cases[] = {
      {0, {50, 10}, Opaque(Red)},      {0, {90, 50}, {191, 0, 64, 255}},
      {90, {90, 50}, Opaque(Red)},     {0, {49, 90}, {128, 0, 128, 255}},
      {0, {48, 10}, {1, 0, 254, 255}},  // the last wedge, 1 degree before offset 0
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.FromAngle);
    TPixelFrame frame(100, 100);
    TLumoraConicGradientLayer layer = Conic(c.FromAngle);
    AddPoints(layer, {{0, Red}, {1, Blue}});
    frame.Canvas.FillConicGradient(0, 0, 100, 100, NoRadii, &layer);
    const auto [x, y] = c.Point;
    EXPECT_TRUE(IsNear(frame.At(x, y), c.Expected, 2)) << x << "," << y;
  }
}

TEST(QtCanvasGradients, ConicHardEdgeTakesTheEarlierPairsEnd) {
  TPixelFrame frame(100, 100);
  TLumoraConicGradientLayer layer = Conic(0);
  AddPoints(layer, {{0, Red}, {0.5f, Green}, {0.5f, Blue}, {1, Blue}});
  // Radii of half the box make the outline a circle, so the corner pixel at (2, 2) lies outside
  // it.
  TLumoraBorderRadii radii{50, 50, 50, 50, 50, 50, 50, 50};
  frame.Canvas.FillConicGradient(0, 0, 100, 100, radii, &layer);
  EXPECT_TRUE(IsNear(frame.At(49, 90), Opaque(Green), 2));  // the wedge at 180 degrees
  // About 5 degrees past the half turn, beyond the wedge that still shows green.
  EXPECT_EQ(frame.At(46, 90), Opaque(Blue));
  EXPECT_EQ(frame.At(2, 2), Clear);  // outside the rounded outline
}

// The fill's own clip goes with it even past the state stack's depth, where
// a restore pops nothing.
TEST(QtCanvasGradients, ConicFillsLeaveNoClipBehind) {
  for (const TLumoraBorderRadii& radii : {NoRadii, TLumoraBorderRadii{5, 5, 5, 5, 5, 5, 5, 5}}) {
    TPixelFrame frame(100, 100);
    // Saves once more than the depth limit, so the fill starts with the stack already full.
    for (int level = 0; level <= kMaxCanvasStateDepth; ++level) frame.Canvas.SaveState();
    TLumoraConicGradientLayer layer = Conic(0);
    AddPoints(layer, {{0, Red}, {1, Blue}});
    frame.Canvas.FillConicGradient(0, 0, 20, 20, radii, &layer);
    // Lies wholly outside the conic fill's box, so a clip left behind would hide it.
    frame.Canvas.FillRect(60, 60, 20, 20, Green);
    EXPECT_EQ(frame.At(70, 70), Opaque(Green));
  }
}

// The layer's geometry lies in the unit square of the shape's bounding box
// (10, 20, 200, 100).
TEST(QtCanvasGradients, PathFillsMapUnitGeometryOntoTheShape) {
  TPixelFrame frame(220, 130);
  TLumoraLinearGradientLayer layer = Horizontal(0, 1);
  layer.HasUnitTransform = true;
  // Scales by 200 and 100, then moves by (10, 20): unit x 0.5 lands at 0.5 * 200 + 10 = 110, the
  // pixel checked for the even blend.
  layer.UnitTransform = TLumoraGradientMatrix{200, 0, 0, 100, 10, 20};
  AddPoints(layer, {{0, Red}, {1, Blue}});
  frame.Canvas.BeginPath();
  frame.Canvas.MoveTo(10, 20);
  frame.Canvas.LineTo(210, 20);
  frame.Canvas.LineTo(210, 120);
  frame.Canvas.LineTo(10, 120);
  frame.Canvas.ClosePath();
  frame.Canvas.FillPathLinearGradient(&layer, false);
  EXPECT_TRUE(IsNear(frame.At(10, 50), Opaque(Red), 3));
  EXPECT_TRUE(IsNear(frame.At(110, 50), {127, 0, 128, 255}, 3));
  EXPECT_TRUE(IsNear(frame.At(209, 50), Opaque(Blue), 3));
  // Left of the path: the first colour carries on before offset 0 only inside the shape.
  EXPECT_EQ(frame.At(5, 50), Clear);
}

TEST(QtCanvasGradients, PathStrokesIgnoreTheUnitTransform) {
  TPixelFrame frame(100, 20);
  TLumoraRadialGradientLayer layer;
  layer.CenterX = 0;
  layer.CenterY = 10;
  layer.RadiusX = layer.RadiusY = 50;
  layer.HasUnitTransform = true;
  // Applied by mistake, this would shrink the radius of 50 to half a pixel and turn the pixel at x
  // = 25 blue instead of an even blend.
  layer.UnitTransform = TLumoraGradientMatrix{0.01f, 0, 0, 0.01f, 0, 0};
  AddPoints(layer, {{0, Red}, {1, Blue}});
  frame.Canvas.MoveTo(0, 10);
  frame.Canvas.LineTo(100, 10);
  frame.Canvas.StrokePathRadialGradient(&layer, 4);
  EXPECT_TRUE(IsNear(frame.At(25, 10), {127, 0, 128, 255}, 4));
  EXPECT_EQ(frame.At(80, 10), Opaque(Blue));
  // A stroke 4 wide about y = 10 covers only y 8 to 12.
  EXPECT_EQ(frame.At(50, 2), Clear);
}

}  // namespace
}  // namespace lumora::testing
