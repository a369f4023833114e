/*
 * Turns HTML text into tokens, one for each NextToken call, with a state machine that reads one
 * character at a time. NextToken first tries two shortcuts, EmitPlainTag and EmitTextRun, which
 * change nothing when they decline, and then loops over NextChar and Step until a step has filled
 * the token. Step picks a method by comparing State with the bounds of each group, so the order of
 * the state enum matters. Position is the next byte to read, CurrentChar the character last read,
 * and Reconsume makes the next step look at that character again. Tags, comments and doctypes
 * gather in members until they are complete.
 */
#include "render/html/HtmlTokenizer.h"

#include <algorithm>
#include <array>
#include <limits>

#include "render/foundation/HtmlEntities.h"
#include "render/foundation/Limits.h"
#include "render/foundation/StrUtils.h"
#include "render/foundation/Utf8.h"

namespace lumora {

namespace {

// Negative, so it differs from any code point, a NUL included, and Append drops it.
constexpr int32_t kEof = -1;
constexpr int32_t kReplacement = 0xFFFD;
// Up to this many attributes a tag's duplicate check is a plain scan.
constexpr size_t kAttributesScannedPlainly = 16;

// CR counts here although NextChar turns it into LF, because EmitTextRun passes raw input bytes.
bool IsWhitespace(int32_t c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}
int32_t NulReplaced(int32_t c) { return c == 0 ? kReplacement : c; }
bool IsTagBoundary(int32_t c) { return IsWhitespace(c) || c == '/' || c == '>' || c == kEof; }

// A negative value adds nothing, so callers can pass the second half of a character reference
// without checking whether there is one.
void Append(std::string& text, int32_t codePoint) {
  if (codePoint >= 0) Utf8AppendCodePoint(text, static_cast<char32_t>(codePoint));
}

// Bytes that end a bulk scan in each state: the bytes that state handles other
// than by appending them as they are. Bytes from 0x80 on go through the UTF-8
// decoder, which turns ill-formed ones into U+FFFD.
enum : uint8_t {
  // One bit per kind of scan, so a single table lookup and mask answers whether a byte ends the
  // run.
  kEndsName = 1 << 0,           // tag name
  kEndsAttributeName = 1 << 1,  // the same and "="
  kEndsDoubleQuoted = 1 << 2,
  kEndsSingleQuoted = 1 << 3,
  kEndsUnquoted = 1 << 4,
  kEndsText = 1 << 5,  // data, RCDATA and RAWTEXT
};

// Fills the table at compile time. CR is marked for quoted values and text because it must go
// through NextChar to become LF; in names and unquoted values it ends the run as white space
// anyway.
constexpr std::array<uint8_t, 256> BuildByteClasses() {
  std::array<uint8_t, 256> classes{};
  auto mark = [&classes](std::string_view bytes, uint8_t flags) {
    for (char c : bytes) classes[static_cast<unsigned char>(c)] |= flags;
  };
  // The length is given because a view built from the bare literal would stop at the NUL and be
  // empty.
  constexpr std::string_view kNul("\0", 1);
  mark(" \t\n\f\r/>", kEndsName | kEndsAttributeName);
  mark(kNul, kEndsName | kEndsAttributeName | kEndsDoubleQuoted | kEndsSingleQuoted |
                 kEndsUnquoted | kEndsText);
  mark("=", kEndsAttributeName);
  mark("\"&\r", kEndsDoubleQuoted);
  mark("'&\r", kEndsSingleQuoted);
  mark(" \t\n\f\r&>", kEndsUnquoted);
  mark("<&\r", kEndsText);
  // Sets the flags of all states at once, so any scan stops at a non-ASCII byte and ScanRun can
  // then decide what to do with it.
  for (int b = 0x80; b < 0x100; ++b) classes[b] = 0xFF;
  return classes;
}

constexpr std::array<uint8_t, 256> kByteClasses = BuildByteClasses();

bool EndsScan(char c, uint8_t flag) { return kByteClasses[static_cast<unsigned char>(c)] & flag; }

}  // namespace

// Input views the member and not the parameter, which has been moved from. Input past
// kMaxHtmlInputBytes is dropped without notice; positions are int32_t, so that limit has to stay
// within its range.
TLumoraTokenizer::TLumoraTokenizer(std::string input) : OwnedInput(std::move(input)) {
  Input = OwnedInput;
  if (Input.size() > kMaxHtmlInputBytes) Input = Input.substr(0, kMaxHtmlInputBytes);
  InputEnd = static_cast<int32_t>(Input.size());
}

TLumoraTokenizer::TLumoraTokenizer(TLumoraInputView input) : Input(input.Text) {
  if (Input.size() > kMaxHtmlInputBytes) Input = Input.substr(0, kMaxHtmlInputBytes);
  InputEnd = static_cast<int32_t>(Input.size());
}

// ---------------------------------------------------------------------------
// Reading the input

int32_t TLumoraTokenizer::PeekCharAt(int32_t position) const {
  if (position >= InputEnd) return kEof;
  const unsigned char byte = static_cast<unsigned char>(Input[position]);
  if (byte == '\r') return '\n';
  if (byte < 0x80) return byte;
  size_t at = static_cast<size_t>(position);
  return static_cast<int32_t>(Utf8NextCodePointValid(Input, at));
}

int32_t TLumoraTokenizer::PeekChar() const { return PeekCharAt(Position); }

// Reads one character into CurrentChar and moves past it. CRLF, a lone CR and a lone LF each come
// out as one LF: with "\r\n" at position 5, CurrentChar becomes LF and Position 7. At the end of
// the input Position stays put, so further calls keep giving kEof.
int32_t TLumoraTokenizer::NextChar() {
  if (Position >= InputEnd) {
    CurrentChar = kEof;
  } else if (Input[Position] == '\r') {
    ++Position;
    if (Position < InputEnd && Input[Position] == '\n') ++Position;
    CurrentChar = '\n';
  } else if (static_cast<unsigned char>(Input[Position]) < 0x80) {
    CurrentChar = static_cast<unsigned char>(Input[Position]);
    ++Position;
  } else {
    size_t at = static_cast<size_t>(Position);
    CurrentChar = static_cast<int32_t>(Utf8NextCodePointValid(Input, at));
    Position = static_cast<int32_t>(at);
  }
  return CurrentChar;
}

// Compares raw bytes from Position on, which is just after CurrentChar, and consumes nothing; the
// caller skips the text itself. The length test comes first so that the loop stays inside the
// input.
bool TLumoraTokenizer::LookAhead(std::string_view text, bool ignoreCase) const {
  if (InputEnd - Position < static_cast<int32_t>(text.size())) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    int32_t have = static_cast<unsigned char>(Input[static_cast<size_t>(Position) + i]);
    int32_t want = static_cast<unsigned char>(text[i]);
    if (ignoreCase ? AsciiLower(have) != AsciiLower(want) : have != want) return false;
  }
  return true;
}

