/*
 * Recognises Markdown block syntax in one line, or in a paragraph's text, from a byte offset, and
 * holds the line reader and link-reference dictionary that go with it. Scan results are offsets or
 * views into the caller's text, which has to outlive them; table cells are copied, because escaped
 * pipes are rewritten. Some constructs overlap, so the order in which a caller tries the scanners
 * decides what a line becomes. Definitions flow from ParseLinkRefDef through NormalizeLabel into
 * the dictionary, and a lookup has to use a key normalised the same way.
 */
#include "render/markdown/MarkdownScanners.h"

#include <algorithm>
#include <array>
#include <utility>

#include "render/foundation/StrUtils.h"

namespace lumora {
namespace {

// A pos at or past the end comes back unchanged, so a caller must compare the result with size()
// before reading a byte there.
size_t SkipSpacesAndTabs(std::string_view text, size_t pos) {
  while (pos < text.size() && IsMdSpaceOrTab(text[pos])) ++pos;
  return pos;
}

size_t RunEnd(std::string_view text, size_t pos, char c) {
  while (pos < text.size() && text[pos] == c) ++pos;
  return pos;
}

// True as well when pos is exactly at the end: nothing left counts as blank.
bool OnlySpacesFrom(std::string_view text, size_t pos) {
  return SkipSpacesAndTabs(text, pos) == text.size();
}

// Both name tables are in lower case because HtmlBlockStartType lowers the tag name before
// comparing.
constexpr std::array<std::string_view, 4> kHtmlType1Names = {"script", "pre", "style", "textarea"};

constexpr std::array<std::string_view, 62> kHtmlType6Names = {
    "address",  "article",  "aside",    "base",       "basefont", "blockquote", "body",   "caption",
    "center",   "col",      "colgroup", "dd",         "details",  "dialog",     "dir",    "div",
    "dl",       "dt",       "fieldset", "figcaption", "figure",   "footer",     "form",   "frame",
    "frameset", "h1",       "h2",       "h3",         "h4",       "h5",         "h6",     "head",
    "header",   "hr",       "html",     "iframe",     "legend",   "li",         "link",   "main",
    "menu",     "menuitem", "nav",      "noframes",   "ol",       "optgroup",   "option", "p",
    "param",    "section",  "source",   "summary",    "table",    "tbody",      "td",     "tfoot",
    "th",       "thead",    "title",    "tr",         "track",    "ul"};

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

}  // namespace

// ---- text utilities ----

bool TMdLineReader::Next(std::string_view& line) {
  // A final line end adds no empty line after it: "a\n" gives one line, while "a\n\nb" gives
  // three, the middle one empty.
  if (Pos_ >= Text_.size()) return false;
  // Bulk searches, a CR looked for only before the next LF, so that each
  // byte is read at most twice.
  size_t end = Text_.find('\n', Pos_);
  // Cutting from offset 0 keeps the CR's position absolute. With no LF left, end is npos and the
  // search covers the whole rest.
  const size_t cr = Text_.substr(0, end).find('\r', Pos_);
  if (cr != std::string_view::npos) end = cr;
  if (end == std::string_view::npos) {
    line = Text_.substr(Pos_);
    Pos_ = Text_.size();
    return true;
  }
  line = Text_.substr(Pos_, end - Pos_);
  Pos_ = end + 1;
  // CR LF is one line end, a lone CR another. For "a\r\nb" the CR at 1 ends the line, Pos_ becomes
  // 2, finds the LF and moves on to 3.
  if (Text_[end] == '\r' && Pos_ < Text_.size() && Text_[Pos_] == '\n') ++Pos_;
  return true;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  // Sized once: every line end is a LF or a CR, so their count bounds the lines.
  size_t breaks = 0;
  for (char c : text) breaks += c == '\n' || c == '\r';
  std::vector<std::string_view> lines;
  // CR LF pairs were counted twice, which only reserves too much; the extra one is for a last line
  // without a line end.
  lines.reserve(breaks + 1);
  TMdLineReader reader(text);
  for (std::string_view line; reader.Next(line);) lines.push_back(line);
  return lines;
}

bool IsBlank(std::string_view text) { return OnlySpacesFrom(text, 0); }

std::string_view TrimSpaces(std::string_view text) {
  size_t start = SkipSpacesAndTabs(text, 0);
  size_t end = text.size();
  while (end > start && IsMdSpaceOrTab(text[end - 1])) --end;
  return text.substr(start, end - start);
}

void StripFinalNewline(std::string& text) {
  if (!text.empty() && text.back() == '\n') text.pop_back();
}

// Columns count from 0 at pos, and a tab runs to the next multiple of 4: a space and then a tab
// give 1 + 3 = 4 columns. The limit is tested before a byte is taken and a tab is taken whole, so
// Columns can pass it: limit 2 on a tab gives 4.
TMdIndent SkipIndent(std::string_view line, size_t pos, int limit) {
  TMdIndent result{pos, 0};
  while (result.Pos < line.size() && result.Columns < limit) {
    char c = line[result.Pos];
    if (c == ' ') {
      result.Columns += 1;
    } else if (c == '\t') {
      result.Columns += 4 - result.Columns % 4;
    } else {
      break;
    }
    ++result.Pos;
  }
  return result;
}

// ---- block starts ----

TMdAtxHeading ScanAtxHeading(std::string_view line, size_t pos) {
  TMdAtxHeading none;
  size_t runEnd = pos;
  while (runEnd < line.size() && line[runEnd] == '#' && runEnd - pos < 7) ++runEnd;
  size_t level = runEnd - pos;
  // The run is counted up to 7 so that seven or more marks can be told from a valid level of 1 to
  // 6.
  if (level == 0 || level == 7) return none;
  // A line that ends right after the marks is an empty heading; "#tag" is none.
  if (runEnd < line.size() && !IsMdSpaceOrTab(line[runEnd])) return none;

  size_t start = SkipSpacesAndTabs(line, runEnd);
  size_t end = line.size();
  while (end > start && IsMdSpaceOrTab(line[end - 1])) --end;
  // Looks for a closing run of marks, which counts only after a space or tab, so "# a#" keeps its
  // mark. In "## Hi ##" content starts at 3, the closing run at 6, and trimming the space before
  // it leaves end at 5: "Hi".
  size_t closing = end;
  while (closing > start && line[closing - 1] == '#') --closing;
  if (closing == start) {
    end = start;  // the content is nothing but a closing sequence
  } else if (closing < end && IsMdSpaceOrTab(line[closing - 1])) {
    end = closing;
    while (end > start && IsMdSpaceOrTab(line[end - 1])) --end;
  }
  return TMdAtxHeading{static_cast<int>(level), start, end};
}

// Gives the heading level, 1 for "=" and 2 for "-", or 0. One mark is enough, but the run must be
// unbroken: "- -" fails. A line such as "---" also passes IsThematicBreak, so the caller's order
// of tests matters.
int ScanSetextUnderline(std::string_view line, size_t pos) {
  if (pos >= line.size()) return 0;
  char c = line[pos];
  if (c != '=' && c != '-') return 0;
  if (!OnlySpacesFrom(line, RunEnd(line, pos, c))) return 0;
  return c == '=' ? 1 : 2;
}

// Marks may have spaces between them but must all be the same character. "* * *" passes here and
// is also a valid bullet for ScanListMarker, so this test has to come first if it is to be a rule.
bool IsThematicBreak(std::string_view line, size_t pos) {
  if (pos >= line.size()) return false;
  char c = line[pos];
  if (c != '*' && c != '-' && c != '_') return false;
  int count = 0;
  for (size_t i = pos; i < line.size(); ++i) {
    if (line[i] == c) {
      ++count;
    } else if (!IsMdSpaceOrTab(line[i])) {
      return false;
    }
  }
  return count >= 3;
}

TMdFence ScanOpeningFence(std::string_view line, size_t pos) {
  TMdFence none;
  if (pos >= line.size()) return none;
  char c = line[pos];
  if (c != '`' && c != '~') return none;
  size_t end = RunEnd(line, pos, c);
  if (end - pos < 3) return none;
  // A later backtick rules out a backtick fence, so that "```a```" on one line stays an inline
  // code span. Tilde fences have no such limit.
  if (c == '`' && line.find('`', end) != std::string_view::npos) return none;
  return TMdFence{c, static_cast<int>(end - pos), end, line.size()};
}

bool IsClosingFence(std::string_view line, size_t pos, char fenceChar, int fenceLength) {
  // Without this a zero fenceChar would match a run of NUL bytes.
  if (fenceChar == 0) return false;
  size_t end = RunEnd(line, pos, fenceChar);
  // The closing run may be longer than the opening one but not shorter. The minimum of 1 keeps an
  // empty run from closing a fence and a negative length from wrapping in the cast.
  if (end - pos < static_cast<size_t>(std::max(fenceLength, 1))) return false;
  return OnlySpacesFrom(line, end);
}

TMdListMarker ScanListMarker(std::string_view line, size_t pos) {
  TMdListMarker none;
  if (pos >= line.size()) return none;
  // The end of the line also ends a marker, so a lone "-" starts an empty item.
  auto endsMarker = [&](size_t at) { return at >= line.size() || IsMdSpaceOrTab(line[at]); };
  char c = line[pos];
  if (c == '-' || c == '*' || c == '+') {
    if (!endsMarker(pos + 1)) return none;
    TMdListMarker bullet;
    bullet.Width = 1;
    bullet.Delimiter = c;
    bullet.After = pos + 1;
    return bullet;
  }
  size_t digitsEnd = pos;
  int32_t value = 0;
  while (digitsEnd < line.size() && IsAsciiDigit(line[digitsEnd])) {
    // Nine digits give at most 999999999, so value cannot overflow its 32 bits.
    if (digitsEnd - pos == 9) return none;  // a tenth digit
    value = value * 10 + (line[digitsEnd] - '0');
    ++digitsEnd;
  }
  size_t digits = digitsEnd - pos;
  if (digits == 0 || digitsEnd >= line.size()) return none;
  char delimiter = line[digitsEnd];
  if (delimiter != '.' && delimiter != ')') return none;
  if (!endsMarker(digitsEnd + 1)) return none;
  TMdListMarker ordered;
  // Width covers digits and delimiter but not the space after them: "12. x" at offset 0 gives
  // Width 3, Start 12 and After 3, which still points at the space.
  ordered.Width = static_cast<int>(digits) + 1;
  ordered.Ordered = true;
  ordered.Delimiter = delimiter;
  ordered.Start = value;
  ordered.After = digitsEnd + 1;
  return ordered;
}

// Returns the offset after the marker, or 0 for none; a match is at least pos + 1, so the two
// cannot be confused. One space or tab after ">" belongs to the marker, and any further ones are
// left to the content.
size_t ScanBlockQuoteMarker(std::string_view line, size_t pos) {
  size_t i = pos;
  while (i < line.size() && line[i] == ' ' && i - pos < 3) ++i;
  if (i >= line.size() || line[i] != '>') return 0;
  ++i;
  if (i < line.size() && IsMdSpaceOrTab(line[i])) ++i;
  return i;
}

TMdTaskMarker ScanTaskMarker(std::string_view line, size_t pos) {
  TMdTaskMarker none;
  // The length test comes first because the next two read up to pos + 2.
  if (pos + 3 > line.size() || line[pos] != '[' || line[pos + 2] != ']') return none;
  char mark = line[pos + 1];
  if (mark != ' ' && mark != 'x' && mark != 'X') return none;
  size_t after = pos + 3;
  if (after < line.size() && !IsMdSpaceOrTab(line[after])) return none;
  if (after < line.size()) ++after;
  return TMdTaskMarker{after, mark != ' '};
}

// The number returned is the one HtmlBlockEnds expects, with 0 for no HTML block. A tag whose name
// is in neither table gives 0.
int HtmlBlockStartType(std::string_view line, size_t pos) {
  if (pos >= line.size()) return 0;
  std::string_view rest = line.substr(pos);
  if (rest.size() < 2 || rest[0] != '<') return 0;
  if (rest.starts_with("<!--")) return 2;
  if (rest.starts_with("<?")) return 3;
  if (rest[1] == '!' && rest.size() > 2 && rest[2] >= 'A' && rest[2] <= 'Z') return 4;
  if (rest.starts_with("<![CDATA[")) return 5;

  size_t i = rest[1] == '/' ? 2 : 1;
  if (i >= rest.size() || !IsAsciiLetter(rest[i])) return 0;
  std::string name;
  while (i < rest.size() && (IsAsciiLetter(rest[i]) || IsAsciiDigit(rest[i]) || rest[i] == '-')) {
    name += AsciiLower(rest[i]);
    ++i;
  }
  // Checks what follows the name, so that "<div:x>" is not taken for a "div" tag.
  bool nameEnds = i >= rest.size() || IsMdSpaceOrTab(rest[i]) || rest[i] == '>' ||
                  rest.substr(i).starts_with("/>");
  if (!nameEnds) return 0;
  for (std::string_view candidate : kHtmlType1Names) {
    if (name == candidate) return 1;
  }
  for (std::string_view candidate : kHtmlType6Names) {
    if (name == candidate) return 6;
  }
  return 0;
}

bool HtmlBlockEnds(std::string_view line, int type) {
  switch (type) {
    // Any of the four closing tags ends the block, whichever tag opened it.
    case 1: {
      std::string lower(line);
      for (char& c : lower) c = AsciiLower(c);
      return Contains(lower, "</script>") || Contains(lower, "</pre>") ||
             Contains(lower, "</style>") || Contains(lower, "</textarea>");
    }
    case 2:
      return Contains(line, "-->");
    case 3:
      return Contains(line, "?>");
    case 4:
      return Contains(line, ">");
    case 5:
      return Contains(line, "]]>");
    // The one type that ends at a blank line rather than at a line containing its terminator.
    case 6:
      return IsBlank(line);
    default:
      return false;
  }
}

// ---- tables ----

bool HasUnescapedPipe(std::string_view text) {
  // Most lines hold no pipe at all; a bulk search settles those.
  if (text.find('|') == std::string_view::npos) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\') {
      ++i;
    } else if (text[i] == '|') {
      return true;
    }
  }
  return false;
}

