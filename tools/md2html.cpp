// Converts Markdown to an HTML fragment: md2html [--options N] [file]
// Reads standard input when no file is named; the default options (127) are
// those of the Markdown view.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "render/markdown/MarkdownHtmlWriter.h"
#include "tools/ToolInput.h"

namespace {

int Usage() {
  std::cerr << "usage: md2html [--options N] [file]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int options = lumora::MarkdownAllOptions;
  std::string path;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--options" && i + 1 < argc) {
      std::string_view value = argv[++i];
      auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), options);
      if (error != std::errc() || end != value.data() + value.size() || options < 0 ||
          options > 255) {
        return Usage();
      }
    } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
      return Usage();
    } else if (path.empty()) {
      path = std::string(arg);
    } else {
      return Usage();
    }
  }

  std::string text;
  if (path.empty() || path == "-") {
    if (!tintwell::tools::ReadStreamCapped(stdin, text)) {
      std::cerr << "md2html: cannot read standard input\n";
      return 1;
    }
  } else {
    if (!tintwell::tools::ReadFileCapped(path, text)) {
      std::cerr << "md2html: cannot read " << path << "\n";
      return 1;
    }
  }
  std::string html = lumora::MarkdownToHtml(text, static_cast<uint8_t>(options));
  std::fwrite(html.data(), 1, html.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
