/*
 * Checks how CSS gradients become geometry and colour points. The fixture turns CSS text into one
 * background image, places its layer and asks for a linear, radial or conic layer, where null
 * means that the image has no such layer. Geometry is compared within a tolerance where roots or
 * trigonometry enter. Colour points are compared as text, an offset along the line followed by an
 * RGBA colour, so their number and order count too. Other tests call the helpers directly with
 * sizes, stop lists or lengths.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "PaintTestSupport.h"
#include "render/foundation/Limits.h"
#include "render/foundation/StringId.h"
#include "render/paint/Background.h"
#include "render/paint/BackgroundGradients.h"
#include "tools/support/CallLog.h"

namespace lumora {
namespace {

using testing::CssImage;
using testing::LogColorPoints;
using testing::Pct;
using testing::Px;
using testing::Rgba;

const float Root2 = std::sqrt(2.0f);

// A background holding the one image, with its layer placed at rect.
struct GradientFixture {
  // The rectangle goes into OriginBox alone, the box that gradients are measured in; the layer's
  // other fields keep their defaults.
  explicit GradientFixture(std::string_view css, TLumoraPosition rect = {0, 0, 200, 100}) {
    background.Images.push_back(CssImage(css));
    layer.OriginBox = rect;
  }
  std::unique_ptr<TLumoraLinearGradientLayer> Linear() const {
    // Black stands in for the element's colour, which matters only to stops written as
    // currentcolor.
    return background.CreateLinearGradientLayer(0, layer, Rgba(0, 0, 0));
  }
  std::unique_ptr<TLumoraRadialGradientLayer> Radial() const {
    return background.CreateRadialGradientLayer(0, layer, Rgba(0, 0, 0));
  }
  std::unique_ptr<TLumoraConicGradientLayer> Conic() const {
    return background.CreateConicGradientLayer(0, layer, Rgba(0, 0, 0));
  }

  TLumoraBackground background;
  TLumoraBackgroundLayer layer;
};

// The direction of the line in CSS degrees: 0 up, 90 right.
float LineAngle(const TLumoraLinearGradientLayer& g) {
  return float(std::atan2(g.EndX - g.StartX, -(g.EndY - g.StartY)) * 180 / M_PI);
}

TEST(BackgroundGradients, LinearLineRunsFromTopToBottomByDefault) {
  // An origin away from 0,0 shows that the line is in the same coordinates as the box: y runs from
  // 20 to 20 + 100.
  GradientFixture f("linear-gradient(red, blue)", {10, 20, 200, 100});
  auto g = f.Linear();
  ASSERT_TRUE(g);
  EXPECT_EQ(testing::LogGradient(g.get()), "linear 10,20>10,120 [0 #FF0000FF, 1 #0000FFFF]");
  EXPECT_EQ(g->ColorSpace, 8);  // oklab, the CSS default
  EXPECT_EQ(g->HueMethod, 1);
}

TEST(BackgroundGradients, LinearCornerIsPerpendicularToTheOtherDiagonal) {
  auto wide = GradientFixture("linear-gradient(to top right, red, blue)").Linear();
  ASSERT_TRUE(wide);
  // The box's own diagonal lies at atan2(200, 100) = 63.435 degrees, and the gradient line at 90 -
  // 63.435 = 26.565. Aiming straight at the corner would give 63.435 instead.
  EXPECT_NEAR(LineAngle(*wide), 90 - std::atan2(200.0, 100.0) * 180 / M_PI, 1e-3);
  EXPECT_NEAR(LineAngle(*wide), 26.565f, 1e-3);

  auto square =
      GradientFixture("linear-gradient(to top right, red, blue)", {0, 0, 100, 100}).Linear();
  // In a square both diagonals are at 45 degrees, so the corner keyword and a plain 45deg agree.
  ASSERT_TRUE(square);
  EXPECT_NEAR(LineAngle(*square), 45, 1e-3);

  auto bottomLeft = GradientFixture("linear-gradient(to bottom left, red, blue)").Linear();
  ASSERT_TRUE(bottomLeft);
  // The opposite corner turns the line by half a circle: 26.565 - 180 = -153.435.
  EXPECT_NEAR(LineAngle(*bottomLeft), 26.565f - 180, 1e-3);
}

TEST(BackgroundGradients, LinearAngleLineCrossesTheCentreAndReachesTheCorners) {
  auto g = GradientFixture("linear-gradient(45deg, red, blue)", {0, 0, 100, 100}).Linear();
  ASSERT_TRUE(g);
  EXPECT_NEAR(g->StartX, 0, 1e-3);
  EXPECT_NEAR(g->StartY, 100, 1e-3);
  EXPECT_NEAR(g->EndX, 100, 1e-3);
  EXPECT_NEAR(g->EndY, 0, 1e-3);
  // The length is width * sin + height * cos of the angle, here 100 * 0.7071 twice, or 141.42.
  // That equals the diagonal only because the box is square.
  EXPECT_NEAR(std::hypot(g->EndX - g->StartX, g->EndY - g->StartY), 100 * Root2, 1e-3);
}

// The lines are compared as exact text, so a tiny remainder from sin or cos at a right angle would
// fail. Angles outside one turn wrap, with -90 acting as 270 and 450 as 90, and an infinite angle
// gives the same line as 180.
TEST(BackgroundGradients, AxisAnglesGiveExactLines) {
  struct Case {
    float Angle;
    const char* Line;
  } cases[] = {{0, "0,100>0,0"},   {90, "0,0>200,0"},  {180, "0,0>0,100"},     {270, "200,0>0,0"},
               {-90, "200,0>0,0"}, {450, "0,0>200,0"}, {INFINITY, "0,0>0,100"}};
  for (const Case& c : cases) {
    TLumoraPoint start, end;
    // Takes a size and no position, so these lines start from a box at 0,0.
    GetLinearGradientLine(c.Angle, TLumoraSize::Create(200, 100), start, end);
    const std::string line = testing::LogNumber(start.X) + "," + testing::LogNumber(start.Y) + ">" +
                             testing::LogNumber(end.X) + "," + testing::LogNumber(end.Y);
    EXPECT_EQ(line, c.Line) << c.Angle;
  }
}

TEST(BackgroundGradients, ColourPointsOfCssGradients) {
  struct Case {
    const char* Css;
    // Offsets are fractions of the line and "h0.3" marks a hint. A first stop after 0 is preceded
    // by a point of its colour at 0, and a last stop before 1 is followed by one at 1. In "red
    // 40%, blue 20%, lime, aqua 60%" blue is raised to 0.4, lime lands halfway between 0.4 and
    // 0.6, and aqua is repeated at 1. A transparent stop becomes two points at one offset, each
    // with a neighbour's colour and zero alpha, so neither side fades through black.
    const char* Points;
  } cases[] = {
      {"linear-gradient(red 20%, lime, blue 80%)",
       "[0 #FF0000FF, 0.2 #FF0000FF, 0.5 #00FF00FF, 0.8 #0000FFFF, 1 #0000FFFF]"},
      {"linear-gradient(red, lime, blue)", "[0 #FF0000FF, 0.5 #00FF00FF, 1 #0000FFFF]"},
      {"linear-gradient(red 30%, blue)", "[0 #FF0000FF, 0.3 #FF0000FF, 1 #0000FFFF]"},
      {"linear-gradient(red, lime, aqua, blue)",
       "[0 #FF0000FF, 0.33333334 #00FF00FF, 0.6666667 #00FFFFFF, 1 #0000FFFF]"},
      // A written 0 is a position: stops that would run backwards take the
      // position reached before them, and missing ones are spread after that.
      {"linear-gradient(red, lime 0%, aqua, blue)",
       "[0 #FF0000FF, 0 #00FF00FF, 0.5 #00FFFFFF, 1 #0000FFFF]"},
      {"linear-gradient(red, lime 0%, blue)", "[0 #FF0000FF, 0 #00FF00FF, 1 #0000FFFF]"},
      {"linear-gradient(red 0 25%, blue 0 50%, lime 0)",
       "[0 #FF0000FF, 0.25 #FF0000FF, 0.25 #0000FFFF, 0.5 #0000FFFF, 0.5 #00FF00FF, "
       "1 #00FF00FF]"},
      {"linear-gradient(red 40%, blue 20%, lime)",
       "[0 #FF0000FF, 0.4 #FF0000FF, 0.4 #0000FFFF, 1 #00FF00FF]"},
      {"linear-gradient(red 40%, blue 20%, lime, aqua 60%)",
       "[0 #FF0000FF, 0.4 #FF0000FF, 0.4 #0000FFFF, 0.5 #00FF00FF, 0.6 #00FFFFFF, "
       "1 #00FFFFFF]"},
      {"linear-gradient(red 50px, blue 150px)", "[0 #FF0000FF, 0.5 #FF0000FF, 1.5 #0000FFFF]"},
      {"linear-gradient(red, 30%, blue)", "[0 #FF0000FF h0.3, 1 #0000FFFF]"},
      {"linear-gradient(red, transparent, blue)",
       "[0 #FF0000FF, 0.5 #FF000000, 0.5 #0000FF00, 1 #0000FFFF]"},
      // Repeating: each period starts with a hard edge.
      {"repeating-linear-gradient(red 0, blue 25%)",
       "[0 #FF0000FF, 0.25 #0000FFFF, 0.25 #FF0000FF, 0.5 #0000FFFF, 0.5 #FF0000FF, "
       "0.75 #0000FFFF, 0.75 #FF0000FF, 1 #0000FFFF]"},
      {"repeating-linear-gradient(red 50%, blue 75%)",
       "[0 #FF0000FF, 0.25 #0000FFFF, 0.25 #FF0000FF, 0.5 #0000FFFF, 0.5 #FF0000FF, "
       "0.75 #0000FFFF, 0.75 #FF0000FF, 1 #0000FFFF]"},
      // A period of zero or less is left unrepeated.
      {"repeating-linear-gradient(red 50%, blue 50%)", "[0.5 #FF0000FF, 0.5 #0000FFFF]"},
      {"repeating-linear-gradient(red 60%, blue 40%)", "[0.6 #FF0000FF, 0.6 #0000FFFF]"},
  };
  for (const Case& c : cases) {
    auto g = GradientFixture(c.Css).Linear();
    ASSERT_TRUE(g) << c.Css;
    EXPECT_EQ(LogColorPoints(g->ColorPoints), c.Points) << c.Css;
  }
}

TEST(BackgroundGradients, StopListsBuiltDirectly) {
  // The list opens with a hint, which has no colour before it to blend from. It is dropped, so the
  // result holds two plain points and no "h" mark.
  TLumoraGradientColorStopList stops = {
      TLumoraGradientColorStop::CreateHint(Pct(10)),
      TLumoraGradientColorStop::Create(Rgba(255, 0, 0)),
      TLumoraGradientColorStop::Create(Rgba(0, 0, 255)),
  };
  TLumoraLinearGradientLayer layer;
  ASSERT_TRUE(BuildGradientColorPoints(layer, 100, psid_linear_gradient, stops, Rgba(0, 0, 0)));
  EXPECT_EQ(LogColorPoints(layer.ColorPoints), "[0 #FF0000FF, 1 #0000FFFF]");

  // A single stop ends the gradient; repeated, it has no period.
  for (int32_t kind : {psid_linear_gradient, psid_repeating_linear_gradient}) {
    TLumoraLinearGradientLayer single;
    // Reuses the red stop at index 1, since index 0 is the hint.
    ASSERT_TRUE(BuildGradientColorPoints(single, 100, kind, {stops[1]}, Rgba(0, 0, 0)));
    EXPECT_EQ(LogColorPoints(single.ColorPoints), "[1 #FF0000FF]");
  }

  TLumoraLinearGradientLayer none;
  // Having no stops and having a kind that is no gradient both return false, so a caller must
  // check the result before it uses the points.
  EXPECT_FALSE(BuildGradientColorPoints(none, 100, psid_linear_gradient, {}, Rgba(0, 0, 0)));
  EXPECT_FALSE(BuildGradientColorPoints(none, 100, psid_none, stops, Rgba(0, 0, 0)));
}

TEST(BackgroundGradients, CurrentColorStopTakesTheElementsColour) {
  GradientFixture f("linear-gradient(currentcolor, blue)");
  // Calls the background itself because the fixture's Linear() passes black. The green 0, 128, 0
  // has to appear as #008000.
  auto g = f.background.CreateLinearGradientLayer(0, f.layer, Rgba(0, 128, 0));
  ASSERT_TRUE(g);
  EXPECT_EQ(LogColorPoints(g->ColorPoints), "[0 #008000FF, 1 #0000FFFF]");
}

TEST(BackgroundGradients, TinyRepeatingPeriodIsCapped) {
  // A period of 0.0001% would fit a million times into the line and need two million points, so
  // the number of points has a limit.
  for (const char* css : {"repeating-linear-gradient(red 0, blue 0.0001%)",
                          "repeating-linear-gradient(red 50%, blue 50.00001%)",
                          "repeating-radial-gradient(red 99%, blue 99.00001%)"}) {
    GradientFixture f(css);
    // A null layer counts as 0 points, so a gradient that was not built fails the lower bound
    // below and is not dereferenced.
    auto count = [](const TLumoraGradientBase* g) { return g ? g->ColorPoints.size() : 0; };
    // Each temporary layer lives until the end of this full statement, so the raw pointer handed
    // to count stays valid during the call.
    const size_t points = f.background.GetLayerKind(0) == blkLinearGradient
                              ? count(f.Linear().get())
                              : count(f.Radial().get());
    EXPECT_LE(points, kMaxGradientColorPoints) << css;
    EXPECT_GT(points, 2u) << css;
  }
}

TEST(BackgroundGradients, RadialGeometry) {
  struct Case {
    const char* Css;
    TLumoraPosition Rect;
    // Centre and radii, with the centre including the rectangle's position: in a box at 5,5 of 7 x
    // 900 it is 5 + 3.5 and 5 + 450.
    float X, Y, Rx, Ry;
  } cases[] = {
      // clang-format off
      {"radial-gradient(circle closest-side at 25% 50%, red, blue)", {0, 0, 200, 100},
       50, 50, 50, 50},
      {"radial-gradient(ellipse farthest-corner, red, blue)", {0, 0, 200, 100},
       100, 50, 100 * Root2, 50 * Root2},
      {"radial-gradient(circle 40px, red, blue)", {0, 0, 200, 100}, 100, 50, 40, 40},
      {"radial-gradient(circle 40px, red, blue)", {5, 5, 7, 900}, 8.5, 455, 40, 40},
      {"radial-gradient(ellipse 50% 20px at left top, red, blue)", {10, 10, 200, 100},
       10, 10, 100, 20},
      {"radial-gradient(closest-side, red, blue)", {0, 0, 200, 100}, 100, 50, 100, 50},
      {"radial-gradient(circle farthest-side at 20px 30px, red, blue)", {0, 0, 200, 100},
       20, 30, 180, 180},
      {"radial-gradient(circle closest-corner at 20px 30px, red, blue)", {0, 0, 200, 100},
       20, 30, std::hypot(20.0f, 30.0f), std::hypot(20.0f, 30.0f)},
      // A side distance of zero leaves the corner ellipses without radii.
      {"radial-gradient(closest-corner at left center, red, blue)", {0, 0, 200, 100},
       0, 50, 0, 0},
      {"radial-gradient(farthest-corner, red, blue)", {0, 0, 0, 100}, 0, 50, 0, 0},
      // clang-format on
  };
  // For the farthest-corner ellipse in 200 x 100, the side distances 100 and 50 are both scaled by
  // the root of 2, so the curve passes through the corner. The farthest-side circle at 20px takes
  // 200 - 20 = 180. An explicit 50% radius is half of the width, 100.
  for (const Case& c : cases) {
    auto g = GradientFixture(c.Css, c.Rect).Radial();
    ASSERT_TRUE(g) << c.Css;
    EXPECT_NEAR(g->CenterX, c.X, 1e-3) << c.Css;
    EXPECT_NEAR(g->CenterY, c.Y, 1e-3) << c.Css;
    EXPECT_NEAR(g->RadiusX, c.Rx, 1e-3) << c.Css;
    EXPECT_NEAR(g->RadiusY, c.Ry, 1e-3) << c.Css;
  }
}

TEST(BackgroundGradients, RadialStopsAreMeasuredAlongTheHorizontalRadius) {
  // The radius of 40 is the length that stops are divided by: 10 / 40 = 0.25 and 20 / 40 = 0.5.
  // The last colour then continues to 1, the edge of the circle.
  auto g = GradientFixture("radial-gradient(circle 40px, red 10px, blue 20px)").Radial();
  ASSERT_TRUE(g);
  EXPECT_EQ(LogColorPoints(g->ColorPoints),
            "[0 #FF0000FF, 0.25 #FF0000FF, 0.5 #0000FFFF, 1 #0000FFFF]");
}

TEST(BackgroundGradients, ConicGeometryAndAngularStops) {
  auto g =
      GradientFixture("conic-gradient(from 90deg, red, blue 25%, lime 180deg)", {0, 0, 100, 100})
          .Conic();
  ASSERT_TRUE(g);
  EXPECT_EQ(g->CenterX, 50);
  EXPECT_EQ(g->CenterY, 50);
  // The start angle is kept apart from the stops: red stays at offset 0 although the gradient
  // begins at 90 degrees. Angles in stops are fractions of a turn, so 180deg becomes 0.5.
  EXPECT_EQ(g->FromAngle, 90);
  // The distance from the centre to a corner, so the circle covers the whole box.
  EXPECT_NEAR(g->Radius, 50 * Root2, 1e-3);
  EXPECT_EQ(LogColorPoints(g->ColorPoints),
            "[0 #FF0000FF, 0.25 #0000FFFF, 0.5 #00FF00FF, 1 #00FF00FF]");
}

TEST(BackgroundGradients, ColourSpaceAndHueMethodAreCopied) {
  auto g = GradientFixture("linear-gradient(in oklch longer hue, red, blue)").Linear();
  ASSERT_TRUE(g);
  // Both values differ from the defaults that the first linear test expects, 8 and 1, so a layer
  // that ignored the CSS would fail here.
  EXPECT_EQ(g->ColorSpace, 15);
  EXPECT_EQ(g->HueMethod, 2);
}

TEST(BackgroundGradients, NoLayerForAnotherKindOrIndex) {
  GradientFixture f("radial-gradient(red, blue)");
  EXPECT_FALSE(f.Linear());
  EXPECT_FALSE(f.Conic());
  // Shows that the image itself is valid, so the null results around this line come from the kind
  // or the index.
  EXPECT_TRUE(f.Radial());
  EXPECT_FALSE(f.background.CreateRadialGradientLayer(1, f.layer, Rgba(0, 0, 0)));
  EXPECT_FALSE(f.background.CreateRadialGradientLayer(-1, f.layer, Rgba(0, 0, 0)));
  GradientFixture url("url(a.png)");
  EXPECT_FALSE(url.Linear());
}

TEST(BackgroundGradients, StopOffsetOfEachUnit) {
  struct Case {
    TLumoraCssLength Length;
    float Line;
    float Offset;
  } cases[] = {
      {Pct(30), 200, 0.3f},
      {Px(50), 200, 0.25f},
      {Px(50), 0, 50},
      {TLumoraCssLength::Create(2, cssUnitsEm), 4, 0.5f},
      {TLumoraCssLength::CreateCalc(10, 50), 100, 0.6f},
      {TLumoraCssLength::CreateCalc(10, 50), 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(GradientStopOffset(c.Length, c.Line), c.Offset) << c.Line;
}

TEST(BackgroundGradients, CornerVectorAndEllipseHelpers) {
  const TLumoraPosition rect = {0, 0, 200, 100};
  const TLumoraPoint center = TLumoraPoint::Create(100, 50);
  // All four corners tie: the first one, top-left, is kept.
  const TLumoraPoint closest = GetCornerVector(center, rect, false);
  // The vector runs from the centre to the corner, so its signs tell which corner was chosen.
  // Keeping the first of equal corners makes the choice repeatable.
  EXPECT_EQ(closest.X, -100);
  EXPECT_EQ(closest.Y, -50);
  const TLumoraPoint farthest = GetCornerVector(TLumoraPoint::Create(10, 10), rect, true);
  // From 10,10 the far corner is the bottom right one, at 200 - 10 and 100 - 10.
  EXPECT_EQ(farthest.X, 190);
  EXPECT_EQ(farthest.Y, 90);
  // A ratio of zero, infinity or NaN describes no ellipse. Returning zero radii keeps such values
  // out of the layer's geometry.
  for (float k : {0.0f, INFINITY, NAN}) {
    const TLumoraPoint radii = EllipseRadiiThroughPoint(TLumoraPoint::Create(3, 4), k);
    EXPECT_EQ(radii.X, 0);
    EXPECT_EQ(radii.Y, 0);
  }
  EXPECT_EQ(PointDistance(TLumoraPoint::Create(0, 0), TLumoraPoint::Create(3, 4)), 5);
}

}  // namespace
}  // namespace lumora
