// Cutting paths to the device in double precision.
//
// Fills. Each figure, flattened on the device, is cut to the half-plane of
// each side of the box in turn: a run of it outside becomes the stretch of
// the side's line between where it left and where it came back, and the two
// make a loop outside the half-plane, which winds round no point inside it.
// So every winding number inside the box stays as it was, under either fill
// rule. A curve whose control points all lie beyond one side stays beyond it
// (its hull does) and goes as its chord for the same reason. Points are as
// exact as double precision makes them: coordinates of size M place the
// edges near the box to within M * 2^-52 px.
//
// Strokes. The pen paints within its reach of the path, so a part of the
// path further than that out of the box paints nothing there: the dasher
// (PathDasher.cpp) walks its pattern only along the parts within the box
// grown by the reach, the rest advancing its phase by their lengths.
#include "render/drawing/PathWithinDevice.h"

#include <QPaintDevice>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "render/drawing/CrossingFill.h"
#include "render/foundation/Limits.h"

namespace lumora {

namespace {

// Curves are flattened to this many device pixels.
constexpr double kFlatness = 0.05;
// The device-space control points of a cubic and its user-space ones.
struct TCubic {
  std::array<QPointF, 4> User, Device;
};

bool Finite(const QPointF& p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

bool Flat(const std::array<QPointF, 4>& d) {
  return DistanceToChord(d[1], d[0], d[3]) <= kFlatness &&
         DistanceToChord(d[2], d[0], d[3]) <= kFlatness;
}

std::array<QPointF, 4> Half(const std::array<QPointF, 4>& p, bool second) {
  const QPointF ab = (p[0] + p[1]) / 2, bc = (p[1] + p[2]) / 2, cd = (p[2] + p[3]) / 2;
  const QPointF abc = (ab + bc) / 2, bcd = (bc + cd) / 2, mid = (abc + bcd) / 2;
  if (second) return {mid, bcd, cd, p[3]};
  return {p[0], ab, abc, mid};
}

enum class TPiece { Line, Beyond };

// Splits a cubic into pieces that are flat, or beyond one side of the box,
// and hands each to `take` in order. Depth and count are bounded: past
// them a piece goes as its chord.
template <typename Take>
void SplitCubic(const TCubic& whole, const QRectF& box, int& budget, Take take) {
  struct TPart {
    TCubic Curve;
    int Depth;
  };
  std::vector<TPart> stack{{whole, 0}};
  while (!stack.empty()) {
    const TPart part = stack.back();
    stack.pop_back();
    const auto& d = part.Curve.Device;
    if (BeyondOneSide(d, box)) {
      take(part.Curve, TPiece::Beyond);
      continue;
    }
    if (part.Depth >= kMaxCurveSplitDepth || budget <= 0 ||
        !std::all_of(d.begin(), d.end(), Finite) || Flat(d)) {
      take(part.Curve, TPiece::Line);
      continue;
    }
    --budget;
    // The second half goes first onto the stack so that the first comes off first.
    for (bool second : {true, false})
      stack.push_back(
          {{Half(part.Curve.User, second), Half(part.Curve.Device, second)}, part.Depth + 1});
  }
}

// Walks the path's figures as straight segments and cubics, with a closing
// segment back to each figure's start where `closeAll` says so; the
// callbacks get (first element, element past the figure), (user from, user
// to) or (cubic), and () at the figure's end.
template <typename Start, typename Line, typename Curve, typename End>
void WalkFigures(const QPainterPath& path, bool closeAll, Start start, Line line, Curve curve,
                 End end) {
  const int count = path.elementCount();
  int i = 0;
  while (i < count) {
    // A figure runs from a move to the next one.
    const int first = i;
    int last = i + 1;
    while (last < count && !path.elementAt(last).isMoveTo()) ++last;
    const QPointF origin = path.elementAt(first);
    start(first, last);
    QPointF at = origin;
    for (int k = first + 1; k < last; ++k) {
      const QPainterPath::Element e = path.elementAt(k);
      if (e.isCurveTo() && k + 2 < last) {
        const QPointF c1 = e, c2 = path.elementAt(k + 1), to = path.elementAt(k + 2);
        curve(std::array<QPointF, 4>{at, c1, c2, to});
        at = to;
        k += 2;
      } else {
        line(at, QPointF(e));
        at = e;
      }
    }
    if (closeAll && at != origin) line(at, origin);
    end();
    i = last;
  }
}

// The closed polygon cut to one side's half-plane of the box (0 left, 1
// right, 2 top, 3 bottom): each run outside it becomes the stretch of the
// side's line between where it left and where it came back. The run and
// that stretch make a loop within the outer half-plane, which winds round
// no point inside. Where an edge meets the line, the point takes the line's
// coordinate as it is, so a run between two such points never leaves the
// line however far off its ends were.
QPolygonF ClipToSide(const QPolygonF& polygon, const QRectF& box, int side) {
  const bool vertical = side < 2;
  const double line = side == 0   ? box.left()
                      : side == 1 ? box.right()
                      : side == 2 ? box.top()
                                  : box.bottom();
  auto inside = [&](const QPointF& p) {
    const double v = vertical ? p.x() : p.y();
    return side % 2 == 0 ? v >= line : v <= line;
  };
  // From the end nearer the line, whose offset carries the smaller error.
  auto meet = [&](QPointF p, QPointF q) {
    if (std::abs((vertical ? q.x() : q.y()) - line) < std::abs((vertical ? p.x() : p.y()) - line))
      std::swap(p, q);
    if (vertical)
      return QPointF(line, p.y() + (line - p.x()) * ((q.y() - p.y()) / (q.x() - p.x())));
    return QPointF(p.x() + (line - p.y()) * ((q.x() - p.x()) / (q.y() - p.y())), line);
  };
  QPolygonF out;
  out.reserve(polygon.size() + 4);
  for (qsizetype i = 0; i < polygon.size(); ++i) {
    const QPointF& p = polygon[i];
    const QPointF& q = polygon[(i + 1) % polygon.size()];
    const bool pIn = inside(p), qIn = inside(q);
    if (pIn != qIn) out.push_back(meet(p, q));
    if (qIn) out.push_back(q);
  }
  return out;
}

}  // namespace

bool BeyondOneSide(const std::array<QPointF, 4>& points, const QRectF& box) {
  auto all = [&](auto test) { return std::all_of(points.begin(), points.end(), test); };
  return all([&](const QPointF& p) { return p.x() < box.left(); }) ||
         all([&](const QPointF& p) { return p.x() > box.right(); }) ||
         all([&](const QPointF& p) { return p.y() < box.top(); }) ||
         all([&](const QPointF& p) { return p.y() > box.bottom(); });
}

double DistanceToChord(const QPointF& p, const QPointF& a, const QPointF& b) {
  const QPointF d = b - a;
  const double length = PlaneLength(d.x(), d.y());
  const QPointF off = p - a;
  if (!(length > 0)) return PlaneLength(off.x(), off.y());
  return std::abs(d.x() * off.y() - d.y() * off.x()) / length;
}

double LargestScale(const QTransform& t) {
  const double sum = t.m11() * t.m11() + t.m12() * t.m12() + t.m21() * t.m21() + t.m22() * t.m22();
  const double det = t.m11() * t.m22() - t.m12() * t.m21();
  return std::sqrt((sum + std::sqrt(std::max(0.0, sum * sum - 4 * det * det))) / 2);
}

QRectF PaintedBox(const QPainter& painter) {
  const QPaintDevice* device = painter.device();
  if (!device) return QRectF();
  const double ratio = device->devicePixelRatio();
  const double grow = ratio > 0 ? std::max({1.0, ratio, 1 / ratio}) : 1.0;
  return QRectF(0, 0, device->width() * grow, device->height() * grow);
}

bool ReachesFar(const QPainterPath& path, const QTransform& toDevice, const QRectF& box) {
  if (path.isEmpty()) return false;
  const QRectF reach = toDevice.mapRect(path.controlPointRect());
  const QRectF near =
      box.adjusted(-kFarPathMargin, -kFarPathMargin, kFarPathMargin, kFarPathMargin);
  // Written so that NaN counts as far.
  return !(reach.left() >= near.left() && reach.right() <= near.right() &&
           reach.top() >= near.top() && reach.bottom() <= near.bottom());
}

QPainterPath ClipToBox(const QPainterPath& path, const QTransform& toDevice, const QRectF& box) {
  QPainterPath clipped;
  clipped.setFillRule(path.fillRule());
  bool invertible = false;
  const QTransform back = toDevice.inverted(&invertible);
  if (!invertible || !toDevice.isAffine()) return clipped;
  QPolygonF figure;
  auto add = [&](const QPointF& p) {
    if (Finite(p) && (figure.isEmpty() || figure.back() != p)) figure.push_back(p);
  };
  int budget = kMaxCurvePiecesPerPath;
  WalkFigures(
      path, true,
      [&](int first, int) {
        figure.clear();
        add(toDevice.map(QPointF(path.elementAt(first))));
      },
      [&](const QPointF&, const QPointF& to) { add(toDevice.map(to)); },
      [&](const std::array<QPointF, 4>& user) {
        TCubic cubic{user, {}};
        for (int i = 0; i < 4; ++i) cubic.Device[size_t(i)] = toDevice.map(user[size_t(i)]);
        SplitCubic(cubic, box, budget, [&](const TCubic& piece, TPiece) { add(piece.Device[3]); });
      },
      [&] {
        for (int side = 0; side < 4 && figure.size() >= 3; ++side)
          figure = ClipToSide(figure, box, side);
        if (figure.size() < 3) return;
        clipped.addPolygon(back.map(figure));
        clipped.closeSubpath();
      });
  return clipped;
}

void FillWithinDevice(QPainter& painter, const QPainterPath& path, const QBrush& brush) {
  const QTransform toDevice = painter.combinedTransform();
  const QRectF box = PaintedBox(painter).adjusted(-1, -1, 1, 1);
  if (toDevice.isAffine() && ReachesFar(path, toDevice, box)) {
    const QPainterPath clipped = ClipToBox(path, toDevice, box);
    if (clipped.isEmpty()) return;
    if (brush.style() != Qt::SolidPattern || !FillCrossingPath(painter, clipped, brush.color()))
      painter.fillPath(clipped, brush);
    return;
  }
  if (brush.style() == Qt::SolidPattern && FillCrossingPath(painter, path, brush.color())) return;
  painter.fillPath(path, brush);
}

void FillRectWithinDevice(QPainter& painter, const QRectF& rect, const QBrush& brush) {
  QPainterPath path;
  path.addRect(rect);
  if (!ReachesFar(path, painter.combinedTransform(), PaintedBox(painter)))
    return painter.fillRect(rect, brush);
  FillWithinDevice(painter, path, brush);
}

bool CutSegmentToBox(QPointF& from, QPointF& to, double period, double reach,
                     const QTransform& toDevice, const QRectF& box) {
  bool invertible = false;
  const QTransform back = toDevice.inverted(&invertible);
  if (!invertible || !toDevice.isAffine() || !Finite(from) || !Finite(to) || !std::isfinite(reach))
    return false;
  // The grown box in user space: the bounds of its image, a little larger
  // where the transform turns, which only keeps a little more of the line.
  const QRectF near = back.mapRect(box.adjusted(-reach, -reach, reach, reach));
  const QPointF start = from;
  const QPointF d = to - from;
  // Each side in turn moves the end beyond it onto it; a segment along one
  // axis keeps its other coordinate as it was.
  auto cut = [&](bool vertical, double line, bool keepBelow) {
    auto beyond = [&](const QPointF& p) {
      const double v = vertical ? p.x() : p.y();
      return keepBelow ? v > line : v < line;
    };
    const bool fromOut = beyond(from), toOut = beyond(to);
    if (fromOut && toOut) return false;
    if (!fromOut && !toOut) return true;
    // From the end that stays, whose offset carries the smaller error.
    const QPointF& in = fromOut ? to : from;
    QPointF met;
    if (vertical)
      met = QPointF(line, d.y() == 0 ? in.y() : in.y() + (line - in.x()) * (d.y() / d.x()));
    else
      met = QPointF(d.x() == 0 ? in.x() : in.x() + (line - in.y()) * (d.x() / d.y()), line);
    (fromOut ? from : to) = met;
    return true;
  };
  if (!cut(true, near.left(), false) || !cut(true, near.right(), true) ||
      !cut(false, near.top(), false) || !cut(false, near.bottom(), true))
    return false;
  const double length = std::hypot(d.x(), d.y());
  if (period > 0 && std::isfinite(period) && length > 0 && from != start) {
    const QPointF moved = from - start;
    const double along = std::hypot(moved.x(), moved.y());
    from -= d / length * std::fmod(along, period);
  }
  return true;
}

QPainterPath OutlineWithinBox(const QPainterPath& outline, const QRectF& box) {
  if (!ReachesFar(outline, QTransform(), box)) return outline;
  return ClipToBox(outline, QTransform(), box);
}

}  // namespace lumora