// Measures the run of bytes from Position that can be appended unchanged, and leaves Position
// alone. With wellFormedUtf8 set, complete multi-byte sequences belong to the run; without it, the
// run stops at the first byte from 0x80 on.
size_t TLumoraTokenizer::ScanRun(uint8_t endFlag, bool wellFormedUtf8) const {
  size_t at = static_cast<size_t>(Position);
  const size_t end = static_cast<size_t>(InputEnd);
  const size_t begin = at;
  while (at < end) {
    const char c = Input[at];
    if (!EndsScan(c, endFlag)) {
      ++at;
      continue;
    }
    // Every non-ASCII byte carries all flags and lands here, so the value of the byte tells a real
    // end from the start of a sequence.
    if (!wellFormedUtf8 || static_cast<unsigned char>(c) < 0x80) break;
    const size_t length = Utf8WellFormedLength(Input, at);
    // Zero means an ill-formed sequence. It ends the run, so that NextChar decodes it.
    if (length == 0) break;
    at += length;
  }
  return at - begin;
}

// Takes the rest of a name in one go after the caller has appended CurrentChar. The run is pure
// ASCII, so lowering byte by byte cannot damage a multi-byte character. The byte that ended it
// stays unread for the next NextChar.
void TLumoraTokenizer::TakeNameRun(std::string& name, uint8_t endFlag) {
  const size_t length = ScanRun(endFlag, false);
  const size_t from = static_cast<size_t>(Position);
  for (size_t i = 0; i < length; ++i) name += static_cast<char>(AsciiLower(Input[from + i]));
  Position += static_cast<int32_t>(length);
}

// Copies the bytes as they stand: references, NUL, CR and ill-formed UTF-8 all end the run and go
// through the state machine instead.
void TLumoraTokenizer::TakeValueRun(uint8_t endFlag) {
  const size_t length = ScanRun(endFlag, true);
  AttrValue.append(Input, static_cast<size_t>(Position), length);
  Position += static_cast<int32_t>(length);
}

// ---------------------------------------------------------------------------
// Building and emitting tokens

void TLumoraTokenizer::StartNewTag(bool isStart) {
  TagName.clear();
  IsStartTag = isStart;
  SelfClosing = false;
  PendingAttributes.clear();
  if (!PendingNames.empty()) PendingNames.clear();
  AttrName.clear();
  AttrValue.clear();
}

// Below 16 stored attributes the list is scanned. The check for the 17th finds 16 stored, copies
// their names into PendingNames and searches there, which keeps a tag with a great many attributes
// from costing quadratic time. A non-empty PendingNames means the set is in use.
bool TLumoraTokenizer::HasPendingAttribute(const std::string& name) {
  if (PendingAttributes.size() < kAttributesScannedPlainly) {
    return std::any_of(PendingAttributes.begin(), PendingAttributes.end(),
                       [&name](const auto& attribute) { return attribute.Name == name; });
  }
  if (PendingNames.empty()) {
    for (const auto& attribute : PendingAttributes) PendingNames.insert(attribute.Name);
  }
  return PendingNames.count(name) != 0;
}

// Stores the attribute gathered so far. The first of several with one name wins, and later ones
// are dropped. An empty name stores nothing, so the call made in the after-name state has no
// effect when a quoted or unquoted value already finished the attribute.
void TLumoraTokenizer::FinishAttribute() {
  if (!AttrName.empty() && !HasPendingAttribute(AttrName)) {
    // Keeps the set in step with the list once it is in use; this must come before AttrName is
    // moved away.
    if (!PendingNames.empty()) PendingNames.insert(AttrName);
    PendingAttributes.push_back({std::move(AttrName), std::move(AttrValue)});
  }
  AttrName.clear();
  AttrValue.clear();
}

// Raw text ends only at an end tag named like the last start tag, so "</b>" inside a title is
// text. The id is tested first because LastStartTagName may be left over from an older tag; known
// ids start at 1, hence the index less one.
bool TLumoraTokenizer::IsAppropriateEndTag() const {
  if (LastStartTagId != kTagOther) return TagName == kKnownTagNames[LastStartTagId - 1];
  return !LastStartTagName.empty() && TagName == LastStartTagName;
}

void TLumoraTokenizer::RememberStartTag(TLumoraTagId id, const std::string& name) {
  // A known name needs no copy: its id stands for it.
  LastStartTagId = id;
  if (id == kTagOther) LastStartTagName = name;
}

bool TLumoraTokenizer::EmitTag(TLumoraToken& token) {
  token.Kind = IsStartTag ? tkStartTag : tkEndTag;
  token.TagId = FindTagId(TagName);
  // Must run before the swap below, which takes the name out of TagName. End tags leave the
  // remembered name alone.
  if (IsStartTag) RememberStartTag(token.TagId, TagName);
  // The next tag clears TagName before use, so the buffers change hands.
  token.Name.swap(TagName);
  token.SelfClosing = SelfClosing;
  if (!PendingAttributes.empty()) {
    token.Attributes = std::move(PendingAttributes);
    // A vector that has been moved from has no guaranteed content, so it is emptied explicitly.
    PendingAttributes.clear();
    if (!PendingNames.empty()) PendingNames.clear();
  }
  return true;
}

// After a tag name or a quoted value: white space leads to the next
// attribute, "/" to the self-closing check, ">" ends the tag, and the end of
// the input drops it.
bool TLumoraTokenizer::LeaveTagAt(TLumoraToken& token) {
  switch (CurrentChar) {
    case '/':
      State = tsSelfClosingStartTag;
      return false;
    case '>':
      State = tsData;
      return EmitTag(token);
    case kEof:
      return EmitEndOfFile(token);
    default:
      State = tsBeforeAttributeName;
      return false;
  }
}

// CodePoint holds the character and Data its UTF-8 form. For a NUL, Data stays empty, so CodePoint
// is the place to see it.
bool TLumoraTokenizer::EmitCharacter(TLumoraToken& token, int32_t codePoint) {
  token.Kind = tkCharacter;
  token.CodePoint = codePoint;
  if (codePoint > 0) Append(token.Data, codePoint);
  return true;
}

