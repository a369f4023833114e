// The text field model: value, lines, positions from points, edits, caret
// moves and the attributes. Keys, typed text and the mouse are in
// ElTextEditing.cpp.
#include "render/dom/ElTextInput.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "render/dom/Document.h"
#include "render/foundation/Limits.h"
#include "render/foundation/StrUtils.h"
#include "render/foundation/StringId.h"
#include "render/foundation/Utf8.h"
#include "render/layout/RenderItem.h"
#include "render/paint/Container.h"

namespace lumora {

namespace {

// Three bytes in UTF-8, which matters where byte offsets in the shown text are turned back into
// characters: PosFromPoint divides by this size.
constexpr std::string_view Bullet = "\u2022";
// The whitespace HTML strips around attribute numbers. Vertical tab is not in the set, so a number
// next to one fails to parse.
constexpr std::string_view HtmlSpaces = " \t\n\f\r";

// Bytes of the form 10xxxxxx, the second and later bytes of a multi-byte character. A position on
// such a byte is inside a character and must not be used for a cut or a caret.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Well-formed UTF-8 only enters a value, so stepping by lead bytes and the
// container's measuring by code points always agree on the boundaries.
void MakeValidUtf8(std::string& text) {
  // Checked first, ASCII eight bytes at a time: pasted text is rarely broken,
  // and then it is not copied.
  size_t at = 0;
  while (at < text.size()) {
    // Read through memcpy because the text need not be aligned for a 64-bit load. A set top bit in
    // one of the eight bytes means non-ASCII and sends the loop to the slower branches, as does a
    // tail shorter than eight bytes.
    uint64_t eight = 0;
    if (at + 8 <= text.size() &&
        (std::memcpy(&eight, text.data() + at, 8), (eight & 0x8080808080808080u) == 0)) {
      at += 8;
    } else if (static_cast<unsigned char>(text[at]) < 0x80) {
      ++at;
    } else if (const size_t length = Utf8WellFormedLength(text, at); length > 0) {
      at += length;
    } else {
      // One bad byte is enough to rebuild the whole text from its beginning, not just from at, so
      // the loop has nothing left to check afterwards.
      std::string valid;
      valid.reserve(text.size());
      Utf8AppendValid(valid, text);
      text.swap(valid);
      return;
    }
  }
}

// Code points of well-formed UTF-8, as a value always is: its bytes that do
// not continue a character. The same count as stepping by lead bytes, in a
// loop the compiler vectorises, for a limit checked on every letter typed.
int32_t CountValidCodePoints(std::string_view text) {
  int32_t count = 0;
  for (char c : text) count += !IsContinuationByte(c);
  return count;
}

// At most maxBytes, cut back to a character boundary.
void CutToBytes(std::string& text, size_t maxBytes) {
  if (text.size() <= maxBytes) return;
  // text[end] is the first byte dropped, and it exists because the text is longer than maxBytes.
  // If it continues a character, that character would be split, so the cut moves back to its lead
  // byte. With "a€" (4 bytes) and a limit of 3, end goes 3, 2, 1 and just "a" is left.
  size_t end = maxBytes;
  while (end > 0 && IsContinuationByte(text[end])) --end;
  text.resize(end);
}

void CutToCodePoints(std::string& text, int32_t count) {
  // end is a byte offset that advances one character per step, so a text with fewer than count
  // characters is kept whole and a count of zero empties it.
  int32_t end = 0;
  for (int32_t i = 0; i < count && end < static_cast<int32_t>(text.size()); ++i)
    end = NextCharPos(text, end);
  text.resize(static_cast<size_t>(end));
}

// An optionally signed decimal integer filling the whole trimmed text;
// values beyond 32 bits saturate, so bounds apply to them.
bool ParseFieldInteger(std::string_view text, int32_t& value) {
  // The trimmed copy has to outlive digits, which is a view into it.
  const std::string trimmed = TrimChars(text, HtmlSpaces);
  std::string_view digits = trimmed;
  bool negative = false;
  if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
    negative = digits[0] == '-';
    digits.remove_prefix(1);
  }
  if (digits.empty()) return false;
  // Checked before from_chars, which accepts a minus sign itself: without this loop "+-5" would
  // pass as a number once its first sign is removed.
  for (char c : digits)
    if (c < '0' || c > '9') return false;
  int64_t parsed = 0;
  auto [at, error] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
  // On overflow from_chars leaves parsed at 0, so the error code has to be tested as well as the
  // value. Clamping before the sign is applied means the negation cannot overflow: "-99999999999"
  // becomes -2147483647.
  if (error == std::errc::result_out_of_range || parsed > std::numeric_limits<int32_t>::max())
    parsed = std::numeric_limits<int32_t>::max();
  else if (error != std::errc() || at != digits.data() + digits.size())
    return false;
  value = static_cast<int32_t>(negative ? -parsed : parsed);
  return true;
}

// A count attribute: its value when well formed and at least 1, capped at
// most; otherwise fallback.
int32_t ParseCount(const std::string* text, int32_t fallback, int32_t most) {
  // Zero and negative numbers are treated like malformed text and give the fallback, while a huge
  // number saturates in the parser and then comes down to most.
  int32_t value = 0;
  if (!text || !ParseFieldInteger(*text, value) || value < 1) return fallback;
  return std::min(value, most);
}

}  // namespace

