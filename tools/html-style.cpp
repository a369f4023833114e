// Prints every element of an HTML file with chosen computed properties, for
// tests and checking styles by hand.
//
//   html-style [--props NAME,...] [--width W] [--height H] FILE

#include <cstdio>
#include <string>
#include <vector>

#include "tools/HtmlStyle.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string out, err;
  const int status = tintwell::tools::RunHtmlStyle(args, out, err);
  std::fwrite(err.data(), 1, err.size(), stderr);
  std::fwrite(out.data(), 1, out.size(), stdout);
  return std::fflush(stdout) == 0 ? status : 1;
}
