#pragma once

// The settings store: an INI file held as its list of lines, searched on every
// read and saved whole after every write. Section names and keys match with
// the letters a to z folded; reads fall back to their defaults and nothing
// here throws.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "colour/StringList.h"

namespace tintwell {

class TIniFile {
 public:
  // Loads the file; a missing or unreadable file reads as empty.
  explicit TIniFile(std::string fileName);

  const std::string& FileName() const { return fileName_; }
  const StringList& Lines() const { return lines_; }

  std::string GetValue(std::string_view section, std::string_view key,
                       std::string_view defaultValue) const;
  // Changes the lines without saving. CR and LF are left out of what is
  // written, so a value can never start a line or a section of its own.
  void SetValue(std::string_view section, std::string_view key, std::string_view value);
  // Replaces the file atomically; false when the file could not be written or
  // when it exists but could not be read (saving would then lose its content).
  bool UpdateFile();

  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const;
  std::int32_t ReadInteger(std::string_view section, std::string_view key,
                           std::int32_t defaultValue) const;
  // "1" is true and "0" false; anything else gives the default.
  bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;

  // Each write saves the file and reports whether that worked; inside an
  // update it only changes the lines and reports true.
  bool WriteString(std::string_view section, std::string_view key, std::string_view value);
  bool WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
  bool WriteBool(std::string_view section, std::string_view key, bool value);

  // Between BeginUpdate and its EndUpdate the writes change only the lines;
  // the outermost EndUpdate saves them in one atomic replace, so a group of
  // keys reaches the file together or not at all, and a large file is written
  // once rather than once a key. EndUpdate reports that save (true when an
  // outer update still holds it back).
  void BeginUpdate() { ++updateDepth_; }
  bool EndUpdate();

  // Key names of every line in the section, in file order.
  StringList ReadSection(std::string_view section) const;
  // Removes the section's headers and lines (without saving).
  void RemoveSection(std::string_view section);

 private:
  friend class TIniFacade;
  bool SaveUnlessUpdating();
  std::string fileName_;
  StringList lines_;
  bool unreadable_ = false;
  int updateDepth_ = 0;
};

// Runs after every save of a store with the file's name, so a test can look
// at the file at each moment a kill could leave it. Empty to stop.
void SetIniSaveObserver(std::function<void(const std::string& fileName)> observer);

// One store kept open for a single call of the helpers below.
void OpenSharedIni(const std::string& fileName);
void CloseSharedIni();
bool ReadIniBool(std::string_view section, std::string_view key, bool defaultValue,
                 const std::string& fileName);
bool WriteIniString(std::string_view section, std::string_view key, std::string_view value,
                    const std::string& fileName);
bool WriteIniBool(std::string_view section, std::string_view key, bool value,
                  const std::string& fileName);

// The general-purpose INI object that the dialog memory and the file-menu
// handler use, over the same store and file format: writes save at once and
// an empty section or key stores nothing.
class TIniFacade {
 public:
  explicit TIniFacade(std::string fileName) : store_(std::move(fileName)) {}

  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const;
  std::int32_t ReadInteger(std::string_view section, std::string_view key,
                           std::int32_t defaultValue) const;
  bool WriteString(std::string_view section, std::string_view key, std::string_view value);
  bool WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
  StringList ReadSection(std::string_view section) const { return store_.ReadSection(section); }
  bool EraseSection(std::string_view section);
  void BeginUpdate() { store_.BeginUpdate(); }
  bool EndUpdate() { return store_.EndUpdate(); }

 private:
  TIniFile store_;
};

}  // namespace tintwell
