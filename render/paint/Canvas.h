// The one drawing surface of the rendering library. Everything the engine
// paints and every text measurement goes through a TLumoraCanvas; the Qt
// canvas is the real implementation, tests use a recording one.
//
// Conventions of every operation:
// - Coordinates, sizes and widths are CSS pixels; the canvas maps them to
//   device pixels by Scale and by the transforms pushed with Transform.
// - A colour whose alpha is 0 paints nothing.
// - Font and image handles are opaque 64-bit values made by the canvas, 0 for
//   none; an operation given 0 does nothing or answers zero. The canvas owns
//   whatever stands behind a handle until the handle is released.
// - Text is UTF-8. A null gradient paints nothing.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "render/css/UsedBorders.h"
#include "render/foundation/FontDescription.h"
#include "render/foundation/Streams.h"
#include "render/foundation/Types.h"
#include "render/foundation/WebColor.h"
#include "render/image/ImageBudget.h"
#include "render/image/ImageHandle.h"
#include "render/paint/GradientLayers.h"
#include "render/paint/TextWidthCache.h"

namespace lumora {

class TLumoraAnimatedImage;

using TLumoraFontHandle = uint64_t;
// The platform drawing target a frame starts on; the engine passes 0.
using TLumoraDeviceContext = uint64_t;

// Line caps and joins of path strokes.
enum class TLumoraLineCap : uint8_t { Butt, Round, Square };
enum class TLumoraLineJoin : uint8_t { Miter, Round, Bevel };

// The tiles of DrawImageTiled that meet the clip, as column and row indices
// counted from the anchor.
struct TLumoraTileGrid {
  int64_t FirstColumn = 0, LastColumn = -1;
  int64_t FirstRow = 0, LastRow = -1;
};

// What an image fixes of its own size. A vector image may leave a side
// open (sized by a percentage, or not at all); the side then follows from
// its ratio, or from the area it is drawn into. A side of 0 draws nothing.
struct TLumoraImageExtent {
  float Width = 0, Height = 0;
  bool HasWidth = false, HasHeight = false;
  float Ratio = 0;  // width over height; 0 for none
};

// Device rows of a whole picture, from Top (inked) to Bottom (not), as a
// picture painted in frames counts them: frame rows plus the frame's top.
// Empty when Top is not above Bottom.
struct TLumoraInkRows {
  double Top = std::numeric_limits<double>::infinity();
  double Bottom = -std::numeric_limits<double>::infinity();

  static TLumoraInkRows Everywhere() {
    return {-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
  }
  bool Meets(const TLumoraInkRows& other) const {
    return Top < other.Bottom && other.Top < Bottom && Top < Bottom;
  }
  void Add(const TLumoraInkRows& other) {
    if (other.Top >= other.Bottom) return;
    Top = std::min(Top, other.Top);
    Bottom = std::max(Bottom, other.Bottom);
  }
};

class TLumoraCanvas {
 public:
  TLumoraCanvas() = default;
  TLumoraCanvas(const TLumoraCanvas&) = delete;
  TLumoraCanvas& operator=(const TLumoraCanvas&) = delete;
  virtual ~TLumoraCanvas() = default;

  // Ink spans, for a painter that walks the same picture once per band and
  // passes over what cannot reach the band. BeginInkSpan opens a span and
  // EndInkSpan closes the last one open, answering the picture rows that the
  // drawing between them may have inked (spans nest: an inner span's ink
  // counts in the outer one too). A span that leaves the state later drawing
  // depends on other than it found it reaches every row, as does a drawing
  // the canvas cannot bound. Nothing when the canvas does not measure (the
  // default). A measuring canvas notes a drawing's ink before any early
  // return that depends on the band (a shape or a line of text outside the
  // band's rows or clip), since what a span inks in the first band decides
  // whether it is drawn in the others.
  virtual void BeginInkSpan() {}
  virtual std::optional<TLumoraInkRows> EndInkSpan() { return std::nullopt; }
  // The picture rows the frame shows; nothing when the canvas does not
  // measure ink.
  virtual std::optional<TLumoraInkRows> FrameRows() const { return std::nullopt; }

  // --- Text measurement and frames ---

  // Advance width of the text in the font, uncached; callers use TextWidth.
  virtual float MeasureText(std::string_view text, TLumoraFontHandle font) = 0;
  // The width MeasureText gives, for a text the canvas measures in less
  // time than the width cache finds it; false for other texts. Such widths
  // are not cached.
  virtual bool QuickTextWidth(std::string_view text, TLumoraFontHandle font, float& width);
  // Starts a frame: empties the state stack, covers the size given to
  // SetSize and sets the base transform to a uniform scale by Scale.
  virtual void BeginPaint(TLumoraDeviceContext dc) = 0;
  // Ends the frame; called also when painting failed.
  virtual void EndPaint() = 0;

