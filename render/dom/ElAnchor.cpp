#include "render/dom/ElAnchor.h"

#include "render/foundation/StringId.h"
#include "render/paint/Container.h"

namespace lumora {

void TLumoraElAnchor::ApplyStylesheet(TLumoraStylesheet& sheet) {
  if (!GetAttribute("href", "").empty()) SetPseudoClass(psid_link, true);
  TLumoraHtmlTag::ApplyStylesheet(sheet);
}

void TLumoraElAnchor::OnClick() {
  const std::string href = GetAttribute("href", "");
  if (href.empty()) return;
  if (TLumoraContainer* container = GetContainer()) container->OnAnchorClick(href, this);
}

}  // namespace lumora
