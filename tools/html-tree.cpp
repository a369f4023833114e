// Prints the parsed tree of an HTML file (or of standard input) in the format
// of the html5lib tree-construction tests, for tests and checking by hand.
//
//   html-tree [file.html]

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "render/dom/HtmlParser.h"
#include "render/dom/HtmlTreeDump.h"

namespace {

const char* QuirksName(lumora::TLumoraQuirksMode mode) {
  switch (mode) {
    case lumora::qmQuirks:
      return "quirks";
    case lumora::qmLimitedQuirks:
      return "limited-quirks";
    default:
      return "no-quirks";
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2) {
    std::cerr << "usage: html-tree [file.html]\n";
    return 2;
  }
  std::string html;
  if (argc == 2) {
    std::ifstream file(argv[1], std::ios::binary);
    if (!file) {
      std::cerr << "html-tree: cannot read " << argv[1] << "\n";
      return 1;
    }
    html.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  } else {
    html.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  }
  auto document = lumora::ParseHtml(std::move(html));
  std::cout << "#document (" << QuirksName(document->QuirksMode) << ")\n"
            << lumora::DumpHtmlTree(*document);
  return 0;
}
