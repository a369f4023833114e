#include "render/css/CssToken.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>

#include "render/foundation/StrUtils.h"

namespace lumora {

TLumoraCssTokenList::~TLumoraCssTokenList() { Clear(); }

TLumoraCssTokenList::TLumoraCssTokenList(TLumoraCssTokenList&& other) noexcept
    : FItems(std::move(other.FItems)), FOwnsObjects(other.FOwnsObjects) {
  other.FItems.clear();
}

TLumoraCssTokenList& TLumoraCssTokenList::operator=(TLumoraCssTokenList&& other) noexcept {
  if (this != &other) {
    Clear();
    FItems = std::move(other.FItems);
    FOwnsObjects = other.FOwnsObjects;
    other.FItems.clear();
  }
  return *this;
}

TLumoraCssToken* TLumoraCssTokenList::At(int32_t index) const {
  if (index < 0 || index >= Count()) throw std::out_of_range("List index out of bounds");
  return FItems[static_cast<size_t>(index)];
}

void TLumoraCssTokenList::Add(std::unique_ptr<TLumoraCssToken> token) {
  // A view never frees what it holds; handing it a new token would lose it.
  assert(FOwnsObjects);
  FItems.push_back(token.release());
}

void TLumoraCssTokenList::AddView(TLumoraCssToken* token) { FItems.push_back(token); }

void TLumoraCssTokenList::FreeItems(size_t from, size_t to) {
  if (!FOwnsObjects) return;
  for (size_t i = from; i < to; ++i) delete FItems[i];
}

void TLumoraCssTokenList::Delete(int32_t index) { DeleteRange(index, 1); }

void TLumoraCssTokenList::DeleteRange(int32_t index, int32_t count) {
  if (index < 0 || count <= 0 || index >= Count()) return;
  size_t from = static_cast<size_t>(index);
  size_t to = std::min(FItems.size(), from + static_cast<size_t>(count));
  FreeItems(from, to);
  FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(from),
               FItems.begin() + static_cast<std::ptrdiff_t>(to));
}

void TLumoraCssTokenList::Clear() {
  FreeItems(0, FItems.size());
  FItems.clear();
}

std::vector<TLumoraCssToken*> TLumoraCssTokenList::Release() {
  std::vector<TLumoraCssToken*> items = std::move(FItems);
  FItems.clear();
  return items;
}

TLumoraCssToken::TLumoraCssToken(TLumoraCssTokenKind kind) : Kind(kind) {
  if (IsBlock()) Children = std::make_unique<TLumoraCssTokenList>();
}

TLumoraCssToken::TLumoraCssToken(TLumoraCssTokenKind kind, float value, bool isNumberType,
                                 std::string text)
    : TLumoraCssToken(kind) {
  Value = value;
  IsNumberType = isNumberType;
  Text = std::move(text);
}

TLumoraCssToken::TLumoraCssToken(TLumoraCssTokenKind kind, std::string text)
    : TLumoraCssToken(kind) {
  Text = std::move(text);
}

TLumoraCssToken::~TLumoraCssToken() {
  // A list that only views its tokens frees none of them.
  if (!Children || Children->Empty() || !Children->OwnsObjects()) return;
  // Detach every descendant before freeing it, so each delete meets a token
  // without children and the teardown never recurses.
  std::vector<TLumoraCssToken*> pending = Children->Release();
  while (!pending.empty()) {
    TLumoraCssToken* token = pending.back();
    pending.pop_back();
    if (token->Children && !token->Children->Empty()) {
      if (token->Children->OwnsObjects()) {
        for (TLumoraCssToken* child : token->Children->Release()) pending.push_back(child);
      }
    }
    delete token;
  }
}

std::string TLumoraCssToken::GetLowerText() const {
  if (Kind != cssTokenIdent) return std::string();
  if (Text.size() >= 2 && Text[0] == '-' && Text[1] == '-') return Text;
  return LowerCaseAscii(Text);
}

std::unique_ptr<TLumoraCssToken> TLumoraCssToken::Clone() const {
  auto copy = std::make_unique<TLumoraCssToken>(Kind, Value, IsNumberType, Text);
  copy->IsIdHash = IsIdHash;
  copy->Source = Source;
  if (Children && copy->Children) CloneCssTokens(Children.get(), *copy->Children);
  return copy;
}

void CloneCssTokens(const TLumoraCssTokenList* source, TLumoraCssTokenList& target) {
  if (!source) return;
  target.Reserve(static_cast<size_t>(target.Count() + source->Count()));
  for (TLumoraCssToken* token : *source) target.Add(token->Clone());
}

namespace {

void AppendTokenText(std::string& out, const TLumoraCssToken& token, bool spaced);

void AppendTokensText(std::string& out, const TLumoraCssTokenList& list, int32_t start, int32_t end,
                      bool spaced) {
  for (int32_t i = start; i < end; ++i) {
    if (spaced && i > start) out += ' ';
    AppendTokenText(out, *list[i], spaced);
  }
}

void AppendTokenText(std::string& out, const TLumoraCssToken& token, bool spaced) {
  if (!token.IsBlock()) {
    out += token.Source;
    // A lone backslash is a delimiter only before a line break; before the space
    // of spaced output or the end it would start an escape instead.
    if (spaced && token.Kind == '\\') out += '\n';
    return;
  }
  char opener = '(';
  if (token.Kind == cssTokenFunction) {
    // The name as written, "(" included: an escaped name such as "\31 a("
    // written unescaped would read back as other tokens. The blanks that
    // url( may keep before a quoted address are left to the children.
    if (token.Source.empty())
      out += token.Text + opener;
    else
      out.append(token.Source, 0, token.Source.find_last_not_of(" \t\n") + 1);
  } else {
    opener = static_cast<char>(-100 - token.Kind);
    out += opener;
  }
  if (token.Children) AppendTokensText(out, *token.Children, 0, token.Children->Count(), spaced);
  out += static_cast<char>(ClosingBracketOf(static_cast<unsigned char>(opener)));
}

}  // namespace

std::string CssTokenToText(const TLumoraCssToken& token, bool spaced) {
  std::string out;
  AppendTokenText(out, token, spaced);
  return out;
}

std::string CssTokensToText(const TLumoraCssTokenList& list, int32_t start, int32_t count,
                            bool spaced) {
  if (start < 0) start = 0;
  // 64 bits: a count up to the largest int must not wrap the end around.
  const int64_t wanted = count < 0 ? list.Count() : static_cast<int64_t>(start) + count;
  const int32_t end = static_cast<int32_t>(std::min<int64_t>(list.Count(), wanted));
  std::string out;
  AppendTokensText(out, list, start, end, spaced);
  return out;
}

}  // namespace lumora
