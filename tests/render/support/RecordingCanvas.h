// TRecordingCanvas: a canvas that logs every call with its arguments in
// Log.Calls ("FillRect 0 0 10 10 #FF0000FF") so tests assert the exact
// drawing calls. Operations with a base behaviour log themselves and then
// run it, so the log also shows what the base did (DrawTextAtBaseline is
// followed by its DrawText). Fonts use the fake metrics of FakeMetrics.h;
// images exist as sizes only: register files with AddImageFile; streams
// decode the fake raster format of FakeRasterBytes, GIF and APNG through
// the base canvas.
#pragma once

#include <charconv>
#include <cmath>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "render/paint/Canvas.h"
#include "tools/support/CallLog.h"
#include "tools/support/FakeMetrics.h"

namespace lumora::testing {

// Stands in for a drawing surface in tests: drawing and resource calls become text entries in Log,
// and just enough state is kept to answer the calls that return something. Images, fonts and font
// data live in tables keyed by handles from one rising counter; creating or loading adds an entry,
// freeing removes it, and the live counts show what a test has not given back. Nested calls are
// tracked by stacks: saved matrices, masks and offscreen surfaces each need their closing call in
// reverse order. Plain queries such as image size, scale and point conversion are answered without
// a log entry. BeginPaint resets the matrix and the saved states, but not the resources or the
// log.
class TRecordingCanvas : public TLumoraCanvas {
 public:
  // The one record used for registered files, live images and open offscreen surfaces alike, so
  // turning one into another is a plain copy.
  struct TImage {
    float Width = 0, Height = 0;
    float Ratio = 0;  // above 0: a vector image with only this ratio
  };

  // A file LoadImageFile can open.
  void AddImageFile(const std::string& name, float width, float height, float ratio = 0) {
    // Registering a name again replaces its size for later loads; images already loaded keep their
    // own copy of the old one.
    Files[name] = TImage{width, height, ratio};
  }
  // Counts images from files, pixels, streams, SVG text and finished offscreens alike, until
  // FreeImage removes them.
  size_t LiveImageCount() const { return Images.size(); }
  size_t LiveFontCount() const { return FontSizes.size(); }