  // --- State, layers and clips ---

  // Pushes the transform and opens a level for the clips and layers pushed
  // after it. Callers nest at most kMaxCanvasStateDepth levels.
  virtual void SaveState() = 0;
  // Drops every layer (opacity, mask, path clip) and then every rectangle
  // clip opened since the matching SaveState, then restores its transform;
  // nothing when no state is saved. Within one level callers therefore push
  // rectangle clips before layers.
  virtual void RestoreState() = 0;
  // A group composited with the opacity (0..1) at PopOpacity.
  virtual void PushOpacity(float opacity);
  // The same group for drawing the caller keeps inside the area (current
  // coordinates): the canvas may hold no more of the group than the area
  // covers. Popped with PopOpacity.
  virtual void PushOpacityWithin(float opacity, const TLumoraPosition& area);
  virtual void PopOpacity();
  // A group masked by the image stretched over the rectangle. A push that
  // cannot be made (width or height not positive, no decoded pixels) pushes
  // nothing, and then the matching PopMask does nothing: implementations keep
  // a flag per push so that layers stay balanced.
  virtual void PushMask(TLumoraImageHandle image, float x, float y, float width, float height);
  virtual void PopMask();
  // A group composited with the blend mode. False: not supported, nothing
  // begun, and the caller paints normally without calling EndBlendMode.
  virtual bool BeginBlendMode(uint8_t mode);
  virtual void EndBlendMode();
  // Clips to the axis-aligned rectangle until the enclosing RestoreState.
  // The radii are not applied: rounded clips are a path and ClipPath.
  virtual void ClipRect(const TLumoraPosition& rect, const TLumoraBorderRadii& radii) = 0;

  // --- Stroke style of the path strokes ---
  // StrokePath, FillStrokePath and the gradient path strokes read it; the
  // shape strokes (StrokeRect, StrokeEllipse, DrawLine, DrawPolyline) do not.

  virtual void SetLineStyle(TLumoraLineCap cap, TLumoraLineJoin join);
  // Dash and gap lengths in CSS pixels, all of them copied; empty is solid.
  virtual void SetDashPattern(std::span<const float> dashes, float offset);
  virtual void ClearDashPattern();

  // --- Shapes ---

  virtual void FillRect(float x, float y, float width, float height,
                        const TLumoraWebColor& color) = 0;
  // A plain rectangle when every radius is 0.
  virtual void FillRoundRect(float x, float y, float width, float height,
                             const TLumoraBorderRadii& radii, const TLumoraWebColor& color) = 0;
  // Fill the (rounded) rectangle; the gradient's geometry is in the same
  // coordinates.
  virtual void FillLinearGradient(float x, float y, float width, float height,
                                  const TLumoraBorderRadii& radii,
                                  const TLumoraLinearGradientLayer* gradient) = 0;
  virtual void FillRadialGradient(float x, float y, float width, float height,
                                  const TLumoraBorderRadii& radii,
                                  const TLumoraRadialGradientLayer* gradient) = 0;
  virtual void FillConicGradient(float x, float y, float width, float height,
                                 const TLumoraBorderRadii& radii,
                                 const TLumoraConicGradientLayer* gradient) = 0;
  // The four sides of the box with the widths, styles, colours and radii of
  // the borders.
  virtual void DrawBorders(const TLumoraBorders& borders, const TLumoraPosition& box,
                           bool isRoot) = 0;

  // --- Fonts and text ---

  // A font with its metrics in CSS pixels; 0 when none can be made.
  virtual TLumoraFontHandle CreateFont(const TLumoraFontDescription& description,
                                       TLumoraFontMetrics& metrics) = 0;
  // Registers TrueType/OpenType bytes with the system for this process so
  // that CreateFont finds the family; handle 0 and false when it cannot.
  virtual bool LoadFontData(const void* data, uint32_t size, uint64_t& handle);
  virtual void UnloadFontData(uint64_t handle);
  // The text laid out in the box of width by height; the first line's top
  // lies at y and its baseline at y + the font's ascent.
  virtual void DrawText(std::string_view text, TLumoraFontHandle font, const TLumoraWebColor& color,
                        float x, float y, float width, float height) = 0;
  // One line with its left edge at x and its baseline at baselineY.
  virtual void DrawTextAtBaseline(std::string_view text, TLumoraFontHandle font,
                                  const TLumoraFontMetrics& metrics, const TLumoraWebColor& color,
                                  float x, float baselineY);
  // Strokes the glyph outlines of one line placed as by DrawTextAtBaseline;
  // nothing when the stroke width is not positive. The current path stays.
  virtual void StrokeText(std::string_view text, TLumoraFontHandle font,
                          const TLumoraFontMetrics& metrics, const TLumoraWebColor& color,
                          float strokeWidth, float x, float baselineY);
  // Typographic points to CSS pixels.
  virtual float PtToPx(float points) = 0;

