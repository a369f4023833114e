// Converts Markdown to an HTML fragment: md2html [--options N] [FILE]
// Reads standard input when no file is named; the default options (127) are
// those of the Markdown view.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "render/markdown/MarkdownHtmlWriter.h"
#include "tools/ToolArguments.h"
#include "tools/ToolFiles.h"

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
      {{"options", true}},
      0,
      1};
  TToolArguments args;
  if (const auto stop = ParseToolArguments(line, argc, argv, args)) return *stop;
  int options = lumora::MarkdownAllOptions;
  if (const std::string* value = args.Value("options")) {
    auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), options);
    if (error != std::errc() || end != value->data() + value->size() || options < 0 ||
        options > 255)
      return ToolMisuse(line, "the options must be a number from 0 to 255");
  }

  TToolInputBytes text;
  std::string why;
  if (args.Operands.empty() || args.Operands[0] == "-") {
    if (!ReadStreamCapped(stdin, text)) {
      std::fprintf(stderr, "md2html: cannot read standard input\n");
      return 1;
    }
  } else if (!ReadFileCapped(args.Operands[0], text, why)) {
    std::fprintf(stderr, "md2html: cannot read %s: %s\n", args.Operands[0].c_str(), why.c_str());
    return 1;
  }
  // The HTML is written as it is made, never held whole: deep or escaped
  // shapes make several times their input.
  lumora::MarkdownToHtml(text.view(), static_cast<uint8_t>(options), [](std::string_view block) {
    std::fwrite(block.data(), 1, block.size(), stdout);
  });
  return std::fflush(stdout) == 0 ? 0 : 1;
}
