#include "render/svg/SvgColors.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "render/foundation/FunctionalColor.h"
#include "render/foundation/StrUtils.h"
#include "render/foundation/Types.h"
#include "render/svg/SvgValues.h"

namespace lumora {

namespace {

uint8_t RoundToByte(float value) {
  if (std::isnan(value)) return 0;
  return static_cast<uint8_t>(std::clamp(RoundHalfEven(value), 0.0f, 255.0f));
}

bool IsArgumentSeparator(char c) { return IsSvgBlank(c) || c == ',' || c == '/'; }

// A number and its unit, as CSS writes them: a percentage, an angle (deg,
// grad, rad, turn, converted to degrees) or none.
bool ReadColorArgument(std::string_view text, size_t& i, TLumoraColorArgument& argument) {
  using TKind = TLumoraColorArgument::TKind;
  const size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  while (i < text.size() && (IsAsciiDigit(text[i]) || text[i] == '.')) ++i;
  if (i + 1 < text.size() && (text[i] == 'e' || text[i] == 'E') &&
      (IsAsciiDigit(text[i + 1]) || text[i + 1] == '+' || text[i + 1] == '-')) {
    i += 2;
    while (i < text.size() && IsAsciiDigit(text[i])) ++i;
  }
  const std::string_view number = text.substr(start, i - start);
  if (std::none_of(number.begin(), number.end(), [](char c) { return IsAsciiDigit(c); }))
    return false;
  argument.Value = SvgTokenToFloat(number);
  argument.Kind = TKind::Number;
  if (i < text.size() && text[i] == '%') {
    ++i;
    argument.Kind = TKind::Percentage;
    return true;
  }
  const size_t unitStart = i;
  while (i < text.size() && IsAsciiLetter(text[i])) ++i;
  if (i == unitStart) return true;
  struct TUnit {
    std::string_view Name;
    double Degrees;
  };
  constexpr TUnit kAngles[] = {
      {"deg", 1}, {"grad", 0.9}, {"rad", 180 / 3.14159265358979323846}, {"turn", 360}};
  const std::string unit = LowerCaseAscii(text.substr(unitStart, i - unitStart));
  for (const TUnit& angle : kAngles) {
    if (unit != angle.Name) continue;
    argument.Value *= angle.Degrees;
    argument.Kind = TKind::Degrees;
    return true;
  }
  return false;
}

// rgb(), rgba(), hsl() and hsla() with the arguments CSS allows, closed by
// ')' with nothing after it or left open at the end, as CSS reads them; the
// colour itself comes from the reader CSS uses.
bool ParseFunctionalColor(std::string_view text, TLumoraWebColor& color) {
  const size_t open = text.find('(');
  const std::string name = LowerCaseAscii(text.substr(0, open));
  if (name != "rgb" && name != "rgba" && name != "hsl" && name != "hsla") return false;
  TLumoraColorArgument arguments[4];
  size_t count = 0;
  size_t i = open + 1;
  for (;;) {
    while (i < text.size() && IsArgumentSeparator(text[i])) ++i;
    if (i == text.size() || text[i] == ')') break;
    if (count == 4 || !ReadColorArgument(text, i, arguments[count++])) return false;
  }
  if (i < text.size() && i + 1 != text.size()) return false;
  return MakeFunctionalColor(name.starts_with("hsl"), std::span(arguments, count), color);
}

// The fallback of a var() whose name is never looked up, or false without one.
bool VarFallback(std::string_view text, std::string_view& fallback) {
  int depth = 1;
  for (size_t i = 4; i < text.size(); ++i) {
    if (text[i] == '(') {
      ++depth;
    } else if (text[i] == ')') {
      if (--depth < 1) return false;
    } else if (text[i] == ',' && depth == 1) {
      fallback = TrimSvgBlanks(text.substr(i + 1));
      if (!fallback.empty() && fallback.back() == ')') {
        fallback = TrimSvgBlanks(fallback.substr(0, fallback.size() - 1));
      }
      return true;
    }
  }
  return false;
}

}  // namespace

bool ParseColor(std::string_view text, TLumoraWebColor& color) {
  std::string_view s = TrimSvgBlanks(text);
  // Each var() round strips at least "var(", so the loop ends.
  for (;;) {
    if (s.empty() || s == "none") return false;
    const std::string lower = LowerCaseAscii(s.substr(0, 5));
    if (lower.starts_with("var(")) {
      if (!VarFallback(s, s)) return false;
      continue;
    }
    if (lower.starts_with("rgb") || lower.starts_with("hsl")) return ParseFunctionalColor(s, color);
    TLumoraWebColor parsed = color;
    if (!ParseWebColor(s, parsed)) return false;
    color = parsed;
    return true;
  }
}

uint8_t SvgScaleAlpha(uint8_t alpha, float opacity) {
  return RoundToByte(static_cast<float>(alpha) * opacity);
}

TLumoraWebColor SvgColorWithOpacity(TLumoraWebColor color, float opacity) {
  color.Alpha = SvgScaleAlpha(color.Alpha, opacity);
  return color;
}

}  // namespace lumora
