// SVG documents as canvas images: the loader a canvas owns to turn SVG text
// into images that draw through the canvas renderer. An SVG image may show
// further SVG images (itself too), so drawing is bounded by a nesting depth
// that the loader and its images share.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "render/paint/SvgImage.h"

namespace lumora {

class TLumoraSvgCanvasLoader : public TLumoraSvgLoader {
 public:
  // Null unless the text is an XML document whose root is an svg element.
  std::unique_ptr<TLumoraSvgImage> Load(TLumoraCanvas& canvas, std::string_view text,
                                        std::string_view location) override;

 private:
  // SVG images being drawn one inside another; images keep it alive past
  // the loader.
  std::shared_ptr<int32_t> DrawDepth = std::make_shared<int32_t>(0);
};

}  // namespace lumora
