// A document built from HTML through the whole pipeline over the fake
// container, with its elements found by id.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "render/dom/Document.h"
#include "tools/support/FakeContainer.h"

namespace lumora::testing {

// The first registered element whose id attribute is the text, or null.
inline TLumoraElement* FindById(TLumoraDocument& document, std::string_view id) {
  for (TLumoraElement* element : document.GetElements())
    if (element->GetAttribute("id", "") == id) return element;
  return nullptr;
}

// A standards-mode page whose body comes after a style element holding css.
class TBuiltPage {
 public:
  explicit TBuiltPage(const std::string& body, const std::string& css = "") {
    Document = TLumoraDocument::CreateFromString("<!DOCTYPE html><style>" + css + "</style>" + body,
                                                 &Container, "", "");
  }
  // The root when there is no such element, so a test goes on to fail
  // cleanly.
  TLumoraElement* Find(std::string_view id) {
    if (TLumoraElement* element = FindById(*Document, id)) return element;
    ADD_FAILURE() << "no element " << id;
    return Document->GetRootElement();
  }
  const TLumoraCssProperties& Css(std::string_view id) { return Find(id)->GetCss(); }

  TFakeContainer Container;
  std::unique_ptr<TLumoraDocument> Document;
};

}  // namespace lumora::testing
