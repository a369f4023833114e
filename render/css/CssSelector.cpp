#include "render/css/CssSelector.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <deque>
#include <new>

#include "render/css/CssArena.h"
#include "render/css/CssParser.h"
#include "render/foundation/Limits.h"
#include "render/foundation/StrUtils.h"
#include "render/foundation/StringId.h"

namespace lumora {

const std::string_view CaseInsensitiveAttributes =
    "accept;accept-charset;align;alink;axis;bgcolor;charset;checked;clear;codetype;color;"
    "compact;declare;defer;dir;direction;disabled;enctype;face;frame;hreflang;http-equiv;"
    "lang;language;link;media;method;multiple;nohref;noresize;noshade;nowrap;readonly;rel;"
    "rev;rules;scope;scrolling;selected;shape;target;text;type;valign;valuetype;vlink";

namespace {

constexpr std::string_view KnownPseudoClasses =
    "any-link;link;visited;local-link;target;target-within;scope;hover;active;focus;"
    "focus-visible;focus-within;checked;disabled;root;empty;first-child;last-child;"
    "only-child;first-of-type;last-of-type;only-of-type";

constexpr std::string_view CssSpaceChars = " \n\r\t\f";

const TLumoraCssToken& EndOfInputToken() {
  static const TLumoraCssToken token(cssTokenEof);
  return token;
}

// An optional sign followed by decimal digits only, within 32 bits.
bool ParseWholeInt32(std::string_view text, int32_t& value) {
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (text.empty() || text.front() < '0' || text.front() > '9') return false;
  }
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

// The sign read apart from the text that follows it, as if written before
// it; a character other than a sign is the text's own first.
bool ParseSignedInt32(char sign, std::string_view text, int32_t& value) {
  if (sign != '+' && sign != '-') return ParseWholeInt32(text, value);
  if (text.empty() || text.front() < '0' || text.front() > '9') return false;
  int64_t magnitude = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, magnitude);
  if (ec != std::errc() || ptr != end) return false;
  const int64_t signedValue = sign == '-' ? -magnitude : magnitude;
  if (signedValue < INT32_MIN || signedValue > INT32_MAX) return false;
  value = static_cast<int32_t>(signedValue);
  return true;
}

std::string_view TrimView(std::string_view text) {
  const size_t first = text.find_first_not_of(CssSpaceChars);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(CssSpaceChars) - first + 1);
}

// Every look-ahead past either end of a list reads the end-of-input token,
// so no step tests bounds before looking.
const TLumoraCssToken& SelectorTokenAt(TLumoraCssTokenSpan tokens, int32_t index) {
  if (index < 0 || index >= tokens.Count()) return EndOfInputToken();
  return *tokens[index];
}

// "|", "ns|" or "*|"; consumes nothing and gives "" for anything else.
std::string_view ParseNamespacePrefix(TLumoraCssTokenSpan tokens, int32_t& pos) {
  const TLumoraCssToken& first = SelectorTokenAt(tokens, pos);
  if (first.Kind == '|') {
    ++pos;
    return {};
  }
  if ((first.Kind == cssTokenIdent || first.Kind == '*') &&
      SelectorTokenAt(tokens, pos + 1).Kind == '|') {
    pos += 2;
    return first.Kind == '*' ? std::string_view("*") : first.Text;
  }
  return {};
}

