// The render-tree box. Every layout box derives from TLumoraRenderItem: it
// holds the element that made it, the owned children and the content box;
// every box but a text run's holds its used margins, padding and borders
// (TLumoraRenderBox). Its layout entry is what every container calls for a
// child.
#pragma once

#include <cassert>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "render/css/CssObjectPool.h"
#include "render/foundation/CompactVector.h"
#include "render/foundation/Types.h"
#include "render/layout/ScrollView.h"

namespace lumora {

class TLumoraElement;
class TLumoraFormattingContext;
struct TLumoraCssLength;

// The box classes an element asks for by its display type.
enum class TLumoraRenderItemKind : uint8_t {
  Block,
  Inline,
  Table,
  TablePart,
  TableRow,
  Flex,
  Grid,
};

// Kinds of a containing-block value.
inline constexpr uint8_t cbAbsolute = 0;
inline constexpr uint8_t cbPercent = 1;
inline constexpr uint8_t cbAuto = 2;
inline constexpr uint8_t cbNone = 3;

// Size-mode bits of a containing block.
inline constexpr uint32_t smExactWidth = TLumoraContainingBlock::ImposedWidth;
inline constexpr uint32_t smExactHeight = TLumoraContainingBlock::ImposedHeight;
inline constexpr uint32_t smMeasuring = TLumoraContainingBlock::InheritedMode;
// Set beside smMeasuring while the width a box is measured in stands for no
// room at all (its min-content width) or for room for everything (its
// max-content width), down to the first box of a known width: the rules that
// fill the room (fr tracks, percentage tracks, stretched items) size to the
// content instead, so that no stand-in width reaches a used one.
inline constexpr uint32_t smMinContent = TLumoraContainingBlock::MinContentMode;
inline constexpr uint32_t smMaxContent = TLumoraContainingBlock::MaxContentMode;
inline constexpr uint32_t smContentMeasure = smMinContent | smMaxContent;
// Set beside a content measure a flex or grid container takes of its item,
// down to the first box of a known width: no room stands behind the
// measure, so a table inside asks its percentage columns for no more than
// their content, as it does in a cell being measured.
inline constexpr uint32_t smItemContent = TLumoraContainingBlock::ItemContentMode;
// The caller reads only the box's sizes and lays it out again for real
// afterwards, so nothing inside needs a final layout. Every containing
// block derived from one that has it keeps it, down to the cells of a
// table, whose layouts a sizes-only caller reuses like measures; a
// container adds it to a child's when it measures the child.
inline constexpr uint32_t smSizesOnly = TLumoraContainingBlock::SizesOnlyMode;
// Set beside smMeasuring where the measure is the box's final layout (a
// grid item shrunk in its area): the boxes inside stay where it leaves them,
// so a float or fit-content block inside, whose kept measure holds what it
// floats placed against that measure's stand-in room, is laid out again.
inline constexpr uint32_t smFinalMeasure = TLumoraContainingBlock::FinalMeasureMode;

// Which boxes a positioned-layout pass places.
// How a painting walk goes when the same picture is painted more than once,
// in frames that each show a band of it: the first walk notes for each box
// and phase the picture rows painting it may ink (TLumoraBandIndex), and
// the later walks pass over the boxes whose rows miss their frame. What
// elements draw never depends on the frame, so a box passed over would have
// drawn nothing the frame shows. A container whose canvas does not measure
// ink leaves every box painted.
enum class TLumoraRepaint : uint8_t { Once, First, Again };

enum class TLumoraPositionedMode : uint8_t { AbsoluteAndFixed, AbsoluteOnly, FixedOnly };

// A hit-test candidate is passed over when the filter answers false.
using TLumoraHitFilter = std::function<bool(const TLumoraRenderItem*)>;

// The used margins, padding and borders of a box.
struct TLumoraBoxOutlines {
  TLumoraMargins Margins;
  TLumoraMargins Padding;
  TLumoraMargins Borders;
};

// The sides an inline box's line piece holds of the box's margins, padding
// or borders: the left ones in its first piece only, the right ones in its
// last; every piece holds the top and bottom ones.
inline TLumoraMargins SidesOfPiece(TLumoraMargins sides, bool first, bool last) {
  if (!first) sides.Left = 0;
  if (!last) sides.Right = 0;
  return sides;
}

// What a text run reads: its outlines are always zero.
inline constexpr TLumoraBoxOutlines kNoOutlines{};

// A box's children: one word in the box, as most boxes (every word's) have
// none, and a box of one child (a table cell's) keeps it in that word. The
// longer lists come from the pool the boxes come from.
using TLumoraRenderItemList =
    TLumoraCompactVector<std::unique_ptr<TLumoraRenderItem>,
                         TLumoraCssPoolAllocator<std::unique_ptr<TLumoraRenderItem>>,
                         TLumoraCompactForm::OneInWord>;

class TLumoraRenderItem {
 public:
  // One a box of the page: pooled like the elements.
  LUMORA_CSS_POOLED_OBJECT
  // Children are released bottom-up without recursion: the element tree a
  // render tree mirrors may be deep.
  virtual ~TLumoraRenderItem();
  TLumoraRenderItem(const TLumoraRenderItem&) = delete;
  TLumoraRenderItem& operator=(const TLumoraRenderItem&) = delete;

