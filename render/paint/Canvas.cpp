/*
 * Gives the canvas its fallback behaviour and builds larger drawing operations out of smaller
 * ones. Many bodies do nothing or answer false, 0 or a scale of 1. The rest are compositions:
 * tiles are counted and drawn one by one, a gradient fill of a path becomes a clip and a rectangle
 * fill, and an animation is decoded and turned into one image per frame. Text widths pass through
 * WidthCache, which TextWidth fills and DeleteFont and ClearWidthCache empty.
 */
#include "render/paint/Canvas.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "render/foundation/Limits.h"
#include "render/foundation/LocalFile.h"
#include "render/image/AnimatedImage.h"
#include "render/image/ApngDecode.h"
#include "render/image/GifDecode.h"
#include "render/image/WebPDecode.h"

namespace lumora {

namespace {

// A rectangle that covers whatever a path clip leaves visible.
constexpr float CoverOrigin = -1000000.0f;
constexpr float CoverSize = 2000000.0f;
// Reaches one unit beyond the unit square of a bounding box on every side.
constexpr float UnitCoverOrigin = -1.0f;
constexpr float UnitCoverSize = 3.0f;

// The size an animation's header declares (a GIF's logical screen, a PNG's
// IHDR); false when the bytes do not hold one. The position is kept.
bool DeclaredAnimationSize(TLumoraStream& stream, int64_t& width, int64_t& height) {
  const size_t position = stream.Position();
  uint8_t head[24] = {};
  const size_t got = stream.Read(head, sizeof head);
  // Put back so that the decoder chosen later reads the same bytes from their start.
  stream.Seek(position);
  if (got >= 10 && head[0] == 'G' && head[1] == 'I' && head[2] == 'F') {
    width = head[6] | head[7] << 8;
    height = head[8] | head[9] << 8;
    return true;
  }
  if (got < 24 || head[12] != 'I' || head[13] != 'H' || head[14] != 'D' || head[15] != 'R')
    return false;
  auto big32 = [&head](int at) {
    // PNG stores its sizes high byte first. The top byte is widened to 64 bits before the shift,
    // so 0x80 or more there gives a large positive size, not a negative one.
    return int64_t{head[at]} << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3];
  };
  width = big32(16);
  height = big32(20);
  return true;
}

// The first and last index of the tiles of the given size, anchored at
// anchor, that meet [start, start + length); false when they cannot be
// counted (NaN, infinite or oversized values).
bool TileRange(float anchor, float tile, float start, float length, int64_t& first, int64_t& last) {
  // With anchor 10, tile 20, start 0 and length 100, low is floor(-0.5) = -1 and high is ceil(4.5)
  // - 1 = 4, so six tiles cover -10 to 110. The - 1 leaves out a tile that would begin exactly at
  // the end.
  const double low = std::floor((double(start) - anchor) / tile);
  const double high = std::ceil((double(start) + length - anchor) / tile) - 1;
  // Tested before the casts, since converting a double outside the integer's range is undefined.
  constexpr double limit = double(int64_t{1} << 40);
  if (!std::isfinite(low) || !std::isfinite(high) || std::fabs(low) > limit ||
      std::fabs(high) > limit)
    return false;
  first = static_cast<int64_t>(low);
  last = static_cast<int64_t>(high);
  return true;
}

template <class TLayer>
using TGradientFill = void (TLumoraCanvas::*)(float, float, float, float, const TLumoraBorderRadii&,
                                              const TLayer*);

// Clips to the current path and fills a rectangle that covers the clip.
template <class TLayer>
void FillPathWithGradient(TLumoraCanvas& canvas, const TLayer* gradient, bool evenOdd,
                          TGradientFill<TLayer> fill) {
  // There is nothing to fill with, but the path is still discarded so that it is not left for the
  // next operation.
  if (!gradient) return canvas.DiscardPath();
  const TLumoraBorderRadii square;
  canvas.SaveState();
  canvas.ClipPath(evenOdd);
  if (gradient->HasUnitTransform) {
    const TLumoraGradientMatrix& m = gradient->UnitTransform;
    // Set after the clip, so that it serves only the fill: the gradient is then in units of the
    // bounding box, and the rectangle spans -1 to 2. RestoreState undoes both the clip and the
    // transform.
    canvas.Transform(m.M11, m.M12, m.M21, m.M22, m.Dx, m.Dy);
    (canvas.*fill)(UnitCoverOrigin, UnitCoverOrigin, UnitCoverSize, UnitCoverSize, square,
                   gradient);
  } else {
    (canvas.*fill)(CoverOrigin, CoverOrigin, CoverSize, CoverSize, square, gradient);
  }
  canvas.RestoreState();
}

}  // namespace

