// Conversions the parts of the Qt canvas share.
#pragma once

#include <QColor>
#include <QPainterPath>
#include <QTransform>
#include <cmath>
#include <initializer_list>

#include "render/css/UsedBorders.h"
#include "render/foundation/WebColor.h"

namespace lumora {

inline bool AllFinite(std::initializer_list<float> values) {
  for (float value : values)
    if (!std::isfinite(value)) return false;
  return true;
}

inline bool IsFiniteTransform(const QTransform& m) {
  return std::isfinite(m.m11()) && std::isfinite(m.m12()) && std::isfinite(m.m21()) &&
         std::isfinite(m.m22()) && std::isfinite(m.dx()) && std::isfinite(m.dy());
}

inline QColor ToQColor(const TLumoraWebColor& color) {
  return QColor(color.Red, color.Green, color.Blue, color.Alpha);
}

inline bool HasRadius(const TLumoraBorderRadii& r) {
  return r.TopLeftX > 0 || r.TopLeftY > 0 || r.TopRightX > 0 || r.TopRightY > 0 ||
         r.BottomRightX > 0 || r.BottomRightY > 0 || r.BottomLeftX > 0 || r.BottomLeftY > 0;
}

inline bool RadiiFinite(const TLumoraBorderRadii& r) {
  return AllFinite({r.TopLeftX, r.TopLeftY, r.TopRightX, r.TopRightY, r.BottomRightX,
                    r.BottomRightY, r.BottomLeftX, r.BottomLeftY});
}

// The box with elliptical corners; a corner whose radii are not both above
// 0 stays square. The radii are taken as they are: callers have already
// fitted them to the box. In double precision, so that a box reaching far
// keeps the insets of its inner outlines.
QPainterPath RoundRectPath(qreal x, qreal y, qreal width, qreal height,
                           const TLumoraBorderRadii& radii);

}  // namespace lumora
