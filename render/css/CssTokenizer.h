// The CSS tokenizer: CSS text becomes a flat list of tokens whose sources
// write the input back exactly, comments left out.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "render/css/CssToken.h"

namespace lumora {

// NUL becomes U+FFFD, form feed and CR (and CR LF) become LF.
std::string PreprocessCssText(std::string_view text);
// The locale-free number conversion of the tokenizer; values beyond the
// single-precision range come back clamped to +-3.4e38, never infinite or NaN.
double ParseCssNumberText(std::string_view s);

bool StartsCssIdent(char32_t c1, char32_t c2, char32_t c3);

// Where the contents of a folded { } block stand in the tokenizer's text:
// from after its "{" up to its "}" (or the end that closed it). Reading
// that text alone, with the block's nesting level as NestingBase, folds to
// the same values as the block's children.
struct TLumoraCssBlockExtent {
  const TLumoraCssTokenList* Children;
  int32_t Start;
  int32_t End;
  // The block's own depth of nesting, 1 for a value read at the top.
  int32_t Level;
};
bool StartsCssNumber(char32_t c1, char32_t c2, char32_t c3);

// Positions are 32-bit; a text beyond this is cut rather than overflowing.
inline constexpr size_t kMaxCssTextLength = std::numeric_limits<int32_t>::max() - 16;

// A style sheet's text made ready for the tokenizer once and shared by
// every reader of it, so that a container's cache of the texts it read and
// each sheet parsed from one (whose blocks read it later) hold one copy.
class TLumoraCssSource {
 public:
  // NUL bytes the tokenizer reads past the end instead of testing bounds.
  static constexpr size_t Padding = 3;
  // Takes over the text's storage: it is preprocessed and cut at
  // kMaxCssTextLength in place and padded there. It moves only when NUL
  // bytes grow it (each becomes U+FFFD's three bytes) or it lacks Padding
  // bytes of spare capacity.
  explicit TLumoraCssSource(std::string text);
  TLumoraCssSource(const TLumoraCssSource&) = delete;
  TLumoraCssSource& operator=(const TLumoraCssSource&) = delete;

  std::string_view Text() const { return {FPadded.data(), FPadded.size() - Padding}; }
  // Text() followed by the padding.
  std::string_view Padded() const { return FPadded; }

 private:
  std::string FPadded;
};

TLumoraCssSourceRef MakeCssSource(std::string text);

class TLumoraCssTokenizer {
 public:
  explicit TLumoraCssTokenizer(std::string_view text);
  // Reads a text made ready before, perhaps shared: nothing of it is copied.
  explicit TLumoraCssTokenizer(TLumoraCssSourceRef source);
  TLumoraCssTokenizer(const TLumoraCssTokenizer&) = delete;
  TLumoraCssTokenizer& operator=(const TLumoraCssTokenizer&) = delete;

  // The next token; cssTokenEof at the end and on every later call. Its
  // texts view the tokenizer's store, so it lives no longer than the
  // tokenizer unless a list sharing the store takes it.
  TLumoraCssToken ConsumeToken();
  // Every token before the end, in a list that keeps their text alive.
  TLumoraCssTokenList TokenizeAll();
  // The next component value: the next token, or a function or block
  // folded with its contents as FoldCssComponentValues folds them, each
  // token written once into its place in the tree rather than into a flat
  // list first. An end token at the end.
  TLumoraCssToken ConsumeFoldedValue();
  // The same read into a token that was default-built (an end token).
  void ConsumeFoldedValueInto(TLumoraCssToken& value);
  // Every component value before the end, folded so.
  TLumoraCssTokenList TokenizeFolded();
  // The text the tokens view.
  TLumoraCssTextRef TextRef() const { return FStore; }

