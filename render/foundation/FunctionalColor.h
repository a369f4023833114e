// The colour functions rgb(), rgba(), hsl() and hsla() once their arguments
// are read: CSS reads them from tokens, SVG attributes from text.
#pragma once

#include <cstdint>
#include <span>

#include "render/foundation/WebColor.h"

namespace lumora {

// One argument of a colour function.
struct TLumoraColorArgument {
  enum class TKind : uint8_t { Number, Percentage, Degrees };
  double Value = 0;
  TKind Kind = TKind::Number;
};

// The colour of rgb()/rgba() (hsl false) or hsl()/hsla() (hsl true) from its
// three or four arguments: channels clamp to 0..255 (percentages of 255),
// the alpha is a fraction or a percentage, and only an hsl() hue may carry
// an angle unit. False for any other count or kind; the colour is then left
// alone.
bool MakeFunctionalColor(bool hsl, std::span<const TLumoraColorArgument> arguments,
                         TLumoraWebColor& color);

}  // namespace lumora
