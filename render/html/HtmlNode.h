#pragma once

// The tree that the HTML parser hands to the document: plain nodes with no
// styling or layout. A node owns its children; Parent is a back link that only
// the tree operations below write.
//
// The parser takes its nodes from a pool that the document node owns
// (TLumoraHtmlDocumentNode), so a parsed tree is freed in a few blocks. Such a
// node must not outlive its document, even when taken out of the tree; nodes
// made with new are freed on their own as usual.

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <iterator>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "render/html/HtmlNameSets.h"

namespace lumora {

enum TLumoraHtmlNodeKind : uint8_t {
  hnDocument = 0,
  hnElement = 1,
  hnText = 2,        // holds at least one byte other than HTML white space
  hnWhitespace = 3,  // only space, TAB, LF, CR and FF
  hnComment = 4,     // also the kind of the builder's formatting marker
  hnCData = 5,
};

enum TLumoraHtmlNamespace : uint8_t { nsHtml = 0, nsSvg = 1, nsMathMl = 2 };

enum TLumoraQuirksMode : uint8_t { qmNoQuirks = 0, qmQuirks = 1, qmLimitedQuirks = 2 };

struct TLumoraHtmlAttribute {
  std::string Name;  // lower case as the tokenizer delivers it (SVG names adjusted)
  std::string Value;

  bool operator==(const TLumoraHtmlAttribute&) const = default;
};

class TLumoraHtmlNode;
class TLumoraHtmlNodePool;

// A node's tag name or text: 16 bytes that read as a string_view. The
// characters are the program's (a known tag name), the document pool's, or
// the string's own. Assigning text makes an own copy; the parser fills its
// nodes from the pool instead.
class TLumoraHtmlString {
 public:
  TLumoraHtmlString() = default;
  TLumoraHtmlString(const TLumoraHtmlString& other) { *this = other; }
  // Characters the program holds are shared; others are copied.
  TLumoraHtmlString& operator=(const TLumoraHtmlString& other);
  TLumoraHtmlString& operator=(std::string_view text);
  ~TLumoraHtmlString() {
    if (Owned) Free();
  }

  operator std::string_view() const { return {Chars, Length}; }
  std::string_view View() const { return {Chars, Length}; }
  const char* data() const { return Chars; }
  size_t size() const { return Length; }
  bool empty() const { return Length == 0; }
  // True when the characters are this string's own heap copy.
  bool IsOwnCopy() const { return Owned; }

  bool operator==(const TLumoraHtmlString& other) const { return View() == other.View(); }
  friend bool operator==(const TLumoraHtmlString& a, std::string_view b) { return a.View() == b; }

  // Refers to characters that outlive every node, such as a literal.
  void AssignStatic(std::string_view text);
  // Copies into pool, or appends there, in place while the room allows.
  void AssignPooled(TLumoraHtmlNodePool& pool, std::string_view text);
  // The same for a copy: characters the program holds are shared.
  void AssignPooled(TLumoraHtmlNodePool& pool, const TLumoraHtmlString& other);
  void AppendPooled(TLumoraHtmlNodePool& pool, std::string_view text);

 private:
  void Free();
  void Set(const char* chars, size_t length, size_t room, bool owned, bool isStatic);

  const char* Chars = "";
  uint32_t Length = 0;
  uint32_t Room : 30 = 0;  // pool bytes at Chars this string alone may fill
  uint32_t Owned : 1 = 0;
  uint32_t Static : 1 = 1;
};

std::ostream& operator<<(std::ostream& out, const TLumoraHtmlString& text);

// A node's children: an array of owning pointers that reads like a vector.
// The children of a pool node are held in memory of that pool, so a parse
// takes no list from the C library and its teardown gives none back.
class TLumoraHtmlChildList {
 public:
  using value_type = std::unique_ptr<TLumoraHtmlNode>;
  using iterator = value_type*;
  using const_iterator = const value_type*;
  using reverse_iterator = std::reverse_iterator<iterator>;
  using const_reverse_iterator = std::reverse_iterator<const_iterator>;

  TLumoraHtmlChildList() = default;
  explicit TLumoraHtmlChildList(TLumoraHtmlNodePool* pool) : Pool(pool) {}
  TLumoraHtmlChildList(TLumoraHtmlChildList&& other) noexcept { Take(other); }
  TLumoraHtmlChildList& operator=(TLumoraHtmlChildList&& other) noexcept;
  ~TLumoraHtmlChildList() {
    if (Data) Release();
  }