// Delivers several characters as one token. CodePoint describes the first of them, and the caller
// has to pass the one that text begins with.
bool TLumoraTokenizer::EmitText(TLumoraToken& token, int32_t firstCodePoint,
                                std::string_view text) {
  token.Kind = tkCharacter;
  token.CodePoint = firstCodePoint;
  token.Data = text;
  return true;
}

bool TLumoraTokenizer::EmitComment(TLumoraToken& token) {
  token.Kind = tkComment;
  token.Data = std::move(CommentData);
  CommentData.clear();
  return true;
}

// Copies the fields instead of moving them, so the old values remain in the members until a later
// doctype resets them.
bool TLumoraTokenizer::EmitDoctype(TLumoraToken& token) {
  token.Kind = tkDoctype;
  token.Name = DoctypeName;
  token.PublicId = PublicId;
  token.SystemId = SystemId;
  token.ForceQuirks = ForceQuirks;
  return true;
}

// Passing false keeps a ForceQuirks that an earlier state has set; it does not clear it. Going
// back to tsData matters at the end of the input: the doctype is delivered now, and the next call
// reads kEof there and delivers the end.
bool TLumoraTokenizer::EmitDoctypeAtEnd(TLumoraToken& token, bool setQuirks) {
  if (setQuirks) ForceQuirks = true;
  State = tsData;
  return EmitDoctype(token);
}

bool TLumoraTokenizer::EmitEndOfFile(TLumoraToken& token) {
  token.Kind = tkEndOfFile;
  return true;
}

// Up to two code points go into one token. Without a match a plain "&" is emitted and Position
// stands just after it, so "&zzz" goes on as the text "zzz".
bool TLumoraTokenizer::EmitReferenceOrAmpersand(TLumoraToken& token) {
  int32_t first, second;
  ConsumeCharacterReference(false, first, second);
  if (first < 0) return EmitCharacter(token, '&');
  EmitCharacter(token, first);
  Append(token.Data, second);
  return true;
}

void TLumoraTokenizer::AppendReferenceToValue() {
  int32_t first, second;
  ConsumeCharacterReference(true, first, second);
  if (first < 0) {
    AttrValue += '&';
    return;
  }
  Append(AttrValue, first);
  Append(AttrValue, second);
}

// ---------------------------------------------------------------------------
// Character references

bool TLumoraTokenizer::LookupReference(std::string_view name, TLumoraEntityData& data) {
  if (name.empty() || name.size() > kCachedReferenceName) return LookupNamedEntity(name, data);
  uint32_t hash = static_cast<uint32_t>(name.size());
  // For "lt" the hash starts at 2, becomes 2 * 31 + 108 = 170 and then 170 * 31 + 116 = 5386; the
  // remainder by the cache size picks the slot.
  for (char c : name) hash = hash * 31 + static_cast<unsigned char>(c);
  CachedReference& cached = ReferenceCache[hash % ReferenceCache.size()];
  if (cached.Length == name.size() && std::string_view(cached.Name, cached.Length) == name) {
    data = cached.Data;
    return true;
  }
  if (!LookupNamedEntity(name, data)) return false;
  std::copy(name.begin(), name.end(), cached.Name);
  cached.Length = static_cast<uint8_t>(name.size());
  cached.Data = data;
  return true;
}

// Called with "&" as CurrentChar and Position just after it. On success Position is past the
// reference; otherwise codePoint1 is -1 and Position is back where it was, so the characters are
// read again as ordinary text. codePoint2 is -1 unless the entity stands for two code points.
void TLumoraTokenizer::ConsumeCharacterReference(bool inAttribute, int32_t& codePoint1,
                                                 int32_t& codePoint2) {
  codePoint1 = -1;
  codePoint2 = -1;
  int32_t next = PeekChar();
  if (next != '#' && !IsAsciiAlnum(next)) return;

  if (next == '#') {
    const int32_t hashPosition = Position;
    NextChar();
    int base = 10;
    if (PeekChar() == 'x' || PeekChar() == 'X') {
      NextChar();
      base = 16;
    }
    // Hex letters have values from 10 to 15, so with base 10 the comparison rejects them: "&#1a"
    // stops after the 1.
    auto digitValue = [base](int32_t c) {
      int value = HexDigitValue(c);
      return value < base ? value : -1;
    };
    // No digit follows, as in "&#x;". Going back to the "#" leaves the whole of "&#x;" as text.
    if (digitValue(PeekChar()) < 0) {
      Position = hashPosition;
      return;
    }
    // "&#65" gives 6 and then 6 * 10 + 5 = 65.
    int32_t value = 0;
    for (int digit; (digit = digitValue(PeekChar())) >= 0;) {
      NextChar();
      // Saturate just past the last code point so no run of digits overflows.
      value = std::min<int64_t>(int64_t{value} * base + digit, 0x110000);
    }
    // The semicolon is optional after digits, but belongs to the reference when it is there.
    if (PeekChar() == ';') NextChar();
    codePoint1 = FixNumericReference(value);
    return;
  }

  const int32_t start = Position;
  // Most references are a whole name and ";", which no longer match can beat:
  // one lookup settles them.
  int32_t end = start;
  // Reads at most one character beyond the longest name. That is enough to show that a run is too
  // long, and it bounds the work for a long word after "&".
  while (end < InputEnd && end - start <= static_cast<int32_t>(kLongestEntityName) &&
         IsAsciiAlnum(static_cast<unsigned char>(Input[end]))) {
    ++end;
  }
  TLumoraEntityData whole;
  if (end < InputEnd && Input[end] == ';' &&
      LookupReference(Input.substr(start, end - start), whole)) {
    Position = end + 1;
    // Position was set directly, so CurrentChar is brought to what NextChar would have left.
    CurrentChar = ';';
    codePoint1 = whole.CodePoint1;
    // The table uses 0 for "no second code point". It has to become -1, as Append would add a NUL
    // byte for 0.
    codePoint2 = whole.CodePoint2 == 0 ? -1 : whole.CodePoint2;
    return;
  }
  // Looks for the longest name that the text starts with. In text, "&notit;" matches the legacy
  // name "not" at length 3 and fails at "notit"; Position ends up after the "t", and "it;" follows
  // as text.
  TLumoraEntityMatcher matcher;
  int32_t length = 0;
  int32_t bestLength = 0;
  bool bestHasSemicolon = false;
  const TLumoraEntityEntry* best = nullptr;
  for (;;) {
    int32_t c = PeekChar();
    if (c != ';' && !IsAsciiAlnum(c)) break;
    NextChar();
    if (c == ';') {
      if (const TLumoraEntityEntry* entry = matcher.Exact()) {
        best = entry;
        bestLength = length + 1;
        bestHasSemicolon = true;
      }
      break;
    }
    ++length;
    // No longer name can match once no name starts with the characters read;
    // stopping here keeps a long run of letters after "&" linear.
    if (!matcher.Add(static_cast<char>(c))) break;
    // A name without its semicolon counts only when it is a legacy one. A later match replaces an
    // earlier one, so the longest wins.
    const TLumoraEntityEntry* entry = matcher.Exact();
    if (entry && IsLegacyEntity(entry->Name)) {
      best = entry;
      bestLength = length;
    }
  }

  if (bestLength == 0) {
    Position = start;
    return;
  }
  Position = start + bestLength;
  // In an attribute a legacy name without a semicolon is left alone before "=" or an alphanumeric
  // character. This keeps query strings whole: in "?a=1&copy=2" the character after "copy" is "=",
  // so the value keeps "&copy=2".
  if (inAttribute && !bestHasSemicolon) {
    int32_t after = PeekChar();
    if (after == '=' || IsAsciiAlnum(after)) {
      Position = start;
      return;
    }
  }
  codePoint1 = best->CodePoint1;
  codePoint2 = best->CodePoint2 == 0 ? -1 : best->CodePoint2;
}

