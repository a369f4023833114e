// Links: an "a" element with an href carries :link and reports clicks to the
// container.
#pragma once

#include "render/dom/HtmlTag.h"

namespace lumora {

class TLumoraElAnchor : public TLumoraHtmlTag {
 public:
  using TLumoraHtmlTag::TLumoraHtmlTag;

  void SetStatePseudoClasses() override;
  // Goes to the container's OnAnchorClick only; never bubbles.
  void OnClick() override;
};

}  // namespace lumora
