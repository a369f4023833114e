#include "render/html/HtmlNode.h"

#include <algorithm>

namespace lumora {

namespace {

// Position of child in the list, searched from the end because the parser
// almost always moves or removes the last child; end() when absent.
auto FindChild(std::vector<std::unique_ptr<TLumoraHtmlNode>>& children,
               const TLumoraHtmlNode* child) {
  auto found = std::find_if(children.rbegin(), children.rend(),
                            [child](const auto& owned) { return owned.get() == child; });
  return found == children.rend() ? children.end() : std::prev(found.base());
}

}  // namespace

TLumoraHtmlNode::~TLumoraHtmlNode() { DestroyChildren(); }

void TLumoraHtmlNode::DestroyChildren() {
  // Take the descendants over level by level so no destructor below recurses.
  // A child that a document's teardown has released is an empty entry.
  if (Children.empty()) return;
  std::vector<std::unique_ptr<TLumoraHtmlNode>> pending = std::move(Children);
  Children.clear();
  while (!pending.empty()) {
    std::unique_ptr<TLumoraHtmlNode> node = std::move(pending.back());
    pending.pop_back();
    if (!node) continue;
    for (auto& child : node->Children) pending.push_back(std::move(child));
    node->Children.clear();
  }
}

void* TLumoraHtmlNodePool::Allocate(size_t slotSize) {
  if (Blocks.empty() || Blocks.back().Used == Blocks.back().Capacity) {
    // Blocks grow with the tree, so a small tree takes little and a large
    // one few blocks.
    constexpr size_t kFirstSlots = 32, kMostSlots = 8192;
    const size_t slots = std::clamp(Total, kFirstSlots, kMostSlots);
    Blocks.push_back({std::make_unique_for_overwrite<std::byte[]>(slots * slotSize), 0, slots});
    Total += slots;
  }
  Block& block = Blocks.back();
  return block.Memory.get() + block.Used++ * slotSize;
}

std::unique_ptr<TLumoraHtmlNode> TLumoraHtmlDocumentNode::NewNode(TLumoraHtmlNodeKind kind) {
  auto* node = ::new (NodePool.Allocate(sizeof(TLumoraHtmlNode))) TLumoraHtmlNode(kind);
  node->InArena = true;
  return std::unique_ptr<TLumoraHtmlNode>(node);
}

TLumoraHtmlDocumentNode::~TLumoraHtmlDocumentNode() {
  // One pass in memory order: each parent lets go of its children from the
  // pool, and a pool node is destroyed once both it and its parent have been
  // passed, so no node is reached twice and no walk jumps through the tree.
  // Children made with new stay with their parents, and pool nodes below
  // those stay with them too.
  auto release = [](TLumoraHtmlNode& node) {
    for (auto& child : node.Children) {
      if (!child || !child->InArena) continue;
      TLumoraHtmlNode* released = child.release();
      released->OwnedByPool = true;
      if (released->Passed) released->~TLumoraHtmlNode();
    }
  };
  release(*this);
  NodePool.ForEachSlot(sizeof(TLumoraHtmlNode), [&release](std::byte* slot) {
    auto& node = *std::launder(reinterpret_cast<TLumoraHtmlNode*>(slot));
    node.Passed = true;
    release(node);
    if (node.OwnedByPool) node.~TLumoraHtmlNode();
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
  // Three pointers take the C library's smallest block, as one does, and
  // spare the two regrowths of a short child list.
  if (Children.capacity() == 0) Children.reserve(3);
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
  source->Children.clear();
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
