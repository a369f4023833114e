// Fills and wide strokes of long paths drawn through the Qt canvas as the SVG
// renderer draws them (Transform, SetLineStyle, SetDashPattern, the path
// calls, FillPath or StrokePath), which takes paths with many crossings to
// the crossing fill and wide strokes to their outline. Every run must end
// without a sanitizer report or a hang, and where the picture is the
// crossing fill's of a polygon (a fill or a stroke outline of straight
// segments, points within reach of the model) it must lie within the
// coverage model's bound of the model (tools/support/CoverageModel.h), one
// level more for the rounding to a level. A dashed stroke's pieces, from the
// dasher every dashed stroke takes, with those past a budget spent half way,
// must be finite, bounded in number, lie on the path and, for a path of
// straight segments, add up to no more than its length (the caps kept at
// its corners aside); its duty cycle lies in (0, 1].
//
// Input: a byte of flags (bit 0 even-odd, 1 stroke, 2-3 cap, 4-5 join, 6
// dashes, 7 no scale or turn), the transform's six numbers, the line width,
// two dash lengths when dashed, then commands of one byte each (0 move, 1-4
// line, 5-6 close, 7 cubic) with their points. A number is a byte's signed
// step on a grid (1/32 for the transform's scales, 1 px for its offsets,
// 1/16 for the width, 1/4 for points), or after 0x80 the next four bytes as
// a float: any value at all, far coordinates and non-finite ones included.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "render/drawing/CrossingFill.h"
#include "render/drawing/PathWithinDevice.h"
#include "render/drawing/QtCanvas.h"
#include "render/foundation/Limits.h"
#include "tools/fuzz/FuzzOptions.h"
#include "tools/support/CoverageModel.h"

namespace {

using lumora::TLumoraLineCap;
using lumora::TLumoraLineJoin;
using lumora::TLumoraWebColor;

constexpr int kWidth = 48, kHeight = 40;
// Commands of one input; enough for the crossing fill's fewest edges a row.
constexpr int kMostCommands = 600;
// Points this far out are drawn but not held to the model, whose crossings
// lose their fraction of a pixel in doubles past it.
constexpr double kModelReach = 1e6;
constexpr double kMostModelRows = 8000;

// The input read from the front, zeros past its end.
class TInput {
 public:
  TInput(const uint8_t* data, size_t size) : Data(data), Left(size) {}
  size_t Remaining() const { return Left; }
  uint8_t Byte() {
    if (Left == 0) return 0;
    --Left;
    return *Data++;
  }
  // A byte's signed step on `grid`, or after the byte 0x80 the next four
  // bytes as a float, whatever value they hold.
  float Number(float grid) {
    const uint8_t byte = Byte();
    if (byte != 0x80) return float(int8_t(byte)) * grid;
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits = bits << 8 | Byte();
    float value;
    static_assert(sizeof value == sizeof bits);
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }

