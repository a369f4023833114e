// Our image decoders against Qt's reader: what both accept must come out at
// the same size with pixels within a stated bound of each other.
#pragma once

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "render/foundation/Limits.h"
#include "tools/fuzz/FuzzChecks.h"

namespace fuzzcheck {

// Qt's image plugins are found through the application; its warnings about
// broken files would flood the run.
inline void StartQtReader(int* argc, char*** argv) {
  static QCoreApplication application(*argc, *argv);
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}

// What Qt's reader gives for the bytes in one format, premultiplied; null
// when it refuses them or declares more than maxPixels (whose decoding
// would spend the run filling memory).
inline QImage ReadWithQt(const QByteArray& bytes, const char* format, int64_t maxPixels) {
  QBuffer buffer;
  buffer.setData(bytes);
  if (!buffer.open(QIODevice::ReadOnly)) return {};
  QImageReader reader(&buffer, format);
  reader.setAutoTransform(false);
  const QSize declared = reader.size();
  if (declared.isValid() && int64_t(declared.width()) * declared.height() > maxPixels) return {};
  const QImage image = reader.read();
  return image.isNull() ? image : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The largest difference of one channel between two images of one size,
// and the first pixel where it is found.
inline int LargestChannelDifference(const QImage& ours, const QImage& qt, QPoint& where) {
  int largest = 0;
  for (int y = 0; y < ours.height(); ++y) {
    const uchar* a = ours.constScanLine(y);
    const uchar* b = qt.constScanLine(y);
    for (int i = 0; i < ours.width() * 4; ++i)
      if (std::abs(a[i] - b[i]) > largest) {
        largest = std::abs(a[i] - b[i]);
        where = QPoint(i / 4, y);
      }
  }
  return largest;
}

// Both decoded: the sizes match and no channel differs by more than bound.
inline void RequireSameImage(const QImage& ours, const QImage& qt, int bound, const char* what) {
  if (ours.size() != qt.size()) {
    std::fprintf(stderr, "%s: ours %dx%d, Qt's %dx%d\n", what, ours.width(), ours.height(),
                 qt.width(), qt.height());
    Fail("decoders disagree on the size");
  }
  QPoint at;
  const int difference = LargestChannelDifference(ours, qt, at);
  if (difference > bound) {
    std::fprintf(stderr, "%s: a channel differs by %d (bound %d) at %d,%d: ours %08x, Qt's %08x\n",
                 what, difference, bound, at.x(), at.y(), ours.pixel(at), qt.pixel(at));
    Fail("decoders disagree on the pixels");
  }
}

}  // namespace fuzzcheck
