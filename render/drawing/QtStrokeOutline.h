// Wide strokes of long paths, and strokes of paths reaching far. Qt strokes
// a wide pen by filling the outline its stroker makes under the nonzero
// rule; where the path crosses itself, that outline crosses each row as
// often, and Qt's fill costs the square of the crossings in a row. Here the
// same outline goes to FillCrossingPath, whose cost is the cells the edges
// cross.
#pragma once

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include "render/drawing/PathDasher.h"

namespace lumora {

// Strokes the path (in the painter's user space) with the pen and returns
// true, or returns false having drawn nothing when Qt's own stroke serves as
// well: a short path, a pen Qt draws as a hairline, a pen without a solid
// colour, or a painter without smoothing, unless the path reaches far off
// the device or the pen has dashes. A path reaching far, or any with
// dashes, is first cut to the dashes that can show on the device; the
// dashes walked, and those of a thin capped pen left to Qt, are taken from
// the paint's budget. A pattern whose period
// is at most kFinestDashPeriod device pixels, and what the budget has no
// room for, is drawn as the undashed stroke at the pattern's duty cycle.
bool StrokeByOutline(QPainter& painter, const QPainterPath& path, const QPen& pen,
                     TLumoraDashBudget& budget);

}  // namespace lumora
