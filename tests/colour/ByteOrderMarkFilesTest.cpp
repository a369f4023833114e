// Files saved with a UTF-8 byte-order mark, as many editors save them: the
// mark is no part of the first line, and a colour list keeps it on a save.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>
#include <vector>

#include "colour/ColorListFiles.h"
#include "colour/CssRootBlocks.h"
#include "colour/DuplicateSearch.h"
#include "colour/GimpPalette.h"
#include "colour/HexListImport.h"
#include "colour/ListSorting.h"

namespace tintwell {
namespace {

using Lines = std::vector<std::string>;

std::string Fixture(const char* name) {
  return std::string(TINTWELL_SOURCE_DIR) + "/tests/byte-order-mark/" + name;
}

TEST(ByteOrderMarkFiles, ColourListsLoseTheMarkFromTheirFirstNameAndKeepItOnSave) {
  StringList lines;
  ASSERT_EQ(ReadColorListFile(Fixture("list.kll"), lines), TColorListRead::Loaded);
  EXPECT_EQ(lines.Items(), (Lines{"Snow,255 250 250", "Black,0 0 0"}));
  EXPECT_EQ(ColorListLineName(lines[0]), "Snow");

  std::string original, saved;
  ASSERT_TRUE(ReadFileBytes(Fixture("list.kll"), 1000, original));
  QTemporaryDir dir;
  const std::string copy = dir.filePath("copy.kll").toStdString();
  ASSERT_TRUE(lines.SaveToFile(copy));
  ASSERT_TRUE(ReadFileBytes(copy, 1000, saved));
  EXPECT_EQ(saved, original);

  // A list without the mark is written without one, and a new list too.
  StringList plain;
  plain.SetFileText("Snow,255 250 250\r\n");
  EXPECT_FALSE(plain.HasByteOrderMark());
  ASSERT_TRUE(plain.SaveToFile(copy));
  ASSERT_TRUE(ReadFileBytes(copy, 1000, saved));
  EXPECT_EQ(saved, "Snow,255 250 250\r\n");
  // Only a leading mark is one: elsewhere U+FEFF stays text.
  plain.SetFileText(
      "A,1 2 3\r\n\xEF\xBB\xBF"
      "B,4 5 6\r\n");
  EXPECT_EQ(plain.Items(), (Lines{"A,1 2 3",
                                  "\xEF\xBB\xBF"
                                  "B,4 5 6"}));
}

// The editor saves a sorted or thinned list to the file it came from.
TEST(ByteOrderMarkFiles, ListsMadeFromAListKeepItsMark) {
  StringList lines;
  ASSERT_EQ(ReadColorListFile(Fixture("list.kll"), lines), TColorListRead::Loaded);
  ASSERT_TRUE(lines.HasByteOrderMark());
  bool ascending = true;
  StringList byName, byRed, byBrightness;
  SortByName(lines, byName, ascending);
  SortByColorKey(lines, byRed, skRed, ascending);
  SortByColorKey(lines, byBrightness, skBrightness, ascending);
  const TDuplicateDeletion thinned = DeleteDuplicateLines(lines, {});
  const StringList* const made[] = {&byName, &byRed, &byBrightness, &thinned.Lines};
  for (const StringList* list : made) {
    EXPECT_EQ(list->Count(), 2);
    EXPECT_TRUE(list->HasByteOrderMark());
  }
}

TEST(ByteOrderMarkFiles, ImportsReadTheFirstLineWithoutTheMark) {
  StringList palette, css, hex;
  ASSERT_TRUE(LoadImportSource(Fixture("palette.gpl"), palette));
  EXPECT_TRUE(StartsWithGimpHeader(palette));
  EXPECT_EQ(ImportGimpLines(palette).Result.Items(), (Lines{"Snow,255 250 250"}));

  ASSERT_TRUE(LoadImportSource(Fixture("root.css"), css));
  EXPECT_EQ(ImportCssRoot(css).Items(), (Lines{"--snow,255 250 250"}));

  ASSERT_TRUE(LoadImportSource(Fixture("colours.txt"), hex));
  EXPECT_EQ(ConvertHexList(hex, " ").Result.Items(), (Lines{"Snow,255 250 250"}));
}

}  // namespace
}  // namespace tintwell
