#pragma once

// The window of mdview and htmlview: one file shown in the library's view,
// scrolled with the wheel and keys, zoomed with Ctrl+wheel, links inside the
// page followed. --grab OUT.png paints the window once into a PNG and quits,
// so the tools also run without a screen; --width and --height size both.

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <cstdio>
#include <exception>
#include <string>

#include "render/foundation/Limits.h"
#include "render/view/MarkdownView.h"
#include "tools/ToolArguments.h"
#include "tools/ToolFiles.h"
#include "tools/ToolPage.h"
#include "tools/ToolPng.h"
#include "tools/ToolQtMessages.h"

namespace tintwell::tools {

// Shows the file named on the command line; markdown chooses the view.
inline int RunViewWindow(int argc, char** argv, std::string_view tool, bool markdown) {
  const std::string usage =
      "usage: " + std::string(tool) +
      " [--width W] [--height H] [--grab OUT.png] FILE\n"
      "Shows FILE in a window W by H pixels (800 by 600), of at most 64 Mpx. With\n"
      "--grab it paints the window once into OUT.png, W by H pixels, and quits; no\n"
      "screen is needed. Each image, style sheet or font the page names that cannot\n"
      "be read is said on standard error.\n";
  const double side = double(lumora::kMaxImageSide);
  const TToolCommandLine line{tool,
                              usage,
                              {{"width", true, TToolRange{1, side, true, true, "800"}},
                               {"height", true, TToolRange{1, side, true, true, "600"}},
                               {"grab", true}},
                              1,
                              1};
  TToolArguments args;
  if (const auto stop = ParseToolArguments(line, argc, argv, args)) return *stop;
  int size[2] = {800, 600};
  std::string why;
  if (!ReadToolNumber(line, args, "width", size[0], why) ||
      !ReadToolNumber(line, args, "height", size[1], why))
    return ToolMisuse(line, why);
  if (int64_t{size[0]} * size[1] > lumora::kMaxImagePixels)
    return ToolMisuse(line, "the window may have at most 64 Mpx");
  const std::string& path = args.Operands[0];
  std::string text;
  if (!ReadToolText({tool, "show"}, path, text, why)) {
    std::fwrite(why.data(), 1, why.size(), stderr);
    return 1;
  }
  const std::string* grab = args.Value("grab");
  if (grab && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM") &&
      qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QuietToolkitRemarks();
  QApplication app(argc, argv);

  lumora::TLumoraMarkdownView view;
  view.resize(size[0], size[1]);
  view.setWindowTitle(QString::fromStdString(path));
  // Images and style sheets next to the file are found relative to it.
  const std::string folder =
      QFileInfo(QString::fromStdString(path)).absolutePath().toStdString() + "/";
  view.GetCore().GetContainer().SetPageLocation(folder);
  // Each resource the page names that cannot be read is said once, when it
  // is first looked for.
  view.GetCore().GetContainer().OnLoadFailure = [tool](lumora::TLumoraNativeContainer*,
                                                       const lumora::TLumoraLoadFailure& failure) {
    std::fputs(ToolLoadFailureComplaint(tool, failure).c_str(), stderr);
  };
  view.GetCore().OnAnchorClick = [&](void*, const std::string& url) {
    std::printf("link: %s\n", url.c_str());
    std::fflush(stdout);
  };
  try {
    if (markdown)
      view.RenderMarkdown(text, folder);
    else
      view.LoadHtml(text, folder);
  } catch (const std::exception& error) {
    std::fputs(ToolComplaint(tool, "show", path, error.what()).c_str(), stderr);
    return 1;
  }
  if (grab) {
    if (!WritePngAtomically(view.grab().toImage(), *grab, why)) {
      std::fputs(ToolComplaint(tool, "write", *grab, why).c_str(), stderr);
      return 1;
    }
    return 0;
  }
  view.show();
  return app.exec();
}

}  // namespace tintwell::tools
