#include "render/layout/BlockFormatting.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "render/dom/Element.h"
#include "render/foundation/Limits.h"
#include "render/layout/FormattingContext.h"
#include "render/layout/TableLayout.h"

namespace lumora {

namespace {

// Adjoining vertical margins: the largest positive one plus the most
// negative one.
struct TMarginSet {
  float Positive = 0;
  float Negative = 0;

  void Add(float margin) {
    if (margin > 0)
      Positive = std::max(Positive, margin);
    else
      Negative = std::min(Negative, margin);
  }
  void Merge(const TMarginSet& other) {
    Positive = std::max(Positive, other.Positive);
    Negative = std::min(Negative, other.Negative);
  }
  float Value() const { return Positive + Negative; }
};

// Boxes that do not overlap floats: they sit beside them or below.
bool AvoidsFloats(const TLumoraRenderItem& box) {
  const TLumoraElement& e = *box.Element;
  const TLumoraDisplay d = e.GetCss().Display;
  return e.IsReplaced() || e.IsBlockFormattingContext() || d == TLumoraDisplay::Table ||
         d == TLumoraDisplay::InlineTable;
}

bool IsEmptyBox(const TLumoraRenderItem& box) {
  return box.Pos.Height == 0 && box.Padding().Height() == 0 && box.Borders().Height() == 0;
}

float BorderTop(const TLumoraRenderItem& box) {
  return box.Pos.Y - box.Padding().Top - box.Borders().Top;
}

float BorderBottom(const TLumoraRenderItem& box) {
  return box.Pos.Bottom() + box.Padding().Bottom + box.Borders().Bottom;
}

// Moves a laid-out box and the floats inside it.
void MoveBox(TLumoraRenderItem& box, float dx, float dy, TLumoraFormattingContext& fc) {
  box.Pos.X += dx;
  box.Pos.Y += dy;
  if (dy != 0) fc.ShiftFloats(dy, &box);
}

// Where a box that avoids floats stands in the room beside them: its
// border box starts at a float's edge (its margin may lie over the float)
// and may reach the next float's edge; an auto width takes all of it.
struct TRoom {
  float X = 0;      // the margin-box left
  float Right = 0;  // the margin-box right it may reach
  float Avail = 0;  // the width an auto width is laid out in
};

TRoom RoomBeside(const TLumoraRenderItem& box, const TLumoraLineEdges& edges, float renderWidth) {
  TRoom room{0, edges.Right, renderWidth};
  if (edges.Left != 0) room.X = edges.Left - box.Margins().Left;
  if (room.Right != renderWidth) room.Right += box.Margins().Right;
  if (box.Element->GetCss().Width.IsPredefined()) room.Avail = room.Right - edges.Left;
  return room;
}

float BorderHeight(const TLumoraRenderItem& box) { return BorderBottom(box) - BorderTop(box); }

// Moves a box that avoids floats, laid out in avail at the room at its
// top, to the first place where no float meets any part of its border box:
// its top or a float edge below. At each top the room is taken over the
// box's height; where that is narrower an auto width is laid out again in
// it (updating avail), which may make the box taller, until the room over
// its whole height is the room it was laid out in. Past the box's own bound
// or the page's budget for such layouts the box goes below every float
// (below: straight there, laid out in the room there already), laid out
// again in the room there. Past the budget the boxes inside it go straight
// below their floats, so that layout costs its subtree once. Whether it
// moved down.
bool PlaceBesideFloats(TLumoraRenderItem& box, const TLumoraContainingBlock& cb, float renderWidth,
                       TLumoraFormattingContext& fc, float& avail, bool below) {
  const bool autoWidth = box.Element->GetCss().Width.IsPredefined();
  const float start = BorderTop(box);
  const std::vector<float> edges = fc.FloatEdgesFrom(start);
  TLumoraRelayoutBudget& budget = fc.GetRelayoutBudget();
  int32_t layouts = 0;
  bool spent = below;  // no more tops: the next goes below every float
  // force: below every float, where the box stays even when too wide.
  auto placeAt = [&](float top, bool force) {
    float height = 0;
    for (;;) {
      const TLumoraLineEdges band = fc.GetBandEdges(top, height, renderWidth);
      const TRoom room = RoomBeside(box, band, renderWidth);
      // Where no float narrows the room the box stays, however wide.
      const bool unnarrowed = !fc.NarrowsBand(band, top, height, renderWidth);
      if (autoWidth && room.Avail != avail) {
        if (!force && !budget.Allows()) {
          spent = true;
          return false;
        }
        TLumoraContainingBlock boxCb;
        cb.WithWidth(boxCb, room.Avail, 0);
        const TLumoraRelayoutBudget::TScope again(budget);
        box.Layout(room.X, top - box.Margins().Top, boxCb, &fc, false);
        avail = room.Avail;
        ++layouts;
      }
      if (!force && !unnarrowed && room.X + box.GetOuterWidth() > room.Right) return false;
      // Below every float the room no longer changes, so this ends there.
      if (!(BorderHeight(box) > height)) {
        MoveBox(box, room.X - (box.Pos.X - box.ContentOffsetX()), top - BorderTop(box), fc);
        return true;
      }
      height = BorderHeight(box);
      if (!force && layouts >= kMaxFloatAvoidingLayouts) return false;
    }
  };
  size_t next = 0;
  float top = spent && !edges.empty() ? edges.back() : start;
  for (;;) {
    while (next < edges.size() && edges[next] <= top) ++next;
    const bool lowest = next == edges.size();
    if (placeAt(top, lowest)) return top != start;
    top = spent || layouts >= kMaxFloatAvoidingLayouts ? edges.back() : edges[next];
  }
}

// The floats met since the last child in flow, by side, as a measure of the
// widest content counts them: side by side with the next box that avoids
// floats, wherever each stands. A float that clears a side starts that
// side's count again, as a child in flow ends both. Each float is added once
// and each child in flow reads the sums once, so the count costs no walk.
struct TFloatsBefore {
  float Left = 0;
  float Right = 0;

