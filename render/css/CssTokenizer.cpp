#include "render/css/CssTokenizer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <limits>
#include <vector>

#include "render/foundation/Limits.h"
#include "render/foundation/StrUtils.h"
#include "render/foundation/Utf8.h"

namespace lumora {

namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;
// The largest magnitude a CSS number keeps; it still fits a single.
constexpr double CssNumberLimit = 3.4e38;
// Significant fraction digits past this many cannot change a single-precision
// value; leading zeros are not significant and only scale the value.
constexpr int MaxFractionDigits = 30;

bool IsWhitespace(char32_t c) { return c == '\n' || c == '\t' || c == ' '; }

bool IsNameStart(char32_t c) { return IsAsciiLetter(c) || c == '_' || c >= 0x80; }

bool IsNameCodePoint(char32_t c) { return IsNameStart(c) || IsAsciiDigit(c) || c == '-'; }

// The bytes an ASCII name is made of, scanned without decoding: a table,
// as names are most of a sheet's bytes and each byte is tested.
constexpr std::array<bool, 256> AsciiNameBytes = [] {
  std::array<bool, 256> table{};
  for (int b = 0; b < 0x80; ++b)
    table[static_cast<size_t>(b)] = IsAsciiAlnum(b) || b == '_' || b == '-';
  return table;
}();

bool IsAsciiNameByte(unsigned char b) { return AsciiNameBytes[b]; }

// Bytes of the UTF-8 sequence that a lead byte opens, itself included; 0 for
// a continuation byte or a byte that opens no sequence.
int32_t Utf8SequenceLength(unsigned char b) {
  if ((b & 0xE0) == 0xC0) return 2;
  if ((b & 0xF0) == 0xE0) return 3;
  if ((b & 0xF8) == 0xF0) return 4;
  return 0;
}

bool IsNonPrintable(char32_t c) {
  return (c >= 0x01 && c <= 0x08) || c == 0x0B || (c >= 0x0E && c <= 0x1F) || c == 0x7F;
}

// 10^e by repeated squaring, of 1/10 for a negative exponent.
double PowerOfTen(int e) {
  double base = e < 0 ? 0.1 : 10.0;
  unsigned n = static_cast<unsigned>(e < 0 ? -e : e);
  double result = 1.0;
  while (n != 0) {
    if (n & 1U) result *= base;
    base *= base;
    n >>= 1;
  }
  return result;
}

// A token's value: a view of the source while it matches the source byte
// for byte, and a decoded copy from the first escape, skipped line break or
// replaced byte on. Most values never need the copy.
class TValueBuilder {
 public:
  TValueBuilder(std::string_view text, int32_t position)
      : FText(text), FStart(position), FEnd(position) {}

  // Appends the source bytes from `from` up to `to`.
  void AppendSource(int32_t from, int32_t to) {
    if (!FDecoding && from == FEnd) {
      FEnd = to;
      return;
    }
    StartDecoding();
    FDecoded.append(FText.substr(static_cast<size_t>(from), static_cast<size_t>(to - from)));
  }
  // Appends a code point read from the source bytes from `from` up to `to`:
  // as those bytes when they are its UTF-8 form, decoded otherwise.
  void AppendRead(char32_t c, int32_t from, int32_t to) {
    if (c < 0x80 && to - from == 1) {
      AppendSource(from, to);
      return;
    }
    // Replaced and overlong forms decode to something other than their bytes.
    std::string encoded;
    Utf8AppendCodePoint(encoded, c);
    if (encoded == FText.substr(static_cast<size_t>(from), static_cast<size_t>(to - from)))
      AppendSource(from, to);
    else
      AppendCodePoint(c);
  }
  void AppendCodePoint(char32_t c) {
    StartDecoding();
    Utf8AppendCodePoint(FDecoded, c);
  }
  std::string_view Finish(TLumoraCssTextStore& store) const {
    if (FDecoding) return store.Keep(FDecoded);
    return FText.substr(static_cast<size_t>(FStart), static_cast<size_t>(FEnd - FStart));
  }

 private:
  void StartDecoding() {
    if (FDecoding) return;
    FDecoding = true;
    FDecoded.assign(FText.substr(static_cast<size_t>(FStart), static_cast<size_t>(FEnd - FStart)));
  }

