// Hit testing in the reverse of painting order, and the text-run queries of
// text selection.
#include <vector>

#include "render/dom/Element.h"
#include "render/layout/Painting.h"
#include "render/layout/TableLayout.h"

namespace lumora {

namespace {

bool IsTextRun(const TLumoraRenderItem& item) {
  return item.Element->GetCss().Display == TLumoraDisplay::InlineText;
}

// Both ends count as inside. With start 10 and extent 20, a point at 4 gives 6, one at 35 gives 5
// and one at 30 gives 0.
double AxisDistance(float point, float start, float extent) {
  if (point < start) return double(start) - point;
  if (point > start + extent) return double(point) - (double(start) + extent);
  return 0;
}

}  // namespace

bool HitFilterAccepts(const TLumoraHitFilter* filter, const TLumoraRenderItem& item) {
  return !filter || !*filter || (*filter)(&item);
}

bool ClipsAway(const TLumoraRenderItem& item, float x, float y) {
  if (!ClipsOverflow(item)) return false;
  // Painting cuts overflow at the padding edge, and so does hitting.
  TLumoraPosition paddingBox = item.Pos;
  // Pos is the content box, so growing a copy of it by the padding reaches the padding edge.
  paddingBox.Inflate(item.Padding());
  return !paddingBox.ContainsPoint(x, y);
}

void FindNearestTextRun(TLumoraRenderItem& item, float x, float y, TLumoraNearestText& best) {
  if (!item.IsShown()) return;
  if (IsTextRun(item)) {
    // Rows count far more than columns: the line at the point's height wins.
    const double score = AxisDistance(y, item.Pos.Y, item.Pos.Height) * 10000 +
                         AxisDistance(x, item.Pos.X, item.Pos.Width);
    if (!best.Element || score < best.Score) best = {item.Element, score};
    return;
  }
  // A table places its cells in its own content box, not in their rows.
  if (item.Kind == TLumoraRenderItemKind::Table) {
    static_cast<TLumoraRenderTable&>(item).FindNearestTextInGrid(x, y, best);
    return;
  }
  // Text in a box that cuts its overflow is no candidate while the point is outside that box,
  // however near it lies.
  if (ClipsAway(item, x, y)) return;
  // Children are placed from this box's content corner, before scrolling: with Pos.X 100 and a
  // scroll of 30, x 120 becomes 50.
  const float lx = x - item.Pos.X + item.GetScrollX(), ly = y - item.Pos.Y + item.GetScrollY();
  for (const std::unique_ptr<TLumoraRenderItem>& child : item.Children)
    FindNearestTextRun(*child, lx, ly, best);
}

// Treats the box as one painted unit and stops at the first hit, so the order of the searches
// decides which of two overlapping boxes wins. Its own box comes last, as everything inside paints
// over it.
TLumoraElement* TLumoraRenderItem::GetElementByPoint(float x, float y, float clientX, float clientY,
                                                     const TLumoraHitFilter* filter) {
  if (!IsShown()) return nullptr;
  const std::vector<int32_t> layers = CollectZIndices(*this);
  auto search = [&](int32_t phase, int32_t z) {
    return GetChildByPoint(x, y, clientX, clientY, phase, z, filter);
  };
  for (auto z = layers.rbegin(); z != layers.rend(); ++z)
    if (*z > 0)
      if (TLumoraElement* found = search(ppPositioned, *z)) return found;
  for (int32_t phase : {ppPositioned, ppInlines, ppFloats, ppBlocks})
    if (TLumoraElement* found = search(phase, 0)) return found;
  for (auto z = layers.rbegin(); z != layers.rend(); ++z)
    if (*z < 0)
      if (TLumoraElement* found = search(ppPositioned, *z)) return found;
  // A fixed box is placed in client coordinates, not in its parent's, so it is tested with the
  // client point.
  const bool inside = IsFixedBox(*this) ? IsPointInside(clientX, clientY) : IsPointInside(x, y);
  return inside && HitFilterAccepts(filter, *this) ? Element : nullptr;
}

// Searches the descendants for a single phase and never answers with this box itself; the caller
// tests that.
TLumoraElement* TLumoraRenderItem::GetChildByPoint(float x, float y, float clientX, float clientY,
                                                   int32_t phase, int32_t zIndex,
                                                   const TLumoraHitFilter* filter) {
  if (!Element || ClipsAway(*this, x, y)) return nullptr;
  const float lx = x - Pos.X + GetScrollX(), ly = y - Pos.Y + GetScrollY();
  for (auto it = Children.rbegin(); it != Children.rend(); ++it) {
    TLumoraRenderItem& child = **it;
    if (!child.IsShown() || IsTextRun(child)) continue;
    const int32_t own = PaintPhaseOf(child);
    TLumoraElement* found = nullptr;
    if (own == phase && phase == ppBlocks) {
      // A block's descendants paint over it, so they are asked before its own box.
      found = child.GetChildByPoint(lx, ly, clientX, clientY, phase, zIndex, filter);
      if (!found && child.IsPointInside(lx, ly) && HitFilterAccepts(filter, child))
        found = child.Element;
    } else if (own == phase && phase == ppPositioned) {
      // Each layer has its own pass; answering in another one would break the order of the layers.
      if (ZIndexOf(child) != zIndex) continue;
      found = IsFixedBox(child)
                  ? child.GetElementByPoint(clientX, clientY, clientX, clientY, filter)
                  : child.GetElementByPoint(lx, ly, clientX, clientY, filter);
    } else if (own == phase) {
      // A float or an inline box answers for itself with its descendants.
      found = child.GetElementByPoint(lx, ly, clientX, clientY, filter);
    } else if (own != ppPositioned &&
               (phase == ppPositioned || (own != ppFloats && !PaintsAsUnit(child)))) {
      // The child belongs to another phase but may hold boxes of this one. Positioned boxes are
      // sought inside floats too, while the other phases stop there, because a float searches its
      // own contents when its turn comes.
      found = child.GetChildByPoint(lx, ly, clientX, clientY, phase, zIndex, filter);
    }
    if (found) return found;
  }
  return nullptr;
}

bool TLumoraRenderItem::IsPointInside(float x, float y) const {
  if (!Element) return false;
  const TLumoraDisplay display = Element->GetCss().Display;
  if (display == TLumoraDisplay::Inline || display == TLumoraDisplay::TableRow) {
    // These boxes are tested rectangle by rectangle, so a point in a gap between two of them
    // misses.
    TLumoraPositionList boxes;
    GetInlineBoxes(boxes);
    for (const TLumoraPosition& box : boxes)
      if (box.ContainsPoint(x, y)) return true;
    return false;
  }
  TLumoraPosition box = Pos;
  box.Inflate(Padding());
  box.Inflate(Borders());
  // Pos does not include this shift yet, so the point moves back instead: with a shift of 20, a
  // point at 75 is tested as 55.
  const TLumoraPoint shift = GetPendingRelativeShift();
  return box.ContainsPoint(x - shift.X, y - shift.Y);
}

// Ignores phases and layers: among overlapping runs, the last in tree order wins.
TLumoraElement* TLumoraRenderItem::GetTextElementAtPoint(float x, float y) {
  if (!IsShown() || ClipsAway(*this, x, y)) return nullptr;
  const float lx = x - Pos.X + GetScrollX(), ly = y - Pos.Y + GetScrollY();
  for (auto it = Children.rbegin(); it != Children.rend(); ++it) {
    TLumoraRenderItem& child = **it;
    if (!child.IsShown()) continue;
    if (IsTextRun(child)) {
      if (child.IsPointInside(lx, ly)) return child.Element;
    } else if (TLumoraElement* found = child.GetTextElementAtPoint(lx, ly)) {
      return found;
    }
  }
  return nullptr;
}

TLumoraElement* TLumoraRenderItem::GetNearestTextElement(float x, float y) {
  TLumoraNearestText best;
  FindNearestTextRun(*this, x, y, best);
  return best.Element;
}

}  // namespace lumora
