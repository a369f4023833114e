/*
 * Checks the tokenizer from raw text to tokens and back again. Input is first preprocessed into a
 * padded source that several tokenizers may share; tokens then carry a decoded Text and a Source
 * with the characters as written. The table compares tokens in their one-word form, while the
 * write-back tests expect the input again, apart from comments. The rule behind them is that
 * written text must read back as the same tokens, so a change to how tokens are cut may need a
 * matching change in the writer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "render/css/CssParser.h"
#include "render/css/CssTestSupport.h"
#include "render/css/CssTokenizer.h"

namespace lumora {
namespace {

using testing::DescribeTokens;

std::string WriteBack(const std::string& text) {
  TLumoraCssTokenList tokens = TokenizeCss(text);
  return CssTokensToText(tokens, 0, -1, false);
}

struct TokenCase {
  std::string input;
  std::string expected;
};

class TokenizeTable : public ::testing::TestWithParam<TokenCase> {};

TEST_P(TokenizeTable, GivesTokens) {
  const TokenCase& c = GetParam();
  EXPECT_EQ(DescribeTokens(TokenizeCss(c.input)), c.expected) << "input: " << c.input;
}

INSTANTIATE_TEST_SUITE_P(
    Tokenizer, TokenizeTable,
    ::testing::Values(
        TokenCase{"", ""}, TokenCase{"a/**/b", "ident:a ident:b"},
        TokenCase{"a /**/ b", "ident:a ws ws ident:b"}, TokenCase{"a/* unterminated", "ident:a"},
        TokenCase{"1e3", "num:1000"}, TokenCase{"1em", "dim:1/em"},
        TokenCase{"1e+x", "dim:1/e delim:+ ident:x"}, TokenCase{"1E-2", "num:0.01"},
        TokenCase{"50%", "pct:50"}, TokenCase{"-0", "num:0"}, TokenCase{".5", "num:0.5"},
        TokenCase{"+.5", "num:0.5"}, TokenCase{"+.", "delim:+ delim:."}, TokenCase{"-->", "cdc"},
        TokenCase{"<!--", "cdo"}, TokenCase{"<!-", "delim:< delim:! delim:-"},
        TokenCase{"--my-var", "ident:--my-var"},
        TokenCase{"-x -5 - 5", "ident:-x ws num:-5 ws delim:- ws num:5"},
        TokenCase{"#123", "hash:123"}, TokenCase{"# x", "delim:# ws ident:x"},
        TokenCase{"@media", "at:media"}, TokenCase{"@ 1", "delim:@ ws num:1"},
        TokenCase{"url(a b)", "badurl"}, TokenCase{"url( a.png )", "url:a.png"},
        TokenCase{"url( 'a.png')", "fn:url ws str:a.png delim:)"}, TokenCase{"URL(x)", "url:x"},
        TokenCase{"url(a\\)b)", "url:a)b"}, TokenCase{"url(a\"b) c", "badurl ws ident:c"},
        TokenCase{"url(abc", "url:abc"}, TokenCase{"'abc\nx", "badstr ws ident:x"},
        TokenCase{"'abc", "str:abc"}, TokenCase{"\"a\\\nb\\\"\"", "str:ab\""},
        TokenCase{"'a\r\nb", "badstr ws ident:b"}, TokenCase{"\\41 b", "ident:Ab"},
        TokenCase{"\\", "ident:\xEF\xBF\xBD"}, TokenCase{"\\\n", "delim:\\ ws"},
        TokenCase{"\\0 x", "ident:\xEF\xBF\xBDx"}, TokenCase{"\\110000", "ident:\xEF\xBF\xBD"},
        TokenCase{"caf\xC3\xA9", "ident:caf\xC3\xA9"}, TokenCase{"u+0-7F", "ident:u"},
        TokenCase{"U+4??, x", "ident:U delim:, ws ident:x"},
        TokenCase{"rgb(1,2)", "fn:rgb num:1 delim:, num:2 delim:)"},
        TokenCase{"a{b:c}", "ident:a delim:{ ident:b delim:: ident:c delim:}"},
        TokenCase{std::string("a\0b", 3),
                  "ident:a\xEF\xBF\xBD"
                  "b"},
        TokenCase{"a\fb", "ident:a ws ident:b"},
        // Input that stops right after a token's first bytes.
        TokenCase{"/*", ""}, TokenCase{"-", "delim:-"}, TokenCase{"1.", "num:1 delim:."},
        TokenCase{"'abc\\", "str:abc"}, TokenCase{"url(a  ", "url:a"},
        TokenCase{"url(a\\", "url:a\xEF\xBF\xBD"}, TokenCase{"a\xC3", "ident:a\xEF\xBF\xBD"}));