  // The log shows real measurements only: a width that TextWidth answers from its cache leaves no
  // entry here, which is how the width cache test tells a hit from a miss. A font that was freed
  // or never made measures 0.
  float MeasureText(std::string_view text, TLumoraFontHandle font) override {
    Log.Add({"MeasureText", text, Handle(font)});
    auto found = FontSizes.find(font);
    return found == FontSizes.end() ? 0 : FakeTextWidth(text, found->second);
  }
  // Freeing an unknown handle is logged but changes nothing. Handles are not reused, so a stale
  // one cannot hit a newer font.
  void FreeFont(TLumoraFontHandle font) override {
    Log.Add({"FreeFont", Handle(font)});
    FontSizes.erase(font);
  }
  // Scale comes from the base class. The matrix starts from it, so with Scale 2 it becomes {2, 0,
  // 0, 2}, and states left over from an earlier paint are dropped so that they cannot be restored
  // into this one.
  void BeginPaint(TLumoraDeviceContext dc) override {
    Log.Add({"BeginPaint", std::to_string(dc)});
    States.clear();
    Matrix = {Scale, 0, 0, Scale};
  }
  void EndPaint() override { Log.Add({"EndPaint"}); }
  // Only the matrix is saved. Clips, opacity, line style and dashes are not part of the entry
  // pushed here.
  void SaveState() override {
    Log.Add({"SaveState"});
    States.push_back(Matrix);
  }
  // A restore without a matching save is still logged but leaves the matrix alone, since back() on
  // an empty vector is undefined.
  void RestoreState() override {
    Log.Add({"RestoreState"});
    if (States.empty()) return;
    Matrix = States.back();
    States.pop_back();
  }
  void PushOpacity(float opacity) override { Log.Add({"PushOpacity", LogNumber(opacity)}); }
  void PopOpacity() override { Log.Add({"PopOpacity"}); }
  // A mask that cannot be made is logged as skipped, and so is its pop.
  void PushMask(TLumoraImageHandle image, float x, float y, float w, float h) override {
    // A mask needs a live image and a box with both sides above 0; a freed handle or a zero width
    // counts as not made.
    const bool pushed = Images.count(image) && w > 0 && h > 0;
    // The flag is stored for skipped masks too, so that each PopMask finds the entry of its own
    // PushMask when masks nest.
    MaskPushed.push_back(pushed);
    Log.Add({"PushMask", Handle(image), Box(x, y, w, h)});
    // Extends the entry just added, so it must come after Log.Add, giving for example "PushMask #3
    // 0 0 10 10 skipped".
    if (!pushed) Log.Calls.back() += " skipped";
  }
  void PopMask() override {
    // The flag is read before it is popped. A pop with no push left reads as skipped.
    const bool pushed = !MaskPushed.empty() && MaskPushed.back();
    if (!MaskPushed.empty()) MaskPushed.pop_back();
    Log.Add({pushed ? "PopMask" : "PopMask skipped"});
  }
  bool BeginBlendMode(uint8_t mode) override {
    Log.Add({"BeginBlendMode", std::to_string(mode)});
    // False unless a test sets the flag, so by default callers see a canvas that refuses blend
    // modes.
    return BlendModesSupported;
  }
  void EndBlendMode() override { Log.Add({"EndBlendMode"}); }
  // The clip is logged and not kept, so later drawing calls are recorded in full even when they
  // lie outside it.
  void ClipRect(const TLumoraPosition& rect, const TLumoraBorderRadii& radii) override {
    Log.Add({"ClipRect", LogRect(rect), LogRadii(radii)});
  }
  void SetLineStyle(TLumoraLineCap cap, TLumoraLineJoin join) override {
    Log.Add(
        {"SetLineStyle", std::to_string(KeywordIndex(cap)), std::to_string(KeywordIndex(join))});
    TLumoraCanvas::SetLineStyle(cap, join);
  }
  void SetDashPattern(std::span<const float> dashes, float offset) override {
    std::string list;
    // Joins the dashes with commas and no spaces, so 4 and 2 become the single word "4,2"; an
    // empty span gives an empty word.
    for (float dash : dashes) list += (list.empty() ? "" : ",") + LogNumber(dash);
    Log.Add({"SetDashPattern", list, LogNumber(offset)});
    TLumoraCanvas::SetDashPattern(dashes, offset);
  }
  void ClearDashPattern() override {
    Log.Add({"ClearDashPattern"});
    TLumoraCanvas::ClearDashPattern();
  }
  void FillRect(float x, float y, float w, float h, const TLumoraWebColor& color) override {
    Log.Add({"FillRect", Box(x, y, w, h), LogColor(color)});
  }
  void FillRoundRect(float x, float y, float w, float h, const TLumoraBorderRadii& radii,
                     const TLumoraWebColor& color) override {
    Log.Add({"FillRoundRect", Box(x, y, w, h), LogRadii(radii), LogColor(color)});
  }
  void FillLinearGradient(float x, float y, float w, float h, const TLumoraBorderRadii& radii,
                          const TLumoraLinearGradientLayer* gradient) override {
    Log.Add({"FillLinearGradient", Box(x, y, w, h), LogRadii(radii), LogGradient(gradient)});
  }
  void FillRadialGradient(float x, float y, float w, float h, const TLumoraBorderRadii& radii,
                          const TLumoraRadialGradientLayer* gradient) override {
    Log.Add({"FillRadialGradient", Box(x, y, w, h), LogRadii(radii), LogGradient(gradient)});
  }
  void FillConicGradient(float x, float y, float w, float h, const TLumoraBorderRadii& radii,
                         const TLumoraConicGradientLayer* gradient) override {
    Log.Add({"FillConicGradient", Box(x, y, w, h), LogRadii(radii), LogGradient(gradient)});
  }
  void DrawBorders(const TLumoraBorders& borders, const TLumoraPosition& box,
                   bool isRoot) override {
    Log.Add({"DrawBorders", LogBorders(borders), LogRect(box)});
    // Added to the entry after it is logged, so boxes that are not the root keep the shorter text.
    if (isRoot) Log.Calls.back() += " root";
  }
  // Handles count up from 1; a size that is not positive makes no font.
  TLumoraFontHandle CreateFont(const TLumoraFontDescription& description,
                               TLumoraFontMetrics& metrics) override {
    Log.Add({"CreateFont", description.Family, LogNumber(description.Size)});
    // Reset first, so that a refused size leaves the caller with default metrics rather than those
    // of an earlier font.
    metrics = TLumoraFontMetrics();
    // Written as a negated comparison so that NaN is refused as well: NaN > 0 is false.
    if (!(description.Size > 0)) return 0;
    metrics = FakeFontMetrics(description.Size);
    // The size is all that MeasureText needs later to work out a width for this handle.
    FontSizes[++LastHandle] = description.Size;
    return LastHandle;
  }
  void DrawText(std::string_view text, TLumoraFontHandle font, const TLumoraWebColor& color,
                float x, float y, float w, float h) override {
    Log.Add({"DrawText", text, Handle(font), LogColor(color), Box(x, y, w, h)});
  }
  void DrawTextAtBaseline(std::string_view text, TLumoraFontHandle font,
                          const TLumoraFontMetrics& metrics, const TLumoraWebColor& color, float x,
                          float baselineY) override {
    Log.Add({"DrawTextAtBaseline", text, Handle(font), LogColor(color), LogNumber(x),
             LogNumber(baselineY)});
    TLumoraCanvas::DrawTextAtBaseline(text, font, metrics, color, x, baselineY);
  }
  void StrokeText(std::string_view text, TLumoraFontHandle font, const TLumoraFontMetrics&,
                  const TLumoraWebColor& color, float strokeWidth, float x,
                  float baselineY) override {
    Log.Add({"StrokeText", text, Handle(font), LogColor(color), LogNumber(strokeWidth),
             LogNumber(x), LogNumber(baselineY)});
  }
  // 96 px and 72 pt both make one inch, so 12 pt gives 12 * 96 / 72 = 16 px.
  float PtToPx(float points) override { return points * 96 / 72; }
  TLumoraImageHandle LoadImageFile(const std::string& fileName) override {
    Log.Add({"LoadImageFile", fileName});
    // The name must match the registered one exactly. Each load makes a new image, so loading one
    // file twice gives two handles to free.
    auto found = Files.find(fileName);
    return found == Files.end() ? 0 : NewImage(found->second);
  }
  // Pixels are not kept; the size is.
  TLumoraImageHandle CreateImage(int32_t width, int32_t height, const void* pixels,
                                 int32_t stride) override {
    Log.Add({"CreateImage", std::to_string(width), std::to_string(height), std::to_string(stride)});
    // Missing pixels or an empty size fail with handle 0, but the attempt has already been logged.
    if (!pixels || width <= 0 || height <= 0) return 0;
    return NewImage(TImage{float(width), float(height)});
  }
  // Streams hold the fake raster format of FakeRasterBytes; anything else
  // is no image.
  TLumoraImageHandle LoadImageStream(TLumoraStream* stream) override {
    Log.Add({"LoadImageStream"});
    // At most 63 bytes are read, in one call. The longest text FakeRasterBytes can make from two
    // 32-bit ints is 27 characters, so it fits.
    char bytes[64] = {};
    const size_t got = stream ? stream->Read(bytes, sizeof bytes - 1) : 0;
    int width = 0, height = 0;
    // The length is tested first, so a null or short stream is refused before its prefix is
    // compared.
    if (got < 4 || std::string_view(bytes, 4) != "IMG ") return 0;
    const char* end = bytes + got;
    auto parsed = std::from_chars(bytes + 4, end, width);
    // For "IMG 30x20" the first parse gives 30 and stops at the 'x'. Reaching the end instead
    // means there is no height, and this must be tested before the character is read.
    if (parsed.ec != std::errc() || parsed.ptr == end || *parsed.ptr != 'x') return 0;
    // Continues just after the 'x' and reads 20. Whatever follows the height is ignored.
    parsed = std::from_chars(parsed.ptr + 1, end, height);
    // from_chars accepts a minus sign, so "IMG -3x4" parses and is turned away only by the sign
    // test here.
    if (parsed.ec != std::errc() || width <= 0 || height <= 0) return 0;
    return NewImage(TImage{float(width), float(height)});
  }
  // A document holding "</svg>" is a 30 x 20 vector image; others fail.
  TLumoraImageHandle LoadSvgImage(std::string_view text, std::string_view location = {}) override {
    // An empty location is left out of the entry, so tests that pass none expect just
    // "LoadSvgImage".
    if (location.empty())
      Log.Add({"LoadSvgImage"});
    else
      Log.Add({"LoadSvgImage", location});
    return text.find("</svg>") == std::string_view::npos ? 0 : NewImage(TImage{30, 20});
  }
  // Data that starts like a TrueType or OpenType file registers.
  bool LoadFontData(const void* data, uint32_t size, uint64_t& handle) override {
    Log.Add({"LoadFontData", std::to_string(size)});
    handle = 0;
    // The view is cut to the data's own size, so data shorter than 4 bytes is not read past its
    // end and simply fails to match.
    const std::string_view head(static_cast<const char*>(data), size < 4 ? size : 4);
    // The explicit length 4 is needed because the tag begins with a zero byte; built from the
    // literal alone, the view would be empty. The files made by TrueTypeBytes start with these
    // four bytes.
    if (head != std::string_view("\0\1\0\0", 4) && head != "OTTO") return false;
    // Drawn from the same counter as fonts and images, so a number in the log points to one
    // resource whatever its kind.
    handle = ++LastHandle;
    FontData.insert(handle);
    return true;
  }
  void UnloadFontData(uint64_t handle) override {
    Log.Add({"UnloadFontData", Handle(handle)});
    FontData.erase(handle);
  }
  size_t LiveFontDataCount() const { return FontData.size(); }
  static std::string FakeRasterBytes(int width, int height) {
    return "IMG " + std::to_string(width) + "x" + std::to_string(height);
  }
  void FreeImage(TLumoraImageHandle image) override {
    Log.Add({"FreeImage", Handle(image)});
    Images.erase(image);
  }
  // An unknown or freed image reports 0 x 0.
  void GetImageSize(TLumoraImageHandle image, float& width, float& height) override {
    auto found = Images.find(image);
    width = found == Images.end() ? 0 : found->second.Width;
    height = found == Images.end() ? 0 : found->second.Height;
  }
  // A ratio alone is a vector image that fixes no side.
  void GetImageExtent(TLumoraImageHandle image, TLumoraImageExtent& extent) override {
    auto found = Images.find(image);
    // Images without a ratio, and unknown handles, take the base answer.
    if (found == Images.end() || !(found->second.Ratio > 0))
      return TLumoraCanvas::GetImageExtent(image, extent);
    extent = TLumoraImageExtent();
    extent.Width = found->second.Width;
    extent.Height = found->second.Height;
    extent.Ratio = found->second.Ratio;
  }
  void DrawImage(TLumoraImageHandle image, float x, float y, float w, float h) override {
    Log.Add({"DrawImage", Handle(image), Box(x, y, w, h)});
  }
  void DrawImageTiled(TLumoraImageHandle image, float x, float y, float tileW, float tileH,
                      float clipX, float clipY, float clipW, float clipH) override {
    Log.Add({"DrawImageTiled", Handle(image), LogNumber(x), LogNumber(y), LogNumber(tileW),
             LogNumber(tileH), LogNumber(clipX), LogNumber(clipY), LogNumber(clipW),
             LogNumber(clipH)});
    TLumoraCanvas::DrawImageTiled(image, x, y, tileW, tileH, clipX, clipY, clipW, clipH);
  }
  bool BeginOffscreen(int32_t width, int32_t height) override {
    Log.Add({"BeginOffscreen", std::to_string(width), std::to_string(height)});
    // A refused size pushes nothing, so a caller that gets false must not call EndOffscreen, or it
    // would close an outer surface.
    if (width <= 0 || height <= 0) return false;
    Offscreens.push_back(TImage{float(width), float(height)});
    return true;
  }
  TLumoraImageHandle EndOffscreen() override {
    Log.Add({"EndOffscreen"});
    if (Offscreens.empty()) return 0;
    // Copied before the pop destroys it. After BeginOffscreen(20, 10) the result is a new 20 x 10
    // image, which the caller frees like others; nested surfaces close innermost first.
    const TImage image = Offscreens.back();
    Offscreens.pop_back();
    return NewImage(image);
  }
  void GetScale(float& scaleX, float& scaleY) override {
    scaleX = std::hypot(Matrix.A, Matrix.C);
    scaleY = std::hypot(Matrix.B, Matrix.D);
  }
  void FillEllipse(float x, float y, float w, float h, const TLumoraWebColor& color) override {
    Log.Add({"FillEllipse", Box(x, y, w, h), LogColor(color)});
  }
  void StrokeEllipse(float x, float y, float w, float h, const TLumoraWebColor& color,
                     float lineWidth) override {
    Log.Add({"StrokeEllipse", Box(x, y, w, h), LogColor(color), LogNumber(lineWidth)});
  }
  void StrokeRect(float x, float y, float w, float h, const TLumoraWebColor& color,
                  float lineWidth) override {
    Log.Add({"StrokeRect", Box(x, y, w, h), LogColor(color), LogNumber(lineWidth)});
  }
  void DrawLine(float x1, float y1, float x2, float y2, const TLumoraWebColor& color,
                float lineWidth, TLumoraTextDecorationStyle style) override {
    Log.Add({"DrawLine", LogNumber(x1), LogNumber(y1), LogNumber(x2), LogNumber(y2),
             LogColor(color), LogNumber(lineWidth), std::to_string(KeywordIndex(style))});
  }
  void DrawPolyline(std::span<const float> points, const TLumoraWebColor& color,
                    float lineWidth) override {
    std::string list;
    // Coordinates go into one flat comma list in the order given, so two points (0, 0) and (10, 5)
    // read "0,0,10,5".
    for (float value : points) list += (list.empty() ? "" : ",") + LogNumber(value);
    Log.Add({"DrawPolyline", list, LogColor(color), LogNumber(lineWidth)});
  }
  // Path calls are recorded one by one and no outline is built, so tests check the sequence of
  // calls and not a shape.
  void BeginPath() override { Log.Add({"BeginPath"}); }
  void MoveTo(float x, float y) override { Log.Add({"MoveTo", LogNumber(x), LogNumber(y)}); }
  void LineTo(float x, float y) override { Log.Add({"LineTo", LogNumber(x), LogNumber(y)}); }
  void CubicTo(float x1, float y1, float x2, float y2, float x, float y) override {
    Log.Add({"CubicTo", LogNumber(x1), LogNumber(y1), LogNumber(x2), LogNumber(y2), LogNumber(x),
             LogNumber(y)});
  }
  void ClosePath() override { Log.Add({"ClosePath"}); }
  void FillPath(const TLumoraWebColor& color, bool evenOdd) override {
    Log.Add({"FillPath", LogColor(color), evenOdd ? "evenodd" : "nonzero"});
  }
  void StrokePath(const TLumoraWebColor& color, float lineWidth) override {
    Log.Add({"StrokePath", LogColor(color), LogNumber(lineWidth)});
  }
  void FillStrokePath(const TLumoraWebColor& fill, const TLumoraWebColor& stroke, float lineWidth,
                      bool evenOdd) override {
    Log.Add({"FillStrokePath", LogColor(fill), LogColor(stroke), LogNumber(lineWidth),
             evenOdd ? "evenodd" : "nonzero"});
  }
  void DiscardPath() override {
    Log.Add({"DiscardPath"});
    TLumoraCanvas::DiscardPath();
  }
  void ClipPath(bool evenOdd) override { Log.Add({"ClipPath", evenOdd ? "evenodd" : "nonzero"}); }
  void FillPathLinearGradient(const TLumoraLinearGradientLayer* gradient, bool evenOdd) override {
    Log.Add({"FillPathLinearGradient", LogGradient(gradient), evenOdd ? "evenodd" : "nonzero"});
    TLumoraCanvas::FillPathLinearGradient(gradient, evenOdd);
  }
  void FillPathRadialGradient(const TLumoraRadialGradientLayer* gradient, bool evenOdd) override {
    Log.Add({"FillPathRadialGradient", LogGradient(gradient), evenOdd ? "evenodd" : "nonzero"});
    TLumoraCanvas::FillPathRadialGradient(gradient, evenOdd);
  }
  void StrokePathLinearGradient(const TLumoraLinearGradientLayer* gradient,
                                float lineWidth) override {
    Log.Add({"StrokePathLinearGradient", LogGradient(gradient), LogNumber(lineWidth)});
    TLumoraCanvas::StrokePathLinearGradient(gradient, lineWidth);
  }
  void StrokePathRadialGradient(const TLumoraRadialGradientLayer* gradient,
                                float lineWidth) override {
    Log.Add({"StrokePathRadialGradient", LogGradient(gradient), LogNumber(lineWidth)});
    TLumoraCanvas::StrokePathRadialGradient(gradient, lineWidth);
  }
  void Transform(float a, float b, float c, float d, float e, float f) override {
    Log.Add({"Transform", LogNumber(a), LogNumber(b), LogNumber(c), LogNumber(d), LogNumber(e),
             LogNumber(f)});
    // The new matrix applies first: M := N * M in column-vector terms.
    const TMatrix m = Matrix;
    // A point passes through the new matrix and then the old one. With A = 2 and D = 1 before, a
    // quarter turn (0, 1, -1, 0) gives A = 0, B = 1, C = -2, D = 0. The offsets e and f appear in
    // the log only, as the matrix holds no translation.
    Matrix = {a * m.A + b * m.C, a * m.B + b * m.D, c * m.A + d * m.C, c * m.B + d * m.D};
  }
  // Only logged: neither the size nor the factor alters the matrix.
  void SetSize(int32_t width, int32_t height, float scaleFactor) override {
    Log.Add({"SetSize", std::to_string(width), std::to_string(height), LogNumber(scaleFactor)});
  }
  void SetScale(float value) override {
    Log.Add({"SetScale", LogNumber(value)});
    // The current matrix stays as it is; Scale enters it at the next BeginPaint.
    TLumoraCanvas::SetScale(value);
  }