  // --- Virtual operations ---

  // x, y: the margin-box corner in the parent's content coordinates; the
  // result is the used outer width. Each implementation places Pos itself.
  virtual float DoLayout(float x, float y, const TLumoraContainingBlock& cb,
                         TLumoraFormattingContext* fc, bool secondPass);
  virtual float GetMaxContentWidth() const;
  // Painting and hit testing walk the tree in phases; see the painting unit.
  virtual void DrawChildren(float x, float y, const TLumoraPosition* clip, int32_t phase,
                            int32_t zIndex);
  virtual TLumoraElement* GetChildByPoint(float x, float y, float clientX, float clientY,
                                          int32_t phase, int32_t zIndex,
                                          const TLumoraHitFilter* filter);
  virtual TLumoraElement* GetTextElementAtPoint(float x, float y);
  virtual TLumoraElement* GetNearestTextElement(float x, float y);
  // Registers the box with its element and initialises the children. The
  // result is the box that takes this one's place, or null when this box
  // stays; the caller puts a replacement in and frees this box.
  virtual std::unique_ptr<TLumoraRenderItem> Init();
  virtual void ApplyVerticalAlign();
  // Distances from the margin-box top.
  virtual float GetFirstBaseline();
  virtual float GetLastBaseline();
  // A new, empty box of the same class for the same element.
  virtual std::unique_ptr<TLumoraRenderItem> Clone() const = 0;
  virtual void GetInlineBoxes(TLumoraPositionList& boxes) const;
  virtual void AddInlineBox(const TLumoraPosition& box);
  virtual void ClearInlineBoxes();
  virtual float GetDrawTopInset() const;
  virtual float GetDrawBottomInset() const;
  virtual void ShiftY(float dy);
  // The class name without its library prefix, for dumps of the tree.
  virtual const char* ClassName() const;

  // --- Layout entry and box model ---

  // The entry every container calls for a child: resolves the outlines,
  // runs DoLayout in the right formatting context and returns its result.
  float Layout(float x, float y, const TLumoraContainingBlock& cb, TLumoraFormattingContext* fc,
               bool secondPass);
  // Resolves padding, border widths and margins against a width.
  void CalcOutlines(float width);
  // Makes this box one piece of an inline split around blocks: a side where
  // the element goes on in another piece has no margin, border or padding.
  void SetSplitSides(bool continuesBefore, bool continuesAfter);
  // The containing block this box offers its content, from its parent's.
  void CalcContainingBlock(const TLumoraContainingBlock& parent, TLumoraContainingBlock& result);
  void CalcCbValue(const TLumoraCssLength& length, float base, TLumoraCbValue& value) const;
  // How far the box must move right for auto margins within a width.
  float CalcAutoMargins(float width);
  // An anonymous block around a run of inline content among a block
  // container's blocks. Percentages pass it by: what it holds resolves them
  // against the block container, and its height is its lines'.
  bool IsAnonymousBlockInFlow() const;

  // --- Positioned layout (PositionedLayout.cpp) ---