// A list's names, sorted. They are looked up by text, not by string id: an
// id of a word that is not built in is freed with the page that brought it,
// so a table of ids kept for the process could go stale.
std::vector<std::string_view> SortedWords(std::string_view list) {
  std::vector<std::string_view> words;
  for (size_t start = 0; start <= list.size();) {
    size_t end = list.find(';', start);
    if (end == std::string_view::npos) end = list.size();
    words.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  std::sort(words.begin(), words.end());
  return words;
}

bool HasWordIgnoringCase(const std::vector<std::string_view>& words, std::string_view word) {
  // Lowered on the stack: no word of the lists is nearly this long.
  char lowered[32];
  if (word.size() > sizeof lowered) return false;
  for (size_t i = 0; i < word.size(); ++i) lowered[i] = AsciiLower(word[i]);
  return std::binary_search(words.begin(), words.end(), std::string_view(lowered, word.size()));
}

bool IsKnownPseudoClass(std::string_view name) {
  static const std::vector<std::string_view> known = SortedWords(KnownPseudoClasses);
  return HasWordIgnoringCase(known, name);
}

bool IsCaseInsensitiveAttribute(std::string_view name) {
  static const std::vector<std::string_view> names = SortedWords(CaseInsensitiveAttributes);
  return HasWordIgnoringCase(names, name);
}

// The tokens written back as text. Tokens that lie side by side in one
// source text are that text as it stands (the write-back adds a comment only
// between tokens that would read back as others, which tokens read from one
// text never are), so the common case views it without a copy; others are
// written into the buffer.
std::string_view ArgumentText(TLumoraCssTokenSpan tokens, std::string& buffer) {
  if (tokens.Empty()) return {};
  const char* end = nullptr;
  for (const TLumoraCssToken* token : tokens) {
    if (token->IsBlock() || token->Source.empty() || (end && token->Source.data() != end)) {
      buffer = CssTokensToText(tokens, 0, -1, false);
      return buffer;
    }
    end = token->Source.data() + token->Source.size();
  }
  const char* start = tokens[0]->Source.data();
  return {start, static_cast<size_t>(end - start)};
}

bool IsIdentNamed(const TLumoraCssToken& token, std::string_view name) {
  return token.Kind == cssTokenIdent && SameTextAscii(token.Text, name);
}

// The string-id hashes of a list's names by token index, one list per
// depth of nested lists, kept by the thread so that reading a selector
// allocates only what the selector keeps. A deque, so that a deeper list
// added never moves those in use.
std::vector<uint64_t>& NameHashesAtDepth(int depth) {
  thread_local std::deque<std::vector<uint64_t>> scratch;
  while (scratch.size() <= static_cast<size_t>(depth)) scratch.emplace_back();
  return scratch[static_cast<size_t>(depth)];
}

class TSelectorParser {
 public:
  TSelectorParser(uint8_t quirks, int depth) : FQuirks(quirks == 1), FDepth(depth) {}

  // nameHashes holds the StringIdHash of each identifier and hash token of
  // the tokens, by index (other places are unused).
  std::unique_ptr<TLumoraCssSelector> ParseComplexSelector(TLumoraCssTokenSpan tokens,
                                                           const uint64_t* nameHashes);

 private:
  const TLumoraCssToken& At(int32_t offset) const {
    return SelectorTokenAt(FTokens, FPos + offset);
  }
  bool AtEnd() const { return FPos >= FTokens.Count(); }
  bool SkipWhitespace() { return SkipCssWhitespace(FTokens, FPos); }
  // The text, ASCII lowered in quirks mode, written straight into place.
  void AssignQuirksCase(std::string& target, std::string_view text) const {
    target.assign(text.data(), text.size());
    if (FQuirks)
      for (char& c : target) c = AsciiLower(c);
  }
  // The string id of the name token at the offset, by its hash taken before.
  int32_t NameIdAt(int32_t offset) const {
    return StrToStringId(At(offset).Text, FNameHashes[FPos + offset]);
  }

  int32_t ParseCombinator();
  // Fills a compound as the selector built it; false when there is none.
  bool ParseCompoundSelector(TLumoraCompoundSelector& compound);
  // The ids of the namespace prefix and type name, both empty without one.
  void ParseTypeSelector(int32_t& prefixId, int32_t& nameId);
  // Each appends the simple selector it read; false when there is none.
  bool ParseSubclassSelector();
  bool ParsePseudoClass();
  bool ParseFunctionalPseudoClass(const TLumoraCssToken& function);
  bool ParseNthPseudoClass(const TLumoraCssToken& function, int32_t nameId, bool allowOf);
  bool ParsePseudoElement();

  TLumoraCssTokenSpan FTokens;
  const uint64_t* FNameHashes = nullptr;
  int32_t FPos = 0;
  bool FQuirks;
  // How many functional pseudo-classes enclose this list; past the nesting
  // bound a nested list fails instead of recursing further.
  int FDepth;
  // The simple selectors of the compound being read, built where they stay.
  TLumoraSimpleSelectors* FSimple = nullptr;
};

size_t AppendSelectorListAt(TLumoraCssTokenSpan tokens, TLumoraSelectorParseOptions options,
                            uint8_t quirks, int depth, TLumoraCssSelectorList& into);

// A nested selector list, forgiving or not, never with pseudo-elements.
std::unique_ptr<TLumoraNestedSelectorList> ParseNestedList(TLumoraCssTokenSpan tokens,
                                                           bool forgiving, uint8_t quirks,
                                                           int depth) {
  TLumoraSelectorParseOptions options = spoNoPseudoElements | (forgiving ? spoForgiving : 0);
  auto list = std::make_unique<TLumoraNestedSelectorList>();
  AppendSelectorListAt(tokens, options, quirks, depth + 1, *list);
  return list;
}

int32_t TSelectorParser::ParseCombinator() {
  bool skipped = SkipWhitespace();
  TLumoraCssTokenKind kind = At(0).Kind;
  if (kind == '>' || kind == '+' || kind == '~') {
    ++FPos;
    SkipWhitespace();
    return kind;
  }
  return skipped ? 32 : 0;
}

std::unique_ptr<TLumoraCssSelector> TSelectorParser::ParseComplexSelector(
    TLumoraCssTokenSpan tokens, const uint64_t* nameHashes) {
  FTokens = tokens;
  FNameHashes = nameHashes;
  FPos = 0;
  SkipWhitespace();
  auto current = std::make_unique<TLumoraCssSelector>();
  if (!ParseCompoundSelector(current->Right)) return nullptr;
  size_t compounds = 1;
  // Compounds past the bound are still read, as they decide whether the
  // selector is valid, but one at a time into the same place.
  TLumoraCompoundSelector dropped;
  bool droppedPseudoElement = false;
  for (;;) {
    int32_t combinator = ParseCombinator();
    if (AtEnd()) {
      if (combinator != 0 && combinator != 32) return nullptr;
      if (compounds > kMaxSelectorCompounds) {
        current->TooLong = true;
        // A list that refuses pseudo-elements must still see one that was
        // dropped; the selector matches nothing whatever it holds.
        if (droppedPseudoElement &&
            !ContainsSimpleSelector(*current, askPseudoElement, std::nullopt))
          current->Right.Attrs.emplace_back(askPseudoElement, psid_before);
      }
      return current;
    }
    if (combinator == 0) return nullptr;
    if (++compounds > kMaxSelectorCompounds) {
      dropped.Attrs.clear();
      if (!ParseCompoundSelector(dropped)) return nullptr;
      for (const TLumoraAttrSelector& simple : dropped.Attrs)
        droppedPseudoElement = droppedPseudoElement || simple.Kind == askPseudoElement;
      continue;
    }
    auto link = std::make_unique<TLumoraCssSelector>();
    if (!ParseCompoundSelector(link->Right)) return nullptr;
    link->Left = std::move(current);
    link->Combinator = combinator;
    current = std::move(link);
  }
}

bool TSelectorParser::ParseCompoundSelector(TLumoraCompoundSelector& compound) {
  ParseTypeSelector(compound.NamespaceId, compound.TagId);
  // Most compounds hold at most the two the link keeps inline, so the
  // simple selectors are built in place rather than gathered and moved.
  FSimple = &compound.Attrs;
  while (ParseSubclassSelector()) {
  }
  while (ParsePseudoElement()) {
    while (ParsePseudoClass()) {
    }
  }
  if (compound.TagId == EmptyStringId) {
    if (compound.Attrs.empty()) return false;
    compound.TagId = StarStringId;
  }
  return true;
}

// String ids fold ASCII case, so the names go in as written.
void TSelectorParser::ParseTypeSelector(int32_t& prefixId, int32_t& nameId) {
  int32_t start = FPos;
  std::string_view prefix = ParseNamespacePrefix(FTokens, FPos);
  const TLumoraCssToken& token = At(0);
  if (token.Kind == cssTokenIdent || token.Kind == '*') {
    prefixId = StrToStringId(prefix);
    nameId = token.Kind == '*' ? StarStringId : NameIdAt(0);
    ++FPos;
    return;
  }
  FPos = start;
  prefixId = EmptyStringId;
  nameId = EmptyStringId;
}

// The [...] block's children: [ns|name op value flag].
std::optional<TLumoraAttrSelector> ParseAttributeSelector(TLumoraCssTokenSpan children) {
  int32_t j = 0;
  auto at = [&](int32_t offset) -> const TLumoraCssToken& {
    return SelectorTokenAt(children, j + offset);
  };
  SkipCssWhitespace(children, j);

  std::string name;
  int32_t start = j;
  std::string prefix(ParseNamespacePrefix(children, j));
  if (at(0).Kind == cssTokenIdent) {
    name = at(0).Text;
    ++j;
  } else {
    // Lets [a|=b] read as the name "a" with the operator "|=".
    j = start;
    prefix.clear();
    if (at(0).Kind != cssTokenIdent) return std::nullopt;
    name = at(0).Text;
    ++j;
  }
  prefix = LowerCaseAscii(prefix);
  name = LowerCaseAscii(name);

  TLumoraAttrSelector selector(askAttribute, name);
  selector.NamespaceId = StrToStringId(prefix);
  SkipCssWhitespace(children, j);
  if (j >= children.Count()) return selector;

  TLumoraCssTokenKind opKind = at(0).Kind;
  if (opKind == '=') {
    selector.Op = '=';
    j += 1;
  } else if ((opKind == '~' || opKind == '|' || opKind == '^' || opKind == '$' || opKind == '*') &&
             at(1).Kind == '=') {
    selector.Op = opKind;
    j += 2;
  } else {
    return std::nullopt;
  }

  SkipCssWhitespace(children, j);
  if (at(0).Kind != cssTokenString && at(0).Kind != cssTokenIdent) return std::nullopt;
  std::string_view value = at(0).Text;
  ++j;

  SkipCssWhitespace(children, j);
  char flag = 0;
  if (at(0).Kind == cssTokenIdent) {
    if (IsIdentNamed(at(0), "s"))
      flag = 's';
    else if (IsIdentNamed(at(0), "i"))
      flag = 'i';
    else
      return std::nullopt;
    ++j;
  }
  SkipCssWhitespace(children, j);
  if (j < children.Count()) return std::nullopt;

  selector.CaseInsensitive = flag == 'i' || (flag == 0 && IsCaseInsensitiveAttribute(name));
  selector.Value = selector.CaseInsensitive ? LowerCaseAscii(value) : std::string(value);
  return selector;
}

bool TSelectorParser::ParseSubclassSelector() {
  const TLumoraCssToken& token = At(0);
  if (token.Kind == cssTokenBracketBlock) {
    auto selector = ParseAttributeSelector(*token.Children);
    if (!selector) return false;
    ++FPos;
    FSimple->push_back(std::move(*selector));
    return true;
  }
  if (token.Kind == cssTokenHash) {
    if (!token.IsIdHash) return false;
    TLumoraAttrSelector& selector = FSimple->emplace_back(askId, NameIdAt(0));
    ++FPos;
    AssignQuirksCase(selector.Value, token.Text);
    return true;
  }
  if (token.Kind == '.') {
    const TLumoraCssToken& ident = At(1);
    if (ident.Kind != cssTokenIdent) return false;
    // String ids fold case, so the id of the name as written is that of
    // the name lowered for quirks mode.
    TLumoraAttrSelector& selector = FSimple->emplace_back(askClass, NameIdAt(1));
    FPos += 2;
    AssignQuirksCase(selector.Value, ident.Text);
    return true;
  }
  return ParsePseudoClass();
}

bool TSelectorParser::ParsePseudoClass() {
  if (At(0).Kind != ':') return false;
  const TLumoraCssToken& next = At(1);
  if (next.Kind == cssTokenIdent) {
    if (!IsKnownPseudoClass(next.Text)) return false;
    FSimple->emplace_back(askPseudoClass, NameIdAt(1));
    FPos += 2;
    return true;
  }
  if (next.Kind == cssTokenFunction && ParseFunctionalPseudoClass(next)) {
    FPos += 2;
    return true;
  }
  return false;
}

bool TSelectorParser::ParseFunctionalPseudoClass(const TLumoraCssToken& function) {
  std::string_view name = function.Text;
  TLumoraCssTokenSpan arguments = *function.Children;
  if (SameTextAscii(name, "nth-child")) return ParseNthPseudoClass(function, psid_nth_child, true);
  if (SameTextAscii(name, "nth-last-child"))
    return ParseNthPseudoClass(function, psid_nth_last_child, true);
  if (SameTextAscii(name, "nth-of-type"))
    return ParseNthPseudoClass(function, psid_nth_of_type, false);
  if (SameTextAscii(name, "nth-last-of-type"))
    return ParseNthPseudoClass(function, psid_nth_last_of_type, false);
  const bool isIs = SameTextAscii(name, "is");
  if (isIs || SameTextAscii(name, "not")) {
    if (FDepth >= kMaxCssNesting) return false;
    auto nested = ParseNestedList(arguments, isIs, FQuirks ? 1 : 0, FDepth);
    if (!isIs && nested->empty()) return false;
    FSimple->emplace_back(askPseudoClass, isIs ? psid_is : psid_not).Nested = std::move(nested);
    return true;
  }
  if (SameTextAscii(name, "lang")) {
    FSimple->emplace_back(askPseudoClass, psid_lang).Value =
        CssTokensToText(arguments, 0, -1, false);
    return true;
  }
  return false;
}

bool TSelectorParser::ParseNthPseudoClass(const TLumoraCssToken& function, int32_t nameId,
                                          bool allowOf) {
  TLumoraCssTokenSpan arguments = *function.Children;
  int32_t ofIndex = -1;
  if (allowOf) {
    for (int32_t k = 0; k < arguments.Count(); ++k) {
      if (IsIdentNamed(*arguments[k], "of")) {
        ofIndex = k;
        break;
      }
    }
  }
  std::string text;
  std::unique_ptr<TLumoraNestedSelectorList> nested;
  if (ofIndex >= 0) {
    if (FDepth >= kMaxCssNesting) return false;
    nested = ParseNestedList(arguments.Sub(ofIndex + 1), true, FQuirks ? 1 : 0, FDepth);
  }
  TLumoraAnPlusB nth = ParseAnPlusB(ArgumentText(arguments.Sub(0, ofIndex), text));
  if (!nth.Valid) return false;
  TLumoraAttrSelector& selector = FSimple->emplace_back(askPseudoClass, nameId);
  selector.Nested = std::move(nested);
  selector.NthA = nth.A;
  selector.NthB = nth.B;
  return true;
}

bool TSelectorParser::ParsePseudoElement() {
  if (At(0).Kind != ':') return false;
  int32_t nameOffset = At(1).Kind == ':' ? 2 : 1;
  const TLumoraCssToken& name = At(nameOffset);
  int32_t id;
  if (IsIdentNamed(name, "before"))
    id = psid_before;
  else if (IsIdentNamed(name, "after"))
    id = psid_after;
  else
    return false;
  FPos += nameOffset + 1;
  FSimple->emplace_back(askPseudoElement, id);
  return true;
}

size_t AppendSelectorListAt(TLumoraCssTokenSpan tokens, TLumoraSelectorParseOptions options,
                            uint8_t quirks, int depth, TLumoraCssSelectorList& into) {
  const size_t first = into.size();
  // The names of a large sheet's classes and ids are spread over a table
  // too large for the cache: the loads of all the list's slots are started
  // here at once, so that their misses overlap instead of each stalling
  // the lookup that needs it.
  // Each name's hash is kept for its lookup, so it is taken once.
  std::vector<uint64_t>& nameHashes = NameHashesAtDepth(depth);
  if (nameHashes.size() < static_cast<size_t>(tokens.Count()))
    nameHashes.resize(static_cast<size_t>(tokens.Count()));
  int32_t parts = 1;
  for (int32_t i = 0; i < tokens.Count(); ++i) {
    const TLumoraCssToken* token = tokens[i];
    if (token->Kind == cssTokenIdent || token->Kind == cssTokenHash) {
      const uint64_t hash = StringIdHash(token->Text);
      nameHashes[static_cast<size_t>(i)] = hash;
      PrefetchStringId(hash);
    } else {
      parts += token->Kind == ',' ? 1 : 0;
    }
  }
  if (into.empty()) into.reserve(static_cast<size_t>(parts));
  TSelectorParser parser(quirks, depth);
  // The parts between top-level commas, without a list of them.
  for (int32_t start = 0, end = 0; start <= tokens.Count(); start = end + 1) {
    end = start;
    while (end < tokens.Count() && tokens[end]->Kind != ',') ++end;
    auto selector =
        parser.ParseComplexSelector(tokens.Sub(start, end - start), nameHashes.data() + start);
    bool valid = selector != nullptr;
    if (valid && (options & spoNoPseudoElements))
      valid = !ContainsSimpleSelector(*selector, askPseudoElement, std::nullopt);
    if (valid) {
      into.push_back(std::move(selector));
    } else if (!(options & spoForgiving)) {
      into.erase(into.begin() + static_cast<std::ptrdiff_t>(first), into.end());
      break;
    }
  }
  // A huge list's room is not kept for the life of the thread.
  constexpr size_t KeptHashes = 4096;
  if (nameHashes.capacity() > KeptHashes) std::vector<uint64_t>().swap(nameHashes);
  return into.size() - first;
}

}  // namespace

