// The colour value of the rendering library, with the parsing of
// hexadecimal, named and "currentcolor" colour text and HSL conversion.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lumora {

// Straight (not premultiplied) sRGB with alpha.
struct TLumoraWebColor {
  uint8_t Red = 0, Green = 0, Blue = 0, Alpha = 0;
  // The CSS keyword "currentcolor": resolved against the element's colour by
  // the computed style; unresolved it paints as opaque black.
  bool IsCurrentColor = false;

  static TLumoraWebColor Create(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);
  void InitCurrentColor();
  static TLumoraWebColor Transparent() { return Create(0, 0, 0, 0); }
  static TLumoraWebColor Black() { return Create(0, 0, 0, 255); }
  static TLumoraWebColor CurrentColor();

  // Compares the four components only, so the current-colour marker equals
  // opaque black.
  static bool IsEqual(const TLumoraWebColor& a, const TLumoraWebColor& b);
  static bool IsNotEqual(const TLumoraWebColor& a, const TLumoraWebColor& b) {
    return !IsEqual(a, b);
  }

  // "RRGGBBAA" in upper-case hex, or "RRGGBB" when alpha is 0; no "#".
  std::string ToHexString() const;
};

// 3, 4, 6 or 8 hex digits with or without "#". The colour is left alone on
// failure.
bool ParseHexColor(std::string_view text, TLumoraWebColor& color);
// A CSS colour name or "transparent", ASCII case-insensitive, untrimmed. A
// miss sets the colour to all zero.
bool ParseNamedColor(std::string_view text, TLumoraWebColor& color);
// Trimmed hex, named or "currentcolor" text; functional forms are the
// caller's. Empty text leaves the colour alone.
bool ParseWebColor(std::string_view text, TLumoraWebColor& color);

// CSS Color 4 HSL to RGB in single precision: hue in degrees, saturation and
// lightness in percent; channels 0..1 for inputs within range, unclamped.
void HslToRgb(float hue, float saturation, float lightness, float& red, float& green, float& blue);

// Builds the named-colour table now; parsing also builds it on first use.
void InitNamedColors();

}  // namespace lumora
