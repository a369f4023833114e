/*
 * Checks how CSS tokens become rules, declarations and nested blocks. Text first becomes a token
 * list, either flat, with brackets as loose tokens, or folded, with blocks holding their children,
 * and the parsers have to accept both. Results are turned into strings before they are compared.
 * The folding tests reach the same rules by several ways, from a named list, a temporary one or a
 * reader working on the text itself, so a change to one way must keep the others in step.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "render/css/CssParser.h"
#include "render/css/CssTestSupport.h"
#include "render/css/CssTokenizer.h"
#include "render/foundation/Limits.h"

namespace lumora {
namespace {

using testing::DescribeTokens;

// The token list ends with this call, so the rules handed back must hold what they need
// themselves.
TLumoraCssRawRuleList RulesOf(const std::string& text, bool topLevel = true) {
  TLumoraCssTokenList tokens = TokenizeCss(text);
  return ParseCssRuleList(tokens, topLevel);
}

std::string TextOf(TLumoraCssTokenSpan tokens) { return CssTokensToText(tokens, 0, -1, false); }

TEST(CssRuleList, QualifiedRules) {
  TLumoraCssRawRuleList rules = RulesOf("a{color:red} b{}");
  ASSERT_EQ(rules.size(), 2u);
  EXPECT_FALSE(rules[0]->IsAtRule);
  EXPECT_EQ(TextOf(rules[0]->Prelude), "a");
  EXPECT_EQ(CssTokenToText(*rules[0]->Block, false), "{color:red}");
  EXPECT_EQ(TextOf(rules[1]->Prelude), "b");
  EXPECT_TRUE(rules[1]->Block->Children->Empty());

  // The end of the text closes an open block, so the rule is kept; a prelude that never reaches a
  // block, as in "a" below, gives no rule.
  rules = RulesOf("a{color:red");
  ASSERT_EQ(rules.size(), 1u);
  EXPECT_EQ(DescribeTokens(*rules[0]->Block->Children), "ident:color delim:: ident:red");
  EXPECT_TRUE(RulesOf("a").empty());
}

TEST(CssRuleList, AtRules) {
  // An at-rule's name loses the @, its prelude starts right after the name and so keeps the space,
  // and the semicolon that ends it belongs to neither. Block stays null, unlike the empty block of
  // "b{}".
  TLumoraCssRawRuleList rules = RulesOf("@import 'x';");
  ASSERT_EQ(rules.size(), 1u);
  EXPECT_TRUE(rules[0]->IsAtRule);
  EXPECT_EQ(rules[0]->Name, "import");
  EXPECT_EQ(DescribeTokens(rules[0]->Prelude), "ws str:x");
  EXPECT_EQ(rules[0]->Block, nullptr);

  rules = RulesOf("@Media print{ p{} }");
  ASSERT_EQ(rules.size(), 1u);
  EXPECT_EQ(rules[0]->Name, "Media");
  EXPECT_EQ(DescribeTokens(rules[0]->Prelude), "ws ident:print");
  EXPECT_EQ(DescribeTokens(*rules[0]->Block->Children), "ws ident:p {} ws");
}

TEST(CssRuleList, CdoAndCdcOnlySkippedAtTopLevel) {
  EXPECT_EQ(RulesOf("<!-- a{} -->").size(), 1u);
  // Below the top level <!-- opens the prelude of a's rule. The closing --> then starts a second
  // prelude that meets no block and is dropped, so one rule remains.
  TLumoraCssRawRuleList nested = RulesOf("<!-- a{} -->", false);
  ASSERT_EQ(nested.size(), 1u);
  EXPECT_EQ(DescribeTokens(nested[0]->Prelude), "cdo ws ident:a");
}

TEST(CssRuleList, AcceptsFoldedBlocks) {
  TLumoraCssTokenList tokens = ParseCssText("a{x:y} @m{z}", cssProcessFold);
  TLumoraCssRawRuleList rules = ParseCssRuleList(tokens, true);
  ASSERT_EQ(rules.size(), 2u);
  EXPECT_EQ(CssTokenToText(*rules[0]->Block, false), "{x:y}");
  EXPECT_EQ(CssTokenToText(*rules[1]->Block, false), "{z}");
  // The input list is left as it was.
  EXPECT_EQ(TextOf(tokens), "a{x:y} @m{z}");
}

struct Declared {
  std::string name;
  std::string value;
  bool important;
  bool operator==(const Declared&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Declared& d) {
  return os << d.name << ":" << d.value << (d.important ? "!" : "");
}

std::vector<Declared> DeclarationsOf(const std::string& text, size_t* ruleCount = nullptr) {
  TLumoraCssTokenList tokens = TokenizeCss(text);
  TLumoraCssRawDeclarationList declarations;
  TLumoraCssRawRuleList rules;
  ParseCssDeclarationList(tokens, declarations, rules);
  if (ruleCount) *ruleCount = rules.size();
  std::vector<Declared> out;
  for (const TLumoraCssRawDeclaration& d : declarations)
    out.push_back({d.Name, TextOf(*d.Value), d.Important});
  return out;
}

TEST(CssDeclarationList, NamesValuesAndImportance) {
  EXPECT_EQ(DeclarationsOf("color: red; COLOR : blue !important ;"),
            (std::vector<Declared>{{"color", "red", false}, {"color", "blue", true}}));
  // Importance needs the ! and the word side by side, in capitals or not. In "c:red ! important"
  // the space breaks the pair, so it stays in the value and the flag stays false.
  EXPECT_EQ(DeclarationsOf("a:red!important;b:red !IMPORTANT;c:red ! important"),
            (std::vector<Declared>{
                {"a", "red", true}, {"b", "red", true}, {"c", "red ! important", false}}));
  EXPECT_EQ(DeclarationsOf("color:; width: !important"),
            (std::vector<Declared>{{"color", "", false}, {"width", "", true}}));
  // Names come out in lower case, custom properties included.
  EXPECT_EQ(DeclarationsOf("--Main: 1px"), (std::vector<Declared>{{"--main", "1px", false}}));
  // The tokens are flat here, so the parser has to follow the brackets itself: the semicolons in
  // f(x;y) and [1;2] do not end the declaration, the one after ] does.
  EXPECT_EQ(DeclarationsOf("a: f(x;y) [1;2]; b: 2"),
            (std::vector<Declared>{{"a", "f(x;y) [1;2]", false}, {"b", "2", false}}));
}

TEST(CssDeclarationList, ErrorsAndNestedRules) {
  size_t rules = 0;
  EXPECT_EQ(DeclarationsOf("color red; width: 5px", &rules),
            (std::vector<Declared>{{"width", "5px", false}}));
  // A leading & starts a nested rule, which ends with its block, so color: blue needs no semicolon
  // before it.
  EXPECT_EQ(DeclarationsOf("& .x { color: red } color: blue", &rules),
            (std::vector<Declared>{{"color", "blue", false}}));
  EXPECT_EQ(rules, 1u);
  // A leading dot starts no rule: the block and color: blue are skipped as one bad declaration up
  // to the semicolon, and only width remains.
  EXPECT_EQ(DeclarationsOf(".x { color: red } color: blue; width: 1px", &rules),
            (std::vector<Declared>{{"width", "1px", false}}));
  EXPECT_EQ(rules, 0u);
  // A rule starting with a name is read as a declaration without a colon
  // and swallows everything up to the next ";".
  EXPECT_EQ(DeclarationsOf("div { } a: 1; @media x { } b: 2", &rules),
            (std::vector<Declared>{{"b", "2", false}}));
  EXPECT_EQ(rules, 1u);
}

// There is one part more than there are commas: "a,,b" gives a, an empty part and b, "a," gives
// two parts, and an empty list gives one.
TEST(CssTokenLists, SplitAtCommas) {
  TLumoraCssTokenList tokens = TokenizeCss("a,,b");
  std::vector<TLumoraCssTokenSpan> parts = SplitCssTokensAtCommas(tokens);
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_TRUE(parts[1].Empty());
  // The parts view the list's own tokens.
  EXPECT_EQ(parts[0][0], tokens[0]);

  TLumoraCssTokenList folded = ParseCssText("f(a,b),c", cssProcessFold);
  EXPECT_EQ(SplitCssTokensAtCommas(folded).size(), 2u);
  EXPECT_EQ(SplitCssTokensAtCommas(TokenizeCss("a,")).size(), 2u);
  EXPECT_EQ(SplitCssTokensAtCommas(TLumoraCssTokenList()).size(), 1u);
}

TEST(CssTokenLists, Validity) {
  struct Case {
    const char* text;
    bool validFromZero;
  };
  // A top-level semicolon or !, a stray closing bracket even inside a block, a bad string and a
  // bad URL each make a list invalid. Inside [a;b] the semicolon does no harm.
  const Case cases[] = {{"a;b", false},  {"[a;b]", true}, {"a)", false},   {"f()", true},
                        {"a !b", false}, {"(])", false},  {"'a\n", false}, {"url(a b)", false}};
  for (const Case& c : cases) {
    TLumoraCssTokenList tokens = ParseCssText(c.text, cssProcessFold);
    EXPECT_EQ(CssTokensValidFrom(tokens, 0), c.validFromZero) << c.text;
  }
  // The tokens are a, the semicolon and b. CssTokensValid accepts the list that CssTokensValidFrom
  // refuses from index 0, so the two are not interchangeable. From index 2 only b is left to
  // judge, and from 3 nothing, which counts as invalid, as does an empty list.
  TLumoraCssTokenList tokens = ParseCssText("a;b", cssProcessFold);
  EXPECT_TRUE(CssTokensValid(tokens));
  EXPECT_TRUE(CssTokensValidFrom(tokens, 2));
  EXPECT_FALSE(CssTokensValidFrom(tokens, 3));
  EXPECT_FALSE(CssTokensValid(TLumoraCssTokenList()));
}

TEST(CssTokenLists, IndexDeleteTrimAndSkip) {
  // Seven tokens, since each run of spaces is one: -1 is the last, while 7 and -8 lie outside and
  // give null.
  TLumoraCssTokenList tokens = TokenizeCss("  a b c  ");
  EXPECT_EQ(CssTokenAtIndex(tokens, -1)->Kind, cssTokenWhitespace);
  EXPECT_EQ(CssTokenAtIndex(tokens, tokens.Count()), nullptr);
  EXPECT_EQ(CssTokenAtIndex(tokens, -tokens.Count() - 1), nullptr);
  int32_t index = 0;
  EXPECT_TRUE(SkipCssWhitespace(tokens, index));
  EXPECT_EQ(index, 1);
  EXPECT_FALSE(SkipCssWhitespace(tokens, index));
  TrimCssWhitespace(tokens);
  EXPECT_EQ(TextOf(tokens), "a b c");
  // A negative start counts from the end: with five tokens left, -2 is the space before c, and the
  // count of 10 is cut to the two tokens there.
  DeleteCssTokens(tokens, -2, 10);
  EXPECT_EQ(TextOf(tokens), "a b");
  DeleteCssTokens(tokens, 0, 0);
  DeleteCssTokens(tokens, 7, 1);
  EXPECT_EQ(tokens.Count(), 3);
}

// Asked about the whitespace between two tokens, it returns true to keep it, since "< =" without
// its space would be written as "<=". With no token on one side the answer is false.
bool KeepBeforeEquals(const TLumoraCssToken* before, const TLumoraCssToken* after) {
  return before && after && (before->Kind == '<' || before->Kind == '>') && after->Kind == '=';
}

TEST(CssTokenLists, WhitespaceRemovalJudgesTheListAsEdited) {
  // Two whitespace tokens around a comment: the second is judged between
  // the last token kept and the next, whatever the size of the list, so
  // "< =" never becomes "<=".
  TLumoraCssTokenList small = ParseCssText("(< /**/ =) a b", cssProcessFold);
  RemoveCssWhitespace(small, KeepBeforeEquals);
  EXPECT_EQ(DescribeTokens(small), "(delim:< ws delim:=) ident:a ident:b");

  std::string padding;
  for (int i = 0; i < 30; ++i) padding += " x";
  TLumoraCssTokenList large = ParseCssText("< /**/ =" + padding, cssProcessFold);
  ASSERT_GT(large.Count(), 50);
  RemoveCssWhitespace(large, KeepBeforeEquals);
  // Identifiers left side by side are written apart by an empty comment.
  EXPECT_EQ(TextOf(large).substr(0, 9), "< =x/**/x");

  TLumoraCssTokenList all = ParseCssText(" f( a , [ b ] ) ", cssProcessFold);
  RemoveCssWhitespace(all, nullptr);
  EXPECT_EQ(DescribeTokens(all), "f(ident:a delim:, [ident:b])");
}

