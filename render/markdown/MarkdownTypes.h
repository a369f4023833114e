#pragma once

// The Markdown syntax tree shared by the block parser, the inline parser and
// the HTML writer. One node class serves every kind; each kind uses only the
// fields that matter to it.
//
// The parsers take their nodes from an arena that the document node owns
// (TLumoraMdDocument). Such a node must not outlive its document, even when
// taken out of the tree; nodes made with new (or New without an arena) are
// freed on their own as usual.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "render/markdown/MarkdownArena.h"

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

// The text of a node: kept in the object itself when it is short, otherwise
// copied into the node's arena, or onto the heap for a node without one and
// for long texts. 16 bytes, so that the many small text nodes stay small.
class TLumoraMdLiteral {
 public:
  TLumoraMdLiteral() = default;
  TLumoraMdLiteral(const TLumoraMdLiteral&) = delete;
  TLumoraMdLiteral& operator=(const TLumoraMdLiteral&) = delete;
  ~TLumoraMdLiteral() { Release(); }

  // A copy of text, short ones in place and others on the heap.
  TLumoraMdLiteral& operator=(std::string_view text) {
    Assign(text, nullptr);
    return *this;
  }
  // A copy of text, short ones in place and others in arena, or on the heap
  // when arena is null.
  void Assign(std::string_view text, TLumoraMdArena* arena);
  // Takes text over without a copy of its bytes.
  void Adopt(std::string&& text);
  // Takes other's text, without a copy when it is on the heap, else as
  // Assign does; other is left empty.
  void TakeFrom(TLumoraMdLiteral& other, TLumoraMdArena* arena);
  // Refers to text without a copy: text must outlive the literal, or the
  // next assignment.
  void Lend(std::string_view text);

  const char* data() const {
    return Place_ == InPlace ? Short_ : Place_ == OnHeap ? Heap_->data() : Data_;
  }
  size_t size() const { return Size_; }
  std::string_view view() const { return {data(), Size_}; }
  operator std::string_view() const { return view(); }
  std::string str() const { return std::string(view()); }
  bool empty() const { return Size_ == 0; }
  char back() const { return data()[Size_ - 1]; }
  friend bool operator==(const TLumoraMdLiteral& a, std::string_view b) { return a.view() == b; }

 private:
  enum TPlace : uint8_t { InPlace, OnHeap, InArena, Lent };
  void Release();

  union {
    const char* Data_;
    std::string* Heap_;
    char Short_[sizeof(const char*)] = {};
  };
  size_t Size_ : 62 = 0;
  size_t Place_ : 2 = InPlace;
};

// An owning list of nodes. Extract hands a node back without freeing it, so a
// node can move to another parent. A list of one (the usual case below
// headings, paragraphs and emphasis) needs no storage of its own; the list of
// a node in an arena lives there too.
class TLumoraMdNodeList {
 public:
  TLumoraMdNodeList() = default;
  TLumoraMdNodeList(const TLumoraMdNodeList&) = delete;
  TLumoraMdNodeList& operator=(const TLumoraMdNodeList&) = delete;
  ~TLumoraMdNodeList() { Clear(); }
  // Runs the destructor, and frees the memory where it came from.
  static void operator delete(TLumoraMdNodeList* list, std::destroying_delete_t);

  size_t Count() const { return Count_; }
  bool Empty() const { return Count_ == 0; }
  TLumoraMdNode* operator[](size_t index) const { return Items()[index]; }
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
  friend class TLumoraMdNode;
  TLumoraMdNode* const* Items() const { return Capacity_ <= 1 ? &One_ : Many_; }
  TLumoraMdNode** Items() { return Capacity_ <= 1 ? &One_ : Many_; }
  void Grow();
  // Empties the list without freeing the nodes, which the caller then owns.
  void Forget();
  void FreeMany();

  union {
    TLumoraMdNode* One_ = nullptr;
    TLumoraMdNode** Many_;
  };
  uint32_t Count_ = 0;
  uint32_t Capacity_ : 31 = 1;
  uint32_t InArena_ : 1 = 0;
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
  static std::unique_ptr<T> New(TLumoraMdArena* arena, Args&&... args) {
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

  // The one-byte fields sit together, so a node takes 88 bytes.
  std::unique_ptr<TLumoraMdNodeList> Children;
  TLumoraMdNodeKind Kind;
  bool Ordered = false;
  bool Tight = true;
  bool IsTask = false;
  bool TaskChecked = false;
  bool IsHeaderRow = false;
  TLumoraMdCellAlign Align = maNone;

 private:
  bool InArena = false;

 public:
  int32_t Level = 0;
  int32_t Start = 1;
  TLumoraMdText HeadingId;
  TLumoraMdText Info;
  TLumoraMdText Destination;
  TLumoraMdText Title;
  TLumoraMdText AltText;
  TLumoraMdLiteral Literal;
};

// The root the block parser makes: the node with the memory of its tree.
class TLumoraMdDocument : public TLumoraMdNode {
 public:
  TLumoraMdDocument() : TLumoraMdNode(mnDocument) {}
  // The tree goes before the arena it lives in.
  ~TLumoraMdDocument() override;

  TLumoraMdArena NodeArena;
};

// The arena of node when it is a parsed document, else null.
TLumoraMdArena* MdNodeArena(TLumoraMdNode* node);

// A new mnText node holding the given text, in arena when there is one.
std::unique_ptr<TLumoraMdNode> NewMdTextNode(std::string_view text,
                                             TLumoraMdArena* arena = nullptr);

}  // namespace lumora
