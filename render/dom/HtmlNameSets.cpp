/*
 * Answers which groups of the HTML tree-building rules a tag name belongs to, and gives SVG
 * attribute names their mixed-case spelling back. The tag tests are independent lookups in
 * constant lists, except the heading test, which checks characters, and one name can be in several
 * groups: "table" is special, a scope boundary, a foster parenting target and a foreign breakout.
 * They see the name alone, neither its namespace nor its attributes, and compare exactly, so tags
 * must arrive lower-cased. Nothing here holds changing state, so calls may come in any order.
 */
#include "render/dom/HtmlNameSets.h"

#include <algorithm>
#include <array>

#include "render/foundation/StrUtils.h"

namespace lumora {

namespace {

// Compares whole names one after another, so "tab" does not match "table" and "TABLE" matches
// nothing. N comes from the list passed in, and each list writes its length out. When a name is
// added or removed, that length has to follow: too small a number does not compile, while too
// large a one leaves empty views at the end, and an empty tag would then be found in the list.
template <size_t N>
bool Contains(const std::array<std::string_view, N>& names, std::string_view tag) {
  return std::find(names.begin(), names.end(), tag) != names.end();
}

// In the HTML standard's tree building, a special element stops the search for the element that a
// stray inline end tag should close, and marks the block that misnested formatting is rearranged
// around. No name here may also be in kFormatting, since the two groups are treated in opposite
// ways. The last eight names come from MathML and SVG; "title" serves both HTML and SVG, as only
// names are compared. "foreignobject" is in lower case here although SVG writes it foreignObject,
// so a name with its SVG case restored would not match.
constexpr std::array<std::string_view, 91> kSpecial = {"address",
                                                       "applet",
                                                       "area",
                                                       "article",
                                                       "aside",
                                                       "base",
                                                       "basefont",
                                                       "bgsound",
                                                       "blockquote",
                                                       "body",
                                                       "br",
                                                       "button",
                                                       "caption",
                                                       "center",
                                                       "col",
                                                       "colgroup",
                                                       "dd",
                                                       "details",
                                                       "dir",
                                                       "div",
                                                       "dl",
                                                       "dt",
                                                       "embed",
                                                       "fieldset",
                                                       "figcaption",
                                                       "figure",
                                                       "footer",
                                                       "form",
                                                       "frame",
                                                       "frameset",
                                                       "h1",
                                                       "h2",
                                                       "h3",
                                                       "h4",
                                                       "h5",
                                                       "h6",
                                                       "head",
                                                       "header",
                                                       "hgroup",
                                                       "hr",
                                                       "html",
                                                       "iframe",
                                                       "img",
                                                       "input",
                                                       "keygen",
                                                       "li",
                                                       "link",
                                                       "listing",
                                                       "main",
                                                       "marquee",
                                                       "menu",
                                                       "meta",
                                                       "nav",
                                                       "noembed",
                                                       "noframes",
                                                       "noscript",
                                                       "object",
                                                       "ol",
                                                       "p",
                                                       "param",
                                                       "plaintext",
                                                       "pre",
                                                       "script",
                                                       "search",
                                                       "section",
                                                       "select",
                                                       "source",
                                                       "style",
                                                       "summary",
                                                       "table",
                                                       "tbody",
                                                       "td",
                                                       "template",
                                                       "textarea",
                                                       "tfoot",
                                                       "th",
                                                       "thead",
                                                       "title",
                                                       "tr",
                                                       "track",
                                                       "ul",
                                                       "wbr",
                                                       "xmp",
                                                       "mi",
                                                       "mo",
                                                       "mn",
                                                       "ms",
                                                       "mtext",
                                                       "annotation-xml",
                                                       "foreignobject",
                                                       "desc"};

// Elements that the standard's tree building opens again when they were cut off by a block's end.
// In "<p><b>x</p>y" the b is still in force for y, although the end of the p closed it.
constexpr std::array<std::string_view, 14> kFormatting = {
    "a",    "b", "big",   "code",   "em",     "font", "i",
    "nobr", "s", "small", "strike", "strong", "tt",   "u"};

// A search up the open elements for one that is "in scope" ends without success at any of these.
// This is what keeps an end tag inside a table cell from closing a paragraph outside the table:
// the walk meets "td" first. All of these names are in kSpecial as well, so a boundary added here
// most likely belongs there too.
constexpr std::array<std::string_view, 18> kDefaultScopeBoundaries = {
    "applet",         "caption",       "html", "table", "td", "th", "marquee",
    "object",         "template",      "mi",   "mo",    "mn", "ms", "mtext",
    "annotation-xml", "foreignobject", "desc", "title"};

// Elements whose end tag may be left out, so that they can be closed silently when something
// around them ends. For "<ul><li>x</ul>" the open li is closed this way before the ul. Names that
// are not listed, such as "div", stop the closing.
constexpr std::array<std::string_view, 10> kImpliedEndTags = {
    "dd", "dt", "li", "optgroup", "option", "p", "rb", "rp", "rt", "rtc"};

// Holds the ten names of kImpliedEndTags and eight more, mainly table parts. The shorter list is
// repeated and not referred to, so a name added there has to be added here as well for this set to
// stay the wider one. The standard uses the thorough form when a template is closed.
constexpr std::array<std::string_view, 18> kImpliedEndTagsThorough = {
    "caption", "colgroup", "dd", "dt",  "head",  "li", "optgroup", "option", "p",
    "rb",      "rp",       "rt", "rtc", "tbody", "td", "tfoot",    "th",     "tr"};

// When one of these is the current element, content that may not stand directly in a table is
// moved out in front of the table. The cells "td" and "th" are left out because they take ordinary
// content, which stays where it is.
constexpr std::array<std::string_view, 5> kFosterParentingTargets = {"table", "tbody", "tfoot",
                                                                     "thead", "tr"};

// Start tags that end SVG or MathML content and carry on as HTML, as a "div" inside an svg does.
// Of the names in kFormatting only "a" and "font" are absent. SVG has an "a" of its own, and in
// the standard "font" breaks out only with a color, face or size attribute, which a test of the
// name cannot see.
constexpr std::array<std::string_view, 44> kForeignBreakout = {
    "b",      "big",  "blockquote", "body",  "br",   "center", "code",    "dd",   "div",
    "dl",     "dt",   "em",         "embed", "h1",   "h2",     "h3",      "h4",   "h5",
    "h6",     "head", "hr",         "i",     "img",  "li",     "listing", "menu", "meta",
    "nobr",   "ol",   "p",          "pre",   "ruby", "s",      "small",   "span", "strong",
    "strike", "sub",  "sup",        "table", "tt",   "u",      "ul",      "var"};

// Spelled as SVG wants them, unlike the tag lists above, because an entry is itself the answer
// SvgAttributeMixedCase returns. An HTML tokenizer lower-cases attribute names, while SVG names
// are case-sensitive, so the capitals have to be put back. Names that are all lower case, such as
// "width", need no entry.
constexpr std::array<std::string_view, 54> kSvgAttributes = {"attributeName",
                                                             "attributeType",
                                                             "baseFrequency",
                                                             "baseProfile",
                                                             "calcMode",
                                                             "clipPathUnits",
                                                             "diffuseConstant",
                                                             "edgeMode",
                                                             "filterUnits",
                                                             "glyphRef",
                                                             "gradientTransform",
                                                             "gradientUnits",
                                                             "kernelMatrix",
                                                             "kernelUnitLength",
                                                             "keyPoints",
                                                             "keySplines",
                                                             "keyTimes",
                                                             "lengthAdjust",
                                                             "limitingConeAngle",
                                                             "markerHeight",
                                                             "markerUnits",
                                                             "markerWidth",
                                                             "maskContentUnits",
                                                             "maskUnits",
                                                             "numOctaves",
                                                             "pathLength",
                                                             "patternContentUnits",
                                                             "patternTransform",
                                                             "patternUnits",
                                                             "pointsAtX",
                                                             "pointsAtY",
                                                             "pointsAtZ",
                                                             "preserveAlpha",
                                                             "preserveAspectRatio",
                                                             "primitiveUnits",
                                                             "refX",
                                                             "refY",
                                                             "repeatCount",
                                                             "repeatDur",
                                                             "requiredExtensions",
                                                             "requiredFeatures",
                                                             "specularConstant",
                                                             "specularExponent",
                                                             "spreadMethod",
                                                             "startOffset",
                                                             "stdDeviation",
                                                             "stitchTiles",
                                                             "surfaceScale",
                                                             "systemLanguage",
                                                             "tableValues",
                                                             "targetX",
                                                             "targetY",
                                                             "textLength",
                                                             "viewBox"};

}  // namespace

bool IsSpecial(std::string_view tag) { return Contains(kSpecial, tag); }
bool IsFormatting(std::string_view tag) { return Contains(kFormatting, tag); }
bool IsHeading(std::string_view tag) {
  // The length is tested first, so that both characters exist when they are read. "h1" to "h6"
  // pass; "h7", "hr" and "H1" do not.
  return tag.size() == 2 && tag[0] == 'h' && tag[1] >= '1' && tag[1] <= '6';
}
bool IsDefaultScopeBoundary(std::string_view tag) { return Contains(kDefaultScopeBoundaries, tag); }
bool IsImpliedEndTag(std::string_view tag) { return Contains(kImpliedEndTags, tag); }
bool IsImpliedEndTagThorough(std::string_view tag) {
  return Contains(kImpliedEndTagsThorough, tag);
}
bool IsFosterParentingTarget(std::string_view tag) {
  return Contains(kFosterParentingTargets, tag);
}
bool IsForeignBreakout(std::string_view tag) { return Contains(kForeignBreakout, tag); }

// Finds the entry that equals the given name once its capitals are folded: "viewbox" gives
// "viewBox". The name itself has to be in lower case already. The view returned points at constant
// text, not at the argument, so it stays valid after the argument is gone.
std::string_view SvgAttributeMixedCase(std::string_view lowerName) {
  for (std::string_view mixed : kSvgAttributes) {
    if (SameAsLowerAscii(mixed, lowerName)) return mixed;
  }
  // An empty view, whose data() is null, means that the name has no entry here; it does not mean
  // that the attribute is unknown or invalid. The caller has to test for it before using the
  // result as a name.
  return {};
}

}  // namespace lumora
