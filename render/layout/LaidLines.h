// The lines of an inline context once its layout is over: what later phases
// read of each line (its top, height and baseline, for baselines and the
// vertical alignment of table cells) and the boxes of the plain items on it,
// which a vertical shift of the lines moves. A finished line box also holds
// its items, fonts and alignment, several times this, and a large table
// keeps a line for every cell; so the lines go into one pool cell, and a
// context without lines holds none. The common cell of a table holds one
// line whose boxes are its own first children: that line is kept in place
// of the cell's address, and its boxes are read from the children.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace lumora {

class TLumoraLineBox;
class TLumoraRenderItem;

class TLumoraLaidLines {
 public:
  struct TLine {
    // Where the line's boxes end among the boxes of all lines. First: in a
    // line kept in place it is what tells the line from a cell's address.
    uint32_t BoxEnd;
    float Top;
    float Height;
    // Distance from the bottom edge up to the baseline.
    float Baseline;

    float GetBottom() const { return Top + Height; }
  };

  // The children of the context that owns the lines.
  using TOwnedBoxes = std::span<const std::unique_ptr<TLumoraRenderItem>>;

  // The boxes of one line, left to right: those the cell lists, or the
  // owner's first children.
  class TLineBoxes {
   public:
    class TIterator {
     public:
      TLumoraRenderItem* operator*() const { return Listed ? *Listed : Owned->get(); }
      TIterator& operator++() {
        if (Listed)
          ++Listed;
        else
          ++Owned;
        return *this;
      }
      bool operator==(const TIterator&) const = default;

     private:
      friend TLineBoxes;
      TLumoraRenderItem* const* Listed = nullptr;
      const std::unique_ptr<TLumoraRenderItem>* Owned = nullptr;
    };

    TLineBoxes(TLumoraRenderItem* const* listed, size_t count) : Count(count) {
      First.Listed = listed;
    }
    TLineBoxes(TOwnedBoxes owned, size_t count) : Count(count) { First.Owned = owned.data(); }

    size_t size() const { return Count; }
    TIterator begin() const { return First; }
    TIterator end() const {
      TIterator last = First;
      if (last.Listed) last.Listed += Count;
      if (last.Owned) last.Owned += Count;
      return last;
    }

   private:
    TIterator First;
    size_t Count;
  };

  TLumoraLaidLines() = default;
  TLumoraLaidLines(const TLumoraLaidLines&) = delete;
  TLumoraLaidLines& operator=(const TLumoraLaidLines&) = delete;
  ~TLumoraLaidLines() { Clear(); }

  // Keeps what is read later of finished lines, in place of what was kept.
  // owned are the children of the context the lines belong to.
  void Assign(const std::vector<std::unique_ptr<TLumoraLineBox>>& lines, TOwnedBoxes owned);
  void Clear();

  size_t size() const { return InPlace() ? 1 : Cell.Data ? Cell.Data->LineCount : 0; }
  bool empty() const { return size() == 0; }
  const TLine& operator[](size_t index) const { return LineData()[index]; }
  const TLine& front() const { return LineData()[0]; }
  const TLine& back() const { return LineData()[size() - 1]; }
  // The boxes of the line's plain items, left to right; owned as given to
  // Assign.
  TLineBoxes BoxesOf(size_t index, TOwnedBoxes owned) const;
  // Moves the lines and the boxes on them down by dy.
  void ShiftY(float dy, TOwnedBoxes owned);

 private:
  // The cell holds the header, the lines, then the boxes of all lines.
  struct THeader {
    uint32_t LineCount;
    uint32_t BoxCount;
  };
  // What the lines take when they are not in place: Mark tells it from a
  // line in place, whose first member is its box count.
  struct TCellReference {
    uint32_t Mark;
    uint32_t Unused;
    THeader* Data;
  };
  static constexpr uint32_t kInCell = UINT32_MAX;

  static size_t CellSize(size_t lineCount, size_t boxCount);
  // The line's boxes are the first children of owned, in order.
  static bool HoldsLeadingBoxes(const TLumoraLineBox& line, TOwnedBoxes owned);
  bool InPlace() const { return Cell.Mark != kInCell; }
  TLine* CellLines() const { return reinterpret_cast<TLine*>(Cell.Data + 1); }
  const TLine* LineData() const { return InPlace() ? &One : CellLines(); }
  TLine* LineData() { return InPlace() ? &One : CellLines(); }
  TLumoraRenderItem** BoxData() const {
    return reinterpret_cast<TLumoraRenderItem**>(CellLines() + Cell.Data->LineCount);
  }

  // Both members start with a 32-bit count, so Mark is read whichever holds.
  union {
    TLine One;
    TCellReference Cell{kInCell, 0, nullptr};
  };
};

}  // namespace lumora
