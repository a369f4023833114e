/*
 * Checks the block that holds an element's or a rule's property values: which of two values wins,
 * in what order they are listed and who owns them. Values are made directly or parsed from text,
 * stored or combined, and then compared as text in which "!" marks an important value. Because
 * equal text can hide shared storage, some tests compare addresses or clear the source block and
 * read again. References returned by the block point into its own storage or that of a shared
 * block, so later stores and clears matter to them.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "StyleTestSupport.h"
#include "render/css/CssParser.h"
#include "render/css/Style.h"
#include "render/css/StyleCalc.h"

namespace lumora {
namespace {

using testing::DescribeBlock;
using testing::DescribeValue;

TLumoraPropertyValue Red(bool important) {
  return TLumoraPropertyValue::MakeColor(TLumoraWebColor::Create(255, 0, 0, 255), important);
}

TLumoraPropertyValue Blue(bool important) {
  return TLumoraPropertyValue::MakeColor(TLumoraWebColor::Create(0, 0, 255, 255), important);
}

// Whitespace tokens are removed, so "b c" becomes exactly two identifiers and the position of a
// token can be used as an index.
TLumoraPropertyValue TokensOf(const std::string& text) {
  return TLumoraPropertyValue::MakeTokens(
      ParseCssText(text, cssProcessFold | cssProcessRemoveWhitespace), false, false);
}

// A later value replaces an earlier one unless the earlier alone is important. In the first row
// red! meets a plain blue and stays; in the third both are important, so order decides again and
// blue! wins.
TEST(StyleBlock, ImportantDecidesBetweenTwoValuesOfOneProperty) {
  struct Case {
    bool firstImportant, secondImportant;
    const char* expected;
  };
  const Case cases[] = {
      {true, false, "#FF0000FF!"},
      {false, true, "#0000FFFF!"},
      {true, true, "#0000FFFF!"},
      {false, false, "#0000FFFF"},
  };
  for (const Case& c : cases) {
    TLumoraStyle block;
    block.StoreValue(psid_color, Red(c.firstImportant));
    block.StoreValue(psid_color, Blue(c.secondImportant));
    EXPECT_EQ(DescribeValue(block.GetProperty(psid_color)), c.expected)
        << c.firstImportant << c.secondImportant;
  }
}

TEST(StyleBlock, DeclarationOrderAlsoHoldsInParsedText) {
  EXPECT_EQ(testing::ParsedBlock("color: red !important; color: blue"), "color=#FF0000FF!");
  EXPECT_EQ(testing::ParsedBlock("color: red; color: blue"), "color=#0000FFFF");
}

// Combining treats the source's values as stored later: the plain content list is replaced, while
// the important red is kept against a plain blue.
TEST(StyleBlock, CombineKeepsImportantValuesAndCopiesLists) {
  TLumoraStyle target, normal;
  target.StoreValue(psid_color, Red(true));
  target.StoreValue(psid_content, TokensOf("a"));
  normal.StoreValue(psid_color, Blue(false));
  normal.StoreValue(psid_content, TokensOf("b c"));
  target.Combine(normal);
  EXPECT_EQ(DescribeBlock(target), "color=#FF0000FF!; content=tokens:ident:b ident:c");
  // The combined copy is the target's own: clearing the source leaves it.
  normal.Clear();
  EXPECT_EQ(DescribeValue(target.GetProperty(psid_content)), "tokens:ident:b ident:c");
  // Combining a block with itself reads and writes the same storage; it must neither lose entries
  // nor list them twice.
  target.Combine(target);
  EXPECT_EQ(target.Count(), 2);
}

// A rule block of a sheet is shared: blocks that combine it refer to its
// values, keep the precedence and order rules, and replace a referred value
// with their own on a later store without touching the shared block.
TEST(StyleBlock, CombineRefersToSharedBlocksValues) {
  TLumoraStyle rule, element;
  rule.StoreValue(psid_color, Blue(false));
  rule.StoreValue(psid_content, TokensOf("b c"));
  rule.StoreValue(psid_width, TLumoraPropertyValue::MakeInherit(true));
  // Marking comes after the block is filled. From here on other blocks may point at its values, so
  // the rule must outlive them and stay unchanged.
  rule.MarkShared();
  element.StoreValue(psid_color, Red(true));
  element.StoreValue(psid_width, TLumoraPropertyValue::MakeInherit(false));
  element.Combine(rule);
  EXPECT_EQ(DescribeBlock(element),
            "color=#FF0000FF!; content=tokens:ident:b ident:c; width=inherit!");
  // Equal addresses prove that these values are referred to and not copied. Width is taken from
  // the rule because its important value beats the element's plain one; color stays the element's
  // own.
  EXPECT_EQ(&element.GetProperty(psid_content), &rule.GetProperty(psid_content));
  EXPECT_EQ(&element.GetProperty(psid_width), &rule.GetProperty(psid_width));

  element.StoreValue(psid_content, TokensOf("d"));
  element.StoreValue(psid_width, TLumoraPropertyValue::MakeInherit(true));
  EXPECT_EQ(DescribeBlock(element), "color=#FF0000FF!; content=tokens:ident:d; width=inherit!");
  EXPECT_EQ(DescribeBlock(rule), "color=#0000FFFF; content=tokens:ident:b ident:c; width=inherit!");
  // Both widths read as the same important inherit, so only the address shows that the store
  // replaced the reference by a value of the element's own.
  EXPECT_NE(&element.GetProperty(psid_width), &rule.GetProperty(psid_width));

  // A block that combines a referring block copies: its values are its own.
  TLumoraStyle copy;
  copy.Combine(element);
  element.Clear();
  EXPECT_EQ(DescribeBlock(copy), "color=#FF0000FF!; content=tokens:ident:d; width=inherit!");
}

// A missing property reads as a value of kind none that is not important, so callers can test the
// kind without checking first whether the property exists. A cleared block behaves the same.
TEST(StyleBlock, MissingAndClearedPropertiesReadAsNone) {
  TLumoraStyle block;
  EXPECT_EQ(block.GetProperty(psid_width).Kind, pvNone);
  EXPECT_FALSE(block.GetProperty(psid_width).Important);
  block.StoreValue(psid_width, TLumoraPropertyValue::MakeInherit(true));
  block.Clear();
  EXPECT_EQ(block.GetProperty(psid_width).Kind, pvNone);
  EXPECT_EQ(block.Count(), 0);
}

// Margin is spread over its four sides and no entry for margin itself remains, while border-radius
// is kept under its own name. Code that looks up inherited margins therefore has to ask for the
// sides.
TEST(StyleBlock, SetInheritReachesTheLonghandsOfAShorthandWithARow) {
  TLumoraStyle block;
  block.SetInherit(psid_margin, false);
  block.SetInherit(psid_color, true);
  block.SetInherit(psid_border_radius, false);
  EXPECT_EQ(DescribeBlock(block),
            "margin-top=inherit; margin-right=inherit; margin-bottom=inherit; "
            "margin-left=inherit; color=inherit!; border-radius=inherit");
}

// A missing side copies the opposite one, and a missing right copies the top. With three values 1,
// 2 and 3 the left side takes 2 from the right. The array always has four entries; the count says
// how many of them were given.
TEST(StyleBlock, BoxExpansionFollowsTheCssSideRule) {
  const char* expected[] = {
      "1px 1px 1px 1px",
      "1px 2px 1px 2px",
      "1px 2px 3px 2px",
      "1px 2px 3px 4px",
  };
  const std::array<TLumoraCssLength, 4> values = {
      TLumoraCssLength::Create(1, cssUnitsPx), TLumoraCssLength::Create(2, cssUnitsPx),
      TLumoraCssLength::Create(3, cssUnitsPx), TLumoraCssLength::Create(4, cssUnitsPx)};
  for (int count = 1; count <= 4; ++count) {
    TLumoraStyle block;
    block.StoreBoxLengths(psid_margin_top, values, count, false);
    std::string sides;
    for (int side = 0; side < 4; ++side) {
      if (side) sides += ' ';
      // The ids of the four sides must be consecutive and in the order top, right, bottom, left,
      // since the side number is simply added to the first id.
      sides += DescribeValue(block.GetProperty(psid_margin_top + side));
    }
    EXPECT_EQ(sides, expected[count - 1]);
  }
}

TEST(StyleBlock, CopiedTokenValueIsIndependent) {
  TLumoraPropertyValue source = TokensOf("a b");
  TLumoraPropertyValue copy = CopyPropertyValue(source);
  copy.Tokens->Delete(0);
  FreePropertyValueLists(copy);
  // Freeing drops the list but leaves the kind as it was, so a value of kind tokens may have a
  // null list afterwards. The source still has both tokens, which shows the copy was deep.
  EXPECT_EQ(copy.Kind, pvTokens);
  EXPECT_EQ(copy.Tokens, nullptr);
  EXPECT_EQ(DescribeValue(source), "tokens:ident:a ident:b");
}

// Order matters because a shorthand and its longhand can set the same side. After the first three
// stores margin comes first. Storing important values moves margin behind margin-top, then
// margin-top behind margin; the last plain blue is refused and moves nothing.
TEST(StyleBlock, ReplacedValueMovesToTheEndOfTheOrder) {
  TLumoraStyle block;
  block.StoreValue(psid_margin_top, Red(false));
  block.StoreValue(psid_margin, TokensOf("x"));
  block.StoreValue(psid_margin_top, Blue(false));
  EXPECT_EQ(DescribeBlock(block), "margin=tokens:ident:x; margin-top=#0000FFFF");
  // A refused value leaves the order alone.
  block.StoreValue(psid_margin, Red(true));
  block.StoreValue(psid_margin_top, Red(true));
  block.StoreValue(psid_margin, Blue(false));
  EXPECT_EQ(DescribeBlock(block), "margin=#FF0000FF!; margin-top=#FF0000FF!");
}

// Small blocks and large ones keep their properties by different means; a
// block grown past the small one's size must read and replace the same.
TEST(StyleBlock, LargeBlocksKeepEveryPropertyAndItsPrecedence) {
  // Even ids are stored as important. The second pass of plain -1 values is refused for them and
  // replaces only the odd ones, which then move behind: 0, 2 to 98 fill the first fifty places and
  // 1 stands at index 50.
  TLumoraStyle block;
  for (int32_t id = 0; id < 100; ++id)
    block.StoreValue(id, TLumoraPropertyValue::MakeInteger(id, id % 2 == 0));
  for (int32_t id = 0; id < 100; ++id)
    block.StoreValue(id, TLumoraPropertyValue::MakeInteger(-1, false));
  ASSERT_EQ(block.Count(), 100);
  for (int32_t id = 0; id < 100; ++id)
    EXPECT_EQ(block.GetProperty(id).IntValue, id % 2 == 0 ? id : -1) << id;
  EXPECT_EQ(block.PropertyIds().front(), 0);
  EXPECT_EQ(block.PropertyIds().back(), 99);
  EXPECT_EQ(block.PropertyIds()[50], 1);
  block.Clear();
  EXPECT_EQ(block.GetProperty(5).Kind, pvNone);
  // Storing after a clear checks that no trace of the old entry is left to refuse the new value or
  // to miscount it.
  block.StoreValue(5, Red(false));
  EXPECT_EQ(block.Count(), 1);
}

// A caller may hold on to a token list while the block grows. The list has to stay at its address
// even if the entries are moved; content must lie outside the range of ids stored here.
TEST(StyleBlock, OtherBorrowedValuesSurviveStoresOfOtherProperties) {
  TLumoraStyle block;
  block.StoreValue(psid_content, TokensOf("a"));
  const TLumoraCssTokenList* borrowed = block.GetProperty(psid_content).Tokens.get();
  for (int32_t id = psid_margin_top; id <= psid_padding_left; ++id)
    block.StoreValue(id, Red(false));
  EXPECT_EQ(block.GetProperty(psid_content).Tokens.get(), borrowed);
}

TEST(StyleBlock, ReparsingTheBlocksOwnTokensReplacesThemSafely) {
  TLumoraStyle block;
  block.Parse("width: calc(2em + 1px); margin: var(--m)", "");
  // This is a reference into the block, so the call below reads its tokens while the value that
  // owns them is being replaced. The parser must not free them before it has finished.
  const TLumoraPropertyValue& width = block.GetProperty(psid_width);
  ASSERT_TRUE(width.ViewportCalc);
  TLumoraCalcContext context;
  // With a font size of 10 the 2em become 20px, and the added 1px gives 21px. The first parse had
  // no such context, so the calc() was kept as tokens.
  context.FontSize = 10;
  {
    TLumoraCalcContextScope scope(context);
    block.AddParsedProperty(psid_width, *width.Tokens, "", width.Important);
  }
  EXPECT_EQ(DescribeValue(block.GetProperty(psid_width)), "21px");
  // A shorthand parsed from its own list keeps the list and stores longhands.
  const TLumoraPropertyValue& margin = block.GetProperty(psid_margin);
  // The var() is swapped for a plain 3px inside the stored list itself. Parsing that list as
  // margin then yields longhands, and the shorthand's entry has to stay alive while it is read.
  margin.Tokens->Delete(0);
  margin.Tokens->Add(TLumoraCssToken(cssTokenDimension, 3.0f, false, "px"));
  block.AddParsedProperty(psid_margin, *margin.Tokens, "", false);
  EXPECT_EQ(DescribeValue(block.GetProperty(psid_margin_left)), "3px");
}

TEST(StyleBlock, AddPropertyDropsWhitespaceAroundTheValue) {
  TLumoraStyle block;
  block.AddProperty(psid_width, "  10px  ", "", false);
  block.AddProperty(psid_color, " red ", "", true);
  EXPECT_EQ(DescribeBlock(block), "width=10px; color=#FF0000FF!");
}

}  // namespace
}  // namespace lumora