  // Rebuilds the positioned lists of the subtree, in document order; true
  // when an absolutely or fixed positioned box lies in it.
  bool CollectPositioned();
  // Files a positioned box under this box, or under the nearest ancestor
  // that is positioned, or under the root.
  void AddPositioned(TLumoraRenderItem* box);
  // Places the absolute or fixed boxes of the positioned lists below this
  // box, then orders each list by z-index.
  void LayoutPositioned(TLumoraPositionedMode mode);
  // From the containing-block origin of a listed box to its parent's
  // content-box origin.
  TLumoraPoint GetPositionedOffset(const TLumoraRenderItem& box) const;
  // The padding box this box offers the absolute boxes it lists, in the
  // coordinates its Pos lies in.
  TLumoraPosition PositionedContainingBox() const;
  // A content size clamped by the max, then the min size of the axis, plus
  // the outline of that axis.
  float ClampOuterWidth(float width, float cbWidth) const;
  float ClampOuterHeight(float height, float cbHeight) const;
  // Moves a relatively positioned box by its offsets, once per layout.
  void ApplyRelativeShift(const TLumoraContainingBlock& cb);
  // The same for a box whose container has just set its position outright
  // (a flex or grid item): whatever shifted the box before is gone.
  void ApplyRelativeShiftAtNewPlace(const TLumoraContainingBlock& cb) {
    RelativeShifted = false;
    ApplyRelativeShift(cb);
  }
  // How far the relative shift of this layout moved the box down (0 when it
  // has not been shifted): where the box would stand without it is where it
  // takes room.
  float RelativeShiftY() const { return RelativeShifted && Rare ? Rare->RelativeShiftY : 0.0f; }
  // Grows rect by the border boxes of the shown subtree at offset (x, y).
  void UnionPaintBox(TLumoraPosition& rect, float x, float y) const;

  // --- End of positioned layout ---

  void AddChild(std::unique_ptr<TLumoraRenderItem> child) {
    child->Parent = this;
    Children.push_back(std::move(child));
  }

  // The used margins, padding and borders. A text run's are always zero: its
  // box holds none and reads kNoOutlines, for a page has one for every word
  // and every space between words.
  const TLumoraMargins& Margins() const { return Outlines().Margins; }
  const TLumoraMargins& Padding() const { return Outlines().Padding; }
  const TLumoraMargins& Borders() const { return Outlines().Borders; }
  // For boxes with outlines only (HasOutlines).
  TLumoraMargins& MutableMargins() { return MutableOutlines().Margins; }
  TLumoraMargins& MutablePadding() { return MutableOutlines().Padding; }
  TLumoraMargins& MutableBorders() { return MutableOutlines().Borders; }

  float GetOuterWidth() const {
    return Pos.Width + Margins().Width() + Padding().Width() + Borders().Width();
  }
  float GetOuterHeight() const {
    return Pos.Height + Margins().Height() + Padding().Height() + Borders().Height();
  }
  // Horizontal (vertical) margins, padding and borders together.
  float OutlineWidth() const { return Margins().Width() + Padding().Width() + Borders().Width(); }
  float OutlineHeight() const {
    return Margins().Height() + Padding().Height() + Borders().Height();
  }
  // From the margin-box corner to the content-box corner.
  float ContentOffsetX() const { return Margins().Left + Padding().Left + Borders().Left; }
  float ContentOffsetY() const { return Margins().Top + Padding().Top + Borders().Top; }
  TLumoraPosition GetAbsolutePosition() const;
  float GetContentOffsetTop() const;
  float GetContentOffsetBottom() const;
  bool CanCollapseTopMargin() const;
  bool CanCollapseBottomMargin() const;
  bool IsInFlexContainer() const;
  bool IsInGridContainer() const;
  // Depth in the render tree, anonymous boxes included; set by Init.
  int32_t GetDepth() const { return Depth; }

  // --- Painting, hit testing and document size (Painting.cpp, HitTesting.cpp) ---

