/*
 * Reads single numbers out of colour text and cuts the text into pieces. Both number readers work
 * alike: they trim, drop a leading plus, check each character by hand and let from_chars convert,
 * writing to the caller's variable only on success. The other helpers match prefixes, remove
 * decoration and split text into the fields that the number readers then take one at a time. No
 * state is shared between calls.
 */
#include "colour/NotationReading.h"

#include <charconv>
#include <system_error>

#include "colour/NewCSV.h"
#include "colour/Notations.h"
#include "colour/StringUtils.h"

namespace tintwell {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// from_chars takes "-" but not "+"; a "+" is dropped only when a number
// follows, so "+-5" stays unreadable.
std::string_view WithoutPlusSign(std::string_view text) {
  if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+')
    text.remove_prefix(1);
  return text;
}

}  // namespace

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ReadColorInteger(std::string_view text, std::int32_t& value) {
  text = WithoutPlusSign(TrimColorText(text));
  if (text.empty()) return false;
  const std::size_t digitsFrom = text.front() == '-' ? 1 : 0;
  // A lone "-" stops here; a lone "+" keeps its sign above and fails the digit check.
  if (digitsFrom == text.size()) return false;
  for (std::size_t i = digitsFrom; i < text.size(); ++i)
    if (!IsDigit(text[i])) return false;
  std::int32_t result = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
  // Digits alone can still be too large: "2147483648" passes the loop, and from_chars reports it
  // as out of range.
  if (error != std::errc() || end != text.data() + text.size()) return false;
  value = result;
  return true;
}

bool ReadColorDecimal(std::string_view text, double& value) {
  text = WithoutPlusSign(TrimColorText(text));
  if (text.empty()) return false;
  // Checked by hand so that exponents, "inf" and "nan", which from_chars
  // would take, are refused.
  std::size_t i = text.front() == '-' ? 1 : 0;
  int digits = 0;
  int points = 0;
  for (; i < text.size(); ++i) {
    if (IsDigit(text[i])) {
      ++digits;
    } else if (text[i] == '.' && points == 0) {
      ++points;
    } else {
      return false;
    }
  }
  // Refuses "-", "." and "-.", which get through the loop without a digit.
  if (digits == 0) return false;
  double result = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), result, std::chars_format::fixed);
  if (error != std::errc() || end != text.data() + text.size()) return false;
  value = result;
  return true;
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view lowerPrefix) {
  if (text.size() < lowerPrefix.size()) return false;
  for (std::size_t i = 0; i < lowerPrefix.size(); ++i) {
    char c = text[i];
    // Only the text is folded, so a prefix holding a capital letter matches nothing.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lowerPrefix[i]) return false;
  }
  return true;
}

std::string RemoveAllIgnoreCase(std::string text, std::initializer_list<std::string_view> pieces) {
  // Each pass works on the result of the one before: "RGB(10%,20%,30%)" with "%", "rgb(" and ")"
  // becomes "10,20,30".
  for (std::string_view piece : pieces) text = ReplaceAllIgnoreCase(text, piece, "");
  return text;
}

StringList SplitFields(std::string_view text, std::string_view separator) {
  TNewCSV csv;
  csv.Separator = std::string(separator);
  csv.SetSourceString(text);
  return csv.FieldList();
}

}  // namespace tintwell