void TLumoraCanvas::PushOpacity(float) {}
void TLumoraCanvas::PushOpacityWithin(float opacity, const TLumoraPosition&) {
  PushOpacity(opacity);
}
void TLumoraCanvas::PopOpacity() {}
void TLumoraCanvas::PushMask(TLumoraImageHandle, float, float, float, float) {}
void TLumoraCanvas::PopMask() {}
bool TLumoraCanvas::BeginBlendMode(uint8_t) { return false; }
void TLumoraCanvas::EndBlendMode() {}

void TLumoraCanvas::SetLineStyle(TLumoraLineCap cap, TLumoraLineJoin join) {
  LineCap = cap;
  LineJoin = join;
}

void TLumoraCanvas::SetDashPattern(std::span<const float> dashes, float offset) {
  DashArray.assign(dashes.begin(), dashes.end());
  DashOffset = offset;
}

void TLumoraCanvas::ClearDashPattern() {
  DashArray.clear();
  DashOffset = 0;
}

bool TLumoraCanvas::LoadFontData(const void*, uint32_t, uint64_t& handle) {
  handle = 0;
  return false;
}

void TLumoraCanvas::UnloadFontData(uint64_t) {}

void TLumoraCanvas::DrawTextAtBaseline(std::string_view text, TLumoraFontHandle font,
                                       const TLumoraFontMetrics& metrics,
                                       const TLumoraWebColor& color, float x, float baselineY) {
  // The ascent is taken off to get from the baseline to the top of the text: baseline 100 with
  // ascent 12 gives 88. The width of 1000000 takes the place of a measured one.
  DrawText(text, font, color, x, baselineY - metrics.Ascent, 1000000.0f, metrics.Height);
}

void TLumoraCanvas::StrokeText(std::string_view, TLumoraFontHandle, const TLumoraFontMetrics&,
                               const TLumoraWebColor&, float, float, float) {}

void TLumoraCanvas::GetImageExtent(TLumoraImageHandle image, TLumoraImageExtent& extent) {
  extent = TLumoraImageExtent();
  GetImageSize(image, extent.Width, extent.Height);
  // 0 x 0 is no image, which fixes nothing.
  if (extent.Width == 0 && extent.Height == 0) return;
  extent.HasWidth = extent.HasHeight = true;
  if (extent.Width > 0 && extent.Height > 0) extent.Ratio = extent.Width / extent.Height;
}

bool TLumoraCanvas::ImageTileGrid(float x, float y, float tileWidth, float tileHeight, float clipX,
                                  float clipY, float clipWidth, float clipHeight,
                                  TLumoraTileGrid& grid) {
  grid = TLumoraTileGrid();
  // Written as negated tests so that NaN is refused as well.
  if (!(tileWidth > 0) || !(tileHeight > 0)) return false;
  TLumoraTileGrid range;
  if (!TileRange(x, tileWidth, clipX, clipWidth, range.FirstColumn, range.LastColumn) ||
      !TileRange(y, tileHeight, clipY, clipHeight, range.FirstRow, range.LastRow))
    return false;
  // An empty clip ends here: with width 0 at the anchor it gives first 0 and last -1.
  if (range.LastColumn < range.FirstColumn || range.LastRow < range.FirstRow) return false;
  const int64_t columns = range.LastColumn - range.FirstColumn + 1;
  const int64_t rows = range.LastRow - range.FirstRow + 1;
  // Divides instead of multiplying, as each count can reach about 2 to the power 41 and the
  // product could overflow.
  if (columns > kMaxImageTiles || rows > kMaxImageTiles / columns) return false;
  grid = range;
  return true;
}

