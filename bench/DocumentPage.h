// The generated page of the document benchmarks: sections with headings,
// lists, a bordered table, a form, a details element, ::before counters and
// attr() content, and a small author sheet with one @media rule.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace bench_page {

inline std::string Repeat(std::string_view unit, size_t count) {
  std::string text;
  text.reserve(unit.size() * count);
  for (size_t i = 0; i < count; ++i) text += unit;
  return text;
}

inline std::string Section(int index) {
  const std::string n = std::to_string(index);
  return "<section class=\"s" + std::to_string(index % 7) + "\"><h2 id=\"h" + n + "\">Section " +
         n + "</h2>\n<p class=\"note\" data-ref=\"" + n +
         "\">Colour <b>notes</b> with <a href=\"#h" + n +
         "\">a link</a>, <q>quoted</q> and <code>code</code> in a paragraph of text.</p>\n"
         "<ul><li>red<ul><li>pink</li></ul></li><li>green</li></ul>\n"
         "<table border=\"1\" cellpadding=\"2\"><tr align=\"right\"><th>Name</th><th>Hex</th>"
         "</tr><tr><td>Red</td><td>#f00</td></tr></table>\n"
         "<form><input type=\"text\"><input type=\"checkbox\"><button>Go</button></form>\n"
         "<details><summary>More</summary><p>Hidden <font size=\"+1\">text</font></p></details>"
         "\n</section>\n";
}

// At least minimumBytes of sections; 1 MiB gives 144,053 elements.
inline std::string MakePage(size_t minimumBytes) {
  std::string html =
      "<!DOCTYPE html><html><head><title>Bench</title><style>\n"
      "body { counter-reset: sec } h2 { counter-increment: sec }\n"
      "h2::before { content: counter(sec) \". \" }\n"
      ".note::after { content: \" [\" attr(data-ref) \"]\" }\n"
      "section.s1 p { color: #336; margin: 4px 1em } .s2 li { font-size: 1.1em }\n"
      "@media (max-width: 600px) { p { font-size: 12px } }\n"
      "</style></head><body>\n";
  for (int index = 0; html.size() < minimumBytes; ++index) html += Section(index);
  return html + "</body></html>\n";
}

}  // namespace bench_page