 private:
  const uint8_t* Data;
  size_t Left;
};

struct TDrawn {
  QPainterPath Path;  // in user space, as the canvas holds it
  bool Curved = false, Finite = true;
  double Reach = 0;
};

// Runs held to the model, fills and strokes, and dashed strokes whose
// pieces were measured; told at exit when CROSSING_FUZZ_STATS is set, to see
// that inputs reach the checks.
int gHeld[3] = {0, 0, 0};

double DistanceToSegment(const QPointF& p, const QPointF& a, const QPointF& b) {
  const QPointF d = b - a;
  const double squared = d.x() * d.x() + d.y() * d.y();
  double t = squared > 0 ? ((p - a).x() * d.x() + (p - a).y() * d.y()) / squared : 0;
  t = std::clamp(t, 0.0, 1.0);
  const QPointF off = p - (a + d * t);
  return std::hypot(off.x(), off.y());
}

// The dasher's pieces of a dashed stroke, as the canvas's pen asks for them
// (dash lengths in widths, caps and joins), checked against the path.
void CheckPieces(const QPainterPath& path, const QPainterPath& pieces, double stepsTaken,
                 float width, bool straight);

// The dasher's pieces of a dashed stroke, as the canvas's pen asks for them
// (dash lengths in widths, caps and joins), checked against the path: with
// the whole budget, and again with the budget spent half way through the
// dashes the first walk took, the rest then going to the pieces drawn at
// the duty cycle.
void CheckDashes(const QPainterPath& path, const std::vector<float>& dashes, float width,
                 TLumoraLineCap cap, TLumoraLineJoin join, const QTransform& toDevice,
                 bool straight) {
  if (!(width > 0) || !std::isfinite(width)) return;
  QList<qreal> pattern;
  for (float dash : dashes) pattern.push_back(std::max(double(dash) / width, 0.001));
  static constexpr Qt::PenCapStyle kCaps[] = {Qt::FlatCap, Qt::RoundCap, Qt::SquareCap};
  static constexpr Qt::PenJoinStyle kJoins[] = {Qt::SvgMiterJoin, Qt::RoundJoin, Qt::BevelJoin};
  QPen pen(Qt::black, width, Qt::SolidLine, kCaps[int(cap) % 3], kJoins[int(join) % 3]);
  pen.setMiterLimit(4);
  pen.setDashPattern(pattern);
  const double duty = lumora::DashDutyCycle(pen);
  if (!(duty > 0 && duty <= 1)) {
    std::fprintf(stderr, "duty cycle %g\n", duty);
    std::abort();
  }
  const QRectF box(0, 0, kWidth, kHeight);
  lumora::TLumoraDashBudget budget;
  QPainterPath rest;
  QPainterPath pieces = lumora::VisibleStrokePieces(path, pen, toDevice, box, budget, rest);
  const double walked = lumora::kMaxDashStepsPerPaint - budget.Steps;
  pieces.addPath(rest);
  CheckPieces(path, pieces, walked, width, straight);
  lumora::TLumoraDashBudget halfway;
  halfway.Steps = walked / 2;
  pieces = lumora::VisibleStrokePieces(path, pen, toDevice, box, halfway, rest);
  pieces.addPath(rest);
  CheckPieces(path, pieces, walked / 2, width, straight);
}

// Pieces, those past the budget with them, are finite, bounded in number,
// lie on the path and add up to no more than its length.
void CheckPieces(const QPainterPath& path, const QPainterPath& pieces, double stepsTaken,
                 float width, bool straight) {
  // Figures: one a figure's price in the steps taken from the budget, a
  // run, two corner caps and a piece past the budget for each piece of the
  // path, and the curves' pieces.
  const double most = stepsTaken / lumora::kDashFigureSteps +
                      4.0 * (path.elementCount() + double(lumora::kMaxCurvePiecesPerPath)) + 1;
  int64_t figures = 0, corners = 0;
  double drawn = 0;
  for (int i = 0; i < pieces.elementCount(); ++i) {
    const QPainterPath::Element e = pieces.elementAt(i);
    if (!std::isfinite(e.x) || !std::isfinite(e.y)) {
      std::fprintf(stderr, "dash piece point (%g, %g) is not finite\n", e.x, e.y);
      std::abort();
    }
    if (e.isMoveTo()) {
      ++figures;
      continue;
    }
    const QPointF from = pieces.elementAt(i - 1);
    const double length = std::hypot(e.x - from.x(), e.y - from.y());
    drawn += length;
    if (length <= width * 1e-3 * 1.0001) ++corners;
  }
  if (double(figures) > most) {
    std::fprintf(stderr, "%lld dash pieces\n", static_cast<long long>(figures));
    std::abort();
  }
  if (!straight) return;
  ++gHeld[2];
  double length = 0, scale = 0;
  for (int i = 1; i < path.elementCount(); ++i) {
    const QPointF a = path.elementAt(i - 1), b = path.elementAt(i);
    if (!path.elementAt(i).isMoveTo()) length += std::hypot(b.x() - a.x(), b.y() - a.y());
    scale = std::max({scale, std::abs(a.x()), std::abs(a.y())});
  }
  if (drawn > length + corners * width * 1e-3 + 1e-9 * (length + scale) * path.elementCount()) {
    std::fprintf(stderr, "dash pieces %.9g long on a path %.9g long\n", drawn, length);
    std::abort();
  }
  // Every point lies on some segment of the path.
  for (int i = 0; i < pieces.elementCount(); ++i) {
    const QPointF p = pieces.elementAt(i);
    double nearest = HUGE_VAL;
    for (int k = 1; k < path.elementCount() && nearest > 0; ++k)
      if (!path.elementAt(k).isMoveTo())
        nearest = std::min(nearest, DistanceToSegment(p, path.elementAt(k - 1), path.elementAt(k)));
    if (nearest > 1e-9 * (scale + 1) * 16) {
      std::fprintf(stderr, "dash piece point (%g, %g) lies %g off the path\n", p.x(), p.y(),
                   nearest);
      std::abort();
    }
  }
}

void Fail(const char* what, int x, int y, double got, double want, double slack) {
  std::fprintf(stderr, "%s: pixel (%d, %d) is %.1f, the model %.2f within %.2f\n", what, x, y, got,
               want, slack);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzcheck::AddDefaultOptions(argc, argv, {"-max_len=4096", "-timeout=1"});
  static int fakeArgc = 1;
  static char name[] = "crossing_fill_fuzz";
  static char* fakeArgv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  if (std::getenv("CROSSING_FUZZ_STATS") != nullptr)
    std::atexit([] {
      std::fprintf(stderr, "held: %d fills, %d strokes, %d dashed paths measured\n", gHeld[0],
                   gHeld[1], gHeld[2]);
    });
  static QGuiApplication app(fakeArgc, fakeArgv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TInput in(data, size);
  const uint8_t flags = in.Byte();
  const bool evenOdd = flags & 1, stroke = flags & 2, dashed = flags & 64;
  const auto cap = TLumoraLineCap((flags >> 2) % 3);
  const auto join = TLumoraLineJoin((flags >> 4) % 3);
  float m[6];
  for (int i = 0; i < 6; ++i) m[i] = in.Number(i < 4 ? 1.0f / 32 : 1.0f);
  if (flags & 128) m[0] = m[3] = 1, m[1] = m[2] = 0;  // a plain offset
  const float width = in.Number(1.0f / 16);
  std::vector<float> dashes;
  if (dashed)
    for (int i = 0; i < 2; ++i) dashes.push_back(std::abs(in.Number(1.0f / 4)));

  lumora::TLumoraQtCanvas canvas;
  canvas.SetSize(kWidth, kHeight, 1);
  canvas.SetBackground(TLumoraWebColor{0, 0, 0, 0});
  canvas.BeginPaint(0);
  canvas.Transform(m[0], m[1], m[2], m[3], m[4], m[5]);
  canvas.SetLineStyle(cap, join);
  if (dashed) canvas.SetDashPattern(dashes, 0);
  TDrawn drawn;
  canvas.BeginPath();
  bool open = false;
  for (int n = 0; n < kMostCommands && in.Remaining() > 0; ++n) {
    const uint8_t op = in.Byte() % 8;
    float p[6];
    const int count = op == 7 ? 6 : op >= 5 ? 0 : 2;
    for (int i = 0; i < count; ++i) {
      p[i] = in.Number(1.0f / 4);
      if (!std::isfinite(p[i])) drawn.Finite = false;
      drawn.Reach = std::max(drawn.Reach, std::abs(double(p[i])));
    }
    // The canvas's figures: lines and curves follow a move, until a close.
    if (op == 0) {
      canvas.MoveTo(p[0], p[1]);
      drawn.Path.moveTo(p[0], p[1]);
      open = true;
    } else if (op <= 4) {
      canvas.LineTo(p[0], p[1]);
      if (open) drawn.Path.lineTo(p[0], p[1]);
    } else if (op <= 6) {
      canvas.ClosePath();
      if (open) drawn.Path.closeSubpath();
      open = false;
    } else {
      canvas.CubicTo(p[0], p[1], p[2], p[3], p[4], p[5]);
      if (open) drawn.Path.cubicTo(p[0], p[1], p[2], p[3], p[4], p[5]);
      drawn.Curved |= open;
    }
  }
  const TLumoraWebColor color{20, 90, 160, 255};
  if (stroke)
    canvas.StrokePath(color, width);
  else
    canvas.FillPath(color, evenOdd);
  canvas.EndPaint();
  const QImage& image = canvas.Image();
  const QTransform toDevice(m[0], m[1], m[2], m[3], m[4], m[5]);
  if (stroke && dashed && drawn.Path.elementCount() <= 64)
    CheckDashes(drawn.Path, dashes, width, cap, join, toDevice,
                drawn.Finite && !drawn.Curved && drawn.Reach <= kModelReach);

  // Hold the picture to the model where it is the crossing fill's of a
  // polygon with the points the canvas was given.
  double reach = drawn.Reach;
  for (int i = 0; i < 6; ++i) reach = std::max(reach, std::abs(double(m[i])) * 64);
  if (!drawn.Finite || drawn.Curved || reach > kModelReach || !toDevice.isInvertible() ||
      image.width() != kWidth || image.height() != kHeight)
    return 0;
  QPainterPath polygon = drawn.Path;
  polygon.setFillRule(evenOdd ? Qt::OddEvenFill : Qt::WindingFill);
  if (stroke) {
    // The outline the canvas strokes by, when it does: no dashes (their
    // lengths follow the canvas's own reading), no round caps or joins
    // (curves), wide enough on the device, many elements.
    if (dashed || cap == TLumoraLineCap::Round || join == TLumoraLineJoin::Round || !(width > 0) ||
        polygon.elementCount() < 64)
      return 0;
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(cap == TLumoraLineCap::Square ? Qt::SquareCap : Qt::FlatCap);
    stroker.setJoinStyle(join == TLumoraLineJoin::Bevel ? Qt::BevelJoin : Qt::SvgMiterJoin);
    stroker.setMiterLimit(4);
    const qreal stretch = std::sqrt(std::abs(toDevice.determinant()));
    if (!(width * stretch > 1.5)) return 0;  // clear of Qt's hairlines
    polygon = stroker.createStroke(polygon);
    polygon.setFillRule(Qt::WindingFill);
  }
  // Only a picture the crossing fill drew: the same call on a scratch image.
  QImage scratch(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  scratch.fill(Qt::transparent);
  {
    QPainter painter(&scratch);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(toDevice);
    if (!lumora::FillCrossingPath(painter, polygon, QColor(20, 90, 160))) return 0;
  }
  // The model's work is the rows its lines reach; past a bound (a few long
  // figures' outlines) the run stays unchecked, within the time a run has.
  const QList<QPolygonF> figures = polygon.toSubpathPolygons(toDevice);
  double rowsReached = 0;
  for (const QPolygonF& figure : figures) {
    for (qsizetype i = 0; i < figure.size(); ++i) {
      const double a = figure[i].y(), b = figure[(i + 1) % figure.size()].y();
      rowsReached += std::max(
          0.0, std::min<double>(kHeight, std::max(a, b)) - std::max(0.0, std::min(a, b)) + 1);
    }
  }
  if (rowsReached > kMostModelRows) return 0;
  const tintwell::tools::TCoverageModel model = tintwell::tools::ModelCoverage(
      figures, polygon.fillRule() == Qt::OddEvenFill, kWidth, kHeight, 16);
  ++gHeld[stroke ? 1 : 0];
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const size_t at = size_t(y) * kWidth + x;
      const double want = 255 * model.Coverage[at], slack = 255 * model.Slack[at] + 1;
      const double got = qAlpha(image.pixel(x, y)), direct = qAlpha(scratch.pixel(x, y));
      if (std::abs(direct - want) > slack) Fail("crossing fill", x, y, direct, want, slack);
      if (std::abs(got - want) > slack) Fail("canvas", x, y, got, want, slack);
    }
  }
  return 0;
}
