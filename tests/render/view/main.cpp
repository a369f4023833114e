#include <gtest/gtest.h>

#include <QApplication>

// Widgets need an application object. Test discovery runs the binary during
// the build, where no platform is chosen, so offscreen is the fallback.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