namespace {

// Optional ":", one or more "-", optional ":"; maNone is also the failure
// value, so validity is reported separately.
bool ParseDelimiterCell(std::string_view cell, TLumoraMdCellAlign& align) {
  // The front colon is removed before the back is looked at, so a lone ":" is not counted twice;
  // it leaves an empty cell, which fails.
  bool left = !cell.empty() && cell.front() == ':';
  if (left) cell.remove_prefix(1);
  bool right = !cell.empty() && cell.back() == ':';
  if (right) cell.remove_suffix(1);
  if (cell.empty() || cell.find_first_not_of('-') != std::string_view::npos) return false;
  align = left && right ? maCenter : right ? maRight : left ? maLeft : maNone;
  return true;
}

}  // namespace

// An empty result means the line is no delimiter row. "| --- | :-: |" gives maNone and maCenter.
// No pipe is required: "---" gives one column, so a caller that needs a pipe must check for it.
std::vector<TLumoraMdCellAlign> ParseDelimiterRow(std::string_view line, size_t pos) {
  std::vector<TLumoraMdCellAlign> aligns;
  size_t i = SkipSpacesAndTabs(line, std::min(pos, line.size()));
  if (i < line.size() && line[i] == '|') ++i;
  while (i < line.size()) {
    size_t bar = line.find('|', i);
    size_t cellEnd = bar == std::string_view::npos ? line.size() : bar;
    std::string_view cell = TrimSpaces(line.substr(i, cellEnd - i));
    if (cell.empty()) {
      if (bar == std::string_view::npos) break;  // trailing blanks after the last "|"
      return {};
    }
    TLumoraMdCellAlign align = maNone;
    if (!ParseDelimiterCell(cell, align)) return {};
    aligns.push_back(align);
    i = bar == std::string_view::npos ? line.size() : bar + 1;
  }
  return aligns;
}

