/*
 * Styles the children of a details element by its open state and lets a click on a summary flip
 * that state. ReadAttributeState takes IsOpen from the attribute, and ComputeStyles uses it to
 * compute or hide each child. Toggle changes the flag and the attribute together, then requests
 * the restyle that makes the change show.
 */
#include "render/dom/ElDetails.h"

#include <optional>

#include "render/dom/Document.h"
#include "render/dom/SelectorMatching.h"
#include "render/foundation/StringId.h"

namespace lumora {

void TLumoraElDetails::ComputeStyles(bool recursive) {
  // Not recursive here: the loop below decides child by child.
  TLumoraHtmlTag::ComputeStyles(false);
  if (!recursive) return;
  // The styling walk matches the page's sheets against the hidden content
  // too, which is not computed.
  const bool matching = Document && !Document->PendingSheets().empty();
  // The ancestor scope is built on the session, so it is declared second and destroyed first.
  std::optional<TLumoraMatchSession> session;
  std::optional<TLumoraAncestorScope> ancestors;
  if (matching && !Children.empty()) {
    session.emplace(Document);
    ancestors.emplace(*session, *this);
  }
  for (size_t i = 0; i < Children.size(); ++i) {
    TLumoraElement* child = Children[i];
    if (IsOpen || (dynamic_cast<TLumoraHtmlTag*>(child) && child->GetTag() == psid_summary)) {
      child->ComputeStyles(true);
      continue;
    }
    if (matching && child->GetCss().Display != TLumoraDisplay::InlineText)
      for (TLumoraStylesheet* sheet : Document->PendingSheets()) child->ApplyStylesheet(*sheet);
    if (Document)
      child->SetSharedCss(Document->HiddenStyle(child->GetSharedCss()));
    else
      child->GetCssForWrite().Display = TLumoraDisplay::None;
  }
  SiblingPositionsChanged();
}

void TLumoraElDetails::ReadAttributeState() {
  IsOpen = FindAttribute("open") != nullptr;
  TLumoraHtmlTag::ReadAttributeState();
}

void TLumoraElDetails::Toggle() {
  IsOpen = !IsOpen;
  if (IsOpen)
    SetAttribute("open", "");
  else
    RemoveAttribute("open");
  if (Document) Document->RequestRestyle();
}

void TLumoraElSummary::OnClick() {
  // Only a direct details parent is toggled.
  if (auto* details = dynamic_cast<TLumoraElDetails*>(Parent))
    details->Toggle();
  else
    TLumoraHtmlTag::OnClick();
}

}  // namespace lumora
