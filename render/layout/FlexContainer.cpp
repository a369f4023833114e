#include "render/layout/FlexContainer.h"

#include <algorithm>

#include "render/dom/Document.h"
#include "render/dom/Element.h"
#include "render/dom/HtmlTag.h"
#include "render/layout/FormattingContext.h"

namespace lumora {

namespace {

using TBoxList = TLumoraRenderItemList;

bool IsTextRun(const TLumoraRenderItem& box) {
  return box.Element && box.Element->GetCss().Display == TLumoraDisplay::InlineText;
}

// The boxes inside a new anonymous block whose element hangs below owner;
// without a document there is nowhere to keep the element, and the boxes
// stay as they are.
void WrapInAnonymousBlock(TLumoraElement* owner, TBoxList& boxes, TBoxList& out) {
  TLumoraDocument* document = owner ? owner->GetDocument() : nullptr;
  if (!document) {
    for (std::unique_ptr<TLumoraRenderItem>& box : boxes) out.push_back(std::move(box));
    boxes.clear();
    return;
  }
  TLumoraElement* anonymous =
      document->AddElement(TLumoraHtmlTag::CreateAnonymous(owner, "display: block"));
  auto block = std::make_unique<TLumoraRenderBlock>(anonymous);
  block->AnonymousWrapper = true;
  for (std::unique_ptr<TLumoraRenderItem>& box : boxes) block->AddChild(std::move(box));
  boxes.clear();
  out.push_back(std::move(block));
}

float GapValue(const TLumoraCssLength& gap) {
  const float value = gap.Value();
  return value > 0 ? value : 0;
}

bool IsRow(TLumoraFlexDirection direction) {
  return direction != TLumoraFlexDirection::Column &&
         direction != TLumoraFlexDirection::ColumnReverse;
}

}  // namespace

void WrapAsBlockItems(TLumoraRenderItem& container) {
  TBoxList out, run;
  // A run of nothing but white space makes no item, whatever its
  // white-space; otherwise spaces at its ends go only where they collapse,
  // and kept ones (pre, pre-wrap) are text of the item and measured.
  auto flush = [&] {
    const bool allSpace = std::all_of(run.begin(), run.end(),
                                      [](const auto& box) { return box->Element->IsSpace(); });
    if (allSpace) run.clear();
    while (!run.empty() && run.back()->Element->IsWhiteSpace()) run.pop_back();
    if (!run.empty()) WrapInAnonymousBlock(container.Element, run, out);
  };
  for (std::unique_ptr<TLumoraRenderItem>& child : container.Children) {
    if (IsTextRun(*child)) {
      if (run.empty() && child->Element->IsWhiteSpace()) continue;
      run.push_back(std::move(child));
      continue;
    }
    flush();
    TLumoraElement* element = child->Element;
    // A line break stays itself: the flex container breaks its line there.
    if (!element || element->IsBlockBox() || element->IsBreak()) {
      out.push_back(std::move(child));
      continue;
    }
    TBoxList single;
    single.push_back(std::move(child));
    WrapInAnonymousBlock(element, single, out);
  }
  flush();
  container.Children = std::move(out);
}

void ReverseFlexItems(TLumoraFlexLine& line) { std::reverse(line.Items.begin(), line.Items.end()); }

void ReverseFlexLines(TLumoraFlexLineList& lines) { std::reverse(lines.begin(), lines.end()); }

// --- The box ---

std::unique_ptr<TLumoraRenderItem> TLumoraRenderFlex::Init() {
  WrapAsBlockItems(*this);
  if (Element) Element->AddRenderItem(this);
  InitChildren();
  return nullptr;
}

std::unique_ptr<TLumoraRenderItem> TLumoraRenderFlex::Clone() const {
  return std::make_unique<TLumoraRenderFlex>(Element);
}

float TLumoraRenderFlex::Baseline(bool first) {
  if (!Lines.empty()) {
    const TLumoraFlexLine& line = *Lines.front();
    const bool row = !Element || IsRow(Element->GetCss().Flex().Direction);
    if (row && line.FirstBaseline.Kind != 0)
      return ContentOffsetY() + line.CrossStart + line.FirstBaseline.OffsetFromTop(line.CrossSize);
    if (!line.Items.empty()) {
      TLumoraFlexItem& item = *line.Items.front();
      return ContentOffsetY() + (first ? item.FirstBaseline() : item.LastBaseline());
    }
  }
  return GetOuterHeight();
}

float TLumoraRenderFlex::GetFirstBaseline() { return Baseline(true); }

float TLumoraRenderFlex::GetLastBaseline() { return Baseline(false); }

TLumoraFlexLineList TLumoraRenderFlex::CollectLines(const TLumoraContainingBlock& cb,
                                                    TLumoraFormattingContext* fc, bool row,
                                                    float available, bool singleLine) {
  const TLumoraFlexStyle& flex = Element->GetCss().Flex();
  const bool wrapReverse = flex.Wrap == TLumoraFlexWrap::WrapReverse;
  const bool reversed = row ? flex.Direction == TLumoraFlexDirection::RowReverse
                            : flex.Direction == TLumoraFlexDirection::ColumnReverse;
  const float gap = GapValue(row ? flex.ColumnGap : flex.RowGap);

  std::vector<std::unique_ptr<TLumoraFlexItem>> items;
  items.reserve(Children.size());
  for (const std::unique_ptr<TLumoraRenderItem>& child : Children) {
    if (IsOutOfFlow(*child)) continue;
    std::unique_ptr<TLumoraFlexItem> item;
    if (row)
      item = std::make_unique<TLumoraFlexItemRow>(child.get());
    else
      item = std::make_unique<TLumoraFlexItemColumn>(child.get());
    item->Measures = &Measures;
    item->SizesOnly = cb.SizeMode & smSizesOnly;
    item->MultiLine = flex.Wrap != TLumoraFlexWrap::Nowrap;
    // A line break only ends a line; it is never laid out.
    if (!child->Element || !child->Element->IsBreak()) item->Prepare(cb, fc, flex.AlignItems);
    item->Index = static_cast<int32_t>(items.size());
    items.push_back(std::move(item));
  }
  std::stable_sort(items.begin(), items.end(),
                   [](const auto& a, const auto& b) { return CompareFlexItemOrder(*a, *b) < 0; });

  TLumoraFlexLineList lines;
  auto line = std::make_unique<TLumoraFlexLine>(reversed, wrapReverse);
  line->Gap = gap;
  auto startLine = [&] {
    lines.push_back(std::move(line));
    line = std::make_unique<TLumoraFlexLine>(reversed, wrapReverse);
    line->Gap = gap;
  };
  for (std::unique_ptr<TLumoraFlexItem>& item : items) {
    if (item->Item->Element && item->Item->Element->IsBreak()) {
      if (!line->Items.empty()) startLine();
      continue;
    }
    if (!line->Items.empty() && !singleLine &&
        static_cast<double>(available) + 0.01 < static_cast<double>(line->MainSize) +
                                                    static_cast<double>(gap) +
                                                    static_cast<double>(item->MainSize))
      startLine();
    if (!line->Items.empty()) {
      line->BaseSize += gap;
      line->MainSize += gap;
    }
    line->BaseSize += item->BaseSize;
    line->MainSize += item->MainSize;
    if (!item->AutoMarginStart.IsDefault()) ++line->AutoMarginStartCount;
    if (!item->AutoMarginEnd.IsDefault()) ++line->AutoMarginEndCount;
    line->Items.push_back(std::move(item));
  }
  if (!line->Items.empty()) lines.push_back(std::move(line));
  return lines;
}

float TLumoraRenderFlex::LayoutContent(float x, float y, bool, const TLumoraContainingBlock& cb,
                                       TLumoraFormattingContext* fc) {
  Pos.Height = 0;
  Lines.clear();
  if (!Element) return 0;
  const TLumoraCssProperties& css = Element->GetCss();
  const TLumoraFlexStyle& flex = css.Flex();
  const bool borderBox = css.BoxSizing == TLumoraBoxSizing::BorderBox;
  const bool row = IsRow(flex.Direction);
  bool singleLine = flex.Wrap == TLumoraFlexWrap::Nowrap;
  bool mainSizeAuto = false;

  float available = 0;
  if (row) {
    available = cb.RenderWidth.Value;
  } else {
    if (cb.Height.Kind == cbAuto) {
      singleLine = mainSizeAuto = true;
    } else {
      available = cb.Height.Value - (borderBox ? Padding().Height() + Borders().Height() : 0);
    }
    if (cb.MaxHeight.Kind != cbNone && cb.MaxHeight.Value < available)
      available = cb.MaxHeight.Value;
    if (cb.MinHeight.Kind != cbNone && cb.MinHeight.Value > available)
      available = cb.MinHeight.Value;
  }

  Lines = CollectLines(cb, fc, row, available, singleLine);

  MaxContentWidth = 0;
  // What a measure of a row in room for everything gives: the widest line
  // of its items' max-content contributions. In no room only the minimums
  // count, and nothing else is measured.
  const bool measuresMost = row && (cb.SizeMode & smMeasuring) && !(cb.SizeMode & smMinContent);
  float baseSum = 0, keptSum = 0, crossSum = 0, longest = 0, widest = 0, filledCross = 0;
  const bool reversed = flex.Direction == TLumoraFlexDirection::RowReverse ||
                        flex.Direction == TLumoraFlexDirection::ColumnReverse;
  for (const std::unique_ptr<TLumoraFlexLine>& line : Lines) {
    if (row) {
      baseSum += line->BaseSize;
      if (measuresMost) {
        float contributions = line->GetGapTotal();
        for (const std::unique_ptr<TLumoraFlexItem>& item : line->Items)
          contributions += item->MaxContentContribution(cb, fc);
        widest = std::max(widest, contributions);
      }
      float minimum = 0;
      for (const std::unique_ptr<TLumoraFlexItem>& item : line->Items)
        minimum = singleLine ? minimum + item->MinContentContribution()
                             : std::max(minimum, item->MinContentContribution());
      if (singleLine) minimum += line->GetGapTotal();
      MaxContentWidth = std::max(MaxContentWidth, minimum);
    }
    line->LayoutItems(available, mainSizeAuto, row, cb, fc, mainSizeAuto || HeightFromFlexContent);
    // A line whose items shrank into the room keeps what they took; one
    // whose items grew into free room counts their bases.
    if (row) keptSum += std::min(line->BaseSize, line->MainSize + line->GetGapTotal());
    crossSum += line->CrossSize;
    // The one line of a column container that never wraps is as wide as
    // the container however narrow its items are; the content width the
    // container reports stays its items'. While the container's own width
    // is measured, that width is its line's.
    if (!row && flex.Wrap == TLumoraFlexWrap::Nowrap && !(cb.SizeMode & smMeasuring) &&
        line->CrossSize < cb.RenderWidth.Value) {
      filledCross = cb.RenderWidth.Value - line->CrossSize;
      line->CrossSize = cb.RenderWidth.Value;
    }
    longest = std::max(longest, line->MainSize);
    if (reversed) ReverseFlexItems(*line);
  }
  if (available == 0) available = longest;

  const float crossGap = GapValue(row ? flex.RowGap : flex.ColumnGap);
  if (Lines.size() >= 2) crossSum += static_cast<float>(Lines.size() - 1) * crossGap;

  float freeCross = 0;
  if (row) {
    if (cb.Height.Kind != cbAuto)
      freeCross =
          cb.Height.Value - (borderBox ? Padding().Height() + Borders().Height() : 0) - crossSum;
  } else if (!(cb.SizeMode & smContentMeasure)) {
    // While the container's own width is measured it is its lines' width:
    // the room stands for none or for everything, and no line takes it.
    freeCross = cb.RenderWidth.Value - crossSum - filledCross;
  }

  using A = TLumoraAlignContent;
  A align = flex.AlignContent;
  const bool oneLine = Lines.size() <= 1;
  if ((oneLine || freeCross < 0) && align == A::SpaceBetween) align = A::FlexStart;
  if ((oneLine || freeCross < 0) && align == A::SpaceAround) align = A::Center;
  if (flex.AlignContent == A::Stretch && freeCross > 0 && !Lines.empty()) {
    // The share is exact, so no pixels are left over to hand out.
    const float share = freeCross / static_cast<float>(Lines.size());
    if (share > 0) {
      for (const std::unique_ptr<TLumoraFlexLine>& line : Lines) {
        line->CrossSize += share;
        freeCross -= share;
      }
    }
  }
  const bool wrapReverse = flex.Wrap == TLumoraFlexWrap::WrapReverse;
  if (wrapReverse) ReverseFlexLines(Lines);

  const float lineCount = static_cast<float>(Lines.size());
  float offset = 0, before = 0, after = 0;
  switch (align) {
    case A::FlexEnd:
      offset = wrapReverse ? 0 : freeCross;
      break;
    case A::End:
      offset = freeCross;
      break;
    case A::Center:
      offset = freeCross * 0.5f;
      break;
    case A::SpaceBetween:
      after = freeCross / (lineCount - 1);
      break;
    case A::SpaceAround:
      before = after = freeCross / (2 * lineCount);
      break;
    default:  // flex-start, start, stretch
      offset = wrapReverse ? freeCross : 0;
      break;
  }
  for (size_t i = 0; i < Lines.size(); ++i) {
    TLumoraFlexLine& line = *Lines[i];
    offset += before;
    if (i > 0 && crossGap > 0) offset += crossGap;
    line.CrossStart = offset;
    offset += line.CrossSize + after;
  }

  TLumoraJustifyContent justify = flex.JustifyContent;
  if (!row && (justify == TLumoraJustifyContent::Left || justify == TLumoraJustifyContent::Right))
    justify = TLumoraJustifyContent::Start;
  for (const std::unique_ptr<TLumoraFlexLine>& line : Lines)
    Pos.Height = std::max(Pos.Height, line->PlaceItems(available, justify, row, cb, fc));

  for (const std::unique_ptr<TLumoraRenderItem>& child : Children)
    if (IsOutOfFlow(*child)) LayoutAtStaticPosition(*child, 0, 0, cb, fc);

  Pos.X = x + ContentOffsetX();
  Pos.Y = y + ContentOffsetY();
  // A measure asks how wide the content is in the room given: the items at
  // their max-content contributions where they fit, never narrower than
  // their minimums. The room decides nothing else, so the measures in no
  // room and in all the room a page has are the container's min- and
  // max-content.
  if (row && (cb.SizeMode & smMeasuring))
    return std::max(MaxContentWidth, std::min(cb.RenderWidth.Value, widest));
  // A block-level row reports what its items kept, never less than its own
  // min-content: laid out in a narrow cell it is as wide as the cell or as
  // its items' minimums (a width an item is given among them), not their
  // unshrunk bases. An inline-flex box keeps reporting its bases, which
  // decide whether it starts a line of its own.
  if (row)
    return css.Display == TLumoraDisplay::Flex ? std::max(keptSum, MaxContentWidth) : baseSum;
  return crossSum;
}

}  // namespace lumora
