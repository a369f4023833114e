#include "render/dom/ElImage.h"

#include "render/layout/InlineBoxes.h"
#include "render/paint/Container.h"

namespace lumora {

TLumoraSize TLumoraElImage::GetContentSize(float) {
  TLumoraSize size;
  if (TLumoraContainer* container = GetContainer())
    container->GetImageSize(GetAttribute("src", ""), "", size);
  return size;
}

std::unique_ptr<TLumoraRenderItem> TLumoraElImage::CreateRenderItem(TLumoraRenderItem* parent) {
  if (Css->Display == TLumoraDisplay::None) return nullptr;
  auto item = std::make_unique<TLumoraRenderImage>(this);
  item->Parent = parent;
  return item;
}

}  // namespace lumora
