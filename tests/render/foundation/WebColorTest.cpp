/*
 * Checks the reading of colours from text, their hex output and the conversion from HSL.
 * ParseWebColor trims its input and accepts both hex and named forms, while the narrower parsers
 * are also called directly where their failure behaviour differs. Results go into a colour the
 * caller passes in, so the tests fill it beforehand to see what a call leaves or overwrites.
 */
#include <gtest/gtest.h>

#include "render/foundation/WebColor.h"

namespace lumora {
namespace {

struct Rgba {
  int r, g, b, a;
};

void ExpectColor(const TLumoraWebColor& c, Rgba e, const std::string& text) {
  EXPECT_EQ(c.Red, e.r) << text;
  EXPECT_EQ(c.Green, e.g) << text;
  EXPECT_EQ(c.Blue, e.b) << text;
  EXPECT_EQ(c.Alpha, e.a) << text;
}

// Short forms double each digit, so a becomes 0xAA = 170. Without alpha digits the alpha is 255,
// and the # may be left out.
TEST(WebColor, ParsesHexNamedAndTrimmedForms) {
  struct Case {
    std::string text;
    Rgba expected;
  } cases[] = {
      {"#FFF", {255, 255, 255, 255}},
      {"fff", {255, 255, 255, 255}},
      {"  #ffffff\n", {255, 255, 255, 255}},
      {"#abcd", {170, 187, 204, 221}},
      {"#aabbccdd", {170, 187, 204, 221}},
      {"#1a2B3c", {26, 43, 60, 255}},
      {"RebeccaPurple", {102, 51, 153, 255}},
      {"transparent", {0, 0, 0, 0}},
      {"mediumpurple", {147, 112, 219, 255}},
      {"palevioletred", {219, 112, 147, 255}},
      {"grey", {128, 128, 128, 255}},
      {"darkslategrey", {47, 79, 79, 255}},
      {"green", {0, 128, 0, 255}},
      {"\tLightGoldenrodYellow ", {250, 250, 210, 255}},
  };
  for (const Case& c : cases) {
    // The odd starting values reveal a channel that the parser did not write.
    TLumoraWebColor color = TLumoraWebColor::Create(9, 9, 9, 9);
    ASSERT_TRUE(ParseWebColor(c.text, color)) << c.text;
    ExpectColor(color, c.expected, c.text);
    EXPECT_FALSE(color.IsCurrentColor);
  }
}

// ParseHexColor leaves the colour alone when it fails, and so does ParseWebColor on blank text. On
// other unreadable text ParseWebColor sets all four channels to 0, so a caller that needs the old
// colour must keep a copy.
TEST(WebColor, FailuresTouchTheColourAsDocumented) {
  const TLumoraWebColor seed = TLumoraWebColor::Create(1, 2, 3, 4);
  for (std::string text : {"#12345", "#", "#ggg", "#1234567"}) {
    TLumoraWebColor color = seed;
    EXPECT_FALSE(ParseHexColor(text, color)) << text;
    ExpectColor(color, {1, 2, 3, 4}, text);
  }
  for (std::string text : {"", "   \n"}) {
    TLumoraWebColor color = seed;
    EXPECT_FALSE(ParseWebColor(text, color));
    ExpectColor(color, {1, 2, 3, 4}, text);
  }
  for (std::string text : {"notacolour", "rgb(1,2,3)", "#12345"}) {
    TLumoraWebColor color = seed;
    EXPECT_FALSE(ParseWebColor(text, color)) << text;
    ExpectColor(color, {0, 0, 0, 0}, text);
  }
  TLumoraWebColor color = seed;
  // Trimming is done by ParseWebColor, so a leading space defeats the direct lookup.
  EXPECT_FALSE(ParseNamedColor(" red", color));
}

TEST(WebColor, CurrentColorMarkerEqualsBlack) {
  TLumoraWebColor color;
  ASSERT_TRUE(ParseWebColor("CurrentColor", color));
  EXPECT_TRUE(color.IsCurrentColor);
  ExpectColor(color, {0, 0, 0, 255}, "currentcolor");
  // Equality ignores the marker, so code that must tell currentcolor from black has to test
  // IsCurrentColor.
  EXPECT_TRUE(TLumoraWebColor::IsEqual(color, TLumoraWebColor::Black()));
  EXPECT_TRUE(TLumoraWebColor::IsNotEqual(color, TLumoraWebColor::Transparent()));
  EXPECT_TRUE(TLumoraWebColor::CurrentColor().IsCurrentColor);
}

// The order is red, green, blue, alpha with two digits each. Alpha 4 is still written, as 04.
TEST(WebColor, HexStringDropsAlphaOnlyWhenZero) {
  EXPECT_EQ(TLumoraWebColor::Create(255, 0, 128, 255).ToHexString(), "FF0080FF");
  EXPECT_EQ(TLumoraWebColor::Create(255, 0, 128, 0).ToHexString(), "FF0080");
  EXPECT_EQ(TLumoraWebColor::Create(1, 2, 3, 4).ToHexString(), "01020304");
}

// Hue is in degrees and wraps, so -120 equals 240; saturation and lightness are percentages, and
// the results run from 0 to 1. At lightness 25 with full saturation the strongest channel reaches
// 0.5.
TEST(WebColor, HslToRgb) {
  struct Case {
    float h, s, l, r, g, b;
  } cases[] = {
      {0, 100, 50, 1, 0, 0},    {120, 100, 50, 0, 1, 0},        {-120, 100, 50, 0, 0, 1},
      {240, 100, 50, 0, 0, 1},  {720, 0, 50, 0.5f, 0.5f, 0.5f}, {60, 100, 25, 0.5f, 0.5f, 0},
      {360, 100, 100, 1, 1, 1},
  };
  for (const Case& c : cases) {
    float r, g, b;
    HslToRgb(c.h, c.s, c.l, r, g, b);
    EXPECT_NEAR(r, c.r, 1e-6) << c.h;
    EXPECT_NEAR(g, c.g, 1e-6) << c.h;
    EXPECT_NEAR(b, c.b, 1e-6) << c.h;
  }
}

}  // namespace
}  // namespace lumora