  void Clear(TLumoraElementClear clear) {
    if (clear == TLumoraElementClear::Left || clear == TLumoraElementClear::Both) Left = 0;
    if (clear == TLumoraElementClear::Right || clear == TLumoraElementClear::Both) Right = 0;
  }
  void Add(const TLumoraRenderItem& floated) {
    const TLumoraCssProperties& css = floated.Element->GetCss();
    Clear(css.Clear);
    (css.Float == TLumoraElementFloat::Left ? Left : Right) += floated.GetOuterWidth();
  }
  bool Any() const { return Left > 0 || Right > 0; }
  // The widest a box that avoids floats asks for beside them: its margins
  // may lie over the floats, its border box not.
  float WidthBeside(const TLumoraRenderItem& box, float outerWidth) const {
    const TLumoraMargins& margins = box.Margins();
    return std::max(Left, margins.Left) + (outerWidth - margins.Width()) +
           std::max(Right, margins.Right);
  }
};

// Whether the box's min-height or max-height would move a content height.
bool HeightLimitChanges(const TLumoraContainingBlock& cb, float height) {
  return (cb.MaxHeight.Kind != cbNone && height > cb.MaxHeight.Value) ||
         (cb.MinHeight.Kind != cbNone && height < cb.MinHeight.Value);
}

}  // namespace

std::unique_ptr<TLumoraRenderItem> TLumoraRenderBlockContext::Init() {
  return TLumoraRenderItem::Init();
}

std::unique_ptr<TLumoraRenderItem> TLumoraRenderBlockContext::Clone() const {
  return std::make_unique<TLumoraRenderBlockContext>(Element);
}

float TLumoraRenderBlockContext::LayoutContent(float, float, bool, const TLumoraContainingBlock& cb,
                                               TLumoraFormattingContext* fcIn) {
  TLumoraFormattingContext ownContext;
  TLumoraFormattingContext& fc = fcIn ? *fcIn : ownContext;
  // Every pass places the out-of-flow children afresh, unaligned: a cell
  // is laid out last with the second-pass flag at its column's width, and
  // the static places of an earlier pass, its measures', are where content
  // of another width stood.
  OutOfFlowAlignShift = 0;
  const float renderWidth = cb.RenderWidth.Value;
  const bool collapsesTop = CanCollapseTopMargin();
  // Margins above the first child that take no space join this box's own.
  TMarginSet topMargins;
  topMargins.Add(Margins().Top);
  TMarginSet pending;  // margins waiting above the next child
  // Where the pending margins start: the border-box bottom of the last child
  // that took space, or the top margin edge of an empty box with clearance.
  float curY = 0;
  bool atTop = true;  // no child has taken space yet
  // The pending margins hold the top margin of a box with clearance: they
  // stay inside this box rather than join its bottom margin.
  bool pendingCleared = false;
  float contentWidth = 0;
  // In a measure of the widest content, the next child that avoids floats
  // asks for its width beside these.
  TFloatsBefore floatsBefore;
  TLumoraRenderItem* lastChild = nullptr;

  for (const std::unique_ptr<TLumoraRenderItem>& childBox : Children) {
    TLumoraRenderItem& child = *childBox;
    if (!child.Element) continue;
    const TLumoraElement& element = *child.Element;
    const TLumoraCssProperties& css = element.GetCss();
    if (element.IsFloated()) {
      contentWidth = std::max(contentWidth, PlaceFloat(child, curY + pending.Value(), cb, fc));
      floatsBefore.Add(child);
      continue;
    }
    if (css.Display == TLumoraDisplay::None) continue;
    if (IsOutOfFlow(child)) {
      LayoutAtStaticPosition(child, 0, curY + pending.Value(), cb, &fc);
      continue;
    }

    child.CalcOutlines(cb.Width.Value);
    const float topBefore = child.Margins().Top;
    bool withParent = atTop && collapsesTop;
    auto borderTopFor = [&](float top) {
      if (withParent) return curY;
      TMarginSet set = pending;
      set.Add(top);
      return curY + set.Value();
    };
    float borderTop = borderTopFor(topBefore);
    bool cleared = false;
    if (css.Clear != TLumoraElementClear::None) {
      const float clearedTop = fc.GetClearedTop(css.Clear, TLumoraElementFloat::None, borderTop);
      if (clearedTop > borderTop) {
        borderTop = clearedTop;
        withParent = false;
        cleared = true;
      }
    }

    float childX = 0, avail = renderWidth;
    const bool avoidsFloats = AvoidsFloats(child);
    // Past the page's budget a box that a float may meet is laid out once,
    // in the room below every float, where it goes.
    bool below = false;
    if (avoidsFloats) {
      float roomTop = borderTop;
      if (!fc.GetRelayoutBudget().Allows()) {
        const std::vector<float> edges = fc.FloatEdgesFrom(borderTop);
        below = !edges.empty();
        if (below) roomTop = edges.back();
      }
      const TRoom room = RoomBeside(child, fc.GetLineLeftRight(roomTop, renderWidth), renderWidth);
      childX = room.X;
      avail = room.Avail;
    }

    TLumoraContainingBlock childCb;
    cb.WithWidth(childCb, avail, 0);
    const float marginTop = borderTop - topBefore;
    const float width = child.Layout(childX, marginTop, childCb, &fc, false);

    // The child's first child may have collapsed its margin through the
    // child's top, raising that margin.
    const float topAfter = child.Margins().Top;
    if (!cleared) borderTop = borderTopFor(topAfter);
    MoveBox(child, 0, (borderTop - topAfter) - marginTop, fc);

    const TMarginSet topBeforeChild = topMargins;
    if (withParent) {
      topMargins.Merge(pending);
      topMargins.Add(topAfter);
    }

    if (avoidsFloats && PlaceBesideFloats(child, cb, renderWidth, fc, avail, below)) {
      topMargins = topBeforeChild;
      withParent = false;
    }

    const float shift = child.CalcAutoMargins(avail);
    if (shift != 0) child.Pos.X += shift;
    // Measured at its widest, a box that avoids floats stands beside those
    // it does not clear rather than below them, so it asks for their room
    // too; laid out at a given width, the room it got already counts them.
    floatsBefore.Clear(css.Clear);
    const bool besideFloats = (cb.SizeMode & smMaxContent) && avoidsFloats && floatsBefore.Any();
    contentWidth =
        std::max(contentWidth, besideFloats ? floatsBefore.WidthBeside(child, width) : width);
    floatsBefore = TFloatsBefore();

    if (IsEmptyBox(child) && cleared) {
      // A cleared box sits below the floats even when empty (the usual
      // clearfix), so the content reaches down to it. Its own margins
      // collapse with each other and with those that follow, counted from
      // its top margin edge, and no longer with this box's.
      curY = BorderTop(child) - child.Margins().Top;
      pending = TMarginSet();
      pending.Add(child.Margins().Top);
      pending.Add(child.Margins().Bottom);
      pendingCleared = true;
      atTop = false;
    } else if (IsEmptyBox(child)) {
      pending.Add(child.Margins().Top);
      pending.Add(child.Margins().Bottom);
      if (withParent) topMargins.Merge(pending);
    } else {
      curY = BorderBottom(child);
      pending = TMarginSet();
      pending.Add(child.Margins().Bottom);
      pendingCleared = false;
      atTop = false;
      lastChild = &child;
    }
    if (css.Position == TLumoraCssPosition::Relative) child.ApplyRelativeShift(cb);
  }
  if (collapsesTop) MutableMargins().Top = topMargins.Value();

  if (cb.Height.Kind != cbAuto && cb.Height.Value > 0 &&
      Element->GetCss().Display != TLumoraDisplay::TableCell && !IsAnonymousBlockInFlow()) {
    Pos.Height = cb.Height.Value;
  } else if (CanCollapseBottomMargin() && !pendingCleared && HeightLimitChanges(cb, curY)) {
    // A min- or max-height that sets the box's height cuts the last child's
    // bottom margin off: it neither leaves the box nor adds to it.
    Pos.Height = curY;
  } else if (CanCollapseBottomMargin() && !pendingCleared) {
    Pos.Height = curY;
    TMarginSet bottom = pending;
    bottom.Add(Margins().Bottom);
    MutableMargins().Bottom = bottom.Value();
    if (lastChild) lastChild->MutableMargins().Bottom = 0;
  } else {
    // Margins already taken into this box's top margin take no room here.
    Pos.Height = atTop && collapsesTop ? curY : curY + pending.Value();
  }
  return contentWidth;
}

namespace {

// The lowest margin-box bottom of the floats that the lines of block and of
// its in-flow blocks placed, in block's content coordinates (a float inside
// an inline box stands in the coordinates of the block holding the line).
// Floats inside a box that starts its own formatting context stay inside
// it. The walk goes a bounded number of levels deep.
float FloatsBottom(const TLumoraRenderItem& block, int levelsLeft) {
  float bottom = 0;
  std::vector<const TLumoraRenderItem*> inlines{&block};
  while (!inlines.empty()) {
    const TLumoraRenderItem& item = *inlines.back();
    inlines.pop_back();
    for (const std::unique_ptr<TLumoraRenderItem>& child : item.Children) {
      const TLumoraElement& element = *child->Element;
      const TLumoraCssProperties& css = element.GetCss();
      if (IsOutOfFlow(*child) || css.Display == TLumoraDisplay::None) continue;
      if (css.Float != TLumoraElementFloat::None) {
        bottom = std::max(bottom, child->Pos.Y - child->ContentOffsetY() + child->GetOuterHeight());
      } else if (css.Display == TLumoraDisplay::Inline) {
        inlines.push_back(child.get());
      } else if (css.Display == TLumoraDisplay::Block && !element.IsBlockFormattingContext() &&
                 levelsLeft > 0) {
        const float top = child->Pos.Y - child->RelativeShiftY();
        const float inner = FloatsBottom(*child, levelsLeft - 1);
        if (inner > 0) bottom = std::max(bottom, top + inner);
      }
    }
  }
  return bottom;
}

}  // namespace

void TLumoraRenderBlockContext::ApplyVerticalAlign() {
  if (Children.empty()) return;
  // Out-of-flow children take no room: they move with the content, which
  // alone sets how far it is aligned. A relative child takes its room where
  // it stands unshifted. Floats reaching below the last child are content
  // too: the cell's height holds them.
  constexpr int kMostFloatLevels = 16;
  float bottom = 0;
  for (const std::unique_ptr<TLumoraRenderItem>& child : Children)
    if (!IsOutOfFlow(*child))
      bottom = std::max(bottom, child->Pos.Y - child->RelativeShiftY() - child->ContentOffsetY() +
                                    child->GetOuterHeight());
  bottom = std::max(bottom, FloatsBottom(*this, kMostFloatLevels));
  float shift = 0;
  if (Pos.Height > bottom) {
    const TLumoraVerticalAlign align = Element->GetCss().VerticalAlign;
    if (align == TLumoraVerticalAlign::Middle)
      shift = (Pos.Height - bottom) * 0.5f;
    else if (align == TLumoraVerticalAlign::Bottom)
      shift = Pos.Height - bottom;
  }
  const float outOfFlowShift = shift - OutOfFlowAlignShift;
  OutOfFlowAlignShift = shift;
  if (shift == 0 && outOfFlowShift == 0) return;
  for (const std::unique_ptr<TLumoraRenderItem>& child : Children)
    child->ShiftY(IsOutOfFlow(*child) ? outOfFlowShift : shift);
}

namespace {

bool HasBaseline(const TLumoraRenderItem& child) {
  return child.Element && child.Element->GetCss().Display != TLumoraDisplay::None &&
         !IsOutOfFlow(child);
}

}  // namespace

// Children sit in the content box, so the baseline is taken down by this
// box's margin, padding and border to count from its margin-box top.
float TLumoraRenderBlockContext::GetFirstBaseline() {
  for (const std::unique_ptr<TLumoraRenderItem>& child : Children)
    if (HasBaseline(*child))
      return child->GetFirstBaseline() + (child->Pos.Y - child->ContentOffsetY()) +
             ContentOffsetY();
  return TLumoraRenderItem::GetFirstBaseline();
}

// A float's lines are never lines of the block around it. A table's rows
// are not lines of it either where the block sits on a line by its own last
// line (an inline-block), nor are those of a block holding nothing else;
// any other asker (a flex or grid container reading its item) takes a
// table's first row as a line, as it does for a block's first baseline,
// and passes a table without rows over as a block without lines. The walk
// goes down the last children once each, as far as their last line.
float TLumoraRenderBlockContext::LastLineBaseline(bool countTables) {
  for (auto it = Children.rbegin(); it != Children.rend(); ++it) {
    TLumoraRenderItem& child = **it;
    if (!HasBaseline(child) || child.Element->IsFloated() ||
        (!countTables && child.Element->GetCss().Display == TLumoraDisplay::Table))
      continue;
    float inside;
    if (auto* block = dynamic_cast<TLumoraRenderBlockContext*>(&child))
      inside = block->LastLineBaseline(countTables);
    else if (auto* table = dynamic_cast<TLumoraRenderTable*>(&child))
      inside = table->FirstRowBaseline();
    else
      inside = child.GetLastBaseline();
    if (std::isnan(inside)) continue;
    return inside + (child.Pos.Y - child.ContentOffsetY()) + ContentOffsetY();
  }
  return NAN;
}

float TLumoraRenderBlockContext::GetLastBaseline() {
  const bool onLine = Element && Element->GetCss().Display == TLumoraDisplay::InlineBlock &&
                      !IsInFlexContainer() && !IsInGridContainer();
  const float line = LastLineBaseline(!onLine);
  if (!std::isnan(line)) return line;
  // Without a line an inline-block sits on its bottom margin edge, as one of
  // inline content without lines does; any other box on its border edge.
  return onLine ? GetOuterHeight() : TLumoraRenderItem::GetFirstBaseline();
}

}  // namespace lumora
