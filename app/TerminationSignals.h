#pragma once

// Turns SIGTERM, SIGINT and SIGHUP (a logout, Ctrl+C in the terminal) into an
// ordinary close of the main window, so its settings are written as on any
// other exit instead of being lost with the process.

#include <functional>

namespace tintwell {

// Installs the handlers; `onSignal` runs later on the GUI thread. Returns false
// when the signals could not be routed (the program then runs without).
bool RouteTerminationSignals(std::function<void()> onSignal);

}  // namespace tintwell
