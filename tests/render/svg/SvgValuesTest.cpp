/*
 * Pins how SVG attribute text turns into numbers, lengths, lists, ids and defaults, mostly by
 * running a table of texts and expected results through one parser. Failed table checks print
 * their text, so a broken row names itself. The parsers answer unreadable text with 0, an empty
 * list or an empty id instead of an error, and TryParseNumber adds a flag.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "render/foundation/Limits.h"
#include "render/foundation/SimpleXml.h"
#include "render/svg/SvgValues.h"

namespace lumora {
namespace {

// Leading blanks pass but a trailing one does not, so "12 " gives 0. So does 1e39, which is too
// large for a float.
TEST(SvgValues, StrToFloatAcceptsOnlyOneWholeDecimalNumber) {
  struct Case {
    std::string text;
    float expected;
  } cases[] = {
      {"12", 12},   {"  -3.5", -3.5f}, {"+2", 2},   {"1e2", 100}, {"1E-2", 0.01f},
      {".5", 0.5f}, {"5.", 5},         {"", 0},     {"1.2.3", 0}, {"12 ", 0},
      {"1e", 0},    {"e5", 0},         {"-", 0},    {".", 0},     {"0x10", 0},
      {"1,5", 0},   {"infinity", 0},   {"1e39", 0}, {"--1", 0},   {"1e+", 0},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(SvgStrToFloat(c.text), c.expected) << c.text;

  EXPECT_EQ(SvgStrToFloat("inf"), std::numeric_limits<float>::infinity());
  EXPECT_EQ(SvgStrToFloat(" -INF"), -std::numeric_limits<float>::infinity());
  // NaN is unequal to itself, so an equality check could not pass here.
  EXPECT_TRUE(std::isnan(SvgStrToFloat("NaN")));
  EXPECT_TRUE(std::isnan(SvgStrToFloat("+nan")));
}

TEST(SvgValues, NumberRunsAreReadThroughAShortBuffer) {
  // 255 zeros and a 7: the 7 falls past the buffer.
  EXPECT_EQ(SvgTokenToFloat(std::string(255, '0') + "7"), 0);
  // 254 zeros and the 7 make 255 characters, which still fit.
  EXPECT_EQ(SvgTokenToFloat(std::string(254, '0') + "7"), 7);
}

// Lengths come out in pixels at 96 to the inch: 2cm is 2 * 96 / 2.54 = 75.59 and 3pt is 3 * 96 /
// 72 = 4. With no reference given, em and rem count as 1 and a percentage becomes a fraction.
TEST(SvgValues, LengthsTakeTheirLowerCaseUnits) {
  struct Case {
    std::string text;
    float expected;
  } cases[] = {
      {"12", 12},    {" 1in ", 96},        {"2cm", 75.590553f}, {"3em", 3},  {"4rem", 4},
      {"5%", 0.05f}, {"7vw", 0},           {"10PX", 0},         {"px", 0},   {"", 0},
      {"1e2", 100},  {"10mm", 37.795277f}, {"3pt", 4.0000002f}, {"2pc", 32}, {"1.5px", 1.5f},
      {"%", 0},      {"-50%", -0.5f},      {"\n8px\t", 8},      {"8 px", 0}, {"1e2px", 100},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(ParseLength(c.text), c.expected) << c.text;
}

TEST(SvgValues, TryParseNumberLooksAtTheFirstVisibleCharacter) {
  struct Case {
    std::string text;
    bool ok;
    float value;
  } cases[] = {
      {"auto", false, 0}, {"-.5", true, -0.5f}, {"", false, 0},  {" \t", false, 0},
      {" 3px", true, 3},  {"+1", true, 1},      {".x", true, 0}, {"inherit", false, 0},
  };
  for (const Case& c : cases) {
    // Starting from 99 shows that a refusal also overwrites the value, with 0.
    float value = 99;
    EXPECT_EQ(TryParseNumber(c.text, value), c.ok) << c.text;
    EXPECT_FLOAT_EQ(value, c.value) << c.text;
  }
}

// "2EM" counts as relative although its value is 0: the relative check ignores case, while the
// unit parser does not.
TEST(SvgValues, RelativeLengthsScaleByTheReference) {
  struct Case {
    std::string text;
    float reference;
    float expected;
    bool relative;
  } cases[] = {
      {"150%", 16, 24, true}, {"2em", 10, 20, true}, {"2EM", 10, 0, true},
      {"4rem", 10, 40, true}, {"3px", 10, 3, false}, {"2em \n", 10, 20, true},
      {"5", 10, 5, false},    {"", 10, 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(ParseRelativeLength(c.text, c.reference), c.expected) << c.text;
    EXPECT_EQ(IsRelativeLength(c.text), c.relative) << c.text;
  }
}

// A run of commas, blanks and tabs counts as one separator, and tokens are read as lengths, so 1in
// gives 96. Missing tokens give 0.
TEST(SvgValues, ViewBoxReadsUpToFourTokens) {
  struct Case {
    std::string text;
    float x, y, width, height;
  } cases[] = {
      {"0,0 100,50", 0, 0, 100, 50},
      {"", 0, 0, 0, 0},
      {"1 2 3", 1, 2, 3, 0},
      {"1 2 3 4 5", 1, 2, 3, 4},
      {"\t-5,,10  20px 1in", -5, 10, 20, 96},
      // A line break is no separator: "100\n50" is one unreadable token.
      {"0 0 100\n50", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    float x = 9, y = 9, width = 9, height = 9;
    ParseViewBox(c.text, x, y, width, height);
    EXPECT_FLOAT_EQ(x, c.x) << c.text;
    EXPECT_FLOAT_EQ(y, c.y) << c.text;
    EXPECT_FLOAT_EQ(width, c.width) << c.text;
    EXPECT_FLOAT_EQ(height, c.height) << c.text;
  }
}

// A minus sign starts a new number, so "10-5.5.5" splits into 10 and "-5.5.5", which is unreadable
// and gives 0. Exponents are not known here: "1e5" is 1 and 5. A dash list of odd length is
// repeated once to make it even, and a negative entry empties it.
TEST(SvgValues, NumberAndDashListsStepOverWhatIsNoNumber) {
  using List = std::vector<float>;
  struct Case {
    std::string text;
    List numbers;
    List dashes;
  } cases[] = {
      {"10-5.5.5", {10, 0}, {10, 0}},
      {"10px,20", {10, 20}, {10, 20}},
      {"1e5", {1, 5}, {1, 5}},
      {"", {}, {}},
      {" , 1 ,\n2\t3", {1, 2, 3}, {1, 2, 3, 1, 2, 3}},
      {"+1 -2", {1, -2}, {}},
      {"4 2 -1", {4, 2, -1}, {}},
      {"3", {3}, {3, 3}},
      {"5 3 2", {5, 3, 2}, {5, 3, 2, 5, 3, 2}},
      {"a-b", {0}, {0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseNumberList(c.text), c.numbers) << c.text;
    EXPECT_EQ(ParseDashArray(c.text), c.dashes) << c.text;
  }
}

TEST(SvgValues, DashListsWithFontOrViewportLengthsResolveEveryEntry) {
  // A 200 x 100 viewport: its normalised diagonal is sqrt(25000).
  const TLumoraSvgLengthBasis basis{200, 100, 10};
  const float diagonal = std::sqrt(25000.0f);
  struct Case {
    std::string text;
    std::vector<float> dashes;
  } cases[] = {
      {"2em 1em", {20, 10}},
      {"10% 5%", {diagonal / 10, diagonal / 20}},
      {"2em,1em,3", {20, 10, 3, 20, 10, 3}},
      {"3ex 4px", {15, 4}},
      {"1em -1", {}},
      // Without such a length the list reads as before.
      {"1e5", {1, 5}},
      {"10px,20", {10, 20}},
  };
  for (const Case& c : cases) {
    const std::vector<float> dashes = ResolveDashArray(c.text, basis);
    // A wrong size must end the test here, because the loop indexes the expected list by the
    // result's size.
    ASSERT_EQ(dashes.size(), c.dashes.size()) << c.text;
    for (size_t i = 0; i < dashes.size(); ++i) EXPECT_FLOAT_EQ(dashes[i], c.dashes[i]) << c.text;
  }
}

TEST(SvgValues, NumberListsStopAtTheirBound) {
  std::string text;
  text.reserve((kMaxSvgListValues + 8) * 2);
  for (size_t i = 0; i < kMaxSvgListValues + 8; ++i) text += "1 ";
  const TLumoraSingleArray values = ParseNumberList(text);
  EXPECT_EQ(values.size(), kMaxSvgListValues);
  // The returned array holds no spare capacity from growing.
  EXPECT_EQ(values.capacity(), values.size());
}

// The id runs to the closing bracket or the end of the text, without quotes and blanks around it;
// a second hash belongs to it.
TEST(SvgValues, UrlIdsComeFromTheFirstHash) {
  struct Case {
    std::string text;
    std::string id;
  } cases[] = {
      {"url(#a) red", "a"},  {"no hash", ""}, {"url(#'grad')", "grad"}, {"url( # g )", "g"},
      {"url(#grad", "grad"}, {"#x", "x"},     {"url(#)", ""},           {"url(#a#b)", "a#b"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExtractUrlId(c.text), c.id) << c.text;
}

TEST(SvgValues, AttributesFallBackToTheirDefaultWhenEmptyOrAbsent) {
  std::unique_ptr<TXMLDocument> doc;
  ReadXmlDocument(doc, R"(<svg xmlns:xlink="x" a="1" empty="" xlink:href="#r"/>)");
  ASSERT_TRUE(doc && doc->DocumentElement);
  // The root is borrowed from doc, which must outlive it.
  const TDOMElement* root = doc->DocumentElement.get();
  EXPECT_EQ(GetAttr(root, "a", "d"), "1");
  EXPECT_EQ(GetAttr(root, "A", "d"), "d");
  EXPECT_EQ(GetAttr(root, "empty", "d"), "d");
  EXPECT_EQ(GetAttr(nullptr, "a", "d"), "d");
  EXPECT_EQ(GetHref(root), "#r");
  EXPECT_EQ(GetHref(nullptr), "");
}

}  // namespace
}  // namespace lumora
