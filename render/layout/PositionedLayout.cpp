#include "render/layout/PositionedLayout.h"

#include <algorithm>
#include <vector>

#include "render/dom/Document.h"
#include "render/dom/Element.h"
#include "render/layout/FormattingContext.h"
#include "render/layout/InlineBoxes.h"
#include "render/layout/LayoutSupport.h"
#include "render/layout/Painting.h"
#include "render/layout/RenderItem.h"
#include "render/paint/Container.h"

namespace lumora {

// --- The constraint equations of one axis ---

float ClampPositionedSize(float size, const std::optional<float>& min,
                          const std::optional<float>& max) {
  if (max && size > *max) size = *max;
  if (min && size < *min) size = *min;
  return size;
}

TLumoraPositionedPlacement SolvePositionedAxis(const TLumoraPositionedAxis& axis) {
  TLumoraPositionedPlacement out;
  out.MarginStart = axis.MarginStartAuto ? 0 : axis.MarginStart;
  out.MarginEnd = axis.MarginEndAuto ? 0 : axis.MarginEnd;
  const float edges = axis.EdgeStart + axis.EdgeEnd;
  auto outline = [&] { return out.MarginStart + out.MarginEnd + edges; };
  // Free space goes in equal parts to the margins that are auto in the css.
  auto share = [&](float free) {
    const int autos = int{axis.MarginStartAuto} + int{axis.MarginEndAuto};
    if (autos == 0) return;
    if (axis.MarginStartAuto) out.MarginStart += free / static_cast<float>(autos);
    if (axis.MarginEndAuto) out.MarginEnd += free / static_cast<float>(autos);
  };
  auto clamp = [&](float size) { return ClampPositionedSize(size, axis.Min, axis.Max); };
  auto atStaticPosition = [&] { return axis.StaticContent - out.MarginStart - axis.EdgeStart; };

  const bool start = axis.Start.has_value(), end = axis.End.has_value();
  const bool size = axis.Size.has_value();
  if (!start && end && !size) {
    out.ContentSize = axis.ContentSize;
    out.MarginEdge = axis.CbSize - (out.ContentSize + outline()) - *axis.End;
  } else if (!start && !end && size) {
    out.MarginEdge = atStaticPosition();
    out.ContentSize = clamp(*axis.Size);
  } else if (start && !end && !size) {
    out.ContentSize = axis.ContentSize;
    out.MarginEdge = *axis.Start;
  } else if (!start && end && size) {
    out.ContentSize = clamp(*axis.Size);
    out.MarginEdge = axis.CbSize - *axis.End - (out.ContentSize + outline());
  } else if (start && end && !size) {
    out.MarginEdge = *axis.Start;
    const float between = axis.CbSize - *axis.Start - *axis.End;
    if (axis.Replaced) {
      out.ContentSize = axis.ContentSize;
      const float free = between - out.ContentSize - outline();
      if (axis.Horizontal ? free != 0 : free > 0) share(free);
    } else {
      // Offsets wider than the containing block leave no room, not less.
      out.ContentSize = std::max(0.0f, between - outline());
    }
    if (axis.Max && out.ContentSize > *axis.Max) {
      share(out.ContentSize - *axis.Max);
      out.ContentSize = *axis.Max;
    }
  } else if (start && !end && size) {
    out.MarginEdge = *axis.Start;
    out.ContentSize = clamp(*axis.Size);
  } else if (!start && !end && !size) {
    out.ContentSize = axis.ContentSize;
    out.MarginEdge = atStaticPosition();
  } else {
    out.ContentSize = clamp(*axis.Size);
    out.MarginEdge = *axis.Start;
    const float free = axis.CbSize - (out.ContentSize + outline()) - *axis.Start - *axis.End;
    if (axis.MarginStartAuto && axis.MarginEndAuto) {
      out.MarginStart = out.MarginEnd = free * 0.5f;
      if (axis.Horizontal && out.MarginStart < 0) {
        out.MarginStart = 0;
        out.MarginEnd = free;
      }
    } else {
      if (axis.MarginStartAuto) out.MarginStart = free;
      if (axis.MarginEndAuto) out.MarginEnd = free;
    }
  }
  out.ContentStart = out.MarginEdge + out.MarginStart + axis.EdgeStart;
  return out;
}

// --- The render item's positioned operations ---

namespace {

bool IsAutoMargin(const TLumoraCssLength& margin) {
  return margin.IsPredefined() && margin.PredefIndex() == KeywordAuto;
}

std::optional<float> Resolved(const TLumoraCssLength& length, float base) {
  if (length.IsPredefined()) return std::nullopt;
  return length.ResolvePercent(base);
}

// A css size or limit as a content size: border-box sizes lose the padding
// and borders of their axis. A calc() that subtracts, or a percentage of a
// containing block narrower than nothing, may resolve below zero; a size
// never does.
std::optional<float> ContentSizeOf(const TLumoraCssLength& length, float base, bool borderBox,
                                   float edges) {
  std::optional<float> size = Resolved(length, base);
  if (size) *size = std::max(0.0f, borderBox ? *size - edges : *size);
  return size;
}

TLumoraCssPosition PositionOf(const TLumoraRenderItem& box) {
  return box.Element ? box.Element->GetCss().Position : TLumoraCssPosition::Static;
}

bool IsBorderBox(const TLumoraRenderItem& box) {
  return box.Element && box.Element->GetCss().BoxSizing == TLumoraBoxSizing::BorderBox;
}

TLumoraDocument* DocumentOf(const TLumoraRenderItem& box) {
  return box.Element ? box.Element->GetDocument() : nullptr;
}

void Unite(TLumoraPosition& rect, float left, float top, float right, float bottom) {
  const float newLeft = std::min(rect.X, left), newTop = std::min(rect.Y, top);
  rect.Width = std::max(rect.Right(), right) - newLeft;
  rect.Height = std::max(rect.Bottom(), bottom) - newTop;
  rect.X = newLeft;
  rect.Y = newTop;
}

bool Takes(const TLumoraRenderItem& box, TLumoraPositionedMode mode) {
  if (!box.Element || box.Element->GetCss().Display == TLumoraDisplay::None) return false;
  switch (PositionOf(box)) {
    case TLumoraCssPosition::Absolute:
      return mode != TLumoraPositionedMode::FixedOnly;
    case TLumoraCssPosition::Fixed:
      return mode != TLumoraPositionedMode::AbsoluteOnly;
    default:
      return false;
  }
}

// The width (height) a layout at an exact size is given for a content size:
// a border-box box's holds the padding and borders too.
float ExactBasis(const TLumoraRenderItem& box, float content, bool horizontal) {
  if (!IsBorderBox(box)) return content;
  return content + (horizontal ? box.Padding().Width() + box.Borders().Width()
                               : box.Padding().Height() + box.Borders().Height());
}

// Lays a box out again at the content width its horizontal axis solved to,
// its height left to the content, keeping where it stands: its lines break
// at that width.
void RelayoutAtWidth(TLumoraRenderItem& box, float cbHeight) {
  const TLumoraPosition placed = box.Pos;
  TLumoraContainingBlock cb;
  cb.Init();
  cb.Width = {ExactBasis(box, box.Pos.Width, true), cbAbsolute};
  cb.Height = {cbHeight, cbAbsolute};
  cb.SizeMode = smExactWidth;
  box.Layout(box.Pos.X - box.ContentOffsetX(), box.Pos.Y - box.ContentOffsetY(), cb, nullptr,
             false);
  box.Pos.X = placed.X;
  box.Pos.Y = placed.Y;
  box.Pos.Width = placed.Width;
}

// Lays a resized box out again at its new size, keeping where it stands.
void RelayoutAtSize(TLumoraRenderItem& box) {
  const TLumoraPosition placed = box.Pos;
  TLumoraContainingBlock cb;
  cb.Init();
  cb.Width = {ExactBasis(box, box.Pos.Width, true), cbAbsolute};
  cb.Height = {ExactBasis(box, box.Pos.Height, false), cbAbsolute};
  cb.SizeMode = smExactWidth | smExactHeight;
  box.Layout(box.Pos.X - box.ContentOffsetX(), box.Pos.Y - box.ContentOffsetY(), cb, nullptr, true);
  box.Pos = placed;
}

// Lays the box out in its containing block, whatever container holds it:
// its percentages resolve against that block and its lines break at its own
// width, not at what the box around its static position offered. An auto
// width shrinks to fit the room the containing block leaves beside the
// offsets, or beside the static position where neither is given: the
// content's preferred width, less where the room is smaller, but never less
// than the widest line the content cannot break, and within min- and
// max-width. Where the words wrap the box takes the whole room, not only its
// widest line. The margin edge stays at the static position.
void LayoutInContainingBlock(TLumoraRenderItem& box, float cbWidth, float cbHeight,
                             float staticOffsetX) {
  const TLumoraCssProperties& css = box.Element->GetCss();
  const float x = box.Pos.X - box.ContentOffsetX(), y = box.Pos.Y - box.ContentOffsetY();
  TLumoraContainingBlock whole;
  whole.Init();
  whole.Width = whole.RenderWidth = {cbWidth, cbAbsolute};
  whole.Height = {cbHeight, cbAbsolute};
  const std::optional<float> left = Resolved(css.Left, cbWidth);
  const std::optional<float> right = Resolved(css.Right, cbWidth);
  // A given width, or the offsets, decide the width: the axis solved after
  // sets it if the layout gives another.
  if (box.Element->IsReplaced() || !css.Width.IsPredefined() || (left && right)) {
    box.Layout(x, y, whole, nullptr, false);
    return;
  }
  const float start = left ? *left : right ? 0.0f : x + staticOffsetX;
  const float room = std::max(0.0f, cbWidth - start - right.value_or(0.0f));
  if (box.ShrinksToFit()) {
    // Its longest word and longest line are measured as for any shrink-to-fit
    // box, with the percentages inside cyclic, once; one pass for the measures
    // and the layout at the final width, so that boxes inside that shrink to
    // fit as well are measured once too.
    TLumoraFormattingContext fc(NewLayoutPass(box.Element), RelayoutBudgetOf(box.Element));
    box.LayoutShrunk(x, y, whole, room, fc);
    return;
  }
  // Tables, flex and grid containers size themselves in the room they are
  // given.
  float content = box.Layout(x, y, whole, nullptr, false) - box.OutlineWidth();
  const float laidWidth = box.Pos.Width;
  bool relayout = false;
  if (content + box.OutlineWidth() > room) {
    TLumoraContainingBlock narrow;
    whole.WithWidth(narrow, room, 0);
    const float widest = box.Layout(x, y, narrow, nullptr, false) - box.OutlineWidth();
    box.CalcOutlines(cbWidth);
    content = std::max(room - box.OutlineWidth(), widest);
    relayout = true;
  }
  content = box.ClampOuterWidth(content, cbWidth) - box.OutlineWidth();
  if (!relayout && content == laidWidth) return;

  TLumoraContainingBlock exact;
  exact.Init();
  exact.Width = {ExactBasis(box, content, true), cbAbsolute};
  exact.Height = {cbHeight, cbAbsolute};
  exact.SizeMode = smExactWidth;
  box.Layout(x, y, exact, nullptr, false);
}

// The fields of one axis of a box: the css lengths and the used edges,
// and the content box's position and size there.
struct TAxisFields {
  const TLumoraCssLength &Start, &End, &Size, &Min, &Max, &MarginStart, &MarginEnd;
  float &UsedMarginStart, &UsedMarginEnd, &Position, &ContentSize;
  float EdgeStart, EdgeEnd;
};

TAxisFields FieldsOf(TLumoraRenderItem& box, bool horizontal) {
  const TLumoraCssProperties& css = box.Element->GetCss();
  if (horizontal)
    return {css.Left,
            css.Right,
            css.Width,
            css.MinWidth,
            css.MaxWidth,
            css.MarginLeft,
            css.MarginRight,
            box.MutableMargins().Left,
            box.MutableMargins().Right,
            box.Pos.X,
            box.Pos.Width,
            box.Padding().Left + box.Borders().Left,
            box.Padding().Right + box.Borders().Right};
  return {css.Top,
          css.Bottom,
          css.Height,
          css.MinHeight,
          css.MaxHeight,
          css.MarginTop,
          css.MarginBottom,
          box.MutableMargins().Top,
          box.MutableMargins().Bottom,
          box.Pos.Y,
          box.Pos.Height,
          box.Padding().Top + box.Borders().Top,
          box.Padding().Bottom + box.Borders().Bottom};
}

// Solves one axis of the box in a containing block of the given size whose
// origin lies staticOffset before the parent's content origin; true when
// the content size changed.
bool PlaceOnAxis(TLumoraRenderItem& box, bool horizontal, float cbSize, float staticOffset) {
  const TAxisFields fields = FieldsOf(box, horizontal);
  const bool borderBox = IsBorderBox(box);
  const float edges = fields.EdgeStart + fields.EdgeEnd;
  TLumoraPositionedAxis axis;
  axis.CbSize = cbSize;
  axis.Start = Resolved(fields.Start, cbSize);
  axis.End = Resolved(fields.End, cbSize);
  axis.Size = ContentSizeOf(fields.Size, cbSize, borderBox, edges);
  axis.Min = ContentSizeOf(fields.Min, cbSize, borderBox, edges);
  axis.Max = ContentSizeOf(fields.Max, cbSize, borderBox, edges);
  axis.MarginStart = fields.UsedMarginStart;
  axis.MarginEnd = fields.UsedMarginEnd;
  axis.MarginStartAuto = IsAutoMargin(fields.MarginStart);
  axis.MarginEndAuto = IsAutoMargin(fields.MarginEnd);
  axis.EdgeStart = fields.EdgeStart;
  axis.EdgeEnd = fields.EdgeEnd;
  axis.ContentSize = fields.ContentSize;
  axis.StaticContent = fields.Position + staticOffset;
  axis.Replaced = box.Element->IsReplaced();
  axis.Horizontal = horizontal;
  const TLumoraPositionedPlacement placed = SolvePositionedAxis(axis);
  fields.UsedMarginStart = placed.MarginStart;
  fields.UsedMarginEnd = placed.MarginEnd;
  fields.Position = placed.ContentStart;
  if (placed.ContentSize == fields.ContentSize) return false;
  fields.ContentSize = placed.ContentSize;
  return true;
}

// Places one listed box against its containing block: the box listing it,
// or the viewport.
void PlaceOutOfFlow(const TLumoraRenderItem& owner, TLumoraRenderItem& box,
                    const TLumoraPosition& viewport) {
  const TLumoraCssProperties& css = box.Element->GetCss();
  const bool fixed = css.Position == TLumoraCssPosition::Fixed;
  float cbWidth = viewport.Width, cbHeight = viewport.Height;
  if (!fixed && (owner.Parent || owner.Positioned)) {
    const TLumoraPosition padding = owner.PositionedContainingBox();
    cbWidth = padding.Width;
    cbHeight = padding.Height;
  }
  const TLumoraPoint offset = owner.GetPositionedOffset(box);
  LayoutInContainingBlock(box, cbWidth, cbHeight, offset.X);
  // The width first: the height the content takes depends on it.
  if (PlaceOnAxis(box, true, cbWidth, offset.X)) RelayoutAtWidth(box, cbHeight);
  const bool resized = PlaceOnAxis(box, false, cbHeight, offset.Y);

  // A fixed box stays in viewport coordinates.
  if (!fixed) {
    box.Pos.X -= offset.X;
    box.Pos.Y -= offset.Y;
  }
  if (resized) RelayoutAtSize(box);
  if (fixed) {
    TLumoraPosition redraw = box.Pos;
    box.UnionPaintBox(redraw, 0, 0);
    if (TLumoraDocument* document = DocumentOf(box)) document->AddFixedBox(redraw);
  }
}

}  // namespace

bool TLumoraRenderItem::CollectPositioned() {
  // Document order without recursion; each entry carries the box its
  // positioned descendants are filed under.
  struct TEntry {
    TLumoraRenderItem* Box;
    TLumoraRenderItem* Owner;
  };
  auto ownerFor = [](TLumoraRenderItem* box, TLumoraRenderItem* inherited) {
    return PositionOf(*box) != TLumoraCssPosition::Static || !box->Parent ? box : inherited;
  };
  bool outOfFlow = false;
  ClearPositionedBoxes();
  std::vector<TEntry> pending;
  auto pushChildren = [&](TLumoraRenderItem* box, TLumoraRenderItem* owner) {
    for (auto it = box->Children.rbegin(); it != box->Children.rend(); ++it)
      pending.push_back({it->get(), owner});
  };
  pushChildren(this, ownerFor(this, Parent ? nullptr : this));
  while (!pending.empty()) {
    const TEntry entry = pending.back();
    pending.pop_back();
    TLumoraRenderItem& box = *entry.Box;
    box.ClearPositionedBoxes();
    const TLumoraCssPosition position = PositionOf(box);
    box.Positioned = position != TLumoraCssPosition::Static;
    if (box.Positioned) {
      if (entry.Owner)
        entry.Owner->PositionedBoxesToFill().push_back(&box);
      else
        AddPositioned(&box);  // this box is static: the owner lies above it
      outOfFlow = outOfFlow || IsOutOfFlowPosition(position);
    }
    pushChildren(&box, ownerFor(&box, entry.Owner));
  }
  return outOfFlow;
}

void TLumoraRenderItem::AddPositioned(TLumoraRenderItem* box) {
  TLumoraRenderItem* owner = this;
  while (PositionOf(*owner) == TLumoraCssPosition::Static && owner->Parent) owner = owner->Parent;
  owner->PositionedBoxesToFill().push_back(box);
}

TLumoraPoint TLumoraRenderItem::GetPositionedOffset(const TLumoraRenderItem& box) const {
  const bool fixed = PositionOf(box) == TLumoraCssPosition::Fixed;
  // A fixed box measures from the root: the tree's top box.
  const TLumoraRenderItem* origin = this;
  if (fixed)
    while (origin->Parent) origin = origin->Parent;
  TLumoraPoint sum;
  for (const TLumoraRenderItem* item = box.Parent; item && item != origin; item = item->Parent) {
    // Boxes inside a table are placed in the table's content box, not in
    // their rows'.
    if (item->Kind == TLumoraRenderItemKind::TablePart ||
        item->Kind == TLumoraRenderItemKind::TableRow)
      continue;
    sum.X += item->Pos.X;
    sum.Y += item->Pos.Y;
  }
  if (!fixed && (Parent || Positioned)) {
    const TLumoraPosition padding = PositionedContainingBox();
    return {sum.X + Pos.X - padding.X, sum.Y + Pos.Y - padding.Y};
  }
  return {sum.X + origin->Pos.X, sum.Y + origin->Pos.Y};
}

TLumoraPosition TLumoraRenderItem::PositionedContainingBox() const {
  // Read in place: an inline box may run over many lines and hold many
  // positioned boxes, each of which asks for its block twice.
  const auto* inlineBox = Kind == TLumoraRenderItemKind::Inline
                              ? dynamic_cast<const TLumoraRenderInline*>(this)
                              : nullptr;
  if (!inlineBox || inlineBox->InlineBoxes.empty())
    return {Pos.X - Padding().Left, Pos.Y - Padding().Top, Pos.Width + Padding().Width(),
            Pos.Height + Padding().Height()};
  // An inline box's line pieces are its margin boxes: the block runs from
  // the first piece's top left padding corner to the last piece's bottom
  // right one, and is never narrower or lower than nothing (a last piece
  // that ends left of where the first began).
  const TLumoraPosition &first = inlineBox->InlineBoxes.front(),
                        &last = inlineBox->InlineBoxes.back();
  const float left = first.X + Margins().Left + Borders().Left;
  const float top = first.Y + Margins().Top + Borders().Top;
  const float right = last.Right() - Margins().Right - Borders().Right;
  const float bottom = last.Bottom() - Margins().Bottom - Borders().Bottom;
  return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
}

float TLumoraRenderItem::ClampOuterWidth(float width, float cbWidth) const {
  if (!Element) return width + OutlineWidth();
  const TLumoraCssProperties& css = Element->GetCss();
  const bool borderBox = css.BoxSizing == TLumoraBoxSizing::BorderBox;
  const float edges = Padding().Width() + Borders().Width();
  return ClampPositionedSize(width, ContentSizeOf(css.MinWidth, cbWidth, borderBox, edges),
                             ContentSizeOf(css.MaxWidth, cbWidth, borderBox, edges)) +
         OutlineWidth();
}

float TLumoraRenderItem::ClampOuterHeight(float height, float cbHeight) const {
  if (!Element) return height + OutlineHeight();
  const TLumoraCssProperties& css = Element->GetCss();
  const bool borderBox = css.BoxSizing == TLumoraBoxSizing::BorderBox;
  const float edges = Padding().Height() + Borders().Height();
  return ClampPositionedSize(height, ContentSizeOf(css.MinHeight, cbHeight, borderBox, edges),
                             ContentSizeOf(css.MaxHeight, cbHeight, borderBox, edges)) +
         OutlineHeight();
}

void TLumoraRenderItem::LayoutPositioned(TLumoraPositionedMode mode) {
  TLumoraPosition viewport;
  if (TLumoraDocument* document = DocumentOf(*this))
    if (TLumoraContainer* container = document->GetContainer()) container->GetViewport(viewport);
  // Each listed box is placed, then its own list, before the next box of
  // the same list: a box's size is known before its descendants use it as
  // their containing block. Frames stand in for recursion.
  struct TFrame {
    TLumoraRenderItem* Owner;
    size_t Next;
    TLumoraPositionedMode Mode;
  };
  std::vector<TFrame> frames{{this, 0, mode}};
  while (!frames.empty()) {
    TFrame& frame = frames.back();
    TLumoraRenderItem& owner = *frame.Owner;
    const std::vector<TLumoraRenderItem*>& listed = owner.GetPositionedBoxes();
    if (frame.Next == listed.size()) {
      if (!listed.empty()) {
        std::vector<TLumoraRenderItem*>& boxes = owner.PositionedBoxesToFill();
        std::stable_sort(boxes.begin(), boxes.end(),
                         [](const TLumoraRenderItem* a, const TLumoraRenderItem* b) {
                           return ZIndexOf(*a) < ZIndexOf(*b);
                         });
      }
      frames.pop_back();
      continue;
    }
    TLumoraRenderItem& box = *listed[frame.Next++];
    if (Takes(box, frame.Mode)) PlaceOutOfFlow(owner, box, viewport);
    frames.push_back({&box, 0, TLumoraPositionedMode::AbsoluteAndFixed});
  }
}

namespace {

// Whether the height a box's children resolve percentages against is its
// content's, though imposed: a column flex container of no definite height
// imposes that on its items. Anonymous blocks and inline boxes in between
// are no containing blocks and pass the question on. A grid's or a table's
// children take the height of their area or cell, which is set.
bool HeightIsContents(const TLumoraRenderItem* box) {
  for (; box; box = box->Parent) {
    if (box->HeightFromFlexContent)
      return box->Kind == TLumoraRenderItemKind::Block || box->Kind == TLumoraRenderItemKind::Flex;
    if (!box->AnonymousWrapper && box->Kind != TLumoraRenderItemKind::Inline) return false;
  }
  return false;
}

}  // namespace

void TLumoraRenderItem::ApplyRelativeShift(const TLumoraContainingBlock& cb) {
  // A text run takes its parent's position only to be painted with it: it
  // lies inside the parent's box, which moves it already.
  if (!HasOutlines) return;
  if (RelativeShifted || PositionOf(*this) != TLumoraCssPosition::Relative) return;
  const TLumoraCssProperties& css = Element->GetCss();
  if (!css.Left.IsPredefined())
    Pos.X += css.Left.ResolvePercent(cb.Width.Value);
  else if (!css.Right.IsPredefined())
    Pos.X -= css.Right.ResolvePercent(cb.Width.Value);
  // A height that comes from the content gives a percentage nothing to
  // resolve against: such an offset counts as auto, and the other one, if
  // set, shifts the box.
  auto shifts = [&](const TLumoraCssLength& offset) {
    if (offset.IsPredefined()) return false;
    const bool percent = offset.Units() == cssUnitsPercentage ||
                         (offset.Units() == cssUnitsCalc && offset.Percent() != 0);
    return !percent || (cb.Height.Kind != cbAuto && !HeightIsContents(Parent));
  };
  float shiftY = 0;
  if (shifts(css.Top))
    shiftY = css.Top.ResolvePercent(cb.Height.Value);
  else if (shifts(css.Bottom))
    shiftY = -css.Bottom.ResolvePercent(cb.Height.Value);
  Pos.Y += shiftY;
  if (shiftY != 0 || Rare) RareData().RelativeShiftY = shiftY;
  RelativeShifted = true;
}

void TLumoraRenderItem::UnionPaintBox(TLumoraPosition& rect, float x, float y) const {
  struct TEntry {
    const TLumoraRenderItem* Box;
    float X, Y;
  };
  std::vector<TEntry> pending{{this, x, y}};
  while (!pending.empty()) {
    const TEntry entry = pending.back();
    pending.pop_back();
    const TLumoraRenderItem& box = *entry.Box;
    if (!box.IsShown()) continue;
    const float left = entry.X + box.Pos.X, top = entry.Y + box.Pos.Y;
    Unite(rect, left - box.Padding().Left - box.Borders().Left,
          top - box.Padding().Top - box.Borders().Top,
          left + box.Pos.Width + box.Padding().Right + box.Borders().Right,
          top + box.Pos.Height + box.Padding().Bottom + box.Borders().Bottom);
    if (box.Element->GetCss().Overflow != TLumoraCssOverflow::Visible) continue;
    for (const std::unique_ptr<TLumoraRenderItem>& child : box.Children)
      if (PositionOf(*child) != TLumoraCssPosition::Fixed)
        pending.push_back({child.get(), left, top});
  }
}

}  // namespace lumora
