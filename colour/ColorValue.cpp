/*
 * Packs and unpacks colours and converts them to and from HSL, HSV and CMYK. A colour is one
 * integer with red in the low byte, then green, then blue; a negative one stands for a system
 * colour, which only ColorToRGB resolves, through the one resolver shared by the process. The HSV
 * and HSL conversions come in fractional and integer-range forms whose scales differ, so values
 * must not be carried from one form to the other. Floating results go through RoundToInt, and
 * LowByte wraps what does not fit a byte.
 */
#include "colour/ColorValue.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "colour/ColorMath.h"

namespace tintwell {

namespace {

// Being local to the function, the resolver is built on first use, so code that runs during static
// initialisation finds it ready.
TSystemColorResolver& SystemColorResolver() {
  static TSystemColorResolver resolver;
  return resolver;
}

// One wrap only, so a hue more than a turn outside 0..1 is not brought back.
std::uint8_t HueToByte(double m1, double m2, double x) {
  if (x < 0)
    x = x + 1;
  else if (x > 1)
    x = x - 1;
  double channel;
  // Over one turn a channel rises for a sixth, stays at m2 until one half, falls until two thirds
  // and then rests at m1. For pure red (m1 0, m2 1) red asks at 1/3 and gets 255, while green asks
  // at 0 and gets 0.
  if (6 * x < 1)
    channel = m1 + (m2 - m1) * x * 6;
  else if (2 * x < 1)
    channel = m2;
  else if (3 * x < 2)
    channel = m1 + (m2 - m1) * (0.6666666666666666 - x) * 6;
  else
    channel = m1;
  // Nothing limits the channel here, so lightness or saturation above 1 can wrap: 256 is stored as
  // 0.
  return LowByte(RoundToInt(255 * channel));
}

// Hue in degrees, saturation and value from 0 to 255, as RGBToHsvRange delivers them.
struct THsvRange {
  std::int32_t hue, saturation, value;
};

THsvRange HsvRangeOfColor(TColor color) {
  THsvRange hsv;
  // The three low bytes are read as they stand; a system colour is not resolved first.
  RGBToHsvRange(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF, hsv.hue, hsv.saturation,
                hsv.value);
  return hsv;
}

// Red, green and blue of one sixth of the hexcone: each sector holds one channel at the top,
// one at the bottom and one rising or falling between them. Any other sector is black.
template <typename T>
std::array<T, 3> SectorChannels(std::int64_t sector, T top, T rising, T falling, T bottom) {
  switch (sector) {
    case 0:
      return {top, rising, bottom};
    case 1:
      return {falling, top, bottom};
    case 2:
      return {bottom, top, rising};
    case 3:
      return {bottom, falling, top};
    case 4:
      return {rising, bottom, top};
    case 5:
      return {top, bottom, falling};
    // Reached by hues too far out of range: a hue of -0.1 in HsvFloatToRGB gives sector -1, and
    // 800 degrees in HsvRangeToRGB wraps once to 440, which is sector 7.
    default:
      return {0, 0, 0};
  }
}

}  // namespace

void SetSystemColorResolver(TSystemColorResolver resolver) {
  // An empty function takes the resolver away again, and ColorToRGB then only masks.
  SystemColorResolver() = std::move(resolver);
}

TColor ColorToRGB(TColor color) {
  const TSystemColorResolver& resolver = SystemColorResolver();
  if (color < 0 && resolver) color = resolver(color);
  // The mask also applies to what the resolver returns, so the result is always a plain colour
  // from 0 to 0xFFFFFF.
  return color & 0xFFFFFF;
}

// Flipping all 24 bits turns each channel x into 255 - x.
TColor InvertColor(TColor color) { return ColorToRGB(color) ^ 0xFFFFFF; }

TColor PercentRGBToColor(float red, float green, float blue) {
  auto toByte = [](float percent) {
    // 50 percent gives 127.5, which rounds to the even 128. NaN passes the clamp and ends as 0.
    const float scaled = static_cast<float>(PercentOf(ClampSingle(percent, 0, 100), 255));
    return LowByte(RoundToInt(scaled));
  };
  return PackRGB(toByte(red), toByte(green), toByte(blue));
}

TColor PackRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  // Red 255, green 128, blue 0 packs to 0x0080FF.
  return red | (green << 8) | (blue << 16);
}

void UnpackRGB(TColor color, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue) {
  red = LowByte(color);
  green = LowByte(color >> 8);
  blue = LowByte(color >> 16);
}

TColor HslToColor(double hue, double saturation, double lightness) {
  if (!AllFinite(hue, saturation, lightness)) return 0;
  if (saturation == 0) {
    const std::uint8_t grey = LowByte(RoundToInt(255 * lightness));
    return PackRGB(grey, grey, grey);
  }
  // m2 is the highest channel and m1 the lowest, and their mean is the lightness: lightness 0.25
  // at full saturation gives 0.5 and 0.
  const double m2 = lightness <= 0.5 ? lightness * (1 + saturation)
                                     : lightness + saturation - lightness * saturation;
  const double m1 = 2 * lightness - m2;
  constexpr double kThird = 0.3333333333333333;
  return PackRGB(HueToByte(m1, m2, hue + kThird), HueToByte(m1, m2, hue),
                 HueToByte(m1, m2, hue - kThird));
}

