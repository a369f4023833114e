#include "platform/StartupFatalGuard.h"

#include <cstdio>
#include <cstdlib>

namespace tintwell {

namespace {

QtMessageHandler previousHandler = nullptr;

void EndOnFatal(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (previousHandler) previousHandler(type, context, message);
  if (type != QtFatalMsg) return;
  std::fflush(stderr);
  // Nothing of the program has started that an exit would need to close, and
  // half-made Qt objects must not be torn down.
  std::_Exit(1);
}

}  // namespace

TStartupFatalGuard::TStartupFatalGuard() : previous_(qInstallMessageHandler(EndOnFatal)) {
  previousHandler = previous_;
}

TStartupFatalGuard::~TStartupFatalGuard() {
  qInstallMessageHandler(previous_);
  previousHandler = nullptr;
}

}  // namespace tintwell
