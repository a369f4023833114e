// Compact text forms of declared values, so a whole block compares as one
// string: "margin-top=1px; color=#FF0000FF!".
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "render/css/Style.h"
#include "render/foundation/CssLength.h"
#include "render/foundation/WebColor.h"

namespace lumora::testing {

// "12px", "1.5" (no unit), "50%", "kw3" (keyword position), "calc(10px+50%)".
std::string DescribeLength(const TLumoraCssLength& length);
// "#RRGGBBAA" or "currentcolor".
std::string DescribeColor(const TLumoraWebColor& color);
// "inherit", "int:3", "num:0.5", "str:text", "ints:3,1", "lens:1px,kw0",
// "strs:a|b", "sizes:kw1/kw1", "tokens:ident:a" (with "+var" or "+calc"),
// a length or colour as above, "-" for pvNone; "!" marks !important.
std::string DescribeValue(const TLumoraPropertyValue& value);
// Every stored property in order: "name=value; name=value".
std::string DescribeBlock(const TLumoraStyle& block);
// The block after parsing the declaration text into a new one.
std::string ParsedBlock(std::string_view text);

struct TBlockCase {
  const char* Declarations;
  const char* Expected;  // the whole block, in store order
};

// One expectation per case, naming the declarations that failed.
void ExpectParsedBlocks(std::span<const TBlockCase> cases);

}  // namespace lumora::testing
