/*
 * Reads colours out of CSS ":root" blocks into colour-list lines, and writes a list or the stack
 * as such a block. On import the source is stripped of comments and joined into one string, cut
 * into top-level blocks, then into declarations, and each value is tried against the known colour
 * forms in a fixed order. On export every list line is parsed, formatted by the caller's formatter
 * and wrapped in the prefix and suffix of its notation; alpha is spliced in afterwards, over the
 * finished lines. The two directions meet in the name escaping, which lets a name holding ";" or
 * "}" survive the trip.
 */
#include "colour/CssRootBlocks.h"

#include <QRegularExpression>
#include <QString>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>

#include "colour/ColorListFiles.h"
#include "colour/ColorMath.h"
#include "colour/ColorOKLCH.h"
#include "colour/CssIdentifiers.h"
#include "colour/ListLineFields.h"
#include "colour/NotationFormatter.h"
#include "colour/Notations.h"
#include "colour/StringUtils.h"

namespace tintwell {

namespace {

struct TCssRGB {
  std::uint8_t Red = 0, Green = 0, Blue = 0;
};

// Changes ASCII letters alone, whatever the locale, so the bytes of UTF-8 text stay intact.
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string AsciiLowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = AsciiLower(c);
  return lower;
}

// "70%" is 0.7, "0.7" is 0.7; "." is the decimal point in every locale.
std::optional<double> CssNumber(std::string_view text) {
  double divisor = 1;
  if (!text.empty() && text.back() == '%') {
    text.remove_suffix(1);
    divisor = 100;
  }
  double value = 0;
  // The fixed format refuses exponents, and the end check refuses leftovers: "1.2.3" stops after
  // "1.2" and yields nothing. A lone "%" is empty by now and fails too.
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
      !std::isfinite(value))
    return std::nullopt;
  return value / divisor;
}

// Out-of-range input saturates: 300 gives 255 and -5 gives 0.
std::uint8_t ByteOf(double value) {
  return static_cast<std::uint8_t>(std::clamp(RoundToInt(value), 0, 255));
}

// The patterns each form is recognised by. Every quantifier is possessive or
// atomic: the separators ("\s*[ ,]+") would otherwise backtrack over long runs
// of blanks, and no match is lost, since what follows each part cannot begin
// with what the part consumes.
const QRegularExpression& FormPattern(int form) {
  // The array order must match TForm, whose values index it. Each pattern stops after its third
  // number, so an alpha value behind it is ignored. The patterns are not anchored and match
  // lower-case function names.
  static const QRegularExpression patterns[] = {
      QRegularExpression(R"(oklch\([ \t\n\r\f]*+([\d.]++%?+)(?>[ \t\n\r\f]*[ ,]+)([\d.]++%?+))"
                         R"((?>[ \t\n\r\f]*[ ,]+)([\d.]++))"),
      QRegularExpression(R"(rgba?\([ \t\n\r\f]*+([\d.]++%?+)(?>[ \t\n\r\f]*[ ,]+)([\d.]++%?+))"
                         R"((?>[ \t\n\r\f]*[ ,]+)([\d.]++%?+))"),
      QRegularExpression(R"(hsla?\([ \t\n\r\f]*+([\d.]++)(?>[ \t\n\r\f]*[ ,]+)([\d.]++%?+))"
                         R"((?>[ \t\n\r\f]*[ ,]+)([\d.]++%?+))"),
      QRegularExpression(R"(color\(display-p3[ \t\n\r\f]++([\d.]++)[ \t\n\r\f]++([\d.]++))"
                         R"([ \t\n\r\f]++([\d.]++))"),
  };
  return patterns[form];
}

enum TForm { fmOKLCH = 0, fmRGB = 1, fmHSL = 2, fmDisplayP3 = 3 };

