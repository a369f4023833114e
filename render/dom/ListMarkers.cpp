/*
 * Turns a number into the text of a list marker, with one function choosing the notation from the
 * style type. Alphabetic and Greek markers share one bijective digit loop that differs only in
 * base and in how a digit is appended. Roman markers share a greedy walk over a table of amounts,
 * in upper or lower case. Plain decimal serves as the fallback for other styles and for large
 * Roman values. Nothing is kept between calls, as the tables are constant.
 */
#include "render/dom/ListMarkers.h"

#include <array>
#include <charconv>
#include <string_view>
#include <utility>

#include "render/foundation/Utf8.h"

namespace lumora {

namespace {

// The code points skip 0x03C2, so a letter has to be looked up by index and can't be computed from
// the first one.
constexpr std::array<char32_t, 24> GreekLowerLetters = {
    0x03B1, 0x03B2, 0x03B3, 0x03B4, 0x03B5, 0x03B6, 0x03B7, 0x03B8, 0x03B9, 0x03BA, 0x03BB, 0x03BC,
    0x03BD, 0x03BE, 0x03BF, 0x03C0, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03C6, 0x03C7, 0x03C8, 0x03C9};

using TRomanTable = std::array<std::pair<int64_t, std::string_view>, 13>;

// Amounts must stay in descending order, as FormatRoman takes the largest that fits first. The
// subtractive pairs are entries of their own, so 4 gives "IV" and not "IIII".
constexpr TRomanTable RomanUpperTable = {{{1000, "M"},
                                          {900, "CM"},
                                          {500, "D"},
                                          {400, "CD"},
                                          {100, "C"},
                                          {90, "XC"},
                                          {50, "L"},
                                          {40, "XL"},
                                          {10, "X"},
                                          {9, "IX"},
                                          {5, "V"},
                                          {4, "IV"},
                                          {1, "I"}}};

constexpr TRomanTable RomanLowerTable = {{{1000, "m"},
                                          {900, "cm"},
                                          {500, "d"},
                                          {400, "cd"},
                                          {100, "c"},
                                          {90, "xc"},
                                          {50, "l"},
                                          {40, "xl"},
                                          {10, "x"},
                                          {9, "ix"},
                                          {5, "v"},
                                          {4, "iv"},
                                          {1, "i"}}};

// The longest int64_t takes 20 characters with its sign, so the buffer can't run out. to_chars
// writes no terminator, hence the explicit end.
std::string FormatDecimal(int64_t value) {
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Bijective base N: digits are collected least significant first.
template <typename TAppend>
std::string FormatBijective(int64_t value, int64_t base, TAppend append) {
  // Ample room: even the largest int64_t takes only 14 digits in base 24.
  std::array<int, 64> digits{};
  size_t count = 0;
  while (value > 0) {
    // Taking off 1 first makes digits run from 0 to base - 1 with no zero symbol. In base 26, 28
    // gives digit 1 ("b") and leaves 1, which gives digit 0 ("a"): "ab".
    int64_t digit = (value - 1) % base;
    digits[count++] = static_cast<int>(digit);
    value = (value - 1 - digit) / base;
  }
  std::string text;
  while (count > 0) append(text, digits[--count]);
  return text;
}

// Adds one byte per digit, so it suits only alphabets of single-byte letters.
std::string FormatAlphabetic(int64_t value, std::string_view letters) {
  return FormatBijective(value, static_cast<int64_t>(letters.size()),
                         [letters](std::string& text, int digit) { text += letters[digit]; });
}

std::string FormatRoman(int64_t value, const TRomanTable& table) {
  if (value > RomanMaxValue) return FormatDecimal(value);
  std::string text;
  // 1994 takes M, CM, XC and IV in one pass, leaving 0. A value below 1 reaches no amount, so the
  // text stays empty.
  for (const auto& [amount, letters] : table) {
    while (value >= amount) {
      text += letters;
      value -= amount;
    }
  }
  return text;
}

}  // namespace

std::string FormatLowerAlpha(int64_t value) {
  return FormatAlphabetic(value, "abcdefghijklmnopqrstuvwxyz");
}

std::string FormatUpperAlpha(int64_t value) {
  return FormatAlphabetic(value, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
}

std::string FormatLowerGreek(int64_t value) {
  return FormatBijective(
      value, static_cast<int64_t>(GreekLowerLetters.size()),
      [](std::string& text, int digit) { Utf8AppendCodePoint(text, GreekLowerLetters[digit]); });
}

std::string FormatLowerRoman(int64_t value) { return FormatRoman(value, RomanLowerTable); }

std::string FormatUpperRoman(int64_t value) { return FormatRoman(value, RomanUpperTable); }

std::string FormatListNumber(int64_t value, TLumoraListStyleType styleType) {
  switch (styleType) {
    case TLumoraListStyleType::DecimalLeadingZero: {
      std::string text = FormatDecimal(value);
      // The length includes a minus sign: 5 becomes "05", but -5 stays as it is.
      return text.size() == 1 ? "0" + text : text;
    }
    case TLumoraListStyleType::LowerAlpha:
    case TLumoraListStyleType::LowerLatin:
      return FormatLowerAlpha(value);
    case TLumoraListStyleType::UpperAlpha:
    case TLumoraListStyleType::UpperLatin:
      return FormatUpperAlpha(value);
    case TLumoraListStyleType::LowerGreek:
      return FormatLowerGreek(value);
    case TLumoraListStyleType::LowerRoman:
      return FormatLowerRoman(value);
    case TLumoraListStyleType::UpperRoman:
      return FormatUpperRoman(value);
    default:
      return FormatDecimal(value);
  }
}

}  // namespace lumora
