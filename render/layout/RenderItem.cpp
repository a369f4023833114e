#include "render/layout/RenderItem.h"

#include <algorithm>

#include "render/dom/Document.h"
#include "render/dom/Element.h"
#include "render/foundation/Limits.h"
#include "render/layout/FormattingContext.h"
#include "render/layout/LayoutSupport.h"

namespace lumora {

namespace {

bool IsTableInternal(TLumoraDisplay display) {
  return IsTablePartDisplay(display) && display != TLumoraDisplay::TableCaption;
}

bool IsRowDirection(TLumoraFlexDirection direction) {
  return direction == TLumoraFlexDirection::Row || direction == TLumoraFlexDirection::RowReverse;
}

// A flex item whose basis is a length of at least 0 along the given axis.
bool HasLengthBasis(const TLumoraRenderItem& item, bool rowAxis) {
  if (!item.IsInFlexContainer()) return false;
  const TLumoraCssLength& basis = item.Element->GetCss().Flex().Basis;
  if (basis.IsPredefined() || basis.Value() < 0) return false;
  return IsRowDirection(item.Parent->Element->GetCss().Flex().Direction) == rowAxis;
}

}  // namespace

TLumoraRenderBox::TLumoraRenderBox(TLumoraElement* element, TLumoraRenderItemKind kind)
    : TLumoraRenderItem(element, kind, true) {
  if (!element) return;
  const TLumoraCssProperties& css = element->GetCss();
  auto px = [&](const TLumoraCssLength& length) { return LengthToPx(*element, length, 0); };
  OwnOutlines.Margins = {px(css.MarginLeft), px(css.MarginRight), px(css.MarginTop),
                         px(css.MarginBottom)};
  OwnOutlines.Padding = {px(css.PaddingLeft), px(css.PaddingRight), px(css.PaddingTop),
                         px(css.PaddingBottom)};
  OwnOutlines.Borders = {px(css.CssBorders.Left.Width), px(css.CssBorders.Right.Width),
                         px(css.CssBorders.Top.Width), px(css.CssBorders.Bottom.Width)};
  if (IsTableInternal(css.Display)) OwnOutlines.Margins.Clear();
}

TLumoraRenderItem::~TLumoraRenderItem() {
  // Move every grandchild up into a flat list before letting it go, so each
  // item dies with no children left.
  TLumoraRenderItemList pending = std::move(Children);
  while (!pending.empty()) {
    std::unique_ptr<TLumoraRenderItem> item = std::move(pending.back());
    pending.pop_back();
    for (auto& child : item->Children) pending.push_back(std::move(child));
    item->Children.clear();
  }
}

// --- Virtual operations ---

float TLumoraRenderItem::DoLayout(float, float, const TLumoraContainingBlock&,
                                  TLumoraFormattingContext*, bool) {
  return 0;
}

float TLumoraRenderItem::GetMaxContentWidth() const {
  return MaxContentWidth > 0 ? MaxContentWidth : Pos.Width;
}

// DrawChildren is in Painting.cpp; GetChildByPoint and the text queries are
// in HitTesting.cpp.

std::unique_ptr<TLumoraRenderItem> TLumoraRenderItem::Init() {
  if (Element) Element->AddRenderItem(this);
  InitChildren();
  return nullptr;
}

void TLumoraRenderItem::InitChildren() {
  if (Depth >= kMaxLayoutDepth) {
    Children.clear();
    return;
  }
  for (std::unique_ptr<TLumoraRenderItem>& child : Children) {
    child->Parent = this;
    child->Depth = static_cast<int16_t>(Depth + 1);
    std::unique_ptr<TLumoraRenderItem> replacement = child->Init();
    if (replacement) {
      replacement->Parent = this;
      child = std::move(replacement);
    }
  }
}

void TLumoraRenderItem::ApplyVerticalAlign() {}

float TLumoraRenderItem::GetFirstBaseline() { return GetOuterHeight() - Margins().Bottom; }

float TLumoraRenderItem::GetLastBaseline() { return GetFirstBaseline(); }

std::unique_ptr<TLumoraRenderItem> TLumoraRenderBox::Clone() const {
  return std::make_unique<TLumoraRenderBox>(Element, Kind);
}

void TLumoraRenderItem::GetInlineBoxes(TLumoraPositionList&) const {}
void TLumoraRenderItem::AddInlineBox(const TLumoraPosition&) {}
void TLumoraRenderItem::ClearInlineBoxes() {}
float TLumoraRenderItem::GetDrawTopInset() const { return 0; }
float TLumoraRenderItem::GetDrawBottomInset() const { return 0; }
void TLumoraRenderItem::ShiftY(float dy) { Pos.Y += dy; }
const char* TLumoraRenderItem::ClassName() const { return "RenderItem"; }

// --- Layout entry ---

float TLumoraRenderItem::Layout(float x, float y, const TLumoraContainingBlock& cb,
                                TLumoraFormattingContext* fc, bool secondPass) {
  if (cb.SizeMode & smMeasuring)
    CalcOutlines(0);
  else if (!(cb.SizeMode & (smExactWidth | smExactHeight)))
    CalcOutlines(cb.Width.Value);
  if (Rare) Rare->AnsweredFromMeasure = false;
  Pos = TLumoraPosition{x, y, 0, 0};
  RelativeShifted = false;
  const float dx = x + ContentOffsetX(), dy = y + ContentOffsetY();
  Pos.X += ContentOffsetX();
  Pos.Y += ContentOffsetY();
  float result = 0;
  if (!Element || Element->IsBlockFormattingContext() || !fc) {
    TLumoraFormattingContext own(fc ? fc->GetLayoutPass() : NewLayoutPass(Element),
                                 fc ? &fc->GetRelayoutBudget() : RelayoutBudgetOf(Element));
    own.GetRelayoutBudget().CountItem();
    result = DoLayout(x, y, cb, &own, secondPass);
    own.FinishLayout(cb);
  } else {
    fc->GetRelayoutBudget().CountItem();
    fc->PushPosition(dx, dy);
    result = DoLayout(x, y, cb, fc, secondPass);
    fc->PopPosition(dx, dy);
  }
  // Hostile lengths and the float rounding of huge ones must not leave a
  // box negative or NaN in size: painting and the page size read these.
  Pos.Width = ClampLayoutSize(Pos.Width);
  Pos.Height = ClampLayoutSize(Pos.Height);
  return ClampLayoutLength(result);
}

void TLumoraRenderItem::CalcOutlines(float width) {
  // A text run's outlines are zero whatever the width.
  if (!Element || !HasOutlines) return;
  const TLumoraCssProperties& css = Element->GetCss();
  TLumoraBoxOutlines& outlines = MutableOutlines();
  // No box is of negative size: Layout keeps the content size at zero or
  // more, and here no room is less than none and no padding or border
  // less than nothing (a calc() may subtract more than its percentage).
  width = std::max(width, 0.0f);
  auto inside = [width](const TLumoraCssLength& length) {
    return std::max(length.ResolvePercent(width), 0.0f);
  };
  outlines.Padding.Left = inside(css.PaddingLeft);
  outlines.Padding.Right = inside(css.PaddingRight);
  outlines.Borders.Left = inside(css.CssBorders.Left.Width);
  outlines.Borders.Right = inside(css.CssBorders.Right.Width);
  outlines.Margins.Left = css.MarginLeft.ResolvePercent(width);
  outlines.Margins.Right = css.MarginRight.ResolvePercent(width);
  outlines.Margins.Top = css.MarginTop.ResolvePercent(width);
  outlines.Margins.Bottom = css.MarginBottom.ResolvePercent(width);
  if (IsTableInternal(css.Display)) outlines.Margins.Clear();
  outlines.Padding.Top = inside(css.PaddingTop);
  outlines.Padding.Bottom = inside(css.PaddingBottom);
  SetSplitSides(ContinuesBefore, ContinuesAfter);
}

void TLumoraRenderItem::SetSplitSides(bool continuesBefore, bool continuesAfter) {
  ContinuesBefore = continuesBefore;
  ContinuesAfter = continuesAfter;
  if (!HasOutlines) return;
  TLumoraBoxOutlines& outlines = MutableOutlines();
  if (continuesBefore) outlines.Margins.Left = outlines.Padding.Left = outlines.Borders.Left = 0;
  if (continuesAfter) outlines.Margins.Right = outlines.Padding.Right = outlines.Borders.Right = 0;
}

void TLumoraRenderItem::CalcCbValue(const TLumoraCssLength& length, float base,
                                    TLumoraCbValue& value) const {
  if (length.IsPredefined()) return;
  switch (length.Units()) {
    case cssUnitsCalc:
      value = {length.ResolvePercent(base), length.Percent() != 0 ? cbPercent : cbAbsolute};
      break;
    case cssUnitsPercentage:
      value = {length.ResolvePercent(base), cbPercent};
      break;
    default:
      value = {Element ? LengthToPx(*Element, length, base) : length.Value(), cbAbsolute};
      break;
  }
}

bool TLumoraRenderItem::IsAnonymousBlockInFlow() const {
  return AnonymousWrapper && Parent && Parent->Kind == TLumoraRenderItemKind::Block;
}

void TLumoraRenderItem::CalcContainingBlock(const TLumoraContainingBlock& parent,
                                            TLumoraContainingBlock& result) {
  result.Init();
  result.ContextIndex = parent.ContextIndex + 1;
  result.SizeMode = parent.SizeMode &
                    (smMeasuring | smSizesOnly | smContentMeasure | smItemContent | smFinalMeasure);
  result.Width.Value = parent.Width.Value - OutlineWidth();
  result.MaxWidth.Value = result.Width.Value;
  if (!Element) {
    result.RenderWidth = result.Width;
    return;
  }
  const TLumoraCssProperties& css = Element->GetCss();
  const bool outOfFlow =
      css.Position == TLumoraCssPosition::Absolute || css.Position == TLumoraCssPosition::Fixed;
  if (!outOfFlow) result.Height.Value = parent.Height.Value - OutlineHeight();
  const bool exactWidth = parent.SizeMode & smExactWidth;
  // While a box around is measured its width is not known: a percentage of
  // it is cyclic, and a width or a limit given so stands as auto or none.
  const bool measuring = parent.SizeMode & smMeasuring;
  const bool exactHeight = parent.SizeMode & smExactHeight;
  const bool borderBox = css.BoxSizing == TLumoraBoxSizing::BorderBox;

  // A table's width and height already hold its outlines, whatever its
  // box-sizing.
  bool table = false;
  if (css.Display == TLumoraDisplay::TableCell) {
    if (!css.Height.IsPredefined() && css.Height.Units() != cssUnitsPercentage) {
      CalcCbValue(css.Height, parent.Height.Value, result.Height);
      const TLumoraDocument* document = Element->GetDocument();
      if (result.Height.Kind != cbAuto && !borderBox && document &&
          document->GetQuirksMode() == qmQuirks)
        result.Height.Value -= OutlineHeight();
    }
  } else {
    // A flex basis stands for the width in a row, except in a measure of
    // the most the item holds, where its content and its own width count.
    if (exactWidth)
      result.Width = {parent.Width.Value, cbAbsolute};
    else if ((HasLengthBasis(*this, true) || WidthLeftToContent) &&
             !(parent.SizeMode & smMaxContent))
      result.Width = {0, cbAuto};
    else if (!(measuring && css.Width.HasPercent()))
      CalcCbValue(css.Width, parent.Width.Value, result.Width);

    if (exactHeight)
      result.Height = {parent.Height.Value, cbAbsolute};
    else if (HasLengthBasis(*this, false))
      result.Height = {0, cbAuto};
    else if (!(css.Height.Units() == cssUnitsPercentage && !css.Height.IsPredefined() &&
               parent.Height.Kind == cbAuto))
      CalcCbValue(css.Height, parent.Height.Value, result.Height);
    if (!exactHeight && IsAnonymousBlockInFlow()) result.Height = parent.Height;
    if (css.AspectRatio > 0 && result.Height.Kind == cbAuto && result.Width.Kind != cbAuto &&
        result.Width.Value > 0)
      result.Height = {result.Width.Value / css.AspectRatio, cbAbsolute};

    // A table's width and height measure its border box, as in browsers:
    // its margins lie outside them. A size imposed from outside is already
    // what the table's would be after that: the content box, or under
    // border-box sizing the box inside the margins, as for every box.
    const bool tableBox =
        css.Display == TLumoraDisplay::Table || css.Display == TLumoraDisplay::InlineTable;
    table = tableBox || Element->IsRoot();
    const float marginsX = tableBox ? Margins().Width() : 0;
    const float marginsY = tableBox ? Margins().Height() : 0;
    if (table && (!exactWidth || borderBox) && result.Width.Kind != cbAuto)
      result.Width.Value -= OutlineWidth() - marginsX;
    if (table && (!exactHeight || borderBox) && result.Height.Kind != cbAuto)
      result.Height.Value -= OutlineHeight() - marginsY;
  }

  // Inside a box of a known or imposed width (a cell's is its column's) the
  // room is that width, no stand-in. A flex or grid container measured for
  // its content measures what it holds for its content sizes too.
  if (exactWidth || result.Width.Kind == cbAbsolute)
    result.SizeMode &= ~(smContentMeasure | smItemContent);
  else if ((result.SizeMode & smContentMeasure) &&
           (Kind == TLumoraRenderItemKind::Flex || Kind == TLumoraRenderItemKind::Grid))
    result.SizeMode |= smItemContent;
  result.RenderWidth = result.Width;
  if (!exactWidth) {
    if (!(measuring && css.MinWidth.HasPercent()))
      CalcCbValue(css.MinWidth, parent.Width.Value, result.MinWidth);
    if (!(measuring && css.MaxWidth.HasPercent()))
      CalcCbValue(css.MaxWidth, parent.Width.Value, result.MaxWidth);
  }
  if (!exactHeight) {
    const bool heightUnknown = parent.Height.Kind == cbAuto;
    auto percent = [](const TLumoraCssLength& l) {
      return !l.IsPredefined() && l.Units() == cssUnitsPercentage;
    };
    if (!(percent(css.MinHeight) && heightUnknown))
      CalcCbValue(css.MinHeight, parent.Height.Value, result.MinHeight);
    if (!(percent(css.MaxHeight) && heightUnknown))
      CalcCbValue(css.MaxHeight, parent.Height.Value, result.MaxHeight);
  }
  if (borderBox) {
    const float horizontal = Padding().Width() + Borders().Width();
    const float vertical = Padding().Height() + Borders().Height();
    if (result.Width.Kind != cbAuto && !table)
      result.RenderWidth.Value = result.Width.Value - horizontal;
    if (result.MinWidth.Kind != cbNone) result.MinWidth.Value -= horizontal;
    if (result.MaxWidth.Kind != cbNone) result.MaxWidth.Value -= horizontal;
    if (result.MinHeight.Kind != cbNone) result.MinHeight.Value -= vertical;
    if (result.MaxHeight.Kind != cbNone) result.MaxHeight.Value -= vertical;
  }
}

float TLumoraRenderItem::CalcAutoMargins(float width) {
  if (!Element) return 0;
  const TLumoraCssProperties& css = Element->GetCss();
  switch (css.Display) {
    case TLumoraDisplay::Block:
    case TLumoraDisplay::Table:
    case TLumoraDisplay::Flex:
    case TLumoraDisplay::InlineFlex:
    case TLumoraDisplay::Grid:
    case TLumoraDisplay::InlineGrid:
    case TLumoraDisplay::FlowRoot:
      break;
    default:
      return 0;
  }
  if (css.Position == TLumoraCssPosition::Absolute || css.Position == TLumoraCssPosition::Fixed ||
      Element->IsFloated())
    return 0;
  const TLumoraElement* parent = Element->GetParent();
  const TLumoraTextAlign align = parent ? parent->GetCss().TextAlign : TLumoraTextAlign::Left;
  const float borderBox = Pos.Width + Padding().Width() + Borders().Width();
  const bool leftAuto =
      css.MarginLeft.IsPredefined() && css.MarginLeft.PredefIndex() == KeywordAuto;
  const bool rightAuto =
      css.MarginRight.IsPredefined() && css.MarginRight.PredefIndex() == KeywordAuto;
  const bool webkit = align == TLumoraTextAlign::WebkitCenter ||
                      align == TLumoraTextAlign::WebkitLeft ||
                      align == TLumoraTextAlign::WebkitRight;
  if ((leftAuto && rightAuto) || webkit) {
    const float free = width - borderBox;
    const bool overflows = width < borderBox;
    if (align == TLumoraTextAlign::WebkitLeft) {
      MutableMargins().Left = 0;
      MutableMargins().Right = overflows ? 0 : free;
    } else if (align == TLumoraTextAlign::WebkitRight) {
      MutableMargins().Left = overflows ? 0 : free;
      MutableMargins().Right = 0;
    } else if (overflows) {
      MutableMargins().Left = MutableMargins().Right = 0;
    } else {
      MutableMargins().Left = free * 0.5f;
      MutableMargins().Right = free - free * 0.5f;
    }
    return Margins().Left;
  }
  if (leftAuto) {
    MutableMargins().Left = std::max(0.0f, width - borderBox - Margins().Right);
    return Margins().Left;
  }
  if (rightAuto) MutableMargins().Right = std::max(0.0f, width - borderBox - Margins().Left);
  return 0;
}

// --- Box model queries ---

TLumoraPosition TLumoraRenderItem::GetAbsolutePosition() const {
  TLumoraPosition result = Pos;
  for (const TLumoraRenderItem* item = Parent; item; item = item->Parent) {
    // Boxes inside a table are placed in the table's content box.
    if (item->Kind == TLumoraRenderItemKind::TablePart ||
        item->Kind == TLumoraRenderItemKind::TableRow)
      continue;
    result.X += item->Pos.X;
    result.Y += item->Pos.Y;
  }
  return result;
}

float TLumoraRenderItem::GetContentOffsetTop() const {
  if (!Element || Element->GetCss().BoxSizing != TLumoraBoxSizing::BorderBox) return 0;
  return Padding().Top + Borders().Top;
}

float TLumoraRenderItem::GetContentOffsetBottom() const {
  if (!Element || Element->GetCss().BoxSizing != TLumoraBoxSizing::BorderBox) return 0;
  return Padding().Bottom + Borders().Bottom;
}

// A box that starts a formatting context of its own (an inline-block, a table
// cell, a flow-root) keeps its children's margins inside it.
bool TLumoraRenderItem::CanCollapseTopMargin() const {
  if (!Element || !Parent || Borders().Top != 0 || Padding().Top != 0 || Margins().Top < 0)
    return false;
  if (!Element->InNormalFlow() || Element->IsFloated()) return false;
  if (IsInFlexContainer() || IsInGridContainer()) return false;
  return !Element->IsBlockFormattingContext();
}

bool TLumoraRenderItem::CanCollapseBottomMargin() const {
  if (!Element || !Parent || Borders().Bottom != 0 || Padding().Bottom != 0 || Margins().Bottom < 0)
    return false;
  if (!Element->InNormalFlow() || Element->IsFloated()) return false;
  return !Element->IsBlockFormattingContext();
}

bool TLumoraRenderItem::IsInFlexContainer() const {
  if (!Parent || !Parent->Element) return false;
  const TLumoraDisplay display = Parent->Element->GetCss().Display;
  return display == TLumoraDisplay::Flex || display == TLumoraDisplay::InlineFlex;
}

bool TLumoraRenderItem::IsInGridContainer() const {
  if (!Parent || !Parent->Element) return false;
  const TLumoraDisplay display = Parent->Element->GetCss().Display;
  return display == TLumoraDisplay::Grid || display == TLumoraDisplay::InlineGrid;
}

const std::vector<TLumoraRenderItem*>& TLumoraRenderItem::GetPositionedBoxes() const {
  static const std::vector<TLumoraRenderItem*> none;
  return Rare ? Rare->PositionedBoxes : none;
}

}  // namespace lumora
