// Widths of short words of ASCII letters, digits and punctuation without
// laying each word out. In a font that shapes such glyphs by pair kerning alone, a word is as
// wide as its first character plus, for each character after it, what that
// character adds behind the one before; Qt measures that once per pair. The
// sums equal Qt's widths to the bit: Qt adds glyph advances in 64ths of a
// pixel, and so do these.
#pragma once

#include <QtGlobal>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace lumora {

struct TLumoraQtFont;
class TLumoraPairwiseGlyphCache;

class TLumoraQtWordWidths {
 public:
  // Longer words are laid out whole: their pairs would not repay the table.
  static constexpr size_t kMaxWordBytes = 256;

  // Punctuation that words carry, which takes the script of the letters
  // around it.
  static constexpr std::string_view kPunctuation = ".,;:!?'\"()-";

  // Whether the text is a word the widths can answer in some font: ASCII
  // letters, digits and kPunctuation, at least one letter (so that Qt shapes
  // it as one Latin run), at most kMaxWordBytes.
  static bool IsWord(std::string_view text);

  // Studies the font, which must outlive this; the face's layout tables are
  // read once for all its fonts through the cache.
  TLumoraQtWordWidths(const TLumoraQtFont& font, TLumoraPairwiseGlyphCache& faces);
  TLumoraQtWordWidths(const TLumoraQtWordWidths&) = delete;
  TLumoraQtWordWidths& operator=(const TLumoraQtWordWidths&) = delete;

  // The width of a word in the font's own pixels, as TextAdvance gives
  // it; false when the font's shaping of one of its characters is not known
  // to be pairwise.
  bool Width(std::string_view word, qreal& width);

 private:
  static constexpr int kCharacters = 10 + 26 + 26 + int(kPunctuation.size());
  static constexpr int32_t kNotMeasured = INT32_MIN, kNotWhole = INT32_MIN + 1;

  // Qt's width in 64ths of a pixel; kNotWhole when it is not whole 64ths.
  int32_t Measure(std::string_view text) const;
  int32_t Step(int before, int character);
  char CharacterAt(int index) const { return Characters[size_t(index)]; }

  const TLumoraQtFont& Font;
  std::array<char, kCharacters> Characters{};
  std::array<int8_t, 128> Index;  // into Characters; -1 when not pairwise
  char Context = 0;               // a pairwise letter that starts Latin runs
  std::array<int32_t, kCharacters> Alone{}, AfterContext{};
  std::vector<int32_t> Steps;  // kCharacters x kCharacters, measured when first met
};

}  // namespace lumora
