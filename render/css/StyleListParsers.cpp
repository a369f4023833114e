/*
 * Turns spans of CSS tokens into typed style values: positions, background sizes, border sides,
 * box values of one to four sides, and font parts. Parsers that take an index by reference move it
 * past the tokens they accept, so calls can be chained: the background parser reads a position
 * and, after a slash, goes on with a size. The others judge the whole span, or its rest from a
 * start index, and one unfit token fails it. Outputs can be partly written when a parser fails, so
 * they count only after success.
 */
#include "render/css/StyleListParsers.h"

#include <algorithm>
#include <utility>

#include "render/css/CssParser.h"

namespace lumora {

namespace {

// Compared with PredefIndex(), so the order must match CssPositionKeywords.
enum PositionKeyword { posLeft, posRight, posTop, posBottom, posCenter };
// Indexed by PositionKeyword. Left and top share 0, right and bottom 100, so the axis must be
// settled before converting.
constexpr float PositionPercent[] = {0, 100, 0, 100, 50};

constexpr std::string_view FontStyleKeywords = "normal;italic";
constexpr std::string_view FontVariantKeywords =
    "normal;small-caps;all-small-caps;petite-caps;all-petite-caps;unicase;titling-caps";

bool IsKeyword(const TLumoraCssLength& length, PositionKeyword keyword) {
  return length.IsPredefined() && length.PredefIndex() == keyword;
}

bool IsVertical(const TLumoraCssLength& length) {
  return IsKeyword(length, posTop) || IsKeyword(length, posBottom);
}

bool IsHorizontal(const TLumoraCssLength& length) {
  return IsKeyword(length, posLeft) || IsKeyword(length, posRight);
}

// PredefIndex() goes into the table unchecked, so only lengths parsed with the position keywords
// may come here. Other lengths stay as they are.
void KeywordToPercent(TLumoraCssLength& length) {
  if (length.IsPredefined())
    length = TLumoraCssLength::Create(PositionPercent[length.PredefIndex()], cssUnitsPercentage);
}

// Parses every token of a one-to-four-sided value with one parser.
template <typename T, typename ParseOne>
int ParseBox(TLumoraCssTokenSpan tokens, std::array<T, 4>& values, const ParseOne& parseOne) {
  int count = tokens.Count();
  // Zero is the failure result, so an empty span fails as well.
  if (count < 1 || count > 4) return 0;
  for (int i = 0; i < count; ++i) {
    if (!parseOne(tokens[i], values[static_cast<size_t>(i)])) return 0;
  }
  // Only the first count entries are filled; the values are not spread over the remaining sides
  // here.
  return count;
}

// The family list is joined with commas, so a name holding a comma or a quote is wrapped in quotes
// and its inner quotes are doubled: A"B becomes "A""B".
std::string QuotedFamily(const std::string& name) {
  if (name.find_first_of(",\"") == std::string::npos) return name;
  std::string quoted = "\"";
  for (char c : name) {
    quoted += c;
    if (c == '"') quoted += '"';
  }
  return quoted + "\"";
}

// One comma-separated group: a single string, or family-name words joined
// by single spaces.
bool FamilyOfGroup(TLumoraCssTokenSpan group, std::string& name) {
  if (group.Count() == 1 && group[0]->Kind == cssTokenString) {
    name = group[0]->Text;
    return true;
  }
  name.clear();
  bool anyWord = false;
  for (const TLumoraCssToken* token : group) {
    if (token->Kind == cssTokenWhitespace) continue;
    if (!IsFamilyNameWord(token)) return false;
    if (anyWord) name += ' ';
    name += token->Text;
    anyWord = true;
  }
  // False for a group that is empty or only whitespace.
  return anyWord;
}

}  // namespace

// A failure leaves index where it was. A second token that is no position value is not an error:
// it stays unread and the other axis becomes center, so "top" alone gives 50% 0%.
bool ParseCssPosition(TLumoraCssTokenSpan tokens, int32_t& index, bool keywordsToPercent,
                      TLumoraCssLength& x, TLumoraCssLength& y) {
  const int options = lpoDimension | lpoPercentage;
  TLumoraCssLength a, b;
  if (!ParseCssLength(CssTokenAt(tokens, index), options, CssPositionKeywords, a)) return false;
  if (!ParseCssLength(CssTokenAt(tokens, index + 1), options, CssPositionKeywords, b)) {
    x = a;
    y = TLumoraCssLength::CreatePredef(posCenter);
    if (IsVertical(a)) std::swap(x, y);
    index += 1;
  } else {
    x = a;
    y = b;
    // Keywords may come in either order, so "top left" and "center left" are swapped into x, y. A
    // pair with a real length is not: "top 10px" keeps top in x and is rejected below.
    if ((IsVertical(a) && b.IsPredefined()) || (a.IsPredefined() && IsHorizontal(b)))
      std::swap(x, y);
    // Also catches two keywords of one axis, such as "left right", which still has a horizontal y
    // after the swap.
    if (IsVertical(x) || IsHorizontal(y)) return false;
    index += 2;
  }
  if (keywordsToPercent) {
    KeywordToPercent(x);
    KeywordToPercent(y);
  }
  return true;
}

bool ParseBackgroundSize(TLumoraCssTokenSpan tokens, int32_t& index, TLumoraCssSize& size) {
  const int options = lpoDimension | lpoPercentage | lpoNonNegative;
  TLumoraCssLength width, height;
  if (!ParseCssLength(CssTokenAt(tokens, index), options, CssBackgroundSizeKeywords, width))
    return false;
  // A keyword other than auto, which is index 0, covers both axes and takes one token, so no
  // height is looked for.
  if (width.IsPredefined() && width.PredefIndex() != 0) {
    size = TLumoraCssSize::Create(width, width);
    index += 1;
  } else if (ParseCssLength(CssTokenAt(tokens, index + 1), options, "auto", height)) {
    size = TLumoraCssSize::Create(width, height);
    index += 2;
  } else {
    size = TLumoraCssSize::Create(width, TLumoraCssLength::CreatePredef(0));
    index += 1;
  }
  return true;
}

bool ParseBackgroundPositionAndSize(TLumoraCssTokenSpan tokens, int32_t& index, TLumoraCssLength& x,
                                    TLumoraCssLength& y, TLumoraCssSize& size) {
  if (!ParseCssPosition(tokens, index, true, x, y)) return false;
  if (CssTokenDelimiter(CssTokenAt(tokens, index)) != '/') {
    TLumoraCssLength autoSize = TLumoraCssLength::CreatePredef(0);
    size = TLumoraCssSize::Create(autoSize, autoSize);
    return true;
  }
  int32_t slash = index;
  ++index;
  if (ParseBackgroundSize(tokens, index, size)) return true;
  // Goes back to the slash, not to the start: the position before it stays consumed, with x and y
  // set.
  index = slash;
  return false;
}

// Accepts width, style and color in any order, each at most once; a second width matches nothing
// else and fails. Omitted parts keep the defaults set first, so an empty span succeeds.
bool ParseBorderSide(TLumoraCssTokenSpan tokens, TLumoraCssLength& width, int32_t& style,
                     TLumoraWebColor& color) {
  width = TLumoraCssLength::Create(3, cssUnitsPx);
  style = 0;
  color = TLumoraWebColor::CurrentColor();
  bool hasWidth = false, hasStyle = false, hasColor = false;
  for (const TLumoraCssToken* token : tokens) {
    TLumoraCssLength parsedWidth;
    int32_t parsedStyle = 0;
    TLumoraWebColor parsedColor;
    if (!hasWidth && ParseBorderWidth(token, parsedWidth)) {
      width = parsedWidth;
      hasWidth = true;
    } else if (!hasStyle && ParseCssKeyword(token, CssBorderStyleKeywords, 0, parsedStyle)) {
      style = parsedStyle;
      hasStyle = true;
    } else if (!hasColor && ParseCssColor(token, parsedColor)) {
      color = parsedColor;
      hasColor = true;
    } else {
      return false;
    }
  }
  return true;
}

bool ParseLengthPair(TLumoraCssTokenSpan tokens, TLumoraLengthParseOptions options,
                     TLumoraCssLength& first, TLumoraCssLength& second) {
  if (tokens.Count() < 1 || tokens.Count() > 2) return false;
  if (!ParseCssLength(tokens[0], options, "", first)) return false;
  if (tokens.Count() == 1) {
    second = first;
    return true;
  }
  return ParseCssLength(tokens[1], options, "", second);
}

int ParseBoxLengths(TLumoraCssTokenSpan tokens, TLumoraLengthParseOptions options,
                    std::string_view keywords, std::array<TLumoraCssLength, 4>& lengths) {
  return ParseBox(tokens, lengths, [&](const TLumoraCssToken* token, TLumoraCssLength& length) {
    return ParseCssLength(token, options, keywords, length);
  });
}

int ParseBoxKeywords(TLumoraCssTokenSpan tokens, std::string_view keywords,
                     std::array<int32_t, 4>& values) {
  return ParseBox(tokens, values, [&](const TLumoraCssToken* token, int32_t& value) {
    return ParseCssKeyword(token, keywords, 0, value);
  });
}

int ParseBoxColors(TLumoraCssTokenSpan tokens, std::array<TLumoraWebColor, 4>& colors) {
  return ParseBox(tokens, colors, ParseCssColor);
}

int ParseBoxBorderWidths(TLumoraCssTokenSpan tokens, std::array<TLumoraCssLength, 4>& widths) {
  return ParseBox(tokens, widths, ParseBorderWidth);
}

// Stops at the first token that fits no open slot and leaves index on it for the caller. False
// means that nothing was consumed.
bool ParseFontPrefix(TLumoraCssTokenSpan tokens, int32_t& index, int32_t& style, int32_t& variant,
                     TLumoraCssLength& weight) {
  style = 0;
  variant = 0;
  weight = TLumoraCssLength::CreatePredef(0);
  bool hasStyle = false, hasVariant = false, hasWeight = false;
  int consumed = 0;
  for (; consumed < 3 && index >= 0 && index < tokens.Count(); ++consumed, ++index) {
    const TLumoraCssToken* token = tokens[index];
    int32_t value = 0;
    TLumoraCssLength parsedWeight;
    // Fits all three properties, so it uses up one of the three turns without claiming a slot; the
    // defaults already stand for it.
    if (CssTokenLowerText(token) == "normal") continue;
    if (!hasStyle && ParseCssKeyword(token, FontStyleKeywords, 0, value)) {
      style = value;
      hasStyle = true;
    } else if (!hasVariant && ParseCssKeyword(token, FontVariantKeywords, 0, value)) {
      // Every caps variant beyond small-caps is drawn as small caps.
      variant = value > 1 ? 1 : value;
      hasVariant = true;
    } else if (!hasWeight && ParseFontWeight(token, parsedWeight)) {
      weight = parsedWeight;
      hasWeight = true;
    } else {
      break;
    }
  }
  return consumed > 0;
}

// One bad group discards the whole list, and a negative start counts as 0.
bool ParseFontFamilyList(TLumoraCssTokenSpan tokens, int32_t start, std::string& family) {
  family.clear();
  TLumoraCssTokenSpan rest = tokens.Sub(std::max(start, 0));
  bool first = true;
  for (TLumoraCssTokenSpan group : SplitCssTokensAtCommas(rest)) {
    std::string name;
    if (!FamilyOfGroup(group, name)) {
      family.clear();
      return false;
    }
    if (!first) family += ',';
    family += QuotedFamily(name);
    first = false;
  }
  return !family.empty();
}

}  // namespace lumora
