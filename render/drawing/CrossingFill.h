// Solid fills of paths that cross each row many times. Qt's smoothing scan
// converter keeps each row's cells in a list sorted by column, so a row that
// N edges cross costs N squared, and a path of a few thousand long segments
// (a random star, or the outline of a wide stroke along one) takes seconds.
// This fill has its own scan converter, whose cost is the rows and cells the
// edges cross plus the pixels of the path's box on the device.
//
// Pictures: equal to Qt's fill where no edge passes through a pixel; on the
// anti-aliased edges within 2 levels of it but where many edges cross one
// pixel (Qt rounds each edge's steps through its cells, this fill only each
// cell's area: up to 6 levels apart there) or where a curve under a
// rotation is flattened one subdivision apart. Points are snapped to the
// same 1/64 pixel as Qt's, and curves flattened to its tolerance.
#pragma once

#include <QColor>
#include <QPainter>
#include <QPainterPath>

namespace lumora {

// Fills the path (in the painter's user space, with its fill rule, even-odd
// or nonzero) in one colour and returns true, or returns false having drawn
// nothing when Qt's own fill serves it as well or this fill cannot: a path
// with few crossings per row, a painter without smoothing, on a device Qt
// does not rasterise itself or with a scale of its own, composing other
// than source-over or at an opacity, a perspective transform, or points too
// far off for the fixed-point grid.
bool FillCrossingPath(QPainter& painter, const QPainterPath& path, const QColor& color);

}  // namespace lumora
