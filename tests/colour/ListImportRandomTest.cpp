// The three import readers on random bytes and on nearly valid palettes and
// CSS: whatever comes in, every result line must be a colour-list line.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "colour/BrightnessSort.h"
#include "colour/ColorListFiles.h"
#include "colour/CssRootBlocks.h"
#include "colour/GimpPalette.h"
#include "colour/HexListImport.h"

namespace tintwell {
namespace {

// Running total over every reader and round, which the test checks at its end. Without it, readers
// that return nothing would pass.
int resultLines = 0;

// Each line must pass the syntax check and also yield a colour. The ASSERT macros need a function
// returning void, and a failure leaves only this helper: the rounds go on. The source text goes
// into the message so that a failing input can be replayed by hand.
void ExpectColourListLines(const StringList& result, const std::string& source) {
  resultLines += result.Count();
  for (const std::string& line : result) {
    ASSERT_TRUE(IsColorListLine(line)) << line << "\nfrom:\n" << source;
    ASSERT_TRUE(ListLineColor(line).has_value()) << line << "\nfrom:\n" << source;
  }
}

// Text built from pieces that each reader looks for, shuffled with noise.
std::string NearlyValid(std::mt19937& random) {
  // Valid pieces stand next to near misses: 256 and -1 lie just outside the range of a component,
  // "#12345G" has one wrong digit, "1.2.3" has a point too many, and the run of 21 nines overflows
  // a 64-bit integer. The pair C3 A9 is valid UTF-8, while the byte FF can never occur in it.
  // Unpaired quotes, braces and comment marks leave constructs open at the end of the text.
  static const char* const pieces[] = {"GIMP Palette\n",
                                       "255 0 0 Red\n",
                                       "0\t128\t0\n",
                                       "1 2",
                                       " 256 ",
                                       "-1 ",
                                       "$FF ",
                                       "#",
                                       "\n",
                                       " ",
                                       "\t",
                                       "\"",
                                       ",",
                                       ";",
                                       ":",
                                       "{",
                                       "}",
                                       "/*",
                                       "*/",
                                       "//",
                                       ":root",
                                       "--a",
                                       ": ",
                                       "#FFF",
                                       "#12345G",
                                       "#FF8800",
                                       "rgb(",
                                       "rgba(",
                                       "hsl(",
                                       "oklch(",
                                       "color(display-p3 ",
                                       "50%",
                                       "1.2.3",
                                       "0.5",
                                       "999999999999999999999",
                                       ".",
                                       "120",
                                       ")",
                                       "\xC3\xA9",
                                       "\xFF"};
  std::string text;
  // Draws 0 to 79 pieces, so an empty text is among the possible inputs.
  for (int n = static_cast<int>(random() % 80); n > 0; --n)
    text += pieces[random() % std::size(pieces)];
  return text;
}

std::string RandomBytes(std::mt19937& random) {
  // The length is 0 to 399 bytes, and each byte may take any value, including zero and line
  // breaks.
  std::string text(random() % 400, '\0');
  for (char& c : text) c = static_cast<char>(random());
  return text;
}

TEST(ListImportRandomTest, ReadersGiveOnlyColourListLines) {
  // The fixed seed makes a failure repeat on the next run. Adding or reordering draws, or pieces,
  // changes every text that follows.
  std::mt19937 random(2500);
  for (int round = 0; round < 3000; ++round) {
    // Every third round uses pure noise, 1000 of the 3000. The other 2000 use the pieces, because
    // random bytes hardly ever form a header or a colour code.
    const std::string text = round % 3 == 0 ? RandomBytes(random) : NearlyValid(random);
    StringList source;
    source.SetText(text);
    ExpectColourListLines(ImportGimpLines(source).Result, text);
    ExpectColourListLines(ImportCssRoot(source), text);
    // Indexes 0 to 6 are tried on the same text, since a separator decides where a name ends and
    // so which lines survive.
    for (int separator = 0; separator < 7; ++separator) {
      ExpectColourListLines(ConvertHexList(source, SeparatorOfIndex(separator)).Result, text);
      ExpectColourListLines(SwapConvertHexList(source, SeparatorOfIndex(separator)).Result, text);
    }
  }
  // The noise must still let many colours through, or the test proves nothing.
  EXPECT_GT(resultLines, 3000);
}

}  // namespace
}  // namespace tintwell
