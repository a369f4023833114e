// The "content" value of ::before and ::after read into pieces: word and
// space runs of its strings (escapes decoded) and its functions with their
// arguments digested. One rule styles many elements with the same value, so
// a document keeps the pieces of short values and reads each value once.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "render/foundation/StrUtils.h"

namespace lumora {

enum class TLumoraContentPieceKind : uint8_t { Word, Space, Attr, Counter, Counters, Url };

struct TLumoraContentPiece {
  TLumoraContentPieceKind Kind = TLumoraContentPieceKind::Word;
  // Word and Space: the run's text. Attr: the lower-cased attribute name.
  // Counter: the counter's name. Url: the address.
  std::string Text;
  // Counter: the style name, empty for the default.
  std::string Style;
  // Counters: the arguments, trimmed.
  std::vector<std::string> Items;
};

namespace generated_content {

inline bool IsCssSpace(char c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f';
}


std::string_view TrimCssSpaces(std::string_view text);

}  // namespace generated_content

// The UTF-8 form of a CSS escape's hexadecimal digits (after the backslash):
// U+FFFD when there are none, nothing for a code point UTF-8 cannot carry.
void DecodeCssEscape(std::string_view digits, std::string& out);

// Whether the value is a keyword (none, normal, the quotes), which makes no
// runs.
bool IsContentKeyword(std::string_view value);

// The function's piece; false for a function that makes nothing (an unknown
// name, no arguments, an empty address).
bool DigestContentFunction(std::string_view name, std::string_view arguments,
                           TLumoraContentPiece& piece);

// Splits a string's text into word and space runs for sink, which answers
// RoomLeft() (false ends the text), WordRoom() (the longest word it takes; a
// longer one is refused whole by Refuse() and ends the text) and takes
// Run(text, space). Words are read no further than one past WordRoom().
template <class TSink>
void SplitContentText(std::string_view text, TSink& sink) {
  using generated_content::IsCssSpace;
  // Without escapes the words are read where they stand.
  if (text.find('\\') == std::string_view::npos) {
    size_t at = 0;
    while (at < text.size()) {
      if (!sink.RoomLeft()) return;
      if (IsCssSpace(text[at])) {
        sink.Run(text.substr(at, 1), true);
        ++at;
        continue;
      }
      size_t end = at + 1;
      while (end < text.size() && !IsCssSpace(text[end])) ++end;
      const std::string_view word = text.substr(at, end - at);
      if (word.size() > sink.WordRoom()) {
        sink.Refuse();
        return;
      }
      sink.Run(word, false);
      at = end;
    }
    return;
  }
  std::string word;
  for (size_t at = 0; at < text.size(); ++at) {
    if (!sink.RoomLeft()) return;
    const char c = text[at];
    if (c == '\\') {
      // The backslash and up to six hexadecimal digits after it.
      size_t end = at + 1;
      while (end < text.size() && end - at <= 6 && IsAsciiHexDigit(text[end])) ++end;
      DecodeCssEscape(text.substr(at + 1, end - at - 1), word);
      at = end - 1;
    } else if (IsCssSpace(c)) {
      if (!word.empty()) sink.Run(word, false);
      word.clear();
      sink.Run(text.substr(at, 1), true);
    } else {
      // Plain characters up to the next space or escape, at once, and no
      // further than one past the room left.
      const size_t room = sink.WordRoom() - std::min(word.size(), sink.WordRoom());
      const size_t limit = room < text.size() - at ? at + room + 1 : text.size();
      size_t end = at + 1;
      while (end < limit && text[end] != '\\' && !IsCssSpace(text[end])) ++end;
      word.append(text.substr(at, end - at));
      at = end - 1;
    }
    // A word past the room left is refused whole: it is not read further.
    if (word.size() > sink.WordRoom()) {
      sink.Refuse();
      return;
    }
  }
  if (!word.empty()) sink.Run(word, false);
}

// Reads a content value that is no keyword: the runs of its strings go to
// SplitContentText with sink, and each function that makes something to
// sink.Function(piece).
template <class TSink>
void ReadContentValue(std::string_view value, TSink& sink) {
  // A function's name is what stands between the previous string or
  // function and its opening bracket.
  size_t nameStart = 0;
  size_t at = 0;
  while (at < value.size()) {
    const char c = value[at];
    if (c == '"' || c == '\'') {
      size_t close = value.find(c, at + 1);
      if (close == std::string_view::npos) close = value.size();
      SplitContentText(value.substr(at + 1, close - at - 1), sink);
      at = close + 1;
      nameStart = at;
    } else if (c == '(') {
      size_t close = value.find(')', at + 1);
      if (close == std::string_view::npos) close = value.size();
      TLumoraContentPiece piece;
      if (DigestContentFunction(
              generated_content::TrimCssSpaces(value.substr(nameStart, at - nameStart)),
              value.substr(at + 1, close - at - 1), piece))
        sink.Function(piece);
      at = close + 1;
      nameStart = at;
    } else {
      ++at;
    }
  }
}

// The pieces of the content values a document's rules give, read once per
// value. Values are found by their text's address and compared in full, so
// a value freed and another made in its place is read afresh; at most
// kMaxContentCacheEntries values of at most kMaxContentCacheValueBytes are
// kept, the oldest giving way.
class TLumoraContentCache {
 public:
  // The value's pieces, or null for a value too long to keep (read it as it
  // is used). The pointer holds until the next call.
  const std::vector<TLumoraContentPiece>* Find(const std::string& value);

 private:
  struct TEntry {
    const char* Address = nullptr;
    std::string Value;
    std::vector<TLumoraContentPiece> Pieces;
  };
  std::vector<TEntry> Entries;
  size_t NextReplaced = 0;
};

}  // namespace lumora
