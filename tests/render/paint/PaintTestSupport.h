// Builders for background and gradient tests: image values parsed from CSS
// text, colours and lengths in one call.
#pragma once

#include <memory>
#include <string_view>

#include "render/css/CssParser.h"
#include "render/css/Gradient.h"
#include "render/foundation/CssLength.h"
#include "render/foundation/WebColor.h"

namespace lumora::testing {

// The image value of one CSS image text ("url(a.png)", "linear-gradient(...)").
inline std::unique_ptr<TLumoraImage> CssImage(std::string_view text) {
  TLumoraCssTokenList tokens = ParseCssText(text, cssProcessFold | cssProcessRemoveWhitespace);
  return tokens.Count() == 1 ? ParseCssImage(tokens[0]) : nullptr;
}

inline TLumoraWebColor Rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
  return TLumoraWebColor::Create(r, g, b, a);
}

inline TLumoraCssLength Px(float value) { return TLumoraCssLength::Create(value, cssUnitsPx); }
inline TLumoraCssLength Pct(float value) {
  return TLumoraCssLength::Create(value, cssUnitsPercentage);
}
inline TLumoraCssLength Keyword(int32_t index) { return TLumoraCssLength::CreatePredef(index); }

}  // namespace lumora::testing
