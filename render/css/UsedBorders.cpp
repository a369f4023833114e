/*
 * Turns computed border values into the pixel values of one box and adjusts them for painting.
 * Assign copies each side's width, style and colour, while the radii go separately through Calc,
 * which needs the box size and ends by fitting the corners. Shrink subtracts border widths from
 * radii that are already in pixels. ResolveInsetOutset overwrites styles and colours in place, so
 * the sides must be assigned before it runs.
 */
#include "render/css/UsedBorders.h"

namespace lumora {

namespace {

// A NaN compares false either way, so it stays and counts as no radius.
void ClampRadius(float& radius) {
  if (radius < 0) radius = 0;
}

// Both radii are scaled by the smaller of the two ratios, which keeps the corner's shape. With
// half sizes 50 and 20, radii 80 and 30 give 0.625 and about 0.667, so they become 50 and 18.75.
void FitCorner(float& x, float& y, float halfWidth, float halfHeight) {
  if (!(x > halfWidth) && !(y > halfHeight)) return;
  // The test for a positive radius avoids dividing by zero when only the other axis is too large.
  float factor = x > 0 ? halfWidth / x : 1;
  if (y > 0 && halfHeight / y <= factor) factor = halfHeight / y;
  x *= factor;
  y *= factor;
}

TLumoraWebColor Darker(TLumoraWebColor color) {
  color.Red = static_cast<uint8_t>(color.Red / 2);
  color.Green = static_cast<uint8_t>(color.Green / 2);
  color.Blue = static_cast<uint8_t>(color.Blue / 2);
  // The halved channels are a colour of their own, no longer the current colour.
  color.IsCurrentColor = false;
  return color;
}

TLumoraWebColor Lighter(TLumoraWebColor color) {
  // Moves each channel half of the way to 255, rounding down: 0 becomes 127, 100 becomes 177 and
  // 255 stays.
  color.Red = static_cast<uint8_t>(color.Red + (255 - color.Red) / 2);
  color.Green = static_cast<uint8_t>(color.Green + (255 - color.Green) / 2);
  color.Blue = static_cast<uint8_t>(color.Blue + (255 - color.Blue) / 2);
  color.IsCurrentColor = false;
  return color;
}

void ResolveSide(TLumoraBorder& side, bool darkerWhenInset) {
  if (side.Style != TLumoraBorderStyle::Inset && side.Style != TLumoraBorderStyle::Outset) return;
  // The flag is true for top and left. An outset bottom compares false with false and is darkened;
  // an inset bottom compares true with false and is lightened.
  const bool darker = (side.Style == TLumoraBorderStyle::Inset) == darkerWhenInset;
  side.Color = darker ? Darker(side.Color) : Lighter(side.Color);
  side.Style = TLumoraBorderStyle::Solid;
}

}  // namespace

void TLumoraBorderRadii::ClampNegative() {
  for (float* radius : {&TopLeftX, &TopLeftY, &TopRightX, &TopRightY, &BottomRightX, &BottomRightY,
                        &BottomLeftX, &BottomLeftY})
    ClampRadius(*radius);
}

void TLumoraBorderRadii::FitToBox(float width, float height) {
  ClampNegative();
  const float a = width * 0.5f, b = height * 0.5f;
  FitCorner(TopLeftX, TopLeftY, a, b);
  FitCorner(TopRightX, TopRightY, a, b);
  FitCorner(BottomRightX, BottomRightY, a, b);
  FitCorner(BottomLeftX, BottomLeftY, a, b);
}

bool TLumoraBorderRadii::HasRadius() const {
  return TopLeftX > 0 || TopLeftY > 0 || TopRightX > 0 || TopRightY > 0 || BottomRightX > 0 ||
         BottomRightY > 0 || BottomLeftX > 0 || BottomLeftY > 0;
}

void TLumoraBorderRadii::Shrink(const TLumoraMargins& borderWidths) {
  TopLeftX -= borderWidths.Left;
  TopLeftY -= borderWidths.Top;
  TopRightX -= borderWidths.Right;
  TopRightY -= borderWidths.Top;
  BottomRightX -= borderWidths.Right;
  BottomRightY -= borderWidths.Bottom;
  BottomLeftX -= borderWidths.Left;
  BottomLeftY -= borderWidths.Bottom;
  // A border wider than the radius leaves a square corner: 10 minus 12 gives -2, which becomes 0.
  ClampNegative();
}

void TLumoraCssBorderRadii::Calc(TLumoraBorderRadii& radii, float width, float height) const {
  radii.TopLeftX = TopLeftX.ResolvePercent(width);
  radii.TopLeftY = TopLeftY.ResolvePercent(height);
  radii.TopRightX = TopRightX.ResolvePercent(width);
  radii.TopRightY = TopRightY.ResolvePercent(height);
  radii.BottomRightX = BottomRightX.ResolvePercent(width);
  radii.BottomRightY = BottomRightY.ResolvePercent(height);
  radii.BottomLeftX = BottomLeftX.ResolvePercent(width);
  radii.BottomLeftY = BottomLeftY.ResolvePercent(height);
  // Fitting has to come last, as it compares pixels and percentages are resolved only above.
  radii.FitToBox(width, height);
}

bool TLumoraCssBorders::HasWidth() const {
  return Left.Width.Value() != 0 || Right.Width.Value() != 0 || Top.Width.Value() != 0 ||
         Bottom.Width.Value() != 0;
}

void TLumoraBorder::Assign(const TLumoraCssBorder& border) {
  Width = border.Width.Value();
  Style = border.Style;
  Color = border.Color;
}

void TLumoraBorders::Init(float width, TLumoraBorderStyle style, const TLumoraWebColor& color) {
  // Also resets the radii, which the loop below does not touch.
  Clear();
  for (TLumoraBorder* side : {&Left, &Top, &Right, &Bottom}) {
    side->Width = width;
    side->Style = style;
    side->Color = color;
  }
}

void TLumoraBorders::Assign(const TLumoraCssBorders& borders) {
  Left.Assign(borders.Left);
  Top.Assign(borders.Top);
  Right.Assign(borders.Right);
  Bottom.Assign(borders.Bottom);
}

bool TLumoraBorders::HasWidth() const {
  return Left.Width != 0 || Top.Width != 0 || Right.Width != 0 || Bottom.Width != 0;
}

void TLumoraBorders::ResolveInsetOutset() {
  ResolveSide(Top, true);
  ResolveSide(Left, true);
  ResolveSide(Bottom, false);
  ResolveSide(Right, false);
}

}  // namespace lumora
