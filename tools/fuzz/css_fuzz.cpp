// libFuzzer harness for the CSS text layer: tokenizer and its write-back,
// rule and declaration parsing, selectors with their specificity, media
// query lists, colours, gradients and font family lists. Besides crashes it
// checks that tokens written back tokenize again to the same tokens.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "render/css/CssParser.h"
#include "render/css/CssSelector.h"
#include "render/css/CssTokenizer.h"
#include "render/css/Gradient.h"
#include "render/css/MediaQuery.h"
#include "render/css/StyleValueParsers.h"
#include "render/foundation/FontDescription.h"
#include "render/foundation/Types.h"
#include "render/foundation/WebColor.h"

using namespace lumora;

namespace {

void Fail(const char* what, const std::string& a, const std::string& b) {
  fprintf(stderr, "%s\n--- first:\n%s\n--- second:\n%s\n", what, a.c_str(), b.c_str());
  abort();
}

std::string KindsOf(const TLumoraCssTokenList& tokens, bool skipWhitespace) {
  std::string kinds;
  for (const TLumoraCssToken* token : tokens) {
    if (skipWhitespace && token->Kind == cssTokenWhitespace) continue;
    kinds += std::to_string(token->Kind);
    kinds += ' ';
  }
  return kinds;
}

// Written back without spacing, a comment-free text is the preprocessed
// input itself, so it must tokenize to exactly the same tokens.
void CheckFlatRoundTrip(std::string_view text) {
  const std::string pre = PreprocessCssText(text);
  TLumoraCssTokenList tokens = TokenizeCss(text);
  const std::string written = CssTokensToText(tokens, 0, -1, false);
  TLumoraCssTokenList again = TokenizeCss(written);
  if (pre.find("/*") == std::string::npos && written != pre)
    Fail("write-back differs from the input", pre, written);
  if (pre.find("/*") == std::string::npos && KindsOf(tokens, false) != KindsOf(again, false))
    Fail("kinds differ after write-back", KindsOf(tokens, false), KindsOf(again, false));
  // A second write-back is stable whatever the comments did.
  const std::string twice = CssTokensToText(again, 0, -1, false);
  if (twice != written) Fail("second write-back differs", written, twice);
}

void AddKinds(const TLumoraCssTokenList& tokens, std::string& kinds) {
  for (const TLumoraCssToken* token : tokens) {
    kinds += std::to_string(token->Kind);
    kinds += ' ';
    if (token->Kind == cssTokenUrl && (token->Source.empty() || token->Source.back() != ')'))
      kinds += "cut ";
    if (token->Children) {
      kinds += "( ";
      AddKinds(*token->Children, kinds);
      kinds += ") ";
    }
  }
}

// Folded, without whitespace and written back spaced (as text-valued
// properties keep their values), the tokens must read again the same. Left
// out: comments, which may join their neighbours, bad strings, which end at
// the line break that spacing drops, and URLs, bad URLs and a backslash cut
// off by the end of the input, which take in what is written after them.
void CheckSpacedRoundTrip(std::string_view text) {
  if (text.find("/*") != std::string_view::npos || (!text.empty() && text.back() == '\\')) return;
  TLumoraCssTokenList folded = ParseCssText(text, cssProcessFold | cssProcessRemoveWhitespace);
  std::string before;
  AddKinds(folded, before);
  if (before.find(std::to_string(cssTokenBadString) + " ") != std::string::npos ||
      before.find(std::to_string(cssTokenBadUrl) + " ") != std::string::npos ||
      before.find("cut ") != std::string::npos)
    return;
  const std::string written = CssTokensToText(folded, 0, -1, true);
  TLumoraCssTokenList again = ParseCssText(written, cssProcessFold | cssProcessRemoveWhitespace);
  std::string after;
  AddKinds(again, after);
  if (before != after) Fail("spaced write-back reads as other tokens", before, after);
}

std::string DescribeRules(const TLumoraCssRawRuleList& rules) {
  std::string out;
  for (const auto& rule : rules) {
    out += rule->IsAtRule ? "@" + rule->Name : std::string("rule");
    out += " " + CssTokensToText(rule->Prelude, 0, -1, false);
    AddKinds(rule->Prelude, out);
    if (rule->Block) out += CssTokenToText(*rule->Block, false);
    out += '\n';
  }
  return out;
}

// Folding as the tokens are read must give what folding the flat list
// gives, and the rules read one at a time or moved out of the folded list
// what the rule-list parser reads from it.
void CheckFolding(std::string_view text) {
  TLumoraCssTokenList flat = TokenizeCss(text);
  FoldCssComponentValues(flat);
  TLumoraCssTokenList folded = TokenizeCssFolded(text);
  std::string before, after;
  AddKinds(flat, before);
  AddKinds(folded, after);
  if (before != after) Fail("folding while tokenizing differs", before, after);
  const std::string written = CssTokensToText(flat, 0, -1, false);
  if (CssTokensToText(folded, 0, -1, false) != written)
    Fail("folded write-back differs", written, CssTokensToText(folded, 0, -1, false));
  for (bool topLevel : {true, false}) {
    const std::string expected = DescribeRules(ParseCssRuleList(folded, topLevel));
    TLumoraCssRawRuleList read;
    TLumoraCssRuleReader reader(text, topLevel);
    while (auto rule = reader.NextRule()) read.push_back(std::move(rule));
    if (DescribeRules(read) != expected)
      Fail("rules read one at a time differ", expected, DescribeRules(read));
    const std::string moved = DescribeRules(ParseCssRuleList(TokenizeCssFolded(text), topLevel));
    if (moved != expected) Fail("rules moved out of the list differ", expected, moved);
  }
}

void ReadColours(const TLumoraCssTokenList& folded) {
  for (const TLumoraCssToken* token : folded) {
    TLumoraWebColor color;
    ParseCssColor(token, color);
    ParseCssImage(token);
    float degrees;
    ParseCssAngle(token, true, degrees);
    TLumoraCssLength length;
    ParseCssLength(token, lpoDimension | lpoPercentage, "", length);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckFlatRoundTrip(text);
  CheckSpacedRoundTrip(text);
  CheckFolding(text);

  TLumoraCssTokenList raw = TokenizeCss(text);
  TLumoraCssRawRuleList rules = ParseCssRuleList(raw, true);
  for (const auto& rule : rules) {
    TLumoraCssTokenList prelude;
    CloneCssTokens(&rule->Prelude, prelude);
    ProcessCssTokens(prelude, cssProcessFold | cssProcessRemoveWhitespace, nullptr);
    TLumoraCssSelectorList selectors = ParseSelectorList(prelude, spoForgiving, 0);
    for (auto& selector : selectors) selector->CalcSpecificity();
    ParseSelectorList(prelude, 0, 1);
    if (rule->Block && rule->Block->Children) {
      TLumoraCssRawDeclarationList declarations;
      TLumoraCssRawRuleList nested;
      ParseCssDeclarationList(*rule->Block->Children, declarations, nested);
      for (const auto& declaration : declarations)
        if (declaration.Value) CssTokensToText(*declaration.Value, 0, -1, true);
    }
  }

  TLumoraCssTokenList folded = ParseCssText(text, cssProcessFold | cssProcessRemoveWhitespace);
  CssTokensToText(folded, 0, -1, true);
  ParseSelectorList(folded, spoForgiving | spoNoPseudoElements, 0);
  ReadColours(folded);
  for (auto& part : SplitCssTokensAtCommas(folded)) CssTokensValid(part);

  TLumoraMediaFeatures features;
  features.MediaType = 3;
  features.Width = 800;
  features.Height = 600;
  features.Resolution = 96;
  if (auto media = ParseMediaQueryList(text)) media->Evaluate(features);

  TLumoraWebColor color;
  ParseWebColor(text, color);
  ResolveFontFamily(text, [](const std::string& family) { return family.size() % 2 == 0; });
  IsMonospaceFamily(text);
  ParseAnPlusB(text);
  return 0;
}
