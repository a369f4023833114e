// Saves the whole X screen as a PNG, to look at a running program under Xvfb:
//   xvfb-run -a sh -c 'tintwell & sleep 3; grab_screen shot.png'

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: grab_screen OUTPUT.png\n");
    return 2;
  }
  QGuiApplication app(argc, argv);
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) {
    std::fprintf(stderr, "grab_screen: no screen\n");
    return 1;
  }
  QPixmap shot = screen->grabWindow(0);
  if (shot.isNull() || !shot.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
    std::fprintf(stderr, "grab_screen: could not save %s\n", argv[1]);
    return 1;
  }
  return 0;
}