TColor HslRangeToColor(std::int32_t hue, std::int32_t saturation, std::int32_t lightness) {
  constexpr std::int32_t kHueRange = 360, kSaturationRange = 100, kLightnessRange = 100;
  // Only saturation and lightness are limited. The hue is left to the single wrap in HueToByte,
  // which makes 360 equal to 0 but does not bring back hues several turns away.
  saturation = std::max(std::min(saturation, kSaturationRange), 0);
  lightness = std::max(std::min(lightness, kLightnessRange), 0);
  return HslToColor(static_cast<double>(hue) / kHueRange,
                    static_cast<double>(saturation) / kSaturationRange,
                    static_cast<double>(lightness) / kLightnessRange);
}

void ColorToHslRange(TColor color, std::int32_t& hue, std::int32_t& saturation,
                     std::int32_t& lightness) {
  std::uint8_t red, green, blue;
  UnpackRGB(color, red, green, blue);
  const double r = red / 255.0, g = green / 255.0, b = blue / 255.0;
  const double max = std::max({r, g, b});
  const double min = std::min({r, g, b});
  const double l = (max + min) * 0.5;
  double h = 0, s = 0;
  // Greys skip this block and keep hue and saturation 0; the divisions by d would otherwise divide
  // by zero.
  if (max != min) {
    const double d = max - min;
    s = l < 0.5 ? d / (max + min) : d / (2 - max - min);
    // The hue is counted in sixths of a turn from the largest channel: red at 0, green at 2, blue
    // at 4. For (255, 0, 128) it is -0.502, which becomes -0.084 of a turn, then 0.916 after the
    // wrap, so the result is hue 330, saturation 100, lightness 50.
    if (max == r)
      h = (g - b) / d;
    else if (max == g)
      h = (b - r) / d + 2;
    else
      h = (r - g) / d + 4;
    h = h / 6;
    if (h < 0) h = h + 1;
  }
  hue = RoundToInt(360 * h);
  saturation = RoundToInt(100 * s);
  lightness = RoundToInt(100 * l);
}

void RGBToHsvFloat(std::int32_t red, std::int32_t green, std::int32_t blue, double& hue,
                   double& saturation, double& value) {
  const double r = red / 255.0, g = green / 255.0, b = blue / 255.0;
  const double max = std::max({r, g, b});
  const double min = std::min({r, g, b});
  const double d = max - min;
  value = max;
  // Black ends here as well, so for components 0 to 255 the division by max below never meets
  // zero.
  if (d == 0) {
    hue = 0;
    saturation = 0;
    return;
  }
  double h;
  if (r == max) {
    h = (g - b) / d;
    // With red on top and blue above green the difference is negative; adding 6 keeps the hue
    // within one turn.
    if (b > g) h = h + 6;
  } else if (g == max) {
    h = (b - r) / d + 2;
  } else {
    h = (r - g) / d + 4;
  }
  hue = h / 6;
  saturation = d / max;
}

void HsvFloatToRGB(double hue, double saturation, double value, std::int32_t& red,
                   std::int32_t& green, std::int32_t& blue) {
  // Cleared first, so both early returns leave black.
  red = green = blue = 0;
  if (!AllFinite(hue, saturation, value)) return;
  // The sector stays a double: floor(6h) of a huge hue does not fit an integer, and fmod keeps
  // the sign of the dividend as integer mod does.
  const double i = std::floor(6 * hue);
  // A hue so large that six times it overflows has no sector: black, as NaN gives.
  if (!std::isfinite(i)) return;
  // f is the position within the sector. p is the bottom channel, q falls from value to p as f
  // grows, and t rises from p to value.
  const double f = 6 * hue - i;
  const double p = (1 - saturation) * value;
  const double q = (1 - f * saturation) * value;
  const double t = (1 - (1 - f) * saturation) * value;
  const auto [r, g, b] = SectorChannels(static_cast<int>(std::fmod(i, 6)), value, t, q, p);
  // Not cut to a byte: a value of 2 gives 510 here, and only HsvFloatToColor wraps it.
  red = RoundToInt(255 * r);
  green = RoundToInt(255 * g);
  blue = RoundToInt(255 * b);
}

TColor HsvFloatToColor(double hue, double saturation, double value) {
  std::int32_t r, g, b;
  HsvFloatToRGB(hue, saturation, value, r, g, b);
  return PackRGB(LowByte(r), LowByte(g), LowByte(b));
}

