// Gradient and pattern fills and strokes of the canvas renderer. They work in
// the element's user space and size themselves by the box recorded while the
// path was built.
#include "render/svg/SvgCanvasPaints.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "render/foundation/Limits.h"
#include "render/svg/SvgCanvasRenderer.h"
#include "render/svg/SvgColors.h"
#include "render/svg/SvgTransform.h"

namespace lumora {

namespace {

constexpr size_t kFewestGradientStops = 2;
// A box-unit gradient paints nothing when the shape's box is thinner than this on either side.
constexpr float kThinnestGradientBox = 0.001f;
constexpr float kShortestRepeatVector = 1e-9f;
// Pattern tiles are rendered once offscreen only when more are needed.
constexpr int64_t kFewestOffscreenTiles = 4;
// Below this the pattern transform counts as having no inverse, and the box is left unmapped.
constexpr double kSmallestPatternDeterminant = 1e-10;
// An image no larger than this is sized in fractions of the tile.
constexpr float kLargestFractionalImage = 1.01f;
// How far an image's edges may miss the tile's and still count as filling it.
constexpr float kExactTile = 0.001f;
// Keeps tile indices small enough that their product fits in 64 bits.
constexpr double kTileIndexBound = double(int64_t{1} << 30);

TLumoraSvgPoint Map(const TLumoraSvgMatrix* m, TLumoraSvgPoint p) {
  if (!m) return p;
  return {m->MapX(p.X, p.Y), m->MapY(p.X, p.Y)};
}

// Converting a double outside the 64-bit range is undefined, so infinities and huge values are
// clamped first. NaN, as from 0 / 0 with an empty tile, passes through a clamp unchanged and is
// turned to 0 here.
int64_t TileIndex(double value) {
  if (std::isnan(value)) return 0;
  return int64_t(std::clamp(value, -kTileIndexBound, kTileIndexBound));
}

}  // namespace

// Appends to the points the layer already has, with the fill or stroke opacity folded into each
// stop's colour.
void AddSvgStopPoints(TLumoraGradientBase& layer, const TLumoraSvgGradient& gradient,
                      float opacity) {
  layer.MixUnpremultiplied = true;
  for (const TLumoraSvgGradientStop& stop : gradient.Stops) {
    TLumoraColorPoint point;
    point.Init(stop.Offset, SvgColorWithOpacity(stop.Color, opacity));
    layer.ColorPoints.push_back(point);
  }
}

// Writes a repeating or reflecting gradient as one long plain gradient, with the stops copied once
// per period until the corners are covered. For a vector from (0, 0) to (0.25, 0) over the unit
// box, the corners project to t = 0 and t = 4, so four periods are laid out and the end moves to x
// = 1. The points and corners must be in the same space.
void LayOutSvgLinearStops(TLumoraLinearGradientLayer& layer, const TLumoraSvgGradient& gradient,
                          TLumoraSvgPoint p1, TLumoraSvgPoint p2,
                          const TLumoraSvgPoint (&corners)[4], float opacity) {
  const float dx = p2.X - p1.X, dy = p2.Y - p1.Y;
  const float length = dx * dx + dy * dy;
  auto once = [&] {
    layer.StartX = p1.X;
    layer.StartY = p1.Y;
    layer.EndX = p2.X;
    layer.EndY = p2.Y;
    AddSvgStopPoints(layer, gradient, opacity);
  };
  // Written as a negated comparison so that a NaN length also takes the plain path, before
  // anything divides by it.
  if (!gradient.HasSpread || gradient.Spread == TLumoraSvgSpread::Pad ||
      gradient.Stops.size() < kFewestGradientStops || !(length >= kShortestRepeatVector))
    return once();

  // Here t is 0 at the first point and 1 at the second. Starting from 0 to 1 keeps the vector's
  // own period in the range even when the box lies wholly to one side of it.
  float tMin = 0, tMax = 1;
  for (const TLumoraSvgPoint& corner : corners) {
    const float t = ((corner.X - p1.X) * dx + (corner.Y - p1.Y) * dy) / length;
    tMin = std::min(tMin, t);
    tMax = std::max(tMax, t);
  }
  if (!std::isfinite(tMin) || !std::isfinite(tMax)) return once();
  double lo = std::floor(double(tMin));
  double hi = std::ceil(double(tMax));
  if (hi <= lo) hi = lo + 1;
  double periods = hi - lo;
  // A tiny vector over a large box would need a huge number of stops. The periods kept are those
  // around the middle of the range, and lo stays a whole number so that the copies still line up
  // with the original vector.
  if (periods > double(kMaxSvgGradientPeriods)) {
    const double middle = (double(tMin) + double(tMax)) * 0.5;
    lo = std::floor(middle) - double(kMaxSvgGradientPeriods / 2);
    hi = lo + double(kMaxSvgGradientPeriods);
    periods = double(kMaxSvgGradientPeriods);
  }
  layer.StartX = float(p1.X + lo * dx);
  layer.StartY = float(p1.Y + lo * dy);
  layer.EndX = float(p1.X + hi * dx);
  layer.EndY = float(p1.Y + hi * dy);

  layer.MixUnpremultiplied = true;
  const int64_t count = int64_t(periods);
  const float step = 1.0f / float(count);
  const auto& stops = gradient.Stops;
  layer.ColorPoints.reserve(layer.ColorPoints.size() + size_t(count) * stops.size());
  for (int64_t k = 0; k < count; ++k) {
    const float base = float(k) * step;
    // Parity is counted from the original vector, not from the first copy. With lo = -1 the copy k
    // = 0 is mirrored and k = 1, the original period, runs forward. The absolute value is needed
    // because fmod keeps the sign of a negative period.
    const bool mirrored = gradient.Spread == TLumoraSvgSpread::Reflect &&
                          std::fmod(std::fabs(double(k) + lo), 2.0) == 1.0;
    for (size_t i = 0; i < stops.size(); ++i) {
      // A mirrored period reads the stops backwards so that offsets still rise along the layer.
      // With four periods, a stop at 0.3 in the mirrored period k = 1 lands at 0.25 + 0.7 * 0.25 =
      // 0.425.
      const TLumoraSvgGradientStop& stop = mirrored ? stops[stops.size() - 1 - i] : stops[i];
      const float offset = mirrored ? 1 - stop.Offset : stop.Offset;
      TLumoraColorPoint point;
      point.Init(base + offset * step, SvgColorWithOpacity(stop.Color, opacity));
      layer.ColorPoints.push_back(point);
    }
  }
}

// The range includes both ends. Tiles 10 wide from 0 under a box from 5 to 25 give columns 0 to 2.
// A box ending exactly on a tile edge, at 20, stops at column 1, since the ceiling less one adds
// no tile beyond the edge.
TLumoraSvgTileRange SvgPatternTiles(float tileX, float tileY, float tileW, float tileH, float boxX,
                                    float boxY, float boxW, float boxH) {
  TLumoraSvgTileRange range;
  range.Col0 = TileIndex(std::floor((double(boxX) - tileX) / tileW));
  range.Col1 = TileIndex(std::ceil((double(boxX) + boxW - tileX) / tileW)) - 1;
  range.Row0 = TileIndex(std::floor((double(boxY) - tileY) / tileH));
  range.Row1 = TileIndex(std::ceil((double(boxY) + boxH - tileY) / tileH)) - 1;
  // With indices held to 2^30 either way, a side has at most 2^31 tiles and the product at most
  // 2^62.
  range.Count = (range.Col1 - range.Col0 + 1) * (range.Row1 - range.Row0 + 1);
  return range;
}

// Replaces the box with the upright box around its four corners taken back through the matrix. A
// scale of 2 turns a 100 by 50 box into 50 by 25; under a rotation the result is larger than the
// area needed, but still covers it. A matrix too close to singular leaves the box as it was.
void SvgInverseMappedBox(const TLumoraSvgMatrix& m, float& x, float& y, float& w, float& h) {
  const double det = double(m.A) * m.D - double(m.B) * m.C;
  if (std::fabs(det) < kSmallestPatternDeterminant) return;
  // The inverse of (A B C D E F) applied to a point.
  auto inverse = [&](double px, double py) {
    const double ux = px - m.E, uy = py - m.F;
    return std::pair<double, double>((m.D * ux - m.C * uy) / det, (m.A * uy - m.B * ux) / det);
  };
  const std::pair<double, double> corners[4] = {inverse(x, y), inverse(x + w, y), inverse(x, y + h),
                                                inverse(x + w, y + h)};
  double minX = corners[0].first, maxX = minX, minY = corners[0].second, maxY = minY;
  for (const auto& [cx, cy] : corners) {
    minX = std::min(minX, cx);
    maxX = std::max(maxX, cx);
    minY = std::min(minY, cy);
    maxY = std::max(maxY, cy);
  }
  x = float(minX);
  y = float(minY);
  w = float(maxX - minX);
  h = float(maxY - minY);
}

// --- Gradients ---

namespace {

// A gradient's geometry in the units it is painted in: percentages of a
// user-space gradient are shares of the viewport, as in any user-space
// length; the focal point defaults to the centre.
struct TGradientGeometry {
  float X1, Y1, X2, Y2, CX, CY, R, FX, FY, FR;
};

TGradientGeometry GradientGeometry(const TLumoraSvgGradient& g, float viewportW, float viewportH) {
  TGradientGeometry m{g.X1, g.Y1, g.X2, g.Y2, g.CX, g.CY, g.R, g.FX, g.FY, g.FR};
  if (g.UserSpaceOnUse) {
    // Radii have no axis of their own, so their percentages refer to the diagonal over the square
    // root of two: a 300 by 400 viewport gives 500 / 1.414, about 353.6.
    const float diagonal =
        float(std::hypot(double(viewportW), double(viewportH)) / std::numbers::sqrt2);
    const std::pair<float*, float> references[] = {
        {&m.X1, viewportW}, {&m.Y1, viewportH}, {&m.X2, viewportW}, {&m.Y2, viewportH},
        {&m.CX, viewportW}, {&m.CY, viewportH}, {&m.R, diagonal},   {&m.FX, viewportW},
        {&m.FY, viewportH}, {&m.FR, diagonal}};
    // The references run in the order of the coordinate bits.
    for (size_t i = 0; i < std::size(references); ++i)
      if (g.PercentCoords & (1u << i)) *references[i].first *= references[i].second;
  }
  // This follows the percentage step so that a focus not given copies the centre in its final
  // units.
  if (!(g.GivenCoords & svgCoordFX)) m.FX = m.CX;
  if (!(g.GivenCoords & svgCoordFY)) m.FY = m.CY;
  return m;
}

// A negative or NaN focal radius becomes 0.
void SetFocus(TLumoraRadialGradientLayer& layer, TLumoraSvgPoint focus, float focalRadius) {
  layer.HasFocus = true;
  layer.FocusX = focus.X;
  layer.FocusY = focus.Y;
  layer.FocusRadius = focalRadius > 0 ? focalRadius : 0;
}

}  // namespace

// Null means there is nothing to paint, and both callers then discard the path. The caller owns
// the matrix; applied points to it when the gradient has a transform and is null otherwise. A
// gradient with a single stop returns before the box and transform are looked at, so callers must
// handle that case before using any geometry.
const TLumoraSvgGradient* TLumoraSvgCanvasRenderer::UsableGradient(
    const std::string& id, TLumoraSvgMatrix& transform, const TLumoraSvgMatrix*& applied) {
  applied = nullptr;
  const TLumoraSvgGradient* gradient = ResolveGradient(id);
  if (!gradient || gradient->Stops.empty()) return nullptr;
  // One stop paints its colour: there is nothing to spread over the box.
  if (gradient->Stops.size() < kFewestGradientStops) return gradient;
  // Only a gradient in bounding-box units needs a box with area.
  if (!gradient->UserSpaceOnUse &&
      (!HasBounds || MaxX - MinX < kThinnestGradientBox || MaxY - MinY < kThinnestGradientBox))
    return nullptr;
  if (!gradient->GradientTransform.empty()) {
    transform = ParseTransform(gradient->GradientTransform);
    applied = &transform;
  }
  return gradient;
}

void TLumoraSvgCanvasRenderer::FillWithGradient(const TLumoraSvgState& state, bool evenOdd) {
  TLumoraSvgMatrix transform;
  const TLumoraSvgMatrix* t = nullptr;
  const TLumoraSvgGradient* gradient = UsableGradient(state.FillUrl, transform, t);
  if (!gradient) return Canvas->DiscardPath();
  if (gradient->Stops.size() < kFewestGradientStops)
    return Canvas->FillPath(SvgColorWithOpacity(gradient->Stops[0].Color, state.FillOpacity),
                            evenOdd);
  const float w = MaxX - MinX, h = MaxY - MinY;
  const bool unitBox = !gradient->UserSpaceOnUse;
  const TGradientGeometry g = GradientGeometry(*gradient, ViewBoxWidth, ViewBoxHeight);
  // In box units the gradient keeps its 0 to 1 coordinates and the layer's matrix places them. In
  // a 100 by 40 box at (10, 20), the point (0.5, 0.5) lands at (60, 40).
  auto setUnitTransform = [&](TLumoraGradientBase& layer) {
    layer.HasUnitTransform = unitBox;
    if (unitBox) layer.UnitTransform = {w, 0, 0, h, MinX, MinY};
  };

  if (!gradient->IsRadial) {
    TLumoraLinearGradientLayer layer;
    setUnitTransform(layer);
    // The gradient's own transform applies to the raw coordinates, before the box mapping.
    const TLumoraSvgPoint p1 = Map(t, {g.X1, g.Y1});
    const TLumoraSvgPoint p2 = Map(t, {g.X2, g.Y2});
    // The corners in the space the points are in.
    const TLumoraSvgPoint unit[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    const TLumoraSvgPoint box[4] = {{MinX, MinY}, {MaxX, MinY}, {MinX, MaxY}, {MaxX, MaxY}};
    LayOutSvgLinearStops(layer, *gradient, p1, p2, unitBox ? unit : box, state.FillOpacity);
    Canvas->FillPathLinearGradient(&layer, evenOdd);
    return;
  }
  TLumoraRadialGradientLayer layer;
  setUnitTransform(layer);
  const TLumoraSvgPoint centre = Map(t, {g.CX, g.CY});
  layer.CenterX = centre.X;
  layer.CenterY = centre.Y;
  layer.RadiusX = layer.RadiusY = g.R;
  float focalRadius = g.FR;
  // The radii take only the lengths of the matrix columns, so a pure rotation leaves them
  // unchanged and moves just the centre and focus. The focal radius is a single number and follows
  // the x scale.
  if (t) {
    const float scaleX = std::sqrt(t->A * t->A + t->B * t->B);
    layer.RadiusX *= scaleX;
    layer.RadiusY *= std::sqrt(t->C * t->C + t->D * t->D);
    focalRadius *= scaleX;
  }
  SetFocus(layer, Map(t, {g.FX, g.FY}), focalRadius);
  AddSvgStopPoints(layer, *gradient, state.FillOpacity);
  Canvas->FillPathRadialGradient(&layer, evenOdd);
}

// Path strokes take no unit transform, so the layer is built in user space.
void TLumoraSvgCanvasRenderer::StrokeWithGradient(const TLumoraSvgState& state) {
  TLumoraSvgMatrix transform;
  const TLumoraSvgMatrix* t = nullptr;
  const TLumoraSvgGradient* gradient = UsableGradient(state.StrokeUrl, transform, t);
  if (!gradient) return Canvas->DiscardPath();
  if (gradient->Stops.size() < kFewestGradientStops)
    return Canvas->StrokePath(SvgColorWithOpacity(gradient->Stops[0].Color, state.StrokeOpacity),
                              state.StrokeWidth);
  const float w = MaxX - MinX, h = MaxY - MinY;
  const bool unitBox = !gradient->UserSpaceOnUse;
  const TGradientGeometry g = GradientGeometry(*gradient, ViewBoxWidth, ViewBoxHeight);
  // The gradient transform comes first, while coordinates are still box fractions. A shift of 0.5
  // therefore moves a point by half the box, 100 units in a box 200 wide.
  auto toUser = [&](TLumoraSvgPoint p) {
    p = Map(t, p);
    if (unitBox) p = {p.X * w + MinX, p.Y * h + MinY};
    return p;
  };

  if (!gradient->IsRadial) {
    TLumoraLinearGradientLayer layer;
    // The end points are already in user space, so the corners are too, even for a gradient in box
    // units.
    const TLumoraSvgPoint box[4] = {{MinX, MinY}, {MaxX, MinY}, {MinX, MaxY}, {MaxX, MaxY}};
    LayOutSvgLinearStops(layer, *gradient, toUser({g.X1, g.Y1}), toUser({g.X2, g.Y2}), box,
                         state.StrokeOpacity);
    Canvas->StrokePathLinearGradient(&layer, state.StrokeWidth);
    return;
  }
  TLumoraRadialGradientLayer layer;
  const TLumoraSvgPoint centre = toUser({g.CX, g.CY});
  layer.CenterX = centre.X;
  layer.CenterY = centre.Y;
  // Each radius scales with its own side, so 0.5 in a 200 by 100 box gives radii of 100 and 50.
  // The focal radius uses the width alone.
  layer.RadiusX = unitBox ? g.R * w : g.R;
  layer.RadiusY = unitBox ? g.R * h : g.R;
  float focalRadius = unitBox ? g.FR * w : g.FR;
  if (t) {
    const float scaleX = std::sqrt(t->A * t->A + t->B * t->B);
    layer.RadiusX *= scaleX;
    layer.RadiusY *= std::sqrt(t->C * t->C + t->D * t->D);
    focalRadius *= scaleX;
  }
  SetFocus(layer, toUser({g.FX, g.FY}), focalRadius);
  AddSvgStopPoints(layer, *gradient, state.StrokeOpacity);
  Canvas->StrokePathRadialGradient(&layer, state.StrokeWidth);
}

// --- Patterns ---

void TLumoraSvgCanvasRenderer::FillWithPattern(const TLumoraSvgState& state, bool evenOdd) {
  TLumoraSvgPatternInfo info;
  if (!GetPatternInfo(state.FillUrl, info) || !HasBounds) return Canvas->DiscardPath();
  // Child content is preferred to an image. The depth limit ends the recursion of a pattern whose
  // content is filled with a pattern again; past it the image is used if there is one, and
  // otherwise nothing is painted.
  const bool renderContent = info.HasContent && info.Content && PatternDepth < kMaxSvgPatternDepth;
  TLumoraImageHandle image = 0;
  if (!renderContent && !info.ImageHref.empty()) image = GetImage(info.ImageHref);
  if (!renderContent && image == 0) return Canvas->DiscardPath();
  float bx = MinX, by = MinY, bw = MaxX - MinX, bh = MaxY - MinY;
  // The negated tests turn away NaN sizes as well as empty ones.
  if (!(bw > 0) || !(bh > 0)) return Canvas->DiscardPath();
  // The content's bounding-box units follow the shape's own box, before the
  // pattern transform.
  const float contentW = bw, contentH = bh;

  float tx = 0, ty = 0, tw = 0, th = 0;
  info.ResolveTile(LengthBasis(State.FontSize), tx, ty, tw, th);
  // The tile is given in fractions of the shape's box: in a box 200 wide at x = 10, an x of 0.1
  // and a width of 0.25 become 30 and 50.
  if (!info.UserSpaceUnits) {
    tx = tx * bw + bx;
    ty = ty * bh + by;
    tw *= bw;
    th *= bh;
  }

  Canvas->SaveState();
  const TCanvasStateGuard restore{*Canvas};
  // The shape becomes the clip before the pattern transform is set, so the transform moves the
  // tiles and not the outline they show through.
  Canvas->ClipPath(evenOdd);
  const bool faded = state.FillOpacity < 1;
  // The opacity surrounds all the tiles together, so it must be popped before this method's saved
  // state ends.
  if (faded) Canvas->PushOpacity(state.FillOpacity);
  if (info.HasTransform) {
    const TLumoraSvgMatrix& m = info.Transform;
    Canvas->Transform(m.A, m.B, m.C, m.D, m.E, m.F);
    // Tiles are counted in the pattern's own space, so the box to cover is carried back into it.
    SvgInverseMappedBox(m, bx, by, bw, bh);
  }
  const TLumoraSvgTileRange tiles = SvgPatternTiles(tx, ty, tw, th, bx, by, bw, bh);
  if (renderContent)
    DrawPatternContent(info, tx, ty, tw, th, contentW, contentH, tiles);
  else
    DrawPatternImage(info, image, tx, ty, tw, th, bx, by, bw, bh, tiles);
  if (faded) Canvas->PopOpacity();
}

void TLumoraSvgCanvasRenderer::ApplyPatternContentTransform(const TLumoraSvgPatternInfo& info,
                                                            float tw, float th, float bw,
                                                            float bh) {
  // A view box takes precedence over box units. With a tile 50 wide and a view box 100 wide from x
  // = 10, the scale is 0.5 and the shift -5, which puts content at x = 10 on the tile's left edge.
  if (info.HasViewBox) {
    const float sx = tw / info.ViewBoxWidth, sy = th / info.ViewBoxHeight;
    Canvas->Transform(sx, 0, 0, sy, -info.ViewBoxX * sx, -info.ViewBoxY * sy);
  } else if (info.ContentBoundingBoxUnits) {
    Canvas->Transform(bw, 0, 0, bh, 0, 0);
  }
}

void TLumoraSvgCanvasRenderer::DrawPatternContent(const TLumoraSvgPatternInfo& info, float tx,
                                                  float ty, float tw, float th, float bw, float bh,
                                                  const TLumoraSvgTileRange& tiles) {
  // The content records its own paths and boxes; the shape's come back after.
  struct TAside {
    TLumoraSvgCanvasRenderer& Renderer;
    std::vector<TPathEntry> Path;
    bool HasBounds;
    float MinX, MinY, MaxX, MaxY;
    // Runs on each way out of the method, so the shape's path, box and nesting depth come back
    // whichever way the tiles were drawn.
    ~TAside() {
      Renderer.Path = std::move(Path);
      Renderer.HasBounds = HasBounds;
      Renderer.MinX = MinX;
      Renderer.MinY = MinY;
      Renderer.MaxX = MaxX;
      Renderer.MaxY = MaxY;
      --Renderer.PatternDepth;
    }
  };
  ++PatternDepth;
  const TAside aside{*this, std::exchange(Path, {}), HasBounds, MinX, MinY, MaxX, MaxY};
  // Must follow the copy above, or the shape's box would be lost.
  ResetBounds();

  float scaleX = 1, scaleY = 1;
  // The offscreen tile is sized by the canvas's current scale, so that it has about as many pixels
  // as it covers when drawn.
  Canvas->GetScale(scaleX, scaleY);
  auto pixels = [](float length) {
    const double value = std::ceil(double(length));
    // Sizes below one pixel and NaN both give 1, which keeps the conversion below in range.
    if (!(value >= 1)) return 1;
    return int32_t(std::min(value, double(kMaxSvgPatternTileSide)));
  };
  const int32_t pw = pixels(tw * scaleX), ph = pixels(th * scaleY);
  // When the offscreen drawing can't begin, or ends without an image, control falls through to
  // drawing the content tile by tile. The size checks also guard the divisions in the next step.
  if (tiles.Count > kFewestOffscreenTiles && tw > 0 && th > 0 && Canvas->BeginOffscreen(pw, ph)) {
    // Stretches the tile to fill whole pixels. A tile 12.3 units wide at scale 1 gets 13 pixels
    // and a factor of 13 / 12.3, so no part of a pixel stays empty at its edge.
    Canvas->Transform(float(pw) / tw, 0, 0, float(ph) / th, 0, 0);
    ApplyPatternContentTransform(info, tw, th, bw, bh);
    RenderPatternContent(info.Content);
    if (const TLumoraImageHandle tile = Canvas->EndOffscreen()) {
      // The area drawn is made of whole tiles: with tx = 5, tw = 10 and columns 0 to 2 it starts
      // at 5 and is 30 wide. The clip set by the caller trims it to the shape.
      Canvas->DrawImageTiled(tile, tx, ty, tw, th, float(tiles.Col0 * double(tw) + tx),
                             float(tiles.Row0 * double(th) + ty),
                             float((tiles.Col1 - tiles.Col0 + 1) * double(tw)),
                             float((tiles.Row1 - tiles.Row0 + 1) * double(th)));
      Canvas->FreeImage(tile);
      return;
    }
  }
  // This limit concerns only drawing tile by tile, where each tile renders the content anew. Above
  // it nothing is painted.
  if (tiles.Count > kMaxSvgPatternTiles) return;
  for (int64_t row = tiles.Row0; row <= tiles.Row1; ++row) {
    for (int64_t col = tiles.Col0; col <= tiles.Col1; ++col) {
      Canvas->SaveState();
      const TCanvasStateGuard restore{*Canvas};
      // Each offset comes from the tile's index in double precision, so rounding errors don't add
      // up across a long row.
      Canvas->Transform(1, 0, 0, 1, float(col * double(tw) + tx), float(row * double(th) + ty));
      // Clips to the tile's own rectangle, so content reaching past it doesn't spill into the next
      // tile.
      Canvas->BeginPath();
      Canvas->MoveTo(0, 0);
      Canvas->LineTo(tw, 0);
      Canvas->LineTo(tw, th);
      Canvas->LineTo(0, th);
      Canvas->ClosePath();
      Canvas->ClipPath(false);
      ApplyPatternContentTransform(info, tw, th, bw, bh);
      RenderPatternContent(info.Content);
    }
  }
}

void TLumoraSvgCanvasRenderer::DrawPatternImage(const TLumoraSvgPatternInfo& info,
                                                TLumoraImageHandle image, float tx, float ty,
                                                float tw, float th, float bx, float by, float bw,
                                                float bh, const TLumoraSvgTileRange& tiles) {
  float ox = info.ImageX, oy = info.ImageY, ow = info.ImageWidth, oh = info.ImageHeight;
  if (info.HasViewBox) {
    const float sx = tw / info.ViewBoxWidth, sy = th / info.ViewBoxHeight;
    // The image is placed in view box units: at x = 20 in a view box starting at 10, with a scale
    // of 0.5, it lies 5 from the tile's left edge.
    ox = (info.ImageX - info.ViewBoxX) * sx;
    oy = (info.ImageY - info.ViewBoxY) * sy;
    ow = info.ImageWidth * sx;
    oh = info.ImageHeight * sy;
  } else if (info.ContentBoundingBoxUnits) {
    const bool fractions =
        info.ImageWidth <= kLargestFractionalImage && info.ImageHeight <= kLargestFractionalImage;
    // A size too large to be a fraction is set to 0, which the next check turns into the whole
    // tile.
    ox = fractions ? info.ImageX * tw : 0;
    oy = fractions ? info.ImageY * th : 0;
    ow = fractions ? info.ImageWidth * tw : 0;
    oh = fractions ? info.ImageHeight * th : 0;
  }
  if (!(ow > 0) || !(oh > 0)) {
    ox = oy = 0;
    ow = tw;
    oh = th;
  }
  // An image that fills its tile needs one tiled draw over the box, and so isn't subject to the
  // tile limit. Any gap or offset needs a separate draw per tile.
  if (std::fabs(ox) < kExactTile && std::fabs(oy) < kExactTile && std::fabs(ow - tw) < kExactTile &&
      std::fabs(oh - th) < kExactTile)
    return Canvas->DrawImageTiled(image, tx, ty, tw, th, bx, by, bw, bh);
  if (tiles.Count > kMaxSvgPatternTiles) return;
  for (int64_t row = tiles.Row0; row <= tiles.Row1; ++row)
    for (int64_t col = tiles.Col0; col <= tiles.Col1; ++col)
      Canvas->DrawImage(image, float(col * double(tw) + tx + ox), float(row * double(th) + ty + oy),
                        ow, oh);
}

void TLumoraSvgCanvasRenderer::RenderPatternContent(const TDOMElement* pattern) {
  // The content inherits from the document root, never from the shape being
  // filled.
  RenderChildren(pattern, State);
}

}  // namespace lumora
