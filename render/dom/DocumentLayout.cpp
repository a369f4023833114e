#include "render/dom/Document.h"
#include "render/layout/RenderTree.h"
#include "render/paint/Container.h"

namespace lumora {

float TLumoraDocument::Render(float maxWidth) {
  if (!Root || !Layout.RootItem) return 0;
  TLumoraPosition viewport;
  if (Container) Container->GetViewport(viewport);
  return LayoutRenderTree(*Layout.RootItem, maxWidth, viewport.Height);
}

}  // namespace lumora
