/*
 * Checks the reading of local files under a size cap and the refusal of paths that lead into
 * system folders. The tests build real files and symbolic links in a temporary folder, read
 * through them, and remove the folder at the end. The path helpers are also tested alone: one
 * resolves a path, the others compare paths with a folder or with the system folders.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "render/foundation/LocalFile.h"

namespace lumora {
namespace {

TEST(LocalFile, ReadsRegularFilesUpToTheCap) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("local-file-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string file = (folder / "ten.bin").string();
  std::FILE* out = std::fopen(file.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  std::fwrite("0123456789", 1, 10, out);
  std::fclose(out);

  std::string bytes = "stale";
  // The cap is inclusive: ten bytes pass with a cap of 10 and fail with 9 below. The old contents
  // are replaced, not appended to.
  EXPECT_TRUE(ReadLocalFile(file, bytes, 10));
  EXPECT_EQ(bytes, "0123456789");
  // Room asked for past the bytes is there, so appending as much moves nothing.
  const std::string large = (folder / "large.bin").string();
  out = std::fopen(large.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  const std::string ones(100000, '1');
  std::fwrite(ones.data(), 1, ones.size(), out);
  std::fclose(out);
  EXPECT_TRUE(ReadLocalFile(large, bytes, ones.size(), 4));
  EXPECT_EQ(bytes, ones);
  EXPECT_GE(bytes.capacity(), ones.size() + 4);
  struct Case {
    std::string Name;
    size_t Cap;
  };
  // Each failure must also empty the buffer. /dev/zero never ends, so reading it to the end would
  // not finish. The name with an embedded NUL would open ten.bin if it were cut at the NUL, as C
  // file calls do.
  for (const Case& c : {Case{file, 9},
                        {(folder / "missing").string(), 100},
                        {folder.string(), 100},
                        {"/dev/zero", 100},
                        {file + '\0' + "x", 100},
                        {"", 100}}) {
    bytes = "stale";
    EXPECT_FALSE(ReadLocalFile(c.Name, bytes, c.Cap)) << c.Name;
    EXPECT_TRUE(bytes.empty());
  }
  std::filesystem::remove_all(folder);
}

TEST(LocalFile, NeverReadsSystemFilesWhateverLeadsThere) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("local-file-links-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::filesystem::create_symlink("/proc/self/environ", folder / "environ");
  // A link to a folder puts the system path in the middle of the name, where looking at the start
  // or at the last component alone would miss it.
  std::filesystem::create_symlink("/proc", folder / "proc");
  std::string bytes;
  // Some names hide the target behind "..": "/dev/shm/../null" is /dev/null, and surplus ".."
  // steps at the root stay at the root.
  for (const std::string& name : std::vector<std::string>{
           "/proc/self/environ", "/proc/self/status", "/proc/../proc/self/status",
           (folder / "environ").string(), (folder / "proc/self/status").string(),
           (folder / "../../../../../../proc/self/status").string(), "/sys/power/state",
           "/dev/shm/../null"})
    EXPECT_FALSE(ReadLocalFile(name, bytes)) << name;
  // remove_all deletes the links themselves and does not follow them into /proc.
  std::filesystem::remove_all(folder);
}

TEST(LocalFile, ResolvedPathsInsideFoldersAndSystemPaths) {
  const struct {
    std::string Path, Folder;
    bool Inside;
  } cases[] = {
      {"/a/b/c", "/a/b", true}, {"/a/b", "/a/b", true},    {"/a/bc", "/a/b", false},
      {"/a", "/a/b", false},    {"/a/b/c", "/", true},     {"/a/b", "", false},
      {"/a/b/", "/a/b/", true}, {"/a/b/c", "/a/b/", true},
  };
  // A folder is inside itself, and a match must end at a slash, so "/a/bc" is not in "/a/b". An
  // empty folder name contains nothing.
  for (const auto& c : cases)
    EXPECT_EQ(IsInsideFolder(c.Path, c.Folder), c.Inside) << c.Path << " in " << c.Folder;
  for (const char* path : {"/proc", "/proc/1/environ", "/sys/x", "/dev", "/dev/shm/x"})
    EXPECT_TRUE(IsSystemPath(path)) << path;
  // Whole components are compared, so "/processes" is not taken for "/proc".
  for (const char* path : {"/processes", "/system", "/devices/x", "/home/dev", "/"})
    EXPECT_FALSE(IsSystemPath(path)) << path;
  EXPECT_EQ(ResolveLocalPath("/proc/../etc/.."), "/");
  // A path that does not exist resolves to an empty string.
  EXPECT_EQ(ResolveLocalPath("/no/such/place"), "");
  EXPECT_EQ(ResolveLocalPath(""), "");
}

}  // namespace
}  // namespace lumora
