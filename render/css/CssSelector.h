// Parsed selectors and their specificity. The parser accepts the subset of
// Selectors Level 4 that the document model can match; matching itself reads
// the structure below and lives with the document model.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "render/css/CssObjectPool.h"
#include "render/css/CssToken.h"
#include "render/foundation/CompactVector.h"
#include "render/foundation/StringId.h"

namespace lumora {

class TLumoraCssSelector;
class TLumoraMediaQueryListList;

class TLumoraStyle;

// Nested lists (:is(), :not(), "of") are many and small, so their storage
// comes from the pool like the rest of a selector.
using TLumoraCssSelectorList =
    std::vector<std::unique_ptr<TLumoraCssSelector>,
                TLumoraCssPoolAllocator<std::unique_ptr<TLumoraCssSelector>>>;

// A nested list held by a simple selector, itself a pool object.
class TLumoraNestedSelectorList : public TLumoraCssSelectorList {
 public:
  LUMORA_CSS_POOLED_OBJECT
};

enum TLumoraAttrSelectorKind : uint8_t {
  askClass = 0,
  askId = 1,
  askAttribute = 2,
  askPseudoClass = 3,
  askPseudoElement = 4,
};

// Compared field by field in order of rank; A is never set by selectors.
struct TLumoraSpecificity {
  int32_t A = 0;
  int32_t B = 0;  // id selectors
  int32_t C = 0;  // classes, attributes, pseudo-classes and pseudo-elements
  int32_t D = 0;  // compounds that name an element
};

// The difference of the first unequal field; positive when a ranks higher.
int32_t CompareSpecificity(const TLumoraSpecificity& a, const TLumoraSpecificity& b);
void AddSpecificity(TLumoraSpecificity& a, const TLumoraSpecificity& b);

// One simple selector other than a type selector, held by value in its
// compound. A member that may own memory outside pooled cells must be
// checked by HoldsOnlyPooledMemory, or a sheet would drop it unfreed.
class TLumoraAttrSelector {
 public:
  TLumoraAttrSelector(TLumoraAttrSelectorKind kind, std::string_view name);
  TLumoraAttrSelector(TLumoraAttrSelectorKind kind, int32_t nameId);

  // The small fields first, so that they share the words before Value.
  TLumoraAttrSelectorKind Kind;
  bool CaseInsensitive = false;
  // Attribute selectors only: the namespace prefix ("*" as StarStringId).
  int32_t NamespaceId;
  // Class, id or attribute name; pseudo names lower-cased.
  int32_t NameId;
  // Attribute selectors: 0 for presence, else the operator's first code point.
  int32_t Op = 0;
  // Class and id: the name as written (lowered in quirks mode); attribute:
  // the comparison value (lowered when case-insensitive); :lang(): the
  // argument text.
  std::string Value;
  // :is() and :not() always; :nth-child() and :nth-last-child() with "of".
  std::unique_ptr<TLumoraNestedSelectorList> Nested;
  int32_t NthA = 0;
  int32_t NthB = 0;
};

// A compound's simple selectors. Most compounds hold none or one, kept in
// the link itself, so that reading a selector takes one cell per link
// rather than two; longer runs move to a pool cell of their own. (Room for
// two made every link of a large sheet a third larger, for the few
// compounds of two.)
class TLumoraSimpleSelectors {
 public:
  static constexpr uint32_t InlineCount = 1;

  TLumoraSimpleSelectors() : FData(Inline()) {}
  ~TLumoraSimpleSelectors();
  TLumoraSimpleSelectors(TLumoraSimpleSelectors&& other) noexcept;
  TLumoraSimpleSelectors& operator=(TLumoraSimpleSelectors&& other) noexcept;
  TLumoraSimpleSelectors(const TLumoraSimpleSelectors&) = delete;
  TLumoraSimpleSelectors& operator=(const TLumoraSimpleSelectors&) = delete;

  TLumoraAttrSelector* begin() { return FData; }
  TLumoraAttrSelector* end() { return FData + FSize; }
  const TLumoraAttrSelector* begin() const { return FData; }
  const TLumoraAttrSelector* end() const { return FData + FSize; }
  size_t size() const { return FSize; }
  bool empty() const { return FSize == 0; }
  TLumoraAttrSelector& operator[](size_t i) { return FData[i]; }
  const TLumoraAttrSelector& operator[](size_t i) const { return FData[i]; }
  TLumoraAttrSelector& front() { return FData[0]; }
  const TLumoraAttrSelector& front() const { return FData[0]; }

