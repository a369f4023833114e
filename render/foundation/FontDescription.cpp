/*
 * Builds the text key under which fonts are shared and turns a CSS family list into one family
 * name. The list is cut into pieces, each piece is tried through the generic table and then the
 * legacy table, and the caller's callback decides what exists. The tables are constant, so nothing
 * here keeps state between calls.
 */
#include "render/foundation/FontDescription.h"

#include <charconv>
#include <utility>
#include <vector>

#include "render/foundation/StrUtils.h"

namespace lumora {

namespace {

using FamilyMap = std::pair<std::string_view, std::string_view>;

// Keys must be lower case, here and in the legacy table: FindFamily lowers only the name it looks
// up.
constexpr FamilyMap GenericFamilies[] = {
    {"monospace", "Consolas"},    {"sans-serif", "Segoe UI"}, {"serif", "Times New Roman"},
    {"cursive", "Comic Sans MS"}, {"fantasy", "Impact"},      {"system-ui", "Segoe UI"},
};

constexpr FamilyMap LegacyFamilies[] = {
    {"courier", "Courier New"},      {"helvetica", "Arial"},
    {"times", "Times New Roman"},    {"ms sans serif", "Microsoft Sans Serif"},
    {"ms serif", "Times New Roman"},
};

constexpr std::string_view FallbackFamily = "Segoe UI";
constexpr std::string_view LastResortFamily = "Arial";

template <size_t N>
const std::string_view* FindFamily(const FamilyMap (&map)[N], std::string_view name) {
  const std::string lower = LowerCaseAscii(name);
  for (const auto& [key, font] : map)
    if (key == lower) return &font;
  return nullptr;
}

// Characters below 33 are blanks and controls for family names.
std::string_view TrimBelow33(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) < 33) s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) < 33) s.remove_suffix(1);
  return s;
}

// Cut at every comma, quoted or not, and drop a leading quote together with
// the last character, whatever that is.
std::vector<std::string_view> SplitFamilyList(std::string_view list) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  for (;;) {
    size_t comma = list.find(',', start);
    std::string_view piece =
        TrimBelow33(list.substr(start, comma == std::string_view::npos ? comma : comma - start));
    if (piece.size() >= 2 && (piece.front() == '"' || piece.front() == '\''))
      piece = piece.substr(1, piece.size() - 2);
    // Empty pieces are kept, so an empty list gives one empty piece; ResolveFontFamily skips them.
    // The pieces point into the list's text and must not outlive it.
    pieces.push_back(piece);
    if (comma == std::string_view::npos) return pieces;
    start = comma + 1;
  }
}

// to_chars writes the shortest text that reads back as the same float, whatever the locale, so
// different sizes get different text: 13.5 gives "13.5".
std::string FloatText(float value) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace

void TLumoraFontDescription::Init() {
  // Saved first because the assignment below resets every field.
  TLumoraCssLength thickness = DecorationThickness;
  *this = TLumoraFontDescription();
  DecorationThickness = thickness;
}

// The family goes in as declared, so two lists that resolve to the same font still get separate
// keys.
std::string TLumoraFontDescription::CacheKey() const {
  std::string key = Family;
  key.append(":sz=").append(FloatText(Size));
  key.append(":st=").append(std::to_string(Style));
  key.append(":va=").append(std::to_string(Variant));
  key.append(":w=").append(std::to_string(Weight));
  key.append(":ephs=").append(EmphasisStyle);
  key.append(":ephc=").append(EmphasisColor.ToHexString());
  key.append(":ephp=").append(std::to_string(EmphasisPosition));
  return key;
}

std::string MapGenericFontFamily(std::string_view name) {
  const std::string_view* font = FindFamily(GenericFamilies, name);
  return std::string(font ? *font : name);
}

std::string MapLegacyFontFamily(std::string_view name) {
  const std::string_view* font = FindFamily(LegacyFamilies, name);
  return font ? std::string(*font) : std::string();
}

std::string ResolveFontFamily(std::string_view familyList, const TLumoraFontExists& fontExists) {
  // An empty callback counts as no font installed, and the result is then the last resort.
  auto exists = [&](const std::string& family) { return fontExists && fontExists(family); };
  for (std::string_view piece : SplitFamilyList(familyList)) {
    if (piece.empty()) continue;
    const std::string mapped = MapGenericFontFamily(piece);
    if (exists(mapped)) return mapped;
    // No generic font is itself a legacy key, so this only helps names the first table left alone:
    // "Helvetica", when not installed, becomes "Arial" if that is.
    const std::string legacy = MapLegacyFontFamily(mapped);
    if (!legacy.empty() && exists(legacy)) return legacy;
  }
  if (exists(std::string(FallbackFamily))) return std::string(FallbackFamily);
  return std::string(LastResortFamily);
}

bool IsMonospaceFamily(std::string_view familyList) {
  // Skips an opening quote too, so the cut below stops at the closing one: a quoted "monospace"
  // still matches, while Consolas, monospace yields Consolas and false.
  size_t start = familyList.find_first_not_of(" \t\"'");
  if (start == std::string_view::npos) return false;
  std::string_view rest = familyList.substr(start);
  rest = rest.substr(0, rest.find_first_of(",\"'"));
  return SameTextAscii(TrimBelow33(rest), "monospace");
}

}  // namespace lumora
