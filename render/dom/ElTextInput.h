// Editable text fields: single-line inputs and multi-line text areas. The
// base class holds the whole editing model: the value, a caret and a
// selection as byte offsets on character boundaries, one level of undo, and
// the key, typed-text, clipboard and mouse handling. The field never repaints
// itself; each operation answers whether something changed, and CaretChanged
// tells the next paint to bring the caret into view.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "render/dom/HtmlTag.h"

namespace lumora {

class TLumoraCanvas;
class TLumoraNativeContainer;

// UTF-8 stepping by lead byte, so a caret never lands inside a character:
// the offset after the character at pos (the length at or past the end)
int32_t NextCharPos(std::string_view text, int32_t pos);
// and the start of the character before pos (0 at or before the start).
int32_t PrevCharPos(std::string_view text, int32_t pos);
int32_t CodePointCount(std::string_view text);

class TLumoraElTextBase : public TLumoraHtmlTag {
 public:
  explicit TLumoraElTextBase(TLumoraDocument* document);

  // --- Element operations ---

  bool IsReplaced() const override { return true; }
  // Takes the focus and puts the caret at the document's last press point.
  bool OnLButtonDown() override;
  // Selects the word at the caret.
  bool OnDoubleClick() override;
  // The caret goes to the end unless a press has just placed it.
  void OnFocus() override;
  void OnBlur() override;
  // key: a code of the vk family; shift: ssShift and ssCtrl bits.
  bool OnKeyDown(int32_t key, int32_t shift) override;
  // Typed text; control characters are not inserted.
  bool OnKeyPress(const std::string& text) override;
  bool IsFocusable() const override { return !IsDisabled(); }
  // A drag from the press point (or, after a double click, by whole words)
  // to the document point.
  bool OnMouseMove(float x, float y) override;
  // "disabled" and "readonly". The value the attributes
  // give replaces the current one only until the user has edited it.
  void ReadAttributeState() override;
  // The CSS background and borders; on the native container's canvas also
  // the field itself (DrawField).
  void Draw(float x, float y, const TLumoraPosition* clip, TLumoraRenderItem* item) override;
  // A replaced box sized by GetContentSize; a text area's children get none.
  std::unique_ptr<TLumoraRenderItem> CreateRenderItem(TLumoraRenderItem* parent) override;

  // --- Painting and scrolling (ElTextFieldPainting.cpp) ---

  // The face (rim or focus ring and fill) around the padding box, then the
  // text, selection, placeholder and caret clipped to the content box. The
  // caret is first scrolled into view when it moved since the last paint.
  void DrawField(TLumoraCanvas& canvas, const TLumoraPosition& box, const TLumoraMargins& padding,
                 bool focused);
  // Scrolls so that the caret keeps 4 px from the left and right edges of a
  // content box of this size and, in a text area, its whole line inside it.
  void ScrollToCaret(float width, float height);
  // The view's caret timer: flips the container's blink phase. True when
  // this field shows a caret, so that the view repaints.
  bool ToggleCaret();
  // Key and mouse presses show the caret at once; true as ToggleCaret.
  bool ShowCaret();

  // --- State ---

  const std::string& GetValue() const { return Value; }
  int32_t GetCaretPos() const { return CaretPos; }
  // -1 when unset; the start may be set alone as the anchor of a drag.
  int32_t GetSelStart() const { return SelStart; }
  int32_t GetSelEnd() const { return SelEnd; }
  const std::string& GetPlaceholder() const { return Placeholder; }
  bool IsReadOnly() const { return ReadOnly; }
  bool IsPassword() const { return Password; }
  bool IsMultiLine() const { return MultiLine; }
  // In code points; negative for no limit.
  int32_t GetMaxLength() const { return MaxLength; }
  bool HasUndo() const { return UndoSaved; }
  // The user has changed the value since the attributes gave it.
  bool IsValueDirty() const { return ValueDirty; }
  // Set by every caret move and edit; the paint that scrolls the caret into
  // view clears it.
  bool GetCaretChanged() const { return CaretChanged; }
  void ClearCaretChanged() { CaretChanged = false; }
  // Scroll offsets of the text in px, never below 0; the paint keeps them.
  float ScrollX = 0;
  float ScrollY = 0;

  bool IsDisabled() const;
  // The value, or for a password field one bullet per code point.
  std::string GetShownText() const;

  // --- Lines (a single-line field is one line) ---

  int32_t LineStart(int32_t line) const;
  int32_t LineEnd(int32_t line) const;
  int32_t LineCount() const;
  std::string GetLine(int32_t line) const;
  // line: line feeds before the caret; column: bytes from the line's start.
  void GetCaretLineCol(int32_t& line, int32_t& column) const;

  // --- Positions ---

  // The document point in the field's content-box coordinates; false (and
  // the point unchanged) while the field has no box.
  bool DocToLocal(float x, float y, float& localX, float& localY) const;
  // The character boundary nearest to the local point; on a tie the earlier
  // one. 0 without a container and font to measure with.
  int32_t PosFromPoint(float localX, float localY) const;
  // The caret's top relative to the content box, scrolling applied.
  bool GetCaretOffset(float& x, float& y) const;
  // The caret's top in document coordinates and the line height.
  bool GetCaretDocPos(float& x, float& y, float& lineHeight) const;

  // --- Editing (refused on read-only and disabled fields) ---

  void SaveUndo();
  // Replaces the selection; a maxlength or the size bound cuts the text.
  void InsertText(std::string text);
  void DeleteSelection();
  void DeleteChar(bool forward);
  // Restores the value before the last edit attempt; one level only.
  bool Undo();