// --- UTF-8 stepping ---

int32_t NextCharPos(std::string_view text, int32_t pos) {
  // pos has to be at the start of a character, since the step is read from the lead byte. In "a€"
  // position 1 holds a three-byte lead, so the result is 4. Positions outside the text are pulled
  // to its ends, and the result does not pass the end.
  const auto length = static_cast<int32_t>(text.size());
  if (pos < 0) pos = 0;
  if (pos >= length) return length;
  const auto lead = static_cast<unsigned char>(text[static_cast<size_t>(pos)]);
  const int32_t step = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  return std::min(pos + step, length);
}

// Steps back at least one byte and then over continuation bytes. A pos inside a character
// therefore gives the start of that same character, and one past the end is first brought back to
// the end.
int32_t PrevCharPos(std::string_view text, int32_t pos) {
  if (pos < 1) return 0;
  pos = std::min(pos, static_cast<int32_t>(text.size())) - 1;
  while (pos > 0 && IsContinuationByte(text[static_cast<size_t>(pos)])) --pos;
  return pos;
}

int32_t CodePointCount(std::string_view text) {
  int32_t count = 0;
  const auto length = static_cast<int32_t>(text.size());
  for (int32_t pos = 0; pos < length; pos = NextCharPos(text, pos)) ++count;
  return count;
}

// --- State ---

TLumoraElTextBase::TLumoraElTextBase(TLumoraDocument* document) : TLumoraHtmlTag(document) {}

// The disabled state has no field of its own here; it lives in the pseudo-class list, where
// ReadAttributeState puts it, so styling and editing see the same state.
bool TLumoraElTextBase::IsDisabled() const {
  return IntListContains(GetPseudoClasses(), psid_disabled);
}

// A password shows one bullet per code point, not per byte. Byte offsets in this text do not fit
// Value: "é" takes two bytes in the value and three as a bullet.
std::string TLumoraElTextBase::GetShownText() const {
  if (!Password) return Value;
  const int32_t count = CountValidCodePoints(Value);
  std::string shown;
  shown.reserve(static_cast<size_t>(count) * Bullet.size());
  for (int32_t i = 0; i < count; ++i) shown += Bullet;
  return shown;
}

// The way back from a count of shown bullets to a byte offset in Value. A count beyond the text
// stops at its end.
int32_t TLumoraElTextBase::ValuePosAfterCodePoints(int32_t count) const {
  int32_t pos = 0;
  for (int32_t i = 0; i < count && pos < static_cast<int32_t>(Value.size()); ++i)
    pos = NextCharPos(Value, pos);
  return pos;
}

// Needed after the value is replaced or a position comes from outside: each position is brought
// into the text and then back to the start of the character it falls in. The end of the text is a
// valid caret position but has no byte to look at, hence the test against length.
void TLumoraElTextBase::ClampPositions() {
  const auto length = static_cast<int32_t>(Value.size());
  auto snap = [&](int32_t& pos) {
    pos = std::clamp(pos, 0, length);
    while (pos > 0 && pos < length && IsContinuationByte(Value[static_cast<size_t>(pos)])) --pos;
  };
  snap(CaretPos);
  // A negative end means no selection and has to stay negative. Clamped to 0, it would become an
  // anchor at the start of the text for the next extending move in MoveCaretTo.
  if (SelStart >= 0) snap(SelStart);
  if (SelEnd >= 0) snap(SelEnd);
  snap(WordAnchorStart);
  snap(WordAnchorEnd);
}

