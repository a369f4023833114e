// The canvas on Qt: every frame paints into an image of its own, so it runs
// without a window (tests read its pixels) and a control copies the image to
// the screen at EndPaint. Clips, opacity groups and masks live on a stack of
// our own over QPainter: a group paints into an offscreen image the size of
// the clip's bounding box and is composed onto what lies below when popped.
//
// Coordinates: the base transform maps CSS pixels to image pixels by Scale
// times the device-pixel ratio given to SetSize, so Qt's ratio is applied
// here and nowhere else.
#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>
#include <QTransform>
#include <array>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "render/drawing/PairwiseGlyphs.h"
#include "render/drawing/PathDasher.h"
#include "render/drawing/QtFontCoverage.h"
#include "render/drawing/QtInkRows.h"
#include "render/drawing/QtWordWidths.h"
#include "render/paint/Canvas.h"
#include "render/paint/SvgImage.h"

namespace lumora {

// What stands behind an image handle: decoded pixels, or an SVG document
// drawn anew at every size.
struct TLumoraQtImage {
  QImage Pixels;  // Format_ARGB32_Premultiplied; null for an SVG image
  std::unique_ptr<TLumoraSvgImage> Svg;
  int32_t Width = 0, Height = 0;
  // What an SVG image fixes of its size; a raster image fixes both sides.
  bool HasWidth = true, HasHeight = true;
  float Ratio = 0;
};

// What stands behind a font handle. Qt makes fonts in whole pixels only, so
// text is laid out in a font of a whole pixel size near the one asked for and
// scaled to it.
struct TLumoraQtFont {
  QFont Font;                    // sized in pixels
  qreal Scale = 1;               // the size asked for over the font's pixel size
  TLumoraFontHandle Handle = 0;  // never given to another font
  TLumoraFontMetrics Metrics;
  bool UpperCase = false;  // small capitals: lower case set as capitals at 80 %
  // Made when a word is first measured.
  mutable std::unique_ptr<TLumoraQtWordWidths> WordWidths;
  // Made when a line is first asked whether it reaches a band.
  mutable std::unique_ptr<TLumoraQtInkRows> InkRows;
  // What the canvas knows of every installed font's characters; null lays
  // every text out with Qt's fallback.
  TLumoraQtFontCoverage* Coverage = nullptr;
  // Made when a text first holds a character outside ASCII: the font's own
  // face, and the font without Qt's fallback.
  mutable std::optional<QRawFont> OwnFace;
  mutable std::optional<QFont> Unmerged;
};

// Lays the text out in the font's own pixels, capitalised for small
// capitals, one line per line break; the lines sit on the font's baselines
// from a top at 0.
void LayOutText(QTextLayout& layout, std::string_view text, const TLumoraQtFont& font);
// The width of a text so laid out, in the font's own pixels: its widest
// line's advance, white space at the line's end included. Ink that glyphs
// reach past their advances is not width: it is drawn, never measured.
qreal TextAdvance(std::string_view text, const TLumoraQtFont& font);

// The metrics given to a font of that size whose file has none.
TLumoraFontMetrics EstimatedFontMetrics(float size);

// Whether the text starts like an SVG document: after blanks, processing
// instructions, comments and a document type, "<svg" in any case. A byte
// order mark is not skipped.
bool IsSvgText(std::string_view text);

class TLumoraQtCanvas : public TLumoraCanvas {
 public:
  TLumoraQtCanvas();
  ~TLumoraQtCanvas() override;

  // The colour every frame starts from, transparent unless set: a page drawn
  // on white fills its picture once instead of clearing it first.
  void SetBackground(const TLumoraWebColor& color);

  // The image of the last frame; valid until the next BeginPaint.
  const QImage& Image() const { return Target->Image; }
  // The pixels the canvas holds for an image; null for no image.
  const QImage* ImagePixels(TLumoraImageHandle image) const;

