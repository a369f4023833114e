#include "render/html/HtmlNode.h"

#include <sys/mman.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <ostream>
#include <stdexcept>
#include <utility>

namespace lumora {

namespace {

// Position of child in the list, searched from the end because the parser
// almost always moves or removes the last child; end() when absent.
auto FindChild(TLumoraHtmlChildList& children, const TLumoraHtmlNode* child) {
  auto found = std::find_if(children.rbegin(), children.rend(),
                            [child](const auto& owned) { return owned.get() == child; });
  return found == children.rend() ? children.end() : std::prev(found.base());
}

using ChildPointer = std::unique_ptr<TLumoraHtmlNode>;

}  // namespace

// ---------------------------------------------------------------------------
// Strings

void TLumoraHtmlString::Free() {
  delete[] Chars;
  Chars = "";
  Owned = 0;
}

void TLumoraHtmlString::Set(const char* chars, size_t length, size_t room, bool owned,
                            bool isStatic) {
  if (length > UINT32_MAX) throw std::length_error("node text too long");
  if (Owned) Free();
  Chars = chars;
  Length = static_cast<uint32_t>(length);
  // Room that does not fit the field is simply not used for appending.
  Room = room < (1u << 30) ? static_cast<uint32_t>(room) : 0;
  Owned = owned;
  Static = isStatic;
}

TLumoraHtmlString& TLumoraHtmlString::operator=(const TLumoraHtmlString& other) {
  if (this == &other) return *this;
  if (other.Static) {
    Set(other.Chars, other.Length, 0, false, true);
    return *this;
  }
  return *this = other.View();
}

TLumoraHtmlString& TLumoraHtmlString::operator=(std::string_view text) {
  if (text.empty()) {
    Set("", 0, 0, false, true);
    return *this;
  }
  if (text.size() > UINT32_MAX) throw std::length_error("node text too long");
  // Copied before the old characters go, which text may be part of.
  char* copy = new char[text.size()];
  std::memcpy(copy, text.data(), text.size());
  Set(copy, text.size(), 0, true, false);
  return *this;
}

void TLumoraHtmlString::AssignStatic(std::string_view text) {
  Set(text.data(), text.size(), 0, false, true);
}

void TLumoraHtmlString::AssignPooled(TLumoraHtmlNodePool& pool, std::string_view text) {
  if (text.empty()) {
    Set("", 0, 0, false, true);
    return;
  }
  auto* copy = static_cast<char*>(pool.AllocateBytes(text.size()));
  std::memcpy(copy, text.data(), text.size());
  Set(copy, text.size(), text.size(), false, false);
}

void TLumoraHtmlString::AssignPooled(TLumoraHtmlNodePool& pool, const TLumoraHtmlString& other) {
  if (other.Static) {
    Set(other.Chars, other.Length, 0, false, true);
  } else if (this != &other) {
    AssignPooled(pool, other.View());
  }
}

void TLumoraHtmlString::AppendPooled(TLumoraHtmlNodePool& pool, std::string_view text) {
  if (text.empty()) return;
  const size_t length = size_t{Length} + text.size();
  if (!Owned && !Static && length <= Room) {
    std::memcpy(const_cast<char*>(Chars) + Length, text.data(), text.size());
    Length = static_cast<uint32_t>(length);
    return;
  }
  // Room doubles, so a text that grows by many appends is copied a few
  // times, not once per append.
  const size_t room = std::max<size_t>(length * 2, 16);
  auto* copy = static_cast<char*>(pool.AllocateBytes(room));
  std::memcpy(copy, Chars, Length);
  std::memcpy(copy + Length, text.data(), text.size());
  Set(copy, length, room, false, false);
}

std::ostream& operator<<(std::ostream& out, const TLumoraHtmlString& text) {
  return out << text.View();
}

// ---------------------------------------------------------------------------
// Child lists

TLumoraHtmlChildList& TLumoraHtmlChildList::operator=(TLumoraHtmlChildList&& other) noexcept {
  if (this != &other) {
    Release();
    Take(other);
  }
  return *this;
}

void TLumoraHtmlChildList::Take(TLumoraHtmlChildList& other) {
  Data = std::exchange(other.Data, nullptr);
  Size = std::exchange(other.Size, 0);
  Capacity = std::exchange(other.Capacity, 0);
  Pool = other.Pool;
}

void TLumoraHtmlChildList::ClearSlow() {
  // Taken out first, so that a destructor that reaches this list finds it
  // consistent.
  while (Size > 0) {
    ChildPointer last = std::move(Data[Size - 1]);
    Data[--Size].~ChildPointer();
  }
}

void TLumoraHtmlChildList::Release() {
  clear();
  if (!Data) return;
  if (Pool) {
    Pool->ReleaseArray(Data, Capacity);
  } else {
    ::operator delete(Data);
  }
  Data = nullptr;
  Capacity = 0;
}

void TLumoraHtmlChildList::Grow() {
  if (Capacity >= (1u << 30)) throw std::length_error("child list too long");
  const uint32_t capacity = Capacity == 0 ? 2 : Capacity * 2;
  void* memory =
      Pool ? Pool->AllocateArray(capacity) : ::operator new(sizeof(ChildPointer) * capacity);
  auto* data = static_cast<ChildPointer*>(memory);
  for (uint32_t i = 0; i < Size; ++i) {
    ::new (data + i) ChildPointer(std::move(Data[i]));
    Data[i].~ChildPointer();
  }
  if (Data) {
    if (Pool) {
      Pool->ReleaseArray(Data, Capacity);
    } else {
      ::operator delete(Data);
    }
  }
  Data = data;
  Capacity = capacity;
}

TLumoraHtmlChildList::iterator TLumoraHtmlChildList::insert(const_iterator at, value_type child) {
  const size_t index = static_cast<size_t>(at - Data);
  if (Size == Capacity) Grow();
  ::new (Data + Size) ChildPointer();
  ++Size;
  std::move_backward(Data + index, Data + Size - 1, Data + Size);
  Data[index] = std::move(child);
  return Data + index;
}

TLumoraHtmlChildList::iterator TLumoraHtmlChildList::erase(const_iterator at) {
  const size_t index = static_cast<size_t>(at - Data);
  ChildPointer removed = std::move(Data[index]);
  std::move(Data + index + 1, Data + Size, Data + index);
  Data[--Size].~ChildPointer();
  return Data + index;
}

// ---------------------------------------------------------------------------
// Nodes

TLumoraHtmlNode::~TLumoraHtmlNode() { DestroyChildren(); }

void TLumoraHtmlNode::DestroyChildren() {
  // Take the descendants over level by level so no destructor below recurses.
  // A child that a document's teardown has released is an empty entry.
  if (Children.empty()) return;
  std::vector<std::unique_ptr<TLumoraHtmlNode>> pending;
  for (auto& child : Children) {
    if (child) pending.push_back(std::move(child));
  }
  Children.clear();
  while (!pending.empty()) {
    std::unique_ptr<TLumoraHtmlNode> node = std::move(pending.back());
    pending.pop_back();
    for (auto& child : node->Children) {
      if (child) pending.push_back(std::move(child));
    }
    node->Children.clear();
  }
}

void TLumoraHtmlNodePool::BlockFree::operator()(std::byte* memory) const {
  if (Large) {
    ::operator delete (memory, std::align_val_t{kLargeBlock});
  } else {
    delete[] memory;
  }
}

TLumoraHtmlNodePool::BlockMemory TLumoraHtmlNodePool::NewBlock(size_t bytes) {
  if (bytes < kLargeBlock / 2) return BlockMemory(new std::byte[bytes], BlockFree{false});
  bytes = (bytes + kLargeBlock - 1) / kLargeBlock * kLargeBlock;
  auto* memory = static_cast<std::byte*>(::operator new (bytes, std::align_val_t{kLargeBlock}));
#ifdef MADV_HUGEPAGE
  madvise(memory, bytes / kLargeBlock * kLargeBlock, MADV_HUGEPAGE);
#endif
  return BlockMemory(memory, BlockFree{true});
}

void* TLumoraHtmlNodePool::Allocate(size_t slotSize) {
  if (Blocks.empty() || Blocks.back().Used == Blocks.back().Capacity) {
    // Blocks grow with the tree, so a small tree takes little and a large
    // one few blocks.
    constexpr size_t kFirstSlots = 32;
    const size_t mostSlots = kLargeBlock / slotSize;
    const size_t slots = std::clamp(Total, kFirstSlots, mostSlots);
    Blocks.push_back({NewBlock(slots * slotSize), 0, slots});
    Total += slots;
  }
  Block& block = Blocks.back();
  return block.Memory.get() + block.Used++ * slotSize;
}

namespace {}  // namespace

void* TLumoraHtmlNodePool::AllocateArray(uint32_t capacity) {
  if (capacity > TLumoraHtmlChildList::kMostPooledCapacity)
    return ::operator new(sizeof(void*) * capacity);
  const size_t index = static_cast<size_t>(std::bit_width(capacity) - 1);
  if (void* reused = ReleasedArrays[index]) {
    ReleasedArrays[index] = *static_cast<void**>(reused);
    return reused;
  }
  return AllocateBytes(sizeof(void*) * capacity);
}

void* TLumoraHtmlNodePool::AllocateBytes(size_t bytes) {
  bytes = (bytes + alignof(void*) - 1) / alignof(void*) * alignof(void*);
  if (bytes > BytesRoom) {
    // Blocks grow with what they hold; a request larger than a quarter of
    // one gets a block of its own, and the current block stays in use.
    constexpr size_t kFirstBlock = 4096;
    const size_t blockBytes = std::clamp(BytesTotal, kFirstBlock, kLargeBlock);
    if (bytes > blockBytes / 4) {
      ByteBlocks.push_back(NewBlock(bytes));
      BytesTotal += bytes;
      return ByteBlocks.back().get();
    }
    ByteBlocks.push_back(NewBlock(blockBytes));
    BytesFree = ByteBlocks.back().get();
    BytesRoom = blockBytes;
    BytesTotal += blockBytes;
  }
  void* memory = BytesFree;
  BytesFree += bytes;
  BytesRoom -= bytes;
  return memory;
}

void TLumoraHtmlNodePool::ReleaseArray(void* array, uint32_t capacity) {
  if (capacity > TLumoraHtmlChildList::kMostPooledCapacity) {
    ::operator delete(array);
    return;
  }
  if (Closing) return;
  const size_t index = static_cast<size_t>(std::bit_width(capacity) - 1);
  *static_cast<void**>(array) = ReleasedArrays[index];
  ReleasedArrays[index] = array;
}

std::unique_ptr<TLumoraHtmlNode> TLumoraHtmlDocumentNode::NewNode(TLumoraHtmlNodeKind kind) {
  auto* node = ::new (NodePool.Allocate(sizeof(TLumoraHtmlNode))) TLumoraHtmlNode(kind, &NodePool);
  return std::unique_ptr<TLumoraHtmlNode>(node);
}

TLumoraHtmlDocumentNode::~TLumoraHtmlDocumentNode() {
  // One pass in memory order: each parent lets go of its children from the
  // pool, and a pool node is destroyed once both it and its parent have been
  // passed, so no node is reached twice and no walk jumps through the tree.
  // Children made with new stay with their parents, and pool nodes below
  // those stay with them too.
  // A node that holds nothing but pool memory ends with its pool; only the
  // others need their destructors.
  auto destroy = [](TLumoraHtmlNode& node) {
    if (!node.Children.empty() || node.Children.HoldsHeapArray() ||
        node.Attributes.capacity() != 0 || node.Text.IsOwnCopy() || node.TagName.IsOwnCopy()) {
      node.~TLumoraHtmlNode();
    }
  };
  auto release = [&destroy](TLumoraHtmlNode& node) {
    bool kept = false;
    for (auto& child : node.Children) {
      if (!child) continue;
      if (!child->InArena) {
        kept = true;
        continue;
      }
      TLumoraHtmlNode* released = child.release();
      released->OwnedByPool = true;
      if (released->Passed) destroy(*released);
    }
    // Only empty entries left: nothing for the node's destructor to walk.
    if (!kept) node.Children.clear();
  };
  NodePool.Closing = true;
  release(*this);
  NodePool.ForEachSlot(sizeof(TLumoraHtmlNode), [&release, &destroy](std::byte* slot) {
    auto& node = *std::launder(reinterpret_cast<TLumoraHtmlNode*>(slot));
    node.Passed = true;
    release(node);
    if (node.OwnedByPool) destroy(node);
  });
  DestroyChildren();
}

void TLumoraHtmlNode::operator delete(TLumoraHtmlNode* node, std::destroying_delete_t) {
  if (node->IsParsedDocument) {
    auto* document = static_cast<TLumoraHtmlDocumentNode*>(node);
    document->~TLumoraHtmlDocumentNode();
    ::operator delete(document);
    return;
  }
  if (!node->InArena) {
    node->~TLumoraHtmlNode();
    ::operator delete(node);
    return;
  }
  // A pool node freed on its own leaves an empty node in its slot for the
  // document's teardown to pass over.
  node->~TLumoraHtmlNode();
  ::new (node) TLumoraHtmlNode(hnComment);
  node->InArena = true;
}

TLumoraHtmlNode* TLumoraHtmlNode::AppendChild(std::unique_ptr<TLumoraHtmlNode> child) {
  TLumoraHtmlNode* raw = child.get();
  raw->AdoptedBy(this);
  Children.push_back(std::move(child));
  return raw;
}

bool TLumoraHtmlNode::IsSelfOrAncestor(const TLumoraHtmlNode* node) const {
  for (const TLumoraHtmlNode* walk = this; walk; walk = walk->Parent) {
    if (walk == node) return true;
  }
  return false;
}

TLumoraHtmlNode* TLumoraHtmlNode::AppendChild(TLumoraHtmlNode* child) {
  if (!child->Parent || IsSelfOrAncestor(child)) return child;
  if (child->Parent == this && !Children.empty() && Children.back().get() == child) return child;
  std::unique_ptr<TLumoraHtmlNode> owned = child->Parent->RemoveChild(child);
  if (!owned) return child;
  return AppendChild(std::move(owned));
}

TLumoraHtmlNode* TLumoraHtmlNode::InsertBefore(std::unique_ptr<TLumoraHtmlNode> child,
                                               const TLumoraHtmlNode* reference) {
  auto at = FindChild(Children, reference);
  TLumoraHtmlNode* raw = child.get();
  raw->AdoptedBy(this);
  Children.insert(at, std::move(child));
  return raw;
}

std::unique_ptr<TLumoraHtmlNode> TLumoraHtmlNode::RemoveChild(TLumoraHtmlNode* child) {
  std::unique_ptr<TLumoraHtmlNode> owned;
  auto at = FindChild(Children, child);
  if (at != Children.end()) {
    owned = std::move(*at);
    Children.erase(at);
  }
  child->Parent = nullptr;
  return owned;
}

void TLumoraHtmlNode::ReparentChildren(TLumoraHtmlNode* source) {
  // Moving an ancestor's children under its own descendant would make a cycle.
  if (!source || IsSelfOrAncestor(source)) return;
  for (auto& child : source->Children) {
    child->AdoptedBy(this);
    Children.push_back(std::move(child));
  }
  // The emptied list gives its room back, so children moved on again and
  // again take no more memory than they fill.
  source->Children.Release();
}

const std::string& TLumoraHtmlNode::GetAttribute(std::string_view name) const {
  static const std::string kEmpty;
  for (const auto& attribute : Attributes) {
    if (attribute.Name == name) return attribute.Value;
  }
  return kEmpty;
}

bool TLumoraHtmlNode::HasAttribute(std::string_view name) const {
  return std::any_of(Attributes.begin(), Attributes.end(),
                     [name](const auto& attribute) { return attribute.Name == name; });
}

std::unique_ptr<TLumoraHtmlNode> TLumoraHtmlNode::CloneNode() const {
  auto clone = std::make_unique<TLumoraHtmlNode>(Kind);
  clone->TagName = TagName;
  clone->Text = Text;
  clone->Namespace = Namespace;
  clone->TagId = TagId;
  clone->Attributes = Attributes;
  return clone;
}

bool IsOneOf(std::string_view value, std::span<const std::string_view> names) {
  return std::find(names.begin(), names.end(), value) != names.end();
}

}  // namespace lumora
