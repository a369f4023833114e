/*
 * Exercises both directions of copying and pasting colour text. DecorateNotationField wraps a bare
 * field in the chosen function form; NormalisePastedText strips such a wrapper and reports the
 * alpha and the notation that the text named. What is left goes to NotationTextToColor, with the
 * current notation as the fallback when none was named. The alpha comes out of TPastedText and not
 * out of the parser. Several tests run this chain under each current notation, because a text that
 * names its model must not depend on it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "colour/ColorValue.h"
#include "colour/NotationClipboard.h"
#include "colour/NotationFormatter.h"
#include "colour/NotationParser.h"

namespace tintwell {
namespace {

// The four numbers in formats choose the form for RGB, HSV, HSL and CMYK, in that order, and a
// percent notation shares the entry of its model. 0 leaves the field bare, and so do -1 and 7,
// which match no form. OKLCH text is wrapped even when all four are -1.
struct DecorationCase {
  int notation;
  const char* field;
  TNotationFormats formats;
  const char* copied;
};

TEST(NotationClipboard, FieldDecoration) {
  const DecorationCase cases[] = {
      {ntRGB, "255,128,0", {0, 0, 0, 0}, "255,128,0"},
      {ntRGB, "255,128,0", {1, 0, 0, 0}, "rgb(255,128,0)"},
      {ntRGB, "255,128,0", {2, 0, 0, 0}, "rgb(255 128 0)"},
      {ntRGB, "255,128,0", {3, 0, 0, 0}, "rgba(255,128,0,0.50)"},
      {ntRGB, " 255 , 128,0 ", {1, 0, 0, 0}, "rgb(255,128,0)"},
      {ntRGB, "255,128,0", {-1, 0, 0, 0}, "255,128,0"},
      {ntRGB, "255,128,0", {7, 0, 0, 0}, "255,128,0"},
      {ntRGB, "255", {1, 0, 0, 0}, "rgb(255,,)"},
      {ntRGBPercent, "100.0,50.2,0.0", {0, 0, 0, 0}, "100.0,50.2,0.0"},
      {ntRGBPercent, "100.0,50.2,0.0", {1, 0, 0, 0}, "rgb(100.0%,50.2%,0.0%)"},
      {ntRGBPercent, "100.0,50.2,0.0", {2, 0, 0, 0}, "rgb(100.0%,50.2%,0.0%)"},
      {ntRGBPercent, "100.0,50.2,0.0", {3, 0, 0, 0}, "rgba(100.0%,50.2%,0.0%,0.50)"},
      {ntOKLCH, "0,732 0,186 52,98", {-1, -1, -1, -1}, "oklch(0.732 0.186 52.98)"},
      {ntHSV, "30,255,255", {0, 1, 0, 0}, "hsv(30,255,255)"},
      {ntHSVPercent, "30,100,100", {0, 0, 0, 0}, "30,100,100"},
      {ntHSVPercent, "30,100,100", {0, 1, 0, 0}, "hsv(30,100%,100%)"},
      {ntHSLPercent, "30,100,50", {0, 0, 1, 0}, "hsl(30,100%,50%)"},
      {ntHSLPercent, "30,100,50", {0, 0, 2, 0}, "hsla(30,100%,50%,0.50)"},
      {ntCMYK, " 0,127,255,0 ", {0, 0, 0, 0}, "0,127,255,0"},
      {ntCMYK, " 0, 127,255,0 ", {0, 0, 0, 1}, "cmyk(0,127,255,0)"},
      {ntCMYKPercent, "0,50,100,0", {0, 0, 0, 1}, "cmyk(0%,50%,100%,0%)"},
      // CMYK % values go in as split, so an inner blank survives unless ", " folds it.
      {ntCMYKPercent, "0 ,50,100,0", {0, 0, 0, 1}, "cmyk(0 %,50%,100%,0%)"},
      {ntHashHex, "#FF8000", {3, 1, 2, 1}, "#FF8000"},
      {ntInteger, "", {3, 1, 2, 1}, ""},
  };
  for (const DecorationCase& c : cases) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(DecorateNotationField(c.notation, c.field, c.formats, 50), c.copied);
  }
  // The alpha comes in as a whole percent and is written as a fraction with two decimals, so the
  // ends of the range are 0.00 and 1.00.
  EXPECT_EQ(DecorateNotationField(ntRGB, "1,2,3", {3, 0, 0, 0}, 0), "rgba(1,2,3,0.00)");
  EXPECT_EQ(DecorateNotationField(ntRGB, "1,2,3", {3, 0, 0, 0}, 100), "rgba(1,2,3,1.00)");
}

// An empty alpha means the paste says nothing about it, which differs from 100: rgb(10 20 30)
// gives 100, while #336699 and the cmyk() texts give none. An empty notation leaves the choice to
// the text's shape or to the notation that is current.
struct PasteCase {
  const char* clipboard;
  const char* text;
  std::optional<int> alpha;
  std::optional<int> notation;
};

TEST(NotationClipboard, PastedTextIsStripped) {
  // Alpha becomes a whole percent held within 0 to 100: 1.5 gives 100 and -0.2 gives 0. A hex
  // alpha is a share of 255, so the 80 in #33669980 is 128 / 255, or 50, and the 8 in #3698
  // doubles to 88, which is 136 / 255, or 53. An unreadable alpha such as x gives none, but the
  // function around it is still stripped.
  const PasteCase cases[] = {
      {"  #FF8000\r\n", "#FF8000", {}, {}},
      {"0,628 0,258 29,23", "0.628 0.258 29.23", {}, {}},
      {"oklch(0.628 0.258 29.23)", "0.628 0.258 29.23", 100, {}},
      {"OKLCH(0.6 0.2 30)", "OKLCH(0.6 0.2 30)", {}, {}},
      {"oklch(60% 0.15 250deg / 0.5)", "60% 0.15 250deg", 50, {}},
      {"oklch(0,6 0,15 250 / 0,25)", "0,6 0,15 250", 25, {}},
      {"oklch(0.6 0.15)", "0.6 0.15", {}, {}},
      {"#33669980", "#336699", 50, {}},
      {"#3698", "#369", 53, {}},
      {"#33669G80", "#33669G80", {}, {}},
      {"#336699", "#336699", {}, {}},
      {"rgba(10,20,30,0.5)", "10,20,30", 50, ntRGB},
      {"RGBA(10,20,30,1.5)", "10,20,30", 100, ntRGB},
      {"rgba(10,20,30,-0.2)", "10,20,30", 0, ntRGB},
      {"rgba(10,20,30,x)", "10,20,30", {}, ntRGB},
      {"rgb(10 20 30)", "10,20,30", 100, ntRGB},
      {"rgb(10, 20, 30)", "10,20,30", 100, ntRGB},
      {"rgb( 10 ,20\t30 )", "10,20,30", 100, ntRGB},
      {"rgb(10%,20%,30%)", "10%,20%,30%", 100, ntRGBPercent},
      {"rgba(10%,20%,30%,0.25)", "10%,20%,30%", 25, ntRGBPercent},
      {"hsl(120,50%,40%)", "120,50,40", 100, ntHSLPercent},
      {"hsl(120deg 50% 40%)", "120,50,40", 100, ntHSLPercent},
      {"hsla(120DEG,50%,40%,0.3)", "120,50,40", 30, ntHSLPercent},
      {"hsl(120turn 50% 40%)", "120turn,50,40", 100, ntHSLPercent},
      {"hsla(120,50%,40%,0.3)", "120,50,40", 30, ntHSLPercent},
      {"HSLA(120,50%,40%,0.125)", "120,50,40", 12, ntHSLPercent},
      // A "/" only before the alpha; three or four values; all channels or
      // none in percent: anything else stays as pasted.
      {"rgb(10%,20%,30)", "rgb(10%,20%,30)", {}, {}},
      {"rgb(10 / 20 30)", "rgb(10 / 20 30)", {}, {}},
      {"rgb(10 20 30 // 0.5)", "rgb(10 20 30 // 0.5)", {}, {}},
      {"rgb(10,20)", "rgb(10,20)", {}, {}},
      {"rgb(1 2 3 4 5)", "rgb(1 2 3 4 5)", {}, {}},
      {"rgb(,10,20,30)", "rgb(,10,20,30)", {}, {}},
      {"rgb(10,20,30,)", "rgb(10,20,30,)", {}, {}},
      {"cmyk(0,255,255,0)", "0,255,255,0", {}, ntCMYK},
      {"CMYK(0,255,255,0)", "0,255,255,0", {}, ntCMYK},
      {"cmyk(0%,100%,100%,0%)", "0,100,100,0", {}, ntCMYKPercent},
      {"CMYK(0%,100%,100%,0%)", "CMYK(0%,100%,100%,0%)", {}, {}},
      {"cmyk(0%,100%,100%,0)", "cmyk(0%,100%,100%,0)", {}, {}},
  };
  for (const PasteCase& c : cases) {
    SCOPED_TRACE(c.clipboard);
    const TPastedText pasted = NormalisePastedText(c.clipboard);
    EXPECT_EQ(pasted.Text, c.text);
    EXPECT_EQ(pasted.AlphaPercent, c.alpha);
    EXPECT_EQ(pasted.Notation, c.notation);
  }
}

// Clipboard text of any size is stripped in one pass and then refused.
TEST(NotationClipboard, HostilePastesStayBounded) {
  // Each run is 262144 characters long, enough that work growing with the square of the length
  // would stall the test.
  const std::string blanks(1 << 18, ' ');
  const std::string texts[] = {
      "rgba(" + blanks + "1,2,3,0.5" + blanks + ",9)",
      "rgb(" + std::string(1 << 18, '/') + ")",
      "hsla(" + std::string(1 << 18, '%') + ")",
      "cmyk(" + std::string(1 << 18, ')') + ",0,0,0",
      "oklch(" + std::string(1 << 18, 'x') + ")",
  };
  for (const std::string& text : texts) {
    const TPastedText pasted = NormalisePastedText(text);
    EXPECT_LE(pasted.Text.size(), text.size());
    EXPECT_FALSE(NotationTextToColor(pasted.Text, clWhite, ntRGB, ".").Success)
        << text.substr(0, 8);
  }
  // The field splits into 262144 empty values and a final 1. The RGB form takes the first three
  // values, so the 1 is dropped.
  const std::string field = std::string(1 << 18, ',') + "1";
  EXPECT_EQ(DecorateNotationField(ntRGB, field, {3, 0, 0, 0}, 50), "rgba(,,,0.50)");
}

// The paste button's road: strip, let CMYK text select its notation, parse.
TNotationParseResult Paste(std::string_view clipboard, int current) {
  const TPastedText pasted = NormalisePastedText(clipboard);
  // The notation named by the text wins over the current one. Without that, rgb(10,20,30) pasted
  // while HSV is current would be read as a hue, a saturation and a value.
  return NotationTextToColor(pasted.Text, clWhite, pasted.Notation.value_or(current), ".");
}

struct PasteReadCase {
  const char* clipboard;
  // Nothing: the paste fails and the previous colour stays.
  std::optional<TColor> color;
  // Compared even when the colour fails: rgb(300 0 0) is stripped and gives alpha 100 before the
  // parser refuses 300. An alpha is therefore no sign that the paste worked.
  std::optional<int> alpha;
  // The notation selected afterwards.
  int notation;
};

// Every case holds whatever notation is current before the paste: the text
// names its model or is known by its shape.
TEST(NotationClipboard, PasteReadsTheColourTheTextNames) {
  const TColor red = PackRGB(255, 0, 0);
  const TColor rgb = PackRGB(10, 20, 30);
  // The expected HSL and percent colours come from the converters themselves, so the rows test
  // which model and values were read, not how the conversion rounds.
  const TColor hsl = HslRangeToColor(120, 50, 40);
  const TColor percent = PercentRGBToColor(10, 20, 30);
  const PasteReadCase cases[] = {
      {"#FF8000", PackRGB(255, 128, 0), {}, ntHashHex},
      {"oklch(0.628 0.258 29.23)", red, 100, ntOKLCH},
      {"OKLCH(0.6 0.2 30)", {}, {}, -1},
      {"cmyk(0,255,255,0)", red, {}, ntCMYK},
      {"cmyk(0%,100%,100%,0%)", red, {}, ntCMYKPercent},
      {"rgb(10,20,30)", rgb, 100, ntRGB},
      {"rgb(10, 20, 30)", rgb, 100, ntRGB},
      {"rgb(10 20 30)", rgb, 100, ntRGB},
      {"rgba(10,20,30,0.5)", rgb, 50, ntRGB},
      {"rgba(10, 20, 30, 0.5)", rgb, 50, ntRGB},
      {"rgb(10 20 30 / 0.5)", rgb, 50, ntRGB},
      {"rgb(10 20 30 / 50%)", rgb, 50, ntRGB},
      {"rgb(255 0 0 / 50%)", red, 50, ntRGB},
      {"rgba(10,20,30,x)", rgb, {}, ntRGB},
      {"rgb(10%, 20%, 30%)", percent, 100, ntRGBPercent},
      {"rgb(10% 20% 30% / 25%)", percent, 25, ntRGBPercent},
      {"hsl(120,50%,40%)", hsl, 100, ntHSLPercent},
      {"hsl(120, 50%, 40%)", hsl, 100, ntHSLPercent},
      {"hsl(120 50% 40%)", hsl, 100, ntHSLPercent},
      {"hsla(120,50%,40%,0.3)", hsl, 30, ntHSLPercent},
      {"hsla(120, 50%, 40%, 0.3)", hsl, 30, ntHSLPercent},
      {"hsl(120 50% 40% / 0.3)", hsl, 30, ntHSLPercent},
      {"hsl(120 50% 40% / 30%)", hsl, 30, ntHSLPercent},
      {"hsla(240, 100%, 50%, 0.25)", HslRangeToColor(240, 100, 50), 25, ntHSLPercent},
      {"rgb(300 0 0)", {}, 100, ntRGB},
      {"rgb(10,20)", {}, {}, -1},
      {"rgb(10 / 20 30)", {}, {}, -1},
      {"rgb(1 2 3 4 5)", {}, {}, -1},
      // A declaration's ";" ends the function; other text after its ")" is
      // none of its values, least of all its alpha.
      {"rgb(10, 20, 30);", rgb, 100, ntRGB},
      {"rgb(10 20 30 / 0.5) ; ", rgb, 50, ntRGB},
      {"hsl(120 50% 40%);", hsl, 100, ntHSLPercent},
      {"rgb(10 20 30) 0.5", {}, {}, -1},
      {"hsl(120 50% 40%) 50%", {}, {}, -1},
      {"rgb(1,2,3)(4)", {}, {}, -1},
      {"hsl(120deg 50% 40%)", hsl, 100, ntHSLPercent},
      {"hsla(120deg, 50%, 40%, 0.3)", hsl, 30, ntHSLPercent},
      {"hsl(0.33turn 50% 40%)", {}, 100, ntHSLPercent},
      {"#33669980", PackRGB(0x33, 0x66, 0x99), 50, ntHashHex},
      {"#369F", PackRGB(0x33, 0x66, 0x99), 100, ntHashHex},
      {"#3690", PackRGB(0x33, 0x66, 0x99), 0, ntHashHex},
      {"#3366998", {}, {}, -1},
  };
  for (const PasteReadCase& c : cases) {
    for (int current = 0; current < kNotationCount; ++current) {
      SCOPED_TRACE(std::string(c.clipboard) + " with " + std::string(kNotationItems[current]));
      const TPastedText pasted = NormalisePastedText(c.clipboard);
      const TNotationParseResult r =
          NotationTextToColor(pasted.Text, clWhite, pasted.Notation.value_or(current), ".");
      EXPECT_EQ(pasted.AlphaPercent, c.alpha);
      ASSERT_EQ(r.Success, c.color.has_value());
      // A failed parse has no colour to compare, and the -1 in such a row is a filler that matches
      // no notation.
      if (!c.color) continue;
      EXPECT_EQ(r.Color, *c.color);
      EXPECT_EQ(r.Notation, c.notation);
    }
  }
}

// The units and the alpha forms stylesheets write give the colour of the
// plain numbers the OKLCH rule has always read, pasted or typed bare.
TEST(NotationClipboard, OklchUnitsReadLikePlainNumbers) {
  // The plain text gives the same colour in numbers without units. For lightness 100% is 1, so 60%
  // is 0.6; for chroma 100% is 0.4, so 37.5% is 0.375 * 0.4 = 0.15.
  struct Case {
    const char* text;
    const char* plain;
    std::optional<int> alpha;
  };
  const Case cases[] = {
      {"oklch(60% 0.15 250)", "0.6 0.15 250", 100},
      {"oklch(0.6 0.15 250deg)", "0.6 0.15 250", 100},
      {"oklch(60% 37.5% 250DEG / 40%)", "0.6 0.15 250", 40},
      {"oklch(100% 0 0 / 0.5)", "1 0 0", 50},
      {"oklch(62.8% 0.258 29.23deg)", "0.628 0.258 29.23", 100},
      {"60% 0.15 250deg", "0.6 0.15 250", {}},
      {"60,5% 0,15 250", "0.605 0.15 250", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // RGB is current here, but the two blanks give the text the OKLCH shape, so the plain numbers
    // need no help from the current notation.
    const TNotationParseResult plain = NotationTextToColor(c.plain, clWhite, ntRGB, ".");
    ASSERT_TRUE(plain.Success);
    for (int current : {ntHashHex, ntRGB, ntOKLCH, ntCMYK}) {
      const TPastedText pasted = NormalisePastedText(c.text);
      const TNotationParseResult r =
          NotationTextToColor(pasted.Text, clWhite, pasted.Notation.value_or(current), ".");
      EXPECT_EQ(pasted.AlphaPercent, c.alpha);
      ASSERT_TRUE(r.Success) << pasted.Text;
      EXPECT_EQ(r.Color, plain.Color);
      EXPECT_EQ(r.Notation, ntOKLCH);
    }
  }
  // Units where CSS has none stay unreadable.
  for (const char* text : {"oklch(0.6 0.15 250%)", "oklch(0.6deg 0.15 250)", "0.6 0.15 250turn"})
    EXPECT_FALSE(Paste(text, ntRGB).Success) << text;
}

// The Part's own paste cases that hang on the notation that is current.
TEST(NotationClipboard, PasteOfBareCommaTextFollowsTheCurrentNotation) {
  // Decimal commas become points before the CMYK rules see three commas.
  EXPECT_EQ(Paste("0,628 0,258 29,23", ntCMYK).Color, PackRGB(255, 0, 0));
  // Bare numbers name no model, so the current one decides: 120 is a hue in degrees, while 50 and
  // 40 are percents that become 0.5 and 0.4.
  EXPECT_EQ(Paste("120,50,40", ntHSVPercent).Color, HsvFloatToColor(120 / 360.0, 0.5, 0.4));
  // With "#" hex current there is no rule for three comma values, and the paste fails.
  EXPECT_FALSE(Paste("120,50,40", ntHashHex).Success);
  // Text of no known function keeps the Part's reading in the current notation.
  EXPECT_EQ(Paste("rgb(10%,20%,30)", ntRGBPercent).Color, PercentRGBToColor(10, 20, 30));
  // The same text fails under RGB, where 10% is not a whole number from 0 to 255.
  EXPECT_FALSE(Paste("rgb(10%,20%,30)", ntRGB).Success);
}

TEST(NotationClipboard, CopiedFieldsPasteBack) {
  const TColor orange = PackRGB(255, 128, 0);
  // RGB form 3 is the one with an alpha, so the RGB copies carry 0.50, which the paste has to cut
  // off before the three channels are parsed.
  const TNotationFormats css{3, 1, 1, 1};
  // CMYK % is absent, as its whole percents are too coarse for this orange: the magenta of 127 is
  // written as 50, and 50 reads back as 128.
  for (int notation : {ntRGB, ntRGBPercent, ntOKLCH, ntHSV, ntHSVPercent, ntHSLPercent, ntCMYK}) {
    // The field is built without percent signs because the decoration adds them, and with a
    // decimal comma, which the decoration turns into a point for OKLCH: 0,7319 0,18580 52,98 is
    // copied as oklch(0.7319 0.18580 52.98).
    const std::string field = ColorToNotationText(orange, notation, false, ",");
    const std::string copied = DecorateNotationField(notation, field, css, 50);
    // A decorated copy names its model, whichever notation is current when it comes back.
    for (int current = 0; current < kNotationCount; ++current) {
      SCOPED_TRACE(copied + " with " + std::string(kNotationItems[current]));
      const TNotationParseResult r = Paste(copied, current);
      EXPECT_TRUE(r.Success);
      EXPECT_EQ(r.Color, orange);
      EXPECT_EQ(r.Notation, notation);
    }
  }
}

}  // namespace
}  // namespace tintwell
