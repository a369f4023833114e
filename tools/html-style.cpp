// Prints every element of an HTML file with chosen computed properties, for
// tests and checking styles by hand.
//
//   html-style [--props NAME,...] [--width W] [--height H] FILE

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "tools/HtmlStyle.h"
#include "tools/ToolFiles.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string out, err;
  // The dump is written as it is made, not held whole first.
  const int status = tintwell::tools::RunHtmlStyle(args, out, err, [](std::string_view block) {
    std::fwrite(block.data(), 1, block.size(), stdout);
  });
  std::fwrite(err.data(), 1, err.size(), stderr);
  std::fwrite(out.data(), 1, out.size(), stdout);
  return tintwell::tools::FinishStandardOutput("html-style", status);
}
