#pragma once

// Where the program and its settings live: the executable's folder and name,
// and the per-user configuration folder.

#include <string>

namespace tintwell {

// Full path of the executable. A non-empty override replaces it (a test runs
// the program as if installed elsewhere); an empty one restores the real path.
std::string ProgramFile();
void SetProgramFileOverride(std::string path);

// The executable's folder with a trailing "/".
std::string ProgramFolder();
// The executable's file name without its extension.
std::string ApplicationName();
// $XDG_CONFIG_HOME (or ~/.config) with a trailing "/".
std::string UserConfigFolder();
// Creates the folder and any missing parents; false when it is not there after.
bool ForceFolders(const std::string& folder);
// Whether a regular file (or a link to one) of that name exists.
bool RegularFileExists(const std::string& fileName);
// The name after the last "/".
std::string FileNameOnly(const std::string& path);

}  // namespace tintwell
