// GIMP palettes: the reader on hand-written palettes, the writer's text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "colour/GimpPalette.h"

namespace tintwell {
namespace {

using Lines = std::vector<std::string>;

// A palette as GIMP itself writes one, with the comments and blank lines
// people add by hand.
StringList GimpFixture() {
  // These six readable colours come before four lines the reader has to drop: a component above
  // 255, a negative one, a hexadecimal one and a line with only two numbers.
  StringList palette;
  palette.SetText(
      "GIMP Palette\n"
      "Name: Autumn leaves\n"
      "Columns: 4\n"
      "# Made by hand for the import test\n"
      "#\n"
      "255 255 255\tWhite\n"
      "  0 128   0\n"
      "210 105  30\tChocolate\n"
      "\n"
      "  # indented comment\n"
      "139  69  19\tSaddle Brown\n"
      "0\t0\t255\tDeep Sky  Blue\n"
      "255 99 71 Tomato, ripe\n"
      "256 0 0\tToo red\n"
      "-1 0 0\tNegative\n"
      "$FF 0 0\tHex\n"
      "12 34\tShort\n");
  return palette;
}

// Comments, blank lines and bad colour lines leave no trace in the result. A colour without a name
// is called after its place among the imported ones: "0 128 0" is the second, so it becomes
// Color_2. Components are padded with zeros to three digits, runs of blanks in a name shrink to
// one, and a name holding a comma is quoted so that it stays one field.
TEST(GimpPaletteTest, HandWrittenPaletteImportsEveryColourAndName) {
  const TGimpImport import = ImportGimpLines(GimpFixture());
  ASSERT_EQ(import.Outcome, TGimpImportOutcome::Imported);
  EXPECT_EQ(import.Result.Items(),
            (Lines{"White,255 255 255", "Color_2,000 128 000", "Chocolate,210 105 030",
                   "Saddle Brown,139 069 019", "Deep Sky Blue,000 000 255",
                   "\"Tomato, ripe\",255 099 071"}));
}

TEST(GimpPaletteTest, HeadersAndEmptyFiles) {
  // The header test allows trailing blanks but no leading ones and minds the case, while the
  // import below also accepts blanks before the header.
  EXPECT_TRUE(StartsWithGimpHeader(StringList{"GIMP Palette  "}));
  EXPECT_FALSE(StartsWithGimpHeader(StringList{" GIMP Palette"}));
  EXPECT_FALSE(StartsWithGimpHeader(StringList{"gimp palette"}));
  EXPECT_FALSE(StartsWithGimpHeader(StringList{}));

  EXPECT_EQ(ImportGimpLines(StringList{}).Outcome, TGimpImportOutcome::NoLines);
  EXPECT_EQ(ImportGimpLines(StringList{"JASC-PAL", "1 2 3 x"}).Outcome,
            TGimpImportOutcome::BadHeader);
  const TGimpImport trimmed = ImportGimpLines(StringList{"  GIMP Palette \t", "1 2 3 x"});
  EXPECT_EQ(trimmed.Result.Items(), (Lines{"x,001 002 003"}));
  // A header without colours counts as a successful import with an empty result, so callers must
  // check the list as well as the outcome.
  const TGimpImport none = ImportGimpLines(StringList{"GIMP Palette", "Name: x", "#"});
  EXPECT_EQ(none.Outcome, TGimpImportOutcome::Imported);
  EXPECT_TRUE(none.Result.Empty());
}

TEST(GimpPaletteTest, LongLinesKeepSixtyTokens) {
  // Three numbers plus w4 to w70 make 70 tokens, and each word carries its token number. The name
  // must therefore end at w60, which the comma after it proves.
  std::string line = "1 2 3";
  for (int word = 4; word <= 70; ++word) line += " w" + std::to_string(word);
  const TGimpImport import = ImportGimpLines(StringList{"GIMP Palette", line});
  ASSERT_EQ(import.Result.Count(), 1);
  EXPECT_NE(import.Result[0].find("w60,"), std::string::npos);
  EXPECT_EQ(import.Result[0].find("w61"), std::string::npos);
}

TEST(GimpPaletteTest, WriterHeadersAndPaddedComponents) {
  const StringList list{"Snow,255 250 250", "Red,255 0 0", "\"a,b\",12 0 7"};
  const TListExport fromList = CreateGimpPalette({cfCurrentList, list, "/home/u/web.kll"});
  EXPECT_TRUE(fromList.Error.empty());
  // The writer pads with blanks to a width of three, puts a tab before the name and removes the
  // quotes of the list line.
  EXPECT_EQ(fromList.Lines.Items(),
            (Lines{"GIMP Palette", "# /home/u/web.kll", "# 3 colors", "#", "255 250 250\tSnow",
                   "255   0   0\tRed", " 12   0   7\ta,b"}));

  // Stack colours come from the last argument, not from the list, and the header says 16 although
  // only two entries follow.
  const TExportSource stack =
      MakeExportSource(cfStackColors, list, "/x.kll", "color 1,255 0 0/ color 2,0 128 0 ");
  const TListExport fromStack = CreateGimpPalette(stack);
  EXPECT_EQ(fromStack.Lines.Items(), (Lines{"GIMP Palette", "# Stack Colors", "# 16 colors", "#",
                                            "255   0   0\tcolor 1", "  0 128   0\tcolor 2"}));

  // With no valid source the two comment lines turn empty but keep their places, so the header is
  // still four lines.
  const TListExport none = CreateGimpPalette(MakeExportSource(-1, list, "/x.kll", ""));
  EXPECT_EQ(none.Lines.Items(), (Lines{"GIMP Palette", "", "", "#"}));

  const TListExport broken =
      CreateGimpPalette({cfCurrentList, {"a,1 2 3", "b,1 2", "c,1 2 3"}, "f"});
  // "b,1 2" has no third component, hence index 2. The five lines are the four of the header and
  // "a": writing stops at the first bad line and "c" is not reached.
  EXPECT_EQ(broken.Error, "List index (2) out of bounds");
  EXPECT_EQ(broken.Lines.Count(), 5);

  EXPECT_TRUE(IsGimpPaletteText("GIMP Palette   "));
  EXPECT_FALSE(IsGimpPaletteText("gimp palette"));
  EXPECT_FALSE(IsGimpPaletteText("GIMP Palette x"));
}

}  // namespace
}  // namespace tintwell
