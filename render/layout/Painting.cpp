#include "render/layout/Painting.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "render/dom/Document.h"
#include "render/dom/Element.h"
#include "render/paint/Container.h"

namespace lumora {

int32_t PaintPhaseOf(const TLumoraRenderItem& item) {
  if (item.Positioned) return ppPositioned;
  if (item.Element->IsFloated()) return ppFloats;
  return item.Element->IsInline() ? ppInlines : ppBlocks;
}

bool PaintsAsUnit(const TLumoraRenderItem& item) {
  const TLumoraDisplay display = item.Element->GetCss().Display;
  return display == TLumoraDisplay::InlineBlock || display == TLumoraDisplay::InlineFlex ||
         display == TLumoraDisplay::InlineGrid;
}

bool ClipsOverflow(const TLumoraRenderItem& item) {
  return item.Element && item.Element->GetCss().Overflow != TLumoraCssOverflow::Visible;
}

bool IsFixedBox(const TLumoraRenderItem& item) {
  return item.Element && item.Element->GetCss().Position == TLumoraCssPosition::Fixed;
}

int32_t ZIndexOf(const TLumoraRenderItem& item) {
  return item.Element ? item.Element->GetCss().GetZIndex() : 0;
}

std::vector<int32_t> CollectZIndices(const TLumoraRenderItem& item) {
  std::vector<int32_t> layers;
  layers.reserve(item.GetPositionedBoxes().size());
  for (const TLumoraRenderItem* box : item.GetPositionedBoxes()) layers.push_back(ZIndexOf(*box));
  std::stable_sort(layers.begin(), layers.end());
  layers.erase(std::unique(layers.begin(), layers.end()), layers.end());
  return layers;
}

namespace {

thread_local TLumoraRepaint CurrentRepaint = TLumoraRepaint::Once;
thread_local TLumoraBandIndex* CurrentIndex = nullptr;

}  // namespace

void TLumoraBandIndex::TChildren::Merge(const TChildren& other) {
  // A list sealed with no ink kept only its count: give it back its entries.
  if (Entries.size() < ChildCount) Entries.resize(ChildCount);
  for (size_t i = 0; i < Entries.size() && i < other.Entries.size(); ++i)
    Entries[i].Rows.Add(other.Entries[i].Rows);
  // A list that differs in length cannot be matched child by child.
  if (other.ChildCount != ChildCount)
    for (TEntry& entry : Entries) entry.Rows = TLumoraInkRows::Everywhere();
}

void TLumoraBandIndex::TChildren::Seal() {
  double down = -std::numeric_limits<double>::infinity();
  bool inked = false;
  for (TEntry& entry : Entries) {
    if (entry.Rows.Top < entry.Rows.Bottom) {
      down = std::max(down, entry.Rows.Bottom);
      inked = true;
    }
    entry.ReachDown = down;
  }
  if (!inked) {
    std::vector<TEntry>().swap(Entries);
    return;
  }
  double up = std::numeric_limits<double>::infinity();
  for (size_t i = Entries.size(); i-- > 0;) {
    if (Entries[i].Rows.Top < Entries[i].Rows.Bottom) up = std::min(up, Entries[i].Rows.Top);
    Entries[i].ReachUp = up;
  }
}

TLumoraBandIndex::TChildren TLumoraBandIndex::TChildren::Noted(
    std::span<const TLumoraInkRows> rows) {
  TChildren children(0);
  children.ChildCount = rows.size();
  if (std::none_of(rows.begin(), rows.end(),
                   [](const TLumoraInkRows& r) { return r.Top < r.Bottom; }))
    return children;
  children.Entries.resize(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) children.Entries[i].Rows = rows[i];
  return children;
}

TLumoraBandIndex::TWalk::TWalk(TLumoraBandIndex& index, size_t count)
    : Index(index), Depth(index.OpenDepth++) {
  if (Index.Open.size() <= Depth) Index.Open.resize(Depth + 1);
  Index.Open[Depth].assign(count, TLumoraInkRows());
}

void TLumoraBandIndex::TWalk::Close(const TLumoraRenderItem& box, int32_t phase) {
  Index.Add(box, phase, TChildren::Noted(Index.Open[Depth]));
}

size_t TLumoraBandIndex::Probe(const TLumoraRenderItem& box) const {
  // Boxes are aligned, so their addresses' low bits say little: multiply
  // by a large odd number and take the high bits.
  const uint64_t key = uint64_t(reinterpret_cast<uintptr_t>(&box)) * 0x9E3779B97F4A7C15ull;
  const size_t mask = Slots.size() - 1;
  size_t at = size_t(key >> 32) & mask;
  while (Slots[at].Box && Slots[at].Box != &box) at = (at + 1) & mask;
  return at;
}

void TLumoraBandIndex::Grow() {
  std::vector<TSlot> old(std::max<size_t>(64, Slots.size() * 2));
  old.swap(Slots);
  for (TSlot& slot : old)
    if (slot.Box) Slots[Probe(*slot.Box)] = slot;
}

void TLumoraBandIndex::Clear() {
  if (Taken == 0) return;
  std::fill(Slots.begin(), Slots.end(), TSlot());
  Taken = 0;
  Lists.clear();
}

const TLumoraBandIndex::TChildren* TLumoraBandIndex::Find(const TLumoraRenderItem& box,
                                                          int32_t phase) const {
  if (Slots.empty() || phase < ppBlocks || phase > ppPositioned) return nullptr;
  const TSlot& slot = Slots[Probe(box)];
  const uint32_t list = slot.Lists[size_t(phase - ppBlocks)];
  if (!slot.Box || list == kNoList) return nullptr;
  return list & kBlank ? &Blanks[list & ~kBlank] : &Lists[list];
}

uint32_t TLumoraBandIndex::BlankOf(size_t count) {
  if (BlankByCount.size() <= count) BlankByCount.resize(count + 1);
  if (BlankByCount[count] == 0) {
    Blanks.push_back(TChildren::Noted(std::vector<TLumoraInkRows>(count)));
    BlankByCount[count] = uint32_t(Blanks.size());
  }
  return (BlankByCount[count] - 1) | kBlank;
}

void TLumoraBandIndex::Add(const TLumoraRenderItem& box, int32_t phase, TChildren children) {
  // Every phase DrawChildren walks has its place; another would be a
  // fault of the caller's, and its walks are then never passed over.
  if (phase < ppBlocks || phase > ppPositioned) return;
  children.Seal();
  const bool blank = children.Blank() && children.Count() < kMostBlankChildren;
  if (2 * (Taken + 1) > Slots.size()) Grow();
  TSlot& slot = Slots[Probe(box)];
  if (!slot.Box) {
    ++Taken;
    slot.Box = &box;
  }
  uint32_t& list = slot.Lists[size_t(phase - ppBlocks)];
  if (list == kNoList) {
    list = blank ? BlankOf(children.Count()) : uint32_t(Lists.size());
    if (!blank) Lists.push_back(std::move(children));
    return;
  }
  // A blank list seen again becomes a list of its own before it merges.
  if (list & kBlank) {
    Lists.push_back(Blanks[list & ~kBlank]);
    list = uint32_t(Lists.size() - 1);
  }
  Lists[list].Merge(children);
  Lists[list].Seal();
}

TLumoraRepaintScope::TLumoraRepaintScope(TLumoraBandIndex& index, TLumoraRepaint step)
    : Saved(CurrentRepaint), SavedIndex(CurrentIndex) {
  CurrentRepaint = step;
  CurrentIndex = &index;
  if (step == TLumoraRepaint::First) index.Clear();
}

TLumoraRepaintScope::~TLumoraRepaintScope() {
  CurrentRepaint = Saved;
  CurrentIndex = SavedIndex;
}

bool TLumoraRenderItem::IsShown() const {
  if (Skip || !Element) return false;
  const TLumoraCssProperties& css = Element->GetCss();
  return css.Display != TLumoraDisplay::None && css.Visibility == TLumoraVisibility::Visible;
}

TLumoraPoint TLumoraRenderItem::GetPendingRelativeShift() const {
  if (Positioned || !Element) return {};
  const TLumoraCssProperties& css = Element->GetCss();
  if (css.Position != TLumoraCssPosition::Relative) return {};
  // The offsets' numbers are taken as pixels as they stand.
  auto offset = [](const TLumoraCssLength& start, const TLumoraCssLength& end) {
    if (!start.IsPredefined()) return start.Value();
    if (!end.IsPredefined()) return -end.Value();
    return 0.0f;
  };
  return {offset(css.Left, css.Right), offset(css.Top, css.Bottom)};
}

namespace {

TLumoraContainer* ContainerOf(const TLumoraRenderItem& item) {
  const TLumoraDocument* document = item.Element ? item.Element->GetDocument() : nullptr;
  return document ? document->GetContainer() : nullptr;
}

// Moves a relative box that positioned layout has not shifted by its
// offsets while it is painted.
class TRelativeShift {
 public:
  explicit TRelativeShift(TLumoraRenderItem& item)
      : FItem(item), FShift(item.GetPendingRelativeShift()) {
    FItem.Pos.X += FShift.X;
    FItem.Pos.Y += FShift.Y;
  }
  ~TRelativeShift() {
    FItem.Pos.X -= FShift.X;
    FItem.Pos.Y -= FShift.Y;
  }
  TRelativeShift(const TRelativeShift&) = delete;
  TRelativeShift& operator=(const TRelativeShift&) = delete;

