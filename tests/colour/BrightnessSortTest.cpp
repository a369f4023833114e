/*
 * Checks sorting colour lines by lightness, from the text keys and the line parser up to the whole
 * sort. The sort takes its direction from a flag passed by reference and turns it round, so the
 * tests follow that flag from call to call as well as the resulting lines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "colour/BrightnessSort.h"

namespace tintwell {
namespace {

TEST(BrightnessSortTest, LightnessKeysReadAsNumbersInTextOrder) {
  EXPECT_EQ(LightnessKey(PackRGB(0, 0, 0)), "0");
  EXPECT_EQ(LightnessKey(PackRGB(255, 255, 255)), "1");
  EXPECT_EQ(LightnessKey(PackRGB(255, 0, 0)), "0.5");
  // Lightness is the mean of the largest and smallest channel: (1/255 + 0) / 2 = 1/510.
  EXPECT_FLOAT_EQ(ColorLightness(PackRGB(1, 0, 0)), 1.0f / 510.0f);
  // Neighbouring lightness values stay apart and keep their order as text.
  for (int level = 0; level < 255; ++level) {
    const std::string lower = LightnessKey(PackRGB(level, level, level));
    // Raising red alone lifts the largest channel but not the smallest, so the two keys differ by
    // just 1/510.
    const std::string upper = LightnessKey(PackRGB(level + 1, level, level));
    EXPECT_LT(CompareTextLocale(lower, upper), 0) << lower << " / " << upper;
  }
}

TEST(BrightnessSortTest, ListLineColorReadsLowBytesAndRefusesBrokenLines) {
  EXPECT_EQ(ListLineColor("Snow,255 250 250"), PackRGB(255, 250, 250));
  EXPECT_EQ(ListLineColor("\"a,b\",1 2 3"), PackRGB(1, 2, 3));
  // Only the low byte counts: 256 gives 0, 257 gives 1 and -1 gives 255.
  EXPECT_EQ(ListLineColor("wrap,256 257 -1"), PackRGB(0, 1, 255));
  for (const char* broken : {"", "no value", "x,1 2", "x,1 two 3", "x,"})
    EXPECT_EQ(ListLineColor(broken), std::nullopt) << broken;
}

TEST(BrightnessSortTest, SortsBlackFirstThenReversesOnTheNextRun) {
  StringList lines{"0,255 255 255", "1,0 0 0", "2,128 128 128", "3,255 0 0", "4,10 10 10"};
  bool lightToDark = true;
  // Source and destination are the same list, so the sort must also work in place.
  ASSERT_EQ(SortByBrightness(lines, lines, lightToDark), TColorSortResult::Sorted);
  EXPECT_FALSE(lightToDark);
  EXPECT_EQ(lines[0], "1,0 0 0");
  EXPECT_EQ(lines[1], "4,10 10 10");
  EXPECT_EQ(lines[4], "0,255 255 255");

  ASSERT_EQ(SortByBrightness(lines, lines, lightToDark), TColorSortResult::Sorted);
  EXPECT_TRUE(lightToDark);
  EXPECT_EQ(lines[0], "0,255 255 255");
  EXPECT_EQ(lines[4], "1,0 0 0");
}

TEST(BrightnessSortTest, EqualLightnessKeepsEveryLine) {
  // Pure red, green and blue share 0.5; none may be lost or doubled.
  StringList lines{"r,255 0 0", "w,255 255 255", "g,0 255 0", "k,0 0 0", "b,0 0 255"};
  StringList sorted;
  bool lightToDark = true;
  ASSERT_EQ(SortByBrightness(lines, sorted, lightToDark), TColorSortResult::Sorted);
  ASSERT_EQ(sorted.Count(), 5);
  EXPECT_EQ(sorted[0], "k,0 0 0");
  EXPECT_EQ(sorted[4], "w,255 255 255");
  std::vector<std::string> middle{sorted[1], sorted[2], sorted[3]};
  // The order among equal keys is left open, so the three are sorted before comparing.
  std::sort(middle.begin(), middle.end());
  EXPECT_EQ(middle, (std::vector<std::string>{"b,0 0 255", "g,0 255 0", "r,255 0 0"}));
}

TEST(BrightnessSortTest, TooFewLinesChangeNothingAndABrokenLineKeepsTheList) {
  StringList one{"a,1 2 3"};
  StringList dest{"untouched"};
  bool lightToDark = true;
  EXPECT_EQ(SortByBrightness(one, dest, lightToDark), TColorSortResult::TooFewLines);
  // Too few lines leave the flag as it was, whereas the malformed line below still turns it
  // although the list stays unchanged.
  EXPECT_TRUE(lightToDark);
  EXPECT_EQ(dest, StringList{"untouched"});

  StringList broken{"a,1 2 3", "b,no colour", "c,0 0 0"};
  const StringList before = broken;
  EXPECT_EQ(SortByBrightness(broken, broken, lightToDark), TColorSortResult::MalformedLine);
  EXPECT_FALSE(lightToDark);
  EXPECT_EQ(broken, before);
}

TEST(BrightnessSortTest, SortLinesByKeysFollowsKeysBothWays) {
  const StringList lines{"c", "a", "b"};
  // Keys belong to lines by index: "c" has "3", "a" has "1" and "b" has "2".
  EXPECT_EQ(SortLinesByKeys(lines, {"3", "1", "2"}, true), (StringList{"a", "b", "c"}));
  EXPECT_EQ(SortLinesByKeys(lines, {"3", "1", "2"}, false), (StringList{"c", "b", "a"}));
  EXPECT_EQ(SortLinesByKeys(StringList{}, {}, true), StringList{});
}

}  // namespace
}  // namespace tintwell
