// Prints the parsed tree of an HTML file (or of standard input) in the format
// of the html5lib tree-construction tests, for tests and checking by hand.
//
//   html-tree [file.html]

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "render/html/HtmlParser.h"
#include "render/html/HtmlTreeDump.h"

namespace {

constexpr std::uintmax_t kMaxInputBytes = 256u * 1024 * 1024;

// Only a regular file within the size cap is read; anything else is reported
// as unreadable.
bool ReadFile(const std::string& path, std::string& html) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error) ||
      std::filesystem::file_size(path, error) > kMaxInputBytes || error) {
    return false;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  html.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return !file.bad();
}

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
    if (!ReadFile(argv[1], html)) {
      std::cerr << "html-tree: cannot read " << argv[1] << "\n";
      return 1;
    }
  } else {
    html.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  }
  auto document = lumora::ParseHtml(std::move(html));
  std::cout << "#document (" << QuirksName(document->QuirksMode) << ")\n"
            << lumora::DumpHtmlTree(*document);
  return 0;
}
