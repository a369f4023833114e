#pragma once

// The application object that widget and screen benchmarks need. Without an
// X server the offscreen platform stands in. It is never freed: tearing it
// down among the exit-time statics is not safe.

#include <QApplication>

namespace tintwell::bench {

inline void EnsureApplication() {
  static int argc = 1;
  static char name[] = "bench";
  static char* argv[] = {name, nullptr};
  static QApplication* app = nullptr;
  if (app) return;
  if (qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "offscreen");
  app = new QApplication(argc, argv);
}

}  // namespace tintwell::bench
