// The img element as far as layout needs it: a replaced box whose intrinsic
// size is the size the container reports for its source.
#pragma once

#include <memory>

#include "render/dom/HtmlTag.h"

namespace lumora {

class TLumoraElImage : public TLumoraHtmlTag {
 public:
  using TLumoraHtmlTag::TLumoraHtmlTag;
  bool IsReplaced() const override { return true; }
  // 0 x 0 without a container or for an image it cannot load.
  TLumoraSize GetContentSize(float availableWidth) override;
  // An image box; the children get none.
  std::unique_ptr<TLumoraRenderItem> CreateRenderItem(TLumoraRenderItem* parent) override;
};

}  // namespace lumora
