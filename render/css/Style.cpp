/*
 * Stores the declarations of one rule block as an ordered list of property values, beside an index
 * from property id to list entry. Text and tokens pass through ParseDeclarations to
 * AddParsedProperty, while the Store methods end in StoreValue, which settles importance and moves
 * a replaced entry to the end. Combine merges another block by the same rules, copying its values
 * or pointing at them. DeferDeclarations instead notes where a block's text lies, and the first
 * access that needs the entries reads it through ReadDeferred. The list and the index must change
 * together, or lookups miss entries.
 */
#include "render/css/Style.h"

#include <utility>

#include "render/css/CssArena.h"
#include "render/css/CssParser.h"
#include "render/css/CssTokenizer.h"
#include "render/css/StyleCalc.h"
#include "render/foundation/StrUtils.h"
#include "render/foundation/StyleTables.h"

namespace lumora {

namespace {

// At any depth; nesting is bounded by the fold.
bool HasWhitespace(TLumoraCssTokenSpan tokens) {
  for (const TLumoraCssToken* token : tokens) {
    if (token->Kind == cssTokenWhitespace) return true;
    // Folded blocks and functions keep their content in Children, so one space inside a nested
    // function counts for the whole value.
    if (token->Children && HasWhitespace(*token->Children)) return true;
  }
  return false;
}

TLumoraPropertyValue MakeOfKind(TLumoraPropertyValueKind kind, bool important) {
  TLumoraPropertyValue value;
  value.Kind = kind;
  value.Important = important;
  return value;
}

// The values hold their lists by unique pointer, so a copy needs a list of its own; null stays
// null.
template <typename List>
std::unique_ptr<List> CopyList(const std::unique_ptr<List>& source) {
  return source ? std::make_unique<List>(*source) : nullptr;
}

// The CSS box rule: which of count values each of the four sides takes.
constexpr int BoxSource(int side, int count) {
  // With three values the sides take 0, 1, 2, 1. Side 2 gives 2 * (count / 3), which is 0 for one
  // or two values and 2 for three or four. Side 3 gives 0, 1, 1, 3 for counts 1 to 4: at four, 4 /
  // 2 + 4 / 4 = 3.
  switch (side) {
    case 0:
      return 0;
    case 1:
      return count >= 2 ? 1 : 0;
    case 2:
      return 2 * (count / 3);
    default:
      return count / 2 + count / 4;
  }
}

// Relies on the four sides having consecutive ids from firstId, in the order BoxSource numbers
// them. Each side goes through StoreValue, so an important side already stored can refuse its
// value while the others change.
template <typename T, typename Make>
void StoreBox(TLumoraStyle& style, int32_t firstId, const std::array<T, 4>& values, int count,
              const Make& make) {
  // A count outside 1 to 4 stores nothing; BoxSource would give an index past the array for some
  // larger counts, such as 5 / 2 + 5 / 4 = 3 but 6 / 2 + 6 / 4 = 4.
  if (count < 1 || count > 4) return;
  for (int side = 0; side < 4; ++side)
    style.StoreValue(firstId + side, make(values[static_cast<size_t>(BoxSource(side, count))]));
}

}  // namespace

TLumoraPropertyValue TLumoraPropertyValue::MakeInherit(bool important) {
  return MakeOfKind(pvInherit, important);
}

TLumoraPropertyValue TLumoraPropertyValue::MakeInteger(int32_t value, bool important) {
  TLumoraPropertyValue result = MakeOfKind(pvInteger, important);
  result.IntValue = value;
  return result;
}

TLumoraPropertyValue TLumoraPropertyValue::MakeLength(const TLumoraCssLength& length,
                                                      bool important) {
  TLumoraPropertyValue result = MakeOfKind(pvLength, important);
  result.Length = length;
  return result;
}

TLumoraPropertyValue TLumoraPropertyValue::MakeNumber(float value, bool important) {
  TLumoraPropertyValue result = MakeOfKind(pvNumber, important);
  result.NumValue = value;
  return result;
}

TLumoraPropertyValue TLumoraPropertyValue::MakeColor(const TLumoraWebColor& color, bool important) {
  TLumoraPropertyValue result = MakeOfKind(pvColor, important);
  result.Color = color;
  return result;
}

TLumoraPropertyValue TLumoraPropertyValue::MakeString(std::string value, bool important) {
  TLumoraPropertyValue result = MakeOfKind(pvString, important);
  result.StrValue = std::move(value);
  return result;
}

// Takes the list over by move into a heap object the value owns, so values of other kinds carry
// just a null pointer for it.
TLumoraPropertyValue TLumoraPropertyValue::MakeIntegerList(TLumoraIntegerList list,
                                                           bool important) {
  TLumoraPropertyValue result = MakeOfKind(pvIntegerList, important);
  result.IntList = std::make_unique<TLumoraIntegerList>(std::move(list));
  return result;
}

TLumoraPropertyValue TLumoraPropertyValue::MakeLengthList(TLumoraCssLengthList list,
                                                          bool important) {
  TLumoraPropertyValue result = MakeOfKind(pvLengthList, important);
  result.LengthList = std::make_unique<TLumoraCssLengthList>(std::move(list));
  return result;
}

TLumoraPropertyValue TLumoraPropertyValue::MakeStringList(TLumoraStringList list, bool important) {
  TLumoraPropertyValue result = MakeOfKind(pvStringList, important);
  result.StrList = std::make_unique<TLumoraStringList>(std::move(list));
  return result;
}

TLumoraPropertyValue TLumoraPropertyValue::MakeSizeList(TLumoraCssSizeList list, bool important) {
  TLumoraPropertyValue result = MakeOfKind(pvSizeList, important);
  result.SizeList = std::make_unique<TLumoraCssSizeList>(std::move(list));
  return result;
}

TLumoraPropertyValue TLumoraPropertyValue::MakeTokens(TLumoraCssTokenList tokens, bool important,
                                                      bool hasVar) {
  TLumoraPropertyValue result = MakeOfKind(pvTokens, important);
  result.HasVar = hasVar;
  result.Tokens = std::make_unique<TLumoraCssTokenList>(std::move(tokens));
  return result;
}

// Copies field by field whatever the Kind, because the owned lists rule out a plain copy. A field
// added to the value type must be added here too, or Combine loses it when it copies.
TLumoraPropertyValue CopyPropertyValue(const TLumoraPropertyValue& source) {
  TLumoraPropertyValue copy;
  copy.Kind = source.Kind;
  copy.Important = source.Important;
  copy.HasVar = source.HasVar;
  copy.ViewportCalc = source.ViewportCalc;
  copy.IntValue = source.IntValue;
  copy.NumValue = source.NumValue;
  copy.Length = source.Length;
  copy.Color = source.Color;
  copy.StrValue = source.StrValue;
  copy.IntList = CopyList(source.IntList);
  copy.LengthList = CopyList(source.LengthList);
  copy.StrList = CopyList(source.StrList);
  copy.SizeList = CopyList(source.SizeList);
  // The token list is cloned rather than copied like the others, through CloneCssTokens, so that
  // nested tokens are handled as well.
  if (source.Tokens) {
    copy.Tokens = std::make_unique<TLumoraCssTokenList>();
    CloneCssTokens(source.Tokens.get(), *copy.Tokens);
  }
  return copy;
}

// Drops the heap lists but leaves Kind, the flags, the scalars and StrValue as they were, so Kind
// may afterwards name a list that is null.
void FreePropertyValueLists(TLumoraPropertyValue& value) {
  value.IntList.reset();
  value.LengthList.reset();
  value.StrList.reset();
  value.SizeList.reset();
  value.Tokens.reset();
}

void TLumoraStyle::Clear() {
  // An unread block is forgotten without being read; otherwise the next lookup would bring its
  // declarations back.
  FDeferred = nullptr;
  FSmallIndex.clear();
  FLargeIndex.reset();
  FEntries.clear();
}

bool TLumoraStyle::HoldsOnlyPooledMemory() const {
  // A member or value field that may own memory outside pooled cells must
  // be checked here, or a sheet would drop it unfreed.
  if (FLargeIndex) return false;
  for (const TEntry& entry : FEntries) {
    // Own is null where the entry refers to a value of another style, whose memory is not this
    // style's to free.
    const TLumoraPropertyValue* value = entry.Own.get();
    if (value && (!TextIsInline(value->StrValue) || value->IntList || value->LengthList ||
                  value->StrList || value->SizeList || value->Tokens))
      return false;
  }
  return true;
}

// Returns a pointer into the index itself, or null when the id is absent. It is good until the
// index next changes: AddToIndex may move the small index or replace it with the map, so callers
// copy the iterator or use it at once.
const TLumoraStyle::TEntryList::iterator* TLumoraStyle::FindEntry(int32_t id) const {
  ReadIfDeferred();
  if (FLargeIndex) {
    auto found = FLargeIndex->find(id);
    return found == FLargeIndex->end() ? nullptr : &found->second;
  }
  // A linear scan, as this index holds at most SmallIndexLimit entries between calls.
  for (const TIndexEntry& entry : FSmallIndex)
    if (entry.Id == id) return &entry.Entry;
  return nullptr;
}

// The id must not be indexed yet, which callers establish with FindEntry: the map would ignore a
// second entry, and the small index would keep both.
void TLumoraStyle::AddToIndex(int32_t id, TEntryList::iterator entry) {
  if (FLargeIndex) {
    FLargeIndex->emplace(id, entry);
    return;
  }
  // Rule blocks hold a few properties: one allocation rather than growth.
  if (FSmallIndex.empty()) FSmallIndex.reserve(8);
  FSmallIndex.push_back({id, entry});
  // The entry that takes the size past SmallIndexLimit moves the whole index into a map. From then
  // on FLargeIndex alone is used, until Clear drops it.
  if (FSmallIndex.size() <= SmallIndexLimit) return;
  FLargeIndex = std::make_unique<std::unordered_map<int32_t, TEntryList::iterator>>();
  for (const TIndexEntry& small : FSmallIndex) FLargeIndex->emplace(small.Id, small.Entry);
  FSmallIndex.clear();
  FSmallIndex.shrink_to_fit();
}

// Null tells a property that was never stored from one that was; GetProperty hides that difference
// behind a default value.
const TLumoraPropertyValue* TLumoraStyle::Find(int32_t id) const {
  const TEntryList::iterator* entry = FindEntry(id);
  return entry ? &(*entry)->Value() : nullptr;
}

const TLumoraPropertyValue& TLumoraStyle::GetProperty(int32_t id) const {
  static const TLumoraPropertyValue none;
  // Answers the two counter properties without reading the block when its tokens showed no trace
  // of them. Asking for these ids alone therefore leaves such a block deferred.
  if (FDeferred && !FDeferredNamesCounters &&
      (id == psid_counter_reset || id == psid_counter_increment))
    return none;
  const TEntryList::iterator* entry = FindEntry(id);
  return entry ? (*entry)->Value() : none;
}

// The ids come in order of their last accepted store, each once, because a replaced entry moves to
// the end instead of being added again.
std::vector<int32_t> TLumoraStyle::PropertyIds() const {
  ReadIfDeferred();
  std::vector<int32_t> ids;
  ids.reserve(FEntries.size());
  for (const TEntry& entry : FEntries) ids.push_back(entry.Id);
  return ids;
}

void TLumoraStyle::Combine(const TLumoraStyle& other) {
  // Combining with itself would splice entries of the list while the loop walks it.
  if (&other == this) return;
  // The loops below walk FEntries directly, without the deferred check that FindEntry makes, so
  // the other block must be read first.
  other.ReadIfDeferred();
  ReadIfDeferred();
  if (!other.FShared) {
    for (const TEntry& entry : other.FEntries)
      StoreValue(entry.Id, CopyPropertyValue(entry.Value()));
    return;
  }
  // Values of a shared style are referred to, not copied, so that style must outlive this one and
  // keep its values in place.
  for (const TEntry& entry : other.FEntries) {
    const TLumoraPropertyValue* shared = &entry.Value();
    const TEntryList::iterator* found = FindEntry(entry.Id);
    if (!found) {
      FEntries.emplace_back(entry.Id, shared);
      AddToIndex(entry.Id, std::prev(FEntries.end()));
      continue;
    }
    TEntryList::iterator stored = *found;
    // An important value gives way only to another important one; the refused entry also keeps its
    // place in the list.
    if (stored->Value().Important && !shared->Important) continue;
    stored->Refer(shared);
    // Splicing moves the node without invalidating its iterator, so the index stays right with no
    // update.
    FEntries.splice(FEntries.end(), FEntries, stored);
  }
}

// Takes the value over. A new id is appended and indexed; a known id is replaced in its node
// unless importance forbids it. Storing a plain value, an important one and another plain one
// under one id leaves the important one.
void TLumoraStyle::StoreValue(int32_t id, TLumoraPropertyValue value) {
  const TEntryList::iterator* found = FindEntry(id);
  if (!found) {
    // Built in its node: the value is moved once.
    FEntries.emplace_back(id, std::move(value));
    AddToIndex(id, std::prev(FEntries.end()));
    return;
  }
  TEntryList::iterator entry = *found;
  // A refused value's lists go when it leaves scope.
  if (entry->Value().Important && !value.Important) return;
  entry->Replace(std::move(value));
  FEntries.splice(FEntries.end(), FEntries, entry);
}

// A shorthand is spread over its longhands, so a later declaration of one longhand replaces just
// that part. Importance is settled for each longhand separately.
void TLumoraStyle::SetInherit(int32_t id, bool important) {
  if (const std::vector<int32_t>* longhands = ShorthandLonghandsOf(id)) {
    for (int32_t longhand : *longhands)
      StoreValue(longhand, TLumoraPropertyValue::MakeInherit(important));
    return;
  }
  StoreValue(id, TLumoraPropertyValue::MakeInherit(important));
}

void TLumoraStyle::StoreLength(int32_t id, const TLumoraCssToken* token, std::string_view keywords,
                               TLumoraLengthParseOptions options, bool important) {
  TLumoraCssLength length;
  // A token that does not parse stores nothing, so an earlier valid declaration of the property
  // stays in force.
  if (ParseCssLength(token, options, keywords, length))
    StoreValue(id, TLumoraPropertyValue::MakeLength(length, important));
}

void TLumoraStyle::StoreBoxLengths(int32_t firstId, const std::array<TLumoraCssLength, 4>& values,
                                   int count, bool important) {
  StoreBox(*this, firstId, values, count, [important](const TLumoraCssLength& length) {
    return TLumoraPropertyValue::MakeLength(length, important);
  });
}

void TLumoraStyle::StoreBoxIntegers(int32_t firstId, const std::array<int32_t, 4>& values,
                                    int count, bool important) {
  StoreBox(*this, firstId, values, count, [important](int32_t value) {
    return TLumoraPropertyValue::MakeInteger(value, important);
  });
}

void TLumoraStyle::StoreBoxColors(int32_t firstId, const std::array<TLumoraWebColor, 4>& values,
                                  int count, bool important) {
  StoreBox(*this, firstId, values, count, [important](const TLumoraWebColor& color) {
    return TLumoraPropertyValue::MakeColor(color, important);
  });
}

// Adds to the entries already held; nothing is cleared first.
void TLumoraStyle::Parse(std::string_view text, const std::string& baseUrl) {
  TLumoraCssTokenList tokens = ParseCssText(text, cssProcessFold);
  ParseDeclarations(tokens, baseUrl);
}

void TLumoraStyle::ParseDeclarations(TLumoraCssTokenSpan tokens, const std::string& baseUrl) {
  // Values without whitespace (most of them) are read where they stand;
  // the others go through one list that serves every declaration: each is
  // stored (copied where kept) before the next is read. Ids fold ASCII case
  // as the names would.
  TLumoraCssParser parser(tokens);
  TLumoraCssTokenList scratch;
  TLumoraCssTokenSpan value;
  std::string_view name;
  bool important = false;
  while (parser.NextDeclaration(name, value, scratch, important)) {
    if (HasWhitespace(value)) {
      // The parser may have put the value in scratch already. If not, it still lies in the
      // caller's tokens, which removing whitespace in place would alter, so it is cloned first. An
      // empty value has no whitespace and never gets here.
      if (value.Data() != scratch.Items().data()) {
        TLumoraCssTokenList copy;
        CloneCssTokens(value, copy);
        scratch = std::move(copy);
      }
      RemoveCssWhitespace(scratch, nullptr);
      // The span must be taken again, since removing tokens changes the length of the list and the
      // clone lies elsewhere.
      value = scratch;
    }
    AddParsedProperty(StrToStringId(name), value, baseUrl, important);
  }
}

// Tells whether an identifier at the top level contains "counter" in any ASCII case, as
// "COUNTER-RESET" does at 0 and "--my-counter" at 5. A chance match merely makes GetProperty read
// the block as it does for other ids.
bool BlockNamesCounterProperty(TLumoraCssTokenSpan contents) {
  constexpr std::string_view word = "counter";
  for (const TLumoraCssToken* token : contents) {
    if (token->Kind != cssTokenIdent) continue;
    const std::string_view text = token->Text;
    // Adding to the position, rather than subtracting from the size, keeps a text shorter than the
    // word from wrapping the unsigned size: for "top", 0 + 7 <= 3 fails at once.
    for (size_t at = 0; at + word.size() <= text.size(); ++at)
      if (SameAsLowerAscii(text.substr(at, word.size()), word)) return true;
  }
  return false;
}

namespace {

// A block read while a style is computed must read as it would have when
// its sheet was parsed, outside any calc() context.
class TNoCalcContext {
 public:
  TNoCalcContext() : FSaved(CurrentCalcContext) { CurrentCalcContext = nullptr; }
  ~TNoCalcContext() { CurrentCalcContext = FSaved; }
  TNoCalcContext(const TNoCalcContext&) = delete;
  TNoCalcContext& operator=(const TNoCalcContext&) = delete;

