#include "render/css/CssParser.h"

#include <algorithm>

#include "render/css/CssTokenizer.h"
#include "render/foundation/Limits.h"
#include "render/foundation/StrUtils.h"

namespace lumora {

namespace {

bool IsOpener(TLumoraCssTokenKind kind) { return kind == '(' || kind == '[' || kind == '{'; }

// A stop for CountValues that no token has.
constexpr TLumoraCssTokenKind NoStop = INT32_MIN;

bool OpensValue(TLumoraCssTokenKind kind) {
  return IsOpener(kind) || kind == cssTokenFunctionStart;
}

bool IsWhitespaceToken(const TLumoraCssToken* token) { return token->Kind == cssTokenWhitespace; }

// Finishes a declaration value read past its colon: surrounding whitespace
// goes, then a trailing "!important".
bool FinishDeclarationValue(TLumoraCssTokenList& value, bool& important) {
  TrimCssWhitespace(value);
  int32_t n = value.Count();
  if (n >= 2 && value[n - 1]->Kind == cssTokenIdent &&
      SameTextAscii(value[n - 1]->Text, "important") && value[n - 2]->Kind == '!') {
    value.DeleteRange(n - 2, 2);
    important = true;
  }
  TrimCssWhitespace(value);
  return true;
}

TLumoraCssTokenSpan TrimWhitespace(TLumoraCssTokenSpan value) {
  int32_t start = 0;
  int32_t end = value.Count();
  while (end > 0 && IsWhitespaceToken(value[end - 1])) --end;
  while (start < end && IsWhitespaceToken(value[start])) ++start;
  return value.Sub(start, end - start);
}

// The same for a value that is a part of a list.
TLumoraCssTokenSpan TrimDeclarationValue(TLumoraCssTokenSpan value, bool& important) {
  value = TrimWhitespace(value);
  const int32_t n = value.Count();
  if (n >= 2 && value[n - 1]->Kind == cssTokenIdent &&
      SameTextAscii(value[n - 1]->Text, "important") && value[n - 2]->Kind == '!') {
    value = value.Sub(0, n - 2);
    important = true;
  }
  return TrimWhitespace(value);
}

// One pass that moves each kept token down over the removed ones; a
// whitespace token is judged between the last token kept and the next one,
// as if those before it had been deleted already.
void RemoveWhitespaceTokens(TLumoraCssTokenList& list, TLumoraCssKeepWhitespace keep) {
  TLumoraCssTokenVector& items = list.Items();
  const size_t count = items.size();
  size_t kept = 0;
  for (size_t i = 0; i < count; ++i) {
    TLumoraCssToken& token = items[i];
    if (token.Kind == cssTokenWhitespace) {
      const TLumoraCssToken* before = kept > 0 ? &items[kept - 1] : nullptr;
      const TLumoraCssToken* after = i + 1 < count ? &items[i + 1] : nullptr;
      if (!keep || !keep(before, after)) continue;
    } else if (token.IsBlock()) {
      RemoveCssWhitespace(*token.Children, keep);
    }
    if (kept != i) items[kept] = std::move(token);
    ++kept;
  }
  if (kept != count) items.erase(items.begin() + static_cast<std::ptrdiff_t>(kept), items.end());
}

bool IsInvalidAnywhere(TLumoraCssTokenKind kind) {
  return kind == ')' || kind == ']' || kind == '}' || kind == cssTokenBadString ||
         kind == cssTokenBadUrl;
}

bool ChildrenValid(const TLumoraCssToken* token) {
  return !token->IsBlock() || token->Children->Empty() || CssTokensValid(*token->Children);
}

}  // namespace

TLumoraCssParser::TLumoraCssParser(TLumoraCssTokenSpan tokens) : Tokens(tokens) {
  if (tokens.TextRef()) FText = *tokens.TextRef();
}

const TLumoraCssToken* TLumoraCssParser::NextToken() {
  if (Index < 0 || Index >= Tokens.Count()) return nullptr;
  return Tokens[Index++];
}

const TLumoraCssToken* TLumoraCssParser::PeekToken() const {
  if (Index < 0 || Index >= Tokens.Count()) return nullptr;
  return Tokens[Index];
}

TLumoraCssTokenKind CssTokenKindOf(const TLumoraCssToken* token) {
  return token ? token->Kind : cssTokenEof;
}

std::string CssTokenTextOf(const TLumoraCssToken* token) {
  return token ? std::string(token->Text) : std::string();
}

TLumoraCssToken TLumoraCssParser::NewBlock(TLumoraCssTokenKind kind) const {
  TLumoraCssToken block(kind);
  block.Children->ShareText(FText);
  return block;
}

int32_t TLumoraCssParser::MatchEnd(int32_t index) {
  // Zero: not found yet. Each scan records the ends of the openers it
  // passes, and passes over those found already, so every token is scanned
  // once, just before its values are read.
  if (FEnds.empty()) FEnds.resize(static_cast<size_t>(Tokens.Count()));
  if (const int32_t known = FEnds[static_cast<size_t>(index)]) return known;
  // The same matching as the consumers: the innermost awaited closer
  // closes, any other closer is a value of its own.
  const auto closerOf = [](TLumoraCssTokenKind kind) {
    return kind == cssTokenFunctionStart
               ? TLumoraCssTokenKind{')'}
               : static_cast<TLumoraCssTokenKind>(ClosingBracketOf(static_cast<char32_t>(kind)));
  };
  FOpen.clear();
  FOpen.push_back({index, closerOf(Tokens[index]->Kind)});
  const int32_t count = Tokens.Count();
  for (int32_t i = index + 1; i < count && !FOpen.empty(); ++i) {
    const TLumoraCssTokenKind kind = Tokens[i]->Kind;
    if (kind == FOpen.back().Closer) {
      FEnds[static_cast<size_t>(FOpen.back().At)] = i + 1;
      FOpen.pop_back();
    } else if (OpensValue(kind)) {
      if (const int32_t known = FEnds[static_cast<size_t>(i)])
        i = known - 1;
      else
        FOpen.push_back({i, closerOf(kind)});
    }
  }
  for (const TOpenValue& open : FOpen) FEnds[static_cast<size_t>(open.At)] = count;
  return FEnds[static_cast<size_t>(index)];
}

int32_t TLumoraCssParser::CountValues(TLumoraCssTokenKind stop1, TLumoraCssTokenKind stop2,
                                      TLumoraCssTokenKind stop3) {
  int32_t count = 0;
  const int32_t total = Tokens.Count();
  for (int32_t i = Index; i >= 0 && i < total; ++count) {
    const TLumoraCssTokenKind kind = Tokens[i]->Kind;
    if (kind == stop1 || kind == stop2 || kind == stop3) break;
    i = OpensValue(kind) ? MatchEnd(i) : i + 1;
  }
  return count;
}

void TLumoraCssParser::AppendValues(int32_t count, TLumoraCssTokenVector& into) {
  into.reserve(into.size() + static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) AppendValue(into);
}

// A block is built where it stands: nothing else is added to the list until
// its contents are read.
void TLumoraCssParser::AppendValue(TLumoraCssTokenVector& into) {
  const TLumoraCssToken* token = NextToken();
  if (!token) return;
  if (IsOpener(token->Kind)) {
    // The list is sized already, so the block stays where it is built.
    TLumoraCssToken& block = into.emplace_back(NewBlock(-100 - token->Kind));
    ConsumeBlockContents(block, static_cast<TLumoraCssTokenKind>(
                                    ClosingBracketOf(static_cast<char32_t>(token->Kind))));
  } else if (token->Kind == cssTokenFunctionStart) {
    if (token->OwnsText()) {
      // A name held by the token itself goes with a copy of it.
      TLumoraCssToken& function = into.emplace_back(token->Clone());
      function.Kind = cssTokenFunction;
      function.Children = std::make_unique<TLumoraCssTokenList>(FText);
      ConsumeBlockContents(function, ')');
    } else {
      TLumoraCssToken& function = into.emplace_back(NewBlock(cssTokenFunction));
      function.Text = token->Text;
      function.Source = token->Source;
      ConsumeBlockContents(function, ')');
    }
  } else if (!token->Children && !token->OwnsText()) {
    // The usual token: its fields copied straight into place.
    TLumoraCssToken& copy = into.emplace_back(token->Kind);
    copy.Value = token->Value;
    copy.IsNumberType = token->IsNumberType;
    copy.IsIdHash = token->IsIdHash;
    copy.Text = token->Text;
    copy.Source = token->Source;
  } else {
    into.push_back(token->CopyViewing());
  }
}

bool TLumoraCssParser::ConsumeComponentValue(TLumoraCssTokenList& into) {
  if (!PeekToken()) return false;
  AppendValue(into.Items());
  return true;
}

TLumoraCssToken TLumoraCssParser::ConsumeSimpleBlock(char32_t opener) {
  TLumoraCssToken block = NewBlock(-100 - static_cast<TLumoraCssTokenKind>(opener));
  ConsumeBlockContents(block, static_cast<TLumoraCssTokenKind>(ClosingBracketOf(opener)));
  return block;
}

TLumoraCssToken TLumoraCssParser::ConsumeFunction(std::string_view name) {
  TLumoraCssToken function = NewBlock(cssTokenFunction);
  function.Text = name;
  ConsumeBlockContents(function, ')');
  return function;
}

void TLumoraCssParser::ConsumeBlockContents(TLumoraCssToken& block, TLumoraCssTokenKind closer) {
  if (FDepth >= kMaxCssNesting) {
    SkipNestedContents(closer);
    return;
  }
  ++FDepth;
  AppendValues(CountValues(closer, NoStop, NoStop), block.Children->Items());
  // The closer, unless the list ended first.
  NextToken();
  --FDepth;
}

void TLumoraCssParser::SkipNestedContents(TLumoraCssTokenKind closer) {
  // The closers still awaited, innermost last: the same matching as the
  // recursive consumers, without their stack depth.
  std::vector<TLumoraCssTokenKind> awaited{closer};
  while (const TLumoraCssToken* token = NextToken()) {
    if (token->Kind == awaited.back()) {
      awaited.pop_back();
      if (awaited.empty()) return;
    } else if (IsOpener(token->Kind)) {
      awaited.push_back(
          static_cast<TLumoraCssTokenKind>(ClosingBracketOf(static_cast<char32_t>(token->Kind))));
    } else if (token->Kind == cssTokenFunctionStart) {
      awaited.push_back(')');
    }
  }
}

bool TLumoraCssParser::SetRuleBlock(TLumoraCssRawRule& rule, const TLumoraCssToken* token) {
  if (token->Kind == '{') {
    rule.Block = std::make_unique<TLumoraCssToken>(NewBlock(cssTokenBraceBlock));
    ConsumeBlockContents(*rule.Block, '}');
    return true;
  }
  if (token->Kind == cssTokenBraceBlock) {
    rule.Block = std::make_unique<TLumoraCssToken>(NewBlock(cssTokenBraceBlock));
    CloneCssTokens(TLumoraCssTokenSpan(*token->Children), *rule.Block->Children);
    return true;
  }
  return false;
}

TLumoraCssRawRuleList TLumoraCssParser::ConsumeRuleList(bool topLevel) {
  TLumoraCssRawRuleList rules;
  while (const TLumoraCssToken* token = NextToken()) {
    if (IsWhitespaceToken(token)) continue;
    if (token->Kind == cssTokenAtKeyword) {
      Reconsume();
      rules.push_back(ConsumeAtRule());
      continue;
    }
    if (topLevel && (token->Kind == cssTokenCdo || token->Kind == cssTokenCdc)) continue;
    Reconsume();
    if (auto rule = ConsumeQualifiedRule()) rules.push_back(std::move(rule));
  }
  return rules;
}

const TLumoraCssToken* TLumoraCssParser::ConsumePrelude(TLumoraCssRawRule& rule) {
  rule.Prelude.ShareText(FText);
  const TLumoraCssTokenKind semicolon = rule.IsAtRule ? ';' : '{';
  AppendValues(CountValues('{', cssTokenBraceBlock, semicolon), rule.Prelude.Items());
  return NextToken();
}

std::unique_ptr<TLumoraCssRawRule> TLumoraCssParser::ConsumeAtRule() {
  const TLumoraCssToken* keyword = NextToken();
  auto rule = std::make_unique<TLumoraCssRawRule>(true, CssTokenTextOf(keyword));
  if (const TLumoraCssToken* end = ConsumePrelude(*rule)) SetRuleBlock(*rule, end);
  return rule;
}

std::unique_ptr<TLumoraCssRawRule> TLumoraCssParser::ConsumeQualifiedRule() {
  auto rule = std::make_unique<TLumoraCssRawRule>(false, std::string());
  const TLumoraCssToken* end = ConsumePrelude(*rule);
  // A rule that never reached its block is dropped.
  if (!end) return nullptr;
  SetRuleBlock(*rule, end);
  return rule;
}

TLumoraCssRawDeclaration TLumoraCssParser::ConsumeDeclarationAfter(const TLumoraCssToken& name,
                                                                   bool toSemicolon) {
  TLumoraCssRawDeclaration declaration;
  TLumoraCssTokenList own;
  TLumoraCssTokenSpan value;
  if (!ViewValueAfterName(toSemicolon, value, own, declaration.Important)) return declaration;
  declaration.Name = LowerCaseAscii(name.Text);
  if (value.TextRef() == &own.TextRef())
    declaration.Value =
        TLumoraCssDeclarationValue(std::make_unique<TLumoraCssTokenList>(std::move(own)));
  else
    declaration.Value = TLumoraCssDeclarationValue(value);
  return declaration;
}

void TLumoraCssParser::DiscardToSemicolon() {
  // A parse error: everything up to the next ";" is discarded.
  for (const TLumoraCssToken* next = PeekToken(); next && next->Kind != ';'; next = PeekToken())
    Index = OpensValue(next->Kind) ? MatchEnd(Index) : Index + 1;
}

bool TLumoraCssParser::NextDeclaration(std::string_view& name, TLumoraCssTokenSpan& value,
                                       TLumoraCssTokenList& scratch, bool& important) {
  while (const TLumoraCssToken* token = NextToken()) {
    if (IsWhitespaceToken(token) || token->Kind == ';') continue;
    if (token->Kind == '&') {
      Reconsume();
      ConsumeQualifiedRule();
    } else if (token->Kind == cssTokenAtKeyword) {
      Reconsume();
      ConsumeAtRule();
    } else if (token->Kind == cssTokenIdent) {
      important = false;
      // An empty name (an escaped nothing) fails as the list's reader drops it.
      if (ViewValueAfterName(true, value, scratch, important) && !token->Text.empty()) {
        name = token->Text;
        return true;
      }
    } else {
      Reconsume();
      DiscardToSemicolon();
    }
  }
  return false;
}

bool TLumoraCssParser::ViewValueAfterName(bool toSemicolon, TLumoraCssTokenSpan& value,
                                          TLumoraCssTokenList& scratch, bool& important) {
  const TLumoraCssTokenKind stop = toSemicolon ? ';' : NoStop;
  while (PeekToken() && PeekToken()->Kind == cssTokenWhitespace) ++Index;
  const TLumoraCssToken* colon = PeekToken();
  if (!colon || colon->Kind != ':') {
    if (toSemicolon)
      DiscardToSemicolon();
    else
      Index = Tokens.Count();
    return false;
  }
  ++Index;
  while (PeekToken() && PeekToken()->Kind == cssTokenWhitespace) ++Index;
  const int32_t from = Index;
  int32_t end = from;
  while (end < Tokens.Count() && Tokens[end]->Kind != stop && !OpensValue(Tokens[end]->Kind)) ++end;
  if (end == Tokens.Count() || Tokens[end]->Kind == stop) {
    // Component values already: the value is a part of the list.
    Index = end;
    value = TrimDeclarationValue(Tokens.Sub(from, end - from), important);
    return true;
  }
  if (!scratch.ShareText(FText)) scratch = NewList();
  scratch.Clear();
  AppendValues(CountValues(stop, NoStop, NoStop), scratch.Items());
  FinishDeclarationValue(scratch, important);
  value = scratch;
  return true;
}

void TLumoraCssParser::ConsumeDeclarationList(TLumoraCssRawDeclarationList& declarations,
                                              TLumoraCssRawRuleList& rules) {
  while (const TLumoraCssToken* token = NextToken()) {
    if (IsWhitespaceToken(token) || token->Kind == ';') continue;
    if (token->Kind == '&') {
      Reconsume();
      if (auto rule = ConsumeQualifiedRule()) rules.push_back(std::move(rule));
    } else if (token->Kind == cssTokenAtKeyword) {
      Reconsume();
      rules.push_back(ConsumeAtRule());
    } else if (token->Kind == cssTokenIdent) {
      TLumoraCssRawDeclaration declaration = ConsumeDeclarationAfter(*token, true);
      if (!declaration.Name.empty()) declarations.push_back(std::move(declaration));
    } else {
      Reconsume();
      DiscardToSemicolon();
    }
  }
}

TLumoraCssRawDeclaration TLumoraCssParser::ConsumeDeclaration() {
  const TLumoraCssToken* name = NextToken();
  if (!name) return TLumoraCssRawDeclaration();
  return ConsumeDeclarationAfter(*name, false);
}

TLumoraCssRawRuleList ParseCssRuleList(TLumoraCssTokenSpan tokens, bool topLevel) {
  TLumoraCssParser parser(tokens);
  return parser.ConsumeRuleList(topLevel);
}

TLumoraCssRawRuleList ParseCssRuleList(TLumoraCssTokenList&& tokens, bool topLevel) {
  // Only folded component values can be moved as they stand.
  for (const TLumoraCssToken* token : tokens)
    if (OpensValue(token->Kind)) return ParseCssRuleList(TLumoraCssTokenSpan(tokens), topLevel);
  TLumoraCssTokenVector& items = tokens.Items();
  const size_t count = items.size();
  TLumoraCssRawRuleList rules;
  size_t i = 0;
  while (i < count) {
    const TLumoraCssTokenKind kind = items[i].Kind;
    const bool isAtRule = kind == cssTokenAtKeyword;
    if (kind == cssTokenWhitespace ||
        (!isAtRule && topLevel && (kind == cssTokenCdo || kind == cssTokenCdc))) {
      ++i;
      continue;
    }
    auto rule = std::make_unique<TLumoraCssRawRule>(
        isAtRule, isAtRule ? std::string(items[i++].Text) : std::string());
    const size_t start = i;
    while (i < count && items[i].Kind != cssTokenBraceBlock && !(isAtRule && items[i].Kind == ';'))
      ++i;
    rule->Prelude.ShareText(tokens.TextRef());
    TLumoraCssTokenVector& prelude = rule->Prelude.Items();
    prelude.reserve(i - start);
    for (size_t j = start; j < i; ++j) prelude.push_back(std::move(items[j]));
    if (i < count) {
      if (items[i].Kind == cssTokenBraceBlock)
        rule->Block = std::make_unique<TLumoraCssToken>(std::move(items[i]));
      ++i;
    } else if (!isAtRule) {
      // A rule that never reached its block is dropped.
      break;
    }
    rules.push_back(std::move(rule));
  }
  return rules;
}

bool TLumoraCssRuleReader::NextRuleInPlace(TLumoraCssRuleView& rule) {
  // The rule goes before the next is read, so its lists may keep the room
  // they were read into.
  FTokenizer.ShortLivedValues = true;
  return ReadRule(rule);
}

const TLumoraCssBlockExtent* TLumoraCssRuleReader::FindBlockExtent(
    const TLumoraCssToken& block) const {
  // Blocks are noted as they close, so the rules of an @media block are
  // asked for in the order of their notes: each search goes on from where
  // the last one ended, and a walk over the rule's blocks costs their
  // number once.
  const std::vector<TLumoraCssBlockExtent>& extents = FTokenizer.BlockExtents;
  for (size_t i = FNextExtent; i < extents.size(); ++i)
    if (extents[i].Children == block.Children.get()) {
      FNextExtent = i + 1;
      return &extents[i];
    }
  return nullptr;
}

bool TLumoraCssRuleReader::ReadRule(TLumoraCssRuleView& rule) {
  // Room reserved at most, in values (a quarter of a gigabyte of address
  // space, touched only as far as used); a longer prelude grows as lists do.
  constexpr size_t MostReservedValues = size_t{1} << 22;
  // Values are read straight into the prelude being gathered; the one that
  // ends it is taken off again, unless it is the rule's block.
  for (;;) {
    FPrelude.clear();
    FTokenizer.BlockExtents.clear();
    FNextExtent = 0;
    TLumoraCssToken& first = FPrelude.emplace_back();
    FTokenizer.ConsumeFoldedValueInto(first);
    const TLumoraCssTokenKind kind = first.Kind;
    if (kind == cssTokenEof) return false;
    const bool isAtRule = kind == cssTokenAtKeyword;
    if (kind == cssTokenWhitespace ||
        (!isAtRule && FTopLevel && (kind == cssTokenCdo || kind == cssTokenCdc)))
      continue;
    // The name views the tokenizer's text, which outlives the token.
    std::string_view name;
    if (isAtRule) {
      name = first.Text;
      FPrelude.pop_back();
      FTokenizer.ConsumeFoldedValueInto(FPrelude.emplace_back());
    }
    bool hasBlock = false;
    for (;;) {
      const TLumoraCssTokenKind valueKind = FPrelude.back().Kind;
      // A rule that never reached its block is dropped.
      if (valueKind == cssTokenEof && !isAtRule) return false;
      if (valueKind == cssTokenBraceBlock) {
        hasBlock = true;
        break;
      }
      if (valueKind == cssTokenEof || (isAtRule && valueKind == ';')) {
        FPrelude.pop_back();
        break;
      }
      // Past a few thousand values the prelude is hostile: room for as
      // many as bytes remain (no value is shorter than a byte) is reserved
      // once, and only the part used is ever touched, instead of moving a
      // megabyte selector's values at every doubling.
      if (FPrelude.size() == HandOverFrom && FPrelude.capacity() < 2 * HandOverFrom) {
        const size_t remaining = static_cast<size_t>(FTokenizer.Length - FTokenizer.Position);
        FPrelude.reserve(FPrelude.size() + std::min(remaining, MostReservedValues) + 1);
      }
      FTokenizer.ConsumeFoldedValueInto(FPrelude.emplace_back());
    }
    const size_t preludeCount = FPrelude.size() - (hasBlock ? 1 : 0);
    rule.IsAtRule = isAtRule;
    rule.Name = name;
    rule.Prelude = TLumoraCssTokenSpan(FPrelude.data(), static_cast<int32_t>(preludeCount), &FText);
    rule.Block = hasBlock ? &FPrelude.back() : nullptr;
    return true;
  }
}

std::unique_ptr<TLumoraCssRawRule> TLumoraCssRuleReader::NextRule() {
  // The rule may be kept for long: its lists are sized to what they hold.
  FTokenizer.ShortLivedValues = false;
  TLumoraCssRuleView view;
  if (!ReadRule(view)) return nullptr;
  auto rule = std::make_unique<TLumoraCssRawRule>(view.IsAtRule, std::string(view.Name));
  if (view.Block) {
    rule->Block = std::make_unique<TLumoraCssToken>(std::move(FPrelude.back()));
    FPrelude.pop_back();
  }
  rule->Prelude.ShareText(FText);
  TLumoraCssTokenVector& prelude = rule->Prelude.Items();
  // A long prelude is handed over whole: copying a megabyte selector's
  // tokens doubled the memory it touched. Short ones are copied to their
  // size, and the reader keeps its room for the next rule.
  if (FPrelude.size() >= HandOverFrom) {
    prelude = std::move(FPrelude);
    FPrelude = TLumoraCssTokenVector();
    return rule;
  }
  prelude.reserve(FPrelude.size());
  for (TLumoraCssToken& token : FPrelude) prelude.push_back(std::move(token));
  return rule;
}

void ParseCssDeclarationList(TLumoraCssTokenSpan tokens, TLumoraCssRawDeclarationList& declarations,
                             TLumoraCssRawRuleList& rules) {
  declarations.clear();
  rules.clear();
  TLumoraCssParser parser(tokens);
  parser.ConsumeDeclarationList(declarations, rules);
}

void FoldCssComponentValues(TLumoraCssTokenList& tokens) {
  // The list is consumed, so its tokens move into the result; a function
  // start or an opener becomes the container itself (a block without its
  // source). Values wait on a stack until their container closes, so each
  // list of children is allocated once at its final size. The stack is the
  // front of the list itself: it never holds more tokens than were read, so
  // it only ever writes over tokens already taken, and what remains on it
  // at the end is the top level. The open containers are on an explicit
  // stack rather than the call stack.
  struct OpenContainer {
    // Where the container's values start on the stack, just past itself.
    size_t mark;
    TLumoraCssTokenKind closer;
  };
  TLumoraCssTokenVector& items = tokens.Items();
  const TLumoraCssTextRef& text = tokens.TextRef();
  size_t top = 0;
  std::vector<OpenContainer> open;
  // Closers awaited inside a container opened past the nesting limit.
  std::vector<TLumoraCssTokenKind> skipped;
  const auto close = [&] {
    const size_t mark = open.back().mark;
    open.pop_back();
    TLumoraCssTokenVector& children = items[mark - 1].Children->Items();
    children.reserve(top - mark);
    for (size_t i = mark; i < top; ++i) children.push_back(std::move(items[i]));
    top = mark;
  };
  const auto push = [&](TLumoraCssToken& token) {
    if (&items[top] != &token) items[top] = std::move(token);
    ++top;
  };
  for (TLumoraCssToken& token : items) {
    TLumoraCssTokenKind kind = token.Kind;
    TLumoraCssTokenKind closer = kind == cssTokenFunctionStart ? ')' : cssTokenEof;
    if (IsOpener(kind))
      closer = static_cast<TLumoraCssTokenKind>(ClosingBracketOf(static_cast<char32_t>(kind)));
    if (!skipped.empty()) {
      if (kind == skipped.back())
        skipped.pop_back();
      else if (closer != cssTokenEof)
        skipped.push_back(closer);
      continue;
    }
    if (!open.empty() && kind == open.back().closer) {
      close();
      continue;
    }
    if (closer == cssTokenEof) {
      push(token);
      continue;
    }
    if (kind == cssTokenFunctionStart) {
      token.Kind = cssTokenFunction;
    } else {
      token.Kind = -100 - kind;
      token.Source = {};
    }
    token.Children = std::make_unique<TLumoraCssTokenList>(text);
    push(token);
    if (static_cast<int>(open.size()) < kMaxCssNesting)
      open.push_back({top, closer});
    else
      skipped.push_back(closer);
  }
  while (!open.empty()) close();
  items.erase(items.begin() + static_cast<std::ptrdiff_t>(top), items.end());
}

void RemoveCssWhitespace(TLumoraCssTokenList& tokens, TLumoraCssKeepWhitespace keep) {
  RemoveWhitespaceTokens(tokens, keep);
}

TLumoraCssTokenList& ProcessCssTokens(TLumoraCssTokenList& tokens, int flags,
                                      TLumoraCssKeepWhitespace keep) {
  if (flags & cssProcessFold) FoldCssComponentValues(tokens);
  if (flags & cssProcessRemoveWhitespace) RemoveCssWhitespace(tokens, keep);
  return tokens;
}

TLumoraCssTokenList ParseCssText(std::string_view text, int flags, TLumoraCssKeepWhitespace keep) {
  TLumoraCssTokenList tokens =
      (flags & cssProcessFold) ? TokenizeCssFolded(text) : TokenizeCss(text);
  if (flags & cssProcessRemoveWhitespace) RemoveCssWhitespace(tokens, keep);
  return tokens;
}

const TLumoraCssToken* CssTokenAtIndex(TLumoraCssTokenSpan list, int32_t index) {
  if (index < 0) index += list.Count();
  if (index < 0 || index >= list.Count()) return nullptr;
  return list[index];
}

void DeleteCssTokens(TLumoraCssTokenList& list, int32_t index, int32_t count) {
  if (index < 0) index += list.Count();
  list.DeleteRange(index, count);
}

void TrimCssWhitespace(TLumoraCssTokenList& list) {
  int32_t end = list.Count();
  while (end > 0 && IsWhitespaceToken(list[end - 1])) --end;
  list.DeleteRange(end, list.Count() - end);
  int32_t start = 0;
  while (start < list.Count() && IsWhitespaceToken(list[start])) ++start;
  list.DeleteRange(0, start);
}

std::vector<TLumoraCssTokenSpan> SplitCssTokensAtCommas(TLumoraCssTokenSpan list) {
  std::vector<TLumoraCssTokenSpan> parts;
  int32_t start = 0;
  for (int32_t i = 0; i < list.Count(); ++i) {
    if (list[i]->Kind != ',') continue;
    parts.push_back(list.Sub(start, i - start));
    start = i + 1;
  }
  parts.push_back(list.Sub(start));
  return parts;
}

bool CssTokensValid(TLumoraCssTokenSpan list) {
  if (list.Empty()) return false;
  for (const TLumoraCssToken* token : list) {
    if (IsInvalidAnywhere(token->Kind) || !ChildrenValid(token)) return false;
  }
  return true;
}

bool CssTokensValidFrom(TLumoraCssTokenSpan list, int32_t start) {
  if (start >= list.Count()) return false;
  for (int32_t i = std::max(start, 0); i < list.Count(); ++i) {
    const TLumoraCssToken* token = list[i];
    if (token->Kind == '!' || token->Kind == ';' || IsInvalidAnywhere(token->Kind) ||
        !ChildrenValid(token))
      return false;
  }
  return true;
}

bool SkipCssWhitespace(TLumoraCssTokenSpan list, int32_t& index) {
  if (index < 0) return false;
  int32_t start = index;
  while (index < list.Count() && IsWhitespaceToken(list[index])) ++index;
  return index != start;
}

}  // namespace lumora
