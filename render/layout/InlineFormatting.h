// The inline formatting context box: the children of a block whose content
// is all inline-level, laid out in line boxes. The walk goes through the
// inline render items in document order, measures each, decides where lines
// end, starts lines below or beside floats, places the floats it meets,
// re-flows the last line when a float narrows it and closes every line.
// Coordinates are those of the box's content area.
#pragma once

#include <memory>
#include <vector>

#include "render/layout/BlockBox.h"
#include "render/layout/FormattingContext.h"
#include "render/layout/LaidLines.h"
#include "render/layout/LineBox.h"

namespace lumora {

class TLumoraRenderInlineContext : public TLumoraRenderBlock {
 public:
  explicit TLumoraRenderInlineContext(TLumoraElement* element) : TLumoraRenderBlock(element) {}

  // A context box is already normalised: it initialises as a plain box.
  std::unique_ptr<TLumoraRenderItem> Init() override;
  std::unique_ptr<TLumoraRenderItem> Clone() const override;
  const char* ClassName() const override { return "RenderInlineContext"; }
  // Moves the lines down for vertical-align middle or bottom (table cells).
  void ApplyVerticalAlign() override;
  float GetFirstBaseline() override;
  float GetLastBaseline() override;
  // Lays the content out in lines; returns the widest line or float.
  float LayoutContent(float x, float y, bool secondPass, const TLumoraContainingBlock& cb,
                      TLumoraFormattingContext* fc) override;
  // A float of that side was just placed beside the last line: re-fits it.
  void FixLineWidth(TLumoraElementFloat side, const TLumoraContainingBlock& cb,
                    TLumoraFormattingContext* fc) override;

  // The lines of the last layout, and the boxes on one of them.
  const TLumoraLaidLines& GetLines() const { return Lines; }
  TLumoraLaidLines::TLineBoxes BoxesOfLine(size_t index) const {
    return Lines.BoxesOf(index, OwnedBoxes());
  }

 private:
  enum class TWalkStep { Leaf, Enter, Leave };

  // The state of a running layout, on the stack of LayoutContent and handed
  // to each step: the box outlives it by the whole page, and every box of
  // the family takes a pool cell of this class's size.
  struct TLayoutRun;
  // The box's innermost run on this thread, if its layout is running.
  TLayoutRun* FindRun() const;

  void WalkInlineItems(TLayoutRun& run);
  void AddInlineItem(TLayoutRun& run, TLumoraRenderItem& item, TWalkStep step);
  void PlaceItem(TLayoutRun& run, std::unique_ptr<TLumoraLineBoxItem> item);
  // Finds an absolutely or fixed positioned box its static position: where
  // the line has come to when the box was inline-level, as the line is
  // aligned, else the start of a line below the content before it. It takes
  // no room, and is laid out there once the lines are finished.
  static void PlaceOutOfFlow(TLayoutRun& run, TLumoraRenderItem& box);
  // Puts the place of a positioned box that was inline-level at the end of
  // the last line, or keeps it for the start of the next one.
  static void HoldOutOfFlow(TLayoutRun& run, std::unique_ptr<TLumoraLineBoxItem> place);
  // Lays out the positioned boxes whose places the finished line holds.
  static void LayOutOutOfFlowOf(TLayoutRun& run, const TLumoraLineBox& line);
  // Lays out the boxes kept for the next line on a line of their own at
  // top, aligned in the room there, when the content after them moves below
  // the floats.
  void LayOutOutOfFlowOnEmptyLine(TLayoutRun& run, float top) const;
  // Lays out the boxes kept for the first line of content that has none,
  // each in the room the line had when it came.
  void LayOutOutOfFlowInFirstRooms(TLayoutRun& run) const;
  // Closes the last line and opens one where the item fits after leadWidth
  // of items that go before it; top and edges become the new line's.
  void NewLine(TLayoutRun& run, TLumoraLineBoxItem& item, float leadWidth, float& top,
               TLumoraLineEdges& edges);
  // A line of this context at top between the edges, indented when first.
  std::unique_ptr<TLumoraLineBox> OpenLine(const TLayoutRun& run, float top,
                                           const TLumoraLineEdges& edges) const;
  TLumoraLineItemList FinishLastLine(TLayoutRun& run, bool isLastLine);
  bool StaysBesideFloats(const TLayoutRun& run) const;
  // The width a finished line asks of its box: its content past the box's
  // own floats when it fits beside them, or as far as it runs over them.
  float FittingReach(const TLayoutRun& run, const TLumoraLineBox& line, float reach) const;
  // A min-content measure counts floats and lines apart: no line stays
  // beside a float to overflow it.
  static bool InMinContentMeasure(const TLayoutRun& run);
  float OverflowingReach(const TLayoutRun& run, const TLumoraLineBox& line, float reach) const;
  // Places the floats kept for the line after the last, finished one, at y.
  void PlaceNextLineFloats(TLayoutRun& run, float y);
  // Places a float these lines met, at the top y of its line or below.
  void PlaceFloatMet(TLayoutRun& run, TLumoraRenderItem& box, float y, const TLaidFloat* laid);
  static float LastLineBottom(const TLayoutRun& run);
  // Whether the floats kept for the next line go up beside lead, the width
  // of what starts that line, between edges at top.
  static bool NextLineFloatsFit(TLayoutRun& run, float top, const TLumoraLineEdges& edges,
                                float lead);
  // Whether a box too wide for the line's room would find none wider on a
  // line below: the line holds nothing yet and no float narrows it, or its
  // lines stay beside the floats.
  bool HasNoWiderRoomBelow(const TLayoutRun& run, const TLumoraLineBox& line) const;
  // Whether the line, content without a break so far, opened beside floats
  // that leave too little room for it and the item: a line below them has
  // more.
  bool IsUnbrokenRunBesideFloats(const TLayoutRun& run, const TLumoraLineBox& line,
                                 const TLumoraLineBoxItem& item) const;
  // Whether the item may not join the line, which holds only inline boxes
  // of no edges opened before floats that now leave it too little room.
  bool StandsBeforeFloatsSince(const TLayoutRun& run, const TLumoraLineBox& line,
                               const TLumoraLineBoxItem& item) const;
  // The last line's items, the line dropped.
  static TLumoraLineItemList TakeUnseenLine(TLayoutRun& run);
  static TLumoraLineEdges EdgesAt(const TLayoutRun& run, float y);
  // The room beside every float that meets the band from y down by height.
  static TLumoraLineEdges BandEdgesAt(const TLayoutRun& run, float y, float height);
  // List-marker and text indents of the first line.
  float FirstLineIndent(const TLayoutRun& run) const;
  // Eight spaces of the context's own font, whatever font a tab is in.
  float TabInterval() const;
  TLumoraLaidLines::TOwnedBoxes OwnedBoxes() const { return Children; }

  TLumoraLaidLines Lines;
};

// The box that replaces a block whose children are all inline-level.
std::unique_ptr<TLumoraRenderBlock> NewRenderInlineContext(TLumoraElement* element);

}  // namespace lumora