  // --- Images ---

  // The budget that decoding an image file or stream charges, or null for
  // none (each image is still held to the image bounds); set for the span of
  // a document's loads by TLumoraImageBudgetScope.
  TLumoraImageBudget* ImageBudget() const { return Budget; }

  // Decodes an image file (raster formats, WebP, SVG); 0 when it cannot.
  virtual TLumoraImageHandle LoadImageFile(const std::string& fileName) = 0;
  // An image from rows of premultiplied BGRA pixels, which are copied.
  virtual TLumoraImageHandle CreateImage(int32_t width, int32_t height, const void* pixels,
                                         int32_t stride) = 0;
  // The same from width * height * 4 bytes that the canvas takes over, so a
  // decoded frame is not held twice; the default copies them through
  // CreateImage and frees them.
  virtual TLumoraImageHandle AdoptImage(int32_t width, int32_t height, std::vector<uint8_t> pixels);
  virtual void FreeImage(TLumoraImageHandle image) = 0;
  // Intrinsic size in CSS pixels; 0 x 0 for no image.
  virtual void GetImageSize(TLumoraImageHandle image, float& width, float& height) = 0;
  // The sides and ratio the image fixes, as TLumoraContainer::GetImageExtent
  // tells them, with Width and Height those GetImageSize gives; the default
  // fixes both sides, as a raster image does.
  virtual void GetImageExtent(TLumoraImageHandle image, TLumoraImageExtent& extent);
  virtual void DrawImage(TLumoraImageHandle image, float x, float y, float width, float height) = 0;
  // Repeats the image in tiles anchored at (x, y), drawing only the tiles
  // that meet the clip rectangle; the caller has set a clip. A grid of more
  // tiles than kMaxImageTiles (tiles far below a pixel) draws nothing.
  virtual void DrawImageTiled(TLumoraImageHandle image, float x, float y, float tileWidth,
                              float tileHeight, float clipX, float clipY, float clipWidth,
                              float clipHeight);
  // Decodes a raster image from the stream's position; 0 when it cannot.
  virtual TLumoraImageHandle LoadImageStream(TLumoraStream* stream);
  // Decodes a WebP file through CreateImage; 0 when it cannot.
  virtual TLumoraImageHandle LoadWebPFile(const std::string& fileName);
  // A vector image from an SVG document; 0 for an empty or unreadable one.
  // location: where the document came from, which its relative image
  // references resolve against; empty for none.
  virtual TLumoraImageHandle LoadSvgImage(std::string_view text, std::string_view location = {});
  // A GIF or APNG decoded into canvas images, or null. The caller owns the
  // result and frees its frames' images through FreeImage before deleting
  // it; a failed load leaves no image behind.
  virtual TLumoraAnimatedImage* LoadAnimatedImage(TLumoraStream* stream);

  // --- Offscreen drawing and transforms ---

  // Redirects drawing into a new transparent bitmap with the identity
  // transform and an empty state stack; false when not supported.
  virtual bool BeginOffscreen(int32_t width, int32_t height);
  // Restores the previous target, transform, state stack and size, and
  // returns the bitmap as an image the caller frees; 0 on failure.
  virtual TLumoraImageHandle EndOffscreen();
  // Lengths of the current transform's axis vectors.
  virtual void GetScale(float& scaleX, float& scaleY);

  // --- More shapes ---

  // The ellipse inscribed in the rectangle.
  virtual void FillEllipse(float x, float y, float width, float height,
                           const TLumoraWebColor& color) = 0;
  virtual void StrokeEllipse(float x, float y, float width, float height,
                             const TLumoraWebColor& color, float lineWidth) = 0;
  virtual void StrokeRect(float x, float y, float width, float height, const TLumoraWebColor& color,
                          float lineWidth) = 0;
  // Dotted and dashed lines are patterned; every other style draws solid.
  virtual void DrawLine(float x1, float y1, float x2, float y2, const TLumoraWebColor& color,
                        float lineWidth, TLumoraTextDecorationStyle style) = 0;
  // An open polyline through consecutive x, y pairs; nothing below 2 points.
  virtual void DrawPolyline(std::span<const float> points, const TLumoraWebColor& color,
                            float lineWidth) = 0;

