/*
 * Carries out the container operations of layout and painting on one canvas. Fonts, text, lines
 * and borders are largely handed straight on, while backgrounds, clips and letter case are worked
 * out here. A background layer is painted under a saved canvas state: clip to its clip box, find
 * the area its repetition covers, then draw one tile or a grid of them. Images are asked for by
 * URL through LoadImageCore, which answers from the caches when it can. SetClip and BeginOpacity
 * leave state on the canvas until DelClip and EndOpacity take it back, so these calls must come in
 * nested pairs.
 */
#include "render/paint/NativeContainer.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <string>

#include "render/css/ComputeStyle.h"
#include "render/foundation/StrUtils.h"
#include "render/foundation/Utf8.h"
#include "render/paint/GradientTiles.h"

namespace lumora {

namespace {

// Restores the canvas state however the drawing between ends.
class TStateGuard {
 public:
  explicit TStateGuard(TLumoraCanvas& canvas) : FCanvas(canvas) { FCanvas.SaveState(); }
  ~TStateGuard() { FCanvas.RestoreState(); }
  // A copy would restore twice for one save and so undo a state that belongs to the caller.
  TStateGuard(const TStateGuard&) = delete;
  TStateGuard& operator=(const TStateGuard&) = delete;

 private:
  TLumoraCanvas& FCanvas;
};

// Cubic control-point factor of a quarter circle.
constexpr float kQuarterArc = 0.5522848f;

// Clips to the box with its rounded corners.
void ClipRoundedBox(TLumoraCanvas& canvas, const TLumoraPosition& box,
                    const TLumoraBorderRadii& r) {
  // The clip stays on the canvas until the state is restored, so callers save the state first.
  // Radii are used as given: two radii on one side must fit its length together, or the path runs
  // back over itself.
  const float x = box.X, y = box.Y, w = box.Width, h = box.Height;
  // Distance of a control point from the box corner, as a share of the radius: 1 - 0.5522848 is
  // about 0.448, so a radius of 10 puts it 4.48 from the corner and 5.52 from the arc's end.
  const float k = 1 - kQuarterArc;
  canvas.BeginPath();
  canvas.MoveTo(x + r.TopLeftX, y);
  canvas.LineTo(x + w - r.TopRightX, y);
  // With either radius 0 the curve flattens onto the box's edge, so a square corner needs no case
  // of its own.
  canvas.CubicTo(x + w - k * r.TopRightX, y, x + w, y + k * r.TopRightY, x + w, y + r.TopRightY);
  canvas.LineTo(x + w, y + h - r.BottomRightY);
  canvas.CubicTo(x + w, y + h - k * r.BottomRightY, x + w - k * r.BottomRightX, y + h,
                 x + w - r.BottomRightX, y + h);
  canvas.LineTo(x + r.BottomLeftX, y + h);
  canvas.CubicTo(x + k * r.BottomLeftX, y + h, x, y + h - k * r.BottomLeftY, x,
                 y + h - r.BottomLeftY);
  canvas.LineTo(x, y + r.TopLeftY);
  canvas.CubicTo(x, y + k * r.TopLeftY, x + k * r.TopLeftX, y, x + r.TopLeftX, y);
  canvas.ClosePath();
  canvas.ClipPath(false);
}

// One positive radius out of the eight is enough. Callers use the answer to skip the path clip for
// plain rectangles.
bool HasRoundCorner(const TLumoraBorderRadii& r) {
  for (float radius : {r.TopLeftX, r.TopLeftY, r.TopRightX, r.TopRightY, r.BottomRightX,
                       r.BottomRightY, r.BottomLeftX, r.BottomLeftY})
    if (radius > 0) return true;
  return false;
}

// The canvas's gradient fills differ only in the layer type they take, so one template can serve
// them all through this member pointer.
template <class TLayer>
using TGradientFill = void (TLumoraCanvas::*)(float, float, float, float, const TLumoraBorderRadii&,
                                              const TLayer*);

// The area a repeated layer's tiles cover: the clip box along each axis the
// layer repeats on, the origin box along the other; false for no-repeat.
bool RepeatArea(const TLumoraBackgroundLayer& layer, TLumoraPosition& area) {
  // For example, with a clip box 0 to 200 wide and an origin box from 10 to 60, repeat-x yields 0
  // to 200 across, while the vertical extent stays that of the origin box. The area is set even
  // when the result is false; it is then the origin box.
  const bool repeatX = layer.Repeat == bgRepeat || layer.Repeat == bgRepeatX;
  const bool repeatY = layer.Repeat == bgRepeat || layer.Repeat == bgRepeatY;
  const TLumoraPosition& origin = layer.OriginBox;
  area = layer.ClipBox;
  if (!repeatX) {
    area.X = origin.X;
    area.Width = origin.Width;
  }
  if (!repeatY) {
    area.Y = origin.Y;
    area.Height = origin.Height;
  }
  return repeatX || repeatY;
}

// Shared edges count as inside, so a box contains itself.
bool Contains(const TLumoraPosition& outer, const TLumoraPosition& inner) {
  return outer.X <= inner.X && outer.Y <= inner.Y && inner.Right() <= outer.Right() &&
         inner.Bottom() <= outer.Bottom();
}

// A gradient layer fills its origin box, the first tile, and repeats it as
// an image layer does.
template <class TLayer>
void DrawGradientLayer(TLumoraCanvas& canvas, const TLumoraBackgroundLayer& layer,
                       const TLayer* gradient, TGradientFill<TLayer> fill) {
  // The guard also covers the early return below, whose fill runs before the state is restored.
  TStateGuard state(canvas);
  canvas.ClipRect(layer.ClipBox, layer.BorderRadius);
  const TLumoraPosition& box = layer.OriginBox;
  TLumoraPosition area;
  // When the first tile already covers the whole area, a single fill does, and it rounds the
  // corners itself from the layer's radii.
  if (!RepeatArea(layer, area) || Contains(box, area))
    return (canvas.*fill)(box.X, box.Y, box.Width, box.Height, layer.BorderRadius, gradient);
  // The rounding has to come from a clip around the whole clip box here: given to the fill, the
  // radii would round every tile.
  if (HasRoundCorner(layer.BorderRadius)) ClipRoundedBox(canvas, layer.ClipBox, layer.BorderRadius);
  const TLumoraBorderRadii square;
  // The tile is filled at its place in the page, not at (0, 0); DrawGradientTiles moves the canvas
  // so that it lands in the tile image. The captured references are needed only during this call.
  DrawGradientTiles(canvas, box, area,
                    [&] { (canvas.*fill)(box.X, box.Y, box.Width, box.Height, square, gradient); });
}

// Unicode simple case mapping of the C library; ASCII only where the
// system has no UTF-8 character type locale.
locale_t CaseLocale() {
  // Made once, on first use, and kept for the life of the program. Only the character type
  // category is asked for, and the program's global locale is not touched.
  static const locale_t locale = [] {
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"})
      if (locale_t made = newlocale(LC_CTYPE_MASK, name, locale_t(nullptr))) return made;
    return locale_t(nullptr);
  }();
  return locale;
}

char32_t ChangeCase(char32_t c, bool upper) {
  // ASCII needs no locale: 'a' (97) less 32 is 'A' (65). Without a locale, code points from 0x80
  // up also take this path and keep their case.
  if (c < 0x80 || !CaseLocale()) {
    if (upper) return IsAsciiLower(c) ? c - ('a' - 'A') : c;
    return AsciiLower(c);
  }
  // The mapping is one code point to one, so U+00E9 becomes U+00C9, but a letter whose capital
  // form is two letters cannot expand.
  const wint_t mapped =
      upper ? towupper_l(wint_t(c), CaseLocale()) : towlower_l(wint_t(c), CaseLocale());
  return char32_t(mapped);
}

// Copies the text, changing the case of the code points that select
// accepts. A code point whose case stays keeps its bytes, so bytes that are
// not UTF-8 pass through unchanged.
template <class TSelect>
std::string MapCase(std::string_view text, bool upper, TSelect select) {
  std::string out;
  // Only an estimate: a mapped code point may take more or fewer bytes than the one it replaces.
  out.reserve(text.size());
  size_t position = 0;
  while (position < text.size()) {
    const size_t start = position;
    const char32_t c = Utf8NextCodePoint(text, position);
    // The selector runs exactly once per code point, in text order, whether or not the case
    // changes. Capitalize relies on this to keep track of where words start.
    const char32_t mapped = select(c) ? ChangeCase(c, upper) : c;
    if (mapped == c)
      out.append(text.substr(start, position - start));
    else
      Utf8AppendCodePoint(out, mapped);
  }
  return out;
}

// Only ASCII white space parts words, so a hyphen or a no-break space does not: "well-known" is
// capitalised to "Well-known".
bool IsWordBreak(char32_t c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

}  // namespace

TLumoraNativeContainer::TLumoraNativeContainer(TLumoraCanvas& canvas, int64_t imagePixels)
    : Canvas(&canvas), ImageBudget(imagePixels) {}

TLumoraNativeContainer::~TLumoraNativeContainer() {
  // The caches hold bare canvas handles, so clearing a map alone would free no image. Frames are
  // freed while their animations still exist, and the canvas must still be alive at this point.
  for (auto& entry : AnimationCache) FreeAnimationImages(*entry.second);
  AnimationCache.clear();
  for (const auto& entry : ImageCache) Canvas->FreeImage(entry.second);
  ImageCache.clear();
}

TLumoraFontHandle TLumoraNativeContainer::CreateFont(const TLumoraFontDescription& description,
                                                     TLumoraFontSource* document,
                                                     TLumoraFontMetrics& metrics) {
  // The substitution edits the description, so it works on a copy and the caller's stays as it
  // was. Without a document, or with no font faces in it, the canvas gets the description
  // unchanged.
  TLumoraFontDescription copy = description;
  TLumoraFontFaceRegistry* faces = document ? document->GetFontFaces() : nullptr;
  if (faces && !faces->Entries.empty()) SubstituteWebFont(copy, *faces);
  return Canvas->CreateFont(copy, metrics);
}

void TLumoraNativeContainer::DeleteFont(TLumoraFontHandle font) { Canvas->DeleteFont(font); }

void TLumoraNativeContainer::UnloadFontFace(uint64_t handle) { Canvas->UnloadFontData(handle); }

float TLumoraNativeContainer::TextWidth(std::string_view text, TLumoraFontHandle font) {
  return Canvas->TextWidth(text, font);
}

void TLumoraNativeContainer::DrawText(uint64_t, std::string_view text, TLumoraFontHandle font,
                                      const TLumoraWebColor& color, const TLumoraPosition& box) {
  Canvas->DrawText(text, font, color, box.X, box.Y, box.Width, box.Height);
}

float TLumoraNativeContainer::PtToPx(float points) { return Canvas->PtToPx(points); }

float TLumoraNativeContainer::GetDefaultFontSize() { return DefaultFontSize; }

std::string TLumoraNativeContainer::GetDefaultFontName() { return DefaultFontName; }

void TLumoraNativeContainer::DrawListMarker(uint64_t, const TLumoraListMarker& marker) {
  const TLumoraPosition& pos = marker.Pos;
  // Shapes are as wide as they are high, taking the shorter side from the box's top left corner: a
  // 12 by 8 box gives a marker of 8 by 8.
  const float size = std::min(pos.Width, pos.Height);
  switch (marker.MarkerType) {
    case lmtNone:
      // list-style-type none has no marker to draw.
      return;
    case lmtCircle:
      return Canvas->StrokeEllipse(pos.X, pos.Y, size, size, marker.Color, 1.0f);
    case lmtDisc:
      return Canvas->FillEllipse(pos.X, pos.Y, size, size, marker.Color);
    case lmtSquare:
      return Canvas->FillRect(pos.X, pos.Y, size, size, marker.Color);
    default:
      // Any other marker type is written as a decimal number, so index 3 gives "3."; without a
      // font nothing is drawn.
      if (marker.Font != 0)
        Canvas->DrawText(std::to_string(marker.Index) + ".", marker.Font, marker.Color, pos.X,
                         pos.Y, pos.Width, pos.Height);
  }
}

void TLumoraNativeContainer::LoadImage(const std::string& src, const std::string& baseUrl, bool) {
  // The handle is dropped on purpose: the call serves to fill the caches, or to note the failure,
  // before the image is measured or drawn.
  LoadImageCore(src, baseUrl);
}

void TLumoraNativeContainer::GetImageExtent(const std::string& src, const std::string& baseUrl,
                                            TLumoraImageExtent& extent) {
  // Reset first, so an image that cannot be had leaves the default extent and not what the caller
  // passed in.
  extent = TLumoraImageExtent();
  if (const TLumoraImageHandle image = LoadImageCore(src, baseUrl))
    Canvas->GetImageExtent(image, extent);
}

void TLumoraNativeContainer::DrawImage(uint64_t, const TLumoraBackgroundLayer& layer,
                                       const std::string& url, const std::string& baseUrl,
                                       TLumoraImageHandle image) {
  // A handle passed in is drawn as it is; the URL matters only when the handle is 0.
  if (image == 0) image = LoadImageCore(url, baseUrl);
  const TLumoraPosition& origin = layer.OriginBox;
  // Written as negated comparisons so that a NaN size is turned away along with zero and negative
  // ones.
  if (image == 0 || !(origin.Width > 0) || !(origin.Height > 0)) return;
  TStateGuard state(*Canvas);
  Canvas->ClipRect(layer.ClipBox, layer.BorderRadius);
  if (HasRoundCorner(layer.BorderRadius))
    ClipRoundedBox(*Canvas, layer.ClipBox, layer.BorderRadius);
  TLumoraPosition area;
  // The origin box is both the size of one tile and the anchor of the grid; the area only says how
  // far the tiles reach.
  if (RepeatArea(layer, area)) {
    Canvas->DrawImageTiled(image, origin.X, origin.Y, origin.Width, origin.Height, area.X, area.Y,
                           area.Width, area.Height);
  } else {
    Canvas->DrawImage(image, origin.X, origin.Y, origin.Width, origin.Height);
  }
}

TLumoraAnimatedImage* TLumoraNativeContainer::GetAnimatedImage(const std::string& src,
                                                               const std::string& baseUrl) {
  // Looks only in the cache and loads nothing, so the image must have been loaded before. The key
  // is built the same way as for loading, and the animation returned stays owned by the cache.
  auto found = AnimationCache.find(GetAbsoluteImageUrl(src, baseUrl));
  return found == AnimationCache.end() ? nullptr : found->second.get();
}

TLumoraAnimationCursor* TLumoraNativeContainer::StartAnimation(TLumoraElement* element,
                                                               TLumoraAnimatedImage* animation) {
  // Cursors come from the view's callback. The container keeps no list of them, so each must be
  // handed back through StopAnimation.
  if (!animation || !OnStartAnimation) return nullptr;
  return OnStartAnimation(this, element, animation);
}

void TLumoraNativeContainer::StopAnimation(TLumoraAnimationCursor* cursor) {
  if (cursor && OnStopAnimation) OnStopAnimation(this, cursor);
}

void TLumoraNativeContainer::DrawSolidFill(uint64_t, const TLumoraBackgroundLayer& layer,
                                           const TLumoraWebColor& color) {
  if (color.Alpha == 0) return;
  TStateGuard state(*Canvas);
  Canvas->ClipRect(layer.ClipBox, layer.BorderRadius);
  // The fill follows the border box and its radii, while the clip box cuts it off where the
  // background ends sooner.
  const TLumoraPosition& box = layer.BorderBox;
  Canvas->FillRoundRect(box.X, box.Y, box.Width, box.Height, layer.BorderRadius, color);
}

void TLumoraNativeContainer::DrawLinearGradient(uint64_t, const TLumoraBackgroundLayer& layer,
                                                const TLumoraLinearGradientLayer* gradient) {
  // The layer type is deduced from both the gradient and the member pointer, so a mismatched pair
  // does not compile.
  DrawGradientLayer(*Canvas, layer, gradient, &TLumoraCanvas::FillLinearGradient);
}

void TLumoraNativeContainer::DrawRadialGradient(uint64_t, const TLumoraBackgroundLayer& layer,
                                                const TLumoraRadialGradientLayer* gradient) {
  DrawGradientLayer(*Canvas, layer, gradient, &TLumoraCanvas::FillRadialGradient);
}

void TLumoraNativeContainer::DrawConicGradient(uint64_t, const TLumoraBackgroundLayer& layer,
                                               const TLumoraConicGradientLayer* gradient) {
  DrawGradientLayer(*Canvas, layer, gradient, &TLumoraCanvas::FillConicGradient);
}

void TLumoraNativeContainer::DrawBorders(uint64_t, const TLumoraBorders& borders,
                                         const TLumoraPosition& box, bool isRoot) {
  Canvas->DrawBorders(borders, box, isRoot);
}

void TLumoraNativeContainer::SetCaption(const std::string& caption) {
  // Stored before the callback runs, so a handler can read the new caption from the container. It
  // is told even when the text is the same.
  Caption = caption;
  if (OnCaptionChange) OnCaptionChange(this);
}

void TLumoraNativeContainer::SetBaseUrl(const std::string& url) { BaseUrl = url; }

void TLumoraNativeContainer::Link(TLumoraDocument*, TLumoraElement*) {}

void TLumoraNativeContainer::OnAnchorClick(const std::string& url, TLumoraElement*) {
  if (OnAnchorClickHandler) OnAnchorClickHandler(this, url);
}

bool TLumoraNativeContainer::OnElementClick(TLumoraElement* element) {
  return OnElementClickHandler ? OnElementClickHandler(this, element) : false;
}

void TLumoraNativeContainer::OnMouseEvent(TLumoraElement*, uint8_t) {}

void TLumoraNativeContainer::SetCursor(const std::string& cursor) { Cursor = cursor; }

void TLumoraNativeContainer::TransformText(std::string& text, TLumoraTextTransform transform) {
  switch (transform) {
    case TLumoraTextTransform::Uppercase:
      text = MapCase(text, true, [](char32_t) { return true; });
      break;
    case TLumoraTextTransform::Lowercase:
      text = MapCase(text, false, [](char32_t) { return true; });
      break;
    case TLumoraTextTransform::Capitalize: {
      // Every call begins at a word start, so a word split over two calls gets a capital in each
      // part.
      bool wordStart = true;
      text = MapCase(text, true, [&wordStart](char32_t c) {
        // Uses the flag left by the previous code point before setting it for the next. In "a bc",
        // 'a' is changed, the space sets the flag again, 'b' is changed and 'c' is not. A digit
        // uses up the word start, so "1st" stays as it is.
        const bool change = wordStart && c > 32;
        wordStart = IsWordBreak(c);
        return change;
      });
      break;
    }
    default:
      break;
  }
}

void TLumoraNativeContainer::BeginOpacity(float opacity) { Canvas->PushOpacity(opacity); }

void TLumoraNativeContainer::EndOpacity() { Canvas->PopOpacity(); }

void TLumoraNativeContainer::SetClip(const TLumoraPosition& box, const TLumoraBorderRadii& radii) {
  // Saved whichever clip follows, because DelClip restores one state per call without knowing
  // which kind was set.
  Canvas->SaveState();
  // The canvas's rectangle clip ignores radii; a rounded box clips by path.
  if (HasRoundCorner(radii))
    ClipRoundedBox(*Canvas, box, radii);
  else
    Canvas->ClipRect(box, radii);
}

void TLumoraNativeContainer::DelClip() { Canvas->RestoreState(); }

void TLumoraNativeContainer::GetViewport(TLumoraPosition& viewport) {
  viewport.Create(0, 0, ViewportWidth, ViewportHeight);
}

void TLumoraNativeContainer::GetMediaFeatures(TLumoraMediaFeatures& media) {
  media.MediaType = MediaType;
  // The device is reported as large as the viewport, so media queries on either size agree.
  media.Width = media.DeviceWidth = ViewportWidth;
  media.Height = media.DeviceHeight = ViewportHeight;
  media.Color = 8;
  media.ColorIndex = 0;
  media.Monochrome = 0;
  media.Resolution = 96;
}

void TLumoraNativeContainer::GetLanguage(std::string& language, std::string& culture) {
  // A fixed answer; the culture is cleared so that no earlier content of the caller's string
  // remains.
  language = "en";
  culture.clear();
}

TLumoraElement* TLumoraNativeContainer::CreateElement(std::string_view,
                                                      std::span<const TLumoraHtmlAttribute>,
                                                      TLumoraDocument*) {
  return nullptr;
}

void TLumoraNativeContainer::FillRect(uint64_t, const TLumoraPosition& box,
                                      const TLumoraWebColor& color) {
  Canvas->FillRect(box.X, box.Y, box.Width, box.Height, color);
}

void TLumoraNativeContainer::DrawLine(uint64_t, float x1, float y1, float x2, float y2,
                                      const TLumoraWebColor& color, float lineWidth,
                                      TLumoraTextDecorationStyle style) {
  Canvas->DrawLine(x1, y1, x2, y2, color, lineWidth, style);
}

}  // namespace lumora