TEST(CssTokenizer, NumberFlags) {
  struct Case {
    const char* input;
    TLumoraCssTokenKind kind;
    float value;
    bool isNumberType;
  };
  // The flag is true only for plain numbers written with a point or an exponent, so 2.5% leaves it
  // false. Values beyond 3.4e38 are held at that bound with their sign kept, and 1e-39, below the
  // smallest normal float, becomes 0.
  const Case cases[] = {
      {"1e3", cssTokenNumber, 1000, true},       {"5", cssTokenNumber, 5, false},
      {"5.0", cssTokenNumber, 5, true},          {"50%", cssTokenPercentage, 50, false},
      {"2.5%", cssTokenPercentage, 2.5f, false}, {"12px", cssTokenDimension, 12, false},
      {"1e39", cssTokenNumber, 3.4e38f, true},   {"-1e39", cssTokenNumber, -3.4e38f, true},
      {"1e-39", cssTokenNumber, 0, true},        {"5e38", cssTokenNumber, 3.4e38f, true},
  };
  for (const Case& c : cases) {
    TLumoraCssTokenList tokens = TokenizeCss(c.input);
    ASSERT_EQ(tokens.Count(), 1) << c.input;
    EXPECT_EQ(tokens[0]->Kind, c.kind) << c.input;
    EXPECT_EQ(tokens[0]->Value, c.value) << c.input;
    EXPECT_EQ(tokens[0]->IsNumberType, c.isNumberType) << c.input;
  }
  // -0 compares equal to 0, so only the sign bit shows that the minus is gone.
  EXPECT_FALSE(std::signbit(TokenizeCss("-0")[0]->Value));
}

TEST(CssTokenizer, LongNumbersStayFinite) {
  std::string fraction = "0." + std::string(500, '7');
  std::string integer(500, '9');
  std::string both = integer + "." + std::string(500, '1') + "e-5";
  EXPECT_NEAR(TokenizeCss(fraction)[0]->Value, 0.7777778f, 1e-6);
  EXPECT_EQ(TokenizeCss(integer)[0]->Value, 3.4e38f);
  EXPECT_EQ(TokenizeCss("-" + integer)[0]->Value, -3.4e38f);
  EXPECT_TRUE(std::isfinite(TokenizeCss(both)[0]->Value));
  // The bound applies to the finished value: the digits alone stand for 1e40, above 3.4e38, but
  // the exponent brings them back to 100.
  EXPECT_NEAR(ParseCssNumberText("1" + std::string(40, '0') + "e-38"), 100, 1e-9);
  // Thirty nines do not fit a 64-bit integer, so the exponent must not wrap round while it is
  // read.
  EXPECT_EQ(ParseCssNumberText("1e" + std::string(30, '9')), 3.4e38);
  // Leading zeros of a fraction are no significant digits: a small value
  // written out in full keeps its size instead of collapsing to 0.
  EXPECT_NEAR(ParseCssNumberText("0." + std::string(32, '0') + "15"), 1.5e-33, 1e-40);
  EXPECT_NEAR(ParseCssNumberText("0." + std::string(40, '0') + "2e35"), 2e-6, 1e-12);
  EXPECT_EQ(ParseCssNumberText("0." + std::string(500, '0') + "1"), 0);
}

