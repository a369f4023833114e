// Fills of paths with many crossings, held to the coverage of the polygon
// they fill (tools/support/CoverageModel.h) within its stated bound.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPicture>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "render/drawing/CrossingFill.h"
#include "tests/render/drawing/RandomPaths.h"
#include "tools/support/CoverageModel.h"

namespace lumora::testing {
namespace {

constexpr int kWidth = 300, kHeight = 240;

QPainterPath Star(int count, double low, double high, Qt::FillRule rule) {
  QPainterPath path = RandomPolyline(count, low, high, /*closed=*/true);
  path.setFillRule(rule);
  return path;
}

// The path's figures as polygons, flattened finely: the model and the fill
// then see one polygon, whose coverage is what is held.
QPainterPath Polygonal(const QPainterPath& path, Qt::FillRule rule) {
  QPainterPath flat;
  for (const QPolygonF& polygon : path.toSubpathPolygons(QTransform::fromScale(8, 8)))
    flat.addPolygon(QTransform::fromScale(0.125, 0.125).map(polygon));
  flat.setFillRule(rule);
  return flat;
}

// A star with square holes: under nonzero the holes run the other way.
QPainterPath Holed(Qt::FillRule rule) {
  QPainterPath path = Star(200, 0, 240, rule);
  for (int i = 0; i < 4; ++i) {
    const double x = 20 + 60 * i, y = 30 + 40 * i;
    path.moveTo(x, y);
    path.lineTo(x, y + 45.3);
    path.lineTo(x + 45.7, y + 45.3);
    path.lineTo(x + 45.7, y);
    path.closeSubpath();
  }
  return path;
}

// The outline of a wide stroke along a star, as Qt's stroker makes it.
QPainterPath StrokeOutline(double width, Qt::PenJoinStyle join, Qt::PenCapStyle cap,
                           const QList<qreal>& dashes = {}) {
  QPainterPathStroker stroker;
  stroker.setWidth(width);
  stroker.setJoinStyle(join);
  stroker.setCapStyle(cap);
  if (!dashes.isEmpty()) stroker.setDashPattern(dashes);
  return Polygonal(stroker.createStroke(RandomPolyline(150, 10, 290, false)), Qt::WindingFill);
}

struct TCase {
  std::string Name;
  QPainterPath Path;
  QTransform Transform;
  QRect Clip;  // none when empty
  // Partly covered pixels the bound holds within 2 levels, at least.
  int Tight = 100;
};

// Under both fill rules: stars from sparse to a thousand segments (windings
// in the hundreds), holes, stroke outlines with miter and round joins and
// dashes with round caps, curves under a rotation, figures reaching past
// every side and far past the device, scales and a clip: every pixel within
// the model's bound of the model's coverage, plus one level for the fill's
// rounding to a level (its cell sums are off by under 2^-19 of a pixel a
// piece, a thousandth of a level for the pieces a pixel here holds).
TEST(CrossingFill, CoversEachPixelAsTheExactModelWithinItsBound) {
  const QTransform turned =
      QTransform().translate(150, 120).rotate(17).scale(1.3, 0.8).translate(-150, -120);
  const std::vector<TCase> cases = {
      {"star, even-odd", Star(400, 0, 300, Qt::OddEvenFill), {}, {}},
      {"star, nonzero", Star(300, 0, 240, Qt::WindingFill), {}, {}},
      {"dense star, even-odd", Star(1000, 0, 240, Qt::OddEvenFill), {}, {}},
      {"dense star, nonzero", Star(1000, 0, 240, Qt::WindingFill), {}, {}},
      {"holes, even-odd", Holed(Qt::OddEvenFill), {}, {}},
      {"holes, nonzero", Holed(Qt::WindingFill), {}, {}},
      {"stroke outline, miter joins", StrokeOutline(3, Qt::MiterJoin, Qt::FlatCap), {}, {}},
      {"stroke outline, round joins", StrokeOutline(2.5, Qt::RoundJoin, Qt::RoundCap), {}, {}},
      {"dashed stroke outline, round caps",
       StrokeOutline(4, Qt::RoundJoin, Qt::RoundCap, {3, 1.5}),
       {},
       {}},
      {"curves, turned", Polygonal(RandomCurves(3, 40, 0, 300), Qt::OddEvenFill), turned, {}},
      {"past every side", Star(500, -200, 470, Qt::OddEvenFill), {}, {}},
      {"far past the device, nonzero", Star(300, -20000, 20000, Qt::WindingFill), {}, {}, 0},
      {"fractional points, scaled",
       Star(200, 100.3, 130.9, Qt::WindingFill),
       QTransform::fromScale(2.37, 1.91),
       {}},
      {"clipped", Star(300, 0, 300, Qt::OddEvenFill), {}, QRect(33, 21, 190, 150)},
  };
  for (const TCase& c : cases) {
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!c.Clip.isEmpty()) painter.setClipRect(c.Clip);
    painter.setWorldTransform(c.Transform);
    EXPECT_TRUE(FillCrossingPath(painter, c.Path, QColor(20, 90, 160))) << c.Name;
    painter.end();
    const tintwell::tools::TCoverageModel model =
        tintwell::tools::ModelCoverage(c.Path.toSubpathPolygons(c.Transform),
                                       c.Path.fillRule() == Qt::OddEvenFill, kWidth, kHeight);
    int outside = 0, tight = 0, covered = 0;
    double worst = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const size_t at = size_t(y) * kWidth + x;
        const bool clipped = !c.Clip.isEmpty() && !c.Clip.contains(x, y);
        const double want = clipped ? 0 : 255 * model.Coverage[at];
        const double slack = clipped ? 0 : 255 * model.Slack[at];
        const double gap = std::abs(qAlpha(image.pixel(x, y)) - want);
        if (gap > slack + 1) ++outside;
        worst = std::max(worst, gap - slack);
        if (want > 0.5 && want < 254.5 && slack < 1) ++tight;
        if (want > 128) ++covered;
      }
    }
    EXPECT_EQ(outside, 0) << c.Name << ": worst " << worst << " levels past the bound";
    // The bound says something: many partly covered pixels are held to
    // within 2 levels.
    EXPECT_GE(tight, c.Tight) << c.Name;
    EXPECT_GT(covered, kWidth * kHeight / 40) << c.Name;  // the case draws something
  }
}

