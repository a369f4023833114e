// Flex items: what the flex algorithm needs to know about one child box of a
// flex container for one layout (base size, limits, factors, order, auto
// margins, alignment), with the axis-specific operations in a row and a
// column form so that the line algorithm never asks which axis is which.
// Sizes are outer (margin-box) sizes unless a name says otherwise.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "render/css/StyleKeywords.h"
#include "render/foundation/Types.h"

namespace lumora {

class TLumoraFlexLine;
class TLumoraFormattingContext;
class TLumoraRenderItem;

// Flex factors are kept in thousandths; larger factors count as this many.
inline constexpr int32_t kMaxFlexFactor = 1000000000;

// What a measuring layout of a box tells its container.
struct TLumoraMeasuredBox {
  float Result = 0;  // what the layout returned
  float OuterWidth = 0;
  float OuterHeight = 0;
  // As the box's GetFirstBaseline and GetLastBaseline answered after the
  // layout: a box restored from a measure has a stale subtree to read them
  // from.
  float FirstBaseline = 0;
  float LastBaseline = 0;
};

// Measures of child boxes kept for one layout pass. Flex and grid
// containers lay a child out several times only to learn its size; nested
// containers would multiply those layouts level by level. A measure asked
// again with the same containing block in the same pass restores the box's
// sizes instead. The box's subtree is then stale, so only layouts whose
// caller reads nothing but the outer sizes, and lays the box out for real
// afterwards, go through here.
class TLumoraItemMeasures {
 public:
  TLumoraMeasuredBox Measure(TLumoraRenderItem& item, float x, float y,
                             const TLumoraContainingBlock& cb, TLumoraFormattingContext* fc);
  // The item's max-content and min-content outer widths. They do not depend
  // on the room the container has, so each is measured once per pass: nested
  // containers would otherwise measure every level anew for every width the
  // levels above try.
  float MaxContentWidth(TLumoraRenderItem& item, const TLumoraContainingBlock& cb,
                        TLumoraFormattingContext* fc);
  float MinContentWidth(TLumoraRenderItem& item, const TLumoraContainingBlock& cb,
                        TLumoraFormattingContext* fc);
  // The min-content outer width of the item's content with the item's own
  // width left to it (its width as auto), kept for the pass like the two
  // above. Laying the subtree out for it drops the kept min-content measure,
  // so that the caller's next min-content measure lays the subtree out again
  // and stays the latest layout of it.
  float ContentMinimum(TLumoraRenderItem& item, const TLumoraContainingBlock& cb,
                       TLumoraFormattingContext* fc);
  // Whether a box in the item's subtree reads the width of its containing
  // block (lengths in percentages, tables, grids); asked once per pass.
  bool DependsOnRoom(const TLumoraRenderItem& item, const TLumoraFormattingContext* fc);

 private:
  // Records are kept from pass to pass and cleared when a new pass first
  // reads them: freeing them all at once at the start of every pass made
  // the allocator hand memory back to the system at every level of a nest.
  struct TRoomReader {
    uint64_t Pass = 0;
    bool Known = false, Reads = false;
    void Clear() { *this = TRoomReader(); }
  };
  struct TEntry {
    TLumoraContainingBlock Block;
    TLumoraMargins Margins, Padding, Borders;
    float Width = 0, Height = 0, MaxContentWidth = 0;
    float Result = 0, FirstBaseline = 0, LastBaseline = 0;
    // The outlines the caller had resolved where the layout kept them (an
    // exact size, not a measure): resolved against the container's width,
    // which `block` does not hold.
    TLumoraMargins GivenMargins, GivenPadding, GivenBorders;
    // What a layout of the item in `block` left, to stand for it later.
    static TEntry Of(const TLumoraRenderItem& item, const TLumoraContainingBlock& block,
                     float result, float firstBaseline, float lastBaseline);
  };
  // The content measures, with the boxes they left: while a box around is
  // being measured, the item asked at exactly one of them stands as that
  // measure left it.
  struct TContentWidths {
    uint64_t Pass = 0;
    float Most = 0, Least = 0, Content = 0;
    bool HasMost = false, HasLeast = false, HasContent = false;
    TEntry MostBox, LeastBox;
    void Clear() { *this = TContentWidths(); }
  };
  struct TSlot {
    uint64_t Pass = 0;
    std::vector<TEntry> Entries;
    size_t Next = 0;  // the entry a new measure replaces once all are used
    void Clear() {
      Entries.clear();
      Next = 0;
    }
  };
  template <class TRecord>
  using TRecords = std::unordered_map<const TLumoraRenderItem*, TRecord>;
  // The item's record for the current pass.
  template <class TRecord>
  TRecord& RecordOf(TRecords<TRecord>& records, const TLumoraRenderItem& item) {
    TRecord& record = records[&item];
    if (record.Pass != Pass) {
      record.Clear();
      record.Pass = Pass;
    }
    return record;
  }
  void StartPass(const TLumoraFormattingContext* fc);
  // The kept content measure the item asked with cb stands as, if any.
  const TEntry* KeptContentMeasure(const TLumoraRenderItem& item, const TLumoraContainingBlock& cb);
  static TLumoraMeasuredBox Restore(TLumoraRenderItem& item, const TEntry& entry, float x, float y);
  float ContentWidth(TLumoraRenderItem& item, const TLumoraContainingBlock& cb,
                     TLumoraFormattingContext* fc, bool most);
  uint64_t Pass = 0;
  TRecords<TSlot> Slots;
  TRecords<TContentWidths> ContentWidths;
  TRecords<TRoomReader> RoomReaders;
};

class TLumoraFlexItem {
 public:
  explicit TLumoraFlexItem(TLumoraRenderItem* item);
  virtual ~TLumoraFlexItem() = default;
  TLumoraFlexItem(const TLumoraFlexItem&) = delete;
  TLumoraFlexItem& operator=(const TLumoraFlexItem&) = delete;