TEST(CssTokenLists, FoldEndsUnterminatedFunctionsAtTheEnd) {
  TLumoraCssTokenList tokens = ParseCssText("f(a(b", cssProcessFold);
  EXPECT_EQ(DescribeTokens(tokens), "f(a(ident:b))");
  TLumoraCssTokenList stray = ParseCssText("a ) ] }", cssProcessFold | cssProcessRemoveWhitespace);
  EXPECT_EQ(DescribeTokens(stray), "ident:a delim:) delim:] delim:}");
}

TEST(CssTokenLists, FoldingACopyOfAPartLeavesTheOwnersTokensAlone) {
  TLumoraCssTokenList flat = TokenizeCss("x f(a) y");
  // The text has no comma, so the one part spans the whole list. Folding changes the list it is
  // given, hence the copy.
  std::vector<TLumoraCssTokenSpan> parts = SplitCssTokensAtCommas(flat);
  TLumoraCssTokenList part;
  CloneCssTokens(parts[0], part);
  FoldCssComponentValues(part);
  EXPECT_EQ(DescribeTokens(part), "ident:x ws f(ident:a) ws ident:y");
  EXPECT_EQ(TextOf(flat), "x f(a) y");
}

TEST(CssTokenLists, NestingDeeperThanTheLimitIsNotBuilt) {
  // 300 levels go past the limit. Blocks below it are not built, but their closing brackets are
  // still matched; otherwise the list would not be just the block, the space and y.
  std::string text(300, '(');
  text += "x";
  TLumoraCssTokenList tokens = ParseCssText(text + std::string(300, ')') + " y", cssProcessFold);
  ASSERT_EQ(tokens.Count(), 3);
  int depth = 0;
  // Follows first children down. The deepest block kept is empty, which ends the count before x is
  // ever reached.
  for (const TLumoraCssToken* t = tokens[0]; t->IsBlock() && !t->Children->Empty();
       t = (*t->Children)[0])
    ++depth;
  EXPECT_EQ(depth, kMaxCssNesting);
  EXPECT_EQ(tokens[2]->Text, "y");
}