  // --- Frames, state and layers ---
  // dc is 0 or a QPainter* of the widget being painted, onto which EndPaint
  // copies the frame.
  void BeginPaint(TLumoraDeviceContext dc) override;
  void EndPaint() override;
  void SaveState() override;
  void RestoreState() override;
  void PushOpacity(float opacity) override;
  // The layer covers the area's device bounds (and a pixel around them for
  // smoothed edges) within the clip, not the whole clip.
  void PushOpacityWithin(float opacity, const TLumoraPosition& area) override;
  void PopOpacity() override;
  void PushMask(TLumoraImageHandle image, float x, float y, float width, float height) override;
  void PopMask() override;
  void ClipRect(const TLumoraPosition& rect, const TLumoraBorderRadii& radii) override;
  bool BeginOffscreen(int32_t width, int32_t height) override;
  TLumoraImageHandle EndOffscreen() override;
  void GetScale(float& scaleX, float& scaleY) override;
  void Transform(float a, float b, float c, float d, float e, float f) override;
  // Width and height in device pixels; scaleFactor is the device-pixel ratio
  // of the widget (1 without one).
  void SetSize(int32_t width, int32_t height, float scaleFactor) override;
  // The device row of the page the next frames start at (0 by default): a
  // tall picture is painted as a run of short frames, each showing the rows
  // from its top on, so that the whole picture is never held at once. A
  // whole number of device pixels moves every shape by exact amounts, so the
  // frames' rows are the rows one tall frame would have.
  void SetFrameTop(int32_t deviceRow) { FrameTop = deviceRow; }
  // A drawing's ink is bounded by its shape's box where the call knows it
  // (rectangles, fills, borders, strokes, one line of text), grown by a
  // pixel for smoothed edges; any other drawing, and any drawing offscreen,
  // reaches every row. Groups add no ink of their own: a layer starts
  // transparent and is composed over what lies below, so it changes only
  // the pixels drawn into it.
  void BeginInkSpan() override;
  std::optional<TLumoraInkRows> EndInkSpan() override;
  std::optional<TLumoraInkRows> FrameRows() const override;
  // The dashes this frame's strokes may still walk.
  const TLumoraDashBudget& DashesLeft() const { return DashBudget; }
  // Whether the frame so far drew what Qt samples through the inverse of
  // the transform (gradients, images, masks) or a rounded dotted or dashed
  // border: a frame top changes that transform's rounding and where Qt's
  // dashes fall, so such a picture is exact only painted whole.
  bool DrewFrameSensitive() const { return FrameSensitive; }

  // --- Shapes and borders ---
  void FillRect(float x, float y, float width, float height, const TLumoraWebColor& color) override;
  void FillRoundRect(float x, float y, float width, float height, const TLumoraBorderRadii& radii,
                     const TLumoraWebColor& color) override;
  void DrawBorders(const TLumoraBorders& borders, const TLumoraPosition& box, bool isRoot) override;
  void FillEllipse(float x, float y, float width, float height,
                   const TLumoraWebColor& color) override;
  void StrokeEllipse(float x, float y, float width, float height, const TLumoraWebColor& color,
                     float lineWidth) override;
  void StrokeRect(float x, float y, float width, float height, const TLumoraWebColor& color,
                  float lineWidth) override;
  void DrawLine(float x1, float y1, float x2, float y2, const TLumoraWebColor& color,
                float lineWidth, TLumoraTextDecorationStyle style) override;
  void DrawPolyline(std::span<const float> points, const TLumoraWebColor& color,
                    float lineWidth) override;

  // --- The current path ---
  void BeginPath() override;
  void MoveTo(float x, float y) override;
  void LineTo(float x, float y) override;
  void CubicTo(float x1, float y1, float x2, float y2, float x, float y) override;
  void ClosePath() override;
  void FillPath(const TLumoraWebColor& color, bool evenOdd) override;
  void StrokePath(const TLumoraWebColor& color, float lineWidth) override;
  void FillStrokePath(const TLumoraWebColor& fillColor, const TLumoraWebColor& strokeColor,
                      float lineWidth, bool evenOdd) override;
  void DiscardPath() override;
  void ClipPath(bool evenOdd) override;

  // --- Gradients ---
  void FillLinearGradient(float x, float y, float width, float height,
                          const TLumoraBorderRadii& radii,
                          const TLumoraLinearGradientLayer* gradient) override;
  void FillRadialGradient(float x, float y, float width, float height,
                          const TLumoraBorderRadii& radii,
                          const TLumoraRadialGradientLayer* gradient) override;
  void FillConicGradient(float x, float y, float width, float height,
                         const TLumoraBorderRadii& radii,
                         const TLumoraConicGradientLayer* gradient) override;
  void FillPathLinearGradient(const TLumoraLinearGradientLayer* gradient, bool evenOdd) override;
  void FillPathRadialGradient(const TLumoraRadialGradientLayer* gradient, bool evenOdd) override;
  void StrokePathLinearGradient(const TLumoraLinearGradientLayer* gradient,
                                float lineWidth) override;
  void StrokePathRadialGradient(const TLumoraRadialGradientLayer* gradient,
                                float lineWidth) override;

