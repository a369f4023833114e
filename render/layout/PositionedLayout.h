// Absolutely and fixed positioned boxes are placed after the normal flow:
// each axis solves the constraint between its start offset, its size and its
// end offset inside the containing block. The solver is a pure function of
// one axis so both axes share it; the render item's positioned operations
// (PositionedLayout.cpp) feed it from the computed style.
#pragma once

#include <optional>

namespace lumora {

// One axis of a positioned box, in the containing block's coordinates.
// Offsets, sizes and limits are resolved lengths; nullopt stands for auto
// (or none for Min and Max).
struct TLumoraPositionedAxis {
  float CbSize = 0;
  std::optional<float> Start, End;  // left and right, or top and bottom
  std::optional<float> Size;        // the content size the css asks for
  std::optional<float> Min, Max;    // content-size limits
  float MarginStart = 0, MarginEnd = 0;
  bool MarginStartAuto = false, MarginEndAuto = false;
  float EdgeStart = 0, EdgeEnd = 0;  // padding plus border at each end
  float ContentSize = 0;             // what the normal flow gave the content
  float StaticContent = 0;           // where the normal flow put the content edge
  bool Replaced = false;             // keeps its content size between two offsets
  bool Horizontal = true;
};

struct TLumoraPositionedPlacement {
  float MarginStart = 0, MarginEnd = 0;
  float ContentSize = 0;
  float MarginEdge = 0;    // the start margin edge
  float ContentStart = 0;  // the content edge: MarginEdge + MarginStart + EdgeStart
};

// The size clamped by Max, then by Min, so the minimum wins.
float ClampPositionedSize(float size, const std::optional<float>& min,
                          const std::optional<float>& max);

// Solves one axis. Auto margins are 0 unless the equation gives them the
// free space; vertical margins take only free space that is positive when the
// size is the replaced content's, and two auto horizontal margins never put
// the left one below 0.
TLumoraPositionedPlacement SolvePositionedAxis(const TLumoraPositionedAxis& axis);

}  // namespace lumora