int32_t CompareSpecificity(const TLumoraSpecificity& a, const TLumoraSpecificity& b) {
  // Counters are small, but the difference must not overflow for any input.
  auto difference = [](int32_t x, int32_t y) {
    int64_t d = static_cast<int64_t>(x) - y;
    return d > 0 ? std::min<int64_t>(d, INT32_MAX) : std::max<int64_t>(d, -INT32_MAX);
  };
  if (a.A != b.A) return static_cast<int32_t>(difference(a.A, b.A));
  if (a.B != b.B) return static_cast<int32_t>(difference(a.B, b.B));
  if (a.C != b.C) return static_cast<int32_t>(difference(a.C, b.C));
  return static_cast<int32_t>(difference(a.D, b.D));
}

void AddSpecificity(TLumoraSpecificity& a, const TLumoraSpecificity& b) {
  a.A += b.A;
  a.B += b.B;
  a.C += b.C;
  a.D += b.D;
}

TLumoraAttrSelector::TLumoraAttrSelector(TLumoraAttrSelectorKind kind, std::string_view name)
    : TLumoraAttrSelector(kind, StrToStringId(name)) {}

TLumoraAttrSelector::TLumoraAttrSelector(TLumoraAttrSelectorKind kind, int32_t nameId)
    : Kind(kind), NamespaceId(EmptyStringId), NameId(nameId) {}

