#include "colour/NotationParser.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "colour/ColorMath.h"
#include "colour/ColorOKLCH.h"
#include "colour/NotationReading.h"
#include "colour/NotationValidators.h"
#include "colour/StringUtils.h"

namespace tintwell {

namespace {

constexpr double kDegreesToRadians = 0.017453292519943295;

using TMaybeColor = std::optional<TColor>;

// Six hex digits as three pairs; `blueFirst` for the BBGGRR literals.
TMaybeColor ReadHexPairs(std::string_view six, bool blueFirst) {
  std::array<int, 3> pairs{};
  for (int i = 0; i < 3; ++i) {
    const int high = HexDigitValue(six[2 * i]);
    const int low = HexDigitValue(six[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    pairs[i] = high * 16 + low;
  }
  if (blueFirst) std::swap(pairs[0], pairs[2]);
  return PackRGB(pairs[0], pairs[1], pairs[2]);
}

bool IsDigitsOnly(std::string_view text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return !text.empty();
}

// Rules 3 to 7: notations known by a prefix or a length. nullopt when no
// shape matches; a result with Success false when a shape matched but its
// check failed.
std::optional<TNotationParseResult> ReadShapedHex(std::string_view text, int commas) {
  const std::size_t n = text.size();
  // A shape's validator guards its reading.
  auto result = [](bool valid, auto read, int notation) {
    const TMaybeColor color = valid ? read() : std::nullopt;
    return TNotationParseResult{color.has_value(), color.value_or(0), notation};
  };
  if (text.front() == '#') {
    return result(
        IsHashHexColor(text),
        [&] {
          if (n == 7) return ReadHexPairs(text.substr(1), false);
          // The three-digit CSS form: each digit doubled.
          const std::string six{text[1], text[1], text[2], text[2], text[3], text[3]};
          return ReadHexPairs(six, false);
        },
        ntHashHex);
  }
  if (n == 6 && commas == 0)
    return result(
        IsPlainHexColor(text), [&] { return ReadHexPairs(text, false); }, ntHex);
  if (n == 10 && StartsWithIgnoreCase(text, "0x00"))
    return result(
        Is0xHexColor(text), [&] { return ReadHexPairs(text.substr(4), true); }, ntCppHex);
  if (n == 9 && StartsWithText(text, "$00"))
    return result(
        IsDollarHexColor(text), [&] { return ReadHexPairs(text.substr(3), true); }, ntDecimal);
  // "&h" text has no validator: the reading itself refuses what is not hex.
  if (n == 8 && StartsWithIgnoreCase(text, "&h"))
    return result(
        true, [&] { return ReadHexPairs(text.substr(2), true); }, ntVBHex);
  return std::nullopt;
}

TMaybeColor ReadCmyk(std::string_view text) {
  if (!IsCmykColor(text)) return std::nullopt;
  std::string rest(text);
  if (StartsWithIgnoreCase(rest, "cmyk(")) {
    rest = ReplaceAll(ReplaceAllIgnoreCase(rest, "cmyk(", ""), ")", "");
  }
  const StringList fields = SplitFields(rest, ",");
  if (fields.Count() < 4) return std::nullopt;
  std::array<std::int32_t, 4> values{};
  for (int i = 0; i < 4; ++i)
    if (!ReadColorInteger(fields[i], values[i])) return std::nullopt;
  return CMYKToColor(values[0], values[1], values[2], values[3]);
}

TMaybeColor ReadCmykPercent(std::string_view text) {
  std::string rest = ReplaceAllIgnoreCase(text, "cmyk%(", "");
  rest = ReplaceAllIgnoreCase(rest, "cmyk(", "");
  rest = ReplaceAll(ReplaceAll(rest, ")", ""), "%", "");
  if (!IsCmykPercentColor(rest)) return std::nullopt;
  const StringList fields = SplitFields(rest, ",");
  if (fields.Count() < 4) return std::nullopt;
  std::array<std::int32_t, 4> values{};
  for (int i = 0; i < 4; ++i) {
    std::int32_t percent = 0;
    if (!ReadColorInteger(fields[i], percent)) return std::nullopt;
    values[i] = RoundToInt(percent / 100.0 * 255);
  }
  return CMYKToColor(values[0], values[1], values[2], values[3]);
}

// One OKLCH value with the units CSS writes: lightness in per cent of 1,
// chroma in per cent of 0.4, the hue in "deg".
bool ReadOklchValue(std::string_view field, int index, double& value) {
  std::string text = ReplaceAll(TrimColorText(field), ",", ".");
  double percentOf = 0;
  if (index < 2 && !text.empty() && text.back() == '%') {
    text.pop_back();
    percentOf = index == 0 ? 1.0 : 0.4;
  } else if (index == 2 && text.size() > 3 &&
             StartsWithIgnoreCase(std::string_view(text).substr(text.size() - 3), "deg")) {
    text.resize(text.size() - 3);
  }
  if (!ReadColorDecimal(text, value)) return false;
  if (percentOf != 0) value = value / 100 * percentOf;
  return true;
}

// Rule 8: three blank-separated values; "." and "," both mark decimals.
TMaybeColor ReadOklch(std::string_view text) {
  const StringList fields = SplitFields(text, " ");
  if (fields.Count() < 3) return std::nullopt;
  std::array<double, 3> values{};
  for (int i = 0; i < 3; ++i) {
    if (!ReadOklchValue(fields[i], i, values[i])) return std::nullopt;
  }
  return OklchToColor(values[0], values[1], values[2] * kDegreesToRadians);
}

// The first three comma-separated values of `text`, each checked against
// `read` and its upper bound (lower bound 0).
template <typename T, typename Reader>
std::optional<std::array<T, 3>> ReadThree(std::string_view text, Reader read,
                                          const std::array<T, 3>& upper) {
  const StringList fields = SplitFields(text, ",");
  if (fields.Count() < 3) return std::nullopt;
  std::array<T, 3> values{};
  for (int i = 0; i < 3; ++i) {
    if (!read(fields[i], values[i])) return std::nullopt;
    if (!(values[i] >= 0 && values[i] <= upper[i])) return std::nullopt;
  }
  return values;
}

// "HSV %" values follow the user's locale, as the run time's float reading
// did: with a separator other than ".", a "." makes the value unreadable.
auto LocaleDecimalReader(std::string_view separator) {
  return [separator](std::string_view field, double& value) {
    if (separator == ".") return ReadColorDecimal(field, value);
    if (field.find('.') != std::string_view::npos) return false;
    return ReadColorDecimal(ReplaceAll(field, separator, "."), value);
  };
}

// Rule 9: comma text in the notation that is current.
TMaybeColor ReadCommaText(std::string_view text, int notation, std::string_view separator) {
  switch (notation) {
    case ntRGB: {
      const auto v = ReadThree<std::int32_t>(RemoveAllIgnoreCase(std::string(text), {"rgb(", ")"}),
                                             ReadColorInteger, {255, 255, 255});
      if (!v) return std::nullopt;
      return (*v)[0] + (*v)[1] * 256 + (*v)[2] * 65536;
    }
    case ntRGBPercent: {
      const auto v =
          ReadThree<double>(RemoveAllIgnoreCase(std::string(text), {"%", "rgba(", "rgb(", ")"}),
                            ReadColorDecimal, {100, 100, 100});
      if (!v) return std::nullopt;
      return PercentRGBToColor(static_cast<float>((*v)[0]), static_cast<float>((*v)[1]),
                               static_cast<float>((*v)[2]));
    }
    case ntHSV: {
      const auto v =
          ReadThree<std::int32_t>(RemoveAllIgnoreCase(std::string(text), {"hsv(", ")", "%"}),
                                  ReadColorInteger, {360, 255, 255});
      if (!v) return std::nullopt;
      return HsvFloatToColor((*v)[0] / 360.0, (*v)[1] / 255.0, (*v)[2] / 255.0);
    }
    case ntHSVPercent: {
      const auto v = ReadThree<double>(RemoveAllIgnoreCase(std::string(text), {"hsv(", ")", "%"}),
                                       LocaleDecimalReader(separator), {360, 100, 100});
      if (!v) return std::nullopt;
      return HsvFloatToColor((*v)[0] / 360.0, (*v)[1] / 100.0, (*v)[2] / 100.0);
    }
    case ntHSLPercent: {
      const auto v =
          ReadThree<std::int32_t>(RemoveAllIgnoreCase(std::string(text), {"hsl(", ")", "%"}),
                                  ReadColorInteger, {360, 100, 100});
      if (!v) return std::nullopt;
      return HslRangeToColor((*v)[0], (*v)[1], (*v)[2]);
    }
    default:
      return std::nullopt;
  }
}

bool IsCommaNotation(int notation) {
  return notation == ntRGB || notation == ntRGBPercent || notation == ntHSV ||
         notation == ntHSVPercent || notation == ntHSLPercent;
}

}  // namespace

TNotationParseResult NotationTextToColor(std::string_view text, TColor previousColor,
                                         int currentNotation, std::string_view decimalSeparator) {
  const TNotationParseResult failure{false, previousColor, currentNotation};
  auto finish = [&](TMaybeColor color, int notation) {
    return color ? TNotationParseResult{true, *color, notation} : failure;
  };

  text = TrimColorText(text);
  if (text.empty()) return failure;
  const int commas = CountOccurrences(",", text);
  const int blanks = CountOccurrences(" ", text);

  if (currentNotation == ntCMYK && commas == 3) return finish(ReadCmyk(text), ntCMYK);
  if (currentNotation == ntCMYKPercent && commas == 3)
    return finish(ReadCmykPercent(text), ntCMYKPercent);

  if (const auto shaped = ReadShapedHex(text, commas)) {
    if (!shaped->Success) return failure;
    // Six decimal digits pass as plain hex, but they are an "Integer" value.
    if (!IsDigitsOnly(text)) return *shaped;
  } else if (blanks == 2 || commas == 3) {
    return finish(ReadOklch(text), ntOKLCH);
  } else if (commas > 0 && IsCommaNotation(currentNotation)) {
    return finish(ReadCommaText(text, currentNotation, decimalSeparator), currentNotation);
  }

  if (IsDigitsOnly(text)) {
    std::int32_t value = 0;
    if (!ReadColorInteger(text, value)) return failure;
    return {true, value, ntInteger};
  }
  // Exactly one comma, comma text in a notation that reads none, or no shape.
  return failure;
}

}  // namespace tintwell
