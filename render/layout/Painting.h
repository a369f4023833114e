// What the painting and hit-testing walks ask of a box: the phase a child
// belongs to, whether it clips its children, and the z-index layers of a
// stacking context.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <vector>

#include "render/layout/RenderItem.h"
#include "render/paint/Canvas.h"

namespace lumora {

// The phases of DrawChildren and GetChildByPoint, painted in this order
// within one z-index layer.
inline constexpr int32_t ppBlocks = 1;      // block-level boxes in flow
inline constexpr int32_t ppFloats = 2;      // floats that are not positioned
inline constexpr int32_t ppInlines = 3;     // inline-level boxes in flow
inline constexpr int32_t ppPositioned = 4;  // positioned boxes of one z-index

// The phase in which a shown child is painted for itself.
int32_t PaintPhaseOf(const TLumoraRenderItem& item);
// Inline boxes that paint their own content as a unit: inline-block,
// inline-flex and inline-grid.
bool PaintsAsUnit(const TLumoraRenderItem& item);
// Overflow other than visible: the box's content box bounds its children.
bool ClipsOverflow(const TLumoraRenderItem& item);
// No filter, or one that lets the box count as a hit.
bool HitFilterAccepts(const TLumoraHitFilter* filter, const TLumoraRenderItem& item);
// A box that clips its children leaves every point outside its content box
// (x, y in the coordinates of its Pos) to the boxes beneath.
bool ClipsAway(const TLumoraRenderItem& item, float x, float y);
bool IsFixedBox(const TLumoraRenderItem& item);
// Positioned layout flags the box; its z-index.
int32_t ZIndexOf(const TLumoraRenderItem& item);
// The distinct z-indices of the box's positioned descendants, ascending.
std::vector<int32_t> CollectZIndices(const TLumoraRenderItem& item);

// What the first of repeated painting walks (TLumoraRepaint) saw of each
// box's children, phase by phase: the picture rows each child's painting
// inked, its subtree's included. A later walk paints, of a box's children,
// only those whose rows meet the frame's, and finds them without looking at
// the others where the children lie in rows top down, as a flow stacks them.
class TLumoraBandIndex {
 public:
  // One box's children in one phase, in the order of the box's children.
  class TChildren {
   public:
    explicit TChildren(size_t count) : ChildCount(count), Entries(count) {}
    // The list of the rows each child inked, to be sealed; one whose
    // children inked nothing takes no storage beyond its count.
    static TChildren Noted(std::span<const TLumoraInkRows> rows);
    void Note(size_t child, const TLumoraInkRows& rows) { Entries[child].Rows.Add(rows); }
    // Adds what another walk of the same box and phase saw.
    void Merge(const TChildren& other);
    // Called once every child is noted.
    void Seal();
    size_t Count() const { return ChildCount; }
    // Once sealed: whether no child inked anything.
    bool Blank() const { return Entries.empty(); }
    // Calls paint(i) for each child i whose rows meet the frame's, in order.
    // Invariant: ReachDown of child i is the lowest bottom of children 0..i
    // and its ReachUp the highest top of children i..n-1, so every child
    // before the first whose ReachDown passes the frame's top ends above the
    // frame, and every child from the first whose ReachUp is at or past the
    // frame's bottom starts below it.
    template <typename TPaint>
    void ForEachMeeting(const TLumoraInkRows& frame, TPaint&& paint) const;

   private:
    struct TEntry {
      TLumoraInkRows Rows;
      double ReachDown = 0, ReachUp = 0;
    };
    // Most boxes ink nothing in most phases (a paragraph's words paint in
    // one of the three), so a list whose children inked nothing keeps only
    // its count: no entries means no child meets any frame.
    size_t ChildCount;
    std::vector<TEntry> Entries;
  };

  // The notes of one box's children in one phase while a first walk paints
  // them. The index keeps one row list per nesting depth of open walks and
  // keeps their storage from box to box, so a walk allocates only when it
  // goes deeper or wider than any before it; Close files a copy with the
  // index, made compact (TChildren::Noted).
  class TWalk {
   public:
    TWalk(TLumoraBandIndex& index, size_t count);
    ~TWalk() { --Index.OpenDepth; }
    TWalk(const TWalk&) = delete;
    TWalk& operator=(const TWalk&) = delete;
    // Reached through the index each time: walks opened while a child is
    // painted may grow the stack and move the lists.
    void Note(size_t child, const TLumoraInkRows& rows) { Index.Open[Depth][child].Add(rows); }
    void Close(const TLumoraRenderItem& box, int32_t phase);

