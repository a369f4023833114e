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
  void CountItem() { ++(Depth > 0 ? Again : Once); }
  // Items that a layout taken back from an earlier one of the same pass
  // would have laid out: counted as that layout would count them.
  void CountItems(int64_t items) { (Depth > 0 ? Again : Once) += items; }
  // Every item laid out so far, once or again; what tests read to see how
  // the work grows with a page.
  int64_t ItemsLaidOut() const { return Once + Again; }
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
  int32_t Depth = 0;  // layouts again under way, nested
  mutable int64_t Asks = 0;
};

}  // namespace lumora
