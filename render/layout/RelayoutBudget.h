// What one layout of a page may spend laying boxes beside floats out again
// at other widths. Each such layout lays out the box's whole subtree, nested
// boxes beside floats and their own layouts again included, so a bound per
// box would still let the work multiply with every level of nesting. One
// budget is shared by every box of the page instead, and measured in items
// laid out (boxes, and the words and other items placed on lines), so a
// layout again costs what it lays out however deep it starts.
#pragma once

#include <cstdint>

#include "render/foundation/Limits.h"

namespace lumora {

class TLumoraRelayoutBudget {
 public:
  // One item laid out: spent from the budget inside a layout again, added to
  // what the page lays out once outside one.
  void CountItem() {
    ++Laid;
    Add(Depth > 0 ? Again : Once, 1);
  }
  // The items of a layout taken back from an earlier one of the same pass,
  // counted as laying it out again would count them. What is counted so
  // grows as the layouts that were not made, two to the power of the depth
  // of a nest, hence the saturation.
  void CountItems(int64_t items) { Add(Depth > 0 ? Again : Once, items); }
  // What has been counted, taken back layouts included.
  int64_t Counted() const { return Once > INT64_MAX - Again ? INT64_MAX : Once + Again; }
  // The items actually laid out: what tests read to see how the work grows
  // with a page.
  int64_t ItemsLaidOut() const { return Laid; }
  // What was counted outside any layout again: the page's own work, which
  // the layouts again are bounded by.
  int64_t CountedOnce() const { return Once; }
  // How often Allows was asked: a layout during which it was asked depends
  // on what the page spent before it, so it is not taken back later.
  int64_t Asked() const { return Asks; }

  // Whether another layout again may start. One that starts under the
  // allowance runs to its end, but inside it none starts past the allowance,
  // so the layouts again of a page cost at most the ratio times what it lays
  // out once, plus the fixed allowance and, for each box caught half-way,
  // one layout of its subtree below the floats.
  bool Allows() const {
    ++Asks;
    if (Once > (INT64_MAX - kFloatAvoidingRelayoutAllowance) / kMaxFloatAvoidingRelayoutRatio)
      return true;
    return Again < kMaxFloatAvoidingRelayoutRatio * Once + kFloatAvoidingRelayoutAllowance;
  }

  // Counts what is laid out while it lives as laid out again.
  class TScope {
   public:
    explicit TScope(TLumoraRelayoutBudget& budget) : Budget(budget) { ++Budget.Depth; }
    ~TScope() { --Budget.Depth; }
    TScope(const TScope&) = delete;
    TScope& operator=(const TScope&) = delete;

   private:
    TLumoraRelayoutBudget& Budget;
  };

 private:
  int64_t Once = 0;   // items laid out outside any layout again
  int64_t Again = 0;  // items laid out inside one
  int64_t Laid = 0;   // items laid out, taken back layouts left out
  int32_t Depth = 0;  // layouts again under way, nested
  mutable int64_t Asks = 0;

  static void Add(int64_t& count, int64_t items) {
    count = count > INT64_MAX - items ? INT64_MAX : count + items;
  }
};

}  // namespace lumora
