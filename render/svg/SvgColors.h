// Colour texts of SVG paints and the opacity rule for colours.
#pragma once

#include <cstdint>
#include <string_view>

#include "render/foundation/WebColor.h"

namespace lumora {

// Hexadecimal, named, "currentcolor", rgb() and rgba() colours; var() gives
// its fallback (custom properties are never looked up). False, with the
// colour left alone, for "none", empty text and anything else (hsl() too).
bool ParseColor(std::string_view text, TLumoraWebColor& color);

// alpha x opacity rounded to the nearest integer, halfway cases to even,
// within 0..255 (a NaN opacity gives 0). The rule wherever a fill, stroke or
// stop opacity meets a colour.
uint8_t SvgScaleAlpha(uint8_t alpha, float opacity);
TLumoraWebColor SvgColorWithOpacity(TLumoraWebColor color, float opacity);

}  // namespace lumora