  // --- Fonts and text ---
  // Text is laid out on one line per line break, with the font's line height.
  float MeasureText(std::string_view text, TLumoraFontHandle font) override;
  // Words of ASCII letters, digits and punctuation, from the widths of their
  // pairs.
  bool QuickTextWidth(std::string_view text, TLumoraFontHandle font, float& width) override;
  // Fonts holding word widths at once, each some 20 KB of pairs: a page of
  // many sizes measures the rest word by word.
  static constexpr size_t kMaxFontsWithWordWidths = 64;
  // How often the word widths read a face's layout tables rather than
  // found the reading of another font of the face.
  size_t FaceTableReadings() const { return PairwiseFaces.Readings(); }
  TLumoraFontHandle CreateFont(const TLumoraFontDescription& description,
                               TLumoraFontMetrics& metrics) override;
  // The handle is the application-font id plus one.
  bool LoadFontData(const void* data, uint32_t size, uint64_t& handle) override;
  void UnloadFontData(uint64_t handle) override;
  void DrawText(std::string_view text, TLumoraFontHandle font, const TLumoraWebColor& color,
                float x, float y, float width, float height) override;
  void DrawTextAtBaseline(std::string_view text, TLumoraFontHandle font,
                          const TLumoraFontMetrics& metrics, const TLumoraWebColor& color, float x,
                          float baselineY) override;
  void StrokeText(std::string_view text, TLumoraFontHandle font, const TLumoraFontMetrics& metrics,
                  const TLumoraWebColor& color, float strokeWidth, float x,
                  float baselineY) override;
  float PtToPx(float points) override;
  // Whether the system has the family, or it is a Windows family that stands
  // for an installed generic one.
  bool FontExists(const std::string& family) const;
  // The Qt font behind a handle; a default font for none.
  QFont FontOf(TLumoraFontHandle font) const;

  // --- Images ---
  // PNG, JPEG, BMP and GIF (first frame), WebP, and SVG by the extension.
  TLumoraImageHandle LoadImageFile(const std::string& fileName) override;
  // Whether LoadImageFile reads the file as an SVG drawing, which it tells by
  // the name; any other file is pixels or nothing.
  static bool LoadsFileAsSvg(const std::string& fileName);
  TLumoraImageHandle LoadImageStream(TLumoraStream* stream) override;
  TLumoraImageHandle LoadSvgImage(std::string_view text, std::string_view location = {}) override;
  // Unset, the canvas loads no SVG images.
  void SetSvgLoader(std::unique_ptr<TLumoraSvgLoader> loader) { SvgLoader = std::move(loader); }
  TLumoraImageHandle CreateImage(int32_t width, int32_t height, const void* pixels,
                                 int32_t stride) override;
  // Qt reads the pixels where they are and frees them with the image.
  TLumoraImageHandle AdoptImage(int32_t width, int32_t height,
                                std::vector<uint8_t> pixels) override;
  void FreeImage(TLumoraImageHandle image) override;
  void GetImageSize(TLumoraImageHandle image, float& width, float& height) override;
  void GetImageExtent(TLumoraImageHandle image, TLumoraImageExtent& extent) override;
  void DrawImage(TLumoraImageHandle image, float x, float y, float width, float height) override;
  // A bitmap fills the clip with one brush of the image repeated from the
  // anchor; an SVG image is drawn tile by tile.
  void DrawImageTiled(TLumoraImageHandle image, float x, float y, float tileWidth, float tileHeight,
                      float clipX, float clipY, float clipWidth, float clipHeight) override;

 protected:
  void FreeFont(TLumoraFontHandle font) override;