  size_t size() const { return Size; }
  size_t capacity() const { return Capacity; }
  bool empty() const { return Size == 0; }
  iterator begin() { return Data; }
  iterator end() { return Data + Size; }
  const_iterator begin() const { return Data; }
  const_iterator end() const { return Data + Size; }
  reverse_iterator rbegin() { return reverse_iterator(end()); }
  reverse_iterator rend() { return reverse_iterator(begin()); }
  const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
  const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
  value_type& operator[](size_t index) { return Data[index]; }
  const value_type& operator[](size_t index) const { return Data[index]; }
  value_type& front() { return Data[0]; }
  const value_type& front() const { return Data[0]; }
  value_type& back() { return Data[Size - 1]; }
  const value_type& back() const { return Data[Size - 1]; }

  void push_back(value_type child) {
    if (Size == Capacity) Grow();
    ::new (Data + Size) value_type(std::move(child));
    ++Size;
  }
  iterator insert(const_iterator at, value_type child);
  iterator erase(const_iterator at);
  // Frees the children; the room stays for new ones.
  void clear() {
    if (Size > 0) ClearSlow();
  }
  // Frees the children and gives the room back.
  void Release();

  // Longer arrays come from the C library and go back to it when the list
  // grows or lets go, as a vector's would: a long list that doubles would
  // otherwise leave each of its old arrays unused in the pool.
  static constexpr uint32_t kMostPooledCapacity = 1024;
  // True when the room is the C library's rather than a pool's.
  bool HoldsHeapArray() const { return Data && (!Pool || Capacity > kMostPooledCapacity); }

 private:
  void Grow();
  void ClearSlow();
  void Take(TLumoraHtmlChildList& other);

  value_type* Data = nullptr;
  uint32_t Size = 0;
  uint32_t Capacity = 0;
  TLumoraHtmlNodePool* Pool = nullptr;  // null: the room comes from the heap
};

class TLumoraHtmlNode {
 public:
  explicit TLumoraHtmlNode(TLumoraHtmlNodeKind kind) : Kind(kind) {}
  // A node whose children are held in pool.
  TLumoraHtmlNode(TLumoraHtmlNodeKind kind, TLumoraHtmlNodePool* pool)
      : Kind(kind), InArena(true), Children(pool) {}
  // Frees the whole subtree without recursion, so any depth is safe.
  ~TLumoraHtmlNode();
  // Runs the destructor, and frees the memory unless an arena holds it.
  static void operator delete(TLumoraHtmlNode* node, std::destroying_delete_t);

  TLumoraHtmlNode(const TLumoraHtmlNode&) = delete;
  TLumoraHtmlNode& operator=(const TLumoraHtmlNode&) = delete;

  // The one-byte fields come first and share one word with the private
  // bookkeeping below, which keeps a node at two cache lines.
  TLumoraHtmlNodeKind Kind;
  TLumoraHtmlNamespace Namespace = nsHtml;
  // The id of TagName (kTagOther for a name the tree builder does not test);
  // whoever writes TagName keeps it in step.
  TLumoraTagId TagId = kTagOther;
  TLumoraQuirksMode QuirksMode = qmNoQuirks;  // written on the document node only

 private:
  friend class TLumoraTreeBuilder;
  friend class TLumoraHtmlDocumentNode;

  // Distance from the root (saturated), written whenever the node is
  // attached: exact while no ancestor has moved since. The tree builder reads
  // it to know whether the tree stayed within the nesting limit.
  uint16_t Depth = 0;
  bool InArena : 1 = false;           // memory from a document's node pool
  bool IsParsedDocument : 1 = false;  // a TLumoraHtmlDocumentNode
  bool OwnedByPool : 1 = false;       // released by its parent at teardown
  bool Passed : 1 = false;            // visited by the document's teardown

 public:
  TLumoraHtmlString TagName;  // ASCII letters lower case; "#marker" on the builder's marker
  TLumoraHtmlString Text;     // text, white-space, comment and CDATA nodes
  std::vector<TLumoraHtmlAttribute> Attributes;  // source order, no duplicates
  TLumoraHtmlChildList Children;
  TLumoraHtmlNode* Parent = nullptr;

