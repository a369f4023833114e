// Parsers of short runs of value tokens: positions, background sizes,
// border sides, one-to-four-sided boxes and the font shorthand's pieces.
// Parsers with an index move it past what they used, and leave it where it
// was when they fail.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "render/css/CssToken.h"
#include "render/css/StyleValueParsers.h"
#include "render/foundation/CssLength.h"
#include "render/foundation/WebColor.h"

namespace lumora {

inline constexpr std::string_view CssBackgroundSizeKeywords = "auto;cover;contain";

// One or two components; keywords are indexes in CssPositionKeywords, or
// percentages when asked for.
bool ParseCssPosition(TLumoraCssTokenSpan tokens, int32_t& index, bool keywordsToPercent,
                      TLumoraCssLength& x, TLumoraCssLength& y);
bool ParseBackgroundSize(TLumoraCssTokenSpan tokens, int32_t& index, TLumoraCssSize& size);
// A position, then "/" and a size when present; a size that fails after the
// "/" leaves the index on it.
bool ParseBackgroundPositionAndSize(TLumoraCssTokenSpan tokens, int32_t& index, TLumoraCssLength& x,
                                    TLumoraCssLength& y, TLumoraCssSize& size);
// Width, style and colour in any order, each at most once; starts from
// 3px, none and currentcolor.
bool ParseBorderSide(TLumoraCssTokenSpan tokens, TLumoraCssLength& width, int32_t& style,
                     TLumoraWebColor& color);
// One token sets both.
bool ParseLengthPair(TLumoraCssTokenSpan tokens, TLumoraLengthParseOptions options,
                     TLumoraCssLength& first, TLumoraCssLength& second);

// One to four tokens fill the first entries; the result is their count, or 0
// when there are none, more than four, or one fails.
int ParseBoxLengths(TLumoraCssTokenSpan tokens, TLumoraLengthParseOptions options,
                    std::string_view keywords, std::array<TLumoraCssLength, 4>& lengths);
int ParseBoxKeywords(TLumoraCssTokenSpan tokens, std::string_view keywords,
                     std::array<int32_t, 4>& values);
int ParseBoxColors(TLumoraCssTokenSpan tokens, std::array<TLumoraWebColor, 4>& colors);
int ParseBoxBorderWidths(TLumoraCssTokenSpan tokens, std::array<TLumoraCssLength, 4>& widths);

// The optional style, variant and weight words before a font size, at most
// three tokens; true when any was read.
bool ParseFontPrefix(TLumoraCssTokenSpan tokens, int32_t& index, int32_t& style, int32_t& variant,
                     TLumoraCssLength& weight);
// Families from the start index on, joined by ","; a family holding "," or a
// double quote is quoted with inner quotes doubled.
bool ParseFontFamilyList(TLumoraCssTokenSpan tokens, int32_t start, std::string& family);

}  // namespace lumora
