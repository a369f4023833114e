#include "render/foundation/CssLength.h"

#include "render/foundation/Limits.h"

namespace lumora {

namespace {

// Lengths are held within the layout bound; bare numbers (z-index, weights,
// line-height factors) keep their own range.
float HeldNumber(float value, TLumoraCssUnits units) {
  return units == cssUnitsNone ? value : ClampLayoutLength(value);
}

}  // namespace

TLumoraCssLength TLumoraCssLength::Create(float value, TLumoraCssUnits units) {
  TLumoraCssLength length;
  length.FValue = HeldNumber(value, units);
  length.FUnits = units;
  return length;
}

TLumoraCssLength TLumoraCssLength::CreateCalc(float pixels, float percent) {
  // Plain float equality on purpose: -0 counts as zero and NaN does not.
  if (percent == 0) return Create(pixels, cssUnitsPx);
  if (pixels == 0) return Create(percent, cssUnitsPercentage);
  TLumoraCssLength length = Create(pixels, cssUnitsCalc);
  length.FPercent = ClampLayoutLength(percent);
  return length;
}

TLumoraCssLength TLumoraCssLength::CreatePredef(int32_t index) {
  TLumoraCssLength length;
  length.FPredefIndex = index;
  length.FIsPredefined = true;
  return length;
}

void TLumoraCssLength::SetValue(float value, TLumoraCssUnits units) {
  FValue = HeldNumber(value, units);
  FUnits = units;
  FPercent = 0;
  FIsPredefined = false;
}

void TLumoraCssLength::SetPredef(int32_t index) {
  FPredefIndex = index;
  FPercent = 0;
  FIsPredefined = true;
}

float TLumoraCssLength::ResolvePercent(float base) const {
  if (FIsPredefined) return 0;
  if (FUnits == cssUnitsCalc) return ClampLayoutLength(base * FPercent / 100.0f + FValue);
  if (FUnits == cssUnitsPercentage) return ClampLayoutLength(base * FValue / 100.0f);
  return FValue;
}

}  // namespace lumora
