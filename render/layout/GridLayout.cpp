#include "render/layout/GridLayout.h"

#include <algorithm>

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

void TLumoraRenderGrid::SizeColumns(float available) {
  const float gap = GapValue(Element->GetCss().Flex().ColumnGap);
  float fixed = 0, frSum = 0;
  for (TLumoraGridTrack& track : Columns) {
    if (track.IsMinMax) {
      if (!track.MinSize.IsPredefined()) track.UsedSize = TrackPixels(track.MinSize, available);
      if (IsFr(track.MaxSize))
        frSum += track.MaxSize.Value();
      else
        fixed += track.UsedSize;
    } else if (track.Size.IsPredefined()) {
      fixed += track.UsedSize;
    } else if (IsFr(track.Size)) {
      track.UsedSize = 0;
      frSum += track.Size.Value();
    } else {
      track.UsedSize = TrackPixels(track.Size, available);
      fixed += track.UsedSize;
    }
  }
  // A minmax minimum is not taken out of the free space first, so the grid
  // may grow wider than the space.
  const float free = std::max(0.0f, available - fixed - GapTotal(Columns, gap));
  if (frSum > 0) {
    for (TLumoraGridTrack& track : Columns) {
      if (track.IsMinMax && IsFr(track.MaxSize))
        track.UsedSize = std::max(track.UsedSize, track.MaxSize.Value() * free / frSum);
      else if (!track.IsMinMax && IsFr(track.Size))
        track.UsedSize = track.Size.Value() * free / frSum;
    }
  }
  for (TLumoraGridTrack& track : Columns) {
    if (!track.IsMinMax) continue;
    if (!track.MinSize.IsPredefined())
      track.UsedSize = std::max(track.UsedSize, TrackPixels(track.MinSize, available));
    if (!track.MaxSize.IsPredefined() && !IsFr(track.MaxSize))
      track.UsedSize = std::min(track.UsedSize, TrackPixels(track.MaxSize, available));
  }
  PlaceOffsets(Columns, gap);
}

void TLumoraRenderGrid::MeasureItems(const TLumoraContainingBlock& cb,
                                     TLumoraFormattingContext* fc) {
  for (const std::unique_ptr<TLumoraGridItem>& item : Items) {
    TLumoraRenderItem& child = *item->Item;
    const TLumoraGridArea& area = item->Area;
    TLumoraGridTrack* column = SingleTrack(Columns, area.ColumnStart, area.ColumnEnd);
    const bool autoColumn = column && column->Size.IsPredefined();
    TLumoraContainingBlock measure;
    if (autoColumn && column->UsedSize == 0) {
      // The first item alone in an auto column gives it its content width.
      cb.WithWidth(measure, cb.RenderWidth.Value - HorizontalOutlinesOf(child), smMeasuring);
      column->UsedSize =
          std::max(column->UsedSize, Measures.Measure(child, 0, 0, measure, fc).OuterWidth);
      continue;
    }
    const float width = GetSpanSize(Columns, area.ColumnStart, area.ColumnEnd);
    cb.WithWidth(measure, width - HorizontalOutlinesOf(child), smExactWidth);
    const TLumoraMeasuredBox box = Measures.Measure(child, 0, 0, measure, fc);
    if (autoColumn) column->UsedSize = std::max(column->UsedSize, box.OuterWidth);
    TLumoraGridTrack* row = SingleTrack(Rows, area.RowStart, area.RowEnd);
    if (row && (row->Size.IsPredefined() || IsFr(row->Size)))
      row->UsedSize = std::max(row->UsedSize, box.OuterHeight);
  }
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
  if (frSum > 0 && !heightAuto) {
    const float free = std::max(0.0f, available - total - GapTotal(Rows, gap));
    for (TLumoraGridTrack& track : Rows)
      if (IsFr(track.Size))
        track.UsedSize = std::max(track.UsedSize, track.Size.Value() * free / frSum);
  }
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
  }
}

float TLumoraRenderGrid::LayoutContent(float, float, bool, const TLumoraContainingBlock& cb,
                                       TLumoraFormattingContext* fc) {
  if (!Element) return 0;
  const TLumoraCssProperties& css = Element->GetCss();
  const TLumoraFlexStyle& flex = css.Flex();
  const float outlineHeight =
      css.BoxSizing == TLumoraBoxSizing::BorderBox ? Padding.Height() + Borders.Height() : 0;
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

  SizeColumns(availableWidth);
  MeasureItems(cb, fc);
  SizeColumns(availableWidth);
  SizeRows(availableHeight, heightAuto);

  bool rowsChanged = false;
  for (const std::unique_ptr<TLumoraGridItem>& item : Items) {
    TLumoraRenderItem& child = *item->Item;
    const TLumoraGridArea& area = item->Area;
    const TLumoraCssProperties& childCss = child.Element->GetCss();
    const float width = GetSpanSize(Columns, area.ColumnStart, area.ColumnEnd);
    const float height = GetSpanSize(Rows, area.RowStart, area.RowEnd);
    const bool justifyStretch = JustifyOf(child, flex) == TLumoraSelfAlign::Stretch;
    const bool alignStretch = AlignOf(child, flex) == TLumoraSelfAlign::Stretch;
    uint32_t mode = childCss.Height.IsPredefined() && alignStretch ? smExactHeight : 0;
    if (childCss.Width.IsPredefined() && !justifyStretch)
      mode |= smMeasuring;  // shrinks to its content within the area
    else if (childCss.Width.IsPredefined())
      mode |= smExactWidth;
    TLumoraContainingBlock areaBlock;
    cb.WithWidthHeight(areaBlock, width - HorizontalOutlinesOf(child),
                       height - VerticalOutlinesOf(child), mode);
    child.Layout(0, 0, areaBlock, fc, false);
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

  Pos.Height = TracksEnd(Rows);
  return TracksEnd(Columns);
}

}  // namespace lumora
