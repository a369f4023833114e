#include "render/layout/InlineFormatting.h"

#include <algorithm>
#include <utility>

#include "render/dom/Document.h"
#include "render/dom/Element.h"

namespace lumora {

namespace {

const TLumoraCssProperties& CssOf(const TLumoraRenderItem& item) { return item.Element->GetCss(); }

// Inline elements are walked into; their edges become markers on the lines.
bool IsInlineFlowBox(const TLumoraRenderItem& item) {
  const TLumoraCssProperties& css = CssOf(item);
  return css.Display == TLumoraDisplay::Inline && css.Float == TLumoraElementFloat::None;
}

bool IsInlineLeaf(const TLumoraRenderItem& item) {
  const TLumoraCssProperties& css = CssOf(item);
  switch (css.Display) {
    case TLumoraDisplay::InlineText:
    case TLumoraDisplay::InlineTable:
    case TLumoraDisplay::InlineBlock:
    case TLumoraDisplay::InlineFlex:
    case TLumoraDisplay::InlineGrid:
      return true;
    default:
      return css.Float != TLumoraElementFloat::None;
  }
}

bool IsTableCell(const TLumoraElement* element) {
  return element && element->GetCss().Display == TLumoraDisplay::TableCell;
}

bool ClearsSide(TLumoraElementClear clear, TLumoraElementFloat side) {
  return clear == TLumoraElementClear::Both ||
         (clear == TLumoraElementClear::Left && side == TLumoraElementFloat::Left) ||
         (clear == TLumoraElementClear::Right && side == TLumoraElementFloat::Right);
}

// Inline elements below root, through inline elements only, move down; text
// runs and atomic boxes already moved with their lines.
void ShiftInlineElements(TLumoraRenderItem& root, float dy) {
  std::vector<TLumoraRenderItem*> pending{&root};
  while (!pending.empty()) {
    TLumoraRenderItem* item = pending.back();
    pending.pop_back();
    for (auto& child : item->Children) {
      if (CssOf(*child).Display != TLumoraDisplay::Inline) continue;
      child->ShiftY(dy);
      pending.push_back(child.get());
    }
  }
}

// Calls visit for each float the context placed: a floating child, or one
// inside the inline elements the walk goes into. Floats inside a float move
// with it.
// Every cell of a table asks, so text alone costs no allocation.
template <typename TVisit>
void ForEachPlacedFloat(TLumoraRenderItem& root, TVisit visit) {
  std::vector<TLumoraRenderItem*> pending;  // inline elements still to search
  for (TLumoraRenderItem* item = &root; item;) {
    for (auto& child : item->Children) {
      const TLumoraCssProperties& css = CssOf(*child);
      if (css.Float != TLumoraElementFloat::None)
        visit(*child);
      else if (css.Display == TLumoraDisplay::Inline && !child->Children.empty())
        pending.push_back(child.get());
    }
    item = pending.empty() ? nullptr : pending.back();
    if (item) pending.pop_back();
  }
}

}  // namespace

std::unique_ptr<TLumoraRenderItem> TLumoraRenderInlineContext::Init() {
  return TLumoraRenderItem::Init();
}

std::unique_ptr<TLumoraRenderItem> TLumoraRenderInlineContext::Clone() const {
  return std::make_unique<TLumoraRenderInlineContext>(Element);
}

float TLumoraRenderInlineContext::LayoutContent(float, float, bool,
                                                const TLumoraContainingBlock& cb,
                                                TLumoraFormattingContext* fc) {
  LineBoxes.clear();
  MaxLineWidth = 0;
  const TLumoraCssProperties& css = Element->GetCss();
  QuirksCell = false;
  if (IsTableCell(Element) || IsTableCell(Element->GetParent())) {
    const TLumoraDocument* document = Element->GetDocument();
    QuirksCell = document && document->GetQuirksMode() != qmNoQuirks;
  }
  const TLumoraWhiteSpace whiteSpace = css.WhiteSpace;
  CollapseSpaces = whiteSpace == TLumoraWhiteSpace::Normal ||
                   whiteSpace == TLumoraWhiteSpace::Nowrap ||
                   whiteSpace == TLumoraWhiteSpace::PreLine;
  // White space at the very start of the content is dropped.
  PrevWasSpace = CollapseSpaces;
  ContainingBlock = cb;
  TLumoraFormattingContext ownContext;
  FormattingContext = fc ? fc : &ownContext;

  WalkInlineItems();
  FinishLastLine(true);
  if (!LineBoxes.empty()) Pos.Height = LineBoxes.back()->GetBottom();
  for (auto& line : LineBoxes) line->ReleaseItems();
  FormattingContext = nullptr;
  return MaxLineWidth;
}

void TLumoraRenderInlineContext::WalkInlineItems() {
  // Inline elements nest as deep as the element tree: walk with a stack.
  struct TFrame {
    TLumoraRenderItem* Box;
    size_t Next;
  };
  std::vector<TFrame> frames{{this, 0}};
  while (!frames.empty()) {
    TFrame& frame = frames.back();
    if (frame.Next == frame.Box->Children.size()) {
      TLumoraRenderItem* finished = frame.Box;
      frames.pop_back();
      if (!frames.empty()) AddInlineItem(*finished, TWalkStep::Leave);
      continue;
    }
    TLumoraRenderItem& child = *frame.Box->Children[frame.Next++];
    if (IsInlineFlowBox(child)) {
      AddInlineItem(child, TWalkStep::Enter);
      frames.push_back({&child, 0});
    } else if (IsInlineLeaf(child)) {
      AddInlineItem(child, TWalkStep::Leaf);
    }
  }
}

void TLumoraRenderInlineContext::AddInlineItem(TLumoraRenderItem& item, TWalkStep step) {
  switch (step) {
    case TWalkStep::Leaf:
      if (CollapseSpaces) {
        if (item.Element->IsWhiteSpace()) {
          if (PrevWasSpace) {
            item.Skip = true;
            return;
          }
          PrevWasSpace = true;
        } else {
          PrevWasSpace = item.Element->IsBreak();
        }
      }
      PlaceItem(std::make_unique<TLumoraLineBoxItem>(&item));
      break;
    case TWalkStep::Enter:
      item.ClearInlineBoxes();
      PlaceItem(std::make_unique<TLumoraLbiStart>(&item));
      break;
    case TWalkStep::Leave:
      PlaceItem(std::make_unique<TLumoraLbiEnd>(&item));
      break;
  }
}

TLumoraLineEdges TLumoraRenderInlineContext::EdgesAt(float y) const {
  return FormattingContext->GetLineLeftRight(y, ContainingBlock.RenderWidth.Value);
}

float TLumoraRenderInlineContext::FirstLineIndent() const {
  const TLumoraCssProperties& css = Element->GetCss();
  float indent = 0;
  if (css.ListStyleType != TLumoraListStyleType::None &&
      css.ListStylePosition == TLumoraListStylePosition::Inside)
    indent += css.GetFontSize();
  if (css.TextIndent.Value() != 0) indent += css.TextIndent.ResolvePercent(ContainingBlock.Width.Value);
  return indent;
}

void TLumoraRenderInlineContext::PlaceItem(std::unique_ptr<TLumoraLineBoxItem> item) {
  TLumoraRenderItem& renderItem = *item->GetRenderItem();
  const TLumoraElement& element = *renderItem.Element;
  const TLumoraCssProperties& css = element.GetCss();
  const TLumoraContainingBlock& cb = ContainingBlock;
  if (css.Display == TLumoraDisplay::None) return;
  if (css.Float != TLumoraElementFloat::None) {
    const float y = LineBoxes.empty() ? 0.0f : LineBoxes.back()->GetTop();
    MaxLineWidth = std::max(MaxLineWidth, PlaceFloat(renderItem, y, cb, *FormattingContext));
    return;
  }

  float top = LineBoxes.empty() ? 0.0f : LineBoxes.back()->GetTop();
  TLumoraLineEdges edges = EdgesAt(top);
  if (item->IsPlain()) {
    if (element.IsInlineBox()) {
      // The box is handed the right edge, not the room left of it.
      TLumoraContainingBlock childBlock;
      cb.WithWidth(childBlock, edges.Right, 0);
      const float width = renderItem.Layout(edges.Left, top, childBlock, FormattingContext, false);
      if (renderItem.GetOuterWidth() > width && css.Width.IsPredefined()) {
        cb.WithWidth(childBlock, width, 0);
        renderItem.Layout(edges.Left, top, childBlock, FormattingContext, false);
      }
      item->SetMinWidth(width);
    } else if (css.Display == TLumoraDisplay::InlineText) {
      const TLumoraSize size = renderItem.Element->GetContentSize(edges.Right);
      renderItem.Pos.Width = size.Width;
      renderItem.Pos.Height = size.Height;
      item->SetMinWidth(size.Width);
    }
  }

  const TLumoraLineBox* last = LineBoxes.empty() ? nullptr : LineBoxes.back().get();
  const bool needsLine =
      !last || !last->CanHold(*item, Element->GetCss().WhiteSpace) ||
      (element.IsBlockFormattingContext() && item->GetMinWidth() > last->Right - last->Left);
  if (needsLine) NewLine(*item, top, edges);
  LineBoxes.back()->AddItem(std::move(item));
}

void TLumoraRenderInlineContext::NewLine(TLumoraLineBoxItem& item, float& top,
                                         TLumoraLineEdges& edges) {
  TLumoraLineItemList carried = FinishLastLine(false);
  TLumoraRenderItem& renderItem = *item.GetRenderItem();
  const TLumoraCssProperties& css = renderItem.Element->GetCss();
  const float y = LineBoxes.empty() ? 0.0f : LineBoxes.back()->GetBottom();
  // A line that starts with an item clearing floats starts below them.
  top = FormattingContext->GetClearedTop(css.Clear, css.Float, y);
  edges = EdgesAt(top);
  const float need = std::max(renderItem.GetOuterWidth(), item.GetMinWidth());
  if (edges.Right - edges.Left < need) {
    top = FormattingContext->FindNextLineTop(top, need, ContainingBlock.RenderWidth.Value);
    edges = EdgesAt(top);
    if (renderItem.Element->IsBlockFormattingContext()) {
      TLumoraContainingBlock childBlock;
      ContainingBlock.WithWidth(childBlock, edges.Right - edges.Left, 0);
      renderItem.Layout(edges.Left, top, childBlock, FormattingContext, false);
    }
  }
  const float left = LineBoxes.empty() ? edges.Left + FirstLineIndent() : edges.Left;
  const TLumoraCssProperties& own = Element->GetCss();
  LineBoxes.push_back(std::make_unique<TLumoraLineBox>(top, left, edges.Right, own.LineHeight,
                                                       own.LineHeightPx, own.FontMetrics,
                                                       own.TextAlign, QuirksCell));
  const TLumoraDocument* document = Element->GetDocument();
  LineBoxes.back()->StandardsMode = document && document->GetQuirksMode() == qmNoQuirks;
  for (auto& carriedItem : carried) LineBoxes.back()->AddItem(std::move(carriedItem));
}

TLumoraLineItemList TLumoraRenderInlineContext::FinishLastLine(bool isLastLine) {
  if (LineBoxes.empty()) return {};
  TLumoraLineBox& line = *LineBoxes.back();
  TLumoraLineItemList carried = line.Finish(isLastLine, ContainingBlock);
  if (isLastLine && line.IsEmpty() && !line.IsBreakOnly())
    LineBoxes.pop_back();
  else
    MaxLineWidth = std::max(MaxLineWidth, line.GetLeft() + line.GetContentWidth());
  return carried;
}

void TLumoraRenderInlineContext::FixLineWidth(TLumoraElementFloat side,
                                              const TLumoraContainingBlock&,
                                              TLumoraFormattingContext*) {
  if (LineBoxes.empty() || !FormattingContext) return;
  TLumoraLineBox& line = *LineBoxes.back();
  const TLumoraLineEdges edges = EdgesAt(line.GetTop());
  const float indent = LineBoxes.size() == 1 ? FirstLineIndent() : 0.0f;
  if ((line.Left - indent >= edges.Left && line.Right <= edges.Right) ||
      (line.Left >= edges.Left && line.Left + line.GetItemsWidth() <= edges.Right))
    return;

  const TLumoraRenderItem* first = line.GetFirstRenderItem();
  if (first && ClearsSide(first->Element->GetCss().Clear, side)) {
    TLumoraLineItemList removed = line.Refit(edges.Left + indent, edges.Right);
    for (auto& item : removed) PlaceItem(std::move(item));
    return;
  }
  // The line is laid again from its first item: what still fits joins the
  // line before, the rest starts below or beside the float. Continuation
  // markers are dropped, since closing the line before again makes new ones
  // for what is still open there.
  TLumoraLineItemList items = line.TakeItems();
  LineBoxes.pop_back();
  for (auto& item : items)
    if (item->GetType() != TLumoraLineItemKind::Continue) PlaceItem(std::move(item));
}

void TLumoraRenderInlineContext::ApplyVerticalAlign() {
  // The content a cell aligns is its lines and its floats, which its height
  // holds as well.
  bool hasContent = !LineBoxes.empty();
  float bottom = hasContent ? LineBoxes.back()->GetBottom() : 0.0f;
  ForEachPlacedFloat(*this, [&](const TLumoraRenderItem& box) {
    bottom = std::max(bottom, box.Pos.Y - box.ContentOffsetY() + box.GetOuterHeight());
    hasContent = true;
  });
  if (!hasContent) return;
  float dy = 0;
  if (Pos.Height > bottom) {
    const TLumoraVerticalAlign align = Element->GetCss().VerticalAlign;
    if (align == TLumoraVerticalAlign::Middle) dy = (Pos.Height - bottom) * 0.5f;
    if (align == TLumoraVerticalAlign::Bottom) dy = Pos.Height - bottom;
  }
  if (dy == 0) return;
  for (auto& line : LineBoxes) line->ShiftY(dy);
  ShiftInlineElements(*this, dy);
  ForEachPlacedFloat(*this, [dy](TLumoraRenderItem& box) { box.Pos.Y += dy; });
}

float TLumoraRenderInlineContext::GetFirstBaseline() {
  if (LineBoxes.empty()) return GetOuterHeight() - Margins().Bottom;
  const TLumoraLineBox& first = *LineBoxes.front();
  return first.GetBottom() - first.GetBaseline() + ContentOffsetY();
}

float TLumoraRenderInlineContext::GetLastBaseline() {
  // Without lines this is the bottom margin edge, unlike the first baseline.
  if (LineBoxes.empty()) return GetOuterHeight();
  const TLumoraLineBox& last = *LineBoxes.back();
  return last.GetBottom() - last.GetBaseline() + ContentOffsetY();
}

std::unique_ptr<TLumoraRenderBlock> NewRenderInlineContext(TLumoraElement* element) {
  return std::make_unique<TLumoraRenderInlineContext>(element);
}

}  // namespace lumora
