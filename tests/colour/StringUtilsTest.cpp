/*
 * Covers text helpers: cutting, counting, padding, replacing, tokens, integers, a font description
 * held as one text, and sorting of a string list. NextToken shortens the text it is given, while
 * TryTextToInt and TextToFont write into a variable of the caller. The fallback test for fonts
 * reuses one description across calls, so values left by an earlier call are part of what it
 * expects. The sort tests check both the order and the places in which equal keys end up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "colour/StringList.h"
#include "colour/StringUtils.h"

namespace tintwell {
namespace {

using Lines = std::vector<std::string>;

TEST(StringUtils, PartsCountsAndPadding) {
  // A count beyond the length gives the whole text, and zero or less gives an empty one.
  EXPECT_EQ(LeftPart("abc", 5), "abc");
  EXPECT_EQ(RightPart("abc", 5), "abc");
  EXPECT_EQ(LeftPart("abcdef", 2), "ab");
  EXPECT_EQ(RightPart("abcdef", 2), "ef");
  EXPECT_EQ(LeftPart("abc", 0), "");
  EXPECT_EQ(RightPart("abc", -1), "");

  EXPECT_EQ(CountOccurrences(",", "1,2,3"), 2);
  // Overlapping matches count, at 0 and at 1. ReplaceAll differs: it consumes what it matched, so
  // "aaa" becomes "ba".
  EXPECT_EQ(CountOccurrences("aa", "aaa"), 2);
  EXPECT_EQ(CountOccurrences("", "aaa"), 0);
  // The leading % is left out, so only the closing one counts.
  EXPECT_EQ(CountOccurrencesFrom2("%", "%50%"), 1);
  EXPECT_EQ(CountOccurrencesFrom2("%", ""), 0);

  EXPECT_EQ(PadLeft("7", 3, ' '), "  7");
  EXPECT_EQ(PadLeft("1234", 3, ' '), "1234");
  EXPECT_EQ(PadLeft("5", 3, '0'), "005");
  EXPECT_EQ(PadLeft("5", -4, '0'), "5");
}

TEST(StringUtils, Replacing) {
  EXPECT_EQ(ReplaceAll("aaa", "aa", "b"), "ba");
  EXPECT_EQ(ReplaceAll("aaa", "", "b"), "aaa");
  // Inserted text is not searched again; otherwise replacing "." with ".." would never end.
  EXPECT_EQ(ReplaceAll("a.b.", ".", ".."), "a..b..");
  EXPECT_EQ(ReplaceAllIgnoreCase("RGB(1)", "rgb(", ""), "1)");
  EXPECT_EQ(ReplaceAllIgnoreCase("xAbAB", "ab", "-"), "x--");
  // Only ASCII folds: the bytes of É and é differ and stay apart.
  EXPECT_EQ(ReplaceAllIgnoreCase("\xC3\x89t\xC3\xA9", "\xC3\xA9", "e"), "\xC3\x89te");
  // The flag turns on case folding. Without it only the lowercase "hsl(" goes, and the leading
  // "Hsl(" stays.
  EXPECT_EQ(ReplaceText("Hsl(Hsl(", "hsl(", "", true), "");
  EXPECT_EQ(ReplaceText("Hsl(hsl(", "hsl(", "", false), "Hsl(");
  // A space as the replacement removes the character instead of putting a space there; other
  // replacements are written as given.
  EXPECT_EQ(ReplaceChar("1,2,3", ',', ' '), "123");
  EXPECT_EQ(ReplaceChar("a b,c", ',', ';'), "a b;c");
}

TEST(StringUtils, PrefixSuffixAndParens) {
  EXPECT_FALSE(StartsWithText("rgba(1,2,3)", "rgb("));
  EXPECT_TRUE(StartsWithText("rgb(1,2,3)", "rgb("));
  EXPECT_FALSE(StartsWithText("RGB(1,2,3)", "rgb("));
  EXPECT_TRUE(StartsWithText("", ""));
  EXPECT_FALSE(StartsWithText("rg", "rgb("));
  EXPECT_TRUE(EndsWithText("a.kll", ".kll"));
  EXPECT_FALSE(EndsWithText("kll", ".kll"));

  // Runs of spaces inside the parentheses shrink to one, and spaces next to a parenthesis go. The
  // single space before the second comma stays.
  EXPECT_EQ(TidyInsideParens("rgb(  10,  20 , 30 )", ' '), "rgb(10, 20 , 30)");
  EXPECT_EQ(TidyInsideParens("no parens  here", ' '), "no parens  here");
  // Without an opening parenthesis followed by a closing one the text is returned unchanged.
  EXPECT_EQ(TidyInsideParens(")  x  (", ' '), ")  x  (");
  EXPECT_EQ(TidyInsideParens("a(  b", ' '), "a(  b");
  EXPECT_EQ(TidyInsideParens("f(   )  g", ' '), "f()  g");
}

TEST(StringUtils, TokensSkipEmptyFields) {
  std::string text = "a||b|";
  EXPECT_EQ(NextToken("|", text), "a");
  // The delimiter stays at the front of the rest. The next call skips leading delimiters, which is
  // how the empty field between the two bars disappears.
  EXPECT_EQ(text, "||b|");
  EXPECT_EQ(NextToken("|", text), "b");
  EXPECT_EQ(NextToken("|", text), "");
  EXPECT_EQ(text, "");
  EXPECT_TRUE(IsDelimiterChar(",", ";,"));
  // Two characters are not a delimiter, even though each of them is in the set.
  EXPECT_FALSE(IsDelimiterChar(",;", ";,"));
}

TEST(StringUtils, TextToInteger) {
  struct Case {
    const char* text;
    bool ok;
    std::int32_t value;
  };
  // Leading spaces are allowed, trailing ones are not. After $ the digits may fill 32 bits, so
  // $FFFFFFFF is -1, whereas decimal 2147483648 is out of range.
  for (const Case& c :
       {Case{"42", true, 42}, Case{"  -7", true, -7}, Case{"+3", true, 3}, Case{"$10", true, 16},
        Case{"$FFFFFFFF", true, -1}, Case{"2147483647", true, 2147483647},
        Case{"2147483648", false, 0}, Case{"-2147483648", true, -2147483647 - 1},
        Case{"$100000000", false, 0}, Case{"42 ", false, 0}, Case{"abc", false, 0},
        Case{"", false, 0}, Case{"-", false, 0}, Case{"$", false, 0}, Case{"1e3", false, 0}}) {
    std::int32_t value = 0;
    EXPECT_EQ(TryTextToInt(c.text, value), c.ok) << c.text;
    // The output is compared only on success, so its value after a failure is left open.
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

TEST(StringUtils, FontTextRoundTrips) {
  TFontDescription font;
  // The fields, parted by bars, are colour, height, name, pitch, pixels per inch, size, character
  // set and style letters.
  TextToFont(kDefaultListFontText, font);
  EXPECT_EQ(font.Color, 536870912);
  EXPECT_EQ(font.Height, -18);
  EXPECT_EQ(font.Name, "Consolas");
  EXPECT_EQ(font.Pitch, TFontPitch::fpFixed);
  EXPECT_EQ(font.PixelsPerInch, 120);
  EXPECT_EQ(font.Size, 11);
  EXPECT_EQ(font.CharSet, 0);
  EXPECT_FALSE(font.Bold || font.Italic || font.Underline || font.StrikeOut);
  EXPECT_EQ(FontToText(font), kDefaultListFontText);

  TFontDescription styled = font;
  styled.Name = "DejaVu Sans Mono";
  styled.Italic = styled.StrikeOut = true;
  TFontDescription back;
  TextToFont(FontToText(styled), back);
  EXPECT_EQ(back, styled);
}

TEST(StringUtils, FontTextFallbacks) {
  TFontDescription font;
  font.Name = "Keep";
  TFontDescription unchanged = font;
  TextToFont("", font);
  EXPECT_EQ(font, unchanged);

  // A bad number stops the reading with the earlier fields already set.
  TextToFont("5|x|Other|2|120|11|0|yyyy", font);
  EXPECT_EQ(font.Color, 5);
  EXPECT_EQ(font.Name, "Keep");
  EXPECT_FALSE(font.Bold);

  TextToFont("1|-12|Mono|1|96|9|300|y", font);
  // Only the low byte is kept: 300 - 256 = 44. The single style letter sets bold, and the missing
  // ones count as off.
  EXPECT_EQ(font.CharSet, 300 & 0xFF);
  EXPECT_TRUE(font.Bold);
  EXPECT_FALSE(font.Italic || font.Underline || font.StrikeOut);

  // An empty name is skipped, so every later field shifts one place and the
  // style text, read as the character set, stops the reading.
  TextToFont("1|-12||2|96|9|0|yyyy", font);
  EXPECT_EQ(font.Name, "2");
  EXPECT_EQ(font.Pitch, static_cast<TFontPitch>(96));
  EXPECT_EQ(font.PixelsPerInch, 9);
  EXPECT_EQ(font.Size, 0);
  // Reading stopped before this field, so 44 and bold are still the values from the previous call.
  EXPECT_EQ(font.CharSet, 300 & 0xFF);
  EXPECT_TRUE(font.Bold);
}

TEST(StringUtils, SortsByLocaleIgnoringCase) {
  StringList list{"b", "A", "a", "C"};
  SortStringsAscending(list);
  ASSERT_EQ(list.Count(), 4);
  // "A" and "a" are equal keys, so this test accepts them in either order.
  EXPECT_EQ(CompareTextLocale(list[0], "a"), 0);
  EXPECT_EQ(CompareTextLocale(list[1], "a"), 0);
  EXPECT_EQ(list[2], "b");
  EXPECT_EQ(list[3], "C");
  SortStringsDescending(list);
  EXPECT_EQ(list[0], "C");
  EXPECT_EQ(list[1], "b");

  StringList empty;
  SortStringsAscending(empty);
  EXPECT_EQ(empty.Count(), 0);
}

TEST(StringUtils, SortKeepsTheFixedOrderOfEqualKeys) {
  // The order equal keys end in is part of what users see; these outcomes pin
  // the exchanges of the middle-pivot quicksort.
  StringList list{"b1", "a", "B1", "a", "b1", "A"};
  SortStringsAscending(list);
  EXPECT_EQ(list.Items(), (Lines{"a", "a", "A", "b1", "b1", "B1"}));
  StringList down{"x", "X", "y", "x", "Y"};
  SortStringsDescending(down);
  EXPECT_EQ(down.Items(), (Lines{"y", "Y", "x", "x", "X"}));
}

TEST(StringUtils, SortOfALongListIsOrdered) {
  StringList list;
  // 3001 is prime and 7919 is not a multiple of it, so the 3000 numbers are distinct and arrive
  // scattered: 0, 1917, 833 and so on.
  for (int i = 0; i < 3000; ++i) list.Add(std::to_string((i * 7919) % 3001));
  SortStringsAscending(list);
  for (int i = 1; i < list.Count(); ++i) EXPECT_LE(CompareTextLocale(list[i - 1], list[i]), 0);
}

}  // namespace
}  // namespace tintwell