  // Public so that tests can compare the calls and clear them between steps, keeping the set-up
  // out of what they assert.
  TCallLog Log;
  bool BlendModesSupported = false;

 private:
  // The linear part of the current transform: x' = A x + C y, y' = B x + D y.
  struct TMatrix {
    // Starts as the identity, so transforms made before the first BeginPaint build on no scaling.
    float A = 1, B = 0, C = 0, D = 1;
  };

  // "x y w h" as one word.
  static std::string Box(float x, float y, float w, float h) {
    return LogNumber(x) + " " + LogNumber(y) + " " + LogNumber(w) + " " + LogNumber(h);
  }
  static std::string Handle(uint64_t handle) { return "#" + std::to_string(handle); }
  // The counter goes up before use, so the first handle is 1 and 0 stays free to mean failure.
  TLumoraImageHandle NewImage(const TImage& image) {
    Images[++LastHandle] = image;
    return LastHandle;
  }

  uint64_t LastHandle = 0;  // fonts and images share one counter
  // Size by font handle, present from CreateFont until FreeFont.
  std::map<TLumoraFontHandle, float> FontSizes;
  std::map<TLumoraImageHandle, TImage> Images;
  std::set<uint64_t> FontData;
  // Sizes by file name. Loading copies from here and removes nothing.
  std::map<std::string, TImage> Files;
  std::vector<TImage> Offscreens;
  // One flag per open PushMask, true when the mask was made.
  std::vector<bool> MaskPushed;
  std::vector<TMatrix> States;
  TMatrix Matrix;
};

}  // namespace lumora::testing
