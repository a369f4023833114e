// Lays an HTML file out with fixed font metrics and prints the render tree,
// for golden tests and checking layout by hand.
//
//   html-layout [--width W] [--height H] [--font-size S] FILE

#include <cstdio>
#include <string>
#include <vector>

#include "tools/HtmlLayout.h"
#include "tools/ToolFiles.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string out, err;
  const int status = tintwell::tools::RunHtmlLayout(args, out, err);
  std::fwrite(err.data(), 1, err.size(), stderr);
  std::fwrite(out.data(), 1, out.size(), stdout);
  return tintwell::tools::FinishStandardOutput("html-layout", status);
}
