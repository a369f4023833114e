/*
 * Checks the conversions between byte colours and OKLCH in both directions: forward against
 * reference figures, then back through two separate functions, then the curves and clamps.
 * OklchToColor takes the hue in radians and OklchDegreesToRGB takes it in degrees, and their
 * channels can land some steps apart. Bytes and ViaDegrees bring both results into one tuple form,
 * so a test can state them side by side.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>

#include "colour/ColorOKLCH.h"

namespace tintwell {
namespace {

using Rgb = std::tuple<int, int, int>;

constexpr double kDegree = 0.017453292519943295;

Rgb Bytes(TColor c) { return {c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF}; }

Rgb ViaDegrees(double L, double C, double degrees) {
  std::uint8_t r, g, b;
  OklchDegreesToRGB(L, C, degrees, r, g, b);
  return {r, g, b};
}

struct OklchCase {
  Rgb rgb;
  double L, C, hueDegrees;
};

// The figures at the precision the notation writes them (3, 3 and 2 decimals).
TEST(ColorOKLCH, ForwardConversionMatchesReferenceFigures) {
  const OklchCase cases[] = {
      {{255, 0, 0}, 0.628, 0.258, 29.23},     {{0, 128, 255}, 0.615, 0.211, 256.10},
      {{255, 128, 0}, 0.732, 0.186, 52.98},   {{255, 255, 255}, 1.000, 0.000, 89.88},
      {{128, 128, 128}, 0.600, 0.000, 89.88},
  };
  for (const OklchCase& c : cases) {
    const auto [r, g, b] = c.rgb;
    SCOPED_TRACE(testing::Message() << r << "," << g << "," << b);
    const TOklch lch = TRGB(r, g, b).ToOklch();
    // Each tolerance is half of the last written digit: 0.0005 for three decimals, 0.005 for two.
    // White and grey still need the hue 89.88 although their chroma is about 0, so the tiny
    // residue must not be snapped to a zero hue.
    EXPECT_NEAR(lch.L, c.L, 0.0005);
    EXPECT_NEAR(lch.C, c.C, 0.0005);
    EXPECT_NEAR(lch.HueDegrees(), c.hueDegrees, 0.005);
  }
}

TEST(ColorOKLCH, BlackIsExactlyZero) {
  const TOklch lch = TRGB(0, 0, 0).ToOklch();
  EXPECT_EQ(lch.L, 0);
  EXPECT_EQ(lch.C, 0);
  EXPECT_EQ(lch.h, 0);
}

// With a = 0.1 and b = -0.1 the arc tangent gives -45 degrees, so a full turn has to be added to
// reach 315.
TEST(ColorOKLCH, HueIsNeverNegative) {
  const TOklch lch = TOklab(0.5, 0.1, -0.1).ToOklch();
  EXPECT_NEAR(lch.HueDegrees(), 315, 1e-9);
}

TEST(ColorOKLCH, TheTwoRoadsBackKeepTheirOwnCurves) {
  const TOklch lch = TRGB(0, 128, 255).ToOklch();
  EXPECT_EQ(Bytes(OklchToColor(lch.L, lch.C, lch.h)), Rgb(0, 128, 255));
  // The same colour loses one step of green here, 127 instead of 128. Merging the two functions
  // would break one of these two expectations.
  EXPECT_EQ(ViaDegrees(lch.L, lch.C, lch.HueDegrees()), Rgb(0, 127, 255));

  struct Case {
    double L, C, degrees;
    Rgb exact, viaPower;
  };
  const Case cases[] = {
      {0.6, 0.1, 200, {13, 146, 152}, {21, 144, 150}},
      {0.7, 0.4, 150, {0, 214, 0}, {0, 213, 0}},  // out of gamut: clamped per channel
      {1.2, 0, 40, {255, 255, 255}, {255, 255, 255}},
      {0.5, 0, 0, {99, 99, 99}, {99, 99, 99}},
      {0.5, 0, 300, {99, 99, 99}, {99, 99, 99}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.L << " " << c.C << " " << c.degrees);
    EXPECT_EQ(Bytes(OklchToColor(c.L, c.C, c.degrees * kDegree)), c.exact);
    EXPECT_EQ(ViaDegrees(c.L, c.C, c.degrees), c.viaPower);
  }
}

TEST(ColorOKLCH, NonFiniteInputsGiveBlack) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (double bad : {nan, inf, -inf}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(OklchToColor(bad, 0, 0), 0);
    EXPECT_EQ(OklchToColor(0.5, bad, 0), 0);
    EXPECT_EQ(OklchToColor(0.5, 0.1, bad), 0);
    EXPECT_EQ(ViaDegrees(bad, 0, 0), Rgb(0, 0, 0));
    EXPECT_EQ(ViaDegrees(0.9, 0.1, bad), Rgb(0, 0, 0));
  }
  // A NaN from a hand-made value stays a NaN in the fields instead of a number.
  EXPECT_TRUE(std::isnan(TRGBNorm(nan, 0, 0).ToOklab().L));
}

TEST(ColorOKLCH, TransferCurvesAndClamps) {
  // 0.04045 is the last input of the linear branch, so this pins the side of the switch it belongs
  // to.
  EXPECT_DOUBLE_EQ(SrgbToLinear(0.04045), 0.04045 / 12.92);
  EXPECT_NEAR(SrgbToLinear(0.5), 0.21404, 1e-5);
  EXPECT_DOUBLE_EQ(LinearToSrgb(0.001), 0.01292);
  EXPECT_NEAR(LinearToSrgb(SrgbToLinear(0.7)), 0.7, 1e-12);
  EXPECT_EQ(Clamp01(-0.5), 0);
  EXPECT_EQ(Clamp01(1.5), 1);
  EXPECT_EQ(ClampRange(7, 2, 5), 5);
  EXPECT_EQ(ClampRange(1, 2, 5), 2);
}

// Every colour converts back exactly. The full 2^24 check is the tool oklch_roundtrip;
// a stride coprime to 2^24 keeps this quick under the sanitizers while touching every range.
TEST(ColorOKLCH, RoundTripOfAStridedSubsetIsExact) {
  constexpr std::uint32_t kStride = 997;
  int failures = 0;
  // About 16,800 colours are tried. The loop ends after five failures, so a broken conversion does
  // not flood the log.
  for (std::uint32_t c = 0; c < (1u << 24) && failures < 5; c += kStride) {
    const TOklch lch = TRGB(c & 0xFF, (c >> 8) & 0xFF, c >> 16).ToOklch();
    const TColor back = OklchToColor(lch.L, lch.C, lch.h);
    if (back != static_cast<TColor>(c)) {
      ADD_FAILURE() << std::hex << c << " came back as " << back;
      ++failures;
    }
  }
  // The stride meets no grey but black, because 65793, the step between greys, is not a multiple
  // of the prime 997. Hence the separate pass over the 256 greys.
  for (int grey = 0; grey < 256; ++grey) {
    const TOklch lch = TRGB(grey, grey, grey).ToOklch();
    EXPECT_EQ(OklchToColor(lch.L, lch.C, lch.h), PackRGB(grey, grey, grey));
  }
}

}  // namespace
}  // namespace tintwell
