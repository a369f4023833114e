// Path data: parsing the d attribute into commands, and emitting them as
// straight lines and cubic curves (quadratics raised, arcs approximated by
// cubics of at most a quarter turn).
#pragma once

#include <string_view>
#include <vector>

#include "render/svg/SvgState.h"

namespace lumora {

// One command letter exactly as written (its case tells absolute from
// relative) and every number up to the next letter; implicit repetitions
// stay in the one command.
struct TLumoraSvgPathCmd {
  char Cmd = 0;
  TLumoraSingleArray Args;
};
using TLumoraSvgPathCmdList = std::vector<TLumoraSvgPathCmd>;

// Where emitted paths go; the renderer's path hooks.
class TLumoraSvgPathSink {
 public:
  virtual ~TLumoraSvgPathSink() = default;
  virtual void MoveTo(float x, float y) = 0;
  virtual void LineTo(float x, float y) = 0;
  virtual void CubicTo(float x1, float y1, float x2, float y2, float x, float y) = 0;
  virtual void ClosePath() = 0;
  // An arc reaches the sink as up to four curves between these two calls,
  // for sinks that count it as one segment.
  virtual void BeginArc() {}
  virtual void EndArc() {}
};

// Stray characters are skipped and invalid numbers count as 0. At most
// kMaxSvgPathCommands commands and kMaxSvgListValues numbers are kept; the
// rest of the text is dropped.
TLumoraSvgPathCmdList ParsePathData(std::string_view text);

// Incomplete number groups are ignored. Does not paint.
void EmitPath(const TLumoraSvgPathCmdList& commands, TLumoraSvgPathSink& sink);

// One elliptical arc from (x1, y1) to (x2, y2), rotation in degrees: nothing
// for coinciding ends, a line for a radius below 0.001, radii too small for
// the ends scaled up until they reach.
void ArcTo(TLumoraSvgPathSink& sink, float x1, float y1, float rx, float ry, float rotation,
           bool largeArc, bool sweep, float x2, float y2);

}  // namespace lumora
