#pragma once

// Temporary files that atomic saves leave when the process dies between
// writing the new content and the rename over the old file.

#include <functional>
#include <string>
#include <string_view>

namespace tintwell {

// Whether `name` is `savedName`, a dot and the six random letters of a save's
// temporary file. Letters of one case only, or any digit, are taken for a name
// of the user's ("tintwell.ini.backup", "tintwell.ini.BACKUP", "x.kll.bak001")
// and left alone.
bool IsSaveLeftoverOf(std::string_view name, std::string_view savedName);

// A leftover younger than this may belong to a save another running copy of
// the program is making right now, so it is left for a later start.
inline constexpr int kLeftoverMinimumAgeSeconds = 120;

// Removes from the folder every regular file that is a leftover of a file
// name `isOurs` accepts and was last written at least
// kLeftoverMinimumAgeSeconds ago; the number removed.
int RemoveSaveLeftovers(const std::string& folder,
                        const std::function<bool(std::string_view fileName)>& isOurs);

}  // namespace tintwell
