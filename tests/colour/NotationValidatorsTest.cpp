/*
 * Runs six colour-notation validators through one parameterized test, each with texts it must
 * accept and texts it must refuse. The shared body then derives further refusals from the accepted
 * texts, so a new table row gets those checks without listing them. A separate test covers the
 * regex helper, which finds a match inside a longer text, where the validators judge the text as a
 * whole.
 */
#include <gtest/gtest.h>

#include <string>

#include "colour/NotationValidators.h"

namespace tintwell {
namespace {

using Validator = bool (*)(std::string_view);

struct ValidatorCase {
  const char* name;
  Validator validator;
  std::vector<std::string> accepted;
  std::vector<std::string> rejected;
};

class NotationValidators : public testing::TestWithParam<ValidatorCase> {};

TEST_P(NotationValidators, AcceptExactlyTheirShape) {
  const ValidatorCase& c = GetParam();
  for (const std::string& text : c.accepted) EXPECT_TRUE(c.validator(text)) << "'" << text << "'";
  for (const std::string& text : c.rejected) EXPECT_FALSE(c.validator(text)) << "'" << text << "'";
  // Every validator checks the whole text: no empty text, no trailing line feed.
  EXPECT_FALSE(c.validator(""));
  for (const std::string& text : c.accepted) {
    EXPECT_FALSE(c.validator(text + "\n")) << "'" << text << "' with a line feed";
    // The NUL is added as a one-character std::string, since appending the literal "\0" would add
    // nothing. A validator that stopped at the NUL would see just the accepted text and wrongly
    // return true.
    EXPECT_FALSE(c.validator(text + std::string(1, '\0') + "0")) << "'" << text << "' with NUL";
  }
}

// Near misses mark the limits. Plain CMYK takes 05 but not 007 and ends at 255, while the percent
// form refuses 05 and ends at 100. The bytes E2 84 AA are the Kelvin sign, which Unicode case
// folding equates with k, so folding must stay within ASCII.
INSTANTIATE_TEST_SUITE_P(
    All, NotationValidators,
    testing::Values(
        ValidatorCase{"HashHex",
                      IsHashHexColor,
                      {"#abc", "#AABBCC", "#aB09fF"},
                      {"#abcd", "#GGG", "abc", "#abcdef0", " #abc", "#ab c"}},
        ValidatorCase{"PlainHex",
                      IsPlainHexColor,
                      {"aabbcc", "ABC", "09f"},
                      {"abcd", "#abc", "ggg", "aabbc", "aabbcc "}},
        ValidatorCase{"ZeroXHex",
                      Is0xHexColor,
                      {"0XFFAA00", "0xffaa00", "0x00FF8000"},
                      {"0xFFF", "0xFFAA0", "0xFFAA000", "x0FFAA00", "0xGGAA00"}},
        ValidatorCase{"DollarHex",
                      IsDollarHexColor,
                      {"$00FF8000", "$FF8000", "$ff8000"},
                      {"$FF80", "FF8000", "$FF80000", "$$FF8000"}},
        ValidatorCase{"Cmyk",
                      IsCmykColor,
                      {"cmyk( 10 , 20,30,40 )", "CMYK(0,0,0,255)", "10,20,30,40", "05,0,0,0",
                       "255 ,\t0,\r\n0 ,0", "cmyk(\f1,2,3,4\t)"},
                      {"256,0,0,0", "10,20,30", " 10,20,30,40", "10,20,30,40 ", "007,0,0,0",
                       "cmyk (1,2,3,4)", "cmyk(1,2,3,4", "1,2,3,4)", "1\v,2,3,4",
                       "cmy\xE2\x84\xAA(1,2,3,4)", "-1,0,0,0", "1.5,0,0,0"}},
        ValidatorCase{"CmykPercent",
                      IsCmykPercentColor,
                      {"100,0,0,0", "cmyk( 0 , 50 , 99 , 100 )", "Cmyk(1,2,3,4)"},
                      {"101,0,0,0", "05,0,0,0", "00,0,0,0", "100,0,0", "cmyk(100,0,0,0"}}),
    [](const testing::TestParamInfo<ValidatorCase>& info) { return info.param.name; });

TEST(MatchesRegex, SearchesCaseInsensitivelyAndRejectsABadPattern) {
  EXPECT_TRUE(MatchesRegex("xx ABC yy", "abc"));
  EXPECT_FALSE(MatchesRegex("xx ABC yy", "^abc"));
  // A pattern that does not compile must give false; an exception leaving the call would fail the
  // test.
  EXPECT_FALSE(MatchesRegex("abc", "(unclosed"));
}

}  // namespace
}  // namespace tintwell
