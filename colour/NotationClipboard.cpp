#include "colour/NotationClipboard.h"

#include <optional>
#include <string_view>
#include <vector>

#include "colour/ColorMath.h"
#include "colour/NotationFormatter.h"
#include "colour/NotationReading.h"
#include "colour/StringUtils.h"

namespace tintwell {

namespace {

// The comma-separated values of a field's text; a value the text lacks is
// empty, so a hand-edited field still copies instead of failing.
std::vector<std::string> FieldValues(std::string_view text, bool trimmed) {
  const StringList fields = SplitFields(text, ",");
  std::vector<std::string> values(4);
  for (int i = 0; i < 4 && i < fields.Count(); ++i) {
    const std::string& field = fields[i];
    values[i] = trimmed ? std::string(TrimColorText(field)) : field;
  }
  return values;
}

// "name(" v1 s1 "," v2 s2 "," ... ")": each value followed by its suffix.
std::string CssFunction(std::string_view name, const std::vector<std::string>& values,
                        std::initializer_list<std::string_view> suffixes,
                        std::string_view separator = ",") {
  std::string text = std::string(name) + "(";
  std::size_t i = 0;
  for (std::string_view suffix : suffixes) {
    if (i > 0) text += separator;
    text += values[i++];
    text += suffix;
  }
  return text + ")";
}

std::string AlphaText(int alphaPercent) { return FormatFixed(alphaPercent / 100.0, 2, "."); }

std::string Decorate(int notation, const std::string& text, const TNotationFormats& formats,
                     int alphaPercent) {
  auto values = [&text] { return FieldValues(text, true); };
  auto withAlpha = [&](std::vector<std::string> v) {
    v[3] = AlphaText(alphaPercent);
    return v;
  };
  switch (notation) {
    case ntRGB:
      if (formats.cbRGB == 1) return CssFunction("rgb", values(), {"", "", ""});
      if (formats.cbRGB == 2) return CssFunction("rgb", values(), {"", "", ""}, " ");
      if (formats.cbRGB == 3) return CssFunction("rgba", withAlpha(values()), {"", "", "", ""});
      return text;
    case ntRGBPercent:
      if (formats.cbRGB == 1 || formats.cbRGB == 2)
        return CssFunction("rgb", values(), {"%", "%", "%"});
      if (formats.cbRGB == 3) return CssFunction("rgba", withAlpha(values()), {"%", "%", "%", ""});
      return text;
    case ntOKLCH:
      return "oklch(" + ReplaceAll(text, ",", ".") + ")";
    case ntHSV:
      if (formats.cbHSV == 1) return CssFunction("hsv", values(), {"", "", ""});
      return text;
    case ntHSVPercent:
      if (formats.cbHSV == 1) return CssFunction("hsv", values(), {"", "%", "%"});
      return text;
    case ntHSLPercent:
      if (formats.cbHSL == 1) return CssFunction("hsl", values(), {"", "%", "%"});
      if (formats.cbHSL == 2) return CssFunction("hsla", withAlpha(values()), {"", "%", "%", ""});
      return text;
    case ntCMYK:
      if (formats.cbCMYK == 1) return "cmyk(" + text + ")";
      return text;
    case ntCMYKPercent:
      if (formats.cbCMYK == 1)
        return CssFunction("cmyk", FieldValues(text, false), {"%", "%", "%", "%"});
      return text;
    default:
      return text;
  }
}

int AlphaPercentOf(double alpha) {
  const std::int32_t percent = RoundToInt(alpha * 100);
  return percent < 0 ? 0 : percent > 100 ? 100 : percent;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Whether commas separate a function's values or, as in oklch(), stand inside
// them as decimal commas.
enum class TCommas { Separate, InValues };

bool IsValueSeparator(char c, TCommas commas) {
  return IsBlank(c) || c == '/' || (c == ',' && commas == TCommas::Separate);
}

// The values inside a colour function in the forms stylesheets write: commas
// or blanks between the three channels, and a comma, a blank or a "/" before
// an alpha. Any run of blanks and commas is one separator, and one "/" may
// stand in the run before the fourth value only. Nothing when the text holds
// fewer than three or more than four values, or a misplaced "/".
std::optional<std::vector<std::string_view>> FunctionValues(std::string_view inner,
                                                            TCommas commaUse) {
  auto isSeparator = [commaUse](char c) { return IsValueSeparator(c, commaUse); };
  std::vector<std::string_view> values;
  std::size_t i = 0;
  bool first = true;
  while (i < inner.size()) {
    int commas = 0;
    int slashes = 0;
    for (; i < inner.size() && isSeparator(inner[i]); ++i) {
      commas += inner[i] == ',';
      slashes += inner[i] == '/';
    }
    const bool atEnd = i == inner.size();
    // Blanks may pad the values; commas and "/" only stand between them.
    if ((first || atEnd) && commas + slashes > 0) return std::nullopt;
    if (slashes > 1 || (slashes == 1 && values.size() != 3)) return std::nullopt;
    if (atEnd) break;
    const std::size_t start = i;
    while (i < inner.size() && !isSeparator(inner[i])) ++i;
    if (values.size() == 4) return std::nullopt;
    values.push_back(inner.substr(start, i - start));
    first = false;
  }
  if (values.size() < 3) return std::nullopt;
  return values;
}

// The text between a function's "(" and its ")". Only blanks and the ";" that
// ends a declaration may follow the ")": anything else after it is not one of
// the function's values. Text without a ")" is read to its end.
std::optional<std::string_view> FunctionBody(std::string_view afterOpen) {
  const std::size_t close = afterOpen.find(')');
  if (close == std::string_view::npos) return afterOpen;
  std::string_view tail = afterOpen.substr(close + 1);
  while (!tail.empty() && IsBlank(tail.back())) tail.remove_suffix(1);
  if (!tail.empty() && tail.back() == ';') tail.remove_suffix(1);
  for (char c : tail)
    if (!IsBlank(c)) return std::nullopt;
  return afterOpen.substr(0, close);
}

// An alpha written as a fraction or as a percentage.
std::optional<int> ReadAlphaValue(std::string_view value) {
  const bool percent = !value.empty() && value.back() == '%';
  if (percent) value.remove_suffix(1);
  double alpha = 0;
  if (!ReadColorDecimal(value, alpha)) return std::nullopt;
  return AlphaPercentOf(percent ? alpha / 100 : alpha);
}

// A hue may carry the unit "deg"; the HSL reading takes plain degrees.
std::string_view WithoutDegrees(std::string_view hue) {
  if (hue.size() > 3 && StartsWithIgnoreCase(hue.substr(hue.size() - 3), "deg"))
    hue.remove_suffix(3);
  return hue;
}

// rgb()/rgba() and hsl()/hsla() text is read in the model its name gives:
// "RGB" without "%", "RGB %" with "%" on every channel, "HSL %". Text whose
// values cannot be told apart stays as it is, and the parser refuses it.
std::optional<TPastedText> ReadCssColourFunction(std::string_view text) {
  static constexpr std::string_view kPrefixes[] = {"rgba(", "rgb(", "hsla(", "hsl("};
  std::string_view prefix;
  for (std::string_view candidate : kPrefixes)
    if (StartsWithIgnoreCase(text, candidate)) {
      prefix = candidate;
      break;
    }
  if (prefix.empty()) return std::nullopt;

  TPastedText pasted;
  pasted.Text = std::string(text);
  const auto inner = FunctionBody(text.substr(prefix.size()));
  if (!inner) return pasted;
  const auto values = FunctionValues(*inner, TCommas::Separate);
  if (!values) return pasted;
  const bool rgb = prefix[0] == 'r';
  int percents = 0;
  for (int i = 0; i < 3; ++i) percents += (*values)[i].find('%') != std::string_view::npos;
  if (rgb && percents != 0 && percents != 3) return pasted;

  std::string channels(rgb ? (*values)[0] : WithoutDegrees((*values)[0]));
  for (int i = 1; i < 3; ++i) {
    channels += ',';
    channels += (*values)[i];
  }
  pasted.Text = rgb ? channels : ReplaceAll(channels, "%", "");
  pasted.Notation = !rgb ? ntHSLPercent : percents == 3 ? ntRGBPercent : ntRGB;
  // Without an alpha the function names an opaque colour, as stylesheets read it.
  pasted.AlphaPercent = values->size() == 4 ? ReadAlphaValue((*values)[3]) : 100;
  return pasted;
}

// oklch() text becomes the three values the OKLCH rule reads, units and all.
// Only the lower-case name is stripped, as the paste always did. Text whose
// values cannot be told apart loses the name and every ")" and goes on as it is.
std::optional<TPastedText> ReadOklchFunction(std::string_view text) {
  static constexpr std::string_view kPrefix = "oklch(";
  if (!StartsWithText(text, kPrefix)) return std::nullopt;
  TPastedText pasted;
  pasted.Text = RemoveAllIgnoreCase(std::string(text), {kPrefix, ")"});
  const auto inner = FunctionBody(text.substr(kPrefix.size()));
  if (!inner) return pasted;
  const auto values = FunctionValues(*inner, TCommas::InValues);
  if (!values) return pasted;
  pasted.Text =
      std::string((*values)[0]) + ' ' + std::string((*values)[1]) + ' ' + std::string((*values)[2]);
  // The alpha may carry a decimal comma, as the OKLCH values may.
  pasted.AlphaPercent =
      values->size() == 4 ? ReadAlphaValue(ReplaceAll((*values)[3], ",", ".")) : 100;
  return pasted;
}

// "#RRGGBBAA" and "#RGBA": the colour for the "# hex" rule, the alpha apart.
std::optional<TPastedText> ReadHexWithAlpha(std::string_view text) {
  if ((text.size() != 9 && text.size() != 5) || text.front() != '#') return std::nullopt;
  for (char c : text.substr(1))
    if (HexDigitValue(c) < 0) return std::nullopt;
  const bool pairs = text.size() == 9;
  const int alpha =
      pairs ? HexDigitValue(text[7]) * 16 + HexDigitValue(text[8]) : HexDigitValue(text[4]) * 17;
  TPastedText pasted;
  pasted.Text = std::string(text.substr(0, pairs ? 7 : 4));
  pasted.AlphaPercent = AlphaPercentOf(alpha / 255.0);
  return pasted;
}

}  // namespace

std::string DecorateNotationField(int notation, std::string_view fieldText,
                                  const TNotationFormats& formats, int alphaPercent) {
  std::string text(fieldText);
  if (notation == ntCMYK || notation == ntCMYKPercent) text = std::string(TrimColorText(text));
  text = ReplaceAll(Decorate(notation, text, formats, alphaPercent), ", ", ",");
  return std::string(TrimColorText(text));
}

TPastedText NormalisePastedText(std::string_view clipboardText) {
  const std::string_view trimmed = TrimColorText(clipboardText);
  if (auto function = ReadCssColourFunction(trimmed)) return *std::move(function);
  if (auto hex = ReadHexWithAlpha(trimmed)) return *std::move(hex);

  TPastedText pasted;
  std::string& text = pasted.Text;
  text = std::string(trimmed);

  // OKLCH written with decimal commas: three commas and two blanks.
  if (CountOccurrences(",", text) == 3 && CountOccurrences(" ", text) == 2)
    text = ReplaceAll(text, ",", ".");

  if (auto oklch = ReadOklchFunction(text)) return *std::move(oklch);

  if (StartsWithIgnoreCase(text, "cmyk(") && CountOccurrencesFrom2("%", text) == 0) {
    text = RemoveAllIgnoreCase(text, {"cmyk(", ")"});
    pasted.Notation = ntCMYK;
  }
  if (StartsWithText(text, "cmyk(") && CountOccurrencesFrom2("%", text) == 4) {
    text = RemoveAllIgnoreCase(text, {"cmyk(", ")", "%"});
    pasted.Notation = ntCMYKPercent;
  }
  // hsv() is the HSV fields' own copy, "%" on saturation and value marking
  // "HSV %": read in the other HSV notation its values mean another colour.
  // The parser strips the prefix and the "%" itself.
  if (StartsWithIgnoreCase(text, "hsv(")) {
    const int percents = CountOccurrencesFrom2("%", text);
    if (percents == 0) pasted.Notation = ntHSV;
    if (percents == 2) pasted.Notation = ntHSVPercent;
  }
  return pasted;
}

}  // namespace tintwell
