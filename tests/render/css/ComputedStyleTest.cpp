/*
 * Checks how CSS lengths become pixels and how a computed style answers for its z-index, line
 * height and starting values. The length tests pair font metrics, which give em, ex and ch their
 * size, with a compute context that carries the root font size, the viewport and an optional
 * container. Without a container, points convert by plain arithmetic; with one, its own rounding
 * shows in the result. The z-index and line-height tests need no context and set the style's
 * fields directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "render/css/ComputedStyle.h"

namespace lumora {
namespace {

// Points to pixels truncated, as a canvas-backed container answers.
class TWholePixelEnvironment : public TLumoraStyleEnvironment {
 public:
  // 1 point is 1.33 pixels and comes back as 1, which tells this path from the plain one.
  float PtToPx(float points) override { return std::trunc(points * 96 / 72); }
  float GetDefaultFontSize() override { return 16; }
  std::string GetDefaultFontName() override { return "serif"; }
  void GetMediaFeatures(TLumoraMediaFeatures& media) override {
    media.Width = 800;
    media.Height = 600;
  }
  void LoadImage(const std::string&, const std::string&, bool) override {}
};

TLumoraComputeContext Context(TLumoraStyleEnvironment* container, float width, float height) {
  TLumoraComputeContext context;
  context.Container = container;
  // Differs from the FontSize of 10 in the metrics, so rem and em cannot be mixed up unnoticed:
  // 3rem is 60, 2em is 20.
  context.RootFontSize = 20;
  context.Media.Width = width;
  context.Media.Height = height;
  return context;
}

TEST(ComputedStyleTest, LengthsConvertByUnit) {
  TLumoraFontMetrics metrics;
  metrics.FontSize = 10;
  metrics.XHeight = 4;
  metrics.ChWidth = 6;
  const TLumoraComputeContext plain = Context(nullptr, 800, 600);
  TWholePixelEnvironment environment;
  const TLumoraComputeContext withContainer = Context(&environment, 800, 600);
  // With equal sides neither is the smaller, and vmin must still answer: 20 percent of 500 is 100.
  const TLumoraComputeContext square = Context(nullptr, 500, 500);
  struct TCase {
    float Value;
    TLumoraCssUnits Units;
    const TLumoraComputeContext* Context;
    float Expected;
  };
  const TCase cases[] = {
      {1, cssUnitsIn, &plain, 96},          {2.54f, cssUnitsCm, &plain, 96},
      {25.4f, cssUnitsMm, &plain, 96},      {12, cssUnitsPt, &plain, 16},
      {1, cssUnitsPc, &plain, 16},          {0.5f, cssUnitsIn, &withContainer, 48},
      {1, cssUnitsPt, &withContainer, 1},  // whole pixels from the container
      {2, cssUnitsEm, &plain, 20},          {2, cssUnitsEx, &plain, 8},
      {2, cssUnitsCh, &plain, 12},          {3, cssUnitsRem, &plain, 60},
      {10, cssUnitsVw, &plain, 80},         {10, cssUnitsVh, &plain, 60},
      {50, cssUnitsVmin, &plain, 300},      {10, cssUnitsVmax, &plain, 80},
      {10, cssUnitsCqw, &plain, 80},        {20, cssUnitsVmin, &square, 100},
      {50, cssUnitsPercentage, &plain, 50}, {7, cssUnitsPx, &plain, 7},
      {7, cssUnitsNone, &plain, 7},
  };
  for (const TCase& c : cases) {
    TLumoraCssLength length = TLumoraCssLength::Create(c.Value, c.Units);
    EXPECT_NEAR(CssLengthToPx(length, metrics, *c.Context), c.Expected, 1e-4)
        << c.Value << " unit " << int(c.Units);
  }
  // A predefined length is a keyword without a number, so it converts to 0.
  EXPECT_EQ(CssLengthToPx(TLumoraCssLength::CreatePredef(2), metrics, plain), 0);
}

TEST(ComputedStyleTest, ResolveConvertsOnlyUnitsThatNeedIt) {
  TLumoraFontMetrics metrics;
  metrics.FontSize = 10;
  const TLumoraComputeContext context = Context(nullptr, 800, 600);
  TLumoraCssLength em = TLumoraCssLength::Create(2, cssUnitsEm);
  ResolveCssLengthToPx(em, metrics, context);
  EXPECT_EQ(em.Units(), cssUnitsPx);
  EXPECT_EQ(em.Value(), 20);
  // These units have no pixel size that the metrics or the context could give, so they must come
  // through unconverted.
  for (TLumoraCssUnits units : {cssUnitsPercentage, cssUnitsFr, cssUnitsNone}) {
    TLumoraCssLength kept = TLumoraCssLength::Create(3, units);
    ResolveCssLengthToPx(kept, metrics, context);
    EXPECT_EQ(kept.Units(), units);
  }
  TLumoraCssLength calc = TLumoraCssLength::CreateCalc(5, 50);
  ResolveCssLengthToPx(calc, metrics, context);
  EXPECT_EQ(calc.Units(), cssUnitsCalc);
}

TEST(ComputedStyleTest, ZIndexClampsAndRoundsHalfToEven) {
  struct TCase {
    float Value;
    int32_t Expected;
  };
  // The lower bound is -2147483647, one above the smallest int32_t. Halves go to the even
  // neighbour, so 2.5 gives 2 and 3.5 gives 4, and NaN gives 0.
  const TCase cases[] = {{1e10f, 2147483647}, {-1e10f, -2147483647}, {2.5f, 2}, {3.5f, 4}, {-7, -7},
                         {std::nanf(""), 0}};
  TLumoraCssProperties css;
  for (const TCase& c : cases) {
    css.ZIndex = TLumoraCssLength::Create(c.Value, cssUnitsNone);
    EXPECT_EQ(css.GetZIndex(), c.Expected) << c.Value;
  }
  css.ZIndex = TLumoraCssLength::CreatePredef(0);
  EXPECT_EQ(css.GetZIndex(), 0);
}

TEST(ComputedStyleTest, FreshStyleAndLineHeight) {
  TLumoraCssProperties css;
  EXPECT_EQ(css.Display, TLumoraDisplay::Inline);
  EXPECT_EQ(css.ListStyleType, TLumoraListStyleType::None);
  EXPECT_EQ(css.Flex().AlignItems, TLumoraSelfAlign::Stretch);
  EXPECT_TRUE(css.Background().Images.empty());
  css.FontMetrics.Height = 18;
  // The larger of font height and line height wins: 12 against 18 gives 18, and 30 gives 30. NaN
  // must not win and falls back to 18.
  css.LineHeightPx = 12;
  EXPECT_EQ(css.GetLineHeight(), 18);
  css.LineHeightPx = 30;
  EXPECT_EQ(css.GetLineHeight(), 30);
  css.LineHeightPx = std::nanf("");
  EXPECT_EQ(css.GetLineHeight(), 18);
}

}  // namespace
}  // namespace lumora