// Every field at every depth, sources included, so a difference anywhere
// in the tree shows.
std::string Dump(TLumoraCssTokenSpan tokens) {
  std::string out;
  for (const TLumoraCssToken* t : tokens) {
    out += std::to_string(t->Kind) + "," + std::to_string(t->Value) + "," +
           std::to_string(t->IsNumberType) + std::to_string(t->IsIdHash) + ",'" +
           std::string(t->Text) + "','" + std::string(t->Source) + "'";
    if (t->Children) out += "[" + Dump(*t->Children) + "]";
    out += ";";
  }
  return out;
}

// A missing block writes nothing and an empty one writes {}, so the two stay apart.
std::string DumpRules(const TLumoraCssRawRuleList& rules) {
  std::string out;
  for (const auto& rule : rules) {
    out +=
        (rule->IsAtRule ? "@" + rule->Name : std::string("rule")) + "<" + Dump(rule->Prelude) + ">";
    if (rule->Block) out += "{" + Dump(*rule->Block->Children) + "}";
    out += "\n";
  }
  return out;
}

// The rules as the reader holds them, each written down before the next is
// read.
std::string DumpRulesReadInPlace(std::string_view text, bool topLevel) {
  std::string out;
  TLumoraCssRuleReader reader(text, topLevel);
  TLumoraCssRuleView rule;
  while (reader.NextRuleInPlace(rule)) {
    out += (rule.IsAtRule ? "@" + std::string(rule.Name) : std::string("rule")) + "<" +
           Dump(rule.Prelude) + ">";
    if (rule.Block) out += "{" + Dump(*rule.Block->Children) + "}";
    out += "\n";
  }
  EXPECT_FALSE(reader.NextRuleInPlace(rule));
  return out;
}

