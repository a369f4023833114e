#pragma once

// While the application object is being made, Qt ends the process with an
// abort when it cannot reach a display or load a platform plugin: a SIGABRT
// and a core dump before any window, for what is a matter of the session.
// Inside the guard such a fatal message is written out as usual and the
// program ends with status 1 instead.

#include <QtGlobal>

namespace tintwell {

class TStartupFatalGuard {
 public:
  TStartupFatalGuard();
  ~TStartupFatalGuard();
  TStartupFatalGuard(const TStartupFatalGuard&) = delete;
  TStartupFatalGuard& operator=(const TStartupFatalGuard&) = delete;

 private:
  QtMessageHandler previous_;
};

}  // namespace tintwell
