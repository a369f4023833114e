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

  // The size the image takes where nothing else sizes it, in CSS pixels.
  float Width = 0;
  float Height = 0;
  // The sides and ratio the document fixes (TLumoraImageExtent).
  bool HasWidth = true, HasHeight = true;
  float Ratio = 0;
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
