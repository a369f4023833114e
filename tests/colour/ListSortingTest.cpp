// The editor's sorts by name and by the eight colour keys.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "colour/ColorListFiles.h"
#include "colour/ColorTextForms.h"
#include "colour/ListLineFields.h"
#include "colour/ListSorting.h"

namespace tintwell {
namespace {

// Reduces a list to its names without their quotes, so that an expected order can be written
// briefly.
std::vector<std::string> Names(const StringList& lines) {
  std::vector<std::string> names;
  for (const std::string& line : lines) names.push_back(ColorListLineName(line));
  return names;
}

// The flag holds the direction of the coming sort and is reversed by each call: true sorts upwards
// and leaves false behind. Case and the quotes of the list line do not count, so "apple" comes
// before "Banana". Source and destination are the same list here, which the sort has to allow.
TEST(ListSortingTest, NameSortAlternatesDirectionAndKeepsLinesWhole) {
  StringList lines{"Coral,255 127 80", "\"Blue, deep\",0 0 139", "apple,1 2 3",
                   "\"5\"\" tile\",9 9 9", "Banana,4 5 6"};
  bool nameAZ = true;
  ASSERT_EQ(SortByName(lines, lines, nameAZ).Result, TColorSortResult::Sorted);
  EXPECT_FALSE(nameAZ);
  EXPECT_EQ(lines.Items(),
            (std::vector<std::string>{"\"5\"\" tile\",9 9 9", "apple,1 2 3", "Banana,4 5 6",
                                      "\"Blue, deep\",0 0 139", "Coral,255 127 80"}));
  ASSERT_EQ(SortByName(lines, lines, nameAZ).Result, TColorSortResult::Sorted);
  EXPECT_TRUE(nameAZ);
  EXPECT_EQ(Names(lines),
            (std::vector<std::string>{"Coral", "Blue, deep", "Banana", "apple", "5\" tile"}));
}

// "Red" and "red" compare as equal, so the value text decides and 200 0 0 comes before 255 0 0.
// "Red Orange" follows both because its name is longer.
TEST(ListSortingTest, NameSortOrdersEqualNamesByValueAndSortsShortLists) {
  StringList lines{"Red,255 0 0", "red,200 0 0", "Red Orange,255 69 0"};
  bool nameAZ = true;
  StringList sorted;
  SortByName(lines, sorted, nameAZ);
  EXPECT_EQ(sorted.Items(),
            (std::vector<std::string>{"red,200 0 0", "Red,255 0 0", "Red Orange,255 69 0"}));

  // The name sort treats zero or one line as sorted: it replaces the destination and reverses the
  // flag. The colour sorts do neither for so short a list.
  for (const StringList& shortList : {StringList{}, StringList{"only,1 2 3"}}) {
    StringList dest{"stale"};
    nameAZ = true;
    EXPECT_EQ(SortByName(shortList, dest, nameAZ).Result, TColorSortResult::Sorted);
    EXPECT_EQ(dest, shortList);
    EXPECT_FALSE(nameAZ);
  }
}

TEST(ListSortingTest, MalformedLineLeavesListButReversesFlag) {
  // The second line has no separator and thus no field with index 1. A failed sort must leave the
  // destination untouched, but the flag is reversed all the same, so the next attempt runs in the
  // other direction.
  const StringList lines{"b,1 2 3", "no value here", "a,1 2 3"};
  StringList dest = lines;
  bool nameAZ = true;
  const TListSortResult byName = SortByName(lines, dest, nameAZ);
  EXPECT_EQ(byName.Result, TColorSortResult::MalformedLine);
  EXPECT_EQ(byName.Error, "List index (1) out of bounds");
  EXPECT_FALSE(nameAZ);
  EXPECT_EQ(dest, lines);

  const StringList badNumber{"b,1 2 3", "a,1 x 3"};
  dest = badNumber;
  bool colorLD = true;
  const TListSortResult byRed = SortByColorKey(badNumber, dest, skRed, colorLD);
  EXPECT_EQ(byRed.Result, TColorSortResult::MalformedLine);
  EXPECT_EQ(byRed.Error, "\"x\" is an invalid integer");
  EXPECT_FALSE(colorLD);
  EXPECT_EQ(dest, badNumber);

  // The flag was false after the failed red sort, and this failure turns it back to true.
  const TListSortResult byBrightness = SortByColorKey(lines, dest, skBrightness, colorLD);
  EXPECT_EQ(byBrightness.Result, TColorSortResult::MalformedLine);
  EXPECT_EQ(byBrightness.Error, "List index (1) out of bounds");
  EXPECT_TRUE(colorLD);
}

TEST(ListSortingTest, ColorSortKeysPerBoxItem) {
  struct Case {
    const char* line;
    int howToSort;
    const char* key;
  };
  // Keys are compared as text, so numbers are padded to a fixed width. The chosen component comes
  // first and the other two follow as tie-breakers: 9 20 3 by green gives 020 009 003. Hue is in
  // degrees, saturation and value run to 255. The integer key has red in the lowest byte, so 0 0
  // 255 gives 255 * 65536 = 16711680. Brightness is half the sum of the largest and smallest
  // component on a scale of 0 to 1, so pure red gives 0.5.
  const Case cases[] = {
      {"x,9 20 3", skRed, "009020003"},     {"x,9 20 3", skGreen, "020009003"},
      {"x,9 20 3", skBlue, "003009020"},    {"x,255 0 0", skHue, "000255255"},
      {"x,0 255 0", skHue, "120255255"},    {"x,0 255 0", skSaturation, "255120255"},
      {"x,0 0 128", skValue, "128240255"},  {"x,255 0 0", skInteger, "00000255"},
      {"x,0 0 255", skInteger, "16711680"}, {"x,256 0 0", skInteger, "00000000"},
      {"x,255 0 0", skBrightness, "0.5"},   {"x,0 0 0", skBrightness, "0"},
      {"x,099 0 0", skInteger, "00000099"}, {"\"a,b\",1 2 3", skRed, "001002003"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(ColorSortKey(c.line, c.howToSort, error), c.key) << c.line << " " << c.howToSort;
  }
  std::string error;
  // 8 is one past the last key, and the caller gets no key instead of a default one.
  EXPECT_EQ(ColorSortKey("x,1 2 3", 8, error), std::nullopt);
  EXPECT_EQ(ColorSortKey("x,1 2", skRed, error), std::nullopt);
  EXPECT_EQ(error, "List index (2) out of bounds");
}

TEST(ListSortingTest, PartExamplesOfTheColourSorts) {
  bool colorLD = true;
  // As plain text "10" would come before "9". The padded keys 009 and 010 put them in numeric
  // order.
  StringList lines{"ten,10 0 0", "nine,9 0 0"};
  SortByColorKey(lines, lines, skRed, colorLD);
  EXPECT_EQ(Names(lines), (std::vector<std::string>{"nine", "ten"}));
  EXPECT_FALSE(colorLD);

  colorLD = true;
  // "d" leads with green 4. The other three tie at 5, so red puts "c" last, and between "a" and
  // "b" blue decides with 3 before 9.
  lines = {"c,2 5 0", "b,1 5 9", "a,1 5 3", "d,0 4 0"};
  SortByColorKey(lines, lines, skGreen, colorLD);
  EXPECT_EQ(Names(lines), (std::vector<std::string>{"d", "a", "b", "c"}));

  colorLD = true;
  // The integers are 255 for red, 65280 for green and 16711680 for blue.
  lines = {"blue,0 0 255", "green,0 255 0", "red,255 0 0"};
  SortByColorKey(lines, lines, skInteger, colorLD);
  EXPECT_EQ(Names(lines), (std::vector<std::string>{"red", "green", "blue"}));

  colorLD = true;
  lines = {"white,255 255 255", "red,255 0 0", "black,0 0 0"};
  SortByColorKey(lines, lines, skBrightness, colorLD);
  EXPECT_EQ(Names(lines), (std::vector<std::string>{"black", "red", "white"}));
  SortByColorKey(lines, lines, skBrightness, colorLD);
  EXPECT_EQ(Names(lines), (std::vector<std::string>{"white", "red", "black"}));
}

// Both refusals happen before anything is changed: the destination keeps its stale line and the
// flag its direction. An unknown key, just below or just above the range, is reported apart from a
// list that is too short.
TEST(ListSortingTest, OneLineOrUnknownKeyChangesNothing) {
  const StringList one{"only,1 2 3"};
  StringList dest{"stale"};
  bool colorLD = true;
  for (int howToSort = 0; howToSort < 8; ++howToSort)
    EXPECT_EQ(SortByColorKey(one, dest, howToSort, colorLD).Result, TColorSortResult::TooFewLines);
  const StringList two{"b,1 2 3", "a,0 0 0"};
  EXPECT_EQ(SortByColorKey(two, dest, -1, colorLD).Result, TColorSortResult::NoSuchKey);
  EXPECT_EQ(SortByColorKey(two, dest, 8, colorLD).Result, TColorSortResult::NoSuchKey);
  EXPECT_TRUE(colorLD);
  EXPECT_EQ(dest, StringList{"stale"});
}

// What each key orders by, computed from the numbers rather than from key text.
std::array<double, 3> KeyTuple(const std::string& line, int howToSort) {
  std::string error;
  // The optional is dereferenced without a check, so this helper may only be given lines that can
  // be read. The random test builds its lines with ColorListLine for that reason.
  const TLineComponents read = *ReadLineComponents(line, error);
  const auto [r, g, b] = read.Numbers;
  std::int32_t h = 0, s = 0, v = 0;
  RGBToHsvInt(r, g, b, h, s, v);
  // The second and third numbers must follow the same tie-break order as the key text, or
  // correctly sorted neighbours would be reported as wrong.
  switch (howToSort) {
    case skHue:
      return {double(h), double(s), double(v)};
    case skSaturation:
      return {double(s), double(h), double(v)};
    case skValue:
      return {double(v), double(h), double(s)};
    case skRed:
      return {double(r), double(g), double(b)};
    case skGreen:
      return {double(g), double(r), double(b)};
    case skBlue:
      return {double(b), double(r), double(g)};
    case skInteger:
      return {double(r + 256 * g + 65536 * b), 0, 0};
    default:
      // The sum of the largest and smallest component orders like the brightness, because halving
      // and scaling do not change an order. Working with whole numbers avoids rounding.
      return {double(std::max({r, g, b}) + std::min({r, g, b})), 0, 0};
  }
}

TEST(ListSortingTest, RandomListsComeOutAsOrderedPermutations) {
  std::mt19937 random(2425);
  // The comma and the quote force quoting in the list lines, and the blank, minus and digit test
  // how names compare.
  const std::string letters = "abcXYZ ,\"-1";
  for (int round = 0; round < 6; ++round) {
    // The first round uses two lines, the shortest list the colour sorts accept. Later rounds use
    // 2 to 2001.
    const int count = round == 0 ? 2 : static_cast<int>(random() % 2000) + 2;
    StringList lines;
    for (int i = 0; i < count; ++i) {
      std::string name;
      for (int k = static_cast<int>(random() % 6) + 1; k > 0; --k)
        name += letters[random() % letters.size()];
      lines.Add(ColorListLine(name, static_cast<std::uint8_t>(random()),
                              static_cast<std::uint8_t>(random()),
                              static_cast<std::uint8_t>(random())));
    }
    // Comparing both lists in plain sorted order shows a lost, doubled or altered line, even where
    // random lines repeat.
    std::vector<std::string> expected = lines.Items();
    std::sort(expected.begin(), expected.end());
    const auto isPermutation = [&expected](const StringList& sorted) {
      std::vector<std::string> items = sorted.Items();
      std::sort(items.begin(), items.end());
      return items == expected;
    };

    for (const bool ascending : {true, false}) {
      for (int howToSort = 0; howToSort < 8; ++howToSort) {
        StringList sorted;
        // The flag is set anew for each sort, since the call reverses it.
        bool colorLD = ascending;
        ASSERT_EQ(SortByColorKey(lines, sorted, howToSort, colorLD).Result,
                  TColorSortResult::Sorted);
        ASSERT_TRUE(isPermutation(sorted)) << howToSort;
        for (int i = 1; i < sorted.Count(); ++i) {
          const auto before = KeyTuple(sorted[i - 1], howToSort);
          const auto after = KeyTuple(sorted[i], howToSort);
          // Arrays compare from the first element on, so the tie-breakers are checked as well.
          // Equal neighbours are allowed in both directions.
          ASSERT_TRUE(ascending ? before <= after : before >= after)
              << howToSort << ": " << sorted[i - 1] << " / " << sorted[i];
        }
      }
      StringList sorted;
      bool nameAZ = ascending;
      SortByName(lines, sorted, nameAZ);
      ASSERT_TRUE(isPermutation(sorted));
      for (int i = 1; i < sorted.Count(); ++i) {
        std::string error;
        const auto a = ReadLineComponents(sorted[i - 1], error)->Fields;
        const auto b = ReadLineComponents(sorted[i], error)->Fields;
        const int byName = CompareTextLocale(a.Name, b.Name);
        // The value counts only where the names compare as equal, the same rule as in the sort by
        // name.
        const int order = byName != 0 ? byName : CompareTextLocale(a.Value, b.Value);
        ASSERT_TRUE(ascending ? order <= 0 : order >= 0) << sorted[i - 1] << " / " << sorted[i];
      }
    }
  }
}

}  // namespace
}  // namespace tintwell
