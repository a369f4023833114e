#pragma once

// Where the editor, the new-list window and the modules window go when they
// are shown beside the main window.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace tintwell {

// The top-left corner for a window of size `placed` beside the main window's
// frame `main`, on a screen of size `screen`: tops aligned, 2 px to the right,
// or 6 px to the left when it would pass the screen's right edge. With
// `keepOnScreen` a window that would pass the bottom edge is lifted to the
// screen height less its own height less 70.
QPoint PlaceBesidePosition(const QRect& main, const QSize& placed, const QSize& screen,
                           bool keepOnScreen);

}  // namespace tintwell
