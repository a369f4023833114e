// The block formatting context box: the children of a block with
// block-level children, stacked vertically with clearance, floats, margin
// collapsing and auto margins.
#pragma once

#include <memory>

#include "render/layout/BlockBox.h"

namespace lumora {

class TLumoraRenderBlockContext : public TLumoraRenderBlock {
 public:
  explicit TLumoraRenderBlockContext(TLumoraElement* element) : TLumoraRenderBlock(element) {}

  std::unique_ptr<TLumoraRenderItem> Init() override;
  std::unique_ptr<TLumoraRenderItem> Clone() const override;
  const char* ClassName() const override { return "RenderBlockContext"; }
  void ApplyVerticalAlign() override;
  float GetFirstBaseline() override;
  float GetLastBaseline() override;
  float LayoutContent(float x, float y, bool secondPass, const TLumoraContainingBlock& cb,
                      TLumoraFormattingContext* fc) override;

 private:
  // The baseline of the last line inside, from the margin-box top, or NaN
  // where there is none; a table's first row counts as a line where asked.
  float LastLineBaseline(bool countTables);

  // How far the out-of-flow children stand shifted from the static places
  // the last pass gave them, so a cell aligned again moves them only by the
  // difference.
  float OutOfFlowAlignShift = 0;
};

}  // namespace lumora
