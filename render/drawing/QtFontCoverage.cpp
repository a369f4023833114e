#include "render/drawing/QtFontCoverage.h"

#include <fontconfig/fontconfig.h>

namespace lumora {

// The union of every font's character set; null when fontconfig could not
// list the fonts.
struct TLumoraQtFontCoverage::TCharacters {
  TCharacters() {
    FcPattern* any = FcPatternCreate();
    FcObjectSet* wanted = FcObjectSetBuild(FC_CHARSET, nullptr);
    // The current configuration, as Qt's: its system and application fonts.
    FcFontSet* fonts = any && wanted ? FcFontList(nullptr, any, wanted) : nullptr;
    if (fonts) Set = FcCharSetCreate();
    for (int i = 0; Set && i < fonts->nfont; ++i) {
      FcCharSet* characters = nullptr;
      if (FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &characters) == FcResultMatch)
        FcCharSetMerge(Set, characters, nullptr);
    }
    if (fonts) FcFontSetDestroy(fonts);
    if (wanted) FcObjectSetDestroy(wanted);
    if (any) FcPatternDestroy(any);
  }
  ~TCharacters() {
    if (Set) FcCharSetDestroy(Set);
  }
  TCharacters(const TCharacters&) = delete;
  TCharacters& operator=(const TCharacters&) = delete;

  FcCharSet* Set = nullptr;
};

TLumoraQtFontCoverage::TLumoraQtFontCoverage() = default;
TLumoraQtFontCoverage::~TLumoraQtFontCoverage() = default;

bool TLumoraQtFontCoverage::AnyFontHas(char32_t character) {
  if (!Characters) Characters = std::make_unique<TCharacters>();
  // Without a set to ask, Qt's fallback is left to look.
  return !Characters->Set || FcCharSetHasChar(Characters->Set, FcChar32(character));
}

void TLumoraQtFontCoverage::Forget() { Characters.reset(); }

}  // namespace lumora
