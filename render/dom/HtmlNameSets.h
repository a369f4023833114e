#pragma once

// The fixed tag-name sets of HTML tree construction. Names are compared
// exactly with lower-case names; the namespace is not consulted.

#include <string_view>

namespace lumora {

// Space, TAB, LF, FF and CR.
inline bool IsHtmlWhitespace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

bool IsSpecial(std::string_view tag);
bool IsFormatting(std::string_view tag);
bool IsHeading(std::string_view tag);
bool IsDefaultScopeBoundary(std::string_view tag);
bool IsImpliedEndTag(std::string_view tag);
bool IsImpliedEndTagThorough(std::string_view tag);
bool IsFosterParentingTarget(std::string_view tag);
// Start tags that end foreign (SVG or MathML) content.
bool IsForeignBreakout(std::string_view tag);
// The mixed-case form of an SVG attribute name given in lower case, or empty.
std::string_view SvgAttributeMixedCase(std::string_view lowerName);

}  // namespace lumora
