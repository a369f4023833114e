// CSS tokens: the flat tokens of the tokenizer and the folded functions and
// blocks of the parser share one class, so every consumer reads one shape.
//
// Tokens are values held in contiguous lists. Their texts view the source
// the tokenizer read (and the decoded copies of the few texts whose escapes
// change them), which the lists holding them keep alive; a token built by
// hand or cloned on its own holds its text itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "render/css/CssObjectPool.h"

namespace lumora {

// Named kinds are negative, whitespace is 32, any other delimiter is its
// code point; a kind of -100 or less is a folded function or block.
using TLumoraCssTokenKind = int32_t;

inline constexpr TLumoraCssTokenKind cssTokenEof = -1;
inline constexpr TLumoraCssTokenKind cssTokenCdc = -8;
inline constexpr TLumoraCssTokenKind cssTokenCdo = -9;
inline constexpr TLumoraCssTokenKind cssTokenDimension = -10;
inline constexpr TLumoraCssTokenKind cssTokenPercentage = -11;
inline constexpr TLumoraCssTokenKind cssTokenNumber = -12;
inline constexpr TLumoraCssTokenKind cssTokenBadUrl = -13;
inline constexpr TLumoraCssTokenKind cssTokenUrl = -14;
inline constexpr TLumoraCssTokenKind cssTokenBadString = -15;
inline constexpr TLumoraCssTokenKind cssTokenString = -16;
inline constexpr TLumoraCssTokenKind cssTokenHash = -17;
inline constexpr TLumoraCssTokenKind cssTokenAtKeyword = -18;
inline constexpr TLumoraCssTokenKind cssTokenFunctionStart = -19;
inline constexpr TLumoraCssTokenKind cssTokenIdent = -20;
inline constexpr TLumoraCssTokenKind cssTokenFunction = -100;
inline constexpr TLumoraCssTokenKind cssTokenParenBlock = -100 - '(';
inline constexpr TLumoraCssTokenKind cssTokenBracketBlock = -100 - '[';
inline constexpr TLumoraCssTokenKind cssTokenBraceBlock = -100 - '{';
inline constexpr TLumoraCssTokenKind cssTokenWhitespace = 32;

// Text storage from the pool, whose large blocks are kept for the next
// sheet rather than mapped afresh.
using TLumoraCssPooledString =
    std::basic_string<char, std::char_traits<char>, TLumoraCssPoolAllocator<char>>;

// A sheet's text shared by its readers (CssTokenizer.h).
class TLumoraCssSource;
using TLumoraCssSourceRef = std::shared_ptr<const TLumoraCssSource>;

// The text tokens view: the preprocessed source of one tokenizer run and
// the decoded texts of its tokens. It never moves once tokens view it, and
// lists share it, so a token list outlives the tokenizer and its input.
class TLumoraCssTextStore {
 public:
  explicit TLumoraCssTextStore(TLumoraCssPooledString source) : FSource(std::move(source)) {}
  // Reads a source others may read too; the decoded texts stay this
  // store's own, so readers of one source never add to each other.
  explicit TLumoraCssTextStore(TLumoraCssSourceRef shared);
  TLumoraCssTextStore(const TLumoraCssTextStore&) = delete;
  TLumoraCssTextStore& operator=(const TLumoraCssTextStore&) = delete;

  std::string_view Source() const;
  // Keeps a decoded text for as long as the store lives.
  std::string_view Keep(std::string_view text);

 private:
  TLumoraCssPooledString FSource;
  TLumoraCssSourceRef FShared;
  // Decoded texts in blocks that are never reallocated once written.
  std::vector<std::unique_ptr<char[]>> FBlocks;
  size_t FBlockUsed = 0;
  size_t FBlockSize = 0;
};

using TLumoraCssTextRef = std::shared_ptr<const TLumoraCssTextStore>;

class TLumoraCssTokenList;
class TLumoraCssToken;

// Most lists of a sheet hold a few tokens (a declaration's value, a
// block's children), so their storage comes from the pool too.
using TLumoraCssTokenVector =
    std::vector<TLumoraCssToken, TLumoraCssPoolAllocator<TLumoraCssToken>>;

class TLumoraCssToken {
 public:
  LUMORA_CSS_POOLED_OBJECT
  TLumoraCssToken() : TLumoraCssToken(cssTokenEof) {}
  explicit TLumoraCssToken(TLumoraCssTokenKind kind) : Kind(kind) {
    if (IsBlock()) MakeChildren();
  }
  TLumoraCssToken(TLumoraCssTokenKind kind, float value, bool isNumberType, std::string_view text);
  TLumoraCssToken(TLumoraCssTokenKind kind, std::string_view text);
  // Frees the whole subtree without recursion, whatever its depth.
  ~TLumoraCssToken() {
    if (Children) FreeChildren();
  }
  TLumoraCssToken(TLumoraCssToken&& other) noexcept = default;
  TLumoraCssToken& operator=(TLumoraCssToken&& other) noexcept {
    if (Children || FOwnedText) return AssignOver(std::move(other));
    AssignFields(other);
    return *this;
  }
  TLumoraCssToken(const TLumoraCssToken&) = delete;
  TLumoraCssToken& operator=(const TLumoraCssToken&) = delete;

