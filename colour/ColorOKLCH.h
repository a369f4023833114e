#pragma once

#include <cstdint>

#include "colour/ColorValue.h"

namespace tintwell {

class TOklch;
class TOklab;

// One colour as 8-bit sRGB components.
class TRGB {
 public:
  TRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
      : red(red), green(green), blue(blue) {}
  TOklch ToOklch() const;

  std::uint8_t red;
  std::uint8_t green;
  std::uint8_t blue;
};

// sRGB-encoded components 0 to 1.
class TRGBNorm {
 public:
  TRGBNorm(double red, double green, double blue) : red(red), green(green), blue(blue) {}
  TOklab ToOklab() const;

  double red;
  double green;
  double blue;
};

class TOklab {
 public:
  TOklab(double L, double a, double b) : L(L), a(a), b(b) {}
  TOklch ToOklch() const;

  double L;
  double a;
  double b;
};

// The hue h is in radians, 0 to 2 pi.
class TOklch {
 public:
  TOklch(double L, double C, double h) : L(L), C(C), h(h) {}
  double HueDegrees() const;

  double L;
  double C;
  double h;
};

double SrgbToLinear(double x);
double LinearToSrgb(double x);
double Clamp01(double x);
double ClampRange(double x, double lower, double upper);

// Back through the exact sRGB curve, the hue in radians: the notation parser's road.
// A NaN or infinite argument gives black.
TColor OklchToColor(double L, double C, double hue);
// Back through a plain 1/2.2 power, the hue in degrees: the CSS import's road.
// A NaN or infinite argument gives black.
void OklchDegreesToRGB(double L, double C, double degrees, std::uint8_t& red, std::uint8_t& green,
                       std::uint8_t& blue);

}  // namespace tintwell
