#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "render/dom/ListMarkers.h"

namespace lumora {
namespace {

struct TMarkerCase {
  int64_t Value;
  uint8_t StyleType;
  const char* Text;
};

TEST(ListMarkersTest, FormatsEveryStyleWithItsEdges) {
  const TMarkerCase cases[] = {
      {0, lstDecimal, "0"},
      {-3, lstDecimal, "-3"},
      {2000000000, lstDecimal, "2000000000"},
      {7, lstDecimalLeadingZero, "07"},
      {0, lstDecimalLeadingZero, "00"},
      {10, lstDecimalLeadingZero, "10"},
      {-7, lstDecimalLeadingZero, "-7"},
      {1, lstLowerAlpha, "a"},
      {26, lstLowerAlpha, "z"},
      {27, lstLowerAlpha, "aa"},
      {52, lstLowerAlpha, "az"},
      {53, lstLowerAlpha, "ba"},
      {702, lstLowerAlpha, "zz"},
      {703, lstLowerAlpha, "aaa"},
      {28, lstLowerLatin, "ab"},
      {27, lstUpperAlpha, "AA"},
      {26, lstUpperLatin, "Z"},
      {0, lstLowerAlpha, ""},
      {-5, lstUpperAlpha, ""},
      {1, lstLowerGreek, "\u03B1"},
      {17, lstLowerGreek, "\u03C1"},
      {18, lstLowerGreek, "\u03C3"},  // no final sigma
      {24, lstLowerGreek, "\u03C9"},
      {25, lstLowerGreek, "\u03B1\u03B1"},
      {0, lstLowerGreek, ""},
      {1994, lstUpperRoman, "MCMXCIV"},
      {1994, lstLowerRoman, "mcmxciv"},
      {4000, lstUpperRoman, "MMMM"},
      {RomanMaxValue, lstUpperRoman, "MMMMMMMMMCMXCIX"},
      {RomanMaxValue + 1, lstUpperRoman, "10000"},
      {2000000000, lstLowerRoman, "2000000000"},
      {0, lstUpperRoman, ""},
      {-1, lstLowerRoman, ""},
      {5, lstDisc, "5"},
      {5, lstNone, "5"},
      {5, lstHebrew, "5"},
      {5, 21, "5"},
      {5, 255, "5"},
  };
  for (const TMarkerCase& c : cases) {
    EXPECT_EQ(FormatListNumber(c.Value, c.StyleType), c.Text)
        << "value " << c.Value << " style " << int(c.StyleType);
  }
}

TEST(ListMarkersTest, ExtremeValuesStayShort) {
  EXPECT_EQ(FormatLowerAlpha(INT64_MAX).size(), 14u);
  EXPECT_EQ(FormatListNumber(INT64_MIN, lstDecimal), "-9223372036854775808");
  EXPECT_EQ(FormatUpperRoman(INT64_MAX), "9223372036854775807");
}

}  // namespace
}  // namespace lumora
