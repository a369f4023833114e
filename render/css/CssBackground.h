// The computed CSS background of one element: its image layers, colour and
// per-layer values, as the computed style fills them. The layer geometry
// and drawing operations belong to the painting code (render/paint), which
// defines them together with the records they take.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/css/Gradient.h"
#include "render/foundation/CssLength.h"
#include "render/foundation/Types.h"
#include "render/foundation/WebColor.h"

namespace lumora {

class TLumoraContainer;
class TLumoraLinearGradientLayer;
class TLumoraRadialGradientLayer;
class TLumoraConicGradientLayer;
class TLumoraBackgroundImage;
class TLumoraBackgroundColor;
struct TLumoraBackgroundLayer;
struct TLumoraBackgroundBox;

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
