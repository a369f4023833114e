// Crash-only checks: random bytes and absurd nesting must come through the
// tokenizer and parser without a crash, a hang or a sanitizer report.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "render/css/CssParser.h"
#include "render/css/CssTokenizer.h"

namespace lumora {
namespace {

void ParseEveryWay(const std::string& text) {
  TLumoraCssTokenList flat = TokenizeCss(text);
  TLumoraCssRawRuleList rules = ParseCssRuleList(flat, true);
  TLumoraCssRawDeclarationList declarations;
  TLumoraCssRawRuleList nested;
  ParseCssDeclarationList(flat, declarations, nested);
  TLumoraCssTokenList folded = ParseCssText(text, cssProcessFold | cssProcessRemoveWhitespace);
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
