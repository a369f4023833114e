// Paths cut down to what can reach the device before a rasterizer sees them,
// so that a fill or a stroke costs its path's size plus the device's area
// however far the path reaches: Qt dashes a whole path before it clips, and
// its fill of points far past the device (1e30 px) takes minutes.
#pragma once

#include <QBrush>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <QTransform>
#include <array>
#include <cmath>

#include "render/drawing/PathDasher.h"

namespace lumora {

// How far a unit of user space reaches on the device at most: the larger
// singular value of the transform's linear part.
double LargestScale(const QTransform& toDevice);

// The box the painter's device covers in the units its combined transform
// maps to, taken large enough for any pixel ratio.
QRectF PaintedBox(const QPainter& painter);

// Whether some point of the path (or its curves' control points) lies more
// than a far margin out of the box under the transform, or is not finite.
bool ReachesFar(const QPainterPath& path, const QTransform& toDevice, const QRectF& box);

// The path cut to the box, in user space again: each figure is flattened
// (curves beyond one side of the box by their chords) and its points moved
// onto the box where they lie out of it, which keeps every winding number
// inside the box. The fill rule is kept. Empty for a transform that cannot
// be undone.
QPainterPath ClipToBox(const QPainterPath& path, const QTransform& toDevice, const QRectF& box);

// The pieces of the path a pen strokes that can show within the box: its
// dashes cut to the box grown by the pen's reach, each an open figure of
// straight segments in user space (a closed figure the box holds whole stays
// closed), to be stroked by the pen made solid with the same caps and joins.
// A cosmetic pen's dashes are not applied. Dashes walked are taken from the
// budget; once it is spent, the pieces of the rest of the path go to `rest`,
// to be stroked solid at the pattern's duty cycle (DashDutyCycle).
QPainterPath VisibleStrokePieces(const QPainterPath& path, const QPen& pen,
                                 const QTransform& toDevice, const QRectF& box,
                                 TLumoraDashBudget& budget, QPainterPath& rest);

// Whether all the points of a curve lie beyond one side of the box (NaN
// lies nowhere): the curve cannot reach into it.
bool BeyondOneSide(const std::array<QPointF, 4>& points, const QRectF& box);

// The length of (x, y): the square root of the sum of squares where they
// neither overflow nor lose bits below the normal doubles, as std::hypot
// otherwise, which pays for that care on every call.
inline double PlaneLength(double x, double y) {
  const double squared = x * x + y * y;
  if (squared > 0x1p-1000 && squared < 0x1p1000) return std::sqrt(squared);
  return std::hypot(x, y);
}

// How far the point lies from the line through a and b (from a, when they
// coincide).
double DistanceToChord(const QPointF& p, const QPointF& a, const QPointF& b);

// Fills the path with the brush, cut to the painter's device first where it
// reaches far, and by the crossing fill where it serves.
void FillWithinDevice(QPainter& painter, const QPainterPath& path, const QBrush& brush);

// Fills the rectangle with the brush: as Qt fills rectangles, or where it
// reaches far, as a path cut to the painter's device.
void FillRectWithinDevice(QPainter& painter, const QRectF& rect, const QBrush& brush);

// The straight segment from `from` to `to` (user space) cut to the part that
// can show within `reach` device pixels of the box, or false when none
// can. Its new start lies a whole number of `period`s along it from the
// old one (any point for 0), so that a dash pattern keeps its phase. The
// new ends are worked out on the cut lines themselves, so a segment along
// one axis keeps its other coordinate exactly at any reach.
bool CutSegmentToBox(QPointF& from, QPointF& to, double period, double reach,
                     const QTransform& toDevice, const QRectF& box);

// A clip's outline, given in the device pixels `box` covers, cut to the box
// where it reaches far. It clips the same within the box; a rectangle stays
// a rectangle. Qt's clip loses outlines whose points lie some 1e9 px off,
// and rounds a rectangle's to int.
QPainterPath OutlineWithinBox(const QPainterPath& outline, const QRectF& box);

}  // namespace lumora
