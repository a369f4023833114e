/*
 * Turns single value tokens into lengths, angles, colours, keyword indexes, URLs and font weights.
 * A parser looks at the token's kind, writes its output and returns true, or returns false for a
 * token it cannot use. Keyword lists are strings split at semicolons, and a word's position in the
 * list becomes the result, either as a number or as a predefined length. Colour functions are
 * gathered into arguments here and computed by MakeFunctionalColor, while calc() goes to
 * CalcToLength. No state is kept between calls, so they can come in any order.
 */
#include "render/css/StyleValueParsers.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

#include "render/css/StyleCalc.h"
#include "render/foundation/FunctionalColor.h"
#include "render/foundation/StrUtils.h"
#include "render/foundation/StyleTables.h"

namespace lumora {

namespace {

constexpr std::string_view RelativeUnits = "em;rem;ex;ch;vw;vh;vmin;vmax";
constexpr std::string_view BorderWidthKeywords = "thin;medium;thick";
// Runs parallel to BorderWidthKeywords, so a word added there needs a width at the same place
// here.
constexpr float BorderWidthPixels[] = {1, 3, 5};
constexpr std::string_view FontWeightKeywords = "normal;bold;bolder;lighter";
constexpr std::string_view FamilyReservedWords = "default;initial;inherit;unset";

bool IsFunctionNamed(const TLumoraCssToken* token, std::string_view lowerName) {
  return token->Kind == cssTokenFunction && SameAsLowerAscii(token->Text, lowerName);
}

// True when the test holds for a token at any depth of the list.
template <typename Test>
bool AnyTokenDeep(TLumoraCssTokenSpan tokens, const Test& test) {
  for (const TLumoraCssToken* token : tokens) {
    if (test(token)) return true;
    // A token is tested before its children, and the children are read only for blocks. So the var
    // in calc(1px + var(--a)) is found at the second level.
    if (token->IsBlock() && AnyTokenDeep(*token->Children, test)) return true;
  }
  return false;
}

// A hue written with a unit is converted like an angle, so 0.5turn is a
// half turn; any other unit makes the colour invalid.
bool HueDegrees(const TLumoraCssToken* token, double& hue) {
  float degrees = 0;
  if (!ParseCssAngle(token, false, degrees)) return false;
  hue = degrees;
  return true;
}

}  // namespace

// Null in place of a missing token lets callers look past the end; the token parsers below answer
// null with a failure.
const TLumoraCssToken* CssTokenAt(TLumoraCssTokenSpan tokens, int32_t index) {
  if (index < 0 || index >= tokens.Count()) return nullptr;
  return tokens[index];
}

std::string CssTokenLowerText(const TLumoraCssToken* token) {
  return token ? token->GetLowerText() : std::string();
}

int32_t CssKeywordIndex(std::string_view word, std::string_view lowerList) {
  if (word.empty()) return -1;
  int32_t index = 0;
  size_t start = 0;
  while (start < lowerList.size()) {
    size_t end = lowerList.find(';', start);
    // The last entry has no semicolon after it. Its end is set to the list's size, and the start
    // then lies past the end, which stops the loop.
    if (end == std::string_view::npos) end = lowerList.size();
    if (SameAsLowerAscii(word, lowerList.substr(start, end - start))) return index;
    ++index;
    start = end + 1;
  }
  return -1;
}

int32_t CssTokenKeywordIndex(const TLumoraCssToken* token, std::string_view keywords) {
  if (!token || token->Kind != cssTokenIdent) return -1;
  // "--" names keep their case, as in CssTokenLowerText.
  if (token->Text.size() >= 2 && token->Text[0] == '-' && token->Text[1] == '-')
    return IndexInDelimitedList(token->Text, keywords, -1, ';');
  return CssKeywordIndex(token->Text, keywords);
}

int32_t CssTokenDelimiter(const TLumoraCssToken* token) {
  // A delimiter's kind is its own character code, so a result can be compared with '/'. Null and
  // the other kinds give 0.
  if (!token || token->Kind < 1 || token->Kind > 127) return 0;
  return token->Kind;
}

bool HasVarRef(TLumoraCssTokenSpan tokens) {
  return AnyTokenDeep(tokens, [](const TLumoraCssToken* t) { return IsFunctionNamed(t, "var"); });
}

bool HasRelativeUnit(TLumoraCssTokenSpan tokens) {
  return AnyTokenDeep(tokens, [](const TLumoraCssToken* t) {
    return t->Kind == cssTokenDimension &&
           IsInDelimitedList(LowerCaseAscii(t->Text), RelativeUnits, ';');
  });
}

bool HasRelativeCalc(TLumoraCssTokenSpan tokens) {
  // A relative unit counts only inside calc(): calc(1em + 2px) is found, 1em on its own is not.
  return AnyTokenDeep(tokens, [](const TLumoraCssToken* t) {
    return IsFunctionNamed(t, "calc") && HasRelativeUnit(*t->Children);
  });
}

std::string_view GetKeywordList(int32_t propertyId) { return PropertyKeywordList(propertyId); }

bool ParseCssUrl(const TLumoraCssToken* token, std::string& url) {
  url.clear();
  if (!token) return false;
  const std::string_view* text = nullptr;
  if (token->Kind == cssTokenUrl) {
    text = &token->Text;
  } else if ((IsFunctionNamed(token, "url") || IsFunctionNamed(token, "src")) &&
             token->Children->Count() == 1 && (*token->Children)[0]->Kind == cssTokenString) {
    text = &(*token->Children)[0]->Text;
  } else {
    return false;
  }
  url = TrimChars(*text, " \n\r\t\f");
  return true;
}

bool ParseImageUrlOrNone(const TLumoraCssToken* token, std::string& url) {
  if (CssTokenLowerText(token) == "none") {
    url.clear();
    return true;
  }
  return ParseCssUrl(token, url);
}

bool ParseCssLength(const TLumoraCssToken* token, TLumoraLengthParseOptions options,
                    std::string_view keywords, TLumoraCssLength& length) {
  if (!token) return false;
  bool nonNegative = (options & lpoNonNegative) != 0;
  // With a keyword list, a word is settled here; without one it falls to the default case and
  // fails.
  if (!keywords.empty() && token->Kind == cssTokenIdent) {
    int32_t index = CssTokenKeywordIndex(token, keywords);
    if (index < 0) return false;
    length = TLumoraCssLength::CreatePredef(index);
    return true;
  }
  switch (token->Kind) {
    case cssTokenNumber:
      if (nonNegative && token->Value < 0) return false;
      if ((options & lpoInteger) && token->IsNumberType) return false;
      // A bare 0 passes as 0px whatever the options, except that lpoInteger has already refused
      // one flagged as IsNumberType.
      if (token->Value == 0) {
        length = TLumoraCssLength::Create(0, cssUnitsPx);
        return true;
      }
      if (!(options & (lpoNumber | lpoInteger))) return false;
      length = TLumoraCssLength::Create(token->Value, cssUnitsNone);
      return true;
    case cssTokenPercentage:
      if (!(options & lpoPercentage) || (nonNegative && token->Value < 0)) return false;
      length = TLumoraCssLength::Create(token->Value, cssUnitsPercentage);
      return true;
    case cssTokenDimension: {
      if (!(options & lpoDimension) || (nonNegative && token->Value < 0)) return false;
      int32_t unit = CssKeywordIndex(token->Text, CssLengthUnits);
      if (unit < 0) return false;
      // The table starts at index 0 and the enum's units at 1, so CssLengthUnits has to keep the
      // order of TLumoraCssUnits.
      length = TLumoraCssLength::Create(token->Value, static_cast<TLumoraCssUnits>(unit + 1));
      return true;
    }
    case cssTokenFunction:
      // The options do not limit the result: a calc() may be negative or
      // give pixels where only percentages were asked for.
      if (!(options & (lpoDimension | lpoPercentage)) || !IsFunctionNamed(token, "calc"))
        return false;
      return CalcToLength(token->Children.get(), length);
    default:
      return false;
  }
}

bool ParseCssAngle(const TLumoraCssToken* token, bool percentagesAllowed, float& degrees) {
  if (!token) return false;
  if (token->Kind == cssTokenPercentage) {
    if (!percentagesAllowed) return false;
    // A full turn is 100%, so 25% gives 90 degrees.
    degrees = token->Value / 100.0f * 360.0f;
    return true;
  }
  if (token->Kind == cssTokenNumber) {
    if (token->Value != 0) return false;
    degrees = 0;
    return true;
  }
  if (token->Kind != cssTokenDimension) return false;
  std::string unit = LowerCaseAscii(token->Text);
  if (unit == "deg") {
    degrees = token->Value;
  } else if (unit == "grad") {
    degrees = token->Value * 0.9f;
  } else if (unit == "rad") {
    degrees = static_cast<float>(token->Value * 180.0 / std::numbers::pi);
  } else if (unit == "turn") {
    degrees = token->Value * 360.0f;
  } else {
    return false;
  }
  return true;
}

bool ParseCssKeyword(const TLumoraCssToken* token, std::string_view keywords, int32_t base,
                     int32_t& value) {
  int32_t index = CssTokenKeywordIndex(token, keywords);
  if (index < 0) return false;
  // Written only on success, so a caller's starting value survives a failed attempt, as
  // AddFlexFlow needs.
  value = base + index;
  return true;
}

bool ParseCssColor(const TLumoraCssToken* token, TLumoraWebColor& color) {
  if (!token) return false;
  switch (token->Kind) {
    case cssTokenHash:
      // The token's text comes without the #, so it is put back for ParseHexColor.
      return ParseHexColor("#" + std::string(token->Text), color);
    case cssTokenIdent: {
      std::string word = token->GetLowerText();
      if (word == "currentcolor") {
        color = TLumoraWebColor::CurrentColor();
        return true;
      }
      return ParseNamedColor(word, color);
    }
    case cssTokenFunction: {
      std::string name = LowerCaseAscii(token->Text);
      if (name != "rgb" && name != "rgba" && name != "hsl" && name != "hsla") return false;
      return ParseCssColorFunction(name, *token->Children, color);
    }
    default:
      return false;
  }
}

bool ParseCssColorFunction(std::string_view name, TLumoraCssTokenSpan arguments,
                           TLumoraWebColor& color) {
  using TKind = TLumoraColorArgument::TKind;
  const bool hsl = name == "hsl" || name == "hsla";
  TLumoraColorArgument values[4];
  size_t filled = 0;
  for (const TLumoraCssToken* token : arguments) {
    TLumoraCssTokenKind kind = token->Kind;
    // Separators are skipped, so rgb(1,2,3) and rgb(1 2 3) give the same arguments. Too few of
    // them is for MakeFunctionalColor to judge; only a fifth one is refused here.
    if (kind == cssTokenWhitespace || kind == ',' || kind == '/') continue;
    if (filled == 4) return false;
    TLumoraColorArgument& value = values[filled++];
    value.Value = token->Value;
    if (kind == cssTokenPercentage) {
      value.Kind = TKind::Percentage;
    } else if (kind == cssTokenDimension && HueDegrees(token, value.Value)) {
      // HueDegrees has replaced the raw number with degrees, so 0.25turn is now 90. An unknown
      // unit makes it fail, and the token ends in the false below.
      value.Kind = TKind::Degrees;
    } else if (kind != cssTokenNumber) {
      return false;
    }
  }
  return MakeFunctionalColor(hsl, std::span(values, filled), color);
}

bool ParseColorOrAuto(const TLumoraCssToken* token, TLumoraWebColor& color) {
  if (ParseCssColor(token, color)) return true;
  std::string word = CssTokenLowerText(token);
  if (word != "auto" && word != "currentcolor") return false;
  // Auto is stored as the current colour, so the two cannot be told apart later.
  color = TLumoraWebColor::CurrentColor();
  return true;
}

bool ParseBorderWidth(const TLumoraCssToken* token, TLumoraCssLength& width) {
  if (!ParseCssLength(token, lpoDimension | lpoNonNegative, BorderWidthKeywords, width))
    return false;
  // Words become pixels at once: medium has index 1 and is stored as 3px, so callers get a length
  // rather than a keyword index.
  if (width.IsPredefined()) width.SetValue(BorderWidthPixels[width.PredefIndex()], cssUnitsPx);
  return true;
}

bool ParseFontWeight(const TLumoraCssToken* token, TLumoraCssLength& weight) {
  // Words are kept as predefined indexes and numbers as unitless lengths, so bold (index 1) stays
  // distinct from 700. Numbers outside 1 to 1000 are refused.
  int32_t index = CssTokenKeywordIndex(token, FontWeightKeywords);
  if (index >= 0) {
    weight = TLumoraCssLength::CreatePredef(index);
    return true;
  }
  if (!token || token->Kind != cssTokenNumber || token->Value < 1 || token->Value > 1000)
    return false;
  weight = TLumoraCssLength::Create(token->Value, cssUnitsNone);
  return true;
}

bool IsFamilyNameWord(const TLumoraCssToken* token) {
  // Quoted strings fail this test; only bare words pass, apart from the reserved ones, which are
  // compared in lower case.
  return token && token->Kind == cssTokenIdent &&
         !IsInDelimitedList(token->GetLowerText(), FamilyReservedWords, ';');
}

}  // namespace lumora
