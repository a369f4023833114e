// Renders an HTML file to a PNG through the Qt canvas, offscreen, for
// reference pictures, benchmarks and checking pages by eye.
//
//   html2png [--width W] [--height H] [--scale S] FILE OUT.png

#include <QGuiApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/Html2Png.h"

int main(int argc, char** argv) {
  // Fonts need an application, never a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string out, err;
  const int status = tintwell::tools::RunHtml2Png(args, out, err);
  std::fwrite(err.data(), 1, err.size(), stderr);
  std::fwrite(out.data(), 1, out.size(), stdout);
  return std::fflush(stdout) == 0 ? status : 1;
}