  // Takes a new node and adds it as the last child.
  TLumoraHtmlNode* AppendChild(std::unique_ptr<TLumoraHtmlNode> child);
  // Moves a node that already sits in a tree to the end of this node's
  // children. A node without a parent has no owner to take it from and is left
  // alone, and so is a move that would put a node inside itself.
  TLumoraHtmlNode* AppendChild(TLumoraHtmlNode* child);
  // Inserts a new node just before reference; appends it when reference is not
  // one of this node's children.
  TLumoraHtmlNode* InsertBefore(std::unique_ptr<TLumoraHtmlNode> child,
                                const TLumoraHtmlNode* reference);
  // Takes the child out and hands it back; null when it was not a child. The
  // child's Parent is cleared either way.
  std::unique_ptr<TLumoraHtmlNode> RemoveChild(TLumoraHtmlNode* child);
  // Moves every child of source, in order, to the end of this node's children.
  void ReparentChildren(TLumoraHtmlNode* source);

  // Value of the first attribute of that name (byte for byte); empty when none.
  const std::string& GetAttribute(std::string_view name) const;
  bool HasAttribute(std::string_view name) const;
  // Same kind, names, text, namespace and attributes; no children, no parent.
  std::unique_ptr<TLumoraHtmlNode> CloneNode() const;

 private:
  bool IsSelfOrAncestor(const TLumoraHtmlNode* node) const;
  // Frees every descendant, level by level.
  void DestroyChildren();
  void AdoptedBy(TLumoraHtmlNode* parent) {
    Parent = parent;
    Depth = parent->Depth == UINT16_MAX ? UINT16_MAX : static_cast<uint16_t>(parent->Depth + 1);
  }
};

// Memory for the nodes of one parsed tree: slots of one node each, in blocks
// that grow with the tree. The slots are handed out in order, so a teardown
// can visit every node in memory order.
class TLumoraHtmlNodePool {
 public:
  TLumoraHtmlNodePool() = default;
  TLumoraHtmlNodePool(const TLumoraHtmlNodePool&) = delete;
  TLumoraHtmlNodePool& operator=(const TLumoraHtmlNodePool&) = delete;

  void* Allocate(size_t slotSize);
  // Room for a child array. Capacities are powers of two from 2 on, and an
  // array given back waits for the next request of its size.
  void* AllocateArray(uint32_t capacity);
  // Room for bytes, aligned for pointers.
  void* AllocateBytes(size_t bytes);
  void ReleaseArray(void* array, uint32_t capacity);
  // Set while the pool's owner frees its tree: arrays given back then are
  // not kept for reuse.
  bool Closing = false;
  // Calls visit with every slot handed out, in order.
  template <class F>
  void ForEachSlot(size_t slotSize, F&& visit) const {
    for (const Block& block : Blocks) {
      for (size_t i = 0; i < block.Used; ++i) visit(block.Memory.get() + i * slotSize);
    }
  }

 private:
  // Memory of a block: blocks of kLargeBlock bytes and more are aligned to
  // it and asked to sit on huge pages, so a large tree costs a few page faults
  // instead of one every 4 KiB.
  static constexpr size_t kLargeBlock = size_t{2} << 20;
  struct BlockFree {
    bool Large = false;
    void operator()(std::byte* memory) const;
  };
  using BlockMemory = std::unique_ptr<std::byte[], BlockFree>;
  static BlockMemory NewBlock(size_t bytes);

  struct Block {
    BlockMemory Memory;
    size_t Used = 0;
    size_t Capacity = 0;
  };
  std::vector<Block> Blocks;
  size_t Total = 0;
  std::vector<BlockMemory> ByteBlocks;
  std::byte* BytesFree = nullptr;  // unused room in the last byte block
  size_t BytesRoom = 0;
  size_t BytesTotal = 0;
  std::array<void*, 32> ReleasedArrays{};  // by log2 of the capacity
};

// The root that the parser hands out: a document node that also holds the
// memory of every node of its tree. It frees the tree in one pass in memory
// order, without a walk that jumps from node to node.
class TLumoraHtmlDocumentNode : public TLumoraHtmlNode {
 public:
  TLumoraHtmlDocumentNode() : TLumoraHtmlNode(hnDocument) { IsParsedDocument = true; }
  ~TLumoraHtmlDocumentNode();

  // A new node whose memory belongs to this document.
  std::unique_ptr<TLumoraHtmlNode> NewNode(TLumoraHtmlNodeKind kind);
  // Memory freed with the tree, for the texts of its nodes.
  TLumoraHtmlNodePool& Pool() { return NodePool; }

 private:
  TLumoraHtmlNodePool NodePool;
};

// True when value equals one of names byte for byte.
bool IsOneOf(std::string_view value, std::span<const std::string_view> names);
inline bool IsOneOf(std::string_view value, std::initializer_list<std::string_view> names) {
  return IsOneOf(value, std::span<const std::string_view>(names.begin(), names.size()));
}

}  // namespace lumora
