/*
 * Edits, counts, pads and sorts byte strings, reads integers and turns font descriptions into text
 * and back. The replace functions share one loop, the two counters another, and both sorts run one
 * quicksort that works on the list through its checked Get and Exchange. Font text is written as
 * parts in a fixed order, and the reader takes them back in that order with NextToken and
 * TryTextToInt, so writer and reader must change together.
 */
#include "colour/StringUtils.h"

#include <charconv>
#include <utility>
#include <vector>

#include "colour/StringList.h"

namespace tintwell {

namespace {

// Bytes outside A to Z, those of multi-byte UTF-8 characters included, come back unchanged, so
// folding never alters a length.
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

std::size_t FindFrom(std::string_view text, std::string_view part, std::size_t from,
                     bool ignoreCase) {
  if (!ignoreCase) return text.find(part, from);
  // Both sizes are unsigned, so the loop adds part.size() to i instead of subtracting it from the
  // text's size, which could wrap.
  if (part.size() > text.size()) return std::string_view::npos;
  for (std::size_t i = from; i + part.size() <= text.size(); ++i) {
    if (EqualIgnoringAsciiCase(text.substr(i, part.size()), part)) return i;
  }
  return std::string_view::npos;
}

std::string ReplaceEvery(std::string_view text, std::string_view oldPart, std::string_view newPart,
                         bool ignoreCase) {
  // An empty part would be found again at the same place without end.
  if (oldPart.empty()) return std::string(text);
  std::string result;
  std::size_t rest = 0;
  for (std::size_t hit = FindFrom(text, oldPart, 0, ignoreCase); hit != std::string_view::npos;
       hit = FindFrom(text, oldPart, rest, ignoreCase)) {
    result.append(text.substr(rest, hit - rest));
    result.append(newPart);
    // The search resumes behind the match in the input, so inserted text is never searched and
    // matches do not overlap: replacing "aa" by "b" in "aaa" gives "ba".
    rest = hit + oldPart.size();
  }
  result.append(text.substr(rest));
  return result;
}

int CountFrom(std::string_view part, std::string_view text, std::size_t start) {
  if (part.empty()) return 0;
  int count = 0;
  // Steps on by one byte, not by the part's length, so overlapping matches count, unlike in
  // ReplaceEvery. A start beyond the end of the text finds nothing.
  for (std::size_t hit = text.find(part, start); hit != std::string_view::npos;
       hit = text.find(part, hit + 1)) {
    ++count;
  }
  return count;
}

// The pivot's side tests differ between the two directions; everything else,
// down to the order of exchanges, is shared.
template <typename Before>
void QuickSortList(StringList& list, Before before) {
  if (list.Count() == 0) return;
  try {
    // Pending ranges instead of recursion: the left part is still finished
    // before the right one, but a hostile list cannot exhaust the stack.
    std::vector<std::pair<int, int>> pending{{0, list.Count() - 1}};
    while (!pending.empty()) {
      const auto [lower, upper] = pending.back();
      pending.pop_back();
      int i = lower;
      int j = upper;
      // A copy, because the exchanges below may move another item into the middle place while the
      // pivot is still being compared.
      const std::string pivot = list.Get(lower + (upper - lower) / 2);
      // Both scans stop at items equal to the pivot, and these are exchanged too. With a strict
      // order that keeps i and j inside the range, as the pivot itself stops the first scans.
      do {
        while (before(list.Get(i), pivot)) ++i;
        while (before(pivot, list.Get(j))) --j;
        if (i <= j) {
          list.Exchange(i, j);
          ++i;
          --j;
        }
      } while (i <= j);
      // The right range goes on first, so the next pop takes the left one.
      if (i < upper) pending.emplace_back(i, upper);
      if (lower < j) pending.emplace_back(lower, j);
    }
  } catch (...) {
    // A comparison that is not a strict order can walk an index off the list;
    // the sort then stops where it is, as it always has.
  }
}

}  // namespace

std::string ReplaceText(std::string_view text, std::string_view oldPart, std::string_view newPart,
                        bool ignoreCase) {
  return ReplaceEvery(text, oldPart, newPart, ignoreCase);
}

std::string LeftPart(std::string_view text, int count) {
  // A negative count cast to size_t would be huge and return the whole text.
  if (count <= 0) return {};
  return std::string(text.substr(0, static_cast<std::size_t>(count)));
}

std::string RightPart(std::string_view text, int count) {
  if (count <= 0) return {};
  const auto n = static_cast<std::size_t>(count);
  // Tested before the subtraction, which would wrap for a count larger than the text.
  return n >= text.size() ? std::string(text) : std::string(text.substr(text.size() - n));
}

int CountOccurrences(std::string_view part, std::string_view text) {
  return CountFrom(part, text, 0);
}

int CountOccurrencesFrom2(std::string_view part, std::string_view text) {
  return CountFrom(part, text, 1);
}

std::string ReplaceChar(std::string_view text, char oldChar, char newChar) {
  std::string result;
  result.reserve(text.size());
  for (const char c : text) {
    if (c != oldChar) {
      result += c;
    } else if (newChar != ' ') {
      result += newChar;
    }
  }
  return result;
}

std::string ReplaceAll(std::string_view text, std::string_view oldPart, std::string_view newPart) {
  return ReplaceEvery(text, oldPart, newPart, false);
}

std::string ReplaceAllIgnoreCase(std::string_view text, std::string_view oldPart,
                                 std::string_view newPart) {
  return ReplaceEvery(text, oldPart, newPart, true);
}

std::string PadLeft(std::string_view text, int width, char fill) {
  const auto length = static_cast<std::int64_t>(text.size());
  // Text already wide enough is returned whole, never cut, and a negative width ends here too. "7"
  // padded to 3 with '0' goes on to become "007".
  if (length >= width) return std::string(text);
  std::string result(static_cast<std::size_t>(width - length), fill);
  result.append(text);
  return result;
}

bool StartsWithText(std::string_view text, std::string_view prefix) {
  // substr stops at the end of the text, so a text shorter than the prefix simply compares
  // unequal.
  return text.substr(0, prefix.size()) == prefix;
}

bool EndsWithText(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// With a blank as c, "cmyk( 1  2 )" has its inner text trimmed to "1  2", then cut to "1 2", and
// comes back as "cmyk(1 2)". Text outside the parentheses is copied as it is, and without a proper
// pair the whole text is.
std::string TidyInsideParens(std::string_view text, char c) {
  const std::size_t open = text.find('(');
  const std::size_t close = text.find(')');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
    return std::string(text);
  }
  std::string_view inner = text.substr(open + 1, close - open - 1);
  while (!inner.empty() && inner.front() == c) inner.remove_prefix(1);
  while (!inner.empty() && inner.back() == c) inner.remove_suffix(1);
  std::string result(text.substr(0, open + 1));
  for (std::size_t i = 0; i < inner.size(); ++i) {
    if (inner[i] == c && i > 0 && inner[i - 1] == c) continue;
    result += inner[i];
  }
  result.append(text.substr(close));
  return result;
}

void SortStringsAscending(StringList& list) {
  QuickSortList(
      list, [](const std::string& a, const std::string& b) { return CompareTextLocale(a, b) < 0; });
}

void SortStringsDescending(StringList& list) {
  QuickSortList(
      list, [](const std::string& a, const std::string& b) { return CompareTextLocale(a, b) > 0; });
}

bool TryTextToInt(std::string_view text, std::int32_t& value) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const bool hex = i < text.size() && text[i] == '$';
  if (hex) ++i;
  const std::string_view digits = text.substr(i);
  if (digits.empty()) return false;
  std::uint64_t magnitude = 0;
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, hex ? 16 : 10);
  // from_chars stops at the first character that is no digit, so the end must be reached: "12 "
  // and "$0x1F" both fail. It takes no sign for an unsigned type, so "--5" fails as well. value is
  // still untouched here.
  if (error != std::errc() || end != digits.data() + digits.size()) return false;
  if (hex) {
    if (magnitude > 0xFFFFFFFFull) return false;
    auto bits = static_cast<std::uint32_t>(magnitude);
    // Unsigned subtraction wraps by definition, so "-$1" gives 0xFFFFFFFF and is stored as -1, the
    // same as "$FFFFFFFF".
    if (negative) bits = 0u - bits;
    value = static_cast<std::int32_t>(bits);
    return true;
  }
  // The negative side reaches one further, so "-2147483648" is accepted; the 64-bit step below
  // lets that magnitude be negated without overflow.
  const std::uint64_t limit = negative ? 2147483648ull : 2147483647ull;
  if (magnitude > limit) return false;
  const auto wide = static_cast<std::int64_t>(magnitude);
  value = static_cast<std::int32_t>(negative ? -wide : wide);
  return true;
}

