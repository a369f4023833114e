/*
 * Clears a folder of the temporary files that interrupted saves leave behind. Each entry's name is
 * cut back by a fixed length to the name it would have been saved under. The caller's predicate
 * judges that shorter name, the suffix test judges the rest, and the age test comes last before
 * the removal.
 */
#include "colour/SaveLeftovers.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace tintwell {

namespace {

constexpr std::size_t kRandomLength = 6;

bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLetter(char c) { return IsLower(c) || IsUpper(c); }

}  // namespace

bool IsSaveLeftoverOf(std::string_view name, std::string_view savedName) {
  // The exact length, checked first, keeps the index and the substr below inside name.
  if (savedName.empty() || name.size() != savedName.size() + 1 + kRandomLength) return false;
  if (!name.starts_with(savedName) || name[savedName.size()] != '.') return false;
  const std::string_view suffix = name.substr(savedName.size() + 1);
  // Qt draws the six from the letters of both cases and never a digit.
  return std::all_of(suffix.begin(), suffix.end(), IsLetter) &&
         !std::all_of(suffix.begin(), suffix.end(), IsLower) &&
         !std::all_of(suffix.begin(), suffix.end(), IsUpper);
}

int RemoveSaveLeftovers(const std::string& folder,
                        const std::function<bool(std::string_view fileName)>& isOurs) {
  const QDir dir(QString::fromUtf8(folder));
  int removed = 0;
  // Links are left alone: what they point to is not ours to remove.
  const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
  const QDateTime youngest = QDateTime::currentDateTimeUtc().addSecs(-kLeftoverMinimumAgeSeconds);
  for (const QString& entry : names) {
    const std::string name = entry.toStdString();
    // A shorter name would make the subtraction below wrap, and one of exactly seven bytes would
    // leave an empty saved name.
    if (name.size() <= 1 + kRandomLength) continue;
    const std::string_view savedName =
        std::string_view(name).substr(0, name.size() - 1 - kRandomLength);
    if (!isOurs(savedName) || !IsSaveLeftoverOf(name, savedName)) continue;
    if (QFileInfo(dir.filePath(entry)).lastModified().toUTC() > youngest) continue;
    // A file that cannot be removed is left uncounted and the loop goes on.
    if (QFile::remove(dir.filePath(entry))) ++removed;
  }
  return removed;
}

}  // namespace tintwell
