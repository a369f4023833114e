// The grid container's model: tracks made from the templates, one item per
// child box with its area, the occupancy of the cells, and the placement
// that gives every item an area, adding implicit tracks as items need them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "render/foundation/CssLength.h"

namespace lumora {

class TLumoraRenderItem;

struct TLumoraGridTrack {
  TLumoraCssLength Size;  // for a minmax track, its max
  TLumoraCssLength MinSize;
  TLumoraCssLength MaxSize;
  bool IsMinMax = false;
  // The widest min-content and max-content outer sizes of the items that
  // size this track by their content.
  float MinContent = 0;
  float MaxContent = 0;
  float UsedSize = 0;
  float Offset = 0;
};

using TLumoraGridTrackList = std::vector<TLumoraGridTrack>;

// Line indexes from 0 (ends exclusive); -1 auto; below -1 a span of the
// magnitude.
struct TLumoraGridArea {
  int32_t RowStart = -1;
  int32_t RowEnd = -1;
  int32_t ColumnStart = -1;
  int32_t ColumnEnd = -1;

  void Reset() { *this = TLumoraGridArea(); }
};

struct TLumoraGridItem {
  explicit TLumoraGridItem(TLumoraRenderItem* item) : Item(item) {}

  TLumoraRenderItem* Item;  // not owned
  TLumoraGridArea Area;
  // Whether the item's content lays out alike at any height (see
  // IsHeightFree), so that a stretch only sets its height.
  bool OwnHeight = false;
  // Whether measuring its row laid the item out for real already.
  bool LaidForReal = false;
};

using TLumoraGridItemList = std::vector<std::unique_ptr<TLumoraGridItem>>;

// Which cells are taken. The matrix never grows past the grid's cell bound;
// cells beyond it count as free.
class TLumoraGridOccupancy {
 public:
  void Clear();
  void EnsureSize(int32_t rows, int32_t columns);
  void Mark(int32_t rowStart, int32_t columnStart, int32_t rowEnd, int32_t columnEnd);
  bool IsOccupied(int32_t rowStart, int32_t columnStart, int32_t rowEnd, int32_t columnEnd) const;
  // The first column from which span cells of the row are free; the column
  // count when there is none.
  int32_t FindFreeColumn(int32_t row, int32_t span, int32_t columns) const;

  int32_t RowCount = 0;
  int32_t ColumnCount = 0;

 private:
  std::vector<uint8_t> Cells;  // row by row
};

// One item per child box that has a display, its lines read from its style.
void CollectGridItems(const TLumoraRenderItem& container, TLumoraGridItemList& items);
// Whether the box is a grid container with a column in a percentage of its
// width: laid out at one width or another, such a grid sizes that column
// otherwise, where a box's other measures stand alike.
bool HasPercentColumns(const TLumoraRenderItem& item);
// The tracks of a template list; a minmax() entry gives one track.
void BuildGridTracks(const TLumoraCssLengthList& entries, TLumoraGridTrackList& tracks);
// Completes every item's area, adding implicit auto tracks as needed.
void PlaceGridItems(TLumoraGridItemList& items, TLumoraGridTrackList& columns,
                    TLumoraGridTrackList& rows, TLumoraGridOccupancy& occupancy);

}  // namespace lumora
