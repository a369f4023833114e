// Wide strokes of long paths filled from their outline: Qt's picture wherever
// no edge of the outline passes, and within the crossing fill's few levels of
// it on the edges.
#include <gtest/gtest.h>

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "render/drawing/PathWithinDevice.h"
#include "render/drawing/QtStrokeOutline.h"
#include "tests/render/drawing/RandomPaths.h"
#include "tools/support/CoverageModel.h"

namespace lumora::testing {
namespace {

QPainterPath Star(int count, double low, double high, bool closed) {
  return RandomPolyline(count, low, high, closed, 7);
}

QPainterPath Curves(int figures, int count) { return RandomCurves(figures, count, 0, 260, 7); }

// Segments 9,000 px long between the two sides of a circle round the
// picture's middle, each passing near it: most of every dash lies far out.
QPainterPath FarChords(int count) {
  QPainterPath path;
  for (int i = 0; i <= count; ++i) {
    const double angle = 0.037 * i, r = i % 2 ? -4500 : 4500;
    const QPointF p(150 + r * std::cos(angle), 120 + r * std::sin(angle));
    if (i == 0)
      path.moveTo(p);
    else
      path.lineTo(p);
  }
  return path;
}

QPen Pen(QColor color, qreal width, Qt::PenCapStyle cap, Qt::PenJoinStyle join,
         const QList<qreal>& dashes = {}, qreal offset = 0) {
  QPen pen(QBrush(color), width, Qt::SolidLine, cap, join);
  pen.setMiterLimit(4);
  if (!dashes.isEmpty()) {
    pen.setDashPattern(dashes);
    pen.setDashOffset(offset);
  }
  return pen;
}

QImage Blank() {
  QImage image(300, 240, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

struct TCase {
  std::string Name;
  QPainterPath Path;
  QPen Pen;
  QTransform Transform;
  // The crossing fill sums each edge's exact area where Qt rounds its steps,
  // which tells in pixels many edges cross; round joins and caps are curves,
  // flattened a little apart from Qt's polygon.
  int Worst = 6;
  // Qt's painter dashes a transformed path otherwise than its stroker, whose
  // outline is then the picture to match.
  bool ByStroker = false;
  // The share of edge pixels, in hundredths, that may be off by more than
  // two levels. Dashes along curves come as the dasher's chords, within
  // 0.05 px of the curve where the reference's lie within a thousandth, so
  // their edges differ by up to some 13 levels, more where a square cap or
  // a bevel turns with a chord.
  int EdgeHundredths = 1;
};

// The path Qt's stroke of the case is held to. Qt's dashing measures a
// curve by its own flattening, a pixel or more off along a few curves; a
// dashed case's curves go to it as 4,096 chords each, whose length is the
// curve's to well within a hundredth of a pixel.
QPainterPath ReferencePath(const TCase& c) {
  if (c.Pen.style() == Qt::SolidLine) return c.Path;
  QPainterPath path;
  QPointF at;
  for (int i = 0; i < c.Path.elementCount(); ++i) {
    const QPainterPath::Element e = c.Path.elementAt(i);
    if (e.isMoveTo()) {
      path.moveTo(e);
    } else if (e.isCurveTo()) {
      const QPointF p1 = e, p2 = c.Path.elementAt(i + 1), p3 = c.Path.elementAt(i + 2);
      for (int k = 1; k <= 4096; ++k) {
        const double t = k / 4096.0, u = 1 - t;
        path.lineTo(u * u * u * at + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3);
      }
      i += 2;
    } else {
      path.lineTo(e);
    }
    at = path.currentPosition();
  }
  return path;
}

// The pixels an edge of the stroke's outline passes through (and some
// neighbours): its polygons drawn 3 pixels wide without smoothing.
QImage OutlineEdgePixels(const TCase& c) {
  QImage image = Blank();
  QPainter painter(&image);
  painter.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  const QPainterPath outline = QPainterPathStroker(c.Pen).createStroke(ReferencePath(c));
  for (const QPolygonF& polygon : outline.toSubpathPolygons(c.Transform))
    painter.drawPolygon(polygon);
  return image;
}

QImage Stroked(const TCase& c, bool ours, bool& taken) {
  QImage image = Blank();
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // Paint already on the picture, so that blending shows too.
  for (int x = 0; x < 300; x += 40) painter.fillRect(x, 0, 20, 240, QColor(200, 180, 40, 160));
  painter.setWorldTransform(c.Transform);
  TLumoraDashBudget budget;
  taken = ours && StrokeByOutline(painter, c.Path, c.Pen, budget);
  if (!ours && c.ByStroker)
    painter.fillPath(QPainterPathStroker(c.Pen).createStroke(ReferencePath(c)), c.Pen.color());
  else if (!ours)
    painter.strokePath(ReferencePath(c), c.Pen);
  return image;
}

TEST(QtStrokeOutline, PaintsQtsStroke) {
  const QTransform turned =
      QTransform().translate(150, 120).rotate(23).scale(1.4, 0.7).translate(-150, -120);
  const QColor navy(0, 0, 128), wine(140, 20, 60, 150);
  const std::vector<TCase> cases = {
      {"1.5 px, miter, closed",
       Star(300, 0, 300, true),
       Pen(navy, 1.5, Qt::FlatCap, Qt::SvgMiterJoin),
       {}},
      {"2 px, round joins and caps, open",
       Star(200, 0, 300, false),
       Pen(navy, 2, Qt::RoundCap, Qt::RoundJoin),
       {},
       20},
      {"4 px, bevel, square caps, translucent",
       Star(150, -20, 320, false),
       Pen(wine, 4, Qt::SquareCap, Qt::BevelJoin),
       {}},
      {"7.3 px, plain miter",
       Star(80, 10, 290, true),
       Pen(navy, 7.3, Qt::FlatCap, Qt::MiterJoin),
       {}},
      {"dashes with an offset",
       Star(120, 0, 300, false),
       Pen(wine, 2.5, Qt::RoundCap, Qt::MiterJoin, {3, 1.5, 0.001, 2}, 1.7),
       {},
       20},
      // Starting in a gap: Qt leaves the dashes across a closed figure's
      // start apart, where an SVG stroke joins them.
      {"dashes round a closed figure",
       Star(90, 0, 300, true),
       Pen(navy, 3, Qt::FlatCap, Qt::SvgMiterJoin, {4, 2.5}, 5),
       {}},
      {"dashes along curves",
       Curves(3, 30),
       Pen(wine, 2, Qt::SquareCap, Qt::BevelJoin, {2, 1}),
       {},
       20,
       false,
       10},
      {"dashes reaching far out, miters",
       FarChords(64),
       Pen(navy, 3, Qt::FlatCap, Qt::SvgMiterJoin, {2, 1.5}, 0.3),
       {}},
      {"dashes reaching far out, turned", FarChords(70),
       Pen(wine, 2, Qt::SquareCap, Qt::BevelJoin, {1.5, 2}), turned, 20, true},
      {"dashes along curves, turned", Curves(2, 40),
       Pen(navy, 2.5, Qt::FlatCap, Qt::MiterJoin, {3, 2}, 1), turned, 48, true, 16},
      {"curves", Curves(3, 30), Pen(navy, 3, Qt::RoundCap, Qt::RoundJoin), {}, 20},
      {"curves, turned and squeezed", Curves(2, 40), Pen(wine, 2, Qt::FlatCap, Qt::SvgMiterJoin),
       turned, 20},
      {"curves scaled up", Curves(2, 20), Pen(navy, 1.2, Qt::RoundCap, Qt::MiterJoin),
       QTransform::fromScale(3.1, 2.6), 20},
      {"thin pen scaled up", Star(100, 0, 120, true), Pen(navy, 0.8, Qt::FlatCap, Qt::MiterJoin),
       QTransform::fromScale(2.3, 1.9)},
  };
  for (const TCase& c : cases) {
    bool taken = false, unused = false;
    const QImage ours = Stroked(c, true, taken);
    const QImage qt = Stroked(c, false, unused);
    const QImage edges = OutlineEdgePixels(c);
    EXPECT_TRUE(taken) << c.Name;
    int worst = 0, insideMismatches = 0, edgePixels = 0, edgePixelsPastTwo = 0;
    for (int y = 0; y < qt.height(); ++y) {
      const auto* a = reinterpret_cast<const QRgb*>(ours.constScanLine(y));
      const auto* b = reinterpret_cast<const QRgb*>(qt.constScanLine(y));
      const auto* e = reinterpret_cast<const QRgb*>(edges.constScanLine(y));
      for (int x = 0; x < qt.width(); ++x) {
        const int off =
            std::max({std::abs(qRed(a[x]) - qRed(b[x])), std::abs(qGreen(a[x]) - qGreen(b[x])),
                      std::abs(qBlue(a[x]) - qBlue(b[x])), std::abs(qAlpha(a[x]) - qAlpha(b[x]))});
        worst = std::max(worst, off);
        if (qAlpha(e[x]) != 0) {
          ++edgePixels;
          if (off > 2) ++edgePixelsPastTwo;
        } else if (a[x] != b[x]) {
          ++insideMismatches;
        }
      }
    }
    EXPECT_LE(worst, c.Worst) << c.Name;
    EXPECT_LE(edgePixelsPastTwo * 100, edgePixels * c.EdgeHundredths) << c.Name;
    EXPECT_EQ(insideMismatches, 0) << c.Name;
  }
}

// Pens whose outline is straight (flat or square caps, miter or bevel
// joins, dashes): each pixel of the stroke within the coverage model's bound
// of the coverage of the outline QPainterPathStroker makes for the pen, and
// one level for the rounding to a level.
TEST(QtStrokeOutline, CoversEachPixelAsTheExactModelOfTheOutline) {
  const QColor navy(0, 0, 128);
  const std::vector<TCase> cases = {
      {"1.5 px, miter, closed",
       Star(300, 0, 300, true),
       Pen(navy, 1.5, Qt::FlatCap, Qt::SvgMiterJoin),
       {}},
      {"4 px, bevel, square caps",
       Star(150, -20, 320, false),
       Pen(navy, 4, Qt::SquareCap, Qt::BevelJoin),
       {}},
      {"dashes with an offset, turned", Star(120, 0, 300, false),
       Pen(navy, 2.5, Qt::FlatCap, Qt::MiterJoin, {3, 1.5, 0.001, 2}, 1.7),
       QTransform().translate(150, 120).rotate(23).scale(1.4, 0.7).translate(-150, -120)},
  };
  for (const TCase& c : cases) {
    QImage image = Blank();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setWorldTransform(c.Transform);
    TLumoraDashBudget budget;
    EXPECT_TRUE(StrokeByOutline(painter, c.Path, c.Pen, budget)) << c.Name;
    // Dashes are laid out by the canvas's own dashing (held to Qt's above)
    // and stroked solid; the model is of that outline.
    QPainterPath dashed = c.Path;
    QPen solid = c.Pen;
    if (c.Pen.style() != Qt::SolidLine) {
      TLumoraDashBudget fresh;
      QPainterPath rest;
      dashed = VisibleStrokePieces(c.Path, c.Pen, c.Transform, PaintedBox(painter), fresh, rest);
      solid.setStyle(Qt::SolidLine);
    }
    painter.end();
    const QPainterPath outline = QPainterPathStroker(solid).createStroke(dashed);
    const tintwell::tools::TCoverageModel model = tintwell::tools::ModelCoverage(
        outline.toSubpathPolygons(c.Transform), false, image.width(), image.height());
    int outside = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const size_t at = size_t(y) * image.width() + x;
        const double gap = std::abs(qAlpha(image.pixel(x, y)) - 255 * model.Coverage[at]);
        if (gap > 255 * model.Slack[at] + 1) ++outside;
      }
    }
    EXPECT_EQ(outside, 0) << c.Name;
  }
}

// Short paths, hairlines, pens without one colour and painters without
// smoothing are left to Qt, with nothing drawn.
TEST(QtStrokeOutline, LeavesOtherStrokesToQt) {
  const QPainterPath star = Star(200, 0, 300, true);
  QPainterPath box;
  box.addRect(20, 20, 100, 80);
  QLinearGradient gradient(0, 0, 300, 0);
  gradient.setColorAt(0, Qt::red);
  gradient.setColorAt(1, Qt::blue);
  QPen shaded(QBrush(gradient), 3);
  QPen cosmetic(Qt::black, 3);
  cosmetic.setCosmetic(true);
  struct TRefusal {
    std::string Name;
    QPainterPath Path;
    QPen Pen;
    bool Smooth;
    QTransform Transform;
  };
  const std::vector<TRefusal> refusals = {
      {"short path", box, QPen(Qt::black, 3), true, {}},
      {"1 px", star, QPen(Qt::black, 1), true, {}},
      {"wide pen scaled down to a hairline", star, QPen(Qt::black, 3), true,
       QTransform::fromScale(0.3, 0.3)},
      {"cosmetic", star, cosmetic, true, {}},
      {"gradient", star, shaded, true, {}},
      {"no pen", star, QPen(Qt::NoPen), true, {}},
      {"no smoothing", star, QPen(Qt::black, 3), false, {}},
  };
  for (const TRefusal& r : refusals) {
    QImage image = Blank();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, r.Smooth);
    painter.setWorldTransform(r.Transform);
    TLumoraDashBudget budget;
    EXPECT_FALSE(StrokeByOutline(painter, r.Path, r.Pen, budget)) << r.Name;
    painter.end();
    EXPECT_TRUE(image == Blank()) << r.Name;
  }
}

// Dotted lines are dashes a thousandth of their width long with round
// caps: each must leave its dot, as Qt's own dashed stroke does, down to a
// pen a pixel wide, whose solid pieces Qt would draw without caps.
TEST(QtStrokeOutline, ThinDotsKeepTheirCaps) {
  for (const double width : {1.0, 1.5, 3.0}) {
    QPen dotted(QBrush(Qt::black), width, Qt::CustomDashLine, Qt::RoundCap, Qt::MiterJoin);
    dotted.setDashPattern({0.001, 1.999});
    const QPainterPath line = [] {
      QPainterPath path(QPointF(10.5, 20.5));
      path.lineTo(210.5, 20.5);
      return path;
    }();
    QImage ours = Blank(), qts = Blank();
    {
      QPainter painter(&ours);
      painter.setRenderHint(QPainter::Antialiasing);
      TLumoraDashBudget budget;
      if (!StrokeByOutline(painter, line, dotted, budget)) painter.strokePath(line, dotted);
    }
    {
      QPainter painter(&qts);
      painter.setRenderHint(QPainter::Antialiasing);
      painter.strokePath(line, dotted);
    }
    auto ink = [](const QImage& image) {
      long sum = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) sum += qAlpha(image.pixel(x, y));
      return sum;
    };
    EXPECT_GT(ink(qts), 0) << width;
    EXPECT_NEAR(double(ink(ours)), double(ink(qts)), 0.25 * double(ink(qts))) << width;
  }
}