TLumoraSimpleSelectors::~TLumoraSimpleSelectors() { Release(); }

TLumoraSimpleSelectors::TLumoraSimpleSelectors(TLumoraSimpleSelectors&& other) noexcept
    : FData(Inline()) {
  TakeFrom(other);
}

TLumoraSimpleSelectors& TLumoraSimpleSelectors::operator=(TLumoraSimpleSelectors&& other) noexcept {
  if (this != &other) {
    Release();
    TakeFrom(other);
  }
  return *this;
}

void TLumoraSimpleSelectors::reserve(size_t count) {
  if (count <= FCapacity) return;
  auto* data =
      static_cast<TLumoraAttrSelector*>(AllocateCssObject(count * sizeof(TLumoraAttrSelector)));
  for (uint32_t i = 0; i < FSize; ++i) {
    new (data + i) TLumoraAttrSelector(std::move(FData[i]));
    FData[i].~TLumoraAttrSelector();
  }
  if (FData != Inline()) FreeCssObject(FData, FCapacity * sizeof(TLumoraAttrSelector));
  FData = data;
  FCapacity = static_cast<uint32_t>(count);
}

void TLumoraSimpleSelectors::clear() {
  for (uint32_t i = 0; i < FSize; ++i) FData[i].~TLumoraAttrSelector();
  FSize = 0;
}

