// The disclosure widget: a closed details element shows only its summary
// children, and a click on a summary opens or closes it.
#pragma once

#include "render/dom/HtmlTag.h"

namespace lumora {

class TLumoraElDetails : public TLumoraHtmlTag {
 public:
  using TLumoraHtmlTag::TLumoraHtmlTag;

  // While closed, children other than summaries get display none and no
  // computed style of their own.
  void ComputeStyles(bool recursive) override;
  void ReadAttributeState() override;
  // Flips the state and the "open" attribute with it, then restyles the
  // document.
  void Toggle();
  bool GetIsOpen() const { return IsOpen; }

 private:
  bool IsOpen = false;
};

class TLumoraElSummary : public TLumoraHtmlTag {
 public:
  using TLumoraHtmlTag::TLumoraHtmlTag;
  // Toggles a details parent instead of bubbling.
  void OnClick() override;
};

}  // namespace lumora
