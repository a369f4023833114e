// The lines of an inline context once its layout is over: what later phases
// read of each line (its top, height and baseline, for baselines and the
// vertical alignment of table cells) and the boxes of the plain items on it,
// which a vertical shift of the lines moves. A finished line box also holds
// its items, fonts and alignment, several times this, and a large table
// keeps a line for every cell; so the lines go into one pool cell, and a
// context without lines holds none.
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
    float Top;
    float Height;
    // Distance from the bottom edge up to the baseline.
    float Baseline;
    // Where the line's boxes end among the boxes of all lines.
    uint32_t BoxEnd;

    float GetBottom() const { return Top + Height; }
  };

  TLumoraLaidLines() = default;
  TLumoraLaidLines(const TLumoraLaidLines&) = delete;
  TLumoraLaidLines& operator=(const TLumoraLaidLines&) = delete;
  ~TLumoraLaidLines() { Clear(); }

  // Keeps what is read later of finished lines, in place of what was kept.
  void Assign(const std::vector<std::unique_ptr<TLumoraLineBox>>& lines);
  void Clear();

  size_t size() const { return Data ? Data->LineCount : 0; }
  bool empty() const { return !Data; }
  const TLine& operator[](size_t index) const { return LineData()[index]; }
  const TLine& front() const { return LineData()[0]; }
  const TLine& back() const { return LineData()[Data->LineCount - 1]; }
  // The boxes of the line's plain items, left to right.
  std::span<TLumoraRenderItem* const> BoxesOf(size_t index) const;
  // Moves the lines and the boxes on them down by dy.
  void ShiftY(float dy);

 private:
  // The cell holds the header, the lines, then the boxes of all lines.
  struct THeader {
    uint32_t LineCount;
    uint32_t BoxCount;
  };
  static size_t CellSize(size_t lineCount, size_t boxCount);
  TLine* LineData() const { return reinterpret_cast<TLine*>(Data + 1); }
  TLumoraRenderItem** BoxData() const {
    return reinterpret_cast<TLumoraRenderItem**>(LineData() + Data->LineCount);
  }

  THeader* Data = nullptr;
};

}  // namespace lumora