void TLumoraSimpleSelectors::Release() noexcept {
  clear();
  if (FData != Inline()) FreeCssObject(FData, FCapacity * sizeof(TLumoraAttrSelector));
  FData = Inline();
  FCapacity = InlineCount;
}

void TLumoraSimpleSelectors::TakeFrom(TLumoraSimpleSelectors& other) noexcept {
  if (other.FData != other.Inline()) {
    FData = other.FData;
    FSize = other.FSize;
    FCapacity = other.FCapacity;
    other.FData = other.Inline();
    other.FSize = 0;
    other.FCapacity = InlineCount;
    return;
  }
  for (uint32_t i = 0; i < other.FSize; ++i)
    new (FData + i) TLumoraAttrSelector(std::move(other.FData[i]));
  FSize = other.FSize;
  other.clear();
}

TLumoraCompoundSelector::TLumoraCompoundSelector()
    : NamespaceId(EmptyStringId), TagId(EmptyStringId) {}

TLumoraCssSelector::TLumoraCssSelector() = default;

TLumoraCssSelector::~TLumoraCssSelector() {
  std::unique_ptr<TLumoraCssSelector> link = std::move(Left);
  while (link) {
    std::unique_ptr<TLumoraCssSelector> next = std::move(link->Left);
    link = std::move(next);
  }
}

