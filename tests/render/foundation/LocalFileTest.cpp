#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "render/foundation/LocalFile.h"

namespace lumora {
namespace {

TEST(LocalFile, ReadsRegularFilesUpToTheCap) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("local-file-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string file = (folder / "ten.bin").string();
  std::FILE* out = std::fopen(file.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  std::fwrite("0123456789", 1, 10, out);
  std::fclose(out);

  std::string bytes = "stale";
  EXPECT_TRUE(ReadLocalFile(file, bytes, 10));
  EXPECT_EQ(bytes, "0123456789");
  struct Case {
    std::string Name;
    size_t Cap;
  };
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

}  // namespace
}  // namespace lumora
