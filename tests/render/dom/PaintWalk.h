// Paints a laid-out render tree box by box, parents first, with each
// element's own Draw: enough for tests of what elements paint, without the
// stacking and clipping of the document's painting walk.
#pragma once

#include "render/dom/Element.h"
#include "render/layout/RenderItem.h"

namespace lumora::testing {

// x, y: the parent's content origin. An inline box's children share its
// parent's origin, which its zero Pos keeps.
inline void PaintBoxes(TLumoraRenderItem& item, float x, float y,
                       const TLumoraPosition* clip = nullptr) {
  if (item.Skip) return;
  if (item.Element) item.Element->Draw(x, y, clip, &item);
  for (auto& child : item.Children) PaintBoxes(*child, x + item.Pos.X, y + item.Pos.Y, clip);
}

}  // namespace lumora::testing
