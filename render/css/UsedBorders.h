// Used borders and corner radii of one box in CSS pixels: what the painting
// code receives once the computed CSS values are resolved against the box.
#pragma once

#include <cstdint>

#include "render/foundation/WebColor.h"

namespace lumora {

// Each corner's horizontal, then vertical radius.
struct TLumoraBorderRadii {
  float TopLeftX = 0, TopLeftY = 0;
  float TopRightX = 0, TopRightY = 0;
  float BottomRightX = 0, BottomRightY = 0;
  float BottomLeftX = 0, BottomLeftY = 0;

  void Clear() { *this = TLumoraBorderRadii(); }
};

struct TLumoraBorder {
  float Width = 0;
  uint8_t Style = 0;  // none;hidden;dotted;dashed;solid;double;groove;ridge;inset;outset
  TLumoraWebColor Color;

  void Clear() { *this = TLumoraBorder(); }
};

struct TLumoraBorders {
  TLumoraBorder Left, Top, Right, Bottom;
  TLumoraBorderRadii Radii;

  void Clear() { *this = TLumoraBorders(); }
};

}  // namespace lumora
