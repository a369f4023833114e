#include "render/css/CssParser.h"

#include "render/css/CssTokenizer.h"
#include "render/foundation/StrUtils.h"

namespace lumora {

namespace {

// Lists up to this size lose their whitespace by in-place deletion; longer
// ones are rebuilt in one pass so they never pay for repeated deletions.
constexpr int32_t InPlaceWhitespaceLimit = 50;

bool IsOpener(TLumoraCssTokenKind kind) { return kind == '(' || kind == '[' || kind == '{'; }

bool IsWhitespaceToken(const TLumoraCssToken* token) { return token->Kind == cssTokenWhitespace; }

// Builds a declaration from its component values, the name first; the
// tokens are moved into the value, not copied.
TLumoraCssRawDeclaration DeclarationFromComponents(TLumoraCssTokenList components) {
  TLumoraCssRawDeclaration declaration;
  std::vector<TLumoraCssToken*> items = components.Release();
  std::vector<std::unique_ptr<TLumoraCssToken>> owned;
  owned.reserve(items.size());
  for (TLumoraCssToken* token : items) owned.emplace_back(token);

  declaration.Name = LowerCaseAscii(owned[0]->Text);
  size_t i = 1;
  while (i < owned.size() && IsWhitespaceToken(owned[i].get())) ++i;
  if (i >= owned.size() || owned[i]->Kind != ':') {
    declaration.Name.clear();
    return declaration;
  }
  ++i;
  while (i < owned.size() && IsWhitespaceToken(owned[i].get())) ++i;
  declaration.Value = std::make_unique<TLumoraCssTokenList>();
  TLumoraCssTokenList& value = *declaration.Value;
  value.Reserve(owned.size() - i);
  for (; i < owned.size(); ++i) value.Add(std::move(owned[i]));
  TrimCssWhitespace(value);
  int32_t n = value.Count();
  if (n >= 2 && value[n - 1]->Kind == cssTokenIdent &&
      SameTextAscii(value[n - 1]->Text, "important") && value[n - 2]->Kind == '!') {
    value.DeleteRange(n - 2, 2);
    declaration.Important = true;
  }
  TrimCssWhitespace(value);
  return declaration;
}

void RemoveWhitespaceInPlace(TLumoraCssTokenList& list, TLumoraCssKeepWhitespace keep) {
  int32_t i = 0;
  while (i < list.Count()) {
    TLumoraCssToken* token = list[i];
    if (IsWhitespaceToken(token)) {
      const TLumoraCssToken* before = i > 0 ? list[i - 1] : nullptr;
      const TLumoraCssToken* after = i + 1 < list.Count() ? list[i + 1] : nullptr;
      if (!keep || !keep(before, after)) {
        list.Delete(i);
        continue;
      }
    } else if (token->IsBlock()) {
      RemoveCssWhitespace(*token->Children, keep);
    }
    ++i;
  }
}

void RemoveWhitespaceByRebuild(TLumoraCssTokenList& list, TLumoraCssKeepWhitespace keep) {
  int32_t count = list.Count();
  std::vector<bool> removed(static_cast<size_t>(count), false);
  bool anyRemoved = false;
  for (int32_t i = 0; i < count; ++i) {
    TLumoraCssToken* token = list[i];
    if (IsWhitespaceToken(token)) {
      const TLumoraCssToken* before = i > 0 ? list[i - 1] : nullptr;
      const TLumoraCssToken* after = i + 1 < count ? list[i + 1] : nullptr;
      if (!keep || !keep(before, after)) {
        removed[static_cast<size_t>(i)] = true;
        anyRemoved = true;
      }
    } else if (token->IsBlock()) {
      RemoveCssWhitespace(*token->Children, keep);
    }
  }
  if (!anyRemoved) return;
  bool owns = list.OwnsObjects();
  std::vector<TLumoraCssToken*> items = list.Release();
  list.Reserve(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    if (removed[i]) {
      if (owns) delete items[i];
    } else if (owns) {
      list.Add(std::unique_ptr<TLumoraCssToken>(items[i]));
    } else {
      list.AddView(items[i]);
    }
  }
}

bool IsInvalidAnywhere(TLumoraCssTokenKind kind) {
  return kind == ')' || kind == ']' || kind == '}' || kind == cssTokenBadString ||
         kind == cssTokenBadUrl;
}

bool ChildrenValid(const TLumoraCssToken* token) {
  return !token->IsBlock() || token->Children->Empty() || CssTokensValid(*token->Children);
}

}  // namespace

TLumoraCssToken* TLumoraCssParser::NextToken() {
  if (Index < 0 || Index >= Tokens->Count()) return nullptr;
  return (*Tokens)[Index++];
}

TLumoraCssToken* TLumoraCssParser::PeekToken() const {
  if (Index < 0 || Index >= Tokens->Count()) return nullptr;
  return (*Tokens)[Index];
}

TLumoraCssTokenKind CssTokenKindOf(const TLumoraCssToken* token) {
  return token ? token->Kind : cssTokenEof;
}

std::string CssTokenTextOf(const TLumoraCssToken* token) {
  return token ? token->Text : std::string();
}

std::unique_ptr<TLumoraCssToken> TLumoraCssParser::ConsumeComponentValue() {
  TLumoraCssToken* token = NextToken();
  if (!token) return nullptr;
  if (IsOpener(token->Kind)) return ConsumeSimpleBlock(static_cast<char32_t>(token->Kind));
  if (token->Kind == cssTokenFunctionStart) {
    const std::string& source = token->Source;
    auto function = ConsumeFunction(token->Text);
    function->Source = source;
    return function;
  }
  return token->Clone();
}

std::unique_ptr<TLumoraCssToken> TLumoraCssParser::ConsumeSimpleBlock(char32_t opener) {
  auto block = std::make_unique<TLumoraCssToken>(-100 - static_cast<TLumoraCssTokenKind>(opener));
  return ConsumeBlockContents(std::move(block),
                              static_cast<TLumoraCssTokenKind>(ClosingBracketOf(opener)));
}

std::unique_ptr<TLumoraCssToken> TLumoraCssParser::ConsumeFunction(const std::string& name) {
  auto function = std::make_unique<TLumoraCssToken>(cssTokenFunction, name);
  return ConsumeBlockContents(std::move(function), ')');
}

std::unique_ptr<TLumoraCssToken> TLumoraCssParser::ConsumeBlockContents(
    std::unique_ptr<TLumoraCssToken> block, TLumoraCssTokenKind closer) {
  if (FDepth >= MaxCssNesting) {
    SkipNestedContents(closer);
    return block;
  }
  ++FDepth;
  while (TLumoraCssToken* token = NextToken()) {
    if (token->Kind == closer) break;
    Reconsume();
    block->Children->Add(ConsumeComponentValue());
  }
  --FDepth;
  return block;
}

void TLumoraCssParser::SkipNestedContents(TLumoraCssTokenKind closer) {
  // The closers still awaited, innermost last: the same matching as the
  // recursive consumers, without their stack depth.
  std::vector<TLumoraCssTokenKind> awaited{closer};
  while (TLumoraCssToken* token = NextToken()) {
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
    rule.Block = ConsumeSimpleBlock('{');
    return true;
  }
  if (token->Kind == cssTokenBraceBlock) {
    rule.Block = std::make_unique<TLumoraCssToken>(cssTokenBraceBlock, token->Text);
    CloneCssTokens(token->Children.get(), *rule.Block->Children);
    return true;
  }
  return false;
}

TLumoraCssRawRuleList TLumoraCssParser::ConsumeRuleList(bool topLevel) {
  TLumoraCssRawRuleList rules;
  while (TLumoraCssToken* token = NextToken()) {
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

std::unique_ptr<TLumoraCssRawRule> TLumoraCssParser::ConsumeAtRule() {
  TLumoraCssToken* keyword = NextToken();
  auto rule = std::make_unique<TLumoraCssRawRule>(true, CssTokenTextOf(keyword));
  while (TLumoraCssToken* token = NextToken()) {
    if (token->Kind == ';' || SetRuleBlock(*rule, token)) return rule;
    Reconsume();
    rule->Prelude.Add(ConsumeComponentValue());
  }
  return rule;
}

std::unique_ptr<TLumoraCssRawRule> TLumoraCssParser::ConsumeQualifiedRule() {
  auto rule = std::make_unique<TLumoraCssRawRule>(false, std::string());
  while (TLumoraCssToken* token = NextToken()) {
    if (SetRuleBlock(*rule, token)) return rule;
    Reconsume();
    rule->Prelude.Add(ConsumeComponentValue());
  }
  // A rule that never reached its block is dropped.
  return nullptr;
}

void TLumoraCssParser::ConsumeDeclarationList(TLumoraCssRawDeclarationList& declarations,
                                              TLumoraCssRawRuleList& rules) {
  while (TLumoraCssToken* token = NextToken()) {
    if (IsWhitespaceToken(token) || token->Kind == ';') continue;
    if (token->Kind == '&') {
      Reconsume();
      if (auto rule = ConsumeQualifiedRule()) rules.push_back(std::move(rule));
    } else if (token->Kind == cssTokenAtKeyword) {
      Reconsume();
      rules.push_back(ConsumeAtRule());
    } else if (token->Kind == cssTokenIdent) {
      TLumoraCssTokenList components;
      components.Add(token->Clone());
      for (TLumoraCssToken* next = PeekToken(); next && next->Kind != ';'; next = PeekToken())
        components.Add(ConsumeComponentValue());
      TLumoraCssRawDeclaration declaration = DeclarationFromComponents(std::move(components));
      if (!declaration.Name.empty()) declarations.push_back(std::move(declaration));
    } else {
      // A parse error: everything up to the next ";" is discarded.
      Reconsume();
      for (TLumoraCssToken* next = PeekToken(); next && next->Kind != ';'; next = PeekToken())
        ConsumeComponentValue();
    }
  }
}

TLumoraCssRawDeclaration TLumoraCssParser::ConsumeDeclaration() {
  TLumoraCssTokenList components;
  TLumoraCssToken* name = NextToken();
  if (!name) return TLumoraCssRawDeclaration();
  components.Add(name->Clone());
  while (auto component = ConsumeComponentValue()) components.Add(std::move(component));
  return DeclarationFromComponents(std::move(components));
}

TLumoraCssRawRuleList ParseCssRuleList(const TLumoraCssTokenList& tokens, bool topLevel) {
  TLumoraCssParser parser(tokens);
  return parser.ConsumeRuleList(topLevel);
}

void ParseCssDeclarationList(const TLumoraCssTokenList& tokens,
                             TLumoraCssRawDeclarationList& declarations,
                             TLumoraCssRawRuleList& rules) {
  declarations.clear();
  rules.clear();
  TLumoraCssParser parser(tokens);
  parser.ConsumeDeclarationList(declarations, rules);
}

void FoldCssComponentValues(TLumoraCssTokenList& tokens) {
  // The list is consumed, so its plain tokens move into the result instead
  // of being cloned; functions and blocks are built afresh without source.
  // The open containers live on an explicit stack rather than the call stack.
  struct OpenContainer {
    TLumoraCssTokenList* children;
    TLumoraCssTokenKind closer;
  };
  std::vector<std::unique_ptr<TLumoraCssToken>> owned;
  owned.reserve(static_cast<size_t>(tokens.Count()));
  if (tokens.OwnsObjects()) {
    for (TLumoraCssToken* token : tokens.Release()) owned.emplace_back(token);
  } else {
    // A view's tokens belong to someone else: fold copies of them.
    for (TLumoraCssToken* token : tokens) owned.push_back(token->Clone());
  }

  TLumoraCssTokenList folded;
  std::vector<OpenContainer> open;
  // Closers awaited inside a container opened past the nesting limit.
  std::vector<TLumoraCssTokenKind> skipped;
  for (std::unique_ptr<TLumoraCssToken>& token : owned) {
    TLumoraCssTokenKind kind = token->Kind;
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
      open.pop_back();
      continue;
    }
    TLumoraCssTokenList& target = open.empty() ? folded : *open.back().children;
    if (closer == cssTokenEof) {
      target.Add(std::move(token));
      continue;
    }
    auto container = kind == cssTokenFunctionStart
                         ? std::make_unique<TLumoraCssToken>(cssTokenFunction, token->Text)
                         : std::make_unique<TLumoraCssToken>(-100 - kind);
    if (kind == cssTokenFunctionStart) container->Source = std::move(token->Source);
    TLumoraCssTokenList* children = container->Children.get();
    target.Add(std::move(container));
    if (static_cast<int>(open.size()) < MaxCssNesting)
      open.push_back({children, closer});
    else
      skipped.push_back(closer);
  }
  tokens = std::move(folded);
}

void RemoveCssWhitespace(TLumoraCssTokenList& tokens, TLumoraCssKeepWhitespace keep) {
  if (tokens.Count() <= InPlaceWhitespaceLimit)
    RemoveWhitespaceInPlace(tokens, keep);
  else
    RemoveWhitespaceByRebuild(tokens, keep);
}

TLumoraCssTokenList& ProcessCssTokens(TLumoraCssTokenList& tokens, int flags,
                                      TLumoraCssKeepWhitespace keep) {
  if (flags & cssProcessFold) FoldCssComponentValues(tokens);
  if (flags & cssProcessRemoveWhitespace) RemoveCssWhitespace(tokens, keep);
  return tokens;
}

TLumoraCssTokenList ParseCssText(std::string_view text, int flags, TLumoraCssKeepWhitespace keep) {
  TLumoraCssTokenList tokens = TokenizeCss(text);
  ProcessCssTokens(tokens, flags, keep);
  return tokens;
}

TLumoraCssToken* CssTokenAtIndex(const TLumoraCssTokenList& list, int32_t index) {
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

std::vector<TLumoraCssTokenList> SplitCssTokensAtCommas(const TLumoraCssTokenList& list) {
  std::vector<TLumoraCssTokenList> parts;
  parts.emplace_back(false);
  for (TLumoraCssToken* token : list) {
    if (token->Kind == ',')
      parts.emplace_back(false);
    else
      parts.back().AddView(token);
  }
  return parts;
}

bool CssTokensValid(const TLumoraCssTokenList& list) {
  if (list.Empty()) return false;
  for (const TLumoraCssToken* token : list) {
    if (IsInvalidAnywhere(token->Kind) || !ChildrenValid(token)) return false;
  }
  return true;
}

bool CssTokensValidFrom(const TLumoraCssTokenList& list, int32_t start) {
  if (start >= list.Count()) return false;
  for (int32_t i = std::max(start, 0); i < list.Count(); ++i) {
    const TLumoraCssToken* token = list[i];
    if (token->Kind == '!' || token->Kind == ';' || IsInvalidAnywhere(token->Kind) ||
        !ChildrenValid(token))
      return false;
  }
  return true;
}

bool SkipCssWhitespace(const TLumoraCssTokenList& list, int32_t& index) {
  if (index < 0) return false;
  int32_t start = index;
  while (index < list.Count() && IsWhitespaceToken(list[index])) ++index;
  return index != start;
}

}  // namespace lumora
