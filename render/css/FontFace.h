// @font-face rules: the entries a page declares, the registry a document
// keeps them in, and the family name a TrueType/OpenType file declares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "render/css/CssToken.h"

namespace lumora {

struct TLumoraFontFaceSrc {
  // As written in the rule, not yet resolved.
  std::string Url;
  // The format() hint, quotes removed and lower-cased; empty without one.
  std::string Format;
};

class TLumoraFontFaceEntry {
 public:
  std::string Family;
  int32_t Weight = 400;  // 1 to 1000
  uint8_t Style = 0;     // 0 normal, 1 italic or oblique
  std::vector<TLumoraFontFaceSrc> Sources;
  // The stylesheet's address; sources resolve against it.
  std::string BaseUrl;
  // The four below belong to the document container's loader: a face is
  // tried once and then stays loaded or failed.
  bool Loaded = false;
  bool LoadFailed = false;
  uint64_t FontDataHandle = 0;  // the canvas's registration of the font data
  std::string LoadedFamily;     // as the font file names it
};

using TLumoraFontFaceEntryList = std::vector<std::unique_ptr<TLumoraFontFaceEntry>>;

class TLumoraFontFaceRegistry {
 public:
  // In parse order: stylesheets as the document parses them, rules in order.
  TLumoraFontFaceEntryList Entries;
};

// The block's component values; null when the rule names no family or no
// usable source.
std::unique_ptr<TLumoraFontFaceEntry> ParseFontFaceRule(TLumoraCssTokenSpan block,
                                                        const std::string& baseUrl);
// Appends the url() sources of a src value; local() sources are skipped.
void ParseFontFaceSources(TLumoraCssTokenSpan value, std::vector<TLumoraFontFaceSrc>& sources);
// Removes one enclosing pair of matching ' or " quotes.
std::string StripMatchingQuotes(std::string_view text);

// The family name (name ID 1) of a TrueType/OpenType file, exact for ASCII
// names; empty for anything it cannot read. Never reads outside the data.
std::string ReadFontFamilyName(const uint8_t* data, size_t size);

}  // namespace lumora
