// Prints the parsed tree of an HTML file (or of standard input) in the format
// of the html5lib tree-construction tests, for tests and checking by hand.
//
//   html-tree [file.html]

#include <cstdio>
#include <string>
#include <string_view>

#include "render/html/HtmlParser.h"
#include "render/html/HtmlTreeDump.h"
#include "tools/ToolArguments.h"
#include "tools/ToolFiles.h"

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
  using namespace tintwell::tools;
  const TToolCommandLine line{"html-tree", "usage: html-tree [file.html]\n", {}, 0, 1};
  TToolArguments args;
  if (const auto stop = ParseToolArguments(line, argc, argv, args)) return *stop;
  std::string html, why;
  if (!args.Operands.empty() && args.Operands[0] != "-") {
    if (!ReadFileCapped(args.Operands[0], html, why)) {
      std::fprintf(stderr, "html-tree: cannot read %s: %s\n", args.Operands[0].c_str(),
                   why.c_str());
      return 1;
    }
  } else if (!ReadStreamCapped(stdin, html)) {
    std::fprintf(stderr, "html-tree: cannot read standard input\n");
    return 1;
  }
  auto document = lumora::ParseHtml(html);
  std::string().swap(html);
  std::printf("#document (%s)\n", QuirksName(document->QuirksMode));
  lumora::WriteHtmlTree(
      *document, [](std::string_view line) { std::fwrite(line.data(), 1, line.size(), stdout); });
  return std::fflush(stdout) == 0 ? 0 : 1;
}
