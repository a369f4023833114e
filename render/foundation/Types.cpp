/*
 * Does the arithmetic of the layout's small value records: rectangles, containing blocks,
 * baselines and capped sizes. A derived containing block starts as a copy of its parent, gets its
 * new width, and keeps just the mode bits meant to be passed down. No state is shared between the
 * functions; apart from the floating-point rounding mode, results depend on the arguments and the
 * record alone.
 */
#include "render/foundation/Types.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lumora {

float RoundHalfEven(float value) { return std::nearbyint(value); }

// The NaN test comes first because a NaN would pass through the clamp into an undefined cast. The
// cast drops the fraction: 2.9 gives 2, while 3e9 is clamped to 2147483647.
int32_t ClampToInt32(double value) {
  if (std::isnan(value)) return 0;
  constexpr double low = std::numeric_limits<int32_t>::min();
  constexpr double high = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::clamp(value, low, high));
}

void TLumoraPosition::Create(float x, float y, float width, float height) {
  X = x;
  Y = y;
  Width = width;
  Height = height;
}

bool TLumoraPosition::Intersects(const TLumoraPosition& other) const {
  // Every comparison with a NaN is false, which gives the NaN rule for free.
  return other.Right() >= X && Right() >= other.X && Bottom() >= other.Y && other.Bottom() >= Y;
}

bool TLumoraPosition::ContainsPoint(float px, float py) const {
  return X <= px && px < Right() && Y <= py && py < Bottom();
}

void TLumoraPosition::MoveTo(float x, float y) {
  X = x;
  Y = y;
}

void TLumoraPosition::RoundToPixels() {
  // The far edges are taken before X and Y change. X 0.4 with Width 10.3 ends at 10.7, so the
  // result is X 0 and Width 11, where rounding the width alone would give 10.
  const float right = RoundHalfEven(X + Width);
  const float bottom = RoundHalfEven(Y + Height);
  X = RoundHalfEven(X);
  Y = RoundHalfEven(Y);
  Width = right - X;
  Height = bottom - Y;
}

void TLumoraPosition::Inflate(const TLumoraMargins& m) {
  X -= m.Left;
  Y -= m.Top;
  Width = (Width + m.Left) + m.Right;
  Height = (Height + m.Top) + m.Bottom;
}

void TLumoraPosition::Deflate(const TLumoraMargins& m) {
  X += m.Left;
  Y += m.Top;
  Width = (Width - m.Left) - m.Right;
  Height = (Height - m.Top) - m.Bottom;
}

void TLumoraFontMetrics::DeriveScriptShifts() {
  SubShift = Ascent * 0.25f;
  SuperShift = static_cast<float>(static_cast<double>(Ascent) * 0.35);
}

void TLumoraContainingBlock::Init() {
  constexpr uint8_t autoKind = 2, noneKind = 3;
  Width = RenderWidth = Height = TLumoraCbValue::Create(0, autoKind);
  MinWidth = MaxWidth = MinHeight = MaxHeight = TLumoraCbValue::Create(0, noneKind);
  ContextIndex = 0;
  SizeMode = 0;
}

void TLumoraContainingBlock::WithWidth(TLumoraContainingBlock& out, float width,
                                       uint32_t mode) const {
  out = *this;
  // Reads the old Width, so it must run before the next line: Width 200, RenderWidth 180 and a new
  // width of 150 give 130.
  out.RenderWidth.Value = width - (out.Width.Value - out.RenderWidth.Value);
  out.Width.Value = width;
  // A mode that names its own measure replaces the one inherited; a
  // sizes-only layout stays one all the way down.
  const bool ownMeasure = mode & (MinContentMode | MaxContentMode);
  // The two imposed bits are in neither mask, so they end here unless mode sets them again. From
  // SizeMode 28 (16 + 8 + 4), mode 32 keeps 12 and gives 44, while mode 0 keeps all 28.
  const uint32_t inherited = (ownMeasure ? InheritedMode : InheritedModes) | SizesOnlyMode;
  out.SizeMode = mode | (SizeMode & inherited);
}

void TLumoraContainingBlock::WithWidthHeight(TLumoraContainingBlock& out, float width, float height,
                                             uint32_t mode) const {
  WithWidth(out, width, mode);
  out.Height.Value = height;
}

bool TLumoraContainingBlock::SameAs(const TLumoraContainingBlock& other) const {
  constexpr uint8_t noneKind = 3;
  // Two NaN values count as the same; with a plain == a block holding one would differ from
  // itself.
  auto same = [](const TLumoraCbValue& a, const TLumoraCbValue& b) {
    return a.Kind == b.Kind && (a.Kind == noneKind || a.Value == b.Value ||
                                (std::isnan(a.Value) && std::isnan(b.Value)));
  };
  return SizeMode == other.SizeMode && ContextIndex == other.ContextIndex &&
         same(Width, other.Width) && same(RenderWidth, other.RenderWidth) &&
         same(Height, other.Height) && same(MinWidth, other.MinWidth) &&
         same(MaxWidth, other.MaxWidth) && same(MinHeight, other.MinHeight) &&
         same(MaxHeight, other.MaxHeight);
}

void TLumoraLineEdgeCache::SetValue(float key, float value) {
  Key = key;
  Value = value;
  IsValid = true;
}

void TLumoraBaseline::SetValue(float value, uint8_t kind) {
  Value = value;
  Kind = kind;
}

float TLumoraBaseline::OffsetFromTop(float height) const {
  return Kind == 1 ? Value : height - Value;
}

// A line reaching from -12 to 4 around its baseline gives Value 12 for Kind 1 and 4 for Kind 2; at
// height 16 OffsetFromTop then returns 12 for both.
void TLumoraBaseline::ApplyLineExtents(float top, float bottom) {
  if (Kind == 1) Value = -top;
  if (Kind == 2) Value = bottom;
}

void TLumoraDefValue::Reset(float value) {
  FValue = value;
  FIsDefault = true;
}

void TLumoraDefValue::Assign(float value) {
  FValue = value;
  FIsDefault = false;
}

void TLumoraDefValue::LimitMax(float& x) const {
  if (!FIsDefault && x > FValue) x = FValue;
}

bool IsBinaryContent(std::string_view text) {
  const size_t n = std::min<size_t>(text.size(), 4096);
  for (size_t i = 0; i < n; ++i) {
    // As a signed char, a byte from 0x80 up would be negative and pass the b <= 8 test, making
    // UTF-8 text count as binary.
    const unsigned char b = static_cast<unsigned char>(text[i]);
    if (b <= 8 || (b >= 14 && b <= 31)) return true;
  }
  return false;
}

}  // namespace lumora