std::vector<std::string> SplitTableRow(std::string_view text) {
  std::vector<std::string> cells;
  size_t i = SkipSpacesAndTabs(text, 0);
  if (i < text.size() && text[i] == '|') ++i;
  std::string cell;
  while (i < text.size()) {
    char c = text[i];
    // Only the escaped pipe is resolved here; other backslashes stay in the cell's text. "a\|b |
    // c" gives "a|b" and "c".
    if (c == '\\' && i + 1 < text.size() && text[i + 1] == '|') {
      cell += '|';
      i += 2;
    } else if (c == '|') {
      cells.emplace_back(TrimSpaces(cell));
      cell.clear();
      ++i;
    } else {
      cell += c;
      ++i;
    }
  }
  std::string_view last = TrimSpaces(cell);
  // The empty piece after a closing pipe is dropped, so "| a | b |" has two cells, while "a||b"
  // keeps its empty middle one. Blank text still gives one empty cell.
  if (!last.empty() || cells.empty()) cells.emplace_back(last);
  return cells;
}

// ---- front matter and link references ----

namespace {

// nextLine(line) gives the lines in turn and false after the last.
template <class NextLine>
size_t CountFrontMatterLines(NextLine nextLine) {
  std::string_view line;
  if (!nextLine(line) || TrimSpaces(line) != "---") return 0;
  // A rule followed by a blank line is a thematic break that starts the text,
  // not a metadata block (the rule YAML-reading Markdown tools share); without
  // this a document opening with a rule lost everything up to the next rule.
  if (!nextLine(line) || IsBlank(line)) return 0;
  // The opening rule and the line after it are already read. For "---", "a: 1", "---" and a blank
  // line, the count goes from 2 to 3 at the closing rule and to 4 with the blank line, which is
  // dropped too.
  size_t count = 2;
  // YAML closes a block with "---" or with its end-of-document marker "...".
  while (TrimSpaces(line) != "---" && TrimSpaces(line) != "...") {
    if (!nextLine(line)) return 0;  // never closed: no front matter
    ++count;
  }
  if (nextLine(line) && IsBlank(line)) ++count;
  return count;
}

}  // namespace

