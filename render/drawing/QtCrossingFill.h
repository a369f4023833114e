// Solid fills of paths that cross each row many times. Qt's smoothing scan
// converter keeps each row's cells in a list sorted by column, so a row that
// N edges cross costs N squared, and a path of a few thousand long segments
// takes seconds. This fill makes the same cells in dense rows, a band of
// rows at a time, so its cost is the rows and cells the edges cross plus
// the pixels of the path's box.
//
// The cells are Qt's own: the same 26.6 points, curves flattened at the same
// tolerance, the same 24.8 steps along each edge, the same coverage from
// each cell's area and cover under either fill rule, and the colour blended
// as Qt blends a solid fill. A cell's sums do not depend on the order its
// parts arrive in, so the picture is the one Qt paints.
#pragma once

#include <QColor>
#include <QPainter>
#include <QPainterPath>

namespace lumora {

// Fills the path (in the painter's user space, with its fill rule) in one
// colour and returns true, or returns false having drawn nothing when Qt's
// own fill serves it as well: a path with few crossings per row, a painter
// without smoothing, a perspective transform, or a path reaching far past
// the device, where the rows and cells walked outside it would not be
// bounded by the device's size.
bool FillCrossingPath(QPainter& painter, const QPainterPath& path, const QColor& color);

}  // namespace lumora