void TLumoraElTextBase::SetAttributeValue(std::string value) {
  // What the user typed outlives a restyle.
  if (ValueDirty) return;
  MakeValidUtf8(value);
  // Cut after the repair, because repairing can change the length and the cut finds character
  // boundaries only in well-formed text. The caret is left alone here; both ReadAttributeState
  // overrides go on to the base one, which clamps it.
  CutToBytes(value, kMaxTextFieldBytes);
  Value = std::move(value);
  ValueChangedFrom(0);
}

// --- Lines ---

int32_t TLumoraElTextBase::LineStart(int32_t line) const {
  if (line <= 0) return 0;
  size_t pos = 0;
  for (int32_t k = 0; k < line; ++k) {
    const size_t feed = Value.find('\n', pos);
    if (feed == std::string::npos) return static_cast<int32_t>(Value.size());
    pos = feed + 1;
  }
  return static_cast<int32_t>(pos);
}

// The offset of the newline itself, so the line's text excludes it; the last line ends with the
// value.
int32_t TLumoraElTextBase::LineEnd(int32_t line) const {
  const size_t feed = Value.find('\n', static_cast<size_t>(LineStart(line)));
  return static_cast<int32_t>(feed == std::string::npos ? Value.size() : feed);
}

// A newline at the end opens one more, empty line: "a\n" has two, and an empty value has one.
int32_t TLumoraElTextBase::LineCount() const {
  return 1 + static_cast<int32_t>(std::count(Value.begin(), Value.end(), '\n'));
}

std::string TLumoraElTextBase::GetLine(int32_t line) const {
  const int32_t start = LineStart(line);
  return Value.substr(static_cast<size_t>(start), static_cast<size_t>(LineEnd(line) - start));
}

void TLumoraElTextBase::GetCaretLineCol(int32_t& line, int32_t& column) const {
  const auto caret = Value.begin() + CaretPos;
  line = static_cast<int32_t>(std::count(Value.begin(), caret, '\n'));
  // The search begins one byte before the caret, since a newline at the caret ends this line and
  // does not start it. Caret 0 is handled apart because -1 converted to size_t would search the
  // whole value.
  const size_t feed =
      CaretPos > 0 ? Value.rfind('\n', static_cast<size_t>(CaretPos - 1)) : std::string::npos;
  column = feed == std::string::npos ? CaretPos : CaretPos - static_cast<int32_t>(feed) - 1;
}

// --- Positions ---

bool TLumoraElTextBase::CanMeasure() const {
  // Has to hold before TextWidth or CharIndexAtX is used, as the container pointer is dereferenced
  // there without a check.
  return GetContainer() != nullptr && Css->FontHandle != 0;
}

float TLumoraElTextBase::TextWidth(std::string_view text) const {
  return GetContainer()->TextWidth(text, Css->FontHandle);
}

float TLumoraElTextBase::LineHeight() const { return Css->FontMetrics.Height; }

bool TLumoraElTextBase::ContentOrigin(float& x, float& y) const {
  x = y = 0;
  const TLumoraRenderItem* item = GetRenderItem();
  if (!item) return false;
  const TLumoraPosition content = item->GetAbsolutePosition();
  x = content.X;
  y = content.Y;
  return true;
}

// The local point is written even when there is no render item; it then equals the document point,
// and the false result tells the caller so.
bool TLumoraElTextBase::DocToLocal(float x, float y, float& localX, float& localY) const {
  float originX = 0, originY = 0;
  const bool placed = ContentOrigin(originX, originY);
  localX = x - originX;
  localY = y - originY;
  return placed;
}

