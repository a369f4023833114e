/*
 * Reads a file into a local buffer, checking name, type and size before it opens anything, and
 * moves the buffer to the caller only after a complete read.
 */
#include "render/foundation/FileBytes.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

namespace lumora {

bool ReadFileBytes(const std::string& fileName, size_t maxBytes, std::string& bytes) {
  bytes.clear();
  // fopen stops at a NUL, so a name holding one would open a different file.
  if (fileName.empty() || fileName.find('\0') != std::string::npos) return false;
  std::error_code error;
  if (!std::filesystem::is_regular_file(fileName, error)) return false;
  const std::uintmax_t size = std::filesystem::file_size(fileName, error);
  if (error || size > maxBytes) return false;
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(fileName.c_str(), "rb"),
                                                             &std::fclose);
  if (!file) return false;
  // The file may have changed since its size was read: read in blocks and
  // stop one byte past the cap.
  std::string data;
  data.reserve(size_t(size));
  constexpr size_t kBlock = size_t{1} << 16;
  for (;;) {
    const size_t used = data.size();
    const size_t room = maxBytes - used;
    // With a cap of 100000 the second block asks for 34464 + 1 bytes; getting them all proves the
    // file too long.
    const size_t want = room < kBlock ? room + 1 : kBlock;
    data.resize(used + want);
    const size_t got = std::fread(data.data() + used, 1, want, file.get());
    data.resize(used + got);
    if (data.size() > maxBytes || std::ferror(file.get())) return false;
    // A short read without an error is the end of the file.
    if (got < want) break;
  }
  bytes = std::move(data);
  return true;
}

}  // namespace lumora
