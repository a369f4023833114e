// Turns a parsed CSS gradient into a gradient layer for one background
// layer's rectangle: the gradient line, centre and radii (CSS Images 3 and
// 4) and the colour points with their fix-up and repetition.
#pragma once

#include <cstdint>

#include "render/css/Gradient.h"
#include "render/foundation/CssLength.h"
#include "render/foundation/Types.h"
#include "render/foundation/WebColor.h"
#include "render/paint/GradientLayers.h"

namespace lumora {

// Fills the layer's colour points from the stops; lineLength is the length
// of the gradient line (the radius of radial gradients, 0 for conic ones),
// kind the function's string id. False when kind is not a gradient function
// or no colour point results.
bool BuildGradientColorPoints(TLumoraGradientBase& layer, float lineLength, int32_t kind,
                              const TLumoraGradientColorStopList& stops,
                              const TLumoraWebColor& currentColor);
// A stop or hint position as a fraction of the gradient line. Lengths count
// as CSS pixels whatever their unit.
float GradientStopOffset(const TLumoraCssLength& length, float lineLength);
// Repeats the points over 0..1, each period starting with a hard edge. A
// period that is not positive is not repeated.
void RepeatGradientColorPoints(TLumoraGradientBase& layer);
// The gradient line for the direction angle in a box of the given size,
// relative to the box's top-left corner.
void GetLinearGradientLine(float angle, const TLumoraSize& size, TLumoraPoint& startPoint,
                           TLumoraPoint& endPoint);
// The centre of a radial or conic gradient in the rectangle.
void GetGradientCenter(const TLumoraGradient& gradient, const TLumoraPosition& rect, float& x,
                       float& y);
// From the centre to the closest (or farthest) corner; on ties the first in
// the order top-left, top-right, bottom-right, bottom-left.
TLumoraPoint GetCornerVector(const TLumoraPoint& center, const TLumoraPosition& rect,
                             bool farthest);
// Radii of the ellipse with width-to-height ratio k through the point;
// (0, 0) when k is 0, infinite or not a number.
TLumoraPoint EllipseRadiiThroughPoint(const TLumoraPoint& vector, float k);
float PointDistance(const TLumoraPoint& a, const TLumoraPoint& b);

}  // namespace lumora
