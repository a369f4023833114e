// Fills of paths with many crossings: the same pixels as Qt's own fill.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "render/drawing/QtCrossingFill.h"

namespace lumora::testing {
namespace {

// Numbers that repeat from run to run.
class TNumbers {
 public:
  double Below(double bound) {
    // Unsigned arithmetic wraps modulo 2^64, so the step is defined for every state. The fixed
    // start makes each new object repeat the same sequence.
    State = State * 6364136223846793005u + 1442695040888963407u;
    // The shift keeps the top 53 bits, which a double holds exactly, so the quotient lies in [0,
    // 1) before it is scaled.
    return double(State >> 11) / double(uint64_t{1} << 53) * bound;
  }
  double Between(double low, double high) { return low + Below(high - low); }

 private:
  uint64_t State = 99;
};

QPainterPath RandomLines(int count, double low, double high, Qt::FillRule rule) {
  // A fresh generator per call means equal arguments give equal points, whichever test asks.
  TNumbers n;
  QPainterPath path(QPointF(n.Between(low, high), n.Between(low, high)));
  // The start point counts as the first, so a count of 400 adds 399 lines here and closing the
  // figure adds the last.
  for (int i = 1; i < count; ++i) path.lineTo(n.Between(low, high), n.Between(low, high));
  path.closeSubpath();
  path.setFillRule(rule);
  return path;
}

// Figures of cubic and quadratic curves, each left open.
QPainterPath RandomCurves(int figures, int count, double low, double high) {
  TNumbers n;
  QPainterPath path;
  path.setFillRule(Qt::OddEvenFill);
  auto point = [&] { return QPointF(n.Between(low, high), n.Between(low, high)); };
  for (int f = 0; f < figures; ++f) {
    path.moveTo(point());
    for (int i = 0; i < count; ++i) {
      // Even steps are cubic and odd ones quadratic: a count of 40 gives 20 of each per figure.
      if (i % 2 == 0)
        path.cubicTo(point(), point(), point());
      else
        path.quadTo(point(), point());
    }
  }
  return path;
}

struct TCase {
  std::string Name;
  QPainterPath Path;
  QColor Color;
  QTransform Transform;
  std::function<void(QPainter&)> Setup;  // clip, background, ...
};

QImage Painted(const TCase& c, bool ours, bool& taken) {
  QImage image(300, 240, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // Setup runs before the world transform is set, so stripes and clip stay in device coordinates
  // whatever the case's transform.
  if (c.Setup) c.Setup(painter);
  painter.setWorldTransform(c.Transform);
  // A refusal is not made good with Qt's fill, so it shows both in the flag and as a missing
  // figure. With ours false the call is skipped and the flag is false.
  taken = ours && FillCrossingPath(painter, c.Path, c.Color);
  if (!ours) painter.fillPath(c.Path, c.Color);
  return image;
}

void PaintStripes(QPainter& painter) {
  for (int x = 0; x < 300; x += 20) painter.fillRect(x, 0, 10, 240, QColor(200, 180, 40, 160));
}

// Every pixel equal, under both fill rules, opaque and translucent colours,
// curves under rotation and scale, figures reaching past every side of the
// device, a rectangular clip and paint already on the picture.
TEST(QtCrossingFill, PaintsQtsPixels) {
  // The call written last acts on a point first: the middle of the picture goes to the origin, is
  // scaled and turned there, then moved back, so (150, 120) stays in place.
  const QTransform turned =
      QTransform().translate(150, 120).rotate(17).scale(1.3, 0.8).translate(-150, -120);
  // The scaled case also leaves the device: x runs from about 238 to 310 against a width of 300,
  // and y from about 192 to 250 against a height of 240.
  const std::vector<TCase> cases = {
      {"lines, even-odd", RandomLines(400, 0, 300, Qt::OddEvenFill), QColor(20, 90, 160), {}, {}},
      {"lines, nonzero, translucent",
       RandomLines(300, 0, 240, Qt::WindingFill),
       QColor(160, 20, 90, 140),
       {},
       PaintStripes},
      {"curves, turned", RandomCurves(3, 40, 0, 300), QColor(0, 120, 60), turned, {}},
      {"past every side",
       RandomLines(500, -200, 470, Qt::OddEvenFill),
       QColor(90, 40, 10, 250),
       {},
       {}},
      {"fractional points", RandomLines(200, 100.3, 130.9, Qt::WindingFill), QColor(0, 0, 0),
       QTransform::fromScale(2.37, 1.91), PaintStripes},
      {"clipped to a rectangle",
       RandomLines(300, 0, 300, Qt::OddEvenFill),
       QColor(200, 0, 0, 90),
       {},
       [](QPainter& p) {
         PaintStripes(p);
         p.setClipRect(QRectF(33.4, 20.6, 190.2, 150.5));
       }},
  };
  for (const TCase& c : cases) {
    bool taken = false, unused = false;
    const QImage ours = Painted(c, true, taken);
    const QImage qt = Painted(c, false, unused);
    EXPECT_TRUE(taken) << c.Name;
    EXPECT_TRUE(ours == qt) << c.Name;
  }
}

// Simple paths, paths reaching far past the device and painters Qt alone
// serves are left to Qt, with nothing drawn.
TEST(QtCrossingFill, LeavesOtherPathsToQt) {
  QPainterPath few;
  few.addEllipse(10, 10, 200, 150);
  const QPainterPath far = RandomLines(400, -1e6, 1e6, Qt::OddEvenFill);
  // The same path as the first test's first case, which must be taken there, so only the missing
  // smoothing or the transform can cause its refusals here.
  const QPainterPath many = RandomLines(400, 0, 300, Qt::OddEvenFill);
  struct TRefusal {
    std::string Name;
    QPainterPath Path;
    bool Smooth;
    QTransform Transform;
  };
  QTransform perspective;
  // The third argument makes the divisor 1 + 0.001x, so it grows from 1 at the left edge to 1.3 at
  // x = 300 and the transform is not affine.
  perspective.setMatrix(1, 0, 0.001, 0, 1, 0, 0, 0, 1);
  const std::vector<TRefusal> refusals = {
      {"few crossings", few, true, {}},
      {"far past the device", far, true, {}},
      {"no smoothing", many, false, {}},
      {"perspective", many, true, perspective},
  };
  for (const TRefusal& r : refusals) {
    QImage image(300, 240, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, r.Smooth);
    painter.setWorldTransform(r.Transform);
    EXPECT_FALSE(FillCrossingPath(painter, r.Path, Qt::black)) << r.Name;
    painter.end();
    QImage clear(300, 240, QImage::Format_ARGB32_Premultiplied);
    clear.fill(Qt::transparent);
    EXPECT_TRUE(image == clear) << r.Name;
  }
}

}  // namespace
}  // namespace lumora::testing
