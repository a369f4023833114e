/*
 * Keeps dialog choices as entries of one settings section, under keys the caller supplies. Each
 * write exists twice: the overload taking a file name opens a store and passes it to the overload
 * taking a store, which holds the actual rules. File names and folders are cut from a path at the
 * same point, so the two parts together always give the path back.
 */
#include "colour/DialogMemory.h"

#include "colour/MyIniFiles.h"

namespace tintwell {

namespace {

// For "/tmp/x.css" this is 5, giving the name "x.css" and the folder "/tmp/". Without a "/" it is
// 0: the whole path is the name and the folder is empty.
std::size_t AfterLastSeparator(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? 0 : slash + 1;
}

std::string ReadEntry(std::string_view key, std::string_view defaultValue,
                      const std::string& iniFileName) {
  return TIniFacade(iniFileName).ReadString(kDialogMemorySection, key, defaultValue);
}

}  // namespace

bool WriteDialogFilterIndex(std::int32_t filterIndex, std::string_view key, TIniFacade& ini) {
  if (filterIndex == -1) return false;
  return ini.WriteInteger(kDialogMemorySection, key, filterIndex);
}

bool WriteDialogFilterIndex(std::int32_t filterIndex, std::string_view key,
                            const std::string& iniFileName) {
  TIniFacade ini(iniFileName);
  return WriteDialogFilterIndex(filterIndex, key, ini);
}

std::int32_t ReadDialogFilterIndex(std::string_view key, const std::string& iniFileName) {
  // The default is 0, not the -1 that the write refuses.
  return TIniFacade(iniFileName).ReadInteger(kDialogMemorySection, key, 0);
}

bool WriteDialogFileName(std::string_view path, std::string_view key, TIniFacade& ini) {
  if (path.empty()) return false;
  return ini.WriteString(kDialogMemorySection, key, path.substr(AfterLastSeparator(path)));
}

bool WriteDialogFileName(std::string_view path, std::string_view key,
                         const std::string& iniFileName) {
  TIniFacade ini(iniFileName);
  return WriteDialogFileName(path, key, ini);
}

std::string ReadDialogFileName(std::string_view key, const std::string& iniFileName) {
  return ReadEntry(key, "", iniFileName);
}

bool WriteDialogFolder(std::string_view path, std::string_view key, TIniFacade& ini) {
  if (path.empty()) return false;
  return ini.WriteString(kDialogMemorySection, key, path.substr(0, AfterLastSeparator(path)));
}

bool WriteDialogFolder(std::string_view path, std::string_view key,
                       const std::string& iniFileName) {
  TIniFacade ini(iniFileName);
  return WriteDialogFolder(path, key, ini);
}

std::string ReadDialogFolder(std::string_view key, const std::string& iniFileName) {
  // The default stands in for a missing entry, so callers can tell it from a stored folder.
  return ReadEntry(key, kNoDialogFolder, iniFileName);
}

}  // namespace tintwell
