// The application the harnesses that paint through the Qt canvas run under:
// fonts, painting and the image readers need one, and it never needs a
// display here. Include it in the harness's one source file.
#pragma once

#include <QGuiApplication>

#include "tools/ToolQtMessages.h"

namespace fuzzcheck {

// Makes the application once, offscreen whatever the environment says.
inline void StartOffscreenApplication(char* program) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  tintwell::tools::QuietToolkitRemarks();
  static int argc = 1;
  static char* argv[] = {program, nullptr};
  // Never deleted: the fonts and caches it holds outlive every run.
  static QGuiApplication* app = new QGuiApplication(argc, argv);
  (void)app;
}

}  // namespace fuzzcheck

// The system libraries under Qt keep what they allocate for the process (the
// font configuration above all): the leaks scripts/lsan.supp suppresses for
// the tests, so the plain command runs clean.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\nleak:libQt6\nleak:libglib\nleak:libdbus\nleak:libxcb\n"
         "leak:libX11\nleak:libgobject\n";
}
