#pragma once

// The block pass of the Markdown converter: lines in, a tree of block nodes
// out. Headings, paragraphs and table cells keep their raw inline text as one
// mnText child for the inline pass; link reference definitions found at the
// start of paragraphs go into the link-reference dictionary.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "render/markdown/MarkdownScanners.h"
#include "render/markdown/MarkdownTypes.h"

namespace lumora {

enum TOpenBlockKind : uint8_t {
  obDocument = 0,
  obBlockQuote = 1,
  obList = 2,
  obListItem = 3,
  obParagraph = 4,
  obFencedCode = 5,
  obIndentedCode = 6,
  obHtmlBlock = 7,
  obHeading = 8,
  obTable = 9,
};

// One entry of the open-block stack; it refers to its node, never owns it.
struct TOpenBlock {
  TLumoraMdNode* Node = nullptr;
  TOpenBlockKind Kind = obDocument;
  int32_t ContentIndent = 0;
  char ListDelimiter = 0;
  bool PendingBlank = false;
  char FenceChar = 0;
  int32_t FenceLength = 0;
  int32_t FenceIndent = 0;
  int32_t HtmlType = 0;
  std::string Text;
  std::vector<TLumoraMdCellAlign> Aligns;
  // Whether Text holds an unescaped "|", kept up to date as lines are added
  // so that a long paragraph is not searched again on every line.
  bool TextHasPipe = false;
  // Empty cells added so far for rows shorter than the table (obTable).
  int64_t FilledCells = 0;

  // Adds a further line to a paragraph's text.
  void AppendLine(std::string_view line);
};

// Receives each top-level block once it is closed, with the arena it lives
// in (the arena lasts as long as the parse) and the bytes of the text read so
// far.
using TLumoraMdBlockSink = std::function<void(std::unique_ptr<TLumoraMdNode> block,
                                              TLumoraMdArena* arena, size_t consumed)>;

// A body row of a table from its cells' raw texts, one cell per column;
// rawTextInLiteral as for TLumoraMdParser::Parse.
std::unique_ptr<TLumoraMdNode> MakeMdTableRow(const std::vector<std::string>& cells,
                                              std::span<const TLumoraMdCellAlign> aligns,
                                              TLumoraMdArena* arena, bool rawTextInLiteral);

// Told of each heading and list item as it is closed, while the node is still
// the last child of parent, depth blocks deep; it may change the node and
// its children, or put another in its place. The entry of the node is not
// used afterwards.
using TLumoraMdClosedHook = std::function<void(TLumoraMdNode* node, TLumoraMdNode* parent,
                                               size_t depth, TLumoraMdArena* arena)>;

class TLumoraMdParser {
 public:
  // refs may be null; then definitions are read into a dictionary of the
  // parser's own and dropped with it. The caller owns the returned document.
  // With rawTextInLiteral the raw inline text goes into the block's own
  // Literal instead of an mnText child, one node fewer per block, and a
  // table's body rows stay text in the table's Literal, one row a line, for
  // the writer to split as it goes.
  static std::unique_ptr<TLumoraMdNode> Parse(std::string_view text, TLumoraMdLinkRefs* refs,
                                              uint8_t options, bool rawTextInLiteral = false);
  // The same parse, raw text in the blocks' Literal, handing each top-level
  // block to sink as soon as it is closed instead of keeping the tree.
  // Definitions further on are not known yet when a block is handed over.
  static void ParseBlockByBlock(std::string_view text, TLumoraMdLinkRefs* refs, uint8_t options,
                                const TLumoraMdBlockSink& sink,
                                const TLumoraMdClosedHook* closed = nullptr);
};

// The state of one parse; used once.
class TLumoraMdParserImpl {
 public:
  TLumoraMdParserImpl(std::string_view text, uint8_t options, TLumoraMdLinkRefs* refs,
                      bool rawTextInLiteral = false);
  std::unique_ptr<TLumoraMdNode> Parse();
  void SetBlockSink(const TLumoraMdBlockSink* sink) { BlockSink = sink; }
  void SetClosedHook(const TLumoraMdClosedHook* hook) { ClosedHook = hook; }

