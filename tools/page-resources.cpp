// Loads a local page through the native container on the Qt canvas and lists
// the style sheets, images and fonts its markup and style named, each with
// what came of it, to check by hand what a page reaches. A page reads local files wherever they
// lie, but for the system's pseudo-files; --page-folder-only narrows its reads to the page's folder
// tree.
//
//   page-resources [--page-folder-only] page.html

#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "render/dom/Document.h"
#include "render/drawing/QtCanvas.h"
#include "render/paint/NativeContainer.h"
#include "render/svg/SvgCanvasImage.h"
#include "tools/ToolArguments.h"
#include "tools/ToolFiles.h"
#include "tools/ToolPage.h"
#include "tools/ToolQtMessages.h"

int main(int argc, char** argv) {
  using namespace tintwell::tools;
  const TToolCommandLine line{
      "page-resources",
      "usage: page-resources [--page-folder-only] page.html\n"
      "Lists the style sheets, images and fonts the page names, one a line with what\n"
      "came of it: read, the image's size, or why it could not be read; the status\n"
      "is 1 when one could not. The page reads the local files it names wherever\n"
      "they lie, but under /proc, /sys and /dev; --page-folder-only keeps its reads\n"
      "inside the page's folder tree.\n",
      {{"page-folder-only"}},
      1,
      1};
  TToolArguments args;
  if (const auto stop = ParseToolArguments(line, argc, argv, args)) return *stop;
  const std::string& path = args.Operands[0];
  std::string html, err;
  if (!ReadToolText({"page-resources", "load"}, path, html, err)) {
    std::fwrite(err.data(), 1, err.size(), stderr);
    return 1;
  }
  // Fonts need an application, never a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QuietToolkitRemarks();
  QGuiApplication app(argc, argv);

  lumora::TLumoraQtCanvas canvas;
  // SVG images are read as the tools that show pages read them.
  canvas.SetSvgLoader(std::make_unique<lumora::TLumoraSvgCanvasLoader>());
  lumora::TLumoraNativeContainer container(canvas);
  container.SetPageLocation(std::filesystem::absolute(path).parent_path().string());
  container.LocalReadsInPageFolder = args.Has("page-folder-only");
  const auto document =
      lumora::TLumoraDocument::CreateFromString(std::move(html), &container, "", "");

  std::vector<std::string> lines;
  for (const auto& [url, sheet] : container.CssCache)
    lines.push_back("style sheet " + url + ": read");
  auto size = [&](lumora::TLumoraImageHandle image) {
    float width = 0, height = 0;
    canvas.GetImageSize(image, width, height);
    return std::to_string(int(width)) + "x" + std::to_string(int(height));
  };
  for (const auto& [url, image] : container.ImageCache)
    lines.push_back("image " + url + ": " + size(image));
  for (const auto& [url, animation] : container.AnimationCache)
    lines.push_back("animation " + url + ": " + size(animation->Frames[0].Image) + ", " +
                    std::to_string(animation->FrameCount()) + " frames");
  for (const lumora::TLumoraLoadFailure& failure : container.LoadFailures)
    lines.push_back(failure.Kind + " " + failure.Url + ": " + failure.Reason);
  std::sort(lines.begin(), lines.end());
  for (const std::string& text : lines) std::printf("%s\n", text.c_str());
  return FinishStandardOutput("page-resources", container.LoadFailures.empty() ? 0 : 1);
}
