// The CSS rule and declaration parser and the token-list operations that
// every value parser uses.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "render/css/CssObjectPool.h"
#include "render/css/CssToken.h"
#include "render/css/CssTokenizer.h"

namespace lumora {

class TLumoraCssRawRule {
 public:
  LUMORA_CSS_POOLED_OBJECT
  TLumoraCssRawRule(bool isAtRule, std::string name) : IsAtRule(isAtRule), Name(std::move(name)) {}

  bool IsAtRule;
  // The at-rule's name without "@", case kept; empty for a qualified rule.
  std::string Name;
  TLumoraCssTokenList Prelude;
  // The { } block, or none when an at-rule ended with ";" or the input.
  std::unique_ptr<TLumoraCssToken> Block;
};

using TLumoraCssRawRuleList = std::vector<std::unique_ptr<TLumoraCssRawRule>>;

// A declaration's value: a part of the list the declaration was read from
// when that list holds component values already (it was folded), so that
// it must not outlive that list; otherwise a list of its own.
class TLumoraCssDeclarationValue {
 public:
  TLumoraCssDeclarationValue() = default;
  explicit TLumoraCssDeclarationValue(TLumoraCssTokenSpan view) : FView(view), FPresent(true) {}
  explicit TLumoraCssDeclarationValue(std::unique_ptr<TLumoraCssTokenList> own)
      : FView(*own), FOwn(std::move(own)), FPresent(true) {}

  explicit operator bool() const { return FPresent; }
  TLumoraCssTokenSpan operator*() const { return FView; }
  const TLumoraCssTokenSpan* operator->() const { return &FView; }

 private:
  TLumoraCssTokenSpan FView;
  // Where the view points when the value was built; it never moves.
  std::unique_ptr<TLumoraCssTokenList> FOwn;
  bool FPresent = false;
};

struct TLumoraCssRawDeclaration {
  // The property name with ASCII lowered (custom property names too).
  std::string Name;
  // The value without surrounding whitespace and without "!important";
  // none only for a declaration that failed.
  TLumoraCssDeclarationValue Value;
  bool Important = false;
};

using TLumoraCssRawDeclarationList = std::vector<TLumoraCssRawDeclaration>;

// Decides whether a whitespace token between two neighbours stays; either
// neighbour may be none at the ends of a list.
using TLumoraCssKeepWhitespace = bool (*)(const TLumoraCssToken* before,
                                          const TLumoraCssToken* after);

// Reads a list without changing it. Rules and the lists of component values
// it builds view the list's text and keep it alive, so they outlive the
// list they were read from; declaration values read from folded component
// values view that list itself and do not.
class TLumoraCssParser {
 public:
  explicit TLumoraCssParser(TLumoraCssTokenSpan tokens);

  const TLumoraCssToken* NextToken();
  const TLumoraCssToken* PeekToken() const;
  void Reconsume() { --Index; }

  TLumoraCssRawRuleList ConsumeRuleList(bool topLevel);
  std::unique_ptr<TLumoraCssRawRule> ConsumeAtRule();
  std::unique_ptr<TLumoraCssRawRule> ConsumeQualifiedRule();
  void ConsumeDeclarationList(TLumoraCssRawDeclarationList& declarations,
                              TLumoraCssRawRuleList& rules);
  TLumoraCssRawDeclaration ConsumeDeclaration();
  // The next declaration of a declaration list, for readers done with each
  // before the next: its name as written and its value, which views the
  // list read when that holds component values already (it was folded),
  // and otherwise the scratch list, into which they are read (emptied
  // first, so one list serves them all). Nested rules and failed
  // declarations are passed over; false at the end.
  bool NextDeclaration(std::string_view& name, TLumoraCssTokenSpan& value,
                       TLumoraCssTokenList& scratch, bool& important);
  // Appends the next component value to the list; false at the end.
  bool ConsumeComponentValue(TLumoraCssTokenList& into);
  TLumoraCssToken ConsumeSimpleBlock(char32_t opener);
  TLumoraCssToken ConsumeFunction(std::string_view name);

  TLumoraCssTokenSpan Tokens;
  int32_t Index = 0;

 private:
  TLumoraCssTokenList NewList() const { return TLumoraCssTokenList(FText); }
  TLumoraCssToken NewBlock(TLumoraCssTokenKind kind) const;
  void ConsumeBlockContents(TLumoraCssToken& block, TLumoraCssTokenKind closer);
  // Where the component value that an opener or a function start at the
  // index begins ends: past its matching closer, or at the end.
  int32_t MatchEnd(int32_t index);
  // How many component values follow the index before a stop token (any of
  // the three kinds; unused places hold a kind no token has) or the end.
  int32_t CountValues(TLumoraCssTokenKind stop1, TLumoraCssTokenKind stop2,
                      TLumoraCssTokenKind stop3);
  // Appends that many component values, read from the index on, to a list
  // sized for them, each token copied once straight into its place.
  void AppendValues(int32_t count, TLumoraCssTokenVector& into);
  void AppendValue(TLumoraCssTokenVector& into);
  void SkipNestedContents(TLumoraCssTokenKind closer);
  bool SetRuleBlock(TLumoraCssRawRule& rule, const TLumoraCssToken* token);
  // The declaration of an identifier whose component values follow in the
  // list, up to ";" or the end.
  TLumoraCssRawDeclaration ConsumeDeclarationAfter(const TLumoraCssToken& name, bool toSemicolon);
  void DiscardToSemicolon();
  // The value of a declaration after its name, as NextDeclaration gives
  // it; false when the declaration failed.
  bool ViewValueAfterName(bool toSemicolon, TLumoraCssTokenSpan& value,
                          TLumoraCssTokenList& scratch, bool& important);
  // Reads the prelude of a rule into it up to its block, which is returned
  // (or none at ";" for an at-rule, or at the end).
  const TLumoraCssToken* ConsumePrelude(TLumoraCssRawRule& rule);

