// Gradient fills: linear and radial through Qt's gradient brushes, conic as
// 360 flat wedges.
#include <QBrush>
#include <QLinearGradient>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "render/drawing/QtCanvas.h"
#include "render/drawing/QtCanvasSupport.h"

namespace lumora {

namespace {

// Qt keeps one stop per offset, so the second of two equal offsets moves on
// by this much (the first moves back at the end of the range).
constexpr qreal StopNudge = 1e-6;

QColor Mix(const TLumoraWebColor& a, const TLumoraWebColor& b, double f) {
  auto channel = [f](uint8_t from, uint8_t to) {
    return int(std::nearbyint((int(to) - int(from)) * f + from));
  };
  return QColor(channel(a.Red, b.Red), channel(a.Green, b.Green), channel(a.Blue, b.Blue),
                channel(a.Alpha, b.Alpha));
}

// The colour between two points at offset t.
QColor ColorBetween(const TLumoraColorPoint& a, const TLumoraColorPoint& b, double t) {
  const double span = double(b.Offset) - a.Offset;
  return span > 0 ? Mix(a.Color, b.Color, (t - a.Offset) / span) : ToQColor(b.Color);
}

// The points as Qt stops within 0..1, cut at both ends where they reach
// beyond, with equal offsets nudged apart; empty with fewer than two points
// or an offset that is not finite.
QGradientStops MakeStops(const TLumoraColorPointList& source) {
  QGradientStops stops;
  if (source.size() < 2) return stops;
  TLumoraColorPointList points = source;
  for (size_t i = 0; i < points.size(); ++i) {
    if (!std::isfinite(points[i].Offset)) return stops;
    if (i > 0) points[i].Offset = std::max(points[i].Offset, points[i - 1].Offset);
  }
  size_t first = 0;
  while (first + 1 < points.size() && points[first + 1].Offset <= 0) ++first;
  size_t start = first;
  if (points[first].Offset < 0) {
    const bool last = first + 1 == points.size();
    stops.push_back({0, last ? ToQColor(points[first].Color)
                             : ColorBetween(points[first], points[first + 1], 0)});
    start = first + 1;
  }
  for (size_t i = start; i < points.size(); ++i) {
    const TLumoraColorPoint& point = points[i];
    if (point.Offset > 1) {
      if (i > 0 && points[i - 1].Offset < 1)
        stops.push_back({1, ColorBetween(points[i - 1], point, 1)});
      break;
    }
    stops.push_back({std::max(qreal(point.Offset), qreal(0)), ToQColor(point.Color)});
  }
  if (stops.isEmpty()) stops.push_back({0, ToQColor(points[first].Color)});
  // Of a run of equal offsets only the first and last colour show.
  QGradientStops distinct;
  for (qsizetype i = 0; i < stops.size(); ++i) {
    const bool inner = i > 0 && i + 1 < stops.size() && stops[i - 1].first == stops[i].first &&
                       stops[i + 1].first == stops[i].first;
    if (!inner) distinct.push_back(stops[i]);
  }
  for (qsizetype i = 1; i < distinct.size(); ++i) {
    if (distinct[i].first != distinct[i - 1].first) continue;
    if (distinct[i].first < 1)
      distinct[i].first = std::min(distinct[i].first + StopNudge, qreal(1));
    else
      distinct[i - 1].first = 1 - StopNudge;
  }
  if (distinct.size() == 1) distinct.push_back({1, distinct[0].second});
  return distinct;
}

QTransform UnitTransform(const TLumoraGradientBase& gradient) {
  const TLumoraGradientMatrix& m = gradient.UnitTransform;
  return QTransform(m.M11, m.M12, m.M21, m.M22, m.Dx, m.Dy);
}

// Qt's default mixes premultiplied colours.
void SetStops(QGradient& gradient, const QGradientStops& stops, const TLumoraGradientBase& layer) {
  gradient.setStops(stops);
  if (layer.MixUnpremultiplied) gradient.setInterpolationMode(QGradient::ComponentInterpolation);
}

// A brush for the layer, or NoBrush when it paints nothing. A gradient line
// of length 0 or an ending ellipse without area paints its last colour.
QBrush LinearBrush(const TLumoraLinearGradientLayer& layer) {
  const QGradientStops stops = MakeStops(layer.ColorPoints);
  if (stops.isEmpty() || !AllFinite({layer.StartX, layer.StartY, layer.EndX, layer.EndY}))
    return QBrush();
  if (layer.StartX == layer.EndX && layer.StartY == layer.EndY) return QBrush(stops.back().second);
  QLinearGradient gradient(layer.StartX, layer.StartY, layer.EndX, layer.EndY);
  SetStops(gradient, stops, layer);
  return QBrush(gradient);
}

// The focus in the circle of the horizontal radius that the brush stretches
// to the ellipse, moved in from outside the circle to just inside its edge.
QPointF FocusInCircle(const TLumoraRadialGradientLayer& layer) {
  constexpr qreal kInside = 0.999;
  const qreal dx = qreal(layer.FocusX) - layer.CenterX;
  const qreal dy = (qreal(layer.FocusY) - layer.CenterY) * layer.RadiusX / layer.RadiusY;
  const qreal distance = std::hypot(dx, dy);
  const qreal reach = kInside * layer.RadiusX;
  const qreal scale = distance > reach ? reach / distance : 1;
  return QPointF(layer.CenterX + dx * scale, layer.CenterY + dy * scale);
}

QBrush RadialBrush(const TLumoraRadialGradientLayer& layer) {
  const QGradientStops stops = MakeStops(layer.ColorPoints);
  if (stops.isEmpty() || !AllFinite({layer.CenterX, layer.CenterY, layer.RadiusX, layer.RadiusY}))
    return QBrush();
  if (!(layer.RadiusX > 0) || !(layer.RadiusY > 0)) return QBrush(stops.back().second);
  // Qt's radial gradients are circles; the brush transform stretches the
  // circle of the horizontal radius to the ellipse.
  QRadialGradient gradient(layer.CenterX, layer.CenterY, layer.RadiusX);
  if (layer.HasFocus && AllFinite({layer.FocusX, layer.FocusY, layer.FocusRadius}))
    gradient = QRadialGradient(QPointF(layer.CenterX, layer.CenterY), layer.RadiusX,
                               FocusInCircle(layer), std::min(layer.FocusRadius, layer.RadiusX));
  SetStops(gradient, stops, layer);
  QBrush brush(gradient);
  if (layer.RadiusX != layer.RadiusY)
    brush.setTransform(QTransform::fromTranslate(-layer.CenterX, -layer.CenterY) *
                       QTransform::fromScale(1, qreal(layer.RadiusY) / layer.RadiusX) *
                       QTransform::fromTranslate(layer.CenterX, layer.CenterY));
  return brush;
}

// Maps the brush's unit-square geometry onto the shape when the layer asks.
QBrush WithUnitTransform(QBrush brush, const TLumoraGradientBase& layer) {
  if (brush.style() == Qt::NoBrush || !layer.HasUnitTransform) return brush;
  const QTransform unit = UnitTransform(layer);
  if (!IsFiniteTransform(unit) || !unit.isInvertible()) return QBrush();
  brush.setTransform(brush.transform() * unit);
  return brush;
}

// The colour of a conic wedge that starts at t (a fraction of a turn).
QColor WedgeColor(const TLumoraColorPointList& points, double t) {
  for (size_t j = 0; j + 1 < points.size(); ++j) {
    const TLumoraColorPoint &a = points[j], &b = points[j + 1];
    if (a.Offset <= t && t <= b.Offset)
      return b.Offset - a.Offset > 0.0001
                 ? Mix(a.Color, b.Color, (t - a.Offset) / (b.Offset - a.Offset))
                 : ToQColor(a.Color);
  }
  return ToQColor(points.front().Color);
}

}  // namespace

void TLumoraQtCanvas::FillLinearGradient(float x, float y, float width, float height,
                                         const TLumoraBorderRadii& radii,
                                         const TLumoraLinearGradientLayer* gradient) {
  FrameSensitive = true;
  FillBox(x, y, width, height, radii, gradient ? LinearBrush(*gradient) : QBrush());
}

void TLumoraQtCanvas::FillRadialGradient(float x, float y, float width, float height,
                                         const TLumoraBorderRadii& radii,
                                         const TLumoraRadialGradientLayer* gradient) {
  FrameSensitive = true;
  FillBox(x, y, width, height, radii, gradient ? RadialBrush(*gradient) : QBrush());
}

void TLumoraQtCanvas::FillConicGradient(float x, float y, float width, float height,
                                        const TLumoraBorderRadii& radii,
                                        const TLumoraConicGradientLayer* gradient) {
  FrameSensitive = true;
  if (!gradient || gradient->ColorPoints.size() < 2 || !Ready()) return;
  const TLumoraConicGradientLayer& layer = *gradient;
  if (!AllFinite({x, y, width, height, layer.CenterX, layer.CenterY, layer.FromAngle})) return;
  const double cx = layer.CenterX, cy = layer.CenterY;
  const double reach =
      std::max(1.5 * std::max({std::fabs(x - cx), std::fabs(x + double(width) - cx),
                               std::fabs(y - cy), std::fabs(y + double(height) - cy)}),
               1.0);
  // The clip goes by count, not by a saved state: past the state stack's
  // depth a restore pops nothing, and the clip would outlive the fill.
  const size_t entries = Target->Entries.size();
  if (HasRadius(radii))
    PushClip(Target->Matrix.map(RoundRectPath(x, y, width, height, radii)), false,
             TEntry::TKind::PathClip);
  else
    ClipRect(TLumoraPosition{x, y, width, height}, radii);
  if (QPainter* painter = Ready()) {
    // Antialiased neighbours would each cover part of a shared pixel and
    // leave it translucent; aliased wedges tile exactly, and the clip keeps
    // the box's own edges smooth.
    painter->setRenderHint(QPainter::Antialiasing, false);
    constexpr double step = 2 * std::numbers::pi / 360;
    for (int i = 0; i < 360; ++i) {
      const double a = (i + double(layer.FromAngle) - 90) * std::numbers::pi / 180;
      QPainterPath wedge(QPointF(cx, cy));
      wedge.lineTo(cx + reach * std::cos(a), cy + reach * std::sin(a));
      wedge.lineTo(cx + reach * std::cos(a + step), cy + reach * std::sin(a + step));
      wedge.closeSubpath();
      painter->fillPath(wedge, WedgeColor(layer.ColorPoints, i / 360.0));
    }
    painter->setRenderHint(QPainter::Antialiasing, true);
  }
  PopTo(entries);
}

void TLumoraQtCanvas::FillBrushedPath(const QBrush& brush, bool evenOdd,
                                      const TLumoraGradientBase& gradient) {
  FrameSensitive = true;
  QPainterPath path;
  if (!TakePath(path, evenOdd)) return;
  const QBrush mapped = WithUnitTransform(brush, gradient);
  if (mapped.style() != Qt::NoBrush) FillShape(path, mapped);
}

void TLumoraQtCanvas::FillPathLinearGradient(const TLumoraLinearGradientLayer* gradient,
                                             bool evenOdd) {
  if (!gradient) return DiscardPath();
  FillBrushedPath(LinearBrush(*gradient), evenOdd, *gradient);
}

void TLumoraQtCanvas::FillPathRadialGradient(const TLumoraRadialGradientLayer* gradient,
                                             bool evenOdd) {
  if (!gradient) return DiscardPath();
  FillBrushedPath(RadialBrush(*gradient), evenOdd, *gradient);
}

void TLumoraQtCanvas::StrokePathLinearGradient(const TLumoraLinearGradientLayer* gradient,
                                               float lineWidth) {
  FrameSensitive = true;
  StrokeBrushedPath(gradient ? LinearBrush(*gradient) : QBrush(), lineWidth);
}

void TLumoraQtCanvas::StrokePathRadialGradient(const TLumoraRadialGradientLayer* gradient,
                                               float lineWidth) {
  FrameSensitive = true;
  StrokeBrushedPath(gradient ? RadialBrush(*gradient) : QBrush(), lineWidth);
}

}  // namespace lumora
