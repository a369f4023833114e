// What the painting and hit-testing walks ask of a box: the phase a child
// belongs to, whether it clips its children, and the z-index layers of a
// stacking context.
#pragma once

#include <cstdint>
#include <vector>

#include "render/layout/RenderItem.h"

namespace lumora {

// The phases of DrawChildren and GetChildByPoint, painted in this order
// within one z-index layer.
inline constexpr int32_t ppBlocks = 1;      // block-level boxes in flow
inline constexpr int32_t ppFloats = 2;      // floats that are not positioned
inline constexpr int32_t ppInlines = 3;     // inline-level boxes in flow
inline constexpr int32_t ppPositioned = 4;  // positioned boxes of one z-index

// The phase in which a shown child is painted for itself.
int32_t PaintPhaseOf(const TLumoraRenderItem& item);
// Inline boxes that paint their own content as a unit: inline-block,
// inline-flex and inline-grid.
bool PaintsAsUnit(const TLumoraRenderItem& item);
// Overflow other than visible: the box's content box bounds its children.
bool ClipsOverflow(const TLumoraRenderItem& item);
// No filter, or one that lets the box count as a hit.
bool HitFilterAccepts(const TLumoraHitFilter* filter, const TLumoraRenderItem& item);
// A box that clips its children leaves every point outside its content box
// (x, y in the coordinates of its Pos) to the boxes beneath.
bool ClipsAway(const TLumoraRenderItem& item, float x, float y);
bool IsFixedBox(const TLumoraRenderItem& item);
// Positioned layout flags the box; its z-index.
int32_t ZIndexOf(const TLumoraRenderItem& item);
// The distinct z-indices of the box's positioned descendants, ascending.
std::vector<int32_t> CollectZIndices(const TLumoraRenderItem& item);

// The repeated walk that DrawChildren follows while the scope is open
// (TLumoraRepaint). Opening the first walk marks every box of the tree as
// touching nothing; its walk then clears the marks of what touches the
// canvas.
class TLumoraRepaintScope {
 public:
  TLumoraRepaintScope(TLumoraRenderItem& root, TLumoraRepaint step);
  ~TLumoraRepaintScope();
  TLumoraRepaintScope(const TLumoraRepaintScope&) = delete;
  TLumoraRepaintScope& operator=(const TLumoraRepaintScope&) = delete;

 private:
  const TLumoraRepaint Saved;
};

// The text run nearest to a point found so far in a depth-first walk, and
// how far it lies: the vertical gap weighs 10000 times the horizontal one.
struct TLumoraNearestText {
  TLumoraElement* Element = nullptr;
  double Score = 0;
};
// Walks the shown subtree of item in document order; x, y are in the
// coordinates of item's Pos. A run replaces best only when strictly nearer.
void FindNearestTextRun(TLumoraRenderItem& item, float x, float y, TLumoraNearestText& best);

}  // namespace lumora
