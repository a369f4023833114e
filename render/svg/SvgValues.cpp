/*
 * Reads numbers, lengths, lists and reference ids out of SVG attribute text. The number readers
 * cut off units or cut out tokens and end in SvgStrToFloat, so one strict syntax decides what
 * counts as a number. ParseLength needs only the text, while ResolveLength also takes the viewport
 * and font size and hands the remaining units back to ParseLength. The dash array functions build
 * on the list and length readers. Nothing is kept between calls.
 */
#include "render/svg/SvgValues.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "render/foundation/Limits.h"
#include "render/foundation/SimpleXml.h"
#include "render/foundation/StrUtils.h"

namespace lumora {

namespace {

// Digits with at most one point and at least one digit, then an optional
// exponent with digits; the whole text.
bool IsDecimalSyntax(std::string_view s) {
  // "5.", ".5" and "1e-3" pass; "", "." and "1e" do not. A second point ends the first loop and
  // then fails the test for an exponent letter.
  size_t i = 0;
  size_t digits = 0;
  bool point = false;
  for (; i < s.size(); ++i) {
    if (IsAsciiDigit(s[i])) {
      ++digits;
    } else if (s[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0) return false;
  if (i == s.size()) return true;
  if (s[i] != 'e' && s[i] != 'E') return false;
  ++i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  if (i == s.size()) return false;
  for (; i < s.size(); ++i) {
    if (!IsAsciiDigit(s[i])) return false;
  }
  return true;
}

bool IsViewBoxSeparator(char c) { return c == '\t' || c == ' ' || c == ','; }

}  // namespace

// The result is a view into the caller's text and is valid only as long as that text.
std::string_view TrimSvgBlanks(std::string_view text) {
  size_t start = 0;
  size_t end = text.size();
  while (start < end && IsSvgBlank(text[start])) ++start;
  while (end > start && IsSvgBlank(text[end - 1])) --end;
  return text.substr(start, end - start);
}

float SvgStrToFloat(std::string_view text) {
  // Only spaces are skipped here; a leading tab makes the text unreadable and gives 0, so callers
  // that allow other blanks trim first.
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // The sign is taken off by hand because std::from_chars does not accept a leading '+'. A second
  // sign, as in "+-5", then fails the syntax check.
  const std::string_view body = text.substr(i);
  if (SameAsLowerAscii(body, "inf")) {
    const float inf = std::numeric_limits<float>::infinity();
    return negative ? -inf : inf;
  }
  if (SameAsLowerAscii(body, "nan")) return std::numeric_limits<float>::quiet_NaN();
  // std::from_chars alone would read the 12 of "12abc"; checking the whole text first makes that
  // 0.
  if (!IsDecimalSyntax(body)) return 0;
  float value = 0;
  const auto result = std::from_chars(body.data(), body.data() + body.size(), value);
  // Out of a Single's range counts as unreadable, like any other bad number.
  if (result.ec != std::errc() || result.ptr != body.data() + body.size()) return 0;
  return negative ? -value : value;
}

float SvgTokenToFloat(std::string_view token) {
  return SvgStrToFloat(token.substr(0, kMaxSvgNumberChars));
}

std::string GetAttr(const TDOMElement* element, std::string_view name,
                    std::string_view defaultValue) {
  if (!element) return std::string(defaultValue);
  std::string value = element->GetAttributeAnsi(name);
  if (value.empty()) return std::string(defaultValue);
  return value;
}

const std::string& GetHref(const TDOMElement* element) {
  // A static empty string, so the returned reference stays valid when there is no element.
  static const std::string kNone;
  return element ? element->AttributeText("href") : kNone;
}

float ParseLength(std::string_view text) {
  std::string_view s = TrimSvgBlanks(text);
  if (s.empty()) return 0;
  // A lone "%" does not come in here; it falls through and reads as 0.
  if (s.size() > 1 && s.back() == '%') return SvgStrToFloat(s.substr(0, s.size() - 1)) / 100.0f;
  float factor = 1;
  if (s.size() >= 3) {
    // Tested before the two-letter units, since "2rem" also ends in "em" and would leave the
    // unreadable "2r".
    if (s.ends_with("rem")) {
      s.remove_suffix(3);
    } else {
      struct Unit {
        std::string_view Suffix;
        float Factor;
      };
      // The absolute units follow 96 units to the inch, so 72pt and 6pc both come to 96.
      static constexpr Unit kUnits[] = {{"px", 1.0f},  {"cm", 37.795277f}, {"mm", 3.7795277f},
                                        {"in", 96.0f}, {"pt", 1.3333334f}, {"pc", 16.0f},
                                        {"em", 1.0f}};
      for (const Unit& unit : kUnits) {
        if (s.ends_with(unit.Suffix)) {
          factor = unit.Factor;
          s.remove_suffix(2);
          break;
        }
      }
    }
  }
  // A unit not in the table is still part of the text here, so "5vw" gives 0 rather than 5.
  return SvgStrToFloat(s) * factor;
}

// Only the first character decides the answer, so true does not promise that the whole text was
// readable: "5abc" gives true with 0.
bool TryParseNumber(std::string_view text, float& value) {
  value = 0;
  size_t i = 0;
  while (i < text.size() && IsSvgBlank(text[i])) ++i;
  if (i == text.size()) return false;
  const char c = text[i];
  if (c != '+' && c != '-' && c != '.' && !IsAsciiDigit(c)) return false;
  value = ParseLength(text);
  return true;
}

bool IsRelativeLength(std::string_view text) {
  while (!text.empty() && IsSvgBlank(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.back() == '%') return true;
  // "rem" is covered as well, because it ends in "em".
  return text.size() >= 2 && SameAsLowerAscii(text.substr(text.size() - 2), "em");
}

float ParseRelativeLength(std::string_view text, float reference) {
  const float value = ParseLength(text);
  // ParseLength has already made a percentage a fraction, so one multiplication serves both kinds:
  // with a reference of 20, "50%" gives 10 and "1.5em" gives 30.
  return IsRelativeLength(text) ? value * reference : value;
}

float ResolveLength(std::string_view text, TLumoraSvgLengthAxis axis,
                    const TLumoraSvgLengthBasis& basis) {
  text = TrimSvgBlanks(text);
  if (text.size() > 1 && text.back() == '%') {
    float reference = basis.ViewportWidth;
    if (axis == TLumoraSvgLengthAxis::Y) {
      reference = basis.ViewportHeight;
    } else if (axis == TLumoraSvgLengthAxis::Other) {
      // Double keeps the squares of large sizes in range. A 300 by 400 viewport gives a reference
      // of about 353.55.
      const double w = basis.ViewportWidth, h = basis.ViewportHeight;
      reference = static_cast<float>(std::sqrt((w * w + h * h) / 2));
    }
    return SvgStrToFloat(text.substr(0, text.size() - 1)) / 100 * reference;
  }
  // The test for 'r' leaves "2rem" to ParseLength, which gives 2. At font size 16, "2em" gives 32
  // and "2ex" gives 16.
  if (text.size() > 2 && text[text.size() - 3] != 'r') {
    const std::string_view unit = text.substr(text.size() - 2);
    if (unit == "em") return SvgStrToFloat(text.substr(0, text.size() - 2)) * basis.FontSize;
    if (unit == "ex") return SvgStrToFloat(text.substr(0, text.size() - 2)) * basis.FontSize / 2;
  }
  return ParseLength(text);
}

void ParseViewBox(std::string_view text, float& x, float& y, float& width, float& height) {
  float* targets[] = {&x, &y, &width, &height};
  // Zeroed first, so a short text such as "0 0 100" leaves a height of 0, for which
  // ViewBoxTransform gives the identity.
  for (float* target : targets) *target = 0;
  size_t i = 0;
  for (float* target : targets) {
    while (i < text.size() && IsViewBoxSeparator(text[i])) ++i;
    if (i == text.size()) break;
    const size_t start = i;
    while (i < text.size() && !IsViewBoxSeparator(text[i])) ++i;
    *target = ParseLength(text.substr(start, i - start));
  }
}

TLumoraSingleArray ParseNumberList(std::string_view text) {
  TLumoraSingleArray values;
  size_t i = 0;
  while (i < text.size() && values.size() < kMaxSvgListValues) {
    while (i < text.size() && IsSvgListSeparator(text[i])) ++i;
    if (i == text.size()) break;
    const size_t start = i;
    // A sign inside a run ends it and starts the next number, so "10-5" gives 10 and -5.
    if (text[i] == '+' || text[i] == '-') ++i;
    while (i < text.size() && (IsAsciiDigit(text[i]) || text[i] == '.')) ++i;
    // Nothing was consumed, so one character is skipped to keep the loop moving; this is how the
    // letters of a unit are passed.
    if (i == start) {
      ++i;
      continue;
    }
    values.push_back(SvgTokenToFloat(text.substr(start, i - start)));
  }
  // Gives back the spare capacity left by growing the list.
  values.shrink_to_fit();
  return values;
}

namespace {

// A negative length makes the line solid; an odd count repeats once.
TLumoraSingleArray FinishDashArray(TLumoraSingleArray values) {
  for (float v : values) {
    if (v < 0) return {};
  }
  if (values.size() % 2 != 0) values.insert(values.end(), values.begin(), values.end());
  return values;
}

// Calls `take` with each run of characters between blanks and commas, up to
// the list bound; stops early when `take` answers false.
template <typename TTake>
void ForEachListToken(std::string_view text, TTake take) {
  // Counts tokens whether or not they can be read, so the bound also limits the work done on bad
  // text.
  size_t i = 0, count = 0;
  while (i < text.size() && count < kMaxSvgListValues) {
    while (i < text.size() && IsSvgListSeparator(text[i])) ++i;
    if (i == text.size()) break;
    const size_t start = i;
    while (i < text.size() && !IsSvgListSeparator(text[i])) ++i;
    ++count;
    if (!take(text.substr(start, i - start))) break;
  }
}

bool IsFontOrViewportLength(std::string_view token) {
  // The token must not be empty, because back() is called on it. ForEachListToken passes tokens of
  // at least one character.
  return token.back() == '%' || token.ends_with("em") || token.ends_with("ex");
}

}  // namespace

TLumoraSingleArray ParseDashArray(std::string_view text) {
  return FinishDashArray(ParseNumberList(text));
}

TLumoraSingleArray ResolveDashArray(std::string_view text, const TLumoraSvgLengthBasis& basis) {
  bool relative = false;
  ForEachListToken(text, [&](std::string_view token) {
    relative = IsFontOrViewportLength(token);
    // Stops at the first relative entry; going on would let a later plain entry set `relative`
    // back to false.
    return !relative;
  });
  if (!relative) return ParseDashArray(text);
  TLumoraSingleArray values;
  ForEachListToken(text, [&](std::string_view token) {
    // Each token adds exactly one value, with 0 for an unreadable one, so the entries after it
    // keep their places as dash or gap.
    values.push_back(ResolveLength(token, TLumoraSvgLengthAxis::Other, basis));
    return true;
  });
  return FinishDashArray(std::move(values));
}

std::string ExtractUrlId(std::string_view text) {
  const size_t hash = text.find('#');
  if (hash == std::string_view::npos) return {};
  std::string_view id = text.substr(hash + 1);
  // Without a ')' the rest of the text is kept, so both "url(#a)" and "#a" give "a".
  id = id.substr(0, id.find(')'));
  id = TrimSvgBlanks(id);
  if (id.size() > 1 && id.front() == '\'') id = id.substr(1, id.size() - 2);
  return std::string(id);
}

}  // namespace lumora
