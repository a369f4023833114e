#include "render/paint/GradientLayers.h"

#include <cstddef>
#include <utility>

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

// Built into a new list: inserting in place costs a move of the tail per
// transparent point, which a gradient of many such stops turns into a hang.
void TLumoraGradientBase::FixTransparentStops() {
  TLumoraColorPointList& points = ColorPoints;
  const size_t count = points.size();
  TLumoraColorPointList fixed;
  fixed.reserve(count * 2);
  for (size_t i = 0; i < count; ++i) {
    TLumoraColorPoint point = points[i];
    if (point.Color.Alpha == 0) {
      if (i == 0) {
        if (count > 1) TakeColorBytes(point.Color, points[1].Color);
      } else if (i + 1 == count) {
        TakeColorBytes(point.Color, fixed.back().Color);
      } else {
        TLumoraColorPoint before;
        before.Init(point.Offset, fixed.back().Color);
        before.Color.Alpha = 0;
        fixed.push_back(before);
        TakeColorBytes(point.Color, points[i + 1].Color);
      }
    }
    fixed.push_back(point);
  }
  points = std::move(fixed);
}

}  // namespace lumora
