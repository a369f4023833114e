/*
 * Checks that media query text is parsed into the right tree and evaluated correctly against a set
 * of device features. Most tests go through Matches, which parses a text and evaluates it against
 * the features built by Screen. Others look into the parsed list, since a malformed query does not
 * fail the parse but turns into one that cannot match. The closing tests cover the comparison
 * helpers, the change reporting of a list of query lists, and input nested a thousand levels deep.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "render/css/CssParser.h"
#include "render/css/MediaQuery.h"
#include "render/foundation/StringId.h"

namespace lumora {
namespace {

// The environment of the native container: screen, 8 colour bits, 96 dpi.
TLumoraMediaFeatures Screen(float width = 1000, float height = 800) {
  // Device and viewport sizes are set equal, so tests of device features can reuse the same
  // numbers.
  TLumoraMediaFeatures f;
  f.MediaType = 3;
  f.Width = f.DeviceWidth = width;
  f.Height = f.DeviceHeight = height;
  f.Color = 8;
  f.Resolution = 96;
  return f;
}

bool Matches(const std::string& text, const TLumoraMediaFeatures& features = Screen()) {
  return ParseMediaQueryList(text)->Evaluate(features);
}

// Whether each query of the text parsed, or became "not all".
bool IsNotAll(const TLumoraMediaQuery& query) {
  // Type 1 is "all", so negating it without a condition gives a query that matches no device.
  return query.Negated && query.MediaType == 1 && !query.Condition;
}

struct MatchCase {
  const char* text;
  bool matches;
};

TEST(MediaQuery, TypesAndNegation) {
  // An empty list matches. Unknown types such as foo do not match but can be negated. The trailing
  // comma adds a second query that cannot match, and the first still carries the list.
  const MatchCase cases[] = {
      {"", true},
      {"  ", true},
      {"screen", true},
      {"SCREEN", true},
      {"print", false},
      {"not print", true},
      {"all", true},
      {"only screen", true},
      {"tv", false},
      {"not tv", true},
      {"foo", false},
      {"not foo", true},
      {"print, screen", true},
      {"screen,", true},
  };
  for (const MatchCase& c : cases) EXPECT_EQ(Matches(c.text), c.matches) << c.text;
  TLumoraMediaFeatures printer = Screen();
  printer.MediaType = 2;
  EXPECT_TRUE(Matches("print", printer));
  EXPECT_FALSE(Matches("screen", printer));
}

TEST(MediaQuery, MalformedQueriesBecomeNotAll) {
  // Mixing and with or needs parentheses, not may only start a condition, and or cannot follow a
  // media type. The word layer is refused as a type, even after not.
  const char* texts[] = {
      "only",
      "not",
      "screen and",
      "screen foo",
      "screen and (width > 0px) or (height > 0px)",
      "(width > 0px) and not (height > 0px)",
      "not (width > 0px) and (height > 0px)",
      "layer",
      "not layer",
      "(width > 0px) and (height > 0px) or (color)",
      "(a])",
      "screen and and (color)",
  };
  for (const char* text : texts) {
    auto list = ParseMediaQueryList(text);
    // The broken query is replaced rather than dropped; an empty list would match everything.
    ASSERT_EQ(list->Queries.size(), 1u) << text;
    EXPECT_TRUE(IsNotAll(*list->Queries[0])) << text;
    EXPECT_FALSE(list->Evaluate(Screen())) << text;
  }
  auto list = ParseMediaQueryList("screen,");
  ASSERT_EQ(list->Queries.size(), 2u);
  EXPECT_FALSE(IsNotAll(*list->Queries[0]));
  EXPECT_TRUE(IsNotAll(*list->Queries[1]));
}

TEST(MediaQuery, FeatureTests) {
  // Widths that differ by a tiny amount count as equal, so 1.000005 passes both the equal and the
  // greater test against 1px, while 499.99 is too far from 500. The literal 500.000001f is exactly
  // 500 as a float. A bare 0 needs no unit, but a bare 10 is refused. A chained range must point
  // one way, and its operator cannot be split by a space.
  struct Case {
    const char* text;
    float width;
    bool matches;
  } cases[] = {
      {"SCREEN AND (MIN-WIDTH: 500PX)", 500, true},
      {"(min-width: 500px)", 500, true},
      {"(min-width: 500px)", 499.99f, false},
      {"(max-width: 500px)", 500.000001f, true},
      {"(width: 1px)", 1.000005f, true},
      {"(width <= 1px)", 1.000005f, true},
      {"(width > 1px)", 1.000005f, true},
      {"(width < 1px)", 1.000005f, false},
      {"(width: 2.54cm)", 96, true},
      {"(width: 1in)", 96, true},
      {"(width: 72pt)", 96, true},
      {"(width: 6em)", 96, true},
      {"(width: 12ex)", 96, true},
      {"(width: 96vw)", 96, true},
      {"(width: 0)", 0, true},
      {"(width: 0)", 1, false},
      {"(width: -5px)", 1, false},
      {"(width: 10)", 10, false},
      {"(width: 10%)", 10, false},
      {"not (width: 10%)", 10, false},
      {"(width: 10fr)", 10, false},
      {"(width: 10cqw)", 10, false},
      {"(width: 1px/2)", 1, false},
      {"(400px <= width <= 700px)", 400, true},
      {"(700px >= width >= 400px)", 400, true},
      {"(700px >= width >= 400px)", 701, false},
      {"(400px < width)", 401, true},
      {"(400px < width)", 400, false},
      {"(400px < width > 700px)", 800, false},
      {"(width < = 500px)", 100, false},
      {"(width)", 1, true},
      {"(width)", 0, false},
      {"(foo: 1) or (width > 100px)", 200, true},
      {"(foo: 1) and (width > 100px)", 200, false},
      {"not (foo: 1)", 200, false},
      {"((width > 100px) and (height > 100px))", 200, true},
      {"(width > 100px) or (width < 50px) or (color)", 75, true},
      {"not ((width > 100px) or (width < 50px))", 75, true},
      {"foo(bar)", 1, false},
      {"(foo())", 1, false},
      {"screen and (min-width: 10px) and (max-width: 20px)", 15, true},
      {"not screen and (min-width: 10px)", 5, true},
  };
  // An unknown feature or bad value is neither true nor false: not leaves it unknown, or can still
  // succeed through its other side, and the final result counts as no match. By contrast, not
  // before a media type negates the whole query, so not screen and (min-width: 10px) matches at
  // width 5. The height stays at 200 in all rows.
  for (const Case& c : cases)
    EXPECT_EQ(Matches(c.text, Screen(c.width, 200)), c.matches) << c.text << " at " << c.width;
}

TEST(MediaQuery, OtherFeatures) {
  TLumoraMediaFeatures wide = Screen(1600, 900);
  // With a height of 0 there is no usable ratio, so even the unbounded limit 1/0 fails here,
  // although it accepts the wide screen.
  TLumoraMediaFeatures flat = Screen(1600, 0);
  TLumoraMediaFeatures square = Screen(500, 500);
  EXPECT_TRUE(Matches("(aspect-ratio: 16/9)", wide));
  EXPECT_TRUE(Matches("(min-aspect-ratio: 1 / 1)", wide));
  EXPECT_TRUE(Matches("(device-aspect-ratio: 16/9)", wide));
  EXPECT_FALSE(Matches("(aspect-ratio)", flat));
  EXPECT_FALSE(Matches("(max-aspect-ratio: 1/0)", flat));
  EXPECT_TRUE(Matches("(max-aspect-ratio: 1/0)", wide));
  EXPECT_FALSE(Matches("(aspect-ratio: -1/2)", wide));

  EXPECT_TRUE(Matches("(orientation)", wide));
  // Equal width and height count as portrait.
  EXPECT_TRUE(Matches("(orientation: portrait)", square));
  EXPECT_TRUE(Matches("(orientation: LANDSCAPE)", wide));
  EXPECT_FALSE(Matches("(orientation: portrait)", wide));
  // Orientation has no order, so neither a min- prefix nor a comparison sign is accepted.
  EXPECT_FALSE(Matches("(min-orientation: portrait)", square));
  EXPECT_FALSE(Matches("(orientation: sideways)", square));
  EXPECT_FALSE(Matches("(orientation > portrait)", square));

  EXPECT_TRUE(Matches("(color)"));
  EXPECT_FALSE(Matches("(monochrome)"));
  EXPECT_FALSE(Matches("(color-index)"));
  // The limit may be a fraction, as 8 is at least 1.5, but a unit is refused.
  EXPECT_TRUE(Matches("(min-color: 1.5)"));
  EXPECT_TRUE(Matches("(color: 8)"));
  EXPECT_FALSE(Matches("(color: 8px)"));

  EXPECT_TRUE(Matches("(min-resolution: 1x)"));
  EXPECT_TRUE(Matches("(resolution: 96dpi)"));
  EXPECT_TRUE(Matches("(resolution: 1dppx)"));
  // 37.8 dots per centimetre times 2.54 is about 96.01 dpi, just above the screen's 96.
  EXPECT_TRUE(Matches("(max-resolution: 37.8dpcm)"));
  EXPECT_FALSE(Matches("(resolution: -1dpi)"));
  EXPECT_FALSE(Matches("(resolution: 96)"));
  TLumoraMediaFeatures endless = Screen();
  endless.Resolution = std::numeric_limits<float>::infinity();
  EXPECT_TRUE(Matches("(resolution: infinite)", endless));
  EXPECT_FALSE(Matches("(resolution: infinite)"));
  // With the value on the left this asks whether the resolution is below infinity, which holds for
  // 96 but not for an infinite one.
  EXPECT_TRUE(Matches("(INFINITE > resolution)"));
  EXPECT_FALSE(Matches("(INFINITE > resolution)", endless));
}

TEST(MediaQuery, ParsedTree) {
  auto list = ParseMediaQueryList("(400px < width)");
  ASSERT_EQ(list->Queries.size(), 1u);
  const TLumoraMediaQuery& query = *list->Queries[0];
  EXPECT_FALSE(query.Negated);
  ASSERT_TRUE(query.Condition);
  ASSERT_EQ(query.Condition->Items.size(), 1u);
  const TLumoraMediaInParens& item = *query.Condition->Items[0];
  ASSERT_EQ(item.Kind, mipFeature);
  EXPECT_EQ(item.Feature->Name, "width");
  // The feature is stored as if written on the left, so 400px < width becomes width > 400. Op2
  // stays 0 because there is no second bound.
  EXPECT_EQ(item.Feature->Op1, mfcGreater);
  EXPECT_EQ(item.Feature->Value1, 400);
  EXPECT_EQ(item.Feature->Op2, 0);

  // Replaces the list that query and item refer into, so neither may be used from here on. The
  // min- prefix is removed from the name and becomes an operator, and 1in is stored as 96 pixels.
  list = ParseMediaQueryList("(min-width: 1in)");
  const TLumoraMediaFeature& feature = *list->Queries[0]->Condition->Items[0]->Feature;
  EXPECT_EQ(feature.Name, "width");
  EXPECT_EQ(feature.Op1, mfcGreaterEqual);
  EXPECT_EQ(feature.Value1, 96);

  // Syntax that is well formed but not understood is kept as a general enclosed item, so the rest
  // of the condition survives.
  list = ParseMediaQueryList("(hover) or foo(bar)");
  const TLumoraMediaCondition& condition = *list->Queries[0]->Condition;
  EXPECT_EQ(condition.Op, psid_or);
  ASSERT_EQ(condition.Items.size(), 2u);
  EXPECT_EQ(condition.Items[0]->Kind, mipGeneralEnclosed);
  EXPECT_EQ(condition.Items[1]->Kind, mipGeneralEnclosed);
}

TEST(MediaQuery, TokensAreCopiedNotTaken) {
  // The caller keeps its tokens, so the same list can be used again after parsing.
  TLumoraCssTokenList tokens = ParseCssText("screen and (color)", cssProcessFold);
  int32_t before = tokens.Count();
  auto list = ParseMediaQueryListTokens(tokens);
  EXPECT_EQ(tokens.Count(), before);
  EXPECT_TRUE(list->Evaluate(Screen()));
}

TEST(MediaQuery, CompareNearEqual) {
  EXPECT_TRUE(CompareMfValue(1.000005f, mfcEqual, 1));
  EXPECT_FALSE(CompareMfValue(1.000005f, mfcNotEqual, 1));
  // Less-than is exact, unlike equality: the two values count as equal and yet the smaller is also
  // less. NaN is unequal to any number, and an unknown operator such as 99 gives false.
  EXPECT_TRUE(CompareMfValue(1, mfcLess, 1.000005f));
  EXPECT_TRUE(CompareMfValue(std::nanf(""), mfcNotEqual, 1));
  EXPECT_FALSE(CompareMfValue(1, 99, 1));
  // Flipping swaps the operands rather than negating the test: a <= b becomes b >= a, not a > b.
  EXPECT_EQ(FlipMfComparison(mfcLessEqual), mfcGreaterEqual);
  EXPECT_EQ(FlipMfComparison(mfcEqual), mfcEqual);
}

TEST(MediaQueryListList, UpdateReportsChanges) {
  TLumoraMediaQueryListList listList;
  listList.Add(ParseMediaQueryList(""));
  listList.Add(ParseMediaQueryList("(min-width: 600px)"));
  // Nothing matches before the first Update, as the result is stored there and only read by
  // Matches.
  EXPECT_FALSE(listList.Matches());
  EXPECT_TRUE(listList.Update(Screen(700)));
  EXPECT_TRUE(listList.Matches());
  EXPECT_FALSE(listList.Update(Screen(700)));
  // The first list still matches at width 500, but all lists must. Update returns true only when
  // the combined result changes, which is why the repeated width of 700 gave false.
  EXPECT_TRUE(listList.Update(Screen(500)));
  EXPECT_FALSE(listList.Matches());

  TLumoraMediaQueryListList empty;
  // Without any list the result is true, which already differs from the initial false and so is
  // reported as a change.
  EXPECT_TRUE(empty.Update(Screen()));
  EXPECT_TRUE(empty.Matches());
}

TEST(MediaQueryHostile, DeepParenthesesAreCut) {
  std::string text;
  for (int i = 0; i < 1000; ++i) text += "(";
  text += "width > 1px";
  for (int i = 0; i < 1000; ++i) text += ")";
  auto list = ParseMediaQueryList(text);
  ASSERT_EQ(list->Queries.size(), 1u);
  // At width 1000 the inner test would hold if it were reached, so a false result shows that the
  // nesting was cut off.
  EXPECT_FALSE(list->Evaluate(Screen()));

  std::string nots;
  for (int i = 0; i < 1000; ++i) nots += "not (";
  list = ParseMediaQueryList(nots + "color" + std::string(1000, ')'));
  EXPECT_EQ(list->Queries.size(), 1u);
  // Only returning normally matters here; the result is not pinned.
  list->Evaluate(Screen());
}

}  // namespace
}  // namespace lumora