// Simple paths, painters Qt alone serves and points beyond the fixed-point
// grid are left to Qt, with nothing drawn.
TEST(CrossingFill, LeavesOtherPathsToQt) {
  QPainterPath few;
  few.addEllipse(10, 10, 200, 150);
  const QPainterPath many = Star(400, 0, 300, Qt::OddEvenFill);
  QTransform perspective;
  perspective.setMatrix(1, 0, 0.001, 0, 1, 0, 0, 0, 1);
  struct TRefusal {
    std::string Name;
    QPainterPath Path;
    std::function<void(QPainter&)> Setup;
  };
  const std::vector<TRefusal> refusals = {
      {"few crossings", few, {}},
      {"beyond the grid", Star(400, -1e9, 1e9, Qt::OddEvenFill), {}},
      {"no smoothing", many, [](QPainter& p) { p.setRenderHint(QPainter::Antialiasing, false); }},
      {"perspective", many, [&](QPainter& p) { p.setWorldTransform(perspective); }},
      {"other composition", many,
       [](QPainter& p) { p.setCompositionMode(QPainter::CompositionMode_Source); }},
      {"half opacity", many, [](QPainter& p) { p.setOpacity(0.5); }},
  };
  auto blank = [] {
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
  };
  for (const TRefusal& r : refusals) {
    QImage image = blank();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (r.Setup) r.Setup(painter);
    EXPECT_FALSE(FillCrossingPath(painter, r.Path, Qt::black)) << r.Name;
    painter.end();
    EXPECT_TRUE(image == blank()) << r.Name;
  }
  // A recording is replayed elsewhere: it keeps the path, not pixels.
  QPicture picture;
  QPainter recorder(&picture);
  recorder.setRenderHint(QPainter::Antialiasing);
  EXPECT_FALSE(FillCrossingPath(recorder, many, Qt::black));
}

}  // namespace
}  // namespace lumora::testing
