/*
 * Keeps one process-wide launcher pointer, with a desktop-backed object as the fallback when it is
 * null.
 */
#include "platform/Launcher.h"

#include <QDesktopServices>
#include <QProcess>

namespace tintwell {

namespace {

class DesktopLauncher final : public Launcher {
 public:
  bool OpenUrl(const QUrl& url) override { return QDesktopServices::openUrl(url); }
  bool StartDetached(const QString& program, const QStringList& arguments) override {
    return QProcess::startDetached(program, arguments);
  }
};

// Not owned here, so a launcher must outlive the time it is installed.
Launcher* installed = nullptr;

}  // namespace

Launcher& TheLauncher() {
  static DesktopLauncher real;
  return installed ? *installed : real;
}

Launcher* InstallLauncher(Launcher* launcher) {
  Launcher* previous = installed;
  installed = launcher;
  return previous;
}

}  // namespace tintwell
