// Transform lists (the transform and gradientTransform attributes).
#pragma once

#include <string_view>

#include "render/svg/SvgState.h"

namespace lumora {

// translate, scale, rotate, skewX, skewY and matrix in any letter case,
// multiplied in order so the rightmost applies to the content first. Unknown
// functions, and matrix() with fewer than six numbers, are skipped; missing
// numbers are 0.
TLumoraSvgMatrix ParseTransform(std::string_view text);

}  // namespace lumora
