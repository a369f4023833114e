#include "render/layout/GridLayout.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "render/dom/Element.h"
#include "render/layout/FlexContainer.h"

namespace lumora {

namespace {

float GapValue(const TLumoraCssLength& gap) {
  const float value = gap.Value();
  return value > 0 ? value : 0;
}

bool IsFr(const TLumoraCssLength& length) {
  return !length.IsPredefined() && length.Units() == cssUnitsFr;
}

bool IsPercent(const TLumoraCssLength& length) {
  return !length.IsPredefined() && length.Units() == cssUnitsPercentage;
}

// A length in pixels, a percentage taken of the base.
float TrackPixels(const TLumoraCssLength& length, float base) {
  return IsPercent(length) ? length.Value() * base / 100 : length.Value();
}

// Self alignment with auto taken from the container and normal as stretch.
TLumoraSelfAlign Resolve(TLumoraSelfAlign self, TLumoraSelfAlign container) {
  const TLumoraSelfAlign align = self == TLumoraSelfAlign::Auto ? container : self;
  return align == TLumoraSelfAlign::Normal ? TLumoraSelfAlign::Stretch : align;
}

TLumoraSelfAlign JustifyOf(const TLumoraRenderItem& child, const TLumoraFlexStyle& container) {
  return Resolve(child.Element->GetCss().Flex().JustifySelf, container.JustifyItems);
}

TLumoraSelfAlign AlignOf(const TLumoraRenderItem& child, const TLumoraFlexStyle& container) {
  return Resolve(child.Element->GetCss().Flex().AlignSelf, container.AlignItems);
}

// The margin-box start of a box of the given outer size in an area.
float AlignedStart(TLumoraSelfAlign align, float start, float area, float outer) {
  switch (align) {
    case TLumoraSelfAlign::Center:
      return start + (area - outer) * 0.5f;
    case TLumoraSelfAlign::End:
    case TLumoraSelfAlign::SelfEnd:
    case TLumoraSelfAlign::FlexEnd:
      return start + area - outer;
    default:
      return start;
  }
}

void PlaceOffsets(TLumoraGridTrackList& tracks, float gap) {
  float offset = 0;
  for (size_t i = 0; i < tracks.size(); ++i) {
    tracks[i].Offset = offset;
    offset += tracks[i].UsedSize;
    if (i + 1 < tracks.size()) offset += gap;
  }
}

float GapTotal(const TLumoraGridTrackList& tracks, float gap) {
  return tracks.size() >= 2 ? static_cast<float>(tracks.size() - 1) * gap : 0;
}

float TracksEnd(const TLumoraGridTrackList& tracks) {
  return tracks.empty() ? 0 : tracks.back().Offset + tracks.back().UsedSize;
}

// The one track an area spans alone, or null.
TLumoraGridTrack* SingleTrack(TLumoraGridTrackList& tracks, int32_t start, int32_t end) {
  if (end - start != 1 || start < 0 || start >= static_cast<int32_t>(tracks.size())) return nullptr;
  return &tracks[static_cast<size_t>(start)];
}

// How an item's width is set in its area: stretched to the area, shrunk to
// its content within it, or its own.
uint32_t WidthModeIn(const TLumoraRenderItem& child, const TLumoraFlexStyle& container) {
  if (!child.Element->GetCss().Width.IsPredefined()) return 0;
  return JustifyOf(child, container) == TLumoraSelfAlign::Stretch ? smExactWidth : smMeasuring;
}

// Whether the grid is laid out for good: neither only measured nor read
// for its sizes alone.
bool LaidOutForGood(const TLumoraContainingBlock& cb) {
  return !(cb.SizeMode & (smSizesOnly | smMeasuring));
}

// The mode of an item's final layout: a shrunk item's measure is that
// layout, unless the grid itself is only measured.
uint32_t FinalWidthModeIn(const TLumoraRenderItem& child, const TLumoraFlexStyle& container,
                          const TLumoraContainingBlock& cb) {
  const uint32_t mode = WidthModeIn(child, container);
  return LaidOutForGood(cb) && (mode & smMeasuring) ? mode | smFinalMeasure : mode;
}

// A shrunk item of a grid laid out for good takes the width its measures
// give it within the whole area (its margins, borders and padding taken out
// once) and is laid out at that width, still as a measure: what stands at
// its right edge (a right float, a centred line) stands at its own and not
// at the area's. A shrunk grid of percentage columns is measured so too, as
// its final layout sizes those columns: at the area's width they would take
// their share of a width the grid does not have. A stretched item is handed
// its area's width, exact. Fills exact and returns true where that applies.
bool ShrunkItemBlock(TLumoraRenderItem& child, const TLumoraContainingBlock& block, float area,
                     TLumoraFormattingContext* fc, TLumoraContainingBlock& exact) {
  const bool shrunk = (block.SizeMode & smFinalMeasure) ||
                      ((block.SizeMode & smMeasuring) && HasPercentColumns(child));
  if (!shrunk || (block.SizeMode & smExactWidth) || !fc || !child.ShrinksToFit()) return false;
  const float content = child.ShrunkOuterWidth(block, area, *fc) - child.OutlineWidth();
  const bool borderBox = child.Element->GetCss().BoxSizing == TLumoraBoxSizing::BorderBox;
  const float inside = child.Padding().Width() + child.Borders().Width();
  block.WithWidth(exact, content + (borderBox ? inside : 0),
                  smExactWidth | (block.SizeMode & smExactHeight));
  return true;
}

void LayoutItemForGood(TLumoraRenderItem& child, const TLumoraContainingBlock& block, float area,
                       TLumoraFormattingContext* fc) {
  TLumoraContainingBlock exact;
  child.Layout(0, 0, ShrunkItemBlock(child, block, area, fc, exact) ? exact : block, fc, false);
}

// The containing block of an item in an area of the given width: a
// stretched item is imposed the room its margins, borders and padding leave;
// an item of its own width resolves it against the area, and a shrunk one is
// handed the whole area, from which its layout takes its outlines itself.
void ItemBlock(const TLumoraContainingBlock& cb, const TLumoraRenderItem& child, float area,
               uint32_t mode, TLumoraContainingBlock& out) {
  cb.WithWidth(out, mode & smExactWidth ? area - HorizontalOutlinesOf(child) : area, mode);
}

// Keyword 1 and 2 of a track size.
constexpr int32_t KeywordMinContent = 1;
constexpr int32_t KeywordMaxContent = 2;

bool IsAutoKeyword(const TLumoraCssLength& length) {
  return length.IsPredefined() && length.PredefIndex() == KeywordAuto;
}

// The least and the largest size a track is given.
const TLumoraCssLength& LowEnd(const TLumoraGridTrack& track) {
  return track.IsMinMax ? track.MinSize : track.Size;
}

const TLumoraCssLength& HighEnd(const TLumoraGridTrack& track) {
  return track.IsMinMax ? track.MaxSize : track.Size;
}

// A track end sized by content, or a percentage of a width not known yet.
bool IsOpenEnd(const TLumoraCssLength& end) { return end.IsPredefined() || IsPercent(end); }

// The content size a track keyword stands for: auto as a minimum is the
// min-content size, as a maximum the max-content size.
float ContentSize(const TLumoraGridTrack& track, const TLumoraCssLength& keyword, bool asMinimum) {
  switch (keyword.PredefIndex()) {
    case KeywordMinContent:
      return track.MinContent;
    case KeywordMaxContent:
      return track.MaxContent;
    default:
      return asMinimum ? track.MinContent : track.MaxContent;
  }
}

// What one end of a track stands for while the grid's width is measured: a
// size of the room counts as auto, the minimum end as the min-content size,
// the maximum as the max-content.
float MeasuredEndSize(const TLumoraGridTrack& track, const TLumoraCssLength& end, bool asMinimum) {
  if (end.IsPredefined()) return ContentSize(track, end, asMinimum);
  if (IsFr(end) || IsPercent(end)) return asMinimum ? track.MinContent : track.MaxContent;
  return end.Value();
}

// A column whose size depends on its items' widths.
bool IsContentSizedColumn(const TLumoraGridTrack& track) {
  return track.IsMinMax ? track.MinSize.IsPredefined() || track.MaxSize.IsPredefined()
                        : track.Size.IsPredefined();
}

// A column that takes its items' widths while the grid's own width is
// measured: every one but a column of lengths alone.
bool IsContentSizedInMeasure(const TLumoraGridTrack& track) {
  auto fixed = [](const TLumoraCssLength& size) {
    return !size.IsPredefined() && !IsFr(size) && !IsPercent(size);
  };
  return track.IsMinMax ? !(fixed(track.MinSize) && fixed(track.MaxSize)) : !fixed(track.Size);
}

// A plain fr column never gets narrower than the floor its items give it
// (kept as its MinContent): their min-content widths, or the minimums or
// widths they are given.
bool IsPlainFrColumn(const TLumoraGridTrack& track) { return !track.IsMinMax && IsFr(track.Size); }

// A column whose maximum is a fraction of the free space.
bool IsFlexibleColumn(const TLumoraGridTrack& track) {
  return IsFr(track.IsMinMax ? track.MaxSize : track.Size);
}

// Plain fr columns share the free space by their factors, but one whose
// items need more than its share keeps their floor and leaves
// the share of the others, as often as that happens. Returns the free
// space each fr unit gets.
float FrShare(const TLumoraGridTrackList& tracks, float free, float frSum,
              std::vector<bool>& floored) {
  floored.assign(tracks.size(), false);
  float left = free;
  for (bool changed = true; changed && frSum > 0;) {
    changed = false;
    for (size_t i = 0; i < tracks.size(); ++i) {
      const TLumoraGridTrack& track = tracks[i];
      if (floored[i] || !IsPlainFrColumn(track)) continue;
      if (track.MinContent <= track.Size.Value() * std::max(0.0f, left) / frSum) continue;
      floored[i] = changed = true;
      left -= track.MinContent;
      frSum -= track.Size.Value();
    }
  }
  return frSum > 0 ? std::max(0.0f, left) / frSum : 0;
}

// The outer width of the item were its width the length, a percentage of
// its area counting as 0: while the columns are sized the area is unknown.
float OuterWidthAtNoRoom(const TLumoraRenderItem& item, const TLumoraCssLength& length) {
  const float size = std::max(0.0f, length.ResolvePercent(0));
  const float inside = item.Padding().Width() + item.Borders().Width();
  const bool borderBox =
      item.Element && item.Element->GetCss().BoxSizing == TLumoraBoxSizing::BorderBox;
  return HorizontalOutlinesOf(item) + (borderBox ? std::max(size, inside) : size);
}

// The least width an item lets the flexible columns it spans shrink to. An
// item of a width of its own holds it (or its content's narrowest where that
// is wider). Otherwise a minimum it is given holds; failing that, alone in
// its column, its content's narrowest, never more than a maximum it is
// given, and over several columns nothing: its content may overflow them.
// A width or a maximum in a percentage of the unknown area stands as none.
float FlexibleColumnFloor(TLumoraRenderItem& item, bool alone, TLumoraItemMeasures& measures,
                          const TLumoraContainingBlock& cb, TLumoraFormattingContext* fc) {
  if (!item.Element) return measures.MinContentWidth(item, cb, fc);
  const TLumoraCssProperties& css = item.Element->GetCss();
  auto given = [](const TLumoraCssLength& length) {
    return !length.IsPredefined() && !length.HasPercent();
  };
  if (given(css.Width)) return measures.MinContentWidth(item, cb, fc);
  // While a box around is measured a minimum in a percentage stands as auto,
  // as the item's own layout takes it.
  const bool percentAsAuto = (cb.SizeMode & smMeasuring) && css.MinWidth.HasPercent();
  if (!css.MinWidth.IsPredefined() && !percentAsAuto) return OuterWidthAtNoRoom(item, css.MinWidth);
  const bool automatic = percentAsAuto || css.MinWidth.PredefIndex() == KeywordAuto;
  if (automatic && !alone) return OuterWidthAtNoRoom(item, TLumoraCssLength());
  float floor = measures.MinContentWidth(item, cb, fc);
  if (automatic && given(css.MaxWidth))
    floor = std::min(floor, OuterWidthAtNoRoom(item, css.MaxWidth));
  return floor;
}

// A column whose least size is left open: auto (a plain fr column's least
// size is auto too), or a percentage of a width not known yet.
bool HasAutomaticMinimum(const TLumoraGridTrack& track) {
  const TLumoraCssLength& least = LowEnd(track);
  return IsAutoKeyword(least) || IsPercent(least) || IsFr(least);
}

// The least width an item gives the content-sized columns it spans. Where
// each of them leaves its least size open and the item has no width of its
// own, a minimum of the item's own holds (a percentage of the area,
// unknown while the columns are sized, counting as 0); otherwise its
// content's narrowest.
float ContentColumnFloor(TLumoraRenderItem& item, const TLumoraGridTrackList& columns,
                         const TLumoraGridArea& area, bool (*sized)(const TLumoraGridTrack&),
                         TLumoraItemMeasures& measures, const TLumoraContainingBlock& cb,
                         TLumoraFormattingContext* fc) {
  if (!item.Element) return measures.MinContentWidth(item, cb, fc);
  const int32_t last = std::min(area.ColumnEnd, static_cast<int32_t>(columns.size()));
  for (int32_t i = std::max(area.ColumnStart, 0); i < last; ++i) {
    const TLumoraGridTrack& track = columns[static_cast<size_t>(i)];
    if (sized(track) && !HasAutomaticMinimum(track)) return measures.MinContentWidth(item, cb, fc);
  }
  const TLumoraCssProperties& css = item.Element->GetCss();
  const bool widthOfItsOwn = !css.Width.IsPredefined() && !css.Width.HasPercent();
  if (widthOfItsOwn || css.MinWidth.IsPredefined()) return measures.MinContentWidth(item, cb, fc);
  return OuterWidthAtNoRoom(item, css.MinWidth);
}

// The tracks from start to end that exist, as the first and one past the
// last.
std::pair<int32_t, int32_t> ExistingSpan(const TLumoraGridTrackList& tracks, int32_t start,
                                         int32_t end) {
  return {std::max(start, 0), std::min(end, static_cast<int32_t>(tracks.size()))};
}

// A row that takes the height of its items.
bool IsContentSizedRow(const TLumoraGridTrack& track) {
  return track.Size.IsPredefined() || IsFr(track.Size);
}

// A track that takes no room of its own before its items are measured
// counts 0; a fixed one its length.
float FixedTrackSize(const TLumoraGridTrack& track) {
  const TLumoraCssLength& size = track.IsMinMax ? track.MinSize : track.Size;
  return size.IsPredefined() || IsFr(size) || IsPercent(size) ? 0 : size.Value();
}

// What a track holds of a span before the span's items are measured: its
// fixed length, a percentage taken of the base (0 while the room is
// unknown).
float HeldTrackSize(const TLumoraGridTrack& track, float percentBase) {
  const TLumoraCssLength& least = track.IsMinMax ? track.MinSize : track.Size;
  return IsPercent(least) ? TrackPixels(least, percentBase) : FixedTrackSize(track);
}

// The level every one of a set of tracks grows to, each stopping at its
// room, for them to take the amount between them; what they cannot take is
// left in left.
float EqualLevel(std::vector<float> rooms, float amount, float& left) {
  std::sort(rooms.begin(), rooms.end());
  float level = 0;
  left = amount;
  for (size_t i = 0; i < rooms.size(); ++i) {
    const float open = static_cast<float>(rooms.size() - i);
    if ((rooms[i] - level) * open > left) {
      level += left / open;
      left = 0;
      return level;
    }
    left -= (rooms[i] - level) * open;
    level = rooms[i];
  }
  return level;
}

bool StopsAtMinContent(const TLumoraGridTrack& track) {
  const TLumoraCssLength& high = HighEnd(track);
  return high.IsPredefined() && high.PredefIndex() == KeywordMinContent;
}

// How far a track's least size may grow for a span before it passes its
// largest: none for one held to its min-content size, up to a length it is
// given, up to the widest max-content of its own items, and without end
// for a track that holds none.
float RoomBeforeLargest(const TLumoraGridTrack& track, float least) {
  if (StopsAtMinContent(track)) return 0;
  const TLumoraCssLength& high = HighEnd(track);
  if (!IsOpenEnd(high)) return std::max(0.0f, high.Value() - least);
  if (track.MaxContent <= 0) return std::numeric_limits<float>::infinity();
  return std::max(0.0f, track.MaxContent - least);
}

// Which tracks of a span take what an item's max-content width needs
// beyond them: those of the lowest rank the span holds, first tracks sized
// to their max-content, then auto ones (a percentage of a width not known
// yet counting as auto), then those held to their min-content size.
int MaxContentRank(const TLumoraGridTrack& track) {
  const TLumoraCssLength& high = HighEnd(track);
  if (IsPercent(high)) return 1;
  if (!high.IsPredefined()) return 3;
  return high.PredefIndex() == KeywordMaxContent ? 0 : StopsAtMinContent(track) ? 2 : 1;
}

// A span's tracks of an open least size take what the item's least width
// needs beyond them: equally, each up to its largest size, and what is
// left equally among those of an open largest size too (or, failing any,
// all of them). Where none has an open least size all of them grow.
void GrowLeastSizes(TLumoraGridTrackList& tracks, int32_t first, int32_t last, float extra,
                    bool (*grows)(const TLumoraGridTrack&)) {
  auto affected = [&](const TLumoraGridTrack& track) {
    return grows(track) && IsOpenEnd(LowEnd(track));
  };
  bool any = false;
  for (int32_t i = first; i < last; ++i) any = any || affected(tracks[static_cast<size_t>(i)]);
  std::vector<float> rooms;
  for (int32_t i = first; i < last; ++i) {
    TLumoraGridTrack& track = tracks[static_cast<size_t>(i)];
    if (!(any ? affected(track) : grows(track))) continue;
    track.MinContent = std::max(track.MinContent, FixedTrackSize(track));
    rooms.push_back(RoomBeforeLargest(track, track.MinContent));
  }
  float left = 0;
  const float level = EqualLevel(rooms, extra, left);
  int32_t beyond = 0, taking = 0;
  for (int32_t i = first; i < last; ++i) {
    TLumoraGridTrack& track = tracks[static_cast<size_t>(i)];
    if (!(any ? affected(track) : grows(track))) continue;
    track.MinContent += std::min(RoomBeforeLargest(track, track.MinContent), level);
    ++taking;
    if (IsOpenEnd(HighEnd(track))) ++beyond;
  }
  if (left <= 0 || taking == 0) return;
  const float share = left / static_cast<float>(beyond > 0 ? beyond : taking);
  for (int32_t i = first; i < last; ++i) {
    TLumoraGridTrack& track = tracks[static_cast<size_t>(i)];
    if ((any ? affected(track) : grows(track)) && (beyond == 0 || IsOpenEnd(HighEnd(track))))
      track.MinContent += share;
  }
}

// Grows the tracks of a span that pass the test until the span with its
// gaps measures at least need in the given field; the others hold their
// sizes, and no track holds less than a length it is given as its least
// size. Least widths go as GrowLeastSizes shares them; largest widths to
// the tracks of the lowest max-content rank, equally; row heights equally.
void GrowSpan(TLumoraGridTrackList& tracks, int32_t start, int32_t end, float gap, float need,
              bool (*grows)(const TLumoraGridTrack&), float TLumoraGridTrack::*field,
              float percentBase) {
  const int32_t first = std::max(start, 0);
  const int32_t last = std::min(end, static_cast<int32_t>(tracks.size()));
  const bool ranked = field == &TLumoraGridTrack::MaxContent;
  const bool least = field == &TLumoraGridTrack::MinContent;
  float have = 0;
  int32_t count = 0, rank = 4;
  for (int32_t i = first; i < last; ++i) {
    const TLumoraGridTrack& track = tracks[static_cast<size_t>(i)];
    // A track whose least size is a length stays at it whatever its own
    // items need, so that length is all it holds of a span's least width.
    const bool heldAtLength = least && !IsOpenEnd(LowEnd(track)) && !IsFr(LowEnd(track));
    have += grows(track) && !heldAtLength ? std::max(track.*field, FixedTrackSize(track))
                                          : HeldTrackSize(track, percentBase);
    if (i > first) have += gap;
    if (!grows(track)) continue;
    const int own = ranked ? MaxContentRank(track) : 0;
    if (own < rank) {
      rank = own;
      count = 0;
    }
    if (own == rank) ++count;
  }
  if (count == 0 || need <= have) return;
  if (least) {
    GrowLeastSizes(tracks, first, last, need - have, grows);
    return;
  }
  const float share = (need - have) / static_cast<float>(count);
  for (int32_t i = first; i < last; ++i) {
    TLumoraGridTrack& track = tracks[static_cast<size_t>(i)];
    if (grows(track) && (ranked ? MaxContentRank(track) : 0) == rank)
      track.*field = std::max(track.*field, FixedTrackSize(track)) + share;
  }
}

// A track whose least size is its max-content width.
bool HasMaxContentMinimum(const TLumoraGridTrack& track) {
  const TLumoraCssLength& least = LowEnd(track);
  return least.IsPredefined() && least.PredefIndex() == KeywordMaxContent;
}

// Tracks whose least size is their max-content width take, beyond the
// least sizes of a span, what an item's max-content width still needs, so
// that the span holds it even where the others stay at their least.
void GrowMaxContentMinimums(TLumoraGridTrackList& tracks, int32_t start, int32_t end, float gap,
                            float need, bool (*sized)(const TLumoraGridTrack&), float percentBase) {
  auto takes = [&](const TLumoraGridTrack& track) {
    return sized(track) && HasMaxContentMinimum(track);
  };
  const int32_t first = std::max(start, 0);
  const int32_t last = std::min(end, static_cast<int32_t>(tracks.size()));
  float have = 0;
  int32_t count = 0;
  for (int32_t i = first; i < last; ++i) {
    const TLumoraGridTrack& track = tracks[static_cast<size_t>(i)];
    const TLumoraCssLength& least = LowEnd(track);
    have += sized(track) && least.IsPredefined()
                ? std::max(ContentSize(track, least, true), FixedTrackSize(track))
                : HeldTrackSize(track, percentBase);
    if (i > first) have += gap;
    if (takes(track)) ++count;
  }
  if (count == 0 || need <= have) return;
  const float share = (need - have) / static_cast<float>(count);
  for (int32_t i = first; i < last; ++i) {
    TLumoraGridTrack& track = tracks[static_cast<size_t>(i)];
    if (takes(track)) track.MaxContent += share;
  }
}

bool SpansTrack(const TLumoraGridTrackList& tracks, int32_t start, int32_t end,
                bool (*test)(const TLumoraGridTrack&)) {
  const int32_t last = std::min(end, static_cast<int32_t>(tracks.size()));
  for (int32_t i = std::max(start, 0); i < last; ++i)
    if (test(tracks[static_cast<size_t>(i)])) return true;
  return false;
}

// How far a content-sized column may grow towards its max-content width;
// 0 for every other track.
float RoomToContent(const TLumoraGridTrack& track) {
  float limit = track.UsedSize;
  if (!track.IsMinMax && track.Size.IsPredefined())
    limit = ContentSize(track, track.Size, false);
  else if (track.IsMinMax && track.MaxSize.IsPredefined())
    limit = ContentSize(track, track.MaxSize, false);
  return std::max(0.0f, limit - track.UsedSize);
}

// Shares free space equally among the content-sized tracks, each stopping at
// its max-content size; returns what was given out.
float GrowToContent(TLumoraGridTrackList& tracks, float free) {
  std::vector<float> rooms;
  for (const TLumoraGridTrack& track : tracks)
    if (const float room = RoomToContent(track); room > 0) rooms.push_back(room);
  if (rooms.empty()) return 0;
  // Every track grows by the same level, or to its room when that is less.
  float left = 0;
  const float level = EqualLevel(std::move(rooms), free, left);
  for (TLumoraGridTrack& track : tracks)
    if (const float room = RoomToContent(track); room > 0) track.UsedSize += std::min(room, level);
  return free - left;
}

// Tracks sized auto share the space that nothing else took, so a grid
// without flexible tracks fills its container. Returns the space given.
float StretchAutoTracks(TLumoraGridTrackList& tracks, float free) {
  if (free <= 0) return 0;
  auto stretches = [](const TLumoraGridTrack& track) {
    return IsAutoKeyword(track.IsMinMax ? track.MaxSize : track.Size);
  };
  const auto count = std::count_if(tracks.begin(), tracks.end(), stretches);
  if (count == 0) return 0;
  const float share = free / static_cast<float>(count);
  for (TLumoraGridTrack& track : tracks)
    if (stretches(track)) track.UsedSize += share;
  return free;
}

}  // namespace

std::unique_ptr<TLumoraRenderItem> TLumoraRenderGrid::Init() {
  WrapAsBlockItems(*this);
  if (Element) Element->AddRenderItem(this);
  InitChildren();
  return nullptr;
}

std::unique_ptr<TLumoraRenderItem> TLumoraRenderGrid::Clone() const {
  return std::make_unique<TLumoraRenderGrid>(Element);
}

float TLumoraRenderGrid::GetTrackStart(const TLumoraGridTrackList& tracks, int32_t index) {
  if (index >= 0 && index < static_cast<int32_t>(tracks.size()))
    return tracks[static_cast<size_t>(index)].Offset;
  return TracksEnd(tracks);
}

float TLumoraRenderGrid::GetSpanSize(const TLumoraGridTrackList& tracks, int32_t start,
                                     int32_t end) const {
  const TLumoraFlexStyle& flex = Element->GetCss().Flex();
  const float gap = GapValue(&tracks == &Columns ? flex.ColumnGap : flex.RowGap);
  const int32_t count = static_cast<int32_t>(tracks.size());
  float size = 0;
  for (int32_t i = std::max(start, 0); i < std::min(end, count); ++i) {
    size += tracks[static_cast<size_t>(i)].UsedSize;
    if (i > start) size += gap;
  }
  return size;
}

float TLumoraRenderGrid::SizeColumns(float available, bool stretch) {
  const float gap = GapValue(Element->GetCss().Flex().ColumnGap);
  // Flexible columns hold their minimums before content-sized ones grow.
  float fixed = 0, frSum = 0, frMinimums = 0;
  for (TLumoraGridTrack& track : Columns) {
    if (track.IsMinMax) {
      track.UsedSize = track.MinSize.IsPredefined() ? ContentSize(track, track.MinSize, true)
                                                    : TrackPixels(track.MinSize, available);
      if (IsFr(track.MaxSize)) {
        frSum += track.MaxSize.Value();
        frMinimums += track.UsedSize;
      } else {
        fixed += track.UsedSize;
      }
    } else if (track.Size.IsPredefined()) {
      // Content-sized tracks start at their min-content and grow below.
      track.UsedSize = ContentSize(track, track.Size, true);
      fixed += track.UsedSize;
    } else if (IsFr(track.Size)) {
      track.UsedSize = 0;
      frSum += track.Size.Value();
      frMinimums += track.MinContent;
    } else {
      track.UsedSize = TrackPixels(track.Size, available);
      fixed += track.UsedSize;
    }
  }
  float free = available - fixed - GapTotal(Columns, gap) - frMinimums;
  if (free > 0) free -= GrowToContent(Columns, free);
  // The flexible columns share what is left with their minimums; a minmax
  // minimum is not taken out of the free space first, so the grid may grow
  // wider than the space. A plain column held at its items' width leaves
  // the others, minmax ones too, the share of what remains.
  free = std::max(0.0f, std::max(0.0f, free) + frMinimums);
  if (frSum > 0) {
    std::vector<bool> floored;
    const float share = FrShare(Columns, free, frSum, floored);
    for (size_t i = 0; i < Columns.size(); ++i) {
      TLumoraGridTrack& track = Columns[i];
      if (track.IsMinMax && IsFr(track.MaxSize))
        track.UsedSize = std::max(track.UsedSize, track.MaxSize.Value() * share);
      else if (IsPlainFrColumn(track))
        track.UsedSize = floored[i] ? track.MinContent : track.Size.Value() * share;
    }
  }
  for (TLumoraGridTrack& track : Columns) {
    if (!track.IsMinMax) continue;
    if (!track.MinSize.IsPredefined())
      track.UsedSize = std::max(track.UsedSize, TrackPixels(track.MinSize, available));
    if (!track.MaxSize.IsPredefined() && !IsFr(track.MaxSize))
      track.UsedSize = std::min(track.UsedSize, TrackPixels(track.MaxSize, available));
  }
  const float stretched = stretch && frSum == 0 ? StretchAutoTracks(Columns, free) : 0;
  PlaceOffsets(Columns, gap);
  return TracksEnd(Columns) - stretched;
}

float TLumoraRenderGrid::SizeColumnsToContent(bool most) {
  // The size of one fr: enough for each flexible column's least size and for
  // its items' max-content width, by its factor (one below one counting as
  // one), so that no flexible column ends below either.
  float fraction = 0;
  for (const TLumoraGridTrack& track : Columns)
    if (most && IsFr(HighEnd(track))) {
      const float least = std::max(track.MaxContent, MeasuredEndSize(track, LowEnd(track), true));
      fraction = std::max(fraction, least / std::max(HighEnd(track).Value(), 1.0f));
    }
  for (TLumoraGridTrack& track : Columns) {
    const TLumoraCssLength& high = HighEnd(track);
    track.UsedSize = MeasuredEndSize(track, LowEnd(track), true);
    if (most)
      track.UsedSize = std::max(track.UsedSize, IsFr(high) ? high.Value() * fraction
                                                           : MeasuredEndSize(track, high, false));
  }
  PlaceOffsets(Columns, GapValue(Element->GetCss().Flex().ColumnGap));
  return TracksEnd(Columns);
}

bool TLumoraRenderGrid::MaxContentFits(float available, float gap) const {
  float needed = GapTotal(Columns, gap);
  for (const TLumoraGridTrack& track : Columns) {
    if (track.IsMinMax) {
      if (track.MinSize.IsPredefined() || track.MaxSize.IsPredefined()) return false;
      needed += TrackPixels(track.MinSize, available);
    } else if (track.Size.IsPredefined()) {
      if (track.Size.PredefIndex() == KeywordMinContent) return false;
      needed += track.MaxContent;
    } else if (IsFr(track.Size)) {
      // Measured already: the floor its items give it.
      needed += track.MinContent;
    } else {
      needed += TrackPixels(track.Size, available);
    }
  }
  return needed <= available;
}

void TLumoraRenderGrid::MeasureColumnContents(const TLumoraContainingBlock& cb,
                                              TLumoraFormattingContext* fc) {
  const float gap = GapValue(Element->GetCss().Flex().ColumnGap);
  // While the grid's own width is measured, every column that does not
  // size itself takes its items' widths.
  bool (*const sized)(const TLumoraGridTrack&) =
      cb.SizeMode & smContentMeasure ? IsContentSizedInMeasure : IsContentSizedColumn;
  std::vector<TColumnContribution> contributions;
  std::vector<TLumoraGridItem*> flexibleSpans;
  for (const std::unique_ptr<TLumoraGridItem>& item : Items) {
    const TLumoraGridArea& area = item->Area;
    // An item alone in a plain fr column gives that column its floor.
    if (TLumoraGridTrack* column = SingleTrack(Columns, area.ColumnStart, area.ColumnEnd);
        column && IsPlainFrColumn(*column))
      column->MinContent =
          std::max(column->MinContent, FlexibleColumnFloor(*item->Item, true, Measures, cb, fc));
    // Over several columns, one of them flexible, it widens the flexible
    // ones alone, once the others have their sizes: its floor always, and
    // while the grid's own width is measured its max-content width too.
    if (area.ColumnEnd - area.ColumnStart > 1 &&
        SpansTrack(Columns, area.ColumnStart, area.ColumnEnd, IsFlexibleColumn)) {
      flexibleSpans.push_back(item.get());
      continue;
    }
    if (!SpansTrack(Columns, area.ColumnStart, area.ColumnEnd, sized)) continue;
    TLumoraRenderItem& child = *item->Item;
    contributions.push_back({&child, &area, 0, Measures.MaxContentWidth(child, cb, fc)});
  }
  AddContributions(contributions, gap, &TColumnContribution::Most, &TLumoraGridTrack::MaxContent,
                   sized, cb.RenderWidth.Value);
  // When every column reaches its max-content width the min-content widths
  // change nothing; nested grids would multiply their layouts level by level.
  // A min-content measure asks for those widths themselves: its room stands
  // for none, and a percentage of it would seem to hold anything.
  if (!(cb.SizeMode & smMinContent) && MaxContentFits(cb.RenderWidth.Value, gap)) {
    for (TLumoraGridTrack& track : Columns)
      if (!IsPlainFrColumn(track)) track.MinContent = track.MaxContent;
    WidenForFlexibleSpans(flexibleSpans, gap, cb, fc);
    return;
  }
  for (TColumnContribution& c : contributions) {
    c.Least = ContentColumnFloor(*c.Item, Columns, *c.Area, sized, Measures, cb, fc);
    c.Most = std::max(c.Most, c.Least);
  }
  // A span's least width grows its tracks up to the widest max-content of
  // their own items; then the largest sizes are shared out again from the
  // least ones: a span's content goes to the tracks it has not filled yet.
  for (TLumoraGridTrack& track : Columns)
    if (sized(track)) track.MaxContent = 0;
  AddContributions(contributions, gap, &TColumnContribution::Most, &TLumoraGridTrack::MaxContent,
                   sized, cb.RenderWidth.Value, false);
  AddContributions(contributions, gap, &TColumnContribution::Least, &TLumoraGridTrack::MinContent,
                   sized, cb.RenderWidth.Value);
  for (TLumoraGridTrack& track : Columns)
    if (sized(track)) track.MaxContent = std::max(track.MaxContent, track.MinContent);
  AddContributions(contributions, gap, &TColumnContribution::Most, &TLumoraGridTrack::MaxContent,
                   sized, cb.RenderWidth.Value);
  // Most grids have no such column: their spans are not walked again.
  if (std::any_of(Columns.begin(), Columns.end(), HasMaxContentMinimum))
    for (const TColumnContribution& c : contributions)
      if (!SingleTrack(Columns, c.Area->ColumnStart, c.Area->ColumnEnd))
        GrowMaxContentMinimums(Columns, c.Area->ColumnStart, c.Area->ColumnEnd, gap, c.Most, sized,
                               cb.RenderWidth.Value);
  WidenForFlexibleSpans(flexibleSpans, gap, cb, fc);
}

void TLumoraRenderGrid::WidenForFlexibleSpans(const std::vector<TLumoraGridItem*>& spans, float gap,
                                              const TLumoraContainingBlock& cb,
                                              TLumoraFormattingContext* fc) {
  for (TLumoraGridItem* item : spans) {
    const auto [first, last] = ExistingSpan(Columns, item->Area.ColumnStart, item->Area.ColumnEnd);
    FloorFlexibleSpan(*item->Item, first, last, gap, cb, fc);
    if (cb.SizeMode & smContentMeasure)
      FitFlexibleSpanContent(*item->Item, first, last, gap, cb, fc);
  }
}

// While the grid's own width is measured, the flexible columns of an item's
// span grow, by their factors, until the span holds its max-content width
// beside the others at their largest sizes.
void TLumoraRenderGrid::FitFlexibleSpanContent(TLumoraRenderItem& item, int32_t first, int32_t last,
                                               float gap, const TLumoraContainingBlock& cb,
                                               TLumoraFormattingContext* fc) {
  auto flexible = [](const TLumoraGridTrack& track) -> const TLumoraCssLength* {
    const TLumoraCssLength& high = track.IsMinMax ? track.MaxSize : track.Size;
    return IsFr(high) ? &high : nullptr;
  };
  float have = 0, factors = 0;
  for (int32_t i = first; i < last; ++i) {
    const TLumoraGridTrack& track = Columns[static_cast<size_t>(i)];
    if (const TLumoraCssLength* fr = flexible(track))
      factors += std::max(fr->Value(), 1.0f);
    else
      have += std::max(MeasuredEndSize(track, track.IsMinMax ? track.MinSize : track.Size, true),
                       MeasuredEndSize(track, track.IsMinMax ? track.MaxSize : track.Size, false));
    if (i > first) have += gap;
  }
  if (factors <= 0) return;
  const float fraction = (Measures.MaxContentWidth(item, cb, fc) - have) / factors;
  if (fraction <= 0) return;
  for (int32_t i = first; i < last; ++i) {
    TLumoraGridTrack& track = Columns[static_cast<size_t>(i)];
    if (const TLumoraCssLength* fr = flexible(track))
      track.MaxContent = std::max(track.MaxContent, fraction * std::max(fr->Value(), 1.0f));
  }
}

// The plain fr columns of an item's span share, by their factors, what the
// item's floor needs beyond the span's other columns as they stand.
void TLumoraRenderGrid::FloorFlexibleSpan(TLumoraRenderItem& item, int32_t first, int32_t last,
                                          float gap, const TLumoraContainingBlock& cb,
                                          TLumoraFormattingContext* fc) {
  float have = 0, factors = 0;
  for (int32_t i = first; i < last; ++i) {
    const TLumoraGridTrack& track = Columns[static_cast<size_t>(i)];
    if (IsPlainFrColumn(track)) {
      factors += track.Size.Value();
      have += track.MinContent;
    } else {
      // A content-sized column holds its items' widths, but never less
      // than a minimum of its own.
      const float held = HeldTrackSize(track, cb.RenderWidth.Value);
      have += IsContentSizedColumn(track) ? std::max(track.MinContent, held) : held;
    }
    if (i > first) have += gap;
  }
  if (factors <= 0) return;
  const float need = FlexibleColumnFloor(item, false, Measures, cb, fc) - have;
  if (need <= 0) return;
  for (int32_t i = first; i < last; ++i) {
    TLumoraGridTrack& track = Columns[static_cast<size_t>(i)];
    if (IsPlainFrColumn(track)) track.MinContent += need * track.Size.Value() / factors;
  }
}

// Items alone in a column set its size first; items over several
// content-sized columns then widen them only by what those left them short.
void TLumoraRenderGrid::AddContributions(const std::vector<TColumnContribution>& contributions,
                                         float gap, float TColumnContribution::*size,
                                         float TLumoraGridTrack::*field,
                                         bool (*sized)(const TLumoraGridTrack&), float percentBase,
                                         bool spans) {
  for (const TColumnContribution& c : contributions)
    if (TLumoraGridTrack* column = SingleTrack(Columns, c.Area->ColumnStart, c.Area->ColumnEnd))
      column->*field = std::max(column->*field, c.*size);
  if (!spans) return;
  for (const TColumnContribution& c : contributions)
    if (!SingleTrack(Columns, c.Area->ColumnStart, c.Area->ColumnEnd))
      GrowSpan(Columns, c.Area->ColumnStart, c.Area->ColumnEnd, gap, c.*size, sized, field,
               percentBase);
}

void TLumoraRenderGrid::MeasureItems(const TLumoraContainingBlock& cb,
                                     TLumoraFormattingContext* fc) {
  const TLumoraFlexStyle& flex = Element->GetCss().Flex();
  std::vector<std::pair<const TLumoraGridArea*, float>> spanning;
  for (const std::unique_ptr<TLumoraGridItem>& item : Items) {
    const TLumoraGridArea& area = item->Area;
    if (!SpansTrack(Rows, area.RowStart, area.RowEnd, IsContentSizedRow)) continue;
    TLumoraRenderItem& child = *item->Item;
    const float width = GetSpanSize(Columns, area.ColumnStart, area.ColumnEnd);
    TLumoraContainingBlock measure;
    ItemBlock(cb, child, width, FinalWidthModeIn(child, flex, cb), measure);
    // The row is sized by this very measure, so the item has no height to
    // read from it: whatever height the grid was handed must not make the
    // measure a new one, or every level of a nest of grids would be
    // measured again for each way the levels above were laid out.
    measure.Height = {0, cbAuto};
    // A grid laid out for real lays such an item out once, here: its final
    // layout is this one with only the height stretched.
    float height = 0;
    if (item->OwnHeight && LaidOutForGood(cb)) {
      LayoutItemForGood(child, measure, width, fc);
      item->LaidForReal = true;
      height = child.GetOuterHeight();
    } else {
      TLumoraContainingBlock exact;
      const bool shrunk = ShrunkItemBlock(child, measure, width, fc, exact);
      height = Measures.Measure(child, 0, 0, shrunk ? exact : measure, fc).OuterHeight;
    }
    if (TLumoraGridTrack* row = SingleTrack(Rows, area.RowStart, area.RowEnd))
      row->UsedSize = std::max(row->UsedSize, height);
    else
      spanning.emplace_back(&area, height);
  }
  const float gap = GapValue(flex.RowGap);
  for (const auto& [area, height] : spanning)
    GrowSpan(Rows, area->RowStart, area->RowEnd, gap, height, IsContentSizedRow,
             &TLumoraGridTrack::UsedSize, 0);
}

void TLumoraRenderGrid::SizeRows(float available, bool heightAuto) {
  const float gap = GapValue(Element->GetCss().Flex().RowGap);
  float total = 0, frSum = 0;
  // A minmax row sizes by its max alone.
  for (TLumoraGridTrack& track : Rows) {
    if (track.Size.IsPredefined()) {
      total += track.UsedSize;
    } else if (IsFr(track.Size)) {
      if (heightAuto)
        total += track.UsedSize;
      else
        frSum += track.Size.Value();
    } else if (IsPercent(track.Size)) {
      track.UsedSize = heightAuto ? 0 : track.Size.Value() * available / 100;
      total += track.UsedSize;
    } else {
      track.UsedSize = track.Size.Value();
      total += track.UsedSize;
    }
  }
  const float free = std::max(0.0f, available - total - GapTotal(Rows, gap));
  if (frSum > 0 && !heightAuto) {
    for (TLumoraGridTrack& track : Rows)
      if (IsFr(track.Size))
        track.UsedSize = std::max(track.UsedSize, track.Size.Value() * free / frSum);
  }
  if (!heightAuto && frSum == 0) StretchAutoTracks(Rows, free);
  PlaceOffsets(Rows, gap);
}

void TLumoraRenderGrid::PositionItems() {
  const TLumoraFlexStyle& flex = Element->GetCss().Flex();
  for (const std::unique_ptr<TLumoraGridItem>& item : Items) {
    TLumoraRenderItem& child = *item->Item;
    const TLumoraGridArea& area = item->Area;
    const float x = GetTrackStart(Columns, area.ColumnStart);
    const float y = GetTrackStart(Rows, area.RowStart);
    const float width = GetSpanSize(Columns, area.ColumnStart, area.ColumnEnd);
    const float height = GetSpanSize(Rows, area.RowStart, area.RowEnd);
    child.Pos.Y = AlignedStart(AlignOf(child, flex), y, height, child.GetOuterHeight()) +
                  child.ContentOffsetY();
    child.Pos.X = AlignedStart(JustifyOf(child, flex), x, width, child.GetOuterWidth()) +
                  child.ContentOffsetX();
    // An item's containing block is its grid area.
    TLumoraContainingBlock areaBlock;
    areaBlock.Init();
    areaBlock.Width = areaBlock.RenderWidth = {width, cbAbsolute};
    areaBlock.Height = {height, cbAbsolute};
    child.ApplyRelativeShiftAtNewPlace(areaBlock);
  }
}

float TLumoraRenderGrid::LayoutContent(float, float, bool, const TLumoraContainingBlock& cb,
                                       TLumoraFormattingContext* fc) {
  if (!Element) return 0;
  const TLumoraCssProperties& css = Element->GetCss();
  const TLumoraFlexStyle& flex = css.Flex();
  const float outlineHeight =
      css.BoxSizing == TLumoraBoxSizing::BorderBox ? Padding().Height() + Borders().Height() : 0;
  const float availableWidth = cb.RenderWidth.Value;
  const bool heightAuto = cb.Height.Kind == cbAuto && cb.MinHeight.Kind == cbNone;
  float availableHeight = 0;
  if (cb.Height.Kind != cbAuto)
    availableHeight = cb.Height.Value - outlineHeight;
  else if (cb.MinHeight.Kind != cbNone)
    availableHeight = cb.MinHeight.Value - outlineHeight;

  CollectGridItems(*this, Items);
  BuildGridTracks(css.Grid().TemplateColumns, Columns);
  BuildGridTracks(css.Grid().TemplateRows, Rows);
  PlaceGridItems(Items, Columns, Rows, Occupancy);

  // An item of auto height and no height limits whose content lays out
  // alike at any height takes no height from its area.
  for (const std::unique_ptr<TLumoraGridItem>& item : Items) {
    // The columns are sized with the items' percentage margins and padding
    // at zero, as cyclic; each layout starts them there, so it lays the
    // items out alike whatever widths came before.
    item->Item->CalcOutlines(0);
    const TLumoraElement* element = item->Item->Element;
    const TLumoraCssProperties* itemCss = element ? &element->GetCss() : nullptr;
    item->OwnHeight = itemCss && itemCss->Height.IsPredefined() &&
                      itemCss->MinHeight.IsPredefined() && itemCss->MaxHeight.IsPredefined() &&
                      IsHeightFree(*item->Item);
    item->LaidForReal = false;
  }
  // A grid measured for its own width keeps its columns at their content.
  MeasureColumnContents(cb, fc);
  const float contentWidth = cb.SizeMode & smContentMeasure
                                 ? SizeColumnsToContent(cb.SizeMode & smMaxContent)
                                 : SizeColumns(availableWidth, !(cb.SizeMode & smMeasuring));
  // Then they resolve against the width of the item's area, vertical ones
  // too; while the grid is measured they stay cyclic.
  const bool measuring = cb.SizeMode & smMeasuring;
  for (const std::unique_ptr<TLumoraGridItem>& item : Items) {
    const TLumoraGridArea& area = item->Area;
    item->Item->CalcOutlines(measuring ? 0
                                       : GetSpanSize(Columns, area.ColumnStart, area.ColumnEnd));
  }
  MeasureItems(cb, fc);
  SizeRows(availableHeight, heightAuto);

  bool rowsChanged = false;
  for (const std::unique_ptr<TLumoraGridItem>& item : Items) {
    TLumoraRenderItem& child = *item->Item;
    const TLumoraGridArea& area = item->Area;
    const TLumoraCssProperties& childCss = child.Element->GetCss();
    const float width = GetSpanSize(Columns, area.ColumnStart, area.ColumnEnd);
    const float height = GetSpanSize(Rows, area.RowStart, area.RowEnd);
    const bool alignStretch = AlignOf(child, flex) == TLumoraSelfAlign::Stretch;
    uint32_t mode = childCss.Height.IsPredefined() && alignStretch ? smExactHeight : 0;
    mode |= FinalWidthModeIn(child, flex, cb);
    // A block whose content lays out alike at any height is laid out as
    // its row was measured, at its own height, and a stretch then only sets
    // its height: laid out again at the row's height, an item holding the
    // next grid of a nest would lay that grid out twice at every level.
    const bool ownHeight = item->OwnHeight;
    TLumoraContainingBlock areaBlock;
    ItemBlock(cb, child, width, mode & ~smExactHeight, areaBlock);
    if (ownHeight) {
      areaBlock.Height = {0, cbAuto};
    } else {
      areaBlock.SizeMode |= mode & smExactHeight;
      areaBlock.Height.Value = height - VerticalOutlinesOf(child);
    }
    // A grid that is only being measured needs its items' sizes alone; a
    // final layout of each would repeat the whole nest below at every level.
    if (item->LaidForReal) {
      // Laid out for real as its row was measured.
    } else if (!LaidOutForGood(cb)) {
      Measures.Measure(child, 0, 0, areaBlock, fc);
    } else {
      LayoutItemForGood(child, areaBlock, width, fc);
    }
    if (ownHeight && (mode & smExactHeight))
      child.Pos.Height = std::max(0.0f, height - child.OutlineHeight());
    TLumoraGridTrack* row = SingleTrack(Rows, area.RowStart, area.RowEnd);
    if (row && (row->Size.IsPredefined() || IsFr(row->Size)) &&
        child.GetOuterHeight() > row->UsedSize) {
      row->UsedSize = child.GetOuterHeight();
      rowsChanged = true;
    }
  }
  // Items laid out already keep their layout; only the offsets move.
  if (rowsChanged) SizeRows(availableHeight, heightAuto);
  PositionItems();
  // Positioned children take no area: they stand at the content box's
  // corner until positioned layout places them.
  for (const std::unique_ptr<TLumoraRenderItem>& child : Children)
    if (IsOutOfFlow(*child)) LayoutAtStaticPosition(*child, 0, 0, cb, fc);

  Pos.Height = TracksEnd(Rows);
  return contentWidth;
}

}  // namespace lumora
