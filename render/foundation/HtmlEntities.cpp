#include "render/foundation/HtmlEntities.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace lumora {

namespace {

// Code points 0x80-0x9F as Windows-1252 reads them; the five holes of that
// code page (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to themselves.
constexpr int32_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

const TLumoraEntityEntry* FirstEntryNotBelow(std::string_view name) {
  return std::lower_bound(
      std::begin(kNamedEntities), std::end(kNamedEntities), name,
      [](const TLumoraEntityEntry& entry, std::string_view key) { return entry.Name < key; });
}

}  // namespace

bool LookupNamedEntity(std::string_view name, TLumoraEntityData& data) {
  data = {};
  const TLumoraEntityEntry* entry = FirstEntryNotBelow(name);
  if (entry == std::end(kNamedEntities) || entry->Name != name) return false;
  data.CodePoint1 = entry->CodePoint1;
  data.CodePoint2 = entry->CodePoint2;
  return true;
}

bool IsLegacyEntity(std::string_view name) {
  return std::binary_search(std::begin(kLegacyEntityNames), std::end(kLegacyEntityNames), name);
}

bool IsEntityNamePrefix(std::string_view prefix) {
  const TLumoraEntityEntry* entry = FirstEntryNotBelow(prefix);
  return entry != std::end(kNamedEntities) && entry->Name.starts_with(prefix);
}

namespace {

// The rows whose names start with each byte, so that the first character of
// a reference costs one lookup.
struct FirstByteRanges {
  FirstByteRanges() {
    for (size_t i = kNamedEntityCount; i-- > 0;) {
      const auto first = static_cast<unsigned char>(kNamedEntities[i].Name[0]);
      if (Last[first] == 0) Last[first] = i + 1;
      First[first] = i;
    }
  }
  std::array<size_t, 256> First{};
  std::array<size_t, 256> Last{};
};

}  // namespace

bool TLumoraEntityMatcher::Add(char c) {
  if (Length == 0) {
    static const FirstByteRanges ranges;
    const auto byte = static_cast<unsigned char>(c);
    First = ranges.First[byte];
    Last = ranges.Last[byte];
    Length = 1;
    return First < Last;
  }
  // Within the range every name starts with the same Length bytes, so the
  // names that go on with c form one run, ordered by their byte at Length (a
  // name of exactly Length bytes sorts first).
  const size_t at = Length;
  auto byteAt = [at](const TLumoraEntityEntry& entry) {
    return entry.Name.size() > at ? static_cast<int>(static_cast<unsigned char>(entry.Name[at]))
                                  : -1;
  };
  const int key = static_cast<unsigned char>(c);
  const TLumoraEntityEntry* begin = kNamedEntities + First;
  const TLumoraEntityEntry* end = kNamedEntities + Last;
  const TLumoraEntityEntry* low =
      std::partition_point(begin, end, [&](const auto& entry) { return byteAt(entry) < key; });
  const TLumoraEntityEntry* high =
      std::partition_point(low, end, [&](const auto& entry) { return byteAt(entry) == key; });
  First = static_cast<size_t>(low - kNamedEntities);
  Last = static_cast<size_t>(high - kNamedEntities);
  ++Length;
  return First < Last;
}

int32_t FixNumericReference(int32_t value) {
  if (value >= 0x80 && value <= 0x9F) return kWindows1252High[value - 0x80];
  if (value <= 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0xFFFD;
  return value;
}

}  // namespace lumora