void RGBToHsvRange(std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t& hue,
                   std::int32_t& saturation, std::int32_t& value) {
  const std::int32_t v = std::max({red, green, blue});
  const std::int32_t m = std::min({red, green, blue});
  // Subtracted in 64 bits, since the components may be any int32 and their difference may not fit
  // one.
  const double d = static_cast<double>(static_cast<std::int64_t>(v) - m);
  const double sf = v == 0 ? 0 : d / v;
  // The difference times 60 is a single-precision product; the rest is double.
  auto sixty = [](std::int64_t difference) {
    return static_cast<double>(static_cast<float>(difference) * 60.0f);
  };
  double h = 0;
  // A zero saturation means grey or black; d is then 0 or of no use, and the hue stays 0.
  if (sf != 0) {
    if (red == v)
      h = sixty(static_cast<std::int64_t>(green) - blue) / d;
    else if (green == v)
      h = sixty(static_cast<std::int64_t>(blue) - red) / d + 120;
    else
      h = sixty(static_cast<std::int64_t>(red) - green) / d + 240;
    // The later rounding can reach 360 itself: (255, 0, 1) gives 359.76, reported as 360. For
    // (255, 128, 0) the result is hue 30, saturation 255, value 255.
    if (h < 0) h = h + 360;
  }
  hue = RoundToInt(h);
  saturation = RoundToInt(sf * 255);
  value = v;
}

void HsvRangeToRGB(std::int32_t hue, std::int32_t saturation, std::int32_t value, std::int32_t& red,
                   std::int32_t& green, std::int32_t& blue) {
  std::int64_t h = hue;
  if (h > 360)
    h -= 360;
  else if (h < 0)
    h += 360;
  TRGBTriple triple;
  if (saturation == 0) {
    MakeRGBTriple(triple, LowByte(value), LowByte(value), LowByte(value));
  } else {
    // The wrap above lets 360 through. Left alone it would be sector 6, which is black instead of
    // red.
    if (h == 360) h = 0;
    // 128 bits, so that no saturation and value out of range can overflow the products.
    using Wide = __int128;
    const Wide f = h % 60;
    const std::int64_t sector = h / 60;
    const Wide v = value;
    const Wide sv = static_cast<Wide>(saturation) * value;
    constexpr Wide kScale = 15300;  // 255 * 60
    // m is the bottom channel, n the falling and k the rising one; the divisions truncate. Hue 30
    // with saturation and value 255 has f 30, so k is 255 - 127 = 128 and the colour is (255, 128,
    // 0).
    const Wide m = v - sv / 255;
    const Wide n = v - (sv * f) / kScale;
    const Wide k = v - (sv * (60 - f)) / kScale;
    const auto [r, g, b] = SectorChannels(sector, v, k, n, m);
    auto low = [](Wide x) { return LowByte(static_cast<std::int64_t>(x & 0xFF)); };
    MakeRGBTriple(triple, low(r), low(g), low(b));
  }
  red = triple.red;
  green = triple.green;
  blue = triple.blue;
}

std::int32_t HueOfColor(TColor color) { return HsvRangeOfColor(color).hue; }

std::int32_t SaturationOfColor(TColor color) { return HsvRangeOfColor(color).saturation; }

std::int32_t ValueOfColor(TColor color) { return HsvRangeOfColor(color).value; }

TColor CMYKToColor(std::int32_t cyan, std::int32_t magenta, std::int32_t yellow,
                   std::int32_t black) {
  const std::int64_t keep = 255 - static_cast<std::int64_t>(black);
  auto channel = [keep](std::int32_t ink) {
    // The product is taken before the division to keep precision, and the quotient truncates: ink
    // 128 with black 55 gives 127 * 200 / 255 = 99. Inks outside 0 to 255 are not limited and may
    // wrap.
    return LowByte((255 - static_cast<std::int64_t>(ink)) * keep / 255);
  };
  return PackRGB(channel(cyan), channel(magenta), channel(yellow));
}

void ColorToCMYK(TColor color, std::int32_t& cyan, std::int32_t& magenta, std::int32_t& yellow,
                 std::int32_t& black) {
  std::uint8_t red, green, blue;
  UnpackRGB(color, red, green, blue);
  // For black k would be 1 and every division by 1 - k would be by zero.
  if (red == 0 && green == 0 && blue == 0) {
    cyan = magenta = yellow = 0;
    black = 255;
    return;
  }
  const double r = red / 255.0, g = green / 255.0, b = blue / 255.0;
  // The ink common to all three channels becomes black, so at least one of the others is 0. (255,
  // 128, 0) gives cyan 0, magenta 127, yellow 255, black 0.
  const double k = std::min({1 - r, 1 - g, 1 - b});
  cyan = RoundToInt(255 * ((1 - r - k) / (1 - k)));
  magenta = RoundToInt(255 * ((1 - g - k) / (1 - k)));
  yellow = RoundToInt(255 * ((1 - b - k) / (1 - k)));
  black = RoundToInt(255 * k);
}

double PercentOf(double x, double y) { return x * y / 100; }

float ClampSingle(float x, float lower, float upper) {
  // Both tests are false for NaN, which is returned unchanged.
  if (lower > x) return lower;
  if (x > upper) return upper;
  return x;
}

TRGBTriple& MakeRGBTriple(TRGBTriple& triple, std::uint8_t red, std::uint8_t green,
                          std::uint8_t blue) {
  triple.red = red;
  triple.green = green;
  triple.blue = blue;
  // Returns the caller's own triple, so the call can stand inside an expression.
  return triple;
}

}  // namespace tintwell