// ---------------------------------------------------------------------------
// The state machine

namespace {

// Clears the token in place, so its strings keep their buffers for the next.
void ResetToken(TLumoraToken& token) {
  token.Kind = tkEndOfFile;
  token.Name.clear();
  token.TagId = kTagOther;
  token.PublicId.clear();
  token.SystemId.clear();
  token.ForceQuirks = false;
  token.SelfClosing = false;
  token.Attributes.clear();
  token.Data.clear();
  token.CodePoint = 0;
}

// A byte that means nothing more in data, RCDATA and RAWTEXT than itself.
bool IsPlainTextByte(char c) {
  return static_cast<unsigned char>(c) < 0x80 && c != '<' && c != '&' && c != '\0' && c != '\r';
}

}  // namespace

// Delivers a run of text as one token, straight from the input. Take "ab cd<": with MixedTextRuns
// it yields "ab cd", without it "ab", " " and "cd" in turn. It declines while a character waits to
// be reconsidered, because that one comes before the bytes at Position. One byte class serves all
// three states, so "&" ends a run in RAWTEXT too and is then emitted by the state machine.
bool TLumoraTokenizer::EmitTextRun(TLumoraToken& token) {
  if (!TextRuns || Reconsume || Position >= InputEnd ||
      (State != tsData && State != tsRcdata && State != tsRawtext)) {
    return false;
  }
  const size_t from = static_cast<size_t>(Position);
  const char first = Input[from];
  // The tree builder tells white space from text by the first character, so a
  // run that starts with white space has nothing else.
  const bool space = IsWhitespace(first);
  size_t length;
  if (MixedTextRuns && !space) {
    length = ScanRun(kEndsText, true);
  } else {
    // A line feed starts no run: the tree builder may drop the one after <pre>.
    if (!IsPlainTextByte(first) || (first == '\n' && !MixedTextRuns)) return false;
    length = 1;
    while (from + length < static_cast<size_t>(InputEnd) && IsPlainTextByte(Input[from + length]) &&
           IsWhitespace(Input[from + length]) == space) {
      ++length;
    }
  }
  // The first byte itself needs the state machine, for instance "&" or an ill-formed sequence.
  if (length == 0) return false;
  token.Kind = tkCharacter;
  if (static_cast<unsigned char>(first) < 0x80) {
    token.CodePoint = static_cast<unsigned char>(first);
  } else {
    // Reached with mixed runs alone, since the other branch takes just ASCII. ScanRun has checked
    // the sequence, so decoding it here cannot fail.
    size_t firstEnd = from;
    token.CodePoint = static_cast<int32_t>(Utf8NextCodePoint(Input, firstEnd));
  }
  token.Data.assign(Input, from, length);
  Position += static_cast<int32_t>(length);
  CurrentChar = static_cast<unsigned char>(Input[from + length - 1]);
  return true;
}

// Handles tags without attributes, white space or "/" in one pass. For "</DIV>" at position 10,
// nameFrom is 12, nameEnd 15, the name "div" and Position 16. State stays tsData, where such a tag
// would end anyway.
bool TLumoraTokenizer::EmitPlainTag(TLumoraToken& token) {
  if (State != tsData || Reconsume) return false;
  const size_t from = static_cast<size_t>(Position);
  const size_t end = static_cast<size_t>(InputEnd);
  // The shortest match, such as "<b>", takes three bytes.
  if (from + 2 >= end || Input[from] != '<') return false;
  const bool isStart = Input[from + 1] != '/';
  const size_t nameFrom = from + (isStart ? 1 : 2);
  if (nameFrom >= end || !IsAsciiLetter(static_cast<unsigned char>(Input[nameFrom]))) return false;
  size_t nameEnd = nameFrom + 1;
  while (nameEnd < end && !EndsScan(Input[nameEnd], kEndsName)) ++nameEnd;
  // White space, "/", NUL and non-ASCII bytes also end the scan. Nothing has been changed up to
  // here, so the state machine can read the same tag from its "<".
  if (nameEnd >= end || Input[nameEnd] != '>') return false;
  // Straight into the token, which comes cleared: the tag state's buffers
  // are set again by the next tag that needs them.
  token.Kind = isStart ? tkStartTag : tkEndTag;
  token.Name.resize(nameEnd - nameFrom);
  char* name = token.Name.data();
  for (size_t i = nameFrom; i < nameEnd; ++i) {
    name[i - nameFrom] = static_cast<char>(AsciiLower(Input[i]));
  }
  token.TagId = FindTagId(token.Name);
  // Needed here as in EmitTag; otherwise IsAppropriateEndTag would compare with an older start
  // tag.
  if (isStart) RememberStartTag(token.TagId, token.Name);
  Position = static_cast<int32_t>(nameEnd) + 1;
  CurrentChar = '>';
  return true;
}

