#include <cstddef>

#include "render/dom/Element.h"
#include "render/foundation/Limits.h"
#include "render/layout/FormattingContext.h"
#include "render/layout/RelayoutBudget.h"
#include "render/layout/RenderItem.h"

namespace lumora {

namespace {

// A box measured at more widths than this in one pass keeps the latest.
// Each level of a nest of shrink-to-fit boxes is measured at each width the
// level around it is laid out at, about one more than that level's: every
// measure of the deepest nest the render tree holds is kept.
constexpr size_t kKeptMeasuresPerBox = kMaxLayoutDepth + 8;

}  // namespace

bool TLumoraRenderItem::TakesKeptLayouts(const TLumoraFormattingContext& fc) const {
  return fc.GetLayoutPass() != 0 && HasOutlines && Element && Element->IsBlockFormattingContext();
}

float TLumoraRenderItem::LayoutAndKeep(float x, float y, const TLumoraContainingBlock& cb,
                                       TLumoraFormattingContext& fc) {
  TLumoraRelayoutBudget& budget = fc.GetRelayoutBudget();
  const int64_t itemsBefore = budget.Counted();
  const int64_t askedBefore = budget.Asked();
  const float result = Layout(x, y, cb, &fc, false);
  if (budget.Asked() != askedBefore) return result;
  TKeptLayout& last = RareData().Last;
  last.Pass = fc.GetLayoutPass();
  last.Block = cb;
  last.Result = result;
  last.OuterWidth = GetOuterWidth();
  last.Items = budget.Counted() - itemsBefore;
  last.Pos = TLumoraPosition{Pos.X - x, Pos.Y - y, Pos.Width, Pos.Height};
  last.Outlines = Outlines();
  last.MaxContentWidth = MaxContentWidth;
  return result;
}

float TLumoraRenderItem::LayoutInPass(float x, float y, const TLumoraContainingBlock& cb,
                                      TLumoraFormattingContext& fc) {
  if (!TakesKeptLayouts(fc)) return Layout(x, y, cb, &fc, false);
  const TKeptLayout* last = Rare ? &Rare->Last : nullptr;
  if (!last || last->Pass != fc.GetLayoutPass() || !last->Block.SameAs(cb))
    return LayoutAndKeep(x, y, cb, fc);
  // What Layout sets on the box itself; its parent places it afterwards.
  MutableOutlines() = last->Outlines;
  Pos = TLumoraPosition{x + last->Pos.X, y + last->Pos.Y, last->Pos.Width, last->Pos.Height};
  MaxContentWidth = last->MaxContentWidth;
  RelativeShifted = false;
  fc.GetRelayoutBudget().CountItems(last->Items);
  return last->Result;
}

bool TLumoraRenderItem::MeasureInPass(float x, float y, const TLumoraContainingBlock& cb,
                                      TLumoraFormattingContext& fc, TMeasure& measure) {
  if (!TakesKeptLayouts(fc)) {
    measure.Result = Layout(x, y, cb, &fc, false);
    measure.OuterWidth = GetOuterWidth();
    return true;
  }
  const uint64_t pass = fc.GetLayoutPass();
  TRareData& rare = RareData();
  if (rare.Last.Pass == pass && rare.Last.Block.SameAs(cb)) {
    measure = {rare.Last.Result, rare.Last.OuterWidth};
    LayoutInPass(x, y, cb, fc);
    return true;
  }
  if (rare.MeasuresPass != pass) {
    rare.Measures.clear();
    rare.MeasuresPass = pass;
    rare.NextMeasure = 0;
  }
  // The latest first: a level asks again at the widths it was just given.
  for (auto it = rare.Measures.rbegin(); it != rare.Measures.rend(); ++it) {
    const TKeptMeasure& kept = *it;
    if (!kept.Block.SameAs(cb)) continue;
    measure = {kept.Result, kept.OuterWidth};
    MutableOutlines() = kept.Outlines;
    // The skipped layout would have counted its items too.
    fc.GetRelayoutBudget().CountItems(kept.Items);
    return false;
  }
  measure.Result = LayoutAndKeep(x, y, cb, fc);
  measure.OuterWidth = GetOuterWidth();
  if (rare.Last.Pass != pass) return true;  // the budget was asked: keep nothing
  if (rare.Measures.size() < kKeptMeasuresPerBox) {
    rare.Measures.push_back(static_cast<const TKeptMeasure&>(rare.Last));
  } else {
    rare.Measures[rare.NextMeasure] = static_cast<const TKeptMeasure&>(rare.Last);
    rare.NextMeasure = (rare.NextMeasure + 1) % kKeptMeasuresPerBox;
  }
  return true;
}

}  // namespace lumora
