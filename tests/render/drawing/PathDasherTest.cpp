// The dasher: dash ends where the true length of the path puts them, however
// far it ran before; patterns whose caps close every gap drawn as one piece
// per joint, within a level of every dash drawn; dense patterns bounded.
#include <gtest/gtest.h>

#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "render/drawing/PathDasher.h"
#include "render/drawing/PathWithinDevice.h"
#include "render/foundation/Limits.h"
#include "tools/support/CoverageModel.h"

namespace lumora::testing {
namespace {

const QRectF kBox(0, 0, 100, 100);

// The length of a cubic by 8-point Gauss-Legendre quadrature of its speed
// over 2^16 equal parts: far finer than the dasher needs, and another way.
double TrueLength(const QPointF& p0, const QPointF& p1, const QPointF& p2, const QPointF& p3) {
  static constexpr double kNodes[] = {0.1834346424956498, 0.5255324099163290, 0.7966664774136267,
                                      0.9602898564975363};
  static constexpr double kWeights[] = {0.3626837833783620, 0.3137066458778873, 0.2223810344533745,
                                        0.1012285362903763};
  constexpr int kParts = 1 << 16;
  long double total = 0;
  for (int part = 0; part < kParts; ++part) {
    for (int i = 0; i < 4; ++i) {
      for (double sign : {-1.0, 1.0}) {
        const double t = (part + (1 + sign * kNodes[i]) / 2) / kParts, u = 1 - t;
        const QPointF d = 3 * (u * u * (p1 - p0) + 2 * u * t * (p2 - p1) + t * t * (p3 - p2));
        total += kWeights[i] / 2 / kParts * std::hypot(d.x(), d.y());
      }
    }
  }
  return double(total);
}

// A curve from far off ending at (10, 50), then a line across the box to
// (90, 50) dashed 3 on and 2 off from the curve's start: every dash end
// inside the line lies within the dasher's placement of where the curve's
// true length puts it, and every one that should be there is.
TEST(PathDasher, DashEndsAfterAFarCurveLieWhereTheTrueLengthPutsThem) {
  struct TCurve {
    std::string Name;
    QPointF From, C1, C2;
    double Scale;
  };
  const std::vector<TCurve> curves = {
      {"from 15,000 px off, ending with no speed", {-15000, 300}, {-375, 24}, {10, 50}, 1},
      {"out 80,000 px and back", {10, 50}, {1e5, -8e4}, {-9e4, -6e4}, 1},
      {"out 80,000 px and back, scaled up", {10, 50}, {1e5, -8e4}, {-9e4, -6e4}, 3.5},
      {"a turn 1e9 px out", {50, -5}, {50, -1e9}, {-1e9, 50}, 1},
      {"a cusp far off", {-3e4, 2e4}, {4e4, -1e4}, {-4e4, -1e4}, 1},
  };
  const QPointF end(10, 50), lineEnd(90, 50);
  for (const TCurve& c : curves) {
    SCOPED_TRACE(c.Name);
    QPainterPath path(c.From);
    path.cubicTo(c.C1, c.C2, end);
    path.lineTo(lineEnd);
    // A pen of width 1 whose pattern is 3 and 2 in user space.
    QPen pen(Qt::black, 1, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin);
    pen.setDashPattern({3, 2});
    const QTransform toDevice = QTransform::fromScale(c.Scale, c.Scale);
    TLumoraDashBudget budget;
    QPainterPath rest;
    const QPainterPath pieces =
        VisibleStrokePieces(path, pen, toDevice, toDevice.mapRect(kBox), budget, rest);
    const double before = TrueLength(c.From, c.C1, c.C2, end);
    // Dash ends along the line at distances s where before + s is a
    // multiple of 5 (a dash starts) or 3 more (it ends).
    std::vector<double> expected;
    const double first = std::floor(before / 5) - 1;
    for (int k = 0; k < 20; ++k)
      for (double at : {5 * (first + k) - before, 5 * (first + k) + 3 - before})
        if (at > 0.5 && at < 79.5) expected.push_back(at);
    std::sort(expected.begin(), expected.end());
    std::vector<double> found;
    for (const QPolygonF& figure : pieces.toSubpathPolygons())
      for (const QPointF& p : {figure.front(), figure.back()})
        if (std::abs(p.y() - 50) < 1e-6 && p.x() > 10.5 && p.x() < 89.5)
          found.push_back(p.x() - 10);
    std::sort(found.begin(), found.end());
    ASSERT_EQ(found.size(), expected.size());
    for (size_t i = 0; i < found.size(); ++i)
      EXPECT_LE(std::abs(found[i] - expected[i]) * c.Scale, kDashPlacement + 1e-9)
          << found[i] << " against " << expected[i];
  }
}

// Patterns whose every gap the caps close, along a polyline with sharp and
// blunt corners: the exact coverage of the pieces stroked solid is within a
// level or two of the exact coverage of every dash stroked with its caps,
// miters and all, and the pieces are at most three a corner.
TEST(PathDasher, ClosedGapsDrawWithinALevelOfEveryDash) {
  QPainterPath zigzag(QPointF(12, 20));
  for (const QPointF& p :
       {QPointF(60, 24), QPointF(20, 40), QPointF(88, 70), QPointF(70, 30), QPointF(30, 88)})
    zigzag.lineTo(p);
  struct TCase {
    std::string Name;
    Qt::PenCapStyle Cap;
    Qt::PenJoinStyle Join;
    double Width;
    QList<qreal> Pattern;  // in widths
    double Scale;
  };
  const std::vector<TCase> cases = {
      {"round caps, miters, gaps of 0.1 px", Qt::RoundCap, Qt::SvgMiterJoin, 12, {0.01, 0.008}, 1},
      {"round caps, bevels, scaled up", Qt::RoundCap, Qt::BevelJoin, 6, {0.02, 0.004}, 2.5},
      {"square caps, gaps a width long", Qt::SquareCap, Qt::SvgMiterJoin, 8, {0.7, 1}, 1},
      {"square caps, gaps shorter, round joins", Qt::SquareCap, Qt::RoundJoin, 10, {0.05, 0.5}, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    QPen pen(Qt::black, c.Width, Qt::SolidLine, c.Cap, c.Join);
    pen.setMiterLimit(4);
    pen.setDashPattern(c.Pattern);
    const QTransform toDevice = QTransform::fromScale(c.Scale, c.Scale);
    const QRectF box(0, 0, 100 * c.Scale, 100 * c.Scale);
    TLumoraDashBudget budget;
    QPainterPath rest;
    const QPainterPath pieces = VisibleStrokePieces(zigzag, pen, toDevice, box, budget, rest);
    // A run, and the caps either side, at each corner.
    EXPECT_LE(pieces.toSubpathPolygons().size(), 3 * zigzag.elementCount());
    QPen solid = pen;
    solid.setStyle(Qt::SolidLine);
    // Each pixel's coverage as the mean of a model made `magnified` times
    // larger, so that the model's snapping of points moves no edge by more
    // than 1/(128 magnified) of a pixel; the caps' arcs flattened as finely.
    const int magnified = std::max(2, int(8 / c.Scale));
    auto model = [&](const QPainterPath& outline) {
      const QTransform fine = toDevice * QTransform::fromScale(magnified, magnified);
      const int width = int(box.width()), height = int(box.height());
      const auto large = tintwell::tools::ModelCoverage(outline.toSubpathPolygons(fine), false,
                                                        width * magnified, height * magnified, 8);
      std::vector<double> coverage(size_t(width) * height);
      for (int y = 0; y < height * magnified; ++y)
        for (int x = 0; x < width * magnified; ++x)
          coverage[size_t(y / magnified) * width + x / magnified] +=
              large.Coverage[size_t(y) * width * magnified + x] / (magnified * magnified);
      return coverage;
    };
    const std::vector<double> merged = model(QPainterPathStroker(solid).createStroke(pieces));
    const std::vector<double> every = model(QPainterPathStroker(pen).createStroke(zigzag));
    double worst = 0;
    for (size_t i = 0; i < merged.size(); ++i)
      worst = std::max(worst, std::abs(merged[i] - every[i]));
    // The rule leaves under a level; Qt's stroker builds the corner of a
    // dash shorter than the pen is wide a little apart from a long run's.
    EXPECT_LE(worst * 255, 2.0);
  }
}

TEST(PathDasher, CapsCloseGapsTheirStripCannotShow) {
  struct TCase {
    Qt::PenCapStyle Cap;
    double Gap, HalfWidth, Scale;
    bool Closes;
  };
  const TCase cases[] = {
      {Qt::SquareCap, 10, 5, 100, true},      // reaches meet
      {Qt::SquareCap, 10.01, 5, 1, false},    // a 0.01 px slit
      {Qt::SquareCap, 10.002, 5, 1, true},    // a 0.002 px slit
      {Qt::RoundCap, 0.5, 20, 1, true},       // sagitta 0.0016 px
      {Qt::RoundCap, 1, 20, 1, false},        // sagitta 0.0063 px
      {Qt::RoundCap, 0.5, 20, 2, false},      // the same, twice as large
      {Qt::RoundCap, 0.00002, 300, 1, true},  // dense dashes on a wide pen
      {Qt::RoundCap, 41, 20, 1, false},       // beyond the caps' reach
      {Qt::FlatCap, 0.002, 5, 1, true},       // hairline
      {Qt::FlatCap, 0.01, 5, 1, false},      {Qt::FlatCap, 0, 5, 1e9, true},
      {Qt::RoundCap, -1, 5, 1, false},       {Qt::RoundCap, std::nan(""), 5, 1, false},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(CapsCloseGap(c.Cap, c.Gap, c.HalfWidth, c.Scale), c.Closes)
        << c.Cap << " " << c.Gap << " " << c.HalfWidth << " " << c.Scale;
}

// The duty cycle against the area of every dash stroked with its caps along
// a straight line, modelled 40 px wide over whole periods well inside it:
// caps that overlap within a gap, caps that meet across one, dots.
TEST(PathDasher, DutyCycleIsTheShareOfTheStrokeTheDashesCover) {
  struct TCase {
    Qt::PenCapStyle Cap;
    QList<qreal> Pattern;  // in widths; 40 times each period is whole pixels
  };
  const std::vector<TCase> cases = {
      {Qt::FlatCap, {1, 3}},       {Qt::SquareCap, {0.2, 2}},
      {Qt::SquareCap, {0.5, 0.5}}, {Qt::RoundCap, {0.001, 1.999}},
      {Qt::RoundCap, {0.3, 0.6}},  {Qt::RoundCap, {0.5, 1, 0.25, 0.25}},
  };
  constexpr double kWidth = 40;
  constexpr int kPeriods = 6;
  for (const TCase& c : cases) {
    QPen pen(Qt::black, kWidth, Qt::SolidLine, c.Cap, Qt::BevelJoin);
    pen.setDashPattern(c.Pattern);
    double period = 0;
    for (qreal dash : c.Pattern) period += dash * kWidth;
    // The line starts two periods before the window and ends two after it.
    const int window = int(std::lround(kPeriods * period));
    QPainterPath line(QPointF(-2 * period, kWidth));
    line.lineTo(window + 2 * period, kWidth);
    const QTransform into = QTransform::fromTranslate(2 * period, 0);
    const auto model = tintwell::tools::ModelCoverage(
        QPainterPathStroker(pen).createStroke(line).toSubpathPolygons(into), false,
        window + int(4 * period), int(2 * kWidth));
    double ink = 0;
    for (int y = 0; y < model.Height; ++y)
      for (int x = int(2 * period); x < int(2 * period) + window; ++x)
        ink += model.Coverage[size_t(y) * model.Width + x];
    EXPECT_NEAR(DashDutyCycle(pen), ink / (window * kWidth), 0.005)
        << c.Cap << " " << c.Pattern.first();
  }
}

// 5,000 segments across the box, stroked 600 px wide with dashes of 2e-5:
// with round caps the pieces are at most three a corner; with flat caps,
// whose gaps show, the dashes stop at the budget, each priced by the
// pen's width, and the rest is one solid piece.
TEST(PathDasher, DenseDashesOnWidePensAreBounded) {
  QPainterPath path(QPointF(0, 0));
  for (int i = 1; i <= 5000; ++i) path.lineTo((i * 37) % 101, (i * 61) % 97);
  for (Qt::PenCapStyle cap : {Qt::RoundCap, Qt::FlatCap}) {
    QPen pen(Qt::black, 600, Qt::SolidLine, cap, Qt::SvgMiterJoin);
    pen.setDashPattern({0.00002 / 600, 0.00002 / 600});
    TLumoraDashBudget budget;
    QPainterPath rest;
    const QPainterPath pieces = VisibleStrokePieces(path, pen, {}, kBox, budget, rest);
    const qsizetype figures = pieces.toSubpathPolygons().size();
    if (cap == Qt::RoundCap)
      EXPECT_LE(figures, 3 * path.elementCount());
    else
      EXPECT_LE(figures, int64_t(kMaxDashStepsPerPaint / DashFigureSteps(600)) + 2);
    EXPECT_GT(figures, 1);
  }
}

// A hundred circles of radius 250 stroked 2 px wide and dashed 0.01 px (some
// 157,000 dashes and gaps each) drawn on one paint's budget: the dashes
// stop at what it pays for, about six circles, and the circles after go
// whole to the pieces drawn at the duty cycle.
TEST(PathDasher, DenseCirclesStopAtThePaintsBudget) {
  QPen pen(Qt::black, 2, Qt::SolidLine, Qt::FlatCap, Qt::SvgMiterJoin);
  pen.setDashPattern({0.005, 0.005});
  QPainterPath circle;
  circle.addEllipse(QPointF(500, 500), 250, 250);
  TLumoraDashBudget budget;
  double figures = 0;
  int dashed = 0;
  for (int i = 0; i < 100; ++i) {
    QPainterPath rest;
    const QPainterPath pieces =
        VisibleStrokePieces(circle, pen, {}, QRectF(0, 0, 1000, 1000), budget, rest);
    for (int k = 0; k < pieces.elementCount(); ++k) figures += pieces.elementAt(k).isMoveTo();
    dashed += rest.isEmpty();
  }
  EXPECT_TRUE(budget.Spent());
  EXPECT_LE(figures, kMaxDashStepsPerPaint / (2 + DashFigureSteps(2)) + 100);
  EXPECT_GT(figures, kMaxDashStepsPerPaint / (2 + DashFigureSteps(2)) - 100);
  EXPECT_LE(dashed, 7);
}

}  // namespace
}  // namespace lumora::testing
