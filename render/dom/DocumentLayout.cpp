#include "render/dom/Document.h"
#include "render/layout/RenderTree.h"
#include "render/paint/Container.h"

namespace lumora {

float TLumoraDocument::Render(float maxWidth) {
  if (!Root || !Layout.RootItem) return 0;
  TLumoraPosition viewport;
  if (Container) Container->GetViewport(viewport);
  const float width = LayoutRenderTree(*Layout.RootItem, maxWidth, viewport.Height);
  TLumoraSize size;
  Layout.RootItem->CalcContentSize(size, 0, 0);
  Layout.ContentWidth = size.Width;
  Layout.ContentHeight = size.Height;
  return width;
}

}  // namespace lumora
