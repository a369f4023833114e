// Parsers of single CSS value tokens: lengths, angles, keywords, colours,
// URLs and the pieces of border and font values. Each reports success by
// its result, writes its out values, and keeps no state.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "render/css/CssToken.h"
#include "render/foundation/CssLength.h"
#include "render/foundation/WebColor.h"

namespace lumora {

// What ParseCssLength may accept, as bits; a unitless zero needs none.
using TLumoraLengthParseOptions = int;
inline constexpr TLumoraLengthParseOptions lpoDimension = 1;   // known length units, calc()
inline constexpr TLumoraLengthParseOptions lpoPercentage = 2;  // percentages, calc()
inline constexpr TLumoraLengthParseOptions lpoNumber = 4;      // any plain number
inline constexpr TLumoraLengthParseOptions lpoInteger = 8;     // a number written as an integer
inline constexpr TLumoraLengthParseOptions lpoNonNegative = 16;

// Length units in TLumoraCssUnits order from cssUnitsPercentage on.
inline constexpr std::string_view CssLengthUnits =
    "%;in;cm;mm;em;ex;pt;pc;px;vw;vh;vmin;vmax;rem;ch;fr;cqw;cqh;cqi;cqb;cqmin;cqmax";
inline constexpr std::string_view CssPositionKeywords = "left;right;top;bottom;center";
inline constexpr std::string_view CssBorderStyleKeywords =
    "none;hidden;dotted;dashed;solid;double;groove;ridge;inset;outset";

// Token access: none for an index outside the list.
const TLumoraCssToken* CssTokenAt(TLumoraCssTokenSpan tokens, int32_t index);
std::string CssTokenLowerText(const TLumoraCssToken* token);
// The position of a word in a list of lower-case words separated by ";",
// ASCII case of the word ignored, without lowering a copy; -1 for an empty
// word or none.
int32_t CssKeywordIndex(std::string_view word, std::string_view lowerList);
// The position of an identifier in a list of lower-case keywords separated
// by ";", as that of its CssTokenLowerText; -1 for none.
int32_t CssTokenKeywordIndex(const TLumoraCssToken* token, std::string_view keywords);
// The code point of a delimiter token, else 0.
int32_t CssTokenDelimiter(const TLumoraCssToken* token);
// These walk every depth: a var() function; a font- or viewport-relative
// dimension; such a dimension inside a calc().
bool HasVarRef(TLumoraCssTokenSpan tokens);
bool HasRelativeUnit(TLumoraCssTokenSpan tokens);
bool HasRelativeCalc(TLumoraCssTokenSpan tokens);
std::string_view GetKeywordList(int32_t propertyId);

// The URL is emptied first, also on failure.
bool ParseCssUrl(const TLumoraCssToken* token, std::string& url);
bool ParseImageUrlOrNone(const TLumoraCssToken* token, std::string& url);
bool ParseCssLength(const TLumoraCssToken* token, TLumoraLengthParseOptions options,
                    std::string_view keywords, TLumoraCssLength& length);
bool ParseCssAngle(const TLumoraCssToken* token, bool percentagesAllowed, float& degrees);
bool ParseCssKeyword(const TLumoraCssToken* token, std::string_view keywords, int32_t base,
                     int32_t& value);
bool ParseCssColor(const TLumoraCssToken* token, TLumoraWebColor& color);
// name is the lower-cased function name: rgb, rgba, hsl or hsla.
bool ParseCssColorFunction(std::string_view name, TLumoraCssTokenSpan arguments,
                           TLumoraWebColor& color);
bool ParseColorOrAuto(const TLumoraCssToken* token, TLumoraWebColor& color);
// Keywords come back as pixels (thin 1, medium 3, thick 5).
bool ParseBorderWidth(const TLumoraCssToken* token, TLumoraCssLength& width);
bool ParseFontWeight(const TLumoraCssToken* token, TLumoraCssLength& weight);
bool IsFamilyNameWord(const TLumoraCssToken* token);

}  // namespace lumora
