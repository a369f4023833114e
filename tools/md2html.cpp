// Converts Markdown to an HTML fragment: md2html [--options N] [file]
// Reads standard input when no file is named; the default options (127) are
// those of the Markdown view.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

#include "render/markdown/MarkdownHtmlWriter.h"

namespace {

constexpr std::uintmax_t kMaxInputBytes = 256u * 1024 * 1024;

int Usage() {
  std::cerr << "usage: md2html [--options N] [file]\n";
  return 2;
}

bool ReadAll(std::istream& in, std::string& text) {
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad() && text.size() <= kMaxInputBytes;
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
    if (!ReadAll(std::cin, text)) {
      std::cerr << "md2html: cannot read standard input\n";
      return 1;
    }
  } else {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error) ||
        std::filesystem::file_size(path, error) > kMaxInputBytes) {
      std::cerr << "md2html: cannot read " << path << "\n";
      return 1;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file || !ReadAll(file, text)) {
      std::cerr << "md2html: cannot read " << path << "\n";
      return 1;
    }
  }
  std::string html = lumora::MarkdownToHtml(text, static_cast<uint8_t>(options));
  std::fwrite(html.data(), 1, html.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