void TLumoraCssSelector::CalcSpecificity() {
  // Each link's total is its own count plus every count to its left: one
  // walk stores the own counts and sums them, a second turns them into
  // totals from the right, taking each link's own count off for the next.
  TLumoraSpecificity total;
  for (TLumoraCssSelector* link = this; link; link = link->Left.get()) {
    TLumoraSpecificity own;
    if (link->Right.TagId != StarStringId) own.D = 1;
    for (const TLumoraAttrSelector& simple : link->Right.Attrs) {
      if (simple.Kind == askId)
        ++own.B;
      else
        ++own.C;
    }
    link->Specificity = own;
    AddSpecificity(total, own);
  }
  for (TLumoraCssSelector* link = this; link; link = link->Left.get()) {
    const TLumoraSpecificity own = link->Specificity;
    link->Specificity = total;
    total.A -= own.A;
    total.B -= own.B;
    total.C -= own.C;
    total.D -= own.D;
  }
}

TLumoraCssSelectorList ParseSelectorList(TLumoraCssTokenSpan tokens,
                                         TLumoraSelectorParseOptions options, uint8_t quirks) {
  TLumoraCssSelectorList list;
  AppendSelectorListAt(tokens, options, quirks, 0, list);
  return list;
}

size_t AppendSelectorList(TLumoraCssTokenSpan tokens, TLumoraSelectorParseOptions options,
                          uint8_t quirks, TLumoraCssSelectorList& into) {
  return AppendSelectorListAt(tokens, options, quirks, 0, into);
}

