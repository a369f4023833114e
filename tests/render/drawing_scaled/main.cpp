#include <gtest/gtest.h>

#include <QApplication>

// These tests see a screen scaled by 1.5, as a high-DPI desktop shows it; Qt
// reads the factor when the application starts.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_SCALE_FACTOR", "1.5");
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
