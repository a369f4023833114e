// Gradients resolved for one paint: colour points with numeric offsets and
// geometry in drawing coordinates. A producer (background painting, the SVG
// renderer) builds one, hands it to a single canvas call and frees it.
#pragma once

#include <cstdint>
#include <vector>

#include "render/foundation/WebColor.h"

namespace lumora {

struct TLumoraColorPoint {
  float Offset = 0;  // 0 at the start of the gradient, 1 at its end
  TLumoraWebColor Color;
  // Position of a colour hint after this point; recorded for producers, but
  // painters interpolate linearly between neighbouring points.
  float Hint = 0;
  bool IsHint = false;

  void Init(float offset, const TLumoraWebColor& color);
};

using TLumoraColorPointList = std::vector<TLumoraColorPoint>;

// Row-vector 2x3 matrix: x' = x*M11 + y*M21 + Dx, y' = x*M12 + y*M22 + Dy.
struct TLumoraGradientMatrix {
  float M11 = 0, M12 = 0, M21 = 0, M22 = 0, Dx = 0, Dy = 0;
};

class TLumoraGradientBase {
 public:
  virtual ~TLumoraGradientBase() = default;

  // Gives every fully transparent point the colour bytes of its neighbours,
  // so it fades into them instead of into the colour stored with the
  // transparent value (black for "transparent"). An inner transparent point
  // becomes two points at its offset: one with the colour before, one with
  // the colour after, both with alpha 0.
  void FixTransparentStops();

  TLumoraColorPointList ColorPoints;  // in stop order; painters need two or more
  uint8_t ColorSpace = 0;             // CSS interpolation space code, 0 from SVG
  uint8_t HueMethod = 0;              // CSS hue method code, 0 from SVG
  // SVG mixes colour and alpha apart, so a transparent stop keeps its own
  // colour; CSS mixes premultiplied colours.
  bool MixUnpremultiplied = false;
  // The geometry lies in the unit square of the shape's bounding box, which
  // UnitTransform maps to drawing coordinates (SVG objectBoundingBox units).
  bool HasUnitTransform = false;
  TLumoraGradientMatrix UnitTransform;
};

// Offset 0 at the start point, 1 at the end point.
class TLumoraLinearGradientLayer : public TLumoraGradientBase {
 public:
  float StartX = 0, StartY = 0, EndX = 0, EndY = 0;
};

// Offset 0 at the centre, 1 on the ending ellipse; with a focus (SVG's
// focal point and radius), offset 0 is the focal circle instead.
class TLumoraRadialGradientLayer : public TLumoraGradientBase {
 public:
  float CenterX = 0, CenterY = 0, RadiusX = 0, RadiusY = 0;
  bool HasFocus = false;
  float FocusX = 0, FocusY = 0, FocusRadius = 0;
};

// FromAngle in degrees is where offset 0 lies, 0 pointing up and angles
// growing clockwise; offsets are fractions of a full turn. Radius reaches
// the farthest corner of the box.
class TLumoraConicGradientLayer : public TLumoraGradientBase {
 public:
  float CenterX = 0, CenterY = 0, FromAngle = 0, Radius = 0;
};

}  // namespace lumora
