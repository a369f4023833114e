// Reading a file that a page or a user named: only a regular file is read,
// and only up to a size cap, so a device, a pipe or a huge file cannot stall
// or exhaust the reader.
#pragma once

#include <cstddef>
#include <string>

namespace lumora {

// The whole file in bytes; false (bytes empty) for a name with a NUL, a
// missing or unreadable file, anything but a regular file, or more than
// maxBytes.
bool ReadFileBytes(const std::string& fileName, size_t maxBytes, std::string& bytes);

}  // namespace lumora