TCssRGB HslToRGB(double hue, double saturation, double lightness) {
  saturation = std::clamp(saturation, 0.0, 1.0);
  lightness = std::clamp(lightness, 0.0, 1.0);
  // Wraps the hue into one turn: 390 becomes 30 and -30 becomes 330.
  hue -= 360 * std::floor(hue / 360);
  const double chroma = (1 - std::fabs(2 * lightness - 1)) * saturation;
  // This is hue / 60 modulo 2. A remainder that rounding leaves next to 2 is set to 0, which gives
  // the same x of 0 without a tiny residue. For hue 48, saturation 1 and lightness 0.5, chroma is
  // 1, the sector 0.8, x 0.8 and m 0, so the result is 255, 204, 0.
  double sector = hue / 60 - 2 * std::trunc(hue / 60 / 2);
  if (std::fabs(sector - 2) <= 1e-12 * 2) sector = 0;
  const double x = chroma * (1 - std::fabs(sector - 1));
  const double m = lightness - chroma / 2;
  // These starting values serve hues from 300 up, which none of the branches below handles.
  double r = chroma, g = 0, b = x;
  if (hue < 60) {
    r = chroma, g = x, b = 0;
  } else if (hue < 120) {
    r = x, g = chroma, b = 0;
  } else if (hue < 180) {
    r = 0, g = chroma, b = x;
  } else if (hue < 240) {
    r = 0, g = x, b = chroma;
  } else if (hue < 300) {
    r = x, g = 0, b = chroma;
  }
  return {ByteOf((r + m) * 255), ByteOf((g + m) * 255), ByteOf((b + m) * 255)};
}

// The three numbers a pattern captured, read as CssNumber does, and which of
// them carried a "%".
struct TCaptured {
  // CssNumber has already divided percentages by 100, so the flag is what tells "1%" from "0.01"
  // later on.
  std::array<double, 3> Numbers{};
  std::array<bool, 3> Percent{};
};

std::optional<TCaptured> Captured(const QRegularExpressionMatch& match) {
  TCaptured captured;
  for (std::size_t i = 0; i < 3; ++i) {
    const std::string text = match.captured(static_cast<int>(i) + 1).toStdString();
    const std::optional<double> number = CssNumber(text);
    // The patterns accept any run of digits and dots, so a match can still hold an unreadable
    // number.
    if (!number) return std::nullopt;
    captured.Numbers[i] = *number;
    captured.Percent[i] = !text.empty() && text.back() == '%';
  }
  return captured;
}

std::optional<TCssRGB> ConvertForm(int form, const TCaptured& captured) {
  const std::array<double, 3>& n = captured.Numbers;
  switch (form) {
    case fmOKLCH: {
      TCssRGB rgb;
      OklchDegreesToRGB(n[0], n[1], n[2], rgb.Red, rgb.Green, rgb.Blue);
      return rgb;
    }
    case fmRGB: {
      const auto component = [&captured](std::size_t i) {
        // "20%" arrives as 0.2 and becomes 51, while a plain 20 stays 20.
        return ByteOf(captured.Percent[i] ? captured.Numbers[i] * 255 : captured.Numbers[i]);
      };
      return TCssRGB{component(0), component(1), component(2)};
    }
    case fmHSL:
      return HslToRGB(n[0], n[1], n[2]);
    // Reached for fmDisplayP3, whose components are scaled from 0..1 straight to bytes.
    default:
      return TCssRGB{ByteOf(n[0] * 255), ByteOf(n[1] * 255), ByteOf(n[2] * 255)};
  }
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The leftmost "#" followed by at least three hexadecimal digits: six when
// six follow, else three, each doubled.
std::optional<TCssRGB> HexColor(std::string_view value) {
  for (std::size_t hash = value.find('#'); hash != std::string_view::npos;
       hash = value.find('#', hash + 1)) {
    std::size_t digits = 0;
    while (digits < 6 && hash + 1 + digits < value.size() &&
           HexDigitValue(value[hash + 1 + digits]) >= 0)
      ++digits;
    // Too few digits, as in "#ab", do not end the search; a later "#" may still hold a colour.
    if (digits < 3) continue;
    const auto digit = [&](std::size_t i) { return HexDigitValue(value[hash + 1 + i]); };
    if (digits == 6) {
      return TCssRGB{static_cast<std::uint8_t>(digit(0) * 16 + digit(1)),
                     static_cast<std::uint8_t>(digit(2) * 16 + digit(3)),
                     static_cast<std::uint8_t>(digit(4) * 16 + digit(5))};
    }
    // Multiplying by 17 doubles a digit, as d * 16 + d: "#f80" gives 255, 136, 0.
    return TCssRGB{static_cast<std::uint8_t>(digit(0) * 17),
                   static_cast<std::uint8_t>(digit(1) * 17),
                   static_cast<std::uint8_t>(digit(2) * 17)};
  }
  return std::nullopt;
}

// The first form found anywhere in the value decides; a form whose numbers
// do not read (such as 1.2.3) leaves the value without a colour.
std::optional<TCssRGB> CssValueColor(std::string_view value) {
  // Latin-1 maps each byte to one character, so no byte sequence can fail to convert, and the
  // patterns look for ASCII alone.
  const QString text = QString::fromLatin1(value.data(), static_cast<qsizetype>(value.size()));
  // Two levels of optional keep two outcomes apart. An empty outer one means the form does not
  // occur and the next may be tried; an empty inner one means it occurs with unreadable numbers,
  // which ends the search without a colour. The conditional below yields an inner optional, so
  // even its empty case counts as decided.
  const auto tryForm = [&text](int form) -> std::optional<std::optional<TCssRGB>> {
    const QRegularExpressionMatch match = FormPattern(form).match(text);
    if (!match.hasMatch()) return std::nullopt;
    const std::optional<TCaptured> numbers = Captured(match);
    return numbers ? ConvertForm(form, *numbers) : std::nullopt;
  };
  for (const int form : {fmOKLCH, fmRGB, fmHSL}) {
    if (auto decided = tryForm(form)) return *decided;
  }
  // Hexadecimal digits are tried before display-p3, so a value holding both takes the "#" colour.
  if (std::optional<TCssRGB> hex = HexColor(value)) return hex;
  if (auto decided = tryForm(fmDisplayP3)) return *decided;
  return std::nullopt;
}

std::string RemoveComments(std::string_view line) {
  // Removing one comment can join a "/" and a "*" into a new opening; the
  // output never holds an opening, so a "*" after its last "/" starts one.
  std::string kept;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '*' && !kept.empty() && kept.back() == '/') {
      kept.pop_back();
      const std::size_t close = line.find("*/", i + 1);
      if (close == std::string_view::npos) break;
      i = close + 1;
      continue;
    }
    kept += line[i];
  }
  return kept;
}

