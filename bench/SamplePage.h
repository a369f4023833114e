// The page and sheet of the matching and styling benchmarks: 500 rules of 20
// selector shapes over 25 class numbers, and a 10,000-element page whose
// classes, ids and attributes those rules reach.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "render/dom/Document.h"
#include "render/dom/HtmlTag.h"

namespace bench_sample {

using namespace lumora;

inline const char* const RuleShapes[] = {
    "div",
    ".c$",
    "#e$",
    "li.c$",
    "ul > li.c$",
    "section .c$ p",
    ".c$ + .c$",
    "li:nth-child(2n+1).c$",
    "a:hover.c$",
    "[data-k=v$]",
    ".c$ ~ p",
    "div.c$ > ul li",
    ":is(p, li).c$",
    ".c$:not(.c0)",
    "section:first-child .c$",
    "a[href^=\"/x$\"]",
    "main section div.c$ > p:last-child",
    "li:nth-last-child(3).c$",
    "div.c$ a",
    "*.c$",
};

// Rule n gets the declarations block(n).
inline std::string MakeSheetText(const std::function<std::string(int)>& block) {
  std::string text;
  int rule = 0;
  for (int i = 0; i < 25; ++i) {
    for (const char* shape : RuleShapes) {
      for (const char* c = shape; *c; ++c) {
        if (*c == '$')
          text += std::to_string(i * 4 + 1);
        else
          text += *c;
      }
      text += " { " + block(rule++) + " }\n";
    }
  }
  return text;
}

// main > 100 sections > div > (3 ul > 20 li > a) and 5 p: about 10,000
// elements. Every styleEvery-th element gets a style attribute (0: none).
struct TPage {
  TLumoraDocument Document;
  TLumoraHtmlTag* Root = nullptr;
  int Serial = 0;
  int StyleEvery = 0;

  TLumoraHtmlTag* Add(TLumoraElement* parent, const char* tag) {
    auto element = std::make_unique<TLumoraHtmlTag>(&Document);
    element->SetTagName(tag);
    int n = Serial++;
    element->SetAttribute("class", "c" + std::to_string(n % 100) + " c" + std::to_string(n % 7));
    if (n % 10 == 0) element->SetAttribute("id", "e" + std::to_string(n % 200));
    if (n % 3 == 0) element->SetAttribute("data-k", "v" + std::to_string(n % 50));
    if (StyleEvery > 0 && n % StyleEvery == 0)
      element->SetAttribute("style", "padding-top: 1px; color: red");
    auto* raw = static_cast<TLumoraHtmlTag*>(Document.AddElement(std::move(element)));
    if (parent) parent->AppendChild(raw);
    return raw;
  }

  explicit TPage(int styleEvery = 0) : StyleEvery(styleEvery) {
    Root = Add(nullptr, "main");
    for (int s = 0; s < 100; ++s) {
      TLumoraHtmlTag* section = Add(Root, "section");
      TLumoraHtmlTag* div = Add(section, "div");
      for (int u = 0; u < 3; ++u) {
        TLumoraHtmlTag* ul = Add(div, "ul");
        for (int l = 0; l < 20; ++l) {
          TLumoraHtmlTag* a = Add(Add(ul, "li"), "a");
          a->SetAttribute("href", "/x" + std::to_string(l));
        }
      }
      for (int p = 0; p < 5; ++p) Add(div, "p");
    }
  }
};

}  // namespace bench_sample
