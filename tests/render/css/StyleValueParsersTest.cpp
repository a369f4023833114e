/*
 * Feeds short CSS texts to the parsers that read one value token each and compares what comes back
 * with tables of expected results. The text is tokenized first, a single token goes to the parser,
 * and a small describing helper turns the result into a string, so a row needs only plain text on
 * both sides. Rejection is shown as a marker in the same column. The calc tests also cover the
 * shared calc context, which has to be set for font and viewport units to resolve and has to be
 * gone afterwards.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>

#include "render/css/CssParser.h"
#include "render/css/StyleCalc.h"
#include "render/css/StyleValueParsers.h"
#include "render/foundation/StringId.h"

namespace lumora {
namespace {

// Values as the dispatcher hands them over: folded, whitespace removed.
TLumoraCssTokenList Values(const std::string& text) {
  // With whitespace tokens dropped, a position in the list counts values only: in "thick 2px" the
  // length stands at 1, not 2.
  return ParseCssText(text, cssProcessFold | cssProcessRemoveWhitespace);
}

// to_chars without a precision writes the shortest text that reads back as the same float, so 96 +
// 4/3 gives 97.333336. It adds no terminating zero, hence the string is built from the pointer
// range.
std::string Number(float value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// "kw:2", "5px", "5" (no unit), "50%", "calc:-10px+100%".
std::string Describe(const TLumoraCssLength& length) {
  if (length.IsPredefined()) return "kw:" + std::to_string(length.PredefIndex());
  if (length.Units() == cssUnitsCalc)
    return "calc:" + Number(length.Value()) + "px+" + Number(length.Percent()) + "%";
  // A number without a unit has no entry in the unit names and must return before the lookup
  // below.
  if (length.Units() == cssUnitsNone) return Number(length.Value());
  std::string units(CssLengthUnits);
  // The enum value less one is the unit's position in the semicolon-separated CssLengthUnits, so
  // the two must keep the same order. The loop steps past that many semicolons.
  int index = static_cast<int>(length.Units()) - 1;
  size_t from = 0;
  for (int i = 0; i < index; ++i) from = units.find(';', from) + 1;
  // For the last name find returns npos; the count is then far too large and substr cuts it at the
  // end of the string.
  return Number(length.Value()) + units.substr(from, units.find(';', from) - from);
}

// The parsed length, or "fail".
std::string LengthOf(const std::string& text, int options, std::string_view keywords = "") {
  TLumoraCssTokenList tokens = Values(text);
  TLumoraCssLength length;
  // CssTokenAt gives null past the end, so a text without tokens reaches the parser as a null
  // token instead of indexing an empty list.
  if (!ParseCssLength(CssTokenAt(tokens, 0), options, keywords, length)) return "fail";
  return Describe(length);
}

struct LengthCase {
  const char* text;
  // A sum of flag bits: 17 is 1 with 16 added, and -3px passes under 1 but fails under 17.
  int options;
  const char* keywords;
  const char* expected;
};

// A plain zero passes even with no option set and becomes 0px, while 5 needs an option that admits
// numbers. Keywords give their position from zero, and a quoted 'auto' is not one. The sign limit
// is not applied to calc: calc(-5px) passes under 17 where -3px fails.
TEST(ParseCssLength, Table) {
  const LengthCase cases[] = {
      {"0", 1, "", "0px"},
      {"-0", 17, "", "0px"},
      {"0", 0, "", "0px"},
      {"5", 1, "", "fail"},
      {"5", 4, "", "5"},
      {"5", 8, "", "5"},
      {"5.5", 8, "", "fail"},
      {"0.0", 8, "", "fail"},
      {"-5", 20, "", "fail"},
      {"-3px", 17, "", "fail"},
      {"-3px", 1, "", "-3px"},
      {"12PX", 1, "", "12px"},
      {"12q", 1, "", "fail"},
      {"2fr", 1, "", "2fr"},
      {"1cqmax", 1, "", "1cqmax"},
      {"50%", 1, "", "fail"},
      {"50%", 2, "", "50%"},
      {"-5%", 18, "", "fail"},
      {"Auto", 1, "auto;fit-content", "kw:0"},
      {"none", 1, "auto;fit-content", "fail"},
      {"auto", 1, "", "fail"},
      {"'auto'", 1, "auto", "fail"},
      {"calc(-5px)", 17, "", "-5px"},
      {"calc(5px)", 4, "", "fail"},
      {"min(1px, 2px)", 1, "", "fail"},
  };
  // Rows may repeat a text with other options, as "5" does, so the printed text narrows a failure
  // down without always naming one row.
  for (const LengthCase& c : cases)
    EXPECT_EQ(LengthOf(c.text, c.options, c.keywords), c.expected) << c.text;
}

// A sum with only pixels or only percent collapses to a plain length; only a mix stays calc.
// Absolute units become pixels at 96 to the inch, so 1in + 1pt is 96 + 1.333. In "100% -10px" the
// sign belongs to the number, no operator follows the percentage, and the result is 100%. Float
// overflow fails.
TEST(CalcToLength, Table) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"calc(100% - 10px)", "calc:-10px+100%"},
      {"calc(50%)", "50%"},
      {"calc(10px + 5px)", "15px"},
      {"calc(0)", "0px"},
      {"calc(2 * 10px)", "20px"},
      {"calc(10px * 2)", "20px"},
      {"calc(10px * 10px)", "100px"},
      {"calc(2 * 50%)", "100%"},
      {"calc(50% * 2)", "100%"},
      {"calc(100% / 4)", "25%"},
      {"calc(10px / 0)", "fail"},
      {"calc(10px / 50%)", "fail"},
      {"calc(1in + 1pt)", "97.333336px"},
      {"calc(1pc)", "16px"},
      {"calc(2.54cm)", "96px"},
      {"calc((10px + 5px) * 2)", "30px"},
      {"CALC(calc(10px) + 1px)", "11px"},
      {"calc(100% -10px)", "100%"},
      {"calc(10px + 1em)", "fail"},
      {"calc(min(10px, 5px))", "fail"},
      {"calc()", "fail"},
      {"calc(10px +)", "fail"},
      {"calc(1e38 * 1e38)", "fail"},
  };
  for (const Case& c : cases) {
    // Whitespace matters around operators, so keep it as the tokens come.
    TLumoraCssTokenList tokens = ParseCssText(c.text, cssProcessFold);
    TLumoraCssLength length;
    // Percentages come through although only lpoDimension is passed.
    std::string got =
        ParseCssLength(tokens[0], lpoDimension, "", length) ? Describe(length) : "fail";
    EXPECT_EQ(got, c.expected) << c.text;
  }
}

TEST(CalcToLength, RelativeUnitsNeedAContext) {
  TLumoraCssTokenList sum = ParseCssText("calc(10px + 1em)", cssProcessFold);
  TLumoraCssTokenList ex = ParseCssText("calc(2ex)", cssProcessFold);
  TLumoraCssTokenList viewport = ParseCssText("calc(10vw + 10vmax + 1rem)", cssProcessFold);
  TLumoraCssLength length;
  // CalcToLength takes the tokens inside the parentheses, not the function token. With no context
  // set, 1em cannot be resolved.
  EXPECT_FALSE(CalcToLength(sum[0]->Children.get(), length));
  {
    TLumoraCalcContext context;
    context.FontSize = 16;
    context.RootFontSize = 20;
    context.ViewportWidth = 800;
    context.ViewportHeight = 600;
    // Declared after the context it points at, so it is destroyed first and the current context
    // never dangles.
    TLumoraCalcContextScope scope(context);
    ASSERT_TRUE(CalcToLength(sum[0]->Children.get(), length));
    EXPECT_EQ(Describe(length), "26px");
    // None of the sizes set above gives a measure for ex.
    EXPECT_FALSE(CalcToLength(ex[0]->Children.get(), length));
    ASSERT_TRUE(CalcToLength(viewport[0]->Children.get(), length));
    // 10vw is 80, 10vmax is a tenth of the larger side, again 80, and 1rem is 20.
    EXPECT_EQ(Describe(length), "180px");
  }
  // A context left behind would let em resolve in later tests that expect failure.
  EXPECT_EQ(CurrentCalcContext, nullptr);
}

TEST(ParseCssAngle, Table) {
  struct Case {
    const char* text;
    bool percentages;
    float expected;  // NaN: fails
  };
  // Zero is a valid angle, so failure needs a value no angle has. NaN never equals itself and is
  // tested with isnan.
  const float fail = NAN;
  const Case cases[] = {
      {"0.25turn", false, 90}, {"200grad", false, 180}, {"3.14159rad", false, 180},
      {"45DEG", false, 45},    {"50%", true, 180},      {"50%", false, fail},
      {"0", false, 0},         {"10", false, fail},     {"10px", false, fail},
      {"a", false, fail}};
  for (const Case& c : cases) {
    TLumoraCssTokenList tokens = Values(c.text);
    float degrees = 0;
    bool ok = ParseCssAngle(tokens[0], c.percentages, degrees);
    EXPECT_EQ(ok, !std::isnan(c.expected)) << c.text;
    if (ok) {
      // 3.14159rad is about 179.99985 degrees, so exact comparison would fail.
      EXPECT_NEAR(degrees, c.expected, 1e-3) << c.text;
    }
  }
}

// "r,g,b,a", "current" for the marker, or "fail".
std::string ColorOf(const std::string& text) {
  TLumoraCssTokenList tokens = Values(text);
  TLumoraWebColor color;
  if (!ParseCssColor(CssTokenAt(tokens, 0), color)) return "fail";
  if (color.IsCurrentColor) return "current";
  return std::to_string(color.Red) + "," + std::to_string(color.Green) + "," +
         std::to_string(color.Blue) + "," + std::to_string(color.Alpha);
}

// Channels are clamped to 0..255 and rounded: 50% is 127.5 and gives 128, alpha 0.25 is 63.75 and
// gives 64. Four hex digits are doubled one by one, so #ff00 is yellow with alpha 0.
TEST(ParseCssColor, Table) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"#F00", "255,0,0,255"},
      {"#ff000080", "255,0,0,128"},
      {"#ff00", "255,255,0,0"},
      {"#ff000", "fail"},
      {"RED", "255,0,0,255"},
      {"transparent", "0,0,0,0"},
      {"CurrentColor", "current"},
      {"none", "fail"},
      {"'red'", "fail"},
      {"rgb(255 0 0 / 50%)", "255,0,0,128"},
      {"rgba(255, 0, 0, 0.5)", "255,0,0,128"},
      {"rgb(300, -5, 127.5)", "255,0,128,255"},
      {"rgb(100%, 50%, 0%)", "255,128,0,255"},
      {"RGB(1, 2, 3, 2)", "1,2,3,255"},
      {"rgb(1, 2)", "fail"},
      {"rgb(1, 2, 3, 4, 5)", "fail"},
      {"rgb(10deg, 0, 0)", "fail"},
      {"rgb(a, 0, 0)", "fail"},
      {"hsl(120, 100%, 50%)", "0,255,0,255"},
      {"hsl(120 100 50)", "0,255,0,255"},
      {"hsl(120deg 100% 50%)", "0,255,0,255"},
      {"hsl(0.5turn 100% 50%)", "0,255,255,255"},
      {"hsl(120px 100% 50%)", "fail"},
      {"hsla(0, 100%, 50%, 0.25)", "255,0,0,64"},
      {"hwb(0 0% 0%)", "fail"},
  };
  for (const Case& c : cases) EXPECT_EQ(ColorOf(c.text), c.expected) << c.text;
  // Absurd components still give a colour, never undefined conversions.
  EXPECT_NE(ColorOf("hsl(1e38, 1e38, 1e38)"), "fail");

  TLumoraCssTokenList tokens = Values("auto currentcolor red none");
  TLumoraWebColor color;
  // auto gives the same marker as currentcolor.
  EXPECT_TRUE(ParseColorOrAuto(tokens[0], color) && color.IsCurrentColor);
  EXPECT_TRUE(ParseColorOrAuto(tokens[1], color) && color.IsCurrentColor);
  // The colour still holds the marker from the line before, so parsing red has to clear it.
  EXPECT_TRUE(ParseColorOrAuto(tokens[2], color) && !color.IsCurrentColor);
  EXPECT_FALSE(ParseColorOrAuto(tokens[3], color));
}

TEST(ParseCssUrl, Forms) {
  struct Case {
    const char* text;
    bool ok;
    const char* url;
  };
  const Case cases[] = {{"url( a.png )", true, "a.png"},
                        {"url( ' a.png\t')", true, "a.png"},
                        {"src(\"f.woff\")", true, "f.woff"},
                        {"url('a' 'b')", false, ""},
                        {"url()", true, ""},
                        {"url('')", true, ""},
                        {"'a.png'", false, ""},
                        {"foo('a')", false, ""}};
  for (const Case& c : cases) {
    TLumoraCssTokenList tokens = Values(c.text);
    // The old text shows that the parser clears its output on failure too.
    std::string url = "stale";
    EXPECT_EQ(ParseCssUrl(tokens[0], url), c.ok) << c.text;
    EXPECT_EQ(url, c.url) << c.text;
  }
  TLumoraCssTokenList none = Values("none");
  std::string url = "stale";
  EXPECT_TRUE(ParseImageUrlOrNone(none[0], url));
  EXPECT_EQ(url, "");
}

TEST(ValueTokenTests, KeywordsDelimitersAndDeferredValues) {
  TLumoraCssTokenList tokens = Values("Solid / 'solid'");
  int32_t value = -1;
  EXPECT_TRUE(ParseCssKeyword(tokens[0], CssBorderStyleKeywords, 10, value));
  // The base 10 plus position 4 of solid in the keyword list.
  EXPECT_EQ(value, 14);
  EXPECT_FALSE(ParseCssKeyword(tokens[2], CssBorderStyleKeywords, 0, value));
  EXPECT_EQ(CssTokenDelimiter(tokens[1]), '/');
  EXPECT_EQ(CssTokenDelimiter(tokens[0]), 0);
  EXPECT_EQ(CssTokenDelimiter(nullptr), 0);
  EXPECT_EQ(CssTokenAt(tokens, 3), nullptr);
  EXPECT_EQ(CssTokenAt(tokens, -1), nullptr);

  // The search goes into nested functions and ignores case, but compares the whole name.
  EXPECT_TRUE(HasVarRef(Values("f(1px, VAR(--x))")));
  EXPECT_FALSE(HasVarRef(Values("variable(--x)")));
  EXPECT_TRUE(HasRelativeUnit(Values("[1px (2VMIN)]")));
  EXPECT_FALSE(HasRelativeUnit(Values("10% 2in 3fr")));
  EXPECT_TRUE(HasRelativeCalc(Values("max(calc(1em))")));
  // Both parts are present, but the em stands outside the calc.
  EXPECT_FALSE(HasRelativeCalc(Values("1em calc(1px)")));

  EXPECT_EQ(GetKeywordList(StrToStringId("display")).substr(0, 10), "none;block");
  EXPECT_EQ(GetKeywordList(StrToStringId("width")), "");
}

TEST(BorderAndFontTokens, WidthsAndWeights) {
  EXPECT_EQ(LengthOf("0", 0), "0px");
  TLumoraCssTokenList tokens = Values("thick 2px -1px 600 0 1001 bolder 1.5 x");
  TLumoraCssLength length;
  ASSERT_TRUE(ParseBorderWidth(tokens[0], length));
  EXPECT_EQ(Describe(length), "5px");
  ASSERT_TRUE(ParseBorderWidth(tokens[1], length));
  EXPECT_EQ(Describe(length), "2px");
  EXPECT_FALSE(ParseBorderWidth(tokens[2], length));
  ASSERT_TRUE(ParseFontWeight(tokens[3], length));
  EXPECT_EQ(Describe(length), "600");
  // Numeric weights run from 1 to 1000, and fractions such as 1.5 are allowed.
  EXPECT_FALSE(ParseFontWeight(tokens[4], length));
  EXPECT_FALSE(ParseFontWeight(tokens[5], length));
  ASSERT_TRUE(ParseFontWeight(tokens[6], length));
  EXPECT_EQ(Describe(length), "kw:2");
  EXPECT_TRUE(ParseFontWeight(tokens[7], length));
  EXPECT_TRUE(IsFamilyNameWord(tokens[8]));
  EXPECT_FALSE(IsFamilyNameWord(Values("INHERIT")[0]));
  EXPECT_FALSE(IsFamilyNameWord(Values("'Arial'")[0]));
}

}  // namespace
}  // namespace lumora