int32_t TLumoraElTextBase::PosFromPoint(float localX, float localY) const {
  if (!CanMeasure()) return 0;
  TLumoraContainer& container = *GetContainer();
  // Scrolling is added here and subtracted in GetCaretOffset, so the two stay inverse to each
  // other.
  const float target = localX + ScrollX;
  if (MultiLine) {
    const int32_t last = LineCount() - 1;
    const float height = LineHeight();
    // The row is limited to the existing lines while still a double, since converting an
    // out-of-range value to int32_t is undefined. With a height of 20, localY 45 and ScrollY 10,
    // 55 / 20 gives row 2.
    const double row = height > 0 ? std::trunc(double(localY + ScrollY) / height) : 0;
    // Also false for NaN.
    const int32_t line = !(row > 0) ? 0 : row >= last ? last : static_cast<int32_t>(row);
    const int32_t start = LineStart(line);
    const std::string_view text = std::string_view(Value).substr(
        static_cast<size_t>(start), static_cast<size_t>(LineEnd(line) - start));
    return start + container.CharIndexAtX(text, Css->FontHandle, target);
  }
  if (Password) {
    // The hit is measured on the bullets and mapped back through characters. For the value "éab",
    // index 6 in the shown text is two bullets, which is byte 3 of the value.
    const int32_t bulletBytes = container.CharIndexAtX(GetShownText(), Css->FontHandle, target);
    return ValuePosAfterCodePoints(bulletBytes / static_cast<int32_t>(Bullet.size()));
  }
  return container.CharIndexAtX(Value, Css->FontHandle, target);
}

float TLumoraElTextBase::PrefixWidth(int32_t start, int32_t end) const {
  const std::string_view value = Value;
  auto measure = [&](int32_t from, int32_t to) {
    return TextWidth(value.substr(static_cast<size_t>(from), static_cast<size_t>(to - from)));
  };
  // Kept between calls although the method is const, so that drawing a caret at the end of a long
  // line does not measure the whole line for each letter typed.
  TMeasuredPrefix& kept = MeasuredPrefix;
  // The kept width is reused while its text is unchanged, when what lies
  // between its end and this one is shorter than the whole.
  const float width = kept.Start == start && kept.Font == Css->FontHandle &&
                              kept.End <= FirstChangedByte && kept.End <= end &&
                              end - kept.End < kept.End - start
                          ? kept.Width + measure(kept.End, end)
                          : measure(start, end);
  // The width is kept a few characters short of the end, so that typing or
  // deleting there, the common edits, leave it valid; and the characters
  // after it are always measured together, so shaping and kerning across
  // them come out as in one measurement.
  int32_t checkpoint = end;
  // For ASCII text and end 100 the checkpoint is 84. If a letter is then typed there, the next
  // call has end 101, FirstChangedByte no lower than 100, and measures just the 17 bytes from 84.
  for (int i = 0; i < 16 && checkpoint > start; ++i) checkpoint = PrevCharPos(value, checkpoint);
  kept = TMeasuredPrefix{start, checkpoint, Css->FontHandle, width - measure(checkpoint, end)};
  // The kept width now matches the current text, so changes are tracked afresh. This has to follow
  // the comparison above, which needs the old value.
  FirstChangedByte = std::numeric_limits<int32_t>::max();
  return width;
}

bool TLumoraElTextBase::GetCaretOffset(float& x, float& y) const {
  x = y = 0;
  if (!CanMeasure()) return false;
  const std::string_view value = Value;
  if (MultiLine) {
    int32_t line = 0, column = 0;
    GetCaretLineCol(line, column);
    // The start of the line comes from the column already found, which saves a second scan through
    // LineStart.
    x = PrefixWidth(CaretPos - column, CaretPos) - ScrollX;
    y = static_cast<float>(line) * LineHeight() - ScrollY;
    return true;
  }
  // Measured as bullets, since the widths of the real characters do not match what is shown. The
  // count is taken over the bytes before the caret, which sits on a character boundary.
  if (Password) {
    std::string bullets;
    const int32_t count = CountValidCodePoints(value.substr(0, static_cast<size_t>(CaretPos)));
    for (int32_t i = 0; i < count; ++i) bullets += Bullet;
    x = TextWidth(bullets) - ScrollX;
  } else {
    x = PrefixWidth(0, CaretPos) - ScrollX;
  }
  return true;
}

bool TLumoraElTextBase::GetCaretDocPos(float& x, float& y, float& lineHeight) const {
  float originX = 0, originY = 0;
  // Every failing path leaves all three results at zero, as GetCaretOffset also clears x and y
  // before it can fail.
  x = y = lineHeight = 0;
  if (!ContentOrigin(originX, originY) || !GetCaretOffset(x, y)) return false;
  x += originX;
  y += originY;
  lineHeight = LineHeight();
  return true;
}

// --- Editing ---

void TLumoraElTextBase::SaveUndo() {
  if (!CanEdit()) return;
  // One level of undo: each save overwrites the one before.
  UndoValue = Value;
  UndoCaretPos = CaretPos;
  UndoSaved = true;
}

