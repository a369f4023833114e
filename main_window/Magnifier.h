#pragma once

// The magnifier's geometry: which square of the screen it grabs around the
// pointer, how much of that grab a zoom shows, how the shown square is
// stretched into the view, and which grab pixel lies under a point of the
// view. Stretching and picking share one mapping, so a click picks exactly
// the block it is on.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

namespace tintwell {

// Half the side of the grab, whose centre pixel is (GrabRadius, GrabRadius).
constexpr int GrabRadius = 25;
constexpr int GrabSide = 2 * GrabRadius + 1;
constexpr int MinZoom = 1;
constexpr int MaxZoom = 25;

// The half size h of the square on show, 2h + 1 pixels across: zoom 1 shows
// the whole grab, zoom 25 three pixels; zooms outside 1..25 act as the
// nearest end.
int ZoomHalfSizeFor(int zoom);

// The GrabSide square centred on the pointer, shifted inward where it would
// pass an edge of the desktop (left, top, right, bottom in that order).
QRect MagnifierGrabRect(QPoint pointer, const QRect& desktop);

// The 2h + 1 square around the grab's centre stretched to `viewSize` without
// smoothing: every grab pixel becomes a block of equal pixels. A null image
// for an empty view or a grab of the wrong size.
QImage StretchShownSquare(const QImage& grab, int halfSize, QSize viewSize);

// Inverts the outline of the 5 x 5 square centred on `marker`, as a white
// pen in XOR mode would; parts outside the image are left out.
void DrawXorMarker(QImage& view, QPoint marker);

// The grab pixel shown under view point `at`. Points on or past the view's
// right or bottom edge count as its last column or row, so a click never
// reaches a pixel that is not on show; points left of or above it show none.
std::optional<QPoint> MagnifierPixelAt(QPoint at, int halfSize, QSize viewSize, QSize grabSize);

}  // namespace tintwell
