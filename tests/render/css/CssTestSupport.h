// Compact text forms of tokens, so token lists compare as one string.
#pragma once

#include <string>

#include "render/css/CssParser.h"
#include "render/css/CssToken.h"

namespace lumora::testing {

// One word per token: "ident:a", "ws", "num:1000", "dim:1/em", "pct:50",
// "str:abc", "url:a.png", "hash:abc", "at:media", "fn:rgb", "delim:+",
// folded functions and blocks as "rgb(num:1)" and "[ident:a]".
std::string DescribeToken(const TLumoraCssToken& token);
std::string DescribeTokens(const TLumoraCssTokenList& tokens);

}  // namespace lumora::testing
