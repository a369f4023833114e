// The colour-list line format, the checked read of a list file, the refused
// extensions and the four built-in lists.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <string>

#include "colour/ColorListFiles.h"
#include "main_window/BuiltInColorLists.h"

namespace tintwell {
namespace {

TEST(ColorListLineTest, NamesWithCommaOrQuoteAreQuotedAndReadBackWhole) {
  struct Case {
    std::string name, line;
  };
  // A comma or a quote makes the name quoted, and each quote inside is doubled: a name of one
  // quote becomes four, two around it and two for itself. An empty name is allowed and leaves
  // nothing before the comma.
  const Case cases[] = {
      {"Sky", "Sky,10 20 30"},     {"", ",10 20 30"},
      {"a,b", "\"a,b\",10 20 30"}, {"5\" tile", "\"5\"\" tile\",10 20 30"},
      {"\"", "\"\"\"\",10 20 30"},
  };
  for (const Case& c : cases) {
    const std::string line = ColorListLine(c.name, PackRGB(10, 20, 30));
    EXPECT_EQ(line, c.line);
    EXPECT_TRUE(IsColorListLine(line)) << line;
    EXPECT_EQ(ColorListLineName(line), c.name);
  }
  EXPECT_EQ(ColorListLine("Snow", 255, 250, 250), "Snow,255 250 250");
}

TEST(ColorListLineTest, OnlyLinesOfExactlyTwoFieldsAreColorListLines) {
  struct Case {
    const char* line;
    bool valid;
  };
  // Only the number of fields counts, not what is in them: "Snow," passes with an empty value,
  // ",," fails with three fields. A comma inside quotes does not divide.
  const Case cases[] = {{"Snow,255 250 250", true}, {",1 2 3", true}, {"Snow,", true},
                        {"\"a,b\",1 2 3", true},    {"", false},      {"Snow 255 250 250", false},
                        {"a,b,c", false},           {",,", false}};
  for (const Case& c : cases) EXPECT_EQ(IsColorListLine(c.line), c.valid) << c.line;
}

class ColorListReadTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return dir_.path().toStdString() + "/" + name; }

  std::string Write(const std::string& name, const std::string& bytes) const {
    const std::string path = Path(name);
    // Opened without text mode, so that line breaks and zero bytes reach the disk as given. The
    // destructor closes the file on return, so the path can go straight into a read.
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path;
  }

  QTemporaryDir dir_;
  // Holds a line from the start, so that a refused read which cleared or replaced it would show.
  StringList held{"Keep,1 2 3"};
};

TEST_F(ColorListReadTest, AFileWhoseFirstLineIsAListLineLoadsWithEveryLineAsItStands) {
  // Each kind of line break ends one line: \r after Snow, \n after the second, \r\n for the empty
  // third. Only the first line is held to the format, so one without fields loads further down.
  const std::string path = Write("mixed.txt", "Snow,255 250 250\rno fields here\n\r\nRed,255 0 0");
  ASSERT_EQ(ReadColorListFile(path, held), TColorListRead::Loaded);
  EXPECT_EQ(held, (StringList{"Snow,255 250 250", "no fields here", "", "Red,255 0 0"}));
}

TEST_F(ColorListReadTest, RefusedAndMissingFilesLeaveTheHeldLinesAlone) {
  const StringList before = held;
  EXPECT_EQ(ReadColorListFile(Path("absent.kll"), held), TColorListRead::Missing);
  EXPECT_EQ(ReadColorListFile(Write("empty.kll", ""), held), TColorListRead::Refused);
  EXPECT_EQ(ReadColorListFile(Write("three.kll", "a,b,c\r\nRed,255 0 0\r\n"), held),
            TColorListRead::Refused);
  EXPECT_EQ(ReadColorListFile(Write("nocomma.kll", "Red 255 0 0\r\n"), held),
            TColorListRead::Refused);
  // UTF-16 text: its first line splits in two, but a rewrite would mangle it.
  const std::string utf16("\xFF\xFEH\0i\0,\0001\0 \0002\0 \0003\0\r\0\n\0", 22);
  // The 22 bytes are a two-byte mark and ten characters of two bytes each; the length is given
  // because a plain C string would end at the first zero byte.
  EXPECT_EQ(ReadColorListFile(Write("utf16.kll", utf16), held), TColorListRead::Refused);
  ASSERT_TRUE(QDir().mkdir(QString::fromStdString(Path("folder.kll"))));
  // A folder does exist, so it is refused and not reported as missing.
  EXPECT_EQ(ReadColorListFile(Path("folder.kll"), held), TColorListRead::Refused);
  EXPECT_EQ(held, before);
}

