// ASCII-only text helpers. No locale is involved: only "A" to "Z" are folded
// and comparisons are byte comparisons. Positions are 1-based byte offsets.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumora {

// Drops from both ends every byte that occurs in `chars`.
std::string TrimChars(std::string_view s, std::string_view chars);

std::string LowerCaseAscii(std::string_view s);
char LowerAsciiChar(char c);
bool SameTextAscii(std::string_view a, std::string_view b);
// `lower` must already be lower case; only `s` is folded.
bool SameAsLowerAscii(std::string_view s, std::string_view lower);

// Whether `sub` occurs at `index`; an index below 1 counts from the end.
bool HasSubstrAt(std::string_view s, int32_t index, std::string_view sub);
bool SameSubstr(std::string_view s, int32_t start, int32_t count, std::string_view str);

// 0-based index of the item of a delimited list ("none;block;inline") that
// equals `value` exactly, or `defaultIndex`.
int32_t IndexInDelimitedList(std::string_view value, std::string_view list, int32_t defaultIndex,
                             char delim);
bool IsInDelimitedList(std::string_view value, std::string_view list, char delim);

// Position of the `close` that balances the `open` at `start`, or 0.
int32_t FindClosingBracket(std::string_view s, int32_t start, char open, char close);

// Appends the non-empty pieces of `s` between delimiters to `list`. Bytes of
// `keptDelims` are appended as pieces of their own; runs opened by a byte of
// `quotes` (brackets nest) do not split.
void SplitString(std::string_view s, std::vector<std::string>& list, std::string_view delims,
                 std::string_view keptDelims, std::string_view quotes);

// Value of a hexadecimal digit of either case, or -1.
int32_t HexDigitValue(char c);

std::string LeadingDigits(std::string_view s);
std::string LeadingDigitsAndDots(std::string_view s);

}  // namespace lumora