TLumoraAnPlusB ParseAnPlusB(std::string_view text) {
  // Case matters only for the letters looked at, and signs and digits are
  // read where they stand, so the text is never copied.
  TLumoraAnPlusB result;
  std::string_view t = TrimView(text);
  if (SameTextAscii(t, "even") || SameTextAscii(t, "odd"))
    return {2, SameTextAscii(t, "odd") ? 1 : 0, true};
  size_t n = t.find_first_of("nN");
  if (n == std::string_view::npos) {
    if (!ParseWholeInt32(t, result.B)) return TLumoraAnPlusB();
    result.Valid = true;
    return result;
  }
  std::string_view prefix = t.substr(0, n);
  if (prefix.empty() || prefix == "+")
    result.A = 1;
  else if (prefix == "-")
    result.A = -1;
  else if (!ParseWholeInt32(prefix, result.A))
    return TLumoraAnPlusB();

  std::string_view rest = TrimView(t.substr(n + 1));
  if (!rest.empty()) {
    // A sign may stand apart from its digits.
    const char sign = rest[0];
    if (sign == '+' || sign == '-') {
      rest = rest.substr(1);
      const size_t digits = rest.find_first_not_of(CssSpaceChars);
      rest.remove_prefix(digits == std::string_view::npos ? rest.size() : digits);
    }
    if (!ParseSignedInt32(sign, rest, result.B)) return TLumoraAnPlusB();
  }
  result.Valid = true;
  return result;
}

