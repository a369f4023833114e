// A CSS length before layout: a number with its unit, a keyword of the
// property, or a reduced calc() of a pixel part plus a percentage part.
#pragma once

#include <cstdint>
#include <vector>

#include "render/foundation/Types.h"

namespace lumora {

struct TLumoraCssLength {
  float FValue = 0;          // the number in its unit; a calc length's pixel part
  float FPercent = 0;        // a calc length's percentage part, else 0
  int32_t FPredefIndex = 0;  // keyword position in the property's keyword list
  TLumoraCssUnits FUnits = cssUnitsNone;
  bool FIsPredefined = false;

  static TLumoraCssLength Create(float value, TLumoraCssUnits units);
  // Picks the simplest kind: px when there is no percentage, a percentage
  // when there are no pixels, else a calc length.
  static TLumoraCssLength CreateCalc(float pixels, float percent);
  static TLumoraCssLength CreatePredef(int32_t index);

  bool IsPredefined() const { return FIsPredefined; }
  int32_t PredefIndex() const { return FIsPredefined ? FPredefIndex : 0; }
  float Value() const { return FIsPredefined ? 0 : FValue; }
  float Percent() const { return FPercent; }
  TLumoraCssUnits Units() const { return FUnits; }
  // A percentage, alone or as part of a calc length: the value depends on
  // the base it resolves against.
  bool HasPercent() const {
    return !FIsPredefined &&
           (FUnits == cssUnitsPercentage || (FUnits == cssUnitsCalc && FPercent != 0));
  }

  void SetValue(float value, TLumoraCssUnits units);
  void SetPredef(int32_t index);

  // Used value against a base for percentages and calc lengths; other units
  // come back as their bare number, so callers convert those to px first.
  float ResolvePercent(float base) const;
};

struct TLumoraCssSize {
  TLumoraCssLength Width, Height;
  static TLumoraCssSize Create(const TLumoraCssLength& width, const TLumoraCssLength& height) {
    return {width, height};
  }
};

using TLumoraCssLengthList = std::vector<TLumoraCssLength>;
using TLumoraCssSizeList = std::vector<TLumoraCssSize>;

}  // namespace lumora
