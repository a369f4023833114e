// The box of a block-level or inline-block element. A block never lays its
// children out itself: Init normalises them (list numbers, inline boxes
// split around blocks, anonymous blocks around inline runs) and hands them to
// a block-context or inline-context box that takes the block's place; the
// block's DoLayout sizes the box around the content layout of that box.
#pragma once

#include <memory>

#include "render/layout/FormattingContext.h"
#include "render/layout/RenderItem.h"

namespace lumora {

// An absolutely or fixed positioned box: it takes no room in the flow.
bool IsOutOfFlow(const TLumoraRenderItem& box);

// Lays an out-of-flow box out at its static position (x, y), the margin
// edge's. Positioned layout sizes and moves it later against its containing
// block, which is not yet laid out: an auto width shrinks to fit there, so
// such a box only takes its place here and is laid out there.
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

  // Where and in what room a float was laid out, before it took its place.
  struct TLaidFloat {
    float Top = 0;  // below the floats its clear keeps it from
    TLumoraLineEdges Edges;
    float Measure = 0;  // the narrowest it may be made, for the floats' record
  };

  // Places a floated child at y or below; returns the width that floats of
  // its side now take at y.
  float PlaceFloat(TLumoraRenderItem& item, float y, const TLumoraContainingBlock& cb,
                   TLumoraFormattingContext& fc);
  // The two halves of PlaceFloat: the float laid out in the room at y, its
  // margin box then known; and placed there or further down. In between it
  // may move down whole to where the room is as wide (MoveLaidFloat).
  static TLaidFloat LayOutFloat(TLumoraRenderItem& item, float y, const TLumoraContainingBlock& cb,
                                TLumoraFormattingContext& fc);
  float SettleFloat(TLumoraRenderItem& item, const TLaidFloat& laid,
                    const TLumoraContainingBlock& cb, TLumoraFormattingContext& fc);
  // Takes a float laid out but not placed to y: moved whole where the room
  // reaches as far right as where it was laid out, else laid out afresh.
  static void MoveLaidFloat(TLumoraRenderItem& item, TLaidFloat& laid, float y,
                            const TLumoraContainingBlock& cb, TLumoraFormattingContext& fc);

 protected:
  // Applies the width clamps that do not depend on the content to the block
  // the content is laid out in.
  void NarrowBeforeLayout(const TLumoraContainingBlock& parent, TLumoraContainingBlock& cb) const;
  // Takes over the children of the block it replaces and its place.
  void TakePlaceOf(TLumoraRenderItem& block);
};

}  // namespace lumora
