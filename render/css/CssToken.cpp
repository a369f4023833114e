#include "render/css/CssToken.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "render/css/CssTokenizer.h"
#include "render/foundation/Limits.h"
#include "render/foundation/StrUtils.h"

namespace lumora {

namespace {

// Decoded texts are few and short; they share blocks of this size, and a
// longer one gets a block of its own.
constexpr size_t TextBlockSize = 4096;

bool Within(std::string_view inner, std::string_view outer) {
  return !inner.empty() && inner.data() >= outer.data() &&
         inner.data() + inner.size() <= outer.data() + outer.size();
}

}  // namespace

TLumoraCssTextStore::TLumoraCssTextStore(TLumoraCssSourceRef shared) : FShared(std::move(shared)) {}

std::string_view TLumoraCssTextStore::Source() const {
  if (FShared) return FShared->Padded();
  return {FSource.data(), FSource.size()};
}

std::string_view TLumoraCssTextStore::Keep(std::string_view text) {
  if (text.empty()) return {};
  if (text.size() > FBlockSize - FBlockUsed) {
    const size_t size = std::max(TextBlockSize, text.size());
    FBlocks.push_back(std::make_unique<char[]>(size));
    FBlockSize = size;
    FBlockUsed = 0;
  }
  char* at = FBlocks.back().get() + FBlockUsed;
  std::memcpy(at, text.data(), text.size());
  FBlockUsed += text.size();
  return {at, text.size()};
}

void TLumoraCssToken::MakeChildren() { Children = std::make_unique<TLumoraCssTokenList>(); }

TLumoraCssToken::TLumoraCssToken(TLumoraCssTokenKind kind, float value, bool isNumberType,
                                 std::string_view text)
    : TLumoraCssToken(kind, text) {
  Value = value;
  IsNumberType = isNumberType;
}

TLumoraCssToken::TLumoraCssToken(TLumoraCssTokenKind kind, std::string_view text)
    : TLumoraCssToken(kind) {
  if (text.empty()) return;
  FOwnedText = std::make_unique<char[]>(text.size());
  std::memcpy(FOwnedText.get(), text.data(), text.size());
  Text = std::string_view(FOwnedText.get(), text.size());
}

TLumoraCssToken& TLumoraCssToken::AssignOver(TLumoraCssToken&& other) noexcept {
  if (this == &other) return *this;
  // What this token held goes with a temporary, whose destructor frees a
  // deep subtree without recursion, after other (which may be part of
  // that subtree) has been taken.
  TLumoraCssToken old(std::move(*this));
  AssignFields(other);
  return *this;
}

namespace {

// How many lists the thread is freeing inside each other. Folded trees are
// no deeper than kMaxCssNesting, but a tree built by hand may be.
thread_local int FreeDepth = 0;
constexpr int RecursiveFreeDepth = 64;

}  // namespace

void TLumoraCssToken::FreeChildren() {
  if (FreeDepth < RecursiveFreeDepth) {
    // Shallow subtrees free in one pass over their tokens.
    ++FreeDepth;
    Children.reset();
    --FreeDepth;
    return;
  }
  // Deeper, every descendant list is detached before it is freed, so each
  // list freed holds tokens without children and the teardown recurses no
  // further.
  std::vector<std::unique_ptr<TLumoraCssTokenList>> pending;
  pending.push_back(std::move(Children));
  while (!pending.empty()) {
    std::unique_ptr<TLumoraCssTokenList> list = std::move(pending.back());
    pending.pop_back();
    for (TLumoraCssToken& child : list->Items())
      if (child.Children) pending.push_back(std::move(child.Children));
  }
}

std::string TLumoraCssToken::GetLowerText() const {
  if (Kind != cssTokenIdent) return std::string();
  if (Text.size() >= 2 && Text[0] == '-' && Text[1] == '-') return std::string(Text);
  return LowerCaseAscii(Text);
}

TLumoraCssToken TLumoraCssToken::Clone() const {
  TLumoraCssToken copy(Kind);
  copy.Value = Value;
  copy.IsNumberType = IsNumberType;
  copy.IsIdHash = IsIdHash;
  // One buffer for both texts; a text inside the source (the usual case:
  // an identifier is its source) is not stored twice.
  const bool textInSource = Within(Text, Source);
  const size_t size = Source.size() + (textInSource ? 0 : Text.size());
  if (size > 0) {
    copy.FOwnedText = std::make_unique<char[]>(size);
    char* buffer = copy.FOwnedText.get();
    if (!Source.empty()) std::memcpy(buffer, Source.data(), Source.size());
    copy.Source = std::string_view(buffer, Source.size());
    if (textInSource) {
      copy.Text = std::string_view(buffer + (Text.data() - Source.data()), Text.size());
    } else if (!Text.empty()) {
      std::memcpy(buffer + Source.size(), Text.data(), Text.size());
      copy.Text = std::string_view(buffer + Source.size(), Text.size());
    }
  }
  if (Children && copy.Children) {
    copy.Children->Reserve(Children->Items().size());
    for (const TLumoraCssToken& child : Children->Items()) copy.Children->Add(child.Clone());
  }
  return copy;
}

TLumoraCssToken TLumoraCssToken::CopyDeep() const {
  if (FOwnedText) return Clone();
  TLumoraCssToken copy = CopyFields();
  if (Children && copy.Children) CloneCssTokens(TLumoraCssTokenSpan(*Children), *copy.Children);
  return copy;
}

TLumoraCssTokenSpan::TLumoraCssTokenSpan(const TLumoraCssTokenList& list)
    : FData(list.Items().data()), FCount(list.Count()), FText(&list.TextRef()) {}

const TLumoraCssToken* TLumoraCssTokenSpan::At(int32_t index) const {
  if (index < 0 || index >= FCount) throw std::out_of_range("List index out of bounds");
  return FData + index;
}

TLumoraCssTokenList::~TLumoraCssTokenList() = default;

TLumoraCssToken* TLumoraCssTokenList::At(int32_t index) {
  if (index < 0 || index >= Count()) throw std::out_of_range("List index out of bounds");
  return &FItems[static_cast<size_t>(index)];
}

const TLumoraCssToken* TLumoraCssTokenList::At(int32_t index) const {
  if (index < 0 || index >= Count()) throw std::out_of_range("List index out of bounds");
  return &FItems[static_cast<size_t>(index)];
}

void TLumoraCssTokenList::Delete(int32_t index) { DeleteRange(index, 1); }

void TLumoraCssTokenList::DeleteRange(int32_t index, int32_t count) {
  if (index < 0 || count <= 0 || index >= Count()) return;
  size_t from = static_cast<size_t>(index);
  size_t to = std::min(FItems.size(), from + static_cast<size_t>(count));
  FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(from),
               FItems.begin() + static_cast<std::ptrdiff_t>(to));
}

