/*
 * Turns tokens into words for the tests to compare. DescribeTokens joins the words with spaces,
 * and DescribeToken calls it again for the children of a block, so nesting shows as brackets.
 * Sources are left out: two lists that differ only there look equal.
 */
#include "render/css/CssTestSupport.h"

#include <charconv>

#include "render/foundation/StrUtils.h"

namespace lumora::testing {

namespace {

// Without a format, to_chars writes the shortest digits that read back as the same float, such as
// 0.01. It adds no closing NUL, so the length comes from result.ptr.
std::string FormatNumber(float value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace

std::string DescribeToken(const TLumoraCssToken& token) {
  const std::string text(token.Text);
  switch (token.Kind) {
    case cssTokenCdc:
      return "cdc";
    case cssTokenCdo:
      return "cdo";
    case cssTokenDimension:
      return "dim:" + FormatNumber(token.Value) + "/" + text;
    case cssTokenPercentage:
      return "pct:" + FormatNumber(token.Value);
    case cssTokenNumber:
      return "num:" + FormatNumber(token.Value);
    case cssTokenBadUrl:
      return "badurl";
    case cssTokenUrl:
      return "url:" + text;
    case cssTokenBadString:
      return "badstr";
    case cssTokenString:
      return "str:" + text;
    case cssTokenHash:
      return "hash:" + text;
    case cssTokenAtKeyword:
      return "at:" + text;
    case cssTokenFunctionStart:
      return "fn:" + text;
    case cssTokenIdent:
      return "ident:" + text;
    case cssTokenWhitespace:
      return "ws";
    default:
      break;
  }
  if (token.IsBlock()) {
    // A block's kind is -100 minus its opener: for ( that is -140, and -100 + 140 gives 40, the
    // character again.
    std::string opener = token.Kind == cssTokenFunction
                             ? text + "("
                             : std::string(1, static_cast<char>(-100 - token.Kind));
    char closer = static_cast<char>(ClosingBracketOf(static_cast<unsigned char>(opener.back())));
    return opener + DescribeTokens(*token.Children) + closer;
  }
  return "delim:" + std::string(1, static_cast<char>(token.Kind));
}

std::string DescribeTokens(const TLumoraCssTokenList& tokens) {
  std::string out;
  for (const TLumoraCssToken* token : tokens) {
    if (!out.empty()) out += ' ';
    out += DescribeToken(*token);
  }
  return out;
}

}  // namespace lumora::testing