void StripFrontMatter(std::vector<std::string_view>& lines) {
  size_t next = 0;
  const size_t count = CountFrontMatterLines([&](std::string_view& line) {
    if (next >= lines.size()) return false;
    line = lines[next++];
    return true;
  });
  lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(count));
}

// The reader is taken by value, so counting does not move the caller's own position.
size_t FrontMatterLineCount(TMdLineReader lines) {
  return CountFrontMatterLines([&](std::string_view& line) { return lines.Next(line); });
}

// The key must already be normalised. The result points into the dictionary and must not be used
// after it is gone.
const TLumoraMdLinkRef* TLumoraMdLinkRefs::Find(const std::string& key) const {
  auto found = Refs_.find(key);
  return found == Refs_.end() ? nullptr : &found->second;
}

// The first definition of a key wins; a later one is dropped, and MaxKeyLength_ covers stored keys
// only.
bool TLumoraMdLinkRefs::AddIfAbsent(const std::string& key, TLumoraMdLinkRef ref) {
  bool added = Refs_.try_emplace(key, std::move(ref)).second;
  if (added) MaxKeyLength_ = std::max(MaxKeyLength_, key.size());
  return added;
}

// Folds ASCII case and turns each run of whitespace into one space, with none at the ends: "  Foo
// \n BAR " becomes "foo bar". A space is written only once a further byte follows. On false, key
// holds a cut-off part and must not be looked up.
bool NormalizeLabelBounded(std::string_view label, size_t maxLength, std::string& key) {
  key.clear();
  bool pendingSpace = false;
  for (char c : label) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      pendingSpace = !key.empty();
      continue;
    }
    if (pendingSpace) key += ' ';
    pendingSpace = false;
    key += AsciiLower(c);
    if (key.size() > maxLength) return false;
  }
  return true;
}