  // --- Axis operations ---

  // Copies the resolved main-axis auto margins into the box.
  virtual void ApplyMainAutoMargins() = 0;
  // True when a cross-axis auto margin placed the item in the line.
  virtual bool ApplyCrossAutoMargins(float crossStart, float crossSize) = 0;
  // Coordinates of the margin-box start in the container's content box.
  virtual void SetMainPosition(float position) = 0;
  virtual void SetCrossPosition(float position) = 0;
  virtual float GetMainSize() const = 0;
  virtual float GetCrossSize() const = 0;
  // Fills the auto-margin marks, BaseSize, MinSize, MaxSize, ScaledShrink.
  virtual void CalcBaseSize(const TLumoraContainingBlock& cb, TLumoraFormattingContext* fc) = 0;
  virtual void AlignStretch(const TLumoraFlexLine& line, const TLumoraContainingBlock& cb,
                            TLumoraFormattingContext* fc) = 0;
  virtual void AlignBaseline(const TLumoraFlexLine& line, const TLumoraContainingBlock& cb,
                             TLumoraFormattingContext* fc) = 0;

  // --- Shared steps ---

  void Prepare(const TLumoraContainingBlock& cb, TLumoraFormattingContext* fc,
               TLumoraSelfAlign alignItems);
  void PlaceInLine(const TLumoraFlexLine& line, float mainPosition,
                   const TLumoraContainingBlock& cb, TLumoraFormattingContext* fc);
  // The cross placement stretches the box to its line: no auto margin
  // across and an alignment that stretches.
  bool IsStretched() const;
  // The cross placement lays the box out again at its stretched size, so
  // the line's first layout of it need only measure it.
  bool IsLaidOutAgainByStretch() const;
  // A layout whose caller reads only the box's sizes: through the
  // container's measures when it has them.
  TLumoraMeasuredBox MeasureBox(const TLumoraContainingBlock& cb, TLumoraFormattingContext* fc,
                                float x = 0, float y = 0);
  // A layout that sets the box's size in its line: for real, or through the
  // measures when the container is only being measured or the box is laid
  // out again afterwards.
  void LayOut(float x, float y, const TLumoraContainingBlock& cb, TLumoraFormattingContext* fc,
              bool laidOutAgain);
  // The box at the container's width and a height of its own: a measure,
  // or, for a box whose content lays out alike at any height, its one
  // layout for real.
  TLumoraMeasuredBox MeasureAtWidth(const TLumoraContainingBlock& cb, TLumoraFormattingContext* fc);
  // The result of a measuring layout with no room beyond the box's
  // outlines.
  float MinContentWidth(const TLumoraContainingBlock& cb, TLumoraFormattingContext* fc);
  // The min-content outer width of the item's content, its own width left
  // to the content: what an automatic minimum falls back to.
  float ContentMinimumWidth(const TLumoraContainingBlock& cb, TLumoraFormattingContext* fc);
  // The result of a measuring layout in room no line wraps in: the item's
  // max-content margin-box width.
  float MaxContentWidth(const TLumoraContainingBlock& cb, TLumoraFormattingContext* fc);
  // The most a row gives the item when the row is measured: its
  // max-content width, held to its flex base size where it may not grow
  // past it or shrink below it, then to its minimum and maximum.
  float MaxContentContribution(const TLumoraContainingBlock& cb, TLumoraFormattingContext* fc);
  // The box's baselines, from its latest measure when that left its
  // subtree stale.
  float FirstBaseline();
  float LastBaseline();

  // Outlines on the item's main or cross axis: margins, plus padding and
  // borders unless the box is border-box.
  // Sets the box's height from the given css height (the border box's
  // under border-box sizing).
  void SetStretchedHeight(float height);

  float HorizontalOutlines() const;
  float VerticalOutlines() const;
  // Padding and borders on an axis.
  float InsideWidth() const;
  float InsideHeight() const;

