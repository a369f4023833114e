#pragma once

// Small stateless text functions shared by the notation code, the paste road
// and the list editor. Texts are UTF-8 bytes; lengths and positions count bytes.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tintwell {

class StringList;

// Every occurrence of oldPart replaced; ignoreCase folds ASCII letters only.
std::string ReplaceText(std::string_view text, std::string_view oldPart, std::string_view newPart,
                        bool ignoreCase);
std::string LeftPart(std::string_view text, int count);
std::string RightPart(std::string_view text, int count);
// Overlapping occurrences count ("aa" occurs twice in "aaa"); an empty part never.
int CountOccurrences(std::string_view part, std::string_view text);
// The same, leaving out an occurrence at the very start.
int CountOccurrencesFrom2(std::string_view part, std::string_view text);
// A new character of blank removes the old one instead of replacing it.
std::string ReplaceChar(std::string_view text, char oldChar, char newChar);
std::string ReplaceAll(std::string_view text, std::string_view oldPart, std::string_view newPart);
// Folds ASCII letters only, so the byte positions found stay valid in the input.
std::string ReplaceAllIgnoreCase(std::string_view text, std::string_view oldPart,
                                 std::string_view newPart);
std::string PadLeft(std::string_view text, int width, char fill);
bool StartsWithText(std::string_view text, std::string_view prefix);
bool EndsWithText(std::string_view text, std::string_view suffix);
// Between the first "(" and a later first ")": c trimmed from both ends of the
// inner text and each run of c cut to one.
std::string TidyInsideParens(std::string_view text, char c);

// In-place quicksort under CompareTextLocale; equal texts may change order, and
// the order they end in is the one users see, so the steps are fixed.
void SortStringsAscending(StringList& list);
void SortStringsDescending(StringList& list);

// The run time's text-to-integer rule: optional leading blanks, an optional
// sign, then decimal digits or "$" and hexadecimal digits (up to 32 bits,
// read as two's complement). False for anything else or an overflow.
bool TryTextToInt(std::string_view text, std::int32_t& value);

enum class TFontPitch : std::int32_t { fpDefault = 0, fpVariable = 1, fpFixed = 2 };

// What the list font carries in the settings file; the editor maps it to its
// widget font.
struct TFontDescription {
  std::int32_t Color = 0;
  std::int32_t Height = 0;
  std::string Name;
  TFontPitch Pitch = TFontPitch::fpDefault;
  std::int32_t PixelsPerInch = 96;
  std::int32_t Size = 0;
  std::uint8_t CharSet = 0;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;

  friend bool operator==(const TFontDescription&, const TFontDescription&) = default;
};

inline constexpr std::string_view kDefaultListFontText = "536870912|-18|Consolas|2|120|11|0|nnnn";

std::string FontToText(const TFontDescription& font);
// Empty text changes nothing; a token that is no number stops with the fields
// set so far.
void TextToFont(std::string_view text, TFontDescription& font);

// Takes the next token off the front of text; leading delimiters are skipped,
// the one ending the token stays in text.
std::string NextToken(std::string_view delimiters, std::string& text);
bool IsDelimiterChar(std::string_view ch, std::string_view delimiters);

template <typename T>
void ReleaseAndClear(std::unique_ptr<T>& object) {
  object.reset();
}

}  // namespace tintwell
