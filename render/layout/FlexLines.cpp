/*
 * Flexes, lays out and positions the items of one flex line. LayoutItems settles the main sizes,
 * unless the main size is auto, then lays the items out as a row or a column and leaves the line's
 * MainSize and CrossSize behind. PlaceItems needs those sums, so it runs afterwards: it gives free
 * space to auto margins first, justifies with what remains and hands each item its main position.
 * The flexing steps share each item's MainSize, Frozen and Violation: one pass shares the space
 * out, FixMinMaxViolations clamps and freezes, and the next pass divides what the unfrozen items
 * still have.
 */
#include "render/layout/FlexLines.h"

#include <algorithm>
#include <cmath>

#include "render/dom/Element.h"
#include "render/layout/RenderItem.h"

namespace lumora {

namespace {

// The larger of a definite size and a maximum, where either is there.
struct TCrossCap {
  bool IsSet = false;
  float Value = 0;

  // A size of 300 with a maximum of 200 caps at 300. With neither present IsSet stays false and
  // Apply leaves the line alone.
  TCrossCap(const TLumoraCbValue& size, const TLumoraCbValue& maximum) {
    if (size.Kind != cbAuto) {
      IsSet = true;
      Value = size.Value;
    }
    if (maximum.Kind != cbNone) {
      Value = IsSet ? std::max(Value, maximum.Value) : maximum.Value;
      IsSet = true;
    }
  }
  void Apply(float& crossSize) const {
    if (IsSet && crossSize > Value) crossSize = Value;
  }
};

// A column item's height that holds whatever height the container has: a
// length of its own, or a length basis it flexes from.
bool HasDefiniteHeight(const TLumoraRenderItem& box) {
  const TLumoraCssProperties& css = box.Element->GetCss();
  auto definite = [](const TLumoraCssLength& length) {
    return !length.IsPredefined() && !length.HasPercent();
  };
  return definite(css.Height) || definite(css.Flex().Basis);
}

}  // namespace

float TLumoraFlexLine::GetGapTotal() const {
  // Items.size() is unsigned, so this return also keeps the subtraction below from wrapping on an
  // empty line.
  if (Gap <= 0 || Items.size() < 2) return 0;
  return static_cast<float>(Items.size() - 1) * Gap;
}

void TLumoraFlexLine::LayoutItems(float available, bool mainSizeAuto, bool row,
                                  const TLumoraContainingBlock& cb, TLumoraFormattingContext* fc,
                                  bool mainIndefinite) {
  // Gaps do not flex, so they come off first: 500 available with three items and a gap of 10
  // leaves 480 to share. With an auto main size the items keep the MainSize they came with.
  if (!mainSizeAuto) ResolveFlexibleLengths(available - GetGapTotal());
  // The sums restart because the layouts below add to them. PlaceItems takes the gaps off itself,
  // so MainSize must not hold them.
  CrossSize = 0;
  MainSize = 0;
  FirstBaseline.Clear();
  if (row)
    LayoutRowItems(cb, fc);
  else
    LayoutColumnItems(cb, fc, mainIndefinite);
}

void TLumoraFlexLine::LayoutRowItems(const TLumoraContainingBlock& cb,
                                     TLumoraFormattingContext* fc) {
  const TCrossCap cap(cb.Height, cb.MaxHeight);
  bool baselines = false, others = false;
  float minA = 0, maxB = 0, maxH = 0;
  for (const std::unique_ptr<TLumoraFlexItem>& item : Items) {
    TLumoraRenderItem& box = *item->Item;
    TLumoraContainingBlock exact;
    // MainSize is an outer size while the box is given an exact inner one: 200 with outlines of 30
    // imposes 170.
    cb.WithWidth(exact, item->MainSize - item->HorizontalOutlines(), smExactWidth);
    // An item the cross placement lays out again only needs its size now.
    item->LayOut(0, 0, exact, fc, item->IsLaidOutAgainByStretch());
    if (item->AlignSelf == TLumoraSelfAlign::Baseline) {
      FirstBaseline.SetValue(0, WrapReverse ? 2 : 1);
      // With the baseline at 0, a is the item's top and b its bottom. Baseline 20 in height 50
      // gives -20 and 30, baseline 35 in height 40 gives -35 and 5; together they need 30 + 35 =
      // 65, more than either height.
      const float a = -item->FirstBaseline();
      const float b = box.GetOuterHeight() + a;
      // The first baseline item sets both bounds outright. Starting from 0 would stretch the
      // extent to the baseline even where every box lies on one side of it.
      minA = baselines ? std::min(minA, a) : a;
      maxB = baselines ? std::max(maxB, b) : b;
      baselines = true;
    } else {
      maxH = others ? std::max(maxH, box.GetOuterHeight()) : box.GetOuterHeight();
      others = true;
    }
    MainSize += box.GetOuterWidth();
  }
  // Baseline items and the others are sized as two separate groups, and the line takes the larger.
  CrossSize = std::max(baselines ? maxB - minA : 0, others ? maxH : 0);
  cap.Apply(CrossSize);
  FirstBaseline.ApplyLineExtents(minA, maxB);
}

void TLumoraFlexLine::LayoutColumnItems(const TLumoraContainingBlock& cb,
                                        TLumoraFormattingContext* fc, bool mainIndefinite) {
  const TCrossCap cap(cb.Width, cb.MaxWidth);
  for (const std::unique_ptr<TLumoraFlexItem>& item : Items) {
    TLumoraRenderItem& box = *item->Item;
    // Written for every item, so a mark from an earlier layout under another container height does
    // not linger.
    box.HeightFromFlexContent = mainIndefinite && box.Element && !HasDefiniteHeight(box);
    const float width = item->MeasureAtWidth(cb, fc).OuterWidth;
    if (item->IsLaidOutAgainByStretch()) {
      // The cross placement lays the box out at its stretched width and
      // its main size; until then only these sizes are read, and the
      // measure just taken holds them.
      MainSize += item->MainSize;
      CrossSize = std::max(CrossSize, width);
      continue;
    }
    // The width test makes sure the box still stands at the width just measured; otherwise it is
    // laid out again below.
    if (item->HeightFree && box.GetOuterWidth() == width) {
      // Laid out for real at this width: its main size only sets its
      // height.
      item->SetStretchedHeight(item->MainSize - item->VerticalOutlines());
      MainSize += box.GetOuterHeight();
      CrossSize = std::max(CrossSize, width);
      continue;
    }
    TLumoraContainingBlock exact;
    // Both sizes are outer here, so the outlines of each axis come off before they are imposed.
    cb.WithWidthHeight(exact, width - item->HorizontalOutlines(),
                       item->MainSize - item->VerticalOutlines(), smExactWidth | smExactHeight);
    item->LayOut(0, 0, exact, fc, false);
    MainSize += box.GetOuterHeight();
    CrossSize = std::max(CrossSize, box.GetOuterWidth());
  }
  cap.Apply(CrossSize);
}

void TLumoraFlexLine::ResolveFlexibleLengths(float space) {
  double sum = 0;
  for (const std::unique_ptr<TLumoraFlexItem>& item : Items) sum += item->MainSize;
  if (sum < space)
    DistributeGrow(space);
  else
    DistributeShrink(space);
}

// Unfrozen items count at their base size, not at what the last pass gave them, so each pass
// shares the room out afresh. Space 500 with one item frozen at 100 and one of base size 150
// leaves 250.
double TLumoraFlexLine::FreeSpace(float space) const {
  double free = space;
  for (const std::unique_ptr<TLumoraFlexItem>& item : Items)
    free -= item->Frozen ? item->MainSize : item->BaseSize;
  return free;
}

bool TLumoraFlexLine::FreezeInflexible(bool grow, float space, double& initial) {
  initial = space;
  bool anyFlexible = false;
  for (const std::unique_ptr<TLumoraFlexItem>& item : Items) {
    // An item flexes from its base size, so one whose MainSize already lies on the other side of
    // it cannot flex that way: when growing, a base size of 300 with a MainSize of 200 freezes at
    // 200.
    const bool inflexible = grow ? item->Grow == 0 || item->BaseSize > item->MainSize
                                 : item->Shrink == 0 || item->BaseSize < item->MainSize;
    if (inflexible) {
      item->Frozen = true;
      item->Violation = 1;
      initial -= item->MainSize;
    } else {
      initial -= item->BaseSize;
      anyFlexible = true;
    }
  }
  return anyFlexible;
}

void TLumoraFlexLine::DistributeGrow(float space) {
  double initial = 0;
  if (!FreezeInflexible(true, space, initial)) return;
  // Every pass freezes at least one item; the bound only guards that.
  for (size_t pass = 0; pass <= Items.size(); ++pass) {
    // Space 600 and two items of base size 100 with Grow 1000 and 3000 leave 400, giving 200 and
    // 400. If the second has a maximum of 300 it freezes there, and the next pass has 600 - 300 -
    // 100 = 200 for the first, which ends at 300.
    double free = FreeSpace(space);
    int64_t factors = 0;
    for (const std::unique_ptr<TLumoraFlexItem>& item : Items)
      if (!item->Frozen) factors += item->Grow;
    // Factors summing to less than 1 take only their part of the space.
    if (factors < 1000) free = std::min(free, static_cast<double>(factors) * initial / 1000);
    if (free != 0 && factors > 0)
      for (const std::unique_ptr<TLumoraFlexItem>& item : Items)
        if (!item->Frozen)
          item->MainSize =
              static_cast<float>(item->Grow * free / static_cast<double>(factors) + item->BaseSize);
    if (FixMinMaxViolations()) break;
  }
}

void TLumoraFlexLine::DistributeShrink(float space) {
  double initial = 0;
  if (!FreezeInflexible(false, space, initial)) return;
  for (size_t pass = 0; pass <= Items.size(); ++pass) {
    double free = FreeSpace(space);
    int64_t factors = 0;
    double scaled = 0;
    for (const std::unique_ptr<TLumoraFlexItem>& item : Items) {
      if (item->Frozen) continue;
      factors += item->Shrink;
      scaled += item->ScaledShrink;
    }
    // The space is negative here, so the larger value is the smaller shrink: factors of 500 with
    // -200 initially free take away 100.
    if (factors < 1000) free = std::max(free, static_cast<double>(factors) * initial / 1000);
    // Shares follow ScaledShrink rather than Shrink: -100 over 300 and 100 takes 75 and 25. The
    // test on scaled keeps the division from a zero divisor.
    if (free != 0 && scaled != 0)
      for (const std::unique_ptr<TLumoraFlexItem>& item : Items)
        if (!item->Frozen)
          item->MainSize = static_cast<float>(free * item->ScaledShrink / scaled + item->BaseSize);
    if (FixMinMaxViolations()) break;
  }
}

bool TLumoraFlexLine::FixMinMaxViolations() {
  double total = 0;
  for (const std::unique_ptr<TLumoraFlexItem>& item : Items) {
    if (item->Frozen) continue;
    if (item->MainSize < item->MinSize) {
      total += static_cast<double>(item->MinSize) - item->MainSize;
      item->MainSize = item->MinSize;
      item->Violation = 2;
    } else if (!item->MaxSize.IsDefault() && item->MainSize > item->MaxSize.Value()) {
      total += static_cast<double>(item->MaxSize.Value()) - item->MainSize;
      item->MainSize = item->MaxSize.Value();
      item->Violation = 3;
    }
  }
  // Nothing was clamped, or the raises and cuts cancel out, so the sizes stand and flexing ends.
  if (total == 0) {
    for (const std::unique_ptr<TLumoraFlexItem>& item : Items) item->Frozen = true;
    return true;
  }
  // The sign tells which kind of clamp outweighs the other. One item raised by 30 and another cut
  // by 50 total -20, so only the cut one freezes, and the raised one flexes again with the space
  // that is left.
  const uint8_t mark = total > 0 ? 2 : 3;
  bool allFrozen = true;
  for (const std::unique_ptr<TLumoraFlexItem>& item : Items) {
    if (item->Frozen) continue;
    if (item->Violation == mark) {
      item->Frozen = true;
    } else {
      item->Violation = 0;
      allFrozen = false;
    }
  }
  return allFrozen;
}

bool TLumoraFlexLine::ResolveMainAutoMargins(float freeSpace) {
  if (!(freeSpace > 0) || (AutoMarginStartCount == 0 && AutoMarginEndCount == 0)) return false;
  // The divisor counts two margins per item, auto or not, so this first share may leave much over.
  // With 100 free, two items and one auto margin it is 25, and the remaining 75 reaches that
  // margin below.
  const float share = freeSpace / (2.0f * static_cast<float>(Items.size()));
  std::vector<TLumoraDefValue*> margins;
  std::vector<TLumoraFlexItem*> owners;
  float left = freeSpace;
  for (const std::unique_ptr<TLumoraFlexItem>& item : Items) {
    for (TLumoraDefValue* margin : {&item->AutoMarginStart, &item->AutoMarginEnd}) {
      if (margin->IsDefault()) continue;
      margin->Assign(share);
      item->MainSize += share;
      MainSize += share;
      left -= share;
      margins.push_back(margin);
      owners.push_back(item.get());
    }
  }
  if (!(left > 0) || margins.empty()) return true;
  // The rest goes out a pixel at a time in passes over the margins, each
  // pass stopping once less than a pixel remains, so the margins may take up
  // to a pixel more than there was. Counted rather than looped, so that any
  // free space ends.
  const double whole = std::floor(static_cast<double>(left));
  const double count = static_cast<double>(margins.size());
  const double rounds = std::floor(whole / count);
  const double partial = whole - rounds * count;
  for (size_t i = 0; i < margins.size(); ++i) {
    // With 7.5 left over three margins, rounds is 2 and partial 1, giving 3, 2 and 2; the fraction
    // then adds one more to the first, 8 in all.
    double pixels = rounds + (static_cast<double>(i) < partial ? 1 : 0);
    if (i == 0 && static_cast<double>(left) > whole) pixels += 1;
    const float add = static_cast<float>(pixels);
    margins[i]->Assign(margins[i]->Value() + add);
    owners[i]->MainSize += add;
    MainSize += add;
  }
  return true;
}

float TLumoraFlexLine::PlaceItems(float available, TLumoraJustifyContent justify, bool row,
                                  const TLumoraContainingBlock& cb, TLumoraFormattingContext* fc) {
  float freeSpace = available - MainSize - GetGapTotal();
  ResolveMainAutoMargins(freeSpace);
  // Taken anew because the auto margins have grown MainSize; what they took is no longer there to
  // justify with.
  freeSpace = available - MainSize - GetGapTotal();
  using J = TLumoraJustifyContent;
  const bool single = Items.size() == 1;
  // A single item would divide by n - 1 = 0 below, and negative space would pull the items over
  // each other.
  if ((single || freeSpace < 0) && justify == J::SpaceBetween) justify = J::FlexStart;
  if ((single || freeSpace < 0) && (justify == J::SpaceAround || justify == J::SpaceEvenly))
    justify = J::Center;
  if (!row && (justify == J::Left || justify == J::Right)) justify = J::Start;

  const float n = static_cast<float>(Items.size());
  float offset = 0, before = 0, after = 0;
  switch (justify) {
    case J::FlexEnd:
      offset = Reversed ? 0 : freeSpace;
      break;
    case J::Center:
      offset = freeSpace * 0.5f;
      break;
    case J::SpaceBetween:
      after = freeSpace / (n - 1);
      break;
    case J::SpaceAround:
      // With 300 free and three items, 50 stands at each end and 100 between neighbours.
      before = after = freeSpace / (2 * n);
      break;
    case J::Start:
    case J::Left:
      break;
    case J::End:
    case J::Right:
      offset = freeSpace;
      break;
    case J::SpaceEvenly:
      // Only the space before each item is added; the last share is left over at the end. With 300
      // free and two items each space is 100.
      before = freeSpace / (n + 1);
      break;
    default:  // normal, flex-start, stretch
      offset = Reversed ? freeSpace : 0;
      break;
  }
  float bottom = 0;
  for (size_t i = 0; i < Items.size(); ++i) {
    TLumoraFlexItem& item = *Items[i];
    offset += before;
    if (i > 0 && Gap > 0) offset += Gap;
    item.PlaceInLine(*this, offset, cb, fc);
    // Read after PlaceInLine, which may lay the box out again.
    offset += item.GetMainSize() + after;
    TLumoraRenderItem& box = *item.Item;
    // Taken before the relative shift below, so that shift does not count towards the bottom.
    bottom = std::max(bottom, box.GetOuterHeight() + box.Pos.Y - box.ContentOffsetY());
    box.ApplyRelativeShiftAtNewPlace(cb);
  }
  return bottom;
}

}  // namespace lumora
