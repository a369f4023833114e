/*
 * Pins down which colour strings ParseColor reads, what a failed read leaves behind, and how
 * SvgScaleAlpha and SvgColorWithOpacity multiply an opacity into alpha. ParseColor is handed a
 * colour that already holds values, so the tests can see them replaced on success and kept on
 * failure. Both parsing and scaling round ties to the even neighbour.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "render/svg/SvgColors.h"

namespace lumora {
namespace {

struct Rgba {
  int r, g, b, a;
};

// An alpha of 0.5 is 127.5 and rounds to the even 128, while a channel of 126.5 goes down to 126
// and 10% is 25.5, which becomes 26. A hue of 0.5turn is 180 degrees, hence cyan.
TEST(SvgColors, ReadsFunctionalHexNamedAndVarFallbackColours) {
  struct Case {
    std::string text;
    Rgba expected;
  } cases[] = {
      {"rgb(255, 0, 0)", {255, 0, 0, 255}},
      {"rgb(100% 0% 0%)", {255, 0, 0, 255}},
      {"red", {255, 0, 0, 255}},
      {"rgba(0,0,255,0.5)", {0, 0, 255, 128}},
      {"rgb(0 0 0 / 25%)", {0, 0, 0, 64}},
      {"rgba(0,0,0,50%)", {0, 0, 0, 128}},
      {"var(--brand, #00ff00)", {0, 255, 0, 255}},
      {"var(--a, var(--b, rgb(1,2,3)))", {1, 2, 3, 255}},
      {"  #0000FF ", {0, 0, 255, 255}},
      {"RGB(1,2,3)", {1, 2, 3, 255}},
      // Channels round half to even and clamp.
      {"rgb(300,-5,127.5)", {255, 0, 128, 255}},
      {"rgb(126.5,0.5,1.5)", {126, 0, 2, 255}},
      {"rgb(10%,0,0)", {26, 0, 0, 255}},
      {"rgba(1,2,3,2)", {1, 2, 3, 255}},
      {"rgba(1,2,3,-1)", {1, 2, 3, 0}},
      {"rgb(\t1/2,,3)", {1, 2, 3, 255}},
      {"rgb(\n1,2,3)", {1, 2, 3, 255}},
      // hsl() and hsla() as CSS reads them.
      {"hsl(0,100%,50%)", {255, 0, 0, 255}},
      {"hsl(120 100% 25%)", {0, 128, 0, 255}},
      {"HSLA(240, 100%, 50%, 0.5)", {0, 0, 255, 128}},
      {"hsl(0.5turn 100% 50% / 25%)", {0, 255, 255, 64}},
      {"rgba(100%, 0%, 0%, 50%)", {255, 0, 0, 128}},
  };
  for (const Case& c : cases) {
    // The nines and the flag set below are stale state that a successful read has to replace.
    TLumoraWebColor color = TLumoraWebColor::Create(9, 9, 9, 9);
    color.IsCurrentColor = true;
    ASSERT_TRUE(ParseColor(c.text, color)) << c.text;
    EXPECT_EQ(color.Red, c.expected.r) << c.text;
    EXPECT_EQ(color.Green, c.expected.g) << c.text;
    EXPECT_EQ(color.Blue, c.expected.b) << c.text;
    EXPECT_EQ(color.Alpha, c.expected.a) << c.text;
    EXPECT_FALSE(color.IsCurrentColor) << c.text;
  }
}

// A failed read returns false and does not touch its output, so a default put there beforehand
// survives.
TEST(SvgColors, UnreadableColoursLeaveTheColourAlone) {
  for (std::string text :
       {"var(--brand)", "hsl(0,100%)", "rgb(1,2,3,4,5)", "rgbx(1,2,3)", "none", "", "  ", "rgb(1,2)", "rgb(1 x 2 3)",
        "red !important", "var(--a, none)", "notacolour", "var(--a, var(--b)", "rgb(1,2,3) red"}) {
    TLumoraWebColor color = TLumoraWebColor::Create(1, 2, 3, 4);
    EXPECT_FALSE(ParseColor(text, color)) << text;
    EXPECT_EQ(color.Red, 1) << text;
    EXPECT_EQ(color.Alpha, 4) << text;
  }
}

TEST(SvgColors, CurrentColorIsMarked) {
  TLumoraWebColor color = TLumoraWebColor::Create(1, 2, 3, 4);
  ASSERT_TRUE(ParseColor("currentColor", color));
  EXPECT_TRUE(color.IsCurrentColor);
}

// The product is clamped and not the opacity: 200 at opacity 2 is 400 and gives 255, not 200. A
// NaN opacity gives 0.
TEST(SvgColors, OpacityScalesAlphaRoundingHalfToEven) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    int alpha;
    float opacity;
    int expected;
  } cases[] = {
      {255, 0.5f, 128}, {153, 0.5f, 76}, {51, 0.5f, 26}, {255, 1, 255}, {255, 0, 0},
      {200, 2, 255},    {200, -1, 0},    {200, nan, 0},  {0, 0.7f, 0},  {100, 0.25f, 25},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SvgScaleAlpha(static_cast<uint8_t>(c.alpha), c.opacity), c.expected)
        << c.alpha << " x " << c.opacity;
  }
  // Only alpha is scaled; the colour channels are not premultiplied.
  const TLumoraWebColor scaled =
      SvgColorWithOpacity(TLumoraWebColor::Create(10, 20, 30, 255), 0.5f);
  EXPECT_EQ(scaled.Red, 10);
  EXPECT_EQ(scaled.Blue, 30);
  EXPECT_EQ(scaled.Alpha, 128);
}

}  // namespace
}  // namespace lumora
