// svg2png [--width W] [--height H] IN.svg OUT.png: renders an SVG file
// offscreen at its own size (300 x 150 when it gives none) or the size given,
// on a transparent background. With one of the two sizes the other follows
// the document's aspect ratio.
#include <QGuiApplication>
#include <charconv>
#include <cstdio>
#include <string>

#include "tools/SvgRaster.h"
#include "tools/ToolArguments.h"
#include "tools/ToolFiles.h"
#include "tools/ToolPng.h"

namespace {

// A whole number of pixels above 0, or 0.
int64_t ReadSize(const std::string& text) {
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value > 0 ? value : 0;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tintwell::tools;
  const TToolCommandLine line{"svg2png",
                              "usage: svg2png [--width W] [--height H] IN.svg OUT.png\n",
                              {{"width", true}, {"height", true}},
                              2,
                              2};
  TToolArguments args;
  if (const auto stop = ParseToolArguments(line, argc, argv, args)) return *stop;
  int64_t sizes[2] = {0, 0};
  const char* names[2] = {"width", "height"};
  for (int i = 0; i < 2; ++i)
    if (const std::string* value = args.Value(names[i]))
      if ((sizes[i] = ReadSize(*value)) == 0)
        return ToolMisuse(line, std::string("the ") + names[i] + " must be a whole number above 0");

  const std::string& in = args.Operands[0];
  const std::string& out = args.Operands[1];
  std::string text, why;
  if (!ReadFileCapped(in, text, why)) {
    std::fprintf(stderr, "svg2png: cannot read %s: %s\n", in.c_str(), why.c_str());
    return 1;
  }
  TSvgRaster raster;
  if (!raster.Load(text, sizes[0], sizes[1], why, in)) {
    std::fprintf(stderr, "svg2png: cannot render %s: %s\n", in.c_str(), why.c_str());
    return 1;
  }
  // Fonts need an application, never a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QImage image = raster.Paint();
  if (!WritePngAtomically(image, out, why)) {
    std::fprintf(stderr, "svg2png: cannot write %s: %s\n", out.c_str(), why.c_str());
    return 1;
  }
  return 0;
}
