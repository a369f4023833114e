// Repeats a gradient layer's tile over the area its repetition covers.
#pragma once

#include <functional>

#include "render/foundation/Types.h"

namespace lumora {

class TLumoraCanvas;

// Paints the tile at every place of its grid that meets the area, where
// paintTile fills the gradient in the tile's own rectangle under the
// canvas's current transform. The tile is painted once into an image that
// then fills the area as a pattern, whatever the number of tiles, so a tile
// looks the same however many there are, and the cost follows the area's
// pixels. That image holds as many tiles as keep the pattern's count within
// kMaxImageTiles. Only a canvas without offscreen drawing gets the tiles
// painted one by one, and then only a grid within kMaxImageTiles.
void DrawGradientTiles(TLumoraCanvas& canvas, const TLumoraPosition& tile,
                       const TLumoraPosition& area, const std::function<void()>& paintTile);

}  // namespace lumora
