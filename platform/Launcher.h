#pragma once

// Everything that hands work to the desktop outside the program -- opening a
// folder, a web page, a mail or a help file with its default handler, and
// starting a new process -- goes through the installed Launcher, so tests
// can record the requests instead of launching anything.

#include <QString>
#include <QStringList>
#include <QUrl>
#include <vector>

namespace tintwell {

class Launcher {
 public:
  virtual ~Launcher() = default;

  // Asks the desktop to open the address with its default handler; false
  // when no handler took it.
  virtual bool OpenUrl(const QUrl& url) = 0;
  // Starts the program as a process of its own, without waiting; false when
  // it could not be started.
  virtual bool StartDetached(const QString& program, const QStringList& arguments) = 0;
};

// The launcher in use: the installed one, else the desktop's.
Launcher& TheLauncher();
// Installs a launcher (nullptr for the desktop's); returns the previous one.
Launcher* InstallLauncher(Launcher* launcher);

// Installs a launcher for the lifetime of the scope.
class TScopedLauncher {
 public:
  explicit TScopedLauncher(Launcher& launcher) : previous_(InstallLauncher(&launcher)) {}
  ~TScopedLauncher() { InstallLauncher(previous_); }
  TScopedLauncher(const TScopedLauncher&) = delete;
  TScopedLauncher& operator=(const TScopedLauncher&) = delete;

 private:
  Launcher* previous_;
};

// A Launcher for tests: launches nothing, keeps every request and answers
// with the given results.
class TRecordingLauncher final : public Launcher {
 public:
  struct Started {
    QString program;
    QStringList arguments;
  };

  bool openResult = true;
  bool startResult = true;
  std::vector<QUrl> openedUrls;
  std::vector<Started> started;

  bool OpenUrl(const QUrl& url) override {
    openedUrls.push_back(url);
    return openResult;
  }
  bool StartDetached(const QString& program, const QStringList& arguments) override {
    started.push_back({program, arguments});
    return startResult;
  }
};

}  // namespace tintwell
