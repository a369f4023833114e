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
bool IsFixedBox(const TLumoraRenderItem& item);
// Positioned layout flags the box; its z-index.
int32_t ZIndexOf(const TLumoraRenderItem& item);
// The distinct z-indices of the box's positioned descendants, ascending.
std::vector<int32_t> CollectZIndices(const TLumoraRenderItem& item);

}  // namespace lumora