  TLumoraRenderItem* Item;                  // not owned
  TLumoraItemMeasures* Measures = nullptr;  // the container's, not owned
  // The container is only being measured: its caller reads its sizes and
  // lays it out for real afterwards, so no item needs a layout for real.
  bool SizesOnly = false;
  // The container is laid out for real and stretching the box would only
  // change its height (see IsHeightFree in FlexItems.cpp).
  bool HeightFree = false;
  // The box holds a layout for real of this container layout.
  bool LaidForReal = false;
  // The flex base size is the item's max-content width.
  bool BaseIsMaxContent = false;
  // The item's max-content width where a measure of its row took it apart
  // from the base size; negative where none did.
  float MostContent = -1;
  // The margin-box width a row item's own width gives it; negative where it
  // has none that resolves.
  float GivenWidth = -1;
  // The container may wrap its items into more than one line.
  bool MultiLine = false;
  // A column item whose width is its content's fitted to the container's
  // (it is not stretched, or its line is only as wide as its items): the
  // margin-box width it is measured and laid out at. Negative where the
  // item's width is its own or the container's.
  float FittedWidth = -1;
  float BaseSize = 0;
  float MinSize = 0;
  // The least the item asks of its container's own min-content width: its
  // minimum as its own width holds it, even where its automatic minimum
  // lets it shrink below that width. Negative where that is MinSize.
  float MinContribution = -1;
  float MinContentContribution() const { return MinContribution >= 0 ? MinContribution : MinSize; }
  TLumoraDefValue MaxSize;
  float MainSize = 0;
  int32_t Grow = 0;
  int32_t Shrink = 0;
  float ScaledShrink = 0;
  bool Frozen = false;
  uint8_t Violation = 0;  // 0 none, 1 inflexible, 2 clamped to min, 3 to max
  int32_t Order = 0;
  int32_t Index = 0;
  TLumoraDefValue AutoMarginStart;
  TLumoraDefValue AutoMarginEnd;
  bool CrossAutoStart = false;
  bool CrossAutoEnd = false;
  TLumoraSelfAlign AlignSelf = TLumoraSelfAlign::Auto;

 private:
  float ContentWidth(const TLumoraContainingBlock& cb, TLumoraFormattingContext* fc, bool most);

  // What the item's own percentage outlines resolve against.
  float OutlineBase = 0;
  // The latest measure, while it is what the box holds.
  TLumoraMeasuredBox Measured;
  bool Restored = false;
};

// Main axis horizontal.
class TLumoraFlexItemRow : public TLumoraFlexItem {
 public:
  using TLumoraFlexItem::TLumoraFlexItem;
  void ApplyMainAutoMargins() override;
  bool ApplyCrossAutoMargins(float crossStart, float crossSize) override;
  void SetMainPosition(float position) override;
  void SetCrossPosition(float position) override;
  float GetMainSize() const override;
  float GetCrossSize() const override;
  void CalcBaseSize(const TLumoraContainingBlock& cb, TLumoraFormattingContext* fc) override;
  void AlignStretch(const TLumoraFlexLine& line, const TLumoraContainingBlock& cb,
                    TLumoraFormattingContext* fc) override;
  void AlignBaseline(const TLumoraFlexLine& line, const TLumoraContainingBlock& cb,
                     TLumoraFormattingContext* fc) override;
};

// Main axis vertical.
class TLumoraFlexItemColumn : public TLumoraFlexItem {
 public:
  using TLumoraFlexItem::TLumoraFlexItem;
  void ApplyMainAutoMargins() override;
  bool ApplyCrossAutoMargins(float crossStart, float crossSize) override;
  void SetMainPosition(float position) override;
  void SetCrossPosition(float position) override;
  float GetMainSize() const override;
  float GetCrossSize() const override;
  void CalcBaseSize(const TLumoraContainingBlock& cb, TLumoraFormattingContext* fc) override;
  void AlignStretch(const TLumoraFlexLine& line, const TLumoraContainingBlock& cb,
                    TLumoraFormattingContext* fc) override;
  void AlignBaseline(const TLumoraFlexLine& line, const TLumoraContainingBlock& cb,
                     TLumoraFormattingContext* fc) override;

 private:
  void FitWidthToContent(const TLumoraContainingBlock& cb, TLumoraFormattingContext* fc);
  // Whether the item stands at its line's cross start.
  bool AlignsAtStart() const;
};

// Whether the box's content lays out alike at any height it is given, so
// that stretching it only sets its height.
bool IsHeightFree(const TLumoraRenderItem& item);

// Margins on an axis, plus padding and borders unless the box is
// border-box: what flex and grid take off an outer size to get the size
// they impose.
float HorizontalOutlinesOf(const TLumoraRenderItem& item);
float VerticalOutlinesOf(const TLumoraRenderItem& item);

// A flex factor in thousandths: rounded to the nearest, a negative factor
// replaced by the given one, huge ones capped.
int32_t FlexFactorThousandths(float factor, int32_t negative);

// Orders by Order, then by Index; 0 only for the same item.
int CompareFlexItemOrder(const TLumoraFlexItem& a, const TLumoraFlexItem& b);

}  // namespace lumora
