// Which characters some installed font has, as fontconfig knows the fonts
// Qt falls back on. A text holding characters that neither its font nor any
// other font has is laid out without Qt's fallback, in its font's own missing
// glyph: Qt would look through every fallback family in turn, each a
// fontconfig match, to find none that has them.
#pragma once

#include <memory>

namespace lumora {

class TLumoraQtFontCoverage {
 public:
  TLumoraQtFontCoverage();
  ~TLumoraQtFontCoverage();
  TLumoraQtFontCoverage(const TLumoraQtFontCoverage&) = delete;
  TLumoraQtFontCoverage& operator=(const TLumoraQtFontCoverage&) = delete;

  // Whether some installed or application font has the character; the fonts
  // are read at the first question after making or forgetting.
  bool AnyFontHas(char32_t character);
  // To be called when application fonts come or go.
  void Forget();

 private:
  struct TCharacters;
  std::unique_ptr<TCharacters> Characters;  // null until read
};

}  // namespace lumora