  // --- Caret and selection ---

  // A move with extend grows the selection from the caret; without, it
  // drops it.
  void MoveByChar(int32_t direction, bool extend);
  void MoveByWord(int32_t direction, bool extend);
  void MoveToLineStart(bool extend);
  void MoveToLineEnd(bool extend);
  // To the nearest character boundary of the line above (-1) or below (1)
  // by width; nothing moves past the first or last line.
  void MoveByLine(int32_t direction, bool extend);
  // Snapped back to a character boundary within the value; drops the
  // selection.
  void SetCaret(int32_t pos);
  void SelectAllText();
  // The word at pos, or the one ending just before it when pos is a break.
  bool FindWordAt(int32_t pos, int32_t& start, int32_t& end) const;
  bool SelectWordAtCaret();
  void ClearSelection();
  bool HasSelection() const;
  std::string GetSelectedText() const;

 protected:
  // The caret-move rule shared by every move.
  void MoveCaretTo(int32_t pos, bool extend);
  bool IsWordBreak(int32_t pos) const;
  bool CanEdit() const { return !ReadOnly && !IsDisabled(); }
  // The font the text is measured in; false without a container or font.
  bool CanMeasure() const;
  float TextWidth(std::string_view text) const;
  float LineHeight() const;
  // Byte offset in the value after count code points.
  int32_t ValuePosAfterCodePoints(int32_t count) const;
  // Every position moved into the value and onto a character boundary.
  void ClampPositions();
  void SetAttributeValue(std::string value);
  void PutOnClipboard(const std::string& text) const;
  std::string TakeFromClipboard() const;
  // The width of Value[start, end), measured from the last such width when
  // the text it covered has not changed since: typing or moving the caret
  // in a long line then measures a few characters, not the whole line.
  float PrefixWidth(int32_t start, int32_t end) const;
  // Every change of Value names its first changed byte.
  void ValueChangedFrom(int32_t pos) { FirstChangedByte = std::min(FirstChangedByte, pos); }

  std::string Value;
  int32_t CaretPos = 0;
  int32_t SelStart = -1;
  int32_t SelEnd = -1;
  std::string Placeholder;
  int32_t MaxLength = -1;
  bool Password = false;
  bool ReadOnly = false;
  bool MultiLine = false;
  bool CaretChanged = false;
  bool ValueDirty = false;
  std::string UndoValue;
  int32_t UndoCaretPos = 0;
  bool UndoSaved = false;
  bool WordSelecting = false;
  int32_t WordAnchorStart = 0;
  int32_t WordAnchorEnd = 0;

 private:
  // A measured prefix: Value[Start, End) was Width wide in Font.
  struct TMeasuredPrefix {
    int32_t Start = -1, End = -1;
    uint64_t Font = 0;
    float Width = 0;
  };
  mutable TMeasuredPrefix MeasuredPrefix;
  // No byte before this one has changed since MeasuredPrefix was taken.
  mutable int32_t FirstChangedByte = 0;

  // Where the press or drag at the document point lands.
  int32_t PosFromDocPoint(float x, float y) const;
  // The content-box origin in document coordinates.
  bool ContentOrigin(float& x, float& y) const;
  bool HandleClipboardKey(int32_t key);
  // Whether a caret shows at all: focused and enabled.
  bool ShowsCaret() const;
  void DrawSingleLine(TLumoraCanvas& canvas, const TLumoraPosition& box, bool focused);
  void DrawLines(TLumoraCanvas& canvas, const TLumoraPosition& box, bool focused);
  // A line too long to lay out whole: the part around the caret that shows.
  void DrawLongLine(TLumoraCanvas& canvas, const TLumoraPosition& box, int32_t from, int32_t to);
  // The text, then from..to (byte offsets into text) highlighted over it;
  // extra widens the highlight to the right.
  void DrawHighlightedText(TLumoraCanvas& canvas, std::string_view text, float x, float y,
                           float width, int32_t from, int32_t to, float extra);
};

// The native container a field paints on, or null for any other container.
TLumoraNativeContainer* GetNativeContainer(const TLumoraElement& element);
// Its canvas, or null.
TLumoraCanvas* GetNativeCanvas(const TLumoraElement& element);

// input of a text type (text, password, search, email, url, tel, number) or
// of no type.
class TLumoraElTextInput : public TLumoraElTextBase {
 public:
  using TLumoraElTextBase::TLumoraElTextBase;

  void ReadAttributeState() override;
  std::string DumpGetName() const override;
  // "size" characters "0" wide and one line high.
  TLumoraSize GetContentSize(float availableWidth) override;
  // The "size" attribute in characters: 20 when absent, malformed or below
  // 1, capped.
  int32_t GetSize() const { return Size; }

 private:
  int32_t Size = 20;
};

class TLumoraElTextArea : public TLumoraElTextBase {
 public:
  explicit TLumoraElTextArea(TLumoraDocument* document);

  // Enter, Ctrl+Home, Ctrl+End, Up and Down, then the base keys.
  bool OnKeyDown(int32_t key, int32_t shift) override;
  // Three lines down (delta 0 or below) or up, within the text; true
  // whenever the text is taller than the box, also at a limit.
  bool OnMouseWheel(int32_t delta) override;
  void ReadAttributeState() override;
  std::string DumpGetName() const override { return "textarea"; }
  // Cols characters "0" wide and Rows lines high.
  TLumoraSize GetContentSize(float availableWidth) override;
  int32_t GetRows() const { return Rows; }
  int32_t GetCols() const { return Cols; }

 private:
  int32_t Rows = 2;
  int32_t Cols = 20;
};

}  // namespace lumora
