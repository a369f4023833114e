#pragma once

// Input of the command-line tools: a named regular file or standard input, read
// up to a size cap. A file is read in one call at its size; standard input in
// blocks, with the cap checked as the blocks come, so an endless or huge stream
// is refused after cap bytes instead of after it has all been held.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace tintwell::tools {

inline constexpr std::uintmax_t kMaxToolInputBytes = 256u * 1024 * 1024;

// The whole stream, or false when it fails or holds more than maxBytes.
inline bool ReadStreamCapped(std::FILE* stream, std::string& text,
                             std::uintmax_t maxBytes = kMaxToolInputBytes) {
  text.clear();
  constexpr size_t kBlock = 1u << 16;
  for (;;) {
    const size_t used = text.size();
    text.resize(used + kBlock);
    const size_t got = std::fread(text.data() + used, 1, kBlock, stream);
    text.resize(used + got);
    if (text.size() > maxBytes) return false;
    if (got < kBlock) return !std::ferror(stream);
  }
}

// Only a regular file within the cap is read; anything else is reported as
// unreadable.
inline bool ReadFileCapped(const std::string& path, std::string& text,
                           std::uintmax_t maxBytes = kMaxToolInputBytes) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size > maxBytes) return false;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  text.resize(size);
  const size_t got = size == 0 ? 0 : std::fread(text.data(), 1, text.size(), file);
  text.resize(got);
  // A file that grew since its size was read is taken up to the cap.
  bool ok = !std::ferror(file);
  if (ok && got == size) {
    std::string rest;
    ok = ReadStreamCapped(file, rest, maxBytes - got);
    text += rest;
  }
  std::fclose(file);
  return ok;
}

}  // namespace tintwell::tools
