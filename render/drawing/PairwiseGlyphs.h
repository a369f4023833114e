// Which glyphs of a font an OpenType shaper leaves alone but for pair
// kerning. A word made only of such glyphs is as wide as its first glyph plus,
// for each following glyph, what that glyph adds after its predecessor: the
// sum of measured pairs equals the shaped word, so words need not be shaped.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace lumora {

// A font's layout tables, as read from the font; empty when absent.
struct TLumoraLayoutTables {
  std::string_view Gsub, Gpos, Gdef;
  bool HasKernTable = false;  // the legacy 'kern' table
  bool HasAatTables = false;  // 'morx', 'kerx' or 'trak', which shapers prefer
};

// For each glyph, true when in a Latin run of such glyphs no substitution
// covers it, no positioning but pair kerning of the glyph after it starts at
// it, kerning adjusts only the first glyph of a pair (so every adjacent pair
// is kerned once), and it is no mark or ligature. All false when the tables
// are damaged or larger than is worth reading, or when Latin text would be
// kerned through the legacy table, which splits a pair's kerning between its
// two glyphs.
std::vector<bool> FindPairwiseGlyphs(const TLumoraLayoutTables& tables,
                                     std::span<const uint16_t> glyphs);

}  // namespace lumora
