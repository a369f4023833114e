#include "render/svg/SvgColors.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "render/foundation/StrUtils.h"
#include "render/foundation/Types.h"
#include "render/svg/SvgValues.h"

namespace lumora {

namespace {

uint8_t RoundToByte(float value) {
  if (std::isnan(value)) return 0;
  return static_cast<uint8_t>(std::clamp(RoundHalfEven(value), 0.0f, 255.0f));
}

bool IsRgbSeparator(char c) { return c == '\t' || c == ' ' || c == ',' || c == '/'; }

// The numbers of rgb() and rgba() after the first '('.
bool ParseRgbFunction(std::string_view text, TLumoraWebColor& color) {
  float values[4] = {0, 0, 0, 0};
  int count = 0;
  bool alphaPercent = false;
  size_t i = text.find('(') + 1;
  while (count < 4) {
    while (i < text.size() && IsRgbSeparator(text[i])) ++i;
    if (i == text.size() || text[i] == ')') break;
    const size_t start = i;
    while (i < text.size() && (text[i] == '-' || text[i] == '.' || IsAsciiDigit(text[i]))) ++i;
    if (i == start) break;
    float value = SvgTokenToFloat(text.substr(start, i - start));
    if (i < text.size() && text[i] == '%') {
      ++i;
      if (count < 3) {
        value = value * 255.0f / 100.0f;
      } else {
        alphaPercent = true;
      }
    }
    values[count++] = value;
  }
  if (count < 3) return false;
  color.Red = RoundToByte(values[0]);
  color.Green = RoundToByte(values[1]);
  color.Blue = RoundToByte(values[2]);
  color.Alpha = 255;
  if (count == 4) {
    color.Alpha = RoundToByte(alphaPercent ? values[3] * 255.0f / 100.0f : values[3] * 255.0f);
  }
  color.IsCurrentColor = false;
  return true;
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
    if (lower.starts_with("rgb(") || lower.starts_with("rgba(")) return ParseRgbFunction(s, color);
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