  std::string_view FText;
  int32_t FStart;
  int32_t FEnd;
  bool FDecoding = false;
  std::string FDecoded;
};

}  // namespace

namespace {

bool NeedsPreprocessing(std::string_view text) {
  // Three vectorised byte searches: find_first_of would test the set byte
  // by byte.
  return text.find('\0') != std::string_view::npos || text.find('\f') != std::string_view::npos ||
         text.find('\r') != std::string_view::npos;
}

// Line ends and form feeds first, which only shrink the text; then each
// NUL grows into U+FFFD's three bytes, filled in from the end: the write
// position stays twice the NULs before the read position ahead of it, so no
// byte is overwritten before it is read. spare is capacity wanted beyond
// the result.
void PreprocessInPlace(std::string& text, size_t spare) {
  if (!NeedsPreprocessing(text)) return;
  const size_t size = text.size();
  size_t to = 0;
  size_t nuls = 0;
  for (size_t from = 0; from < size; ++from) {
    char c = text[from];
    if (c == '\r') {
      if (from + 1 < size && text[from + 1] == '\n') ++from;
      c = '\n';
    } else if (c == '\f') {
      c = '\n';
    } else if (c == '\0') {
      ++nuls;
    }
    text[to++] = c;
  }
  text.resize(to);
  if (nuls == 0) return;
  text.reserve(to + 2 * nuls + spare);
  text.resize(to + 2 * nuls);
  size_t out = text.size();
  for (size_t in = to; in-- > 0;) {
    if (text[in] == '\0') {
      out -= 3;
      std::memcpy(&text[out], "\xEF\xBF\xBD", 3);
    } else {
      text[--out] = text[in];
    }
  }
}

}  // namespace

std::string PreprocessCssText(std::string_view text) {
  std::string out(text);
  PreprocessInPlace(out, 0);
  return out;
}

TLumoraCssSource::TLumoraCssSource(std::string text) : FPadded(std::move(text)) {
  if (FPadded.size() > kMaxCssTextLength) FPadded.resize(kMaxCssTextLength);
  PreprocessInPlace(FPadded, Padding);
  if (FPadded.size() > kMaxCssTextLength) FPadded.resize(kMaxCssTextLength);
  // Exactly what the padding needs: appended without room, the text would
  // move into storage twice its size.
  FPadded.reserve(FPadded.size() + Padding);
  FPadded.append(Padding, '\0');
}

TLumoraCssSourceRef MakeCssSource(std::string text) {
  return std::make_shared<const TLumoraCssSource>(std::move(text));
}

double ParseCssNumberText(std::string_view s) {
  size_t i = 0;
  double sign = 1;
  if (i < s.size() && s[i] == '-') {
    sign = -1;
    ++i;
  } else if (i < s.size() && s[i] == '+') {
    ++i;
  }
  // Integer digits beyond double range only scale the value, so a long run
  // of digits stays finite until the final clamp.
  double integer = 0;
  int integerScale = 0;
  for (; i < s.size() && IsAsciiDigit(s[i]); ++i) {
    if (integer < 1e300)
      integer = integer * 10 + (s[i] - '0');
    else
      ++integerScale;
  }
  if (i < s.size() && s[i] == '.') ++i;
  double fraction = 0;
  int fractionDigits = 0;  // digits taken into `fraction`, leading zeros included
  int significantDigits = 0;
  for (; i < s.size() && IsAsciiDigit(s[i]); ++i) {
    if (significantDigits >= MaxFractionDigits) continue;
    if (fraction != 0 || s[i] != '0') ++significantDigits;
    fraction = fraction * 10 + (s[i] - '0');
    if (fractionDigits < 100000) ++fractionDigits;
  }
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) ++i;
  int exponentSign = 1;
  if (i < s.size() && s[i] == '-') {
    exponentSign = -1;
    ++i;
  } else if (i < s.size() && s[i] == '+') {
    ++i;
  }
  int exponent = 0;
  for (; i < s.size() && IsAsciiDigit(s[i]); ++i) {
    if (exponent < 100000) exponent = exponent * 10 + (s[i] - '0');
  }
  double mantissa = integer;
  if (integerScale > 0) mantissa *= PowerOfTen(std::min(integerScale, 400));
  if (fractionDigits > 0) mantissa += fraction * PowerOfTen(-fractionDigits);
  if (mantissa == 0) return 0;
  int e = exponentSign * exponent;
  if (e > 38) return sign * CssNumberLimit;
  if (e < -38) return 0;
  double result = PowerOfTen(e) * (sign * mantissa);
  if (result > CssNumberLimit) return CssNumberLimit;
  if (result < -CssNumberLimit) return -CssNumberLimit;
  return result;
}

