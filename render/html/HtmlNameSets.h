#pragma once

// The fixed tag-name sets of HTML tree construction. Names are compared
// exactly with lower-case names; the namespace is not consulted.

#include <cstdint>
#include <string_view>

namespace lumora {

// Space, TAB, LF, FF and CR.
inline bool IsHtmlWhitespace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

// Every set a tag name belongs to, as one bit mask, from a single lookup.
enum TLumoraTagCategory : uint16_t {
  kCategorySpecial = 1 << 0,
  kCategoryFormatting = 1 << 1,
  kCategoryScopeBoundary = 1 << 2,  // the default scope's boundaries
  kCategoryImpliedEnd = 1 << 3,
  kCategoryImpliedEndThorough = 1 << 4,
  kCategoryFosterTarget = 1 << 5,
  kCategoryBreakout = 1 << 6,
  kCategoryButtonScope = 1 << 7,    // button scope adds "button"
  kCategoryListItemScope = 1 << 8,  // list-item scope adds "ol", "ul"
  kCategoryTableScope = 1 << 9,     // "html", "table", "template"
};
uint16_t TagCategories(std::string_view tag);

bool IsSpecial(std::string_view tag);
bool IsFormatting(std::string_view tag);
bool IsHeading(std::string_view tag);
bool IsImpliedEndTag(std::string_view tag);
bool IsImpliedEndTagThorough(std::string_view tag);
bool IsFosterParentingTarget(std::string_view tag);
// Start tags that end foreign (SVG or MathML) content.
bool IsForeignBreakout(std::string_view tag);
// The mixed-case form of an SVG attribute name given in lower case, or empty.
std::string_view SvgAttributeMixedCase(std::string_view lowerName);

}  // namespace lumora