long Ink(const QImage& image) {
  long sum = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) sum += qAlpha(image.pixel(x, y));
  return sum;
}

// Patterns whose period lies far below a device pixel hold the ink of the
// undashed stroke times their duty cycle, as the exact picture does:
// every dash drawn as its outline piles up the rasterizer's rounding of
// dash ends far finer than it places them.
TEST(QtStrokeOutline, PatternsFinerThanAPixelHoldTheirTrueInk) {
  QPainterPath circle;
  circle.addEllipse(QPointF(150, 120), 100, 100);
  QLinearGradient gradient(0, 0, 300, 0);
  gradient.setColorAt(0, Qt::red);
  gradient.setColorAt(1, Qt::blue);
  QPen shaded(QBrush(gradient), 2, Qt::SolidLine, Qt::FlatCap);
  shaded.setDashPattern({0.0015, 0.0015});
  struct TCase {
    std::string Name;
    QPen Pen;
    QTransform Transform;
    double Share;  // of the undashed stroke's ink
  };
  const std::vector<TCase> cases = {
      {"even dashes of 0.003 px",
       Pen(Qt::black, 2, Qt::FlatCap, Qt::MiterJoin, {0.0015, 0.0015}),
       {},
       0.5},
      {"one in four, scaled down", Pen(Qt::black, 4, Qt::FlatCap, Qt::MiterJoin, {0.0005, 0.0015}),
       QTransform().translate(75, 60).scale(0.5, 0.5), 0.25},
      {"square caps closing every gap",
       Pen(Qt::black, 3, Qt::SquareCap, Qt::MiterJoin, {0.0005, 0.0005}),
       {},
       1},
      {"a gradient, even dashes", shaded, {}, 0.5},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto draw = [&](const QPen& pen) {
      QImage image = Blank();
      QPainter painter(&image);
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setWorldTransform(c.Transform);
      TLumoraDashBudget budget;
      if (!StrokeByOutline(painter, circle, pen, budget)) painter.strokePath(circle, pen);
      return image;
    };
    QPen solid = c.Pen;
    solid.setStyle(Qt::SolidLine);
    const double whole = double(Ink(draw(solid)));
    ASSERT_GT(whole, 0);
    EXPECT_NEAR(double(Ink(draw(c.Pen))) / whole, c.Share, 0.02 * c.Share);
  }
}

