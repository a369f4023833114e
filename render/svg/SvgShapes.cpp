// The leaf elements that draw geometry or pictures: rect, circle, ellipse,
// line, polyline, polygon, path and image. Each builds its outline through
// the path hooks and ends it with one PaintPath; lines, polylines, polygons
// and paths then draw their markers.
#include "render/svg/SvgShapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "render/foundation/Limits.h"
#include "render/svg/SvgRendererBase.h"
#include "render/svg/SvgTransform.h"
#include "render/svg/SvgValues.h"

namespace lumora {

namespace {

constexpr auto kX = TLumoraSvgLengthAxis::X;
constexpr auto kY = TLumoraSvgLengthAxis::Y;
constexpr auto kOther = TLumoraSvgLengthAxis::Other;

// Looks only at whether a reference is set, not at whether it names an existing marker, so a
// reference that leads nowhere still makes the extent unbounded and keeps an unstroked line from
// being skipped.
bool HasMarkers(const TLumoraSvgState& state) {
  return !state.MarkerStart.empty() || !state.MarkerMid.empty() || !state.MarkerEnd.empty();
}

// The list must hold at least one pair, because the first two numbers are read unchecked;
// RenderPoly turns away lists of fewer than four. Five numbers make two pairs: a MoveTo and one
// LineTo.
void EmitPoints(const TLumoraSingleArray& n, bool closed, TLumoraSvgPathSink& sink) {
  const size_t pairs = n.size() / 2;  // a dangling last number is ignored
  sink.MoveTo(n[0], n[1]);
  for (size_t i = 1; i < pairs; ++i) sink.LineTo(n[2 * i], n[2 * i + 1]);
  if (closed) sink.ClosePath();
}

// Where a shape whose outline lies in the box paints.
TLumoraSvgShapeExtent ShapeExtent(const TLumoraSvgState& state, const TLumoraSvgBoundsSink& outline,
                                  bool image) {
  TLumoraSvgShapeExtent extent;
  if (outline.Any)
    extent.Box.Create(outline.MinX, outline.MinY, outline.MaxX - outline.MinX,
                      outline.MaxY - outline.MinY);
  // OnePaint stays false for a picture, since no fill or stroke draws it, and there is no stroke
  // to widen the box for.
  if (image) return extent;
  // Marker content may draw anywhere.
  if (HasMarkers(state)) {
    extent.Bounded = false;
    return extent;
  }
  if (state.HasStroke) {
    // A miter reaches out at most half the miter limit (4) in stroke widths;
    // other joins and square caps stay within one width.
    const float reach = state.StrokeWidth * (state.LineJoin == TLumoraSvgLineJoin::Miter ? 2 : 1);
    // With a stroke width of 3, miter joins grow the box by 6 on each side and other joins by 3.
    // The finite test keeps an infinite or NaN width out of the box.
    if (std::isfinite(reach) && reach > 0) extent.Box.Inflate({reach, reach, reach, reach});
  }
  const bool fill = state.HasFill, stroke = state.HasStroke;
  // With both a fill and a stroke, the stroke's inner half lies over the fill, and opacity folded
  // into each would let the fill show through there. Exactly one of them must therefore be on, and
  // it must be a plain colour, not a paint reference.
  extent.OnePaint = fill != stroke && (fill ? state.FillUrl : state.StrokeUrl).empty() &&
                    state.BlendMode == TLumoraSvgBlendMode::Normal;
  return extent;
}

}  // namespace

// A cubic curve stays within the hull of its end and control points, so growing by the control
// points encloses it without solving for its extremes. The box can be loose: from (0,0) by (0,10)
// and (10,10) to (10,0) it is 10 high, though the curve reaches only 7.5.
void TLumoraSvgBoundsSink::CubicTo(float x1, float y1, float x2, float y2, float x, float y) {
  Grow(x1, y1);
  Grow(x2, y2);
  Grow(x, y);
}

void TLumoraSvgBoundsSink::Grow(float x, float y) {
  // The first point sets all four sides; growing from the initial values instead could pull in a
  // point the outline never touches.
  if (!Any) {
    Any = true;
    MinX = MaxX = x;
    MinY = MaxY = y;
    return;
  }
  MinX = std::min(MinX, x);
  MinY = std::min(MinY, y);
  MaxX = std::max(MaxX, x);
  MaxY = std::max(MaxY, y);
}

// At full opacity the outline is not measured at all. Otherwise `emit` runs once into a bounds
// sink before any wrapper opens, so it must write only to the sink it is given: points sent to the
// renderer here would end up in its current path. The template is defined in this source file, so
// only code here can instantiate it with a new lambda.
template <class TEmit>
TLumoraSvgRendererBase::TLumoraSvgWrappers TLumoraSvgRendererBase::BeginShapeWrappers(
    const TDOMElement* element, const TLumoraSvgState& state, bool image, const TEmit& emit) {
  if (state.Opacity >= 1) return BeginWrappers(element, state, true);
  TLumoraSvgBoundsSink outline;
  emit(outline);
  // The general opacity layer is held back, as the shape layer on the next line takes its place;
  // opening both would apply the opacity twice. The result of BeginShapeLayer decides whether
  // there is a layer to close.
  TLumoraSvgWrappers wrappers = BeginWrappers(element, state, true, false);
  wrappers.LayerBegun = BeginShapeLayer(state, ShapeExtent(state, outline, image));
  return wrappers;
}

// The fallback is text and is resolved just like a written value. A missing attribute and a
// written "0" give the same number by default, so callers that must tell them apart ask
// HasSvgAttribute as well.
float TLumoraSvgRendererBase::LengthAttr(const TDOMElement* element, std::string_view name,
                                         TLumoraSvgLengthAxis axis, float fontSize,
                                         std::string_view fallback) const {
  return ResolveLength(GetAttr(element, name, fallback), axis, LengthBasis(fontSize));
}

// The identity test is made once, for the whole outline, and allows a small tolerance; a matrix
// that close to the identity passes points on unchanged. The target must outlive this sink.
TLumoraSvgMappedSink::TLumoraSvgMappedSink(TLumoraSvgPathSink& target, const TLumoraSvgMatrix& m)
    : Target(target), M(m), Identity(IsNearIdentity(m)) {}

void TLumoraSvgMappedSink::MoveTo(float x, float y) {
  if (Identity) return Target.MoveTo(x, y);
  Target.MoveTo(M.MapX(x, y), M.MapY(x, y));
}

void TLumoraSvgMappedSink::LineTo(float x, float y) {
  if (Identity) return Target.LineTo(x, y);
  Target.LineTo(M.MapX(x, y), M.MapY(x, y));
}

// Mapping the three points is enough: an affine map of a cubic curve is the cubic curve of its
// mapped points.
void TLumoraSvgMappedSink::CubicTo(float x1, float y1, float x2, float y2, float x, float y) {
  if (Identity) return Target.CubicTo(x1, y1, x2, y2, x, y);
  Target.CubicTo(M.MapX(x1, y1), M.MapY(x1, y1), M.MapX(x2, y2), M.MapY(x2, y2), M.MapX(x, y),
                 M.MapY(x, y));
}

void TLumoraSvgMappedSink::ClosePath() { Target.ClosePath(); }

// Four quarter arcs, starting and ending at the rightmost point and going first towards larger y.
// The path is left open, so a caller that strokes it adds the ClosePath itself.
void EmitEllipse(TLumoraSvgPathSink& sink, float cx, float cy, float rx, float ry) {
  const float kx = rx * kSvgEllipseKappa;
  const float ky = ry * kSvgEllipseKappa;
  sink.MoveTo(cx + rx, cy);
  sink.CubicTo(cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry);
  sink.CubicTo(cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy);
  sink.CubicTo(cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry);
  sink.CubicTo(cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy);
}

void EmitRectOutline(TLumoraSvgPathSink& sink, float x, float y, float w, float h, float rx,
                     float ry) {
  // One radius of 0 beside a positive one takes the other branch, where the corner curves flatten
  // onto the edges and the corners still come out square.
  if (rx <= 0 && ry <= 0) {
    sink.MoveTo(x, y);
    sink.LineTo(x + w, y);
    sink.LineTo(x + w, y + h);
    sink.LineTo(x, y + h);
  } else {
    // Each radius is cut to half its own side separately. With both at 30 on a 100 x 20 rectangle,
    // rx stays 30 and ry becomes 10, so the corners turn elliptical.
    if (rx > w / 2) rx = w / 2;
    if (ry > h / 2) ry = h / 2;
    const float kx = rx * kSvgEllipseKappa;
    const float ky = ry * kSvgEllipseKappa;
    sink.MoveTo(x + rx, y);
    sink.LineTo(x + w - rx, y);
    sink.CubicTo(x + w - rx + kx, y, x + w, y + ry - ky, x + w, y + ry);
    sink.LineTo(x + w, y + h - ry);
    sink.CubicTo(x + w, y + h - ry + ky, x + w - rx + kx, y + h, x + w - rx, y + h);
    sink.LineTo(x + rx, y + h);
    sink.CubicTo(x + rx - kx, y + h, x, y + h - ry + ky, x, y + h - ry);
    sink.LineTo(x, y + ry);
    sink.CubicTo(x, y + ry - ky, x + rx - kx, y, x + rx, y);
  }
  sink.ClosePath();
}

// Takes dy before dx, as atan2 does, and gives degrees from -180 to 180. With y pointing down, (1,
// 0) gives 90, which is straight down.
float SvgAngleDegrees(float dy, float dx) {
  return static_cast<float>(std::atan2(static_cast<double>(dy), static_cast<double>(dx)) * 180.0 /
                            std::numbers::pi);
}

// The charge is taken even when it overdraws the budget, so once spent it stays spent. Using up
// exactly what is left already answers false: 5 visits from a budget of 5 leave 0.
bool TLumoraSvgRendererBase::SpendVisits(int64_t count) {
  VisitBudget -= count;
  return VisitBudget > 0;
}

// The division rounds down, so a short list costs nothing. The answer is dropped on purpose of
// flow: the shape at hand is still drawn whole, and the next caller that tests SpendVisits sees
// the shortage.
void TLumoraSvgRendererBase::SpendPathVisits(size_t numbers) {
  SpendVisits(static_cast<int64_t>(numbers / kSvgPathNumbersPerVisit));
}

size_t CountPathNumbers(const TLumoraSvgPathCmdList& commands) {
  size_t numbers = 0;
  for (const TLumoraSvgPathCmd& command : commands) numbers += command.Args.size();
  return numbers;
}

void TLumoraSvgRendererBase::RenderLeaf(const TDOMElement* element, TLumoraSvgTag tag,
                                        const TLumoraSvgState& state) {
  // Tested before a wrapper opens, so a hidden leaf leaves no state to restore; its markers are
  // skipped with it.
  if (!state.Visible) return;
  switch (tag) {
    case TLumoraSvgTag::Rect:
      return RenderRect(element, state);
    case TLumoraSvgTag::Circle:
      return RenderCircle(element, state);
    case TLumoraSvgTag::Ellipse:
      return RenderEllipse(element, state);
    case TLumoraSvgTag::Line:
      return RenderLine(element, state);
    case TLumoraSvgTag::Polyline:
    case TLumoraSvgTag::Polygon:
      return RenderPoly(element, state, tag == TLumoraSvgTag::Polygon);
    case TLumoraSvgTag::Path:
      return RenderPathElement(element, state);
    case TLumoraSvgTag::Image:
      return RenderImage(element, state);
    default:
      return;
  }
}

void TLumoraSvgRendererBase::RenderRect(const TDOMElement* element, const TLumoraSvgState& state) {
  const float font = state.FontSize;
  const float w = LengthAttr(element, "width", kX, font);
  const float h = LengthAttr(element, "height", kY, font);
  // Written as a negated test so that a NaN size is refused along with zero and negative ones.
  if (!(w > 0 && h > 0)) return;
  float rx = LengthAttr(element, "rx", kX, font);
  float ry = LengthAttr(element, "ry", kY, font);
  // A missing radius follows the other; an explicit 0 keeps square corners.
  if (rx > 0 && ry == 0 && !HasSvgAttribute(element, "ry")) ry = rx;
  // The radius is copied as a resolved length, not as text: an rx of 10% in a 200 x 100 viewport
  // is 20, and a missing ry becomes 20 too, not 10.
  if (ry > 0 && rx == 0 && !HasSvgAttribute(element, "rx")) rx = ry;
  const float x = LengthAttr(element, "x", kX, font), y = LengthAttr(element, "y", kY, font);
  const auto outline = [&](TLumoraSvgPathSink& sink) { EmitRectOutline(sink, x, y, w, h, rx, ry); };
  // The wrappers open before the first point goes to the renderer: their transform has to apply to
  // the outline, and a clip-path is built through the same current path.
  const TLumoraSvgWrappers wrappers = BeginShapeWrappers(element, state, false, outline);
  outline(*this);
  PaintPath(state);
  EndWrappers(wrappers);
}

void TLumoraSvgRendererBase::RenderCircle(const TDOMElement* element,
                                          const TLumoraSvgState& state) {
  const float font = state.FontSize;
  const float r = LengthAttr(element, "r", kOther, font);
  if (!(r > 0)) return;
  const float cx = LengthAttr(element, "cx", kX, font), cy = LengthAttr(element, "cy", kY, font);
  const auto outline = [&](TLumoraSvgPathSink& sink) { EmitEllipse(sink, cx, cy, r, r); };
  const TLumoraSvgWrappers wrappers = BeginShapeWrappers(element, state, false, outline);
  outline(*this);
  // EmitEllipse returns to its start without closing. Without this call a stroke would have two
  // loose ends at the rightmost point instead of a join.
  ClosePath();
  PaintPath(state);
  EndWrappers(wrappers);
}

void TLumoraSvgRendererBase::RenderEllipse(const TDOMElement* element,
                                           const TLumoraSvgState& state) {
  const float font = state.FontSize;
  float rx = 0, ry = 0;
  if (!EllipseRadii(element, font, rx, ry)) return;
  const float cx = LengthAttr(element, "cx", kX, font), cy = LengthAttr(element, "cy", kY, font);
  const auto outline = [&](TLumoraSvgPathSink& sink) { EmitEllipse(sink, cx, cy, rx, ry); };
  const TLumoraSvgWrappers wrappers = BeginShapeWrappers(element, state, false, outline);
  outline(*this);
  ClosePath();
  PaintPath(state);
  EndWrappers(wrappers);
}

bool TLumoraSvgRendererBase::EllipseRadii(const TDOMElement* element, float fontSize, float& rx,
                                          float& ry) const {
  // A radius that is missing or auto takes the other one's length.
  const auto given = [&](std::string_view name) {
    const std::string text = element->GetAttribute(name);
    const std::string_view value = TrimSvgBlanks(text);
    return !value.empty() && value != "auto";
  };
  const bool hasRx = given("rx"), hasRy = given("ry");
  if (!hasRx && !hasRy) return false;
  // A borrowed radius is read with the axis of the attribute it comes from, so both radii get the
  // same length even when it is a percentage.
  rx = LengthAttr(element, hasRx ? "rx" : "ry", hasRx ? kX : kY, fontSize);
  ry = LengthAttr(element, hasRy ? "ry" : "rx", hasRy ? kY : kX, fontSize);
  return rx > 0 && ry > 0;
}

void TLumoraSvgRendererBase::RenderLine(const TDOMElement* element, const TLumoraSvgState& state) {
  if (!state.HasStroke && !HasMarkers(state)) return;
  const float font = state.FontSize;
  const float x1 = LengthAttr(element, "x1", kX, font), y1 = LengthAttr(element, "y1", kY, font);
  const float x2 = LengthAttr(element, "x2", kX, font), y2 = LengthAttr(element, "y2", kY, font);
  const TLumoraSvgWrappers wrappers =
      BeginShapeWrappers(element, state, false, [&](TLumoraSvgPathSink& sink) {
        sink.MoveTo(x1, y1);
        sink.LineTo(x2, y2);
      });
  // A line has no area: unstroked it paints nothing, but keeps its markers.
  if (state.HasStroke) {
    MoveTo(x1, y1);
    LineTo(x2, y2);
    PaintPath(state);
  }
  const float angle = SvgAngleDegrees(y2 - y1, x2 - x1);
  // Both ends share the line's direction: (0,0) to (10,10) gives 45 degrees, and two equal ends
  // give 0. Markers come after the stroke, so they lie on top of it, and inside the wrappers, so
  // they share the line's transform, clip, mask and opacity.
  DrawMarkers(state, {{x1, y1, angle}, {x2, y2, angle}});
  EndWrappers(wrappers);
}

void TLumoraSvgRendererBase::RenderPoly(const TDOMElement* element, const TLumoraSvgState& state,
                                        bool closed) {
  const std::string points = element->GetAttribute("points");
  if (points.empty()) return;
  const TLumoraSingleArray n = ParseNumberList(points);
  // Fewer than two points draw nothing, markers included. This also guarantees the first pair that
  // EmitPoints reads.
  if (n.size() < 4) return;
  SpendPathVisits(n.size());
  const TLumoraSvgWrappers wrappers = BeginShapeWrappers(
      element, state, false, [&](TLumoraSvgPathSink& sink) { EmitPoints(n, closed, sink); });
  TLumoraSvgMarkerVertexSink vertices;
  EmitPoints(n, closed, *this);
  if (HasMarkers(state)) EmitPoints(n, closed, vertices);
  // The outline has to be painted before the markers, whose content builds its own paths through
  // the same hooks. Without markers the vertex list stays empty.
  PaintPath(state);
  DrawMarkers(state, vertices.Vertices());
  EndWrappers(wrappers);
}

void TLumoraSvgRendererBase::RenderPathElement(const TDOMElement* element,
                                               const TLumoraSvgState& state) {
  const std::string d = element->GetAttribute("d");
  if (d.empty()) return;
  TLumoraSvgMarkerVertexSink vertices;
  TLumoraSvgWrappers wrappers;
  {
    // The inner block frees the parsed commands before painting and before the markers' content is
    // drawn; only the wrappers and the vertices are needed after it.
    const TLumoraSvgPathCmdList commands = ParsePathData(d);
    SpendPathVisits(CountPathNumbers(commands));
    wrappers = BeginShapeWrappers(element, state, false,
                                  [&](TLumoraSvgPathSink& sink) { EmitPath(commands, sink); });
    EmitPath(commands, *this);
    if (HasMarkers(state)) EmitPath(commands, vertices);
  }
  PaintPath(state);
  // Drawn whether or not the path is filled or stroked.
  DrawMarkers(state, vertices.Vertices());
  EndWrappers(wrappers);
}

bool TLumoraSvgRendererBase::PlaceImage(const TDOMElement* element, const std::string& resolved,
                                        float font, TLumoraSvgImagePlacement& placement) {
  float w = LengthAttr(element, "width", kX, font);
  float h = LengthAttr(element, "height", kY, font);
  // A missing size comes from the picture, keeping its proportions.
  float imageWidth = 0, imageHeight = 0;
  const bool sized =
      ImageSize(resolved, imageWidth, imageHeight) && imageWidth > 0 && imageHeight > 0;
  const bool hasW = HasSvgAttribute(element, "width"), hasH = HasSvgAttribute(element, "height");
  // A 400 x 200 picture with only a width of 100 gets a height of 50; with neither side given it
  // keeps its own size. Each line reads the other side only when that was written, so a derived
  // value never feeds the second. If the picture's size is unknown, a missing side stays 0 and the
  // image is refused below.
  if (sized && !hasW) w = hasH ? h * imageWidth / imageHeight : imageWidth;
  if (sized && !hasH) h = hasW ? w * imageHeight / imageWidth : imageHeight;
  if (!(w > 0 && h > 0)) return false;
  const float x = LengthAttr(element, "x", kX, font), y = LengthAttr(element, "y", kY, font);
  placement = {x, y, w, h, x, y, w, h, sized, false};
  const TLumoraSvgAspectRatio aspect =
      ParseAspectRatio(element->GetAttribute("preserveAspectRatio"));
  if (!sized || aspect.None) return true;
  placement.Slice = aspect.Slice;
  // The picture is treated as a viewBox at the origin, so the matrix's offset is its corner and
  // its scales give its size. Centred in a 100 x 100 box at (0,0), a 400 x 200 picture fits as 100
  // x 50 at (0,25), or with slice as 200 x 100 at (-50,0).
  const TLumoraSvgMatrix m = ViewBoxTransform(0, 0, imageWidth, imageHeight, aspect, x, y, w, h);
  placement.PictureX = m.E;
  placement.PictureY = m.F;
  placement.PictureWidth = imageWidth * m.A;
  placement.PictureHeight = imageHeight * m.D;
  return true;
}

void TLumoraSvgRendererBase::RenderImage(const TDOMElement* element, const TLumoraSvgState& state) {
  const std::string& href = GetHref(element);
  if (href.empty()) return;
  const std::string& resolved = ResolveImageHref(href);
  if (resolved.empty()) return;
  TLumoraSvgImagePlacement at;
  if (!PlaceImage(element, resolved, state.FontSize, at)) return;
  // Fitted or sliced, the picture stays inside its box.
  const TLumoraSvgWrappers wrappers =
      BeginShapeWrappers(element, state, true, [&](TLumoraSvgPathSink& sink) {
        EmitRectOutline(sink, at.X, at.Y, at.Width, at.Height, 0, 0);
      });
  // Only a sliced picture can pass the edges of its box. The clip is added after the wrappers'
  // SaveState, so the RestoreState that ends them removes it again.
  if (at.Slice) {
    EmitRectOutline(*this, at.X, at.Y, at.Width, at.Height, 0, 0);
    ClipToPath();
  }
  DrawImage(resolved, at.PictureX, at.PictureY, at.PictureWidth, at.PictureHeight);
  EndWrappers(wrappers);
}

}  // namespace lumora