TEST_F(ColorListReadTest, AFileOfMoreLinesThanTheCapIsRefused) {
  std::string bytes = "Many,1 2 3\n";
  // The first line and the empty ones after it make exactly the cap. The \r added below is one
  // more empty line, as it follows a \n and does not pair with it.
  bytes.append(static_cast<std::size_t>(kMaxColorListLines - 1), '\n');
  const std::string atCap = Write("lines.kll", bytes);
  bytes.push_back('\r');
  const std::string overCap = Write("more.kll", bytes);
  EXPECT_EQ(ReadColorListFile(overCap, held), TColorListRead::Refused);
  EXPECT_EQ(held.Count(), 1);
  EXPECT_EQ(ReadColorListFile(atCap, held), TColorListRead::Loaded);
  EXPECT_EQ(held.Count(), kMaxColorListLines);
}

TEST_F(ColorListReadTest, AFileOverTheSizeCapIsRefusedAndOneAtTheCapLoads) {
  std::string bytes = "Big,1 2 3\r\n";
  // Fills up to the exact byte count with one long second line, so the size decides and not the
  // number of lines.
  bytes.resize(static_cast<std::size_t>(kMaxColorListBytes), 'x');
  const std::string atCap = Write("cap.kll", bytes);
  bytes.push_back('x');
  const std::string overCap = Write("over.kll", bytes);
  EXPECT_EQ(ReadColorListFile(overCap, held), TColorListRead::Refused);
  EXPECT_EQ(held[0], "Keep,1 2 3");
  EXPECT_EQ(ReadColorListFile(atCap, held), TColorListRead::Loaded);
  EXPECT_EQ(held.Count(), 2);
}

TEST_F(ColorListReadTest, SameFileSeesThroughLinksAndDottedFolders) {
  const std::string list = Write("list.kll", "a,1 2 3\r\n");
  ASSERT_TRUE(QFile::link(QString::fromStdString(list), QString::fromStdString(Path("link.kll"))));
  ASSERT_TRUE(QDir().mkdir(QString::fromStdString(Path("sub"))));
  EXPECT_TRUE(IsSameFile(list, Path("link.kll")));
  EXPECT_TRUE(IsSameFile(Path("sub/../list.kll"), list));
  // Equal contents do not make two files the same. A path with no file behind it is not even the
  // same as itself, so the answer is false before a list is first written.
  EXPECT_FALSE(IsSameFile(list, Write("other.kll", "a,1 2 3\r\n")));
  EXPECT_FALSE(IsSameFile(Path("absent.kll"), Path("absent.kll")));
}

TEST(RefusedExtensionTest, ExtensionsComeFromTheFileNameAndCompareCaseSensitively) {
  EXPECT_EQ(FileExtension("/tmp/x.PNG"), ".PNG");
  EXPECT_EQ(FileExtension("/tmp/archive.tar.zip"), ".zip");
  EXPECT_EQ(FileExtension("/tmp/folder.d/list"), "");
  EXPECT_EQ(FileExtension("list"), "");
  EXPECT_FALSE(IsRefusedListExtension(".PNG"));
  for (std::string_view extension : RefusedListExtensions)
    EXPECT_TRUE(IsRefusedListExtension(extension)) << extension;
  EXPECT_FALSE(IsRefusedListExtension(".kll"));
  EXPECT_FALSE(IsRefusedListExtension(".txt"));
}

