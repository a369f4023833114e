// Random bytes and absurd nesting must come through the tokenizer and parser
// without a crash, a hang or a sanitizer report, and what comes out keeps its
// promises: folded trees within the nesting bound, text written back that
// reads back as the same tokens.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "render/css/CssParser.h"
#include "render/css/CssTokenizer.h"
#include "render/foundation/Limits.h"

namespace lumora {
namespace {

// Levels of blocks and functions that hold tokens in a folded list (past the
// bound a block is kept, empty), walked without recursion.
int FoldedDepth(const TLumoraCssTokenList& list) {
  int deepest = 0;
  std::vector<std::pair<const TLumoraCssTokenList*, int>> pending{{&list, 0}};
  while (!pending.empty()) {
    auto [tokens, depth] = pending.back();
    pending.pop_back();
    if (tokens->Count() > 0) deepest = std::max(deepest, depth);
    for (const TLumoraCssToken* token : *tokens) {
      if (token->Children) pending.push_back({token->Children.get(), depth + 1});
    }
  }
  return deepest;
}

std::string KindsOf(const TLumoraCssTokenList& tokens) {
  std::string kinds;
  for (const TLumoraCssToken* token : tokens) kinds += std::to_string(token->Kind) + ' ';
  return kinds;
}

void ParseEveryWay(const std::string& text) {
  TLumoraCssTokenList flat = TokenizeCss(text);
  // Whatever comments stood between them, written tokens read back as
  // themselves, and a second write-back changes nothing.
  const std::string written = CssTokensToText(flat, 0, -1, false);
  const TLumoraCssTokenList again = TokenizeCss(written);
  EXPECT_EQ(KindsOf(again), KindsOf(flat));
  EXPECT_EQ(CssTokensToText(again, 0, -1, false), written);
  TLumoraCssRawRuleList rules = ParseCssRuleList(flat, true);
  TLumoraCssRawDeclarationList declarations;
  TLumoraCssRawRuleList nested;
  ParseCssDeclarationList(flat, declarations, nested);
  TLumoraCssTokenList folded = ParseCssText(text, cssProcessFold | cssProcessRemoveWhitespace);
  EXPECT_LE(FoldedDepth(folded), kMaxCssNesting);
  CssTokensToText(folded, 0, -1, true);
  CssTokensValid(folded);
  SplitCssTokensAtCommas(folded);
  ParseCssRuleList(folded, false);
}

TEST(CssHostileInput, RandomBytes) {
  std::mt19937 random(20240611);
  const std::string cssBytes = "{}()[];:,'\"\\/*@#.-+%!<>=&|~^$ \n\tazAZ09eEuU\xC0\x80\xE2\x82\xAC";
  for (int round = 0; round < 400; ++round) {
    std::string text;
    size_t length = random() % 600;
    bool anyByte = round % 2 == 0;
    for (size_t i = 0; i < length; ++i) {
      text += anyByte ? static_cast<char>(random() & 0xFF) : cssBytes[random() % cssBytes.size()];
    }
    ParseEveryWay(text);
    // Without comments or bytes that preprocessing rewrites, writing the
    // flat tokens back gives the text itself.
    if (text.find("/*") == std::string::npos) {
      EXPECT_EQ(CssTokensToText(TokenizeCss(text), 0, -1, false), PreprocessCssText(text));
    }
  }
}

TEST(CssHostileInput, DeepNesting) {
  const int depth = 100000;
  for (std::string opener : {"(", "[", "{", "f(", "a{", "@m{"}) {
    std::string text;
    text.reserve(opener.size() * depth + 2);
    for (int i = 0; i < depth; ++i) text += opener;
    ParseEveryWay(text);
  }
  std::string balanced = std::string(depth, '(') + std::string(depth, ')');
  ParseEveryWay("a{b:" + balanced + "}");
}

TEST(CssHostileInput, DeepHandBuiltTreeIsFreedWithoutRecursion) {
  auto root = std::make_unique<TLumoraCssToken>(cssTokenParenBlock);
  TLumoraCssToken* leaf = root.get();
  for (int i = 0; i < 200000; ++i)
    leaf = leaf->Children->Add(TLumoraCssToken(cssTokenFunction, "f"));
  root.reset();
}

}  // namespace
}  // namespace lumora