// Shared by both short folding tests: unclosed blocks, stray brackets, at-rules with and without a
// block, and a rule with no prelude.
const char* const FoldingCases[] = {
    "",
    " ",
    "a{color:red} b{}",
    "@import 'x'; @media print{ p{x:f(1, [a] {b})} } q{y:z",
    "<!-- a{} --> {x:y} @m",
    "f(a(b",
    "a ) ] } ( [ { url(x) url( 'y' ) \\31 a(b)",
    "@m ; @n{} @o",
    "a:not(.b) > c[d=e] { margin: 0 calc(1px + 2%) !important; } ;x{}",
};

TEST(CssFolding, TokenizerFoldsAsTheFlatListIsFolded) {
  std::string deep(300, '(');
  deep += "x" + std::string(300, ')') + " y f([{(";
  std::vector<std::string> cases(std::begin(FoldingCases), std::end(FoldingCases));
  cases.push_back(deep);
  for (const std::string& text : cases) {
    TLumoraCssTokenList flat = TokenizeCss(text);
    FoldCssComponentValues(flat);
    TLumoraCssTokenList folded = TokenizeCssFolded(text);
    EXPECT_EQ(Dump(folded), Dump(flat)) << text;
    EXPECT_EQ(TextOf(folded), TextOf(flat)) << text;
  }
}

