// Checks shared by the document-reader harnesses and the hostile-input tests.
// In a harness a failed check aborts, so libFuzzer keeps the input that broke
// it; the tests assert on the fault texts instead.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "render/foundation/Limits.h"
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
// child lists, the depth stays within the parser's nesting bound and every
// text is well-formed UTF-8. Returns the first fault found, or null.
inline const char* HtmlTreeFault(const lumora::TLumoraHtmlNode& document) {
  struct Item {
    const lumora::TLumoraHtmlNode* Node;
    int Depth;
  };
  std::vector<Item> stack{{&document, 0}};
  while (!stack.empty()) {
    Item item = stack.back();
    stack.pop_back();
    // The document, html and body levels sit above the nesting bound.
    if (item.Depth > lumora::kMaxHtmlNesting + 3) return "HTML tree deeper than the nesting bound";
    for (const auto& child : item.Node->Children) {
      if (child == nullptr) return "null child";
      if (child->Parent != item.Node) return "parent link disagrees with child list";
      if (child->Kind == lumora::hnDocument) return "document node inside the tree";
      // The tokenizer re-encodes what it decodes, so even ill-formed input
      // comes out as well-formed text.
      if (!IsValidUtf8(child->Text) || !IsValidUtf8(child->TagName)) return "node text not UTF-8";
      for (const auto& attribute : child->Attributes) {
        if (!IsValidUtf8(attribute.Name) || !IsValidUtf8(attribute.Value))
          return "attribute not UTF-8";
      }
      stack.push_back({&*child, item.Depth + 1});
    }
  }
  return nullptr;
}

inline void CheckHtmlTree(const lumora::TLumoraHtmlNode& document) {
  if (const char* fault = HtmlTreeFault(document)) Fail(fault);
}

}  // namespace fuzzcheck
