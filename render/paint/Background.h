// The computed CSS background of one element and the geometry of its layers:
// painting area, positioning area, size and position of each image or
// gradient layer. Layers are drawn through the document container; tiling
// is the container's.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "render/css/Gradient.h"
#include "render/css/UsedBorders.h"
#include "render/foundation/CssLength.h"
#include "render/foundation/Types.h"
#include "render/foundation/WebColor.h"
#include "render/paint/GradientLayers.h"

namespace lumora {

class TLumoraContainer;

enum TLumoraBackgroundLayerKind : uint8_t {
  blkNone,
  blkColor,
  blkImage,
  blkLinearGradient,
  blkRadialGradient,
  blkConicGradient
};

// Keyword indices of the per-layer value lists.
inline constexpr int32_t bgAttachmentScroll = 0, bgAttachmentFixed = 1;
inline constexpr int32_t bgRepeat = 0, bgRepeatX = 1, bgRepeatY = 2, bgNoRepeat = 3;
inline constexpr int32_t bgBorderBox = 0, bgPaddingBox = 1, bgContentBox = 2;
inline constexpr int32_t bgSizeAuto = 0, bgSizeCover = 1, bgSizeContain = 2;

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

class TLumoraBackground {
 public:
  // False when the colour shows; else true when no image would paint.
  bool IsEmpty() const;
  // The images plus a colour layer when Color is not all zero (a colour with
  // alpha 0 but other bytes set still has its layer, which paints nothing).
  int32_t LayerCount() const;
  TLumoraBackgroundLayerKind GetLayerKind(int32_t index) const;
  // Null unless the layer is an image of kind url.
  std::unique_ptr<TLumoraBackgroundImage> CreateImageLayer(int32_t index) const;
  // Null unless index is the colour layer's.
  std::unique_ptr<TLumoraBackgroundColor> CreateColorLayer(int32_t index) const;

  // Computes one layer's geometry. contentBox is the element's content box
  // in drawing coordinates; the container answers image sizes (null: sizes
  // unknown). False, with the layer untouched, for an index out of range.
  bool GetLayer(int32_t index, const TLumoraPosition& contentBox, const TLumoraBackgroundBox& box,
                TLumoraContainer* container, TLumoraBackgroundLayer& layer) const;
  // Draws one layer through the container as the record stands; gradient
  // stops that say currentcolor take currentColor.
  void DrawLayer(uint64_t hdc, int32_t index, const TLumoraBackgroundLayer& layer,
                 TLumoraContainer& container, const TLumoraWebColor& currentColor) const;

  // Gradient layers for layer.OriginBox; null when the index is not a
  // gradient of that kind or no colour point results.
  std::unique_ptr<TLumoraLinearGradientLayer> CreateLinearGradientLayer(
      int32_t index, const TLumoraBackgroundLayer& layer,
      const TLumoraWebColor& currentColor) const;
  std::unique_ptr<TLumoraRadialGradientLayer> CreateRadialGradientLayer(
      int32_t index, const TLumoraBackgroundLayer& layer,
      const TLumoraWebColor& currentColor) const;
  std::unique_ptr<TLumoraConicGradientLayer> CreateConicGradientLayer(
      int32_t index, const TLumoraBackgroundLayer& layer,
      const TLumoraWebColor& currentColor) const;

  // Entry 0 is the topmost layer.
  std::vector<std::unique_ptr<TLumoraImage>> Images;
  std::string BaseUrl;
  TLumoraWebColor Color;
  // Per-layer values, applied cyclically: layer i takes entry i modulo the
  // list's length.
  TLumoraIntegerList Attachment;
  TLumoraCssLengthList PositionX;
  TLumoraCssLengthList PositionY;
  TLumoraCssSizeList Size;
  TLumoraIntegerList Repeat;
  TLumoraIntegerList Clip;
  TLumoraIntegerList Origin;

 private:
  const TLumoraGradient* GradientAt(int32_t index) const;
};

}  // namespace lumora
