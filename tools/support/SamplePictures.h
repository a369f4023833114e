#pragma once
// Pictures of the kinds a PNG writer packs in different ways, each the same
// on every run and every machine: a smooth gradient; the gradient with a
// repeated grain tile and sensor noise drawn anew for each sample; flat
// rounded shapes; lines of short glyph-like strokes as text gives; a page
// of such lines in paragraphs between white margins.

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cstdint>
#include <vector>

namespace lumora::testing {

// A small linear congruential generator: enough for pictures that only need
// to look irregular.
inline uint32_t NextSampleRandom(uint32_t& seed) {
  return (seed = seed * 1664525u + 1013904223u) >> 8;
}

inline QImage GradientPicture(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  QLinearGradient gradient(0, 0, width, height);
  gradient.setColorAt(0, QColor(29, 53, 87));
  gradient.setColorAt(0.5, QColor(168, 218, 220));
  gradient.setColorAt(1, QColor(230, 57, 70));
  painter.fillRect(image.rect(), gradient);
  return image;
}

// The gradient with a 96-pixel tile of +-grain levels repeated over it and
// noise of +-noise levels drawn for each sample.
inline QImage TexturedPicture(int width, int height, int grain, int noise) {
  QImage image = GradientPicture(width, height);
  uint32_t seed = 99;
  std::vector<int> tile(96 * 96);
  for (int& t : tile) t = grain ? int(NextSampleRandom(seed) % uint32_t(2 * grain + 1)) - grain : 0;
  for (int y = 0; y < height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const int offset = tile[size_t(y % 96 * 96 + x % 96)];
      const auto sample = [&](int value) {
        const int jitter =
            noise ? int(NextSampleRandom(seed) % uint32_t(2 * noise + 1)) - noise : 0;
        return std::clamp(value + offset + jitter, 0, 255);
      };
      line[x] = qRgb(sample(qRed(line[x])), sample(qGreen(line[x])), sample(qBlue(line[x])));
    }
  }
  return image;
}

// Flat rounded shapes, one for each 4,000 pixels, or lines of strokes.
inline QImage DrawnPicture(int width, int height, bool strokes) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(qRgb(244, 241, 234));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  uint32_t seed = 7;
  const auto next = [&seed](uint32_t below) { return int(NextSampleRandom(seed) % below); };
  if (strokes) {
    painter.setPen(QPen(QColor(32, 32, 32), 1.3));
    for (int y = 12; y < height; y += 16)
      for (int x = 6; x < width - 8; x += 4 + next(5))
        painter.drawLine(QPointF(x, y), QPointF(x + next(4), y - 3 - next(7)));
  } else {
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < width * height / 4000; ++i) {
      painter.setBrush(QColor::fromRgb(QRgb(0xFF000000u | uint32_t(next(1u << 24)))));
      painter.drawRoundedRect(
          QRectF(next(uint32_t(width)), next(uint32_t(height)), 20 + next(120), 15 + next(90)), 8,
          8);
    }
  }
  return image;
}

// A page of text: white margins and paragraphs of glyph-like strokes in a
// column, the picture html2png writes most.
inline QImage PagePicture(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  const QImage paragraph = DrawnPicture(width * 3 / 5, 16 * 6, true);
  for (int top = 40; top + paragraph.height() < height; top += paragraph.height() + 24)
    painter.drawImage(width / 5, top, paragraph);
  return image;
}

}  // namespace lumora::testing
