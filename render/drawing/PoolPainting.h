// Painting on a thread of Qt's global pool, for the command-line tools only.
//
// It rests on how Qt 6.4's raster engine works: a fill of more than about a
// hundred spans, a smooth image scale and an image conversion are split
// into pieces for QThreadPool::globalInstance(), unless the painting thread
// is one of that pool's own. Each piece is a task started and waited for: a
// large translucent shape costs more in wake-ups and system time than in
// blending, and on a busy machine the pieces wait for free cores. Painted
// from a pool thread, every fill is blended where it is asked for; the
// pixels are the same, as the pieces never overlap. Qt releases that split
// on a pool of their own gain nothing from this and lose nothing by it.
//
// A tool owns its process and nothing else there uses the global pool. A
// view must paint on its GUI thread: its host may use the pool (even with a
// task that waits for the GUI thread), and drawing reaches image loading and
// the host's callbacks.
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