 private:
  TLumoraRenderItem& FItem;
  const TLumoraPoint FShift;
};

// Room left around a translucent subtree's boxes for what is painted
// outside them: outlines, outside list markers, overflowing text.
constexpr float kGroupBleed = 64;

// The opacity group of a translucent box around what is painted of it. The
// canvas makes a layer as large as the clip, so the group is clipped to the
// subtree's boxes first: a page-sized layer per translucent box would cost
// far more than the box.
class TOpacityGroup {
 public:
  // x, y: the parent's content origin.
  TOpacityGroup(TLumoraContainer* container, const TLumoraRenderItem& item, float x, float y)
      : FContainer(item.Element->GetCss().Opacity < 1 ? container : nullptr) {
    if (!FContainer) return;
    TLumoraPosition bounds = item.Pos;
    bounds.X += x;
    bounds.Y += y;
    item.UnionPaintBox(bounds, x, y);
    bounds.Inflate({kGroupBleed, kGroupBleed, kGroupBleed, kGroupBleed});
    FContainer->SetClip(bounds, TLumoraBorderRadii());
    FContainer->BeginOpacity(item.Element->GetCss().Opacity);
  }
  ~TOpacityGroup() {
    if (!FContainer) return;
    FContainer->EndOpacity();
    FContainer->DelClip();
  }
  TOpacityGroup(const TOpacityGroup&) = delete;
  TOpacityGroup& operator=(const TOpacityGroup&) = delete;

