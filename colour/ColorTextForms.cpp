/*
 * Writes colours as hexadecimal, decimal and percent text, reads HTML notation back, and picks
 * black or white to stand on a swatch. A TColor holds red in its low byte while HTML text puts red
 * first, so the conversions between them swap the outer byte pairs. The number helpers at the top
 * build the text without depending on the locale.
 */
#include "colour/ColorTextForms.h"

#include <charconv>
#include <stdexcept>

#include "colour/StringUtils.h"

namespace tintwell {

namespace {

std::string UpperHex(std::uint32_t value, int digits) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text(digits, '0');
  // Digits are filled from the right, four bits at a time, so short values keep leading zeros and
  // bits beyond the given digits are dropped.
  for (int i = digits - 1; i >= 0; --i, value >>= 4) text[i] = kDigits[value & 0xF];
  return text;
}

std::string Decimal(std::int64_t value) {
  char buffer[24];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

int ParseDecimals(std::string_view decimals) {
  int precision = -1;
  const auto [end, error] =
      std::from_chars(decimals.data(), decimals.data() + decimals.size(), precision);
  // Two characters cap the precision at 99. The end check rejects trailing text such as "2x", and
  // the sign check rejects "-1", which from_chars would accept.
  if (decimals.empty() || decimals.size() > 2 || error != std::errc() ||
      end != decimals.data() + decimals.size() || precision < 0)
    throw std::invalid_argument("number of decimals is not a small whole number");
  return precision;
}

// std::to_chars ignores the process locale, so the separator is always ".".
std::string Fixed(double value, int precision) {
  // The longest percentage, 100 with 99 decimals, takes 103 characters, so the buffer holds it.
  char buffer[160];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value,
                                           std::chars_format::fixed, precision)
                                 .ptr);
}

std::string JoinBytes(TColor color, const char* separator) {
  return Decimal(color & 0xFF) + separator + Decimal((color >> 8) & 0xFF) + separator +
         Decimal((color >> 16) & 0xFF);
}

}  // namespace

std::string ColorToHex(TColor color) {
  const std::string bgr = UpperHex(static_cast<std::uint32_t>(ColorToRGB(color)), 6);
  // The digits arrive as BBGGRR: pure red is 0x0000FF, printed "0000FF" and turned into "FF0000".
  return RightPart(bgr, 2) + bgr.substr(2, 2) + LeftPart(bgr, 2);
}

std::string RedToStr(TColor color) { return Decimal(color & 0xFF); }
std::string GreenToStr(TColor color) { return Decimal((color >> 8) & 0xFF); }
std::string BlueToStr(TColor color) { return Decimal((color >> 16) & 0xFF); }

std::string ColorToRGBText(TColor color) { return JoinBytes(ColorToRGB(color), ","); }

std::string ColorToPercentText(TColor color, std::string_view decimals, bool withSigns) {
  // Parsed before any text is built, so a bad decimals text throws at once.
  const int precision = ParseDecimals(decimals);
  const TColor rgb = ColorToRGB(color);
  const char* sign = withSigns ? "%" : "";
  std::string text;
  for (int shift = 0; shift <= 16; shift += 8) {
    // Single precision, as the figures users know were made that way (128 gives 50.2).
    const float percent = static_cast<float>((rgb >> shift) & 0xFF) / 255.0f * 100.0f;
    if (shift > 0) text += ',';
    text += Fixed(percent, precision) + sign;
  }
  return text;
}

std::string HexToColorLiteral(std::string_view hex) {
  std::string literal = "$00";
  // For "FF8000" the pieces are "00", "80" and "FF", giving "$000080FF".
  literal += RightPart(hex, 2);
  literal += RightPart(LeftPart(hex, 4), 2);
  literal += LeftPart(hex, 2);
  return literal;
}

TColor HtmlToColor(std::string_view html) {
  if (html.size() != 7) return 0;
  std::string text(html);
  // After this the digits start at index 1 in either case. "FF80001" becomes "#FF80001", of which
  // only FF, 80 and 00 are read.
  if (text[0] != '#') text.insert(0, 1, '#');
  std::string literal = "$";
  literal.append(text, 5, 2).append(text, 3, 2).append(text, 1, 2);
  std::int32_t value = 0;
  // An unreadable text gives 0, the same value as black, so callers cannot tell the two apart.
  return TryTextToInt(literal, value) ? value : 0;
}

std::string HtmlToRGBText(std::string_view html) { return JoinBytes(HtmlToColor(html), " "); }

TColor InvertColorValue(TColor color) { return InvertColor(color); }

void RGBToHsvInt(std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t& hue,
                 std::int32_t& saturation, std::int32_t& value) {
  RGBToHsvRange(red, green, blue, hue, saturation, value);
}

void CMYKToRGBFractions(double cyan, double magenta, double yellow, double black, double& red,
                        double& green, double& blue) {
  // Results can fall below 0: cyan 0.5 with black 0.7 gives a red of about -0.2.
  red = 1 - (cyan + black);
  green = 1 - (magenta + black);
  blue = 1 - (yellow + black);
}

TColor ContrastColorLuma(TColor color) {
  // System colours are negative, so this one test catches them together with black, and no
  // resolver is asked.
  if (color <= 0) return clWhite;
  if (color == clWhite) return clBlack;
  const double r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
  const double luma = ((0.587 * g + 0.299 * r) + 0.114 * b) / 255;
  // Pure green has luma 0.587 and gets black; pure red has 0.299 and gets white. A luma of exactly
  // one half gives white.
  return 1 - luma < 0.5 ? clBlack : clWhite;
}

TColor ContrastColorSum(TColor color) {
  const TColor rgb = ColorToRGB(color);
  const int sum = (rgb & 0xFF) + ((rgb >> 8) & 0xFF) + ((rgb >> 16) & 0xFF);
  // Grey 128 sums to 384 and gets black, grey 127 to 381 and gets white. Unlike the luma version,
  // pure green (255) gets white here.
  return sum >= 384 ? clBlack : clWhite;
}

}  // namespace tintwell
