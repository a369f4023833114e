// The float bookkeeping of one block formatting context, shared by every box
// laid out inside it. Floats are stored in the coordinates of the context's
// root; every query takes and answers coordinates of the box being laid out
// now, converting with the offsets that the layout entry pushes and pops.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "render/foundation/Types.h"
#include "render/layout/RelayoutBudget.h"

namespace lumora {

class TLumoraRenderItem;

// The floats of one side, in the order they were placed, with an index by
// top edge so that a query at some y reads only the floats near it instead
// of every float placed so far. It is sorted again only after floats are
// moved or dropped.
class TLumoraFloatSide {
 public:
  // Left floats keep their order by decreasing right edge, right floats by
  // increasing left edge, where two floats' order matters (a sum of widths).
  explicit TLumoraFloatSide(bool left) : IsLeft(left) {}

  void Add(const TLumoraFloatedBox& box);
  // Drops the floats of that depth and deeper; whether any went.
  bool EraseFrom(int32_t contextIndex);
  // Moves down the floats of the item's element's descendants; whether any moved.
  bool Shift(float dy, const TLumoraRenderItem& item);

  // Calls visit(box) for each float spanning y (root coordinates), in no
  // particular order. Defined where used.
  template <typename Visit>
  void ForEachSpanning(float y, Visit&& visit) const;
  // Calls visit(box) for each float that meets the band from y down by
  // height (root coordinates); a band of no height is the line at y.
  template <typename Visit>
  void ForEachMeeting(float y, float height, Visit&& visit) const;
  // Appends each float top and bottom at or below y.
  void CollectEdgesFrom(float y, std::vector<float>& edges) const;
  // The floats of that depth spanning y, their widths summed in side order.
  float WidthAt(float y, int32_t contextIndex) const;

  // The lowest float bottom and the lowest top of a float clearing that
  // side (or both); the start value when no float counts.
  float MaxBottom(float start) const;
  float MaxClearingTop(TLumoraElementClear side, float start) const;
  // The lowest top of any float; the start value when there is none.
  float MaxTop(float start) const;

 private:
  void EnsureIndex() const;
  void InsertIntoIndex(uint32_t at) const;
  void Extend(const TLumoraFloatedBox& box) const;
  // visit(position in Boxes) for each float spanning y.
  template <typename Visit>
  void ForEachSpanningAt(float y, Visit&& visit) const;
  // Whether box, placed after earlier, comes before it in side order.
  bool GoesBefore(const TLumoraFloatedBox& box, const TLumoraFloatedBox& earlier) const;

  bool IsLeft;
  std::vector<TLumoraFloatedBox> Boxes;  // in the order placed
  // Positions in Boxes of the floats with a top, by increasing top, and the
  // lowest reach (bottom, or top when above it) of each prefix of them.
  mutable std::vector<uint32_t> ByTop;
  mutable std::vector<float> PrefixReach;
  // Over every float, NaN edges left out: the lowest bottom, and the lowest
  // tops of the floats clearing left and right.
  mutable float LowestBottom = -std::numeric_limits<float>::infinity();
  mutable float LowestTop = -std::numeric_limits<float>::infinity();
  mutable float LowestLeftClearingTop = -std::numeric_limits<float>::infinity();
  mutable float LowestRightClearingTop = -std::numeric_limits<float>::infinity();
  mutable bool IndexValid = true;
};

// The edges of a line beside the floats.
struct TLumoraLineEdges {
  float Left = 0;
  float Right = 0;
};

class TLumoraFormattingContext {
 public:
  // pass: the layout pass the context belongs to, for the measures boxes
  // keep (0 keeps none); budget: the page's, shared by every context of its
  // layout (null: the context keeps its own).
  explicit TLumoraFormattingContext(uint64_t pass = 0, TLumoraRelayoutBudget* budget = nullptr)
      : LayoutPass(pass), Budget(budget ? budget : &OwnBudget) {}
  TLumoraFormattingContext(const TLumoraFormattingContext&) = delete;
  TLumoraFormattingContext& operator=(const TLumoraFormattingContext&) = delete;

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
  // The room beside every float that meets the band from y down by height:
  // what a box of that height may take without overlapping a float.
  TLumoraLineEdges GetBandEdges(float y, float height, float defaultRight) const;
  // Whether a float that meets that band reaches into the room from 0 to
  // defaultRight; one wholly past an edge leaves the room whole. edges are
  // the band's (GetBandEdges, or GetLineLeftRight for a height of 0): where
  // the room is wider than 0 they tell it alone, the floats are walked only
  // where clamping at 0 may hide one.
  bool NarrowsBand(const TLumoraLineEdges& edges, float y, float height, float defaultRight) const;
  // The first y at or below the given one where a box of that width and
  // height fits beside the floats along its whole height.
  float FindNextLineTop(float y, float width, float defaultRight, float height = 0);
  // The float tops and bottoms at or below y, in increasing order without
  // repeats: the only places where the room beside the floats changes.
  std::vector<float> FloatEdgesFrom(float y) const;
  // A box with that clear value (or a float of that side) starts no higher
  // than the result.
  float GetClearedTop(TLumoraElementClear clear, TLumoraElementFloat side, float y) const;
  // Moves down the floats of the item's element's descendants.
  void ShiftFloats(float dy, const TLumoraRenderItem* item);
  float GetLeftFloatsWidth(float y, int32_t contextIndex) const;
  float GetRightFloatsEdge(float y, float right, int32_t contextIndex) const;
  // The left and right edges at y that the floats other than those of a
  // block's own content leave: a float is the block's own when block (or
  // orBlock, when not null) placed it.
  float GetOuterLineLeft(float y, const TLumoraRenderItem* block,
                         const TLumoraRenderItem* orBlock) const;
  float GetOuterLineRight(float y, float defaultRight, const TLumoraRenderItem* block,
                          const TLumoraRenderItem* orBlock) const;
  void FinishLayout(const TLumoraContainingBlock&) {}

  uint64_t GetLayoutPass() const { return LayoutPass; }
  TLumoraRelayoutBudget& GetRelayoutBudget() { return *Budget; }
  float GetOffsetX() const { return OffsetX; }
  float GetOffsetY() const { return OffsetY; }

 private:
  TLumoraFloatSide LeftFloats{true};
  TLumoraFloatSide RightFloats{false};
  TLumoraLineEdgeCache LeftEdgeCache;
  TLumoraLineEdgeCache RightEdgeCache;
  float OffsetY = 0;
  float OffsetX = 0;
  uint64_t LayoutPass = 0;
  TLumoraRelayoutBudget OwnBudget;
  TLumoraRelayoutBudget* Budget;
};

}  // namespace lumora
