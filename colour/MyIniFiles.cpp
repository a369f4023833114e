/*
 * Keeps an INI file as its raw lines and parses them again on each lookup or change, so lines that
 * are not touched keep their text and order. The searches walk the list with an inSection flag
 * that each header line sets anew. A write edits the lines through SetValue and then asks
 * SaveUnlessUpdating, which rewrites the file unless an update is open. The free helpers load a
 * shared store for a single call, while TIniFacade forwards to a store of its own.
 */
#include "colour/MyIniFiles.h"

#include <QFileInfo>
#include <QString>

#include "colour/StringUtils.h"

namespace tintwell {

namespace {

std::string_view Trim(std::string_view text) {
  // Control characters count as blanks too. The cast matters where char is signed: UTF-8 bytes
  // from 128 up would be negative and would be trimmed away.
  const auto isSpace = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Folds ASCII letters only and ignores the locale, so accented letters in names match only byte
// for byte.
char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  }
  return true;
}

std::string WithoutLineBreaks(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (const char c : text) {
    if (c != '\r' && c != '\n') result += c;
  }
  return result;
}

// One line of the file as the store sees it.
struct IniLine {
  // The views point into the parsed line, so they hold only until that line is changed or deleted.
  enum Kind { Blank, Header, Entry } kind = Blank;
  std::string_view name;   // section name of a header, trimmed key of an entry
  std::string_view value;  // trimmed text after the first "=" of an entry
};

IniLine ParseLine(std::string_view line) {
  const std::string_view trimmed = Trim(line);
  if (trimmed.empty()) return {};
  if (trimmed.front() == '[') {
    const std::size_t close = trimmed.find(']');
    // The name starts at index 1, so its length is close - 1: in "[Main]" close is 5 and four
    // characters are taken. A header without "]" gets an empty name but still ends the section
    // before it.
    const std::string_view name =
        close == std::string_view::npos ? std::string_view() : Trim(trimmed.substr(1, close - 1));
    return {IniLine::Header, name, {}};
  }
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return {IniLine::Entry, {}, {}};
  // Only the first "=" divides the line: "a=b=c" has the key "a" and the value "b=c".
  return {IniLine::Entry, Trim(line.substr(0, equals)), Trim(line.substr(equals + 1))};
}

// Each end is checked by itself and loses at most one quote. The second emptiness test covers a
// value that is a single quote character.
std::string Unquote(std::string_view value) {
  if (!value.empty() && value.front() == '"') value.remove_prefix(1);
  if (!value.empty() && value.back() == '"') value.remove_suffix(1);
  return std::string(value);
}

std::unique_ptr<TIniFile> sharedIni;

// A static inside the function is built on first use, so the observer can be set at any point of
// program start. The reference lets SetIniSaveObserver assign to it.
std::function<void(const std::string&)>& SaveObserver() {
  static std::function<void(const std::string&)> observer;
  return observer;
}

// Closes the shared store however the call in between ends.
struct SharedIniScope {
  explicit SharedIniScope(const std::string& fileName) { OpenSharedIni(fileName); }
  ~SharedIniScope() { CloseSharedIni(); }
  SharedIniScope(const SharedIniScope&) = delete;
  SharedIniScope& operator=(const SharedIniScope&) = delete;
};

}  // namespace

TIniFile::TIniFile(std::string fileName) : fileName_(std::move(fileName)) {
  // A name at which nothing exists leaves unreadable_ false, so the first save can create the
  // file.
  if (!lines_.LoadFromFile(fileName_)) {
    lines_.Clear();
    // Whatever stands at the name but cannot be read must not be overwritten
    // by a save of the empty list.
    unreadable_ = QFileInfo::exists(QString::fromUtf8(fileName_));
  }
}

// The first matching entry wins, and a section that occurs more than once is searched in each of
// its places. Quotes are taken off a stored value but not off the default.
std::string TIniFile::GetValue(std::string_view section, std::string_view key,
                               std::string_view defaultValue) const {
  bool inSection = false;
  for (const std::string& text : lines_) {
    const IniLine line = ParseLine(text);
    if (line.kind == IniLine::Header) {
      inSection = SameName(line.name, section);
    } else if (inSection && line.kind == IniLine::Entry && SameName(line.name, key)) {
      return Unquote(line.value);
    }
  }
  return std::string(defaultValue);
}

void TIniFile::SetValue(std::string_view section, std::string_view key, std::string_view value) {
  const std::string cleanKey = WithoutLineBreaks(key);
  const std::string cleanValue = WithoutLineBreaks(value);
  const std::string newLine = cleanKey + "=" + cleanValue;
  const std::string cleanSection = WithoutLineBreaks(section);
  bool inSection = false;
  for (int i = 0; i < lines_.Count(); ++i) {
    const IniLine line = ParseLine(lines_[i]);
    if (line.kind == IniLine::Header) {
      const bool matches = SameName(line.name, cleanSection);
      if (inSection && !matches) {
        // Index i is the header that ends the section, so inserting there makes the new line the
        // section's last. With "[A]", "x=1", "[B]", a new key for A goes in at index 2.
        lines_.Insert(i, newLine);
        return;
      }
      inSection = matches;
    } else if (inSection && line.kind == IniLine::Entry && SameName(line.name, cleanKey)) {
      // The key keeps the spelling it has in the file. line.name is a view of the very line being
      // replaced, so it is copied into a new string before Put runs.
      lines_.Put(i, std::string(line.name) + "=" + cleanValue);
      return;
    }
  }
  // Still being in the section here means it is the last one in the file, so appending the entry
  // is enough; otherwise a header is added first.
  if (!inSection) lines_.Add("[" + std::string(Trim(cleanSection)) + "]");
  lines_.Add(newLine);
}

