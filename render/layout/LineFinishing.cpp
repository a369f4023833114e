// Closing a line: trailing white space and markers, horizontal alignment
// with justification, vertical alignment against the line's baseline, the
// line's height and baseline, the final positions of its items and one
// rectangle per inline element.

#include "render/layout/LineFinishing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "render/dom/Element.h"
#include "render/layout/LineBox.h"
#include "render/layout/LineItems.h"
#include "render/layout/RenderItem.h"

namespace lumora {

namespace {

// An inline element's rectangle on the line being finished.
struct TInlineItemBox {
  TLumoraRenderItem* RenderItem;  // not owned
  TLumoraPosition Pos;
};

const TLumoraCssProperties& CssOf(const TLumoraLineBoxItem& item) {
  return item.GetElement()->GetCss();
}

// Atomic items are placed by their margin box; text runs and markers by
// their baseline.
bool IsAtomic(const TLumoraLineBoxItem& item) {
  const TLumoraDisplay display = CssOf(item).Display;
  return display != TLumoraDisplay::Inline && display != TLumoraDisplay::InlineText;
}

bool OpensElement(TLumoraLineItemKind kind) {
  return kind == TLumoraLineItemKind::Start || kind == TLumoraLineItemKind::Continue;
}

bool IsTopOrBottom(TLumoraVerticalAlign align) {
  return align == TLumoraVerticalAlign::Top || align == TLumoraVerticalAlign::Bottom;
}

// Drops the last rectangle the item received.
void RemoveLastInlineBox(TLumoraRenderItem& item) {
  TLumoraPositionList boxes;
  item.GetInlineBoxes(boxes);
  if (boxes.empty()) return;
  boxes.pop_back();
  item.ClearInlineBoxes();
  for (const TLumoraPosition& box : boxes) item.AddInlineBox(box);
}

// How far a vertical-align length or percentage (of the box's own line
// height) raises the box; 0 for the keywords.
float RaiseOf(const TLumoraCssProperties& css) {
  const TLumoraCssLength& shift = css.VerticalAlignShift;
  return shift.IsPredefined() ? 0 : shift.ResolvePercent(css.LineHeightPx);
}

// Sub, super, lengths, middle, text-top and text-bottom place an inline
// element's box against its parent's font rather than on the baseline the
// line's text shares, so the line must make room for the element's whole
// line-height box where it was put.
bool ShiftsOffBaseline(const TLumoraCssProperties& css) {
  switch (css.VerticalAlign) {
    case TLumoraVerticalAlign::Sub:
    case TLumoraVerticalAlign::Super:
    case TLumoraVerticalAlign::Middle:
    case TLumoraVerticalAlign::TextTop:
    case TLumoraVerticalAlign::TextBottom:
      return true;
    default:
      return RaiseOf(css) != 0;
  }
}

// An inline box's line-height box relative to its own baseline: its line
// height, the leading shared above and below its font's height.
void AddLineHeightBox(float baseline, const TLumoraFontMetrics& metrics, float lineHeight,
                      float& top, float& bottom) {
  const float halfLeading = (lineHeight - metrics.Height) * 0.5f;
  top = std::min(top, baseline - (metrics.Height - metrics.Descent) - halfLeading);
  bottom = std::max(bottom, baseline + metrics.Descent + halfLeading);
}

// How far content of the given width moves right when aligned right or
// centred in the room it has; not at all when it does not fit.
float AlignmentShift(TLumoraTextAlign align, float available, float width) {
  if (available <= width) return 0;
  switch (align) {
    case TLumoraTextAlign::Right:
    case TLumoraTextAlign::WebkitRight:
      return available - width;
    case TLumoraTextAlign::Center:
    case TLumoraTextAlign::WebkitCenter:
      return (available - width) * 0.5f;
    default:
      return 0;
  }
}

bool IsWhiteSpaceItem(const TLumoraLineBoxItem& item) {
  return item.IsPlain() && item.GetElement()->IsWhiteSpace();
}

}  // namespace

float TVaContext::GetBaselineOffset(TLumoraVerticalAlign verticalAlign,
                                    const TLumoraFontMetrics& itemMetrics,
                                    float itemLineHeight) const {
  const float itemAscent = itemMetrics.Height - itemMetrics.Descent;
  // An inline element's box is its line height high, the leading shared
  // above and below its text.
  const float halfLeading = (itemLineHeight - itemMetrics.Height) * 0.5f;
  switch (verticalAlign) {
    case TLumoraVerticalAlign::Sub:
      return BaselineOffset + FontMetrics.SubShift;
    case TLumoraVerticalAlign::Super:
      return BaselineOffset - FontMetrics.SuperShift;
    case TLumoraVerticalAlign::TextTop:
      return BaselineOffset - (FontMetrics.Height - FontMetrics.Descent) + itemAscent + halfLeading;
    case TLumoraVerticalAlign::Middle:
      // The box's middle, not its baseline, goes half the x-height up.
      return BaselineOffset - FontMetrics.XHeight * 0.5f +
             (itemAscent - itemMetrics.Descent) * 0.5f;
    case TLumoraVerticalAlign::TextBottom:
      return BaselineOffset + FontMetrics.Descent - itemMetrics.Descent - halfLeading;
    default:
      return BaselineOffset;
  }
}

void TVaExtent::AddItem(const TLumoraLineBoxItem& item) {
  Top = std::min(Top, item.GetTop());
  Bottom = std::max(Bottom, item.GetBottom());
  Height = std::max(Height, item.GetHeight());
  ++Count;
}

void TVaExtent::AddBox(float top, float bottom) {
  Top = std::min(Top, top);
  Bottom = std::max(Bottom, bottom);
  Height = std::max(Height, bottom - top);
}

void TLumoraLineBox::FitTopAndBottomAligned(const TVaExtent& topAligned,
                                            const TVaExtent& bottomAligned, float& toBaseline) {
  const float alignedHeight = std::max(topAligned.Height, bottomAligned.Height);
  if (Height >= alignedHeight) return;
  if (bottomAligned.Count > 0) toBaseline += bottomAligned.Extent() - Height;
  Height = alignedHeight;
}

void TLumoraLineBox::UndoPreviousFinish() {
  for (auto& item : Items) {
    item->GetPos().X -= item->AlignShift;
    item->AlignShift = 0;
  }
  // This line was the last one finished, so its rectangles are the last
  // ones each element holds.
  for (auto it = HandedBoxes.rbegin(); it != HandedBoxes.rend(); ++it) RemoveLastInlineBox(**it);
  HandedBoxes.clear();
}

void TLumoraLineBox::AlignOutOfFlow() {
  // Each run of places between two items moves as the item before it does,
  // or as the one after it where none is before or where white space is,
  // which justification widens up to the next item.
  const TLumoraLineBoxItem* before = nullptr;
  size_t runStart = Items.size();
  auto alignRun = [&](size_t end, const TLumoraLineBoxItem* after) {
    const TLumoraLineBoxItem* guide =
        before && (!after || !IsWhiteSpaceItem(*before)) ? before : after;
    const float shift = guide ? guide->AlignShift : 0.0f;
    for (size_t i = runStart; i < end; ++i) {
      Items[i]->GetPos().X += shift;
      Items[i]->AlignShift = shift;
    }
    runStart = Items.size();
  };
  for (size_t i = 0; i < Items.size(); ++i) {
    const TLumoraLineBoxItem& item = *Items[i];
    if (item.GetType() == TLumoraLineItemKind::OutOfFlow) {
      runStart = std::min(runStart, i);
      continue;
    }
    if (runStart < i) alignRun(i, &item);
    before = &item;
  }
  if (runStart < Items.size()) alignRun(Items.size(), nullptr);
}

void TLumoraLineBox::RecordInlineBox(TLumoraRenderItem& item, const TLumoraPosition& box) {
  // The line places the piece where the element flows; an inline element's
  // Pos is its relative offset alone, which moves its pieces with what they
  // hold.
  TLumoraPosition shifted = box;
  shifted.X += item.Pos.X;
  shifted.Y += item.Pos.Y;
  item.AddInlineBox(shifted);
  HandedBoxes.push_back(&item);
}

void TLumoraLineBox::TrimEnd(bool isLastLine, TLumoraLineItemList& carried) {
  if (!isLastLine) {
    // Breaks and white space at the end go; elements that only just started
    // open the next line instead, and so do the places of positioned boxes
    // inside them. Other places stay at the end of what is left.
    size_t tail = Items.size();
    while (tail > 0) {
      const TLumoraLineBoxItem& item = *Items[tail - 1];
      const TLumoraLineItemKind kind = item.GetType();
      const bool trimmed =
          item.IsPlain() && (item.GetElement()->IsBreak() || item.GetElement()->IsWhiteSpace());
      if (!trimmed && kind != TLumoraLineItemKind::Start && kind != TLumoraLineItemKind::OutOfFlow)
        break;
      --tail;
    }
    TLumoraLineItemList kept;
    float removed = 0;
    bool carry = false;
    for (size_t i = tail; i < Items.size(); ++i) {
      std::unique_ptr<TLumoraLineBoxItem>& item = Items[i];
      const TLumoraLineItemKind kind = item->GetType();
      if (kind == TLumoraLineItemKind::OutOfFlow) {
        if (!carry) item->GetPos().X -= removed;
        (carry ? carried : kept).push_back(std::move(item));
        continue;
      }
      removed += item->GetWidth();
      if (kind == TLumoraLineItemKind::Start) {
        carry = true;
        carried.push_back(std::move(item));
      } else {
        item->GetRenderItem()->Skip = true;
      }
    }
    Width -= removed;
    Items.resize(tail);
    for (auto& item : kept) Items.push_back(std::move(item));
  }
  // The markers that stay and a final break keep their places; white space
  // before them goes too, and what follows it closes up, so that an inline
  // element ends at its last word.
  for (size_t i = Items.size(); i-- > 0;) {
    TLumoraLineBoxItem& item = *Items[i];
    if (!item.IsPlain() || item.GetElement()->IsBreak()) continue;
    if (!item.GetElement()->IsWhiteSpace()) break;
    const float width = item.GetWidth();
    item.GetRenderItem()->Skip = true;
    Width -= width;
    for (size_t j = i + 1; j < Items.size(); ++j) Items[j]->GetPos().X -= width;
    Items.erase(Items.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

float TLumoraLineBox::HangingSpaceWidth() const {
  float width = 0;
  for (auto it = Items.rbegin(); it != Items.rend(); ++it) {
    const TLumoraLineBoxItem& item = **it;
    if (!item.IsPlain() || item.GetRenderItem()->Skip || item.GetElement()->IsBreak()) continue;
    const TLumoraElement& element = *item.GetElement();
    if (!element.IsSpace() || element.GetCss().WhiteSpace != TLumoraWhiteSpace::PreWrap) break;
    width += item.GetMinWidth();
  }
  return width;
}

void TLumoraLineBox::FinishEmpty() {
  Height = LineHeightPx;
  Baseline = FontMetrics.Descent;
  if (!QuirksCell) return;
  Height = 0;
  Baseline = 0;
  for (const auto& item : Items) {
    if (!item->GetElement()->IsBreak()) continue;
    Height = CssOf(*item).LineHeightPx;
    Baseline = CssOf(*item).FontMetrics.Descent;
    break;
  }
}

TLumoraLineItemList TLumoraLineBox::Finish(bool isLastLine,
                                           const TLumoraContainingBlock& containingBlock) {
  TLumoraLineItemList carried;
  UndoPreviousFinish();
  TrimEnd(isLastLine, carried);
  RecountTrailingSpace();
  if (LastBreak >= Items.size()) LastBreak = 0;
  const float available = Right - Left;
  if (IsEmpty()) {
    FinishEmpty();
    // A line that holds nothing but positioned boxes is aligned all the same.
    const float shift = AlignmentShift(TextAlign, available, Width);
    for (auto& item : Items) {
      if (item->GetType() != TLumoraLineItemKind::OutOfFlow) continue;
      item->GetPos().X += shift;
      item->AlignShift = shift;
    }
    return carried;
  }

  // Horizontal alignment. A line is justified only when its gap is at most
  // a quarter of its used width, so short last lines stay ragged. The places
  // of positioned boxes take no part: they follow the content beside them.
  const float shift = AlignmentShift(TextAlign, available, Width);
  float freeSpace = 0;
  if (TextAlign == TLumoraTextAlign::Justify && available > Width) {
    freeSpace = available - Width;
    if (freeSpace > Width * 0.25f) freeSpace = 0;
  }
  auto isPlace = [](const auto& item) { return item->GetType() == TLumoraLineItemKind::OutOfFlow; };
  size_t last = Items.size() - 1;
  while (last > 0 && isPlace(Items[last])) --last;
  size_t count = 0;
  if (freeSpace != 0)
    for (const auto& item : Items) count += !isPlace(item);
  const float perItem = count > 1 ? freeSpace / static_cast<float>(count - 1) : 0.0f;
  float accumulated = 0;
  bool first = true;

  // First pass: every item relative to the line's baseline (y = 0), and the
  // extents that decide the line's height.
  std::vector<TVaContext> levels;
  TVaContext cur;
  cur.FontMetrics = FontMetrics;
  TVaExtent base;   // baseline-aligned text, white space and markers
  TVaExtent boxes;  // baseline-aligned atomic inline boxes
  TVaExtent topAligned;
  TVaExtent bottomAligned;
  ContentWidth = 0;
  Baseline = 0;
  bool lineHeightSet = !LineHeight.IsPredefined();
  float lineHeight = lineHeightSet ? LineHeightPx : 0.0f;
  bool hasPlain = false;
  // The line-height boxes of the line's own strut and of its inline
  // elements: a line holding a shifted element, and every line of a
  // no-quirks document, is as tall as they reach.
  bool hasShifted = false;
  // A line height below the font's height can leave the baseline outside
  // the strut, so the strut starts from its own edges.
  float strutTop = std::numeric_limits<float>::max();
  float strutBottom = std::numeric_limits<float>::lowest();
  AddLineHeightBox(0, FontMetrics, LineHeightPx, strutTop, strutBottom);
  for (size_t i = 0; i <= last; ++i) {
    TLumoraLineBoxItem& item = *Items[i];
    const TLumoraLineItemKind kind = item.GetType();
    if (kind == TLumoraLineItemKind::OutOfFlow) continue;
    TLumoraRenderItem& renderItem = *item.GetRenderItem();
    const TLumoraElement& element = *item.GetElement();
    const TLumoraCssProperties& css = element.GetCss();
    const TLumoraVerticalAlign align = css.VerticalAlign;
    const bool isLast = i == last;
    TLumoraPosition& pos = item.GetPos();

    ContentWidth += item.GetMinWidth();

    const float unalignedX = pos.X;
    if (freeSpace != 0 && !first) {
      accumulated += perItem;
      if (isLast) accumulated += 0.99f;
      pos.X += static_cast<float>(ClampToInt32(accumulated));
    }
    // A right-aligned line that fits ends with its last item flush right,
    // whatever the rounding of the widths before it; one that overflows
    // starts at its start edge, as every line does, so nothing is lost off
    // that side.
    if (isLast && ((TextAlign == TLumoraTextAlign::Right && Width <= available) || freeSpace != 0))
      pos.X = Right - pos.Width - RightInset(renderItem);
    else if (shift != 0)
      pos.X += shift;
    item.AlignShift = pos.X - unalignedX;
    first = false;

    if (OpensElement(kind)) {
      levels.push_back(cur);
      if (IsTopOrBottom(align)) {
        cur.BaselineOffset = 0;
        cur.StartItem = &item;
        item.ResetExtent();
        // The element's text sits in its line-height box, whose edge
        // meets the line's.
        float top = 0, bottom = 0;
        AddLineHeightBox(0, css.FontMetrics, css.LineHeightPx, top, bottom);
        item.AddExtent(top, bottom);
        (align == TLumoraVerticalAlign::Top ? topAligned : bottomAligned).AddBox(top, bottom);
      } else {
        cur.BaselineOffset =
            cur.GetBaselineOffset(align, css.FontMetrics, css.LineHeightPx) - RaiseOf(css);
        if (!cur.StartItem) {
          hasShifted = hasShifted || ShiftsOffBaseline(css);
          AddLineHeightBox(cur.BaselineOffset, css.FontMetrics, css.LineHeightPx, strutTop,
                           strutBottom);
        }
      }
      cur.FontMetrics = css.FontMetrics;
    }

    float offset = cur.BaselineOffset;
    float topInset = 0;
    bool alignedTopBottom = false;
    bool placed = false;
    if (IsAtomic(item)) {
      topInset = TopInset(renderItem);
      const float outerHeight = renderItem.GetOuterHeight();
      const float halfXHeight = cur.FontMetrics.XHeight * 0.5f;
      switch (align) {
        case TLumoraVerticalAlign::Top:
        case TLumoraVerticalAlign::Bottom:
          offset = 0;
          alignedTopBottom = true;
          break;
        case TLumoraVerticalAlign::TextTop:
          pos.Y = offset - cur.FontMetrics.Ascent + topInset;
          placed = true;
          break;
        case TLumoraVerticalAlign::Middle:
          // The margin box's middle, images' too, goes half the x-height up.
          pos.Y = offset - halfXHeight - outerHeight * 0.5f + topInset;
          placed = true;
          break;
        case TLumoraVerticalAlign::TextBottom:
          pos.Y = cur.FontMetrics.Descent + offset - outerHeight + topInset;
          placed = true;
          break;
        default:
          offset = cur.GetBaselineOffset(align, css.FontMetrics, css.LineHeightPx) - RaiseOf(css);
          break;
      }
    }
    if (!placed) pos.Y = offset - renderItem.BaselineInLine() + topInset;

    if (alignedTopBottom) {
      (align == TLumoraVerticalAlign::Top ? topAligned : bottomAligned).AddItem(item);
    } else if (cur.StartItem) {
      cur.StartItem->AddExtent(item.GetTop(), item.GetBottom());
      const bool inTop = CssOf(*cur.StartItem).VerticalAlign == TLumoraVerticalAlign::Top;
      (inTop ? topAligned : bottomAligned).AddItem(item);
    } else if (!element.IsInlineBox()) {
      base.AddItem(item);
      if (item.IsPlain()) hasPlain = true;
    } else {
      boxes.AddItem(item);
    }

    // Elements aligned top or bottom count by their own boxes, not by the
    // line height of the line's baseline-aligned part.
    if (!element.IsInlineBox() && !css.LineHeight.IsPredefined() && !cur.StartItem) {
      lineHeight = lineHeightSet ? std::max(lineHeight, css.LineHeightPx) : css.LineHeightPx;
      lineHeightSet = true;
    }

    if (kind == TLumoraLineItemKind::End && !levels.empty()) {
      cur = levels.back();
      levels.pop_back();
    }
  }

  // Kept spaces at a wrapping line's end hang past its edge; the last line
  // keeps them, but not in a min-content measure, where any line may wrap.
  const bool minContent = containingBlock.SizeMode & TLumoraContainingBlock::MinContentMode;
  if (!isLastLine || minContent) ContentWidth -= HangingSpaceWidth();
  AlignOutOfFlow();

  // Height and baseline; toBaseline is the distance from the line's top
  // down to its baseline.
  float toBaseline = 0;
  if (hasShifted || StandardsMode) {
    // The line-height boxes of the line and its elements and the margin boxes of
    // its atomic boxes, all against one baseline.
    const bool hasBoxes = boxes.Count > 0;
    const float top = hasBoxes ? std::min(strutTop, boxes.Top) : strutTop;
    const float bottom = hasBoxes ? std::max(strutBottom, boxes.Bottom) : strutBottom;
    Height = bottom - top;
    toBaseline = -top;
    Baseline = bottom;
    FitTopAndBottomAligned(topAligned, bottomAligned, toBaseline);
  } else if (lineHeightSet) {
    Height = lineHeight;
    if (base.Count > 0 && (hasPlain || !QuirksCell)) {
      const float half = (lineHeight - base.Extent()) * 0.5f;
      Baseline = base.Bottom + half;
      toBaseline = std::fabs(base.Top) + half;
      if (boxes.Count > 0) {
        const float above = std::fabs(boxes.Top) - toBaseline;
        if (above > 0) {
          Height += above;
          toBaseline += above;
          Baseline += above;
        }
        const float below = boxes.Bottom - (base.Bottom + half);
        if (below > 0) Height += below;
      }
    } else if (boxes.Count == 0) {
      toBaseline = 0;
    } else if (QuirksCell) {
      toBaseline = std::fabs(boxes.Top);
      Baseline = boxes.Bottom;
      Height = toBaseline + Baseline;
    } else {
      const float half = (lineHeight - FontMetrics.Height) * 0.5f;
      toBaseline = std::max(std::fabs(boxes.Top), FontMetrics.Ascent + half);
      Baseline = std::max(boxes.Bottom, FontMetrics.Descent + half);
      Height = toBaseline + Baseline;
    }
    FitTopAndBottomAligned(topAligned, bottomAligned, toBaseline);
  } else if (QuirksCell && !hasPlain && boxes.Count > 0) {
    Height = std::max({topAligned.Extent(), bottomAligned.Extent(), boxes.Extent()});
    toBaseline = std::fabs(boxes.Top);
    Baseline = boxes.Bottom;
  } else {
    base.Top = std::min(base.Top, boxes.Top);
    base.Bottom = std::max(base.Bottom, boxes.Bottom);
    Height = std::max({base.Extent(), topAligned.Extent(), bottomAligned.Extent()});
    toBaseline = std::max(-base.Top, bottomAligned.Extent() - base.Bottom);
    Baseline = base.Bottom;
  }

  // Second pass: final positions in content coordinates and the
  // rectangles of inline elements.
  levels.clear();
  cur = TVaContext();
  cur.FontMetrics = FontMetrics;
  std::vector<TInlineItemBox> openBoxes;
  for (auto& itemPtr : Items) {
    TLumoraLineBoxItem& item = *itemPtr;
    const TLumoraLineItemKind kind = item.GetType();
    if (kind == TLumoraLineItemKind::OutOfFlow) continue;
    TLumoraRenderItem& renderItem = *item.GetRenderItem();
    const TLumoraCssProperties& css = CssOf(item);
    const TLumoraVerticalAlign align = css.VerticalAlign;

    if (OpensElement(kind)) {
      levels.push_back(cur);
      cur.FontMetrics = css.FontMetrics;
      if (align == TLumoraVerticalAlign::Top) {
        cur.BaselineOffset = Top - item.GetExtentTop();
        cur.StartItem = &item;
      } else if (align == TLumoraVerticalAlign::Bottom) {
        cur.BaselineOffset = Top + Height - item.GetExtentBottom();
        cur.StartItem = &item;
      }
    } else if (kind == TLumoraLineItemKind::End && !levels.empty()) {
      cur = levels.back();
      levels.pop_back();
    }

    const float topInset = TopInset(renderItem);
    TLumoraPosition& pos = item.GetPos();
    if (cur.StartItem)
      pos.Y = cur.BaselineOffset - renderItem.BaselineInLine() + topInset;
    else if (item.IsPlain() && align == TLumoraVerticalAlign::Top)
      pos.Y = Top + topInset;
    else if (item.IsPlain() && align == TLumoraVerticalAlign::Bottom)
      pos.Y = Top + Height - (item.GetBottom() - item.GetTop()) + topInset;
    else
      pos.Y += Top + toBaseline;

    renderItem.ApplyRelativeShift(containingBlock);

    if (OpensElement(kind)) {
      if (kind == TLumoraLineItemKind::Start) renderItem.ClearInlineBoxes();
      TInlineItemBox box{&renderItem, {}};
      box.Pos.X = item.GetLeft();
      box.Pos.Y = item.GetTop() - topInset;
      box.Pos.Height = topInset + BottomInset(renderItem) + (item.GetBottom() - item.GetTop());
      openBoxes.push_back(box);
    } else if (kind == TLumoraLineItemKind::End && !openBoxes.empty()) {
      TInlineItemBox box = openBoxes.back();
      openBoxes.pop_back();
      box.Pos.Width = item.GetRight() - box.Pos.X;
      RecordInlineBox(*box.RenderItem, box.Pos);
    }
  }

  // Elements still open go on at the start of the next line, outermost
  // first, ahead of the start markers that moved there.
  const float lineEnd = Items.back()->GetRight();
  for (auto it = openBoxes.rbegin(); it != openBoxes.rend(); ++it) {
    it->Pos.Width = lineEnd - it->Pos.X;
    RecordInlineBox(*it->RenderItem, it->Pos);
    carried.insert(carried.begin(), std::make_unique<TLumoraLbiContinue>(it->RenderItem));
  }
  return carried;
}

}  // namespace lumora