// The budget is one for every stroke it is handed: a line reached after it
// is spent is drawn undashed at its duty cycle, an even grey, and the line
// that spent it was dashed up to there and grey after.
TEST(QtStrokeOutline, StrokesPastTheBudgetKeepTheirInk) {
  const QPen dashed = Pen(Qt::black, 4, Qt::FlatCap, Qt::MiterJoin, {2, 2});  // 8 px on, 8 off
  QImage image = Blank();
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  TLumoraDashBudget budget;
  budget.Steps = 10 * (2 + DashFigureSteps(4));  // ten dashes and their gaps
  for (const double y : {20, 60}) {
    QPainterPath line(QPointF(0, y));
    line.lineTo(300, y);
    EXPECT_TRUE(StrokeByOutline(painter, line, dashed, budget));
  }
  painter.end();
  EXPECT_TRUE(budget.Spent());
  // Dashes and gaps along the first line's start, grey along the rest.
  EXPECT_EQ(qAlpha(image.pixel(4, 20)), 255);
  EXPECT_EQ(qAlpha(image.pixel(12, 20)), 0);
  for (const int x : {250, 254, 290, 294})
    for (const int y : {20, 60}) EXPECT_NEAR(qAlpha(image.pixel(x, y)), 128, 2) << x << "," << y;
}

// A near dotted hairline is left to Qt's dots while the budget has room for
// them, which it then pays; one the budget cannot pay for takes the dasher,
// which draws it at its duty cycle once the budget is spent.
TEST(QtStrokeOutline, HairlineDotsLeftToQtAreCharged) {
  const QPen dotted = Pen(Qt::black, 1, Qt::RoundCap, Qt::MiterJoin, {0.5, 1.5});
  QPainterPath line(QPointF(0, 20.5));
  line.lineTo(300, 20.5);
  QImage image = Blank();
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  TLumoraDashBudget budget;
  EXPECT_FALSE(StrokeByOutline(painter, line, dotted, budget));
  // 150 dots of a period of 2 px, each a dot and a gap walked and a dot drawn.
  EXPECT_NEAR((kMaxDashStepsPerPaint - budget.Steps) / (2 + DashFigureSteps(1)), 150, 1);
  budget.Steps = 1;
  EXPECT_TRUE(StrokeByOutline(painter, line, dotted, budget));
  EXPECT_TRUE(budget.Spent());
}

}  // namespace
}  // namespace lumora::testing