// Takes no undo copy itself. InsertText and DeleteChar save first, so that one Undo brings back
// the selected text together with whatever replaced it.
void TLumoraElTextBase::DeleteSelection() {
  if (!CanEdit() || !HasSelection()) return;
  // SelStart is the anchor and may lie after SelEnd when the selection was extended backwards, so
  // the two are put in order first.
  const int32_t from = std::min(SelStart, SelEnd);
  const int32_t to = std::max(SelStart, SelEnd);
  Value.erase(static_cast<size_t>(from), static_cast<size_t>(to - from));
  ValueChangedFrom(from);
  CaretPos = from;
  CaretChanged = true;
  ValueDirty = true;
  ClearSelection();
}

void TLumoraElTextBase::InsertText(std::string text) {
  if (!CanEdit()) return;
  SaveUndo();
  if (HasSelection()) DeleteSelection();
  MakeValidUtf8(text);
  if (MaxLength >= 0) {
    // Counted after the selection is gone, so replacing text frees the room it took. With
    // MaxLength 5 and "hé" left, 3 more characters fit. A negative MaxLength means no limit.
    const int32_t room = MaxLength - CountValidCodePoints(Value);
    if (room < 1) return;
    CutToCodePoints(text, room);
  }
  // The subtraction is unsigned and relies on Value being within kMaxTextFieldBytes, which this
  // cut and the one in SetAttributeValue maintain.
  CutToBytes(text, kMaxTextFieldBytes - Value.size());
  // Taken now because text may be moved from just below, after which its size is no longer known.
  const auto inserted = static_cast<int32_t>(text.size());
  // A paste into an empty field, the largest kind, takes the text over.
  if (Value.empty())
    Value = std::move(text);
  else
    Value.insert(static_cast<size_t>(CaretPos), text);
  // Reported while CaretPos is still the insertion point; everything before it is unchanged, which
  // lets PrefixWidth keep its measurement.
  ValueChangedFrom(CaretPos);
  CaretPos += inserted;
  CaretChanged = true;
  // An insertion that was cut to nothing does not by itself count as typing, so the value
  // attribute can still replace the text.
  if (inserted > 0) ValueDirty = true;
}

void TLumoraElTextBase::DeleteChar(bool forward) {
  if (!CanEdit()) return;
  SaveUndo();
  // A selection is deleted in place of the neighbouring character, whichever direction was asked
  // for.
  if (HasSelection()) {
    DeleteSelection();
    return;
  }
  int32_t from = CaretPos, to = CaretPos;
  if (forward)
    to = NextCharPos(Value, CaretPos);
  else
    from = PrevCharPos(Value, CaretPos);
  // Backspace at the start or delete at the end finds no character, and the value is not marked as
  // typed.
  if (from == to) return;
  Value.erase(static_cast<size_t>(from), static_cast<size_t>(to - from));
  ValueChangedFrom(from);
  CaretPos = from;
  CaretChanged = true;
  ValueDirty = true;
}

bool TLumoraElTextBase::Undo() {
  if (!CanEdit() || !UndoSaved) return false;
  // The undone text lands in UndoValue but cannot be swapped back, because UndoSaved is cleared
  // until the next edit saves again.
  Value.swap(UndoValue);
  ValueChangedFrom(0);
  CaretPos = UndoCaretPos;
  UndoSaved = false;
  CaretChanged = true;
  ValueDirty = true;
  ClearSelection();
  // The word anchors still refer to the text just replaced, so they have to be brought into the
  // restored one.
  ClampPositions();
  return true;
}

// --- Caret and selection ---

void TLumoraElTextBase::MoveCaretTo(int32_t pos, bool extend) {
  if (extend) {
    // The first extending move fixes the anchor at the old caret, so this has to run before
    // CaretPos changes; later moves shift just SelEnd. From caret 3, extending to 5 and then to 2
    // leaves 3 and 2. pos is not clamped, so callers pass a character boundary inside the value.
    if (SelStart < 0) SelStart = CaretPos;
    SelEnd = pos;
  } else {
    ClearSelection();
  }
  CaretPos = pos;
  CaretChanged = true;
}

void TLumoraElTextBase::MoveByChar(int32_t direction, bool extend) {
  if (direction < 0)
    MoveCaretTo(PrevCharPos(Value, CaretPos), extend);
  else if (direction > 0)
    MoveCaretTo(NextCharPos(Value, CaretPos), extend);
}

