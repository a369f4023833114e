#include "render/dom/ElDetails.h"

#include "render/dom/Document.h"
#include "render/foundation/StringId.h"

namespace lumora {

void TLumoraElDetails::ComputeStyles(bool recursive) {
  TLumoraHtmlTag::ComputeStyles(false);
  if (!recursive) return;
  for (size_t i = 0; i < Children.size(); ++i) {
    TLumoraElement* child = Children[i];
    if (IsOpen || (dynamic_cast<TLumoraHtmlTag*>(child) && child->GetTag() == psid_summary))
      child->ComputeStyles(true);
    else if (Document)
      child->SetSharedCss(Document->HiddenStyle(child->GetSharedCss()));
    else
      child->GetCssForWrite().Display = TLumoraDisplay::None;
  }
  SiblingPositionsChanged();
}

void TLumoraElDetails::ParseAttributes() {
  IsOpen = Attributes.Find("open") != nullptr;
  TLumoraHtmlTag::ParseAttributes();
}

void TLumoraElDetails::Toggle() {
  IsOpen = !IsOpen;
  if (IsOpen)
    SetAttribute("open", "");
  else
    Attributes.Remove("open");
  if (Document) Document->RequestRestyle();
}

void TLumoraElSummary::OnClick() {
  if (auto* details = dynamic_cast<TLumoraElDetails*>(Parent))
    details->Toggle();
  else
    TLumoraHtmlTag::OnClick();
}

}  // namespace lumora
