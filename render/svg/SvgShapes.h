// Outlines of the basic shapes, shared by drawing and by clip geometry, and
// the end points and end directions of a path, which place its markers.
#pragma once

#include "render/svg/SvgPathData.h"
#include "render/svg/SvgState.h"

namespace lumora {

// A quarter ellipse is one cubic whose control points lie this fraction of
// the radius from its ends, along the tangents.
inline constexpr float kSvgEllipseKappa = 0.55228478f;

// Passes every point through a matrix on its way to another sink; with a
// matrix within 0.0001 of the identity the points pass unchanged. Affine maps
// keep lines and cubics what they are, so the mapped outline is exact.
class TLumoraSvgMappedSink : public TLumoraSvgPathSink {
 public:
  TLumoraSvgMappedSink(TLumoraSvgPathSink& target, const TLumoraSvgMatrix& m);
  void MoveTo(float x, float y) override;
  void LineTo(float x, float y) override;
  void CubicTo(float x1, float y1, float x2, float y2, float x, float y) override;
  void ClosePath() override;

 private:
  TLumoraSvgPathSink& Target;
  TLumoraSvgMatrix M;
  bool Identity;
};

// The four quarters from the top, clockwise on screen (y downwards), without
// closing.
void EmitEllipse(TLumoraSvgPathSink& sink, float cx, float cy, float rx, float ry);
// The corners clockwise from (x, y), rounded when either radius is positive;
// radii past half the width or height are cut to it. Closes the outline.
void EmitRectOutline(TLumoraSvgPathSink& sink, float x, float y, float w, float h, float rx,
                     float ry);

// Where a path starts and ends and which way it runs there: the start
// direction points from the start to the first tangent point, the end
// direction from the last tangent point to the end.
struct TLumoraSvgPathEnds {
  float StartX = 0, StartY = 0;
  float EndX = 0, EndY = 0;
  float FirstTangentX = 0, FirstTangentY = 0;
  float LastTangentX = 0, LastTangentY = 0;
  bool HasTangents = false;

  // In degrees; both 0 without tangents.
  float StartAngle() const;
  float EndAngle() const;
};

// Arcs count as straight lines to their end points; quadratic and smooth
// curves use their first point as both controls.
TLumoraSvgPathEnds GetPathEndpoints(const TLumoraSvgPathCmdList& commands);

// atan2(dy, dx) in degrees, as a Single.
float SvgAngleDegrees(float dy, float dx);

}  // namespace lumora