 private:
  // One clip or group on the stack. Clips hold their outline in image pixels;
  // groups own the image they paint into.
  struct TEntry {
    enum class TKind : uint8_t { Clip, PathClip, Opacity, Mask, Nothing };
    TKind Kind = TKind::Nothing;
    int32_t Level = 0;  // the state depth it was pushed at
    QPainterPath Outline;
    QRectF Bounds;
    bool IsRect = false;
    // Clips: the painter's state was saved before the clip was set, so that
    // popping restores the clip below instead of building it again.
    bool SavedPainter = false;
    // Clips: the painter's clip is this outline alone, not an intersection
    // with clips below that reach inside it.
    bool Exact = false;
    // Groups (Opacity and Mask).
    QImage Layer;
    std::unique_ptr<QPainter> Painter;  // null for an empty group
    QPoint Origin;                      // of Layer in image pixels
    float Opacity = 1;
    QImage MaskAlpha;        // Format_Alpha8, taken from the red channel
    QTransform MaskToImage;  // mask pixels to image pixels
  };

  struct TState {
    QTransform Matrix;
    size_t EntryCount = 0;  // entries that stay when the state is restored
  };

  // Everything one drawing target owns; offscreen drawing stacks these.
  struct TTarget {
    QImage Image;
    std::unique_ptr<QPainter> Painter;
    std::vector<std::unique_ptr<TEntry>> Entries;
    std::vector<TEntry*> Groups;  // the entries that paint into a layer, bottom first
    std::vector<TState> States;   // grows on demand up to kMaxCanvasStateDepth
    int32_t Depth = 0;
    int32_t Overflow = 0;  // saves past kMaxCanvasStateDepth, undone by restores
    QTransform Matrix;
    int32_t Width = 800, Height = 600;
    float Ratio = 1;
  };

  // The painter drawing goes to (the top group's or the target's) with the
  // current transform; null outside a frame, inside an empty group or while
  // the transform is not finite. The drawing's ink reaches every row.
  QPainter* Ready();
  // The same for a drawing that inks only within bounds (current user
  // coordinates), a pen's reach included: null too when they miss the
  // image's rows, since nothing would show, unless `spends` (the drawing
  // spends the frame's dash budget wherever it lies, so it must run).
  QPainter* ReadyWithin(const QRectF& bounds, bool spends = false);
  // The same for a drawing that inks only the image rows from top to bottom.
  QPainter* ReadyWithinRows(qreal top, qreal bottom, bool spends = false);
  // Adds to the open ink span (if any) the image rows from top to bottom.
  void NoteInk(qreal top, qreal bottom);
  // What a span must find unchanged at its end to count as leaving the
  // state as it found it.
  struct TStateMark {
    const void* Target = nullptr;
    QTransform Matrix;
    size_t Entries = 0;
    int32_t Depth = 0, Overflow = 0;
    bool HasPath = false;
    TLumoraLineCap Cap = TLumoraLineCap::Butt;
    TLumoraLineJoin Join = TLumoraLineJoin::Miter;
    std::vector<float> Dashes;
    float DashOffset = 0;
    double DashStepsLeft = 0;
  };
  // Fills mark in place, so that a kept mark's dashes reuse their storage.
  void MarkState(TStateMark& mark) const;
  bool StateIs(const TStateMark& mark) const;
  // The painter of the top group or the target, and where its image lies.
  QPainter* TopPainter(QPoint& origin) const;
  void ApplyTransform();
  // The outline is in image pixels; one reaching far off the image is cut
  // to it first.
  void PushClip(const QPainterPath& outline, bool isRect, TEntry::TKind kind);
  // The last clip set on the painter drawing goes to; null for none.
  const TEntry* TopPainterClip() const;
  // Bounding box of the current clip in image pixels.
  QRect ClipBounds() const;
  // The group's layer covers the clip's bounds, within `limit` when given.
  void PushGroup(std::unique_ptr<TEntry> entry, const QRect* limit = nullptr);
  static std::unique_ptr<TEntry> OpacityEntry(float opacity);
  // Pops the top entry, composing a group onto what lies below it.
  void PopEntry();
  // Pops the top group of the current level with what lies above it.
  void PopGroup();
  void PopTo(size_t count);
  void ComposeGroup(TEntry& group);
  void EndTarget();

