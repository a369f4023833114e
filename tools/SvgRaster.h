#pragma once

// SVG text drawn into an image on the Qt canvas, as svg2png does it: at the
// document's own size or one given, on a transparent background, with SVG
// images inside it drawn by the same renderer.

#include <QImage>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "render/drawing/PoolPainting.h"
#include "render/drawing/QtCanvas.h"
#include "render/foundation/Limits.h"
#include "render/svg/SvgCanvasImage.h"
#include "render/svg/SvgCanvasRenderer.h"
#include "render/svg/SvgElementWalk.h"
#include "tools/ToolPng.h"

namespace tintwell::tools {

// A size in whole pixels, ties to even; 0 for what is no size.
inline int64_t SvgPixels(double value) {
  if (!std::isfinite(value) || value <= 0) return 0;
  return int64_t(std::nearbyint(std::min(value, double(lumora::kMaxImageSide) + 1)));
}

// One SVG document on a canvas of its own. Load needs no application, so a
// tool can refuse bad input before it starts one; Paint draws text and so
// needs a QGuiApplication.
class TSvgRaster {
 public:
  TSvgRaster() { Canvas.SetSvgLoader(std::make_unique<lumora::TLumoraSvgCanvasLoader>()); }

  // Width or height 0 takes the document's own (one size given scales the
  // other by the document's aspect ratio). False with why set for text that
  // is no SVG document, a file cut off inside an element (drawn, it would be
  // what came before the cut, as often as not nothing) or a size past the
  // image bounds. Relative image references resolve against location (the
  // file's path).
  bool Load(std::string_view text, int64_t width, int64_t height, std::string& why,
            std::string location = {}) {
    Renderer.SetDocumentLocation(std::move(location));
    float ownWidth = 0, ownHeight = 0;
    std::string cutInside;
    if (!Renderer.Load(text, ownWidth, ownHeight, &cutInside) || Renderer.Root->TagName != "svg") {
      why = "not an SVG document";
      return false;
    }
    if (!cutInside.empty()) {
      why = "the file ends inside the <" + cutInside + "> element";
      return false;
    }
    const float ratio = Renderer.GetAspectRatio();
    if (width > 0 && height <= 0)
      height = ratio > 0 ? SvgPixels(width / double(ratio)) : SvgPixels(ownHeight);
    else if (height > 0 && width <= 0)
      width = SvgPixels(height * double(ratio));
    if (width <= 0 && height <= 0) {
      width = SvgPixels(ownWidth);
      height = SvgPixels(ownHeight);
    }
    Width = std::max<int64_t>(width, 1);
    Height = std::max<int64_t>(height, 1);
    if (!lumora::ImageSizeAllowed(Width, Height)) {
      why = "the picture would be " + std::to_string(Width) + " x " + std::to_string(Height) +
            " pixels: " + ToolImageBounds();
      return false;
    }
    return true;
  }

  // The loaded document on a transparent image of the size Load chose. The
  // image shares the canvas's pixels instead of copying them: the canvas
  // fills its frame before it paints again, which parts the two.
  // A tool paints on a pool thread (see PoolPainting.h); onPool false
  // paints on the calling thread, for measuring what that gains.
  QImage Paint(bool onPool = true) {
    Canvas.SetSize(int32_t(Width), int32_t(Height), 1);
    const auto paint = [this] {
      Canvas.BeginPaint(0);
      Renderer.Draw(0, 0, float(Width), float(Height));
      Canvas.EndPaint();
    };
    if (onPool)
      lumora::PaintInPool(paint);
    else
      paint();
    return Canvas.Image();
  }

  // The images the drawing names that could not be read, once each.
  const std::vector<lumora::TLumoraSvgCanvasRenderer::TImageFailure>& ImageFailures() const {
    return Renderer.ImageFailures();
  }

  // Whether painting may lay out text, which needs the toolkit's fonts and
  // so an application. A drawing of shapes and pictures alone paints without
  // one, and a tool spares the application's set-up. A linked picture is
  // resolved here as painting resolves it (and the answer kept for it).
  bool MayDrawText() {
    return lumora::SvgTreeMayDrawText(Renderer.Root, [this](const std::string& href) {
      // Local files resolve to absolute paths; a data: URI or another URL
      // may still be a drawing, and nothing at all draws nothing.
      const std::string& resolved = Renderer.ResolveImageHref(href);
      if (resolved.empty()) return false;
      return resolved.front() != '/' || lumora::TLumoraQtCanvas::LoadsFileAsSvg(resolved);
    });
  }

  int64_t Width = 0, Height = 0;
  lumora::TLumoraQtCanvas Canvas;
  lumora::TLumoraSvgCanvasRenderer Renderer{&Canvas};
};

}  // namespace tintwell::tools
