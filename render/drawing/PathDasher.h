// The one dasher every dashed stroke goes through (VisibleStrokePieces in
// PathWithinDevice.h). It measures a path by its true length, so a dash lies
// where the pattern puts it however far the path ran before it, and it joins
// the dashes a pattern's caps close into one piece, so a pattern denser than
// the picture can show costs what the solid stroke costs.
#pragma once

#include <QPainterPath>
#include <QPen>
#include <Qt>
#include <cstdint>

#include "render/foundation/Limits.h"

namespace lumora {

// The most a dash end lies from its true place along the path, in device
// pixels, over the whole path: lengths are summed to half of it and a dash
// end within a flattened piece of curve is placed to the other half.
inline constexpr double kDashPlacement = 1.0 / 64;

// The longest period of a dash pattern, in device pixels, that is drawn as
// the undashed stroke at the pattern's duty cycle (DashDutyCycle). Along a
// pattern of period p with duty cycle d, the ink in any window departs from
// d times the window's by at most p d (1 - d) <= p / 4; a pixel weighs the
// path by the width of stroke it holds, at most sqrt(2) and varying up and
// down once, so its coverage departs by at most sqrt(2) p / 4, at this
// period 1/362 of a pixel: under a level, the bound the caps' closed gaps
// keep (CapsCloseGap). The rasterizer places a dash end only to 1/64 px.
inline constexpr double kFinestDashPeriod = 1.0 / 128;

// The dash budget: one for a paint, every stroke on it drawing from it (the
// SVG images of a page included), refilled for each frame; its size,
// kMaxDashStepsPerPaint steps, stands in Limits.h. It prices the work that
// grows with the number of dashes rather than with the path: a dash or an
// open gap walked is a step, and a dash drawn is a figure whose stroke and
// fill cost a fixed share (kDashFigureSteps) plus, for a pen wider than a
// device pixel, the rows its ends span (its width on the device). Measured
// on strokes of 30,000 to 1.5 million dashes, a step is about 30 ns, a
// hairline dash 1 to 3 steps and a wider one 20 to 90: a dash is priced
// near the dear end, so the budget holds what a second of dashing draws,
// and stops a pattern denser than its picture after one to one and a half.
// A stroke reached once it is spent is drawn undashed at its pattern's duty
// cycle: its ink stays, only its pattern is lost.
inline constexpr double kDashFigureSteps = 2;
inline constexpr double kWideDashFigureSteps = 64;

struct TLumoraDashBudget {
  double Steps = kMaxDashStepsPerPaint;

  bool Spent() const { return !(Steps > 0); }
};

// What drawing one dash of a pen `deviceWidth` device pixels wide costs, in
// steps: Qt draws a pen up to a pixel wide as a hairline, a wider one as a
// filled outline whose rows grow with its width.
double DashFigureSteps(double deviceWidth);

// Charges the budget with the dashes and open gaps of the pen's pattern
// along the whole path, measured by its straight segments and control
// polygons (no shorter than the path), and with drawing its dashes under
// the transform's largest scale `scale`, for a stroke Qt dashes itself;
// false, charging nothing, where the budget has no room for them.
bool TakeDashes(TLumoraDashBudget& budget, const QPainterPath& path, const QPen& pen, double scale);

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

// The share of the undashed stroke's area the dashed pen covers along a
// straight line: its dashes and the parts of its gaps the caps reach into;
// 1 for a pen without dashes.
double DashDutyCycle(const QPen& pen);

// Whether the pen's dash period, under the transform's largest scale
// `scale`, is at most kFinestDashPeriod device pixels.
bool DashesBelowPixel(const QPen& pen, double scale);

}  // namespace lumora