bool TLumoraElTextBase::IsWordBreak(int32_t pos) const {
  // Both ends of the text count as breaks, so a word touching either is bounded without a special
  // case.
  if (pos < 0 || pos >= static_cast<int32_t>(Value.size())) return true;
  const auto byte = static_cast<unsigned char>(Value[static_cast<size_t>(pos)]);
  // Control characters and space are breaks, as are the eleven punctuation marks. Every byte of a
  // non-ASCII character is above 32 and not in the list, so accented letters and other scripts
  // count as parts of words.
  return byte <= 32 || std::memchr("!\"'(),./:;?", byte, 11) != nullptr;
}

void TLumoraElTextBase::MoveByWord(int32_t direction, bool extend) {
  const auto length = static_cast<int32_t>(Value.size());
  int32_t pos = CaretPos;
  // Backwards skips breaks and then the word, landing on its start; forwards skips the word and
  // then the breaks, landing on the next start. In "foo, bar", going back from 8 gives 5 and from
  // 5 gives 0, while going forward from 0 gives 5.
  if (direction < 0) {
    while (pos > 0 && IsWordBreak(PrevCharPos(Value, pos))) pos = PrevCharPos(Value, pos);
    while (pos > 0 && !IsWordBreak(PrevCharPos(Value, pos))) pos = PrevCharPos(Value, pos);
  } else {
    while (pos < length && !IsWordBreak(pos)) pos = NextCharPos(Value, pos);
    while (pos < length && IsWordBreak(pos)) pos = NextCharPos(Value, pos);
  }
  MoveCaretTo(pos, extend);
}

void TLumoraElTextBase::MoveToLineStart(bool extend) {
  int32_t line = 0, column = 0;
  if (MultiLine) GetCaretLineCol(line, column);
  MoveCaretTo(MultiLine ? CaretPos - column : 0, extend);
}

void TLumoraElTextBase::MoveToLineEnd(bool extend) {
  // Searching from the caret itself keeps a caret that is already on the newline in place. A
  // single-line field goes to the end of the value.
  const size_t feed =
      MultiLine ? Value.find('\n', static_cast<size_t>(CaretPos)) : std::string::npos;
  MoveCaretTo(static_cast<int32_t>(feed == std::string::npos ? Value.size() : feed), extend);
}

void TLumoraElTextBase::MoveByLine(int32_t direction, bool extend) {
  int32_t line = 0, column = 0;
  GetCaretLineCol(line, column);
  // The sign of direction picks the neighbour line, so callers pass -1 or 1. On the first or last
  // line there is nowhere to go, and both caret and selection stay as they are.
  if (direction == 0 || line + direction < 0 || line + direction >= LineCount() || !CanMeasure())
    return;
  const std::string_view value = Value;
  const int32_t lineStart = CaretPos - column;
  // The horizontal distance is carried over, not the column, so the caret lands under the same
  // point even with a proportional font.
  const float x = TextWidth(value.substr(static_cast<size_t>(lineStart), size_t(column)));
  // The neighbour line found from the caret's own, not by counting lines
  // from the start.
  size_t targetStart = 0;
  if (direction > 0) {
    // The newline is certain to be found, since the check above established that a following line
    // exists.
    targetStart = value.find('\n', static_cast<size_t>(CaretPos)) + 1;
  } else {
    // The byte at lineStart - 1 is the newline ending the previous line, so the search for the one
    // before it starts at lineStart - 2. In "ab\ncd\nef" with lineStart 6 it starts at 4, finds 2,
    // and the target line starts at 3. With lineStart below 2 the previous line can only start at
    // 0.
    const size_t feed = lineStart >= 2 ? value.rfind('\n', size_t(lineStart) - 2) : value.npos;
    targetStart = feed == value.npos ? 0 : feed + 1;
  }
  size_t targetEnd = value.find('\n', targetStart);
  if (targetEnd == value.npos) targetEnd = value.size();
  const std::string_view target = value.substr(targetStart, targetEnd - targetStart);
  MoveCaretTo(
      static_cast<int32_t>(targetStart) + GetContainer()->CharIndexAtX(target, Css->FontHandle, x),
      extend);
}

void TLumoraElTextBase::SetCaret(int32_t pos) {
  ClearSelection();
  // Any number may be passed: the clamp that follows brings it into the text and onto a character
  // boundary.
  CaretPos = pos;
  ClampPositions();
  CaretChanged = true;
}

