/*
 * Converts 8-bit sRGB to OKLCH and back. The way in runs from TRGB through TRGBNorm and TOklab to
 * TOklch, with the sRGB curve undone before the matrices. The way back shares OklchToLinear and
 * then splits into two encodings that give different bytes for the same colour, so the two
 * functions are not interchangeable.
 */
#include "colour/ColorOKLCH.h"

#include <cmath>

#include "colour/ColorMath.h"

namespace tintwell {

namespace {

// The reference values were made with a power computed as exp(y * ln x), which can differ from
// std::pow in the last bit; 0 to a positive power is 0.
double Power(double x, double y) {
  if (x == 0 && y > 0) return 0;
  // A negative x gives NaN here, so callers must keep negative channels away.
  return std::exp(y * std::log(x));
}

struct TLinearRGB {
  double red, green, blue;
};

// Oklab back to linear sRGB with the published reference matrices.
TLinearRGB OklchToLinear(double L, double C, double hue) {
  const double a = C * std::cos(hue);
  const double b = C * std::sin(hue);
  const double lp = L + 0.3963377774 * a + 0.2158037573 * b;
  const double mp = L - 0.1055613458 * a - 0.0638541728 * b;
  const double sp = L - 0.0894841775 * a - 1.291485548 * b;
  // Cubing undoes the cube root taken in ToOklab. Colours outside the sRGB gamut come out below 0
  // or above 1, and the callers limit them.
  const double l = lp * lp * lp;
  const double m = mp * mp * mp;
  const double s = sp * sp * sp;
  return {4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s,
          -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s,
          -0.0041960863 * l - 0.7034186147 * m + 1.707614701 * s};
}

}  // namespace

TOklch TRGB::ToOklch() const {
  // Single-precision division, as the formatter's figures were made that way.
  const TRGBNorm norm(static_cast<double>(static_cast<float>(red) / 255.0f),
                      static_cast<double>(static_cast<float>(green) / 255.0f),
                      static_cast<double>(static_cast<float>(blue) / 255.0f));
  return norm.ToOklab().ToOklch();
}

TOklab TRGBNorm::ToOklab() const {
  const double r = SrgbToLinear(red);
  const double g = SrgbToLinear(green);
  const double b = SrgbToLinear(blue);
  const double l = 0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b;
  const double m = 0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b;
  const double s = 0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b;
  constexpr double kCubeRoot = 0.3333333333333333;
  const double lp = Power(l, kCubeRoot);
  const double mp = Power(m, kCubeRoot);
  const double sp = Power(s, kCubeRoot);
  return TOklab(0.2104542553 * lp + 0.793617785 * mp - 0.0040720468 * sp,
                1.9779984951 * lp - 2.428592205 * mp + 0.4505937099 * sp,
                0.0259040371 * lp + 0.7827717662 * mp - 0.808675766 * sp);
}

TOklch TOklab::ToOklch() const {
  double h = std::atan2(b, a);
  // atan2 answers from -pi to pi; a negative angle moves up one turn, so -pi/2 becomes 3pi/2. For
  // greys a and b are only rounding residue, and the hue means nothing.
  if (h < 0) h = h + 6.283185307179586;
  return TOklch(L, std::sqrt(a * a + b * b), h);
}

double TOklch::HueDegrees() const { return h * 57.29577951308232; }

double SrgbToLinear(double x) {
  // Dark values lie on the straight part of the curve: 10/255 (0.039) is divided, 11/255 (0.043)
  // takes the power.
  if (x <= 0.04045) return x / 12.92;
  return Power((x + 0.055) / 1.055, 2.4);
}

double LinearToSrgb(double x) {
  // Negative channels take this branch too and stay finite, so Clamp01 can bring them to 0
  // afterwards.
  if (x <= 0.0031308) return 12.92 * x;
  return 1.055 * Power(x, 0.4166666666666667) - 0.055;
}

double Clamp01(double x) {
  // NaN fails both comparisons and passes through; RoundToInt later makes it 0.
  if (x < 0) return 0;
  if (x > 1) return 1;
  return x;
}

double ClampRange(double x, double lower, double upper) {
  if (x < lower) return lower;
  if (x > upper) return upper;
  return x;
}

TColor OklchToColor(double L, double C, double hue) {
  if (!AllFinite(L, C, hue)) return 0;
  const TLinearRGB linear = OklchToLinear(L, C, hue);
  auto toByte = [](double channel) {
    return LowByte(RoundToInt(Clamp01(LinearToSrgb(channel)) * 255));
  };
  return PackRGB(toByte(linear.red), toByte(linear.green), toByte(linear.blue));
}

void OklchDegreesToRGB(double L, double C, double degrees, std::uint8_t& red, std::uint8_t& green,
                       std::uint8_t& blue) {
  red = green = blue = 0;
  if (!AllFinite(L, C, degrees)) return;
  const TLinearRGB linear = OklchToLinear(L, C, degrees * 0.017453292519943295);
  auto toByte = [](double channel) {
    // The limit comes before the power because a negative base would give NaN. A linear 0.5
    // becomes 186 here but 188 in OklchToColor.
    return LowByte(RoundToInt(Power(ClampRange(channel, 0, 1), 0.45454545454545453) * 255));
  };
  red = toByte(linear.red);
  green = toByte(linear.green);
  blue = toByte(linear.blue);
}

}  // namespace tintwell
