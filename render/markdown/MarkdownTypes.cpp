/*
 * Manages the memory behind the Markdown tree: the text of a node, its list of children, and the
 * nodes themselves. Each of these may live inside its owner, in the arena of the document or on
 * the heap, and a small tag or flag records which, so that freeing goes back to the right place.
 * New storage is filled before the old is released. Children are owned through raw pointers in the
 * list, and destruction walks a work list instead of recursing.
 */
#include "render/markdown/MarkdownTypes.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <utility>

namespace lumora {

void TLumoraMdLiteral::Assign(std::string_view text, TLumoraMdArena* arena) {
  // Copied before the old text goes, which text may be part of.
  if (text.size() > sizeof(Short_) && !(arena && text.size() <= TLumoraMdArena::kLargest)) {
    Adopt(std::string(text));
    return;
  }
  // Short text is gathered in a local buffer first, because Short_ shares its bytes with the
  // pointer that Release still needs to free the old text.
  char* copy = nullptr;
  TPlace place = InPlace;
  char inPlace[sizeof(Short_)] = {};
  if (text.size() <= sizeof(Short_)) {
    std::copy(text.begin(), text.end(), inPlace);
  } else {
    copy = static_cast<char*>(arena->Allocate(text.size(), 1));
    place = InArena;
    std::copy(text.begin(), text.end(), copy);
  }
  Release();
  if (copy) {
    Data_ = copy;
  } else {
    std::copy(inPlace, inPlace + sizeof(Short_), Short_);
  }
  Size_ = text.size();
  Place_ = place;
}

void TLumoraMdLiteral::Adopt(std::string&& text) {
  if (text.size() <= sizeof(Short_)) {
    // Cannot bounce back here: text this short never takes the Adopt branch of Assign.
    Assign(text, nullptr);
    return;
  }
  auto* heap = new std::string(std::move(text));
  Release();
  Heap_ = heap;
  Size_ = heap->size();
  Place_ = OnHeap;
}

void TLumoraMdLiteral::TakeFrom(TLumoraMdLiteral& other, TLumoraMdArena* arena) {
  if (&other == this) return;
  // Short, arena and lent text is copied, so the result no longer depends on the memory other
  // pointed to; only a heap string changes hands.
  if (other.Place_ != OnHeap) {
    Assign(other.view(), arena);
    other.Release();
  } else {
    Release();
    Heap_ = other.Heap_;
    Size_ = other.Size_;
    Place_ = OnHeap;
  }
  // Without this reset other would free the same storage again in its destructor.
  other.Place_ = InPlace;
  other.Size_ = 0;
}

void TLumoraMdLiteral::Lend(std::string_view text) {
  Release();
  Data_ = text.data();
  Size_ = text.size();
  Place_ = Lent;
}

// Leaves Place_ and the pointer stale, so each caller must set a new place afterwards or be the
// destructor.
void TLumoraMdLiteral::Release() {
  if (Place_ == OnHeap) delete Heap_;
  if (Place_ == InArena) TLumoraMdArena::Free(Data_);
}

size_t TLumoraMdNodeList::IndexOf(const TLumoraMdNode* node) const {
  // From the back: the parsers look for the node they added last.
  TLumoraMdNode* const* items = Items();
  for (size_t i = Count_; i-- > 0;) {
    if (items[i] == node) return i;
  }
  return SIZE_MAX;
}

void TLumoraMdNodeList::operator delete(TLumoraMdNodeList* list, std::destroying_delete_t) {
  // Read before the destructor runs, since the flag is part of the object that ends there.
  const bool inArena = list->InArena_;
  list->~TLumoraMdNodeList();
  if (inArena) {
    TLumoraMdArena::Free(list);
  } else {
    ::operator delete(list);
  }
}

void TLumoraMdNodeList::Grow() {
  // Capacity_ has 31 bits: doubling 2^30 would give 2^31, which no longer fits.
  constexpr size_t kMaxCapacity = size_t{1} << 30;
  if (Capacity_ >= kMaxCapacity) throw std::length_error("Markdown node list too long");
  const size_t capacity = size_t{Capacity_} * 2;
  const size_t bytes = capacity * sizeof(TLumoraMdNode*);
  auto** items = InArena_ && bytes <= TLumoraMdArena::kLargest
                     ? static_cast<TLumoraMdNode**>(
                           TLumoraMdArena::Of(this).Allocate(bytes, alignof(TLumoraMdNode*)))
                     : new TLumoraMdNode*[capacity];
  // Copied before Many_ is set, because a list of capacity 1 keeps its only node in One_, which
  // shares the same bytes.
  std::copy_n(Items(), Count_, items);
  FreeMany();
  Many_ = items;
  Capacity_ = static_cast<uint32_t>(capacity);
}

void TLumoraMdNodeList::FreeMany() {
  if (Capacity_ <= 1) return;
  // Repeats the size test of Grow to tell where the array came from, so the two must agree, and
  // Capacity_ must still be the old one here.
  if (InArena_ && Capacity_ * sizeof(TLumoraMdNode*) <= TLumoraMdArena::kLargest) {
    TLumoraMdArena::Free(Many_);
  } else {
    delete[] Many_;
  }
}

void TLumoraMdNodeList::Add(std::unique_ptr<TLumoraMdNode> node) {
  if (Count_ == Capacity_) Grow();
  // Released only after Grow, so the node is still owned if growing throws.
  Items()[Count_++] = node.release();
}

void TLumoraMdNodeList::Insert(size_t index, std::unique_ptr<TLumoraMdNode> node) {
  if (index > Count_) index = Count_;
  if (Count_ == Capacity_) Grow();
  TLumoraMdNode** items = Items();
  std::move_backward(items + index, items + Count_, items + Count_ + 1);
  items[index] = node.release();
  ++Count_;
}

std::unique_ptr<TLumoraMdNode> TLumoraMdNodeList::Extract(size_t index) {
  if (index >= Count_) return nullptr;
  TLumoraMdNode** items = Items();
  std::unique_ptr<TLumoraMdNode> node(items[index]);
  std::move(items + index + 1, items + Count_, items + index);
  --Count_;
  return node;
}

void TLumoraMdNodeList::Forget() {
  FreeMany();
  One_ = nullptr;
  Count_ = 0;
  Capacity_ = 1;
}

void TLumoraMdNodeList::Clear() {
  // Each node frees its own subtree iteratively; a node leaves the list
  // before it dies, so the list never holds a freed node.
  while (Count_ > 0) std::unique_ptr<TLumoraMdNode>(Items()[--Count_]).reset();
  Forget();
}

std::vector<std::unique_ptr<TLumoraMdNode>> TLumoraMdNodeList::TakeAll() {
  std::vector<std::unique_ptr<TLumoraMdNode>> all;
  // Reserving up front means no allocation can fail halfway, when some nodes would have two
  // owners.
  all.reserve(Count_);
  TLumoraMdNode* const* items = Items();
  for (size_t i = 0; i < Count_; ++i) all.emplace_back(items[i]);
  Forget();
  return all;
}

void TLumoraMdNode::operator delete(TLumoraMdNode* node, std::destroying_delete_t) {
  const bool inArena = node->InArena;
  node->~TLumoraMdNode();  // virtual: the derived parts go too
  if (inArena) {
    TLumoraMdArena::Free(node);
  } else {
    ::operator delete(node);
  }
}

TLumoraMdNode::~TLumoraMdNode() {
  if (!Children || Children->Empty()) return;
  // Children without children go at once; the others wait on a work list and
  // give up their children before they die, so no destructor below this one
  // ever sees a child and a deep tree needs no recursion.
  std::vector<TLumoraMdNode*> pending;
  auto takeChildren = [&pending](TLumoraMdNodeList& list) {
    TLumoraMdNode* const* items = list.Items();
    for (size_t i = 0; i < list.Count(); ++i) {
      if (items[i]->HasChildren()) {
        pending.push_back(items[i]);
      } else {
        delete items[i];
      }
    }
    // The list must be empty before its owner dies, or Clear would delete the same nodes again.
    list.Forget();
  };
  takeChildren(*Children);
  while (!pending.empty()) {
    std::unique_ptr<TLumoraMdNode> node(pending.back());
    pending.pop_back();
    takeChildren(*node->Children);
  }
}

TLumoraMdDocument::~TLumoraMdDocument() {
  // NodeArena is destroyed after this body but before the base destructor, which would otherwise
  // reach for nodes whose memory is gone.
  if (Children) Children->Clear();
}

TLumoraMdArena* MdNodeArena(TLumoraMdNode* node) {
  auto* document = dynamic_cast<TLumoraMdDocument*>(node);
  return document ? &document->NodeArena : nullptr;
}

TLumoraMdNodeList& TLumoraMdNode::GetChildren() {
  if (Children) return *Children;
  if (InArena) {
    Children.reset(TLumoraMdArena::Of(this).Make<TLumoraMdNodeList>());
    // Tells the list's operator delete, and its later growth, to use the arena.
    Children->InArena_ = true;
  } else {
    Children = std::make_unique<TLumoraMdNodeList>();
  }
  return *Children;
}

std::unique_ptr<TLumoraMdNode> NewMdTextNode(std::string_view text, TLumoraMdArena* arena) {
  auto node = TLumoraMdNode::New(arena, mnText);
  node->Literal.Assign(text, arena);
  return node;
}

}  // namespace lumora
