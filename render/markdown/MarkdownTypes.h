#pragma once

// The Markdown syntax tree shared by the block parser, the inline parser and
// the HTML writer. One node class serves every kind; each kind uses only the
// fields that matter to it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lumora {

enum TLumoraMdNodeKind : uint8_t {
  mnDocument = 0,
  mnHeading = 1,
  mnParagraph = 2,
  mnBlockQuote = 3,
  mnList = 4,
  mnListItem = 5,
  mnCodeBlock = 6,
  mnHtmlBlock = 7,
  mnThematicBreak = 8,
  mnTable = 9,
  mnTableRow = 10,
  mnTableCell = 11,
  mnText = 12,
  mnEmphasis = 13,
  mnStrong = 14,
  mnCodeSpan = 15,
  mnLink = 16,
  mnImage = 17,
  mnHardBreak = 18,
  mnSoftBreak = 19,
  mnHtmlInline = 20,
  mnStrikethrough = 21,
};

enum TLumoraMdCellAlign : uint8_t { maNone = 0, maLeft = 1, maRight = 2, maCenter = 3 };

// Option bits of one conversion; each pass tests only its own.
inline constexpr uint8_t mdoRawHtml = 1;
inline constexpr uint8_t mdoFrontMatter = 2;
inline constexpr uint8_t mdoHeadingIds = 4;
inline constexpr uint8_t mdoTables = 8;
inline constexpr uint8_t mdoStrikethrough = 16;
inline constexpr uint8_t mdoTaskLists = 32;
inline constexpr uint8_t mdoBareUrls = 64;
inline constexpr uint8_t MarkdownAllOptions = 127;

class TLumoraMdNode;

// An owning list of nodes. Extract hands a node back without freeing it, so a
// node can move to another parent.
class TLumoraMdNodeList {
 public:
  size_t Count() const { return Items_.size(); }
  bool Empty() const { return Items_.empty(); }
  TLumoraMdNode* operator[](size_t index) const { return Items_[index].get(); }
  // SIZE_MAX when the node is not in the list.
  size_t IndexOf(const TLumoraMdNode* node) const;
  void Add(std::unique_ptr<TLumoraMdNode> node);
  void Insert(size_t index, std::unique_ptr<TLumoraMdNode> node);
  std::unique_ptr<TLumoraMdNode> Extract(size_t index);
  // Frees every node in the list (and their subtrees).
  void Clear();
  // Hands every node over, leaving the list empty.
  std::vector<std::unique_ptr<TLumoraMdNode>> TakeAll();

 private:
  std::vector<std::unique_ptr<TLumoraMdNode>> Items_;
};

class TLumoraMdNode {
 public:
  explicit TLumoraMdNode(TLumoraMdNodeKind kind) : Kind(kind) {}
  // Frees the subtree without recursion, so a deeply nested tree cannot
  // exhaust the stack.
  virtual ~TLumoraMdNode();
  TLumoraMdNode(const TLumoraMdNode&) = delete;
  TLumoraMdNode& operator=(const TLumoraMdNode&) = delete;

  // The child list, created on first request; readers ask ChildCount or
  // HasChildren first so that reading never creates lists.
  TLumoraMdNodeList& GetChildren();
  size_t ChildCount() const { return Children ? Children->Count() : 0; }
  bool HasChildren() const { return ChildCount() > 0; }
  TLumoraMdNode* Child(size_t index) const { return (*Children)[index]; }
  void AddChild(std::unique_ptr<TLumoraMdNode> node) { GetChildren().Add(std::move(node)); }

  std::unique_ptr<TLumoraMdNodeList> Children;
  TLumoraMdNodeKind Kind;
  int32_t Level = 0;
  std::string HeadingId;
  bool Ordered = false;
  int32_t Start = 1;
  bool Tight = true;
  bool IsTask = false;
  bool TaskChecked = false;
  std::string Info;
  std::string Destination;
  std::string Title;
  std::string AltText;
  std::string Literal;
  bool IsHeaderRow = false;
  TLumoraMdCellAlign Align = maNone;
};

// A new mnText node holding the given text.
std::unique_ptr<TLumoraMdNode> NewMdTextNode(std::string text);

}  // namespace lumora
