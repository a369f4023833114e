// Paths of random points that repeat from run to run, for comparing a
// drawing against Qt's own.
#pragma once

#include <QPainterPath>
#include <cstdint>

namespace lumora::testing {

class TPathNumbers {
 public:
  explicit TPathNumbers(uint64_t seed = 99) : State(seed) {}
  double Between(double low, double high) {
    State = State * 6364136223846793005u + 1442695040888963407u;
    return low + double(State >> 11) / double(uint64_t{1} << 53) * (high - low);
  }

 private:
  uint64_t State;
};

// Straight segments between random points, crossing one another many times.
inline QPainterPath RandomPolyline(int count, double low, double high, bool closed,
                                   uint64_t seed = 99) {
  TPathNumbers n(seed);
  QPainterPath path(QPointF(n.Between(low, high), n.Between(low, high)));
  for (int i = 1; i < count; ++i) path.lineTo(n.Between(low, high), n.Between(low, high));
  if (closed) path.closeSubpath();
  return path;
}

// Open figures of cubic and quadratic curves in turn.
inline QPainterPath RandomCurves(int figures, int count, double low, double high,
                                 uint64_t seed = 99) {
  TPathNumbers n(seed);
  QPainterPath path;
  auto point = [&] { return QPointF(n.Between(low, high), n.Between(low, high)); };
  for (int f = 0; f < figures; ++f) {
    path.moveTo(point());
    for (int i = 0; i < count; ++i) {
      if (i % 2 == 0)
        path.cubicTo(point(), point(), point());
      else
        path.quadTo(point(), point());
    }
  }
  return path;
}

}  // namespace lumora::testing
