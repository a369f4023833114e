#pragma once

// The Markdown syntax tree shared by the block parser, the inline parser and
// the HTML writer. One node class serves every kind; each kind uses only the
// fields that matter to it.
//
// The parsers take their nodes from an arena that the document node owns, so
// a parsed tree is freed in a few blocks. Such a node must not outlive its
// document, even when taken out of the tree; nodes made with new (or New
// without an arena) are freed on their own as usual.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "render/foundation/BlockArena.h"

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

// A string field that most nodes leave empty: one pointer while empty, the
// text on the heap once set. Reads as a const std::string or a string_view.
class TLumoraMdText {
 public:
  TLumoraMdText() = default;
  TLumoraMdText(const TLumoraMdText&) = delete;
  TLumoraMdText& operator=(const TLumoraMdText&) = delete;

  TLumoraMdText& operator=(std::string text) {
    if (text.empty()) {
      Value.reset();
    } else if (Value) {
      *Value = std::move(text);
    } else {
      Value = std::make_unique<std::string>(std::move(text));
    }
    return *this;
  }
  const std::string& str() const {
    static const std::string kEmpty;
    return Value ? *Value : kEmpty;
  }
  operator const std::string&() const { return str(); }
  operator std::string_view() const { return str(); }
  bool empty() const { return !Value; }
  size_t size() const { return str().size(); }

 private:
  std::unique_ptr<std::string> Value;
};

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

  // A new node of type T in arena, or on the heap when arena is null.
  template <class T = TLumoraMdNode, class... Args>
  static std::unique_ptr<T> New(TLumoraBlockArena* arena, Args&&... args) {
    if (!arena) return std::make_unique<T>(std::forward<Args>(args)...);
    T* node = arena->Make<T>(std::forward<Args>(args)...);
    static_cast<TLumoraMdNode*>(node)->InArena = true;
    return std::unique_ptr<T>(node);
  }
  // Runs the destructor, and frees the memory unless an arena holds it.
  static void operator delete(TLumoraMdNode* node, std::destroying_delete_t);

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
  TLumoraMdText HeadingId;
  bool Ordered = false;
  int32_t Start = 1;
  bool Tight = true;
  bool IsTask = false;
  bool TaskChecked = false;
  TLumoraMdText Info;
  TLumoraMdText Destination;
  TLumoraMdText Title;
  TLumoraMdText AltText;
  std::string Literal;
  bool IsHeaderRow = false;
  TLumoraMdCellAlign Align = maNone;
  // The memory of the parsed tree's nodes; on the document node only.
  std::unique_ptr<TLumoraBlockArena> NodeArena;

 private:
  bool InArena = false;
};

// A new mnText node holding the given text, in arena when there is one.
std::unique_ptr<TLumoraMdNode> NewMdTextNode(std::string text, TLumoraBlockArena* arena = nullptr);

}  // namespace lumora