TEST(CssTokenizer, HashAndLowerText) {
  // Words stand at even indexes. The space in #\31 x ends the escape and belongs to it, so "1x" is
  // one token at index 6.
  TLumoraCssTokenList tokens = TokenizeCss("#123 #abc #-a #\\31 x --My ABC 'ABC' f(");
  // A hash counts as an id when its text could be an identifier as written: a bare digit first
  // fails, the same digit escaped passes.
  EXPECT_FALSE(tokens[0]->IsIdHash);
  EXPECT_TRUE(tokens[2]->IsIdHash);
  EXPECT_TRUE(tokens[4]->IsIdHash);
  EXPECT_TRUE(tokens[6]->IsIdHash);
  EXPECT_EQ(tokens[6]->Text, "1x");
  // Names starting with -- keep their case, and strings and functions give an empty lower text.
  EXPECT_EQ(tokens[8]->GetLowerText(), "--My");
  EXPECT_EQ(tokens[10]->GetLowerText(), "abc");
  EXPECT_EQ(tokens[12]->GetLowerText(), "");
  EXPECT_EQ(tokens[14]->GetLowerText(), "");
}

TEST(CssTokenizer, SourcesKeepWhatWasRead) {
  TLumoraCssTokenList tokens = TokenizeCss("u+0025-00ff url(  'x') \\41 b");
  EXPECT_EQ(tokens[0]->Source, "u+0025-00ff");
  // Of the two spaces, the first goes into the url token's source and the second stays a
  // whitespace token, so the sources joined still give the input.
  EXPECT_EQ(tokens[2]->Source, "url( ");
  EXPECT_EQ(tokens[3]->Source, " ");
  EXPECT_EQ(tokens[7]->Source, "\\41 b");
}

// An overlong zero used to end the whole sheet; it is now U+FFFD and the
// rest of the text is still read.
TEST(CssTokenizer, OverlongZeroDoesNotEndTheText) {
  EXPECT_EQ(DescribeTokens(TokenizeCss("a{}\xC0\x80 b{}")),
            "ident:a delim:{ delim:} ident:\xEF\xBF\xBD ws ident:b delim:{ delim:}");
  EXPECT_EQ(DescribeTokens(TokenizeCss("'a\xC0\x80z' b")), "str:a\xEF\xBF\xBDz ws ident:b");
  // Other overlong ASCII forms (here a digit and a quote) are no ASCII
  // either, so the byte scans that follow never stall on them.
  EXPECT_EQ(DescribeTokens(TokenizeCss("\xC0\xB0 \xE0\x80\xA7")),
            "ident:\xEF\xBF\xBD ws ident:\xEF\xBF\xBD");
}

// A lead byte whose continuation bytes are missing stands alone as U+FFFD,
// so it cannot swallow the quote or delimiter after it (a Latin-1 sheet).
TEST(CssTokenizer, IllFormedUtf8SwallowsNothing) {
  EXPECT_EQ(DescribeTokens(TokenizeCss("a:\"caf\xE9\";b:c")),
            "ident:a delim:: str:caf\xEF\xBF\xBD delim:; ident:b delim:: ident:c");
  EXPECT_EQ(DescribeTokens(TokenizeCss("'\xC3' x")), "str:\xEF\xBF\xBD ws ident:x");
  // The last character is cut off after two of its three bytes, and each of the two gives its own
  // U+FFFD.
  EXPECT_EQ(DescribeTokens(TokenizeCss("f\xF0(1) a\xE2\x82")),
            "fn:f\xEF\xBF\xBD num:1 delim:) ws ident:a\xEF\xBF\xBD\xEF\xBF\xBD");
  // Encoded surrogates and values past U+10FFFF have no UTF-8 form to keep.
  EXPECT_EQ(DescribeTokens(TokenizeCss("a\xED\xA0\x80 b\xF7\xBF\xBF\xBF")),
            "ident:a\xEF\xBF\xBD ws ident:b\xEF\xBF\xBD");
  // Only the decoded text gets U+FFFD; the sources keep the broken bytes, so write-back does not
  // alter them.
  EXPECT_EQ(WriteBack("a:\"caf\xE9\";b:c \xED\xA0\x80"), "a:\"caf\xE9\";b:c \xED\xA0\x80");
}

TEST(CssTokenizer, EndTokenRepeats) {
  TLumoraCssTokenizer tokenizer("a");
  EXPECT_EQ(tokenizer.ConsumeToken().Kind, cssTokenIdent);
  EXPECT_EQ(tokenizer.ConsumeToken().Kind, cssTokenEof);
  EXPECT_EQ(tokenizer.ConsumeToken().Kind, cssTokenEof);
}

