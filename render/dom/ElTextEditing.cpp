// What reaches a text field from the user: keys, typed text, the clipboard,
// focus and the mouse.
#include <string>

#include "render/dom/Document.h"
#include "render/dom/ElTextInput.h"
#include "render/paint/Container.h"

namespace lumora {

namespace {

// A single-line field takes pasted lines as one: each CR LF, LF or CR
// becomes one space.
std::string JoinLines(std::string text) {
  // Rewrites the string in place; kept never overtakes i, so no unread byte is lost. "a\r\nb\rc"
  // shrinks from 6 bytes to the 5 of "a b c".
  size_t kept = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Steps over the LF while c still holds the CR, so the pair yields one space.
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    text[kept++] = c == '\r' || c == '\n' ? ' ' : c;
  }
  text.resize(kept);
  return text;
}

}  // namespace

void TLumoraElTextBase::PutOnClipboard(const std::string& text) const {
  if (TLumoraContainer* container = GetContainer()) container->SetClipboardText(text);
}

std::string TLumoraElTextBase::TakeFromClipboard() const {
  TLumoraContainer* container = GetContainer();
  return container ? container->GetClipboardText() : std::string();
}

// --- Keys ---

bool TLumoraElTextBase::HandleClipboardKey(int32_t key) {
  // False tells the caller that the key did nothing here, as with a copy without a selection.
  switch (key) {
    case vkA:
      SelectAllText();
      return true;
    case vkC:
      // A password never leaves its field.
      if (!HasSelection() || Password) return false;
      PutOnClipboard(GetSelectedText());
      return true;
    case vkV:
      if (ReadOnly) return false;
      InsertText(MultiLine ? TakeFromClipboard() : JoinLines(TakeFromClipboard()));
      return true;
    case vkX:
      if (!HasSelection() || ReadOnly || Password) return false;
      // The order matters: the text is read while it is still selected, and the undo state is
      // saved before the deletion changes the value.
      PutOnClipboard(GetSelectedText());
      SaveUndo();
      DeleteSelection();
      return true;
    case vkZ:
      return Undo();
    default:
      return false;
  }
}

// A disabled field takes no key at all, while a read-only one still moves the caret, selects and
// copies.
bool TLumoraElTextBase::OnKeyDown(int32_t key, int32_t shift) {
  if (IsDisabled()) return false;
  const bool extend = (shift & ssShift) != 0;
  const bool ctrl = (shift & ssCtrl) != 0;
  switch (key) {
    case vkBack:
    case vkDelete:
      if (ReadOnly) return false;
      DeleteChar(key == vkDelete);
      return true;
    case vkHome:
      MoveToLineStart(extend);
      return true;
    case vkEnd:
      MoveToLineEnd(extend);
      return true;
    case vkLeft:
    case vkRight: {
      const int32_t direction = key == vkLeft ? -1 : 1;
      if (ctrl)
        MoveByWord(direction, extend);
      else
        MoveByChar(direction, extend);
      return true;
    }
    default:
      // Plain letters end here with false; their text arrives through OnKeyPress.
      return ctrl && HandleClipboardKey(key);
  }
}

bool TLumoraElTextArea::OnKeyDown(int32_t key, int32_t shift) {
  const bool extend = (shift & ssShift) != 0;
  const bool ctrl = (shift & ssCtrl) != 0;
  switch (key) {
    case vkReturn:
      if (!CanEdit()) return false;
      // Return inserts its line feed itself because OnKeyPress turns control characters away.
      InsertText("\n");
      return true;
    case vkHome:
      if (ctrl)
        MoveCaretTo(0, extend);
      else
        MoveToLineStart(extend);
      return true;
    case vkEnd:
      if (ctrl)
        MoveCaretTo(static_cast<int32_t>(Value.size()), extend);
      else
        MoveToLineEnd(extend);
      return true;
    case vkUp:
    case vkDown:
      MoveByLine(key == vkUp ? -1 : 1, extend);
      return true;
    default:
      return TLumoraElTextBase::OnKeyDown(key, shift);
  }
}

bool TLumoraElTextBase::OnKeyPress(const std::string& text) {
  if (!CanEdit()) return false;
  // Control characters, the line feed among them, come as keys.
  if (text.size() == 1 && static_cast<unsigned char>(text[0]) < 32) return false;
  InsertText(text);
  return true;
}

// --- Focus ---

void TLumoraElTextBase::OnFocus() {
  // A press sets its anchor before it takes the focus; Tab has none.
  if (SelStart >= 0) return;
  // With no anchor set, the caret goes behind the last byte of the value.
  CaretPos = static_cast<int32_t>(Value.size());
  CaretChanged = true;
}

void TLumoraElTextBase::OnBlur() { ClearSelection(); }

// --- Mouse ---

int32_t TLumoraElTextBase::PosFromDocPoint(float x, float y) const {
  float localX = 0, localY = 0;
  DocToLocal(x, y, localX, localY);
  return PosFromPoint(localX, localY);
}

bool TLumoraElTextBase::OnLButtonDown() {
  const bool changed = TLumoraHtmlTag::OnLButtonDown();
  if (IsDisabled()) return changed;
  WordSelecting = false;
  float x = 0, y = 0;
  if (Document) {
    Document->SetFocus(this);
    x = Document->GetMouseDownX();
    y = Document->GetMouseDownY();
  }
  // Placed after SetFocus, so the pressed position replaces a caret that OnFocus moved to the end.
  // The selection is cleared before the new anchor is stored, or the anchor would be lost with it.
  CaretPos = PosFromDocPoint(x, y);
  CaretChanged = true;
  ClearSelection();
  SelStart = CaretPos;  // the anchor of a drag
  return true;
}

bool TLumoraElTextBase::OnDoubleClick() {
  if (IsDisabled()) return false;
  // Works from the caret that the press before it has set. The word's bounds are kept as the fixed
  // part of a drag by words, which lasts until the next press resets WordSelecting.
  if (SelectWordAtCaret()) {
    WordSelecting = true;
    WordAnchorStart = SelStart;
    WordAnchorEnd = SelEnd;
  }
  return HasSelection();
}

bool TLumoraElTextBase::OnMouseMove(float x, float y) {
  if (IsDisabled()) return false;
  const int32_t pos = PosFromDocPoint(x, y);
  if (!WordSelecting) {
    // Still on the same position: false reports that nothing changed.
    if (pos == CaretPos) return false;
    SelEnd = CaretPos = pos;
    CaretChanged = true;
    return true;
  }
  // By whole words, the double-clicked word always inside.
  int32_t start = 0, end = 0;
  // In "one two three" with "two" (4 to 7) double-clicked, moving onto "three" selects 4 to 13.
  // Moving onto "one" anchors at 7 and ends at 0, so "two" stays selected while the moving end is
  // on the left.
  if (FindWordAt(pos, start, end)) {
    if (start >= WordAnchorStart) {
      SelStart = WordAnchorStart;
      SelEnd = end;
    } else {
      SelStart = WordAnchorEnd;
      SelEnd = start;
    }
  } else {
    // Between words the moving end is the bare position, and the anchor is the far side of the
    // double-clicked word: at 3 the selection would run from 7 to 3.
    SelStart = pos < WordAnchorStart ? WordAnchorEnd : WordAnchorStart;
    SelEnd = pos;
  }
  // The caret follows the moving end, which may lie before SelStart; code that needs an ordered
  // range has to sort the two.
  CaretPos = SelEnd;
  CaretChanged = true;
  return true;
}

}  // namespace lumora
