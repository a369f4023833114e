/*
 * Turns a packed colour into text, with one small builder for each family of notations and a
 * single switch that picks the builder. Control enters at ColorToNotationText, which clears the
 * hints and hands the colour on; the percent and OKLCH builders return the text and, when given a
 * hints pointer, also fill in a longer explanation. The conversions between colour models come
 * from the colour headers, and the code here scales, joins and decorates their results.
 * AllNotationTexts runs the same switch once for each index, so its texts match those made singly
 * with percent signs off. Nothing is kept between calls.
 */
#include "colour/NotationFormatter.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "colour/ColorMath.h"
#include "colour/ColorOKLCH.h"
#include "colour/ColorTextForms.h"

namespace tintwell {

namespace {

// Spelled as its two UTF-8 bytes, so the hints do not depend on the encoding the source is
// compiled in.
constexpr std::string_view kDegree = "\xC2\xB0";

constexpr int kOklchLightnessDecimals = 4;
constexpr int kOklchChromaDecimals = 5;
constexpr int kOklchHueDecimals = 2;

// A hint's lines are joined by a bare CR.
std::string HintLines(std::initializer_list<std::string> lines) {
  std::string hint;
  for (const std::string& line : lines) {
    if (!hint.empty()) hint += '\r';
    hint += line;
  }
  return hint;
}

std::string Int(std::int64_t value) { return std::to_string(value); }

// "a,b,c" with an optional "%" after the members the percent-sign flag marks.
std::string JoinWithCommas(std::initializer_list<std::int32_t> values,
                           std::initializer_list<bool> signed_) {
  std::string text;
  // The flags run beside the values and may be fewer, so {} gives no signs at all. Values 210, 50,
  // 40 with {false, true, true} give "210,50%,40%".
  auto sign = signed_.begin();
  for (std::int32_t value : values) {
    if (!text.empty()) text += ',';
    text += Int(value);
    if (sign != signed_.end() && *sign++) text += '%';
  }
  return text;
}

struct TBytes {
  std::int32_t red, green, blue;
};

// Red sits in the lowest byte and blue in the third; the masks drop the top byte. 0x0080FF gives
// red 255, green 128, blue 0.
TBytes LowBytes(TColor color) { return {color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF}; }

// Whole per cents lose detail: bytes 127 (49.8) and 128 (50.2) both become 50.
std::int32_t ByteToPercent(std::int32_t byte) { return RoundToInt(byte * 100.0 / 255.0); }

// The hex notations are all cut from the "$00BBGGRR" literal or the RRGGBB
// digits, so they always agree with each other.
std::string HexText(int notation, const std::string& hex, const std::string& literal) {
  // For red 255, green 128, blue 0 the digits are "FF8000" and the literal is "$000080FF". Cutting
  // one character leaves "000080FF" for the 0x form; cutting three also sheds the "00" and leaves
  // "0080FF" for "&h". The parser tells these forms apart by prefix and exact length (ten, eight
  // and nine characters for 0x, &h and $), so the padding must stay.
  switch (notation) {
    case ntHashHex:
      return "#" + hex;
    case ntHex:
      return hex;
    case ntCppHex:
      return "0x" + literal.substr(1);
    case ntVBHex:
      return "&h" + literal.substr(3);
    default:  // "decimal" and "Delphi hex"
      return "$" + literal.substr(1);
  }
}

std::string OklchText(TColor color, std::string_view separator, TNotationHints* hints) {
  const TBytes b = LowBytes(color);
  const TOklch lch = TRGB(static_cast<std::uint8_t>(b.red), static_cast<std::uint8_t>(b.green),
                          static_cast<std::uint8_t>(b.blue))
                         .ToOklch();
  // The fewest decimals with which every 8-bit colour reads back to itself
  // (tools/notation_roundtrip checks the whole cube); three for L and C lose a
  // step on about a fifth of the colours.
  const std::string L = FormatFixed(lch.L, kOklchLightnessDecimals, separator);
  const std::string C = FormatFixed(lch.C, kOklchChromaDecimals, separator);
  const std::string H = FormatFixed(lch.HueDegrees(), kOklchHueDecimals, separator);
  if (hints) {
    hints->EdColor = HintLines(
        {"OKLCH color: ", "L = " + L, "C = " + C, "H = " + H + std::string(kDegree) + " degrees "});
  }
  // Blanks part the values because the decimal separator may itself be a comma; the parser
  // recognises OKLCH text by its two blanks.
  return L + " " + C + " " + H;
}

std::string RGBPercentText(TColor color, bool withSigns, TNotationHints* hints) {
  // The hints take whole per cents from ByteToPercent, while the returned text is made by
  // ColorToPercentText; a change to one does not reach the other.
  if (hints) {
    const TBytes b = LowBytes(color);
    const std::string r = Int(ByteToPercent(b.red));
    const std::string g = Int(ByteToPercent(b.green));
    const std::string bl = Int(ByteToPercent(b.blue));
    hints->RedColorPicker = "Red: " + r + " % [selected]";
    hints->GreenColorPicker = "Green: " + g + " % [selected]";
    hints->BlueColorPicker = "Blue: " + bl + " % [selected]";
    hints->EdColor = HintLines({"R = " + r + "% ", "G = " + g + "% ", "B = " + bl + "%"});
  }
  return ColorToPercentText(color, "1", withSigns);
}

std::string HsvText(TColor color, int notation, bool withSigns, TNotationHints* hints) {
  const TBytes b = LowBytes(color);
  double h = 0, s = 0, v = 0;
  RGBToHsvFloat(b.red, b.green, b.blue, h, s, v);
  const std::int32_t hue = RoundToInt(h * 360);
  // This form returns before the hints are filled, so they stay empty. Saturation and value are
  // fractions, scaled by 255 here and by 100 below: 0.2 gives 51 or 20. The hue is in degrees in
  // both.
  if (notation == ntHSV) return JoinWithCommas({hue, RoundToInt(s * 255), RoundToInt(v * 255)}, {});
  const std::int32_t sat = RoundToInt(s * 100);
  const std::int32_t val = RoundToInt(v * 100);
  if (hints) {
    hints->EdColor = HintLines({"H = " + Int(hue) + std::string(kDegree), "S = " + Int(sat) + "% ",
                                "V = " + Int(val) + "%"});
  }
  return JoinWithCommas({hue, sat, val}, {false, withSigns, withSigns});
}

std::string HslText(TColor color, bool withSigns, TNotationHints* hints) {
  std::int32_t h = 0, s = 0, l = 0;
  ColorToHslRange(color, h, s, l);
  if (hints) {
    hints->EdColor = HintLines(
        {"H = " + Int(h) + std::string(kDegree), "S = " + Int(s) + "% ", "L = " + Int(l) + "%"});
  }
  // The hue is in degrees, so its flag stays false whatever the caller asks for.
  return JoinWithCommas({h, s, l}, {false, withSigns, withSigns});
}

std::string CmykText(TColor color, int notation, bool withSigns, TNotationHints* hints) {
  std::int32_t c = 0, m = 0, y = 0, k = 0;
  ColorToCMYK(color, c, m, y, k);
  // The byte-scaled values go out as they are; the percent form rescales them first. An ink of 51
  // is written as 51 here and as 20 below.
  if (notation == ntCMYK) return JoinWithCommas({c, m, y, k}, {});
  c = ByteToPercent(c);
  m = ByteToPercent(m);
  y = ByteToPercent(y);
  k = ByteToPercent(k);
  if (hints) {
    // Two blanks after "Y =" are what users have always seen.
    hints->EdColor = HintLines({"C = " + Int(c) + "% ", "M = " + Int(m) + "% ",
                                "Y =  " + Int(y) + "% ", "K = " + Int(k) + "%"});
  }
  return JoinWithCommas({c, m, y, k}, {withSigns, withSigns, withSigns, withSigns});
}

}  // namespace

// Gives empty text when the number does not fit the buffer. The largest double has 309 digits
// before the point, so with a sign and the point there is still room for 89 decimals.
std::string FormatFixed(double value, int decimals, std::string_view decimalSeparator) {
  char buffer[400];
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  if (error != std::errc()) return {};
  std::string text;
  for (const char* p = buffer; p != end; ++p) {
    if (*p == '.')
      text += decimalSeparator;
    else
      text += *p;
  }
  return text;
}

std::string ColorToNotationText(TColor color, int notation, bool withPercentSigns,
                                std::string_view decimalSeparator, TNotationHints* hints) {
  // Cleared before the switch, so a notation that writes no hints cannot leave those of an earlier
  // call standing.
  if (hints) *hints = TNotationHints{};
  switch (notation) {
    case ntRGB:
      return ColorToRGBText(color);
    case ntRGBPercent:
      return RGBPercentText(color, withPercentSigns, hints);
    case ntOKLCH:
      return OklchText(color, decimalSeparator, hints);
    case ntHSV:
    case ntHSVPercent:
      return HsvText(color, notation, withPercentSigns, hints);
    case ntHSLPercent:
      return HslText(color, withPercentSigns, hints);
    case ntCMYK:
    case ntCMYKPercent:
      return CmykText(color, notation, withPercentSigns, hints);
    case ntHashHex:
    case ntHex:
    case ntDecimal:
    case ntCppHex:
    case ntVBHex:
    case ntDelphiHex: {
      const std::string hex = ColorToHex(color);
      return HexText(notation, hex, HexToColorLiteral(hex));
    }
    case ntInteger:
      return Int(color);
    default:
      return {};
  }
}

std::array<std::string, kNotationCount> AllNotationTexts(TColor color,
                                                         std::string_view decimalSeparator) {
  std::array<std::string, kNotationCount> texts;
  // Relies on the notation constants running from 0 to kNotationCount - 1; an index the switch
  // does not know would leave its entry empty.
  for (int notation = 0; notation < kNotationCount; ++notation)
    texts[notation] = ColorToNotationText(color, notation, false, decimalSeparator);
  return texts;
}

}  // namespace tintwell
