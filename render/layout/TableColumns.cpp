// The sizing operations of the table grid: spreading spanning cells over
// their columns, choosing column widths under automatic and fixed layout,
// placing columns and rows, and spreading a table height over the rows.
// They see only the grid's records, never boxes.

#include <algorithm>
#include <cmath>
#include <vector>

#include "render/layout/TableGrid.h"

namespace lumora {

namespace {

bool IsDeclaredAuto(const TLumoraTableColumn& column) { return column.CssWidth.IsPredefined(); }

bool IsPercent(const TLumoraCssLength& length) {
  return !length.IsPredefined() && length.Units() == cssUnitsPercentage;
}

// The length fixed layout reads for a column: a col element's width wins,
// then the width the first row's cell over it declares; null for none.
const TLumoraCssLength* FixedLayoutLength(const TLumoraTableColumn& column) {
  if (!column.ColWidth.IsPredefined()) return &column.ColWidth;
  if (column.FirstRowSpan > 0 && !column.FirstRowWidth.IsPredefined()) return &column.FirstRowWidth;
  return nullptr;
}

float SumOfWidths(const TLumoraTableColumnList& columns) {
  float total = 0;
  for (const TLumoraTableColumn& column : columns) total += column.Width;
  return total;
}

// The width a table sized to its content takes when it holds percentage
// columns, at most the available width: wide enough that each percentage
// column's content fits its share of the table, and the other columns' content
// fits the share left to them. Percentages beyond 100 in all count as the
// rest up to 100, and a column left with none counts as one without. Without
// percentage columns the available width is returned.
float WidthForPercentColumns(const TLumoraTableColumnList& columns, float available) {
  float minSum = 0, maxSum = 0, percentNeed = 0, otherMax = 0, remaining = 100;
  bool anyPercent = false;
  for (const TLumoraTableColumn& column : columns) {
    minSum += column.MinWidth;
    maxSum += column.MaxWidth;
    const bool isPercent = IsPercent(column.CssWidth);
    anyPercent = anyPercent || isPercent;
    const float percent = isPercent ? std::clamp(column.CssWidth.Value(), 0.0f, remaining) : 0;
    if (!(percent > 0)) {
      otherMax += column.MaxWidth;
      continue;
    }
    percentNeed = std::max(percentNeed, column.MaxWidth * 100 / percent);
    remaining -= percent;
  }
  if (!anyPercent) return available;
  // Content outside the percentage columns with no share left to hold it
  // takes all the room there is.
  if (otherMax > 0 && !(remaining > 0)) return available;
  const float otherNeed = otherMax > 0 ? otherMax * 100 / remaining : 0;
  return std::min(available, std::max({minSum, maxSum, percentNeed, otherNeed}));
}

// The fields of a column or row record that placement reads and writes, so
// columns and rows share one placement.
template <typename Track>
struct TTrackFields {
  float Track::*Size;
  float Track::*BorderBefore;
  float Track::*BorderAfter;
  float Track::*Start;
  float Track::*End;
};

// The nearest table unit, halves upwards. Unlike ties to even, this
// commutes with shifts by whole units: snap(x + n) = snap(x) + n, so a track
// of n units spans exactly n wherever it starts.
double NearestTableUnit(double at) {
  return std::floor(at * kTableUnitsPerPixel + 0.5) / kTableUnitsPerPixel;
}

// Sizes in whole table units, as browsers hand out shares of a width: each
// truncated, and what that took from the whole given to the last track, so
// the tracks still add up to what they added up to. Sizes measured from
// content are whole units already and keep them.
template <typename Track>
void TruncateSizes(std::vector<Track>& tracks, float Track::*size) {
  double exact = 0, kept = 0;
  for (Track& track : tracks) {
    exact += track.*size;
    track.*size = TruncateToTableUnits(track.*size);
    kept += track.*size;
  }
  // Sizes past a float's range keep what truncation left of them.
  if (!tracks.empty() && std::isfinite(exact))
    tracks.back().*size += static_cast<float>(NearestTableUnit(exact) - kept);
}

// Edges on table units: sizes truncated to them, and each edge from its
// place, which spacing or borders between 64ths may leave off them.
// Separate borders leave the spacing before every track; collapsed ones let
// neighbours overlap by the narrower shared border and the first track reach
// into the table's border.
template <typename Track>
void PlaceTracks(std::vector<Track>& tracks, const TTrackFields<Track>& f, float tableBorder,
                 bool collapse, float spacing) {
  TruncateSizes(tracks, f.Size);
  float at = collapse ? 0 : spacing;
  if (collapse && !tracks.empty()) at = -std::min(tableBorder, tracks[0].*f.BorderBefore);
  for (size_t i = 0; i < tracks.size(); ++i) {
    Track& track = tracks[i];
    if (collapse && i > 0) at -= std::min(tracks[i - 1].*f.BorderAfter, track.*f.BorderBefore);
    track.*f.Start = static_cast<float>(NearestTableUnit(at));
    at += track.*f.Size;
    track.*f.End = static_cast<float>(NearestTableUnit(at));
    if (!collapse) at += spacing;
  }
}

}  // namespace

float TruncateToTableUnits(float width) {
  const double units = std::trunc(double{width} * kTableUnitsPerPixel);
  return static_cast<float>(units / kTableUnitsPerPixel);
}

// --- Spanning cells ---

void TLumoraTableGrid::DistributeWidth(float excess, int32_t first, int32_t last,
                                       float TLumoraTableColumn::*field, bool autoFirst) {
  if (!ValidRange(first, last)) return;
  // A cell of declared width widens the auto columns it spans when it has
  // any, and leaves the declared ones as they are.
  bool onlyAuto = false;
  if (autoFirst)
    for (int32_t c = first; c <= last && !onlyAuto; ++c) onlyAuto = IsDeclaredAuto(Columns[c]);
  auto takes = [&](const TLumoraTableColumn& column) {
    return !onlyAuto || IsDeclaredAuto(column);
  };
  float total = 0;
  int32_t count = 0, firstTaking = -1;
  for (int32_t c = first; c <= last; ++c) {
    if (!takes(Columns[c])) continue;
    total += Columns[c].MaxWidth;
    ++count;
    if (firstTaking < 0) firstTaking = c;
  }
  float share = excess / static_cast<float>(count);
  float added = 0;
  for (int32_t c = first; c <= last; ++c) {
    if (!takes(Columns[c])) continue;
    if (total != 0) share = Columns[c].MaxWidth / total * excess;
    Columns[c].*field += share;
    added += share;
  }
  if (added < excess) Columns[firstTaking].*field += excess - added;
}

void TLumoraTableGrid::DistributeMinWidth(float excess, int32_t first, int32_t last,
                                          bool autoFirst) {
  DistributeWidth(excess, first, last, &TLumoraTableColumn::MinWidth, autoFirst);
}

void TLumoraTableGrid::DistributeMaxWidth(float excess, int32_t first, int32_t last,
                                          bool autoFirst) {
  DistributeWidth(excess, first, last, &TLumoraTableColumn::MaxWidth, autoFirst);
}

// --- Column widths ---

bool TLumoraTableGrid::IsAuto(const TLumoraTableColumn& column) const {
  return IsDeclaredAuto(column) || (PercentsAsAuto && IsPercent(column.CssWidth));
}

bool TLumoraTableGrid::IsPercentColumn(const TLumoraTableColumn& column) const {
  return !PercentsAsAuto && IsPercent(column.CssWidth);
}

float TLumoraTableGrid::CalcTableWidth(float available, bool shrinkToFit, bool fixedLayout,
                                       bool percentsAsAuto, float& minWidth, float& maxWidth) {
  PercentsAsAuto = percentsAsAuto && !fixedLayout;
  const float width = ColumnWidths(available, shrinkToFit, fixedLayout, minWidth, maxWidth);
  PercentsAsAuto = false;
  return width;
}

float TLumoraTableGrid::ColumnWidths(float available, bool shrinkToFit, bool fixedLayout,
                                     float& minWidth, float& maxWidth) {
  minWidth = maxWidth = 0;
  HasPercentColumns = false;
  if (fixedLayout) {
    float declared = 0;
    int32_t autoColumns = 0;
    for (TLumoraTableColumn& column : Columns) {
      const TLumoraCssLength* length = FixedLayoutLength(column);
      if (!length) {
        column.Width = 0;
        ++autoColumns;
        continue;
      }
      if (IsPercent(*length)) HasPercentColumns = true;
      // A cell's width is shared evenly among the columns it spans.
      const bool fromCell = length == &column.FirstRowWidth;
      const float outline = fromCell ? column.CssOutline : 0;
      const float span = fromCell ? static_cast<float>(column.FirstRowSpan) : 1;
      column.Width = std::max((length->ResolvePercent(available) + outline) / span, 0.0f);
      declared += column.Width;
    }
    if (autoColumns > 0 && declared < available) {
      for (TLumoraTableColumn& column : Columns)
        if (!FixedLayoutLength(column))
          column.Width = (available - declared) / static_cast<float>(autoColumns);
    } else if (autoColumns == 0 && declared > 0 && declared < available) {
      // Declared columns narrower than the table grow in proportion, as
      // browsers do.
      for (TLumoraTableColumn& column : Columns) column.Width *= available / declared;
    }
    // Declared columns wider than the table widen it, as browsers do.
    minWidth = maxWidth = std::max(available, declared);
    return minWidth;
  }

  // Percentages resolve against the table's own width, which content decides
  // when the table's width is auto.
  if (shrinkToFit && !PercentsAsAuto) available = WidthForPercentColumns(Columns, available);
  float autoMin = 0, autoMax = 0;
  for (TLumoraTableColumn& column : Columns) {
    minWidth += column.MinWidth;
    maxWidth += column.MaxWidth;
    if (IsAuto(column)) {
      column.Width = column.MinWidth;
      autoMin += column.MinWidth;
      autoMax += column.MaxWidth;
    } else {
      column.Width = std::max(column.CssWidth.ResolvePercent(available), column.MinWidth);
      if (IsPercentColumn(column)) HasPercentColumns = true;
    }
  }
  float total = SumOfWidths(Columns);
  if (total == available) return total;
  const int32_t lastColumn = ColCount - 1;
  if (total < available) {
    if (total - autoMin + autoMax <= available) {
      for (TLumoraTableColumn& column : Columns)
        if (IsAuto(column)) column.Width = column.MaxWidth;
      total = SumOfWidths(Columns);
      if (total == available) return total;
      if (shrinkToFit && !HasPercentColumns) return total;
      GrowAutoColumns(available - total, 0, lastColumn);
    } else {
      DistributeExtraWidth(available - total, 0, lastColumn);
    }
    return SumOfWidths(Columns);
  }

  // Too wide: percentage columns give way, normalised to add up to 100%.
  float percentSum = 0, fixedSum = 0;
  for (const TLumoraTableColumn& column : Columns) {
    if (IsPercentColumn(column))
      percentSum += column.CssWidth.Value();
    else
      fixedSum += column.Width;
  }
  if (!(percentSum > 0)) return ShrinkDeclaredColumns(available);
  const float scale = 100 / percentSum;
  float room = available - fixedSum;
  for (const TLumoraTableColumn& column : Columns) {
    if (!IsPercentColumn(column)) continue;
    const float percent = column.CssWidth.Value() * scale;
    if (percent > 0 && column.MinWidth * 100 / percent > room)
      room = column.MinWidth * 100 / percent;
  }
  float result = fixedSum;
  for (TLumoraTableColumn& column : Columns) {
    if (!IsPercentColumn(column)) continue;
    column.Width = column.CssWidth.Value() * scale / 100 * room;
    result += column.Width;
  }
  return result;
}

float TLumoraTableGrid::ShrinkDeclaredColumns(float available) {
  float room = available, floors = 0, declared = 0;
  for (const TLumoraTableColumn& column : Columns) {
    if (IsAuto(column)) {
      room -= column.Width;
      continue;
    }
    floors += std::min(column.FloorWidth, column.Width);
    declared += column.Width;
  }
  if (declared > floors) {
    const float share = std::clamp((room - floors) / (declared - floors), 0.0f, 1.0f);
    for (TLumoraTableColumn& column : Columns) {
      if (IsAuto(column)) continue;
      const float floor = std::min(column.FloorWidth, column.Width);
      column.Width = floor + (column.Width - floor) * share;
    }
  }
  return SumOfWidths(Columns);
}

void TLumoraTableGrid::GrowAutoColumns(float extra, int32_t first, int32_t last) {
  if (!ValidRange(first, last)) return;
  float autoMax = 0;
  int32_t lastAuto = -1;
  for (int32_t c = first; c <= last; ++c) {
    if (!IsAuto(Columns[c])) continue;
    autoMax += Columns[c].MaxWidth;
    lastAuto = c;
  }
  if (lastAuto < 0 || autoMax <= 0) {
    DistributeExtraWidth(extra, first, last);
    return;
  }
  float added = 0;
  for (int32_t c = first; c <= last; ++c) {
    if (!IsAuto(Columns[c])) continue;
    const float share = Columns[c].MaxWidth / autoMax * extra;
    Columns[c].Width += share;
    added += share;
  }
  if (added < extra) Columns[lastAuto].Width += extra - added;
}

void TLumoraTableGrid::DistributeExtraWidth(float extra, int32_t first, int32_t last) {
  if (!ValidRange(first, last)) return;
  // Pass 0 takes the auto columns, pass 1 the percentage columns, pass 2 all.
  auto selected = [&](int pass, const TLumoraTableColumn& column) {
    if (pass == 0) return IsAuto(column);
    if (pass == 1) return IsPercentColumn(column);
    return true;
  };
  for (int pass = 0; pass < 3; ++pass) {
    float range = 0;
    int32_t firstSelected = -1, lastSelected = -1;
    for (int32_t c = first; c <= last; ++c) {
      if (!selected(pass, Columns[c])) continue;
      range += Columns[c].MaxWidth - Columns[c].MinWidth;
      if (firstSelected < 0) firstSelected = c;
      lastSelected = c;
    }
    if (firstSelected < 0) continue;
    float added = 0;
    if (range != 0) {
      for (int32_t c = first; c <= last; ++c) {
        TLumoraTableColumn& column = Columns[c];
        if (!selected(pass, column)) continue;
        const float share = (column.MaxWidth - column.MinWidth) / range * extra;
        if (column.Width + share >= column.MinWidth) {
          column.Width += share;
          added += share;
        } else {
          if (share != 0) added += std::copysign(column.Width - column.MinWidth, share);
          column.Width = column.MinWidth;
        }
      }
      if (pass > 0 && added < extra) {
        Columns[firstSelected].Width += extra - added;
        added = extra;
      }
    } else {
      Columns[lastSelected].Width += extra;
      added = extra;
    }
    if (added == extra) return;
    extra -= added;
  }
}

// --- Positions ---

void TLumoraTableGrid::CalcHorizontalPositions(const TLumoraMargins& tableBorders, bool collapse,
                                               float spacingX) {
  static constexpr TTrackFields<TLumoraTableColumn> fields{
      &TLumoraTableColumn::Width, &TLumoraTableColumn::BorderLeft, &TLumoraTableColumn::BorderRight,
      &TLumoraTableColumn::Left, &TLumoraTableColumn::Right};
  PlaceTracks(Columns, fields, tableBorders.Left, collapse, spacingX);
}

void TLumoraTableGrid::CalcVerticalPositions(const TLumoraMargins& tableBorders, bool collapse,
                                             float spacingY) {
  static constexpr TTrackFields<TLumoraTableRow> fields{
      &TLumoraTableRow::Height, &TLumoraTableRow::BorderTop, &TLumoraTableRow::BorderBottom,
      &TLumoraTableRow::Top, &TLumoraTableRow::Bottom};
  PlaceTracks(Rows, fields, tableBorders.Top, collapse, spacingY);
}

// --- Row heights ---

void TLumoraTableGrid::DistributeRowHeights(float tableHeight) {
  auto isFixed = [](const TLumoraCssLength& h) { return !h.IsPredefined() && !IsPercent(h); };
  float sum = 0;
  for (TLumoraTableRow& row : Rows) {
    if (isFixed(row.CssHeight) && row.CssHeight.Value() > row.Height)
      row.Height = row.CssHeight.Value();
    row.MinHeight = row.Height;
    sum += row.Height;
  }
  if (!(tableHeight > sum)) return;
  float extra = tableHeight - sum;
  int32_t autoRows = 0;
  for (TLumoraTableRow& row : Rows) {
    if (IsPercent(row.CssHeight)) {
      row.Height = std::max(row.CssHeight.ResolvePercent(tableHeight), row.MinHeight);
      extra -= row.Height - row.MinHeight;
      if (extra <= 0) break;
    } else if (row.CssHeight.IsPredefined()) {
      ++autoRows;
    }
  }
  if (extra > 0) {
    if (autoRows > 0) {
      for (TLumoraTableRow& row : Rows)
        if (row.CssHeight.IsPredefined()) row.Height += extra / static_cast<float>(autoRows);
    } else if (RowCount > 0) {
      for (TLumoraTableRow& row : Rows) row.Height += extra / static_cast<float>(RowCount);
    }
  } else if (extra < 0) {
    float deficit = -extra;
    for (auto it = Rows.rbegin(); it != Rows.rend() && deficit > 0; ++it) {
      const float give = std::min(deficit, it->Height - it->MinHeight);
      if (give <= 0) continue;
      it->Height -= give;
      deficit -= give;
    }
  }
}

}  // namespace lumora
