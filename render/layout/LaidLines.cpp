/*
 * Keeps the finished lines of a layout in compact form: top, height and baseline of each, and the
 * boxes of its plain items. A single line whose plain boxes are the leading owned children is
 * stored in place and lists no boxes, since the children supply them; other layouts share one pool
 * cell. Assign picks the form, and Clear, BoxesOf and ShiftY branch on it.
 */
#include "render/layout/LaidLines.h"

#include <algorithm>
#include <new>

#include "render/css/CssObjectPool.h"
#include "render/layout/LineBox.h"
#include "render/layout/RenderItem.h"

namespace lumora {

// Every inline context holds one: a line in place takes no more than the
// cell's address did with the box's former run pointer.
static_assert(sizeof(TLumoraLaidLines) <= 16);

namespace {

size_t PlainItemCount(const TLumoraLineBox& line) {
  size_t count = 0;
  for (const auto& item : line.GetItems()) count += item->IsPlain() ? 1 : 0;
  return count;
}

}  // namespace

// Header, lines and box pointers follow each other without padding, which the asserts guarantee.
// Clear recomputes this size from the header's counts, so those must stay as allocated.
size_t TLumoraLaidLines::CellSize(size_t lineCount, size_t boxCount) {
  static_assert(sizeof(THeader) % alignof(TLine) == 0);
  static_assert(sizeof(THeader) % alignof(TLumoraRenderItem*) == 0 &&
                sizeof(TLine) % alignof(TLumoraRenderItem*) == 0);
  return sizeof(THeader) + lineCount * sizeof(TLine) + boxCount * sizeof(TLumoraRenderItem*);
}

// The plain boxes must match the children in order from the first; children left over do not
// matter.
bool TLumoraLaidLines::HoldsLeadingBoxes(const TLumoraLineBox& line, TOwnedBoxes owned) {
  size_t next = 0;
  for (const auto& item : line.GetItems()) {
    if (!item->IsPlain()) continue;
    if (next == owned.size() || item->GetRenderItem() != owned[next].get()) return false;
    ++next;
  }
  // kInCell in the first field marks the cell form, so a count may not reach it.
  return next < kInCell;
}

void TLumoraLaidLines::Assign(const std::vector<std::unique_ptr<TLumoraLineBox>>& lines,
                              TOwnedBoxes owned) {
  Clear();
  if (lines.empty()) return;
  if (lines.size() == 1 && HoldsLeadingBoxes(*lines[0], owned)) {
    const TLumoraLineBox& line = *lines[0];
    new (&One) TLine{static_cast<uint32_t>(PlainItemCount(line)), line.GetTop(), line.Height,
                     line.GetBaseline()};
    return;
  }
  size_t boxCount = 0;
  for (const auto& line : lines) boxCount += PlainItemCount(*line);
  void* cell = AllocateCssObject(CellSize(lines.size(), boxCount));
  Cell.Data =
      new (cell) THeader{static_cast<uint32_t>(lines.size()), static_cast<uint32_t>(boxCount)};
  TLine* out = LineData();
  TLumoraRenderItem** boxes = BoxData();
  // Runs on across lines: lines of 2, 0 and 3 plain boxes store 2, 2 and 5, and BoxesOf gives the
  // third boxes 2 to 4.
  uint32_t boxEnd = 0;
  for (const auto& line : lines) {
    for (const auto& item : line->GetItems())
      if (item->IsPlain()) new (&boxes[boxEnd++]) TLumoraRenderItem*(item->GetRenderItem());
    new (out++) TLine{boxEnd, line->GetTop(), line->Height, line->GetBaseline()};
  }
}

void TLumoraLaidLines::Clear() {
  if (!InPlace() && Cell.Data)
    FreeCssObject(Cell.Data, CellSize(Cell.Data->LineCount, Cell.Data->BoxCount));
  // Empty is the cell form with a null cell, so clearing twice frees nothing.
  new (&Cell) TCellReference{kInCell, 0, nullptr};
}

TLumoraLaidLines::TLineBoxes TLumoraLaidLines::BoxesOf(size_t index, TOwnedBoxes owned) const {
  // Children dropped since the layout are not read.
  if (InPlace()) return {owned, std::min<size_t>(One.BoxEnd, owned.size())};
  const uint32_t begin = index == 0 ? 0 : LineData()[index - 1].BoxEnd;
  return {BoxData() + begin, LineData()[index].BoxEnd - begin};
}

void TLumoraLaidLines::ShiftY(float dy, TOwnedBoxes owned) {
  const size_t lineCount = size();
  if (lineCount == 0) return;
  TLine* lines = LineData();
  for (TLine* line = lines; line != lines + lineCount; ++line) line->Top += dy;
  // The cell lists the boxes of all lines in one run.
  for (TLumoraRenderItem* box :
       InPlace() ? BoxesOf(0, owned) : TLineBoxes(BoxData(), Cell.Data->BoxCount))
    box->ShiftY(dy);
}

}  // namespace lumora
