/*
 * Checks how CSS border values become the numbers used for drawing. Percentage radii are resolved
 * against a box, fitted to it and shrunk by the border widths, while inset and outset sides turn
 * into solid colours and computed borders are copied into used ones. Each test builds its own
 * values and calls one step directly, so no test depends on another.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "render/css/UsedBorders.h"

namespace lumora {
namespace {

TLumoraCssLength Px(float value) { return TLumoraCssLength::Create(value, cssUnitsPx); }
TLumoraCssLength Percent(float value) {
  return TLumoraCssLength::Create(value, cssUnitsPercentage);
}

TEST(UsedBordersTest, CalcResolvesPercentagesAgainstTheBox) {
  TLumoraCssBorderRadii css;
  for (TLumoraCssLength* radius :
       {&css.TopLeftX, &css.TopRightX, &css.BottomRightX, &css.BottomLeftX, &css.TopLeftY,
        &css.TopRightY, &css.BottomRightY, &css.BottomLeftY})
    *radius = Percent(50);
  // A calc length adds its fixed part to its percentage: 4 + 25% of the height 40 gives 14.
  css.BottomLeftY = TLumoraCssLength::CreateCalc(4, 25);
  // A predefined keyword has no length to resolve, so it comes out as 0.
  css.TopRightY = TLumoraCssLength::CreatePredef(0);
  TLumoraBorderRadii radii;
  css.Calc(radii, 100, 40);
  EXPECT_FLOAT_EQ(radii.TopLeftX, 50);
  EXPECT_FLOAT_EQ(radii.TopLeftY, 20);
  EXPECT_FLOAT_EQ(radii.TopRightY, 0);
  EXPECT_FLOAT_EQ(radii.BottomRightX, 50);
  EXPECT_FLOAT_EQ(radii.BottomLeftY, 14);
}

TEST(UsedBordersTest, FitToBoxScalesEachCornerOnItsOwn) {
  struct TCase {
    float X, Y, NeighbourX;
    float ExpectedX, ExpectedY, ExpectedNeighbourX;
  };
  // The limit is half the box side, 50 here, whatever the neighbour needs: 60 beside 10 would fit
  // in 100, yet it is cut to 50. The corner's other radius shrinks by the same factor, which keeps
  // its shape.
  const TCase cases[] = {
      {80, 10, 0, 50, 6.25f, 0},  // f = 50 / 80
      {0, 60, 0, 0, 50, 0},       // x is 0: f = 50 / 60
      {50, 50, 50, 50, 50, 50},   // fits exactly
      {60, 10, 10, 50, 10.0f * 50 / 60, 10},
      {-5, 20, -1, 0, 20, 0},  // negatives clamp
  };
  for (const TCase& c : cases) {
    TLumoraBorderRadii radii;
    radii.TopLeftX = c.X;
    radii.TopLeftY = c.Y;
    radii.TopRightX = c.NeighbourX;
    radii.FitToBox(100, 100);
    EXPECT_FLOAT_EQ(radii.TopLeftX, c.ExpectedX) << c.X << " x " << c.Y;
    EXPECT_FLOAT_EQ(radii.TopLeftY, c.ExpectedY) << c.X << " x " << c.Y;
    EXPECT_FLOAT_EQ(radii.TopRightX, c.ExpectedNeighbourX) << c.X << " x " << c.Y;
  }
}

TEST(UsedBordersTest, ShrinkNeverGivesNegativeRadiiAndNaNIsNoRadius) {
  TLumoraBorderRadii radii;
  radii.TopLeftX = radii.TopLeftY = radii.BottomRightX = radii.BottomRightY = 10;
  TLumoraMargins widths;
  // Wider than the radius of 10, so 10 - 15 stops at 0, while the opposite corner keeps 10 - 4 =
  // 6.
  widths.Left = widths.Top = 15;
  widths.Right = widths.Bottom = 4;
  radii.Shrink(widths);
  EXPECT_EQ(radii.TopLeftX, 0);
  EXPECT_EQ(radii.TopLeftY, 0);
  EXPECT_FLOAT_EQ(radii.BottomRightX, 6);
  EXPECT_TRUE(radii.HasRadius());

  TLumoraBorderRadii nan;
  nan.TopLeftX = std::nanf("");
  nan.ClampNegative();
  // NaN fails every ordered comparison, so clamping leaves it in place and HasRadius has to treat
  // it as no radius.
  EXPECT_TRUE(std::isnan(nan.TopLeftX));
  EXPECT_FALSE(nan.HasRadius());
}

TEST(UsedBordersTest, InsetAndOutsetBecomeSolidDarkerOrLighter) {
  const TLumoraWebColor orange = TLumoraWebColor::Create(200, 100, 0, 255);
  TLumoraBorders borders;
  borders.Init(2, TLumoraBorderStyle::Inset, orange);
  borders.Left.Style = TLumoraBorderStyle::Outset;
  borders.Left.Color = TLumoraWebColor::Black();
  borders.Right.Style = TLumoraBorderStyle::Dashed;
  borders.ResolveInsetOutset();
  auto rgba = [](const TLumoraBorder& side) {
    return std::to_string(side.Color.Red) + "," + std::to_string(side.Color.Green) + "," +
           std::to_string(side.Color.Blue) + "," + std::to_string(side.Color.Alpha) + "/" +
           std::to_string(KeywordIndex(side.Style));
  };
  // Darker halves each channel, 200 to 100. Lighter goes halfway to 255 and drops the fraction:
  // 200 + 55 / 2 gives 227.
  EXPECT_EQ(rgba(borders.Top), "100,50,0,255/4");
  EXPECT_EQ(rgba(borders.Bottom), "227,177,127,255/4");
  // Black cannot be darkened visibly, but the lighter side of an outset still shows as 127.
  EXPECT_EQ(rgba(borders.Left), "127,127,127,255/4");
  EXPECT_EQ(rgba(borders.Right), "200,100,0,255/3");
}

TEST(UsedBordersTest, AssignTakesTheSidesAndKeepsTheRadii) {
  TLumoraCssBorders css;
  css.Top.Width = Px(3);
  css.Top.Style = TLumoraBorderStyle::Solid;
  css.Left.Width = TLumoraCssLength::CreatePredef(1);
  EXPECT_TRUE(css.HasWidth());
  TLumoraBorders borders;
  // Set before Assign, which must leave it alone.
  borders.Radii.TopLeftX = 7;
  borders.Assign(css);
  EXPECT_EQ(borders.Top.Width, 3);
  EXPECT_EQ(borders.Top.Style, TLumoraBorderStyle::Solid);
  // The keyword width holds no number, so the used width is 0.
  EXPECT_EQ(borders.Left.Width, 0);
  EXPECT_EQ(borders.Radii.TopLeftX, 7);
  EXPECT_TRUE(borders.HasWidth());
  EXPECT_FALSE(TLumoraCssBorders().HasWidth());
}

}  // namespace
}  // namespace lumora
