#include "render/layout/LaidLines.h"

#include <new>

#include "render/css/CssObjectPool.h"
#include "render/layout/LineBox.h"
#include "render/layout/RenderItem.h"

namespace lumora {

namespace {

size_t PlainItemCount(const TLumoraLineBox& line) {
  size_t count = 0;
  for (const auto& item : line.GetItems()) count += item->IsPlain() ? 1 : 0;
  return count;
}

}  // namespace

size_t TLumoraLaidLines::CellSize(size_t lineCount, size_t boxCount) {
  static_assert(sizeof(THeader) % alignof(TLine) == 0);
  static_assert(sizeof(THeader) % alignof(TLumoraRenderItem*) == 0 &&
                sizeof(TLine) % alignof(TLumoraRenderItem*) == 0);
  return sizeof(THeader) + lineCount * sizeof(TLine) + boxCount * sizeof(TLumoraRenderItem*);
}

void TLumoraLaidLines::Assign(const std::vector<std::unique_ptr<TLumoraLineBox>>& lines) {
  Clear();
  if (lines.empty()) return;
  size_t boxCount = 0;
  for (const auto& line : lines) boxCount += PlainItemCount(*line);
  void* cell = AllocateCssObject(CellSize(lines.size(), boxCount));
  Data = new (cell) THeader{static_cast<uint32_t>(lines.size()), static_cast<uint32_t>(boxCount)};
  TLine* out = LineData();
  TLumoraRenderItem** boxes = BoxData();
  uint32_t boxEnd = 0;
  for (const auto& line : lines) {
    for (const auto& item : line->GetItems())
      if (item->IsPlain()) new (&boxes[boxEnd++]) TLumoraRenderItem*(item->GetRenderItem());
    new (out++) TLine{line->GetTop(), line->Height, line->GetBaseline(), boxEnd};
  }
}

void TLumoraLaidLines::Clear() {
  if (!Data) return;
  FreeCssObject(Data, CellSize(Data->LineCount, Data->BoxCount));
  Data = nullptr;
}

std::span<TLumoraRenderItem* const> TLumoraLaidLines::BoxesOf(size_t index) const {
  const uint32_t begin = index == 0 ? 0 : LineData()[index - 1].BoxEnd;
  return {BoxData() + begin, BoxData() + LineData()[index].BoxEnd};
}

void TLumoraLaidLines::ShiftY(float dy) {
  if (!Data) return;
  for (TLine* line = LineData(); line != LineData() + Data->LineCount; ++line) line->Top += dy;
  for (TLumoraRenderItem** box = BoxData(); box != BoxData() + Data->BoxCount; ++box)
    (*box)->ShiftY(dy);
}

}  // namespace lumora
