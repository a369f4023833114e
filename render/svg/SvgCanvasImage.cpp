#include "render/svg/SvgCanvasImage.h"

#include "render/foundation/Limits.h"
#include "render/svg/SvgCanvasRenderer.h"

namespace lumora {

namespace {

class TLumoraSvgCanvasImage : public TLumoraSvgImage {
 public:
  TLumoraSvgCanvasImage(TLumoraCanvas& canvas, std::shared_ptr<int32_t> depth)
      : Renderer(&canvas), Depth(std::move(depth)) {}

  void Draw(float x, float y, float width, float height) override {
    if (*Depth >= kMaxSvgImageNesting) return;
    struct TLevel {
      int32_t& Depth;
      ~TLevel() { --Depth; }
    };
    const TLevel level{++*Depth};
    Renderer.DrawAsImage(x, y, width, height);
  }

  TLumoraSvgCanvasRenderer Renderer;

 private:
  std::shared_ptr<int32_t> Depth;
};

}  // namespace

std::unique_ptr<TLumoraSvgImage> TLumoraSvgCanvasLoader::Load(TLumoraCanvas& canvas,
                                                              std::string_view text,
                                                              std::string_view location) {
  auto image = std::make_unique<TLumoraSvgCanvasImage>(canvas, DrawDepth);
  TLumoraSvgCanvasRenderer& renderer = image->Renderer;
  renderer.SetDocumentLocation(std::string(location));
  // Loaded for a page (or an SVG document) whose loads charge its budget,
  // the image's own images, decoded when it is drawn, charge it too.
  renderer.ShareImageBudget(canvas.ImageBudget());
  float width = 0, height = 0;
  if (!renderer.Load(text, width, height) || renderer.Root->TagName != "svg") return nullptr;
  // An open side takes the default object size's, 300 x 150, beside one
  // the document fixes.
  const TLumoraSvgRendererBase::TNaturalSize natural = renderer.NaturalSize();
  image->HasWidth = natural.HasWidth;
  image->HasHeight = natural.HasHeight;
  image->Ratio = natural.Ratio;
  image->Width = natural.HasWidth ? natural.Width : natural.HasHeight ? 300 : width;
  image->Height = natural.HasHeight ? natural.Height : natural.HasWidth ? 150 : height;
  return image;
}

}  // namespace lumora