bool ContainsSimpleSelector(const TLumoraCssSelector& selector, TLumoraAttrSelectorKind kind,
                            std::optional<std::string_view> name) {
  for (const TLumoraCssSelector* link = &selector; link; link = link->Left.get()) {
    for (const TLumoraAttrSelector& simple : link->Right.Attrs) {
      if (simple.Kind != kind) continue;
      if (!name || SameTextAscii(StringIdToStr(simple.NameId), *name)) return true;
    }
  }
  return false;
}

bool HoldsOnlyPooledMemory(const TLumoraCssSelector& selector) {
  // Recursion into nested lists is as deep as the parser let them nest.
  for (const TLumoraCssSelector* link = &selector; link; link = link->Left.get()) {
    if (!link->Right.Attrs.InPooledCell()) return false;
    for (const TLumoraAttrSelector& simple : link->Right.Attrs) {
      if (!TextIsInline(simple.Value)) return false;
      if (!simple.Nested) continue;
      if (simple.Nested->capacity() * sizeof(TLumoraCssSelectorList::value_type) > kLargestCssCell)
        return false;
      for (const auto& nested : *simple.Nested)
        if (!HoldsOnlyPooledMemory(*nested)) return false;
    }
  }
  return true;
}

int SelectorAncestorKeys(const TLumoraCssSelector& selector, uint32_t* keys, int room) {
  int count = 0;
  // Ids and classes first, then tags while room is left.
  for (const bool named : {true, false})
    VisitSelectorAncestorKeys(selector, [&](uint32_t hash, uint32_t kind) {
      if ((kind != ancestorKeyTag) == named && count < room) keys[count++] = hash;
      return true;
    });
  return count;
}

TLumoraAttributeRead HowStylingReadsAttribute(std::string_view name) {
  if (name == "id" || name.starts_with("data-")) return TLumoraAttributeRead::Nothing;
  if (name == "href") return TLumoraAttributeRead::Emptiness;
  return TLumoraAttributeRead::Whole;
}

namespace {

// Parents share a style only when their matching inputs are equal, and so
// on up the tree, so what a selector may read apart is what those inputs
// leave out. Nested lists deeper than a few count as reading anything.
bool ReadsBeyondMatchInputs(const TLumoraCssSelector& selector, int depth) {
  if (depth >= 4 || selector.Specificity.B > 0) return true;
  for (const TLumoraCssSelector* link = &selector; link; link = link->Left.get()) {
    if (link->Left && (link->Combinator == '+' || link->Combinator == '~')) return true;
    for (const TLumoraAttrSelector& simple : link->Right.Attrs) {
      if (simple.Kind == askId) return true;
      if (simple.Nested) {
        // :is() and :not() read what their lists read; "of" counts siblings.
        if (simple.Kind != askPseudoClass ||
            (simple.NameId != psid_is && simple.NameId != psid_not))
          return true;
        for (const auto& nested : *simple.Nested)
          if (!nested || ReadsBeyondMatchInputs(*nested, depth + 1)) return true;
        continue;
      }
      if (simple.Kind == askPseudoClass && simple.NameId != psid_link && simple.NameId != psid_lang)
        return true;
      if (simple.Kind == askAttribute && simple.Op != 0 &&
          HowStylingReadsAttribute(LowerCaseAscii(StringIdToStr(simple.NameId))) !=
              TLumoraAttributeRead::Whole)
        return true;
    }
  }
  return false;
}

}  // namespace

bool SelectorReadsBeyondMatchInputs(const TLumoraCssSelector& selector) {
  return ReadsBeyondMatchInputs(selector, 0);
}

}  // namespace lumora