  // The text of the list read, which every list built here shares.
  TLumoraCssTextRef FText;
  // How many functions and blocks enclose the one being built.
  int FDepth = 0;
  // For each opener and function start of the list read, the index past
  // its matching closer, found when first needed.
  std::vector<int32_t> FEnds;
  struct TOpenValue {
    int32_t At;
    TLumoraCssTokenKind Closer;
  };
  // The openers of the scan that finds them, innermost last.
  std::vector<TOpenValue> FOpen;
};

TLumoraCssTokenKind CssTokenKindOf(const TLumoraCssToken* token);
std::string CssTokenTextOf(const TLumoraCssToken* token);

// The input list is left unchanged; the results share its text, and
// declaration values may view the list (see TLumoraCssDeclarationValue).
TLumoraCssRawRuleList ParseCssRuleList(TLumoraCssTokenSpan tokens, bool topLevel);
// The same rules from a list given up to them: the tokens of a folded list
// move into the rules instead of being copied.
TLumoraCssRawRuleList ParseCssRuleList(TLumoraCssTokenList&& tokens, bool topLevel);

// Reads the rules of a text one at a time, each tokenized and folded as it
// is reached: a reader done with each rule before the next reads it while
// its tokens are still in the cache, and a large sheet's tokens are never
// all held at once. The rules are those ParseCssRuleList gives for the
// folded text; they share its text and outlive the reader.
// A rule as the reader holds it, valid until the reader reads on.
struct TLumoraCssRuleView {
  bool IsAtRule = false;
  // The at-rule's name without "@", case kept; empty for a qualified rule.
  std::string_view Name;
  TLumoraCssTokenSpan Prelude;
  // The { } block, or none when an at-rule ended with ";" or the input.
  const TLumoraCssToken* Block = nullptr;
};

class TLumoraCssRuleReader {
 public:
  TLumoraCssRuleReader(std::string_view text, bool topLevel)
      : FTokenizer(text), FText(FTokenizer.TextRef()), FTopLevel(topLevel) {}
  // The same reading a text made ready before, perhaps shared.
  TLumoraCssRuleReader(TLumoraCssSourceRef text, bool topLevel)
      : FTokenizer(std::move(text)), FText(FTokenizer.TextRef()), FTopLevel(topLevel) {}

  // The next rule; none at the end.
  std::unique_ptr<TLumoraCssRawRule> NextRule();
  // The same rule left where it was read, for a reader done with each rule
  // before the next: nothing of it is copied. False at the end.
  bool NextRuleInPlace(TLumoraCssRuleView& rule);

  // From now on, where the { } blocks of each rule stand in the text.
  void RecordBlockExtents() { FTokenizer.RecordBlockExtents = true; }
  // Where a block of the rule read last stands, asked for in the order the
  // blocks close; null when not recorded or asked for out of that order.
  const TLumoraCssBlockExtent* FindBlockExtent(const TLumoraCssToken& block) const;
  // The text the rules view, which the extents count in.
  const TLumoraCssTextRef& TextRef() const { return FText; }

 private:
  // Past this many values a prelude is hostile (see ReadRule).
  static constexpr size_t HandOverFrom = 4096;

  // The next rule into FPrelude, as NextRuleInPlace gives it.
  bool ReadRule(TLumoraCssRuleView& rule);

  TLumoraCssTokenizer FTokenizer;
  TLumoraCssTextRef FText;
  bool FTopLevel;
  // The rule being read: its prelude, then its block when it has one.
  TLumoraCssTokenVector FPrelude;
  // Where FindBlockExtent goes on searching.
  mutable size_t FNextExtent = 0;
};
void ParseCssDeclarationList(TLumoraCssTokenSpan tokens, TLumoraCssRawDeclarationList& declarations,
                             TLumoraCssRawRuleList& rules);

// Folds functions and blocks with their contents into single tokens, in place.
void FoldCssComponentValues(TLumoraCssTokenList& tokens);
// Removes whitespace at every depth unless keep holds for its neighbours;
// with no predicate every whitespace token goes.
void RemoveCssWhitespace(TLumoraCssTokenList& tokens, TLumoraCssKeepWhitespace keep);

inline constexpr int cssProcessFold = 1;
inline constexpr int cssProcessRemoveWhitespace = 2;
TLumoraCssTokenList& ProcessCssTokens(TLumoraCssTokenList& tokens, int flags,
                                      TLumoraCssKeepWhitespace keep);
TLumoraCssTokenList ParseCssText(std::string_view text, int flags,
                                 TLumoraCssKeepWhitespace keep = nullptr);

// A negative index counts from the end; none outside the list.
const TLumoraCssToken* CssTokenAtIndex(TLumoraCssTokenSpan list, int32_t index);
void DeleteCssTokens(TLumoraCssTokenList& list, int32_t index, int32_t count);
void TrimCssWhitespace(TLumoraCssTokenList& list);
// The parts of the top-level tokens between commas, as views into the list;
// always at least one.
std::vector<TLumoraCssTokenSpan> SplitCssTokensAtCommas(TLumoraCssTokenSpan list);
bool CssTokensValid(TLumoraCssTokenSpan list);
bool CssTokensValidFrom(TLumoraCssTokenSpan list, int32_t start);
bool SkipCssWhitespace(TLumoraCssTokenSpan list, int32_t& index);

}  // namespace lumora
