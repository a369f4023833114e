// The grid container box (display grid and inline-grid): a block whose
// content layout places its children on a grid, measures the items in
// content-sized columns, sizes the columns, measures the items at those
// widths for the rows, sizes the rows, then lays every item out in its area
// and aligns it there. The tracks always start at the content box's corner.
#pragma once

#include <memory>
#include <vector>

#include "render/layout/BlockBox.h"
#include "render/layout/FlexItems.h"
#include "render/layout/GridModel.h"

namespace lumora {

class TLumoraRenderGrid : public TLumoraRenderBlock {
 public:
  explicit TLumoraRenderGrid(TLumoraElement* element)
      : TLumoraRenderBlock(element, TLumoraRenderItemKind::Grid) {}

  // Rebuilds the children into block-level boxes; the box itself stays.
  std::unique_ptr<TLumoraRenderItem> Init() override;
  std::unique_ptr<TLumoraRenderItem> Clone() const override;
  const char* ClassName() const override { return "RenderGrid"; }
  float LayoutContent(float x, float y, bool secondPass, const TLumoraContainingBlock& cb,
                      TLumoraFormattingContext* fc) override;

  // A track's start; past the last track its end; 0 without tracks.
  static float GetTrackStart(const TLumoraGridTrackList& tracks, int32_t index);
  // The tracks from start to end - 1 with the gaps between them.
  float GetSpanSize(const TLumoraGridTrackList& tracks, int32_t start, int32_t end) const;
  // Stretch lets auto columns share the width their content leaves. The
  // result is the columns' width without that share: what the content needs.
  float SizeColumns(float available, bool stretch);
  // The columns of a grid whose own width is being measured: each at its
  // content's min-content or max-content size, most choosing; what depends
  // on the room (a percentage, a flexible size) stands as auto, and flexible
  // columns share the fraction their content needs. Returns their width.
  float SizeColumnsToContent(bool most);
  // The min- and max-content widths of the items in content-sized columns.
  void MeasureColumnContents(const TLumoraContainingBlock& cb, TLumoraFormattingContext* fc);
  // The items' heights at their columns' widths, for content-sized rows.
  void MeasureItems(const TLumoraContainingBlock& cb, TLumoraFormattingContext* fc);
  void SizeRows(float available, bool heightAuto);
  void PositionItems();

  TLumoraGridItemList Items;
  TLumoraGridTrackList Columns;
  TLumoraGridTrackList Rows;
  TLumoraGridOccupancy Occupancy;

 private:
  struct TColumnContribution {
    TLumoraRenderItem* Item;
    const TLumoraGridArea* Area;
    float Least, Most;
  };
  // The columns at their max-content widths (flexible ones at their
  // minimums), with their gaps, take no more than the width; never with
  // min-content or content-sized minmax columns.
  bool MaxContentFits(float available, float gap) const;
  // Items over several columns, one of them flexible, widen the flexible
  // ones alone, after every other item.
  void WidenForFlexibleSpans(const std::vector<TLumoraGridItem*>& spans, float gap,
                             const TLumoraContainingBlock& cb, TLumoraFormattingContext* fc);
  void FloorFlexibleSpan(TLumoraRenderItem& item, int32_t first, int32_t last, float gap,
                         const TLumoraContainingBlock& cb, TLumoraFormattingContext* fc);
  void FitFlexibleSpanContent(TLumoraRenderItem& item, int32_t first, int32_t last, float gap,
                              const TLumoraContainingBlock& cb, TLumoraFormattingContext* fc);
  void AddContributions(const std::vector<TColumnContribution>& contributions, float gap,
                        float TColumnContribution::*size, float TLumoraGridTrack::*field,
                        bool (*sized)(const TLumoraGridTrack&), float percentBase,
                        bool spans = true);
  TLumoraItemMeasures Measures;
};

}  // namespace lumora
