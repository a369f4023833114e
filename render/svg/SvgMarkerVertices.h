// Where the markers of a shape go: every vertex of its outline, with the
// direction the outline runs there.
#pragma once

#include <vector>

#include "render/svg/SvgPathData.h"

namespace lumora {

struct TLumoraSvgMarkerVertex {
  float X = 0, Y = 0;
  // In degrees: along the outline at its ends, halfway between the incoming
  // and the outgoing direction elsewhere and at the ends of closed subpaths.
  float Angle = 0;
};

// Collects the outline through the path hooks: each move, line and curve end
// is a vertex, and so is the return of a close to its subpath's start.
class TLumoraSvgMarkerVertexSink : public TLumoraSvgPathSink {
 public:
  void MoveTo(float x, float y) override;
  void LineTo(float x, float y) override;
  void CubicTo(float x1, float y1, float x2, float y2, float x, float y) override;
  void ClosePath() override;
  void BeginArc() override;
  void EndArc() override;

  std::vector<TLumoraSvgMarkerVertex> Vertices() const;

 private:
  // (0, 0) where no segment arrives or leaves.
  struct TDirection {
    float Dx = 0, Dy = 0;
  };
  struct TVertex {
    float X = 0, Y = 0;
    TDirection In, Out;
  };
  // A segment arriving at (x, y): leaves the last vertex along `out` and
  // arrives along `in`.
  void Arrive(float x, float y, TDirection out, TDirection in);
  void StartAfterClose();

  std::vector<TVertex> Points;
  size_t SubpathStart = 0;
  bool Closed = false;
  // Inside an arc, and whether its first curve has arrived.
  bool InArc = false;
  bool ArcStarted = false;
};

}  // namespace lumora
