// Fills of paths with many crossings: Qt's pixels where no edge passes,
// within 2 levels of them on the edges.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPicture>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "render/drawing/CrossingFill.h"
#include "tests/render/drawing/RandomPaths.h"

namespace lumora::testing {
namespace {

constexpr int kWidth = 300, kHeight = 240;

QPainterPath Star(int count, double low, double high, Qt::FillRule rule) {
  QPainterPath path = RandomPolyline(count, low, high, /*closed=*/true);
  path.setFillRule(rule);
  return path;
}

QPainterPath Curves(int figures, int count, double low, double high) {
  QPainterPath path = RandomCurves(figures, count, low, high);
  path.setFillRule(Qt::OddEvenFill);
  return path;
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
QPainterPath StrokeOutline(double width, Qt::PenJoinStyle join) {
  QPainterPathStroker stroker;
  stroker.setWidth(width);
  stroker.setJoinStyle(join);
  stroker.setCapStyle(Qt::RoundCap);
  return stroker.createStroke(Star(150, 10, 290, Qt::OddEvenFill));
}

void PaintStripes(QPainter& painter) {
  for (int x = 0; x < kWidth; x += 20)
    painter.fillRect(x, 0, 10, kHeight, QColor(200, 180, 40, 160));
}

struct TCase {
  std::string Name;
  QPainterPath Path;
  QColor Color;
  QTransform Transform;
  std::function<void(QPainter&)> Setup;  // clip, paint below
  // Qt's own cells round each edge's steps, which adds up in a pixel that
  // many edges cross; at a few points of a curve under a rotation its
  // flattening stops one subdivision apart from the polygon filled here.
  int Worst = 6;
};

QImage Blank() {
  QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

QImage Painted(const TCase& c, bool ours, bool& taken) {
  QImage image = Blank();
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  if (c.Setup) c.Setup(painter);
  painter.setWorldTransform(c.Transform);
  taken = ours && FillCrossingPath(painter, c.Path, c.Color);
  if (!ours) painter.fillPath(c.Path, c.Color);
  return image;
}

// The pixels an edge of the path passes through (and some neighbours): the
// path's polygons drawn 3 pixels wide without smoothing. They are flattened
// more coarsely than a fill flattens, by at most half a pixel, so the 1.5
// pixels either side still hold every pixel a fill's edge passes through.
QImage EdgePixels(const TCase& c) {
  QImage image = Blank();
  QPainter painter(&image);
  painter.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  for (const QPolygonF& polygon : c.Path.toSubpathPolygons(c.Transform))
    painter.drawPolygon(polygon);
  return image;
}

int ChannelGap(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                   std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
}

// Under both fill rules, opaque and translucent colours, holes, stroke
// outlines, curves under rotation and scale, figures reaching past every
// side of the device, clips and paint already below: every pixel no edge
// passes through equal, at most one edge pixel in a hundred more than 2
// levels off.
TEST(CrossingFill, KeepsQtsPixelsInsideAndWithinTwoLevelsOnEdges) {
  const QTransform turned =
      QTransform().translate(150, 120).rotate(17).scale(1.3, 0.8).translate(-150, -120);
  const std::vector<TCase> cases = {
      {"star, even-odd", Star(400, 0, 300, Qt::OddEvenFill), QColor(20, 90, 160), {}, {}},
      {"star, nonzero, translucent over paint",
       Star(300, 0, 240, Qt::WindingFill),
       QColor(160, 20, 90, 140),
       {},
       PaintStripes},
      {"holes, even-odd", Holed(Qt::OddEvenFill), QColor(0, 0, 0), {}, {}},
      {"holes, nonzero", Holed(Qt::WindingFill), QColor(30, 60, 200, 200), {}, PaintStripes},
      {"stroke outline, nonzero", StrokeOutline(3, Qt::MiterJoin), QColor(10, 10, 80), {}, {}},
      {"round-joined stroke outline, translucent",
       StrokeOutline(2.5, Qt::RoundJoin),
       QColor(200, 90, 0, 120),
       {},
       PaintStripes},
      {"curves, turned", Curves(3, 40, 0, 300), QColor(0, 120, 60), turned, {}, 20},
      {"curves, shrunk",
       Curves(2, 40, 0, 600),
       QColor(0, 120, 60),
       QTransform::fromScale(0.5, 0.45),
       {}},
      {"past every side", Star(500, -200, 470, Qt::OddEvenFill), QColor(90, 40, 10, 250), {}, {}},
      {"far past the device, nonzero",
       Star(300, -20000, 20000, Qt::WindingFill),
       QColor(90, 140, 10),
       {},
       {}},
      {"fractional points, scaled", Star(200, 100.3, 130.9, Qt::WindingFill), QColor(0, 0, 0),
       QTransform::fromScale(2.37, 1.91), PaintStripes},
      {"clipped to a rectangle",
       Star(300, 0, 300, Qt::OddEvenFill),
       QColor(200, 0, 0, 90),
       {},
       [](QPainter& p) {
         PaintStripes(p);
         p.setClipRect(QRectF(33.4, 20.6, 190.2, 150.5));
       }},
      {"clipped to an ellipse",
       Star(300, 0, 300, Qt::WindingFill),
       QColor(0, 80, 0),
       {},
       [](QPainter& p) {
         PaintStripes(p);
         QPainterPath ellipse;
         ellipse.addEllipse(40, 30, 200, 170);
         p.setClipPath(ellipse);
       }},
  };
  for (const TCase& c : cases) {
    bool taken = false, unused = false;
    const QImage ours = Painted(c, true, taken);
    const QImage qt = Painted(c, false, unused);
    const QImage edges = EdgePixels(c);
    EXPECT_TRUE(taken) << c.Name;
    int worstEdge = 0, edgePixels = 0, pastTwo = 0, insideMisses = 0, painted = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const QRgb a = ours.pixel(x, y), b = qt.pixel(x, y);
        if (qAlpha(b) != 0) ++painted;
        if (qAlpha(edges.pixel(x, y)) != 0) {
          const int gap = ChannelGap(a, b);
          ++edgePixels;
          if (gap > 2) ++pastTwo;
          worstEdge = std::max(worstEdge, gap);
        } else if (a != b) {
          ++insideMisses;
        }
      }
    }
    EXPECT_LE(pastTwo * 100, edgePixels) << c.Name;
    EXPECT_LE(worstEdge, c.Worst) << c.Name;
    EXPECT_EQ(insideMisses, 0) << c.Name;
    EXPECT_GT(painted, kWidth * kHeight / 10) << c.Name;  // the case draws something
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
  for (const TRefusal& r : refusals) {
    QImage image = Blank();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (r.Setup) r.Setup(painter);
    EXPECT_FALSE(FillCrossingPath(painter, r.Path, Qt::black)) << r.Name;
    painter.end();
    EXPECT_TRUE(image == Blank()) << r.Name;
  }
  // A recording is replayed elsewhere: it keeps the path, not pixels.
  QPicture picture;
  QPainter recorder(&picture);
  recorder.setRenderHint(QPainter::Antialiasing);
  EXPECT_FALSE(FillCrossingPath(recorder, many, Qt::black));
}

}  // namespace
}  // namespace lumora::testing