  void reserve(size_t count);
  template <typename... Args>
  TLumoraAttrSelector& emplace_back(Args&&... args) {
    if (FSize == FCapacity) reserve(FSize * 2);
    return *new (FData + FSize++) TLumoraAttrSelector(std::forward<Args>(args)...);
  }
  void push_back(TLumoraAttrSelector&& simple) { emplace_back(std::move(simple)); }
  void clear();
  // Whether the run is held inline or in a pooled cell: a long run's cell
  // comes from the general allocator, arena or not.
  bool InPooledCell() const { return FCapacity * sizeof(TLumoraAttrSelector) <= kLargestCssCell; }

 private:
  TLumoraAttrSelector* Inline() { return reinterpret_cast<TLumoraAttrSelector*>(FInline); }
  // Moves the contents of other, which is left empty.
  void TakeFrom(TLumoraSimpleSelectors& other) noexcept;
  void Release() noexcept;

  TLumoraAttrSelector* FData;
  uint32_t FSize = 0;
  uint32_t FCapacity = InlineCount;
  alignas(TLumoraAttrSelector) unsigned char FInline[InlineCount * sizeof(TLumoraAttrSelector)];
};

class TLumoraCompoundSelector {
 public:
  int32_t NamespaceId;
  // StarStringId for "*" and for a compound that names no element.
  int32_t TagId;
  // Subclass selectors as written, then each pseudo-element with the
  // pseudo-classes that follow it.
  TLumoraSimpleSelectors Attrs;

  TLumoraCompoundSelector();
};

// One link of a complex selector, stored from right to left: the object the
// parser returns holds the subject compound in Right. Each link holds its
// compound, so a link is one allocation.
class TLumoraCssSelector {
 public:
  LUMORA_CSS_POOLED_OBJECT
  TLumoraCssSelector();
  // Unlinks the left chain one link at a time, so a selector of any length
  // is freed without deep recursion.
  ~TLumoraCssSelector();
  TLumoraCssSelector(const TLumoraCssSelector&) = delete;
  TLumoraCssSelector& operator=(const TLumoraCssSelector&) = delete;

  // Computes the specificity of this link and of every link to its left.
  void CalcSpecificity();

  TLumoraSpecificity Specificity;
  int32_t Order = 0;
  std::unique_ptr<TLumoraCssSelector> Left;
  TLumoraCompoundSelector Right;
  // 32 descendant, '>' child, '+' next sibling, '~' subsequent sibling.
  int32_t Combinator = 32;
  // Set on a selector of more than kMaxSelectorCompounds compounds, of which
  // only the first were kept: it matches nothing.
  bool TooLong = false;
  // Set by a style sheet that built the whole selector in its arena, with
  // nothing of it held elsewhere: the sheet drops it with the arena, and its
  // destructor never runs.
  bool WholeInArena = false;
  // Both set by the stylesheet and owned by it.
  TLumoraStyle* Style = nullptr;
  TLumoraMediaQueryListList* MediaList = nullptr;
};

// A selector that matched an element.
// Eight bytes: the selector's address keeps the flags in its low bits,
// which are always zero, since every element remembers a few.
struct TLumoraUsedSelector {
  TLumoraUsedSelector(TLumoraCssSelector* selector, bool used)
      : Address(reinterpret_cast<uintptr_t>(selector) >> kFlagBits), Used(used) {}

  TLumoraCssSelector* Selector() const {
    return reinterpret_cast<TLumoraCssSelector*>(uintptr_t{Address} << kFlagBits);
  }

