// The document's text selection: made by the mouse from the runs under the
// pointer, by word or whole; read by painting as the byte range each run
// shows selected, and copied as plain text.

#include <algorithm>
#include <cstdint>
#include <string>

#include "render/dom/Document.h"
#include "render/layout/RenderItem.h"
#include "render/paint/Container.h"

namespace lumora {

namespace {

// Counted in bytes of the text as shown, the unit the selection's offsets are compared in; the cap
// keeps the cast from turning negative.
int32_t DisplayLength(const TLumoraElement* run) {
  return static_cast<int32_t>(std::min<size_t>(run->GetDisplayText().size(), INT32_MAX));
}

// The item's left content edge in document coordinates, scrolling applied.
float AbsoluteX(const TLumoraRenderItem* item) {
  // Positions are relative to the parent item, so they are summed up to the root. A run at 10 in a
  // box at 50 that is scrolled by 20 gives 10 + 50 - 20 = 40.
  float x = 0;
  for (; item; item = item->Parent) x += item->Pos.X - item->GetScrollX();
  return x;
}

// The search starts at the parent, so the element itself never counts; null when no ancestor is a
// block box.
const TLumoraElement* FindBlockAncestor(const TLumoraElement* element) {
  for (const TLumoraElement* e = element->GetParent(); e; e = e->GetParent())
    if (e->IsBlockBox()) return e;
  return nullptr;
}

}  // namespace

// The nearest run stands in when the point is on no text, so a drag through a margin still has an
// end; null when there is neither.
TLumoraElement* TLumoraDocument::SelectionRunAt(float x, float y) const {
  if (TLumoraElement* run = GetTextElementAtPoint(x, y)) return run;
  return GetNearestTextElement(x, y);
}

// The font comes from the parent's style, and x is made relative to the run's left edge before
// measuring. Without a container, render item, parent or font the index is 0.
int32_t TLumoraDocument::CharIndexAt(const TLumoraElement* run, float x) const {
  const TLumoraRenderItem* item = run->GetRenderItem();
  const TLumoraElement* parent = run->GetParent();
  if (!Container || !item || !parent || !parent->GetCss().FontHandle) return 0;
  return Container->CharIndexAtX(run->GetDisplayText(), parent->GetCss().FontHandle,
                                 x - AbsoluteX(item));
}

// End stays null after the press, so GetSelectionRange reports nothing selected until
// ExtendSelection sets it. When no run is found Start is null too, and ExtendSelection then
// refuses.
void TLumoraDocument::StartSelection(float x, float y) {
  if (!TakesPointer()) return;
  TLumoraElement* run = SelectionRunAt(x, y);
  Selection.Start = run;
  Selection.End = nullptr;
  Selection.StartOffset = Selection.EndOffset = 0;
  Selection.Runs.clear();
  Selection.Selecting = true;
  if (run) Selection.StartOffset = CharIndexAt(run, x);
}

bool TLumoraDocument::ExtendSelection(float x, float y) {
  if (!Selection.Selecting || !Selection.Start || !TakesPointer()) return false;
  TLumoraElement* run = SelectionRunAt(x, y);
  if (!run) return false;
  const int32_t offset = CharIndexAt(run, x);
  // The pointer moved within the same character position, so the set need not be rebuilt and the
  // caller learns that nothing changed.
  if (run == Selection.End && offset == Selection.EndOffset) return false;
  Selection.End = run;
  Selection.EndOffset = offset;
  UpdateSelectedSet();
  return true;
}

// Takes the whole run under the point and refuses spaces and bare areas, leaving the old selection
// as it was. Anchor remembers the word for ExtendWordSelection. The set is filled directly: with
// Start equal to End, GetSelectionRange never reads the slot indexes.
bool TLumoraDocument::SelectWordAt(float x, float y) {
  TLumoraElement* run = GetTextElementAtPoint(x, y);
  if (!run || run->IsSpace()) return false;
  ClearSelection();
  Selection.Start = Selection.End = Selection.Anchor = run;
  Selection.EndOffset = DisplayLength(run);
  Selection.Selecting = true;
  Selection.Runs.insert(run);
  return true;
}

bool TLumoraDocument::ExtendWordSelection(float x, float y) {
  if (!Selection.Selecting || !Selection.Anchor || !TakesPointer()) return false;
  TLumoraElement* run = SelectionRunAt(x, y);
  if (!run) return false;
  const std::optional<size_t> anchorAt = SlotOf(Selection.Anchor);
  const std::optional<size_t> runAt = SlotOf(run);
  if (!anchorAt || !runAt) return false;
  // Whole runs from the word to the run under the pointer, in either order.
  Selection.Start = *runAt < *anchorAt ? run : Selection.Anchor;
  // With the anchor in slot 5, a run in slot 3 gives 3 to 5 and one in slot 8 gives 5 to 8; on the
  // anchor itself both ends are the anchor.
  Selection.End = *anchorAt < *runAt ? run : Selection.Anchor;
  Selection.StartOffset = 0;
  Selection.EndOffset = DisplayLength(Selection.End);
  UpdateSelectedSet();
  return true;
}

std::string TLumoraDocument::GetSelectedText() const {
  std::string result;
  if (Selection.Runs.empty()) return result;
  const TLumoraElement* lastBlock = nullptr;
  for (const auto& element : FElements) {
    int32_t from = 0, to = 0;
    if (!element || !element->IsText() || !GetSelectionRange(element.get(), from, to)) continue;
    const TLumoraElement* block = FindBlockAncestor(element.get());
    // Runs with different nearest block ancestors go on separate lines: "a" and "b" in two
    // paragraphs give "a\nb". Nothing is added to an empty result or after an existing newline.
    if (lastBlock && lastBlock != block && !result.empty() && result.back() != '\n')
      result += '\n';
    lastBlock = block;
    const std::string display = element->GetDisplayText();
    // A whole run is copied as written, before text-transform.
    if (from == 0 && static_cast<size_t>(to) >= display.size())
      element->GetText(result);
    else if (static_cast<size_t>(from) < display.size())
      result.append(display, static_cast<size_t>(std::max(from, 0)),
                    static_cast<size_t>(to - std::max(from, 0)));
  }
  return result;
}

bool TLumoraDocument::CopySelection() {
  if (!Container || !HasSelection()) return false;
  Container->SetClipboardText(GetSelectedText());
  return true;
}

// The ends may come in either order, as UpdateSelectedSet sorts their slots and GetSelectionRange
// swaps the offsets to match.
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

// Must run after each change of Start or End, since GetSelectionRange trusts the set and the
// indexes stored here. If either end is missing or has no slot, the set stays empty and nothing
// counts as selected.
void TLumoraDocument::UpdateSelectedSet() {
  Selection.Runs.clear();
  if (!Selection.Start || !Selection.End) return;
  const std::optional<size_t> start = SlotOf(Selection.Start);
  const std::optional<size_t> end = SlotOf(Selection.End);
  if (!start || !end) return;
  // Slots keep document order through compaction, so the indexes only
  // ever get compared.
  Selection.StartIndex = static_cast<int32_t>(*start);
  Selection.EndIndex = static_cast<int32_t>(*end);
  const size_t from = std::min(*start, *end);
  const size_t to = std::max(*start, *end);
  for (size_t i = from; i <= to; ++i) {
    // Slots may be empty, and text without a parent or directly under a display: none parent is
    // left out, so it is neither painted as selected nor copied.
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
    // A drag to the left within one run leaves the end before the start: offsets 7 and 3 become
    // the range 3 to 7.
    from = std::min(Selection.StartOffset, Selection.EndOffset);
    to = std::max(Selection.StartOffset, Selection.EndOffset);
    return from != to;
  }
  // With Start in slot 9 at offset 4 and End in slot 6 at offset 2, slot 6 is selected from 2 to
  // its end, slots 7 and 8 whole, and slot 9 from 0 to 4.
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
  // False for an empty range, as when the selection begins at the very end of its first run.
  return from < to;
}

}  // namespace lumora