  bool IsBlock() const { return Kind <= cssTokenFunction; }
  // An identifier's text with ASCII lowered ("--" names as written); empty
  // for every other kind, so a non-identifier never matches a keyword.
  std::string GetLowerText() const;
  // A deep copy that holds its own text, so it may go anywhere.
  TLumoraCssToken Clone() const;
  // A deep copy that views the same text as this token: only for a list
  // that keeps that text alive.
  TLumoraCssToken CopyViewing() const {
    if (Children || FOwnedText) return CopyDeep();
    return CopyFields();
  }
  // Whether the texts are this token's own rather than views.
  bool OwnsText() const { return FOwnedText != nullptr; }

  TLumoraCssTokenKind Kind;
  float Value = 0;
  bool IsNumberType = false;
  bool IsIdHash = false;
  std::string_view Text;
  std::string_view Source;
  // Present exactly when the token is a function or block.
  std::unique_ptr<TLumoraCssTokenList> Children;

 private:
  void MakeChildren();
  TLumoraCssToken CopyDeep() const;
  // The fields and views alone, with empty children for a block.
  TLumoraCssToken CopyFields() const {
    TLumoraCssToken copy(Kind);
    copy.Value = Value;
    copy.IsNumberType = IsNumberType;
    copy.IsIdHash = IsIdHash;
    copy.Text = Text;
    copy.Source = Source;
    return copy;
  }
  void FreeChildren();
  // Move-assignment over a token that holds children or text of its own.
  TLumoraCssToken& AssignOver(TLumoraCssToken&& other) noexcept;
  void AssignFields(TLumoraCssToken& other) noexcept {
    Kind = other.Kind;
    Value = other.Value;
    IsNumberType = other.IsNumberType;
    IsIdHash = other.IsIdHash;
    Text = other.Text;
    Source = other.Source;
    Children = std::move(other.Children);
    FOwnedText = std::move(other.FOwnedText);
  }
  // Text and Source of a token built by hand or cloned on its own.
  std::unique_ptr<char[]> FOwnedText;
};

// Walks tokens held by value, giving a pointer to each as the consumers'
// loops have always read them.
template <typename Token>
class TLumoraCssTokenIterator {
 public:
  using iterator_category = std::random_access_iterator_tag;
  using value_type = Token*;
  using difference_type = std::ptrdiff_t;
  using pointer = Token**;
  using reference = Token*;

  TLumoraCssTokenIterator() = default;
  explicit TLumoraCssTokenIterator(Token* at) : FAt(at) {}
  Token* operator*() const { return FAt; }
  TLumoraCssTokenIterator& operator++() {
    ++FAt;
    return *this;
  }
  TLumoraCssTokenIterator operator++(int) { return TLumoraCssTokenIterator(FAt++); }
  TLumoraCssTokenIterator& operator--() {
    --FAt;
    return *this;
  }
  difference_type operator-(const TLumoraCssTokenIterator& other) const { return FAt - other.FAt; }
  TLumoraCssTokenIterator operator+(difference_type n) const {
    return TLumoraCssTokenIterator(FAt + n);
  }
  bool operator==(const TLumoraCssTokenIterator& other) const = default;

 private:
  Token* FAt = nullptr;
};

// A read-only run of tokens held by a list: a whole list, a part of one
// (the parts between commas) or the tokens after an index. It does not
// keep the tokens alive, so it never outlives the list it was taken from.
class TLumoraCssTokenSpan {
 public:
  TLumoraCssTokenSpan() = default;
  TLumoraCssTokenSpan(const TLumoraCssToken* data, int32_t count, const TLumoraCssTextRef* text)
      : FData(data), FCount(count), FText(text) {}
  TLumoraCssTokenSpan(const TLumoraCssTokenList& list);  // NOLINT: every list is a span

