/*
 * Gathers the vertices of an outline, each with the direction the outline arrives in and leaves
 * in, and then turns each pair into one angle. A segment normally goes through Arrive, which
 * completes the last vertex's outgoing direction and appends the next vertex. The close and arc
 * flags carry state from call to call, so the hooks must be called in path order.
 */
#include "render/svg/SvgMarkerVertices.h"

#include <cmath>

#include "render/svg/SvgShapes.h"

namespace lumora {

namespace {

bool IsZero(float dx, float dy) { return dx == 0 && dy == 0; }

}  // namespace

void TLumoraSvgMarkerVertexSink::MoveTo(float x, float y) {
  Points.push_back({x, y, {}, {}});
  SubpathStart = Points.size() - 1;
  Closed = false;
}

// Drawing on after a close starts a new subpath at the closed one's start.
void TLumoraSvgMarkerVertexSink::StartAfterClose() {
  if (!Closed) return;
  const TVertex start = Points[SubpathStart];
  MoveTo(start.X, start.Y);
}

void TLumoraSvgMarkerVertexSink::Arrive(float x, float y, TDirection out, TDirection in) {
  // A path that draws before any move starts at (0, 0), the same origin LineTo and CubicTo assume
  // for an empty list.
  if (Points.empty()) Points.push_back({});
  Points.back().Out = out;
  Points.push_back({x, y, in, {}});
}

void TLumoraSvgMarkerVertexSink::LineTo(float x, float y) {
  StartAfterClose();
  const float dx = Points.empty() ? x : x - Points.back().X;
  const float dy = Points.empty() ? y : y - Points.back().Y;
  const TDirection along{dx, dy};
  Arrive(x, y, along, along);
}

void TLumoraSvgMarkerVertexSink::CubicTo(float x1, float y1, float x2, float y2, float x, float y) {
  StartAfterClose();
  const float x0 = Points.empty() ? 0 : Points.back().X;
  const float y0 = Points.empty() ? 0 : Points.back().Y;
  // A control point on its end gives no direction; the next one does.
  TDirection out{x1 - x0, y1 - y0};
  if (IsZero(out.Dx, out.Dy)) out = {x2 - x0, y2 - y0};
  if (IsZero(out.Dx, out.Dy)) out = {x - x0, y - y0};
  TDirection in{x - x2, y - y2};
  if (IsZero(in.Dx, in.Dy)) in = {x - x1, y - y1};
  if (IsZero(in.Dx, in.Dy)) in = {x - x0, y - y0};
  // The later curves of an arc carry its end on, without a vertex between.
  if (InArc && ArcStarted) {
    // Of an arc cut into three curves, the first adds the vertex and the other two shift it,
    // leaving one vertex with the third curve's In.
    Points.back().X = x;
    Points.back().Y = y;
    Points.back().In = in;
    return;
  }
  ArcStarted = InArc;
  Arrive(x, y, out, in);
}

void TLumoraSvgMarkerVertexSink::BeginArc() {
  InArc = true;
  ArcStarted = false;
}

void TLumoraSvgMarkerVertexSink::EndArc() { InArc = false; }

void TLumoraSvgMarkerVertexSink::ClosePath() {
  if (Points.empty() || Closed) return;
  const TVertex start = Points[SubpathStart];
  LineTo(start.X, start.Y);
  // The two ends of a closed subpath are one corner.
  Points.back().Out = Points[SubpathStart].Out;
  Points[SubpathStart].In = Points.back().In;
  // Set last, since LineTo above would otherwise start a new subpath through StartAfterClose.
  Closed = true;
}

std::vector<TLumoraSvgMarkerVertex> TLumoraSvgMarkerVertexSink::Vertices() const {
  std::vector<TLumoraSvgMarkerVertex> vertices;
  vertices.reserve(Points.size());
  for (const TVertex& p : Points) {
    const bool in = !IsZero(p.In.Dx, p.In.Dy);
    const bool out = !IsZero(p.Out.Dx, p.Out.Dy);
    float angle = 0;
    if (in && out) {
      const float a = SvgAngleDegrees(p.In.Dy, p.In.Dx);
      const float b = SvgAngleDegrees(p.Out.Dy, p.Out.Dx);
      // The remainder takes the shorter way round: for 170 and -170 the difference -340 becomes
      // 20, giving 180, where a plain mean would give 0.
      angle = a + std::remainder(b - a, 360.0f) / 2;
    } else if (in) {
      angle = SvgAngleDegrees(p.In.Dy, p.In.Dx);
    } else if (out) {
      angle = SvgAngleDegrees(p.Out.Dy, p.Out.Dx);
    }
    vertices.push_back({p.X, p.Y, angle});
  }
  return vertices;
}

}  // namespace lumora
