#pragma once

// Named and numeric character references of HTML.
//
// The named table is the HTML standard's list, generated once by
// tools/gen_entities.py into HtmlEntityTable.cpp as a constant array sorted by
// name in byte order, so lookups are a binary search and nothing is built at
// start-up. Names are compared byte for byte: "amp" and "AMP" are separate
// entries, "Amp" is no reference.
//
// Users: the HTML tokenizer (after "&" in text and attribute values) and the
// Markdown inline parser (entity references such as "&copy;").

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lumora {

// One row of the built-in table. Name has neither the leading "&" nor the
// trailing ";". CodePoint2 is 0 when the reference stands for one code point.
struct TLumoraEntityEntry {
  std::string_view Name;
  int32_t CodePoint1;
  int32_t CodePoint2;
};

// What a lookup returns: one or two code points, CodePoint2 0 when absent.
struct TLumoraEntityData {
  int32_t CodePoint1 = 0;
  int32_t CodePoint2 = 0;
};

inline constexpr size_t kNamedEntityCount = 2125;
// Names the standard also recognises without ";" ("amp", "lt", "copy", ...).
inline constexpr size_t kLegacyEntityCount = 106;
// Length of the longest name ("CounterClockwiseContourIntegral").
inline constexpr size_t kLongestEntityName = 31;

extern const TLumoraEntityEntry kNamedEntities[kNamedEntityCount];
extern const std::string_view kLegacyEntityNames[kLegacyEntityCount];

// Looks up a name given without "&" and ";" (for example "NotEqualTilde").
// True and the code points when it is in the table; false and a zeroed data
// otherwise.
bool LookupNamedEntity(std::string_view name, TLumoraEntityData& data);

// True for the names that also count without the ";" ("amp", "not", ...).
bool IsLegacyEntity(std::string_view name);

// True when some name in the table starts with the given bytes. Readers of a
// reference stop extending a candidate name once this is false, so a long run
// of letters after "&" costs linear time.
bool IsEntityNamePrefix(std::string_view prefix);

// Reads a reference name one character at a time and keeps the rows of the
// table whose names start with what was read: each character narrows that
// range with one short search, where a lookup of the whole name so far would
// search the table again.
class TLumoraEntityMatcher {
 public:
  // Adds the next character of the name; false once no name starts with the
  // characters read.
  bool Add(char c);
  // The row whose name is exactly the characters read, or null.
  const TLumoraEntityEntry* Exact() const {
    return First < Last && kNamedEntities[First].Name.size() == Length ? &kNamedEntities[First]
                                                                       : nullptr;
  }

 private:
  size_t First = 0;
  size_t Last = kNamedEntityCount;
  size_t Length = 0;
};

// The code point a numeric reference stands for: 0x80-0x9F go through the
// Windows-1252 table; 0, surrogates and values above 0x10FFFF give U+FFFD;
// every other value (other controls and noncharacters too) stays as it is.
int32_t FixNumericReference(int32_t value);

}  // namespace lumora
