#include "render/layout/LineBox.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "render/dom/ElText.h"
#include "render/dom/Element.h"
#include "render/layout/RenderItem.h"

namespace lumora {

namespace {

bool IsLineBreak(const TLumoraLineBoxItem& item) { return item.GetElement()->IsBreak(); }

bool IsCollapsibleSpace(const TLumoraLineBoxItem& item) {
  return item.GetElement()->IsWhiteSpace();
}

// The advance from x to the next tab stop that lies at least half a space
// (a sixteenth of the interval) further on, as browsers keep a tab visible.
// Stops lie at every multiple of the interval, left of the content edge too.
float TabAdvance(float x, float interval) {
  float past = std::fmod(x, interval);  // takes the sign of x
  if (past < 0) past += interval;
  float advance = interval - past;
  if (advance < interval / 16) advance += interval;
  return advance;
}

}  // namespace

TLumoraLineBox::TLumoraLineBox(float top, float left, float right,
                               const TLumoraCssLength& lineHeight, float lineHeightPx,
                               const TLumoraFontMetrics& fontMetrics, TLumoraTextAlign textAlign,
                               bool quirksCell)
    : Top(top),
      Left(left),
      Right(right),
      LineHeight(lineHeight),
      LineHeightPx(lineHeightPx),
      FontMetrics(fontMetrics),
      TextAlign(textAlign),
      QuirksCell(quirksCell) {}

void TLumoraLineBox::AddItem(std::unique_ptr<TLumoraLineBoxItem> item) {
  TLumoraRenderItem& renderItem = *item->GetRenderItem();
  renderItem.Skip = false;
  // White space at the start of a line or after white space or a break
  // collapses away.
  if (item->IsPlain() && IsCollapsibleSpace(*item) && (IsEmpty() || EndsWithSpace())) {
    renderItem.Skip = true;
    return;
  }
  if (item->IsPlain()) {
    if (HasContent && !item->JoinsPrevious) LastBreak = Items.size();
    HasContent = HasContent || !IsLineBreak(*item);
    if (TabInterval > 0 && IsKeptTab(*item->GetElement()))
      renderItem.Pos.Width = TabAdvance(Left + Width, TabInterval);
  }
  item->PlaceAt(Left + Width, Top);
  Width += item->GetWidth();
  CountTrailingSpace(*item);
  if (item->GetType() != TLumoraLineItemKind::OutOfFlow)
    Height = std::max(Height, renderItem.GetOuterHeight());
  Items.push_back(std::move(item));
}

bool TLumoraLineBox::CanHold(const TLumoraLineBoxItem& item, TLumoraWhiteSpace whiteSpace) const {
  const TLumoraElement& element = *item.GetElement();
  if (!element.IsInline()) return false;
  if (!item.IsPlain()) return true;
  const bool isBreak = element.IsBreak();
  // A break that clears floats always starts a line of its own.
  if (isBreak && element.GetCss().Clear != TLumoraElementClear::None) return false;
  const TLumoraRenderItem* last = GetLastRenderItem();
  if (!last) return true;
  if (last->Element->IsBreak() && last->Element->GetCss().Clear == TLumoraElementClear::None)
    return false;
  if (isBreak) return true;
  if ((whiteSpace == TLumoraWhiteSpace::Nowrap || whiteSpace == TLumoraWhiteSpace::Pre) &&
      !item.BreaksBefore)
    return true;
  // White space at a line's end hangs past the edge: collapsible space goes
  // when the line ends there, preserved space under pre-wrap stays unseen.
  // Either way it takes no room from what the line may hold, before a
  // forced break as anywhere.
  if (element.IsWhiteSpace() || (whiteSpace == TLumoraWhiteSpace::PreWrap && element.IsSpace()))
    return true;
  return Left + Width + item.GetWidth() <= Right + kLineFitSlack;
}

bool TLumoraLineBox::EndHoldsOutOfFlow(TLumoraWhiteSpace whiteSpace) const {
  const TLumoraRenderItem* last = GetLastRenderItem();
  if (!last) return true;
  const TLumoraElement& element = *last->Element;
  if (element.IsBreak()) return element.GetCss().Clear != TLumoraElementClear::None;
  if (whiteSpace == TLumoraWhiteSpace::Nowrap || whiteSpace == TLumoraWhiteSpace::Pre) return true;
  if (Left + Width <= Right + kLineFitSlack) return true;
  // Whether a word may break before what follows is not known yet.
  return !(element.IsInlineBox() || element.IsReplaced() || element.IsWhiteSpace());
}

bool TLumoraLineBox::EndsWithForcedBreak() const {
  const TLumoraRenderItem* last = GetLastRenderItem();
  return last && last->Element->IsBreak() &&
         last->Element->GetCss().Clear == TLumoraElementClear::None;
}

bool TLumoraLineBox::IsEmpty() const {
  for (const auto& item : Items)
    if (item->IsPlain() && !item->GetRenderItem()->Skip && !IsLineBreak(*item)) return false;
  return true;
}

bool TLumoraLineBox::EndsWithSpace() const {
  const TLumoraRenderItem* last = GetLastRenderItem();
  return last && (last->Element->IsWhiteSpace() || last->Element->IsBreak());
}

bool TLumoraLineBox::IsBreakOnly() const {
  bool sawBreak = false;
  for (auto it = Items.rbegin(); it != Items.rend(); ++it) {
    const TLumoraLineBoxItem& item = **it;
    if (!item.IsPlain()) continue;
    if (IsLineBreak(item))
      sawBreak = true;
    else if (!item.GetRenderItem()->Skip)
      return false;
  }
  return sawBreak;
}

TLumoraRenderItem* TLumoraLineBox::GetFirstRenderItem() const {
  for (const auto& item : Items)
    if (item->IsPlain()) return item->GetRenderItem();
  return nullptr;
}

TLumoraRenderItem* TLumoraLineBox::GetLastRenderItem() const {
  for (auto it = Items.rbegin(); it != Items.rend(); ++it)
    if ((*it)->IsPlain()) return (*it)->GetRenderItem();
  return nullptr;
}

void TLumoraLineBox::ShiftY(float dy) {
  Top += dy;
  for (auto& item : Items) item->ShiftY(dy);
}

float TLumoraLineBox::GetItemsWidth() const {
  float width = 0;
  for (const auto& item : Items) width += item->GetMaxContentWidth();
  return width;
}

float TLumoraLineBox::WidthBeforeTrailingSpace() const { return Width - TrailingSpaceWidth; }

void TLumoraLineBox::CountTrailingSpace(const TLumoraLineBoxItem& item) {
  if (!item.IsPlain() || item.GetRenderItem()->Skip) return;
  TrailingSpaceWidth = IsCollapsibleSpace(item) ? TrailingSpaceWidth + item.GetWidth() : 0;
}

void TLumoraLineBox::RecountTrailingSpace() {
  // Only the items after the last word count; the walk stops there.
  TrailingSpaceWidth = 0;
  for (auto it = Items.rbegin(); it != Items.rend(); ++it) {
    const TLumoraLineBoxItem& item = **it;
    if (!item.IsPlain() || item.GetRenderItem()->Skip) continue;
    if (!IsCollapsibleSpace(item)) break;
    TrailingSpaceWidth += item.GetWidth();
  }
}

TLumoraLineItemList TLumoraLineBox::Refit(float newLeft, float newRight) {
  TLumoraLineItemList removed;
  const float dx = newLeft - Left;
  if (dx == 0) return removed;
  Left = newLeft;
  Right = newRight;
  Width = 0;
  size_t cut = Items.size();
  for (size_t i = 0; i < Items.size(); ++i) {
    TLumoraLineBoxItem& item = *Items[i];
    if (item.GetRenderItem()->Skip) continue;
    if (Left + Width + item.GetWidth() > Right + kLineFitSlack) {
      cut = i;
      break;
    }
    item.GetPos().X += dx;
    Width += item.GetWidth();
  }
  for (size_t i = cut; i < Items.size(); ++i) removed.push_back(std::move(Items[i]));
  Items.resize(cut);
  RecountTrailingSpace();
  if (LastBreak >= cut) LastBreak = 0;
  HasContent = !IsEmpty();
  return removed;
}

TLumoraLineItemList TLumoraLineBox::TakeItems() {
  TLumoraLineItemList items = std::move(Items);
  Items.clear();
  Width = 0;
  TrailingSpaceWidth = 0;
  LastBreak = 0;
  HasContent = false;
  return items;
}

bool TLumoraLineBox::HasBreakAfterContent() const {
  return LastBreak != 0 && LastBreak < Items.size();
}

size_t TLumoraLineBox::FirstAfterLastBreak() const {
  // A break before white space falls after it: the space stays to hang at
  // this line's end, and so do the ends of the inline boxes that close
  // there; boxes that open there start on the next line with their content.
  size_t cut = LastBreak;
  while (cut < Items.size() && Items[cut]->IsPlain() && IsCollapsibleSpace(*Items[cut])) ++cut;
  if (cut != LastBreak)
    while (cut < Items.size() && Items[cut]->GetType() == TLumoraLineItemKind::End) ++cut;
  return cut;
}

float TLumoraLineBox::WidthAfterLastBreak() const {
  if (!HasBreakAfterContent()) return 0;
  float width = 0;
  for (size_t i = FirstAfterLastBreak(); i < Items.size(); ++i) width += Items[i]->GetWidth();
  return width;
}

float TLumoraLineBox::OpeningEdgesAtEnd() const {
  float width = 0;
  for (auto it = Items.rbegin(); it != Items.rend(); ++it) {
    if ((*it)->GetType() != TLumoraLineItemKind::Start) break;
    width += (*it)->GetWidth();
  }
  return width;
}

TLumoraLineItemList TLumoraLineBox::TakeAfterLastBreak() {
  TLumoraLineItemList tail;
  if (!HasBreakAfterContent()) return tail;
  const size_t cut = FirstAfterLastBreak();
  for (size_t i = cut; i < Items.size(); ++i) {
    TLumoraLineBoxItem& item = *Items[i];
    Width -= item.GetWidth();
    // The item is placed afresh on its new line, never aligned with this one.
    item.AlignShift = 0;
    tail.push_back(std::move(Items[i]));
  }
  Items.resize(cut);
  LastBreak = 0;
  RecountTrailingSpace();
  return tail;
}

}  // namespace lumora
