#include <gtest/gtest.h>

#include <climits>

#include "render/css/CssParser.h"
#include "render/css/CssTokenizer.h"

namespace lumora {
namespace {

// A block whose children only view tokens owned by another list must leave
// them alone when it goes.
TEST(CssTokenOwnership, ViewChildrenAreNotFreedWithTheirBlock) {
  TLumoraCssTokenList owner = TokenizeCss("a b");
  {
    TLumoraCssToken block(cssTokenParenBlock);
    *block.Children = TLumoraCssTokenList(false);
    for (TLumoraCssToken* token : owner) block.Children->AddView(token);
    EXPECT_EQ(CssTokenToText(block, false), "(a b)");
  }
  EXPECT_EQ(CssTokensToText(owner, 0, -1, false), "a b");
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
