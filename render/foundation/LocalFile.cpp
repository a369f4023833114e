#include "render/foundation/LocalFile.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "render/foundation/Limits.h"

namespace lumora {

namespace {

// Reads until count bytes arrived or the file ended; -1 on an error.
int64_t ReadAt(int handle, uint64_t offset, char* buffer, size_t count) {
  size_t done = 0;
  while (done < count) {
    const ssize_t got = pread(handle, buffer + done, count - done, off_t(offset + done));
    if (got < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (got == 0) break;
    done += size_t(got);
  }
  return int64_t(done);
}

// The process and system file systems, wherever they are mounted.
bool OnSystemFileSystem(int handle) {
  struct statfs info {};
  if (fstatfs(handle, &info) != 0) return true;
  return info.f_type == PROC_SUPER_MAGIC || info.f_type == SYSFS_MAGIC;
}

}  // namespace

std::string ResolveLocalPath(const std::string& path) {
  if (path.empty() || path.find('\0') != std::string::npos) return std::string();
  char* resolved = realpath(path.c_str(), nullptr);
  if (!resolved) return std::string();
  std::string result = resolved;
  std::free(resolved);
  return result;
}

bool IsInsideFolder(std::string_view resolvedPath, std::string_view resolvedFolder) {
  if (resolvedFolder.empty() || !resolvedPath.starts_with(resolvedFolder)) return false;
  return resolvedPath.size() == resolvedFolder.size() || resolvedFolder.ends_with('/') ||
         resolvedPath[resolvedFolder.size()] == '/';
}

bool IsSystemPath(std::string_view resolvedPath) {
  for (std::string_view folder : {"/proc", "/sys", "/dev"})
    if (IsInsideFolder(resolvedPath, folder)) return true;
  return false;
}

TLumoraLocalFile::~TLumoraLocalFile() {
  if (FHandle >= 0) close(FHandle);
}

bool TLumoraLocalFile::Open(const std::string& path, uint64_t maxBytes) {
  if (FHandle >= 0) close(FHandle);
  FHandle = -1;
  FSize = 0;
  // The resolved path is checked and opened, so no link leads elsewhere.
  const std::string resolved = ResolveLocalPath(path);
  if (resolved.empty() || IsSystemPath(resolved)) return false;
  // Non-blocking, so that opening a FIFO without a writer returns at once;
  // fstat then turns it away.
  const int handle = open(resolved.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (handle < 0) return false;
  struct stat info {};
  if (fstat(handle, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0 ||
      uint64_t(info.st_size) > maxBytes || OnSystemFileSystem(handle)) {
    close(handle);
    return false;
  }
  FHandle = handle;
  FSize = uint64_t(info.st_size);
  FMaxBytes = maxBytes < kMaxLocalFileBytes * 16 ? maxBytes : kMaxLocalFileBytes * 16;
  return true;
}

size_t TLumoraLocalFile::ReadPrefix(void* buffer, size_t count) {
  if (FHandle < 0) return 0;
  const int64_t got = ReadAt(FHandle, 0, static_cast<char*>(buffer), count);
  return got < 0 ? 0 : size_t(got);
}

bool TLumoraLocalFile::ReadAll(std::string& bytes, size_t spare) {
  bytes.clear();
  if (FHandle < 0) return false;
  // One byte past the size shows a file that grew since Open; it is read up
  // to the cap and refused beyond it.
  for (uint64_t want = FSize + 1;; want = want * 2) {
    if (want > FMaxBytes + 1) want = FMaxBytes + 1;
    bytes.reserve(size_t(want) + spare);
    bytes.resize(size_t(want));
    const int64_t got = ReadAt(FHandle, 0, bytes.data(), bytes.size());
    if (got < 0) return bytes.clear(), false;
    if (uint64_t(got) < want) {
      bytes.resize(size_t(got));
      return true;
    }
    if (want > FMaxBytes) return bytes.clear(), false;
  }
}

bool ReadLocalFile(const std::string& path, std::string& bytes, uint64_t maxBytes, size_t spare) {
  TLumoraLocalFile file;
  bytes.clear();
  return file.Open(path, maxBytes) && file.ReadAll(bytes, spare);
}

}  // namespace lumora
