// The one dasher every dashed stroke goes through (VisibleStrokePieces in
// PathWithinDevice.h). It measures a path by its true length, so a dash lies
// where the pattern puts it however far the path ran before it, and it joins
// the dashes a pattern's caps close into one piece, so a pattern denser than
// the picture can show costs what the solid stroke costs.
#pragma once

#include <Qt>

namespace lumora {

// The most a dash end lies from its true place along the path, in device
// pixels, over the whole path: lengths are summed to half of it and a dash
// end within a flattened piece of curve is placed to the other half.
inline constexpr double kDashPlacement = 1.0 / 64;

// Whether the caps of a pen of half width `halfWidth` close a gap of
// `gap` (both in user space) so nearly that the picture cannot tell: the
// part they leave uncovered lies within a strip at most 1/362 device pixel
// wide (under the transform's largest scale `scale`), which covers at most
// sqrt(2) / 362 < 1/256 of any pixel, less than a level. Square caps reach
// a half width each way and close a gap up to the width whole; round caps
// leave a notch at each edge of the stroke as deep as the sagitta of a
// chord `gap` long in a circle of radius `halfWidth`; flat caps close only
// a gap that thin.
bool CapsCloseGap(Qt::PenCapStyle cap, double gap, double halfWidth, double scale);

}  // namespace lumora