// Returns true with each token, the end of the input included, so a caller has to stop on
// tkEndOfFile. After the end, further calls find kEof again.
bool TLumoraTokenizer::NextToken(TLumoraToken& token) {
  ResetToken(token);
  if (!Reconsume && Position < InputEnd) {
    // The shortcuts test State themselves and decline where they do not apply, for example at a
    // "<" inside RCDATA.
    if (Input[Position] == '<' ? EmitPlainTag(token) : EmitTextRun(token)) return true;
  }
  for (;;) {
    // The flag is cleared before the step, because the step may set it again.
    if (Reconsume) {
      Reconsume = false;
    } else {
      NextChar();
    }
    if (Step(token)) return true;
  }
}

// The comparisons take the states in enum order, so a state added to the enum must sit within the
// range of the method that handles it. A result of false means that no token is ready and the loop
// goes on.
bool TLumoraTokenizer::Step(TLumoraToken& token) {
  if (State <= tsScriptDataEndTagName) return StepTextOrTag(token);
  if (State <= tsScriptDataDoubleEscapeEnd) return StepScriptEscape(token);
  if (State <= tsSelfClosingStartTag) return StepAttribute(token);
  if (State <= tsCommentEndBang) return StepComment(token);
  if (State <= tsAfterDoctypeName) return StepDoctype(token);
  if (State <= tsBogusDoctype) return StepDoctypeIdentifiers(token);

  // tsCdataSection
  const int32_t c = CurrentChar;
  if (c == kEof) {
    State = tsData;
    return EmitEndOfFile(token);
  }
  // The first "]" is already read, so two more characters are checked. In "]]]>" the first bracket
  // fails the test and is emitted, and the second one closes the section.
  if (c == ']' && LookAhead("]>", false)) {
    Skip(2);
    State = tsData;
    return false;
  }
  EmitCharacter(token, c);
  // Set after EmitCharacter, which writes the real code point. The marker tells CDATA text from
  // other characters, and Data still holds the character.
  token.CodePoint = kCdataCodePoint;
  return true;
}

// End tags inside RCDATA, RAWTEXT and script data (escaped or not) share one
// rule set; phase 0 is the less-than sign, 1 end tag open, 2 end tag name.
bool TLumoraTokenizer::StepRawEndTag(TLumoraToken& token, TLumoraTokenizerState textState,
                                     int phase) {
  // The next phase is the next enum value, so the open and name states of each family must stay
  // adjacent and in this order. Callers pass the state to fall back to when the text turns out not
  // to be an end tag.
  const int32_t c = CurrentChar;
  const auto next = static_cast<TLumoraTokenizerState>(State + 1);
  if (phase == 0) {
    if (c == '/') {
      // Collects the letters as written, so that they can be given back as text if the name does
      // not match.
      TempBuffer.clear();
      State = next;
      return false;
    }
    if (c == '!' && textState == tsScriptData) {
      State = tsScriptDataEscapeStart;
      return EmitText(token, '<', "<!");
    }
    ReconsumeIn(textState);
    return EmitCharacter(token, '<');
  }
  if (phase == 1) {
    if (IsAsciiLetter(c)) {
      StartNewTag(false);
      ReconsumeIn(next);
      return false;
    }
    ReconsumeIn(textState);
    return EmitText(token, '<', "</");
  }
  // A delimiter after a name that does not match falls through to the last lines. In a title,
  // "</Ti >" becomes the text "</Ti", and the space is then read again as text.
  if ((IsWhitespace(c) || c == '/' || c == '>') && IsAppropriateEndTag()) {
    if (c == '>') {
      State = tsData;
      return EmitTag(token);
    }
    State = c == '/' ? tsSelfClosingStartTag : tsBeforeAttributeName;
    return false;
  }
  if (IsAsciiLetter(c)) {
    // The lower-case copy is for the comparison, the untouched one for the text.
    TagName += static_cast<char>(AsciiLower(c));
    TempBuffer += static_cast<char>(c);
    return false;
  }
  ReconsumeIn(textState);
  return EmitText(token, '<', "</" + TempBuffer);
}

// Covers plain content, the start of a tag and its name. RAWTEXT and script data do not look for
// references, and only the end of the input leaves PLAINTEXT.
bool TLumoraTokenizer::StepTextOrTag(TLumoraToken& token) {
  const int32_t c = CurrentChar;
  switch (State) {
    case tsData:
    case tsRcdata:
      if (c == kEof) return EmitEndOfFile(token);
      if (c == '&') return EmitReferenceOrAmpersand(token);
      if (c == '<') {
        State = State == tsData ? tsTagOpen : tsRcdataLessThanSign;
        return false;
      }
      return EmitCharacter(token, NulReplaced(c));
    case tsRawtext:
    case tsScriptData:
      if (c == kEof) return EmitEndOfFile(token);
      if (c == '<') {
        State = State == tsRawtext ? tsRawtextLessThanSign : tsScriptDataLessThanSign;
        return false;
      }
      return EmitCharacter(token, NulReplaced(c));
    case tsPlaintext:
      if (c == kEof) return EmitEndOfFile(token);
      return EmitCharacter(token, NulReplaced(c));
    case tsTagOpen:
      if (c == '!') {
        // The "!" stays as CurrentChar, so that LookAhead in the next state starts at the
        // character after it.
        ReconsumeIn(tsMarkupDeclarationOpen);
      } else if (c == '/') {
        State = tsEndTagOpen;
      } else if (c == '?') {
        CommentData.clear();
        // The "?" is read again and becomes part of the comment: "<?xml>" gives a comment with the
        // text "?xml".
        ReconsumeIn(tsBogusComment);
      } else if (IsAsciiLetter(c)) {
        StartNewTag(true);
        ReconsumeIn(tsTagName);
      } else {
        // The "<" was plain text, as in "1 <2". It is emitted now and the character after it is
        // read again as data.
        ReconsumeIn(tsData);
        return EmitCharacter(token, '<');
      }
      return false;
    case tsEndTagOpen:
      if (IsAsciiLetter(c)) {
        StartNewTag(false);
        ReconsumeIn(tsTagName);
      } else if (c == '>') {
        // "</>" disappears without a token.
        State = tsData;
      } else if (c == kEof) {
        ReconsumeIn(tsData);
        return EmitText(token, '<', "</");
      } else {
        CommentData.clear();
        // The character is kept, so "</3>" gives a comment with the text "3".
        ReconsumeIn(tsBogusComment);
      }
      return false;
    case tsTagName:
      if (IsTagBoundary(c)) return LeaveTagAt(token);
      // CurrentChar goes through Append, which handles NUL and non-ASCII characters; the run then
      // takes the ASCII bytes that follow it.
      Append(TagName, AsciiLower(NulReplaced(c)));
      TakeNameRun(TagName, kEndsName);
      return false;
    case tsRcdataLessThanSign:
    case tsRcdataEndTagOpen:
    case tsRcdataEndTagName:
      // The difference from the first of the three states is the phase, 0 to 2.
      return StepRawEndTag(token, tsRcdata, State - tsRcdataLessThanSign);
    case tsRawtextLessThanSign:
    case tsRawtextEndTagOpen:
    case tsRawtextEndTagName:
      return StepRawEndTag(token, tsRawtext, State - tsRawtextLessThanSign);
    default:
      return StepRawEndTag(token, tsScriptData, State - tsScriptDataLessThanSign);
  }
}