 private:
  TLumoraContainer* const FContainer;
};

// Paints one shown child in a phase; ox, oy: the parent's content origin.
void PaintChild(TLumoraRenderItem& child, TLumoraContainer* container, float ox, float oy,
                const TLumoraPosition* clip, int32_t phase, int32_t zIndex) {
  TRelativeShift shift(child);
  const int32_t own = PaintPhaseOf(child);
  if (phase == ppPositioned) {
    if (own == ppPositioned) {
      if (ZIndexOf(child) != zIndex) return;
      // Fixed boxes live in viewport coordinates.
      const bool fixed = IsFixedBox(child);
      const float x = fixed ? 0 : ox, y = fixed ? 0 : oy;
      TOpacityGroup group(container, child, x, y);
      child.Element->Draw(x, y, clip, &child);
      child.DrawStackingContext(x, y, clip, true);
      return;
    }
    // Translucent boxes are passed through without a group here: the
    // positioned boxes inside them are painted in their own layer.
    child.DrawChildren(ox, oy, clip, phase, zIndex);
    return;
  }
  if (own == ppPositioned) return;
  const bool paints = own == phase;
  const bool unit = own == ppFloats || PaintsAsUnit(child);
  if (!paints && (unit || child.Children.empty())) return;
  // Descents open the group too, so the text of a translucent block is as
  // translucent as its background.
  TOpacityGroup group(container, child, ox, oy);
  if (paints) child.Element->Draw(ox, oy, clip, &child);
  if (unit) {
    child.DrawStackingContext(ox, oy, clip, false);
    return;
  }
  child.DrawChildren(ox, oy, clip, phase, zIndex);
}

}  // namespace

void TLumoraRenderItem::DrawStackingContext(float x, float y, const TLumoraPosition* clip,
                                            bool withPositioned) {
  if (!IsShown()) return;
  if (!withPositioned || GetPositionedBoxes().empty()) {
    for (int32_t phase : {ppBlocks, ppFloats, ppInlines}) DrawChildren(x, y, clip, phase, 0);
    return;
  }
  const std::vector<int32_t> layers = CollectZIndices(*this);
  for (int32_t z : layers)
    if (z < 0) DrawChildren(x, y, clip, ppPositioned, z);
  for (int32_t phase : {ppBlocks, ppFloats, ppInlines}) DrawChildren(x, y, clip, phase, 0);
  DrawChildren(x, y, clip, ppPositioned, 0);
  for (int32_t z : layers)
    if (z > 0) DrawChildren(x, y, clip, ppPositioned, z);
}

void TLumoraRenderItem::DrawChildren(float x, float y, const TLumoraPosition* clip, int32_t phase,
                                     int32_t zIndex) {
  if (!Element) return;
  TLumoraContainer* container = ContainerOf(*this);
  const float ox = x + Pos.X - GetScrollX(), oy = y + Pos.Y - GetScrollY();
  const TLumoraCssProperties& css = Element->GetCss();
  const bool clipped = container && ClipsOverflow(*this) && css.Display != TLumoraDisplay::Inline;
  if (clipped) {
    // Overflow is cut at the padding edge: content reaching into the
    // padding stays visible there, as in a browser.
    TLumoraPosition box;
    box.Create(x + Pos.X - Padding().Left, y + Pos.Y - Padding().Top, Pos.Width + Padding().Width(),
               Pos.Height + Padding().Height());
    TLumoraBorderRadii radii;
    css.CssBorderRadii.Calc(radii, Pos.Width + Padding().Width() + Borders().Width(),
                            Pos.Height + Padding().Height() + Borders().Height());
    radii.Shrink(Borders());
    container->SetClip(box, radii);
  }
  const auto paint = [&](TLumoraRenderItem& child) {
    if (child.IsShown()) PaintChild(child, container, ox, oy, clip, phase, zIndex);
  };
  // The positioned phase walks the whole subtree for the boxes of one
  // z-index, once per layer; its walks of a box in every layer file under
  // one list, so a child is painted in a layer when its ink in any layer
  // meets the frame, and a subtree with no positioned box is passed over.
  const bool indexed = CurrentIndex && container && !Children.empty();
  if (indexed && CurrentRepaint == TLumoraRepaint::First) {
    TLumoraBandIndex::TWalk seen(*CurrentIndex, Children.size());
    for (size_t i = 0; i < Children.size(); ++i) {
      container->BeginCanvasInk();
      paint(*Children[i]);
      const std::optional<TLumoraInkRows> rows = container->EndCanvasInk();
      seen.Note(i, rows ? *rows : TLumoraInkRows::Everywhere());
    }
    seen.Close(*this, phase);
  } else if (const TLumoraBandIndex::TChildren* seen =
                 indexed && CurrentRepaint == TLumoraRepaint::Again
                     ? CurrentIndex->Find(*this, phase)
                     : nullptr;
             seen && seen->Count() == Children.size() && container->CanvasFrameRows()) {
    seen->ForEachMeeting(*container->CanvasFrameRows(), [&](size_t i) { paint(*Children[i]); });
  } else {
    for (const std::unique_ptr<TLumoraRenderItem>& child : Children) paint(*child);
  }
  if (clipped) container->DelClip();
}

}  // namespace lumora
