/*
 * Checks the text that list numbers turn into, first through a table of value, style and expected
 * text, then at the ends of the 64-bit range. FormatListNumber picks the notation from the style;
 * values a notation cannot express give either an empty text or plain decimal digits, depending on
 * the style.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "render/dom/ListMarkers.h"

namespace lumora {
namespace {

struct TMarkerCase {
  int64_t Value;
  TLumoraListStyleType StyleType;
  const char* Text;
};

TEST(ListMarkersTest, FormatsEveryStyleWithItsEdges) {
  using L = TLumoraListStyleType;
  // Letters count from 1 with no zero digit: 52 is 1 x 26 + 26, "az", and 53 is 2 x 26 + 1, "ba".
  // Roman numerals end at 9999, and the next value is written in digits.
  const TMarkerCase cases[] = {
      {0, L::Decimal, "0"},
      {-3, L::Decimal, "-3"},
      {2000000000, L::Decimal, "2000000000"},
      {7, L::DecimalLeadingZero, "07"},
      {0, L::DecimalLeadingZero, "00"},
      {10, L::DecimalLeadingZero, "10"},
      {-7, L::DecimalLeadingZero, "-7"},
      {1, L::LowerAlpha, "a"},
      {26, L::LowerAlpha, "z"},
      {27, L::LowerAlpha, "aa"},
      {52, L::LowerAlpha, "az"},
      {53, L::LowerAlpha, "ba"},
      {702, L::LowerAlpha, "zz"},
      {703, L::LowerAlpha, "aaa"},
      {28, L::LowerLatin, "ab"},
      {27, L::UpperAlpha, "AA"},
      {26, L::UpperLatin, "Z"},
      {0, L::LowerAlpha, ""},
      {-5, L::UpperAlpha, ""},
      {1, L::LowerGreek, "\u03B1"},
      {17, L::LowerGreek, "\u03C1"},
      {18, L::LowerGreek, "\u03C3"},  // no final sigma
      {24, L::LowerGreek, "\u03C9"},
      {25, L::LowerGreek, "\u03B1\u03B1"},
      {0, L::LowerGreek, ""},
      {1994, L::UpperRoman, "MCMXCIV"},
      {1994, L::LowerRoman, "mcmxciv"},
      {4000, L::UpperRoman, "MMMM"},
      {RomanMaxValue, L::UpperRoman, "MMMMMMMMMCMXCIX"},
      {RomanMaxValue + 1, L::UpperRoman, "10000"},
      {2000000000, L::LowerRoman, "2000000000"},
      {0, L::UpperRoman, ""},
      {-1, L::LowerRoman, ""},
      {5, L::Disc, "5"},
      {5, L::None, "5"},
      {5, L::Hebrew, "5"},
      {5, static_cast<L>(21), "5"},
      {5, static_cast<L>(255), "5"},
  };
  for (const TMarkerCase& c : cases) {
    EXPECT_EQ(FormatListNumber(c.Value, c.StyleType), c.Text)
        << "value " << c.Value << " style " << int(c.StyleType);
  }
}

TEST(ListMarkersTest, ExtremeValuesStayShort) {
  // Words of up to 13 letters cover about 2.6e18 values, less than INT64_MAX, so a 14th is needed.
  EXPECT_EQ(FormatLowerAlpha(INT64_MAX).size(), 14u);
  // This value has no positive counterpart in 64 bits, so it cannot be formatted by simply
  // negating it.
  EXPECT_EQ(FormatListNumber(INT64_MIN, TLumoraListStyleType::Decimal), "-9223372036854775808");
  EXPECT_EQ(FormatUpperRoman(INT64_MAX), "9223372036854775807");
}

}  // namespace
}  // namespace lumora