// Handles script data after "<!--". A "</script>" there can still end the script, but not once a
// "<script" has been seen inside the escaped part; then it leads back to the escaped text first.
bool TLumoraTokenizer::StepScriptEscape(TLumoraToken& token) {
  const int32_t c = CurrentChar;
  // The escaped and double-escaped text states differ only in where "<" leads
  // and whether it is emitted.
  auto escapedText = [&](TLumoraTokenizerState base, TLumoraTokenizerState lessThan,
                         bool emitLessThan) {
    // The dash and dash-dash states must directly follow their base state in the enum.
    const auto dash = static_cast<TLumoraTokenizerState>(base + 1);
    const auto dashDash = static_cast<TLumoraTokenizerState>(base + 2);
    const TLumoraTokenizerState here = State;
    if (c == kEof) return EmitEndOfFile(token);
    if (c == '-') {
      // "--" followed by further dashes stays in the dash-dash state, so "--->" closes the escaped
      // part just as "-->" does.
      if (here != dashDash) State = here == base ? dash : dashDash;
      return EmitCharacter(token, '-');
    }
    if (c == '<') {
      State = lessThan;
      return emitLessThan ? EmitCharacter(token, '<') : false;
    }
    if (c == '>' && here == dashDash) {
      State = tsScriptData;
      return EmitCharacter(token, '>');
    }
    // Any other character breaks the row of dashes.
    State = base;
    return EmitCharacter(token, NulReplaced(c));
  };
  // Decides whether the letters after "<" or "</" spell "script", in either case. The letters are
  // text whatever the answer, so they are emitted one by one, and TempBuffer only remembers them
  // for the comparison.
  auto escapeBoundary = [&](TLumoraTokenizerState onScript, TLumoraTokenizerState otherwise,
                            TLumoraTokenizerState onOther) {
    if (IsWhitespace(c) || c == '/' || c == '>') {
      State = SameAsLowerAscii(TempBuffer, "script") ? onScript : otherwise;
      return EmitCharacter(token, c);
    }
    if (IsAsciiLetter(c)) {
      TempBuffer += static_cast<char>(c);
      return EmitCharacter(token, c);
    }
    ReconsumeIn(onOther);
    return false;
  };

  switch (State) {
    // Two dashes must follow "<!". The second leads to the dash-dash state, so the ">" of "<!-->"
    // ends the escaped part at once.
    case tsScriptDataEscapeStart:
    case tsScriptDataEscapeStartDash:
      if (c == '-') {
        State = State == tsScriptDataEscapeStart ? tsScriptDataEscapeStartDash
                                                 : tsScriptDataEscapedDashDash;
        return EmitCharacter(token, '-');
      }
      ReconsumeIn(tsScriptData);
      return false;
    case tsScriptDataEscaped:
    case tsScriptDataEscapedDash:
    case tsScriptDataEscapedDashDash:
      return escapedText(tsScriptDataEscaped, tsScriptDataEscapedLessThanSign, false);
    case tsScriptDataEscapedLessThanSign:
      if (c == '/') {
        TempBuffer.clear();
        State = tsScriptDataEscapedEndTagOpen;
        return false;
      }
      if (IsAsciiLetter(c)) {
        TempBuffer.clear();
        ReconsumeIn(tsScriptDataDoubleEscapeStart);
      } else {
        ReconsumeIn(tsScriptDataEscaped);
      }
      // The "<" was held back when it was read, because it might have begun an end tag. It is
      // emitted now and the current character is read again.
      return EmitCharacter(token, '<');
    case tsScriptDataEscapedEndTagOpen:
      // The less-than state is handled above, so the phase is given directly.
      return StepRawEndTag(token, tsScriptDataEscaped, 1);
    case tsScriptDataEscapedEndTagName:
      return StepRawEndTag(token, tsScriptDataEscaped, 2);
    case tsScriptDataDoubleEscapeStart:
      return escapeBoundary(tsScriptDataDoubleEscaped, tsScriptDataEscaped, tsScriptDataEscaped);
    case tsScriptDataDoubleEscaped:
    case tsScriptDataDoubleEscapedDash:
    case tsScriptDataDoubleEscapedDashDash:
      // The "<" goes out immediately, as no end tag is recognized in this mode.
      return escapedText(tsScriptDataDoubleEscaped, tsScriptDataDoubleEscapedLessThanSign, true);
    case tsScriptDataDoubleEscapedLessThanSign:
      if (c == '/') {
        TempBuffer.clear();
        State = tsScriptDataDoubleEscapeEnd;
        return EmitCharacter(token, '/');
      }
      ReconsumeIn(tsScriptDataDoubleEscaped);
      return false;
    default:  // tsScriptDataDoubleEscapeEnd
      return escapeBoundary(tsScriptDataEscaped, tsScriptDataDoubleEscaped,
                            tsScriptDataDoubleEscaped);
  }
}

