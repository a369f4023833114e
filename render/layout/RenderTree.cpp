#include "render/layout/RenderTree.h"

namespace lumora {

std::unique_ptr<TLumoraRenderItem> NewRenderItem(TLumoraRenderItemKind kind,
                                                 TLumoraElement* element) {
  return std::make_unique<TLumoraRenderItem>(element, kind);
}

void BuildRenderTree(TLumoraDocument&) {}

}  // namespace lumora
