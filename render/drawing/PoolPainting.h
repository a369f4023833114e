// Painting on a thread of Qt's global pool.
//
// The raster engine splits a fill of more than about a hundred spans, a
// smooth image scale and an image conversion into pieces for Qt's global
// thread pool, unless the painting thread is one of the pool's own. Each
// piece is a task started and waited for: a large translucent shape costs
// more in wake-ups and system time than in blending, and on a busy machine
// the pieces wait for free cores. Painted from a pool thread, every fill is
// blended where it is asked for; the pixels are the same, as the pieces
// never overlap.
#pragma once

#include <functional>

namespace lumora {

// Runs paint on a thread of the global pool and waits for it; runs it where
// it stands when the caller is a pool thread already. An exception paint
// throws is thrown again here. The caller's thread does nothing meanwhile,
// so paint may use what the caller uses, but nothing that must stay on the
// GUI thread (widgets, their painters, pixmaps).
void PaintInPool(const std::function<void()>& paint);

}  // namespace lumora
