#pragma once

// Desktop images for screen tests whose every pixel tells where it is, so a
// test can check which pixel a grab or a pick came from.

#include <QImage>
#include <QPoint>
#include <QSize>

#include "colour/ColorValue.h"

namespace tintwell::testing {

constexpr int kPositionBlue = 77;

// Red and green are the column and row inside the image (modulo 256).
inline QRgb PositionColor(QPoint inImage) {
  return qRgb(inImage.x() & 0xFF, inImage.y() & 0xFF, kPositionBlue);
}

// The colour value of a screen pixel.
inline TColor ColorOf(QRgb rgb) { return PackRGB(qRed(rgb), qGreen(rgb), qBlue(rgb)); }

inline QImage PositionImage(QSize size) {
  QImage image(size, QImage::Format_RGB32);
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x) image.setPixel(x, y, PositionColor(QPoint(x, y)));
  return image;
}

}  // namespace tintwell::testing