 private:
  const TLumoraCalcContext* FSaved;
};

}  // namespace

bool TLumoraStyle::DeferDeclarations(TLumoraDeferredDeclarations& source,
                                     const TLumoraCssBlockExtent& extent,
                                     TLumoraCssTokenSpan contents) {
  // The level is tested first, so a block too deep to defer is not scanned.
  return extent.Level <= kDeepestDeferredBlock &&
         DeferDeclarations(source, extent, BlockNamesCounterProperty(contents));
}

// False leaves the style untouched, with nothing deferred. On success earlier entries are dropped
// and only a pointer to source is kept, so source and its text must live until the block is read
// or cleared.
bool TLumoraStyle::DeferDeclarations(TLumoraDeferredDeclarations& source,
                                     const TLumoraCssBlockExtent& extent, bool namesCounters) {
  if (extent.Level > kDeepestDeferredBlock) return false;
  Clear();
  FDeferred = &source;
  FDeferredStart = extent.Start;
  FDeferredEnd = extent.End;
  FDeferredLevel = static_cast<uint8_t>(extent.Level);
  FDeferredNamesCounters = namesCounters;
  return true;
}

void TLumoraStyle::ReadDeferred() const {
  TLumoraDeferredDeclarations& source = *FDeferred;
  // Cleared before parsing, because StoreValue calls FindEntry, which would otherwise start this
  // same read again.
  FDeferred = nullptr;
  // Blocks are never made const, and their first read stores what they
  // would have held from the start.
  auto& self = const_cast<TLumoraStyle&>(*this);
  const std::string_view text = source.Text->Source().substr(
      static_cast<size_t>(FDeferredStart), static_cast<size_t>(FDeferredEnd - FDeferredStart));
  // The tokens are read outside the arena, as a sheet reads its rules, so
  // that they are freed for reuse; the values go where the sheet's went.
  TLumoraCssTokenizer tokenizer(text);
  // Nesting is counted from the block's level in its sheet, not from zero, so depth limits fall
  // where they would have in the full text.
  tokenizer.NestingBase = FDeferredLevel;
  const TLumoraCssTokenList contents = tokenizer.TokenizeFolded();
  {
    TLumoraCssArenaScope inArena(source.Arena);
    TNoCalcContext noCalcContext;
    self.ParseDeclarations(contents, source.BaseUrl);
  }
  // Counts the blocks whose late read left memory outside pooled cells, which the source's owner
  // can then take into account when freeing.
  if (!HoldsOnlyPooledMemory()) ++source.ReadOutsideArena;
}

void TLumoraStyle::AddProperty(int32_t id, std::string_view text, const std::string& baseUrl,
                               bool important) {
  // Whitespace goes during parsing here, so AddParsedProperty gets tokens in the same form as from
  // ParseDeclarations.
  TLumoraCssTokenList tokens = ParseCssText(text, cssProcessFold | cssProcessRemoveWhitespace);
  AddParsedProperty(id, tokens, baseUrl, important);
}

}  // namespace lumora
