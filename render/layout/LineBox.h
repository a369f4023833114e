// One line of an inline formatting context: its edges, the items placed on
// it left to right, and, once finished, its height and baseline. Coordinates
// are the content coordinates of the inline-context box that owns the line.
#pragma once

#include <limits>
#include <vector>

#include "render/css/StyleKeywords.h"
#include "render/foundation/CssLength.h"
#include "render/foundation/Types.h"
#include "render/layout/LineItems.h"

namespace lumora {

// How far a line's content may reach past its right edge and still fit:
// half a pixel, part of the line-fit rule. A word up to half a pixel too
// wide stays on its line.
inline constexpr float kLineFitSlack = 0.5f;

struct TVaExtent;

class TLumoraLineBox {
 public:
  TLumoraLineBox(float top, float left, float right, const TLumoraCssLength& lineHeight,
                 float lineHeightPx, const TLumoraFontMetrics& fontMetrics,
                 TLumoraTextAlign textAlign, bool quirksCell);
  TLumoraLineBox(const TLumoraLineBox&) = delete;
  TLumoraLineBox& operator=(const TLumoraLineBox&) = delete;

  float GetTop() const { return Top; }
  float GetLeft() const { return Left; }
  float GetRight() const { return Right; }
  float GetBottom() const { return Top + Height; }
  float GetContentWidth() const { return ContentWidth; }
  // Distance from the bottom edge up to the baseline.
  float GetBaseline() const { return Baseline; }
  // The items while the line is laid out. Once the inline context's layout
  // is over, the context keeps only the lines' extents and the boxes of
  // their plain items (TLumoraLaidLines) and frees the line.
  const TLumoraLineItemList& GetItems() const { return Items; }

  // The line owns the item from here on, unless it drops it as collapsed
  // white space.
  void AddItem(std::unique_ptr<TLumoraLineBoxItem> item);
  // whiteSpace: the white-space of the inline-context element.
  bool CanHold(const TLumoraLineBoxItem& item, TLumoraWhiteSpace whiteSpace) const;
  // Whether a positioned box that was inline-level, coming now, stands at
  // the line's end rather than at the start of the next line: it does
  // unless a forced break ends the line, or the line is already past its
  // right edge and may break after what ends it.
  bool EndHoldsOutOfFlow(TLumoraWhiteSpace whiteSpace) const;
  // A line break that clears no floats ends the line: nothing in flow joins
  // it any more.
  bool EndsWithForcedBreak() const;
  // No plain item that is neither skipped nor a line break.
  bool IsEmpty() const;
  // Content came since the line was last emptied: not empty, asked at once.
  bool HoldsContent() const { return HasContent; }
  bool EndsWithSpace() const;
  bool IsBreakOnly() const;
  TLumoraRenderItem* GetFirstRenderItem() const;
  TLumoraRenderItem* GetLastRenderItem() const;
  void ShiftY(float dy);
  float GetItemsWidth() const;
  // Width without the collapsible white space that ends the line so far,
  // which would hang or go were the line to end there.
  float WidthBeforeTrailingSpace() const;
  // Moves the line to new edges after a float narrowed it; gives back the
  // items that no longer fit, for the caller to place again.
  TLumoraLineItemList Refit(float newLeft, float newRight);
  // Empties the line, handing every item to the caller.
  TLumoraLineItemList TakeItems();
  // Whether the line may break somewhere after its first content.
  bool HasBreakAfterContent() const;
  // Hands over the items after the line's last break, for them to start the
  // next line; nothing when no break lies after content on the line, or when
  // only white space and ends of inline boxes follow the break.
  TLumoraLineItemList TakeAfterLastBreak();
  // The width of what TakeAfterLastBreak would hand over.
  float WidthAfterLastBreak() const;
  // The width of the inline boxes that open at the line's end with nothing
  // in them yet: they go with what comes next, whether it breaks or not.
  float OpeningEdgesAtEnd() const;
  // Closes the line (LineFinishing.cpp): trims its end, aligns and places
  // the items, sets Height and Baseline and records the rectangles of inline
  // elements. Returns the markers that open the next line. A line may be
  // finished again after more items joined it; it is then aligned afresh,
  // not a second time.
  TLumoraLineItemList Finish(bool isLastLine, const TLumoraContainingBlock& containingBlock);

  float Top;
  float Left;
  float Right;
  float Height = 0;  // while filling, the tallest outer height so far
  float Width = 0;   // sum of the items' widths; the next item goes at Left + Width
  TLumoraCssLength LineHeight;
  float LineHeightPx;
  TLumoraFontMetrics FontMetrics;
  float Baseline = 0;
  TLumoraTextAlign TextAlign;
  float ContentWidth = 0;
  // A table cell in a quirks-mode document: empty lines and lines of
  // atomic boxes only take less height.
  bool QuirksCell;
  // Distance between tab stops: eight spaces of the inline context's font,
  // from its content edge. 0 leaves tabs as wide as their text.
  float TabInterval = 0;
  // A document in no-quirks mode: every line is as tall as the line-height
  // boxes of its strut and inline elements and its atomic boxes reach. Lines
  // of other documents take less height where text is missing or smaller.
  bool StandardsMode = false;
  // The right edge of the room the line opened in, where floats narrowed
  // it; infinite where none did. Floats that went up beside it later leave
  // this as it was.
  float RightBesideFloatsAtOpening = std::numeric_limits<float>::infinity();

 private:
  void UndoPreviousFinish();
  // Keeps TrailingSpaceWidth as an item joins the line, or after items left.
  void CountTrailingSpace(const TLumoraLineBoxItem& item);
  void RecountTrailingSpace();
  void TrimEnd(bool isLastLine, TLumoraLineItemList& carried);
  void FinishEmpty();
  // The preserved white space that ends a line that wraps under pre-wrap:
  // it hangs past the edge and gives the line no width, so a measure of
  // the content leaves it out.
  float HangingSpaceWidth() const;
  // Moves the places of positioned boxes with the aligned content beside
  // them.
  void AlignOutOfFlow();
  // A line lower than an item aligned top or bottom grows to its height.
  void FitTopAndBottomAligned(const TVaExtent& topAligned, const TVaExtent& bottomAligned,
                              float& toBaseline);
  void RecordInlineBox(TLumoraRenderItem& item, const TLumoraPosition& box);

  // Where the items after the line's last break start.
  size_t FirstAfterLastBreak() const;

  TLumoraLineItemList Items;
  // Index of the first item after the line's last break: the plain item a
  // break may come before, once the line holds content. 0 for none.
  size_t LastBreak = 0;
  // The width of the collapsible white space after the line's last word or
  // box; kept as items come, since floats ask for it one by one.
  float TrailingSpaceWidth = 0;
  // A plain item that is neither collapsed white space nor a line break
  // has been added since the line was last emptied.
  bool HasContent = false;
  // Inline elements that received a rectangle from the last finish, in the
  // order received.
  std::vector<TLumoraRenderItem*> HandedBoxes;
};

}  // namespace lumora
