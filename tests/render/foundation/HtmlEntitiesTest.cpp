/*
 * Checks the named character reference tables and the functions that search them, plus the repair
 * of numeric references. Lookup relies on the tables being in byte order, so their order is tested
 * first. The full table gives one or two code points per name, while the legacy table marks a
 * subset of the same names.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "render/foundation/HtmlEntities.h"

namespace lumora {
namespace {

TEST(HtmlEntities, TableIsSortedAndUniqueSoBinarySearchWorks) {
  // Using >= finds a repeated name as well as a misplaced one, so the names must rise strictly.
  EXPECT_TRUE(std::adjacent_find(std::begin(kNamedEntities), std::end(kNamedEntities),
                                 [](const auto& a, const auto& b) { return a.Name >= b.Name; }) ==
              std::end(kNamedEntities));
  EXPECT_TRUE(std::is_sorted(std::begin(kLegacyEntityNames), std::end(kLegacyEntityNames)));
  size_t twoCodePoints = 0;
  for (const auto& entry : kNamedEntities) {
    if (entry.CodePoint2 != 0) ++twoCodePoints;
    EXPECT_LE(entry.Name.size(), kLongestEntityName);
  }
  // The fixed count catches a second code point that is lost or added when the table is edited.
  EXPECT_EQ(twoCodePoints, 93u);
  // Every legacy name is also a full name.
  for (std::string_view name : kLegacyEntityNames) {
    TLumoraEntityData data;
    EXPECT_TRUE(LookupNamedEntity(name, data)) << name;
  }
}

TEST(HtmlEntities, LookupComparesBytesExactly) {
  struct Case {
    const char* name;
    bool found;
    int32_t cp1, cp2;
  };
  const Case cases[] = {
      {"amp", true, '&', 0},
      {"AMP", true, '&', 0},
      {"Amp", false, 0, 0},
      {"NotEqualTilde", true, 0x2242, 0x0338},
      {"notin", true, 0x2209, 0},
      {"hellip", true, 0x2026, 0},
      {"AElig", true, 0xC6, 0},
      {"zwnj", true, 0x200C, 0},
      {"CounterClockwiseContourIntegral", true, 0x2233, 0},
      {"amp;", false, 0, 0},
      {"", false, 0, 0},
      {"zzzz", false, 0, 0},
  };
  for (const Case& c : cases) {
    // Starting from 7 shows that a failed lookup writes zeros and does not leave old values
    // behind.
    TLumoraEntityData data{7, 7};
    EXPECT_EQ(LookupNamedEntity(c.name, data), c.found) << c.name;
    EXPECT_EQ(data.CodePoint1, c.cp1) << c.name;
    EXPECT_EQ(data.CodePoint2, c.cp2) << c.name;
  }
}

TEST(HtmlEntities, LegacyNamesAndPrefixes) {
  EXPECT_TRUE(IsLegacyEntity("amp"));
  EXPECT_TRUE(IsLegacyEntity("not"));
  EXPECT_TRUE(IsLegacyEntity("yuml"));
  EXPECT_FALSE(IsLegacyEntity("hellip"));
  // The match is on the whole name: "not" is legacy, "notin" is not.
  EXPECT_FALSE(IsLegacyEntity("notin"));

  EXPECT_TRUE(IsEntityNamePrefix(""));
  // "noti" can still grow into "notin", while "notit" leads to no name. A complete name counts as
  // its own prefix, and so does the empty string.
  EXPECT_TRUE(IsEntityNamePrefix("noti"));
  EXPECT_TRUE(IsEntityNamePrefix("notin"));
  EXPECT_FALSE(IsEntityNamePrefix("notit"));
  EXPECT_FALSE(IsEntityNamePrefix(std::string(40, 'a')));
}

TEST(HtmlEntities, NumericReferencesAreRepaired) {
  const std::pair<int32_t, int32_t> cases[] = {
      {65, 'A'},        {0x80, 0x20AC},     {0x81, 0x81},         {0x9F, 0x178},
      {0x8D, 0x8D},     {0, 0xFFFD},        {-5, 0xFFFD},         {0xD800, 0xFFFD},
      {0xDFFF, 0xFFFD}, {0x110000, 0xFFFD}, {0x10FFFF, 0x10FFFF}, {0x0D, 0x0D},
      {0xFFFE, 0xFFFE}, {0x7F, 0x7F},       {0xA0, 0xA0},
  };
  // 0x80 to 0x9F are read as Windows-1252, so 0x80 becomes the euro sign U+20AC, but 0x81 and 0x8D
  // have no mapping there and pass through. Zero, negative numbers, surrogates and values above
  // 0x10FFFF become U+FFFD.
  for (auto [in, out] : cases) EXPECT_EQ(FixNumericReference(in), out) << in;
}

}  // namespace
}  // namespace lumora
