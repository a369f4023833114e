// A canvas frame on a small offscreen image and readers of its pixels.
#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <ostream>

#include "render/drawing/QtCanvas.h"

namespace lumora::testing {

inline TLumoraWebColor Rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
  return TLumoraWebColor::Create(r, g, b, a);
}

inline const TLumoraWebColor Red = Rgba(255, 0, 0);
inline const TLumoraWebColor Green = Rgba(0, 255, 0);
inline const TLumoraWebColor Blue = Rgba(0, 0, 255);

// Unpremultiplied channels of one pixel.
struct TPixel {
  int R = 0, G = 0, B = 0, A = 0;

  bool Near(const TPixel& other, int tolerance) const {
    return std::abs(R - other.R) <= tolerance && std::abs(G - other.G) <= tolerance &&
           std::abs(B - other.B) <= tolerance && std::abs(A - other.A) <= tolerance;
  }
  bool operator==(const TPixel&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const TPixel& p) {
  return out << "rgba(" << p.R << "," << p.G << "," << p.B << "," << p.A << ")";
}

// Compares pixels allowing for rounding in compositing.
inline ::testing::AssertionResult IsNear(const TPixel& actual, const TPixel& expected,
                                         int tolerance = 1) {
  if (actual.Near(expected, tolerance)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << actual << " is not within " << tolerance << " of " << expected;
}

inline TPixel Opaque(const TLumoraWebColor& c) { return {c.Red, c.Green, c.Blue, 255}; }
inline const TPixel Clear{};

inline TPixel PixelOf(const QImage& image, int x, int y) {
  const QColor c = image.pixelColor(x, y);
  if (c.alpha() == 0) return Clear;
  return {c.red(), c.green(), c.blue(), c.alpha()};
}

// A canvas in a frame of the given size and scale, painted to with the
// canvas calls and read back after EndPaint.
class TPixelFrame {
 public:
  explicit TPixelFrame(int width = 40, int height = 40, float scale = 1) {
    Canvas.SetSize(width, height, 1);
    Canvas.SetScale(scale);
    Canvas.BeginPaint(0);
  }
  // Ends the frame once; painting after it is not seen.
  const QImage& Finish() {
    if (!Ended) Canvas.EndPaint();
    Ended = true;
    return Canvas.Image();
  }
  TPixel At(int x, int y) { return PixelOf(Finish(), x, y); }

  TLumoraQtCanvas Canvas;

 private:
  bool Ended = false;
};

// Rows and columns holding a pixel more than half covered.
struct TInk {
  int Top = -1, Bottom = -1, Left = -1, Right = -1;
  bool Empty() const { return Top < 0; }
};

inline TInk InkOf(const QImage& image) {
  TInk ink;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(image.pixel(x, y)) <= 128) continue;
      if (ink.Empty()) ink = {y, y, x, x};
      ink.Top = std::min(ink.Top, y);
      ink.Bottom = std::max(ink.Bottom, y);
      ink.Left = std::min(ink.Left, x);
      ink.Right = std::max(ink.Right, x);
    }
  return ink;
}

}  // namespace lumora::testing
