#pragma once

// The inline pass of the Markdown converter: replaces the raw text of every
// heading, paragraph and table cell by inline nodes (emphasis, code spans,
// links, images, autolinks, raw HTML, breaks, strikethrough).

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

#include "render/markdown/MarkdownScanners.h"
#include "render/markdown/MarkdownTypes.h"

namespace lumora {

// Links nested deeper than this inside link texts are left as plain text.
inline constexpr int kMdMaxBracketDepth = 32;

using TLumoraMdNodes = std::vector<std::unique_ptr<TLumoraMdNode>>;

// A run of "*" or "_" during one scan. It sits in the scan's node list like
// any text node and stays in the tree as text when emphasis leaves it over.
class TDelimMarker : public TLumoraMdNode {
 public:
  TDelimMarker() : TLumoraMdNode(mnText) {}

  char DelimChar = 0;
  int32_t RunCount = 0;
  int32_t ScannedCount = 0;
  bool CanOpen = false;
  bool CanClose = false;
  TDelimMarker* PrevDelim = nullptr;
  TDelimMarker* NextDelim = nullptr;
  // Scan order, so an openers-bottom mark survives the runs it names.
  int32_t Sequence = 0;
  std::pmr::list<std::unique_ptr<TLumoraMdNode>>::iterator Where;
};

class TLumoraMdInlineParser {
 public:
  // Runs the pass over a whole document; refs may be null (no references).
  // The new nodes go in the document's arena when it has one.
  static void Process(TLumoraMdNode* document, const TLumoraMdLinkRefs* refs, uint8_t options);
  // Handles one node by its kind and walks the block containers below it.
  // New nodes go in arena, or on the heap when it is null.
  static void ProcessNode(TLumoraMdNode* node, const TLumoraMdLinkRefs* refs, uint8_t options,
                          TLumoraBlockArena* arena = nullptr);
  // Replaces a node's single mnText child by the parsed inline nodes.
  static void ParseBlockInlines(TLumoraMdNode* node, const TLumoraMdLinkRefs* refs, uint8_t options,
                                TLumoraBlockArena* arena = nullptr);
  static TLumoraMdNodes ParseInlines(std::string_view text, const TLumoraMdLinkRefs* refs,
                                     uint8_t options, TLumoraBlockArena* arena = nullptr);
};

// Backslash escapes and character references resolved (destinations, titles,
// code-block info strings).
std::string UnescapeString(std::string_view text);
// Percent-encodes every byte outside the URL-safe ASCII set; existing %XX
// triples stay.
std::string NormalizeUrl(std::string_view url);
// A character reference at pos ("&..."): the position after it and its text
// appended to out, or 0 (out unchanged).
size_t ScanEntity(std::string_view text, size_t pos, std::string& out);
// A bare http://, https://, ftp:// or www. URL at pos: the position after it,
// or 0.
size_t ScanBareUrl(std::string_view text, size_t pos);
// An angle-bracket autolink at pos ("<"): the position after ">" or 0;
// isEmail tells whether "mailto:" belongs in front.
size_t ScanAutolink(std::string_view text, size_t pos, std::string& content, bool& isEmail);
// Whether an element of the list, at any depth, is a link.
bool ListContainsLink(const TLumoraMdNodes& nodes);

}  // namespace lumora
