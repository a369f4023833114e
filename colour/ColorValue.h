#pragma once

#include <cstdint>
#include <functional>

namespace tintwell {

// Red in bits 0-7, green in 8-15, blue in 16-23; the top byte is 0 for a plain colour.
// Values with a top byte are toolkit colours: system colours are negative.
using TColor = std::int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clDefault = 0x20000000;
constexpr TColor clNone = 0x1FFFFFFF;

// Blue, green, red in that memory order, as the screen-bitmap records hold them.
struct TRGBTriple {
  std::uint8_t blue = 0;
  std::uint8_t green = 0;
  std::uint8_t red = 0;
};

// Maps a system colour (a negative value) to its current RGB value. The program installs one
// that asks the widget theme; an empty function restores the default, which keeps the low
// 24 bits.
using TSystemColorResolver = std::function<TColor(TColor)>;
void SetSystemColorResolver(TSystemColorResolver resolver);

// Turns a system colour into its current RGB value and keeps the low 24 bits of anything else.
TColor ColorToRGB(TColor color);

TColor InvertColor(TColor color);
TColor PercentRGBToColor(float red, float green, float blue);
TColor PackRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
void UnpackRGB(TColor color, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue);

TColor HslToColor(double hue, double saturation, double lightness);
TColor HslRangeToColor(std::int32_t hue, std::int32_t saturation, std::int32_t lightness);
void ColorToHslRange(TColor color, std::int32_t& hue, std::int32_t& saturation,
                     std::int32_t& lightness);

void RGBToHsvFloat(std::int32_t red, std::int32_t green, std::int32_t blue, double& hue,
                   double& saturation, double& value);
void HsvFloatToRGB(double hue, double saturation, double value, std::int32_t& red,
                   std::int32_t& green, std::int32_t& blue);
TColor HsvFloatToColor(double hue, double saturation, double value);
void RGBToHsvRange(std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t& hue,
                   std::int32_t& saturation, std::int32_t& value);
void HsvRangeToRGB(std::int32_t hue, std::int32_t saturation, std::int32_t value, std::int32_t& red,
                   std::int32_t& green, std::int32_t& blue);
std::int32_t HueOfColor(TColor color);
std::int32_t SaturationOfColor(TColor color);
std::int32_t ValueOfColor(TColor color);

TColor CMYKToColor(std::int32_t cyan, std::int32_t magenta, std::int32_t yellow,
                   std::int32_t black);
void ColorToCMYK(TColor color, std::int32_t& cyan, std::int32_t& magenta, std::int32_t& yellow,
                 std::int32_t& black);

double PercentOf(double x, double y);
// A NaN comes back unchanged, as neither comparison holds for it.
float ClampSingle(float x, float lower, float upper);
TRGBTriple& MakeRGBTriple(TRGBTriple& triple, std::uint8_t red, std::uint8_t green,
                          std::uint8_t blue);

}  // namespace tintwell