// The CSS export's prefix and percent-sign choice per notation.
struct TCssValueForm {
  // The prefix carries the colon that ends the property name. CssValueColor knows no hsv() or
  // cmyk() form, so values written that way are skipped on import.
  std::string_view Prefix;
  std::string_view Suffix;
  bool PercentFlag;
};

TCssValueForm CssValueForm(int notation, bool showPercent) {
  switch (notation) {
    case ntRGB:
      return {": rgb(", ");", false};
    case ntRGBPercent:
      return {": rgb(", ");", showPercent};
    case ntOKLCH:
      return {": oklch(", ");", false};
    case ntHSV:
      return {": hsv(", ");", false};
    case ntHSVPercent:
      return {": hsv(", ");", showPercent};
    case ntHSLPercent:
      return {": hsl(", ");", showPercent};
    case ntCMYK:
      return {": cmyk(", ");", false};
    case ntCMYKPercent:
      return {": cmyk(", ");", showPercent};
    default:
      return {": ", ";", false};
  }
}

// Relies on every line that ends in ";" ending in ");", which holds for the notations
// CreateCssRoot calls it for. The opening line, the source comment and the closing brace do not
// end in ";" and pass unchanged.
void AppendAlpha(StringList& lines, int alphaPercent) {
  const std::string alpha = FormatFixed(alphaPercent / 100.0, 2, ".");
  StringList withAlpha;
  for (std::string line : lines) {
    const std::string_view trimmed = TrimColorText(line);
    if (!trimmed.empty() && trimmed.back() == ';') {
      // The trimmed view points into the line, so the pointer difference is the offset just past
      // the ";". Erasing from there drops trailing blanks and leaves the view unusable.
      line.erase(static_cast<std::size_t>(trimmed.data() + trimmed.size() - line.data()));
      // Cuts the ");" so that the alpha becomes the last argument: "rgb(1,2,3);" turns into
      // "rgb(1,2,3" plus a comma, the alpha and ");".
      line.erase(line.size() - std::min<std::size_t>(2, line.size()));
      line += "," + alpha + ");";
    }
    withAlpha.Add(std::move(line));
  }
  lines = std::move(withAlpha);
}

}  // namespace

std::string JoinedCssText(const StringList& source) {
  std::string joined;
  for (const std::string& line : source) {
    // The blank keeps the end of one line from fusing with the start of the next.
    joined += ' ';
    joined += RemoveComments(line);
  }
  return joined;
}

