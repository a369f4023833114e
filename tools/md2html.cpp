// Converts Markdown to an HTML fragment: md2html [--options N] [FILE]
// Reads standard input when no file is named; the default options (127) are
// those of the Markdown view.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "render/markdown/MarkdownHtmlWriter.h"
#include "tools/ToolArguments.h"
#include "tools/ToolFiles.h"
#include "tools/ToolPage.h"

int main(int argc, char** argv) {
  using namespace tintwell::tools;
  const TToolCommandLine line{
      "md2html",
      "usage: md2html [--options N] [FILE]\n"
      "Converts Markdown from FILE (standard input when none or -) to an HTML fragment\n"
      "on standard output. N is the sum of the options to turn on, from 0 (none) to\n"
      "127 (all of them: the default, as the Markdown view reads):\n"
      "  1 raw HTML passed through      2 a leading front-matter block skipped\n"
      "  4 ids on headings              8 tables\n"
      "  16 strikethrough               32 task lists\n"
      "  64 bare URLs made links\n",
      {{"options", true, TToolRange{0, lumora::MarkdownAllOptions, true, true, "127"}}},
      0,
      1};
  TToolArguments args;
  if (const auto stop = ParseToolArguments(line, argc, argv, args)) return *stop;
  int options = lumora::MarkdownAllOptions;
  std::string err;
  if (!ReadToolNumber(line, args, "options", options, err)) return ToolMisuse(line, err);

  TToolInputBytes text;
  if (!ReadToolText({"md2html", "convert", true}, args.Operands.empty() ? "" : args.Operands[0],
                    text, err)) {
    std::fwrite(err.data(), 1, err.size(), stderr);
    return 1;
  }
  // The HTML is written as it is made, never held whole: deep or escaped
  // shapes make several times their input.
  lumora::MarkdownToHtml(text.view(), static_cast<uint8_t>(options), [](std::string_view block) {
    std::fwrite(block.data(), 1, block.size(), stdout);
  });
  return FinishStandardOutput("md2html", 0);
}
