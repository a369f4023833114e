// The SVG renderer on the abstract canvas: every render hook becomes canvas
// operations. Owners create it on their canvas, Load a document (and set the
// current colour when they have one) and Draw it into rectangles.
//
// The path being built is recorded as well as sent to the canvas, with its
// bounding box in user space: a shape whose fill and stroke take different
// paint kinds replays the record for the second paint, and gradient and
// pattern paints size themselves by the box.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "render/paint/Canvas.h"
#include "render/svg/SvgCanvasPaints.h"
#include "render/svg/SvgRendererBase.h"

namespace lumora {

class TLumoraSvgCanvasRenderer : public TLumoraSvgRendererBase {
 public:
  enum class TPathOp : uint8_t { MoveTo, LineTo, CurveTo, ClosePath };
  // Coordinates an entry does not use are 0.
  struct TPathEntry {
    TPathOp Op = TPathOp::MoveTo;
    float X1 = 0, Y1 = 0;  // a move's or line's point, or the first control point
    float X2 = 0, Y2 = 0;
    float X3 = 0, Y3 = 0;  // a curve's end point
  };

  // The canvas is not owned and must outlive the renderer; null draws
  // nothing.
  explicit TLumoraSvgCanvasRenderer(TLumoraCanvas* canvas);
  ~TLumoraSvgCanvasRenderer() override;

  // Fits the viewBox into the rectangle, scaled uniformly and centred, and
  // draws the document.
  void Draw(float x, float y, float width, float height);
  // The same for the document as an image: without a viewBox, a side the
  // document leaves open takes the rectangle's, at the scale the side it
  // fixes sets (at none when it fixes neither).
  void DrawAsImage(float x, float y, float width, float height);

  // --- Render hooks ---
  void MoveTo(float x, float y) override;
  void LineTo(float x, float y) override;
  void CubicTo(float x1, float y1, float x2, float y2, float x, float y) override;
  void ClosePath() override;
  void SaveState() override;
  void RestoreState() override;
  void ConcatTransform(const TLumoraSvgMatrix& m) override;
  void PaintPath(const TLumoraSvgState& state) override;
  void BeginLayer(float opacity) override;
  void EndLayer() override;
  // A layer no larger than the extent, or none for one paint: its colour
  // then takes the opacity.
  bool BeginShapeLayer(const TLumoraSvgState& state, const TLumoraSvgShapeExtent& extent) override;
  void ClipToPath(bool evenOdd = false) override;
  void BeginMask(const std::string& href, float x, float y, float w, float h) override;
  void EndMask() override;
  void DrawTextRun(const std::string& text, float x, float y,
                   const TLumoraSvgState& state) override;
  float MeasureText(const std::string& text, const TLumoraSvgState& state) override;
  void DrawImage(const std::string& href, float x, float y, float w, float h) override;
  bool ImageSize(const std::string& href, float& w, float& h) override;
  void ClearImageCache() override;
  void Clear() override;

  // --- Read by tests and by the paints ---
  const std::vector<TPathEntry>& RecordedPath() const { return Path; }
  bool HasBounds = false;
  float MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
  size_t CachedImageCount() const { return ImageCache.size(); }

  // An image reference that gave no image, once each since the last Clear,
  // for an owner to tell in its own words.
  struct TImageFailure {
    std::string Href, Reason;
  };
  const std::vector<TImageFailure>& ImageFailures() const { return Failures; }

  // The budget of decoded image pixels the document's images charge: its
  // own, renewed with each document, unless it is drawn inside another
  // document (an SVG image on a page), whose budget it then shares. The
  // budget given must outlive the images this renderer loads.
  void ShareImageBudget(TLumoraImageBudget* budget) {
    ImageBudget = budget ? budget : &OwnImageBudget;
  }

 private:
  // Restores the canvas state on every way out of a scope.
  struct TCanvasStateGuard {
    TLumoraCanvas& Canvas;
    ~TCanvasStateGuard() { Canvas.RestoreState(); }
  };

  void ResetBounds();
  void GrowBounds(float x, float y);
  void EndPathRecord();
  // Sends the recorded path to the canvas again without recording it.
  void ReplayPath();
  void FillAfterReplay(const TLumoraSvgState& state);
  void StrokeAfterReplay(const TLumoraSvgState& state);
  void GradientStrokeAfterReplay(const TLumoraSvgState& state);
  // A canvas image for the resolved reference (ResolveImageHref), decoded
  // once per document; 0 when it cannot be loaded, which is noted once and
  // not tried again, or is empty.
  TLumoraImageHandle GetImage(const std::string& href);
  TLumoraImageHandle DecodeDataImage(const std::string& href);

  // Gradient and pattern paints (SvgCanvasPaints.cpp). Each ends the
  // canvas's current path.
  // The gradient the id names when it can paint the recorded box, with its
  // transform (applied is null without one); null otherwise.
  const TLumoraSvgGradient* UsableGradient(const std::string& id, TLumoraSvgMatrix& transform,
                                           const TLumoraSvgMatrix*& applied);
  void FillWithGradient(const TLumoraSvgState& state, bool evenOdd);
  void StrokeWithGradient(const TLumoraSvgState& state);
  void FillWithPattern(const TLumoraSvgState& state, bool evenOdd);
  void DrawPatternContent(const TLumoraSvgPatternInfo& info, float tx, float ty, float tw, float th,
                          float bw, float bh, const TLumoraSvgTileRange& tiles);
  void DrawPatternImage(const TLumoraSvgPatternInfo& info, TLumoraImageHandle image, float tx,
                        float ty, float tw, float th, float bx, float by, float bw, float bh,
                        const TLumoraSvgTileRange& tiles);
  void ApplyPatternContentTransform(const TLumoraSvgPatternInfo& info, float tw, float th, float bw,
                                    float bh);
  void RenderPatternContent(const TDOMElement* pattern);

  // Text (SvgCanvasText.cpp).
  // A canvas font made for texts of one description, kept for the next.
  struct TSvgFont {
    std::string Family;
    float Size = 0;
    int32_t Weight = 0;
    bool Italic = false;
    TLumoraFontHandle Handle = 0;
    TLumoraFontMetrics Metrics;
  };
  // Makes Font match the state's family, size, weight and style.
  void EnsureFont(const TLumoraSvgState& state);
  void DeleteFonts();
  // The first stop's colour of the gradient, or transparent.
  TLumoraWebColor TextFillFromGradient(const std::string& url);

  TLumoraCanvas* Canvas = nullptr;

  // The fonts made so far, oldest first, at most kMaxSvgFonts; Font is the
  // one the last text used (0 for none), FontMetrics its metrics.
  std::vector<TSvgFont> Fonts;
  TLumoraFontHandle Font = 0;
  TLumoraFontMetrics FontMetrics;

  // Keyed by the whole reference text: two data: URIs share an image only
  // when they are the same text.
  std::unordered_map<std::string, TLumoraImageHandle> ImageCache;
  std::vector<TImageFailure> Failures;
  TLumoraImageBudget OwnImageBudget;
  TLumoraImageBudget* ImageBudget = &OwnImageBudget;
  // One flag per open mask: whether its BeginMask pushed one.
  std::vector<bool> MaskPushed;
  int32_t PatternDepth = 0;
  std::vector<TPathEntry> Path;
  // The opacity of the shape being drawn, folded into its one paint by the
  // next PaintPath; 1 for none.
  float FoldedOpacity = 1;
};

}  // namespace lumora
