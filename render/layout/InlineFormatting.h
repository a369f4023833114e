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

  // The lines of the last layout.
  const TLumoraLaidLines& GetLines() const { return Lines; }

 private:
  enum class TWalkStep { Leaf, Enter, Leave };

  void WalkInlineItems();
  void AddInlineItem(TLumoraRenderItem& item, TWalkStep step);
  void PlaceItem(std::unique_ptr<TLumoraLineBoxItem> item);
  // Closes the last line and opens one where the item fits; top and edges
  // become the new line's.
  void NewLine(TLumoraLineBoxItem& item, float& top, TLumoraLineEdges& edges);
  TLumoraLineItemList FinishLastLine(bool isLastLine);
  TLumoraLineEdges EdgesAt(float y) const;
  // List-marker and text indents of the first line.
  float FirstLineIndent() const;

  // The state of a running layout, on the stack of LayoutContent: the box
  // outlives it by the whole page, and every box of the family takes a
  // pool cell of this class's size.
  struct TLayoutRun;

  TLumoraLaidLines Lines;
  TLayoutRun* Run = nullptr;  // while LayoutContent runs
};

// The box that replaces a block whose children are all inline-level.
std::unique_ptr<TLumoraRenderBlock> NewRenderInlineContext(TLumoraElement* element);

}  // namespace lumora
