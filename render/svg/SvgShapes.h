// Outlines of the basic shapes, shared by drawing and by clip geometry.
#pragma once

#include <cstddef>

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

// The box around every point of an outline, control points included.
class TLumoraSvgBoundsSink : public TLumoraSvgPathSink {
 public:
  void MoveTo(float x, float y) override { Grow(x, y); }
  void LineTo(float x, float y) override { Grow(x, y); }
  void CubicTo(float x1, float y1, float x2, float y2, float x, float y) override;
  void ClosePath() override {}
  bool Any = false;
  float MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;

 private:
  void Grow(float x, float y);
};

// The four quarters from the right-hand end of the x axis, clockwise on
// screen (y downwards), without closing: dash patterns start there.
void EmitEllipse(TLumoraSvgPathSink& sink, float cx, float cy, float rx, float ry);
// The corners clockwise from (x, y), rounded when either radius is positive;
// radii past half the width or height are cut to it. Closes the outline.
void EmitRectOutline(TLumoraSvgPathSink& sink, float x, float y, float w, float h, float rx,
                     float ry);

// The numbers of all commands: what drawing the path costs.
size_t CountPathNumbers(const TLumoraSvgPathCmdList& commands);

// atan2(dy, dx) in degrees, as a Single.
float SvgAngleDegrees(float dy, float dx);

}  // namespace lumora