  // The preprocessed input followed by three NUL bytes, so look-ahead of up
  // to three bytes past the end reads 0 without bounds tests. It views the
  // store that the tokens view too.
  std::string_view Text;
  int32_t Length = 0;
  // 0-based index of the next unread byte; Length at the end.
  int32_t Position = 0;
  // Set by a reader that frees what it reads before reading much more (a
  // rule at a time): a closed container then takes the scratch list its
  // values were read into, spare room and all, instead of a copy of them.
  bool ShortLivedValues = false;
  // The code point consumed last; 0 after reading past the end.
  char32_t Current = 0;
  // The nesting level the values read are taken to stand at, so that text
  // cut from inside a block folds as it did in place.
  int32_t NestingBase = 0;
  // While set, the fold notes in BlockExtents where each { } block it
  // builds stands; the reader empties the list as it sees fit.
  bool RecordBlockExtents = false;
  std::vector<TLumoraCssBlockExtent> BlockExtents;

 private:
  unsigned char ByteAt(int32_t offset) const {
    return static_cast<unsigned char>(Text[static_cast<size_t>(Position + offset)]);
  }
  char32_t DecodeAt(int32_t& position) const {
    if (position < Length) {
      const auto b = static_cast<unsigned char>(Text[static_cast<size_t>(position)]);
      if (b < 0x80) {
        ++position;
        return b;
      }
    }
    return DecodeNonAscii(position);
  }
  char32_t DecodeNonAscii(int32_t& position) const;
  char32_t ConsumeCodePoint();
  void Reconsume();
  char32_t PeekCodePoint() const;
  void PeekCodePoints(char32_t& c1, char32_t& c2, char32_t& c3) const;
  bool NextIsValidEscape() const { return ByteAt(0) == '\\' && ByteAt(1) != '\n'; }

  void ConsumeComments();
  char32_t ConsumeEscape();
  // The readers below fill a token that was default-built (an end token).
  void ConsumeTokenInto(TLumoraCssToken& token);
  void ConsumeString(char32_t ending, TLumoraCssToken& token);
  std::string_view ConsumeName();
  double ConsumeNumber(bool& isNumberType);
  void ConsumeNumericToken(TLumoraCssToken& token);
  void ConsumeIdentLike(TLumoraCssToken& token);
  void ConsumeUrl(TLumoraCssToken& token);
  void ConsumeBadUrlRemnants();
  void ConsumeTokenBody(TLumoraCssToken& token);
  void UseStore(std::shared_ptr<TLumoraCssTextStore> store, size_t length);
  // The store from a preprocessed copy of the text.
  void CopyText(std::string_view text);
  // Every token or value before the end, each read into its place in a
  // list reserved for one in every bytesPerItem bytes.
  template <typename Read>
  TLumoraCssTokenList ReadAll(int32_t bytesPerItem, Read read);
  void OpenContainer(TLumoraCssToken& token);
  // Moves the values of the innermost open container into it; the
  // outermost container is the one being built. end is where its contents
  // end in the text.
  void CloseContainer(TLumoraCssToken& outermost, int32_t end);

  std::shared_ptr<TLumoraCssTextStore> FStore;
  // While a value is folded: the closers its open containers await,
  // innermost last, and the values read at each depth.
  std::vector<TLumoraCssTokenKind> FClosers;
  // Beside FClosers while block extents are recorded: where each open
  // container's contents start.
  std::vector<int32_t> FContentStarts;
  std::vector<TLumoraCssTokenVector> FScratch;
  // Closers awaited inside a container opened past the nesting limit.
  std::vector<TLumoraCssTokenKind> FSkipped;

  // Where the code point consumed last began, so reconsuming steps back
  // exactly over what was read, even across malformed UTF-8.
  int32_t FPreviousPosition = 0;
};

// Tokenizes a whole text into a flat owning list; empty text gives none.
TLumoraCssTokenList TokenizeCss(std::string_view text);
// Tokenizes and folds a whole text: TokenizeCss then FoldCssComponentValues.
TLumoraCssTokenList TokenizeCssFolded(std::string_view text);

}  // namespace lumora
