// Renders an HTML file to a PNG through the Qt canvas, offscreen, for
// reference pictures, benchmarks and checking pages by eye.
//
//   html2png [--width W] [--height H] [--scale S] FILE OUT.png

#include "tools/Html2Png.h"

#include <QGuiApplication>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tools/ToolHeap.h"
#include "tools/ToolQtMessages.h"

int main(int argc, char** argv) {
  // Room for the trees of long pages; only what is touched is used.
  tintwell::tools::ReserveHugePageHeap(size_t(256) << 20);
  std::vector<std::string> args(argv + 1, argv + argc);
  std::unique_ptr<QGuiApplication> app;
  // Fonts need an application, never a display; it is made only for a page
  // that was read, so a refusal says nothing but why.
  auto startApplication = [&] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    tintwell::tools::QuietToolkitRemarks();
    app = std::make_unique<QGuiApplication>(argc, argv);
  };
  std::string out, err;
  const int status = tintwell::tools::RunHtml2Png(args, out, err, startApplication);
  std::fwrite(err.data(), 1, err.size(), stderr);
  std::fwrite(out.data(), 1, out.size(), stdout);
  return std::fflush(stdout) == 0 ? status : 1;
}
