// Declaration blocks: the declared values of one rule or one element, keyed
// by property string id, with the !important precedence applied on every
// store. The block is also where declarations are read: its dispatcher turns
// each declaration's tokens into typed longhand values.
#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "render/css/CssObjectPool.h"
#include "render/css/CssToken.h"
#include "render/css/StyleValueParsers.h"
#include "render/foundation/CssLength.h"
#include "render/foundation/StringId.h"
#include "render/foundation/Types.h"
#include "render/foundation/WebColor.h"

namespace lumora {

enum TLumoraPropertyValueKind : uint8_t {
  pvNone,
  pvInherit,
  pvInteger,
  pvIntegerList,
  pvLength,
  pvLengthList,
  pvNumber,
  pvColor,
  pvString,
  pvStringList,
  pvSizeList,
  pvTokens,
};

// One declared value: exactly the payload of its kind is set. The lists are
// owned, so the record only moves; CopyPropertyValue makes a deep copy.
struct TLumoraPropertyValue {
  LUMORA_CSS_POOLED_OBJECT
  TLumoraPropertyValueKind Kind = pvNone;
  bool Important = false;
  // A pvTokens value holding var() references, resolved per element later.
  bool HasVar = false;
  // A pvTokens value holding a font- or viewport-relative calc(), parsed
  // again once the element's sizes are known.
  bool ViewportCalc = false;
  int32_t IntValue = 0;
  float NumValue = 0;
  TLumoraCssLength Length;
  TLumoraWebColor Color;
  std::string StrValue;
  std::unique_ptr<TLumoraIntegerList> IntList;
  std::unique_ptr<TLumoraCssLengthList> LengthList;
  std::unique_ptr<TLumoraStringList> StrList;
  std::unique_ptr<TLumoraCssSizeList> SizeList;
  std::unique_ptr<TLumoraCssTokenList> Tokens;

  static TLumoraPropertyValue MakeNone() { return {}; }
  static TLumoraPropertyValue MakeInherit(bool important);
  static TLumoraPropertyValue MakeInteger(int32_t value, bool important);
  static TLumoraPropertyValue MakeLength(const TLumoraCssLength& length, bool important);
  static TLumoraPropertyValue MakeNumber(float value, bool important);
  static TLumoraPropertyValue MakeColor(const TLumoraWebColor& color, bool important);
  static TLumoraPropertyValue MakeString(std::string value, bool important);
  static TLumoraPropertyValue MakeIntegerList(TLumoraIntegerList list, bool important);
  static TLumoraPropertyValue MakeLengthList(TLumoraCssLengthList list, bool important);
  static TLumoraPropertyValue MakeStringList(TLumoraStringList list, bool important);
  static TLumoraPropertyValue MakeSizeList(TLumoraCssSizeList list, bool important);
  // The list must own its tokens; the value takes them over.
  static TLumoraPropertyValue MakeTokens(TLumoraCssTokenList tokens, bool important, bool hasVar);
};

// A copy whose lists (tokens deeply cloned) are its own.
TLumoraPropertyValue CopyPropertyValue(const TLumoraPropertyValue& source);
// Frees the lists and leaves every other field as it was.
void FreePropertyValueLists(TLumoraPropertyValue& value);

// Keyword lists of length-valued properties; a keyword is stored as its
// position in the list that was used.
inline constexpr std::string_view AutoKeyword = "auto";
inline constexpr std::string_view NormalKeyword = "normal";
inline constexpr std::string_view SizeKeywords = "auto;fit-content;min-content;max-content";
inline constexpr std::string_view MaxSizeKeywords = "none;fit-content;min-content;max-content";
inline constexpr std::string_view FontSizeKeywords =
    "xx-small;x-small;small;medium;large;x-large;xx-large;smaller;larger";
inline constexpr std::string_view DecorationThicknessKeywords = "auto;from-font";
inline constexpr std::string_view FlexBasisKeywords =
    "auto;content;fit-content;min-content;max-content";
inline constexpr std::string_view GridTrackKeywords = "auto;min-content;max-content";
// The keyword value that opens a minmax() track: minimum and maximum follow.
inline constexpr int32_t GridMinMaxMarker = 32766;

// Properties whose values are kept as text so that an element written back
// as markup can carry them as attributes again.
inline constexpr std::array<int32_t, 6> SvgPresentationProperties = {
    psid_fill,         psid_stroke,         psid_stroke_width,
    psid_fill_opacity, psid_stroke_opacity, psid_fill_rule};

// The image test of the background shorthand: none, a url() or one of the
// six gradient functions, whose arguments are read only at compute time.
bool IsBackgroundImageToken(const TLumoraCssToken* token);

class TLumoraCssArena;
struct TLumoraCssBlockExtent;

// Blocks nested deeper than this are read at once, by every sheet: deeper
// ones are rare, and the level of one left to be read fits a byte.
inline constexpr int32_t kDeepestDeferredBlock = 64;

// Whether a block's top-level words name a counter property; a value word
// that merely looks like one only costs the block its early answer.
bool BlockNamesCounterProperty(TLumoraCssTokenSpan contents);

// What a style sheet's rule blocks need to be read when first asked for:
// the text their declarations stand in, the base their URLs resolve
// against and the arena their values go to. The sheet owns it and outlives
// its blocks.
struct TLumoraDeferredDeclarations {
  TLumoraCssTextRef Text;
  std::string BaseUrl;
  TLumoraCssArena* Arena = nullptr;
  // Blocks read since that hold memory outside the arena, which the sheet
  // must then free one by one.
  size_t ReadOutsideArena = 0;
};

class TLumoraStyle {
 public:
  LUMORA_CSS_POOLED_OBJECT
  // A stored property: its value is the block's own or, taken over from a
  // shared block, that block's (immutable, outliving this one).
  struct TEntry {
    TEntry(int32_t id, TLumoraPropertyValue&& value)
        : Id(id),
          Own(std::make_unique<TLumoraPropertyValue>(std::move(value))),
          Stored(Own.get()) {}
    TEntry(int32_t id, const TLumoraPropertyValue* shared) : Id(id), Stored(shared) {}