// Gathers one attribute at a time in AttrName and AttrValue and hands it to FinishAttribute when
// its end is known. A tag cut off by the end of the input is not delivered; just the end is.
bool TLumoraTokenizer::StepAttribute(TLumoraToken& token) {
  const int32_t c = CurrentChar;
  switch (State) {
    case tsBeforeAttributeName:
      if (IsWhitespace(c)) return false;
      if (c == '/' || c == '>' || c == kEof) {
        ReconsumeIn(tsAfterAttributeName);
      } else if (c == '=') {
        // A "=" where a name should start is the first character of the name: "<a =b>" has an
        // attribute named "=b".
        AttrName = "=";
        AttrValue.clear();
        State = tsAttributeName;
      } else {
        AttrName.clear();
        AttrValue.clear();
        ReconsumeIn(tsAttributeName);
      }
      return false;
    case tsAttributeName:
      if (IsWhitespace(c) || c == '/' || c == '>' || c == kEof) {
        ReconsumeIn(tsAfterAttributeName);
      } else if (c == '=') {
        State = tsBeforeAttributeValue;
      } else {
        Append(AttrName, AsciiLower(NulReplaced(c)));
        TakeNameRun(AttrName, kEndsAttributeName);
      }
      return false;
    case tsAfterAttributeName:
      if (IsWhitespace(c)) return false;
      // White space may stand before "=", so whether a value follows is known only here. In
      // "<input disabled checked>" the "c" shows that there is none, and "disabled" is stored with
      // an empty value.
      if (c == '=') {
        State = tsBeforeAttributeValue;
        return false;
      }
      FinishAttribute();
      if (c == '/') {
        State = tsSelfClosingStartTag;
      } else if (c == '>') {
        State = tsData;
        return EmitTag(token);
      } else if (c == kEof) {
        return EmitEndOfFile(token);
      } else {
        ReconsumeIn(tsAttributeName);
      }
      return false;
    case tsBeforeAttributeValue:
      if (IsWhitespace(c)) return false;
      if (c == '"') {
        State = tsAttributeValueDoubleQuoted;
      } else if (c == '\'') {
        State = tsAttributeValueSingleQuoted;
      } else if (c == '>') {
        // "<a href=>" stores href with an empty value.
        FinishAttribute();
        State = tsData;
        return EmitTag(token);
      } else {
        // The end of the input goes this way too, and the unquoted state deals with it.
        ReconsumeIn(tsAttributeValueUnquoted);
      }
      return false;
    case tsAttributeValueDoubleQuoted:
    case tsAttributeValueSingleQuoted: {
      const int32_t quote = State == tsAttributeValueDoubleQuoted ? '"' : '\'';
      if (c == quote) {
        FinishAttribute();
        State = tsAfterAttributeValueQuoted;
      } else if (c == '&') {
        AppendReferenceToValue();
      } else if (c == kEof) {
        FinishAttribute();
        return EmitEndOfFile(token);
      } else {
        Append(AttrValue, NulReplaced(c));
        TakeValueRun(quote == '"' ? kEndsDoubleQuoted : kEndsSingleQuoted);
      }
      return false;
    }
    case tsAttributeValueUnquoted:
      if (IsWhitespace(c)) {
        FinishAttribute();
        State = tsBeforeAttributeName;
      } else if (c == '&') {
        AppendReferenceToValue();
      } else if (c == '>') {
        FinishAttribute();
        State = tsData;
        return EmitTag(token);
      } else if (c == kEof) {
        FinishAttribute();
        return EmitEndOfFile(token);
      } else {
        // Quotes, "/" and "=" are ordinary characters here. In "<a href=x/y/>" the value is
        // "x/y/", and the tag is not self-closing.
        Append(AttrValue, NulReplaced(c));
        TakeValueRun(kEndsUnquoted);
      }
      return false;
    case tsAfterAttributeValueQuoted:
      if (IsTagBoundary(c)) return LeaveTagAt(token);
      // White space between attributes may be missing: in a="1"b="2" the "b" is read again as the
      // start of a new name.
      ReconsumeIn(tsBeforeAttributeName);
      return false;
    default:  // tsSelfClosingStartTag
      if (c == '>') {
        SelfClosing = true;
        State = tsData;
        return EmitTag(token);
      }
      if (c == kEof) return EmitEndOfFile(token);
      // A "/" not followed by ">" acts as a separator, so "<a/b>" has an attribute "b".
      ReconsumeIn(tsBeforeAttributeName);
      return false;
  }
}

bool TLumoraTokenizer::StepComment(TLumoraToken& token) {
  const int32_t c = CurrentChar;
  // A comment cut off by the end is delivered; the next call then reads the end.
  if (c == kEof && State != tsMarkupDeclarationOpen) {
    State = tsData;
    return EmitComment(token);
  }
  auto closeOn = [&]() {
    State = tsData;
    return EmitComment(token);
  };
  // After dashes the character goes in as it is, a NUL included.
  auto resume = [&](std::string_view dashes) {
    // Dashes are held back while they may be part of the closing mark. In "<!--a-b-->" the first
    // "-" is added when "b" arrives, and the final two never reach the text.
    CommentData += dashes;
    Append(CommentData, c);
    State = tsComment;
    return false;
  };
  switch (State) {
    case tsBogusComment:
      if (c == '>') return closeOn();
      Append(CommentData, NulReplaced(c));
      return false;
    case tsMarkupDeclarationOpen:
      // CurrentChar is the "!", so the look-ahead covers what follows it. Only the doctype keyword
      // ignores case, and CDATA needs AllowCdata.
      if (LookAhead("--", false)) {
        Skip(2);
        CommentData.clear();
        State = tsCommentStart;
      } else if (LookAhead("DOCTYPE", true)) {
        Skip(7);
        State = tsDoctype;
      } else if (AllowCdata && LookAhead("[CDATA[", false)) {
        Skip(7);
        State = tsCdataSection;
      } else {
        CommentData.clear();
        // The "!" is not read again, so "<!foo>" gives a comment with the text "foo".
        State = tsBogusComment;
      }
      return false;
    case tsCommentStart:
      if (c == '-') {
        State = tsCommentStartDash;
        return false;
      }
      // "<!-->" is a complete, empty comment, and so is "<!--->" through the next state.
      if (c == '>') return closeOn();
      Append(CommentData, NulReplaced(c));
      State = tsComment;
      return false;
    case tsCommentStartDash:
      if (c == '-') {
        State = tsCommentEnd;
        return false;
      }
      if (c == '>') return closeOn();
      return resume("-");
    case tsComment:
      if (c == '-') {
        State = tsCommentEndDash;
      } else {
        Append(CommentData, NulReplaced(c));
      }
      return false;
    case tsCommentEndDash:
      if (c == '-') {
        State = tsCommentEnd;
        return false;
      }
      return resume("-");
    case tsCommentEnd:
      if (c == '>') return closeOn();
      if (c == '!') {
        State = tsCommentEndBang;
        return false;
      }
      if (c == '-') {
        // The last two dashes are the ones that may close, so each further dash pushes one into
        // the text: "a--->" ends with the text "a-".
        CommentData += '-';
        return false;
      }
      return resume("--");
    default:  // tsCommentEndBang
      if (c == '-') {
        // After "--!" a dash may start a new closing mark. The held text is added, and the dash
        // counts as the first of the next pair.
        CommentData += "--!";
        State = tsCommentEndDash;
        return false;
      }
      // "--!>" closes a comment as "-->" does, and the "!" stays out of the text.
      if (c == '>') return closeOn();
      return resume("--!");
  }
}

