#pragma once

// Stateless recognisers that tell the block parser what a Markdown line is,
// plus the link-reference dictionary that definitions fill. Positions are
// 0-based byte offsets into one line (or one paragraph text); only ASCII bytes
// are syntax. A recogniser that fails returns its "none" value and nothing
// else.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "render/markdown/MarkdownTypes.h"

namespace lumora {

inline bool IsMdSpaceOrTab(char c) { return c == ' ' || c == '\t'; }

// ---- text utilities ----

// Lines end at LF, CR LF or a lone CR; a break at the very end adds no line.
// The lines are views into text.
std::vector<std::string_view> SplitLines(std::string_view text);
// The lines of SplitLines one at a time, so a parse need not hold them all.
class TMdLineReader {
 public:
  explicit TMdLineReader(std::string_view text) : Text_(text) {}
  // The next line, or false after the last.
  bool Next(std::string_view& line);
  // The bytes of the text read so far.
  size_t Consumed() const { return Pos_; }

 private:
  std::string_view Text_;
  size_t Pos_ = 0;
};
bool IsBlank(std::string_view text);
// Spaces and tabs only; line feeds stay.
std::string_view TrimSpaces(std::string_view text);
void StripFinalNewline(std::string& text);

struct TMdIndent {
  size_t Pos = 0;
  int Columns = 0;
};
// Columns count from the start position; a tab moves to the next multiple of
// 4, so it can carry the count past the limit.
TMdIndent SkipIndent(std::string_view line, size_t pos, int limit);

// ---- block starts ----

struct TMdAtxHeading {
  int Level = 0;  // 0: no heading
  size_t ContentStart = 0;
  size_t ContentEnd = 0;
};
TMdAtxHeading ScanAtxHeading(std::string_view line, size_t pos);

// 1 for "=", 2 for "-", 0 for none.
int ScanSetextUnderline(std::string_view line, size_t pos);
bool IsThematicBreak(std::string_view line, size_t pos);

struct TMdFence {
  char FenceChar = 0;  // 0: no fence
  int Length = 0;
  size_t InfoStart = 0;
  size_t InfoEnd = 0;
};
TMdFence ScanOpeningFence(std::string_view line, size_t pos);
bool IsClosingFence(std::string_view line, size_t pos, char fenceChar, int fenceLength);

struct TMdListMarker {
  int Width = 0;  // 0: no marker
  bool Ordered = false;
  char Delimiter = 0;
  int32_t Start = 1;
  size_t After = 0;  // right after the bullet or the delimiter
};
TMdListMarker ScanListMarker(std::string_view line, size_t pos);

// The position after ">" and one optional space or tab; 0 for none.
size_t ScanBlockQuoteMarker(std::string_view line, size_t pos);

struct TMdTaskMarker {
  size_t After = 0;  // 0: no box
  bool Checked = false;
};
TMdTaskMarker ScanTaskMarker(std::string_view line, size_t pos);

// 1 to 6, or 0 when no HTML block starts here.
int HtmlBlockStartType(std::string_view line, size_t pos);
bool HtmlBlockEnds(std::string_view line, int type);

// ---- tables ----

bool HasUnescapedPipe(std::string_view text);
// One alignment per column; empty when the line is no delimiter row.
std::vector<TLumoraMdCellAlign> ParseDelimiterRow(std::string_view line, size_t pos);
std::vector<std::string> SplitTableRow(std::string_view text);

// ---- front matter and link references ----

void StripFrontMatter(std::vector<std::string_view>& lines);
// The number of lines StripFrontMatter would take from the start.
size_t FrontMatterLineCount(TMdLineReader lines);

// Destination and title exactly as written; escapes are resolved by the
// inline parser when a link uses them.
struct TLumoraMdLinkRef {
  std::string Destination;
  std::string Title;
};

// Normalised label to definition; the first definition of a label wins.
class TLumoraMdLinkRefs {
 public:
  const TLumoraMdLinkRef* Find(const std::string& key) const;
  // False (and no change) when the key is already defined.
  bool AddIfAbsent(const std::string& key, TLumoraMdLinkRef ref);
  bool Empty() const { return Refs_.empty(); }
  size_t Count() const { return Refs_.size(); }
  // No key is longer, so a label whose key would be longer needs no lookup.
  size_t MaxKeyLength() const { return MaxKeyLength_; }

 private:
  std::unordered_map<std::string, TLumoraMdLinkRef> Refs_;
  size_t MaxKeyLength_ = 0;
};

std::string NormalizeLabel(std::string_view label);
// As NormalizeLabel, but gives up (false) once the key would exceed maxLength;
// a long bracketed text then costs no more than the longest key.
bool NormalizeLabelBounded(std::string_view label, size_t maxLength, std::string& key);

// Reads one definition at pos; on success stores it, moves pos past it
// (and past its line break) and returns true.
bool ParseLinkRefDef(std::string_view text, size_t& pos, TLumoraMdLinkRefs& refs);

}  // namespace lumora
