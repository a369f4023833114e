#include "colour/NotationClipboard.h"

#include <vector>

#include "colour/ColorMath.h"
#include "colour/StringUtils.h"
#include "colour/NotationFormatter.h"
#include "colour/NotationReading.h"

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

// Four values make the text the first three and the fourth the alpha (a
// fraction with "." in every locale, as a percentage 0..100).
void TakeAlpha(TPastedText& pasted) {
  if (CountOccurrences(",", pasted.Text) != 3) return;
  const StringList fields = SplitFields(pasted.Text, ",");
  if (fields.Count() < 4) return;  // quotes hid a comma
  double alpha = 0;
  if (ReadColorDecimal(fields[3], alpha)) {
    const std::int32_t percent = RoundToInt(alpha * 100);
    pasted.AlphaPercent = percent < 0 ? 0 : percent > 100 ? 100 : percent;
  }
  pasted.Text = fields[0] + "," + fields[1] + "," + fields[2];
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
  TPastedText pasted;
  std::string& text = pasted.Text;
  text = std::string(TrimColorText(clipboardText));

  // OKLCH written with decimal commas: three commas and two blanks.
  if (CountOccurrences(",", text) == 3 && CountOccurrences(" ", text) == 2)
    text = ReplaceAll(text, ",", ".");

  if (StartsWithText(text, "oklch(")) text = RemoveAllIgnoreCase(text, {"oklch(", ")"});

  if (StartsWithIgnoreCase(text, "hsl(") || StartsWithIgnoreCase(text, "hsla(")) {
    for (std::string_view prefix : {"hsl(", "hsla("}) {
      if (!StartsWithIgnoreCase(text, prefix)) continue;
      text = ReplaceAll(text, "%", "");
      text = RemoveAllIgnoreCase(text, {prefix, ")"});
    }
    TakeAlpha(pasted);
  }

  // "rgb(" text without "%" or with one on each of the three channels.
  if (StartsWithIgnoreCase(text, "rgb(") || StartsWithIgnoreCase(text, "rgba(")) {
    const int percents = CountOccurrencesFrom2("%", text);
    if (percents == 0 || percents == 3) {
      text = ReplaceAll(text, " ", ",");
      text = RemoveAllIgnoreCase(text, {"rgb(", ")", "rgba(", ")"});
      TakeAlpha(pasted);
    }
  }

  if (StartsWithIgnoreCase(text, "cmyk(") && CountOccurrencesFrom2("%", text) == 0) {
    text = RemoveAllIgnoreCase(text, {"cmyk(", ")"});
    pasted.Notation = ntCMYK;
  }
  if (StartsWithText(text, "cmyk(") && CountOccurrencesFrom2("%", text) == 4) {
    text = RemoveAllIgnoreCase(text, {"cmyk(", ")", "%"});
    pasted.Notation = ntCMYKPercent;
  }
  return pasted;
}

}  // namespace tintwell
