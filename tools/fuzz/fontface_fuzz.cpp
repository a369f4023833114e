// libFuzzer harness for @font-face: the bytes as a font file for
// ReadFontFamilyName, and as the block of an @font-face rule.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "render/css/CssParser.h"
#include "render/css/FontFace.h"
#include "render/css/Stylesheet.h"

using namespace lumora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An exact-size copy, so the sanitizer sees any read past the font's end.
  std::string copy(reinterpret_cast<const char*>(data), size);
  std::string family = ReadFontFamilyName(reinterpret_cast<const uint8_t*>(copy.data()), size);
  if (family.size() > size) __builtin_trap();

  const std::string_view text(reinterpret_cast<const char*>(data), size);
  TLumoraCssTokenList block = ParseCssText(text, cssProcessFold | cssProcessRemoveWhitespace);
  ParseFontFaceRule(block, "http://example.org/");
  std::vector<TLumoraFontFaceSrc> sources;
  ParseFontFaceSources(block, sources);
  StripMatchingQuotes(text);

  TLumoraFontFaceEntryList fonts;
  TLumoraStylesheet sheet;
  sheet.FontFaceTarget = &fonts;
  sheet.Parse("@font-face {" + std::string(text) + "}", "", 0, nullptr, true);
  return 0;
}