void TLumoraCanvas::DrawImageTiled(TLumoraImageHandle image, float x, float y, float tileWidth,
                                   float tileHeight, float clipX, float clipY, float clipWidth,
                                   float clipHeight) {
  TLumoraTileGrid grid;
  if (image == 0 ||
      !ImageTileGrid(x, y, tileWidth, tileHeight, clipX, clipY, clipWidth, clipHeight, grid))
    return;
  // The clip rectangle only selects the tiles; each is drawn whole, so those at the edges can
  // reach past it. Positions come from the index in double, not from adding up tile sizes, so
  // rounding does not build up.
  for (int64_t row = grid.FirstRow; row <= grid.LastRow; ++row)
    for (int64_t column = grid.FirstColumn; column <= grid.LastColumn; ++column)
      DrawImage(image, float(x + double(column) * tileWidth), float(y + double(row) * tileHeight),
                tileWidth, tileHeight);
}

TLumoraImageHandle TLumoraCanvas::LoadImageStream(TLumoraStream*) { return 0; }

TLumoraImageHandle TLumoraCanvas::LoadWebPFile(const std::string& fileName) {
  std::string bytes;
  if (!ReadLocalFile(fileName, bytes, kMaxImageFileBytes) || bytes.empty()) return 0;
  int32_t width = 0, height = 0;
  uint8_t* pixels = nullptr;
  if (!DecodeWebP(reinterpret_cast<const uint8_t*>(bytes.data()), int32_t(bytes.size()), width,
                  height, pixels, ImageBudget()))
    return 0;
  // Takes over the decoder's buffer so that it is freed on return; CreateImage must be done with
  // the pixels by then.
  const std::unique_ptr<uint8_t, void (*)(uint8_t*)> owned(pixels, &FreeWebP);
  return CreateImage(width, height, pixels, width * 4);
}

TLumoraImageHandle TLumoraCanvas::LoadSvgImage(std::string_view, std::string_view) { return 0; }

TLumoraImageHandle TLumoraCanvas::AdoptImage(int32_t width, int32_t height,
                                             std::vector<uint8_t> pixels) {
  // Four bytes a pixel, so 10 by 10 needs exactly 400. The sides become size_t before the
  // multiplication, since an int32_t product could overflow.
  if (width <= 0 || height <= 0 || pixels.size() != size_t(width) * size_t(height) * 4) return 0;
  return CreateImage(width, height, pixels.data(), width * 4);
}

// Returns an animation that the caller owns, or null on failure. The order is header, budget,
// decoding, then images, so that a refusal by size or budget costs no decoding.
TLumoraAnimatedImage* TLumoraCanvas::LoadAnimatedImage(TLumoraStream* stream) {
  if (!stream) return nullptr;
  int64_t declaredWidth = 0, declaredHeight = 0;
  // A size no decoder takes is no budget's refusal.
  if (!DeclaredAnimationSize(*stream, declaredWidth, declaredHeight) ||
      !ImageSizeAllowed(declaredWidth, declaredHeight))
    return nullptr;
  // The frames the budget has room for are charged before any is decoded,
  // and the decoder makes no more: the frames past them are left out, as
  // past the animation bounds. Without room for one, the load is refused.
  TLumoraImageCharge charge =
      TLumoraImageCharge::Animation(ImageBudget(), declaredWidth, declaredHeight);
  if (!charge.Held()) return nullptr;
  TLumoraRawAnimation raw;
  bool decoded = false;
  if (IsGifStream(stream)) {
    decoded = DecodeGifWithin(stream, raw, charge.ByteRoom());
  } else if (IsApngStream(stream)) {
    decoded = DecodeApngWithin(stream, raw, charge.ByteRoom());
  }
  // The header read here is the one the decoders read.
  if (!decoded || raw.Frames.empty() || raw.Width != declaredWidth ||
      raw.Height != declaredHeight || int64_t(raw.Frames.size()) > charge.FrameRoom())
    return nullptr;
  auto animation = std::make_unique<TLumoraAnimatedImage>();
  animation->Width = raw.Width;
  animation->Height = raw.Height;
  animation->LoopCount = raw.LoopCount;
  for (TLumoraRawAnimFrame& frame : raw.Frames) {
    // Each frame's pixels pass to the canvas as they are, one frame at a time.
    const TLumoraImageHandle image = AdoptImage(raw.Width, raw.Height, std::move(frame.Pixels));
    // Frees the frame's storage at once, so the raw pixels shrink as the canvas images are made.
    std::vector<uint8_t>().swap(frame.Pixels);
    if (image == 0) {
      // A half-made animation is not returned, so the images already made for it are freed first.
      for (const TLumoraAnimFrame& made : animation->Frames) FreeImage(made.Image);
      return nullptr;
    }
    animation->AddFrame(image, frame.Delay);
  }
  // Reached only when every decoded frame has its image. The charge is told the real frame count,
  // which can be below the room it held.
  charge.Keep(animation->FrameCount());
  return animation.release();
}