  // Not collapsed white space, displayed and visible.
  bool IsShown() const;
  // Paints the box's subtree in phases, z-index layers included when
  // withPositioned is set; x, y as for DrawChildren.
  void DrawStackingContext(float x, float y, const TLumoraPosition* clip, bool withPositioned);
  // The topmost element under the point, in the reverse of painting order.
  // x, y are in the coordinates of the box's Pos; fixed boxes are searched
  // at the client point, which is relative to the viewport.
  TLumoraElement* GetElementByPoint(float x, float y, float clientX, float clientY,
                                    const TLumoraHitFilter* filter);
  // The border box (each line's rectangle for inline boxes and table rows)
  // holds the point; left and top edges count, right and bottom do not.
  bool IsPointInside(float x, float y) const;
  // Grows size to the right and bottom edges of the subtree, the box's Pos
  // taken relative to (x, y); boxes with overflow scroll or auto keep their
  // children's extent in their scroll view instead.
  void CalcContentSize(TLumoraSize& size, float x, float y);
  // The offset of a relative box that positioned layout has not shifted.
  TLumoraPoint GetPendingRelativeShift() const;
  float GetScrollX() const { return GetScrollView() ? GetScrollView()->ScrollX : 0; }
  float GetScrollY() const { return GetScrollView() ? GetScrollView()->ScrollY : 0; }
  // The scrolling state of a box with overflow scroll or auto; null for the
  // others.
  TLumoraScrollView* GetScrollView() const { return Rare ? Rare->ScrollView.get() : nullptr; }
  void SetScrollView(std::unique_ptr<TLumoraScrollView> view) {
    if (view || Rare) RareData().ScrollView = std::move(view);
  }
  // --- End of painting and hit testing ---

  // --- Shrink-to-fit measures (LayoutReuse.cpp) ---

  // The narrowest and the widest content box of a box that starts its own
  // formatting context: its longest word and its longest line. They are
  // taken with the percentages of everything inside the box resolving as
  // against a width not known yet, as CSS sizing resolves such cyclic
  // percentages for intrinsic sizes (margins and padding as zero, widths as
  // auto, width limits as none), so they do not depend on the width the box
  // is asked at and are kept once a layout pass: a nest of shrink-to-fit
  // boxes is measured level by level, not once for every width an outer
  // level tries. Inside the final layout the percentages take the width the
  // box ends up with.
  struct TContentWidths {
    float Min = 0, Max = 0;
  };
  // A box of auto width that lays out as a block or a flex container and
  // shrinks to fit (LayoutShrunk): tables, grid containers and replaced
  // elements size themselves.
  bool ShrinksToFit() const;
  TContentWidths ContentWidthsInPass(const TLumoraContainingBlock& cb,
                                     TLumoraFormattingContext& fc);
  // Lays out a box of auto width at x, y shrunk to fit available (the
  // margin box's room): its content widths clamped to the room, then to its
  // own min- and max-width; the outlines resolved against cb, the box's
  // containing block. Returns the used margin-box width.
  float LayoutShrunk(float x, float y, const TLumoraContainingBlock& cb, float available,
                     TLumoraFormattingContext& fc);
  // Inside a measure of a box around, stands the box as its kept measure of
  // that content width left it, at x, y, its subtree not laid out again;
  // true where the width is one of its measures for fc's pass.
  bool StandAsKeptMeasure(float x, float y, float content, const TLumoraFormattingContext& fc);
  // Whether the box is being laid out for its own measures.
  bool MeasuringItself() const { return Rare && Rare->MeasuringItself; }
  // The measures last kept and the pass they were taken in (0: none kept),
  // for checks that a box measures the same whatever width it is asked at.
  uint64_t KeptContentWidths(TContentWidths& widths) const;
  // The margin-box width LayoutShrunk would give the box in that room, with
  // its outlines resolved as there, and the box not laid out: what a line
  // asks before it takes a float.
  float ShrunkOuterWidth(const TLumoraContainingBlock& cb, float available,
                         TLumoraFormattingContext& fc);

 private:
  // The content width of the box shrunk to fit that room; leaves its
  // outlines resolved as LayoutShrunk lays it out with them.
  float ShrunkContentWidth(const TLumoraContainingBlock& cb, float available,
                           TLumoraFormattingContext& fc);

 public:
  // The baseline a line aligns the box by: while an outer box is only being
  // measured, a box answered from its kept measure holds the baseline that
  // measure left, its subtree standing as another layout left it.
  float BaselineInLine();

