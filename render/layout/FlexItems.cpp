#include "render/layout/FlexItems.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "render/dom/Element.h"
#include "render/dom/HtmlTag.h"
#include "render/layout/BlockBox.h"
#include "render/layout/FlexLines.h"
#include "render/layout/FormattingContext.h"
#include "render/layout/GridModel.h"
#include "render/layout/RenderItem.h"

namespace lumora {

TLumoraItemMeasures::TEntry TLumoraItemMeasures::TEntry::Of(const TLumoraRenderItem& item,
                                                            const TLumoraContainingBlock& block,
                                                            float result, float firstBaseline,
                                                            float lastBaseline) {
  TEntry entry;
  entry.Block = block;
  entry.Margins = item.Margins();
  entry.Padding = item.Padding();
  entry.Borders = item.Borders();
  entry.Width = item.Pos.Width;
  entry.Height = item.Pos.Height;
  entry.MaxContentWidth = item.MaxContentWidth;
  entry.Result = result;
  entry.FirstBaseline = firstBaseline;
  entry.LastBaseline = lastBaseline;
  return entry;
}

namespace {

// Keyword indexes of flex-basis.
constexpr int32_t BasisAuto = 0;
constexpr int32_t BasisContent = 1;
constexpr int32_t BasisFitContent = 2;
constexpr int32_t BasisMinContent = 3;
constexpr int32_t BasisMaxContent = 4;

// A box laid out this many different ways in one pass keeps only the
// latest measures.
constexpr size_t kMeasuresPerBox = 64;

// The room a max-content measure gives: no line of a page wraps in it, and
// single-precision positions within it stay finer than a hundredth of a
// pixel.
constexpr float kMaxContentRoom = 100000;

bool IsBorderBox(const TLumoraRenderItem& item) {
  return item.Element && item.Element->GetCss().BoxSizing == TLumoraBoxSizing::BorderBox;
}

const TLumoraCssProperties& CssOf(const TLumoraRenderItem& item) { return item.Element->GetCss(); }

bool SameSides(const TLumoraMargins& a, const TLumoraMargins& b) {
  return a.Left == b.Left && a.Right == b.Right && a.Top == b.Top && a.Bottom == b.Bottom;
}

// The flex-basis keyword index; a negative length counts as auto, a length
// as -1.
int32_t BasisKeyword(const TLumoraCssLength& basis) {
  if (basis.IsPredefined()) return basis.PredefIndex();
  return basis.Value() < 0 ? BasisAuto : -1;
}

// A box whose layout reads the width of its containing block: a length in
// percentages of it, columns sized against it, or an out-of-flow box,
// which may take all of it.
bool ReadsRoom(const TLumoraRenderItem& box) {
  switch (box.Kind) {
    case TLumoraRenderItemKind::Table:
    case TLumoraRenderItemKind::TablePart:
    case TLumoraRenderItemKind::TableRow:
    case TLumoraRenderItemKind::Grid:
      return true;
    default:
      break;
  }
  if (!box.Element) return false;
  const TLumoraCssProperties& css = box.Element->GetCss();
  if (css.Position == TLumoraCssPosition::Absolute || css.Position == TLumoraCssPosition::Fixed)
    return true;
  for (const TLumoraCssLength* length :
       {&css.Width, &css.MinWidth, &css.MaxWidth, &css.Flex().Basis, &css.TextIndent,
        &css.MarginLeft, &css.MarginRight, &css.PaddingLeft, &css.PaddingRight, &css.Left,
        &css.Right})
    if (length->HasPercent()) return true;
  return false;
}

}  // namespace

// A box whose content lays out alike at any height it is given: a block
// container with no aspect ratio and nothing inside whose size or place
// refers to its height (a percentage height, min- or max-height, or an
// out-of-flow box), looking through the inline boxes of its lines and the
// anonymous blocks that hold them, which are no containing blocks: a
// percentage inside those reads the item's height. An out-of-flow box
// among an anonymous block's lines only takes its static place there,
// which no height moves. Flex, grid and table boxes share their height out
// among what they hold.
bool IsHeightFree(const TLumoraRenderItem& item) {
  if (item.Kind != TLumoraRenderItemKind::Block || !item.Element) return false;
  if (CssOf(item).AspectRatio > 0) return false;
  // Without recursion: inline boxes may nest as deep as the layout allows.
  std::vector<const TLumoraRenderItem*> pending{&item};
  while (!pending.empty()) {
    const TLumoraRenderItem* box = pending.back();
    pending.pop_back();
    for (const std::unique_ptr<TLumoraRenderItem>& child : box->Children) {
      // A text run has no size or place of its own to read.
      if (!child->Element || !child->HasOutlines) continue;
      const TLumoraCssProperties& css = CssOf(*child);
      if ((IsOutOfFlow(*child) && !box->AnonymousWrapper) || css.Height.HasPercent() ||
          css.MinHeight.HasPercent() || css.MaxHeight.HasPercent())
        return false;
      // A relative shift by a percentage of the height reads it too.
      if (css.Position == TLumoraCssPosition::Relative &&
          (css.Top.HasPercent() || css.Bottom.HasPercent()))
        return false;
      if (child->Kind == TLumoraRenderItemKind::Inline || child->AnonymousWrapper)
        pending.push_back(child.get());
    }
  }
  return true;
}

// --- Measures ---

bool TLumoraItemMeasures::DependsOnRoom(const TLumoraRenderItem& item,
                                        const TLumoraFormattingContext* fc) {
  StartPass(fc);
  TRoomReader* known = Pass != 0 ? &RecordOf(RoomReaders, item) : nullptr;
  if (known && known->Known) return known->Reads;
  // Without recursion: the subtree may be as deep as the layout allows.
  bool reads = false;
  std::vector<const TLumoraRenderItem*> pending{&item};
  while (!pending.empty() && !reads) {
    const TLumoraRenderItem* box = pending.back();
    pending.pop_back();
    reads = ReadsRoom(*box);
    for (const std::unique_ptr<TLumoraRenderItem>& child : box->Children)
      pending.push_back(child.get());
  }
  if (known) *known = {Pass, true, reads};
  return reads;
}

void TLumoraItemMeasures::StartPass(const TLumoraFormattingContext* fc) {
  Pass = fc ? fc->GetLayoutPass() : 0;
}

float TLumoraItemMeasures::MaxContentWidth(TLumoraRenderItem& item,
                                           const TLumoraContainingBlock& cb,
                                           TLumoraFormattingContext* fc) {
  return ContentWidth(item, cb, fc, true);
}

float TLumoraItemMeasures::MinContentWidth(TLumoraRenderItem& item,
                                           const TLumoraContainingBlock& cb,
                                           TLumoraFormattingContext* fc) {
  return ContentWidth(item, cb, fc, false);
}

namespace {

// Lays the item out in no room beyond its outlines with its own width left
// to its content, sizes only; returns the outer width that layout used.
float LeastWithWidthLeftToContent(TLumoraRenderItem& item, const TLumoraContainingBlock& cb,
                                  TLumoraFormattingContext* fc) {
  struct TLeftToContent {
    TLumoraRenderItem& Box;
    explicit TLeftToContent(TLumoraRenderItem& box) : Box(box) { Box.WidthLeftToContent = true; }
    ~TLeftToContent() { Box.WidthLeftToContent = false; }
    TLeftToContent(const TLeftToContent&) = delete;
    TLeftToContent& operator=(const TLeftToContent&) = delete;
  } scope(item);
  TLumoraContainingBlock room;
  cb.WithWidth(room, item.OutlineWidth(), smMeasuring | smMinContent | smSizesOnly);
  return item.Layout(0, 0, room, fc, false);
}

}  // namespace

float TLumoraItemMeasures::ContentMinimum(TLumoraRenderItem& item, const TLumoraContainingBlock& cb,
                                          TLumoraFormattingContext* fc) {
  StartPass(fc);
  item.CalcOutlines(0);
  if (Pass != 0) {
    const TContentWidths& known = RecordOf(ContentWidths, item);
    if (known.HasContent) return known.Content;
  }
  const float result = LeastWithWidthLeftToContent(item, cb, fc);
  TContentWidths& widths = RecordOf(ContentWidths, item);
  widths.Content = result;
  widths.HasContent = true;
  widths.HasLeast = false;
  return result;
}

float TLumoraItemMeasures::ContentWidth(TLumoraRenderItem& item, const TLumoraContainingBlock& cb,
                                        TLumoraFormattingContext* fc, bool most) {
  StartPass(fc);
  item.CalcOutlines(0);
  if (Pass != 0) {
    const TContentWidths& known = RecordOf(ContentWidths, item);
    if (most ? known.HasMost : known.HasLeast) return most ? known.Most : known.Least;
  }
  // Max-content in room no line wraps in; min-content in none at all.
  TLumoraContainingBlock room;
  cb.WithWidth(room, most ? kMaxContentRoom : item.OutlineWidth(),
               smMeasuring | smItemContent | (most ? smMaxContent : smMinContent));
  const TLumoraMeasuredBox box = Measure(item, 0, 0, room, fc);
  TContentWidths& widths = RecordOf(ContentWidths, item);
  TEntry& kept = most ? widths.MostBox : widths.LeastBox;
  kept = TEntry::Of(item, room, box.Result, box.FirstBaseline, box.LastBaseline);
  if (most) {
    widths.Most = box.OuterWidth;
    widths.HasMost = true;
    return widths.Most;
  }
  widths.Least = box.Result;
  widths.HasLeast = true;
  return widths.Least;
}

const TLumoraItemMeasures::TEntry* TLumoraItemMeasures::KeptContentMeasure(
    const TLumoraRenderItem& item, const TLumoraContainingBlock& cb) {
  if (Pass == 0 || !(cb.SizeMode & smMeasuring)) return nullptr;
  // A grid at an exact width sizes its percentage columns against that
  // width, where its content measures took them as cyclic.
  if ((cb.SizeMode & smExactWidth) && HasPercentColumns(item)) return nullptr;
  const auto found = ContentWidths.find(&item);
  if (found == ContentWidths.end() || found->second.Pass != Pass) return nullptr;
  const TContentWidths& widths = found->second;
  const bool borderBox = IsBorderBox(item);
  // Sizes that come from the same measure differ at most by rounding.
  auto near = [](float a, float b) { return std::abs(a - b) <= 0.01f; };
  auto standsAs = [&](const TEntry& entry) {
    const float insideX = entry.Padding.Width() + entry.Borders.Width();
    const float insideY = entry.Padding.Height() + entry.Borders.Height();
    if (!near(cb.Width.Value - (borderBox ? insideX : 0), entry.Width)) return false;
    return !(cb.SizeMode & smExactHeight) ||
           near(cb.Height.Value - (borderBox ? insideY : 0), entry.Height);
  };
  // Where both measures came out as wide, the narrowest stands first: at
  // that width a layout breaks its lines where the narrowest did, and what
  // only hangs past the end of the widest measure's line (a space, an empty
  // inline) goes to a line of its own.
  if (widths.HasLeast && standsAs(widths.LeastBox)) return &widths.LeastBox;
  if (widths.HasMost && standsAs(widths.MostBox)) return &widths.MostBox;
  return nullptr;
}

TLumoraMeasuredBox TLumoraItemMeasures::Restore(TLumoraRenderItem& item, const TEntry& entry,
                                                float x, float y) {
  item.MutableMargins() = entry.Margins;
  item.MutablePadding() = entry.Padding;
  item.MutableBorders() = entry.Borders;
  item.Pos = {x + item.ContentOffsetX(), y + item.ContentOffsetY(), entry.Width, entry.Height};
  item.MaxContentWidth = entry.MaxContentWidth;
  return {entry.Result, item.GetOuterWidth(), item.GetOuterHeight(), entry.FirstBaseline,
          entry.LastBaseline};
}

TLumoraMeasuredBox TLumoraItemMeasures::Measure(TLumoraRenderItem& item, float x, float y,
                                                const TLumoraContainingBlock& cb,
                                                TLumoraFormattingContext* fc) {
  StartPass(fc);
  const uint64_t pass = Pass;
  // A box sharing its container's formatting context may place floats
  // there, which a restored measure would not repeat.
  const bool keep = pass != 0 && item.Element && item.Element->IsBlockFormattingContext();
  // While a box around is being measured, percentages inside are cyclic
  // and the item at the width one of its content measures left it lays out
  // as that measure did: a nest of containers is then measured level by
  // level, not once more for every way a level above is laid out.
  if (keep)
    if (const TEntry* kept = KeptContentMeasure(item, cb)) return Restore(item, *kept, x, y);
  TSlot* slot = keep ? &RecordOf(Slots, item) : nullptr;
  // At an exact size a layout keeps the outlines its caller resolved, so a
  // measure taken with others (the container laid out at another width
  // before: beside a float, then below it) is another layout.
  const bool outlinesGiven =
      !(cb.SizeMode & smMeasuring) && (cb.SizeMode & (smExactWidth | smExactHeight));
  auto sameGiven = [&](const TEntry& entry) {
    return !outlinesGiven || (SameSides(entry.GivenMargins, item.Margins()) &&
                              SameSides(entry.GivenPadding, item.Padding()) &&
                              SameSides(entry.GivenBorders, item.Borders()));
  };
  if (slot) {
    for (const TEntry& entry : slot->Entries)
      if (entry.Block.SameAs(cb) && sameGiven(entry)) return Restore(item, entry, x, y);
  }
  const TLumoraMargins givenMargins = item.Margins(), givenPadding = item.Padding(),
                       givenBorders = item.Borders();
  TLumoraContainingBlock sizesOnly = cb;
  sizesOnly.SizeMode |= smSizesOnly;
  const float result = item.Layout(x, y, sizesOnly, fc, false);
  const float firstBaseline = item.GetFirstBaseline();
  const float lastBaseline = item.GetLastBaseline();
  if (slot) {
    TEntry entry = TEntry::Of(item, cb, result, firstBaseline, lastBaseline);
    entry.GivenMargins = givenMargins;
    entry.GivenPadding = givenPadding;
    entry.GivenBorders = givenBorders;
    if (slot->Entries.size() < kMeasuresPerBox) {
      slot->Entries.push_back(entry);
    } else {
      slot->Entries[slot->Next] = entry;
      slot->Next = (slot->Next + 1) % kMeasuresPerBox;
    }
  }
  return {result, item.GetOuterWidth(), item.GetOuterHeight(), firstBaseline, lastBaseline};
}

// --- Shared steps ---

TLumoraFlexItem::TLumoraFlexItem(TLumoraRenderItem* item) : Item(item) {
  MaxSize.Reset(0);
  AutoMarginStart.Reset(0);
  AutoMarginEnd.Reset(0);
}

int32_t FlexFactorThousandths(float factor, int32_t negative) {
  if (std::isnan(factor)) return 0;
  if (factor < 0) return negative;
  const double scaled = std::nearbyint(static_cast<double>(factor) * 1000);
  return scaled >= kMaxFlexFactor ? kMaxFlexFactor : static_cast<int32_t>(scaled);
}

float HorizontalOutlinesOf(const TLumoraRenderItem& item) {
  float outlines = item.Margins().Width();
  if (!IsBorderBox(item)) outlines += item.Padding().Width() + item.Borders().Width();
  return outlines;
}

float VerticalOutlinesOf(const TLumoraRenderItem& item) {
  float outlines = item.Margins().Height();
  if (!IsBorderBox(item)) outlines += item.Padding().Height() + item.Borders().Height();
  return outlines;
}

float TLumoraFlexItem::HorizontalOutlines() const { return HorizontalOutlinesOf(*Item); }

float TLumoraFlexItem::InsideWidth() const {
  return Item->Padding().Width() + Item->Borders().Width();
}

float TLumoraFlexItem::InsideHeight() const {
  return Item->Padding().Height() + Item->Borders().Height();
}

float TLumoraFlexItem::VerticalOutlines() const { return VerticalOutlinesOf(*Item); }

TLumoraMeasuredBox TLumoraFlexItem::MeasureBox(const TLumoraContainingBlock& cb,
                                               TLumoraFormattingContext* fc, float x, float y) {
  if (!Measures) {
    Restored = false;
    const float result = Item->Layout(x, y, cb, fc, false);
    return {result, Item->GetOuterWidth(), Item->GetOuterHeight(), 0, 0};
  }
  // Less room than none changes only lengths in percentages of it; where
  // the subtree holds none, the measure in no room serves. Nested
  // containers would otherwise give every level below a negative width
  // of its own to measure at.
  TLumoraContainingBlock room = cb;
  if ((cb.SizeMode & smMeasuring) && !(cb.SizeMode & smExactWidth)) {
    Item->CalcOutlines(0);
    if (cb.Width.Value < Item->OutlineWidth() && !Measures->DependsOnRoom(*Item, fc))
      cb.WithWidth(room, Item->OutlineWidth(), cb.SizeMode);
  }
  Measured = Measures->Measure(*Item, x, y, room, fc);
  Restored = true;
  return Measured;
}

void TLumoraFlexItem::LayOut(float x, float y, const TLumoraContainingBlock& cb,
                             TLumoraFormattingContext* fc, bool laidOutAgain) {
  if (SizesOnly || laidOutAgain) {
    MeasureBox(cb, fc, x, y);
    return;
  }
  Restored = false;
  Item->Layout(x, y, cb, fc, false);
  LaidForReal = true;
}

TLumoraMeasuredBox TLumoraFlexItem::MeasureAtWidth(const TLumoraContainingBlock& container,
                                                   TLumoraFormattingContext* fc) {
  TLumoraContainingBlock fitted;
  if (FittedWidth >= 0)
    container.WithWidth(fitted, FittedWidth - HorizontalOutlines(), smExactWidth);
  const TLumoraContainingBlock& cb = FittedWidth >= 0 ? fitted : container;
  if (!HeightFree) {
    // The height measured is the box's own: whatever height the container
    // was handed must not make the measure a new one, or every level of a
    // nest of containers would be measured again for each way the levels
    // above were laid out.
    TLumoraContainingBlock measure = cb;
    if (!CssOf(*Item).MinHeight.HasPercent() && !CssOf(*Item).MaxHeight.HasPercent())
      measure.Height = {0, cbAuto};
    return MeasureBox(measure, fc);
  }
  // Laid out for real once: whatever height the line gives it later, the
  // box stands as this layout left it.
  if (!LaidForReal) LayOut(0, 0, cb, fc, false);
  return {0, Item->GetOuterWidth(), Item->GetOuterHeight(), Item->GetFirstBaseline(),
          Item->GetLastBaseline()};
}

// A line lower than the item's margins, borders and padding leaves its
// content no height at all, never less.
void TLumoraFlexItem::SetStretchedHeight(float height) {
  Item->Pos.Height = std::max(0.0f, height - (IsBorderBox(*Item) ? InsideHeight() : 0));
}

float TLumoraFlexItem::MinContentWidth(const TLumoraContainingBlock& cb,
                                       TLumoraFormattingContext* fc) {
  return ContentWidth(cb, fc, false);
}

float TLumoraFlexItem::MaxContentWidth(const TLumoraContainingBlock& cb,
                                       TLumoraFormattingContext* fc) {
  return ContentWidth(cb, fc, true);
}

float TLumoraFlexItem::ContentMinimumWidth(const TLumoraContainingBlock& cb,
                                           TLumoraFormattingContext* fc) {
  // As the content widths below: the outlines as the item holds them now on
  // top of a measure that resolves them against no width.
  const float outlines = Item->OutlineWidth();
  if (!Measures) {
    const float least = LeastWithWidthLeftToContent(*Item, cb, fc);
    Item->CalcOutlines(OutlineBase);
    return least;
  }
  const float measured = Measures->ContentMinimum(*Item, cb, fc);
  Item->CalcOutlines(0);
  const float content = measured - Item->OutlineWidth();
  Item->CalcOutlines(OutlineBase);
  return outlines + content;
}

float TLumoraFlexItem::ContentWidth(const TLumoraContainingBlock& cb, TLumoraFormattingContext* fc,
                                    bool most) {
  // The outlines as the item holds them now, resolved against the
  // container's width (or cyclic while the container is measured).
  const float outlines = Item->OutlineWidth();
  if (!Measures) {
    // The narrowest the box gets is its layout with no room beyond its
    // outlines; the widest, in room no line wraps in.
    TLumoraContainingBlock room;
    cb.WithWidth(room, most ? kMaxContentRoom : outlines,
                 smMeasuring | smItemContent | (most ? smMaxContent : smMinContent));
    const TLumoraMeasuredBox box = MeasureBox(room, fc);
    Item->CalcOutlines(OutlineBase);
    return most ? box.OuterWidth : box.Result;
  }
  // The measures keep the content measures for the pass: they are taken
  // with every percentage inside the item cyclic and its own outlines as
  // the measure resolves them, so they hold whatever width the container
  // has. The item's own outlines, which do depend on that width, go on top.
  const float measured =
      most ? Measures->MaxContentWidth(*Item, cb, fc) : Measures->MinContentWidth(*Item, cb, fc);
  Item->CalcOutlines(0);
  const float content = measured - Item->OutlineWidth();
  Item->CalcOutlines(OutlineBase);
  return outlines + content;
}

float TLumoraFlexItem::MaxContentContribution(const TLumoraContainingBlock& cb,
                                              TLumoraFormattingContext* fc) {
  // Measured here only where neither the base size nor the row's measure
  // took it: a measure leaves the box's subtree as it laid it out.
  float width = BaseIsMaxContent   ? BaseSize
                : MostContent >= 0 ? MostContent
                                   : MaxContentWidth(cb, fc);
  // A width of the item's own is what it asks for, outlines added as for
  // its base size, even where its box takes the padding out of it (a
  // table).
  width = std::max(width, GivenWidth);
  if (Grow == 0) width = std::min(width, BaseSize);
  if (Shrink == 0) width = std::max(width, BaseSize);
  MaxSize.LimitMax(width);
  return std::max(width, MinContentContribution());
}

float TLumoraFlexItem::FirstBaseline() {
  return Restored ? Measured.FirstBaseline : Item->GetFirstBaseline();
}

float TLumoraFlexItem::LastBaseline() {
  return Restored ? Measured.LastBaseline : Item->GetLastBaseline();
}

void TLumoraFlexItem::Prepare(const TLumoraContainingBlock& cb, TLumoraFormattingContext* fc,
                              TLumoraSelfAlign alignItems) {
  const TLumoraFlexStyle& flex = CssOf(*Item).Flex();
  Grow = FlexFactorThousandths(flex.Grow, 0);
  Shrink = FlexFactorThousandths(flex.Shrink, 1000);
  // While the container is measured its width is not known: percentages
  // of it are cyclic, as inside any measured box.
  OutlineBase = cb.SizeMode & smMeasuring ? 0 : cb.RenderWidth.Value;
  Item->CalcOutlines(OutlineBase);
  // Stretching such a box only sets its height; a container laid out for
  // real then lays it out once, not once to learn its height and again at
  // the line's.
  HeightFree = !SizesOnly && !(cb.SizeMode & smMeasuring) && IsHeightFree(*Item);
  LaidForReal = false;
  Order = flex.Order;
  AlignSelf = flex.AlignSelf == TLumoraSelfAlign::Auto ? alignItems : flex.AlignSelf;
  CalcBaseSize(cb, fc);
  if (BaseSize < MinSize)
    MainSize = MinSize;
  else if (!MaxSize.IsDefault() && MaxSize.Value() < BaseSize)
    MainSize = MaxSize.Value();
  else
    MainSize = BaseSize;
  Frozen = false;
}

bool TLumoraFlexItem::IsStretched() const {
  if (CrossAutoStart || CrossAutoEnd) return false;
  switch (AlignSelf) {
    case TLumoraSelfAlign::Baseline:
    case TLumoraSelfAlign::Center:
    case TLumoraSelfAlign::Start:
    case TLumoraSelfAlign::End:
    case TLumoraSelfAlign::FlexStart:
    case TLumoraSelfAlign::FlexEnd:
      return false;
    default:
      return true;
  }
}

bool TLumoraFlexItem::IsLaidOutAgainByStretch() const {
  if (HeightFree || !IsStretched()) return false;
  // A row item keeps a definite height and is not laid out again.
  return dynamic_cast<const TLumoraFlexItemColumn*>(this) || CssOf(*Item).Height.IsPredefined();
}

void TLumoraFlexItem::PlaceInLine(const TLumoraFlexLine& line, float mainPosition,
                                  const TLumoraContainingBlock& cb, TLumoraFormattingContext* fc) {
  ApplyMainAutoMargins();
  SetMainPosition(mainPosition);
  if (ApplyCrossAutoMargins(line.CrossStart, line.CrossSize)) return;
  const float start = line.CrossStart;
  const float end = line.CrossStart + line.CrossSize - GetCrossSize();
  switch (AlignSelf) {
    case TLumoraSelfAlign::Baseline:
      AlignBaseline(line, cb, fc);
      break;
    case TLumoraSelfAlign::Center:
      SetCrossPosition(line.CrossStart + line.CrossSize * 0.5f - GetCrossSize() * 0.5f);
      break;
    case TLumoraSelfAlign::Start:
      SetCrossPosition(start);
      break;
    case TLumoraSelfAlign::End:
      SetCrossPosition(end);
      break;
    case TLumoraSelfAlign::FlexStart:
      SetCrossPosition(line.WrapReverse ? end : start);
      break;
    case TLumoraSelfAlign::FlexEnd:
      SetCrossPosition(line.WrapReverse ? start : end);
      break;
    default:
      AlignStretch(line, cb, fc);
      break;
  }
}

int CompareFlexItemOrder(const TLumoraFlexItem& a, const TLumoraFlexItem& b) {
  if (a.Order != b.Order) return a.Order < b.Order ? -1 : 1;
  if (a.Index != b.Index) return a.Index < b.Index ? -1 : 1;
  return 0;
}

// --- Row items ---

void TLumoraFlexItemRow::ApplyMainAutoMargins() {
  if (!AutoMarginStart.IsDefault()) {
    Item->MutableMargins().Left = AutoMarginStart.Value();
    Item->Pos.X += AutoMarginStart.Value();
  }
  if (!AutoMarginEnd.IsDefault()) Item->MutableMargins().Right = AutoMarginEnd.Value();
}

bool TLumoraFlexItemRow::ApplyCrossAutoMargins(float crossStart, float crossSize) {
  if (!CrossAutoStart && !CrossAutoEnd) return false;
  const float share =
      (crossSize - Item->GetOuterHeight()) / (CrossAutoStart && CrossAutoEnd ? 2 : 1);
  if (CrossAutoStart) Item->MutableMargins().Top = share;
  if (CrossAutoEnd) Item->MutableMargins().Bottom = share;
  Item->Pos.Y = Item->ContentOffsetY() + crossStart;
  return true;
}

void TLumoraFlexItemRow::SetMainPosition(float position) {
  Item->Pos.X = Item->ContentOffsetX() + position;
}

void TLumoraFlexItemRow::SetCrossPosition(float position) {
  Item->Pos.Y = Item->ContentOffsetY() + position;
}

float TLumoraFlexItemRow::GetMainSize() const { return Item->GetOuterWidth(); }
float TLumoraFlexItemRow::GetCrossSize() const { return Item->GetOuterHeight(); }

void TLumoraFlexItemRow::CalcBaseSize(const TLumoraContainingBlock& cb,
                                      TLumoraFormattingContext* fc) {
  const TLumoraCssProperties& css = CssOf(*Item);
  if (css.MarginLeft.IsPredefined()) AutoMarginStart.Assign(0);
  if (css.MarginRight.IsPredefined()) AutoMarginEnd.Assign(0);
  CrossAutoStart = css.MarginTop.IsPredefined();
  CrossAutoEnd = css.MarginBottom.IsPredefined();

  const float outlines = HorizontalOutlines();
  const float base = cb.RenderWidth.Value;
  // While the container is measured, a percentage of its width is cyclic:
  // a width or basis so given stands as content, a limit as none.
  const bool measuring = cb.SizeMode & smMeasuring;
  auto given = [&](const TLumoraCssLength& length) {
    return !length.IsPredefined() && !(measuring && length.HasPercent());
  };
  bool measured = false;
  float contentMinimum = 0;
  auto measureMinimum = [&] {
    if (!measured) {
      contentMinimum = MinContentWidth(cb, fc);
      measured = true;
    }
    return contentMinimum;
  };
  const TLumoraCssLength& basis = css.Flex().Basis;
  int32_t k = BasisKeyword(basis);
  if (k == -1 && !given(basis)) k = BasisAuto;
  if (k == BasisAuto && !given(css.Width)) k = BasisMaxContent;
  // A measure of the row in room for everything reads the item's max-content
  // width too. It is taken before the minimum, so that the latest layout of
  // the subtree stays the one it was without it: a measure kept for the pass
  // stands for its layout only while nothing lays the subtree out otherwise.
  const bool autoMinimum = css.MinWidth.IsPredefined() && css.MinWidth.PredefIndex() == KeywordAuto;
  // Where the item is given a width of its own that its min-content measure
  // keeps (no length basis stands for it there), the automatic minimum is
  // its content's narrowest, below that width. Measured first: the measures
  // after it lay the subtree out again.
  const bool table = Item->Kind == TLumoraRenderItemKind::Table;
  const bool widthMeasured =
      given(css.Width) && !css.Width.HasPercent() && (basis.IsPredefined() || basis.Value() < 0);
  const float contentOnly =
      widthMeasured && (autoMinimum || table) ? ContentMinimumWidth(cb, fc) : -1;
  MostContent = -1;
  if (measuring && !(cb.SizeMode & smMinContent) && k != BasisMaxContent)
    MostContent = MaxContentWidth(cb, fc);
  // A percentage minimum of a width being measured leaves the row's room
  // no minimum, but the row's own min-content width still asks for the
  // item's min-content, capped after the base size as the item's width,
  // its maximum and, where it does not grow, its base size cap it.
  const bool cyclicMinimum = !css.MinWidth.IsPredefined() && !given(css.MinWidth);
  const float cyclicContent = cyclicMinimum ? measureMinimum() : -1;
  if (given(css.MinWidth))
    MinSize = outlines + css.MinWidth.ResolvePercent(base);
  else
    MinSize = css.MinWidth.IsPredefined() ? measureMinimum() : outlines;
  if (given(css.MaxWidth)) MaxSize.Assign(outlines + css.MaxWidth.ResolvePercent(base));
  GivenWidth = given(css.Width) ? outlines + css.Width.ResolvePercent(base) : -1;
  // The automatic minimum never exceeds a width the item is given, in any
  // unit that resolves here, nor its maximum: the content's narrowest only
  // stands where the item leaves its width to its content. A table is never
  // laid out narrower than its content, whatever its width: a width in
  // percentages leaves it its min-content, a length its content's narrowest
  // (no narrower, as a cap by the width alone would).
  MinContribution = -1;
  if (autoMinimum) {
    if (given(css.Width) && !table)
      MinSize = std::min(MinSize, outlines + css.Width.ResolvePercent(base));
    if (contentOnly >= 0) {
      MinContribution = MinSize;
      MinSize = std::min(MinSize, contentOnly);
    }
    MaxSize.LimitMax(MinSize);
  }
  // A table lays itself out no narrower than its content (its content's
  // narrowest where it is given a length width), its own min- and
  // max-width aside: the line shares its room out knowing so.
  if (table) {
    MinSize = std::max(MinSize, contentOnly >= 0 ? contentOnly : measureMinimum());
    if (!MaxSize.IsDefault() && MaxSize.Value() < MinSize) MaxSize.Assign(MinSize);
  }

  switch (k) {
    case -1:
      BaseSize = outlines + basis.ResolvePercent(base);
      break;
    case BasisAuto:
      BaseSize = outlines + css.Width.ResolvePercent(base);
      break;
    case BasisContent:
    case BasisFitContent:
    case BasisMinContent:
      BaseSize = measureMinimum();
      break;
    case BasisMaxContent:
      // The item's max-content width: kept for the pass, so a nest of
      // containers measures each level once, not once for every width the
      // levels above are tried at.
      BaseSize = MaxContentWidth(cb, fc);
      BaseIsMaxContent = true;
      break;
    default:
      BaseSize = 0;
      break;
  }
  if (cyclicMinimum) {
    float content = cyclicContent;
    if (GivenWidth >= 0) content = std::min(content, GivenWidth);
    if (Grow == 0) content = std::min(content, BaseSize);
    if (!MaxSize.IsDefault()) content = std::min(content, MaxSize.Value());
    MinContribution = std::max(MinSize, content);
  }
  ScaledShrink = static_cast<float>(Shrink) * (BaseSize - outlines);
}

void TLumoraFlexItemRow::AlignStretch(const TLumoraFlexLine& line, const TLumoraContainingBlock& cb,
                                      TLumoraFormattingContext* fc) {
  SetCrossPosition(line.CrossStart);
  if (!CssOf(*Item).Height.IsPredefined()) return;
  const bool borderBox = IsBorderBox(*Item);
  const float width =
      Item->Pos.Width + (borderBox ? Item->Padding().Width() + Item->Borders().Width() : 0);
  const float inside = borderBox ? Item->Padding().Height() + Item->Borders().Height() : 0;
  const float height = std::max(line.CrossSize - Item->OutlineHeight() + inside, inside);
  if (SizesOnly || (cb.SizeMode & smMeasuring) || (HeightFree && LaidForReal)) {
    // Only the box's sizes are read (the container is only measured), or
    // its content lays out alike at any height: stretching gives it its
    // height, and its baselines stay.
    SetStretchedHeight(height);
    return;
  }
  TLumoraContainingBlock exact;
  cb.WithWidthHeight(exact, width, height, smExactWidth | smExactHeight);
  LayOut(Item->Pos.X - Item->ContentOffsetX(), Item->Pos.Y - Item->ContentOffsetY(), exact, fc,
         false);
}

void TLumoraFlexItemRow::AlignBaseline(const TLumoraFlexLine& line, const TLumoraContainingBlock&,
                                       TLumoraFormattingContext*) {
  SetCrossPosition(line.CrossStart + line.FirstBaseline.OffsetFromTop(line.CrossSize) -
                   FirstBaseline());
}

// --- Column items ---

namespace {

// A content width kept to the box's min- and max-width as its own layout in
// that containing block resolves them (percentages of a width being
// measured count as none), the minimum winning.
float WithinWidthLimits(TLumoraRenderItem& item, float width, const TLumoraContainingBlock& cb) {
  TLumoraContainingBlock free = cb, limits;
  free.SizeMode &= ~(smExactWidth | smExactHeight);
  item.CalcContainingBlock(free, limits);
  if (limits.MaxWidth.Kind != cbNone) width = std::min(width, limits.MaxWidth.Value);
  if (limits.MinWidth.Kind != cbNone) width = std::max(width, limits.MinWidth.Value);
  return std::max(width, 0.0f);
}

// The inline-level box an anonymous block holds alone: a box that a flex
// container does not blockify (an inline-grid) stands as its item through
// such a block.
TLumoraRenderItem* LoneInlineBox(const TLumoraRenderItem& item) {
  if (item.Kind != TLumoraRenderItemKind::Block || item.Children.size() != 1) return nullptr;
  const auto* tag = dynamic_cast<const TLumoraHtmlTag*>(item.Element);
  TLumoraRenderItem* child = item.Children.front().get();
  if (!tag || !tag->IsAnonymous() || !child->Element || !child->Element->IsInlineBox())
    return nullptr;
  return child;
}

// Whether a box's width or its horizontal outlines take a share of its
// containing block's width.
bool WidthDependsOnRoom(const TLumoraRenderItem& box) {
  const TLumoraCssProperties& css = CssOf(box);
  return css.Width.HasPercent() || css.MinWidth.HasPercent() || css.MaxWidth.HasPercent() ||
         css.MarginLeft.HasPercent() || css.MarginRight.HasPercent() ||
         css.PaddingLeft.HasPercent() || css.PaddingRight.HasPercent();
}

}  // namespace

bool TLumoraFlexItemColumn::AlignsAtStart() const {
  if (CrossAutoStart) return false;
  switch (AlignSelf) {
    case TLumoraSelfAlign::Center:
    case TLumoraSelfAlign::End:
    case TLumoraSelfAlign::SelfEnd:
    case TLumoraSelfAlign::FlexEnd:
      return false;
    default:
      return true;
  }
}

void TLumoraFlexItemColumn::ApplyMainAutoMargins() {
  if (!AutoMarginStart.IsDefault()) {
    Item->MutableMargins().Top = AutoMarginStart.Value();
    Item->Pos.Y += AutoMarginStart.Value();
  }
  if (!AutoMarginEnd.IsDefault()) Item->MutableMargins().Bottom = AutoMarginEnd.Value();
}

bool TLumoraFlexItemColumn::ApplyCrossAutoMargins(float crossStart, float crossSize) {
  if (!CrossAutoStart && !CrossAutoEnd) return false;
  const float share =
      (crossSize - Item->GetOuterWidth()) / (CrossAutoStart && CrossAutoEnd ? 2 : 1);
  if (CrossAutoStart) Item->MutableMargins().Left = share;
  if (CrossAutoEnd) Item->MutableMargins().Right = share;
  Item->Pos.X = Item->ContentOffsetX() + crossStart;
  return true;
}

void TLumoraFlexItemColumn::SetMainPosition(float position) {
  Item->Pos.Y = Item->ContentOffsetY() + position;
}

void TLumoraFlexItemColumn::SetCrossPosition(float position) {
  Item->Pos.X = Item->ContentOffsetX() + position;
}

float TLumoraFlexItemColumn::GetMainSize() const { return Item->GetOuterHeight(); }
float TLumoraFlexItemColumn::GetCrossSize() const { return Item->GetOuterWidth(); }

void TLumoraFlexItemColumn::CalcBaseSize(const TLumoraContainingBlock& cb,
                                         TLumoraFormattingContext* fc) {
  const TLumoraCssProperties& css = CssOf(*Item);
  if (css.MarginTop.IsPredefined()) AutoMarginStart.Assign(0);
  if (css.MarginBottom.IsPredefined()) AutoMarginEnd.Assign(0);
  CrossAutoStart = css.MarginLeft.IsPredefined();
  CrossAutoEnd = css.MarginRight.IsPredefined();
  FitWidthToContent(cb, fc);

  const float outlines = VerticalOutlines();
  const float base = cb.Height.Value;
  if (css.MinHeight.IsPredefined()) {
    // The content's height at the container's width: the measure the base
    // size and the cross size take too, so the item is laid out once for
    // all three.
    MinSize = MeasureAtWidth(cb, fc).OuterHeight;
  } else {
    MinSize = outlines + css.MinHeight.ResolvePercent(base);
  }
  if (!css.MaxHeight.IsPredefined()) MaxSize.Assign(outlines + css.MaxHeight.ResolvePercent(base));
  if (css.MinHeight.IsPredefined() && css.MinHeight.PredefIndex() == KeywordAuto)
    MaxSize.LimitMax(MinSize);

  const TLumoraCssLength& basis = css.Flex().Basis;
  int32_t k = BasisKeyword(basis);
  if (k == BasisAuto && css.Height.IsPredefined()) k = BasisFitContent;
  switch (k) {
    case -1:
      if (basis.Units() == cssUnitsPercentage)
        BaseSize =
            cb.Height.Kind == cbAbsolute ? outlines + basis.ResolvePercent(cb.Height.Value) : 0;
      else
        BaseSize = outlines + std::nearbyint(basis.ResolvePercent(cb.Height.Value));
      break;
    case BasisAuto:
      BaseSize = outlines + css.Height.ResolvePercent(base);
      break;
    // Content sizes like fit-content here: the box's height at the
    // container's width is its content height.
    case BasisContent:
    case BasisFitContent:
    case BasisMaxContent:
      BaseSize = MeasureAtWidth(cb, fc).OuterHeight;
      break;
    case BasisMinContent:
      BaseSize = MinSize;
      break;
    default:
      BaseSize = 0;
      break;
  }
  ScaledShrink = static_cast<float>(Shrink) * (BaseSize - outlines);
}

// An item of no width of its own takes the container's only where it is
// stretched in a line as wide as the container; elsewhere its width is its
// content's, fitted to the container's, and a line of such items is as wide
// as its widest. While the container's own width is measured, the measures
// already size every item to its content.
void TLumoraFlexItemColumn::FitWidthToContent(const TLumoraContainingBlock& cb,
                                              TLumoraFormattingContext* fc) {
  FittedWidth = -1;
  const TLumoraCssProperties& css = CssOf(*Item);
  if (!css.Width.IsPredefined() || (cb.SizeMode & smMeasuring)) return;
  const float room = cb.RenderWidth.Value;
  // Tables and replaced boxes size to their content at any width already.
  // A stretched table that its own limits narrow is laid out at the width
  // they leave it, not the line's: measured at that width from the start,
  // its measure and its layout are one room, and a nest of such tables in
  // flex containers lays each level out once, not at a room of its own
  // for every level around it.
  if (Item->Kind == TLumoraRenderItemKind::Table && !MultiLine && IsStretched()) {
    const float outlines = Item->OutlineWidth();
    const float line = std::max(room - outlines, 0.0f);
    const float within = WithinWidthLimits(*Item, line, cb);
    if (within != line) FittedWidth = outlines + within;
    return;
  }
  if (Item->Kind != TLumoraRenderItemKind::Block && Item->Kind != TLumoraRenderItemKind::Flex &&
      Item->Kind != TLumoraRenderItemKind::Grid)
    return;
  if (!MultiLine && IsStretched()) {
    // The one line is as wide as the container. A box of a content-sized
    // width (fit-content) is stretched to it all the same, so it is laid
    // out at that width from the start: fitted to its content first, it
    // would be laid out again at the line's, and every level of a nest of
    // such boxes would lay the levels below it out twice.
    if (css.Width.PredefIndex() != KeywordAuto) {
      const float outlines = Item->OutlineWidth();
      FittedWidth = outlines + WithinWidthLimits(*Item, std::max(room - outlines, 0.0f), cb);
    }
    return;
  }
  // A lone inline box whose width takes a share of the block around keeps
  // that block as wide as the container where it stands at the line's
  // start anyway: its percentages resolve against the container's width
  // then, as an item's own would.
  const TLumoraRenderItem* lone = LoneInlineBox(*Item);
  if (lone && WidthDependsOnRoom(*lone) && AlignsAtStart()) return;
  const float least = MinContentWidth(cb, fc), most = MaxContentWidth(cb, fc);
  float fitted = std::min(most, std::max(least, room));
  // The measures take percentages of the container's width as cyclic; its
  // width is known here, and the item's limits hold against it.
  const float outlines = HorizontalOutlines();
  if (!css.MaxWidth.IsPredefined())
    fitted = std::min(fitted, outlines + css.MaxWidth.ResolvePercent(room));
  if (!css.MinWidth.IsPredefined())
    fitted = std::max(fitted, outlines + css.MinWidth.ResolvePercent(room));
  FittedWidth = fitted;
}

void TLumoraFlexItemColumn::AlignStretch(const TLumoraFlexLine& line,
                                         const TLumoraContainingBlock& cb,
                                         TLumoraFormattingContext* fc) {
  const bool borderBox = IsBorderBox(*Item);
  const uint32_t mode =
      CssOf(*Item).Width.IsPredefined() ? smExactWidth | smExactHeight : smExactHeight;
  const float insideX = borderBox ? Item->Padding().Width() + Item->Borders().Width() : 0;
  const float insideY = borderBox ? Item->Padding().Height() + Item->Borders().Height() : 0;
  const float height = std::max(MainSize - Item->OutlineHeight() + insideY, insideY);
  // Stretched to the line, within the item's own min- and max-width: the
  // exact width it is then laid out at passes over them.
  float stretched = std::max(line.CrossSize - Item->OutlineWidth(), 0.0f);
  if (mode & smExactWidth) stretched = WithinWidthLimits(*Item, stretched, cb);
  // A width of the item's own resolves against the container's, as when
  // it was measured: the line only sets its height.
  const float width = mode & smExactWidth ? stretched + insideX : cb.Width.Value;
  const bool sameWidth = !(mode & smExactWidth) || stretched == Item->Pos.Width;
  if (SizesOnly || (cb.SizeMode & smMeasuring) || (HeightFree && LaidForReal && sameWidth)) {
    // Only the box's sizes are read (the container is only measured), or
    // its content lays out alike at any height: stretching gives it its
    // sizes, and its baselines stay.
    Item->Pos.X = Item->ContentOffsetX() + line.CrossStart;
    if (mode & smExactWidth) Item->Pos.Width = stretched;
    SetStretchedHeight(height);
    return;
  }
  TLumoraContainingBlock exact;
  cb.WithWidthHeight(exact, width, height, mode);
  LayOut(line.CrossStart, Item->Pos.Y - Item->ContentOffsetY(), exact, fc, false);
}

void TLumoraFlexItemColumn::AlignBaseline(const TLumoraFlexLine& line,
                                          const TLumoraContainingBlock&,
                                          TLumoraFormattingContext*) {
  SetCrossPosition(line.WrapReverse ? line.CrossStart + line.CrossSize - GetCrossSize()
                                    : line.CrossStart);
}

}  // namespace lumora
