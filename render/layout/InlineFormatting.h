// The inline formatting context box: the children of a block whose content
// is all inline-level, laid out in line boxes.
#pragma once

#include <memory>

#include "render/layout/BlockBox.h"

namespace lumora {

class TLumoraRenderInlineContext : public TLumoraRenderBlock {
 public:
  explicit TLumoraRenderInlineContext(TLumoraElement* element) : TLumoraRenderBlock(element) {}

  // A context box is already normalised: it initialises as a plain box.
  std::unique_ptr<TLumoraRenderItem> Init() override;
  std::unique_ptr<TLumoraRenderItem> Clone() const override;
  const char* ClassName() const override { return "RenderInlineContext"; }
  void ApplyVerticalAlign() override;
  float GetFirstBaseline() override;
  float GetLastBaseline() override;
  float LayoutContent(float x, float y, bool secondPass, const TLumoraContainingBlock& cb,
                      TLumoraFormattingContext* fc) override;
  void FixLineWidth(TLumoraElementFloat side, const TLumoraContainingBlock& cb,
                    TLumoraFormattingContext* fc) override;
};

// The box that replaces a block whose children are all inline-level.
std::unique_ptr<TLumoraRenderBlock> NewRenderInlineContext(TLumoraElement* element);

}  // namespace lumora
