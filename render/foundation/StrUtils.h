// ASCII-only text helpers. No locale is involved: only "A" to "Z" are folded
// and comparisons are byte comparisons. Positions are 0-based byte offsets.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumora {

// Character classes of the ASCII range, for bytes, code points and code units
// alike; every other value is in none of them.
template <typename C>
constexpr bool IsAsciiUpper(C c) {
  return c >= 'A' && c <= 'Z';
}
template <typename C>
constexpr bool IsAsciiLower(C c) {
  return c >= 'a' && c <= 'z';
}
template <typename C>
constexpr bool IsAsciiLetter(C c) {
  return IsAsciiUpper(c) || IsAsciiLower(c);
}
template <typename C>
constexpr bool IsAsciiDigit(C c) {
  return c >= '0' && c <= '9';
}
template <typename C>
constexpr bool IsAsciiAlnum(C c) {
  return IsAsciiLetter(c) || IsAsciiDigit(c);
}
template <typename C>
constexpr bool IsAsciiHexDigit(C c) {
  return IsAsciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
template <typename C>
constexpr C AsciiLower(C c) {
  return IsAsciiUpper(c) ? static_cast<C>(c + ('a' - 'A')) : c;
}

// 0 to 15 for a hexadecimal digit, -1 for anything else.
template <typename C>
constexpr int32_t HexDigitValue(C c) {
  if (IsAsciiDigit(c)) return static_cast<int32_t>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<int32_t>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<int32_t>(c - 'A' + 10);
  return -1;
}

// The bracket that closes "(", "[" or "{"; 0 for anything else.
constexpr char32_t ClosingBracketOf(char32_t open) {
  switch (open) {
    case '(':
      return ')';
    case '[':
      return ']';
    case '{':
      return '}';
    default:
      return 0;
  }
}

// Drops from both ends every byte that occurs in `chars`.
std::string TrimChars(std::string_view s, std::string_view chars);

std::string LowerCaseAscii(std::string_view s);
char LowerAsciiChar(char c);
bool SameTextAscii(std::string_view a, std::string_view b);
// `lower` must already be lower case; only `s` is folded.
bool SameAsLowerAscii(std::string_view s, std::string_view lower);

// Whether `sub` occurs at `index`; a negative index counts from the end (-1 is
// the last byte).
bool HasSubstrAt(std::string_view s, int32_t index, std::string_view sub);
bool SameSubstr(std::string_view s, int32_t start, int32_t count, std::string_view str);

// 0-based index of the item of a delimited list ("none;block;inline") that
// equals `value` exactly, or `defaultIndex`.
int32_t IndexInDelimitedList(std::string_view value, std::string_view list, int32_t defaultIndex,
                             char delim);
bool IsInDelimitedList(std::string_view value, std::string_view list, char delim);

// Position of the `close` that balances the `open` at `start`, or -1.
int32_t FindClosingBracket(std::string_view s, int32_t start, char open, char close);

// Appends the non-empty pieces of `s` between delimiters to `list`. Bytes of
// `keptDelims` are appended as pieces of their own; runs opened by a byte of
// `quotes` (brackets nest) do not split.
void SplitString(std::string_view s, std::vector<std::string>& list, std::string_view delims,
                 std::string_view keptDelims, std::string_view quotes);


std::string LeadingDigits(std::string_view s);
std::string LeadingDigitsAndDots(std::string_view s);

}  // namespace lumora
