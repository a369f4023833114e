// The box of a block-level or inline-block element. A block never lays its
// children out itself: Init normalises them (list numbers, inline boxes
// split around blocks, anonymous blocks around inline runs) and hands them to
// a block-context or inline-context box that takes the block's place; the
// block's DoLayout sizes the box around the content layout of that box.
#pragma once

#include <memory>

#include "render/layout/RenderItem.h"

namespace lumora {

// An absolutely or fixed positioned box: it takes no room in the flow.
bool IsOutOfFlow(const TLumoraRenderItem& box);

// Puts an out-of-flow box at its static position (x, y), the margin edge's.
// Positioned layout lays it out, sizes and moves it later against its
// containing block, which is not yet laid out.
void LayoutAtStaticPosition(TLumoraRenderItem& box, float x, float y,
                            const TLumoraContainingBlock& cb, TLumoraFormattingContext* fc);

class TLumoraRenderBlock : public TLumoraRenderBox {
 public:
  // Init replaces a block by the context box that lays its content out.
  // Every box of this family takes a pool cell of one size, the largest
  // context's, so the cell each replaced block gives back serves the next
  // replacement; with cells sized by class, a page kept a dead block per
  // block of inline content (a third of a table cell's boxes).
  static void* operator new(size_t size);
  static void operator delete(void* cell, size_t size) noexcept;

  explicit TLumoraRenderBlock(TLumoraElement* element,
                              TLumoraRenderItemKind kind = TLumoraRenderItemKind::Block)
      : TLumoraRenderBox(element, kind) {}

  float DoLayout(float x, float y, const TLumoraContainingBlock& cb, TLumoraFormattingContext* fc,
                 bool secondPass) override;
  std::unique_ptr<TLumoraRenderItem> Init() override;
  std::unique_ptr<TLumoraRenderItem> Clone() const override;
  const char* ClassName() const override { return "RenderBlock"; }

  // Lays the children out; returns the content width.
  virtual float LayoutContent(float x, float y, bool secondPass, const TLumoraContainingBlock& cb,
                              TLumoraFormattingContext* fc);
  // A float of that side was just placed beside the content's last line.
  virtual void FixLineWidth(TLumoraElementFloat side, const TLumoraContainingBlock& cb,
                            TLumoraFormattingContext* fc);

  // A floated child laid out where it would stand at y, before it is
  // placed: the top and line edges it was laid out at, and its measure.
  struct TLaidFloat {
    float Top = 0;
    float Left = 0;
    float Right = 0;
    float Measure = 0;
  };
  // The margin-box width a floated child would take at y, asked without a
  // layout where the room and its own sizes tell it; NaN where only a
  // layout does.
  static float FloatWidthAhead(TLumoraRenderItem& item, float y, const TLumoraContainingBlock& cb,
                               TLumoraFormattingContext& fc);
  TLaidFloat LayOutFloat(TLumoraRenderItem& item, float y, const TLumoraContainingBlock& cb,
                         TLumoraFormattingContext& fc);
  // Places a floated child at y or below; returns the width that floats of
  // its side now take at y, and no less than the child's own reach: a float
  // of no height spans no y, yet the box around it holds it. A child laid
  // out already (laid) only moves when it is handed the same right edge, or
  // takes nothing from the room, as a float of a given room lays out alike
  // anywhere.
  float PlaceFloat(TLumoraRenderItem& item, float y, const TLumoraContainingBlock& cb,
                   TLumoraFormattingContext& fc, const TLaidFloat* laid = nullptr);

 protected:
  // Applies the width clamps that do not depend on the content to the block
  // the content is laid out in, a fit-content block first fitted to its
  // content when fitIn (the context it is laid out in) is given; true where
  // they set the width of a box measured with its content.
  bool NarrowBeforeLayout(const TLumoraContainingBlock& parent, TLumoraContainingBlock& cb,
                          TLumoraFormattingContext* fitIn);
  // The content width of a fit-content block in the room cb gives it: its
  // max-content width, no wider than the room and no narrower than its
  // min-content width, from the measures it keeps for the pass. Laying the
  // content out in the room to find how wide its lines came out, then again
  // at that width, would double the work of a nest of such blocks at every
  // level; and CSS fits the block to its content's measures, not to where
  // its lines broke in the room.
  float FitContentWidth(const TLumoraContainingBlock& cb, TLumoraFormattingContext& fc);
  // Laid out by a block around, not as an item of a flex or grid container.
  bool InBlockFlow() const;
  // Takes over the children of the block it replaces and its place.
  void TakePlaceOf(TLumoraRenderItem& block);
};

}  // namespace lumora