  static constexpr int kFlagBits = 3;
  uint64_t Address : 64 - kFlagBits;
  uint64_t Used : 1;
  // Used for the element itself, not its ::before or ::after.
  uint64_t Self : 1 = 0;
  // The selector names an id or a state, so elements it matched never share
  // styles document-wide; noted while matching has the selector at hand.
  uint64_t ReadsStateOrId : 1 = 0;
};
static_assert(sizeof(TLumoraUsedSelector) == 8 &&
              alignof(TLumoraCssSelector) >= (1u << TLumoraUsedSelector::kFlagBits));
// Every element keeps one, most with a rule or two: stored beside the
// elements (AllocateElementCell), without the C library's header and
// rounding, and in a page's first styling walk in the order it makes them.
using TLumoraUsedSelectorList =
    TLumoraCompactVector<TLumoraUsedSelector, TLumoraElementCellAllocator<TLumoraUsedSelector>>;

struct TLumoraAnPlusB {
  int32_t A = 0;
  int32_t B = 0;
  bool Valid = false;
};

using TLumoraSelectorParseOptions = uint32_t;
// An invalid item of a list is dropped instead of emptying the list.
inline constexpr TLumoraSelectorParseOptions spoForgiving = 1;
// A pseudo-element anywhere in a selector's chain makes it invalid.
inline constexpr TLumoraSelectorParseOptions spoNoPseudoElements = 2;

// The quirks byte is the document's mode; only 1 (quirks) has an effect.
// The tokens must be folded into component values. Never fails: an empty
// list means no valid selector (or, unforgiving, one invalid one).
TLumoraCssSelectorList ParseSelectorList(TLumoraCssTokenSpan tokens,
                                         TLumoraSelectorParseOptions options, uint8_t quirks);
// The same appended to a list, which keeps what it held; the number added.
size_t AppendSelectorList(TLumoraCssTokenSpan tokens, TLumoraSelectorParseOptions options,
                          uint8_t quirks, TLumoraCssSelectorList& into);

TLumoraAnPlusB ParseAnPlusB(std::string_view text);

// Whether a compound of the chain holds a simple selector of the kind, with
// the name (ASCII case ignored) when one is given.
bool ContainsSimpleSelector(const TLumoraCssSelector& selector, TLumoraAttrSelectorKind kind,
                            std::optional<std::string_view> name);

// Whether a selector holds no memory of the general allocator, nested lists
// included: everything it owns came from pooled allocation (and so, built
// while an arena scope was open, from the arena).
bool HoldsOnlyPooledMemory(const TLumoraCssSelector& selector);

// The keys of an ancestor filter: a hash of a tag, id or class name's id.
// String ids fold ASCII case, as matching compares them, so one key serves
// every spelling a selector may use.
enum : uint32_t { ancestorKeyTag = 1, ancestorKeyId = 2, ancestorKeyClass = 3 };
inline uint32_t AncestorKeyHash(uint32_t kind, int32_t id) {
  uint32_t h = (static_cast<uint32_t>(id) << 2 | kind) * 0x9E3779B1u;
  h ^= h >> 15;
  h *= 0x85EBCA77u;
  h ^= h >> 13;
  return h;
}

// Visits the keys of the compounds that must match ancestors of the
// subject, nearest first, until visit(hash, kind) answers false; false
// then. Only the compounds nearest the subject are looked at: they reject
// as well as the rest, and a long selector costs no more than a short one.
template <typename Visit>
bool VisitSelectorAncestorKeys(const TLumoraCssSelector& selector, Visit visit);

// Up to room of those keys, ids and classes before tags: a rule named after
// one element is turned away by its rarest key at the first look-up. How
// many were written.
int SelectorAncestorKeys(const TLumoraCssSelector& selector, uint32_t* keys, int room);

// How styling reads an attribute of an element besides through selectors:
// ids and data attributes not at all (only selectors and generated content
// read them), link targets only for being empty or not (:link), the rest
// whole.
enum class TLumoraAttributeRead { Whole, Nothing, Emptiness };
TLumoraAttributeRead HowStylingReadsAttribute(std::string_view name);

// Whether an outcome of the selector may tell apart two elements whose
// matching inputs are equal: the tag, element class, classes,
// pseudo-classes and the attributes as styling reads them, under parents of
// one computed style. It does when it reads an id, an attribute value that
// styling does not read whole, a sibling, a position among siblings, the
// element's descendants or any state. Style sharing and the lists of
// candidate rules, waiting or made, all ask this one function.
bool SelectorReadsBeyondMatchInputs(const TLumoraCssSelector& selector);

// The HTML attributes whose values selectors compare ASCII case-insensitively.
extern const std::string_view CaseInsensitiveAttributes;

template <typename Visit>
bool VisitSelectorAncestorKeys(const TLumoraCssSelector& selector, Visit visit) {
  constexpr int maxLinksLooked = 8;
  constexpr int maxKeysLooked = 8;
  int keys = 0;
  int links = 0;
  // The compound left of a descendant or child combinator matches an
  // ancestor of the subject, also when a sibling combinator stands between
  // it and the subject (siblings share their ancestors).
  for (const TLumoraCssSelector* link = &selector; link->Left && links < maxLinksLooked;
       link = link->Left.get(), ++links) {
    if (link->Combinator != ' ' && link->Combinator != '>') continue;
    const TLumoraCompoundSelector& compound = link->Left->Right;
    if (compound.TagId != StarStringId) {
      if (!visit(AncestorKeyHash(ancestorKeyTag, compound.TagId), ancestorKeyTag)) return false;
      if (++keys >= maxKeysLooked) return true;
    }
    for (const TLumoraAttrSelector& simple : compound.Attrs) {
      if (simple.Kind != askClass && simple.Kind != askId) continue;
      const uint32_t kind = simple.Kind == askClass ? ancestorKeyClass : ancestorKeyId;
      if (!visit(AncestorKeyHash(kind, simple.NameId), kind)) return false;
      if (++keys >= maxKeysLooked) return true;
    }
  }
  return true;
}

}  // namespace lumora
