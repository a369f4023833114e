#pragma once

// The fixed tag-name sets of HTML tree construction. Names are compared
// exactly with lower-case names; the namespace is not consulted.
//
// Every name the tree builder tests has a small id, found once per tag by the
// tokenizer, so the builder compares integers and tests set membership with
// one bit. Every other name has kTagOther and is compared as text.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace lumora {

// Space, TAB, LF, FF and CR.
inline bool IsHtmlWhitespace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

using TLumoraTagId = uint8_t;
inline constexpr TLumoraTagId kTagOther = 0;

// clang-format off
// A name's id is its position here plus one.
inline constexpr std::array<std::string_view, 122> kKnownTagNames = {
    "a", "address", "annotation-xml", "applet", "area", "article", "aside", "b",
    "base", "basefont", "bgsound", "big", "blockquote", "body", "br", "button",
    "caption", "center", "code", "col", "colgroup", "dd", "desc", "details",
    "dialog", "dir", "div", "dl", "dt", "em", "embed", "fieldset",
    "figcaption", "figure", "font", "footer", "foreignobject", "form", "frame", "frameset",
    "h1", "h2", "h3", "h4", "h5", "h6", "head", "header",
    "hgroup", "hr", "html", "i", "iframe", "image", "img", "input",
    "keygen", "li", "link", "listing", "main", "malignmark", "marquee", "math",
    "menu", "meta", "mglyph", "mi", "mn", "mo", "ms", "mtext",
    "nav", "nobr", "noembed", "noframes", "noscript", "object", "ol", "optgroup",
    "option", "p", "param", "plaintext", "pre", "rb", "rp", "rt",
    "rtc", "ruby", "s", "script", "search", "section", "select", "small",
    "source", "span", "strike", "strong", "style", "sub", "summary", "sup",
    "svg", "table", "tbody", "td", "template", "textarea", "tfoot", "th",
    "thead", "title", "tr", "track", "tt", "u", "ul", "var",
    "wbr", "xmp"};
// clang-format on

// The id of a name the tree builder knows; a name missing from the list does
// not compile.
consteval TLumoraTagId TagIdOf(std::string_view name) {
  for (size_t i = 0; i < kKnownTagNames.size(); ++i) {
    if (kKnownTagNames[i] == name) return static_cast<TLumoraTagId>(i + 1);
  }
  throw "not a known tag name";
}

// The id of any lower-case name; kTagOther for names not in the list.
TLumoraTagId FindTagId(std::string_view name);

// A set of known tag names, tested with one bit.
struct TLumoraTagSet {
  std::array<uint64_t, 2> Bits{};

  constexpr bool Has(TLumoraTagId id) const {
    return id != kTagOther && (Bits[id >> 6] >> (id & 63) & 1) != 0;
  }
};

consteval TLumoraTagSet TagSetOf(std::initializer_list<std::string_view> names) {
  TLumoraTagSet set;
  for (std::string_view name : names) {
    const TLumoraTagId id = TagIdOf(name);
    set.Bits[id >> 6] |= uint64_t{1} << (id & 63);
  }
  return set;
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
  kCategoryHeading = 1 << 10,
};
uint16_t TagCategories(std::string_view tag);
uint16_t TagIdCategories(TLumoraTagId id);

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
