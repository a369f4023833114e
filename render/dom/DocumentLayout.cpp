#include <string>

#include "render/dom/Document.h"
#include "render/layout/RenderTree.h"
#include "render/paint/Container.h"

namespace lumora {

float TLumoraDocument::Render(float maxWidth) {
  if (!Root || !Layout.RootItem) return 0;
  TLumoraPosition viewport;
  if (Container) Container->GetViewport(viewport);
  TLumoraRenderItem& root = *Layout.RootItem;
  Layout.RelayoutBudget = TLumoraRelayoutBudget();
  // What a painting walk saw of the boxes holds only until they move.
  Layout.BandIndex.Clear();
  const float width = LayoutRenderTree(root, maxWidth, viewport.Height);
  // Only absolute and fixed boxes need the second pass; relative ones were
  // shifted where the normal flow placed them.
  if (root.CollectPositioned()) {
    Layout.FixedBoxes.clear();
    root.LayoutPositioned(TLumoraPositionedMode::AbsoluteAndFixed);
  }
  TLumoraSize size;
  root.CalcContentSize(size, 0, 0);
  Layout.ContentWidth = size.Width;
  Layout.ContentHeight = size.Height;
  return width;
}

TLumoraElement* TLumoraDocument::FindAnchor(std::string_view name) const {
  if (TLumoraElement* element = FindElementById(name)) return element;
  for (const auto& element : FElements)
    if (element && element->GetAttribute("name", "") == name) return element.get();
  return nullptr;
}

}  // namespace lumora
