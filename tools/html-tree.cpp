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
#include "tools/ToolPage.h"

namespace {

// Reads one HTML text whole, parses it, then prints a line with the quirks mode and the tree in
// blocks as the dump makes them. Errors go to standard error before anything reaches standard
// output.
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
  const TToolCommandLine line{
      "html-tree",
      "usage: html-tree [FILE]\n"
      "Parses the HTML in FILE (standard input when none or -) and prints its tree as\n"
      "the html5lib tree-construction tests write it, after a line with the\n"
      "document's quirks mode. It has no options but --help.\n",
      {},
      0,
      1};
  TToolArguments args;
  if (const auto stop = ParseToolArguments(line, argc, argv, args)) return *stop;
  std::string html, err;
  // With no operand the name passed is empty, which stands for standard input.
  if (!ReadToolText({"html-tree", "parse", true}, args.Operands.empty() ? "" : args.Operands[0],
                    html, err)) {
    std::fwrite(err.data(), 1, err.size(), stderr);
    return 1;
  }
  auto document = lumora::ParseHtml(html);
  // Swapping with a temporary frees the source text before the dump, where clear() could keep its
  // capacity; html is empty from here on.
  std::string().swap(html);
  std::printf("#document (%s)\n", QuirksName(document->QuirksMode));
  // Blocks are written by length, since a string_view need not end in a null.
  lumora::WriteHtmlTree(
      *document, [](std::string_view line) { std::fwrite(line.data(), 1, line.size(), stdout); });
  return FinishStandardOutput("html-tree", 0);
}
