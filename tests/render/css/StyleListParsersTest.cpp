/*
 * Runs the list parsers on short CSS texts and checks their result, their outputs and, where they
 * take an index, how many tokens they used. A text first becomes a token list in Values, then a
 * parser reads it from a start index, and Short turns the resulting lengths back into text that a
 * table can hold. Refused input shows up as false or as a count of 0.
 */
#include <gtest/gtest.h>

#include <string>

#include "render/css/CssParser.h"
#include "render/css/StyleListParsers.h"

namespace lumora {
namespace {

// Whitespace tokens are dropped, so the indexes checked below count only meaningful tokens. "10px
// 20% 5px" is three tokens, and an advance of 2 leaves the parser standing on 5px.
TLumoraCssTokenList Values(const std::string& text) {
  return ParseCssText(text, cssProcessFold | cssProcessRemoveWhitespace);
}

// "left"... for position keywords, "50%", "10px", "auto" for size keyword 0.
std::string Short(const TLumoraCssLength& length, std::string_view keywords) {
  // A predefined length holds only a keyword index, so the caller must pass the list that index
  // belongs to. Passing "" turns any keyword into an empty string, which makes a comparison with a
  // real length fail.
  if (length.IsPredefined()) {
    std::string words(keywords);
    size_t from = 0;
    // Each round skips one word. In "normal;bold;bolder;lighter", index 1 moves from to 7, and the
    // next semicolon is at 11, so four characters, "bold", are returned.
    for (int i = 0; i < length.PredefIndex(); ++i) from = words.find(';', from) + 1;
    // For the last word find returns npos, and substr then cuts the oversized length at the end of
    // the string.
    return words.substr(from, words.find(';', from) - from);
  }
  // The fraction is cut off, so expected values in these tables have to be whole numbers.
  std::string number = std::to_string(static_cast<int>(length.Value()));
  if (length.Units() == cssUnitsPercentage) return number + "%";
  if (length.Units() == cssUnitsPx) return number + "px";
  // Numbers in other units print bare. A font weight of 700 becomes "700".
  return number;
}

// One row of the position table, where toPercent asks for keywords as percentages, as in "right"
// becoming 100%.
struct PositionCase {
  const char* text;
  bool toPercent;
  const char* expected;  // "x y +advance" or "fail"
};

TEST(ParseCssPosition, Table) {
  // Two keywords may come in either order, but once a length is involved the order is x then y, so
  // "10px left" and "top 10px" fail. A single value centres the other axis: "top" sets y and
  // "10px" sets x.
  const PositionCase cases[] = {
      {"left top", false, "left top +2"},
      {"top left", false, "left top +2"},
      {"center top", false, "center top +2"},
      {"top", false, "center top +1"},
      {"10px", false, "10px center +1"},
      {"10px 20% 5px", false, "10px 20% +2"},
      {"top bottom", false, "fail"},
      {"left right", false, "fail"},
      {"10px left", false, "fail"},
      {"top 10px", false, "fail"},
      {"right bottom", true, "100% 100% +2"},
      {"center", true, "50% 50% +1"},
      {"/ 1px", false, "fail"},
  };
  for (const PositionCase& c : cases) {
    TLumoraCssTokenList tokens = Values(c.text);
    int32_t index = 0;
    TLumoraCssLength x, y;
    // Stays as it is when the parser refuses the text, so success and failure are compared through
    // the same string.
    std::string got = "fail";
    if (ParseCssPosition(tokens, index, c.toPercent, x, y)) {
      got = Short(x, CssPositionKeywords) + " " + Short(y, CssPositionKeywords) + " +" +
            std::to_string(index);
    } else {
      // A refused position must leave the index where it was, so the caller still stands on the
      // first token.
      EXPECT_EQ(index, 0) << c.text;
    }
    EXPECT_EQ(got, c.expected) << c.text;
  }
}

TEST(ParseBackgroundSize, Table) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // A lone keyword fills both dimensions and ends the size, so "contain 5px" uses one token. In
  // "10px cover" the second word is not a valid height: it is left unread and the height becomes
  // auto.
  const Case cases[] = {{"cover", "cover cover +1"},           {"50% auto", "50% auto +2"},
                        {"10px cover", "10px auto +1"},        {"auto 5px", "auto 5px +2"},
                        {"contain 5px", "contain contain +1"}, {"-10px", "fail"}};
  for (const Case& c : cases) {
    TLumoraCssTokenList tokens = Values(c.text);
    int32_t index = 0;
    TLumoraCssSize size;
    std::string got = "fail";
    if (ParseBackgroundSize(tokens, index, size)) {
      got = Short(size.Width, CssBackgroundSizeKeywords) + " " +
            Short(size.Height, CssBackgroundSizeKeywords) + " +" + std::to_string(index);
    }
    EXPECT_EQ(got, c.expected) << c.text;
  }
}

TEST(ParseBackgroundPositionAndSize, SlashAndFailures) {
  TLumoraCssLength x, y;
  TLumoraCssSize size;
  // Five tokens, of which four belong to position and size. The index must stop on red, which is
  // left for the caller.
  TLumoraCssTokenList tokens = Values("right 10px / cover red");
  int32_t index = 0;
  ASSERT_TRUE(ParseBackgroundPositionAndSize(tokens, index, x, y, size));
  // The keyword list is empty because this parser delivers positions as percentages: right arrives
  // as 100%.
  EXPECT_EQ(Short(x, "") + " " + Short(y, ""), "100% 10px");
  EXPECT_EQ(Short(size.Width, CssBackgroundSizeKeywords), "cover");
  EXPECT_EQ(index, 4);

  tokens = Values("top red");
  index = 0;
  ASSERT_TRUE(ParseBackgroundPositionAndSize(tokens, index, x, y, size));
  EXPECT_EQ(Short(x, "") + " " + Short(y, ""), "50% 0%");
  // Without a slash the size still has to be set, to a keyword in both dimensions.
  EXPECT_TRUE(size.Width.IsPredefined() && size.Height.IsPredefined());
  EXPECT_EQ(index, 1);

  tokens = Values("left / red");
  index = 0;
  EXPECT_FALSE(ParseBackgroundPositionAndSize(tokens, index, x, y, size));
  // A slash must be followed by a size. Unlike a refused position alone, this failure leaves the
  // index after "left", so a caller cannot count on it being restored.
  EXPECT_EQ(index, 1);
}

TEST(ParseBorderSide, AnyOrderEachOnce) {
  TLumoraCssLength width;
  // No keyword has index -1, so a parser that never writes the style is noticed.
  int32_t style = -1;
  TLumoraWebColor color;
  for (const char* text : {"1px solid red", "red 1px solid", "solid red 1px"}) {
    ASSERT_TRUE(ParseBorderSide(Values(text), width, style, color)) << text;
    EXPECT_EQ(Short(width, ""), "1px");
    // 4 is the index of solid in the border style keywords.
    EXPECT_EQ(style, 4);
    EXPECT_EQ(color.Red, 255);
  }
  // Each part may be given once, so a second style or a second width fails the whole side.
  EXPECT_FALSE(ParseBorderSide(Values("solid solid"), width, style, color));
  EXPECT_FALSE(ParseBorderSide(Values("1px 2px"), width, style, color));
  // The variables were used by earlier calls, so this also shows that omitted parts are
  // overwritten with their defaults: style 0 and the current colour.
  ASSERT_TRUE(ParseBorderSide(Values("thick"), width, style, color));
  EXPECT_EQ(Short(width, ""), "5px");
  EXPECT_EQ(style, 0);
  EXPECT_TRUE(color.IsCurrentColor);
  // An empty list is accepted and gives the defaults, with a width of 3px.
  ASSERT_TRUE(ParseBorderSide(TLumoraCssTokenList(), width, style, color));
  EXPECT_EQ(Short(width, ""), "3px");
}

TEST(BoxParsers, CountsAndFailures) {
  std::array<TLumoraCssLength, 4> lengths;
  // The box parsers return how many values they read, from 1 to 4, and 0 for failure. Spreading
  // them over the four sides is left to the caller.
  EXPECT_EQ(ParseBoxLengths(Values("1px 2% auto"), lpoDimension | lpoPercentage, "auto", lengths),
            3);
  EXPECT_TRUE(lengths[2].IsPredefined());
  // Five values, an empty list and a number without a unit all give 0, not a partial count.
  EXPECT_EQ(ParseBoxLengths(Values("1px 2px 3px 4px 5px"), lpoDimension, "", lengths), 0);
  EXPECT_EQ(ParseBoxLengths(TLumoraCssTokenList(), lpoDimension, "", lengths), 0);
  EXPECT_EQ(ParseBoxLengths(Values("1px 2"), lpoDimension, "", lengths), 0);

  std::array<int32_t, 4> keywords;
  EXPECT_EQ(ParseBoxKeywords(Values("solid dashed"), CssBorderStyleKeywords, keywords), 2);
  EXPECT_EQ(keywords[1], 3);
  std::array<TLumoraWebColor, 4> colors;
  // The rgb() call with its arguments counts as one value, so four colours come from this text.
  EXPECT_EQ(ParseBoxColors(Values("red #00f rgb(0 1 2) transparent"), colors), 4);
  EXPECT_EQ(colors[1].Blue, 255);
  EXPECT_EQ(ParseBoxBorderWidths(Values("thin medium"), lengths), 2);
  EXPECT_EQ(Short(lengths[1], ""), "3px");

  TLumoraCssLength first, second;
  // A single value is used for both halves of the pair.
  ASSERT_TRUE(ParseLengthPair(Values("4px"), lpoDimension, first, second));
  EXPECT_EQ(Short(second, ""), "4px");
  EXPECT_FALSE(ParseLengthPair(Values("1px 2px 3px"), lpoDimension, first, second));
  EXPECT_FALSE(ParseLengthPair(Values("auto"), lpoDimension, first, second));
}

TEST(ParseFontPrefix, Table) {
  struct Case {
    const char* text;
    bool ok;
    int consumed, style, variant;
    const char* weight;
  };
  // At most three words are taken, in any order, so the fourth in "normal normal normal bold"
  // stays unread and the weight remains normal. A size straight away means there is no prefix, and
  // an unknown word such as oblique fails without moving the index.
  const Case cases[] = {
      {"italic bold 12px", true, 2, 1, 0, "bold"},
      {"oblique 12px", false, 0, 0, 0, "normal"},
      {"normal normal normal bold", true, 3, 0, 0, "normal"},
      {"all-small-caps 700 italic serif", true, 3, 1, 1, "700"},
      {"12px", false, 0, 0, 0, "normal"},
  };
  for (const Case& c : cases) {
    TLumoraCssTokenList tokens = Values(c.text);
    // The rows that fail expect 0 and not -1, so the parser must write the defaults even when it
    // returns false.
    int32_t index = 0, style = -1, variant = -1;
    TLumoraCssLength weight;
    EXPECT_EQ(ParseFontPrefix(tokens, index, style, variant, weight), c.ok) << c.text;
    EXPECT_EQ(index, c.consumed) << c.text;
    EXPECT_EQ(style, c.style) << c.text;
    EXPECT_EQ(variant, c.variant) << c.text;
    EXPECT_EQ(Short(weight, "normal;bold;bolder;lighter"), c.weight) << c.text;
  }
}

TEST(ParseFontFamilyList, Table) {
  struct Case {
    const char* text;
    int start;
    const char* expected;  // "" for failure
  };
  // Unquoted words are joined with one space and names with a bare comma. A name that itself holds
  // a comma or quotes is wrapped in double quotes with inner quotes doubled, so the commas between
  // names stay distinguishable.
  const Case cases[] = {
      {"Times New Roman, 'Segoe UI', serif", 0, "Times New Roman,Segoe UI,serif"},
      {"a,,b", 0, ""},
      {"a, b,", 0, ""},
      {"inherit", 0, ""},
      {"Arial, inherit", 0, ""},
      {"'A, B'", 0, "\"A, B\""},
      {"'say \"hi\"'", 0, "\"say \"\"hi\"\"\""},
      {"'a' b", 0, ""},
      {"12px Georgia", 1, "Georgia"},
      {"", 0, ""},
  };
  for (const Case& c : cases) {
    TLumoraCssTokenList tokens = Values(c.text);
    // On success the parser must replace the old content, not append to it.
    std::string family = "stale";
    // An empty expected text stands for failure, and then the content of family is not checked.
    EXPECT_EQ(ParseFontFamilyList(tokens, c.start, family), *c.expected != '\0') << c.text;
    if (*c.expected) {
      EXPECT_EQ(family, c.expected) << c.text;
    }
  }
}

}  // namespace
}  // namespace lumora
