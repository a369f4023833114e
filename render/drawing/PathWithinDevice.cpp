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
// path further than that out of the box paints nothing there: each segment
// is cut to its parameter range within the box grown by the reach, and the
// dash pattern is walked only along those ranges, the rest advancing its
// phase in one step. The work is the path's elements plus the dashes that
// show.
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
// A curve of at most this span in user space is flattened by Qt whole: the
// pieces are as many as the square root of the span over the tolerance.
constexpr double kQtFlattenedSpan = 1 << 16;

// The device-space control points of a cubic and its user-space ones.
struct TCubic {
  std::array<QPointF, 4> User, Device;
};

bool Finite(const QPointF& p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

// Whether all the points lie beyond one side of the box (NaN lies nowhere).
bool BeyondOneSide(const std::array<QPointF, 4>& points, const QRectF& box) {
  auto all = [&](auto test) { return std::all_of(points.begin(), points.end(), test); };
  return all([&](const QPointF& p) { return p.x() < box.left(); }) ||
         all([&](const QPointF& p) { return p.x() > box.right(); }) ||
         all([&](const QPointF& p) { return p.y() < box.top(); }) ||
         all([&](const QPointF& p) { return p.y() > box.bottom(); });
}

double DistanceToChord(const QPointF& p, const QPointF& a, const QPointF& b) {
  const QPointF d = b - a;
  const double length = std::hypot(d.x(), d.y());
  const QPointF off = p - a;
  if (!(length > 0)) return std::hypot(off.x(), off.y());
  return std::abs(d.x() * off.y() - d.y() * off.x()) / length;
}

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

// The larger side of the points' bounding box.
double HullSpan(const std::array<QPointF, 4>& p) {
  const auto [left, right] = std::minmax({p[0].x(), p[1].x(), p[2].x(), p[3].x()});
  const auto [top, bottom] = std::minmax({p[0].y(), p[1].y(), p[2].y(), p[3].y()});
  return std::max(right - left, bottom - top);  // NaN where a point is not finite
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

// The parameters [t0, t1] of the segment a + t (b - a) within the box, or
// false where none is.
bool ClipRange(const QPointF& a, const QPointF& b, const QRectF& box, double& t0, double& t1) {
  t0 = 0;
  t1 = 1;
  if (!Finite(a) || !Finite(b)) return false;
  const double dx = b.x() - a.x(), dy = b.y() - a.y();
  auto edge = [&](double p, double q) {  // keeps the part where p t <= q
    if (p == 0) return q >= 0;
    const double t = q / p;
    if (p < 0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
    return true;
  };
  return edge(-dx, a.x() - box.left()) && edge(dx, box.right() - a.x()) &&
         edge(-dy, a.y() - box.top()) && edge(dy, box.bottom() - a.y()) && t0 <= t1;
}

// The length of a cubic in user space by five-point Gauss-Legendre
// quadrature of its speed: close enough for a dash phase past the box.
double CubicLength(const std::array<QPointF, 4>& p) {
  static constexpr double kNodes[] = {0, -0.5384693101056831, 0.5384693101056831,
                                      -0.9061798459386640, 0.9061798459386640};
  static constexpr double kWeights[] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665,
                                        0.2369268850561891, 0.2369268850561891};
  double length = 0;
  for (int i = 0; i < 5; ++i) {
    const double t = (kNodes[i] + 1) / 2, u = 1 - t;
    const QPointF speed =
        3 * (u * u * (p[1] - p[0]) + 2 * u * t * (p[2] - p[1]) + t * t * (p[3] - p[2]));
    length += kWeights[i] * std::hypot(speed.x(), speed.y());
  }
  return length / 2;
}

// Walks a dash pattern along the parts of one path that show, collecting the
// dashes as figures of points in user space.
class TDasher {
 public:
  // `dashes` alternate dash and gap lengths in user space (empty: solid).
  TDasher(std::vector<double> dashes, double offset) : Dashes(std::move(dashes)) {
    double sum = 0;
    for (double dash : Dashes) {
      Starts.push_back(sum);
      sum += dash;
    }
    Period = sum;
    Offset = std::isfinite(offset) && Period > 0 ? std::fmod(offset, Period) : 0;
    if (Offset < 0) Offset += Period;
  }

  void StartFigure() {
    Figures.clear();
    Open = false;
    FromStart = true;
    Broken = false;
    if (Solid()) return;
    Place(Offset);
  }

  // A straight segment from a to b in user space, of which the parameters
  // [t0, t1] show; t0 > t1 when none does.
  void Segment(const QPointF& a, const QPointF& b, double t0, double t1) {
    const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
    if (!(length > 0)) return;
    if (t0 > t1) return Skip(length);
    if (t0 > 0) Skip(t0 * length);
    const QPointF step = (b - a) / length;
    double at = t0 * length;
    const double end = t1 * length;
    if (Solid()) {
      Emit(a + step * at, a + step * end);
    } else {
      while (at < end) {
        if (Solid()) {
          Emit(a + step * at, a + step * end);
          break;
        }
        // A dash too short to move `at` still ends, so the walk goes on.
        const double dashEnd = at + Left, next = std::min(end, dashEnd);
        if (On && next > at) Emit(a + step * at, a + step * next);
        if (next == dashEnd)
          NextDash();
        else
          Left = dashEnd - next;
        at = next;
      }
    }
    if (t1 < 1) Skip((1 - t1) * length);
  }

  // A part of the path out of the box, `length` long.
  void Skip(double length) {
    Break();
    if (Solid() || !(length > 0)) return;
    const double into = Starts[Index] + (Dashes[Index] - Left);
    Place(std::fmod(into + length, Period));
  }

  // Ends the figure, adding its pieces to `out`; a closed figure drawn
  // whole closes, and its last piece joins its first where both reach its
  // start.
  void EndFigure(bool closed, QPainterPath& out) {
    if (Figures.empty()) return;
    if (closed && Solid() && !Broken && Figures.size() == 1) {
      AddFigure(Figures[0], out);
      out.closeSubpath();
      return;
    }
    if (closed && Solid() && Open && FirstFromStart && Figures.size() > 1) {
      Figures.back().insert(Figures.back().end(), Figures[0].begin() + 1, Figures[0].end());
      Figures.erase(Figures.begin());
    }
    for (const auto& figure : Figures) AddFigure(figure, out);
  }

 private:
  bool Solid() const { return Dashes.empty() || Budget <= 0; }

  void AddFigure(const std::vector<QPointF>& points, QPainterPath& out) {
    out.moveTo(points[0]);
    for (size_t i = 1; i < points.size(); ++i) out.lineTo(points[i]);
  }

  void Emit(const QPointF& from, const QPointF& to) {
    if (!Open) {
      if (Figures.empty()) FirstFromStart = FromStart;
      Figures.push_back({from});
      Open = true;
    }
    Figures.back().push_back(to);
    FromStart = false;
  }

  void Break() {
    if (Open) Broken = true;
    Open = false;
    FromStart = false;
  }

  // Puts the walk at `into` the pattern, 0 <= into < Period.
  void Place(double into) {
    if (!(into >= 0 && into < Period)) into = 0;
    Index = size_t(std::upper_bound(Starts.begin(), Starts.end(), into) - Starts.begin()) - 1;
    Left = Dashes[Index] - (into - Starts[Index]);
    On = Index % 2 == 0;
  }

  void NextDash() {
    Index = (Index + 1) % Dashes.size();
    Left = Dashes[Index];
    On = Index % 2 == 0;
    if (!On) Break();
    // Past the budget the rest of the path is drawn solid.
    if (--Budget <= 0) On = true;
  }

  std::vector<double> Dashes, Starts;
  double Period = 0, Offset = 0, Left = 0;
  size_t Index = 0;
  bool On = true, Open = false, FromStart = true, FirstFromStart = false, Broken = false;
  int64_t Budget = kMaxVisibleDashes;
  std::vector<std::vector<QPointF>> Figures;
};

}  // namespace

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

QPainterPath VisibleStrokePieces(const QPainterPath& path, const QPen& pen,
                                 const QTransform& toDevice, const QRectF& box) {
  const double width = pen.widthF() > 0 ? pen.widthF() : 1;
  std::vector<double> dashes;
  if (pen.style() != Qt::SolidLine && !pen.isCosmetic()) {
    for (qreal dash : pen.dashPattern()) dashes.push_back(std::max(0.0, double(dash)) * width);
    if (dashes.size() % 2 == 1) dashes.insert(dashes.end(), dashes.begin(), dashes.end());
    double total = 0;
    for (double dash : dashes) total += dash;
    if (!(total > 0) || !std::isfinite(total)) dashes.clear();
  }
  // How far from the path the pen paints, in device pixels: half its width,
  // a miter's length, a square cap's corner; and a pixel of smoothing.
  const bool mitred = pen.joinStyle() == Qt::MiterJoin || pen.joinStyle() == Qt::SvgMiterJoin;
  const double scale = pen.isCosmetic() ? 1 : LargestScale(toDevice);
  const double reach = (pen.isCosmetic() ? std::max(1.0, pen.widthF()) : width) * scale *
                           (mitred ? std::max(1.0, pen.miterLimit()) : 1.0) +
                       2;
  QPainterPath pieces;
  if (!std::isfinite(reach)) return pieces;
  const QRectF grown = box.adjusted(-reach, -reach, reach, reach);
  TDasher dasher(std::move(dashes), pen.dashOffset() * width);
  int budget = kMaxCurvePiecesPerPath;
  bool closed = false;
  auto line = [&](const QPointF& from, const QPointF& to) {
    double t0 = 0, t1 = 0;
    if (!ClipRange(toDevice.map(from), toDevice.map(to), grown, t0, t1)) t0 = 1, t1 = 0;
    dasher.Segment(from, to, t0, t1);
  };
  WalkFigures(
      path, false,
      [&](int first, int last) {
        closed =
            last - first > 1 && QPointF(path.elementAt(first)) == QPointF(path.elementAt(last - 1));
        dasher.StartFigure();
      },
      line,
      [&](const std::array<QPointF, 4>& user) {
        TCubic cubic{user, {}};
        for (int i = 0; i < 4; ++i) cubic.Device[size_t(i)] = toDevice.map(user[size_t(i)]);
        if (HullSpan(user) <= kQtFlattenedSpan) {
          // Qt's stroker flattens a curve in user space to its own tolerance
          // before it dashes, as toSubpathPolygons does: the dashes stay
          // where its stroke puts them.
          QPainterPath curve(user[0]);
          curve.cubicTo(user[1], user[2], user[3]);
          const QList<QPolygonF> polygons = curve.toSubpathPolygons();
          if (polygons.isEmpty()) return;
          const QPolygonF& points = polygons[0];
          for (qsizetype i = 1; i < points.size(); ++i) line(points[i - 1], points[i]);
          return;
        }
        SplitCubic(cubic, grown, budget, [&](const TCubic& piece, TPiece kind) {
          if (kind == TPiece::Beyond)
            dasher.Skip(CubicLength(piece.User));
          else
            line(piece.User[0], piece.User[3]);
        });
      },
      [&] { dasher.EndFigure(closed, pieces); });
  return pieces;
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
