/*
 * Compares, trims, searches and splits byte strings without keeping any state between calls.
 * Splitting carries most of the logic: SplitString moves from one stop byte to the next with
 * FindStop, and asks EndOfQuotedRun where a protected run ends, which in turn balances brackets
 * through FindClosingBracket. The delimited-list lookups split nothing and compare slices in
 * place.
 */
#include "render/foundation/StrUtils.h"

namespace lumora {

namespace {

bool Contains(std::string_view set, char c) { return set.find(c) != std::string_view::npos; }


// "12.5px" gives "12" for digits alone and "12.5" with dots allowed; "-5" gives an empty string,
// since neither set holds a sign.
std::string LeadingRun(std::string_view s, std::string_view allowed) {
  size_t n = 0;
  while (n < s.size() && Contains(allowed, s[n])) ++n;
  return std::string(s.substr(0, n));
}

// Without a stop the result is s.size(), not npos, so SplitString can cut the last piece by the
// same subtraction as the others.
size_t FindStop(std::string_view s, std::string_view stops, size_t from) {
  size_t found = s.find_first_of(stops, from);
  return found == std::string_view::npos ? s.size() : found;
}

// Index just past the quoted run that opens at `at`, or npos when it never ends.
size_t EndOfQuotedRun(std::string_view s, size_t at) {
  const char quote = s[at];
  // Only this kind of bracket is counted, so "(a(b)c)" ends at its last byte, and a quote mark
  // inside hides nothing.
  if (char close = static_cast<char>(ClosingBracketOf(static_cast<unsigned char>(quote))); close != '\0') {
    const int32_t found = FindClosingBracket(s, static_cast<int32_t>(at), quote, close);
    return found < 0 ? std::string_view::npos : static_cast<size_t>(found) + 1;
  }
  // Opener and closer are the same byte here, which depth counting could never balance, so the
  // next occurrence ends the run.
  size_t end = s.find(quote, at + 1);
  return end == std::string_view::npos ? end : end + 1;
}

}  // namespace

std::string TrimChars(std::string_view s, std::string_view chars) {
  size_t first = 0;
  while (first < s.size() && Contains(chars, s[first])) ++first;
  if (first == s.size()) return std::string();
  size_t last = s.size();
  while (last > first && Contains(chars, s[last - 1])) --last;
  return std::string(s.substr(first, last - first));
}

char LowerAsciiChar(char c) { return AsciiLower(c); }

std::string LowerCaseAscii(std::string_view s) {
  std::string result(s);
  for (char& c : result) c = LowerAsciiChar(c);
  return result;
}

bool SameTextAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerAsciiChar(a[i]) != LowerAsciiChar(b[i])) return false;
  return true;
}

bool SameAsLowerAscii(std::string_view s, std::string_view lower) {
  if (s.size() != lower.size()) return false;
  for (size_t i = 0; i < s.size(); ++i)
    if (LowerAsciiChar(s[i]) != lower[i]) return false;
  return true;
}

bool HasSubstrAt(std::string_view s, int32_t index, std::string_view sub) {
  const int64_t length = static_cast<int64_t>(s.size());
  // Index -1 in "50%" becomes -1 + 3 = 2, the "%". The sums are 64-bit so that a large index
  // cannot wrap past the bound check.
  int64_t at = index;
  if (at < 0) at += length;
  if (at < 0 || at + static_cast<int64_t>(sub.size()) > length) return false;
  return s.substr(static_cast<size_t>(at), sub.size()) == sub;
}

bool SameSubstr(std::string_view s, int32_t start, int32_t count, std::string_view str) {
  // A range that runs past the end fails instead of being clipped to a shorter match.
  if (count < 0 || static_cast<size_t>(count) != str.size()) return false;
  if (start < 0 || static_cast<int64_t>(start) + count > static_cast<int64_t>(s.size()))
    return false;
  return s.substr(static_cast<size_t>(start), str.size()) == str;
}

int32_t IndexInDelimitedList(std::string_view value, std::string_view list, int32_t defaultIndex,
                             char delim) {
  // An empty value never matches, yet empty items still count: "b" in "a;;b" has index 2.
  if (value.empty() || list.empty()) return defaultIndex;
  int32_t index = 0;
  size_t start = 0;
  while (start < list.size()) {
    size_t end = list.find(delim, start);
    if (end == std::string_view::npos) end = list.size();
    if (list.substr(start, end - start) == value) return index;
    ++index;
    start = end + 1;
  }
  return defaultIndex;
}

bool IsInDelimitedList(std::string_view value, std::string_view list, char delim) {
  return IndexInDelimitedList(value, list, -1, delim) >= 0;
}

int32_t FindClosingBracket(std::string_view s, int32_t start, char open, char close) {
  if (start < 0) return -1;
  int64_t depth = 0;
  for (size_t i = static_cast<size_t>(start); i < s.size(); ++i) {
    if (s[i] == open) {
      ++depth;
    } else if (s[i] == close) {
      if (--depth == 0) return static_cast<int32_t>(i);
    }
  }
  return -1;
}

// With delims ",", keptDelims ";" and quotes "(", the text "a,b(c,d);e" gives "a", "b(c,d)", ";"
// and "e".
void SplitString(std::string_view s, std::vector<std::string>& list, std::string_view delims,
                 std::string_view keptDelims, std::string_view quotes) {
  if (s.empty() || (delims.empty() && keptDelims.empty())) return;
  std::string stops;
  stops.append(delims).append(keptDelims).append(quotes);
  size_t pieceStart = 0;
  size_t found = FindStop(s, stops, 0);
  for (;;) {
    // Loops because runs may touch, as in "(a)(b)". pieceStart stays put, so a run remains part of
    // its piece; one that never ends takes the rest of the text.
    while (found < s.size() && Contains(quotes, s[found])) {
      size_t runEnd = EndOfQuotedRun(s, found);
      found = runEnd == std::string_view::npos ? s.size() : FindStop(s, stops, runEnd);
    }
    if (found > pieceStart) list.emplace_back(s.substr(pieceStart, found - pieceStart));
    if (found < s.size() && Contains(keptDelims, s[found])) list.emplace_back(1, s[found]);
    if (found + 1 >= s.size()) return;
    pieceStart = found + 1;
    found = FindStop(s, stops, pieceStart);
  }
}

std::string LeadingDigits(std::string_view s) { return LeadingRun(s, "0123456789"); }

std::string LeadingDigitsAndDots(std::string_view s) { return LeadingRun(s, "0123456789."); }

}  // namespace lumora