// Rows count from 1, so row must lie between 1 and the size of the list; 0 would wrap around to a
// huge index. Writing the record as a line lets one comparison cover the name and all three
// channels.
std::string Row(std::span<const TBuiltInColor> list, std::size_t row) {
  const TBuiltInColor& record = list[row - 1];
  return ColorListLine(record.Name, record.Red, record.Green, record.Blue);
}

TEST(BuiltInListTest, RowsStandWhereUsersFindThem) {
  EXPECT_EQ(Row(kCommonColorList, 1), "White,255 255 255");
  EXPECT_EQ(Row(kCommonColorList, 16), "Purple,128 0 128");
  EXPECT_EQ(Row(kColors, 1), "Alice Blue,240 248 255");
  // Repeats belong to the lists: rows 1 and 149 here, 74 and 76 of the CSS one. Removing one would
  // shift the rows after it.
  EXPECT_EQ(Row(kColors, 149), "Alice Blue,240 248 255");
  EXPECT_EQ(Row(kColors, 33), "Grey,192 192 192");
  EXPECT_EQ(Row(kColors, 191), "Violet Red Pale,219 112 147");
  EXPECT_EQ(Row(kColorsList, 1), "Snow,255 250 250");
  EXPECT_EQ(Row(kColorsList, 32), "Grey,190 190 190");
  EXPECT_EQ(Row(kColorsList, 72), "Med Spring Green,0 250 154");
  EXPECT_EQ(Row(kColorsList, 132), "Snow 4,139 137 137");
  EXPECT_EQ(Row(kColorsList, 441), "Grey 11,28 28 28");
  EXPECT_EQ(Row(kColorsList, 449), "Gray 91,232 232 232");
  EXPECT_EQ(Row(kColorsList, 455), "Light Green,144 238 144");
  EXPECT_EQ(Row(kCssColorKeywords, 74), "Light Gray,211 211 211");
  EXPECT_EQ(Row(kCssColorKeywords, 76), "Light Gray,211 211 211");
  EXPECT_EQ(Row(kCssColorKeywords, 45), "Pale Violet Red,219 112 147");
  EXPECT_EQ(Row(kCssColorKeywords, 118), "Fuchsia (=Magenta),255 0 255");
  EXPECT_EQ(Row(kCssColorKeywords, 142), "Sandy Brown,244 164 96");
}

TEST(BuiltInListTest, EveryRecordWritesAPlainListLineAndTheCssListIsOrderedByBlueAsText) {
  for (std::span<const TBuiltInColor> list :
       {std::span<const TBuiltInColor>(kCommonColorList), std::span<const TBuiltInColor>(kColors),
        std::span<const TBuiltInColor>(kColorsList),
        std::span<const TBuiltInColor>(kCssColorKeywords)}) {
    for (const TBuiltInColor& record : list)
      EXPECT_EQ(record.Name.find_first_of(",/\""), std::string_view::npos) << record.Name;
    // One line per record, and the text survives a round trip through StringList, so its line
    // breaks are those the list itself writes.
    StringList lines;
    lines.SetText(BuiltInListText(list));
    ASSERT_EQ(lines.Count(), static_cast<int>(list.size()));
    EXPECT_EQ(lines.Text(), BuiltInListText(list));
  }
  // As text, 255 comes before 96, which is why row 118 with blue 255 can precede row 142 with blue
  // 96. A numeric comparison would fail here.
  EXPECT_TRUE(std::is_sorted(kCssColorKeywords.begin(), kCssColorKeywords.end(),
                             [](const TBuiltInColor& a, const TBuiltInColor& b) {
                               return std::to_string(a.Blue) < std::to_string(b.Blue);
                             }));
}

}  // namespace
}  // namespace tintwell