    const TLumoraPropertyValue& Value() const { return *Stored; }
    void Replace(TLumoraPropertyValue&& value) {
      Own = std::make_unique<TLumoraPropertyValue>(std::move(value));
      Stored = Own.get();
    }
    void Refer(const TLumoraPropertyValue* shared) {
      Own.reset();
      Stored = shared;
    }

    int32_t Id;
    std::unique_ptr<TLumoraPropertyValue> Own;
    const TLumoraPropertyValue* Stored;
  };
  using TEntryList = std::list<TEntry, TLumoraCssPoolAllocator<TEntry>>;

  TLumoraStyle() = default;
  TLumoraStyle(const TLumoraStyle&) = delete;
  TLumoraStyle& operator=(const TLumoraStyle&) = delete;

  void Clear();
  // The stored value, or a pvNone value. The reference and the lists it
  // holds stay valid until that property is stored again or the block is
  // cleared or destroyed; storing other properties leaves them alone.
  const TLumoraPropertyValue& GetProperty(int32_t id) const;
  // Stores every value of the other block, in its order: a deep copy, or a
  // reference to the value itself when the other block is shared.
  void Combine(const TLumoraStyle& other);
  // Declares the block's values immutable from now on and alive as long as
  // any block that combines it: a style sheet's rule blocks. Blocks that
  // combine a shared block refer to its values instead of copying them.
  void MarkShared() { FShared = true; }
  bool IsShared() const { return FShared; }
  // Whether everything the block holds came from pooled allocation (none
  // of the general allocator's memory, no shared text): a block built in
  // an arena may then go with it without being destroyed.
  bool HoldsOnlyPooledMemory() const;

  // The precedence rule: a stored important value is kept against a new
  // normal one; otherwise the new value replaces it and moves to the end of
  // the order, so the order is always that of the values' declarations.
  void StoreValue(int32_t id, TLumoraPropertyValue value);
  // inherit under the shorthand's longhands, or under the id itself.
  void SetInherit(int32_t id, bool important);
  void StoreLength(int32_t id, const TLumoraCssToken* token, std::string_view keywords,
                   TLumoraLengthParseOptions options, bool important);
  // One to four values under the four consecutive ids top, right, bottom,
  // left from firstId, by the CSS box rule.
  void StoreBoxLengths(int32_t firstId, const std::array<TLumoraCssLength, 4>& values, int count,
                       bool important);
  void StoreBoxIntegers(int32_t firstId, const std::array<int32_t, 4>& values, int count,
                        bool important);
  void StoreBoxColors(int32_t firstId, const std::array<TLumoraWebColor, 4>& values, int count,
                      bool important);

  // Stored properties in the order of their latest stores.
  const TEntryList& Entries() const {
    ReadIfDeferred();
    return FEntries;
  }
  int32_t Count() const {
    ReadIfDeferred();
    return static_cast<int32_t>(FEntries.size());
  }
  // A snapshot of the ids, for walks that may store while they run.
  std::vector<int32_t> PropertyIds() const;

  // Entry points: a declaration-list text (a style attribute), the folded
  // tokens of a rule's block, and one value text for one property.
  void Parse(std::string_view text, const std::string& baseUrl);
  void ParseDeclarations(TLumoraCssTokenSpan tokens, const std::string& baseUrl);
  // The same for an empty block of a style sheet, read only when the block
  // is first read: most rules of a large sheet never match, and their
  // values would be most of what it holds. contents are the block's folded
  // tokens, whose text and place the extent gives; the source must outlive
  // the block. False, with the block left as it was, for a block nested
  // deeper than kDeepestDeferredBlock.
  bool DeferDeclarations(TLumoraDeferredDeclarations& source, const TLumoraCssBlockExtent& extent,
                         TLumoraCssTokenSpan contents);
  // The same for a block whose contents were read and let go: namesCounters
  // is what BlockNamesCounterProperty answered for them.
  bool DeferDeclarations(TLumoraDeferredDeclarations& source, const TLumoraCssBlockExtent& extent,
                         bool namesCounters);
  bool IsDeferred() const { return FDeferred != nullptr; }
  void AddProperty(int32_t id, std::string_view text, const std::string& baseUrl, bool important);

