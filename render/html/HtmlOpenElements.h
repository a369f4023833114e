#pragma once

// The tree builder's stack of open elements. Next to each node it keeps the
// categories of its tag name, so the scope walks that run for most start
// tags test one bit per entry instead of looking names up again.

#include <cstdint>
#include <vector>

#include "render/html/HtmlNameSets.h"
#include "render/html/HtmlNode.h"

namespace lumora {

class TLumoraOpenElements {
 public:
  using Node = TLumoraHtmlNode;

  bool empty() const { return Nodes.empty(); }
  size_t size() const { return Nodes.size(); }
  Node* back() const { return Nodes.back(); }
  Node* front() const { return Nodes.front(); }
  Node* operator[](size_t index) const { return Nodes[index]; }
  uint16_t CategoriesAt(size_t index) const { return Categories[index]; }
  auto begin() const { return Nodes.begin(); }
  auto end() const { return Nodes.end(); }
  auto rbegin() const { return Nodes.rbegin(); }
  auto rend() const { return Nodes.rend(); }

  void push_back(Node* node) {
    Nodes.push_back(node);
    Categories.push_back(TagIdCategories(node->TagId));
  }
  void pop_back() {
    Nodes.pop_back();
    Categories.pop_back();
  }
  // Drops every entry from index on.
  void resize(size_t count) {
    Nodes.resize(count);
    Categories.resize(count);
  }
  void clear() { resize(0); }
  void EraseAt(size_t index) {
    Nodes.erase(Nodes.begin() + index);
    Categories.erase(Categories.begin() + index);
  }
  void InsertAt(size_t index, Node* node) {
    Nodes.insert(Nodes.begin() + index, node);
    Categories.insert(Categories.begin() + index, TagIdCategories(node->TagId));
  }
  void Set(size_t index, Node* node) {
    Nodes[index] = node;
    Categories[index] = TagIdCategories(node->TagId);
  }

 private:
  std::vector<Node*> Nodes;
  std::vector<uint16_t> Categories;
};

}  // namespace lumora
