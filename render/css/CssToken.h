// CSS tokens: the flat tokens of the tokenizer and the folded functions and
// blocks of the parser share one class, so every consumer reads one shape.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

// Deeper functions and blocks are consumed without being built, so hostile
// nesting cannot exhaust the stack of the recursive consumers.
inline constexpr int MaxCssNesting = 256;

class TLumoraCssToken;

// A list of tokens that either owns them (the tokenizer's and parser's
// results, a token's children) or only views tokens owned elsewhere (the
// parts made by splitting at commas).
class TLumoraCssTokenList {
 public:
  explicit TLumoraCssTokenList(bool ownsObjects = true) : FOwnsObjects(ownsObjects) {}
  ~TLumoraCssTokenList();
  TLumoraCssTokenList(TLumoraCssTokenList&& other) noexcept;
  TLumoraCssTokenList& operator=(TLumoraCssTokenList&& other) noexcept;
  TLumoraCssTokenList(const TLumoraCssTokenList&) = delete;
  TLumoraCssTokenList& operator=(const TLumoraCssTokenList&) = delete;

  bool OwnsObjects() const { return FOwnsObjects; }
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  bool Empty() const { return FItems.empty(); }
  TLumoraCssToken* operator[](int32_t index) const { return FItems[static_cast<size_t>(index)]; }
  // Range-checked access: an index outside the list throws std::out_of_range.
  TLumoraCssToken* At(int32_t index) const;
  TLumoraCssToken* Last() const { return FItems.back(); }

  // Appends a token; an owning list takes it over, a view only points at it.
  void Add(std::unique_ptr<TLumoraCssToken> token);
  void AddView(TLumoraCssToken* token);
  // Removes the token at the index, freeing it when the list owns it.
  void Delete(int32_t index);
  void DeleteRange(int32_t index, int32_t count);
  void Clear();
  // Hands every token over to the caller and leaves the list empty.
  std::vector<TLumoraCssToken*> Release();
  void Reserve(size_t count) { FItems.reserve(count); }

  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

 private:
  void FreeItems(size_t from, size_t to);

  std::vector<TLumoraCssToken*> FItems;
  bool FOwnsObjects;
};

class TLumoraCssToken {
 public:
  explicit TLumoraCssToken(TLumoraCssTokenKind kind);
  TLumoraCssToken(TLumoraCssTokenKind kind, float value, bool isNumberType, std::string text);
  TLumoraCssToken(TLumoraCssTokenKind kind, std::string text);
  // Frees the whole subtree without recursion, whatever its depth.
  ~TLumoraCssToken();
  TLumoraCssToken(const TLumoraCssToken&) = delete;
  TLumoraCssToken& operator=(const TLumoraCssToken&) = delete;

  bool IsBlock() const { return Kind <= cssTokenFunction; }
  // An identifier's text with ASCII lowered ("--" names as written); empty
  // for every other kind, so a non-identifier never matches a keyword.
  std::string GetLowerText() const;
  std::unique_ptr<TLumoraCssToken> Clone() const;

  TLumoraCssTokenKind Kind;
  std::string Text;
  float Value = 0;
  bool IsNumberType = false;
  bool IsIdHash = false;
  std::string Source;
  // Present exactly when the token is a function or block.
  std::unique_ptr<TLumoraCssTokenList> Children;
};

// Appends clones of every token of the source; no source adds nothing.
void CloneCssTokens(const TLumoraCssTokenList* source, TLumoraCssTokenList& target);

// Writing back: plain tokens give their source text; functions and blocks
// are rebuilt from their children with the closer always written. Spaced
// output puts exactly one space between each two tokens, at every depth.
std::string CssTokenToText(const TLumoraCssToken& token, bool spaced);
// A negative count means up to the end of the list.
std::string CssTokensToText(const TLumoraCssTokenList& list, int32_t start, int32_t count,
                            bool spaced);

}  // namespace lumora
