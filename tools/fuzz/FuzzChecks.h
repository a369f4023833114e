// Checks shared by the document-reader harnesses: a failed check aborts, so
// libFuzzer keeps the input that broke it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "render/html/HtmlNode.h"

namespace fuzzcheck {

[[noreturn]] inline void Fail(const char* what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

inline void Require(bool condition, const char* what) {
  if (!condition) Fail(what);
}

// True when every sequence is a well-formed UTF-8 scalar value.
inline bool IsValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (b < 0x80) {
      length = 1;
    } else if (b >= 0xC2 && b <= 0xDF) {
      length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
      length = 3;
      if (b == 0xE0) low = 0xA0;
      if (b == 0xED) high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      length = 4;
      if (b == 0xF0) low = 0x90;
      if (b == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (i + length > s.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      const unsigned char c = static_cast<unsigned char>(s[i + k]);
      if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF)) return false;
    }
    i += length;
  }
  return true;
}

// Walks a parsed HTML tree without recursion: parent links agree with the
// child lists and the depth stays within the parser's nesting bound.
inline void CheckHtmlTree(const lumora::TLumoraHtmlNode& document) {
  struct Item {
    const lumora::TLumoraHtmlNode* Node;
    int Depth;
  };
  std::vector<Item> stack{{&document, 0}};
  while (!stack.empty()) {
    Item item = stack.back();
    stack.pop_back();
    // The document, html and body levels sit above the nesting bound.
    Require(item.Depth <= lumora::kMaxHtmlNesting + 3, "HTML tree deeper than the nesting bound");
    for (const auto& child : item.Node->Children) {
      Require(child != nullptr, "null child");
      Require(child->Parent == item.Node, "parent link disagrees with child list");
      Require(child->Kind != lumora::hnDocument, "document node inside the tree");
      // The tokenizer re-encodes what it decodes, so even ill-formed input
      // comes out as well-formed text.
      Require(IsValidUtf8(child->Text) && IsValidUtf8(child->TagName), "node text not UTF-8");
      for (const auto& attribute : child->Attributes) {
        Require(IsValidUtf8(attribute.Name) && IsValidUtf8(attribute.Value), "attribute not UTF-8");
      }
      stack.push_back({child.get(), item.Depth + 1});
    }
  }
}

}  // namespace fuzzcheck
