#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "render/css/CssParser.h"
#include "render/css/CssTokenizer.h"

namespace lumora {
namespace {

// Copies share the text of the list they came from; a block holding them
// must leave that list alone when it goes.
TEST(CssTokenOwnership, CopiedChildrenLeaveTheirSourceAlone) {
  TLumoraCssTokenList owner = TokenizeCss("a b");
  {
    TLumoraCssToken block(cssTokenParenBlock);
    CloneCssTokens(&owner, *block.Children);
    EXPECT_EQ(CssTokenToText(block, false), "(a b)");
  }
  EXPECT_EQ(CssTokensToText(owner, 0, -1, false), "a b");
}

// Tokens keep the text they view alive: parsed rules, copies and clones
// outlive the list and the text they were read from.
TEST(CssTokenOwnership, TokensOutliveTheirSource) {
  TLumoraCssRawRuleList rules;
  TLumoraCssTokenList copies;
  TLumoraCssToken clone(cssTokenEof);
  {
    std::string text = "a\\62 { x: 'y\\7a' } u+0-7F";
    TLumoraCssTokenList tokens = TokenizeCss(text);
    rules = ParseCssRuleList(tokens, true);
    CloneCssTokens(&tokens, copies);
    clone = tokens[0]->Clone();
    text.assign(text.size(), '#');
  }
  ASSERT_EQ(rules.size(), 1u);
  EXPECT_EQ(CssTokensToText(rules[0]->Prelude, 0, -1, false), "a\\62 ");
  EXPECT_EQ(rules[0]->Prelude[0]->Text, "ab");
  EXPECT_EQ(CssTokenToText(*rules[0]->Block, false), "{ x: 'y\\7a' }");
  EXPECT_EQ((*rules[0]->Block->Children)[4]->Text, "yz");
  EXPECT_EQ(CssTokensToText(copies, 0, -1, false), "a\\62 { x: 'y\\7a' } u+0-7F");
  EXPECT_EQ(clone.Text, "ab");
  EXPECT_EQ(clone.Source, "a\\62 ");
}

TEST(CssWriteBackRange, CountIsCutAtTheEndOfTheList) {
  TLumoraCssTokenList tokens = TokenizeCss("a b c");
  EXPECT_EQ(CssTokensToText(tokens, 1, INT_MAX, false), " b c");
  EXPECT_EQ(CssTokensToText(tokens, 2, 1, false), "b");
  EXPECT_EQ(CssTokensToText(tokens, 4, 3, false), "c");
  EXPECT_EQ(CssTokensToText(tokens, 5, 3, false), "");
}

}  // namespace
}  // namespace lumora
