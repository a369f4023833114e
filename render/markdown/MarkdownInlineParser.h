#pragma once

// The inline pass of the Markdown converter: replaces the raw text of every
// heading, paragraph and table cell by inline nodes (emphasis, code spans,
// links, images, autolinks, raw HTML, breaks, strikethrough).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "render/markdown/MarkdownScanners.h"
#include "render/markdown/MarkdownTypes.h"

namespace lumora {

using TLumoraMdNodes = std::vector<std::unique_ptr<TLumoraMdNode>>;
using TLumoraMdNodeSink = std::function<void(std::unique_ptr<TLumoraMdNode>)>;

// A run of "*" or "_" during one scan. It is kept with the scan's entries,
// outside the node tree, and becomes a text node only when emphasis leaves
// some of it over.
struct TDelimMarker {
  char DelimChar;
  bool CanOpen;
  bool CanClose;
  int32_t RunCount;
  int32_t ScannedCount;
  // The neighbouring runs by entry number (UINT32_MAX: none); entry numbers
  // follow scan order, so they also serve as an openers-bottom mark.
  uint32_t PrevDelim;
  uint32_t NextDelim;
};

class TLumoraMdInlineParser {
 public:
  // Runs the pass over a whole document; refs may be null (no references).
  // The new nodes go in the document's arena when it has one.
  static void Process(TLumoraMdNode* document, const TLumoraMdLinkRefs* refs, uint8_t options);
  // Handles one node by its kind and walks the block containers below it.
  // New nodes go in arena, or on the heap when it is null. With joinText,
  // neighbouring runs of text become one mnText node: the HTML is the same,
  // from far fewer nodes. With leaveStreamed, paragraphs and table cells keep
  // their raw text for StreamBlockInlines, and headings are left alone: the
  // converter parses them as they close.
  static void ProcessNode(TLumoraMdNode* node, const TLumoraMdLinkRefs* refs, uint8_t options,
                          TLumoraMdArena* arena = nullptr, bool joinText = false,
                          bool leaveStreamed = false);
  // Parses a node's single mnText child (which goes) and hands the inline
  // nodes, text runs joined, to sink one by one instead of adding them: a
  // writer that writes and frees each holds one at a time. A node's texts
  // may refer to the parse's own, so sink uses each up before it returns.
  static void StreamBlockInlines(TLumoraMdNode* node, const TLumoraMdLinkRefs* refs,
                                 uint8_t options, TLumoraMdArena* arena,
                                 const TLumoraMdNodeSink& sink);
  // Replaces a node's single mnText child by the parsed inline nodes.
  static void ParseBlockInlines(TLumoraMdNode* node, const TLumoraMdLinkRefs* refs, uint8_t options,
                                TLumoraMdArena* arena = nullptr, bool joinText = false);
  static TLumoraMdNodes ParseInlines(std::string_view text, const TLumoraMdLinkRefs* refs,
                                     uint8_t options, TLumoraMdArena* arena = nullptr,
                                     bool joinText = false);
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
