#include "render/drawing/PairwiseGlyphs.h"

#include <algorithm>

#include "render/foundation/Limits.h"

namespace lumora {

namespace {

constexpr uint16_t kIgnoreBaseGlyphs = 0x2, kIgnoreLigatures = 0x4;

// Fonts come from pages and offsets may send many records to one large part,
// so every value read is charged to one budget that the tables of a font
// share; every loop reads at least once a turn (those that do not walk a
// count read from the table), so the budget bounds the whole reading. Past
// it, or past the end of a table, reads give 0 and the reading has failed.
class TTableReader {
 public:
  TTableReader(std::string_view data, int64_t& budget) : Data(data), Budget(budget) {}

  uint16_t U16(size_t at) {
    if (--Budget < 0 || at > Data.size() || Data.size() - at < 2) return Fail();
    return uint16_t((uint8_t(Data[at]) << 8) | uint8_t(Data[at + 1]));
  }
  uint32_t U32(size_t at) { return (uint32_t(U16(at)) << 16) | U16(at + 2); }
  bool TagIs(size_t at, std::string_view tag) {
    if (--Budget < 0 || at > Data.size() || Data.size() - at < 4) return Fail();
    return Data.substr(at, 4) == tag;
  }
  bool Ok() const { return Good; }
  uint16_t Fail() {
    Good = false;
    return 0;
  }

 private:
  std::string_view Data;
  int64_t& Budget;
  bool Good = true;
};

// Marks the glyphs a coverage or class definition names. A marked glyph
// leaves the search, so ranges cost a binary search each however many of
// them name the same glyphs.
class TGlyphMarker {
 public:
  TGlyphMarker(std::span<const uint16_t> glyphs, std::vector<bool>& marked) : Marked(marked) {
    for (size_t i = 0; i < glyphs.size(); ++i) Unmarked.push_back({glyphs[i], i});
    std::sort(Unmarked.begin(), Unmarked.end());
  }

  void Coverage(TTableReader& table, size_t at) {
    const uint16_t format = table.U16(at), count = table.U16(at + 2);
    if (format != 1 && format != 2) return void(table.Fail());
    for (size_t i = 0; i < count && table.Ok(); ++i) {
      if (format == 1) {
        const uint16_t glyph = table.U16(at + 4 + 2 * i);
        MarkRange(glyph, glyph);
      } else {
        MarkRange(table.U16(at + 4 + 6 * i), table.U16(at + 6 + 6 * i));
      }
    }
  }

  // Glyphs in the classes the test accepts.
  template <typename TTest>
  void Classes(TTableReader& table, size_t at, TTest inClass) {
    const uint16_t format = table.U16(at);
    if (format == 1) {
      const uint16_t first = table.U16(at + 2), count = table.U16(at + 4);
      for (size_t i = 0; i < count && table.Ok(); ++i)
        if (inClass(table.U16(at + 6 + 2 * i))) MarkRange(uint16_t(first + i), uint16_t(first + i));
    } else if (format == 2) {
      const uint16_t count = table.U16(at + 2);
      for (size_t i = 0; i < count && table.Ok(); ++i)
        if (inClass(table.U16(at + 8 + 6 * i)))
          MarkRange(table.U16(at + 4 + 6 * i), table.U16(at + 6 + 6 * i));
    } else {
      table.Fail();
    }
  }

 private:
  void MarkRange(uint16_t first, uint16_t last) {
    const auto from =
        std::lower_bound(Unmarked.begin(), Unmarked.end(), std::pair{first, size_t{0}});
    auto to = from;
    for (; to != Unmarked.end() && to->first <= last; ++to) Marked[to->second] = true;
    Unmarked.erase(from, to);
  }

