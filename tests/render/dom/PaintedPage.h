// A page laid out with the fixed-metrics container and painted box by box,
// parents first, so tests read what each element's Draw asked of the
// container.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "render/dom/Document.h"
#include "render/layout/RenderItem.h"
#include "tools/support/FakeContainer.h"

namespace lumora::testing {

class TPaintedPage {
 public:
  // The body has no margin unless the css gives it one.
  explicit TPaintedPage(const std::string& body, const std::string& css = "",
                        void (*prepare)(TFakeContainer&) = nullptr, float width = 800) {
    if (prepare) prepare(Container);
    Document = TLumoraDocument::CreateFromString(
        "<!DOCTYPE html><html><head><style>body{margin:0}" + css +
            "</style></head><body id=body>" + body + "</body></html>",
        &Container, "", "");
    Document->Render(width);
  }

  TLumoraElement* Find(std::string_view id) const { return Document->FindElementById(id); }

  // Paints every box and returns the calls with the given names (all calls
  // when none are given).
  std::vector<std::string> Paint(std::initializer_list<std::string_view> names = {},
                                 const TLumoraPosition* clip = nullptr) {
    Container.Log.Clear();
    if (TLumoraRenderItem* root = Document->GetRootRenderItem()) PaintBox(*root, 0, 0, clip);
    return names.size() ? Container.Log.Named(names) : Container.Log.Calls;
  }

  // The element's own Draw alone, at its place in the document.
  void DrawOnly(std::string_view id) {
    TLumoraRenderItem* item = Find(id)->GetRenderItem();
    const TLumoraPosition origin = item->Parent ? item->Parent->GetAbsolutePosition()
                                                : TLumoraPosition();
    item->Element->Draw(origin.X, origin.Y, nullptr, item);
  }

  TFakeContainer Container;
  std::unique_ptr<TLumoraDocument> Document;

 private:
  // x, y: the parent's content origin. An inline box's children share its
  // parent's origin, which its zero Pos keeps.
  void PaintBox(TLumoraRenderItem& item, float x, float y, const TLumoraPosition* clip) {
    if (item.Skip) return;
    if (item.Element) item.Element->Draw(x, y, clip, &item);
    for (auto& child : item.Children) PaintBox(*child, x + item.Pos.X, y + item.Pos.Y, clip);
  }
};

}  // namespace lumora::testing
