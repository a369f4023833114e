#pragma once

// Files of the command-line tools. Input is a named regular file or standard
// input, read up to a size cap: a file in one call at its size, standard input
// in blocks with the cap checked as they come, so an endless or huge stream is
// refused after cap bytes instead of after it has all been held. Output goes to
// a regular file only, written beside it and renamed over it.

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

namespace tintwell::tools {

inline constexpr std::uintmax_t kMaxToolInputBytes = 256u * 1024 * 1024;

// Bytes read whole, in memory mapped for them alone: nothing is zeroed before
// the read fills it, and from 1 MiB on it is asked for in 2 MiB pages, so a
// large file costs a few page faults instead of one per 4 KiB (a string is
// cleared byte by byte first, then faulted in page by page).
class TToolInputBytes {
 public:
  TToolInputBytes() = default;
  TToolInputBytes(const TToolInputBytes&) = delete;
  TToolInputBytes& operator=(const TToolInputBytes&) = delete;
  ~TToolInputBytes() { Release(); }

  char* data() { return Mapped ? static_cast<char*>(Memory) : nullptr; }
  size_t size() const { return Size; }
  std::string_view view() const { return {static_cast<const char*>(Memory), Size}; }
  void clear() { Size = 0; }
  // Keeps the bytes before size; new ones are left as they come (zero).
  // Throws std::bad_alloc when no memory can be had.
  void resize(size_t size) {
    if (size > Mapped) Grow(size);
    Size = size;
  }

 private:
  static constexpr size_t kHugePage = size_t{2} << 20;

  void Grow(size_t size) {
    // Doubling keeps a stream read block by block to a few copies.
    size_t bytes = std::max(size, 2 * Mapped);
    // From half a huge page on, a whole one costs less than the faults.
    const bool huge = bytes >= kHugePage / 2;
    const size_t unit = huge ? kHugePage : 4096;
    bytes = (bytes + unit - 1) / unit * unit;
    // Huge pages need a start on a 2 MiB boundary: more is mapped, and the
    // ends past the boundaries given back.
    const size_t extra = huge ? kHugePage : 0;
    void* mapped =
        mmap(nullptr, bytes + extra, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    auto* start = static_cast<char*>(mapped);
    if (huge) {
      const size_t head = (kHugePage - reinterpret_cast<uintptr_t>(start) % kHugePage) % kHugePage;
      if (head) munmap(start, head);
      if (extra - head) munmap(start + head + bytes, extra - head);
      start += head;
#ifdef MADV_HUGEPAGE
      madvise(start, bytes, MADV_HUGEPAGE);
#endif
    }
    if (Size) std::memcpy(start, Memory, Size);
    Release();
    Memory = start;
    Mapped = bytes;
  }
  void Release() {
    if (Mapped) munmap(Memory, Mapped);
  }

  void* Memory = nullptr;
  size_t Mapped = 0;
  size_t Size = 0;
};

// The whole stream, or false when it fails or holds more than maxBytes.
// TBytes is std::string or TToolInputBytes.
template <class TBytes>
bool ReadStreamCapped(std::FILE* stream, TBytes& text,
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
template <class TBytes>
bool ReadFileCapped(const std::string& path, TBytes& text, std::string& why,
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
    text.resize(got + rest.size());
    if (!rest.empty()) std::memcpy(text.data() + got, rest.data(), rest.size());
    if (!ok) why = std::ferror(file) ? "cannot be read" : "grew past the size cap";
  } else if (!ok) {
    why = "cannot be read";
  }
  std::fclose(file);
  if (!ok) text.clear();
  return ok;
}

// The line every tool says a failure in: "TOOL: cannot VERB PATH: WHY".
inline std::string ToolComplaint(std::string_view tool, std::string_view verb,
                                 std::string_view path, std::string_view why) {
  std::string line(tool);
  line += ": cannot ";
  line += verb;
  line += ' ';
  line += path;
  if (!why.empty()) {
    line += ": ";
    line += why;
  }
  return line + '\n';
}

// The status a tool ends with once its standard output is flushed: status,
// or 1 with one line on standard error when the output could not all be
// written (a full disk, a file past its size limit).
inline int FinishStandardOutput(std::string_view tool, int status) {
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0;
  if (flushed && !std::ferror(stdout)) return status;
  // A stream that failed before keeps its error; a flush tries again and
  // says why, unless nothing was left to write.
  const std::string why = errno != 0 ? SystemReason(errno) : "a write failed";
  std::fputs(ToolComplaint(tool, "write", "standard output", why).c_str(), stderr);
  return 1;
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

// A file written through a new file beside it that is renamed over it on
// Commit, so no reader sees half a file and a failed write leaves the old one
// whole; bytes may be written in pieces as they are made. Only a regular file
// or a new name is written: a FIFO, a device or a folder is refused (and
// never opened, so nothing blocks). A link is followed to the file it names.
// An existing file keeps its permissions. Without a Commit the new file is
// removed.
class TAtomicFileWriter {
 public:
  // False, with the reason in why, when the file cannot be started.
  bool Open(const std::string& path, std::string& why) {
    why.clear();
    if (path.empty()) {
      why = "no file name";
      return false;
    }
    Target = path;
    struct stat info {};
    if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
      if (char* real = realpath(path.c_str(), nullptr)) {
        Target = real;
        std::free(real);
      }
    }
    if (stat(Target.c_str(), &info) == 0) {
      why = FileKindReason(info.st_mode);
      if (!why.empty()) return false;
      KeptMode = info.st_mode & 07777;
    } else if (errno != ENOENT) {
      why = SystemReason(errno);
      return false;
    }
    for (int attempt = 0; Handle < 0 && attempt < 100; ++attempt) {
      Temporary = Target + ".part-" + std::to_string(getpid()) + "-" + std::to_string(attempt);
      Handle = open(Temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (Handle < 0 && errno != EEXIST) break;
    }
    if (Handle < 0) {
      why = errno == ENOENT ? "its folder does not exist" : SystemReason(errno);
      return false;
    }
    return true;
  }
  // False once a write has failed; Commit then says why.
  bool Write(std::string_view bytes) {
    if (Handle < 0 || Error != 0) return false;
    if (!detail::WriteWhole(Handle, bytes)) Error = errno ? errno : EIO;
    return Error == 0;
  }
  // Puts the file in place of the old one.
  bool Commit(std::string& why) {
    if (Handle < 0) {
      why = "the file is not open";
      return false;
    }
    bool ok = Error == 0 && fsync(Handle) == 0 && (KeptMode < 0 || fchmod(Handle, KeptMode) == 0);
    int error = Error != 0 ? Error : errno;
    if (close(Handle) != 0 && ok) {
      ok = false;
      error = errno;
    }
    Handle = -1;
    if (ok && rename(Temporary.c_str(), Target.c_str()) != 0) {
      ok = false;
      error = errno;
    }
    if (!ok) {
      unlink(Temporary.c_str());
      why = SystemReason(error);
    }
    return ok;
  }
  ~TAtomicFileWriter() {
    if (Handle < 0) return;
    close(Handle);
    unlink(Temporary.c_str());
  }

 private:
  std::string Target, Temporary;
  int Handle = -1;
  int Error = 0;
  int KeptMode = -1;  // the permissions of the file replaced
};

// Writes bytes to path as TAtomicFileWriter does.
inline bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& why) {
  TAtomicFileWriter file;
  if (!file.Open(path, why)) return false;
  file.Write(bytes);
  return file.Commit(why);
}

}  // namespace tintwell::tools