  // --- The current path ---
  // BeginPath (or a first MoveTo), then figures, then exactly one consuming
  // operation: a fill, a stroke, ClipPath, a gradient path paint or
  // DiscardPath. After it there is no path until the next BeginPath or MoveTo.

  virtual void BeginPath();
  // Ends an open figure and begins a new one, starting a path when needed.
  virtual void MoveTo(float x, float y);
  // Ignored without an open figure, as is CubicTo.
  virtual void LineTo(float x, float y);
  virtual void CubicTo(float x1, float y1, float x2, float y2, float x, float y);
  virtual void ClosePath();
  virtual void FillPath(const TLumoraWebColor& color, bool evenOdd);
  virtual void StrokePath(const TLumoraWebColor& color, float lineWidth);
  // Fills, then strokes; each skipped when its colour has alpha 0.
  virtual void FillStrokePath(const TLumoraWebColor& fillColor, const TLumoraWebColor& strokeColor,
                              float lineWidth, bool evenOdd);
  virtual void DiscardPath();
  // Clips to the path until the enclosing RestoreState.
  virtual void ClipPath(bool evenOdd);
  // With the gradient's unit transform set, its geometry is mapped by it.
  virtual void FillPathLinearGradient(const TLumoraLinearGradientLayer* gradient, bool evenOdd);
  virtual void FillPathRadialGradient(const TLumoraRadialGradientLayer* gradient, bool evenOdd);
  // The unit transform is not applied to strokes.
  virtual void StrokePathLinearGradient(const TLumoraLinearGradientLayer* gradient,
                                        float lineWidth);
  virtual void StrokePathRadialGradient(const TLumoraRadialGradientLayer* gradient,
                                        float lineWidth);

  // --- Transform, target size and scale ---

  // Multiplies the matrix mapping (x, y) to (a*x + c*y + e, b*x + d*y + f)
  // into the current transform so that it applies first (as SVG does).
  virtual void Transform(float a, float b, float c, float d, float e, float f);
  // The target size in device pixels and the control's canvas scale factor.
  virtual void SetSize(int32_t width, int32_t height, float scaleFactor);
  virtual void SetScale(float value);

  // --- Non-virtual ---

  // The width of the text in the font, measured once per (font, text) while
  // the width cache keeps it.
  float TextWidth(std::string_view text, TLumoraFontHandle font);
  // Forgets the font's cached widths, then releases it with FreeFont.
  void DeleteFont(TLumoraFontHandle font);
  void ClearWidthCache();
  const TLumoraTextWidthCache& GetWidthCache() const { return WidthCache; }

  // The tiles that meet the clip; false when there are none, the sizes are
  // not positive and finite, or there are more than kMaxImageTiles.
  static bool ImageTileGrid(float x, float y, float tileWidth, float tileHeight, float clipX,
                            float clipY, float clipWidth, float clipHeight, TLumoraTileGrid& grid);

  // Factor from CSS pixels to device pixels (zoom times the screen's scale).
  float Scale = 1.0f;
  TLumoraLineCap LineCap = TLumoraLineCap::Butt;
  TLumoraLineJoin LineJoin = TLumoraLineJoin::Miter;
  std::vector<float> DashArray;
  float DashOffset = 0;

 protected:
  // Releases a font; callers go through DeleteFont, which also drops the
  // font's cached widths.
  virtual void FreeFont(TLumoraFontHandle font) = 0;

 private:
  friend class TLumoraImageBudgetScope;
  TLumoraTextWidthCache WidthCache;
  TLumoraImageBudget* Budget = nullptr;
};

// Puts a document's image budget on the canvas for the scope's span and
// then the one before back, so nested loads (an SVG image's own images)
// charge the budget of the document they were loaded for.
class TLumoraImageBudgetScope {
 public:
  TLumoraImageBudgetScope(TLumoraCanvas& canvas, TLumoraImageBudget* budget)
      : Canvas(canvas), Previous(canvas.Budget) {
    canvas.Budget = budget;
  }
  ~TLumoraImageBudgetScope() { Canvas.Budget = Previous; }
  TLumoraImageBudgetScope(const TLumoraImageBudgetScope&) = delete;
  TLumoraImageBudgetScope& operator=(const TLumoraImageBudgetScope&) = delete;

 private:
  TLumoraCanvas& Canvas;
  TLumoraImageBudget* const Previous;
};

}  // namespace lumora
