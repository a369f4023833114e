// Which glyphs of a font an OpenType shaper leaves alone but for pair
// kerning. A word made only of such glyphs is as wide as its first glyph plus,
// for each following glyph, what that glyph adds after its predecessor: the
// sum of measured pairs equals the shaped word, so words need not be shaped.
#pragma once

#include <cstdint>
#include <span>
#include <string>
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

// The readings of FindPairwiseGlyphs a canvas keeps. The fonts of one face
// (its sizes, and the weights and styles made from the same file) ask with
// the same tables and glyphs, so the face is read once for all of them. The
// faces asked for last are kept, within kMaxFacesWithPairwiseGlyphs faces
// and kMaxPairwiseGlyphTableBytes of their tables.
class TLumoraPairwiseGlyphCache {
 public:
  std::vector<bool> Find(const TLumoraLayoutTables& tables, std::span<const uint16_t> glyphs);
  // How often tables were read rather than found.
  size_t Readings() const { return ReadingCount; }

 private:
  struct TFace {
    std::string Gsub, Gpos, Gdef;
    bool HasKernTable = false, HasAatTables = false;
    std::vector<uint16_t> Glyphs;
    std::vector<bool> Pairwise;
    size_t Bytes() const { return Gsub.size() + Gpos.size() + Gdef.size(); }
  };
  std::vector<TFace> Faces;  // the one asked for last at the back
  size_t HeldBytes = 0;
  size_t ReadingCount = 0;
};

}  // namespace lumora
