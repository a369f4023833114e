// The geometry of an element's background layers: painting area,
// positioning area, size and position of each image or gradient layer, the
// records that carry them, and the operations of TLumoraBackground (declared
// with the computed style) that compute and draw them. Layers are drawn
// through the document container; tiling is the container's.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "render/css/CssBackground.h"
#include "render/css/Gradient.h"
#include "render/css/UsedBorders.h"
#include "render/foundation/CssLength.h"
#include "render/foundation/Types.h"
#include "render/foundation/WebColor.h"
#include "render/paint/GradientLayers.h"

namespace lumora {

class TLumoraContainer;

// The geometry of one layer, as the container's drawing operations read it.
struct TLumoraBackgroundLayer {
  TLumoraPosition BorderBox;
  TLumoraBorderRadii BorderRadius;
  TLumoraPosition ClipBox;  // the painting area
  // The placed rectangle of the layer's image (its first tile); all zero
  // for the colour layer.
  TLumoraPosition OriginBox;
  uint8_t Attachment = 0;
  uint8_t Repeat = 0;
  bool IsRoot = false;  // the element has no parent

  void Init() { *this = TLumoraBackgroundLayer(); }
};

// What an image layer's container call needs besides the geometry.
class TLumoraBackgroundImage {
 public:
  std::string Url;
  std::string BaseUrl;
};

class TLumoraBackgroundColor {
 public:
  TLumoraWebColor Color;
};

// The element's box as background geometry needs it. CalcRadii resolves the
// element's corner radii against a border box of the given size; unset
// means square corners.
struct TLumoraBackgroundBox {
  TLumoraMargins Padding;
  TLumoraMargins Borders;
  std::function<void(float width, float height, TLumoraBorderRadii& radii)> CalcRadii;
  bool IsRoot = false;
};

}  // namespace lumora