bool TIniFile::UpdateFile() {
  if (unreadable_) return false;
  const bool saved = lines_.SaveToFile(fileName_);
  // The observer is called after a failed save as well, but not when the save was refused above.
  if (SaveObserver()) SaveObserver()(fileName_);
  return saved;
}

bool TIniFile::SaveUnlessUpdating() { return updateDepth_ > 0 || UpdateFile(); }

bool TIniFile::EndUpdate() {
  // Without an open update this just saves, which keeps the depth from going below zero. With two
  // updates open, the first call takes the depth from 2 to 1 and returns true, and the second
  // reaches 0 and saves.
  if (updateDepth_ == 0) return UpdateFile();
  return --updateDepth_ > 0 || UpdateFile();
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view defaultValue) const {
  return GetValue(section, key, defaultValue);
}

std::int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key,
                                   std::int32_t defaultValue) const {
  const std::string text = GetValue(section, key, std::to_string(defaultValue));
  std::int32_t value = 0;
  // Trimmed again because removing the quotes can bare blanks that stood inside them, as in " 5 "
  // written with its quotes.
  return TryTextToInt(Trim(text), value) ? value : defaultValue;
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
  // The "-1" stands for a missing key: it is neither "1" nor "0", so the caller's default is
  // returned.
  const std::string value = GetValue(section, key, "-1");
  const std::string_view text = Trim(value);
  if (text == "1") return true;
  if (text == "0") return false;
  return defaultValue;
}

bool TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  SetValue(section, key, value);
  return SaveUnlessUpdating();
}

bool TIniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
  return WriteString(section, key, std::to_string(value));
}

bool TIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  return WriteString(section, key, value ? "1" : "0");
}

StringList TIniFile::ReadSection(std::string_view section) const {
  StringList keys;
  bool inSection = false;
  for (const std::string& text : lines_) {
    const IniLine line = ParseLine(text);
    if (line.kind == IniLine::Header) {
      inSection = SameName(line.name, section);
    } else if (inSection && line.kind == IniLine::Entry && !line.name.empty()) {
      keys.Add(std::string(line.name));
    }
  }
  return keys;
}

void TIniFile::RemoveSection(std::string_view section) {
  bool inSection = false;
  // The index moves on only when nothing was deleted, because Delete brings the next line to
  // position i. Every section of that name is removed, not just the first.
  for (int i = 0; i < lines_.Count();) {
    const IniLine line = ParseLine(lines_[i]);
    if (line.kind == IniLine::Header) inSection = SameName(line.name, section);
    if (inSection) {
      lines_.Delete(i);
    } else {
      ++i;
    }
  }
}

void SetIniSaveObserver(std::function<void(const std::string& fileName)> observer) {
  SaveObserver() = std::move(observer);
}

void OpenSharedIni(const std::string& fileName) {
  sharedIni = std::make_unique<TIniFile>(fileName);
}

void CloseSharedIni() { ReleaseAndClear(sharedIni); }

bool ReadIniBool(std::string_view section, std::string_view key, bool defaultValue,
                 const std::string& fileName) {
  const SharedIniScope scope(fileName);
  // The result is computed before scope is destroyed, so the store is still open while it is read.
  return sharedIni->ReadBool(section, key, defaultValue);
}

bool WriteIniString(std::string_view section, std::string_view key, std::string_view value,
                    const std::string& fileName) {
  const SharedIniScope scope(fileName);
  return sharedIni->WriteString(section, key, value);
}

bool WriteIniBool(std::string_view section, std::string_view key, bool value,
                  const std::string& fileName) {
  const SharedIniScope scope(fileName);
  return sharedIni->WriteBool(section, key, value);
}

std::string TIniFacade::ReadString(std::string_view section, std::string_view key,
                                   std::string_view defaultValue) const {
  return store_.ReadString(section, key, defaultValue);
}

std::int32_t TIniFacade::ReadInteger(std::string_view section, std::string_view key,
                                     std::int32_t defaultValue) const {
  return store_.ReadInteger(section, key, defaultValue);
}

bool TIniFacade::WriteString(std::string_view section, std::string_view key,
                             std::string_view value) {
  if (section.empty() || key.empty()) return false;
  return store_.WriteString(section, key, value);
}

bool TIniFacade::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
  // Goes through the facade's own WriteString so that the check for an empty section or key
  // applies here too.
  return WriteString(section, key, std::to_string(value));
}

bool TIniFacade::EraseSection(std::string_view section) {
  store_.RemoveSection(section);
  // Saves even if no such section was found; inside an update the removal waits for the outermost
  // EndUpdate.
  return store_.SaveUnlessUpdating();
}

}  // namespace tintwell
