// The float bookkeeping of one block formatting context, shared by every box
// laid out inside it. Floats are stored in the coordinates of the context's
// root; every query takes and answers coordinates of the box being laid out
// now, converting with the offsets that the layout entry pushes and pops.
#pragma once

#include <cstdint>
#include <vector>

#include "render/foundation/Types.h"

namespace lumora {

class TLumoraRenderItem;

// The edges of a line beside the floats.
struct TLumoraLineEdges {
  float Left = 0;
  float Right = 0;
};

class TLumoraFormattingContext {
 public:
  // pass: the layout pass the context belongs to, for the measures boxes
  // keep (0 keeps none).
  explicit TLumoraFormattingContext(uint64_t pass = 0) : LayoutPass(pass) {}

  void PushPosition(float dx, float dy) {
    OffsetX += dx;
    OffsetY += dy;
  }
  void PopPosition(float dx, float dy) {
    OffsetX -= dx;
    OffsetY -= dy;
  }

  // floatBox in the coordinates of the box being laid out.
  void AddFloat(TLumoraFloatedBox floatBox);
  // Removes the floats placed at this depth and deeper.
  void ClearFloats(int32_t contextIndex);
  // mode 0: the lowest float bottom; 1 (2): the lowest top of a float that
  // clears left (right) or both. Never above the current box's top.
  float GetFloatsBottom(int32_t mode) const;
  float GetLeftFloatsBottom() const;
  float GetRightFloatsBottom() const;
  float GetLineLeft(float y);
  float GetLineRight(float y, float defaultRight);
  TLumoraLineEdges GetLineLeftRight(float y, float defaultRight);
  // The first y at or below the given one where a line of that width fits
  // beside the floats.
  float FindNextLineTop(float y, float width, float defaultRight);
  // A box with that clear value (or a float of that side) starts no higher
  // than the result.
  float GetClearedTop(TLumoraElementClear clear, TLumoraElementFloat side, float y) const;
  // Moves down the floats of the item's element's descendants.
  void ShiftFloats(float dy, const TLumoraRenderItem* item);
  float GetLeftFloatsWidth(float y, int32_t contextIndex) const;
  float GetRightFloatsEdge(float y, float right, int32_t contextIndex) const;
  void FinishLayout(const TLumoraContainingBlock&) {}

  uint64_t GetLayoutPass() const { return LayoutPass; }
  float GetOffsetX() const { return OffsetX; }
  float GetOffsetY() const { return OffsetY; }
  const std::vector<TLumoraFloatedBox>& GetLeftFloats() const { return LeftFloats; }
  const std::vector<TLumoraFloatedBox>& GetRightFloats() const { return RightFloats; }

 private:
  std::vector<TLumoraFloatedBox> LeftFloats;   // by decreasing right edge
  std::vector<TLumoraFloatedBox> RightFloats;  // by increasing left edge
  TLumoraLineEdgeCache LeftEdgeCache;
  TLumoraLineEdgeCache RightEdgeCache;
  float OffsetY = 0;
  float OffsetX = 0;
  uint64_t LayoutPass = 0;
};

}  // namespace lumora
