// A vector image behind a canvas image handle: an SVG document loaded to draw
// on one canvas. The SVG renderer lies above the canvas, so it comes to a
// canvas as a loader the canvas owns; a canvas without one loads no SVG
// images.
#pragma once

#include <memory>
#include <string_view>

namespace lumora {

class TLumoraCanvas;

class TLumoraSvgImage {
 public:
  virtual ~TLumoraSvgImage() = default;
  // Fits and centres the document's view box in the rectangle, drawing on
  // the canvas the image was loaded for.
  virtual void Draw(float x, float y, float width, float height) = 0;

  float Width = 0;  // the document's size in CSS pixels
  float Height = 0;
  bool HasIntrinsicSize = true;
  float Ratio = 0;  // width over height, for a document without a size
};

class TLumoraSvgLoader {
 public:
  virtual ~TLumoraSvgLoader() = default;
  // Null when the text is no SVG document the renderer can load. The
  // location (a local path or a URL; empty for none, as for a data: URI) is
  // where the document's relative image references point.
  virtual std::unique_ptr<TLumoraSvgImage> Load(TLumoraCanvas& canvas, std::string_view text,
                                                std::string_view location) = 0;
};

}  // namespace lumora