 private:
  void ProcessLine(std::string_view line, bool matchContainers);
  size_t MatchContainers(std::string_view line, size_t& pos) const;
  // Rules for a line that an open fence, HTML block or table takes; true when
  // the line is done.
  bool ContinueOpenLeaf(std::string_view line, size_t pos);
  // Block starts after the indentation tests; the line is done afterwards.
  void StartBlocks(std::string_view line, size_t pos);
  bool StartsBlock(std::string_view line, size_t pos) const;
  bool TryListItem(std::string_view line, size_t& pos);
  bool TryTableStart(std::string_view line, size_t pos);
  bool TrySetextHeading(std::string_view line, size_t startPoint);
  // False (and nothing added) when the row would pass the filled-cell bound.
  bool AddTableRow(std::string_view rest);
  void AddParagraphLine(std::string_view text);
  // Makes room in a block's text for adding more bytes (see the source).
  void ReserveText(std::string& text, size_t adding) const;
  void PushBlock(std::unique_ptr<TOpenBlock> entry, std::unique_ptr<TLumoraMdNode> node);
  void PushEntry(std::unique_ptr<TOpenBlock> entry, std::unique_ptr<TLumoraMdNode> node);
  void ApplyPendingBlank();
  void CloseBlocksFrom(size_t index);
  void CloseOpenLeaf();
  void FinalizeBlock(size_t index);
  // A heading's, paragraph's or cell's raw inline text, as the parse keeps it.
  void SetRawText(TLumoraMdNode* node, std::string_view text);
  // The same for content, a part of text: a long one is cut out of text
  // where it stands and taken over, not copied (text is left empty then).
  void TakeRawText(TLumoraMdNode* node, std::string& text, std::string_view content);
  // A block's literal text from text, taken over when it is long.
  void TakeLiteral(TLumoraMdNode* node, std::string& text);
  // Gives every closed top-level block to the sink, when there is one.
  void HandOverClosedBlocks();

  TLumoraMdArena* Arena() const { return &Document->NodeArena; }
  std::unique_ptr<TOpenBlock> NewEntry(TOpenBlockKind kind);
  // Takes the top entry off the stack and keeps it for reuse.
  void PopEntry();
  std::unique_ptr<TLumoraMdNode> NewNode(TLumoraMdNodeKind kind);

  TOpenBlock* OpenLeaf() const;
  TOpenBlock* InnermostContainer() const;
  int InnermostListIndex() const;
  int ContainerDepth() const;
  TLumoraMdNode* AppendToContainer(std::unique_ptr<TLumoraMdNode> node);
  // The node that holds the entry at index: the node of the entry below it.
  TLumoraMdNode* ParentNodeOf(size_t index) const;
  // Takes the top leaf (a paragraph) off the stack unfinalised and gives its
  // place among its parent's children.
  size_t DiscardTopParagraph(TLumoraMdNode*& parent);

  std::string_view Source;
  // Source's lines, read as they come rather than held all at once.
  TMdLineReader Lines;
  uint8_t Options;
  bool RawTextInLiteral;
  const TLumoraMdBlockSink* BlockSink = nullptr;
  const TLumoraMdClosedHook* ClosedHook = nullptr;
  std::vector<std::unique_ptr<TOpenBlock>> Stack;
  std::unique_ptr<TLumoraMdDocument> Document;
  TLumoraMdLinkRefs* LinkRefs;
  std::unique_ptr<TLumoraMdLinkRefs> OwnLinkRefs;
  // Closed entries, reused so that each block needs no new one.
  std::vector<std::unique_ptr<TOpenBlock>> SpareEntries;
};

}  // namespace lumora
