// The import of hexadecimal text lists: Convert, SwapConvert and the separators.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>
#include <vector>

#include "colour/HexListImport.h"

namespace tintwell {
namespace {

using Lines = std::vector<std::string>;

TEST(HexListImportTest, ConvertExamples) {
  struct Case {
    int separator;
    StringList source;
    Lines result;
  };
  // The separator is an index: 0 is the blank, 1 the comma, 2 the semicolon, 3 the bar and 6 the
  // tab. Separators inside the name become blanks, so "Light,Coral," gives "Light Coral". A code
  // that is not exactly six hexadecimal digits still yields a line, with the colour 0 0 0. A line
  // starting with "//" is skipped, but a blank before the slashes makes them part of the name. A
  // line without "#" gives nothing.
  const Case cases[] = {
      {2, {"Coral;#FF7F50"}, {"Coral,255 127 80"}},
      {0, {"Coral #FF7F50"}, {"Coral,255 127 80"}},
      {1, {"Light,Coral,#F08080"}, {"Light Coral,240 128 128"}},
      {0, {"Red #F00", "Bad #GG0000", "Long #FF000000"}, {"Red,0 0 0", "Bad,0 0 0", "Long,0 0 0"}},
      {0,
       {"// note #FF0000", " // kept #FF0000", "no code", "Blue #0000ff #extra"},
       {"// kept,255 0 0", "Blue,0 0 255"}},
      {6, {"Tab\t#010203"}, {"Tab,1 2 3"}},
      {3, {"Sky|#87CEEB"}, {"Sky,135 206 235"}},
      // A name with '"' stays one field of the result line; an unclosed quote
      // hides the "#" and ends the conversion there.
      {0, {"\"5\"\" tile\" #0A0B0C"}, {"\"5\"\" tile\",10 11 12"}},
      {0, {"a #010101", "5\" tile #0A0B0C", "b #020202"}, {"a,1 1 1"}},
      // An index outside the box gives no separator: nothing is replaced.
      {9, {"Odd;#010101"}, {"Odd;,1 1 1"}},
  };
  for (const Case& c : cases) {
    const THexImport import = ConvertHexList(c.source, SeparatorOfIndex(c.separator));
    // Bad codes and an early end still count as Converted, so the outcome alone does not tell how
    // many lines came through.
    EXPECT_EQ(import.Outcome, THexImportOutcome::Converted) << c.source.Text();
    EXPECT_EQ(import.Result.Items(), c.result) << c.source.Text();
  }
  EXPECT_EQ(FoundColorsText(3), "Found Colors: 3");
}

// One line that starts with a code, even after blanks, is enough for ConvertHexList to refuse the
// whole list. SwapConvertHexList likewise refuses a list whose line starts with a name. An empty
// list gives NothingDone in both.
TEST(HexListImportTest, EachOrderRefusesTheOtherSilently) {
  const StringList codeFirst{"Coral #FF7F50", "  #FF0000 Red"};
  EXPECT_TRUE(HasCodeFirstLine(codeFirst));
  EXPECT_EQ(ConvertHexList(codeFirst, " ").Outcome, THexImportOutcome::NothingDone);
  EXPECT_EQ(ConvertHexList(StringList{}, " ").Outcome, THexImportOutcome::NothingDone);
  EXPECT_EQ(SwapConvertHexList(StringList{"Coral #FF7F50"}, " ").Outcome,
            THexImportOutcome::NothingDone);
  EXPECT_EQ(SwapConvertHexList(StringList{}, " ").Outcome, THexImportOutcome::NothingDone);
}

TEST(HexListImportTest, SwapConvertExamples) {
  struct Case {
    int separator;
    StringList source;
    Lines result;
  };
  // The name ends at the next separator: with the tab "Navy Blue" stays whole, with the blank
  // "Light Coral" is cut to "Light". A comma within the name turns into a blank, since it would
  // split the result line.
  const Case cases[] = {
      {6, {"#FF7F50\tCoral", "#000080\tNavy Blue"}, {"Coral,255 127 80", "Navy Blue,0 0 128"}},
      {0, {"#FF7F50 Light Coral"}, {"Light,255 127 80"}},
      {2, {"#F08080;Light,Coral", "// #000000;skip"}, {"Light Coral,240 128 128"}},
  };
  for (const Case& c : cases) {
    const THexImport import = SwapConvertHexList(c.source, SeparatorOfIndex(c.separator));
    EXPECT_EQ(import.Outcome, THexImportOutcome::Converted) << c.source.Text();
    EXPECT_EQ(import.Result.Items(), c.result) << c.source.Text();
  }
  // The first line of each list is good, yet the result must be empty: one line without a name, or
  // an empty one, discards what was already converted.
  for (const StringList& wrong :
       {StringList{"#FF0000 Red", "#00FF00"}, StringList{"#FF0000 Red", ""}}) {
    const THexImport import = SwapConvertHexList(wrong, " ");
    EXPECT_EQ(import.Outcome, THexImportOutcome::WrongSeparator);
    EXPECT_TRUE(import.Result.Empty());
  }
  EXPECT_EQ(SwapConvertHexList(StringList{"#FF0000 Red"}, ";").Outcome,
            THexImportOutcome::WrongSeparator);
  EXPECT_EQ(kWrongSeparatorMessage, "You probably used the wrong separator, try another one.");
}

TEST(HexListImportTest, SourceFilesAreReadOnlyWhenRegularAndSmall) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string path = dir.filePath("colours.txt").toStdString();
  ASSERT_TRUE(WriteFileAtomic(path, "Red #FF0000\r\nBlue #0000FF\r\n"));
  // The marker line shows that a failed load, here of a directory and of a missing file, leaves
  // the caller's list as it was.
  StringList lines{"kept"};
  EXPECT_FALSE(LoadImportSource(dir.path().toStdString(), lines));
  EXPECT_FALSE(LoadImportSource(path + ".missing", lines));
  EXPECT_EQ(lines, StringList{"kept"});
  ASSERT_TRUE(LoadImportSource(path, lines));
  // The CR LF line ends are removed, and the last one adds no empty line.
  EXPECT_EQ(lines, (StringList{"Red #FF0000", "Blue #0000FF"}));
}

}  // namespace
}  // namespace tintwell
