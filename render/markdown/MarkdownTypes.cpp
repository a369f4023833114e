#include "render/markdown/MarkdownTypes.h"

#include <cstdint>
#include <utility>

namespace lumora {

size_t TLumoraMdNodeList::IndexOf(const TLumoraMdNode* node) const {
  // From the back: the parsers look for the node they added last.
  for (size_t i = Items_.size(); i-- > 0;) {
    if (Items_[i].get() == node) return i;
  }
  return SIZE_MAX;
}

void TLumoraMdNodeList::Add(std::unique_ptr<TLumoraMdNode> node) {
  Items_.push_back(std::move(node));
}

void TLumoraMdNodeList::Insert(size_t index, std::unique_ptr<TLumoraMdNode> node) {
  if (index > Items_.size()) index = Items_.size();
  Items_.insert(Items_.begin() + static_cast<std::ptrdiff_t>(index), std::move(node));
}

std::unique_ptr<TLumoraMdNode> TLumoraMdNodeList::Extract(size_t index) {
  if (index >= Items_.size()) return nullptr;
  std::unique_ptr<TLumoraMdNode> node = std::move(Items_[index]);
  Items_.erase(Items_.begin() + static_cast<std::ptrdiff_t>(index));
  return node;
}

void TLumoraMdNodeList::Clear() {
  // Moved out first so that the nodes are freed by their own iterative
  // destructors, never while the list is half torn down.
  std::vector<std::unique_ptr<TLumoraMdNode>> doomed = std::move(Items_);
  Items_.clear();
}

std::vector<std::unique_ptr<TLumoraMdNode>> TLumoraMdNodeList::TakeAll() {
  std::vector<std::unique_ptr<TLumoraMdNode>> all = std::move(Items_);
  Items_.clear();
  return all;
}

void TLumoraMdNode::operator delete(TLumoraMdNode* node, std::destroying_delete_t) {
  const bool inArena = node->InArena;
  node->~TLumoraMdNode();  // virtual: the derived parts go too
  if (!inArena) ::operator delete(node);
}

TLumoraMdNode::~TLumoraMdNode() {
  if (!Children || Children->Empty()) return;
  // Each node popped here has its children moved onto the work list before
  // it dies, so no destructor below this one ever sees a child.
  std::vector<std::unique_ptr<TLumoraMdNode>> pending = Children->TakeAll();
  while (!pending.empty()) {
    std::unique_ptr<TLumoraMdNode> node = std::move(pending.back());
    pending.pop_back();
    if (node->Children && !node->Children->Empty()) {
      for (auto& child : node->Children->TakeAll()) pending.push_back(std::move(child));
    }
  }
}

TLumoraMdNodeList& TLumoraMdNode::GetChildren() {
  if (!Children) Children = std::make_unique<TLumoraMdNodeList>();
  return *Children;
}

std::unique_ptr<TLumoraMdNode> NewMdTextNode(std::string text, TLumoraBlockArena* arena) {
  auto node = TLumoraMdNode::New(arena, mnText);
  node->Literal = std::move(text);
  return node;
}

}  // namespace lumora
