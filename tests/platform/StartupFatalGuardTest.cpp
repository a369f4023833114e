// A fatal message of Qt while the application object is made ends the
// program with status 1, not with an abort.

#include <gtest/gtest.h>

#include <QString>

#include "platform/StartupFatalGuard.h"

namespace tintwell {
namespace {

QtMsgType lastType = QtDebugMsg;
void Recorder(QtMsgType type, const QMessageLogContext&, const QString&) { lastType = type; }

TEST(StartupFatalGuard, AFatalMessageEndsWithStatusOneAndItsText) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const TStartupFatalGuard guard;
        qFatal("could not connect to display :987");
      },
      ::testing::ExitedWithCode(1), "could not connect to display :987");
}

TEST(StartupFatalGuard, OtherMessagesPassAndTheHandlerComesBack) {
  const QtMessageHandler saved = qInstallMessageHandler(Recorder);
  {
    const TStartupFatalGuard guard;
    qWarning("still heard");
    EXPECT_EQ(lastType, QtWarningMsg);
  }
  lastType = QtDebugMsg;
  qInfo("heard again");
  EXPECT_EQ(lastType, QtInfoMsg);
  qInstallMessageHandler(saved);
}

}  // namespace
}  // namespace tintwell
