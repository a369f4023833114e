/*
 * Turns a styled element tree into boxes and lays them out. Building asks the root element for its
 * box, lets the document fix its tables, then initialises the tree; layout runs on the result as a
 * separate step, so it can be repeated at another width without building again.
 */
#include "render/layout/RenderTree.h"

#include "render/dom/Document.h"
#include "render/dom/Element.h"
#include "render/layout/BlockBox.h"
#include "render/layout/FlexContainer.h"
#include "render/layout/GridLayout.h"
#include "render/layout/InlineBoxes.h"
#include "render/layout/TableLayout.h"

namespace lumora {

std::unique_ptr<TLumoraRenderItem> NewRenderItem(TLumoraRenderItemKind kind,
                                                 TLumoraElement* element) {
  switch (kind) {
    case TLumoraRenderItemKind::Inline:
      return std::make_unique<TLumoraRenderInline>(element);
    case TLumoraRenderItemKind::Table:
      return std::make_unique<TLumoraRenderTable>(element);
    case TLumoraRenderItemKind::TablePart:
      return std::make_unique<TLumoraRenderTablePart>(element);
    case TLumoraRenderItemKind::TableRow:
      return std::make_unique<TLumoraRenderTableRow>(element);
    case TLumoraRenderItemKind::Flex:
      return std::make_unique<TLumoraRenderFlex>(element);
    case TLumoraRenderItemKind::Grid:
      return std::make_unique<TLumoraRenderGrid>(element);
    // Block is the one kind without a case of its own; the kind is handed on because this
    // constructor takes it, while the others take the element alone.
    default:
      return std::make_unique<TLumoraRenderBlock>(element, kind);
  }
}

std::unique_ptr<TLumoraRenderItem> NewTextRunBox(TLumoraElement* element) {
  return std::make_unique<TLumoraRenderText>(element);
}

std::unique_ptr<TLumoraRenderItem> BuildRenderTree(TLumoraDocument& document) {
  TLumoraElement* root = document.GetRootElement();
  if (!root) return nullptr;
  std::unique_ptr<TLumoraRenderItem> item = root->CreateRenderItem(nullptr);
  if (!item) return nullptr;
  document.FixTablesLayout();
  // Init may answer with a box that takes the root's place. The replacement is then what the
  // caller owns, and the first box is freed on return, so no pointer to it may be kept.
  if (std::unique_ptr<TLumoraRenderItem> replacement = item->Init()) return replacement;
  return item;
}

float LayoutRenderTree(TLumoraRenderItem& root, float width, float viewportHeight) {
  TLumoraContainingBlock cb;
  cb.Init();
  cb.Width = {width, cbAbsolute};
  cb.Height = {viewportHeight, cbAbsolute};
  // The root has no container, so no formatting context is passed in.
  return root.Layout(0, 0, cb, nullptr, false);
}

}  // namespace lumora
