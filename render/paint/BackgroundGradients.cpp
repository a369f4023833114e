/*
 * Computes where a gradient runs inside a background layer's OriginBox and which colours lie along
 * it. The three Create methods fetch a parsed gradient by index, answer null for one of another
 * kind, work out the geometry and hand the new layer to WithColorPoints. The geometry has to come
 * first, because the length of the gradient line divides the stops written as lengths.
 * BuildGradientColorPoints then settles the positions in a fixed order: the ends, the written
 * positions, the gaps, and last the repetition. Nothing is kept between calls; the points live in
 * the layer being built.
 */
#include "render/paint/BackgroundGradients.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

#include "render/foundation/Limits.h"
#include "render/foundation/StringId.h"
#include "render/paint/Background.h"

namespace lumora {

namespace {

constexpr double DegreesPerRadian = 180.0 / std::numbers::pi;

bool IsRepeating(int32_t kind) {
  return kind == psid_repeating_linear_gradient || kind == psid_repeating_radial_gradient ||
         kind == psid_repeating_conic_gradient;
}

// Corners in the order top-left, top-right, bottom-right, bottom-left.
void GetCorners(const TLumoraPosition& rect, TLumoraPoint (&corners)[4]) {
  corners[0] = TLumoraPoint::Create(rect.X, rect.Y);
  corners[1] = TLumoraPoint::Create(rect.Right(), rect.Y);
  corners[2] = TLumoraPoint::Create(rect.Right(), rect.Bottom());
  corners[3] = TLumoraPoint::Create(rect.X, rect.Bottom());
}

float CornerDistance(const TLumoraPoint& center, const TLumoraPosition& rect, bool farthest) {
  const TLumoraPoint vector = GetCornerVector(center, rect, farthest);
  return PointDistance(TLumoraPoint(), vector);
}

// A zero side distance gives no ellipse.
float SideRatio(float horizontal, float vertical) {
  return vertical == 0 ? 0 : horizontal / vertical;
}

// The radii that an extent keyword gives the ending shape: 1 closest-corner,
// 2 closest-side, 3 farthest-corner, 4 farthest-side; none for others.
void ExtentRadii(uint8_t extent, bool circle, const TLumoraPoint& center,
                 const TLumoraPosition& rect, float& rx, float& ry) {
  if (extent < 1 || extent > 4) return;
  const bool farthest = extent >= 3;
  auto pick = [farthest](float a, float b) { return farthest ? std::max(a, b) : std::min(a, b); };
  // Absolute distances, so a centre outside the box still gives radii that are not negative.
  const float sideX = pick(std::fabs(center.X - rect.X), std::fabs(center.X - rect.Right()));
  const float sideY = pick(std::fabs(center.Y - rect.Y), std::fabs(center.Y - rect.Bottom()));
  if (extent == 2 || extent == 4) {
    rx = circle ? pick(sideX, sideY) : sideX;
    ry = circle ? rx : sideY;
  } else if (circle) {
    rx = ry = CornerDistance(center, rect, farthest);
  } else {
    // The ellipse through the corner keeps the proportions of the one through the sides. For
    // farthest-corner with the centre at (50, 50) in a 200 by 100 box, the sides are 150 and 50
    // away, the ratio is 3 and the corner vector (150, -50); rx is hypot(150, 150), about 212.1,
    // and ry about 70.7.
    const TLumoraPoint radii =
        EllipseRadiiThroughPoint(GetCornerVector(center, rect, farthest), SideRatio(sideX, sideY));
    rx = radii.X;
    ry = radii.Y;
  }
}

// Every run of points without a written position, spread evenly between the
// points around it.
void SpreadUnpositioned(TLumoraColorPointList& points, const std::vector<bool>& given) {
  // Starts at 1 because a run needs a placed point before it; the first of several points is
  // always marked as given.
  size_t i = 1;
  while (i < points.size()) {
    if (given[i]) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < points.size() && !given[end]) ++end;
    if (end == points.size()) break;
    const float before = points[i - 1].Offset;
    const float after = points[end].Offset;
    // A run of n points makes n + 1 gaps: one point between 0 and 1 lands at 0.5, two land at 1/3
    // and 2/3.
    const float count = float(end - i + 1);
    for (size_t k = i; k < end; ++k)
      points[k].Offset = before + (after - before) * float(k - i + 1) / count;
    i = end;
  }
}

// A written position before one written earlier takes the earlier one, so
// stops never run backwards; this is what makes "red 0 50%, blue 0" a hard
// edge.
void ClampGivenPositions(TLumoraColorPointList& points, const std::vector<bool>& given) {
  float reached = -std::numeric_limits<float>::infinity();
  for (size_t i = 0; i < points.size(); ++i) {
    // Points not yet placed hold a placeholder 0 and are left to SpreadUnpositioned. An infinite
    // offset is skipped too, as taking it into reached would drag the later stops to infinity.
    if (!given[i] || !std::isfinite(points[i].Offset)) continue;
    points[i].Offset = std::max(points[i].Offset, reached);
    reached = points[i].Offset;
  }
}

// The layer with its colour points and colour space, or null when no point
// results.
template <class TLayer>
std::unique_ptr<TLayer> WithColorPoints(std::unique_ptr<TLayer> layer,
                                        const TLumoraGradient& gradient, float lineLength,
                                        const TLumoraWebColor& currentColor) {
  if (!BuildGradientColorPoints(*layer, lineLength, gradient.FunctionId, gradient.ColorStops,
                                currentColor))
    return nullptr;
  layer->ColorSpace = gradient.ColorSpace;
  layer->HueMethod = gradient.HueMethod;
  return layer;
}

// One coordinate of a gradient centre; the flags are tested in this order
// and the middle is the fallback.
float CenterOnAxis(int32_t flags, int32_t nearBit, int32_t farBit, int32_t centerBit,
                   int32_t lengthBit, float start, float size, const TLumoraCssLength& length) {
  if (flags & nearBit) return start;
  if (flags & farBit) return start + size;
  if (flags & centerBit) return start + size / 2;
  if (flags & lengthBit) return start + length.ResolvePercent(size);
  return start + size / 2;
}

}  // namespace