void ImportCssDeclarations(std::string_view body, StringList& result) {
  std::size_t start = 0;
  // The last declaration needs no ";": its end is the body's size, and start then moves one past
  // it, which ends the loop.
  while (start <= body.size()) {
    // An escaped ";" or ":" belongs to a name.
    const std::size_t end = std::min(FindUnescaped(body, ';', start), body.size());
    const std::string_view declaration = TrimColorText(body.substr(start, end - start));
    start = end + 1;
    const std::size_t colon = FindUnescaped(declaration, ':');
    if (colon == std::string_view::npos) continue;
    const std::optional<TCssRGB> rgb = CssValueColor(TrimColorText(declaration.substr(colon + 1)));
    if (!rgb) continue;
    // The name goes to ReadCssName untrimmed, because a plain trim could strip an escaped blank at
    // its end. Repeated names give one line each.
    result.Add(QuoteListName(ReadCssName(declaration.substr(0, colon))) + "," +
               std::to_string(rgb->Red) + " " + std::to_string(rgb->Green) + " " +
               std::to_string(rgb->Blue));
  }
}

StringList ImportCssRoot(const StringList& source) {
  const std::string text = JoinedCssText(source);
  StringList result;
  std::size_t selectorStart = 0;
  // Braces a "\" escapes belong to names and neither open nor close a block.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\') {
      ++i;
      continue;
    }
    // A stray "}" outside any block also restarts the selector.
    if (text[i] == '}') selectorStart = i + 1;
    if (text[i] != '{') continue;
    // Finds the matching brace by depth. Nested blocks are stepped over whole, so a ":root" inside
    // an "@media" block is not looked at on its own.
    std::size_t close = i + 1;
    for (int depth = 1; close < text.size(); ++close) {
      if (text[close] == '\\') {
        ++close;
        continue;
      }
      if (text[close] == '{') ++depth;
      if (text[close] == '}' && --depth == 0) break;
    }
    // An escape at the very end can carry close past the size, hence ">=". An unclosed block ends
    // the import and keeps the lines gathered so far.
    if (close >= text.size()) break;
    const std::string_view selector =
        TrimColorText(std::string_view(text).substr(selectorStart, i - selectorStart));
    // A substring test, since the selector text may also hold a list such as ":root, body" or an
    // "@import" statement that stood before it.
    if (AsciiLowerCase(selector).find(":root") != std::string::npos)
      ImportCssDeclarations(std::string_view(text).substr(i + 1, close - i - 1), result);
    i = close;
    selectorStart = close + 1;
  }
  return result;
}

TListExport CreateCssRoot(const TExportSource& source, const TCssRootOptions& options,
                          const TNotationTextFormatter& notationText) {
  TListExport css;
  css.Lines.Add(":root {");
  if (source.From == cfCurrentList) {
    css.Lines.Add("   /* source: " + source.ListFile + " */");
  } else if (source.From == cfStackColors) {
    css.Lines.Add("   /* Stack Colors */");
  } else {
    // The second line is written in all three cases, so the declarations start on the third.
    css.Lines.Add("");
  }
  const TCssValueForm form = CssValueForm(options.Notation, options.ShowPercent);
  bool complete = true;
  for (const std::string& line : source.Lines) {
    const std::optional<TLineComponents> read = ReadLineComponents(line, css.Error);
    if (!read) {
      complete = false;
      break;
    }
    const auto& [red, green, blue] = read->Numbers;
    const TColor color = PackRGB(LowByte(red), LowByte(green), LowByte(blue));
    std::string value = notationText(color, form.PercentFlag);
    // OKLCH values take a decimal point whatever the locale; the name keeps its commas.
    if (options.Notation == ntOKLCH) value = ReplaceAll(value, ",", ".");
    css.Lines.Add("   --" + EscapeCssName(read->Fields.Name) + std::string(form.Prefix) + value +
                  std::string(form.Suffix));
  }
  if (complete) css.Lines.Add("}");
  // Runs even when a line failed to read, so the declarations written up to there get their alpha
  // as well.
  if (options.ShowAlpha && (options.Notation == ntRGB || options.Notation == ntRGBPercent ||
                            options.Notation == ntHSLPercent))
    AppendAlpha(css.Lines, options.AlphaPercent);
  return css;
}

bool IsCssRootText(std::string_view firstLine) {
  const std::string lower = AsciiLowerCase(firstLine);
  return StartsWithText(lower, ":root {") || StartsWithText(lower, ":root{");
}

}  // namespace tintwell
