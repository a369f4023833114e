#include "render/foundation/StringId.h"

#include <array>
#include <deque>
#include <unordered_map>

namespace lumora {

static_assert(psid_monochrome == StringIdMemberCount - 1, "member list out of step");

namespace {

constexpr std::array<std::string_view, StringIdMemberCount> MemberWords = {
    "a",
    "abbr",
    "acronym",
    "address",
    "applet",
    "area",
    "article",
    "aside",
    "audio",
    "b",
    "base",
    "basefont",
    "bdi",
    "bdo",
    "bgsound",
    "big",
    "blink",
    "blockquote",
    "body",
    "br",
    "button",
    "canvas",
    "caption",
    "center",
    "cite",
    "code",
    "col",
    "colgroup",
    "data",
    "datalist",
    "dd",
    "del",
    "desc",
    "details",
    "dfn",
    "dialog",
    "dir",
    "div",
    "dl",
    "dt",
    "em",
    "embed",
    "fieldset",
    "figcaption",
    "figure",
    "footer",
    "foreignobject",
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
    "i",
    "iframe",
    "image",
    "img",
    "input",
    "ins",
    "isindex",
    "kbd",
    "keygen",
    "label",
    "legend",
    "li",
    "link",
    "listing",
    "main",
    "malignmark",
    "map",
    "mark",
    "marquee",
    "math",
    "menu",
    "menuitem",
    "meta",
    "meter",
    "mglyph",
    "mi",
    "mn",
    "mo",
    "ms",
    "mtext",
    "multicol",
    "nav",
    "nextid",
    "nobr",
    "noembed",
    "noframes",
    "noscript",
    "object",
    "ol",
    "optgroup",
    "option",
    "output",
    "p",
    "param",
    "picture",
    "plaintext",
    "pre",
    "progress",
    "q",
    "rb",
    "rp",
    "rt",
    "rtc",
    "ruby",
    "s",
    "samp",
    "script",
    "search",
    "section",
    "select",
    "small",
    "source",
    "spacer",
    "span",
    "strike",
    "strong",
    "style",
    "sub",
    "summary",
    "sup",
    "svg",
    "table",
    "tbody",
    "td",
    "template",
    "textarea",
    "tfoot",
    "th",
    "thead",
    "time",
    "title",
    "tr",
    "track",
    "tt",
    "u",
    "ul",
    "var",
    "video",
    "wbr",
    "xmp",
    "annotation-xml",
    "-tag-before",
    "-tag-after",
    "before",
    "after",
    "root",
    "only-child",
    "only-of-type",
    "first-child",
    "first-of-type",
    "last-child",
    "last-of-type",
    "nth-child",
    "nth-of-type",
    "nth-last-child",
    "nth-last-of-type",
    "is",
    "not",
    "lang",
    "active",
    "hover",
    "checked",
    "disabled",
    "focus",
    "background",
    "background-color",
    "background-image",
    "background-image-baseurl",
    "background-repeat",
    "background-origin",
    "background-clip",
    "background-attachment",
    "background-size",
    "background-position",
    "background-position-x",
    "background-position-y",
    "background-gradient",
    "border",
    "border-width",
    "border-style",
    "border-color",
    "border-spacing",
    "-lumora-border-spacing-x",
    "-lumora-border-spacing-y",
    "border-top",
    "border-right",
    "border-bottom",
    "border-left",
    "border-top-style",
    "border-right-style",
    "border-bottom-style",
    "border-left-style",
    "border-top-width",
    "border-right-width",
    "border-bottom-width",
    "border-left-width",
    "border-top-color",
    "border-right-color",
    "border-bottom-color",
    "border-left-color",
    "border-radius",
    "border-radius-x",
    "border-radius-y",
    "border-top-left-radius",
    "border-top-right-radius",
    "border-bottom-right-radius",
    "border-bottom-left-radius",
    "border-top-left-radius-x",
    "border-top-right-radius-x",
    "border-bottom-right-radius-x",
    "border-bottom-left-radius-x",
    "border-top-left-radius-y",
    "border-top-right-radius-y",
    "border-bottom-right-radius-y",
    "border-bottom-left-radius-y",
    "outline",
    "outline-width",
    "outline-style",
    "outline-color",
    "list-style",
    "list-style-type",
    "list-style-position",
    "list-style-image",
    "list-style-image-baseurl",
    "margin",
    "margin-top",
    "margin-right",
    "margin-bottom",
    "margin-left",
    "padding",
    "padding-top",
    "padding-right",
    "padding-bottom",
    "padding-left",
    "font",
    "font-family",
    "font-style",
    "font-variant",
    "font-variant-caps",
    "font-weight",
    "font-size",
    "line-height",
    "text-decoration",
    "text-decoration-style",
    "text-decoration-line",
    "text-decoration-color",
    "text-decoration-thickness",
    "text-emphasis",
    "text-emphasis-style",
    "text-emphasis-color",
    "text-emphasis-position",
    "white-space",
    "text-align",
    "vertical-align",
    "color",
    "width",
    "height",
    "min-width",
    "min-height",
    "max-width",
    "max-height",
    "position",
    "overflow",
    "overflow-x",
    "overflow-y",
    "display",
    "visibility",
    "appearance",
    "box-sizing",
    "z-index",
    "float",
    "clear",
    "text-indent",
    "top",
    "right",
    "bottom",
    "left",
    "cursor",
    "content",
    "border-collapse",
    "table-layout",
    "text-transform",
    "flex",
    "flex-flow",
    "flex-direction",
    "flex-wrap",
    "justify-content",
    "align-items",
    "align-content",
    "align-self",
    "flex-grow",
    "flex-shrink",
    "flex-basis",
    "gap",
    "row-gap",
    "column-gap",
    "grid-gap",
    "grid-row-gap",
    "grid-column-gap",
    "grid-template-columns",
    "grid-template-rows",
    "grid-column-start",
    "grid-column-end",
    "grid-row-start",
    "grid-row-end",
    "grid-column",
    "grid-row",
    "justify-items",
    "justify-self",
    "caption-side",
    "order",
    "opacity",
    "overflow-wrap",
    "word-wrap",
    "fill",
    "stroke",
    "stroke-width",
    "fill-opacity",
    "stroke-opacity",
    "fill-rule",
    "counter-reset",
    "counter-increment",
    "deg",
    "grad",
    "rad",
    "turn",
    "initial",
    "auto",
    "none",
    "linear-gradient",
    "repeating-linear-gradient",
    "radial-gradient",
    "repeating-radial-gradient",
    "conic-gradient",
    "repeating-conic-gradient",
    "charset",
    "layer",
    "import",
    "media",
    "font-face",
    "supports",
    "and",
    "or",
    "boolean",
    "plain",
    "range",
    "discrete",
    "integer",
    "length",
    "resolution",
    "ratio",
    "keyword",
    "orientation",
    "portrait",
    "landscape",
    "device-width",
    "device-height",
    "aspect-ratio",
    "device-aspect-ratio",
    "color-index",
    "monochrome",
};

bool HasUpperAscii(std::string_view word) {
  for (char c : word)
    if (c >= 'A' && c <= 'Z') return true;
  return false;
}

std::string LowerAsciiCopy(std::string_view word) {
  std::string lower(word);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return lower;
}

// Words live in a deque so that the views used as map keys, and the
// references handed out by StringIdToStr, never move when the table grows.
class StringIdTable {
 public:
  StringIdTable() {
    for (std::string_view word : MemberWords) Add(std::string(word));
    Add(std::string());
    Add(std::string("*"));
  }

