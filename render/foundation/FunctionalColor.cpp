/*
 * Converts parsed arguments to four slots of doubles, channels and alpha, and then to bytes. The
 * rgb slots are already on the 0..255 scale; the hsl slots go through HslToRgb first, and the
 * alpha skips it.
 */
#include "render/foundation/FunctionalColor.h"

#include <algorithm>
#include <cmath>

namespace lumora {

namespace {

// Clamped in double precision and NaN-safe, then rounded half to even.
uint8_t ColorByte(double value) {
  // Written as a negation so that NaN, for which the comparison is false, gives 0.
  if (!(value > 0)) return 0;
  if (value > 255) return 255;
  return static_cast<uint8_t>(std::nearbyint(value));
}

}  // namespace

bool MakeFunctionalColor(bool hsl, std::span<const TLumoraColorArgument> arguments,
                         TLumoraWebColor& color) {
  using TKind = TLumoraColorArgument::TKind;
  if (arguments.size() < 3 || arguments.size() > 4) return false;
  // Without a fourth argument the colour is opaque.
  double slots[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < arguments.size(); ++i) {
    const TLumoraColorArgument& argument = arguments[i];
    const bool percentage = argument.Kind == TKind::Percentage;
    double value = argument.Value;
    if (argument.Kind == TKind::Degrees) {
      if (!hsl || i != 0) return false;
    } else if (i == 3) {
      // Both 0.5 and 50% give 127.5, which ColorByte rounds to 128.
      value = std::clamp(percentage ? value / 100 * 255 : value * 255, 0.0, 255.0);
    } else if (!hsl) {
      value = std::clamp(percentage ? value / 100 * 255 : value, 0.0, 255.0);
    }
    // Hue, saturation and lightness arrive here unscaled: 50% stays 50.
    slots[i] = value;
  }
  if (!hsl) {
    color = TLumoraWebColor::Create(ColorByte(slots[0]), ColorByte(slots[1]), ColorByte(slots[2]),
                                    ColorByte(slots[3]));
    return true;
  }
  float red = 0, green = 0, blue = 0;
  HslToRgb(static_cast<float>(slots[0]), static_cast<float>(slots[1]), static_cast<float>(slots[2]),
           red, green, blue);
  color = TLumoraWebColor::Create(ColorByte(red * 255.0), ColorByte(green * 255.0),
                                  ColorByte(blue * 255.0), ColorByte(slots[3]));
  return true;
}

}  // namespace lumora
