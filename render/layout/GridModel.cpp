#include "render/layout/GridModel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "render/css/Style.h"
#include "render/dom/Element.h"
#include "render/foundation/Limits.h"
#include "render/layout/RenderItem.h"

namespace lumora {

namespace {

// A line number N as a line index N - 1, span N as -N, anything else -1;
// both clamped to the grid-line bound.
int32_t LineValue(const TLumoraCssLength& length) {
  if (length.IsPredefined()) return -1;
  const float value = length.Value();
  if (std::isnan(value)) return -1;
  const float clamped =
      std::clamp(value, -static_cast<float>(kMaxGridLine), static_cast<float>(kMaxGridLine));
  const int32_t rounded = static_cast<int32_t>(std::nearbyint(clamped));
  if (value > 0) return rounded > 0 ? rounded - 1 : -1;
  if (value < 0) return rounded < 0 ? rounded : -1;
  return -1;
}

// The start and end of one axis with lines and spans worked out where one
// gives the other. As in browsers, two lines in the wrong order swap, equal
// lines span one track, and an end line after the first with an auto start
// spans the one track before it.
void CompleteAxis(int32_t& start, int32_t& end) {
  if (start >= 0 && end >= 0) {
    if (end < start) std::swap(start, end);
    if (end == start) end = start + 1;
  } else if (start == -1 && end >= 1) {
    start = end - 1;
  } else if (start >= 0 && end < 0) {
    end = std::max(start + std::abs(end), start + 1);
  } else if (end >= 0 && start < -1) {
    start = std::max(end - std::abs(start), 0);
  } else if (start < -1 && end < -1) {
    end = start;
    start = -1;
  }
}

int32_t AutoSpan(int32_t start, int32_t end) {
  int32_t span = 1;
  if (start < -1)
    span = std::abs(start);
  else if (end < -1)
    span = std::abs(end);
  else if (start >= 0 && end > start)
    span = end - start;
  return std::max(span, 1);
}

// Boxes that take no grid area: display none, and absolutely or fixed
// positioned children, which positioned layout places.
bool IsOutOfFlowDisplay(const TLumoraRenderItem& box) {
  if (!box.Element) return false;
  const TLumoraCssProperties& css = box.Element->GetCss();
  return css.Display == TLumoraDisplay::None || IsOutOfFlowPosition(css.Position);
}

// Appends implicit auto tracks up to count.
void AddImplicitTracks(TLumoraGridTrackList& tracks, int32_t count) {
  TLumoraGridTrack track;
  track.Size = TLumoraCssLength::CreatePredef(KeywordAuto);
  while (static_cast<int32_t>(tracks.size()) < count) tracks.push_back(track);
}

// Keeps an area inside the tracks the cell bound allows.
void KeepInside(int32_t& start, int32_t& end, int32_t limit) {
  if (end <= limit) return;
  end = limit;
  start = std::min(start, end - 1);
}

}  // namespace

// --- Occupancy ---

void TLumoraGridOccupancy::Clear() {
  Cells.clear();
  RowCount = ColumnCount = 0;
}

void TLumoraGridOccupancy::EnsureSize(int32_t rows, int32_t columns) {
  columns = std::clamp<int64_t>(columns, ColumnCount, kMaxGridCells);
  const int64_t rowLimit = kMaxGridCells / std::max<int64_t>(columns, 1);
  rows = static_cast<int32_t>(std::clamp<int64_t>(rows, 0, rowLimit));
  if (columns > ColumnCount && RowCount > 0) {
    std::vector<uint8_t> wider(static_cast<size_t>(RowCount) * static_cast<size_t>(columns), 0);
    for (int32_t r = 0; r < RowCount; ++r)
      std::copy_n(Cells.begin() + static_cast<ptrdiff_t>(r) * ColumnCount, ColumnCount,
                  wider.begin() + static_cast<ptrdiff_t>(r) * columns);
    Cells = std::move(wider);
  }
  ColumnCount = static_cast<int32_t>(columns);
  RowCount = std::max(RowCount, rows);
  Cells.resize(static_cast<size_t>(RowCount) * static_cast<size_t>(ColumnCount), 0);
}

void TLumoraGridOccupancy::Mark(int32_t rowStart, int32_t columnStart, int32_t rowEnd,
                                int32_t columnEnd) {
  EnsureSize(rowEnd, columnEnd);
  rowEnd = std::min(rowEnd, RowCount);
  columnEnd = std::min(columnEnd, ColumnCount);
  for (int32_t r = std::max(rowStart, 0); r < rowEnd; ++r)
    for (int32_t c = std::max(columnStart, 0); c < columnEnd; ++c)
      Cells[static_cast<size_t>(r) * ColumnCount + c] = 1;
}

bool TLumoraGridOccupancy::IsOccupied(int32_t rowStart, int32_t columnStart, int32_t rowEnd,
                                      int32_t columnEnd) const {
  rowEnd = std::min(rowEnd, RowCount);
  columnEnd = std::min(columnEnd, ColumnCount);
  for (int32_t r = std::max(rowStart, 0); r < rowEnd; ++r)
    for (int32_t c = std::max(columnStart, 0); c < columnEnd; ++c)
      if (Cells[static_cast<size_t>(r) * ColumnCount + c]) return true;
  return false;
}

int32_t TLumoraGridOccupancy::FindFreeColumn(int32_t row, int32_t span, int32_t columns) const {
  for (int32_t i = 0; i + span <= columns; ++i)
    if (!IsOccupied(row, i, row + 1, i + span)) return i;
  return columns;
}

// --- Items and tracks ---

bool HasPercentColumns(const TLumoraRenderItem& item) {
  if (item.Kind != TLumoraRenderItemKind::Grid || !item.Element) return false;
  for (const TLumoraCssLength& track : item.Element->GetCss().Grid().TemplateColumns)
    if (track.HasPercent()) return true;
  return false;
}

void CollectGridItems(const TLumoraRenderItem& container, TLumoraGridItemList& items) {
  items.clear();
  for (const std::unique_ptr<TLumoraRenderItem>& child : container.Children) {
    if (IsOutOfFlowDisplay(*child)) continue;
    auto item = std::make_unique<TLumoraGridItem>(child.get());
    if (child->Element) {
      const TLumoraGridStyle& grid = child->Element->GetCss().Grid();
      item->Area.RowStart = LineValue(grid.RowStart);
      item->Area.RowEnd = LineValue(grid.RowEnd);
      item->Area.ColumnStart = LineValue(grid.ColumnStart);
      item->Area.ColumnEnd = LineValue(grid.ColumnEnd);
    }
    items.push_back(std::move(item));
  }
}

void BuildGridTracks(const TLumoraCssLengthList& entries, TLumoraGridTrackList& tracks) {
  tracks.clear();
  for (size_t i = 0; i < entries.size();) {
    TLumoraGridTrack track;
    const TLumoraCssLength& entry = entries[i];
    if (entry.IsPredefined() && entry.PredefIndex() == GridMinMaxMarker && i + 2 < entries.size()) {
      track.IsMinMax = true;
      track.MinSize = entries[i + 1];
      track.MaxSize = entries[i + 2];
      track.Size = entries[i + 2];
      i += 3;
    } else {
      track.Size = entry;
      i += 1;
    }
    tracks.push_back(track);
  }
}

// --- Placement ---

void PlaceGridItems(TLumoraGridItemList& items, TLumoraGridTrackList& columns,
                    TLumoraGridTrackList& rows, TLumoraGridOccupancy& occupancy) {
  occupancy.Clear();
  int32_t columnCount = std::max<int32_t>(static_cast<int32_t>(columns.size()), 1);
  int32_t rowCount = static_cast<int32_t>(rows.size());
  const int32_t itemCount = static_cast<int32_t>(std::min<size_t>(items.size(), INT32_MAX / 4));

  // Tracks and marks for a completed area, within the cell bound.
  auto take = [&](TLumoraGridArea& area) {
    const int32_t columnLimit = static_cast<int32_t>(kMaxGridCells);
    KeepInside(area.ColumnStart, area.ColumnEnd, columnLimit);
    const int64_t rowLimit =
        kMaxGridCells / std::max<int64_t>({columnCount, area.ColumnEnd, int64_t{1}});
    KeepInside(area.RowStart, area.RowEnd, static_cast<int32_t>(rowLimit));
    AddImplicitTracks(columns, area.ColumnEnd);
    AddImplicitTracks(rows, area.RowEnd);
    occupancy.Mark(area.RowStart, area.ColumnStart, area.RowEnd, area.ColumnEnd);
    columnCount = std::max(columnCount, static_cast<int32_t>(columns.size()));
    rowCount = std::max(rowCount, static_cast<int32_t>(rows.size()));
  };

  for (std::unique_ptr<TLumoraGridItem>& item : items) {
    CompleteAxis(item->Area.RowStart, item->Area.RowEnd);
    CompleteAxis(item->Area.ColumnStart, item->Area.ColumnEnd);
  }
  auto rowDefinite = [](const TLumoraGridArea& a) {
    return a.RowStart >= 0 && a.RowEnd > a.RowStart;
  };
  auto columnDefinite = [](const TLumoraGridArea& a) {
    return a.ColumnStart >= 0 && a.ColumnEnd > a.ColumnStart;
  };

  int64_t checks = kMaxGridPlacementChecks;
  std::vector<TLumoraGridItem*> automatic;
  for (std::unique_ptr<TLumoraGridItem>& item : items)
    if (rowDefinite(item->Area) && columnDefinite(item->Area)) take(item->Area);

  for (std::unique_ptr<TLumoraGridItem>& item : items) {
    TLumoraGridArea& area = item->Area;
    if (rowDefinite(area) && columnDefinite(area)) continue;
    if (!rowDefinite(area) || area.ColumnStart >= 0) {
      automatic.push_back(item.get());
      continue;
    }
    // A definite row: the first free columns of its first row.
    const int32_t span = area.ColumnStart < -1 ? std::abs(area.ColumnStart)
                         : area.ColumnEnd < -1 ? std::abs(area.ColumnEnd)
                                               : 1;
    checks -= int64_t{columnCount} * span;
    area.ColumnStart =
        checks > 0 ? occupancy.FindFreeColumn(area.RowStart, span, columnCount) : columnCount;
    area.ColumnEnd = area.ColumnStart + span;
    take(area);
  }

  // Columns named by items still waiting for a row exist before any
  // automatic search, so they widen the rows that search walks.
  for (TLumoraGridItem* item : automatic)
    if (columnDefinite(item->Area)) {
      AddImplicitTracks(columns, item->Area.ColumnEnd);
      columnCount = std::max(columnCount, static_cast<int32_t>(columns.size()));
    }

  // The cursor only moves forward, so a later small item never fills a
  // hole left above it.
  int32_t cursorRow = 0, cursorColumn = 0;
  for (TLumoraGridItem* item : automatic) {
    TLumoraGridArea& area = item->Area;
    const bool fixedColumn = columnDefinite(area);
    const int32_t columnSpan = AutoSpan(area.ColumnStart, area.ColumnEnd);
    const int32_t rowSpan = AutoSpan(area.RowStart, area.RowEnd);
    const int64_t cost = int64_t{columnSpan} * rowSpan;
    int32_t r = cursorRow, c = cursorColumn;
    if (fixedColumn) {
      // A column left of the cursor starts the search on the next row.
      c = area.ColumnStart;
      if (c < cursorColumn) ++r;
    }
    bool found = false;
    const int64_t lastRow = int64_t{rowCount} + itemCount;
    while (!found && r <= lastRow && checks > 0) {
      if (fixedColumn) {
        checks -= cost;
        found = !occupancy.IsOccupied(r, c, r + rowSpan, c + columnSpan);
        if (!found) ++r;
        continue;
      }
      const int32_t width = std::max(columnCount, columnSpan);
      for (; c + columnSpan <= width && checks > 0; ++c) {
        checks -= cost;
        if (!occupancy.IsOccupied(r, c, r + rowSpan, c + columnSpan)) {
          found = true;
          break;
        }
      }
      if (!found) {
        ++r;
        c = 0;
      }
    }
    if (!found) {
      // Out of checks: below every row, where the cells are free.
      r = std::max(r, rowCount);
      if (!fixedColumn) c = 0;
    }
    area.RowStart = r;
    area.RowEnd = r + rowSpan;
    area.ColumnStart = c;
    area.ColumnEnd = c + columnSpan;
    take(area);
    cursorRow = area.RowStart;
    cursorColumn = area.ColumnStart;
  }
}

}  // namespace lumora
