/*
 * Turns the drawing steps of an SVG document into calls on a canvas. Draw sets up the mapping and
 * clips, then RenderDocument runs and the hooks here receive its output. Path segments go to the
 * canvas and into a record at once; PaintPath or ClipToPath uses up both, so each shape starts
 * with an empty path and box. An opacity set aside by BeginShapeLayer waits in a member until the
 * next PaintPath takes it or RestoreState drops it. Images come through one cache that remembers
 * failures too. With a null canvas the segments are still recorded, but nothing is drawn.
 */
#include "render/svg/SvgCanvasRenderer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "render/foundation/DataUri.h"
#include "render/foundation/LocalFile.h"
#include "render/svg/SvgColors.h"
#include "render/svg/SvgTransform.h"

namespace lumora {

namespace {

// A viewBox side at or below this counts as no viewBox, so Draw neither scales nor clips by it; an
// origin offset this small is not translated either.
constexpr float kNegligibleViewBox = 0.01f;

// Butt also serves any value without a case of its own, as Miter does for joins below.
TLumoraLineCap CanvasCap(TLumoraSvgLineCap cap) {
  switch (cap) {
    case TLumoraSvgLineCap::Round:
      return TLumoraLineCap::Round;
    case TLumoraSvgLineCap::Square:
      return TLumoraLineCap::Square;
    default:
      return TLumoraLineCap::Butt;
  }
}

TLumoraLineJoin CanvasJoin(TLumoraSvgLineJoin join) {
  switch (join) {
    case TLumoraSvgLineJoin::Round:
      return TLumoraLineJoin::Round;
    case TLumoraSvgLineJoin::Bevel:
      return TLumoraLineJoin::Bevel;
    default:
      return TLumoraLineJoin::Miter;
  }
}

}  // namespace

TLumoraSvgCanvasRenderer::TLumoraSvgCanvasRenderer(TLumoraCanvas* canvas) : Canvas(canvas) {}

TLumoraSvgCanvasRenderer::~TLumoraSvgCanvasRenderer() {
  DeleteFonts();
  // The base destructor cannot reach this class's Clear, which frees the
  // images on the canvas.
  Clear();
}

// --- Path recording ---

void TLumoraSvgCanvasRenderer::ResetBounds() {
  HasBounds = false;
  MinX = MinY = MaxX = MaxY = 0;
}

// The first point sets all four sides. Growing from the zeros of ResetBounds instead would stretch
// each box to the origin: a shape from 50 to 60 would measure 0 to 60.
void TLumoraSvgCanvasRenderer::GrowBounds(float x, float y) {
  if (!HasBounds) {
    HasBounds = true;
    MinX = MaxX = x;
    MinY = MaxY = y;
    return;
  }
  if (x < MinX) MinX = x;
  if (y < MinY) MinY = y;
  if (x > MaxX) MaxX = x;
  if (y > MaxY) MaxY = y;
}

void TLumoraSvgCanvasRenderer::EndPathRecord() {
  Path.clear();
  ResetBounds();
}

void TLumoraSvgCanvasRenderer::MoveTo(float x, float y) {
  if (Canvas) Canvas->MoveTo(x, y);
  GrowBounds(x, y);
  Path.push_back({TPathOp::MoveTo, x, y});
}

void TLumoraSvgCanvasRenderer::LineTo(float x, float y) {
  if (Canvas) Canvas->LineTo(x, y);
  GrowBounds(x, y);
  Path.push_back({TPathOp::LineTo, x, y});
}

void TLumoraSvgCanvasRenderer::CubicTo(float x1, float y1, float x2, float y2, float x, float y) {
  if (Canvas) Canvas->CubicTo(x1, y1, x2, y2, x, y);
  // A Bezier curve stays within the hull of its points, so taking in the control points gives a
  // box that is never too small, though it can be too large. From (0,0) by (0,10) and (10,10) to
  // (10,0) the curve peaks at y 7.5, while the box reaches 10.
  GrowBounds(x1, y1);
  GrowBounds(x2, y2);
  GrowBounds(x, y);
  Path.push_back({TPathOp::CurveTo, x1, y1, x2, y2, x, y});
}

void TLumoraSvgCanvasRenderer::ClosePath() {
  if (Canvas) Canvas->ClosePath();
  // The bounds need no update, since closing only returns to a point already counted.
  Path.push_back({TPathOp::ClosePath});
}

// Calls the canvas directly rather than the hooks, which would append to Path while this loop
// walks it. Canvas must not be null; PaintPath returns early in that case.
void TLumoraSvgCanvasRenderer::ReplayPath() {
  for (const TPathEntry& entry : Path) {
    switch (entry.Op) {
      case TPathOp::MoveTo:
        Canvas->MoveTo(entry.X1, entry.Y1);
        break;
      case TPathOp::LineTo:
        Canvas->LineTo(entry.X1, entry.Y1);
        break;
      case TPathOp::CurveTo:
        Canvas->CubicTo(entry.X1, entry.Y1, entry.X2, entry.Y2, entry.X3, entry.Y3);
        break;
      case TPathOp::ClosePath:
        Canvas->ClosePath();
        break;
    }
  }
}

// --- State, layers, clips and masks ---

void TLumoraSvgCanvasRenderer::SaveState() {
  if (Canvas) Canvas->SaveState();
}

void TLumoraSvgCanvasRenderer::RestoreState() {
  // A folded opacity belongs to the element being closed, painted or not.
  FoldedOpacity = 1;
  if (Canvas) Canvas->RestoreState();
}

void TLumoraSvgCanvasRenderer::ConcatTransform(const TLumoraSvgMatrix& m) {
  if (Canvas) Canvas->Transform(m.A, m.B, m.C, m.D, m.E, m.F);
}

void TLumoraSvgCanvasRenderer::BeginLayer(float opacity) {
  if (Canvas) Canvas->PushOpacity(opacity);
}

void TLumoraSvgCanvasRenderer::EndLayer() {
  if (Canvas) Canvas->PopOpacity();
}

// True means a layer was pushed and has to be closed with EndLayer; false means there is none to
// close.
bool TLumoraSvgCanvasRenderer::BeginShapeLayer(const TLumoraSvgState& state,
                                               const TLumoraSvgShapeExtent& extent) {
  if (!Canvas) return false;
  // A layer of a shape that one paint draws would hold its pixels at the
  // paint's alpha and compose them at the opacity: the paint's alpha times
  // the opacity does the same without the layer.
  if (extent.OnePaint) {
    FoldedOpacity = state.Opacity;
    return false;
  }
  if (extent.Bounded)
    Canvas->PushOpacityWithin(state.Opacity, extent.Box);
  else
    Canvas->PushOpacity(state.Opacity);
  return true;
}

void TLumoraSvgCanvasRenderer::ClipToPath(bool evenOdd) {
  if (Canvas) Canvas->ClipPath(evenOdd);
  // Dropped even without a canvas, or the clip's segments would count in the next shape's box and
  // replay.
  EndPathRecord();
}

void TLumoraSvgCanvasRenderer::BeginMask(const std::string& href, float x, float y, float w,
                                         float h) {
  const TLumoraImageHandle image = GetImage(href);
  // The flag is stored for a failed image too, so that nested masks stay paired: EndMask pops one
  // flag per call and touches the canvas only where a mask was really pushed.
  MaskPushed.push_back(image != 0);
  // A nonzero image implies a canvas, because GetImage gives 0 without one. DrawImage and
  // ImageSize rely on the same.
  if (image != 0) Canvas->PushMask(image, x, y, w, h);
}

void TLumoraSvgCanvasRenderer::EndMask() {
  if (MaskPushed.empty()) return;
  const bool pushed = MaskPushed.back();
  MaskPushed.pop_back();
  if (pushed && Canvas) Canvas->PopMask();
}

// --- Painting paths ---

void TLumoraSvgCanvasRenderer::FillAfterReplay(const TLumoraSvgState& state) {
  ReplayPath();
  Canvas->FillPath(SvgColorWithOpacity(state.Fill, state.FillOpacity), state.FillRule);
}

void TLumoraSvgCanvasRenderer::StrokeAfterReplay(const TLumoraSvgState& state) {
  ReplayPath();
  Canvas->StrokePath(SvgColorWithOpacity(state.Stroke, state.StrokeOpacity), state.StrokeWidth);
}

void TLumoraSvgCanvasRenderer::GradientStrokeAfterReplay(const TLumoraSvgState& state) {
  ReplayPath();
  StrokeWithGradient(state);
}

void TLumoraSvgCanvasRenderer::PaintPath(const TLumoraSvgState& state) {
  if (!Canvas) return EndPathRecord();
  // Cap, join and dashes are canvas state, so they are set before any stroke below and put back at
  // the end, where later strokes would otherwise inherit them.
  if (state.HasStroke) {
    Canvas->SetLineStyle(CanvasCap(state.LineCap), CanvasJoin(state.LineJoin));
    if (!state.DashArray.empty()) Canvas->SetDashPattern(state.DashArray, state.DashOffset);
  }
  // A canvas that cannot blend paints the element normally.
  const bool blending = state.BlendMode != TLumoraSvgBlendMode::Normal &&
                        Canvas->BeginBlendMode(static_cast<uint8_t>(state.BlendMode));
  const bool fillServer = !state.FillUrl.empty();
  const bool strokeServer = state.HasStroke && !state.StrokeUrl.empty();
  // Reading the opacity also resets it to 1, so it reaches one shape only. A fill opacity of 0.5
  // under a folded 0.5 paints at 0.25.
  const float folded = std::exchange(FoldedOpacity, 1.0f);
  const TLumoraWebColor fill = SvgColorWithOpacity(state.Fill, state.FillOpacity * folded);
  const TLumoraWebColor stroke = SvgColorWithOpacity(state.Stroke, state.StrokeOpacity * folded);

  if (fillServer) {
    // The server consumes the canvas path; the stroke replays the record.
    if (IsPatternRef(state.FillUrl))
      FillWithPattern(state, state.FillRule);
    else
      FillWithGradient(state, state.FillRule);
    if (strokeServer)
      GradientStrokeAfterReplay(state);
    else if (state.HasStroke)
      StrokeAfterReplay(state);
  } else if (state.HasFill) {
    // Two plain colours in the usual order go out in one call that needs the path once. Stroke
    // first takes two calls, and the second has to replay the path the first one ended.
    if (state.HasStroke && !strokeServer) {
      if (state.PaintOrderStrokeFirst) {
        Canvas->StrokePath(stroke, state.StrokeWidth);
        FillAfterReplay(state);
      } else {
        Canvas->FillStrokePath(fill, stroke, state.StrokeWidth, state.FillRule);
      }
    } else {
      Canvas->FillPath(fill, state.FillRule);
      if (strokeServer) GradientStrokeAfterReplay(state);
    }
  } else if (strokeServer) {
    StrokeWithGradient(state);
  } else if (state.HasStroke) {
    Canvas->StrokePath(stroke, state.StrokeWidth);
  } else {
    // Even an unpainted shape has to end its path, or its segments would join the next shape's.
    Canvas->DiscardPath();
  }

  if (blending) Canvas->EndBlendMode();
  Canvas->SetLineStyle(TLumoraLineCap::Butt, TLumoraLineJoin::Miter);
  Canvas->ClearDashPattern();
  // Comes last because the replays and the gradient and pattern paints above still read the record
  // and its box.
  EndPathRecord();
}

// --- Images ---

void TLumoraSvgCanvasRenderer::DrawImage(const std::string& href, float x, float y, float w,
                                         float h) {
  if (const TLumoraImageHandle image = GetImage(href)) Canvas->DrawImage(image, x, y, w, h);
}

// On failure w and h are left as the caller set them.
bool TLumoraSvgCanvasRenderer::ImageSize(const std::string& href, float& w, float& h) {
  const TLumoraImageHandle image = GetImage(href);
  if (image == 0) return false;
  Canvas->GetImageSize(image, w, h);
  return true;
}

// A cached 0 is returned like any other entry, so a failed reference is neither decoded nor
// reported a second time.
TLumoraImageHandle TLumoraSvgCanvasRenderer::GetImage(const std::string& href) {
  if (!Canvas || href.empty()) return 0;
  if (const auto found = ImageCache.find(href); found != ImageCache.end()) return found->second;
  const bool data = href.starts_with("data:");
  // Compared with the count after loading: a rise means the pixel budget refused this image, which
  // the 0 handle alone cannot tell from a decoding failure.
  const int64_t refusals = ImageBudget->RefusalCount();
  TLumoraImageHandle image = 0;
  {
    const TLumoraImageBudgetScope scope(*Canvas, ImageBudget);
    image = data ? DecodeDataImage(href) : Canvas->LoadImageFile(href);
  }
  ImageCache.emplace(href, image);
  if (image == 0) {
    // The file is opened only to choose the reason: if it opens, the content was at fault,
    // otherwise the file itself. A data: URI skips the attempt.
    TLumoraLocalFile file;
    // A data: URI is told by its start only.
    Failures.push_back({data ? href.substr(0, 40) : href,
                        ImageBudget->RefusalCount() != refusals ? kImageBudgetFailure
                        : data || file.Open(href, kMaxImageFileBytes)
                            ? "not an image that can be decoded"
                            : "not a readable regular file within the size cap"});
  }
  return image;
}

// The decoded bytes belong to this call and are freed when it returns.
TLumoraImageHandle TLumoraSvgCanvasRenderer::DecodeDataImage(const std::string& href) {
  std::unique_ptr<TMemoryStream> stream;
  if (!DecodeDataUri(href, stream)) return 0;
  return Canvas->LoadImageStream(stream.get());
}

void TLumoraSvgCanvasRenderer::ClearImageCache() {
  if (Canvas)
    for (const auto& [href, image] : ImageCache)
      if (image != 0) Canvas->FreeImage(image);
  ImageCache.clear();
  Failures.clear();
  // Assigned in place, so ImageBudget stays valid when it points here; a shared budget is not
  // reset.
  OwnImageBudget = TLumoraImageBudget();
}

// Fonts are not deleted here; they stay for the next document until the destructor removes them.
void TLumoraSvgCanvasRenderer::Clear() {
  TLumoraSvgRendererBase::Clear();
  EndPathRecord();
}

// --- The viewport ---

void TLumoraSvgCanvasRenderer::DrawAsImage(float x, float y, float width, float height) {
  if (ViewBoxDisablesRendering) return;
  const TNaturalSize natural = NaturalSize();
  // The last two tests are written negated so that a NaN size also goes straight to Draw, and they
  // keep the divisions below from dividing by zero.
  if (ViewBoxGiven || (natural.HasWidth && natural.HasHeight) || !(width > 0) || !(height > 0))
    return Draw(x, y, width, height);
  float viewWidth = width, viewHeight = height;
  // A document 50 wide with an open height, drawn into 200 by 100, gets a viewport of 50 by 100 *
  // 50 / 200 = 25, so both axes scale by 4.
  if (natural.HasWidth && natural.Width > 0) {
    viewWidth = natural.Width;
    viewHeight = height * natural.Width / width;
  } else if (natural.HasHeight && natural.Height > 0) {
    viewHeight = natural.Height;
    viewWidth = width * natural.Height / height;
  }
  // The viewport stands for this drawing only.
  struct TViewport {
    float& Width;
    float& Height;
    // Members initialise in declaration order, so the old sizes are copied here before the
    // assignments below change them through the references.
    const float SavedWidth = Width, SavedHeight = Height;
    ~TViewport() {
      Width = SavedWidth;
      Height = SavedHeight;
    }
  } const viewport{ViewBoxWidth, ViewBoxHeight};
  ViewBoxWidth = viewWidth;
  ViewBoxHeight = viewHeight;
  Draw(x, y, width, height);
}

void TLumoraSvgCanvasRenderer::Draw(float x, float y, float width, float height) {
  if (!Canvas) return;
  Canvas->SaveState();
  const TCanvasStateGuard restore{*Canvas};
  Canvas->Transform(1, 0, 0, 1, x, y);
  if (ViewBoxWidth > kNegligibleViewBox && ViewBoxHeight > kNegligibleViewBox) {
    const TLumoraSvgAspectRatio aspect =
        ParseAspectRatio(Root ? Root->GetAttribute("preserveAspectRatio") : std::string());
    // Content scaled past the box on one axis stays inside the box.
    if (aspect.Slice) {
      // Clipped before the viewBox transform, so this box is in the units of the target rectangle;
      // the one further down is in viewBox units.
      TLumoraPosition box;
      box.Width = width;
      box.Height = height;
      Canvas->ClipRect(box, TLumoraBorderRadii());
    }
    const TLumoraSvgMatrix m = ViewBoxTransform(ViewBoxX, ViewBoxY, ViewBoxWidth, ViewBoxHeight,
                                                aspect, 0, 0, width, height);
    // The added terms shift the origin to the viewBox's corner, so the clip box below can start at
    // 0,0. With A = 2, ViewBoxX = 10 and E = -20 the offset becomes 0.
    Canvas->Transform(m.A, m.B, m.C, m.D, m.E + m.A * ViewBoxX, m.F + m.D * ViewBoxY);
    if (!OverflowVisible) {
      TLumoraPosition box;
      box.Width = ViewBoxWidth;
      box.Height = ViewBoxHeight;
      Canvas->ClipRect(box, TLumoraBorderRadii());
    }
  }
  // Takes back the shift above once the clip is set: x = 10 in the document becomes 0 and lands on
  // the box's left edge.
  if (std::fabs(ViewBoxX) > kNegligibleViewBox || std::fabs(ViewBoxY) > kNegligibleViewBox)
    Canvas->Transform(1, 0, 0, 1, -ViewBoxX, -ViewBoxY);
  RenderDocument();
}

}  // namespace lumora
