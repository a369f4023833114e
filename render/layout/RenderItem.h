// The render-tree box of an element. So far only what the element tree
// needs to assemble the tree: the box's kind, the source element, the parent
// link and the owned children; geometry and layout come with the layout
// engine.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace lumora {

class TLumoraElement;

// The box classes an element asks for by its display type.
enum class TLumoraRenderItemKind : uint8_t {
  Block,
  Inline,
  Table,
  TablePart,
  TableRow,
  Flex,
  Grid,
};

class TLumoraRenderItem {
 public:
  explicit TLumoraRenderItem(TLumoraElement* element,
                             TLumoraRenderItemKind kind = TLumoraRenderItemKind::Block)
      : Kind(kind), Element(element) {}
  // Children are released bottom-up without recursion: the element tree a
  // render tree mirrors may be deep.
  virtual ~TLumoraRenderItem();
  TLumoraRenderItem(const TLumoraRenderItem&) = delete;
  TLumoraRenderItem& operator=(const TLumoraRenderItem&) = delete;

  void AddChild(std::unique_ptr<TLumoraRenderItem> child) {
    child->Parent = this;
    Children.push_back(std::move(child));
  }

  const TLumoraRenderItemKind Kind;
  TLumoraElement* Element;              // not owned
  TLumoraRenderItem* Parent = nullptr;  // not owned
  std::vector<std::unique_ptr<TLumoraRenderItem>> Children;
};

inline TLumoraRenderItem::~TLumoraRenderItem() {
  // Move every grandchild up into a flat list before letting it go, so each
  // item dies with no children left.
  std::vector<std::unique_ptr<TLumoraRenderItem>> pending = std::move(Children);
  while (!pending.empty()) {
    std::unique_ptr<TLumoraRenderItem> item = std::move(pending.back());
    pending.pop_back();
    for (auto& child : item->Children) pending.push_back(std::move(child));
    item->Children.clear();
  }
}

}  // namespace lumora
