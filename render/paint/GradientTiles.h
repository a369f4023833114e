// Repeats a gradient layer's tile over the area its repetition covers.
#pragma once

#include <functional>

#include "render/foundation/Types.h"

namespace lumora {

class TLumoraCanvas;

// Paints the tile at every place of its grid that meets the area, where
// paintTile fills the gradient in the tile's own rectangle under the
// canvas's current transform. A few tiles are painted one by one; more are
// painted once into an image that then fills the area as a pattern, so the
// cost follows the area's pixels and not the number of tiles. That image
// holds as many tiles as keep the pattern's count within kMaxImageTiles.
void DrawGradientTiles(TLumoraCanvas& canvas, const TLumoraPosition& tile,
                       const TLumoraPosition& area, const std::function<void()>& paintTile);

}  // namespace lumora
