// Pages laid out with the fixed-metrics container, and their boxes found by
// element id in document coordinates.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "render/dom/Document.h"
#include "render/layout/RenderItem.h"
#include "tools/support/FakeContainer.h"

namespace lumora::layout_test {

// A page on a container of the given kind, its boxes found by element id.
template <class TContainer>
struct TPageOn {
  TContainer Container;
  std::unique_ptr<TLumoraDocument> Document;

  TLumoraElement* Find(const std::string& id) const { return Document->FindElementById(id); }
  TLumoraRenderItem& Box(const std::string& id) const {
    TLumoraElement* element = Find(id);
    if (!element || !element->GetRenderItem()) throw std::runtime_error("no box for #" + id);
    return *element->GetRenderItem();
  }
};

struct TLaidOutPage : TPageOn<testing::TFakeContainer> {
  // The content box in document coordinates.
  TLumoraPosition Content(const std::string& id) const { return Box(id).GetAbsolutePosition(); }
};

// The body of a page of the given kind, laid out with no margin.
template <class TPage>
std::unique_ptr<TPage> LayOutPage(const std::string& body, float width,
                                  void (*prepare)(testing::TFakeContainer&) = nullptr) {
  auto page = std::make_unique<TPage>();
  page->Container.Log.Recording = false;
  if (prepare) prepare(page->Container);
  page->Document = TLumoraDocument::CreateFromString(
      "<!DOCTYPE html><html><body style='margin:0'>" + body + "</body></html>", &page->Container,
      "", "");
  page->Document->Render(width);
  return page;
}

// The body has no margin, so boxes start at the document's corner.
inline std::unique_ptr<TLaidOutPage> LayOut(const std::string& body, float width = 800,
                                            void (*prepare)(testing::TFakeContainer&) = nullptr) {
  return LayOutPage<TLaidOutPage>(body, width, prepare);
}

}  // namespace lumora::layout_test
