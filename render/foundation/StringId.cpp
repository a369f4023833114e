#include "render/foundation/StringId.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <set>
#include <vector>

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

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Eight bytes at once with ASCII letters lowered; other bytes, those past
// 0x7F too, are left as they are.
uint64_t LowerEight(uint64_t bytes) {
  constexpr uint64_t ones = 0x0101010101010101ull;
  const uint64_t low = bytes & (0x7F * ones);
  const uint64_t fromA = low + (0x80 - 'A') * ones;
  const uint64_t pastZ = low + (0x80 - 'Z' - 1) * ones;
  const uint64_t upper = fromA & ~pastZ & ~bytes & (0x80 * ones);
  return bytes | (upper >> 2);
}

// Up to eight bytes from at, zero-padded. A short tail is gathered in
// registers by whole loads (overlapping where they must) rather than copied
// byte by byte into memory and read back, which stalls the read.
uint64_t LoadEight(const char* at, size_t count) {
  if (count >= 8) {
    uint64_t bytes;
    std::memcpy(&bytes, at, 8);
    return bytes;
  }
  if (count >= 4) {
    uint32_t low;
    uint32_t high;
    std::memcpy(&low, at, 4);
    std::memcpy(&high, at + count - 4, 4);
    return low | (static_cast<uint64_t>(high) << ((count - 4) * 8));
  }
  if (count == 0) return 0;
  auto byteAt = [at](size_t i) { return static_cast<uint64_t>(static_cast<unsigned char>(at[i])); };
  const size_t middle = count / 2;
  return byteAt(0) | (byteAt(middle) << (middle * 8)) | (byteAt(count - 1) << ((count - 1) * 8));
}

// The hash of the ASCII-lowered word, taken eight bytes at a time, so a
// word is hashed and lowered in one pass and a lookup never builds a
// lowered copy.
uint64_t HashLowered(std::string_view word) {
  uint64_t hash = word.size() * 0x9E3779B97F4A7C15ull;
  for (size_t at = 0; at < word.size(); at += 8) {
    hash ^= LowerEight(LoadEight(word.data() + at, word.size() - at));
    hash *= 0xFF51AFD7ED558CCDull;
    hash ^= hash >> 29;
  }
  hash *= 0xC4CEB9FE1A85EC53ull;
  return hash ^ (hash >> 32);
}

// The lowered word holds at least word.size() bytes.
bool EqualsLowered(std::string_view word, const char* lowerWord) {
  for (size_t at = 0; at < word.size(); at += 8) {
    const size_t count = word.size() - at;
    if (LowerEight(LoadEight(word.data() + at, count)) != LoadEight(lowerWord + at, count))
      return false;
  }
  return true;
}

bool EqualsLowered(std::string_view word, const std::string& lowerWord) {
  return word.size() == lowerWord.size() && EqualsLowered(word, lowerWord.data());
}

// Open addressing over a power-of-two array of slots, each holding an id
// and the low bits of its word's hash, at most half full. Words live in a
// deque so that the references handed out by StringIdToStr never move.
//
// Words a page brings (class, counter and custom-property names) are not
// kept for the life of the process: each id past the built-in words records
// the newest scope alive when it was last looked up, and when the last scope
// that may hold it ends, the id goes to a free list for the next new word.
// Words met while no scope lives stay for good.
class StringIdTable {
 public:
  StringIdTable() {
    FSlots.assign(1024, Slot{});
    for (std::string_view word : MemberWords) Add(word, HashLowered(word));
    Add(std::string_view(), HashLowered({}));
    Add("*", HashLowered("*"));
  }

  // The id of the word with ASCII case ignored, or -1.
  int32_t Find(std::string_view word, uint64_t hash) {
    const size_t mask = FSlots.size() - 1;
    const auto check = static_cast<uint32_t>(hash >> 32);
    for (size_t i = static_cast<size_t>(hash) & mask;; i = (i + 1) & mask) {
      const Slot& slot = FSlots[i];
      if (slot.Id < 0) return -1;
      if (slot.Check != check || slot.Length != word.size()) continue;
      if (word.size() <= InlineLength ? EqualsLowered(word, slot.Text)
                                      : EqualsLowered(word, FWords[static_cast<size_t>(slot.Id)])) {
        Touch(slot.Id);
        return slot.Id;
      }
    }
  }

  void Prefetch(uint64_t hash) const {
    __builtin_prefetch(&FSlots[static_cast<size_t>(hash) & (FSlots.size() - 1)]);
  }

  int32_t Add(std::string_view word, uint64_t hash) {
    int32_t id;
    if (FFree.empty()) {
      id = static_cast<int32_t>(FWords.size());
      FWords.emplace_back();
      FHashes.push_back(0);
      FTouched.push_back(0);
    } else {
      id = FFree.back();
      FFree.pop_back();
    }
    const auto index = static_cast<size_t>(id);
    std::string& lower = FWords[index];
    lower.assign(word);
    for (char& c : lower) c = LowerAscii(c);
    FHashes[index] = hash;
    FTouched[index] = 0;
    Touch(id);
    if (static_cast<size_t>(LiveCount()) * 2 > FSlots.size())
      Rebuild(FSlots.size() * 2);
    else
      Place(id, hash);
    return id;
  }