std::string NormalizeLabel(std::string_view label) {
  std::string key;
  NormalizeLabelBounded(label, SIZE_MAX, key);
  return key;
}

namespace {

// The label between "[" and "]"; a backslash takes the next byte along, and
// no label spans a line.
bool ScanDefinitionLabel(std::string_view text, size_t& i, std::string_view& label) {
  size_t start = i;
  while (i < text.size()) {
    char c = text[i];
    if (c == '\n' || c == '\r') return false;
    if (c == ']') {
      label = text.substr(start, i - start);
      ++i;
      return true;
    }
    if (c == '\\') {
      ++i;
      if (i >= text.size() || text[i] == '\n' || text[i] == '\r') return false;
    }
    ++i;
  }
  return false;
}

bool ScanDefinitionDestination(std::string_view text, size_t& i, std::string_view& dest) {
  // Reads text[i] unchecked, so the caller must make sure that i is inside the text. The bracketed
  // form may be empty, "<>", and may contain spaces; the bare form may do neither.
  if (text[i] == '<') {
    size_t start = i + 1;
    size_t j = start;
    while (j < text.size() && text[j] != '>') {
      if (text[j] == '\n' || text[j] == '\r') return false;
      ++j;
    }
    if (j >= text.size()) return false;
    dest = text.substr(start, j - start);
    i = j + 1;
    return true;
  }
  // The unsigned cast below keeps UTF-8 bytes of 128 and up from looking negative and ending the
  // destination.
  size_t start = i;
  while (i < text.size() && static_cast<unsigned char>(text[i]) > 32) ++i;
  dest = text.substr(start, i - start);
  return i > start;
}

// An optional title; when none closes on this line, i stays where it was.
void ScanDefinitionTitle(std::string_view text, size_t& i, std::string_view& title) {
  size_t j = SkipSpacesAndTabs(text, i);
  if (j >= text.size()) return;
  char open = text[j];
  if (open != '"' && open != '\'' && open != '(') return;
  char close = open == '(' ? ')' : open;
  size_t start = ++j;
  while (j < text.size() && text[j] != '\n') {
    if (text[j] == close) {
      title = text.substr(start, j - start);
      i = j + 1;
      return;
    }
    if (text[j] == '\\') ++j;
    ++j;
  }
}

}  // namespace

