/*
 * Pins the text that ColorToNotationText writes for a colour in each notation, together with the
 * hint texts it fills in through an optional TNotationHints. The result depends on the colour, the
 * notation, a flag for percent signs and a decimal separator, and the tests vary these in turn.
 * DecimalSeparatorOf derives the separator from a QLocale. The round trips hand the text on to
 * NotationTextToColor, so a change in either the formatter or the parser can break them.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <array>
#include <string>
#include <vector>

#include "colour/NotationFormatter.h"
#include "colour/NotationParser.h"

namespace tintwell {
namespace {

// Red sits in the lowest byte: 255 + 128 * 256 = 33023. The forms #FF8000 and 0x000080FF therefore
// show the same three bytes in opposite order.
constexpr TColor kOrange = 33023;    // red 255, green 128, blue 0
constexpr TColor kAzure = 16744448;  // red 0, green 128, blue 255

struct WorkedExample {
  int notation;
  const char* orange;
  const char* azure;
};

// Rounding shows in several rows: green is 128 / 255, written as 50.2 in RGB %, and the magenta of
// orange is 255 - 128 = 127, which becomes 50 in CMYK %.
constexpr WorkedExample kWorkedExamples[] = {
    {ntHashHex, "#FF8000", "#0080FF"},
    {ntHex, "FF8000", "0080FF"},
    {ntDecimal, "$000080FF", "$00FF8000"},
    {ntRGB, "255,128,0", "0,128,255"},
    {ntRGBPercent, "100.0,50.2,0.0", "0.0,50.2,100.0"},
    {ntOKLCH, "0.7319 0.18580 52.98", "0.6152 0.21082 256.10"},
    {ntHSV, "30,255,255", "210,255,255"},
    {ntHSVPercent, "30,100,100", "210,100,100"},
    {ntHSLPercent, "30,100,50", "210,100,50"},
    {ntCMYK, "0,127,255,0", "255,127,0,0"},
    {ntCMYKPercent, "0,50,100,0", "100,50,0,0"},
    {ntCppHex, "0x000080FF", "0x00FF8000"},
    {ntVBHex, "&h0080FF", "&hFF8000"},
    {ntDelphiHex, "$000080FF", "$00FF8000"},
    {ntInteger, "33023", "16744448"},
};

std::string WithCommaDecimals(std::string text) {
  for (char& c : text)
    if (c == '.') c = ',';
  return text;
}

// Fits only OKLCH text, where blanks part the values. In 255,128,0 it would turn the commas of the
// list into points.
std::string WithPoints(std::string text) {
  for (char& c : text)
    if (c == ',') c = '.';
  return text;
}

TEST(NotationFormatter, WorkedExamplesInBothLocales) {
  for (const WorkedExample& e : kWorkedExamples) {
    SCOPED_TRACE(kNotationItems[e.notation]);
    EXPECT_EQ(ColorToNotationText(kOrange, e.notation, false, "."), e.orange);
    EXPECT_EQ(ColorToNotationText(kAzure, e.notation, false, "."), e.azure);
    // Only the OKLCH text follows the locale; "RGB %" keeps its point.
    const bool followsLocale = e.notation == ntOKLCH;
    EXPECT_EQ(ColorToNotationText(kOrange, e.notation, false, ","),
              followsLocale ? WithCommaDecimals(e.orange) : e.orange);
    EXPECT_EQ(ColorToNotationText(kAzure, e.notation, false, ","),
              followsLocale ? WithCommaDecimals(e.azure) : e.azure);
  }
}

TEST(NotationFormatter, PercentSignsMarkOnlyThePercentNotations) {
  struct Flagged {
    TColor color;
    // Indexed by notation, so the order has to follow the nt constants. A new notation needs a
    // text in both rows: a shorter list still compiles and leaves null pointers, from which no
    // std::string may be built.
    std::array<const char*, kNotationCount> texts;  // written with a decimal comma
  };
  const Flagged examples[] = {
      {kOrange,
       {"#FF8000", "FF8000", "$000080FF", "255,128,0", "100.0%,50.2%,0.0%", "0,7319 0,18580 52,98",
        "30,255,255", "30,100%,100%", "30,100%,50%", "0,127,255,0", "0%,50%,100%,0%", "0x000080FF",
        "&h0080FF", "$000080FF", "33023"}},
      {kAzure,
       {"#0080FF", "0080FF", "$00FF8000", "0,128,255", "0.0%,50.2%,100.0%", "0,6152 0,21082 256,10",
        "210,255,255", "210,100%,100%", "210,100%,50%", "255,127,0,0", "100%,50%,0%,0%",
        "0x00FF8000", "&hFF8000", "$00FF8000", "16744448"}},
  };
  for (const Flagged& e : examples) {
    for (int notation = 0; notation < kNotationCount; ++notation) {
      SCOPED_TRACE(kNotationItems[notation]);
      const std::string comma = e.texts[notation];
      EXPECT_EQ(ColorToNotationText(e.color, notation, true, ","), comma);
      EXPECT_EQ(ColorToNotationText(e.color, notation, true, "."),
                notation == ntOKLCH ? WithPoints(comma) : comma);
    }
  }
}

TEST(NotationFormatter, EdgeColours) {
  EXPECT_EQ(ColorToNotationText(clWhite, ntHashHex, false, "."), "#FFFFFF");
  EXPECT_EQ(ColorToNotationText(clWhite, ntVBHex, false, "."), "&hFFFFFF");
  EXPECT_EQ(ColorToNotationText(clWhite, ntCppHex, false, "."), "0x00FFFFFF");
  EXPECT_EQ(ColorToNotationText(clWhite, ntInteger, false, "."), "16777215");
  EXPECT_EQ(ColorToNotationText(PackRGB(128, 0, 0), ntRGBPercent, false, ","), "50.2,0.0,0.0");
  EXPECT_EQ(ColorToNotationText(clBlack, ntOKLCH, false, "."), "0.0000 0.00000 0.00");
  EXPECT_EQ(ColorToNotationText(clBlack, ntCMYK, false, "."), "0,0,0,255");

  // A value with a top byte is whole only in "Integer", written signed; the
  // rest use its low bytes.
  for (const TColor withTopByte :
       {0x01000000 | kOrange, static_cast<TColor>(0x80000000u) | kOrange}) {
    for (int notation = 0; notation < kNotationCount; ++notation) {
      if (notation == ntInteger) continue;
      SCOPED_TRACE(kNotationItems[notation]);
      EXPECT_EQ(ColorToNotationText(withTopByte, notation, false, ","),
                ColorToNotationText(kOrange, notation, false, ","));
    }
  }
  // The top byte counts in full here: 16777216 + 33023 = 16810239. With the highest bit set the
  // value is -2147483648 + 33023 = -2147450625.
  EXPECT_EQ(ColorToNotationText(0x01000000 | kOrange, ntInteger, false, "."), "16810239");
  EXPECT_EQ(ColorToNotationText(static_cast<TColor>(0x80000000u) | kOrange, ntInteger, false, "."),
            "-2147450625");
}

TEST(NotationFormatter, DecimalAndDelphiHexAgreeAndGreysHaveNoChroma) {
  // The step adds 5 to red, 3 to green and 1 to blue, apart from carries, so 254 colours are
  // sampled across the cube.
  for (TColor color = 0; color <= 0xFFFFFF; color += 0x010305) {
    ASSERT_EQ(ColorToNotationText(color, ntDecimal, false, "."),
              ColorToNotationText(color, ntDelphiHex, false, "."));
  }
  for (int level = 0; level < 256; ++level) {
    const std::string text = ColorToNotationText(PackRGB(level, level, level), ntOKLCH, false, ",");
    // Lightness takes six characters, as in 0,7319, and a blank follows, so the chroma starts at
    // position 7. A grey must show exactly zero there, with no residue from the conversion.
    ASSERT_EQ(text.substr(7, 8), "0,00000 ") << text;
  }
}

TEST(NotationFormatter, NoNotationGivesEmptyText) {
  // The hints start out filled, so finding them empty afterwards proves that the call cleared them
  // although -1 is no notation.
  TNotationHints hints{"stale", "stale", "stale", "stale"};
  EXPECT_EQ(ColorToNotationText(kOrange, -1, false, ".", &hints), "");
  EXPECT_EQ(ColorToNotationText(kOrange, kNotationCount, false, "."), "");
  EXPECT_EQ(hints.EdColor, "");
  EXPECT_EQ(hints.RedColorPicker, "");
}

TEST(NotationFormatter, Hints) {
  // One object serves all the calls, so each call also has to remove what the one before it left.
  // The order matters: OKLCH after RGB % shows the picker hints going, and HSV at the end shows
  // EdColor going.
  TNotationHints hints;
  ColorToNotationText(kOrange, ntRGBPercent, false, ".", &hints);
  EXPECT_EQ(hints.RedColorPicker, "Red: 100 % [selected]");
  // Hints use whole percents, so green is 50 here although the text itself says 50.2.
  EXPECT_EQ(hints.GreenColorPicker, "Green: 50 % [selected]");
  EXPECT_EQ(hints.BlueColorPicker, "Blue: 0 % [selected]");
  EXPECT_EQ(hints.EdColor, "R = 100% \rG = 50% \rB = 0%");

  ColorToNotationText(kOrange, ntOKLCH, false, ",", &hints);
  EXPECT_EQ(hints.EdColor, "OKLCH color: \rL = 0,7319\rC = 0,18580\rH = 52,98\xC2\xB0 degrees ");
  EXPECT_EQ(hints.RedColorPicker, "") << "a new notation clears the pickers' hints";

  ColorToNotationText(kOrange, ntHSVPercent, false, ".", &hints);
  EXPECT_EQ(hints.EdColor, "H = 30\xC2\xB0\rS = 100% \rV = 100%");
  ColorToNotationText(kOrange, ntHSLPercent, false, ".", &hints);
  EXPECT_EQ(hints.EdColor, "H = 30\xC2\xB0\rS = 100% \rL = 50%");
  ColorToNotationText(kOrange, ntCMYKPercent, false, ".", &hints);
  EXPECT_EQ(hints.EdColor, "C = 0% \rM = 50% \rY =  100% \rK = 0%");
  ColorToNotationText(kOrange, ntHSV, false, ".", &hints);
  EXPECT_EQ(hints.EdColor, "");
}

// A locale's decimal comma is kept; any separator the parser cannot read back
// becomes a point, so the program's own OKLCH text always reads back.
TEST(NotationFormatter, DecimalSeparatorOfTheLocale) {
  EXPECT_EQ(DecimalSeparatorOf(QLocale(QLocale::English, QLocale::UnitedStates)), ".");
  EXPECT_EQ(DecimalSeparatorOf(QLocale(QLocale::German, QLocale::Germany)), ",");
  for (const QLocale& locale :
       {QLocale(QLocale::Arabic, QLocale::Egypt), QLocale(QLocale::Persian)}) {
    SCOPED_TRACE(locale.name().toStdString());
    const std::string separator = DecimalSeparatorOf(locale);
    EXPECT_EQ(separator, ".");
    const std::string text = ColorToNotationText(kAzure, ntOKLCH, false, separator);
    // A failed parse would hand back clBlack, which cannot be mistaken for kAzure.
    EXPECT_EQ(NotationTextToColor(text, clBlack, ntOKLCH, separator).Color, kAzure) << text;
  }
}

// Colours written in a notation that keeps every bit read back to themselves,
// in either locale, with that notation current. The whole cube is covered by
// tools/notation_roundtrip, run by hand; this walks a stride of it and the
// colours that once came back a step off.
TEST(NotationFormatter, FullPrecisionNotationsReadBackEveryColour) {
  // ntHex is absent because hex text made of digits alone reads as a decimal number: red 128 is
  // written 800000 and comes back as the integer 800000. HSV % and HSL % use whole numbers, at
  // most 361 * 101 * 101 texts, too few to tell 16777216 colours apart.
  constexpr int kFullPrecision[] = {ntHashHex, ntDecimal, ntRGB,       ntRGBPercent, ntOKLCH,
                                    ntCppHex,  ntVBHex,   ntDelphiHex, ntInteger};
  std::vector<TColor> colours = {PackRGB(0, 255, 127),
                                 PackRGB(0, 228, 245),
                                 PackRGB(0, 0, 90),
                                 PackRGB(11, 234, 0),
                                 clWhite,
                                 clBlack};
  // This adds 16828 colours. The step is odd, so the low byte, red, runs through all of its 256
  // values.
  for (TColor color = 0; color <= 0xFFFFFF; color += 997) colours.push_back(color);
  for (const int notation : kFullPrecision) {
    SCOPED_TRACE(kNotationItems[notation]);
    for (const char* separator : {".", ","}) {
      for (const TColor color : colours) {
        const std::string text = ColorToNotationText(color, notation, false, separator);
        // ~color differs from color in every bit, so a parse that fails and returns the previous
        // colour cannot look right. The notation is not compared, since ntDelphiHex text selects
        // ntDecimal.
        const TNotationParseResult back = NotationTextToColor(text, ~color, notation, separator);
        ASSERT_TRUE(back.Success && back.Color == color) << text;
      }
    }
  }
}

TEST(NotationFormatter, AllNotationTextsMatchTheSingleFormatter) {
  // The result is indexed by notation and holds the texts without percent signs, which is why the
  // single calls pass false.
  const auto texts = AllNotationTexts(kAzure, ",");
  for (int notation = 0; notation < kNotationCount; ++notation)
    EXPECT_EQ(texts[notation], ColorToNotationText(kAzure, notation, false, ","));
}

}  // namespace
}  // namespace tintwell
