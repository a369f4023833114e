#pragma once

// The two checks every save of a new colour list makes: a chosen name with a
// refused extension is turned down with a message, and a write that fails is
// reported instead of passing in silence.

#include <string>

#include "colour/StringList.h"

namespace tintwell {

// True (after the message ".exe is not permitted extension") when the name's
// extension is one that list saves refuse; compared case-sensitively.
bool RefuseListExtension(const std::string& fileName);

// Writes the lines atomically; on failure shows a message and returns false,
// and any old file of that name stays whole.
bool SaveListReported(const StringList& lines, const std::string& fileName);

}  // namespace tintwell