TEST(CssTokenizer, PreprocessingRules) {
  EXPECT_EQ(PreprocessCssText("a\r\nb\rc\fd"), "a\nb\nc\nd");
  EXPECT_EQ(PreprocessCssText(std::string("x\0y", 3)), "x\xEF\xBF\xBDy");
  EXPECT_EQ(PreprocessCssText("\r\r\n"), "\n\n");
  // NULs grow the text while line ends shrink it, at its ends and side by side.
  EXPECT_EQ(PreprocessCssText(std::string("\0\r\na\0\0\f\0", 8)),
            "\xEF\xBF\xBD\na\xEF\xBF\xBD\xEF\xBF\xBD\n\xEF\xBF\xBD");
}

TEST(CssSource, IsTheTokenizersTextPadded) {
  for (const std::string& text :
       {std::string(), std::string("a{}"), std::string("a\r\nb\fc"), std::string("\0x\0", 3)}) {
    const TLumoraCssSourceRef source = MakeCssSource(text);
    EXPECT_EQ(source->Text(), PreprocessCssText(text));
    // Preprocessing has turned each NUL of the input into U+FFFD, so a NUL found in the padded
    // text can only be padding.
    EXPECT_EQ(source->Padded().substr(source->Text().size()),
              std::string(TLumoraCssSource::Padding, '\0'));
  }
}

// A sheet's text is large: made ready where it stands, and read by every
// tokenizer in place.
TEST(CssSource, TakesOverItsTextAndIsSharedByItsReaders) {
  for (const std::string& sample : {std::string(100000, 'a'), "a\r\n" + std::string(100000, 'b')}) {
    std::string text;
    // Room for the padding is reserved first; without it, adding the padding could move the text
    // to new storage and the pointer checks would fail. The second sample has a \r\n, so it also
    // shrinks in place.
    text.reserve(sample.size() + TLumoraCssSource::Padding);
    text = sample;
    const char* storage = text.data();
    const TLumoraCssSourceRef source = MakeCssSource(std::move(text));
    EXPECT_EQ(source->Text().data(), storage);
    TLumoraCssTokenizer first(source), second(source);
    EXPECT_EQ(first.Text.data(), storage);
    EXPECT_EQ(second.Text.data(), storage);
    // An identifier without escapes needs no decoding, so its text is a view of the source itself.
    EXPECT_EQ(first.ConsumeToken().Text.data(), storage);
  }
}

TEST(CssWriteBack, UnfoldedListsReproduceTheInput) {
  // No sample holds a comment, a carriage return, a form feed or a NUL, since those do not come
  // back unchanged. Flat lists also add no closing brackets, so "f(a(b" stays open.
  const char* samples[] = {
      "a{color:red} b{}",
      "@media print{ p{} }",
      "@import 'x';",
      "color: red; COLOR : blue !important ;",
      "& .x { color: red } color: blue",
      "url( 'a.png') url( a.png ) url(a b) URL(x)",
      "u+0-7F, U+4??, u+0025-00ff",
      "'abc\nx \"unterminated",
      "\\41 b #\\31 x \\",
      "1e+x 1e3 -0 +.5 .5 50% 12PX 1e39",
      "<!-- a{} --> <!-",
      "calc(100% - 10px) rgb(255 0 0 / 50%) rgba(255, 0, 0, 0.5)",
      "font: italic bold 12px/1.5 \"Times New Roman\", serif !important",
      "a:not(.b)>c~d+e[f=\"g\"]::before{content:'\\201C'}",
      "\t\n  spaced   \n\t out  ",
      "caf\xC3\xA9 \xF0\x9F\x98\x80 \xFF\xFE broken \xE2\x82",
      "a{}\xC0\x80 b{}",
      "f(a(b",
  };
  for (const char* sample : samples) EXPECT_EQ(WriteBack(sample), sample);
}

// A comment that kept two tokens apart leaves an empty comment in its place
// where they would otherwise run together; every other comment goes.
TEST(CssWriteBack, CommentsAreLeftOut) {
  EXPECT_EQ(WriteBack("a /* x */ b/**/c /* open"), "a  b/**/c ");
}

