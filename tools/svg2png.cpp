// svg2png [--width W] [--height H] IN.svg OUT.png: renders an SVG file
// offscreen at its own size (300 x 150 when it gives none) or the size given,
// on a transparent background. With one of the two sizes the other follows
// the document's aspect ratio.
#include <QGuiApplication>
#include <cstdio>
#include <memory>
#include <string>

#include "tools/SvgRaster.h"
#include "tools/ToolArguments.h"
#include "tools/ToolFiles.h"
#include "tools/ToolPage.h"
#include "tools/ToolPng.h"
#include "tools/ToolQtMessages.h"

int main(int argc, char** argv) {
  using namespace tintwell::tools;
  const TToolRange side{1, double(lumora::kMaxImageSide), true, true, ""};
  const TToolCommandLine line{
      "svg2png",
      "usage: svg2png [--width W] [--height H] IN.svg OUT.png\n"
      "Renders the SVG document IN.svg on a transparent background into OUT.png, W by\n"
      "H pixels. Without sizes the picture takes the document's own (300 by 150 when\n"
      "it gives none); with one of them the other follows the document's aspect\n"
      "ratio. Pictures have at most 16384 pixels a side and 64 Mpx.\n",
      {{"width", true, side}, {"height", true, side}},
      2,
      2};
  TToolArguments args;
  if (const auto stop = ParseToolArguments(line, argc, argv, args)) return *stop;
  int64_t sizes[2] = {0, 0};
  std::string why;
  if (!ReadToolNumber(line, args, "width", sizes[0], why) ||
      !ReadToolNumber(line, args, "height", sizes[1], why))
    return ToolMisuse(line, why);

  const std::string& in = args.Operands[0];
  const std::string& out = args.Operands[1];
  std::string text;
  if (!ReadToolText({"svg2png", "render"}, in, text, why)) {
    std::fwrite(why.data(), 1, why.size(), stderr);
    return 1;
  }
  TSvgRaster raster;
  if (!raster.Load(text, sizes[0], sizes[1], why, in)) {
    std::fputs(ToolComplaint("svg2png", "render", in, why).c_str(), stderr);
    return 1;
  }
  // The document holds what it needs: a photograph's data: URI is not held
  // once more through the painting.
  std::string().swap(text);
  // Fonts need an application, never a display; shapes alone need neither.
  std::unique_ptr<QGuiApplication> app;
  if (raster.MayDrawText()) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QuietToolkitRemarks();
    app = std::make_unique<QGuiApplication>(argc, argv);
  }
  const QImage image = raster.Paint();
  for (const auto& failure : raster.ImageFailures())
    std::fputs(ToolComplaint("svg2png", "read", "image " + failure.Href, failure.Reason).c_str(),
               stderr);
  if (!WritePngAtomically(image, out, why)) {
    std::fputs(ToolComplaint("svg2png", "write", out, why).c_str(), stderr);
    return 1;
  }
  return 0;
}
