/*
 * Maps between the screen grab and the magnified view. ZoomHalfSizeFor sets how much of the grab
 * is on show; StretchShownSquare and MagnifierPixelAt then both go through ShownOffset, so drawing
 * and picking agree as long as they get the same half size and view size.
 */
#include "main_window/Magnifier.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tintwell {

namespace {

// The offset inside the shown square of view coordinate `v` (0 <= v < extent).
int ShownOffset(int v, int side, int extent) {
  // Rounds down, so the result stays below side: with side 13 and extent 180, v = 100 gives 7 and
  // v = 179 gives 12. The 64-bit product cannot overflow.
  return static_cast<int>(static_cast<std::int64_t>(v) * side / extent);
}

}  // namespace

int ZoomHalfSizeFor(int zoom) { return std::clamp(GrabRadius + 1 - zoom, 1, GrabRadius); }

QRect MagnifierGrabRect(QPoint pointer, const QRect& desktop) {
  // Near an edge the pointer is no longer the centre pixel: on a desktop 0..1919 wide, x = 1910
  // gives 1885..1935, moved to 1869..1919.
  QRect grab(pointer.x() - GrabRadius, pointer.y() - GrabRadius, GrabSide, GrabSide);
  if (grab.left() < desktop.left()) grab.moveLeft(desktop.left());
  if (grab.top() < desktop.top()) grab.moveTop(desktop.top());
  // QRect's right and bottom are inclusive; the desktop's end is one past them.
  if (grab.right() > desktop.right()) grab.moveRight(desktop.right());
  if (grab.bottom() > desktop.bottom()) grab.moveBottom(desktop.bottom());
  return grab;
}

QImage StretchShownSquare(const QImage& grab, int halfSize, QSize viewSize) {
  if (viewSize.isEmpty() || grab.size() != QSize(GrabSide, GrabSide)) return {};
  const int h = std::clamp(halfSize, 1, GrabRadius);
  const int side = 2 * h + 1;
  // Half size 6 shows grab columns 19 to 31.
  const int first = GrabRadius - h;
  const QImage source = grab.convertToFormat(QImage::Format_RGB32);
  QImage view(viewSize, QImage::Format_RGB32);
  if (view.isNull()) return {};
  // The column mapping is the same for each row, so it is worked out once.
  std::vector<int> columns(static_cast<std::size_t>(viewSize.width()));
  for (int x = 0; x < viewSize.width(); ++x)
    columns[static_cast<std::size_t>(x)] = first + ShownOffset(x, side, viewSize.width());
  for (int y = 0; y < viewSize.height(); ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(
        source.constScanLine(first + ShownOffset(y, side, viewSize.height())));
    auto* out = reinterpret_cast<QRgb*>(view.scanLine(y));
    for (int x = 0; x < viewSize.width(); ++x) out[x] = in[columns[static_cast<std::size_t>(x)]];
  }
  return view;
}

void DrawXorMarker(QImage& view, QPoint marker) {
  if (view.format() != QImage::Format_RGB32) view = view.convertToFormat(QImage::Format_RGB32);
  const auto invert = [&view](int x, int y) {
    if (!view.rect().contains(x, y)) return;
    auto* line = reinterpret_cast<QRgb*>(view.scanLine(y));
    // The top byte is left alone, and drawing the same marker again restores the image.
    line[x] ^= 0x00FFFFFFu;
  };
  const int left = marker.x() - 2, top = marker.y() - 2, right = marker.x() + 2,
            bottom = marker.y() + 2;
  for (int x = left; x <= right; ++x) {
    invert(x, top);
    invert(x, bottom);
  }
  // The corners were inverted above; doing them twice would undo them.
  for (int y = top + 1; y < bottom; ++y) {
    invert(left, y);
    invert(right, y);
  }
}

std::optional<QPoint> MagnifierPixelAt(QPoint at, int halfSize, QSize viewSize, QSize grabSize) {
  if (viewSize.isEmpty() || at.x() < 0 || at.y() < 0) return std::nullopt;
  const int h = std::clamp(halfSize, 1, GrabRadius);
  const int side = 2 * h + 1;
  const int x = std::min(at.x(), viewSize.width() - 1);
  const int y = std::min(at.y(), viewSize.height() - 1);
  const QPoint pixel(GrabRadius - h + ShownOffset(x, side, viewSize.width()),
                     GrabRadius - h + ShownOffset(y, side, viewSize.height()));
  // A grab smaller than expected yields no pixel instead of a point outside it.
  if (!QRect(QPoint(0, 0), grabSize).contains(pixel)) return std::nullopt;
  return pixel;
}

}  // namespace tintwell
