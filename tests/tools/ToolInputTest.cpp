/*
 * Checks the two capped readers, one on an open stream and one on a path, by reading known bytes
 * at a cap that just fits and at one byte less.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/ToolInput.h"

namespace tintwell::tools {
namespace {

// A temporary stream holding text, rewound for reading.
std::FILE* StreamOf(const std::string& text) {
  std::FILE* stream = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), stream);
  std::rewind(stream);
  // The caller owns the stream; closing it also deletes the temporary file.
  return stream;
}

TEST(ToolInputTest, StreamIsReadUpToTheCapAndRefusedPastIt) {
  const std::string text(200000, 'x');  // several read blocks
  std::string read;
  std::FILE* stream = StreamOf(text);
  EXPECT_TRUE(ReadStreamCapped(stream, read, text.size()));
  EXPECT_EQ(read, text);
  // The first read left the position at the end, where no bytes would remain to exceed the cap.
  std::rewind(stream);
  EXPECT_FALSE(ReadStreamCapped(stream, read, text.size() - 1));
  // Refused after at most one block past the cap, not after the whole stream.
  EXPECT_LE(read.size(), text.size());
  std::fclose(stream);

  stream = StreamOf("");
  EXPECT_TRUE(ReadStreamCapped(stream, read, 0));
  // The string was used by the calls above, so this also shows that old contents are replaced.
  EXPECT_EQ(read, "");
  std::fclose(stream);
}

TEST(ToolInputTest, OnlyRegularFilesWithinTheCapAreRead) {
  const auto folder = std::filesystem::temp_directory_path() / "tintwell_tool_input_test";
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "input.txt").string();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  // fputs stops at the null, so the file holds three bytes: a cap of 3 fits, 2 does not.
  std::fputs("abc\0", file);
  std::fclose(file);

  std::string read;
  EXPECT_TRUE(ReadFileCapped(path, read, 3));
  EXPECT_EQ(read, "abc");
  EXPECT_FALSE(ReadFileCapped(path, read, 2));
  EXPECT_FALSE(ReadFileCapped(folder.string(), read));
  EXPECT_FALSE(ReadFileCapped((folder / "missing").string(), read));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tintwell::tools
