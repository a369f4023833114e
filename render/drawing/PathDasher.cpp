// Dashing a path by its true length, within the part of it that can show.
//
// Lengths. A straight segment's length is exact. A cubic is no shorter than
// its chord and no longer than its control polygon (halving a cubic by de
// Casteljau never lengthens the polygon, and the polygons close on the
// curve), so a cubic halved until the two differ by at most e has a length
// within e/2 of their mean. Each piece is halved until that difference is at
// most its share of the tolerance, the share being its polygon's part of the
// whole path's polygon length: the lengths summed along the whole path are
// then within kDashPlacement/2 device pixels of the truth, however far it
// runs off the device. Where coordinates of size M make doubles coarser than
// a share, a piece stops at 2^-44 M; and the halvings of a path are bounded
// in depth and count (Limits.h), past which a piece takes the mean as it is.
//
// Within a flattened piece of curve drawn as its chord, a dash end goes to
// the same fraction of the chord as of the piece's length. The curve
// projects onto the chord no faster than it runs along itself from either
// end, so that point lies within (length - chord) of the true one along the
// chord: drawn pieces are halved until that is at most kDashPlacement/2.
//
// Closed gaps. A gap the caps close (CapsCloseGap) and that lies inside one
// straight piece is drawn through, so a run of dashes and such gaps is one
// figure: on a straight piece the caps cover the gap but for a strip the
// picture cannot show. A gap holding a joint between pieces (a corner, a
// point of a flattened curve, a figure's ends) is left open, as every
// renderer leaves it: its caps do not make the joint's miter. So a pattern
// whose every gap closes costs a figure per joint at most, the solid
// stroke's cost, and only gaps that show are walked one by one.
//
// The budget. Dashes and gaps walked and figures drawn are taken from the
// paint's TLumoraDashBudget; once it is spent, the rest of the path goes to
// the pieces drawn at the pattern's duty cycle, unmeasured. A figure's cost
// is taken as it opens and the walk looks at the budget before each step,
// so a path overdraws it by a figure at most. An undashed path costs it
// nothing: its work grows with the path, not with a pattern.
#include "render/drawing/PathDasher.h"

#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "render/drawing/PathWithinDevice.h"
#include "render/foundation/Limits.h"