bool StartsCssIdent(char32_t c1, char32_t c2, char32_t c3) {
  if (c1 == '-') return IsNameStart(c2) || c2 == '-' || (c2 == '\\' && c3 != '\n');
  return IsNameStart(c1) || (c1 == '\\' && c2 != '\n');
}

bool StartsCssNumber(char32_t c1, char32_t c2, char32_t c3) {
  if (c1 == '+' || c1 == '-') return IsAsciiDigit(c2) || (c2 == '.' && IsAsciiDigit(c3));
  if (c1 == '.') return IsAsciiDigit(c2);
  return IsAsciiDigit(c1);
}

TLumoraCssTokenizer::TLumoraCssTokenizer(TLumoraCssSourceRef source) {
  if (!source) source = MakeCssSource(std::string());
  const size_t length = source->Text().size();
  UseStore(std::make_shared<TLumoraCssTextStore>(std::move(source)), length);
}

void TLumoraCssTokenizer::UseStore(std::shared_ptr<TLumoraCssTextStore> store, size_t length) {
  FStore = std::move(store);
  Text = FStore->Source();
  Length = static_cast<int32_t>(length);
}

TLumoraCssTokenizer::TLumoraCssTokenizer(std::string_view text) { CopyText(text); }

void TLumoraCssTokenizer::CopyText(std::string_view text) {
  constexpr size_t maxLength = kMaxCssTextLength;
  if (text.size() > maxLength) text = text.substr(0, maxLength);
  // Most texts need no preprocessing, and are copied once, straight into
  // storage sized for them and the padding.
  std::string preprocessed;
  if (NeedsPreprocessing(text)) {
    preprocessed = PreprocessCssText(text);
    text = preprocessed;
    if (text.size() > maxLength) text = text.substr(0, maxLength);
  }
  TLumoraCssPooledString source;
  source.reserve(text.size() + TLumoraCssSource::Padding);
  source.append(text.data(), text.size());
  source.append(TLumoraCssSource::Padding, '\0');
  UseStore(std::make_shared<TLumoraCssTextStore>(std::move(source)), text.size());
}

