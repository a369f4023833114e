// Prints the parsed tree of an HTML file (or of standard input) in the format
// of the html5lib tree-construction tests, for tests and checking by hand.
//
//   html-tree [file.html]

#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "render/html/HtmlParser.h"
#include "render/html/HtmlTreeDump.h"
#include "tools/ToolInput.h"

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
    if (!tintwell::tools::ReadFileCapped(argv[1], html)) {
      std::cerr << "html-tree: cannot read " << argv[1] << "\n";
      return 1;
    }
  } else if (!tintwell::tools::ReadStreamCapped(stdin, html)) {
    std::cerr << "html-tree: cannot read standard input\n";
    return 1;
  }
  auto document = lumora::ParseHtml(html);
  std::string().swap(html);
  std::printf("#document (%s)\n", QuirksName(document->QuirksMode));
  lumora::WriteHtmlTree(
      *document, [](std::string_view line) { std::fwrite(line.data(), 1, line.size(), stdout); });
  return std::fflush(stdout) == 0 ? 0 : 1;
}