namespace lumora {

namespace {

using TCubicPoints = std::array<QPointF, 4>;

// Curves on the device are flattened to this many device pixels.
constexpr double kFlatness = 0.05;
// The widest strip a closed gap may leave uncovered, in device pixels: a
// strip this wide covers at most sqrt(2) times as much of a pixel, under
// 1/256.
constexpr double kClosedGapStrip = 1.0 / 362;
// A length share finer than this fraction of a piece's coordinates is below
// what doubles resolve.
constexpr double kRoundingFraction = 0x1p-44;

bool Finite(const QPointF& p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

double Length(const QPointF& d) { return PlaneLength(d.x(), d.y()); }

double Chord(const TCubicPoints& p) { return Length(p[3] - p[0]); }

double Polygon(const TCubicPoints& p) {
  return Length(p[1] - p[0]) + Length(p[2] - p[1]) + Length(p[3] - p[2]);
}

double Magnitude(const TCubicPoints& p) {
  double most = 0;
  for (const QPointF& q : p) most = std::max({most, std::abs(q.x()), std::abs(q.y())});
  return most;
}

TCubicPoints Half(const TCubicPoints& p, bool second) {
  const QPointF ab = (p[0] + p[1]) / 2, bc = (p[1] + p[2]) / 2, cd = (p[2] + p[3]) / 2;
  const QPointF abc = (ab + bc) / 2, bcd = (bc + cd) / 2, mid = (abc + bcd) / 2;
  if (second) return {mid, bcd, cd, p[3]};
  return {p[0], ab, abc, mid};
}

bool Flat(const TCubicPoints& d) {
  return DistanceToChord(d[1], d[0], d[3]) <= kFlatness &&
         DistanceToChord(d[2], d[0], d[3]) <= kFlatness;
}

// The part of the segment a + t (b - a) within the box: its parameters
// [t0, t1], and its ends `in` and `out`, or false where none is. An end
// cut by a side is worked out on that side's line from the segment's end
// nearer to it, so a segment reaching far keeps the box's precision there,
// where a + t0 (b - a) would carry the far end's rounding.
bool ClipRange(const QPointF& a, const QPointF& b, const QRectF& box, double& t0, double& t1,
               QPointF& in, QPointF& out) {
  t0 = 0;
  t1 = 1;
  in = a;
  out = b;
  if (!Finite(a) || !Finite(b)) return false;
  const double dx = b.x() - a.x(), dy = b.y() - a.y();
  // The point of the segment on the line x = line (or y = line).
  auto on = [&](bool vertical, double line) {
    const double ax = vertical ? a.x() : a.y(), bx = vertical ? b.x() : b.y();
    const double ay = vertical ? a.y() : a.x(), by = vertical ? b.y() : b.x();
    const double across = vertical ? dy / dx : dx / dy;
    const double y = std::abs(line - ax) <= std::abs(line - bx) ? ay + (line - ax) * across
                                                                : by + (line - bx) * across;
    return vertical ? QPointF(line, y) : QPointF(y, line);
  };
  // Keeps the part where p t <= q; the side's line is x or y = line.
  auto edge = [&](double p, double q, bool vertical, double line) {
    if (p == 0) return q >= 0;
    const double t = q / p;
    if (p < 0) {
      if (t > t1) return false;
      if (t > t0) t0 = t, in = on(vertical, line);
    } else {
      if (t < t0) return false;
      if (t < t1) t1 = t, out = on(vertical, line);
    }
    return true;
  };
  return edge(-dx, a.x() - box.left(), true, box.left()) &&
         edge(dx, box.right() - a.x(), true, box.right()) &&
         edge(-dy, a.y() - box.top(), false, box.top()) &&
         edge(dy, box.bottom() - a.y(), false, box.bottom()) && t0 <= t1;
}

// The length of the path's straight segments and control polygons: no less
// than its length.
double PolygonLength(const QPainterPath& path) {
  double length = 0;
  for (int i = 1; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    if (!e.isMoveTo()) length += Length(QPointF(e) - QPointF(path.elementAt(i - 1)));
  }
  return length;
}

// Cubic lengths to a share of a tolerance spread over a path, with the
// halvings of the path bounded in number.
class TCurveMeasure {
 public:
  TCurveMeasure(double tolerance, double pathPolygon)
      : Rate(std::isfinite(pathPolygon) && pathPolygon > 0 ? tolerance / pathPolygon : 0) {}

  // Whether the piece's length is known closely enough from its chord and
  // polygon lengths.
  bool Close(const TCubicPoints& p, double chord, double polygon) const {
    return polygon - chord <= std::max(Rate * polygon, kRoundingFraction * Magnitude(p));
  }

  // The piece's length; `depth` is how often it was halved already.
  double Measure(const TCubicPoints& whole, int depth) {
    double total = 0;
    Stack.clear();
    Stack.push_back({whole, depth});
    while (!Stack.empty()) {
      const auto [piece, level] = Stack.back();
      Stack.pop_back();
      const double chord = Chord(piece), polygon = Polygon(piece);
      if (!std::isfinite(polygon) || Close(piece, chord, polygon) || level >= kMaxCurveSplitDepth ||
          !Spend()) {
        total += (chord + polygon) / 2;
        continue;
      }
      Stack.push_back({Half(piece, true), level + 1});
      Stack.push_back({Half(piece, false), level + 1});
    }
    return total;
  }

  // Takes one halving from the path's allowance; false when none is left.
  bool Spend() { return Budget-- > 0; }

 private:
  struct TPart {
    TCubicPoints Curve;
    int Depth;
  };
  double Rate;
  int64_t Budget = kMaxCurvePiecesPerPath;
  std::vector<TPart> Stack;
};

// Walks a dash pattern along the pieces of one path that show, collecting
// the dashes as figures of points in user space.
class TDasher {
 public:
  // `dashes` alternate dash and gap lengths in user space (empty: solid);
  // `closes` says whether the caps close a gap of a length; a figure costs
  // `figureCost` steps of the budget.
  // `cornerCaps` is how far a cap reaches past its dash where the pen's
  // caps and joins need the ones near a corner drawn (0: they do not).
  template <typename Closes>
  TDasher(std::vector<double> dashes, double offset, Closes closes, double figureCost,
          double cornerCaps, TLumoraDashBudget& budget)
      : Dashes(std::move(dashes)), FigureCost(figureCost), CornerCaps(cornerCaps), Budget(budget) {
    double sum = 0;
    for (double dash : Dashes) {
      Starts.push_back(sum);
      sum += dash;
    }
    Period = sum;
    Offset = std::isfinite(offset) && Period > 0 ? std::fmod(offset, Period) : 0;
    if (Offset < 0) Offset += Period;
    const size_t n = Dashes.size();
    Open.assign(n, false);
    for (size_t i = 1; i < n; i += 2) Open[i] = !closes(Dashes[i]);
    // From each entry, how far it is to the start of the next gap left open
    // and which that is, walking back round the pattern from one of them.
    Ahead.assign(n, std::numeric_limits<double>::infinity());
    AheadIndex.assign(n, 0);
    const auto open = std::find(Open.begin(), Open.end(), true);
    if (open == Open.end()) return;
    const size_t first = size_t(open - Open.begin());
    for (size_t step = 0; step < n; ++step) {
      const size_t i = (first + n - step) % n, next = (i + 1) % n;
      if (Open[i]) {
        Ahead[i] = 0;
        AheadIndex[i] = i;
      } else {
        Ahead[i] = Dashes[i] + Ahead[next];
        AheadIndex[i] = AheadIndex[next];
      }
    }
  }

  // Whether lengths along the path no longer matter: it has no dashes, or
  // the budget is spent and the rest goes undashed.
  bool Solid() const { return Dashes.empty() || Budget.Spent(); }

  void StartFigure() {
    Figures.clear();
    PreviousLength = 0;
    RestOpen = false;
    Drawing = false;
    FromStart = true;
    Broken = false;
    if (!Solid()) Place(Offset);
  }

  // A piece of the path that shows, drawn as the chord from a to b in user
  // space, `length` long along the path.
  void Piece(const QPointF& a, const QPointF& b, double length) {
    if (!(length > 0)) return;
    if (!std::isfinite(length)) return Skip(length);
    const QPointF step = (b - a) / length;
    auto point = [&](double at) { return at >= length ? b : a + step * at; };
    if (!Solid() && Index % 2 == 0 && CornerCaps > 0 && PreviousLength > 0)
      AddCornerCaps(a, step, length);
    PreviousEnd = b;
    PreviousStep = step;
    PreviousLength = length;
    double at = 0;
    bool first = true;
    while (at < length) {
      if (Dashes.empty()) {
        Emit(point(at), b);
        return;
      }
      if (Budget.Spent()) {
        Break();
        EmitRest(point(at), b);
        return;
      }
      if (Index % 2 == 1 && (Open[Index] || first)) {
        // A gap the caps leave open, or one holding the joint before the
        // piece: it shows.
        Budget.Steps -= 1;
        Break();
        const double gapEnd = at + Left;
        if (gapEnd > length) {
          Left = gapEnd - length;
          return;
        }
        at = gapEnd;
        NextEntry();
        first = false;
        continue;
      }
      first = false;
      // On a dash: drawn through the closed gaps to the next open one.
      const double toOpen = Left + Ahead[(Index + 1) % Dashes.size()];
      if (at + toOpen < length) {
        Budget.Steps -= 1;
        if (toOpen > 0) Emit(point(at), point(at + toOpen));
        at += toOpen;
        Index = AheadIndex[(Index + 1) % Dashes.size()];
        Left = Dashes[Index];
        continue;
      }
      // No open gap starts in the rest of the piece. Where its end lies in a
      // gap, that gap holds the joint after it and shows from its start.
      Place(std::fmod(Into() + (length - at), Period));
      double stop = length;
      if (Index % 2 == 1) stop = std::max(at, length - (Dashes[Index] - Left));
      if (stop > at) Emit(point(at), point(stop));
      if (stop < length) Break();
      at = length;
    }
  }

  // A part of the path that does not show, `length` long.
  void Skip(double length) {
    Break();
    PreviousLength = 0;
    RestOpen = false;
    if (Solid() || !(length > 0)) return;
    Place(std::fmod(Into() + length, Period));
  }

  // Ends the figure, adding its pieces to `out`. A closed figure drawn
  // whole closes; otherwise its last piece joins its first where both reach
  // its start, as the dash across the start would.
  void EndFigure(bool closed, QPainterPath& out) {
    if (Figures.empty()) return;
    if (closed && !Broken && Figures.size() == 1 && FirstFromStart && Drawing) {
      AddFigure(Figures[0], out);
      out.closeSubpath();
      return;
    }
    if (closed && Drawing && FirstFromStart && Figures.size() > 1) {
      Figures.back().insert(Figures.back().end(), Figures[0].begin() + 1, Figures[0].end());
      Figures.erase(Figures.begin());
    }
    for (const auto& figure : Figures) AddFigure(figure, out);
  }

 private:
  // A corner the walk passes on a dash, where the dashes either side end
  // in closed gaps. Caps of dashes ending near the corner reach past it on
  // its outer side, where the join does not; the nearest on each side
  // covers all the farther ones do there (each point past the corner lies
  // no further from it), so those two are drawn, each as a sliver of its
  // dash ending in its cap.
  void AddCornerCaps(const QPointF& a, const QPointF& step, double length) {
    const size_t n = Dashes.size();
    const size_t before = (Index + n - 1) % n, after = (Index + 1) % n;
    const double sliver = CornerCaps * 1e-3;
    const double back = (Dashes[Index] - Left) + Dashes[before];
    const double lengthBefore = std::min(sliver, Dashes[(before + n - 1) % n]);
    if (!Open[before] && back < CornerCaps && back + lengthBefore <= PreviousLength)
      AddSliver(PreviousEnd - PreviousStep * (back + lengthBefore),
                PreviousEnd - PreviousStep * back);
    const double ahead = Left + Dashes[after];
    const double lengthAfter = std::min(sliver, Dashes[(after + 1) % n]);
    if (!Open[after] && ahead < CornerCaps && ahead + lengthAfter <= length)
      AddSliver(a + step * (ahead + lengthAfter), a + step * ahead);
  }

  // A piece apart from the figure's run, drawn from `from` to the cap at `to`.
  void AddSliver(const QPointF& from, const QPointF& to) {
    if (from == to) return;
    Budget.Steps -= FigureCost;
    Slivers.push_back({from, to});
  }

  void AddFigure(const std::vector<QPointF>& points, QPainterPath& out) {
    out.moveTo(points[0]);
    for (size_t i = 1; i < points.size(); ++i) out.lineTo(points[i]);
  }

  void Emit(const QPointF& from, const QPointF& to) {
    if (!Drawing) {
      if (Figures.empty()) FirstFromStart = FromStart;
      Figures.push_back({from});
      Drawing = true;
      if (!Dashes.empty()) Budget.Steps -= FigureCost;
    }
    Figures.back().push_back(to);
    FromStart = false;
  }

  // A piece past the budget, joined to the one before where it goes on
  // from it.
  void EmitRest(const QPointF& from, const QPointF& to) {
    if (!RestOpen || Rest.currentPosition() != from) Rest.moveTo(from);
    Rest.lineTo(to);
    RestOpen = true;
  }

  void Break() {
    if (Drawing) Broken = true;
    Drawing = false;
    FromStart = false;
  }

  // How far into the pattern the walk is.
  double Into() const { return Starts[Index] + (Dashes[Index] - Left); }

  // Puts the walk at `into` the pattern, 0 <= into < Period.
  void Place(double into) {
    if (!(into >= 0 && into < Period)) into = 0;
    Index = size_t(std::upper_bound(Starts.begin(), Starts.end(), into) - Starts.begin()) - 1;
    Left = Dashes[Index] - (into - Starts[Index]);
  }

  void NextEntry() {
    Index = (Index + 1) % Dashes.size();
    Left = Dashes[Index];
  }

  std::vector<double> Dashes, Starts, Ahead;
  std::vector<size_t> AheadIndex;
  std::vector<bool> Open;
  double Period = 0, Offset = 0, Left = 0, FigureCost = 0;
  size_t Index = 0;
  bool Drawing = false, FromStart = true, FirstFromStart = false, Broken = false;
  std::vector<std::vector<QPointF>> Figures;
  double CornerCaps = 0;
  TLumoraDashBudget& Budget;
  bool RestOpen = false;
  QPointF PreviousEnd, PreviousStep;
  double PreviousLength = 0;

 public:
  // The corners' caps, added to the pieces once the path is walked.
  std::vector<std::array<QPointF, 2>> Slivers;
  // The pieces walked once the budget was spent.
  QPainterPath Rest;
};

}  // namespace

bool CapsCloseGap(Qt::PenCapStyle cap, double gap, double halfWidth, double scale) {
  if (!(gap >= 0) || !(halfWidth >= 0)) return false;
  double strip = gap;
  if (cap == Qt::SquareCap) {
    strip = std::max(0.0, gap - 2 * halfWidth);
  } else if (cap == Qt::RoundCap && gap <= 2 * halfWidth) {
    // The sagitta r - sqrt(r^2 - g^2/4), written without the cancellation.
    const double quarter = gap * gap / 4;
    const double sagitta = quarter / (halfWidth + std::sqrt(halfWidth * halfWidth - quarter));
    strip = std::min(gap, sagitta);
  }
  return strip * scale <= kClosedGapStrip;
}

namespace {

// The length of a gap of `gap` the caps of a pen of half width r cover, as
// the length of undashed stroke with the same area. Square caps reach r
// each way. Round caps cover, at each height y across the stroke, up to
// sqrt(r^2 - y^2) each way: the area is the integral of
// min(gap, 2 sqrt(r^2 - y^2)) over -r..r, which is h gap + r^2 (pi - 2
// asin(h / r)) with h = sqrt(r^2 - gap^2 / 4) the height where the two
// meet, and pi r^2 (both half discs whole) for a gap of 2 r or more.
double CapsCover(Qt::PenCapStyle cap, double gap, double r) {
  if (cap == Qt::SquareCap) return std::min(gap, 2 * r);
  if (cap != Qt::RoundCap) return 0;
  if (gap >= 2 * r) return std::numbers::pi * r / 2;
  const double h = std::sqrt(r * r - gap * gap / 4);
  return (h * gap + r * r * (std::numbers::pi - 2 * std::asin(std::min(1.0, h / r)))) / (2 * r);
}

// The pen's pattern in widths, an odd one repeated to pair every dash with
// a gap; empty for none or one without a positive, finite period.
std::vector<double> PatternInWidths(const QPen& pen) {
  std::vector<double> pattern;
  if (pen.style() == Qt::SolidLine || pen.style() == Qt::NoPen || pen.isCosmetic()) return pattern;
  for (qreal dash : pen.dashPattern()) pattern.push_back(std::max(0.0, double(dash)));
  if (pattern.size() % 2 == 1) pattern.insert(pattern.end(), pattern.begin(), pattern.end());
  double period = 0;
  for (double dash : pattern) period += dash;
  if (!(period > 0) || !std::isfinite(period)) pattern.clear();
  return pattern;
}

}  // namespace

double DashDutyCycle(const QPen& pen) {
  const std::vector<double> pattern = PatternInWidths(pen);
  if (pattern.empty()) return 1;
  double period = 0, covered = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    period += pattern[i];
    covered += i % 2 == 0 ? pattern[i] : CapsCover(pen.capStyle(), pattern[i], 0.5);
  }
  return std::min(1.0, covered / period);
}

bool DashesBelowPixel(const QPen& pen, double scale) {
  const std::vector<double> pattern = PatternInWidths(pen);
  if (pattern.empty()) return false;
  double period = 0;
  for (double dash : pattern) period += dash;
  // An odd pattern repeats after its own length, half the pairs'.
  if (pen.dashPattern().size() % 2 == 1) period /= 2;
  const double width = pen.widthF() > 0 ? pen.widthF() : 1;
  return period * width * scale <= kFinestDashPeriod;
}

double DashFigureSteps(double deviceWidth) {
  if (!(deviceWidth > 1)) return kDashFigureSteps;
  return kWideDashFigureSteps + std::min(deviceWidth, kMaxDashStepsPerPaint);
}

bool TakeDashes(TLumoraDashBudget& budget, const QPainterPath& path, const QPen& pen,
                double scale) {
  const std::vector<double> pattern = PatternInWidths(pen);
  if (pattern.empty()) return true;
  double period = 0;
  for (double dash : pattern) period += dash;
  const double width = pen.widthF() > 0 ? pen.widthF() : 1;
  const double periods = std::ceil(PolygonLength(path) / (period * width));
  const double pairs = periods * double(pattern.size() / 2);
  const double steps = pairs * (2 + DashFigureSteps(width * scale));
  if (budget.Spent() || !(steps <= budget.Steps)) return false;
  budget.Steps -= steps;
  return true;
}

QPainterPath VisibleStrokePieces(const QPainterPath& path, const QPen& pen,
                                 const QTransform& toDevice, const QRectF& box,
                                 TLumoraDashBudget& budget, QPainterPath& rest) {
  const double width = pen.widthF() > 0 ? pen.widthF() : 1;
  std::vector<double> dashes;
  if (pen.style() != Qt::SolidLine && !pen.isCosmetic()) {
    for (qreal dash : pen.dashPattern()) dashes.push_back(std::max(0.0, double(dash)) * width);
    if (dashes.size() % 2 == 1) dashes.insert(dashes.end(), dashes.begin(), dashes.end());
    double total = 0;
    for (double dash : dashes) total += dash;
    if (!(total > 0) || !std::isfinite(total)) dashes.clear();
  }
  const bool dashed = !dashes.empty();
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
  const Qt::PenCapStyle cap = pen.capStyle();
  // A round join covers what round caps near it do; flat caps reach
  // nowhere.
  const bool cornerCaps =
      cap == Qt::SquareCap || (cap == Qt::RoundCap && pen.joinStyle() != Qt::RoundJoin);
  TDasher dasher(
      std::move(dashes), pen.dashOffset() * width,
      [&](double gap) { return CapsCloseGap(cap, gap, width / 2, scale); },
      DashFigureSteps(pen.isCosmetic() ? pen.widthF() : width * scale), cornerCaps ? width : 0,
      budget);
  // Half the placement goes to the lengths summed, half to the points within
  // the drawn pieces of curve; both in user space.
  const double tolerance = scale > 0 ? kDashPlacement / 2 / scale : HUGE_VAL;
  TCurveMeasure measure(tolerance, dashed ? PolygonLength(path) : 0);
  bool invertible = false;
  const QTransform toUser = toDevice.inverted(&invertible);
  auto line = [&](const QPointF& from, const QPointF& to, double length) {
    double t0 = 0, t1 = 0;
    QPointF in, out;
    if (!ClipRange(toDevice.map(from), toDevice.map(to), grown, t0, t1, in, out))
      return dasher.Skip(length);
    if (t0 == 0 && t1 == 1) return dasher.Piece(from, to, length);
    // The cut ends come back from the device, where they were worked out
    // to its precision; the piece keeps the length the path gives it per
    // unit of chord.
    const QPointF a = t0 > 0 && invertible ? toUser.map(in) : from + (to - from) * t0;
    const QPointF b = t1 < 1 && invertible ? toUser.map(out) : from + (to - from) * t1;
    const double chord = Length(to - from);
    const double shown = chord > 0 ? Length(b - a) * (length / chord) : 0;
    if (t0 > 0) dasher.Skip(t0 * length);
    dasher.Piece(a, b, shown);
    if (t1 < 1) dasher.Skip((1 - t1) * length);
  };
  struct TPart {
    TCubicPoints User, Device;
    int Depth;
  };
  std::vector<TPart> stack;
  auto curve = [&](const TCubicPoints& user) {
    TCubicPoints device;
    for (size_t i = 0; i < 4; ++i) device[i] = toDevice.map(user[i]);
    stack.assign(1, {user, device, 0});
    while (!stack.empty()) {
      const TPart part = stack.back();
      stack.pop_back();
      if (BeyondOneSide(part.Device, grown)) {
        dasher.Skip(dasher.Solid() ? 0 : measure.Measure(part.User, part.Depth));
        continue;
      }
      const double chord = Chord(part.User), polygon = Polygon(part.User);
      // A piece not finite on the device goes as its chord, which shows nowhere.
      const bool drawn =
          !std::all_of(part.Device.begin(), part.Device.end(), Finite) ||
          (Flat(part.Device) &&
           (dasher.Solid() ||
            polygon - chord <= std::max(tolerance, kRoundingFraction * Magnitude(part.User))));
      if (drawn || part.Depth >= kMaxCurveSplitDepth || !measure.Spend()) {
        double length = chord;
        if (!dasher.Solid())
          length = measure.Close(part.User, chord, polygon)
                       ? (chord + polygon) / 2
                       : measure.Measure(part.User, part.Depth);
        line(part.User[0], part.User[3], length);
        continue;
      }
      // The second half goes first onto the stack so that the first comes off first.
      for (bool second : {true, false})
        stack.push_back({Half(part.User, second), Half(part.Device, second), part.Depth + 1});
    }
  };
  // Each figure runs from a move to the next one; a curve is a cubic's
  // three elements.
  const int count = path.elementCount();
  int i = 0;
  while (i < count) {
    const int first = i;
    int last = i + 1;
    while (last < count && !path.elementAt(last).isMoveTo()) ++last;
    const bool closed =
        last - first > 1 && QPointF(path.elementAt(first)) == QPointF(path.elementAt(last - 1));
    dasher.StartFigure();
    QPointF at = path.elementAt(first);
    for (int k = first + 1; k < last; ++k) {
      const QPainterPath::Element e = path.elementAt(k);
      if (e.isCurveTo() && k + 2 < last) {
        const QPointF c1 = e, c2 = path.elementAt(k + 1), to = path.elementAt(k + 2);
        curve({at, c1, c2, to});
        at = to;
        k += 2;
      } else {
        line(at, e, Length(QPointF(e) - at));
        at = e;
      }
    }
    dasher.EndFigure(closed, pieces);
    i = last;
  }
  for (const auto& [from, to] : dasher.Slivers) {
    pieces.moveTo(from);
    pieces.lineTo(to);
  }
  rest = std::move(dasher.Rest);
  return pieces;
}

}  // namespace lumora
