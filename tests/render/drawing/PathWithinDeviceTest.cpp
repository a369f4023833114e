// Paths reaching far off the device draw as the same lines do where they
// stay near it, and dashed strokes outline only the dashes that show.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "render/drawing/PathWithinDevice.h"
#include "render/drawing/QtStrokeOutline.h"

namespace lumora::testing {
namespace {

constexpr double kPi = 3.14159265358979323846;

QPointF Along(double degrees, double distance) {
  return QPointF(distance * std::cos(degrees * kPi / 180),
                 distance * std::sin(degrees * kPi / 180));
}

// Figures whose edges near the picture are lines through the origin, at the
// picture's corner, so they lie where they lie at any reach; the edges
// joining them run `reach` away. Each line is crossed out and back, so the
// wedges between them overlap: windings 0, 1 and 2 show.
QPainterPath Fan(double reach, bool curved) {
  static constexpr double kDirections[] = {12, 52, 30, 71, 44};
  QPainterPath path;
  for (size_t i = 0; i < std::size(kDirections); ++i) {
    const double sign = i % 2 ? -1 : 1;
    const QPointF out = Along(kDirections[i], sign * reach);
    if (i == 0) {
      path.moveTo(out);
    } else if (curved) {  // bulging further out, beyond one side of the picture
      const QPointF from = path.currentPosition();
      path.cubicTo(from * 2, out * 2, out);
    } else {
      path.lineTo(out);
    }
    path.lineTo(-out);
  }
  path.closeSubpath();
  return path;
}

// A band across the picture between two rows, its ends `reach` away, one of
// them a curve whose control points lie beyond the picture's right side.
QPainterPath Band(double reach) {
  QPainterPath path(QPointF(-reach, 30));
  path.lineTo(reach, 30);
  path.cubicTo(2 * reach, 40, 3 * reach, 60, reach, 70);
  path.lineTo(-reach, 70);
  path.closeSubpath();
  return path;
}

QImage Blank() {
  QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  return image;
}

// The worst channel difference between two pictures.
int Worst(const QImage& a, const QImage& b) {
  int worst = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                        std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
    }
  return worst;
}

QImage Filled(QPainterPath path, bool evenOdd, const QTransform& transform) {
  QImage image = Blank();
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setWorldTransform(transform);
  path.setFillRule(evenOdd ? Qt::OddEvenFill : Qt::WindingFill);
  FillWithinDevice(painter, path, QColor(30, 60, 160));
  return image;
}

QImage Stroked(const QPainterPath& path, const QPen& pen, const QTransform& transform) {
  QImage image = Blank();
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setWorldTransform(transform);
  TLumoraDashBudget budget;
  if (!StrokeByOutline(painter, path, pen, budget)) painter.strokePath(path, pen);
  return image;
}

// Only linear transforms keep lines through the origin where they were.
const QTransform kTurned = QTransform().rotate(-8).scale(1.3, 0.9);

TEST(PathWithinDevice, FarFillsKeepTheirWindingsInside) {
  struct TShape {
    std::string Name;
    QPainterPath (*Make)(double);
    QTransform Transform;
    // A slanted line between points at reach R is placed to R * 2^-52 px.
    std::vector<double> Reaches = {2e4, 1e6, 1e10};
  };
  const std::vector<TShape> shapes = {
      {"fan", [](double r) { return Fan(r, false); }, {}},
      {"fan, curves between", [](double r) { return Fan(r, true); }, {}},
      {"fan, turned", [](double r) { return Fan(r, false); }, kTurned},
      {"band", Band, {}, {2e4, 1e10, 1e20, 1e30, 1e38}},
      {"band, scaled", Band, QTransform::fromScale(0.5, 1.5), {2e4, 1e10, 1e30, 1e38}},
  };
  for (const TShape& shape : shapes)
    for (bool evenOdd : {false, true}) {
      // Near enough for Qt to fill as it is, yet out of the picture.
      const QImage expected = Filled(shape.Make(1000), evenOdd, shape.Transform);
      EXPECT_TRUE(expected != Blank()) << shape.Name;
      for (double reach : shape.Reaches)
        EXPECT_LE(Worst(Filled(shape.Make(reach), evenOdd, shape.Transform), expected), 2)
            << shape.Name << (evenOdd ? " even-odd " : " nonzero ") << reach;
    }
}

TEST(PathWithinDevice, FarStrokesDrawTheirNearPart) {
  // A row, which double precision places exactly at any reach.
  auto far = [](double reach) {
    QPainterPath path(QPointF(-20, 50));
    path.lineTo(reach, 50);
    return path;
  };
  struct TCase {
    std::string Name;
    QPen Pen;
  };
  const std::vector<TCase> cases = {
      {"solid", QPen(QBrush(Qt::black), 6, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin)},
      {"hairline", QPen(QBrush(Qt::black), 0.7, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin)},
      {"dashed",
       [] {
         QPen pen(QBrush(Qt::black), 3, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin);
         pen.setDashPattern({2, 1.5, 0.5, 1});
         pen.setDashOffset(0.7);
         return pen;
       }()},
  };
  for (const TCase& c : cases) {
    const QImage expected = Stroked(far(200), c.Pen, {});
    EXPECT_TRUE(expected != Blank()) << c.Name;
    // A wide pen's dashes are filled from their outline, a few levels off
    // Qt's stroke on the edges; a dash out of place is 255 off.
    for (double reach : {2e4, 1e6, 1e20, 1e38})
      EXPECT_LE(Worst(Stroked(far(reach), c.Pen, {}), expected), 6) << c.Name << " " << reach;
  }
  // Far off on every side: nothing shows, and nothing not finite is met.
  QPainterPath around(QPointF(-1e38, -1e38));
  around.lineTo(1e38, -1e38);
  around.cubicTo(3e38, 0, 3e38, 1e38, 1e38, 1e38);
  around.lineTo(-1e38, 1e38);
  for (const QTransform& t : {QTransform(), QTransform::fromScale(1e300, 1e300)})
    EXPECT_TRUE(Stroked(around, QPen(QBrush(Qt::black), 4), t) == Blank());
}

// A far star polygon whose edges cross thousands of times covers the whole
// picture, under either rule (it winds 49 times round it).
TEST(PathWithinDevice, FarStarFillsThePicture) {
  for (double reach : {1e6, 1e30})
    for (bool evenOdd : {false, true}) {
      QPainterPath star;
      for (int i = 0; i < 100; ++i) {
        const QPointF p = QPointF(50, 50) + Along(3.6 * (i * 49 % 100), reach);
        if (i == 0)
          star.moveTo(p);
        else
          star.lineTo(p);
      }
      star.closeSubpath();
      QImage expected = Blank();
      expected.fill(QColor(30, 60, 160));
      EXPECT_TRUE(Filled(star, evenOdd, {}) == expected) << reach << (evenOdd ? " even-odd" : "");
    }
}

// Segments 9,000 px long through the picture with 1 px dashes: only the
// dashes near the picture become figures, each a piece of one segment.
TEST(PathWithinDevice, DashesOutOfThePictureMakeNoPieces) {
  QPainterPath chords;
  for (int i = 0; i <= 64; ++i) {
    const QPointF p = QPointF(50, 50) + Along(0.86 * i, i % 2 ? -4500 : 4500);
    if (i == 0)
      chords.moveTo(p);
    else
      chords.lineTo(p);
  }
  QPen pen(QBrush(Qt::black), 4, Qt::SolidLine, Qt::FlatCap, Qt::SvgMiterJoin);
  pen.setMiterLimit(4);
  pen.setDashPattern({0.25, 0.25});
  QImage image = Blank();
  QPainter painter(&image);
  TLumoraDashBudget budget;
  QPainterPath rest;
  const QPainterPath pieces =
      VisibleStrokePieces(chords, pen, {}, PaintedBox(painter), budget, rest);
  // Each segment is cut to the picture grown by the pen's reach (4 px times
  // the miter limit, and 2 px) on every side, and makes a figure of two
  // points for each 2 px of that.
  const double side = 100 + 2 * 18, perSegment = std::hypot(side, side) / 2 + 2;
  EXPECT_GT(pieces.elementCount(), 64 * 2);
  EXPECT_LE(pieces.elementCount(), 64 * 2 * perSegment);  // uncut: 64 * 9,000
  for (int i = 0; i < pieces.elementCount(); ++i) {
    const QPointF p = pieces.elementAt(i);
    EXPECT_TRUE(std::abs(p.x() - 50) <= 69 && std::abs(p.y() - 50) <= 69) << p.x() << " " << p.y();
  }
}

}  // namespace
}  // namespace lumora::testing
