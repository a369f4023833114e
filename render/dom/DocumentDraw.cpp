/*
 * Paints the document and finds the element at a point, both by way of the render tree's root
 * item. Until there is both a root element and a render tree, drawing does nothing and the lookups
 * give null.
 */
#include "render/dom/Document.h"
#include "render/layout/Painting.h"
#include "render/layout/RenderItem.h"

namespace lumora {

void TLumoraDocument::Draw(float x, float y, const TLumoraPosition& clip, TLumoraRepaint repaint) {
  if (!Root || !Layout.RootItem) return;
  TLumoraRepaintScope scope(Layout.BandIndex, repaint);
  // The root element's own drawing comes first, so that what the stacking context paints lies over
  // it.
  Root->Draw(x, y, &clip, Layout.RootItem.get());
  Layout.RootItem->DrawStackingContext(x, y, &clip, true);
}

TLumoraElement* TLumoraDocument::GetElementAtPoint(float x, float y, float clientX,
                                                   float clientY) const {
  if (!Root || !Layout.RootItem) return nullptr;
  return Layout.RootItem->GetElementByPoint(x, y, clientX, clientY, nullptr);
}

TLumoraElement* TLumoraDocument::GetTextElementAtPoint(float x, float y) const {
  return Root && Layout.RootItem ? Layout.RootItem->GetTextElementAtPoint(x, y) : nullptr;
}

TLumoraElement* TLumoraDocument::GetNearestTextElement(float x, float y) const {
  return Root && Layout.RootItem ? Layout.RootItem->GetNearestTextElement(x, y) : nullptr;
}

}  // namespace lumora
