#pragma once

// The last Markdown pass and the conversion entry point: the finished node
// tree becomes an HTML fragment with CR LF after every block element.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "render/markdown/MarkdownHeadingIds.h"
#include "render/markdown/MarkdownTypes.h"

namespace lumora {

// Markdown text to an HTML fragment under the option bits (mdo...).
std::string MarkdownToHtml(std::string_view text, uint8_t options);

// Receives an HTML fragment piece by piece, in order.
using TMarkdownHtmlSink = std::function<void(std::string_view)>;
// The same conversion, the fragment handed to sink in blocks of some tens of
// kilobytes as it is written, so that it is never held whole.
void MarkdownToHtml(std::string_view text, uint8_t options, const TMarkdownHtmlSink& sink);

// The built-in stylesheet that the Markdown view puts in front of a fragment.
const std::string& DefaultMarkdownCss();
const std::string& GetMarkdownDefaultCss();

struct TLumoraMdWriterState {
  std::string Output;
  TLumoraMdHeadingIds HeadingIds;
  uint8_t Options = 0;
  // Where Output goes once it is a block long; null keeps it all in Output.
  const TMarkdownHtmlSink* Sink = nullptr;
  // While positive, Output is read back (an item written ahead of its list)
  // and must stay whole.
  int Holds = 0;

  // The size from which Output goes to the sink.
  static constexpr size_t kBlock = size_t{64} << 10;
  bool MayFlush() const { return Sink && Holds == 0; }
  // Hands Output to the sink when it is a block long and nothing holds it.
  void FlushFull() {
    if (Output.size() >= kBlock && MayFlush()) Flush();
  }
  void Flush() {
    (*Sink)(Output);
    Output.clear();
  }
};

class TLumoraMdHtmlWriter {
 public:
  // The empty string for no document. Walks the tree with an explicit stack,
  // so deep emphasis nesting cannot exhaust the call stack. expectedSize is
  // the room reserved for the output up front.
  static std::string Render(const TLumoraMdNode* document, uint8_t options,
                            size_t expectedSize = 0);
};

// "&", "<", ">" and the double quote as references; everything else as is.
std::string EscapeHtml(std::string_view text);
void AppendEscapedHtml(std::string& out, std::string_view text);
std::string EscapeAttribute(std::string_view text);
// The text of a subtree without markup: literals, one space per line break.
std::string NodePlainText(const TLumoraMdNode* node);
std::string MakeHeadingSlug(std::string_view text);
// The slug, or the slug with the next free "-N" suffix; empty stays empty.
std::string UniqueHeadingId(TLumoraMdWriterState& state, const std::string& base);

}  // namespace lumora
