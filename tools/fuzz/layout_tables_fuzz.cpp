// libFuzzer harness for the reader of a font's layout tables that finds the
// glyphs words may be measured by pairs. Input: a flags byte (1: a legacy
// 'kern' table, 2: AAT tables), the GSUB and GPOS lengths as 32-bit big-endian
// numbers, then the GSUB, GPOS and GDEF bytes (GDEF the rest). Each table is
// copied to a buffer of its own size, so the sanitizer sees any read past
// its end. Seed it from layout_tables_seed/ (real fonts' tables).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "render/drawing/PairwiseGlyphs.h"

using namespace lumora;

namespace {

uint32_t ReadLength(const uint8_t*& data, size_t& size) {
  uint32_t length = 0;
  for (int i = 0; i < 4 && size > 0; ++i, ++data, --size) length = (length << 8) | *data;
  return length;
}

std::string TakeTable(const uint8_t*& data, size_t& size, size_t length) {
  length = std::min(length, size);
  std::string table(reinterpret_cast<const char*>(data), length);
  data += length;
  size -= length;
  return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t flags = *data++;
  --size;
  const uint32_t gsubLength = ReadLength(data, size), gposLength = ReadLength(data, size);
  const std::string gsub = TakeTable(data, size, gsubLength);
  const std::string gpos = TakeTable(data, size, gposLength);
  const std::string gdef = TakeTable(data, size, size);
  TLumoraLayoutTables tables{gsub, gpos, gdef, (flags & 1) != 0, (flags & 2) != 0};

  // Glyphs where fonts keep Latin letters and digits, a repeat and the ends.
  std::vector<uint16_t> glyphs;
  for (uint16_t glyph = 0; glyph < 200; glyph += 3) glyphs.push_back(glyph);
  glyphs.push_back(36);
  glyphs.push_back(0xFFFF);

  const std::vector<bool> pairwise = FindPairwiseGlyphs(tables, glyphs);
  if (pairwise.size() != glyphs.size()) __builtin_trap();
  // A repeated glyph gets one answer; the shared reading gives the same.
  if (pairwise[12] != pairwise.end()[-2]) __builtin_trap();
  TLumoraPairwiseGlyphCache cache;
  if (cache.Find(tables, glyphs) != pairwise || cache.Find(tables, glyphs) != pairwise ||
      cache.Readings() != 1)
    __builtin_trap();
  return 0;
}
