/*
 * Derives the program's folder and name from one path, the override if set or else the running
 * executable, and wraps the file system checks that go with them. Folders are returned ending in
 * "/", so a file name can be appended directly.
 */
#include "main_window/SettingsLocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tintwell {

namespace {

std::string& ProgramFileOverride() {
  // Built on first call, so it is ready even for code that runs during static initialisation.
  static std::string path;
  return path;
}

std::string WithTrailingSlash(std::string folder) {
  // An empty folder becomes "/", the root, not a relative path.
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

std::string ProgramFile() {
  if (!ProgramFileOverride().empty()) return ProgramFileOverride();
  // Qt needs its application object to exist before this call.
  return QCoreApplication::applicationFilePath().toStdString();
}

void SetProgramFileOverride(std::string path) { ProgramFileOverride() = std::move(path); }

std::string ProgramFolder() {
  QFileInfo info(QString::fromStdString(ProgramFile()));
  return WithTrailingSlash(info.absolutePath().toStdString());
}

std::string ApplicationName() {
  // Only the last extension is cut: "tool.v2.exe" gives "tool.v2".
  return QFileInfo(QString::fromStdString(ProgramFile())).completeBaseName().toStdString();
}

std::string UserConfigFolder() {
  // GenericConfigLocation follows XDG_CONFIG_HOME and falls back to ~/.config.
  QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  if (folder.isEmpty()) folder = QDir::homePath() + "/.config";
  return WithTrailingSlash(folder.toStdString());
}

bool ForceFolders(const std::string& folder) {
  return QDir().mkpath(QString::fromStdString(folder));
}

bool RegularFileExists(const std::string& fileName) {
  if (fileName.empty()) return false;
  QFileInfo info(QString::fromStdString(fileName));
  return info.exists() && info.isFile();
}

std::string FileNameOnly(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  // A path ending in "/" gives an empty name.
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace tintwell