float PointDistance(const TLumoraPoint& a, const TLumoraPoint& b) {
  return float(std::hypot(double(a.X) - b.X, double(a.Y) - b.Y));
}

TLumoraPoint GetCornerVector(const TLumoraPoint& center, const TLumoraPosition& rect,
                             bool farthest) {
  TLumoraPoint corners[4];
  GetCorners(rect, corners);
  size_t best = 0;
  float bestDistance = PointDistance(center, corners[0]);
  for (size_t i = 1; i < 4; ++i) {
    const float distance = PointDistance(center, corners[i]);
    if (farthest ? distance > bestDistance : distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return TLumoraPoint::Create(corners[best].X - center.X, corners[best].Y - center.Y);
}

TLumoraPoint EllipseRadiiThroughPoint(const TLumoraPoint& vector, float k) {
  if (k == 0 || !std::isfinite(k)) return TLumoraPoint();
  // Putting ry = rx / k into the ellipse equation x²/rx² + y²/ry² = 1 leaves rx² = x² + (k y)².
  const double rx = std::hypot(double(vector.X), double(vector.Y) * k);
  return TLumoraPoint::Create(float(rx), float(rx / k));
}

void GetLinearGradientLine(float angle, const TLumoraSize& size, TLumoraPoint& startPoint,
                           TLumoraPoint& endPoint) {
  const float W = size.Width, H = size.Height;
  // An angle too large to be a direction points down, as the default does.
  double a = std::isfinite(angle) ? angle : 180.0;
  // Brings the angle into one turn: -90 becomes 270 and 450 becomes 90. The exact comparisons
  // below depend on this.
  a -= std::floor(a / 360) * 360;
  if (a < 0) a += 360;
  // The four straight directions are set directly; at 90, for one, m below would be 0 and -1 / m
  // infinite. These lines run along the left or top edge instead of through the centre, which
  // changes no colour, since only the distance along the direction counts.
  if (a == 0) {
    startPoint = TLumoraPoint::Create(0, H);
    endPoint = TLumoraPoint::Create(0, 0);
  } else if (a == 90) {
    startPoint = TLumoraPoint::Create(0, 0);
    endPoint = TLumoraPoint::Create(W, 0);
  } else if (a == 180) {
    startPoint = TLumoraPoint::Create(0, 0);
    endPoint = TLumoraPoint::Create(0, H);
  } else if (a == 270) {
    startPoint = TLumoraPoint::Create(W, 0);
    endPoint = TLumoraPoint::Create(0, 0);
  } else {
    // Centre-relative with y pointing up: the line through the centre in
    // the direction, ended where the perpendicular through the corner in
    // that direction meets it.
    const double m = std::tan((90 - a) / DegreesPerRadian);
    const double cx = W / 2.0, cy = H / 2.0;
    // The corner in the quadrant the angle points to.
    const double qx = a < 180 ? cx : -cx;
    const double qy = a < 90 || a > 270 ? cy : -cy;
    const double p = -1 / m;
    const double c = qy - p * qx;
    const double t = c / (m - p);
    const double k = p * t + c;
    // Back to y pointing down from the top-left corner, with the start mirroring the end about the
    // centre. At 45 degrees in a 200 by 100 box, m = 1, p = -1, c = 150 and t = k = 75, so the
    // line runs from (25, 125) to (175, -25).
    endPoint = TLumoraPoint::Create(float(cx + t), float(cy - k));
    startPoint = TLumoraPoint::Create(float(cx - t), float(cy + k));
  }
}

void GetGradientCenter(const TLumoraGradient& gradient, const TLumoraPosition& rect, float& x,
                       float& y) {
  const int32_t flags = gradient.PositionFlags;
  x = CenterOnAxis(flags, gpLeft, gpRight, gpCenterX, gpLengthX, rect.X, rect.Width,
                   gradient.PositionX);
  y = CenterOnAxis(flags, gpTop, gpBottom, gpCenterY, gpLengthY, rect.Y, rect.Height,
                   gradient.PositionY);
}

float GradientStopOffset(const TLumoraCssLength& length, float lineLength) {
  switch (length.Units()) {
    case cssUnitsCalc:
      // A calc() length has a pixel and a percentage part: 20px + 10% on a line of 200 gives 0.1 +
      // 0.1 = 0.2.
      return lineLength == 0 ? 0 : length.Value() / lineLength + length.Percent() / 100;
    case cssUnitsPercentage:
      return length.Value() / 100;
    default:
      return lineLength == 0 ? length.Value() : length.Value() / lineLength;
  }
}

void RepeatGradientColorPoints(TLumoraGradientBase& layer) {
  TLumoraColorPointList& points = layer.ColorPoints;
  if (points.empty()) return;
  const TLumoraColorPointList pattern = points;
  const size_t n = pattern.size();
  const float first = pattern.front().Offset, last = pattern.back().Offset;
  // Without a positive period the loops below would not advance towards 0 or 1.
  if (!std::isfinite(first) || !std::isfinite(last) || !(last > first)) return;

  auto copyOf = [&](size_t k, float offset) {
    TLumoraColorPoint point;
    point.Init(offset, pattern[k].Color);
    return point;
  };
  if (points.back().Offset < 1) {
    // The pattern is added point by point, moved so that its first point lands on the last offset
    // so far; the two equal offsets make the hard edge. With red 0.25 and blue 0.5, shift is 0.25
    // and adds red 0.5, blue 0.75, then red 0.75, blue 1, where the loop stops.
    float shift = points.back().Offset - first;
    size_t k = 0;
    // The cap bounds the work for a very short period. The backward loop shares it and gets what
    // this one leaves.
    while (points.back().Offset < 1 && points.size() < kMaxGradientColorPoints) {
      points.push_back(copyOf(k, pattern[k].Offset + shift));
      if (++k == n) {
        k = 0;
        shift = points.back().Offset - first;
      }
    }
  }
  if (points.front().Offset > 0) {
    // Built back to front in a list of its own, so each copy costs no move.
    TLumoraColorPointList front;
    float shift = points.front().Offset;
    size_t k = n - 1;
    float head = points.front().Offset;
    while (head > 0 && points.size() + front.size() < kMaxGradientColorPoints) {
      // Works backwards, with the pattern's last point landing on the first offset so far. The
      // same example adds blue 0.25, then red 0, so the finished list begins red 0, blue 0.25, red
      // 0.25.
      front.push_back(copyOf(k, shift - (last - pattern[k].Offset)));
      head = front.back().Offset;
      if (k-- == 0) {
        k = n - 1;
        shift = head;
      }
    }
    points.insert(points.begin(), front.rbegin(), front.rend());
  }
}

bool BuildGradientColorPoints(TLumoraGradientBase& layer, float lineLength, int32_t kind,
                              const TLumoraGradientColorStopList& stops,
                              const TLumoraWebColor& currentColor) {
  // A range test, so the ids of the gradient functions must stay adjacent, with no other id
  // between them.
  if (kind < psid_linear_gradient || kind > psid_repeating_conic_gradient) return false;
  const bool repeating = IsRepeating(kind);
  TLumoraColorPointList& points = layer.ColorPoints;
  // Whether each point's position was written: a written 0 is a position
  // like any other, where a missing one is 0 until it is placed.
  std::vector<bool> given;
  bool transparent = false;
  for (const TLumoraGradientColorStop& stop : stops) {
    const float position = stop.HasLength  ? GradientStopOffset(stop.Length, lineLength)
                           : stop.HasAngle ? stop.Angle / 360
                                           : 0;
    if (stop.IsHint) {
      // A hint belongs to the colour before it and adds no point; one that comes before the first
      // colour is dropped.
      if (points.empty()) continue;
      points.back().Hint = position;
      points.back().IsHint = true;
      continue;
    }
    const TLumoraWebColor color = stop.Color.IsCurrentColor ? currentColor : stop.Color;
    if (color.Alpha == 0) transparent = true;
    // This list runs parallel to points, so an insertion into one must be matched in the other.
    given.push_back(stop.HasLength || stop.HasAngle);
    TLumoraColorPoint point;
    point.Init(position, color);
    points.push_back(point);
  }
  if (points.empty()) return false;

  // A last stop without a position ends the gradient, and so is placed.
  auto placeLastAtOne = [&] {
    points.back().Offset = 1;
    given.back() = true;
  };
  const bool lastUnpositioned = !given.back();
  // The first point starts the gradient where it is.
  given.front() = given.front() || points.size() > 1;
  // A repeating gradient gets no extra end points, because its first and last points measure the
  // period. Only a last stop without a position is moved to 1.
  if (repeating) {
    if (lastUnpositioned) placeLastAtOne();
  } else {
    if (points.front().Offset != 0) {
      TLumoraColorPoint start;
      start.Init(0, points.front().Color);
      points.insert(points.begin(), start);
      given.insert(given.begin(), true);
    }
    if (points.back().Offset < 1) {
      if (lastUnpositioned) {
        placeLastAtOne();
      } else {
        // A written last position stays, and a copy of its colour at 1 holds it to the end: "blue
        // 80%" is plain blue from 0.8 on.
        TLumoraColorPoint end;
        end.Init(1, points.back().Color);
        points.push_back(end);
        given.push_back(true);
      }
    }
  }
  // Clamping comes first because spreading measures between placed points. For "red 60%, lime,
  // blue 20%" blue is raised to 0.6 and lime lands there too; the other way round lime would get
  // 0.4, behind red.
  ClampGivenPositions(points, given);
  SpreadUnpositioned(points, given);
  // Runs before the repetition, which copies the colours as it finds them.
  if (transparent) layer.FixTransparentStops();
  if (repeating) RepeatGradientColorPoints(layer);
  return true;
}

std::unique_ptr<TLumoraLinearGradientLayer> TLumoraBackground::CreateLinearGradientLayer(
    int32_t index, const TLumoraBackgroundLayer& layer, const TLumoraWebColor& currentColor) const {
  const TLumoraGradient* gradient = GradientAt(index);
  if (!gradient || !gradient->IsLinear()) return nullptr;
  const TLumoraPosition& rect = layer.OriginBox;
  float angle = gradient->Angle;
  if (gradient->PositionFlags != 0) {
    // A "to" corner: the line is perpendicular to the diagonal joining the
    // two neighbouring corners.
    const double y = (gradient->PositionFlags & gpBottom) ? -rect.Width : rect.Width;
    // Width and height change places because the line is at right angles to the diagonal. In a 200
    // by 100 box, "to bottom right" gives y = -200 and x = 100, atan2 about -63.4 degrees and an
    // angle of about 153.4; in a square it is 135.
    const double x = (gradient->PositionFlags & gpLeft) ? -rect.Height : rect.Height;
    angle = float(90 - std::atan2(y, x) * DegreesPerRadian);
  }
  TLumoraPoint start, end;
  GetLinearGradientLine(angle, TLumoraSize::Create(rect.Width, rect.Height), start, end);
  auto result = std::make_unique<TLumoraLinearGradientLayer>();
  result->StartX = rect.X + start.X;
  result->StartY = rect.Y + start.Y;
  result->EndX = rect.X + end.X;
  result->EndY = rect.Y + end.Y;
  const float length = PointDistance(start, end);
  return WithColorPoints(std::move(result), *gradient, length, currentColor);
}

std::unique_ptr<TLumoraRadialGradientLayer> TLumoraBackground::CreateRadialGradientLayer(
    int32_t index, const TLumoraBackgroundLayer& layer, const TLumoraWebColor& currentColor) const {
  const TLumoraGradient* gradient = GradientAt(index);
  if (!gradient || !gradient->IsRadial()) return nullptr;
  const TLumoraPosition& rect = layer.OriginBox;
  TLumoraPoint center;
  GetGradientCenter(*gradient, rect, center.X, center.Y);
  const bool circle = gradient->Shape == 1;
  float rx = 0, ry = 0;
  // The keyword's radii come first and written ones replace them, for an ellipse each axis by
  // itself.
  ExtentRadii(gradient->Extent, circle, center, rect, rx, ry);
  if (circle) {
    if (!gradient->RadiusX.IsPredefined()) rx = ry = gradient->RadiusX.ResolvePercent(rect.Width);
  } else {
    if (!gradient->RadiusX.IsPredefined()) rx = gradient->RadiusX.ResolvePercent(rect.Width);
    if (!gradient->RadiusY.IsPredefined()) ry = gradient->RadiusY.ResolvePercent(rect.Height);
  }
  auto result = std::make_unique<TLumoraRadialGradientLayer>();
  result->CenterX = center.X;
  result->CenterY = center.Y;
  result->RadiusX = rx;
  result->RadiusY = ry;
  // Stop lengths are measured along the horizontal radius: 50px with rx 200 is 0.25.
  return WithColorPoints(std::move(result), *gradient, rx, currentColor);
}

std::unique_ptr<TLumoraConicGradientLayer> TLumoraBackground::CreateConicGradientLayer(
    int32_t index, const TLumoraBackgroundLayer& layer, const TLumoraWebColor& currentColor) const {
  const TLumoraGradient* gradient = GradientAt(index);
  if (!gradient || !gradient->IsConic()) return nullptr;
  auto result = std::make_unique<TLumoraConicGradientLayer>();
  TLumoraPoint center;
  GetGradientCenter(*gradient, layer.OriginBox, center.X, center.Y);
  result->CenterX = center.X;
  result->CenterY = center.Y;
  result->FromAngle = gradient->FromAngle;
  // No point of the box is farther from the centre than its farthest corner, so this radius covers
  // the whole box.
  result->Radius = CornerDistance(center, layer.OriginBox, true);
  return WithColorPoints(std::move(result), *gradient, 0, currentColor);
}

}  // namespace lumora
