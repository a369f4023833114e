/*
 * Feeds text to NotationTextToColor and checks the colour, the success flag and the notation
 * selected afterwards. Some texts are known by their shape, such as a leading #, while comma lists
 * are read by the rules of the current notation. ExpectParses runs one table row and, for an
 * expected failure, demands that the previous colour and the current notation come back unchanged.
 * The closing tests feed very long texts and read back what ColorToNotationText writes.
 */
#include <gtest/gtest.h>

#include <string>

#include "colour/ColorOKLCH.h"
#include "colour/ColorValue.h"
#include "colour/NotationFormatter.h"
#include "colour/NotationParser.h"

namespace tintwell {
namespace {

// Handed in as the colour to keep, so that a failure can be recognised by getting exactly this
// value back.
constexpr TColor kPrevious = 0x123456;
constexpr int kAny = ntInteger;  // a notation no rule reads comma text in
constexpr int kFail = -1;        // marks an expected failure in the tables

struct ParseCase {
  const char* text;
  int current;
  TColor color;  // ignored for failures
  int notation;  // the notation selected afterwards, or kFail
};

// The separator matters to HSV %, which reads locale decimals; the tables are written with points
// and so leave it at the default.
void ExpectParses(const ParseCase& c, std::string_view separator = ".") {
  SCOPED_TRACE(std::string("\"") + c.text + "\" with " + std::string(kNotationItems[c.current]) +
               " current");
  const TNotationParseResult r = NotationTextToColor(c.text, kPrevious, c.current, separator);
  if (c.notation == kFail) {
    EXPECT_FALSE(r.Success);
    EXPECT_EQ(r.Color, kPrevious);
    EXPECT_EQ(r.Notation, c.current);
  } else {
    EXPECT_TRUE(r.Success);
    EXPECT_EQ(r.Color, c.color);
    EXPECT_EQ(r.Notation, c.notation);
  }
}

const TColor kOrange = PackRGB(255, 128, 0);
const TColor kRed = PackRGB(255, 0, 0);

TEST(NotationParser, ShapesAndLookAlikes) {
  // Among texts of six characters, 123456 is a decimal number, while the A in 12345A makes it hex.
  // Integers end at 2147483647, and one more fails. #abcd is refused here: a # text with four
  // digits is readable only after NormalisePastedText has cut off its alpha digit.
  const ParseCase cases[] = {
      {"#ff8000", kAny, kOrange, ntHashHex},
      {"#FF8000", ntRGB, kOrange, ntHashHex},
      {" \t#FF8000 \r\n", kAny, kOrange, ntHashHex},
      {"FF8000", kAny, kOrange, ntHex},
      {"0x000080ff", kAny, kOrange, ntCppHex},
      {"0X000080FF", kAny, kOrange, ntCppHex},
      {"$000080FF", kAny, kOrange, ntDecimal},
      {"$000080FF", ntDelphiHex, kOrange, ntDecimal},  // "Delphi hex" is never selected
      {"&h0080FF", kAny, kOrange, ntVBHex},
      {"&H0080ff", kAny, kOrange, ntVBHex},
      {"#abc", kAny, PackRGB(0xAA, 0xBB, 0xCC), ntHashHex},
      {"123456", kAny, 123456, ntInteger},
      {"12345A", kAny, PackRGB(0x12, 0x34, 0x5A), ntHex},
      {"0", kAny, 0, ntInteger},
      {"2147483647", kAny, 2147483647, ntInteger},
      // Shape checks that fail end the parse at once.
      {"0x80FF", kAny, 0, kFail},
      {"#abcd", kAny, 0, kFail},
      {"#GGG", kAny, 0, kFail},
      {"#", kAny, 0, kFail},
      {"12 456", kAny, 0, kFail},
      {"0x00GG80FF", kAny, 0, kFail},
      {"$00GG80FF", kAny, 0, kFail},
      {"&h0080FG", kAny, 0, kFail},
      {"&h-080FF", kAny, 0, kFail},
      // No shape at all.
      {"abc", kAny, 0, kFail},
      {"0xFFAA00", kAny, 0, kFail},
      {"2147483648", kAny, 0, kFail},
      {"99999999999999999999", kAny, 0, kFail},
      {"-5", kAny, 0, kFail},
      {"", kAny, 0, kFail},
      {"  \t ", kAny, 0, kFail},
      {"10,20", ntRGB, 0, kFail},
      {"10,20", kAny, 0, kFail},
      {"red", ntRGB, 0, kFail},
  };
  for (const ParseCase& c : cases) ExpectParses(c);
}

TEST(NotationParser, OklchWithPointOrComma) {
  // Two blanks mark OKLCH text, with point or comma decimals. Under a CMYK notation three commas
  // are taken for CMYK values, so 0,628 0,258 29,23 fails there but reads as red under RGB. 1e1
  // would be a fair hue of 10, yet exponents are refused. The long factor in the "10, 20, 30" row
  // turns degrees into radians.
  const ParseCase cases[] = {
      {"0.628 0.258 29.23", kAny, kRed, ntOKLCH},
      {"0,628 0,258 29,23", ntRGB, kRed, ntOKLCH},
      {"0,628 0,258 29,23", ntCMYK, 0, kFail},
      {"0,628 0,258 29,23", ntCMYKPercent, 0, kFail},
      {"0.732 0.186 52.98", ntHSV, kOrange, ntOKLCH},
      {"0.615 0.211 256.10", kAny, PackRGB(0, 128, 255), ntOKLCH},
      {"0.628 0.258", kAny, 0, kFail},
      {"0.628 x 29.23", kAny, 0, kFail},
      {"0.628 0.258 1e1", kAny, 0, kFail},
      {"nan 0.258 29.23", kAny, 0, kFail},
      {"0.628 inf 29.23", kAny, 0, kFail},
      {"0.6.2 0.258 29.23", kAny, 0, kFail},
      // Two blanks make OKLCH text even where RGB is current.
      {"10, 20, 30", ntRGB, OklchToColor(10, 20, 30 * 0.017453292519943295), ntOKLCH},
      // Three commas with no blanks are OKLCH too, and one value is missing.
      {"1,2,3,4", ntRGB, 0, kFail},
      {"cmyk(0, 255, 255, 0)", ntRGB, 0, kFail},
  };
  for (const ParseCase& c : cases) ExpectParses(c);
  // The OKLCH text of every notation's separator reads back.
  for (std::string_view sep : {".", ","}) {
    // Written with either separator but read back with a point as the argument, since the OKLCH
    // rule takes both.
    const std::string text = ColorToNotationText(kOrange, ntOKLCH, false, sep);
    EXPECT_EQ(NotationTextToColor(text, kPrevious, ntRGB, ".").Color, kOrange) << text;
  }
}

TEST(NotationParser, CommaTextInTheCurrentNotation) {
  // RGB drops surplus values when five are given, but four values hold three commas, go to the
  // OKLCH rule and fail. A value past its range, such as 256 or a hue of 361, fails the whole text
  // and is not clamped. Percents scale to bytes: 50 in CMYK % is 127.5, which rounds to 128.
  const ParseCase cases[] = {
      {"10,20,30", ntRGB, PackRGB(10, 20, 30), ntRGB},
      {"rgb(10, 20,30)", ntRGB, PackRGB(10, 20, 30), ntRGB},
      {"RGB(10,20,30,40,50)", ntRGB, PackRGB(10, 20, 30), ntRGB},
      {"RGB(10,20,30,99)", ntRGB, 0, kFail},  // three commas make it OKLCH text
      {"10,20,300", ntRGB, 0, kFail},
      {"10,-1,30", ntRGB, 0, kFail},
      {"10,x,30", ntRGB, 0, kFail},
      {"10,2.5,30", ntRGB, 0, kFail},
      {"10,,30", ntRGB, 0, kFail},
      {"10,20,30", ntHashHex, 0, kFail},
      {"10,20,30", ntOKLCH, 0, kFail},
      {"100,50,0", ntRGBPercent, kOrange, ntRGBPercent},
      {"rgba(100.0%,50.2%,0.0%)", ntRGBPercent, kOrange, ntRGBPercent},
      {"100,50,100.5", ntRGBPercent, 0, kFail},
      {"100,50,1e1", ntRGBPercent, 0, kFail},
      {"30,255,255", ntHSV, kOrange, ntHSV},
      {"hsv(361,255,255)", ntHSV, 0, kFail},
      {"30,256,255", ntHSV, 0, kFail},
      {"120,50,40", ntHSVPercent, HsvFloatToColor(120 / 360.0, 0.5, 0.4), ntHSVPercent},
      {"hsv(30,100%,100%)", ntHSVPercent, kOrange, ntHSVPercent},
      {"30,100,100.5", ntHSVPercent, 0, kFail},
      {"30,100,50", ntHSLPercent, HslRangeToColor(30, 100, 50), ntHSLPercent},
      {"hsl(30,100%,50%)", ntHSLPercent, HslRangeToColor(30, 100, 50), ntHSLPercent},
      {"30,101,50", ntHSLPercent, 0, kFail},
      {"hsla(30,100%,50%)", ntHSLPercent, 0, kFail},
      {"0,255,255,0", ntCMYK, kRed, ntCMYK},
      {"cmyk(0, 255, 255, 0)", ntCMYK, kRed, ntCMYK},
      {"CMYK( 0 ,255,255,0 )", ntCMYK, kRed, ntCMYK},
      {"0,256,255,0", ntCMYK, 0, kFail},
      {"0,100,100,0", ntCMYKPercent, kRed, ntCMYKPercent},
      {"cmyk(0%,100%,100%,0%)", ntCMYKPercent, kRed, ntCMYKPercent},
      {"0,50,100,0", ntCMYKPercent, CMYKToColor(0, 128, 255, 0), ntCMYKPercent},
      {"0,101,100,0", ntCMYKPercent, 0, kFail},
  };
  for (const ParseCase& c : cases) ExpectParses(c);
}

TEST(NotationParser, HsvPercentReadsTheLocaleDecimals) {
  // The hue keeps its fraction, so 120.5 has to give the colour of 120.5 / 360. The same text
  // fails once the separator is a comma, because the point is then no decimal sign.
  const TColor fraction = HsvFloatToColor(120.5 / 360.0, 0.5, 0.4);
  ExpectParses({"120.5,50,40", ntHSVPercent, fraction, ntHSVPercent}, ".");
  ExpectParses({"120.5,50,40", ntHSVPercent, 0, kFail}, ",");
  ExpectParses({"120,50,40", ntHSVPercent, HsvFloatToColor(120 / 360.0, 0.5, 0.4), ntHSVPercent},
               ",");
  // "RGB %" always reads a point.
  ExpectParses({"100.0,50.2,0.0", ntRGBPercent, kOrange, ntRGBPercent}, ",");
}

// Text pasted or typed in any size is refused, not a crash or a long wait.
TEST(NotationParser, HostileTextFails) {
  // As a number, 262144 ones lie far beyond the range of both int and double, so the text has to
  // be refused and must not wrap round or pass as infinity.
  const std::string huge(1 << 18, '1');
  const std::string texts[] = {
      std::string(1 << 18, ','),
      huge,
      "#" + huge,
      "0.5 0.1 " + huge,
      huge + " 0 0",
      "cmyk(" + huge + ",0,0,0)",
      "rgb(" + std::string(1 << 18, '(') + ")",
      "\"" + std::string(1 << 18, ' ') + "1,2,3",
  };
  for (const std::string& text : texts) {
    // Which rule gets hold of a text depends on the current notation, so each text is tried under
    // several of them.
    for (int current : {ntRGB, ntRGBPercent, ntHSVPercent, ntCMYK, ntCMYKPercent, ntInteger}) {
      const TNotationParseResult r = NotationTextToColor(text, kPrevious, current, ",");
      EXPECT_FALSE(r.Success) << text.substr(0, 16);
      EXPECT_EQ(r.Color, kPrevious);
    }
  }
}

TEST(NotationParser, LosslessNotationsReadTheirOwnText) {
  const int lossless[] = {ntHashHex, ntHex,   ntDecimal,   ntRGB,    ntRGBPercent,
                          ntCppHex,  ntVBHex, ntDelphiHex, ntInteger};
  // The step visits 271 colours from black upwards.
  for (TColor color = 0; color <= 0xFFFFFF; color += 0x00F1E3) {
    for (int notation : lossless) {
      const std::string text = ColorToNotationText(color, notation, false, ",");
      // Six decimal digits are an "Integer" value, not hex.
      if (notation == ntHex && text.find_first_not_of("0123456789") == std::string::npos) continue;
      // The notation that wrote the text is passed as the current one because comma text needs it:
      // 255,128,0 is RGB only while RGB is current. The comma separator does not disturb RGB %,
      // which is read with a point.
      const TNotationParseResult r = NotationTextToColor(text, kPrevious, notation, ",");
      ASSERT_TRUE(r.Success) << text;
      ASSERT_EQ(r.Color, color) << text;
    }
  }
}

}  // namespace
}  // namespace tintwell
