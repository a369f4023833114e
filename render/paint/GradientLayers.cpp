#include "render/paint/GradientLayers.h"

#include <cstddef>

namespace lumora {

namespace {

// Alpha is left as it is: only the colour a transparent point fades through
// changes.
void TakeColorBytes(TLumoraWebColor& target, const TLumoraWebColor& source) {
  target.Red = source.Red;
  target.Green = source.Green;
  target.Blue = source.Blue;
  target.IsCurrentColor = source.IsCurrentColor;
}

}  // namespace

void TLumoraColorPoint::Init(float offset, const TLumoraWebColor& color) {
  Offset = offset;
  Color = color;
  Hint = 0;
  IsHint = false;
}

void TLumoraGradientBase::FixTransparentStops() {
  TLumoraColorPointList& points = ColorPoints;
  for (size_t i = 0; i < points.size(); ++i) {
    if (points[i].Color.Alpha != 0) continue;
    if (i == 0) {
      if (points.size() > 1) TakeColorBytes(points[0].Color, points[1].Color);
    } else if (i + 1 == points.size()) {
      TakeColorBytes(points[i].Color, points[i - 1].Color);
    } else {
      TLumoraColorPoint before;
      before.Init(points[i].Offset, points[i - 1].Color);
      before.Color.Alpha = 0;
      points.insert(points.begin() + static_cast<std::ptrdiff_t>(i), before);
      ++i;
      TakeColorBytes(points[i].Color, points[i + 1].Color);
    }
  }
}

}  // namespace lumora
