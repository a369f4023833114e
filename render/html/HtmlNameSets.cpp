#include "render/html/HtmlNameSets.h"

#include <array>

#include "render/foundation/StrUtils.h"

namespace lumora {

namespace {

// clang-format off
constexpr std::array<std::string_view, 91> kSpecial = {
    "address", "applet", "area", "article", "aside", "base", "basefont", "bgsound",
    "blockquote", "body", "br", "button", "caption", "center", "col", "colgroup",
    "dd", "details", "dir", "div", "dl", "dt", "embed", "fieldset",
    "figcaption", "figure", "footer", "form", "frame", "frameset", "h1", "h2",
    "h3", "h4", "h5", "h6", "head", "header", "hgroup", "hr",
    "html", "iframe", "img", "input", "keygen", "li", "link", "listing",
    "main", "marquee", "menu", "meta", "nav", "noembed", "noframes", "noscript",
    "object", "ol", "p", "param", "plaintext", "pre", "script", "search",
    "section", "select", "source", "style", "summary", "table", "tbody", "td",
    "template", "textarea", "tfoot", "th", "thead", "title", "tr", "track",
    "ul", "wbr", "xmp", "mi", "mo", "mn", "ms", "mtext",
    "annotation-xml", "foreignobject", "desc"};

constexpr std::array<std::string_view, 14> kFormatting = {
    "a", "b", "big", "code", "em", "font", "i", "nobr", "s", "small", "strike", "strong",
    "tt", "u"};

constexpr std::array<std::string_view, 18> kDefaultScopeBoundaries = {
    "applet", "caption", "html", "table", "td", "th", "marquee", "object", "template",
    "mi", "mo", "mn", "ms", "mtext", "annotation-xml", "foreignobject", "desc", "title"};

constexpr std::array<std::string_view, 10> kImpliedEndTags = {
    "dd", "dt", "li", "optgroup", "option", "p", "rb", "rp", "rt", "rtc"};

constexpr std::array<std::string_view, 18> kImpliedEndTagsThorough = {
    "caption", "colgroup", "dd", "dt", "head", "li", "optgroup", "option", "p",
    "rb", "rp", "rt", "rtc", "tbody", "td", "tfoot", "th", "tr"};

constexpr std::array<std::string_view, 5> kFosterParentingTargets = {
    "table", "tbody", "tfoot", "thead", "tr"};

constexpr std::array<std::string_view, 44> kForeignBreakout = {
    "b", "big", "blockquote", "body", "br", "center", "code", "dd", "div", "dl", "dt",
    "em", "embed", "h1", "h2", "h3", "h4", "h5", "h6", "head", "hr", "i",
    "img", "li", "listing", "menu", "meta", "nobr", "ol", "p", "pre", "ruby",
    "s", "small", "span", "strong", "strike", "sub", "sup", "table", "tt", "u",
    "ul", "var"};

constexpr std::array<std::string_view, 54> kSvgAttributes = {
    "attributeName", "attributeType", "baseFrequency", "baseProfile", "calcMode",
    "clipPathUnits", "diffuseConstant", "edgeMode", "filterUnits", "glyphRef",
    "gradientTransform", "gradientUnits", "kernelMatrix", "kernelUnitLength", "keyPoints",
    "keySplines", "keyTimes", "lengthAdjust", "limitingConeAngle", "markerHeight",
    "markerUnits", "markerWidth", "maskContentUnits", "maskUnits", "numOctaves",
    "pathLength", "patternContentUnits", "patternTransform", "patternUnits", "pointsAtX",
    "pointsAtY", "pointsAtZ", "preserveAlpha", "preserveAspectRatio", "primitiveUnits",
    "refX", "refY", "repeatCount", "repeatDur", "requiredExtensions",
    "requiredFeatures", "specularConstant", "specularExponent", "spreadMethod", "startOffset",
    "stdDeviation", "stitchTiles", "surfaceScale", "systemLanguage", "tableValues",
    "targetX", "targetY", "textLength", "viewBox"};
constexpr std::array<std::string_view, 1> kButtonScopeExtra = {"button"};
constexpr std::array<std::string_view, 2> kListItemScopeExtra = {"ol", "ul"};
constexpr std::array<std::string_view, 3> kTableScope = {"html", "table", "template"};
// clang-format on

// The scope walks test every open element against these sets, so one hash
// probe answers all of them at once instead of scanning each list.
class TagCategoryTable {
 public:
  TagCategoryTable() {
    Add(kSpecial, kCategorySpecial);
    Add(kFormatting, kCategoryFormatting);
    Add(kDefaultScopeBoundaries, kCategoryScopeBoundary);
    Add(kImpliedEndTags, kCategoryImpliedEnd);
    Add(kImpliedEndTagsThorough, kCategoryImpliedEndThorough);
    Add(kFosterParentingTargets, kCategoryFosterTarget);
    Add(kForeignBreakout, kCategoryBreakout);
    Add(kButtonScopeExtra, kCategoryButtonScope);
    Add(kListItemScopeExtra, kCategoryListItemScope);
    Add(kTableScope, kCategoryTableScope);
  }

  uint16_t Find(std::string_view tag) const {
    for (size_t i = Hash(tag);; i = (i + 1) % kSlots) {
      if (Slots[i].Name.empty()) return 0;
      if (Slots[i].Name == tag) return Slots[i].Flags;
    }
  }

 private:
  static constexpr size_t kSlots = 512;  // well above the ~150 names: short probes

  struct Slot {
    std::string_view Name;
    uint16_t Flags = 0;
  };

  static size_t Hash(std::string_view tag) {
    uint32_t hash = 2166136261u;
    for (char c : tag) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash % kSlots;
  }

  template <size_t N>
  void Add(const std::array<std::string_view, N>& names, uint16_t flag) {
    for (std::string_view name : names) {
      size_t i = Hash(name);
      while (!Slots[i].Name.empty() && Slots[i].Name != name) i = (i + 1) % kSlots;
      Slots[i].Name = name;
      Slots[i].Flags |= flag;
    }
  }

  std::array<Slot, kSlots> Slots{};
};

}  // namespace

uint16_t TagCategories(std::string_view tag) {
  static const TagCategoryTable table;
  return table.Find(tag);
}

bool IsSpecial(std::string_view tag) { return TagCategories(tag) & kCategorySpecial; }
bool IsFormatting(std::string_view tag) { return TagCategories(tag) & kCategoryFormatting; }
bool IsHeading(std::string_view tag) {
  return tag.size() == 2 && tag[0] == 'h' && tag[1] >= '1' && tag[1] <= '6';
}
bool IsImpliedEndTag(std::string_view tag) { return TagCategories(tag) & kCategoryImpliedEnd; }
bool IsImpliedEndTagThorough(std::string_view tag) {
  return TagCategories(tag) & kCategoryImpliedEndThorough;
}
bool IsFosterParentingTarget(std::string_view tag) {
  return TagCategories(tag) & kCategoryFosterTarget;
}
bool IsForeignBreakout(std::string_view tag) { return TagCategories(tag) & kCategoryBreakout; }

std::string_view SvgAttributeMixedCase(std::string_view lowerName) {
  for (std::string_view mixed : kSvgAttributes) {
    if (SameAsLowerAscii(mixed, lowerName)) return mixed;
  }
  return {};
}

}  // namespace lumora
