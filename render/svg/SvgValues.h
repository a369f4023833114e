// Numbers, lengths, number lists, viewBoxes and url(#id) references of SVG
// attribute and property texts. Nothing here reports an error: text that
// cannot be read gives 0, an empty list or false. The decimal separator is
// always the point, whatever the locale.
#pragma once

#include <string>
#include <string_view>

#include "render/svg/SvgState.h"

namespace lumora {

class TDOMElement;

// The whole text must be one decimal number: leading spaces, an optional
// sign, digits with at most one point, an optional exponent; or Inf or NaN
// in any case, optionally signed. Anything else, and any number a Single
// cannot hold, gives 0.
float SvgStrToFloat(std::string_view text);
// Number runs that the list, colour, transform and path parsers cut out are
// read through a short buffer: characters past this many are dropped.
inline constexpr size_t kMaxSvgNumberChars = 255;
float SvgTokenToFloat(std::string_view token);

// The attribute of exactly that name, or `defaultValue` when the element is
// null or the value empty. Namespace prefixes are already gone (xlink:href
// arrives as "href").
std::string GetAttr(const TDOMElement* element, std::string_view name,
                    std::string_view defaultValue = {});
// The element's href where the element holds it; empty text for none.
const std::string& GetHref(const TDOMElement* element);

// In user units. A percentage becomes a fraction (50% gives 0.5); the lower
// case units px, cm, mm, in, pt, pc, em and rem are known, "em" and "rem"
// counting as plain numbers. Anything else gives 0.
float ParseLength(std::string_view text);
// True, with ParseLength's value, when the first non-blank character is a
// sign, a point or a digit; otherwise false with 0.
bool TryParseNumber(std::string_view text, float& value);
// ParseLength times `reference` for a percentage or an em/rem length.
float ParseRelativeLength(std::string_view text, float reference);
// Whether the text, trailing blanks aside, ends in '%' or in "em" of any case.
bool IsRelativeLength(std::string_view text);

// What a length's percentage is a share of, and what em and ex scale.
enum class TLumoraSvgLengthAxis : uint8_t { X, Y, Other };
struct TLumoraSvgLengthBasis {
  // The nearest viewport's user-space size.
  float ViewportWidth = 0;
  float ViewportHeight = 0;
  float FontSize = 16;
};
// A length in user units as a viewport-aware renderer reads it: a
// percentage of the viewport's width (X), height (Y) or normalised diagonal
// sqrt((w*w + h*h) / 2) (Other), em as the font size, ex as half of it;
// other units as ParseLength.
float ResolveLength(std::string_view text, TLumoraSvgLengthAxis axis,
                    const TLumoraSvgLengthBasis& basis);

// Up to four lengths separated by tabs, spaces and commas (not line breaks);
// missing ones are 0.
void ParseViewBox(std::string_view text, float& x, float& y, float& width, float& height);

// Numbers separated by blanks and commas. Characters that start no number
// are stepped over one at a time (10px,20 gives 10 and 20); a run that is no
// valid number ("1.2.3") gives 0. Holds at most kMaxSvgListValues values.
TLumoraSingleArray ParseNumberList(std::string_view text);
// ParseNumberList, empty when any value is negative, repeated once when its
// count is odd.
TLumoraSingleArray ParseDashArray(std::string_view text);
// ParseDashArray, except that a list holding a percentage, em or ex length
// reads every entry as a length (ResolveLength against the diagonal).
TLumoraSingleArray ResolveDashArray(std::string_view text, const TLumoraSvgLengthBasis& basis);

// The id of a url(#id) reference: the text after the first '#' up to the
// next ')', trimmed, with a quote pair removed; empty without '#'.
std::string ExtractUrlId(std::string_view text);

// Characters not greater than a space (the trimming set of these parsers).
constexpr bool IsSvgBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }
std::string_view TrimSvgBlanks(std::string_view text);
// Tab, line feed, carriage return, space and comma: what separates the
// numbers of lists, transforms and path data.
constexpr bool IsSvgListSeparator(char c) {
  return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == ',';
}

}  // namespace lumora
