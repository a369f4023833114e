// Solid fills of paths that cross each row many times. Qt's smoothing scan
// converter keeps each row's cells in a list sorted by column, so a row that
// N edges cross costs N squared, and a path of a few thousand long segments
// (a random star, or the outline of a wide stroke along one) takes seconds.
// This fill has its own scan converter, whose cost is the rows and cells the
// edges cross plus the pixels of the path's box on the device.
//
// Pictures: each pixel's coverage is read from the integral of the winding
// number over it, exact to under a level where the winding number within
// the pixel takes at most two neighbouring values (every pixel no edge
// passes, most pixels an edge passes). Where edges cross within a pixel,
// it is off the true coverage by up to twice the integral of the winding
// number's distance to the nearest two such values (a crossing of opposite
// edges can read as empty), as in Qt's fill. Measured against a
// supersampled model of the polygon's coverage (tools/support/CoverageModel.h,
// which the tests and crossing_fill_fuzz hold every pixel to within that
// bound): within half a level wherever the bound is 0; on random stars of
// 300 to 1,000 segments one pixel in 100 is 30 to 160 levels off, all in
// pixels where edges cross. Points are snapped to the same 1/64 pixel as
// Qt's, and curves flattened to its tolerance.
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
