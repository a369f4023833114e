#pragma once

// What each open and save dialog remembers between uses: its filter index and
// the last file name or folder, in section "Files" of the settings file. Every
// call opens the file afresh, so it always sees what is on disk now.

#include <cstdint>
#include <string>
#include <string_view>

namespace tintwell {

class TIniFacade;

inline constexpr std::string_view kDialogMemorySection = "Files";
// Names no folder, so a dialog given it opens in its usual place.
inline constexpr std::string_view kNoDialogFolder = "[none]";

// An index of -1 (no choice) is not stored. True when the entry was written.
bool WriteDialogFilterIndex(std::int32_t filterIndex, std::string_view key,
                            const std::string& iniFileName);
std::int32_t ReadDialogFilterIndex(std::string_view key, const std::string& iniFileName);

// Store the part of the path after, or up to and including, its last "/";
// an empty path (a cancelled dialog) stores nothing. True when written.
bool WriteDialogFileName(std::string_view path, std::string_view key,
                         const std::string& iniFileName);
std::string ReadDialogFileName(std::string_view key, const std::string& iniFileName);
bool WriteDialogFolder(std::string_view path, std::string_view key, const std::string& iniFileName);
std::string ReadDialogFolder(std::string_view key, const std::string& iniFileName);

// The same writes into an open store, so that the entries one use of a dialog
// leaves reach the file together in the store's one save of an update.
bool WriteDialogFilterIndex(std::int32_t filterIndex, std::string_view key, TIniFacade& ini);
bool WriteDialogFileName(std::string_view path, std::string_view key, TIniFacade& ini);
bool WriteDialogFolder(std::string_view path, std::string_view key, TIniFacade& ini);

}  // namespace tintwell
