// The document's text selection as painting reads it: the two ends, the
// runs between them and the byte range each run shows selected.

#include <algorithm>
#include <cstdint>

#include "render/dom/Document.h"

namespace lumora {

namespace {

int32_t DisplayLength(const TLumoraElement* run) {
  return static_cast<int32_t>(std::min<size_t>(run->GetDisplayText().size(), INT32_MAX));
}

}  // namespace

void TLumoraDocument::SelectRuns(TLumoraElement* start, int32_t startOffset, TLumoraElement* end,
                                 int32_t endOffset) {
  Selection.Start = start;
  Selection.End = end;
  Selection.StartOffset = startOffset;
  Selection.EndOffset = endOffset;
  UpdateSelectedSet();
}

void TLumoraDocument::SelectAll() {
  TLumoraElement* first = nullptr;
  TLumoraElement* last = nullptr;
  for (const auto& element : FElements) {
    if (!element || !element->IsText()) continue;
    if (!first) first = element.get();
    last = element.get();
  }
  if (!first || first == last) return;
  SelectRuns(first, 0, last, DisplayLength(last));
}

void TLumoraDocument::ClearSelection() { Selection = TSelectionState(); }

void TLumoraDocument::UpdateSelectedSet() {
  Selection.Runs.clear();
  if (!Selection.Start || !Selection.End) return;
  auto start = FIndex.find(Selection.Start), end = FIndex.find(Selection.End);
  if (start == FIndex.end() || end == FIndex.end()) return;
  // Slots keep document order through compaction, so the indexes only
  // ever get compared.
  Selection.StartIndex = static_cast<int32_t>(start->second);
  Selection.EndIndex = static_cast<int32_t>(end->second);
  const size_t from = std::min(start->second, end->second);
  const size_t to = std::max(start->second, end->second);
  for (size_t i = from; i <= to; ++i) {
    const TLumoraElement* element = FElements[i].get();
    if (element && element->IsText() && element->GetParent() &&
        element->GetParent()->GetCss().Display != TLumoraDisplay::None)
      Selection.Runs.insert(element);
  }
}

bool TLumoraDocument::GetSelectionRange(const TLumoraElement* run, int32_t& from,
                                        int32_t& to) const {
  from = to = 0;
  if (!Selection.Start || !Selection.End || !Selection.Runs.count(run)) return false;
  if (Selection.Start == Selection.End) {
    if (run != Selection.Start) {
      to = DisplayLength(run);
      return to > 0;
    }
    from = std::min(Selection.StartOffset, Selection.EndOffset);
    to = std::max(Selection.StartOffset, Selection.EndOffset);
    return from != to;
  }
  const bool reversed = Selection.EndIndex < Selection.StartIndex;
  const TLumoraElement* first = reversed ? Selection.End : Selection.Start;
  const TLumoraElement* last = reversed ? Selection.Start : Selection.End;
  const int32_t firstOffset = reversed ? Selection.EndOffset : Selection.StartOffset;
  const int32_t lastOffset = reversed ? Selection.StartOffset : Selection.EndOffset;
  if (run == first) {
    from = firstOffset;
    to = DisplayLength(run);
  } else if (run == last) {
    to = lastOffset;
  } else {
    to = DisplayLength(run);
  }
  return from < to;
}

}  // namespace lumora
