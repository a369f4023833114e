/*
 * Checks the packed colour value and its conversions to HSV, HSL, CMYK and percentages, with the
 * edges of each scale. Small wrappers turn the output parameters into tuples, so a whole result is
 * compared at once. Many expectations pin how a value outside its range behaves, and this differs
 * by function: some clamp, some correct one turn of the hue, some keep the low byte and some give
 * black.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>

#include "colour/ColorValue.h"

namespace tintwell {
namespace {

using Rgb = std::tuple<int, int, int>;

Rgb Bytes(TColor c) { return {c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF}; }

Rgb HsvRange(int r, int g, int b) {
  std::int32_t h, s, v;
  RGBToHsvRange(r, g, b, h, s, v);
  return {h, s, v};
}

Rgb HsvRangeBack(int h, int s, int v) {
  std::int32_t r, g, b;
  HsvRangeToRGB(h, s, v, r, g, b);
  return {r, g, b};
}

Rgb HslRange(TColor c) {
  std::int32_t h, s, l;
  ColorToHslRange(c, h, s, l);
  return {h, s, l};
}

std::tuple<int, int, int, int> Cmyk(TColor c) {
  std::int32_t cy, m, y, k;
  ColorToCMYK(c, cy, m, y, k);
  return {cy, m, y, k};
}

// Restores the default system-colour resolution after a test installs its own.
class SystemColorScope {
 public:
  explicit SystemColorScope(TSystemColorResolver r) { SetSystemColorResolver(std::move(r)); }
  ~SystemColorScope() { SetSystemColorResolver({}); }
};

constexpr TColor kSystemButtonFace = static_cast<TColor>(0x8000000F);

TEST(ColorValue, PackAndUnpackKeepRedInTheLowByte) {
  // Red is the low byte: 255 + 128 * 256 = 33023. With blue at 255 the value is 128 * 256 + 255 *
  // 65536 = 16744448.
  EXPECT_EQ(PackRGB(255, 128, 0), 33023);
  EXPECT_EQ(PackRGB(0, 128, 255), 16744448);
  std::uint8_t r, g, b;
  UnpackRGB(0x7F123456, r, g, b);  // the top byte is ignored
  EXPECT_EQ(Rgb(r, g, b), Rgb(0x56, 0x34, 0x12));
}

TEST(ColorValue, ResolutionGoesThroughTheInstalledHookOnlyForSystemColours) {
  EXPECT_EQ(ColorToRGB(kSystemButtonFace), 0x00000F);  // default keeps the low 24 bits
  EXPECT_EQ(ColorToRGB(clDefault), 0);
  EXPECT_EQ(InvertColor(clWhite), 0);
  SystemColorScope scope([](TColor) { return PackRGB(240, 240, 240); });
  EXPECT_EQ(ColorToRGB(kSystemButtonFace), PackRGB(240, 240, 240));
  EXPECT_EQ(InvertColor(kSystemButtonFace), PackRGB(15, 15, 15));
  EXPECT_EQ(ColorToRGB(clNone), 0xFFFFFF);  // not a system colour: low 24 bits
}

TEST(ColorValue, HsvRangeRoundTripsAndRoundsTheHueUpTo360) {
  // The hue is 240 - 60 * 128 / 255 = 209.88, rounded to 210. Saturation and value run to 255 in
  // this form, not to 100.
  EXPECT_EQ(HsvRange(0, 128, 255), Rgb(210, 255, 255));
  EXPECT_EQ(HsvRangeBack(210, 255, 255), Rgb(0, 128, 255));
  // 359.76 rounds up to 360, and 360 converts back as pure red, so the trace of blue is lost on
  // the way.
  EXPECT_EQ(HsvRange(255, 0, 1), Rgb(360, 255, 255));
  EXPECT_EQ(HsvRangeBack(360, 255, 255), Rgb(255, 0, 0));
  // The lowest channel is 200 * (1 - 128 / 255) = 99.6, so 100. Hue 30 is halfway through its
  // sector, which puts green midway at 150.
  EXPECT_EQ(HsvRangeBack(30, 128, 200), Rgb(200, 150, 100));
  EXPECT_EQ(HsvRange(128, 128, 128), Rgb(0, 0, 128));
  EXPECT_EQ(HsvRange(0, 0, 0), Rgb(0, 0, 0));
  // One turn is corrected, a second is not; a hue beyond gives black.
  EXPECT_EQ(HsvRangeBack(-150, 255, 255), HsvRangeBack(210, 255, 255));
  // 800 - 360 = 440 and -1000 + 360 = -640 are both still off the circle after the one correction.
  EXPECT_EQ(HsvRangeBack(800, 255, 255), Rgb(0, 0, 0));
  EXPECT_EQ(HsvRangeBack(-1000, 255, 255), Rgb(0, 0, 0));
  EXPECT_EQ(HsvRangeBack(10, 0, 300), Rgb(44, 44, 44));  // grey keeps the low byte of V
  EXPECT_EQ(HueOfColor(PackRGB(0, 128, 255)), 210);
  EXPECT_EQ(SaturationOfColor(PackRGB(0, 128, 255)), 255);
  EXPECT_EQ(ValueOfColor(PackRGB(0, 128, 255)), 255);
}

// The point is that the calls stay defined, so the results of the conversions back are not
// compared. kMax - kMin does not fit 32 bits, and neither does the product of two such values.
TEST(ColorValue, HsvRangeSurvivesExtremeIntegers) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  std::int32_t a, b, c;
  RGBToHsvRange(kMax, kMin, 0, a, b, c);
  EXPECT_EQ(c, kMax);
  HsvRangeToRGB(kMax, kMax, kMax, a, b, c);
  HsvRangeToRGB(kMin, kMin, kMin, a, b, c);
  // 59 is a valid hue, so this call gets past the range check and reaches the arithmetic with the
  // huge saturation and value.
  HsvRangeToRGB(59, kMax, kMax, a, b, c);
}

TEST(ColorValue, HsvFloat) {
  std::int32_t r, g, b;
  HsvFloatToRGB(1.0, 1, 1, r, g, b);
  EXPECT_EQ(Rgb(r, g, b), Rgb(255, 0, 0));
  // Unlike the integer form, this one does not correct a negative hue by a turn; it gives black.
  HsvFloatToRGB(-0.1, 1, 1, r, g, b);  // negative sector
  EXPECT_EQ(Rgb(r, g, b), Rgb(0, 0, 0));
  double h, s, v;
  RGBToHsvFloat(51, 51, 51, h, s, v);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(s, 0);
  EXPECT_DOUBLE_EQ(v, 0.2);
  RGBToHsvFloat(255, 0, 1, h, s, v);
  // The hue is 1 - 1 / (6 * 255) = 0.9993 of a turn.
  EXPECT_GT(h, 0.99);  // red with a trace of blue wraps to the top of the circle
  EXPECT_EQ(Bytes(HsvFloatToColor(210.0 / 360, 1, 1)), Rgb(0, 128, 255));
  EXPECT_EQ(Bytes(HsvFloatToColor(0, 0, 2)), Rgb(254, 254, 254));  // low byte of 510
}

TEST(ColorValue, HslRange) {
  EXPECT_EQ(HslRange(PackRGB(0, 128, 255)), Rgb(210, 100, 50));
  // The HSL way back is not exact: green went in as 128 and returns as 127, because the rounded
  // hue 210 no longer holds the difference.
  EXPECT_EQ(Bytes(HslRangeToColor(210, 100, 50)), Rgb(0, 127, 255));  // green just under 127.5
  EXPECT_EQ(HslRange(PackRGB(255, 0, 1)), Rgb(360, 100, 50));
  // Saturation and lightness are clamped to 0..100, while the hue gets one turn of correction, as
  // 540 becoming 180 shows below.
  EXPECT_EQ(HslRangeToColor(0, 250, -3), HslRangeToColor(0, 100, 0));
  EXPECT_EQ(HslRange(0x7F808080), Rgb(0, 0, 50));  // reads the low bytes unresolved
  EXPECT_EQ(Bytes(HslToColor(0.3, 0, 0.5)), Rgb(128, 128, 128));
  EXPECT_EQ(Bytes(HslRangeToColor(180 + 360, 100, 50)), Rgb(0, 255, 255));  // one turn wraps
}

TEST(ColorValue, Cmyk) {
  EXPECT_EQ(Cmyk(clBlack), std::make_tuple(0, 0, 0, 255));
  EXPECT_EQ(Cmyk(clWhite), std::make_tuple(0, 0, 0, 0));
  // Black is 255 minus the largest channel, here 127, and the other inks are what remains after
  // it: 255 - 128 - 127 = 0.
  EXPECT_EQ(Cmyk(PackRGB(128, 128, 128)), std::make_tuple(0, 0, 0, 127));
  EXPECT_EQ(Cmyk(PackRGB(0, 128, 255)), std::make_tuple(255, 127, 0, 0));
  EXPECT_EQ(CMYKToColor(0, 0, 0, 255), clBlack);
  EXPECT_EQ(Bytes(CMYKToColor(255, 127, 0, 0)), Rgb(0, 128, 255));
  // Red is 255 - (-1) = 256, whose low byte is 0. The inks are not clamped.
  EXPECT_EQ(Bytes(CMYKToColor(-1, 0, 0, 0)), Rgb(0, 255, 255));  // 256 keeps its low byte
}

TEST(ColorValue, PercentRgbClampsAndRoundsHalfToEven) {
  // 50 percent is 127.5, a tie, and the even neighbour is 128.
  EXPECT_EQ(Bytes(PercentRGBToColor(100, 50, 0)), Rgb(255, 128, 0));
  EXPECT_EQ(Bytes(PercentRGBToColor(150, -5, 0.2f)), Rgb(255, 0, 1));
  EXPECT_EQ(PercentOf(50, 255), 127.5);
  EXPECT_EQ(ClampSingle(5, 0, 1), 1);
  // Comparisons with NaN are false, so neither limit replaces it.
  EXPECT_TRUE(std::isnan(ClampSingle(std::nanf(""), 0, 1)));
}

TEST(ColorValue, NonFiniteInputsGiveZero) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (double bad : {nan, inf, -inf}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(HslToColor(bad, 0.5, 0.5), 0);
    EXPECT_EQ(HslToColor(0.5, 0.5, bad), 0);
    EXPECT_EQ(HsvFloatToColor(bad, 1, 1), 0);
    EXPECT_EQ(HsvFloatToColor(0.5, bad, 1), 0);
    // Starting at 9 shows that the function writes the zeros itself and does not return early with
    // the outputs untouched.
    std::int32_t r = 9, g = 9, b = 9;
    HsvFloatToRGB(0.2, 1, bad, r, g, b);
    EXPECT_EQ(Rgb(r, g, b), Rgb(0, 0, 0));
  }
  // NaN passes the clamp and lands on 0; infinities are clamped like any large percentage.
  EXPECT_EQ(Bytes(PercentRGBToColor(std::nanf(""), 100, 0)), Rgb(0, 255, 0));
  EXPECT_EQ(Bytes(PercentRGBToColor(static_cast<float>(inf), 0, 0)), Rgb(255, 0, 0));
  std::int32_t r, g, b;
  HsvFloatToRGB(1e300, 1, 1, r, g, b);   // a sector far beyond any integer stays defined
  for (double huge : {1e308, -1e308}) {  // six times the hue overflows to infinity
    HsvFloatToRGB(huge, 1, 1, r, g, b);
    EXPECT_EQ(Rgb(r, g, b), Rgb(0, 0, 0));
  }
}

}  // namespace
}  // namespace tintwell
