// The records with which a line box is finished (TLumoraLineBox::Finish):
// the vertical-alignment state of one nesting level of inline elements and
// the vertical extent of a group of items.
#pragma once

#include <cstdint>

#include "render/css/StyleKeywords.h"
#include "render/foundation/Types.h"

namespace lumora {

class TLumoraLineBoxItem;

// One nesting level of inline elements on the line being finished.
struct TVaContext {
  // The level's baseline: relative to the line's baseline while heights are
  // worked out, in content coordinates while items are placed.
  float BaselineOffset = 0;
  TLumoraFontMetrics FontMetrics;
  // Marker of the nearest enclosing element aligned top or bottom; null
  // when there is none.
  TLumoraLineBoxItem* StartItem = nullptr;

  // The baseline of a child level, or the baseline offset of an atomic box,
  // aligned by verticalAlign; itemMetrics and itemLineHeight are the
  // child's. Top and bottom alignment are the line's own business and give
  // this level's baseline.
  float GetBaselineOffset(TLumoraVerticalAlign verticalAlign, const TLumoraFontMetrics& itemMetrics,
                          float itemLineHeight) const;
};

// The vertical extent of a group of items; it always contains y = 0.
struct TVaExtent {
  float Top = 0;
  float Bottom = 0;
  int32_t Count = 0;
  float Height = 0;  // the tallest item

  void AddItem(const TLumoraLineBoxItem& item);
  // A box that is not an item of its own, such as an element's line-height box.
  void AddBox(float top, float bottom);
  float Extent() const { return Bottom - Top; }
};

}  // namespace lumora
