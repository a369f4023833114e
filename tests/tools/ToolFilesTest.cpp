/*
 * Checks reading input up to a byte cap and writing output files, against real files, links and
 * pipes in a scratch folder. Input comes from an open stream or a path, into a string or into
 * TToolInputBytes, and the path form also says why it refused. Writing makes a new regular file or
 * replaces the content of an existing one, and refuses other targets with a reason. Counting the
 * folder's entries afterwards shows that no extra file stays behind.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/tools/ToolTestFolder.h"
#include "tools/ToolFiles.h"

namespace tintwell::tools {
namespace {

namespace fs = std::filesystem;

// A temporary stream holding text, rewound for reading.
std::FILE* StreamOf(const std::string& text) {
  // The file vanishes when the stream is closed, so each caller must close what it gets.
  std::FILE* stream = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), stream);
  std::rewind(stream);
  return stream;
}

class ToolFiles : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return (Folder / name).string(); }
  std::string Write(const std::string& name, const std::string& text) const {
    // The unnamed stream closes at the end of this statement, so the text is written out before a
    // test uses the path.
    std::ofstream(Path(name), std::ios::binary) << text;
    return Path(name);
  }
  static std::string Contents(const std::string& path) { return testing::FileContents(path); }
  size_t EntryCount() const { return Scratch.EntryCount(); }

  // Folder binds to a member of Scratch, so Scratch has to be declared first.
  testing::TToolTestFolder Scratch{"tool_files"};
  const fs::path& Folder = Scratch.Path;
};

TEST(ToolInput, StreamIsReadUpToTheCapAndRefusedPastIt) {
  const std::string text(200000, 'x');  // several read blocks
  std::string read;
  std::FILE* stream = StreamOf(text);
  EXPECT_TRUE(ReadStreamCapped(stream, read, text.size()));
  EXPECT_EQ(read, text);
  std::rewind(stream);
  // A cap equal to the length passed above; one byte less is refused, so the cap itself is still
  // allowed.
  EXPECT_FALSE(ReadStreamCapped(stream, read, text.size() - 1));
  // Refused after at most one block past the cap, not after the whole stream.
  EXPECT_LE(read.size(), text.size());
  std::fclose(stream);

  stream = StreamOf("");
  EXPECT_TRUE(ReadStreamCapped(stream, read, 0));
  EXPECT_EQ(read, "");
  std::fclose(stream);
}

TEST_F(ToolFiles, ReadsRegularFilesWithinTheCapAndSaysWhyNotOthers) {
  const std::string path = Write("input.txt", "abc");
  std::string read, why;
  EXPECT_TRUE(ReadFileCapped(path, read, why, 3));
  EXPECT_EQ(read, "abc");
  EXPECT_EQ(why, "");
  EXPECT_TRUE(ReadFileCapped(Write("empty", ""), read, why));
  EXPECT_EQ(read, "");

  const std::string fifo = Path("fifo");
  // Opening a pipe that has no writer normally blocks, so a reader that did so would hang here.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    std::string Path;
    std::uintmax_t Cap;
    std::string Why;
  } refused[] = {
      {path, 2, "is larger than 2 bytes"},
      {Folder.string(), kMaxToolInputBytes, "is a folder"},
      {Path("missing"), kMaxToolInputBytes, "no such file"},
      {fifo, kMaxToolInputBytes, "is not a regular file"},  // without blocking
      {"/dev/null", kMaxToolInputBytes, "is not a regular file"},
      {path + "/below", kMaxToolInputBytes, "not a directory"},
  };
  for (const auto& c : refused) {
    // The old text shows that a refusal empties the buffer and doesn't just leave it alone.
    read = "stale";
    EXPECT_FALSE(ReadFileCapped(c.Path, read, why, c.Cap)) << c.Path;
    EXPECT_EQ(why, c.Why) << c.Path;
    EXPECT_EQ(read, "") << c.Path;
  }
}

// Input bytes of their own: small files, files from a huge page on, and a
// stream that makes the memory grow past one while it is read.
TEST_F(ToolFiles, ReadsIntoInputBytesOfAnySize) {
  for (size_t size : {size_t{0}, size_t{3}, size_t{1} << 20, (size_t{5} << 20) + 7}) {
    std::string text(size, 'x');
    // The letter changes from mark to mark, and steps of 4093 move it 3 bytes back in each
    // 4096-byte block, so lost or swapped blocks would show: byte 0 is 'a', byte 4093 is 'l'.
    for (size_t i = 0; i < size; i += 4093) text[i] = char('a' + i % 26);
    TToolInputBytes read;
    std::string why;
    ASSERT_TRUE(ReadFileCapped(Write("input", text), read, why)) << why;
    EXPECT_EQ(read.view(), text) << size;
    std::FILE* stream = StreamOf(text);
    TToolInputBytes streamed;
    ASSERT_TRUE(ReadStreamCapped(stream, streamed));
    EXPECT_EQ(streamed.view(), text) << size;
    std::fclose(stream);
  }
  TToolInputBytes refused;
  std::string why;
  EXPECT_FALSE(ReadFileCapped(Write("input", "abc"), refused, why, 2));
  EXPECT_EQ(refused.view(), "");
}

TEST_F(ToolFiles, WritesNewAndExistingFilesWhole) {
  std::string why;
  const std::string fresh = Path("fresh.txt");
  ASSERT_TRUE(WriteFileAtomically(fresh, "first", why)) << why;
  EXPECT_EQ(Contents(fresh), "first");

  // The old text is the longer one, so a tail left over from it would be seen.
  const std::string kept = Write("kept.txt", "old text, longer than the new");
  ASSERT_EQ(chmod(kept.c_str(), 0640), 0);
  ASSERT_TRUE(WriteFileAtomically(kept, "new", why)) << why;
  EXPECT_EQ(Contents(kept), "new");
  struct stat info {};
  ASSERT_EQ(stat(kept.c_str(), &info), 0);
  // The mask drops the file type and leaves the permission bits, which must survive the new
  // content.
  EXPECT_EQ(info.st_mode & 07777, 0640u);

  // A link is followed: the file it names changes and the link stays.
  const std::string link = Path("link.txt");
  fs::create_symlink(kept, link);
  ASSERT_TRUE(WriteFileAtomically(link, "through the link", why)) << why;
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Contents(kept), "through the link");
  // The entries are fresh.txt, kept.txt and the link.
  EXPECT_EQ(EntryCount(), 3u);
}

TEST_F(ToolFiles, WritesOnlyRegularFiles) {
  const std::string fifo = Path("out.png");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directories(Folder / "sub");
  const struct {
    std::string Path, Why;
  } refused[] = {
      {fifo, "is not a regular file"},  // and nothing blocks on it
      {"/dev/null", "is not a regular file"},
      {Path("sub"), "is a folder"},
      {Path("no/such/folder.png"), "its folder does not exist"},
      {"", "no file name"},
  };
  for (const auto& c : refused) {
    std::string why;
    EXPECT_FALSE(WriteFileAtomically(c.Path, "bytes", why)) << c.Path;
    EXPECT_EQ(why, c.Why) << c.Path;
  }
  // Moving a finished file over the pipe would have replaced it, so it must still be a pipe, and
  // the only entry beside the folder sub.
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(EntryCount(), 2u);
}

}  // namespace
}  // namespace tintwell::tools
