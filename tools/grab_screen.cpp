// Saves the whole X screen as a PNG, to look at a running program under Xvfb:
//   xvfb-run -a sh -c 'tintwell & sleep 3; grab_screen shot.png'

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>

#include "tools/ToolArguments.h"
#include "tools/ToolPng.h"

int main(int argc, char** argv) {
  using namespace tintwell::tools;
  const TToolCommandLine line{"grab_screen",
                              "usage: grab_screen OUTPUT.png\n"
                              "Saves the whole screen of the display as a PNG. It has no options\n"
                              "but --help.\n",
                              {},
                              1,
                              1};
  TToolArguments args;
  if (const auto stop = ParseToolArguments(line, argc, argv, args)) return *stop;
  QGuiApplication app(argc, argv);
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) {
    std::fprintf(stderr, "grab_screen: no screen\n");
    return 1;
  }
  const QPixmap shot = screen->grabWindow(0);
  std::string why = "nothing was grabbed";
  if (shot.isNull() || !WritePngAtomically(shot.toImage(), args.Operands[0], why)) {
    std::fputs(ToolComplaint("grab_screen", "write", args.Operands[0], why).c_str(), stderr);
    return 1;
  }
  return 0;
}
