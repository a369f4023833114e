/*
 * Checks how a CSS length is built, changed and turned into a number. Lengths made by the factory
 * functions or altered by the setters are read back through the accessors, and ResolvePercent is
 * given a base size to measure percentages against. A length is either a keyword index or a number
 * with a unit, and a calc length carries pixels and a percentage together.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "render/foundation/CssLength.h"

namespace lumora {
namespace {

TEST(CssLength, CreateCalcPicksTheSimplestKind) {
  struct Case {
    float pixels, percent;
    TLumoraCssUnits units;
    float value, storedPercent, resolvedAt200;
  } cases[] = {
      {0, 0, cssUnitsPx, 0, 0, 0},
      {10, 0, cssUnitsPx, 10, 0, 10},
      {0, 50, cssUnitsPercentage, 50, 0, 100},
      {-0.0f, 50, cssUnitsPercentage, 50, 0, 100},
      {10, 50, cssUnitsCalc, 10, 50, 110},
      {10, -25, cssUnitsCalc, 10, -25, -40},
  };
  // The calc rows add both parts: 10 pixels plus -25% of 200 is 10 - 50 = -40. A pure percentage
  // moves into Value and leaves Percent at 0, and -0.0 pixels count as zero.
  for (const Case& c : cases) {
    const TLumoraCssLength length = TLumoraCssLength::CreateCalc(c.pixels, c.percent);
    EXPECT_EQ(length.Units(), c.units) << c.pixels << " " << c.percent;
    EXPECT_FLOAT_EQ(length.Value(), c.value);
    EXPECT_FLOAT_EQ(length.Percent(), c.storedPercent);
    EXPECT_FLOAT_EQ(length.ResolvePercent(200), c.resolvedAt200);
    EXPECT_FALSE(length.IsPredefined());
  }
  // NaN does not compare equal to zero, so the pixel part counts as present and the length stays
  // calc.
  EXPECT_EQ(TLumoraCssLength::CreateCalc(std::nanf(""), 50).Units(), cssUnitsCalc);
}

TEST(CssLength, ResolvePercentByKind) {
  EXPECT_FLOAT_EQ(TLumoraCssLength::Create(50, cssUnitsPercentage).ResolvePercent(200), 100);
  EXPECT_FLOAT_EQ(TLumoraCssLength::Create(50, cssUnitsPercentage).ResolvePercent(0), 0);
  // An em length comes back as its bare number; the base affects only percentages.
  EXPECT_FLOAT_EQ(TLumoraCssLength::Create(3, cssUnitsEm).ResolvePercent(200), 3);
  EXPECT_FLOAT_EQ(TLumoraCssLength::Create(7, cssUnitsPx).ResolvePercent(200), 7);
}

TEST(CssLength, KeywordValuesHideTheirNumbers) {
  TLumoraCssLength keyword = TLumoraCssLength::CreatePredef(3);
  EXPECT_TRUE(keyword.IsPredefined());
  EXPECT_EQ(keyword.PredefIndex(), 3);
  EXPECT_FLOAT_EQ(keyword.Value(), 0);
  EXPECT_EQ(keyword.Units(), cssUnitsNone);
  EXPECT_FLOAT_EQ(keyword.ResolvePercent(500), 0);

  TLumoraCssLength px = TLumoraCssLength::Create(12, cssUnitsPx);
  px.SetPredef(2);
  EXPECT_FLOAT_EQ(px.Value(), 0);
  // SetPredef leaves the stored unit in place, unlike CreatePredef, which reports cssUnitsNone.
  EXPECT_EQ(px.Units(), cssUnitsPx);
  EXPECT_FLOAT_EQ(px.ResolvePercent(100), 0);

  keyword.SetValue(5, cssUnitsEm);
  EXPECT_FALSE(keyword.IsPredefined());
  EXPECT_EQ(keyword.PredefIndex(), 0);
  // The raw field still holds 3; PredefIndex reports 0 because the length is no longer a keyword.
  EXPECT_EQ(keyword.FPredefIndex, 3);
  EXPECT_FLOAT_EQ(keyword.ResolvePercent(100), 5);
}

TEST(CssLength, SettersClearTheCalcPercentage) {
  TLumoraCssLength calc = TLumoraCssLength::CreateCalc(10, 50);
  calc.SetValue(4, cssUnitsPx);
  EXPECT_FLOAT_EQ(calc.Percent(), 0);
  calc = TLumoraCssLength::CreateCalc(10, 50);
  calc.SetPredef(1);
  EXPECT_FLOAT_EQ(calc.Percent(), 0);
  const TLumoraCssSize size = TLumoraCssSize::Create(TLumoraCssLength::Create(1, cssUnitsPx), calc);
  EXPECT_FLOAT_EQ(size.Width.Value(), 1);
  EXPECT_TRUE(size.Height.IsPredefined());
}

}  // namespace
}  // namespace lumora