TEST(CssFolding, RulesMovedOrReadOneByOneMatchTheRuleListParser) {
  for (const char* text : FoldingCases) {
    for (bool topLevel : {true, false}) {
      TLumoraCssTokenList folded = TokenizeCssFolded(text);
      const std::string expected = DumpRules(ParseCssRuleList(folded, topLevel));
      EXPECT_EQ(DumpRules(ParseCssRuleList(TokenizeCssFolded(text), topLevel)), expected) << text;
      // A list that is not folded is read as it stands.
      TLumoraCssTokenList flat = TokenizeCss(text);
      EXPECT_EQ(DumpRules(ParseCssRuleList(TokenizeCss(text), topLevel)),
                DumpRules(ParseCssRuleList(flat, topLevel)))
          << text;
      TLumoraCssRawRuleList read;
      {
        TLumoraCssRuleReader reader(text, topLevel);
        while (auto rule = reader.NextRule()) read.push_back(std::move(rule));
        EXPECT_EQ(reader.NextRule(), nullptr);
      }
      // The rules keep their text after the reader has gone.
      EXPECT_EQ(DumpRules(read), expected) << text;
      EXPECT_EQ(DumpRulesReadInPlace(text, topLevel), expected) << text;
    }
  }
}

// Preludes of thousands of values take another path through the reader
// (room reserved once, the list handed over whole); rules around and after
// them must read as the rule-list parser reads them.
TEST(CssFolding, LongPreludesReadOneByOneMatchTheRuleListParser) {
  std::string words;
  for (int i = 0; i < 5000; ++i) words += "a ";
  const std::string texts[] = {
      words + "{ color: red } b { x: y } " + words + "c { } d { }",
      "@media " + words + "{ e { } } f { }",
      "g { } " + words + "h",  // never reaches its block
  };
  for (const std::string& text : texts) {
    const std::string expected = DumpRules(ParseCssRuleList(TokenizeCssFolded(text), true));
    TLumoraCssRawRuleList read;
    TLumoraCssRuleReader reader(text, true);
    while (auto rule = reader.NextRule()) read.push_back(std::move(rule));
    EXPECT_EQ(DumpRules(read), expected) << text.substr(0, 40);
    EXPECT_EQ(DumpRulesReadInPlace(text, true), expected) << text.substr(0, 40);
    // Two empty dumps would also be equal. Even the third text gives one rule, g, though its long
    // tail is dropped for want of a block.
    EXPECT_GE(read.size(), 1u);
  }
}

}  // namespace
}  // namespace lumora
