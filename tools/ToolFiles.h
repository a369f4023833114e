#pragma once

// Files of the command-line tools. Input is a named regular file or standard
// input, read up to a size cap: a file in one call at its size, standard input
// in blocks with the cap checked as they come, so an endless or huge stream is
// refused after cap bytes instead of after it has all been held. Output goes to
// a regular file only, written beside it and renamed over it.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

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

// What the system says about the last failed call, as a reason.
inline std::string SystemReason(int error) {
  if (error == ENOENT) return "no such file";
  std::string reason = std::strerror(error);
  if (!reason.empty() && reason[0] >= 'A' && reason[0] <= 'Z') reason[0] = char(reason[0] + 32);
  return reason;
}

// Why a file of this kind is no file to read or write; empty for a regular one.
inline std::string FileKindReason(mode_t mode) {
  if (S_ISDIR(mode)) return "is a folder";
  if (!S_ISREG(mode)) return "is not a regular file";
  return std::string();
}

// Only a regular file within the cap is read; otherwise why says what the
// file is instead (missing, a folder, not a regular file, too large).
inline bool ReadFileCapped(const std::string& path, std::string& text, std::string& why,
                           std::uintmax_t maxBytes = kMaxToolInputBytes) {
  text.clear();
  why.clear();
  // Without blocking, so that a FIFO without a writer is turned away at once.
  const int handle = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (handle < 0) {
    why = SystemReason(errno);
    return false;
  }
  struct stat info {};
  if (fstat(handle, &info) != 0)
    why = SystemReason(errno);
  else
    why = FileKindReason(info.st_mode);
  if (why.empty() && std::uintmax_t(info.st_size) > maxBytes)
    why = "is larger than " + std::to_string(maxBytes) + " bytes";
  std::FILE* file = why.empty() ? fdopen(handle, "rb") : nullptr;
  if (!file) {
    if (why.empty()) why = SystemReason(errno);
    close(handle);
    return false;
  }
  const auto size = size_t(info.st_size);
  text.resize(size);
  const size_t got = size == 0 ? 0 : std::fread(text.data(), 1, size, file);
  text.resize(got);
  // A file that grew since its size was read is taken up to the cap.
  bool ok = !std::ferror(file);
  if (ok && got == size) {
    std::string rest;
    ok = ReadStreamCapped(file, rest, maxBytes - got);
    text += rest;
    if (!ok) why = std::ferror(file) ? "cannot be read" : "grew past the size cap";
  } else if (!ok) {
    why = "cannot be read";
  }
  std::fclose(file);
  if (!ok) text.clear();
  return ok;
}

namespace detail {

inline bool WriteWhole(int handle, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t done = write(handle, bytes.data(), bytes.size());
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    bytes.remove_prefix(size_t(done));
  }
  return true;
}

}  // namespace detail

// Writes bytes to path through a new file beside it that is renamed over it,
// so no reader sees half a file and a failed write leaves the old one whole.
// Only a regular file or a new name is written: a FIFO, a device or a folder
// is refused (and never opened, so nothing blocks). A link is followed to the
// file it names. An existing file keeps its permissions.
inline bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& why) {
  why.clear();
  if (path.empty()) {
    why = "no file name";
    return false;
  }
  std::string target = path;
  struct stat info {};
  if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
    if (char* real = realpath(path.c_str(), nullptr)) {
      target = real;
      std::free(real);
    }
  }
  bool exists = false;
  if (stat(target.c_str(), &info) == 0) {
    why = FileKindReason(info.st_mode);
    if (!why.empty()) return false;
    exists = true;
  } else if (errno != ENOENT) {
    why = SystemReason(errno);
    return false;
  }
  std::string temporary;
  int handle = -1;
  for (int attempt = 0; handle < 0 && attempt < 100; ++attempt) {
    temporary = target + ".part-" + std::to_string(getpid()) + "-" + std::to_string(attempt);
    handle = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (handle < 0 && errno != EEXIST) break;
  }
  if (handle < 0) {
    why = errno == ENOENT ? "its folder does not exist" : SystemReason(errno);
    return false;
  }
  bool ok = detail::WriteWhole(handle, bytes) && fsync(handle) == 0 &&
            (!exists || fchmod(handle, info.st_mode & 07777) == 0);
  int error = errno;
  if (close(handle) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && rename(temporary.c_str(), target.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    unlink(temporary.c_str());
    why = SystemReason(error);
  }
  return ok;
}

}  // namespace tintwell::tools
