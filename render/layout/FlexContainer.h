// The flex container box (display flex and inline-flex): a block whose
// content layout turns its children into flex items, breaks them into
// lines, puts the lines on the cross axis and lets each line place its
// items. The block's own layout sizes the box around that content.
#pragma once

#include <memory>
#include <vector>

#include "render/layout/BlockBox.h"
#include "render/layout/FlexItems.h"
#include "render/layout/FlexLines.h"

namespace lumora {

using TLumoraFlexLineList = std::vector<std::unique_ptr<TLumoraFlexLine>>;

class TLumoraRenderFlex : public TLumoraRenderBlock {
 public:
  explicit TLumoraRenderFlex(TLumoraElement* element)
      : TLumoraRenderBlock(element, TLumoraRenderItemKind::Flex) {}

  // Rebuilds the children into block-level boxes; the box itself stays.
  std::unique_ptr<TLumoraRenderItem> Init() override;
  std::unique_ptr<TLumoraRenderItem> Clone() const override;
  const char* ClassName() const override { return "RenderFlex"; }
  float GetFirstBaseline() override;
  float GetLastBaseline() override;
  float LayoutContent(float x, float y, bool secondPass, const TLumoraContainingBlock& cb,
                      TLumoraFormattingContext* fc) override;

  TLumoraFlexLineList CollectLines(const TLumoraContainingBlock& cb, TLumoraFormattingContext* fc,
                                   bool row, float available, bool singleLine);

  TLumoraFlexLineList Lines;

 private:
  float Baseline(bool first);

  TLumoraItemMeasures Measures;
};

// What flex and grid containers do to their children before initialising
// them: runs of text become anonymous blocks (runs of white space are
// dropped), and every other child that is not block-level is wrapped in an
// anonymous block of its own.
void WrapAsBlockItems(TLumoraRenderItem& container);

void ReverseFlexItems(TLumoraFlexLine& line);
void ReverseFlexLines(TLumoraFlexLineList& lines);

}  // namespace lumora
