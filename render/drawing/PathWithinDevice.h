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
// A cosmetic pen's dashes are not applied.
QPainterPath VisibleStrokePieces(const QPainterPath& path, const QPen& pen,
                                 const QTransform& toDevice, const QRectF& box);

// Fills the path with the brush, cut to the painter's device first where it
// reaches far, and by the crossing fill where it serves.
void FillWithinDevice(QPainter& painter, const QPainterPath& path, const QBrush& brush);

}  // namespace lumora
