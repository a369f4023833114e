/*
 * Keeps the floats of a formatting context and answers where lines, boxes and further floats can
 * go beside or below them. AddFloat stores floats in root coordinates by adding the current
 * offsets; queries add the offsets to the position asked and take them off the answer, so callers
 * stay in their own coordinates. Each side keeps its boxes in placing order, plus an index by top
 * that is built when first needed and lets queries skip floats that end too high or start too low.
 * The line edges of the last position asked are cached, so any change to a side's floats must also
 * invalidate that side's cache.
 */
#include "render/layout/FormattingContext.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "render/dom/Element.h"
#include "render/layout/RenderItem.h"

namespace lumora {

namespace {

// A starting value for maxima that any real edge beats, and that loses to the 0 or start value the
// queries compare it with.
constexpr float Lowest = -std::numeric_limits<float>::infinity();

// The left edge where no left float spans a line: none, so a box that a
// negative margin moves past the root's left keeps its whole width for its
// lines (only a float, not the root's own edge, narrows a line from the left).
constexpr float kNoLeftFloat = Lowest;

// The bottom is exclusive: a float from 10 to 30 spans 10 but not 30, so a line starting right at
// its bottom has the full room.
bool Spans(const TLumoraFloatedBox& box, float y) { return box.Pos.Y <= y && y < box.Pos.Bottom(); }

// A band without a positive height is treated as a single position. Otherwise touching is not
// meeting: a band from 0 to 10 misses a float that starts at 10.
bool Meets(const TLumoraFloatedBox& box, float y, float height) {
  if (!(height > 0)) return Spans(box, y);
  return box.Pos.Y < y + height && y < box.Pos.Bottom();
}

// How far down a float reaches: its bottom, or its top when a negative
// height puts the bottom above it (or leaves none).
float Reach(const TLumoraFloatedBox& box) {
  const float bottom = box.Pos.Bottom();
  return bottom >= box.Pos.Y ? bottom : box.Pos.Y;
}

// Whether a float stands beside the block's own lines: block (or orBlock,
// when not null) placed it.
bool IsPlacedBy(const TLumoraFloatedBox& box, const TLumoraRenderItem* block,
                const TLumoraRenderItem* orBlock) {
  // The first test keeps a float without a Placer from matching a null orBlock.
  return box.Placer && (box.Placer == block || box.Placer == orBlock);
}

bool Clears(TLumoraElementClear clear, TLumoraElementClear side) {
  return clear == side || clear == TLumoraElementClear::Both;
}

}  // namespace

// --- TLumoraFloatSide ---

void TLumoraFloatSide::Add(const TLumoraFloatedBox& box) {
  // While the index is invalid the box is only appended, since the next query rebuilds everything
  // from Boxes. A valid index is extended in place instead.
  Boxes.push_back(box);
  if (!IndexValid) return;
  Extend(box);
  // A NaN top has no place in a sorted order, so such a float stays in Boxes but out of the index.
  if (!std::isnan(box.Pos.Y)) InsertIntoIndex(static_cast<uint32_t>(Boxes.size() - 1));
}

bool TLumoraFloatSide::EraseFrom(int32_t contextIndex) {
  const auto erased = std::erase_if(
      Boxes, [&](const TLumoraFloatedBox& f) { return f.ContextIndex >= contextIndex; });
  // The index holds positions in Boxes, and erasing moves the later boxes to other positions.
  if (erased > 0) IndexValid = false;
  return erased > 0;
}

bool TLumoraFloatSide::Shift(float dy, const TLumoraRenderItem& item) {
  bool moved = false;
  for (TLumoraFloatedBox& f : Boxes)
    if (f.Item && f.Item->Element && f.Item->Element->IsAncestor(item.Element)) {
      f.Pos.Y += dy;
      moved = true;
    }
  // New tops can change the order, the reaches and the lowest values. The returned flag tells the
  // context to drop its cached edge as well.
  if (moved) IndexValid = false;
  return moved;
}

// Floats mostly come in order of their tops and go at the end; one placed
// higher (a negative margin above it) goes after the floats with its top.
void TLumoraFloatSide::InsertIntoIndex(uint32_t at) const {
  const float top = Boxes[at].Pos.Y;
  // An upper bound puts a float after those with an equal top, the same order the stable sort in
  // EnsureIndex gives.
  const auto after = std::upper_bound(ByTop.begin(), ByTop.end(), top,
                                      [&](float t, uint32_t i) { return t < Boxes[i].Pos.Y; });
  const size_t k = static_cast<size_t>(after - ByTop.begin());
  ByTop.insert(after, at);
  const float reach = Reach(Boxes[at]);
  // PrefixReach[k] is the furthest reach among the first k + 1 floats of ByTop: reaches of 50, 30
  // and 80 are kept as 50, 50 and 80. It never decreases, which the binary searches below rely on.
  PrefixReach.insert(PrefixReach.begin() + static_cast<std::ptrdiff_t>(k),
                     k == 0 ? reach : std::max(PrefixReach[k - 1], reach));
  // The prefixes below it reach at least as far; they only ever grow.
  for (size_t j = k + 1; j < PrefixReach.size() && PrefixReach[j] < reach; ++j)
    PrefixReach[j] = reach;
}

// Rebuilds the order, the prefixes and the lowest values from Boxes. It is const because queries
// call it, so what it fills in is derived data only.
void TLumoraFloatSide::EnsureIndex() const {
  if (IndexValid) return;
  std::vector<uint32_t> order;
  order.reserve(Boxes.size());
  for (uint32_t at = 0; at < Boxes.size(); ++at)
    if (!std::isnan(Boxes[at].Pos.Y)) order.push_back(at);
  std::stable_sort(order.begin(), order.end(),
                   [&](uint32_t a, uint32_t b) { return Boxes[a].Pos.Y < Boxes[b].Pos.Y; });
  ByTop.clear();
  PrefixReach.clear();
  for (uint32_t at : order) {
    ByTop.push_back(at);
    const float reach = Reach(Boxes[at]);
    PrefixReach.push_back(PrefixReach.empty() ? reach : std::max(PrefixReach.back(), reach));
  }
  // Extend can only raise these values, so after an erase or a shift they must restart from the
  // bottom.
  LowestBottom = LowestTop = LowestLeftClearingTop = LowestRightClearingTop = Lowest;
  for (const TLumoraFloatedBox& box : Boxes) Extend(box);
  IndexValid = true;
}

// Visits positions in Boxes rather than the boxes, in order of tops, so that a caller such as
// WidthAt can recover the placing order.
template <typename Visit>
void TLumoraFloatSide::ForEachSpanningAt(float y, Visit&& visit) const {
  EnsureIndex();
  // Floats before `first` end at or above y; from `end` on they start below it.
  const size_t first =
      static_cast<size_t>(std::partition_point(PrefixReach.begin(), PrefixReach.end(),
                                               [y](float reach) { return reach <= y; }) -
                          PrefixReach.begin());
  const size_t end =
      static_cast<size_t>(std::partition_point(ByTop.begin(), ByTop.end(),
                                               [&](uint32_t at) { return Boxes[at].Pos.Y <= y; }) -
                          ByTop.begin());
  // The range is only a first cut, because a long float carries its reach over later short ones.
  // With floats 0 to 100, 10 to 15 and 20 to 40 and y at 30, all three are in range, and this test
  // drops the second.
  for (size_t k = first; k < end; ++k)
    if (Spans(Boxes[ByTop[k]], y)) visit(ByTop[k]);
}

template <typename Visit>
void TLumoraFloatSide::ForEachSpanning(float y, Visit&& visit) const {
  ForEachSpanningAt(y, [&](uint32_t at) { visit(Boxes[at]); });
}

template <typename Visit>
void TLumoraFloatSide::ForEachMeeting(float y, float height, Visit&& visit) const {
  if (!(height > 0)) return ForEachSpanning(y, visit);
  EnsureIndex();
  // Floats before `first` end at or above y; from `end` on they start at or
  // below the band's bottom.
  const float bottom = y + height;
  // The lower end is found as for a single position. The upper end differs: a float starting above
  // the band's bottom counts even if it starts below y.
  const size_t first =
      static_cast<size_t>(std::partition_point(PrefixReach.begin(), PrefixReach.end(),
                                               [y](float reach) { return reach <= y; }) -
                          PrefixReach.begin());
  const size_t end = static_cast<size_t>(
      std::partition_point(ByTop.begin(), ByTop.end(),
                           [&](uint32_t at) { return Boxes[at].Pos.Y < bottom; }) -
      ByTop.begin());
  for (size_t k = first; k < end; ++k)
    if (Meets(Boxes[ByTop[k]], y, height)) visit(Boxes[ByTop[k]]);
}

void TLumoraFloatSide::CollectEdgesFrom(float y, std::vector<float>& edges) const {
  EnsureIndex();
  // Strictly less here, unlike the searches above: a float that ends exactly at y still has its
  // bottom to offer as an edge.
  const auto first = std::partition_point(PrefixReach.begin(), PrefixReach.end(),
                                          [y](float reach) { return reach < y; });
  for (size_t k = static_cast<size_t>(first - PrefixReach.begin()); k < ByTop.size(); ++k) {
    const TLumoraFloatedBox& f = Boxes[ByTop[k]];
    // A float that began above y gives only its bottom. The edges come unsorted and may repeat;
    // FloatEdgesFrom puts that right.
    if (f.Pos.Y >= y) edges.push_back(f.Pos.Y);
    if (f.Pos.Bottom() >= y) edges.push_back(f.Pos.Bottom());
  }
}

// Left floats are ordered by their right edge and right floats by their left edge, both ascending.
// Equal edges do not outrank each other, so those floats keep their placing order.
bool TLumoraFloatSide::GoesBefore(const TLumoraFloatedBox& box,
                                  const TLumoraFloatedBox& earlier) const {
  return IsLeft ? earlier.Pos.Right() < box.Pos.Right() : earlier.Pos.X > box.Pos.X;
}

float TLumoraFloatSide::WidthAt(float y, int32_t contextIndex) const {
  std::vector<uint32_t> placed;
  ForEachSpanningAt(y, [&](uint32_t at) {
    // Floats of other context indexes are left out even where they span the same position.
    if (Boxes[at].ContextIndex == contextIndex) placed.push_back(at);
  });
  // Summed in side order, built as the floats came: each goes before the
  // first earlier float it outranks, so the sum rounds as it always did.
  std::sort(placed.begin(), placed.end());
  std::vector<const TLumoraFloatedBox*> ordered;
  for (uint32_t at : placed) {
    const TLumoraFloatedBox& box = Boxes[at];
    auto before = std::find_if(ordered.begin(), ordered.end(),
                               [&](const TLumoraFloatedBox* f) { return GoesBefore(box, *f); });
    ordered.insert(before, &box);
  }
  float sum = 0;
  for (const TLumoraFloatedBox* box : ordered) sum += box->MinWidth;
  return sum;
}

// With no floats the lowest bottom is minus infinity, so start comes back unchanged. That lets the
// context chain both sides by passing one side's answer as the other's start.
float TLumoraFloatSide::MaxBottom(float start) const {
  EnsureIndex();
  return std::max(start, LowestBottom);
}

float TLumoraFloatSide::MaxTop(float start) const {
  EnsureIndex();
  return std::max(start, LowestTop);
}

// Answers with a top, not a bottom: the lowest top among the floats that themselves clear the
// given side. A float that clears both counts for either side.
float TLumoraFloatSide::MaxClearingTop(TLumoraElementClear side, float start) const {
  EnsureIndex();
  return std::max(
      start, side == TLumoraElementClear::Left ? LowestLeftClearingTop : LowestRightClearingTop);
}

void TLumoraFloatSide::Extend(const TLumoraFloatedBox& box) const {
  LowestBottom = std::max(LowestBottom, box.Pos.Bottom());
  if (!std::isnan(box.Pos.Y)) LowestTop = std::max(LowestTop, box.Pos.Y);
  if (Clears(box.Clear, TLumoraElementClear::Left))
    LowestLeftClearingTop = std::max(LowestLeftClearingTop, box.Pos.Y);
  if (Clears(box.Clear, TLumoraElementClear::Right))
    LowestRightClearingTop = std::max(LowestRightClearingTop, box.Pos.Y);
}

// --- TLumoraFormattingContext ---

void TLumoraFormattingContext::AddFloat(TLumoraFloatedBox floatBox) {
  // With OffsetY at 100 a box at 20 is stored at 120. The box is a copy, so the caller's own keeps
  // its local position. A box that floats to neither side is not stored.
  floatBox.Pos.X += OffsetX;
  floatBox.Pos.Y += OffsetY;
  if (floatBox.FloatSide == TLumoraElementFloat::Left) {
    LeftFloats.Add(floatBox);
    LeftEdgeCache.Invalidate();
  } else if (floatBox.FloatSide == TLumoraElementFloat::Right) {
    RightFloats.Add(floatBox);
    RightEdgeCache.Invalidate();
  }
}

// Drops the floats whose context index is the given one or higher, and a side's cached edge only
// if that side lost a float.
void TLumoraFormattingContext::ClearFloats(int32_t contextIndex) {
  if (LeftFloats.EraseFrom(contextIndex)) LeftEdgeCache.Invalidate();
  if (RightFloats.EraseFrom(contextIndex)) RightEdgeCache.Invalidate();
}

float TLumoraFormattingContext::GetFloatsBottom(int32_t mode) const {
  // Starting from OffsetY keeps the answer from going below 0 in local coordinates, whatever
  // stands higher up.
  float result = OffsetY;
  switch (mode) {
    case 0:
      result = RightFloats.MaxBottom(LeftFloats.MaxBottom(result));
      break;
    case 1:
    case 2: {
      // Modes 1 and 2 answer with the lowest top of the floats that clear left or right, not with
      // a bottom.
      const auto side = mode == 1 ? TLumoraElementClear::Left : TLumoraElementClear::Right;
      result = RightFloats.MaxClearingTop(side, LeftFloats.MaxClearingTop(side, result));
      break;
    }
    default:
      break;
  }
  return result - OffsetY;
}

float TLumoraFormattingContext::GetLeftFloatsBottom() const {
  // The start is the root's 0, not OffsetY, so the answer can be negative: with no floats and
  // OffsetY at 100 it is -100. GetClearedTop copes, as it only ever moves a position down.
  return LeftFloats.MaxBottom(0) - OffsetY;
}

float TLumoraFormattingContext::GetRightFloatsBottom() const {
  return RightFloats.MaxBottom(0) - OffsetY;
}

float TLumoraFormattingContext::GetLineLeft(float y) {
  // The cache is keyed and filled in root coordinates, so it stays usable when the offsets change;
  // OffsetX comes off only on reading.
  const float rootY = y + OffsetY;
  if (!LeftEdgeCache.IsValid || LeftEdgeCache.Key != rootY) {
    float value = kNoLeftFloat;
    LeftFloats.ForEachSpanning(
        rootY, [&](const TLumoraFloatedBox& f) { value = std::max(value, f.Pos.Right()); });
    LeftEdgeCache.SetValue(rootY, value);
  }
  // Turns minus infinity, or an edge left of the block, into 0. A float ending at 150 with OffsetX
  // at 30 gives 120.
  return std::max(0.0f, LeftEdgeCache.Value - OffsetX);
}

float TLumoraFormattingContext::GetLineRight(float y, float defaultRight) {
  const float rootY = y + OffsetY;
  const float rootDefault = defaultRight + OffsetX;
  if (!RightEdgeCache.IsValid || RightEdgeCache.Key != rootY) {
    float value = rootDefault;
    bool isDefault = true;
    RightFloats.ForEachSpanning(rootY, [&](const TLumoraFloatedBox& f) {
      // Only a float that starts left of the default edge narrows the line; one at or beyond it
      // leaves the default standing.
      if (f.Pos.X < value) {
        value = f.Pos.X;
        isDefault = false;
      }
    });
    RightEdgeCache.SetValue(rootY, value);
    RightEdgeCache.IsDefault = isDefault;
    return std::max(0.0f, value - OffsetX);
  }
  if (RightEdgeCache.IsDefault) return defaultRight;
  return std::max(0.0f, std::min(RightEdgeCache.Value, rootDefault) - OffsetX);
}

TLumoraLineEdges TLumoraFormattingContext::GetLineLeftRight(float y, float defaultRight) {
  return {GetLineLeft(y), GetLineRight(y, defaultRight)};
}

TLumoraLineEdges TLumoraFormattingContext::GetBandEdges(float y, float height,
                                                        float defaultRight) const {
  // Nothing is cached here, because the edge caches are keyed by position alone and know no
  // height.
  const float rootY = y + OffsetY;
  float left = kNoLeftFloat;
  float right = defaultRight + OffsetX;
  // The float reaching furthest in anywhere in the band decides: left floats ending at 50 and 80
  // at different heights of it give 80 for the whole band.
  LeftFloats.ForEachMeeting(
      rootY, height, [&](const TLumoraFloatedBox& f) { left = std::max(left, f.Pos.Right()); });
  RightFloats.ForEachMeeting(rootY, height,
                             [&](const TLumoraFloatedBox& f) { right = std::min(right, f.Pos.X); });
  return {std::max(0.0f, left - OffsetX), std::max(0.0f, right - OffsetX)};
}

bool TLumoraFormattingContext::NarrowsBand(const TLumoraLineEdges& edges, float y, float height,
                                           float defaultRight) const {
  // The edges come back through the root's coordinates: a float reaching
  // in by less than the rounding of that trip is none.
  constexpr float kRounding = 1.0f / 64;
  // With room to speak of, the edges alone tell: a left edge of 0.01 is below 1/64 and counts as
  // no float.
  if (defaultRight > 0) return edges.Left > kRounding || edges.Right < defaultRight - kRounding;
  // Without positive room the edges cannot tell, since they were clamped at 0 and a float left of
  // that is lost in them. The floats themselves are asked instead.
  const float rootY = y + OffsetY;
  bool narrows = false;
  LeftFloats.ForEachMeeting(rootY, height, [&](const TLumoraFloatedBox& f) {
    narrows = narrows || f.Pos.Right() > OffsetX;
  });
  RightFloats.ForEachMeeting(rootY, height, [&](const TLumoraFloatedBox& f) {
    narrows = narrows || f.Pos.X < defaultRight + OffsetX;
  });
  return narrows;
}

std::vector<float> TLumoraFormattingContext::FloatEdgesFrom(float y) const {
  const float rootY = y + OffsetY;
  std::vector<float> edges;
  LeftFloats.CollectEdgesFrom(rootY, edges);
  RightFloats.CollectEdgesFrom(rootY, edges);
  // Sorting brings equal edges together, as std::unique needs, and lets FindNextLineTop try them
  // from the top down.
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  for (float& edge : edges) edge -= OffsetY;
  return edges;
}

float TLumoraFormattingContext::FindNextLineTop(float y, float width, float defaultRight,
                                                float height) {
  // The floats beside a line change only at a float's top or bottom, so only those positions are
  // tried. For a left float from 0 to 50 that is 100 wide, room of 200 and a box of 150 asked at
  // 10, the answer is 50.
  const std::vector<float> candidates = FloatEdgesFrom(y);
  // No float reaches y or lies below it, so moving down would gain nothing even for a box that is
  // too wide.
  if (candidates.empty()) return y;
  // Below the lowest edge no float is left, so a box fits there if anywhere;
  // where no float narrows the room a box wider than it overflows there too.
  auto fits = [&](float top) {
    const TLumoraLineEdges edges =
        height > 0 ? GetBandEdges(top, height, defaultRight) : GetLineLeftRight(top, defaultRight);
    return edges.Right - edges.Left >= width || !NarrowsBand(edges, top, height, defaultRight);
  };
  // The starting position is tried only when a height is given; without one the search goes
  // straight to the float edges.
  if (height > 0 && fits(y)) return y;
  for (float candidate : candidates)
    if (fits(candidate)) return candidate;
  // Nothing fitted, so the box goes to the lowest edge, where it has as much room as it will get.
  return candidates.back();
}

float TLumoraFormattingContext::GetClearedTop(TLumoraElementClear clear, TLumoraElementFloat side,
                                              float y) const {
  float bottom = 0;
  switch (clear) {
    case TLumoraElementClear::Left:
      bottom = GetLeftFloatsBottom();
      break;
    case TLumoraElementClear::Right:
      bottom = GetRightFloatsBottom();
      break;
    case TLumoraElementClear::Both:
      bottom = GetFloatsBottom(0);
      break;
    case TLumoraElementClear::None:
      // A box that neither clears nor floats stays where it is.
      if (side == TLumoraElementFloat::None) return y;
      // A float without a clear of its own still starts no higher than the floats that clear its
      // side, which modes 1 and 2 find.
      bottom = GetFloatsBottom(side == TLumoraElementFloat::Left ? 1 : 2);
      break;
  }
  // A float never starts above a float placed before it.
  if (side != TLumoraElementFloat::None)
    bottom = std::max(bottom, RightFloats.MaxTop(LeftFloats.MaxTop(OffsetY)) - OffsetY);
  // The position only ever moves down: with a bottom of 40, a y of 10 becomes 40 and a y of 60
  // stays.
  return bottom != 0 && y < bottom ? bottom : y;
}

void TLumoraFormattingContext::ShiftFloats(float dy, const TLumoraRenderItem* item) {
  // Floats are matched through elements, so an item without one can move none.
  if (!item || !item->Element) return;
  if (LeftFloats.Shift(dy, *item)) LeftEdgeCache.Invalidate();
  if (RightFloats.Shift(dy, *item)) RightEdgeCache.Invalidate();
}

float TLumoraFormattingContext::GetLeftFloatsWidth(float y, int32_t contextIndex) const {
  // A sum of widths rather than an edge, so OffsetX plays no part in it.
  return LeftFloats.WidthAt(y + OffsetY, contextIndex);
}

float TLumoraFormattingContext::GetRightFloatsEdge(float y, float right,
                                                   int32_t contextIndex) const {
  // The widths come off the given right edge: 400 with floats of 60 and 40 gives 300, and never
  // less than 0.
  return std::max(0.0f, right - RightFloats.WidthAt(y + OffsetY, contextIndex));
}

float TLumoraFormattingContext::GetOuterLineLeft(float y, const TLumoraRenderItem* block,
                                                 const TLumoraRenderItem* orBlock) const {
  // Worked out anew for each call, since the answer depends on the blocks left out and the cached
  // edge includes their floats.
  float value = kNoLeftFloat;
  LeftFloats.ForEachSpanning(y + OffsetY, [&](const TLumoraFloatedBox& f) {
    if (!IsPlacedBy(f, block, orBlock)) value = std::max(value, f.Pos.Right());
  });
  return std::max(0.0f, value - OffsetX);
}

float TLumoraFormattingContext::GetOuterLineRight(float y, float defaultRight,
                                                  const TLumoraRenderItem* block,
                                                  const TLumoraRenderItem* orBlock) const {
  // Starting from the default means a float beyond it changes nothing: a default of 400 with
  // OffsetX at 0 gives 350 for an outer float at 350 and stays 400 for one at 450.
  float value = defaultRight + OffsetX;
  RightFloats.ForEachSpanning(y + OffsetY, [&](const TLumoraFloatedBox& f) {
    if (!IsPlacedBy(f, block, orBlock)) value = std::min(value, f.Pos.X);
  });
  return std::max(0.0f, value - OffsetX);
}

}  // namespace lumora