TEST(CssWriteBack, TokensThatWouldRunTogetherAreKeptApart) {
  const TokenCase cases[] = {
      {"//*/*/*", "//**/*"},
      {"x//**/*=y", "x//**/*=y"},
      {"1/**/px 1/**/2 -/**/1 #/**/a @/**/b ./**/5", "1/**/px 1/**/2 -/**/1 #/**/a @/**/b ./**/5"},
      {"a/**/(x) u/**/+1 --/**/> 1/**/% u/**/+a </**/!--",
       "a/**/(x) u/**/+1 --/**/> 1/**/% u/**/+a </**/!--"},
      // Pairs of the table that read back the same stay as they were.
      {"2n+1 a. 1% x/**/% #a-", "2n+1 a. 1% x% #a-"},
  };
  for (const TokenCase& c : cases) {
    const std::string written = WriteBack(c.input);
    EXPECT_EQ(written, c.expected) << c.input;
    EXPECT_EQ(DescribeTokens(TokenizeCss(written)), DescribeTokens(TokenizeCss(c.input)))
        << c.input;
    EXPECT_EQ(WriteBack(written), written) << c.input;
  }
  // With the space removed, 1px2px would read as one number with the unit px2px.
  TLumoraCssTokenList stripped =
      ParseCssText("margin: 1px 2px; f(a b)", cssProcessFold | cssProcessRemoveWhitespace);
  EXPECT_EQ(CssTokensToText(stripped, 0, -1, false), "margin:1px/**/2px;f(a/**/b)");
}

TEST(CssWriteBack, FoldedAndSpacedForms) {
  TLumoraCssTokenList tokens = ParseCssText("f(a(b", cssProcessFold);
  EXPECT_EQ(CssTokensToText(tokens, 0, -1, false), "f(a(b))");
  TLumoraCssTokenList rgb =
      ParseCssText("rgb(1,2) [x]", cssProcessFold | cssProcessRemoveWhitespace);
  // The spaced form puts a space between neighbours, but none just inside the brackets.
  EXPECT_EQ(CssTokensToText(rgb, 0, -1, true), "rgb(1 , 2) [x]");
  EXPECT_EQ(CssTokensToText(rgb, 0, -1, false), "rgb(1,2)[x]");
  EXPECT_EQ(CssTokensToText(rgb, 1, 1, false), "[x]");
  // A name is written from its source, and a token built by hand has none.
  EXPECT_EQ(CssTokenToText(TLumoraCssToken(cssTokenIdent, "built"), false), "");
}

// Written back folded and spaced, a value must read again as the same
// tokens: an escaped function name is written as it stood, and a lone
// backslash keeps the line break that makes it a delimiter.
TEST(CssWriteBack, SpacedFormReadsBackAsTheSameTokens) {
  const auto kinds = [](const TLumoraCssTokenList& tokens) {
    std::string out;
    for (const TLumoraCssToken* token : tokens) {
      out += std::to_string(token->Kind) + " ";
      if (token->Children)
        for (const TLumoraCssToken* child : *token->Children)
          out += std::to_string(child->Kind) + " ";
    }
    return out;
  };
  for (const char* sample : {"\\\\(x) y", "\\31 a(1)", "f(\\\n) g", "a \\\n b"}) {
    TLumoraCssTokenList folded = ParseCssText(sample, cssProcessFold | cssProcessRemoveWhitespace);
    const std::string written = CssTokensToText(folded, 0, -1, true);
    TLumoraCssTokenList again = ParseCssText(written, cssProcessFold | cssProcessRemoveWhitespace);
    EXPECT_EQ(kinds(again), kinds(folded)) << sample << " -> " << written;
  }
  // The spaces after URL( are left out, though the token's source takes some in, while the name
  // keeps its capitals.
  TLumoraCssTokenList plain =
      ParseCssText("URL(   'a') F(x)", cssProcessFold | cssProcessRemoveWhitespace);
  EXPECT_EQ(CssTokensToText(plain, 0, -1, true), "URL('a') F(x)");
  // The rule parser's functions keep their name as written too.
  TLumoraCssRawRuleList rules = ParseCssRuleList(TokenizeCss("a { b: \\31 a(1) }"), true);
  ASSERT_EQ(rules.size(), 1u);
  EXPECT_EQ(CssTokenToText(*rules[0]->Block, false), "{ b: \\31 a(1) }");
}

}  // namespace
}  // namespace lumora