char32_t TLumoraCssTokenizer::DecodeNonAscii(int32_t& position) const {
  if (position >= Length) return 0;
  unsigned char b = static_cast<unsigned char>(Text[static_cast<size_t>(position)]);
  // A lead byte without all of its continuation bytes is U+FFFD on its own.
  // Read leniently it would swallow the quote, bracket or newline after it,
  // so one Latin-1 "\xE9" before a closing quote would misread the whole
  // rest of a one-line sheet.
  const int32_t length = Utf8SequenceLength(b);
  bool complete = length > 0 && position + length <= Length;
  for (int32_t i = 1; complete && i < length; ++i)
    complete = (static_cast<unsigned char>(Text[static_cast<size_t>(position + i)]) & 0xC0) == 0x80;
  if (!complete) {
    ++position;
    return ReplacementCharacter;
  }
  size_t at = static_cast<size_t>(position);
  char32_t c = Utf8NextCodePoint(Text.substr(0, static_cast<size_t>(Length)), at);
  position = static_cast<int32_t>(at);
  // An overlong form of an ASCII character is U+FFFD: read as 0 (C0 80) it
  // would cut off the rest of the text, and read as a digit or a quote it
  // would disagree with the byte scans that follow it. Surrogates and values
  // past U+10FFFF cannot be written back as UTF-8, so they are U+FFFD too.
  if (c < 0x80 || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return ReplacementCharacter;
  return c;
}

char32_t TLumoraCssTokenizer::ConsumeCodePoint() {
  FPreviousPosition = Position;
  Current = DecodeAt(Position);
  return Current;
}

void TLumoraCssTokenizer::Reconsume() {
  if (Current != 0) Position = FPreviousPosition;
}

char32_t TLumoraCssTokenizer::PeekCodePoint() const {
  int32_t position = Position;
  return DecodeAt(position);
}

void TLumoraCssTokenizer::PeekCodePoints(char32_t& c1, char32_t& c2, char32_t& c3) const {
  int32_t position = Position;
  c1 = DecodeAt(position);
  c2 = DecodeAt(position);
  c3 = DecodeAt(position);
}

void TLumoraCssTokenizer::ConsumeComments() {
  while (ByteAt(0) == '/' && ByteAt(1) == '*') {
    size_t found = Text.find("*/", static_cast<size_t>(Position + 2));
    if (found == std::string_view::npos || found >= static_cast<size_t>(Length)) {
      Position = Length;
      return;
    }
    Position = static_cast<int32_t>(found) + 2;
  }
}

char32_t TLumoraCssTokenizer::ConsumeEscape() {
  char32_t c = ConsumeCodePoint();
  if (c == 0) return ReplacementCharacter;
  if (!IsAsciiHexDigit(c)) return c;
  char32_t value = static_cast<char32_t>(HexDigitValue(c));
  for (int digits = 1; digits < 6 && IsAsciiHexDigit(ByteAt(0)); ++digits) {
    value = value * 16 + static_cast<char32_t>(HexDigitValue(ByteAt(0)));
    ++Position;
  }
  if (IsWhitespace(ByteAt(0))) ++Position;
  if (value == 0 || (value >= 0xD800 && value <= 0xDFFF) || value >= 0x110000)
    return ReplacementCharacter;
  return value;
}

void TLumoraCssTokenizer::ConsumeString(char32_t ending, TLumoraCssToken& token) {
  TValueBuilder value(Text, Position);
  for (;;) {
    // Plain ASCII runs are taken whole; only the special bytes are decoded.
    int32_t run = Position;
    for (unsigned char b = ByteAt(0); b != 0 && b < 0x80 && b != ending && b != '\\' && b != '\n';
         b = ByteAt(0))
      ++Position;
    value.AppendSource(run, Position);
    const int32_t before = Position;
    char32_t c = ConsumeCodePoint();
    if (c == 0 || c == ending) {
      token.Kind = cssTokenString;
      token.Text = value.Finish(*FStore);
      return;
    }
    if (c == '\n') {
      Reconsume();
      token.Kind = cssTokenBadString;
      return;
    }
    if (c == '\\') {
      if (Position >= Length) continue;
      if (ByteAt(0) == '\n') {
        ++Position;
        continue;
      }
      value.AppendCodePoint(ConsumeEscape());
      continue;
    }
    value.AppendRead(c, before, Position);
  }
}

std::string_view TLumoraCssTokenizer::ConsumeName() {
  int32_t start = Position;
  // Scanned through a local pointer, so the position is stored once; the
  // padding NULs past the end stop the scan.
  const char* at = Text.data() + Position;
  while (IsAsciiNameByte(static_cast<unsigned char>(*at))) ++at;
  Position = static_cast<int32_t>(at - Text.data());
  unsigned char stop = ByteAt(0);
  if (stop < 0x80 && stop != '\\')
    return Text.substr(static_cast<size_t>(start), static_cast<size_t>(Position - start));
  TValueBuilder name(Text, start);
  name.AppendSource(start, Position);
  for (;;) {
    const int32_t before = Position;
    char32_t c = ConsumeCodePoint();
    if (IsNameCodePoint(c)) {
      name.AppendRead(c, before, Position);
    } else if (c == '\\' && ByteAt(0) != '\n') {
      name.AppendCodePoint(ConsumeEscape());
    } else {
      Reconsume();
      return name.Finish(*FStore);
    }
  }
}

double TLumoraCssTokenizer::ConsumeNumber(bool& isNumberType) {
  isNumberType = false;
  int32_t start = Position;
  if (ByteAt(0) == '+' || ByteAt(0) == '-') ++Position;
  while (IsAsciiDigit(ByteAt(0))) ++Position;
  if (ByteAt(0) == '.' && IsAsciiDigit(ByteAt(1))) {
    Position += 2;
    isNumberType = true;
    while (IsAsciiDigit(ByteAt(0))) ++Position;
  }
  if ((ByteAt(0) | 0x20) == 'e') {
    bool hasExponent = false;
    if ((ByteAt(1) == '+' || ByteAt(1) == '-') && IsAsciiDigit(ByteAt(2))) {
      Position += 3;
      hasExponent = true;
    } else if (IsAsciiDigit(ByteAt(1))) {
      Position += 2;
      hasExponent = true;
    }
    if (hasExponent) {
      isNumberType = true;
      while (IsAsciiDigit(ByteAt(0))) ++Position;
    }
  }
  return ParseCssNumberText(
      Text.substr(static_cast<size_t>(start), static_cast<size_t>(Position - start)));
}

void TLumoraCssTokenizer::ConsumeNumericToken(TLumoraCssToken& token) {
  bool isNumberType = false;
  float value = static_cast<float>(ConsumeNumber(isNumberType));
  char32_t c1, c2, c3;
  PeekCodePoints(c1, c2, c3);
  token.Kind = cssTokenNumber;
  token.Value = value;
  token.IsNumberType = isNumberType;
  if (StartsCssIdent(c1, c2, c3)) {
    token.Kind = cssTokenDimension;
    token.Text = ConsumeName();
  } else if (ByteAt(0) == '%') {
    ++Position;
    token.Kind = cssTokenPercentage;
    token.IsNumberType = false;
  }
}

void TLumoraCssTokenizer::ConsumeIdentLike(TLumoraCssToken& token) {
  std::string_view name = ConsumeName();
  token.Kind = cssTokenIdent;
  token.Text = name;
  if ((name == "u" || name == "U") && ByteAt(0) == '+' &&
      (IsAsciiHexDigit(ByteAt(1)) || ByteAt(1) == '?')) {
    // A unicode range stays one identifier; only its source keeps the range.
    ++Position;
    while (IsAsciiHexDigit(ByteAt(0)) || ByteAt(0) == '?') ++Position;
    if (ByteAt(0) == '-' && IsAsciiHexDigit(ByteAt(1))) {
      ++Position;
      while (IsAsciiHexDigit(ByteAt(0))) ++Position;
    }
    return;
  }
  if (ByteAt(0) == '(' && SameTextAscii(name, "url")) {
    ++Position;
    while (IsWhitespace(ByteAt(0))) ++Position;
    if (ByteAt(0) != '"' && ByteAt(0) != '\'') {
      ConsumeUrl(token);
      return;
    }
    // Leave one whitespace byte to become its own token before the string.
    if (IsWhitespace(ByteAt(-1))) --Position;
    token.Kind = cssTokenFunctionStart;
    return;
  }
  if (ByteAt(0) == '(') {
    ++Position;
    token.Kind = cssTokenFunctionStart;
  }
}

void TLumoraCssTokenizer::ConsumeUrl(TLumoraCssToken& token) {
  while (IsWhitespace(ByteAt(0))) ++Position;
  TValueBuilder address(Text, Position);
  const auto finish = [&] {
    token.Kind = cssTokenUrl;
    token.Text = address.Finish(*FStore);
  };
  for (;;) {
    const int32_t before = Position;
    char32_t c = ConsumeCodePoint();
    if (c == ')' || c == 0) {
      finish();
      return;
    }
    bool bad = false;
    if (IsWhitespace(c)) {
      while (IsWhitespace(ByteAt(0))) ++Position;
      if (ByteAt(0) == ')') {
        ++Position;
        finish();
        return;
      }
      if (Position >= Length) {
        finish();
        return;
      }
      bad = true;
    } else if (c == '"' || c == '\'' || c == '(' || IsNonPrintable(c)) {
      bad = true;
    } else if (c == '\\') {
      if (ByteAt(0) == '\n')
        bad = true;
      else
        address.AppendCodePoint(ConsumeEscape());
    } else {
      address.AppendRead(c, before, Position);
    }
    if (bad) {
      ConsumeBadUrlRemnants();
      token.Kind = cssTokenBadUrl;
      token.Text = {};
      return;
    }
  }
}

void TLumoraCssTokenizer::ConsumeBadUrlRemnants() {
  for (;;) {
    char32_t c = ConsumeCodePoint();
    if (c == ')' || c == 0) return;
    if (c == '\\' && ByteAt(0) != '\n') ConsumeEscape();
  }
}

void TLumoraCssTokenizer::ConsumeTokenBody(TLumoraCssToken& token) {
  char32_t c = ConsumeCodePoint();
  char32_t n1, n2, n3;
  switch (c) {
    case 0:
      token.Kind = cssTokenEof;
      return;
    case '\n':
    case '\t':
    case ' ':
      while (IsWhitespace(ByteAt(0))) ++Position;
      token.Kind = cssTokenWhitespace;
      return;
    case '"':
    case '\'':
      ConsumeString(c, token);
      return;
    case '#':
      PeekCodePoints(n1, n2, n3);
      if (IsNameCodePoint(n1) || NextIsValidEscape()) {
        token.Kind = cssTokenHash;
        token.IsIdHash = StartsCssIdent(n1, n2, n3);
        token.Text = ConsumeName();
        return;
      }
      break;
    case '+':
    case '.':
      PeekCodePoints(n1, n2, n3);
      if (StartsCssNumber(c, n1, n2)) {
        Reconsume();
        ConsumeNumericToken(token);
        return;
      }
      break;
    case '-':
      PeekCodePoints(n1, n2, n3);
      if (StartsCssNumber(c, n1, n2)) {
        Reconsume();
        ConsumeNumericToken(token);
        return;
      }
      if (n1 == '-' && n2 == '>') {
        Position += 2;
        token.Kind = cssTokenCdc;
        return;
      }
      if (StartsCssIdent(c, n1, n2)) {
        Reconsume();
        ConsumeIdentLike(token);
        return;
      }
      break;
    case '<':
      if (ByteAt(0) == '!' && ByteAt(1) == '-' && ByteAt(2) == '-') {
        Position += 3;
        token.Kind = cssTokenCdo;
        return;
      }
      break;
    case '@':
      PeekCodePoints(n1, n2, n3);
      if (StartsCssIdent(n1, n2, n3)) {
        token.Kind = cssTokenAtKeyword;
        token.Text = ConsumeName();
        return;
      }
      break;
    case '\\':
      if (ByteAt(0) == '\n') break;
      Reconsume();
      ConsumeIdentLike(token);
      return;
    default:
      if (IsAsciiDigit(c)) {
        Reconsume();
        ConsumeNumericToken(token);
        return;
      }
      if (IsNameStart(c)) {
        Reconsume();
        ConsumeIdentLike(token);
        return;
      }
      break;
  }
  token.Kind = static_cast<TLumoraCssTokenKind>(c);
}

void TLumoraCssTokenizer::ConsumeTokenInto(TLumoraCssToken& token) {
  if (ByteAt(0) == '/' && ByteAt(1) == '*') ConsumeComments();
  int32_t start = Position;
  ConsumeTokenBody(token);
  // Both ends lie within the text, so the view needs no range test.
  if (token.Kind != cssTokenEof)
    token.Source = std::string_view(Text.data() + start, static_cast<size_t>(Position - start));
}

TLumoraCssToken TLumoraCssTokenizer::ConsumeToken() {
  TLumoraCssToken token;
  ConsumeTokenInto(token);
  return token;
}

template <typename Read>
TLumoraCssTokenList TLumoraCssTokenizer::ReadAll(int32_t bytesPerItem, Read read) {
  TLumoraCssTokenList tokens(FStore);
  // Reserved so that a large sheet does not grow the list (a second list and
  // a move of every token); the pages past the last item are never touched.
  TLumoraCssTokenVector& items = tokens.Items();
  items.reserve(static_cast<size_t>((Length - Position) / bytesPerItem) + 1);
  // Each item is read straight into its place in the list.
  for (;;) {
    TLumoraCssToken& item = items.emplace_back();
    read(item);
    if (item.Kind == cssTokenEof) {
      items.pop_back();
      return tokens;
    }
  }
}

TLumoraCssTokenList TLumoraCssTokenizer::TokenizeAll() {
  // Real sheets average a token for every 2.2 to 3 bytes.
  return ReadAll(2, [this](TLumoraCssToken& token) { ConsumeTokenInto(token); });
}

namespace {

// The closer a function start or an opener awaits; an end token for any
// other kind.
TLumoraCssTokenKind CloserOf(TLumoraCssTokenKind kind) {
  if (kind == cssTokenFunctionStart) return ')';
  if (kind == '(' || kind == '[' || kind == '{')
    return static_cast<TLumoraCssTokenKind>(ClosingBracketOf(static_cast<char32_t>(kind)));
  return cssTokenEof;
}

}  // namespace

void TLumoraCssTokenizer::OpenContainer(TLumoraCssToken& token) {
  if (RecordBlockExtents)
    FContentStarts.push_back(
        static_cast<int32_t>(token.Source.data() + token.Source.size() - Text.data()));
  // A function start or an opener becomes the container itself (a block
  // without its source).
  if (token.Kind == cssTokenFunctionStart) {
    token.Kind = cssTokenFunction;
  } else {
    token.Kind = -100 - token.Kind;
    token.Source = {};
  }
  token.Children = std::make_unique<TLumoraCssTokenList>(FStore);
}

void TLumoraCssTokenizer::CloseContainer(TLumoraCssToken& outermost, int32_t end) {
  const size_t depth = FClosers.size();
  FClosers.pop_back();
  TLumoraCssTokenVector& values = FScratch[depth - 1];
  TLumoraCssToken& container = depth == 1 ? outermost : FScratch[depth - 2].back();
  if (RecordBlockExtents) {
    if (container.Kind == cssTokenBraceBlock)
      BlockExtents.push_back({container.Children.get(), FContentStarts.back(), end,
                              static_cast<int32_t>(depth) + NestingBase});
    FContentStarts.pop_back();
  }
  TLumoraCssTokenVector& children = container.Children->Items();
  if (ShortLivedValues && children.empty()) {
    // The scratch list's next room is bounded by what this one held, so a
    // large container's room does not pass on to every later one.
    const size_t room = values.capacity();
    children.swap(values);
    values.reserve(std::min(room, 2 * children.size() + 16));
    return;
  }
  // One move of the whole run, into a list sized once.
  children.reserve(values.size());
  children.insert(children.end(), std::make_move_iterator(values.begin()),
                  std::make_move_iterator(values.end()));
  values.clear();
}

TLumoraCssToken TLumoraCssTokenizer::ConsumeFoldedValue() {
  TLumoraCssToken value;
  ConsumeFoldedValueInto(value);
  return value;
}

void TLumoraCssTokenizer::ConsumeFoldedValueInto(TLumoraCssToken& value) {
  ConsumeTokenInto(value);
  TLumoraCssTokenKind closer = CloserOf(value.Kind);
  if (closer == cssTokenEof) return;
  // Each open container's values gather in a scratch list for its depth and
  // move once into a list of their exact size when it closes; the scratch
  // lists serve every container at their depth, in every call. The open
  // containers are on an explicit stack rather than the call stack.
  OpenContainer(value);
  FClosers.push_back(closer);
  if (FScratch.empty()) FScratch.emplace_back();
  while (!FClosers.empty()) {
    TLumoraCssTokenVector& level = FScratch[FClosers.size() - 1];
    TLumoraCssToken& token = level.emplace_back();
    ConsumeTokenInto(token);
    const TLumoraCssTokenKind kind = token.Kind;
    if (kind == cssTokenEof) {
      level.pop_back();
      while (!FClosers.empty()) CloseContainer(value, Position);
      break;
    }
    closer = CloserOf(kind);
    if (!FSkipped.empty()) {
      level.pop_back();
      if (kind == FSkipped.back())
        FSkipped.pop_back();
      else if (closer != cssTokenEof)
        FSkipped.push_back(closer);
      continue;
    }
    if (kind == FClosers.back()) {
      level.pop_back();
      // Every closer is a single byte.
      CloseContainer(value, Position - 1);
      continue;
    }
    if (closer == cssTokenEof) continue;
    if (static_cast<int>(FClosers.size()) + NestingBase >= kMaxCssNesting) {
      OpenContainer(token);
      if (RecordBlockExtents) FContentStarts.pop_back();
      FSkipped.push_back(closer);
      continue;
    }
    OpenContainer(token);
    FClosers.push_back(closer);
    if (FScratch.size() < FClosers.size()) FScratch.emplace_back();
  }
}

TLumoraCssTokenList TLumoraCssTokenizer::TokenizeFolded() {
  // Real sheets hold a top-level value for every 12 to 25 bytes.
  return ReadAll(12, [this](TLumoraCssToken& value) { ConsumeFoldedValueInto(value); });
}

TLumoraCssTokenList TokenizeCss(std::string_view text) {
  TLumoraCssTokenizer tokenizer(text);
  return tokenizer.TokenizeAll();
}

TLumoraCssTokenList TokenizeCssFolded(std::string_view text) {
  TLumoraCssTokenizer tokenizer(text);
  return tokenizer.TokenizeFolded();
}

}  // namespace lumora