bool TLumoraCanvas::BeginOffscreen(int32_t, int32_t) { return false; }

TLumoraImageHandle TLumoraCanvas::EndOffscreen() { return 0; }

void TLumoraCanvas::GetScale(float& scaleX, float& scaleY) {
  scaleX = 1;
  scaleY = 1;
}

void TLumoraCanvas::BeginPath() {}
void TLumoraCanvas::MoveTo(float, float) {}
void TLumoraCanvas::LineTo(float, float) {}
void TLumoraCanvas::CubicTo(float, float, float, float, float, float) {}
void TLumoraCanvas::ClosePath() {}
void TLumoraCanvas::FillPath(const TLumoraWebColor&, bool) {}
void TLumoraCanvas::StrokePath(const TLumoraWebColor&, float) {}
void TLumoraCanvas::FillStrokePath(const TLumoraWebColor&, const TLumoraWebColor&, float, bool) {}
void TLumoraCanvas::DiscardPath() { BeginPath(); }
void TLumoraCanvas::ClipPath(bool) {}

void TLumoraCanvas::FillPathLinearGradient(const TLumoraLinearGradientLayer* gradient,
                                           bool evenOdd) {
  FillPathWithGradient(*this, gradient, evenOdd, &TLumoraCanvas::FillLinearGradient);
}

void TLumoraCanvas::FillPathRadialGradient(const TLumoraRadialGradientLayer* gradient,
                                           bool evenOdd) {
  FillPathWithGradient(*this, gradient, evenOdd, &TLumoraCanvas::FillRadialGradient);
}

// Draws nothing, but still discards the path, so that it is not left for the next operation.
void TLumoraCanvas::StrokePathLinearGradient(const TLumoraLinearGradientLayer*, float) {
  DiscardPath();
}

void TLumoraCanvas::StrokePathRadialGradient(const TLumoraRadialGradientLayer*, float) {
  DiscardPath();
}

void TLumoraCanvas::Transform(float, float, float, float, float, float) {}
void TLumoraCanvas::SetSize(int32_t, int32_t, float) {}
void TLumoraCanvas::SetScale(float value) { Scale = value; }

bool TLumoraCanvas::QuickTextWidth(std::string_view, TLumoraFontHandle, float&) { return false; }

// Asks QuickTextWidth first, then the cache, and measures only when both fail. Quick answers are
// not cached.
float TLumoraCanvas::TextWidth(std::string_view text, TLumoraFontHandle font) {
  float width;
  if (QuickTextWidth(text, font, width)) return width;
  if (WidthCache.Find(font, text, width)) return width;
  width = MeasureText(text, font);
  WidthCache.Add(font, text, width);
  return width;
}

void TLumoraCanvas::DeleteFont(TLumoraFontHandle font) {
  // The widths go before the font does, since a later font may be given the same handle and would
  // then find them.
  WidthCache.ForgetFont(font);
  FreeFont(font);
}

void TLumoraCanvas::ClearWidthCache() { WidthCache.Clear(); }

}  // namespace lumora
