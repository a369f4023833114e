// Reading files that a page names. Only regular files are read, opened
// without blocking and up to a size cap, so a FIFO, a device or a huge file
// named by a page never hangs or exhausts the view. Nothing under /proc, /sys
// or /dev is read, whatever links lead there: those show the state of the
// process and the machine (its environment, its memory), not a page's files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "render/foundation/Limits.h"

namespace lumora {

class TLumoraLocalFile {
 public:
  TLumoraLocalFile() = default;
  TLumoraLocalFile(const TLumoraLocalFile&) = delete;
  TLumoraLocalFile& operator=(const TLumoraLocalFile&) = delete;
  ~TLumoraLocalFile();

  // False for an empty path, a path with a NUL byte, a system path, anything
  // but a regular file, and a file larger than maxBytes.
  bool Open(const std::string& path, uint64_t maxBytes = kMaxLocalFileBytes);
  uint64_t Size() const { return FSize; }
  // Up to count bytes from the start; the number read.
  size_t ReadPrefix(void* buffer, size_t count);
  // The whole file from the start, never more than the cap given to Open,
  // in storage with room for spare more bytes, so a caller that appends as
  // much moves nothing.
  bool ReadAll(std::string& bytes, size_t spare = 0);

 private:
  int FHandle = -1;
  uint64_t FSize = 0;
  uint64_t FMaxBytes = 0;
};

// The absolute path with every link, "." and ".." resolved; empty when the
// path names nothing (or holds a NUL byte).
std::string ResolveLocalPath(const std::string& path);
// Whether a resolved path lies in /proc, /sys or /dev.
bool IsSystemPath(std::string_view resolvedPath);
// Whether a resolved path is the resolved folder or lies below it.
bool IsInsideFolder(std::string_view resolvedPath, std::string_view resolvedFolder);

// The whole regular file, or false; spare as for ReadAll.
bool ReadLocalFile(const std::string& path, std::string& bytes,
                   uint64_t maxBytes = kMaxLocalFileBytes, size_t spare = 0);

}  // namespace lumora