  std::vector<bool>& Marked;
  std::vector<std::pair<uint16_t, size_t>> Unmarked;
};

// The coverage a contextual subtable starts at: its first input glyph's.
size_t ContextCoverage(TTableReader& table, size_t at, bool chained) {
  const uint16_t format = table.U16(at);
  if (format == 1 || format == 2) return at + table.U16(at + 2);
  if (format != 3) return std::string_view::npos;
  if (!chained) {
    if (table.U16(at + 2) == 0) return std::string_view::npos;
    return at + table.U16(at + 6);
  }
  const size_t input = at + 4 + 2 * size_t(table.U16(at + 2));
  if (table.U16(input) == 0) return std::string_view::npos;
  return at + table.U16(input + 2);
}

// What a lookup's subtable is, past an extension: its type and where it
// starts; type 0 when the extension is damaged.
std::pair<uint16_t, size_t> ResolveSubtable(TTableReader& table, uint16_t type, size_t at,
                                            bool positioning) {
  const uint16_t extension = positioning ? 9 : 7;
  if (type != extension) return {type, at};
  if (table.U16(at) != 1) return {0, at};
  const uint16_t inner = table.U16(at + 2);
  if (inner == extension) return {0, at};
  return {inner, at + table.U32(at + 4)};
}

bool IsContextual(uint16_t type, bool positioning) {
  return positioning ? (type == 7 || type == 8) : (type == 5 || type == 6);
}

// Calls found with the index of every lookup a contextual subtable names
// from its rules; false when the subtable is damaged or too large to read.
template <typename TFound>
bool ForNestedLookups(TTableReader& table, size_t at, bool chained, TFound found) {
  // The records after a rule's sequences: the sequence index and lookup
  // index of each.
  auto records = [&](size_t count, size_t first) {
    for (size_t k = 0; k < count && table.Ok(); ++k) found(table.U16(first + 4 * k + 2));
    return table.Ok();
  };
  // Where a rule's records start; npos for a rule without input.
  auto ruleRecords = [&](size_t rule, size_t& count) -> size_t {
    if (!chained) {
      const uint16_t glyphs = table.U16(rule);
      count = table.U16(rule + 2);
      return glyphs == 0 ? std::string_view::npos : rule + 4 + 2 * (size_t(glyphs) - 1);
    }
    size_t p = rule + 2 + 2 * size_t(table.U16(rule));
    const uint16_t input = table.U16(p);
    if (input == 0) return std::string_view::npos;
    p += 2 + 2 * (size_t(input) - 1);
    p += 2 + 2 * size_t(table.U16(p));
    count = table.U16(p);
    return p + 2;
  };
  const uint16_t format = table.U16(at);
  if (format == 3) {
    size_t count = 0, first = 0;
    if (!chained) {
      const uint16_t glyphs = table.U16(at + 2);
      count = table.U16(at + 4);
      first = at + 6 + 2 * size_t(glyphs);
    } else {
      size_t p = at + 2 + 2 + 2 * size_t(table.U16(at + 2));
      p += 2 + 2 * size_t(table.U16(p));
      p += 2 + 2 * size_t(table.U16(p));
      count = table.U16(p);
      first = p + 2;
    }
    return records(count, first);
  }
  if (format != 1 && format != 2) return false;
  // The rule sets follow the coverage and, for classes, the class tables.
  const size_t setsAt = at + (format == 1 ? 4 : chained ? 10 : 6);
  const uint16_t sets = table.U16(setsAt);
  for (size_t i = 0; i < sets && table.Ok(); ++i) {
    const uint16_t setOffset = table.U16(setsAt + 2 + 2 * i);
    if (setOffset == 0) continue;
    const size_t set = at + setOffset;
    const uint16_t rules = table.U16(set);
    for (size_t j = 0; j < rules && table.Ok(); ++j) {
      const size_t rule = set + table.U16(set + 2 + 2 * j);
      size_t count = 0;
      const size_t first = ruleRecords(rule, count);
      if (first == std::string_view::npos || !records(count, first)) return false;
    }
  }
  return table.Ok();
}

// Features a shaper turns on for left-to-right Latin text, or adds for
// parts of it (fractions); others ('salt', 'dlig', ...) only pages ask for,
// which this renderer never does.
bool IsDefaultFeature(TTableReader& table, size_t tagAt) {
  for (std::string_view tag :
       {"abvm", "blwm", "ccmp", "locl", "mark", "mkmk", "rlig", "rvrn", "calt", "clig", "curs",
        "dist", "kern", "liga", "rclt", "ltra", "ltrm", "frac", "numr", "dnom", "rand"})
    if (table.TagIs(tagAt, tag)) return true;
  return false;
}

// The lookups the default features name, and those their contextual rules
// name in turn; all of them when feature variations may swap features.
bool FindActiveLookups(TTableReader& table, bool positioning, std::vector<bool>& active) {
  const size_t lookups = table.U16(8);
  const uint16_t count = table.U16(lookups);
  active.assign(count, false);
  const bool variations = table.U16(0) == 1 && table.U16(2) >= 1 && table.U32(10) != 0;
  std::vector<uint16_t> pending;
  auto activate = [&](uint16_t index) {
    if (index < count && !active[index]) {
      active[index] = true;
      pending.push_back(index);
    }
  };
  if (variations) {
    for (uint16_t i = 0; i < count; ++i) activate(i);
  } else {
    const size_t features = table.U16(6);
    const uint16_t featureCount = table.U16(features);
    for (size_t i = 0; i < featureCount && table.Ok(); ++i) {
      if (!IsDefaultFeature(table, features + 2 + 6 * i)) continue;
      const size_t feature = features + table.U16(features + 6 + 6 * i);
      const uint16_t indices = table.U16(feature + 2);
      for (size_t k = 0; k < indices && table.Ok(); ++k) activate(table.U16(feature + 4 + 2 * k));
    }
  }
  while (!pending.empty() && table.Ok()) {
    const size_t lookup = lookups + table.U16(lookups + 2 + 2 * size_t(pending.back()));
    pending.pop_back();
    const uint16_t lookupType = table.U16(lookup), subtableCount = table.U16(lookup + 4);
    for (size_t j = 0; j < subtableCount && table.Ok(); ++j) {
      const auto [type, at] =
          ResolveSubtable(table, lookupType, lookup + table.U16(lookup + 6 + 2 * j), positioning);
      if (type == 0) return false;
      if (IsContextual(type, positioning) &&
          !ForNestedLookups(table, at, type == 6 || type == 8, activate))
        return false;
    }
  }
  return table.Ok();
}

// Marks the glyphs at which a substitution or positioning other than pair
// kerning of the first glyph could start, among the lookups a shaper
// applies. Contextual lookups act only through the lookups they name, which
// are among those, but they start only at their covered first glyph, which
// they mark too.
bool MarkLookups(std::string_view data, bool positioning, int64_t& budget, TGlyphMarker& marker) {
  if (data.empty()) return true;
  TTableReader table(data, budget);
  std::vector<bool> active;
  if (!FindActiveLookups(table, positioning, active)) return false;
  const size_t lookups = table.U16(8);
  for (size_t i = 0; i < active.size() && table.Ok(); ++i) {
    if (!active[i]) continue;
    const size_t lookup = lookups + table.U16(lookups + 2 + 2 * i);
    const uint16_t lookupType = table.U16(lookup), flags = table.U16(lookup + 2);
    const uint16_t subtableCount = table.U16(lookup + 4);
    for (size_t j = 0; j < subtableCount && table.Ok(); ++j) {
      const auto [type, at] =
          ResolveSubtable(table, lookupType, lookup + table.U16(lookup + 6 + 2 * j), positioning);
      size_t coverage = at + table.U16(at + 2);
      if (positioning && type == 2) {
        // Pair kerning that leaves the second glyph alone lets the next pair
        // start at it; any other starts elsewhere.
        const bool pairwise =
            table.U16(at + 6) == 0 && (flags & (kIgnoreBaseGlyphs | kIgnoreLigatures)) == 0;
        if (pairwise) continue;
      } else if (IsContextual(type, positioning)) {
        coverage = ContextCoverage(table, at, type == 8 || type == 6);
      } else if (type == 0 || type > 8) {
        return false;
      }
      if (coverage == std::string_view::npos) return false;
      marker.Coverage(table, coverage);
    }
  }
  return table.Ok();
}

// Whether every language of the Latin script (or of the default script the
// shaper falls back to) turns on the 'kern' feature of the positioning table.
bool KernsLatinByPositioning(std::string_view data, int64_t& budget) {
  if (data.empty()) return false;
  TTableReader table(data, budget);
  const size_t scripts = table.U16(4), features = table.U16(6);
  const uint16_t scriptCount = table.U16(scripts);
  const uint16_t featureCount = table.U16(features);
  size_t script = 0;
  for (std::string_view tag : {"latn", "DFLT", "dflt"}) {
    for (size_t i = 0; i < scriptCount && !script && table.Ok(); ++i)
      if (table.TagIs(scripts + 2 + 6 * i, tag)) script = scripts + table.U16(scripts + 6 + 6 * i);
    if (script) break;
  }
  if (!script || !table.Ok()) return false;
  auto kerns = [&](size_t langSys) {
    const uint16_t count = table.U16(langSys + 4);
    for (size_t i = 0; i < count && table.Ok(); ++i) {
      const uint16_t feature = table.U16(langSys + 6 + 2 * i);
      if (feature < featureCount && table.TagIs(features + 2 + 6 * size_t(feature), "kern"))
        return true;
    }
    return false;
  };
  const uint16_t defaultLangSys = table.U16(script);
  if (defaultLangSys && !kerns(script + defaultLangSys)) return false;
  const uint16_t languages = table.U16(script + 2);
  for (size_t i = 0; i < languages && table.Ok(); ++i)
    if (!kerns(script + table.U16(script + 8 + 6 * i))) return false;
  return table.Ok();
}

}  // namespace

std::vector<bool> FindPairwiseGlyphs(const TLumoraLayoutTables& tables,
                                     std::span<const uint16_t> glyphs) {
  std::vector<bool> unsafe(glyphs.size(), false);
  const std::vector<bool> none(glyphs.size(), false);
  if (tables.HasAatTables) return none;
  int64_t budget = kMaxFontLayoutTableReads;
  if (tables.HasKernTable && !KernsLatinByPositioning(tables.Gpos, budget)) return none;
  TGlyphMarker marker(glyphs, unsafe);
  if (!MarkLookups(tables.Gsub, false, budget, marker) ||
      !MarkLookups(tables.Gpos, true, budget, marker))
    return none;
  if (!tables.Gdef.empty()) {
    TTableReader gdef(tables.Gdef, budget);
    constexpr uint16_t kLigatureClass = 2, kMarkClass = 3;
    if (const uint16_t classes = gdef.U16(4))
      marker.Classes(gdef, classes,
                     [](uint16_t c) { return c == kLigatureClass || c == kMarkClass; });
    if (!gdef.Ok()) return none;
  }
  std::vector<bool> pairwise(glyphs.size());
  for (size_t i = 0; i < glyphs.size(); ++i) pairwise[i] = !unsafe[i];
  return pairwise;
}

std::vector<bool> TLumoraPairwiseGlyphCache::Find(const TLumoraLayoutTables& tables,
                                                  std::span<const uint16_t> glyphs) {
  auto same = [&](const TFace& face) {
    return face.Gsub == tables.Gsub && face.Gpos == tables.Gpos && face.Gdef == tables.Gdef &&
           face.HasKernTable == tables.HasKernTable && face.HasAatTables == tables.HasAatTables &&
           std::ranges::equal(face.Glyphs, glyphs);
  };
  if (const auto found = std::ranges::find_if(Faces, same); found != Faces.end()) {
    std::rotate(found, found + 1, Faces.end());
    return Faces.back().Pairwise;
  }
  ++ReadingCount;
  TFace face{std::string(tables.Gsub),
             std::string(tables.Gpos),
             std::string(tables.Gdef),
             tables.HasKernTable,
             tables.HasAatTables,
             std::vector<uint16_t>(glyphs.begin(), glyphs.end()),
             FindPairwiseGlyphs(tables, glyphs)};
  const size_t bytes = face.Bytes();
  if (bytes > kMaxPairwiseGlyphTableBytes) return face.Pairwise;
  while (!Faces.empty() && (Faces.size() >= kMaxFacesWithPairwiseGlyphs ||
                            HeldBytes + bytes > kMaxPairwiseGlyphTableBytes)) {
    HeldBytes -= Faces.front().Bytes();
    Faces.erase(Faces.begin());
  }
  HeldBytes += bytes;
  Faces.push_back(std::move(face));
  return Faces.back().Pairwise;
}

}  // namespace lumora
