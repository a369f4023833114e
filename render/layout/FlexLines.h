// A flex line: one row (or column) of a flex container's items. The line
// resolves its items' flexible lengths, lays them out at their target main
// sizes, finds its cross size and baseline, and once the container has put
// it on the cross axis, shares out auto margins, justifies and aligns.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "render/css/StyleKeywords.h"
#include "render/foundation/Types.h"
#include "render/layout/FlexItems.h"

namespace lumora {

class TLumoraFormattingContext;

class TLumoraFlexLine {
 public:
  TLumoraFlexLine(bool reversed, bool wrapReverse) : Reversed(reversed), WrapReverse(wrapReverse) {}

  // (items - 1) x Gap for a positive gap and two or more items.
  float GetGapTotal() const;
  // mainIndefinite: the container's height is its content's (a column's
  // main size), so the heights it imposes on its items are too.
  void LayoutItems(float available, bool mainSizeAuto, bool row, const TLumoraContainingBlock& cb,
                   TLumoraFormattingContext* fc, bool mainIndefinite);
  void ResolveFlexibleLengths(float space);
  void DistributeGrow(float space);
  void DistributeShrink(float space);
  // True when every item is frozen.
  bool FixMinMaxViolations();
  // True when it shared anything out.
  bool ResolveMainAutoMargins(float freeSpace);
  // Returns the greatest margin-box bottom among the items.
  float PlaceItems(float available, TLumoraJustifyContent justify, bool row,
                   const TLumoraContainingBlock& cb, TLumoraFormattingContext* fc);

  std::vector<std::unique_ptr<TLumoraFlexItem>> Items;
  float CrossStart = 0;
  // While collected: hypothetical sizes plus gaps; after LayoutItems the
  // outer main sizes without gaps, grown by every auto-margin share.
  float MainSize = 0;
  float CrossSize = 0;
  float BaseSize = 0;  // outer flex base sizes plus gaps
  int32_t AutoMarginStartCount = 0;
  int32_t AutoMarginEndCount = 0;
  TLumoraBaseline FirstBaseline;
  bool Reversed = false;
  bool WrapReverse = false;
  float Gap = 0;

 private:
  void LayoutRowItems(const TLumoraContainingBlock& cb, TLumoraFormattingContext* fc);
  void LayoutColumnItems(const TLumoraContainingBlock& cb, TLumoraFormattingContext* fc,
                         bool mainIndefinite);
  // Sums over the items; factors in 64 bits so many large ones cannot overflow.
  double FreeSpace(float space) const;
  // Freezes the items that cannot flex that way; initial gets the free
  // space before flexing. False when no item can flex.
  bool FreezeInflexible(bool grow, float space, double& initial);
};

}  // namespace lumora
