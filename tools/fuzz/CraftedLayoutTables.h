// Layout tables (GSUB or GPOS) whose offsets send many records to one large
// part, as a page's font may: small to build, costly to walk naively. The
// tests, the fuzz seeds and the benchmarks of the layout table reader share
// them.
#pragma once

#include <cstdint>
#include <string>

namespace fuzzcheck {

class TLayoutTableWriter {
 public:
  TLayoutTableWriter& U16(uint32_t value) {
    Bytes += char(value >> 8);
    Bytes += char(value & 0xFF);
    return *this;
  }
  TLayoutTableWriter& Tag(const char* tag) {
    Bytes.append(tag, 4);
    return *this;
  }
  std::string Bytes;
};

// 65,535 feature records, each 'liga' at 0xFFFA from the list. Read there,
// the offset field of record 10,921 (0xFFFA) counts 65,530 lookup indices,
// which the records' bytes that follow give: 4.3e9 indices in 393 KB.
inline std::string SharedFeatureTable() {
  TLayoutTableWriter t;
  // Header: scripts at 12, features at 14, lookups at 10 (none).
  t.U16(1).U16(0).U16(12).U16(14).U16(10).U16(0).U16(0);
  t.U16(0xFFFF);
  for (int i = 0; i < 0xFFFF; ++i) t.Tag("liga").U16(0xFFFA);
  return t.Bytes;
}

// 16,384 subtables of one chained contextual lookup that 'calt' turns on,
// all one subtable of class rules with 65,535 rule sets, either absent or
// holding no rule: 1.1e9 rule sets in 164 KB. Its coverage sits on its class
// table fields: format 1, no glyph.
inline std::string SharedSubtableTable() {
  TLayoutTableWriter t;
  // Header: scripts at 10 (none), features at 12, lookups at 26.
  t.U16(1).U16(0).U16(10).U16(12).U16(26).U16(0);
  t.U16(1).Tag("calt").U16(8).U16(0).U16(1).U16(0);
  t.U16(1).U16(4);
  constexpr uint32_t kSubtables = 16384;
  t.U16(6).U16(0).U16(kSubtables);
  for (uint32_t i = 0; i < kSubtables; ++i) t.U16(6 + 2 * kSubtables);
  t.U16(2).U16(4).U16(1).U16(0).U16(0).U16(0xFFFF);
  for (int i = 0; i < 0xFFFF; ++i) t.U16(i % 2 ? 6 : 0);
  return t.Bytes;
}

}  // namespace fuzzcheck