  // The dispatcher: stores what the tokens (component values without
  // whitespace) mean for the property, or nothing when they are invalid.
  // The tokens stay the caller's and may be this block's own stored list.
  void AddParsedProperty(int32_t id, TLumoraCssTokenSpan tokens, const std::string& baseUrl,
                         bool important);

  // Properties with grammars of their own.
  void AddAlignment(int32_t id, TLumoraCssTokenSpan tokens, bool important);
  void AddTextDecorationLine(TLumoraCssTokenSpan tokens, bool important);
  void AddTextEmphasisPosition(TLumoraCssTokenSpan tokens, bool important);
  void AddGridLine(int32_t id, TLumoraCssTokenSpan tokens, bool important);
  void AddGridTemplate(int32_t id, TLumoraCssTokenSpan tokens, bool important);
  void AddBackgroundImage(TLumoraCssTokenSpan tokens, const std::string& baseUrl, bool important);
  void AddBackgroundPosition(TLumoraCssTokenSpan tokens, bool important);
  void AddBackgroundSize(TLumoraCssTokenSpan tokens, bool important);
  void AddBackgroundLayerKeywords(int32_t id, TLumoraCssTokenSpan tokens, bool important);

  // Shorthands: each stores its longhands, never its own id, and stores
  // nothing for a value that fails anywhere (text-decoration, text-emphasis
  // and the grid line shorthands store what they recognise).
  void AddBackground(TLumoraCssTokenSpan tokens, const std::string& baseUrl, bool important);
  void AddBorder(TLumoraCssTokenSpan tokens, bool important);
  void AddBorderSide(int32_t sideId, TLumoraCssTokenSpan tokens, bool important);
  void AddOutline(TLumoraCssTokenSpan tokens, bool important);
  void AddBorderRadius(TLumoraCssTokenSpan tokens, bool important);
  void AddListStyle(TLumoraCssTokenSpan tokens, const std::string& baseUrl, bool important);
  void AddFont(TLumoraCssTokenSpan tokens, bool important);
  void AddTextDecoration(TLumoraCssTokenSpan tokens, bool important);
  void AddTextEmphasis(TLumoraCssTokenSpan tokens, bool important);
  void AddFlex(TLumoraCssTokenSpan tokens, bool important);
  void AddFlexFlow(TLumoraCssTokenSpan tokens, bool important);
  void AddGridLineShorthand(int32_t shorthandId, TLumoraCssTokenSpan tokens, bool important);

 private:
  const TLumoraPropertyValue* Find(int32_t id) const;
  bool AddShorthand(int32_t id, TLumoraCssTokenSpan tokens, const std::string& baseUrl,
                    bool important);
  bool AddBoxShorthand(int32_t id, TLumoraCssTokenSpan tokens, bool important);
  bool AddSingleTokenProperty(int32_t id, const TLumoraCssToken* token, const std::string& baseUrl,
                              bool important);
  bool AddListProperty(int32_t id, TLumoraCssTokenSpan tokens, const std::string& baseUrl,
                       bool important);

  // Where each stored property's entry is: searched in order while a block
  // is small, as rule blocks almost always are, and hashed past that.
  struct TIndexEntry {
    int32_t Id;
    TEntryList::iterator Entry;
  };
  static constexpr size_t SmallIndexLimit = 24;
  // The index's record of the id's entry, or null.
  const TEntryList::iterator* FindEntry(int32_t id) const;
  void AddToIndex(int32_t id, TEntryList::iterator entry);

  void ReadIfDeferred() const {
    if (FDeferred) [[unlikely]]
      ReadDeferred();
  }
  void ReadDeferred() const;

  TEntryList FEntries;
  std::vector<TIndexEntry, TLumoraCssPoolAllocator<TIndexEntry>> FSmallIndex;
  std::unique_ptr<std::unordered_map<int32_t, TEntryList::iterator>> FLargeIndex;
  bool FShared = false;
  // While the declarations wait to be read: whether a name among them
  // could be a counter property, which matching asks of every candidate
  // rule; the block then answers that question unread.
  bool FDeferredNamesCounters = false;
  uint8_t FDeferredLevel = 0;
  static_assert(kDeepestDeferredBlock <= UINT8_MAX);
  // Set while the declarations wait; the first read of the block reads them
  // from FDeferredStart to FDeferredEnd of the source's text.
  mutable TLumoraDeferredDeclarations* FDeferred = nullptr;
  int32_t FDeferredStart = 0;
  int32_t FDeferredEnd = 0;
};

}  // namespace lumora