std::string FontToText(const TFontDescription& font) {
  const auto flag = [](bool on) { return on ? 'y' : 'n'; };
  std::string text;
  for (const std::int32_t number : {font.Color, font.Height}) {
    text += std::to_string(number) + "|";
  }
  text += font.Name + "|";
  for (const std::int32_t number : {static_cast<std::int32_t>(font.Pitch), font.PixelsPerInch,
                                    font.Size, static_cast<std::int32_t>(font.CharSet)}) {
    text += std::to_string(number) + "|";
  }
  text += {flag(font.Bold), flag(font.Italic), flag(font.Underline), flag(font.StrikeOut)};
  return text;
}

void TextToFont(std::string_view text, TFontDescription& font) {
  if (text.empty()) return;
  std::string rest(text);
  std::int32_t number = 0;
  // NextToken leaves the closing bar in rest and skips it on the next call. Once rest runs out the
  // token is empty, which is no number, so a shortened text stops the reading there.
  const auto nextNumber = [&rest, &number] { return TryTextToInt(NextToken("|", rest), number); };

  if (!nextNumber()) return;
  font.Color = number;
  if (!nextNumber()) return;
  font.Height = number;
  font.Name = NextToken("|", rest);
  if (!nextNumber()) return;
  font.Pitch = static_cast<TFontPitch>(number);
  if (!nextNumber()) return;
  font.PixelsPerInch = number;
  if (!nextNumber()) return;
  font.Size = number;
  if (!nextNumber()) return;
  // Only the low eight bits are kept, so 257 is stored as 1.
  font.CharSet = static_cast<std::uint8_t>(number & 0xFF);

  // A style part cut short by hand editing reads its missing places as "n".
  const std::size_t bar = text.rfind('|');
  const std::string_view style =
      bar == std::string_view::npos ? std::string_view() : text.substr(bar + 1);
  const auto place = [style](std::size_t i) { return i < style.size() && style[i] == 'y'; };
  font.Bold = place(0);
  font.Italic = place(1);
  font.Underline = place(2);
  font.StrikeOut = place(3);
}

bool IsDelimiterChar(std::string_view ch, std::string_view delimiters) {
  return ch.size() == 1 && delimiters.find(ch[0]) != std::string_view::npos;
}

// From "|a|b" this returns "a" and leaves "|b"; the next call returns "b" and leaves nothing. Text
// that is empty or holds only delimiters gives an empty token and ends up empty.
std::string NextToken(std::string_view delimiters, std::string& text) {
  const auto isDelimiter = [delimiters](char c) {
    return IsDelimiterChar(std::string_view(&c, 1), delimiters);
  };
  std::size_t start = 0;
  while (start < text.size() && isDelimiter(text[start])) ++start;
  std::size_t end = start;
  while (end < text.size() && !isDelimiter(text[end])) ++end;
  std::string token = text.substr(start, end - start);
  text.erase(0, end);
  return token;
}

}  // namespace tintwell