bool TLumoraTokenizer::StepDoctype(TLumoraToken& token) {
  const int32_t c = CurrentChar;
  switch (State) {
    case tsDoctype:
      if (c == kEof) {
        DoctypeName.clear();
        PublicId.clear();
        SystemId.clear();
        return EmitDoctypeAtEnd(token, true);
      }
      if (IsWhitespace(c)) {
        State = tsBeforeDoctypeName;
      } else {
        // The space after the keyword may be missing; the character is read again, so
        // "<!DOCTYPEhtml>" has the name "html".
        ReconsumeIn(tsBeforeDoctypeName);
      }
      return false;
    case tsBeforeDoctypeName:
      if (IsWhitespace(c)) return false;
      if (c == '>' || c == kEof) {
        DoctypeName.clear();
        return EmitDoctypeAtEnd(token, true);
      }
      // The first character of the name clears what an earlier doctype left in the members, since
      // EmitDoctype only copies them.
      DoctypeName.clear();
      Append(DoctypeName, AsciiLower(NulReplaced(c)));
      PublicId.clear();
      SystemId.clear();
      ForceQuirks = false;
      State = tsDoctypeName;
      return false;
    case tsDoctypeName:
      if (IsWhitespace(c)) {
        State = tsAfterDoctypeName;
      } else if (c == '>') {
        return EmitDoctypeAtEnd(token, false);
      } else if (c == kEof) {
        return EmitDoctypeAtEnd(token, true);
      } else {
        Append(DoctypeName, AsciiLower(NulReplaced(c)));
      }
      return false;
    default:  // tsAfterDoctypeName
      if (IsWhitespace(c)) return false;
      if (c == '>') return EmitDoctypeAtEnd(token, false);
      if (c == kEof) return EmitDoctypeAtEnd(token, true);
      // The first letter is already read, so just the remaining five are compared and skipped.
      if ((c == 'P' || c == 'p') && LookAhead("UBLIC", true)) {
        Skip(5);
        State = tsAfterDoctypePublicKeyword;
      } else if ((c == 'S' || c == 's') && LookAhead("YSTEM", true)) {
        Skip(5);
        State = tsAfterDoctypeSystemKeyword;
      } else {
        ForceQuirks = true;
        State = tsBogusDoctype;
      }
      return false;
  }
}

bool TLumoraTokenizer::StepDoctypeIdentifiers(TLumoraToken& token) {
  const int32_t c = CurrentChar;
  if (State == tsBogusDoctype) {
    // The rest up to ">" is ignored. Passing false keeps the decision of the state that led here:
    // a bad keyword has set ForceQuirks, stray text after the system identifier has not.
    if (c == '>' || c == kEof) return EmitDoctypeAtEnd(token, false);
    return false;
  }
  if (c == kEof) return EmitDoctypeAtEnd(token, true);

  // A ">" inside the quotes ends the whole doctype with quirks, and the identifier keeps what was
  // read up to there.
  auto quotedIdentifier = [&](std::string& identifier, int32_t quote, TLumoraTokenizerState after) {
    if (c == quote) {
      State = after;
    } else if (c == '>') {
      return EmitDoctypeAtEnd(token, true);
    } else {
      Append(identifier, NulReplaced(c));
    }
    return false;
  };
  // The keyword and between-identifier states: a quote opens an identifier,
  // white space moves on (or is skipped in the "before" variants).
  auto openIdentifier = [&](std::string& identifier, TLumoraTokenizerState doubleQuoted,
                            TLumoraTokenizerState whitespaceState, bool closeIsQuirky) {
    if (IsWhitespace(c)) {
      State = whitespaceState;
    } else if (c == '"' || c == '\'') {
      identifier.clear();
      // Each single-quoted state must directly follow its double-quoted one in the enum.
      State = c == '"' ? doubleQuoted : static_cast<TLumoraTokenizerState>(doubleQuoted + 1);
    } else if (c == '>') {
      // A keyword with no identifier after it forces quirks. After a public identifier the system
      // one may be left out, so there the caller passes false.
      return EmitDoctypeAtEnd(token, closeIsQuirky);
    } else {
      ForceQuirks = true;
      State = tsBogusDoctype;
    }
    return false;
  };

  switch (State) {
    case tsAfterDoctypePublicKeyword:
      return openIdentifier(PublicId, tsDoctypePublicIdentifierDoubleQuoted,
                            tsBeforeDoctypePublicIdentifier, true);
    case tsBeforeDoctypePublicIdentifier:
      return openIdentifier(PublicId, tsDoctypePublicIdentifierDoubleQuoted,
                            tsBeforeDoctypePublicIdentifier, true);
    case tsDoctypePublicIdentifierDoubleQuoted:
      return quotedIdentifier(PublicId, '"', tsAfterDoctypePublicIdentifier);
    case tsDoctypePublicIdentifierSingleQuoted:
      return quotedIdentifier(PublicId, '\'', tsAfterDoctypePublicIdentifier);
    case tsAfterDoctypePublicIdentifier:
    case tsBetweenDoctypePublicAndSystemIdentifiers:
      // A quote opens the system identifier even without white space in between.
      return openIdentifier(SystemId, tsDoctypeSystemIdentifierDoubleQuoted,
                            tsBetweenDoctypePublicAndSystemIdentifiers, false);
    case tsAfterDoctypeSystemKeyword:
    case tsBeforeDoctypeSystemIdentifier:
      return openIdentifier(SystemId, tsDoctypeSystemIdentifierDoubleQuoted,
                            tsBeforeDoctypeSystemIdentifier, true);
    case tsDoctypeSystemIdentifierDoubleQuoted:
      return quotedIdentifier(SystemId, '"', tsAfterDoctypeSystemIdentifier);
    case tsDoctypeSystemIdentifierSingleQuoted:
      return quotedIdentifier(SystemId, '\'', tsAfterDoctypeSystemIdentifier);
    default:  // tsAfterDoctypeSystemIdentifier
      if (IsWhitespace(c)) return false;
      if (c == '>') return EmitDoctypeAtEnd(token, false);
      // Stray characters here do not set ForceQuirks, in contrast to those before an identifier.
      State = tsBogusDoctype;
      return false;
  }
}

}  // namespace lumora