  TLumoraElement* Element;              // not owned
  TLumoraRenderItem* Parent = nullptr;  // not owned
  TLumoraRenderItemList Children;
  TLumoraPosition Pos;
  const TLumoraRenderItemKind Kind : 4;
  // A TLumoraRenderBox: every box but a text run's.
  const bool HasOutlines : 1;
  // One bit each: a page has a box for every word and every space between,
  // so the box is kept small.
  bool Skip : 1 = false;
  bool Positioned : 1 = false;
  bool RelativeShifted : 1 = false;
  // Pieces of an inline split around blocks: the element has a piece
  // before (left) or after (right) this one.
  bool ContinuesBefore : 1 = false;
  bool ContinuesAfter : 1 = false;
  // The block the layout wraps around children that need one (a run of
  // inline content among blocks, a flex container's text); its element is
  // anonymous and of display block, which no selector changes.
  bool AnonymousWrapper : 1 = false;
  // A column flex container of no definite height imposed this box's
  // height: the height is the content's, and a percentage of it stands
  // for auto as it would under any height the content gives.
  bool HeightFromFlexContent : 1 = false;
  // Set only while a row flex item's content is measured for its automatic
  // minimum: the box's own width then stands as auto, so the measure is its
  // content's narrowest rather than the width it is given.
  bool WidthLeftToContent : 1 = false;

 protected:
  // Depth in the render tree, which InitChildren holds within
  // kMaxLayoutDepth.
  int16_t Depth = 0;

 public:
  float MaxContentWidth = 0;

  // The positioned boxes filed under this box, in document order (not
  // owned); PositionedBoxesToFill makes the list for the first one.
  const std::vector<TLumoraRenderItem*>& GetPositionedBoxes() const;
  std::vector<TLumoraRenderItem*>& PositionedBoxesToFill() { return RareData().PositionedBoxes; }
  void ClearPositionedBoxes() {
    if (Rare) Rare->PositionedBoxes.clear();
  }

 protected:
  TLumoraRenderItem(TLumoraElement* element, TLumoraRenderItemKind kind, bool hasOutlines)
      : Element(element), Kind(kind), HasOutlines(hasOutlines) {}

  // Init of the children in order, each replaced by what its Init returns.
  // Children past the depth bound are dropped with their subtrees.
  void InitChildren();
  // For boxes that initialise descendants other than their children, as a
  // table does its cells.
  static void SetDepthOf(TLumoraRenderItem& item, int32_t depth) {
    item.Depth = static_cast<int16_t>(depth);
  }

 private:
  const TLumoraBoxOutlines& Outlines() const;
  TLumoraBoxOutlines& MutableOutlines();

  // A measuring layout kept for the pass: what it left on the box itself.
  struct TKeptMeasure {
    float Width = 0, Height = 0;
    float Baseline = 0;
    float MaxContentWidth = 0;
  };

  // What few boxes hold: a scroll view, positioned boxes filed under them,
  // kept shrink-to-fit measures, a relative shift. Made at the first need,
  // so that the boxes of words and spaces do not carry it.
  struct TRareData {
    std::unique_ptr<TLumoraScrollView> ScrollView;
    std::vector<TLumoraRenderItem*> PositionedBoxes;
    // The pass the measures are of; 0 keeps none.
    uint64_t MeasuresPass = 0;
    TKeptMeasure Narrowest, Widest;
    // Set while ContentWidthsInPass lays the box out for its measures.
    bool MeasuringItself = false;
    // Set while the box stands as a kept measure, until it is laid out.
    bool AnsweredFromMeasure = false;
    float AnsweredBaseline = 0;
    // The vertical part of the last relative shift.
    float RelativeShiftY = 0;
  };
  TRareData& RareData() {
    if (!Rare) Rare = std::make_unique<TRareData>();
    return *Rare;
  }

  std::unique_ptr<TRareData> Rare;
};

// A box with margins, padding and borders: every box but a text run's.
class TLumoraRenderBox : public TLumoraRenderItem {
 public:
  explicit TLumoraRenderBox(TLumoraElement* element,
                            TLumoraRenderItemKind kind = TLumoraRenderItemKind::Block);

  std::unique_ptr<TLumoraRenderItem> Clone() const override;

 private:
  friend class TLumoraRenderItem;
  TLumoraBoxOutlines OwnOutlines;
};

// A test of one bit and no virtual call: these are read all through layout.
inline const TLumoraBoxOutlines& TLumoraRenderItem::Outlines() const {
  return HasOutlines ? static_cast<const TLumoraRenderBox*>(this)->OwnOutlines : kNoOutlines;
}

inline TLumoraBoxOutlines& TLumoraRenderItem::MutableOutlines() {
  assert(HasOutlines);
  return static_cast<TLumoraRenderBox*>(this)->OwnOutlines;
}

}  // namespace lumora