void TLumoraCssTokenList::Clear() { FItems.clear(); }

bool TLumoraCssTokenList::ShareText(const TLumoraCssTextRef& text) {
  if (!text || FText == text) return true;
  if (FText) return false;
  FText = text;
  return true;
}

void CloneCssTokens(const TLumoraCssTokenList* source, TLumoraCssTokenList& target) {
  if (source) CloneCssTokens(TLumoraCssTokenSpan(*source), target);
}

void CloneCssTokens(TLumoraCssTokenSpan source, TLumoraCssTokenList& target) {
  if (source.Empty()) return;
  // Copies view the source's text where the target can keep it alive too;
  // otherwise each copy takes its text along.
  const bool sharing = !source.TextRef() || target.ShareText(*source.TextRef());
  target.Reserve(target.Items().size() + static_cast<size_t>(source.Count()));
  for (const TLumoraCssToken* token : source)
    target.Add(sharing ? token->CopyViewing() : token->Clone());
}

namespace {

bool IsFunctionKind(TLumoraCssTokenKind kind) {
  return kind == cssTokenFunction || kind == cssTokenFunctionStart;
}

bool IsIdentLike(TLumoraCssTokenKind kind) {
  return kind == cssTokenIdent || IsFunctionKind(kind) || kind == cssTokenUrl ||
         kind == cssTokenBadUrl;
}

bool IsNumeric(TLumoraCssTokenKind kind) {
  return kind == cssTokenNumber || kind == cssTokenPercentage || kind == cssTokenDimension;
}

// The pairs that may read as other tokens when written side by side: the
// serialization table of CSS syntax, with the pairs it leaves out that our
// tokenizer joins ("--" ">", "1" "%", "u" "+" "a", "<" "!" "--"). The
// table is wider than needed ("2n" then "+1" reads back as the same two),
// so it only chooses which pairs are tried.
inline bool MayRunTogether(TLumoraCssTokenKind a, TLumoraCssTokenKind b) {
  switch (a) {
    case cssTokenIdent:
      if (b == '(' || b == cssTokenParenBlock || b == cssTokenCdc || b == '>' || b == '+')
        return true;
      return IsIdentLike(b) || b == '-' || IsNumeric(b);
    case cssTokenAtKeyword:
    case cssTokenHash:
    case cssTokenDimension:
      return IsIdentLike(b) || b == '-' || IsNumeric(b) || b == cssTokenCdc;
    case '#':
    case '-':
      return IsIdentLike(b) || b == '-' || IsNumeric(b);
    case cssTokenNumber:
      return IsIdentLike(b) || IsNumeric(b) || b == '%';
    case '@':
      return IsIdentLike(b) || b == '-';
    case '.':
    case '+':
      return IsNumeric(b);
    case '/':
      return b == '*';
    case '<':
      return b == '!';
    default:
      return false;
  }
}

// Writes what opens a function or block and gives its closing bracket.
char AppendOpener(std::string& out, const TLumoraCssToken& token) {
  if (token.Kind != cssTokenFunction) {
    const char opener = static_cast<char>(-100 - token.Kind);
    out += opener;
    return static_cast<char>(ClosingBracketOf(static_cast<unsigned char>(opener)));
  }
  // The name as written, "(" included: an escaped name such as "\31 a("
  // written unescaped would read back as other tokens. The blanks that
  // url( may keep before a quoted address are left to the children.
  if (token.Source.empty()) {
    out += token.Text;
    out += '(';
  } else {
    out += token.Source.substr(0, token.Source.find_last_not_of(" \t\n") + 1);
  }
  return ')';
}

void AppendHead(std::string& out, const TLumoraCssToken& token) {
  if (token.IsBlock())
    AppendOpener(out, token);
  else
    out += token.Source;
}

// Whether two tokens that may run together, written side by side with what
// the token after them begins with, would read back with the first of them
// changed, so that an empty comment must keep them apart.
bool NeedsSeparator(const TLumoraCssToken& before, const TLumoraCssToken& after,
                    const TLumoraCssToken* following) {
  if (before.IsBlock() || before.Source.empty()) return false;
  std::string joined(before.Source);
  const size_t head = joined.size();
  AppendHead(joined, after);
  if (joined.size() == head) return false;
  if (following) AppendHead(joined, *following);
  TLumoraCssTokenizer tokenizer(joined);
  const TLumoraCssToken first = tokenizer.ConsumeToken();
  return first.Kind != before.Kind || first.Source.size() != head;
}

void AppendTokenText(std::string& out, const TLumoraCssToken& token, bool spaced);

void AppendTokensText(std::string& out, TLumoraCssTokenSpan list, int32_t start, int32_t end,
                      bool spaced) {
  for (int32_t i = start; i < end; ++i) {
    if (spaced && i > start)
      out += ' ';
    else if (i > start && MayRunTogether(list[i - 1]->Kind, list[i]->Kind) &&
             NeedsSeparator(*list[i - 1], *list[i], i + 1 < end ? list[i + 1] : nullptr))
      out += "/**/";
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
  const char closer = AppendOpener(out, token);
  if (token.Children) AppendTokensText(out, *token.Children, 0, token.Children->Count(), spaced);
  out += closer;
}

}  // namespace

std::string CssTokenToText(const TLumoraCssToken& token, bool spaced) {
  std::string out;
  AppendTokenText(out, token, spaced);
  return out;
}

std::string CssTokensToText(TLumoraCssTokenSpan list, int32_t start, int32_t count, bool spaced) {
  if (start < 0) start = 0;
  // 64 bits: a count up to the largest int must not wrap the end around.
  const int64_t wanted = count < 0 ? list.Count() : static_cast<int64_t>(start) + count;
  const int32_t end = static_cast<int32_t>(std::min<int64_t>(list.Count(), wanted));
  std::string out;
  // Tokens read from one text write back about the text between the first
  // and the last: sized for that at once, a long text is not copied again
  // at every doubling. The guess is bounded by the count, as tokens from
  // several texts give no meaningful extent.
  if (end - start >= 2 && !list[start]->Source.empty() && !list[end - 1]->Source.empty()) {
    const std::string_view last = list[end - 1]->Source;
    const auto from = reinterpret_cast<uintptr_t>(list[start]->Source.data());
    const auto to = reinterpret_cast<uintptr_t>(last.data() + last.size());
    if (to > from && to - from <= static_cast<uintptr_t>(end - start) * 64) out.reserve(to - from);
  }
  AppendTokensText(out, list, start, end, spaced);
  return out;
}

}  // namespace lumora