  int32_t Find(std::string_view lowerWord) const {
    auto found = Map.find(lowerWord);
    return found == Map.end() ? -1 : found->second;
  }

  int32_t Add(std::string lowerWord) {
    int32_t id = static_cast<int32_t>(Words.size());
    Words.push_back(std::move(lowerWord));
    Map.emplace(std::string_view(Words.back()), id);
    return id;
  }

  const std::string& Word(int32_t id) const {
    static const std::string empty;
    if (id < 0 || id >= Count()) return empty;
    return Words[static_cast<size_t>(id)];
  }

  int32_t Count() const { return static_cast<int32_t>(Words.size()); }

 private:
  std::deque<std::string> Words;
  std::unordered_map<std::string_view, int32_t> Map;
};

// Built on first use and never destroyed, so neither the order of static
// initialisation nor that of static destruction can reach a missing table.
StringIdTable& Table() {
  static StringIdTable* table = new StringIdTable;
  return *table;
}

}  // namespace

int32_t StrToStringId(std::string_view word) {
  StringIdTable& table = Table();
  if (!HasUpperAscii(word)) {
    int32_t id = table.Find(word);
    return id >= 0 ? id : table.Add(std::string(word));
  }
  std::string lower = LowerAsciiCopy(word);
  int32_t id = table.Find(lower);
  return id >= 0 ? id : table.Add(std::move(lower));
}

int32_t FindStringId(std::string_view word) {
  if (!HasUpperAscii(word)) return Table().Find(word);
  return Table().Find(LowerAsciiCopy(word));
}

const std::string& StringIdToStr(int32_t id) { return Table().Word(id); }

std::string StringIdWord(TLumoraStringId member) {
  if (member < 0 || member >= StringIdMemberCount) return std::string();
  return std::string(MemberWords[static_cast<size_t>(member)]);
}

int32_t StringIdCount() { return Table().Count(); }

void InitStringIds() { Table(); }

}  // namespace lumora
