/*
 * Exercises a list of text lines: splitting and joining text, editing by index, sorted mode,
 * comparison, and loading and saving. Text may arrive with mixed line ends but leaves with CRLF
 * after each line, so a joined or saved list reads back equal. Bytes that are not valid UTF-8 pass
 * through unchanged. The file tests work in a temporary folder, except the last one, which reads
 * from /proc.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>
#include <vector>

#include "colour/StringList.h"

namespace tintwell {
namespace {

using Lines = std::vector<std::string>;

TEST(StringList, SetTextSplitsAtEveryLineEnd) {
  struct Case {
    std::string text;
    Lines lines;
  };
  // CRLF is one line end, and a lone CR or LF is one too. A final line end opens no further line.
  // In "a\r\r\nb" the first CR ends "a" and the CRLF after it ends an empty line, which leaves "b"
  // as the third.
  for (const Case& c : {Case{"", {}}, Case{"a", {"a"}}, Case{"a\r\n", {"a"}},
                        Case{"a\r\nb\nc\rd", {"a", "b", "c", "d"}}, Case{"\r\n", {""}},
                        Case{"a\n\r\n", {"a", ""}}, Case{"a\r\r\nb", {"a", "", "b"}}}) {
    StringList list;
    list.SetText(c.text);
    EXPECT_EQ(list.Items(), c.lines) << c.text;
  }
}

TEST(StringList, TextEndsEveryLineWithCrLfAndRoundTrips) {
  StringList list{"a", "", "\xE9t\xE9"};
  EXPECT_EQ(list.Text(), "a\r\n\r\n\xE9t\xE9\r\n");
  StringList copy;
  copy.SetText(list.Text());
  EXPECT_EQ(copy, list);
}

TEST(StringList, EditingIsBoundsChecked) {
  StringList list{"a", "b", "c"};
  // The second index is the place the line has afterwards: "a" is taken out and ends at 2, giving
  // b, c, a.
  list.Move(0, 2);
  EXPECT_EQ(list.Items(), (Lines{"b", "c", "a"}));
  list.Exchange(0, 2);
  EXPECT_EQ(list.Items(), (Lines{"a", "c", "b"}));
  // Insert accepts an index equal to the count and then appends, while Delete, Get and Exchange
  // refuse that index.
  list.Insert(3, "d");
  list.Delete(1);
  EXPECT_EQ(list.Items(), (Lines{"a", "b", "d"}));
  EXPECT_THROW(list.Get(3), EStringListError);
  EXPECT_THROW(list.Get(-1), EStringListError);
  EXPECT_THROW(list.Insert(5, "x"), EStringListError);
  EXPECT_THROW(list.Delete(3), EStringListError);
  EXPECT_THROW(list.Exchange(0, 3), EStringListError);
  EXPECT_THROW(list.Move(3, 0), EStringListError);
  EXPECT_THROW(list.Put(-1, "x"), EStringListError);
  // The refused calls above must have changed nothing before they threw.
  EXPECT_EQ(list.Items(), (Lines{"a", "b", "d"}));
}

TEST(StringList, SortedModeRefusesDuplicatesIgnoringCase) {
  StringList keys;
  keys.SetSorted(true);
  EXPECT_EQ(keys.Add("b"), 0);
  // Add returns where the text landed, not the count: "A" sorts before "b" and takes place 0. A
  // duplicate returns -1 and is not stored.
  EXPECT_EQ(keys.Add("A"), 0);
  EXPECT_EQ(keys.Add("c"), 2);
  EXPECT_EQ(keys.Add("a"), -1);
  EXPECT_EQ(keys.Add("B"), -1);
  EXPECT_EQ(keys.Items(), (Lines{"A", "b", "c"}));
  EXPECT_EQ(keys.IndexOf("C"), 2);
  // Index 0 is in range, but a position chosen by the caller could break the sorted order.
  EXPECT_THROW(keys.Insert(0, "z"), EStringListError);

  // Whole text set in sorted mode goes through the same refusal.
  keys.SetText("b\r\nA\nB\r\na\rc");
  EXPECT_EQ(keys.Items(), (Lines{"A", "b", "c"}));
}

TEST(StringList, ComparesLatin1TextWithoutMergingDifferentLetters) {
  // Neither byte is valid UTF-8 by itself. Decoding both to the same replacement character would
  // make two different letters compare equal.
  EXPECT_NE(CompareTextLocale("\xE9", "\xFC"), 0);
  EXPECT_EQ(CompareTextLocale("\xC3\xA9", "\xC3\x89"), 0);  // é, É
  EXPECT_LT(CompareTextLocale("apple", "Banana"), 0);
  // C0 80 is an overlong form of NUL and ED A0 80 a surrogate half, both forbidden in UTF-8; the
  // last text is a proper four-byte character.
  EXPECT_FALSE(IsValidUtf8("\xC0\x80"));
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));
  EXPECT_TRUE(IsValidUtf8("\xF0\x9F\x8E\xA8"));
}

TEST(StringList, LoadAndSaveKeepBytesAndWriteCrLf) {
  QTemporaryDir dir;
  const std::string name = dir.filePath("list.txt").toStdString();
  StringList list;
  list.SetText("Caf\xE9,1 2 3\nx\ry");
  ASSERT_TRUE(list.SaveToFile(name));
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(name, 1000, bytes));
  EXPECT_EQ(bytes, "Caf\xE9,1 2 3\r\nx\r\ny\r\n");
  StringList loaded;
  ASSERT_TRUE(loaded.LoadFromFile(name));
  EXPECT_EQ(loaded, list);
}

TEST(StringList, LoadRefusesMissingFoldersAndOversizedFiles) {
  QTemporaryDir dir;
  const std::string name = dir.filePath("big.txt").toStdString();
  ASSERT_TRUE(WriteFileAtomic(name, std::string(100, 'x')));
  StringList list{"keep"};
  // The limit is inclusive: the 100-byte file is refused at 99 and loads at 100 below.
  EXPECT_FALSE(list.LoadFromFile(name, 99));
  EXPECT_FALSE(list.LoadFromFile(dir.path().toStdString()));
  EXPECT_FALSE(list.LoadFromFile(dir.filePath("missing").toStdString()));
  // A failed load keeps the earlier content.
  EXPECT_EQ(list.Items(), Lines{"keep"});
  EXPECT_TRUE(list.LoadFromFile(name, 100));
  EXPECT_FALSE(list.SaveToFile(dir.filePath("no/such/folder/f").toStdString()));
}

TEST(StringList, ReadsAFileThatReportsNoSizeWholeUpToTheCap) {
  std::string bytes;
  // Files under /proc report a size of 0, so the reader has to go on until the end of the data and
  // hold the cap against the bytes it actually gets.
  ASSERT_TRUE(ReadFileBytes("/proc/self/status", 1 << 20, bytes));
  EXPECT_NE(bytes.find("\nPid:"), std::string::npos);
  EXPECT_FALSE(ReadFileBytes("/proc/self/status", 10, bytes));
}

}  // namespace
}  // namespace tintwell