void TLumoraElTextBase::SelectAllText() {
  // The caret stays where it was; just the two ends of the selection are set.
  SelStart = 0;
  SelEnd = static_cast<int32_t>(Value.size());
}

bool TLumoraElTextBase::FindWordAt(int32_t pos, int32_t& start, int32_t& end) const {
  if (Value.empty()) return false;
  start = end = pos;
  // A position right after a word still finds that word. In "foo bar" position 3 is the space, so
  // the search steps back to 2 and widens to 0 and 3. With a break on both sides there is no word.
  // start and end may already have changed when false is returned.
  if (IsWordBreak(pos)) {
    if (start < 1) return false;
    start = PrevCharPos(Value, start);
    if (IsWordBreak(start)) return false;
    end = start;
  }
  const auto length = static_cast<int32_t>(Value.size());
  while (start > 0 && !IsWordBreak(PrevCharPos(Value, start))) start = PrevCharPos(Value, start);
  while (end < length && !IsWordBreak(end)) end = NextCharPos(Value, end);
  return start != end;
}

bool TLumoraElTextBase::SelectWordAtCaret() {
  int32_t start = 0, end = 0;
  if (!FindWordAt(CaretPos, start, end)) return false;
  SelStart = start;
  SelEnd = end;
  CaretPos = end;
  CaretChanged = true;
  return true;
}

void TLumoraElTextBase::ClearSelection() { SelStart = SelEnd = -1; }

bool TLumoraElTextBase::HasSelection() const {
  // Equal ends select nothing, which happens when an extended selection is brought back to its
  // anchor.
  return SelStart >= 0 && SelEnd >= 0 && SelStart != SelEnd;
}

std::string TLumoraElTextBase::GetSelectedText() const {
  if (!HasSelection()) return std::string();
  const int32_t from = std::min(SelStart, SelEnd);
  return Value.substr(static_cast<size_t>(from),
                      static_cast<size_t>(std::max(SelStart, SelEnd) - from));
}

// --- Attributes ---

void TLumoraElTextBase::ReadAttributeState() {
  SetPseudoClass(psid_disabled, FindAttribute("disabled") != nullptr);
  ReadOnly = FindAttribute("readonly") != nullptr;
  // Derived classes set their value before calling this, so the positions are fitted to the new
  // text here, in one place.
  ClampPositions();
  TLumoraHtmlTag::ReadAttributeState();
}

void TLumoraElTextInput::ReadAttributeState() {
  Password = LowerCaseAscii(GetAttribute("type", "text")) == "password";
  MultiLine = false;
  SetAttributeValue(GetAttribute("value", ""));
  Placeholder = GetAttribute("placeholder", "");
  int32_t maxLength = -1;
  // Missing or malformed text means no limit.
  if (const std::string* text = FindAttribute("maxlength");
      !text || !ParseFieldInteger(*text, maxLength))
    maxLength = -1;
  // The cap leaves negative numbers as they are, and InsertText reads any of them as unlimited;
  // "0" is a real limit that lets nothing in.
  MaxLength = std::min(maxLength, kMaxTextFieldMaxLength);
  Size = ParseCount(FindAttribute("size"), 20, kMaxTextFieldColumns);
  TLumoraElTextBase::ReadAttributeState();
}

std::string TLumoraElTextInput::DumpGetName() const {
  return Password ? "input type=\"password\"" : "input type=\"text\"";
}

TLumoraElTextArea::TLumoraElTextArea(TLumoraDocument* document) : TLumoraElTextBase(document) {
  // Set once here, as reading the attributes of a text area does not touch it.
  MultiLine = true;
}

void TLumoraElTextArea::ReadAttributeState() {
  Rows = ParseCount(FindAttribute("rows"), 2, kMaxTextFieldRows);
  Cols = ParseCount(FindAttribute("cols"), 20, kMaxTextFieldColumns);
  std::string text;
  GetText(text);
  // HTML ignores a newline directly after the opening tag. Just one is dropped, so a text meant to
  // begin with an empty line can be written with two.
  if (!text.empty() && text.front() == '\n') text.erase(0, 1);
  SetAttributeValue(std::move(text));
  Placeholder = GetAttribute("placeholder", "");
  TLumoraElTextBase::ReadAttributeState();
}

}  // namespace lumora
