// Gradient and pattern paints of the canvas renderer: how an SVG gradient
// becomes a canvas gradient layer, and which pattern tiles cover a box. The
// renderer's paint routines (SvgCanvasPaints.cpp) use these.
#pragma once

#include <cstdint>

#include "render/paint/GradientLayers.h"
#include "render/svg/SvgPaintServers.h"

namespace lumora {

struct TLumoraSvgPoint {
  float X = 0, Y = 0;
};

// Appends the stops in order with their alpha scaled by the opacity.
void AddSvgStopPoints(TLumoraGradientBase& layer, const TLumoraSvgGradient& gradient,
                      float opacity);

// Sets the layer's start, end and colour points for the vector p1 -> p2.
// Pad spread gives the stops once between p1 and p2; repeat and reflect lay
// out whole periods over the range the corners project onto (at most
// kMaxSvgGradientPeriods, centred on the middle of that range), reflect
// mirroring every odd period.
void LayOutSvgLinearStops(TLumoraLinearGradientLayer& layer, const TLumoraSvgGradient& gradient,
                          TLumoraSvgPoint p1, TLumoraSvgPoint p2,
                          const TLumoraSvgPoint (&corners)[4], float opacity);

// The pattern tiles, counted from the tile at (tileX, tileY), that meet the
// box; Count is their number. Indices are kept within +-2^30 so the count
// cannot overflow.
struct TLumoraSvgTileRange {
  int64_t Col0 = 0, Col1 = -1, Row0 = 0, Row1 = -1;
  int64_t Count = 0;
};
TLumoraSvgTileRange SvgPatternTiles(float tileX, float tileY, float tileW, float tileH, float boxX,
                                    float boxY, float boxW, float boxH);

// The axis-aligned box around the box's corners mapped by the inverse of m;
// the box itself when m cannot be inverted.
void SvgInverseMappedBox(const TLumoraSvgMatrix& m, float& x, float& y, float& w, float& h);

}  // namespace lumora
