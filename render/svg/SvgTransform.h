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

// How a viewBox fits its viewport (the preserveAspectRatio attribute).
struct TLumoraSvgAspectRatio {
  // Each axis scaled on its own.
  bool None = false;
  // 0 at the minimum, 1 in the middle, 2 at the maximum.
  uint8_t AlignX = 1;
  uint8_t AlignY = 1;
  // Cover the viewport rather than fit inside it.
  bool Slice = false;
};
// xMidYMid meet for an empty or unreadable text; "defer" is skipped.
TLumoraSvgAspectRatio ParseAspectRatio(std::string_view text);
// Maps the box (vbX, vbY, vbW, vbH) into the viewport (x, y, w, h); the
// identity when either has no area.
TLumoraSvgMatrix ViewBoxTransform(float vbX, float vbY, float vbW, float vbH,
                                  const TLumoraSvgAspectRatio& aspect, float x, float y, float w,
                                  float h);

}  // namespace lumora
