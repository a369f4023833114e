/*
 * Checks how gradient layers rewrite their colour stops so that a fully transparent one fades in
 * the colour of its neighbours rather than its own. Points builds a stop list, FixTransparentStops
 * changes the layer's ColorPoints in place, and LogColorPoints turns the result into one string to
 * compare, with colours written as red, green, blue and alpha.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PaintTestSupport.h"
#include "render/paint/GradientLayers.h"
#include "tools/support/CallLog.h"

namespace lumora {
namespace {

using testing::LogColorPoints;
using testing::Rgba;

const TLumoraWebColor Red = Rgba(255, 0, 0), Green = Rgba(0, 128, 0), Blue = Rgba(0, 0, 255);
const TLumoraWebColor Clear = Rgba(0, 0, 0, 0);

TLumoraColorPointList Points(std::vector<std::pair<float, TLumoraWebColor>> list) {
  TLumoraColorPointList points;
  for (const auto& [offset, color] : list) {
    TLumoraColorPoint point;
    point.Init(offset, color);
    points.push_back(point);
  }
  return points;
}

struct FixCase {
  const char* Name;
  TLumoraColorPointList In;
  std::string Out;
};

TEST(GradientLayers, TransparentStopsFadeIntoTheirNeighbours) {
  // An inner transparent point becomes two at the same offset, with alpha 0 and the colour of the
  // left and then the right neighbour. An end point has one neighbour, so it is recoloured but not
  // doubled. With two in a row the left one is done first: the point at 0.6 sees 040506, just
  // given to the one at 0.4, and not that point's own 010203.
  const FixCase cases[] = {
      {"lone transparent point", Points({{0, Clear}}), "[0 #00000000]"},
      {"transparent between red and blue", Points({{0, Red}, {0.5f, Clear}, {1, Blue}}),
       "[0 #FF0000FF, 0.5 #FF000000, 0.5 #0000FF00, 1 #0000FFFF]"},
      {"transparent first", Points({{0, Clear}, {1, Green}}), "[0 #00800000, 1 #008000FF]"},
      {"transparent last", Points({{0, Green}, {1, Clear}}), "[0 #008000FF, 1 #00800000]"},
      {"two adjacent inner points",
       Points({{0, Red}, {0.4f, Rgba(1, 2, 3, 0)}, {0.6f, Rgba(4, 5, 6, 0)}, {1, Blue}}),
       "[0 #FF0000FF, 0.4 #FF000000, 0.4 #04050600, 0.6 #04050600, 0.6 #0000FF00, 1 #0000FFFF]"},
      {"opaque points untouched", Points({{0, Red}, {1, Blue}}), "[0 #FF0000FF, 1 #0000FFFF]"},
  };
  for (const FixCase& c : cases) {
    TLumoraLinearGradientLayer layer;
    layer.ColorPoints = c.In;
    layer.FixTransparentStops();
    EXPECT_EQ(LogColorPoints(layer.ColorPoints), c.Out) << c.Name;
  }
}

// A stylesheet may list any number of stops; each inner transparent one
// doubles in one pass over the list, not in a move of the list per point.
TEST(GradientLayers, ManyTransparentStopsAreFixedInOnePass) {
  constexpr size_t count = 300000;
  TLumoraLinearGradientLayer layer;
  layer.ColorPoints = Points({{0, Red}});
  for (size_t i = 1; i + 1 < count; ++i) {
    TLumoraColorPoint point;
    point.Init(0.5f, Clear);
    layer.ColorPoints.push_back(point);
  }
  layer.ColorPoints.push_back(Points({{1, Blue}})[0]);
  layer.FixTransparentStops();
  const TLumoraColorPointList& points = layer.ColorPoints;
  // The two opaque ends stay single and the 299998 inner points double, which gives 599998.
  ASSERT_EQ(points.size(), 2 * count - 2);
  // The first inner point fades out of red on its left; on its right stands another transparent
  // black point, so its second half stays black.
  EXPECT_EQ(LogColorPoints({points[1], points[2]}), "[0.5 #FF000000, 0.5 #00000000]");
  EXPECT_EQ(LogColorPoints({points[points.size() - 2], points.back()}),
            "[0.5 #0000FF00, 1 #0000FFFF]");
}

TEST(GradientLayers, ModifiedPointsKeepTheirHintAndTakeTheCurrentColourFlag) {
  TLumoraRadialGradientLayer layer;
  layer.ColorPoints = Points({{0, Clear}, {1, TLumoraWebColor::CurrentColor()}});
  layer.ColorPoints[0].Hint = 0.3f;
  layer.ColorPoints[0].IsHint = true;
  layer.FixTransparentStops();
  // The first point takes the current colour flag, logged as ~, along with its neighbour's colour,
  // and still has its own hint of 0.3.
  EXPECT_EQ(LogColorPoints(layer.ColorPoints), "[0 #00000000~ h0.3, 1 #000000FF~]");
}

TEST(GradientLayers, NewLayerIsEmptyWithoutColourSpace) {
  const TLumoraConicGradientLayer layer;
  EXPECT_TRUE(layer.ColorPoints.empty());
  EXPECT_EQ(layer.ColorSpace, 0);
  EXPECT_EQ(layer.HueMethod, 0);
  EXPECT_FALSE(layer.HasUnitTransform);
  EXPECT_EQ(layer.Radius, 0);
}

}  // namespace
}  // namespace lumora
