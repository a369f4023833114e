// A page of many style rules whose right end matches every element, told
// apart only by the classes of ancestors; the page tools/make_bench_pages.py
// rules writes, byte for byte.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace bench_style {

struct TRulesShape {
  int Rules = 10000;
  int Divs = 10000;
  // Levels of divs around each span and p.
  int Depth = 1;
  // Classes on every element.
  int Classes = 1;
  // The ps named so that the second shape matches them, and nested divs
  // that the first shape matches.
  bool Matching = false;
};

inline std::string RulesPage(const TRulesShape& shape) {
  std::string page = "<!DOCTYPE html><html><head><style>\n";
  char line[160];
  for (int i = 0; i < shape.Rules; ++i) {
    std::snprintf(line, sizeof line,
                  ".c%d div:nth-last-child(odd) :is(p,span,div) *:not(:first-child) "
                  "{ color: #%06x }\n",
                  i, unsigned((uint64_t(i) * 2654435761u) & 0xFFFFFF));
    page += line;
    std::snprintf(line, sizeof line,
                  "div.c%d > span:nth-child(3n+1) ~ p:not(.x%d) { background: #%06x }\n", i, i,
                  unsigned((uint64_t(i) * 40503u) & 0xFFFFFF));
    page += line;
  }
  page += "</style></head><body>\n";
  for (int i = 0; i < shape.Divs; ++i) {
    std::string extra;
    for (int k = 1; k < shape.Classes; ++k) extra += " e" + std::to_string((i + k) % 97);
    std::string inner = "<span class='s" + extra + "'>s</span><p class='" +
                        (shape.Matching ? "y" : "x") + std::to_string(i) + extra + "'>p</p>";
    for (int level = 1; level < shape.Depth; ++level)
      inner = "<div class='n" + extra + "'>" + inner + "</div>";
    if (shape.Matching)
      inner += "<div class='n" + extra + "'><div class='m'><span>s</span><p>p</p></div></div>";
    page += "<div class='c" + std::to_string(i) + extra + "'>" + inner + "</div>\n";
  }
  return page + "</body></html>\n";
}

}  // namespace bench_style