  // Snaps to image pixels of the base scale (transforms are not looked at).
  QRectF SnapRect(float x, float y, float width, float height) const;
  void FillShape(const QPainterPath& path, const QBrush& brush);
  void StrokeShape(const QPainterPath& path, const QPen& pen);
  QPen PathPen(const QBrush& brush, float lineWidth) const;
  // Takes the current path for a consuming operation, leaving none.
  bool TakePath(QPainterPath& path, bool evenOdd);
  void FillBrushedPath(const QBrush& brush, bool evenOdd, const TLumoraGradientBase& gradient);
  void StrokeBrushedPath(const QBrush& brush, float lineWidth);
  // The rectangle (snapped) or, with any radius, its rounded outline;
  // nothing with NoBrush.
  void FillBox(float x, float y, float width, float height, const TLumoraBorderRadii& radii,
               const QBrush& brush);

  const TLumoraQtImage* FindImage(TLumoraImageHandle image) const;
  TLumoraImageHandle AddImage(std::unique_ptr<TLumoraQtImage> image);
  // Raster or WebP bytes; 0 when they decode to nothing within the bounds.
  TLumoraImageHandle DecodeImageBytes(const QByteArray& bytes);
  TLumoraImageHandle LoadSvgFile(const std::string& fileName);
  const TLumoraQtFont* FindFont(TLumoraFontHandle font) const;
  // The text laid out in the font by LayOutText; the last one is kept, so
  // a text measured and then painted, or painted and then measured (as SVG
  // text places the next run), is shaped once.
  const QTextLayout& LaidOut(std::string_view text, const TLumoraQtFont& font);
  // The text with the top of its first line at (x, y).
  void PaintText(std::string_view text, const TLumoraQtFont& font, const TLumoraWebColor& color,
                 float x, float y);
  // The image rows a line of text in the font, placed by toImage (text to
  // image pixels), may ink: the glyphs' own reach counts, marks stacked past
  // the line included. Nothing when that is not known cheaply.
  std::optional<QRectF> LineInkRows(std::string_view text, const TLumoraQtFont& font,
                                    const QTransform& toImage) const;
  // Whether those rows miss the clip's, from its top row to its bottom row.
  bool OutsideClipRows(const QRectF& rows) const;
  // A line too long to lay out whole, painted in the painter's current
  // transform; toImage maps text pixels to image pixels, where clips lie.
  void PaintLongLine(QPainter& painter, std::string_view text, const TLumoraQtFont& font,
                     const QTransform& toImage);

  // Held by pointer: painters keep the address of the image they paint on.
  std::unique_ptr<TTarget> Target;
  std::vector<std::unique_ptr<TTarget>> SavedTargets;  // targets behind running offscreen drawings
  TLumoraDeviceContext PaintDC = 0;
  QRgb Background = 0;  // premultiplied
  int32_t FrameTop = 0;
  // The ink spans open, the first OpenInkSpans of InkSpans, each with the
  // ink of what encloses it so far and the state it began in; Ink gathers
  // the innermost one's. Closed spans stay for the next to reuse: a page's
  // first walk opens one for every box it paints.
  struct TInkSpan {
    TLumoraInkRows Outer;
    TStateMark Mark;
  };
  std::vector<TInkSpan> InkSpans;
  size_t OpenInkSpans = 0;
  TLumoraInkRows Ink;
  bool FrameSensitive = false;
  // The dashes left to this frame's strokes, refilled by BeginPaint: the
  // SVG images of a page draw on it too, so they share it.
  TLumoraDashBudget DashBudget;

  QPainterPath Path;
  bool HasPath = false;
  bool FigureOpen = false;
  bool PathValid = true;  // false once a coordinate was not finite

  std::unique_ptr<TLumoraSvgLoader> SvgLoader;
  std::unordered_map<TLumoraImageHandle, std::unique_ptr<TLumoraQtImage>> Images;
  TLumoraImageHandle NextImage = 1;
  // Before the fonts, which point at it.
  TLumoraQtFontCoverage FontCoverage;
  std::unordered_map<TLumoraFontHandle, std::unique_ptr<TLumoraQtFont>> Fonts;
  TLumoraFontHandle NextFont = 1;
  size_t FontsWithWordWidths = 0;
  // What LaidOut gave last, by the font's handle; let go with its font.
  struct TLastLayout {
    TLumoraFontHandle Font = 0;
    std::string Text;
    std::unique_ptr<QTextLayout> Layout;
  };
  TLastLayout LastLayout;
  // The faces whose layout tables the word widths have read.
  TLumoraPairwiseGlyphCache PairwiseFaces;
};

}  // namespace lumora