  int32_t Count() const { return FCount; }
  bool Empty() const { return FCount == 0; }
  const TLumoraCssToken* Data() const { return FData; }
  const TLumoraCssToken* operator[](int32_t index) const { return FData + index; }
  // Range-checked access: an index outside the span throws std::out_of_range.
  const TLumoraCssToken* At(int32_t index) const;
  const TLumoraCssToken* Last() const { return FData + FCount - 1; }
  // The tokens from start on, up to count of them (a negative count: all).
  // Inline: the parsers take a part of a list at almost every step.
  TLumoraCssTokenSpan Sub(int32_t start, int32_t count = -1) const {
    start = start < 0 ? 0 : (start > FCount ? FCount : start);
    const int32_t available = FCount - start;
    if (count < 0 || count > available) count = available;
    return TLumoraCssTokenSpan(FData + start, count, FText);
  }
  // The text the tokens view; none for tokens that hold their own.
  const TLumoraCssTextRef* TextRef() const { return FText; }

  TLumoraCssTokenIterator<const TLumoraCssToken> begin() const {
    return TLumoraCssTokenIterator<const TLumoraCssToken>(FData);
  }
  TLumoraCssTokenIterator<const TLumoraCssToken> end() const {
    return TLumoraCssTokenIterator<const TLumoraCssToken>(FData + FCount);
  }

 private:
  const TLumoraCssToken* FData = nullptr;
  int32_t FCount = 0;
  const TLumoraCssTextRef* FText = nullptr;
};

// An owning list of tokens held by value, with the text they view.
class TLumoraCssTokenList {
 public:
  LUMORA_CSS_POOLED_OBJECT
  TLumoraCssTokenList() = default;
  explicit TLumoraCssTokenList(TLumoraCssTextRef text) : FText(std::move(text)) {}
  TLumoraCssTokenList(TLumoraCssTokenList&&) noexcept = default;
  TLumoraCssTokenList& operator=(TLumoraCssTokenList&&) noexcept = default;
  TLumoraCssTokenList(const TLumoraCssTokenList&) = delete;
  TLumoraCssTokenList& operator=(const TLumoraCssTokenList&) = delete;
  ~TLumoraCssTokenList();

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  bool Empty() const { return FItems.empty(); }
  TLumoraCssToken* operator[](int32_t index) { return &FItems[static_cast<size_t>(index)]; }
  const TLumoraCssToken* operator[](int32_t index) const {
    return &FItems[static_cast<size_t>(index)];
  }
  // Range-checked access: an index outside the list throws std::out_of_range.
  TLumoraCssToken* At(int32_t index);
  const TLumoraCssToken* At(int32_t index) const;
  TLumoraCssToken* Last() { return &FItems.back(); }
  const TLumoraCssToken* Last() const { return &FItems.back(); }

  // Appends a token that holds its own text (built by hand or cloned), or
  // one whose text this list keeps alive already.
  TLumoraCssToken* Add(TLumoraCssToken&& token) { return &FItems.emplace_back(std::move(token)); }
  void Delete(int32_t index);
  void DeleteRange(int32_t index, int32_t count);
  void Clear();
  void Reserve(size_t count) { FItems.reserve(count); }

  // The text the tokens view. A list without one adopts the text it is given;
  // sharing text with a list is what lets it hold that list's tokens.
  const TLumoraCssTextRef& TextRef() const { return FText; }
  bool ShareText(const TLumoraCssTextRef& text);

  TLumoraCssTokenVector& Items() { return FItems; }
  const TLumoraCssTokenVector& Items() const { return FItems; }

  TLumoraCssTokenIterator<TLumoraCssToken> begin() {
    return TLumoraCssTokenIterator<TLumoraCssToken>(FItems.data());
  }
  TLumoraCssTokenIterator<TLumoraCssToken> end() {
    return TLumoraCssTokenIterator<TLumoraCssToken>(FItems.data() + FItems.size());
  }
  TLumoraCssTokenIterator<const TLumoraCssToken> begin() const {
    return TLumoraCssTokenIterator<const TLumoraCssToken>(FItems.data());
  }
  TLumoraCssTokenIterator<const TLumoraCssToken> end() const {
    return TLumoraCssTokenIterator<const TLumoraCssToken>(FItems.data() + FItems.size());
  }

 private:
  TLumoraCssTokenVector FItems;
  TLumoraCssTextRef FText;
};

// Appends copies of every token of the source, sharing its text where the
// target can; no source adds nothing.
void CloneCssTokens(const TLumoraCssTokenList* source, TLumoraCssTokenList& target);
void CloneCssTokens(TLumoraCssTokenSpan source, TLumoraCssTokenList& target);

// Writing back: plain tokens give their source text; functions and blocks
// are rebuilt from their children with the closer always written. Spaced
// output puts exactly one space between each two tokens, at every depth.
std::string CssTokenToText(const TLumoraCssToken& token, bool spaced);
// A negative count means up to the end of the list.
std::string CssTokensToText(TLumoraCssTokenSpan list, int32_t start, int32_t count, bool spaced);

}  // namespace lumora
