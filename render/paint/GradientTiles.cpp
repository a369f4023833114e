#include "render/paint/GradientTiles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "render/foundation/Limits.h"
#include "render/paint/Canvas.h"

namespace lumora {

namespace {

// The pattern image holds enough tiles that at most this many of it cover
// the area along a side (its square is kMaxImageTiles).
constexpr double kPatternTilesPerSide = 1024;

// How many tiles of the grid from anchor meet the span; NaN when the numbers
// are not finite.
double TileCount(float anchor, float tile, float start, float length) {
  const double first = std::floor((double(start) - anchor) / tile);
  const double last = std::ceil((double(start) + length - anchor) / tile);
  return last - first;
}

// Device pixels for a length, at least 1 and at most an image side allows.
int32_t Pixels(double length) {
  const double value = std::ceil(length);
  if (!(value >= 1)) return 1;
  return int32_t(std::min(value, double(kMaxGradientTileSide)));
}

// Paints into a new image of width x height pixels what draw paints in the
// user box from (0, 0) of boxWidth x boxHeight; 0 when the canvas has no
// offscreen drawing.
template <typename Draw>
TLumoraImageHandle PaintImage(TLumoraCanvas& canvas, int32_t width, int32_t height, float boxWidth,
                              float boxHeight, const Draw& draw) {
  if (!canvas.BeginOffscreen(width, height)) return 0;
  canvas.Transform(float(width) / boxWidth, 0, 0, float(height) / boxHeight, 0, 0);
  draw();
  return canvas.EndOffscreen();
}

void PaintOneByOne(TLumoraCanvas& canvas, const TLumoraPosition& tile, const TLumoraPosition& area,
                   const std::function<void()>& paintTile) {
  TLumoraTileGrid grid;
  if (!TLumoraCanvas::ImageTileGrid(tile.X, tile.Y, tile.Width, tile.Height, area.X, area.Y,
                                    area.Width, area.Height, grid))
    return;
  for (int64_t row = grid.FirstRow; row <= grid.LastRow; ++row)
    for (int64_t column = grid.FirstColumn; column <= grid.LastColumn; ++column) {
      canvas.SaveState();
      canvas.Transform(1, 0, 0, 1, float(double(column) * tile.Width),
                       float(double(row) * tile.Height));
      paintTile();
      canvas.RestoreState();
    }
}

}  // namespace

void DrawGradientTiles(TLumoraCanvas& canvas, const TLumoraPosition& tile,
                       const TLumoraPosition& area, const std::function<void()>& paintTile) {
  if (!(tile.Width > 0) || !(tile.Height > 0)) return;
  const double columns = TileCount(tile.X, tile.Width, area.X, area.Width);
  const double rows = TileCount(tile.Y, tile.Height, area.Y, area.Height);
  if (!(columns >= 1) || !(rows >= 1) || !std::isfinite(columns * rows)) return;

  float scaleX = 1, scaleY = 1;
  canvas.GetScale(scaleX, scaleY);
  const double tileWidth = tile.Width, tileHeight = tile.Height;
  TLumoraImageHandle image = PaintImage(canvas, Pixels(tileWidth * scaleX),
                                        Pixels(tileHeight * scaleY), tile.Width, tile.Height, [&] {
                                          canvas.Transform(1, 0, 0, 1, -tile.X, -tile.Y);
                                          paintTile();
                                        });
  // Tiny tiles go into a pattern of many of them first.
  const double acrossX = std::ceil(columns / kPatternTilesPerSide);
  const double acrossY = std::ceil(rows / kPatternTilesPerSide);
  const float patternWidth = float(acrossX * tileWidth),
              patternHeight = float(acrossY * tileHeight);
  if (image != 0 && (acrossX > 1 || acrossY > 1)) {
    const TLumoraImageHandle one = image;
    image = PaintImage(canvas, Pixels(patternWidth * scaleX), Pixels(patternHeight * scaleY),
                       patternWidth, patternHeight, [&] {
                         canvas.DrawImageTiled(one, 0, 0, tile.Width, tile.Height, 0, 0,
                                               patternWidth, patternHeight);
                       });
    canvas.FreeImage(one);
  }
  if (image == 0) {
    // Without offscreen drawing only a bounded grid is painted.
    if (columns * rows <= double(kMaxImageTiles)) PaintOneByOne(canvas, tile, area, paintTile);
    return;
  }
  canvas.DrawImageTiled(image, tile.X, tile.Y, patternWidth, patternHeight, area.X, area.Y,
                        area.Width, area.Height);
  canvas.FreeImage(image);
}

}  // namespace lumora