// Moves pos and touches refs only on success, so a caller can try again from pos for the next
// definition. For "[Foo]: /url "T"" the key is "foo", the destination "/url" and the title "T". A
// duplicate label still returns true and is consumed.
bool ParseLinkRefDef(std::string_view text, size_t& pos, TLumoraMdLinkRefs& refs) {
  size_t i = pos;
  while (i < text.size() && text[i] == ' ' && i - pos < 3) ++i;
  if (i >= text.size() || text[i] != '[') return false;
  ++i;
  std::string_view label;
  if (!ScanDefinitionLabel(text, i, label)) return false;
  if (i >= text.size() || text[i] != ':') return false;
  i = SkipSpacesAndTabs(text, i + 1);
  if (i >= text.size()) return false;
  std::string_view dest;
  if (!ScanDefinitionDestination(text, i, dest)) return false;
  std::string_view title;
  ScanDefinitionTitle(text, i, title);
  i = SkipSpacesAndTabs(text, i);
  // Anything left on the line rejects the whole definition. That includes a title that does not
  // close, as ScanDefinitionTitle then leaves i before its opening quote.
  if (i < text.size() && text[i] != '\n' && text[i] != '\r') return false;
  if (i < text.size() && text[i] == '\r') ++i;
  if (i < text.size() && text[i] == '\n') ++i;
  std::string_view trimmed = TrimSpaces(label);
  if (trimmed.empty()) return false;
  refs.AddIfAbsent(NormalizeLabel(trimmed),
                   TLumoraMdLinkRef{std::string(dest), std::string(title)});
  pos = i;
  return true;
}

}  // namespace lumora
