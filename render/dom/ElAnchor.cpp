/*
 * Marks an anchor with a non-empty href as a link and hands its clicks to the container; without
 * either, a click does nothing.
 */
#include "render/dom/ElAnchor.h"

#include "render/foundation/StringId.h"
#include "render/paint/Container.h"

namespace lumora {

void TLumoraElAnchor::SetStatePseudoClasses() {
  if (!GetAttribute("href", "").empty()) SetPseudoClass(psid_link, true);
}

void TLumoraElAnchor::OnClick() {
  const std::string href = GetAttribute("href", "");
  if (href.empty()) return;
  if (TLumoraContainer* container = GetContainer()) container->OnAnchorClick(href, this);
}

}  // namespace lumora