  const std::string& Word(int32_t id) const {
    static const std::string empty;
    if (id < 0 || id >= Count()) return empty;
    return FWords[static_cast<size_t>(id)];
  }

  int32_t Count() const { return static_cast<int32_t>(FWords.size()); }
  int32_t LiveCount() const { return Count() - static_cast<int32_t>(FFree.size()); }

  uint64_t OpenScope() {
    const uint64_t epoch = FNextEpoch++;
    FLiveScopes.insert(epoch);
    FTouchEpoch = epoch;
    return epoch;
  }

  void CloseScope(uint64_t epoch) {
    FLiveScopes.erase(epoch);
    FTouchEpoch = FLiveScopes.empty() ? Permanent : *FLiveScopes.rbegin();
    const uint64_t oldestLive = FLiveScopes.empty() ? Permanent : *FLiveScopes.begin();
    bool freed = false;
    for (size_t id = FirstPageId; id < FWords.size(); ++id) {
      if (FTouched[id] == Free || FTouched[id] >= oldestLive) continue;
      FTouched[id] = Free;
      std::string().swap(FWords[id]);
      FFree.push_back(static_cast<int32_t>(id));
      freed = true;
    }
    if (freed) Rebuild(FSlots.size());
  }

 private:
  // A short word is kept lowered in its slot as well, so that a lookup
  // compares it there: a large table's words are far from their slots, and
  // reaching both would cost two cache misses per lookup rather than one.
  static constexpr size_t InlineLength = 20;
  // Aligned to its size, so that no slot straddles two cache lines.
  struct alignas(32) Slot {
    int32_t Id = -1;
    uint32_t Check = 0;
    uint32_t Length = 0;
    char Text[InlineLength] = {};
  };
  static_assert(sizeof(Slot) == 32);

  static constexpr size_t FirstPageId = StarStringId + 1;
  static constexpr uint64_t Free = 0;
  static constexpr uint64_t Permanent = UINT64_MAX;

  void Touch(int32_t id) {
    uint64_t& touched = FTouched[static_cast<size_t>(id)];
    if (touched < FTouchEpoch) touched = FTouchEpoch;
  }

  void Place(int32_t id, uint64_t hash) {
    const size_t mask = FSlots.size() - 1;
    size_t i = static_cast<size_t>(hash) & mask;
    while (FSlots[i].Id >= 0) i = (i + 1) & mask;
    Slot& slot = FSlots[i];
    const std::string& word = FWords[static_cast<size_t>(id)];
    slot.Id = id;
    slot.Check = static_cast<uint32_t>(hash >> 32);
    slot.Length = static_cast<uint32_t>(word.size());
    if (word.size() <= InlineLength) std::copy(word.begin(), word.end(), slot.Text);
  }

  void Rebuild(size_t slotCount) {
    FSlots.assign(slotCount, Slot{});
    for (size_t id = 0; id < FWords.size(); ++id)
      if (FTouched[id] != Free) Place(static_cast<int32_t>(id), FHashes[id]);
  }

  std::deque<std::string> FWords;
  std::vector<uint64_t> FHashes;
  // Per id: the newest scope alive at its last lookup, Permanent, or Free.
  std::vector<uint64_t> FTouched;
  std::vector<int32_t> FFree;
  std::vector<Slot> FSlots;
  std::set<uint64_t> FLiveScopes;
  uint64_t FNextEpoch = 1;
  uint64_t FTouchEpoch = Permanent;
};

// Built on first use and never destroyed, so neither the order of static
// initialisation nor that of static destruction can reach a missing table.
StringIdTable& Table() {
  static StringIdTable* table = new StringIdTable;
  return *table;
}

}  // namespace

int32_t StrToStringId(std::string_view word) {
  if (word.empty()) return EmptyStringId;
  return StrToStringId(word, HashLowered(word));
}

uint64_t StringIdHash(std::string_view word) { return HashLowered(word); }

int32_t StrToStringId(std::string_view word, uint64_t hash) {
  if (word.empty()) return EmptyStringId;
  StringIdTable& table = Table();
  const int32_t id = table.Find(word, hash);
  return id >= 0 ? id : table.Add(word, hash);
}

int32_t FindStringId(std::string_view word) { return Table().Find(word, HashLowered(word)); }

void PrefetchStringId(uint64_t hash) { Table().Prefetch(hash); }

const std::string& StringIdToStr(int32_t id) { return Table().Word(id); }

std::string StringIdWord(TLumoraStringId member) {
  if (member < 0 || member >= StringIdMemberCount) return std::string();
  return std::string(MemberWords[static_cast<size_t>(member)]);
}

int32_t StringIdCount() { return Table().Count(); }

TLumoraStringIdScope::TLumoraStringIdScope() : FEpoch(Table().OpenScope()) {}

TLumoraStringIdScope::~TLumoraStringIdScope() { Table().CloseScope(FEpoch); }

void InitStringIds() { Table(); }

}  // namespace lumora
