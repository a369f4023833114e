/*
 * Turns lists of tag names into two tables that exist before the program runs: a hash table from
 * name to small id, and an array from id to a mask with one bit per list. A text query runs
 * through both, name to id to mask, and then tests a bit; a caller that already holds an id goes
 * straight to the mask. Names outside the known list end at id 0, whose mask is empty, so they
 * belong to no set. Nothing here changes at run time, so no call order matters. SVG attribute
 * names take a separate path, a plain scan of their own list.
 */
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

// The array size must match the names. Too many do not compile, and too few leave an empty name
// that TagIdOf rejects.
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

// "font" is absent because in HTML it leaves foreign content only with certain attributes, which a
// test on the name cannot decide.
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
// Holds just the addition: "button" does not get the default scope bit, so a button scope test
// needs both masks.
constexpr std::array<std::string_view, 1> kButtonScopeExtra = {"button"};
constexpr std::array<std::string_view, 2> kListItemScopeExtra = {"ol", "ul"};
// Complete in itself, unlike the two lists above, and not to be combined with the default
// boundaries.
constexpr std::array<std::string_view, 3> kTableScope = {"html", "table", "template"};
constexpr std::array<std::string_view, 6> kHeadings = {"h1", "h2", "h3", "h4", "h5", "h6"};
// clang-format on

template <size_t N>
consteval void AddCategory(std::array<uint16_t, 256>& table,
                           const std::array<std::string_view, N>& names, uint16_t flag) {
  // OR lets a name gather bits from several lists: "table" ends with 1 + 4 + 32 + 64 + 512 = 613.
  for (std::string_view name : names) table[TagIdOf(name)] |= flag;
}

// The categories of every id, settled at compile time.
consteval std::array<uint16_t, 256> BuildCategoriesById() {
  // Entry 0 stays zero because TagIdOf never returns kTagOther.
  std::array<uint16_t, 256> table{};
  AddCategory(table, kSpecial, kCategorySpecial);
  AddCategory(table, kFormatting, kCategoryFormatting);
  AddCategory(table, kDefaultScopeBoundaries, kCategoryScopeBoundary);
  AddCategory(table, kImpliedEndTags, kCategoryImpliedEnd);
  AddCategory(table, kImpliedEndTagsThorough, kCategoryImpliedEndThorough);
  AddCategory(table, kFosterParentingTargets, kCategoryFosterTarget);
  AddCategory(table, kForeignBreakout, kCategoryBreakout);
  AddCategory(table, kButtonScopeExtra, kCategoryButtonScope);
  AddCategory(table, kListItemScopeExtra, kCategoryListItemScope);
  AddCategory(table, kTableScope, kCategoryTableScope);
  AddCategory(table, kHeadings, kCategoryHeading);
  return table;
}

// With 256 entries, every uint8_t value is a valid index.
constexpr std::array<uint16_t, 256> kCategoriesById = BuildCategoriesById();

// Name to id by open addressing: the tokenizer asks once per tag. A name of
// at most 16 bytes is two words, so a probe is two integer comparisons.
class TagIdTable {
 public:
  constexpr TagIdTable() {
    for (size_t i = 0; i < kKnownTagNames.size(); ++i) {
      // A listed name over 16 bytes would need a shift by 64, which is not a constant expression,
      // so it fails to compile.
      const Key key = KeyOf(kKnownTagNames[i]);
      size_t slot = Hash(key);
      while (Slots[slot].Id != kTagOther) slot = (slot + 1) % kSlots;
      Slots[slot] = {key, static_cast<TLumoraTagId>(i + 1)};
    }
  }

  constexpr TLumoraTagId Find(std::string_view tag) const {
    // KeyOf relies on this length limit to keep its shifts below 64.
    if (tag.empty() || tag.size() > sizeof(Key)) return kTagOther;
    const Key key = KeyOf(tag);
    // Needs no end test: 122 names in 512 slots always leave an empty one to stop at.
    for (size_t i = Hash(key);; i = (i + 1) % kSlots) {
      const Slot& slot = Slots[i];
      // Nothing is ever removed, so an empty slot proves the name absent, and its Id is already
      // the kTagOther to return.
      if (slot.Id == kTagOther || (slot.Name.Low == key.Low && slot.Name.High == key.High)) {
        return slot.Id;
      }
    }
  }

 private:
  // Must stay above the number of names, or the probing loops would not end.
  static constexpr size_t kSlots = 512;  // well above the names: short probes

  struct Key {
    uint64_t Low = 0;
    uint64_t High = 0;
  };
  struct Slot {
    Key Name;
    TLumoraTagId Id = kTagOther;
  };

  // Built by shifts rather than through a byte buffer, which would stall the
  // word loads on the byte stores just made.
  static constexpr Key KeyOf(std::string_view tag) {
    Key key;
    for (size_t i = 0; i < tag.size(); ++i) {
      // Without the cast to unsigned, a byte from 0x80 up could sign-extend and overwrite the rest
      // of the word.
      const uint64_t byte = static_cast<unsigned char>(tag[i]);
      if (i < 8) {
        // "br" gives Low 0x7262 and High 0; the last two letters of "blockquote" give High 0x6574.
        // The length is not stored, so names must not end in NUL bytes.
        key.Low |= byte << (8 * i);
      } else {
        key.High |= byte << (8 * (i - 8));
      }
    }
    return key;
  }

  static constexpr size_t Hash(Key key) {
    // Multiplication carries differences upwards, so the slot is taken from the upper half of the
    // product. Overflow simply wraps.
    const uint64_t mixed = key.Low * 0x9E3779B97F4A7C15ull ^ key.High * 0xC2B2AE3D27D4EB4Full;
    return static_cast<size_t>(mixed >> 32) % kSlots;
  }

  std::array<Slot, kSlots> Slots{};
};

// Built by the compiler, so a lookup tests no guard of a first use.
constexpr TagIdTable kTagIds;

}  // namespace

TLumoraTagId FindTagId(std::string_view name) { return kTagIds.Find(name); }

uint16_t TagIdCategories(TLumoraTagId id) { return kCategoriesById[id]; }

// To test several sets, call this once and check the bits, since each Is function below repeats
// the lookup.
uint16_t TagCategories(std::string_view tag) { return kCategoriesById[FindTagId(tag)]; }

// Matching is by exact bytes, so "DIV" is unknown and gives false here and in the functions below.
bool IsSpecial(std::string_view tag) { return TagCategories(tag) & kCategorySpecial; }
bool IsFormatting(std::string_view tag) { return TagCategories(tag) & kCategoryFormatting; }
bool IsHeading(std::string_view tag) { return TagCategories(tag) & kCategoryHeading; }
bool IsImpliedEndTag(std::string_view tag) { return TagCategories(tag) & kCategoryImpliedEnd; }
bool IsImpliedEndTagThorough(std::string_view tag) {
  return TagCategories(tag) & kCategoryImpliedEndThorough;
}
bool IsFosterParentingTarget(std::string_view tag) {
  return TagCategories(tag) & kCategoryFosterTarget;
}
bool IsForeignBreakout(std::string_view tag) { return TagCategories(tag) & kCategoryBreakout; }

// The result points into the static list, so it stays valid after lowerName is gone.
std::string_view SvgAttributeMixedCase(std::string_view lowerName) {
  for (std::string_view mixed : kSvgAttributes) {
    if (SameAsLowerAscii(mixed, lowerName)) return mixed;
  }
  return {};
}

}  // namespace lumora
