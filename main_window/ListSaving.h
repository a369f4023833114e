#pragma once

// The checks every save of a colour list makes: a chosen name with a refused
// extension is turned down with a message, a file changed is read again first,
// and a write that fails is reported instead of passing in silence. The list handlers also run
// under a guard that reports any error rather than letting it leave the event loop.

#include <functional>
#include <string>

#include "colour/StringList.h"

namespace tintwell {

// True (after the message ".exe is not permitted extension") when the name's
// extension is one that list saves refuse; compared case-sensitively.
bool RefuseListExtension(const std::string& fileName);

// Writes the lines atomically; on failure shows a message and returns false,
// and any old file of that name stays whole.
bool SaveListReported(const StringList& lines, const std::string& fileName);

// Reads a list file that is about to be changed, as it stands on disk now.
// False (after saying why) when the file is gone or is no colour list any
// more, so a change never lands in whatever now answers to the name.
bool ReadListForChange(const std::string& fileName, StringList& lines);

// Runs a handler; an error it raises is shown in a message box.
void RunGuarded(const std::function<void()>& action);

}  // namespace tintwell
