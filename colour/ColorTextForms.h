#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "colour/ColorValue.h"

namespace tintwell {

// Texts are 8-bit; hexadecimal digits are upper case. Functions marked "resolved" pass the
// colour through ColorToRGB first; the others read its three low bytes as they are.

// Resolved; RRGGBB with no prefix.
std::string ColorToHex(TColor color);
std::string RedToStr(TColor color);
std::string GreenToStr(TColor color);
std::string BlueToStr(TColor color);
// Resolved; "R,G,B" in decimal.
std::string ColorToRGBText(TColor color);
// Resolved; each channel as x / 255 * 100 with the given number of decimals (a text of one or
// two decimal digits, else std::invalid_argument), "." as separator in every locale, and a
// "%" after each number when withSigns is set.
std::string ColorToPercentText(TColor color, std::string_view decimals, bool withSigns);
// RRGGBB to "$00BBGGRR"; another length gives the pieces found at the same places.
std::string HexToColorLiteral(std::string_view hex);
// "#RRGGBB" to a colour; 0 for any text that is not seven characters or not readable.
// Seven characters without "#" are read as if one stood in front (the last one is lost).
TColor HtmlToColor(std::string_view html);
// "R G B" of HtmlToColor, so "0 0 0" for an unreadable text.
std::string HtmlToRGBText(std::string_view html);
TColor InvertColorValue(TColor color);
void RGBToHsvInt(std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t& hue,
                 std::int32_t& saturation, std::int32_t& value);
// The black fraction is added, not multiplied, and nothing is limited.
void CMYKToRGBFractions(double cyan, double magenta, double yellow, double black, double& red,
                        double& green, double& blue);
// Black or white text for a swatch by luma; black and every system colour give white.
TColor ContrastColorLuma(TColor color);
// Resolved; black when red + green + blue is at least 384, else white.
TColor ContrastColorSum(TColor color);

}  // namespace tintwell