   private:
    TLumoraBandIndex& Index;
    const size_t Depth;
  };

  // The children of box in phase as the first walk saw them; null when it
  // did not see them.
  const TChildren* Find(const TLumoraRenderItem& box, int32_t phase) const;
  // Files what a first walk saw, merged with what it saw of the box before.
  void Add(const TLumoraRenderItem& box, int32_t phase, TChildren children);
  // Forgets every list; keeps the storage for the next first walk.
  void Clear();

 private:
  static constexpr size_t kPhases = size_t(ppPositioned - ppBlocks + 1);
  static constexpr uint32_t kNoList = ~uint32_t(0);
  // Most lists ink nothing (the boxes below the picture, and most phases of
  // every box), and such a list is its child count alone: the slots of
  // lists of the same count share one blank list rather than each filing a
  // list of its own. Counts from kMostBlankChildren on are filed as lists.
  // Invariant: a blank list never changes; a later walk of a box that has
  // one gives the box a copy of its own before merging into it.
  static constexpr uint32_t kBlank = uint32_t(1) << 31;
  static constexpr size_t kMostBlankChildren = 4096;
  struct TSlot {
    const TLumoraRenderItem* Box = nullptr;  // null: the slot is free
    // By phase from ppBlocks: the list's place in Lists, or with kBlank in
    // Blanks; kNoList while the box has none in that phase.
    std::array<uint32_t, kPhases> Lists;
    TSlot() { Lists.fill(kNoList); }
  };
  uint32_t BlankOf(size_t count);
  // The slot holding box, or the free slot where probing for it ends.
  size_t Probe(const TLumoraRenderItem& box) const;
  void Grow();

  // Open addressing with linear probing over a power-of-two table of small
  // slots, one per box, that point to the box's lists: no allocation per
  // list, and the lists themselves lie in blocks that never move.
  // Invariant: at most half the slots are taken, so every probe meets a
  // free slot, and no slot is ever freed alone, so a probe for a box never
  // passes a free slot before reaching it.
  std::vector<TSlot> Slots;
  size_t Taken = 0;
  std::deque<TChildren> Lists;
  // By child count, the blank list's place in Blanks plus one (0: none yet).
  std::vector<uint32_t> BlankByCount;
  std::deque<TChildren> Blanks;
  std::vector<std::vector<TLumoraInkRows>> Open;
  size_t OpenDepth = 0;
};

template <typename TPaint>
void TLumoraBandIndex::TChildren::ForEachMeeting(const TLumoraInkRows& frame,
                                                 TPaint&& paint) const {
  const auto first = std::partition_point(Entries.begin(), Entries.end(), [&](const TEntry& entry) {
    return entry.ReachDown <= frame.Top;
  });
  for (size_t i = size_t(first - Entries.begin());
       i < Entries.size() && Entries[i].ReachUp < frame.Bottom; ++i)
    if (Entries[i].Rows.Meets(frame)) paint(i);
}

// The repeated walk that DrawChildren follows while the scope is open
// (TLumoraRepaint): the first walk fills the index, the later ones read it.
class TLumoraRepaintScope {
 public:
  TLumoraRepaintScope(TLumoraBandIndex& index, TLumoraRepaint step);
  ~TLumoraRepaintScope();
  TLumoraRepaintScope(const TLumoraRepaintScope&) = delete;
  TLumoraRepaintScope& operator=(const TLumoraRepaintScope&) = delete;

 private:
  const TLumoraRepaint Saved;
  TLumoraBandIndex* const SavedIndex;
};

// The text run nearest to a point found so far in a depth-first walk, and
// how far it lies: the vertical gap weighs 10000 times the horizontal one.
struct TLumoraNearestText {
  TLumoraElement* Element = nullptr;
  double Score = 0;
};
// Walks the shown subtree of item in document order; x, y are in the
// coordinates of item's Pos. A run replaces best only when strictly nearer.
void FindNearestTextRun(TLumoraRenderItem& item, float x, float y, TLumoraNearestText& best);

}  // namespace lumora
