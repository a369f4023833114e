// CSS ":root" blocks: the reader's colour forms and block finding, the writer's text.

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "colour/ColorListFiles.h"
#include "colour/ColorOKLCH.h"
#include "colour/CssIdentifiers.h"
#include "colour/CssRootBlocks.h"
#include "colour/NotationFormatter.h"
#include "colour/Notations.h"

namespace tintwell {
namespace {

using Lines = std::vector<std::string>;

// Takes the text between the braces, so these cases test the reading of declarations apart from
// the search for blocks.
Lines Declarations(std::string_view body) {
  StringList result;
  ImportCssDeclarations(body, result);
  return result.Items();
}

TEST(CssRootImportTest, ColourFormsOfDeclarations) {
  std::uint8_t r = 0, g = 0, b = 0;
  // The expected text comes from the converter itself, so the case checks how the notation is read
  // and not the colour arithmetic.
  OklchDegreesToRGB(0.7, 0.1, 200, r, g, b);
  const std::string oklch = std::to_string(r) + " " + std::to_string(g) + " " + std::to_string(b);
  struct Case {
    const char* body;
    Lines result;
  };
  // A few traces: "#abcd" doubles its digits to aa bb cc and drops the fourth, giving 170 187 204.
  // In "#12 #123456" the two-digit form is passed over and the next one counts. rgb(300, 127.5,
  // 0.4) is clamped to 255, rounded to 128 and rounded to 0. Hue 420 loses one turn and is read as
  // 60, yellow. hsl() needs its commas, and the name oklch is matched in lower case.
  const Case cases[] = {
      {"--brand: #FF8800", {"--brand,255 136 0"}},
      {"--brand: #f80", {"--brand,255 136 0"}},
      {"--a: #abcd; --b: #12 #123456", {"--a,170 187 204", "--b,18 52 86"}},
      {"--a: rgb(255 0 0 / 50%)", {"--a,255 0 0"}},
      {"--a: rgba(255,0,0,0.5)", {"--a,255 0 0"}},
      {"--a: rgb(50%, 100%, 0%)", {"--a,128 255 0"}},
      {"--a: rgb(300, 127.5, 0.4)", {"--a,255 128 0"}},
      {"--a: hsl(120, 100%, 50%)", {"--a,0 255 0"}},
      {"--a: hsl(120deg 100% 50%)", {}},
      {"--a: hsla(0, 50, 50%)", {"--a,255 0 0"}},
      {"--a: hsl(240, 100%, 25%); --b: hsl(420, 100%, 50%)", {"--a,0 0 128", "--b,255 255 0"}},
      {"--a: oklch(70% 0.1 200)", {"--a," + oklch}},
      {"--a: oklch(0.7, 10%, 200deg)", {"--a," + oklch}},
      {"--a: OKLCH(70% 0.1 200)", {}},
      {"--a: var(--x, #333)", {"--a,51 51 51"}},
      {"color: #000", {"color,0 0 0"}},
      {"--a: color(display-p3 1 0 0)", {"--a,255 0 0"}},
      {" ; no colon ; --x: none;;", {}},
      // A form whose numbers do not read is skipped whole; the rest go on.
      {"--a: rgb(1.2.3, 0, 0); --b: #010203", {"--b,1 2 3"}},
      // The rgb() form decides before the "#" that comes first in the text.
      {"--a: #FFFFFF rgb(1,2,3)", {"--a,1 2 3"}},
      {"--\"odd\",name: #010101", {"\"--\"\"odd\"\",name\",1 1 1"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Declarations(c.body), c.result) << c.body;
}

TEST(CssRootImportTest, FindsTopLevelRootBlocksOnly) {
  // The block inside @media sits one level deeper and is ignored, and the surplus "}" after it
  // must not push the depth below zero, or --three would be missed. The selector may be part of a
  // list, may follow an element name and is matched in any letter case. The last block is never
  // closed and yields nothing.
  StringList css;
  css.SetText(
      "/* palette */ body { color: #111; }\n"
      ":root {\n"
      "  --one: #010101; /* first */\n"
      "  --two: rgb(2 2 2);\n"
      "}\n"
      "@media (prefers-color-scheme: dark) { :root { --hidden: #FFFFFF; } }\n"
      "} html, :ROOT { --three: #030303 }\n"
      "/* opened here\n"
      "   --four: #040404; still a comment */\n"
      "html:root { --five: #050505; }\n"
      ":root { --lost: #060606;\n");
  EXPECT_EQ(ImportCssRoot(css).Items(),
            (Lines{"--one,1 1 1", "--two,2 2 2", "--three,3 3 3", "--five,5 5 5"}));
  EXPECT_TRUE(ImportCssRoot(StringList{"body { color: red }"}).Empty());
  // The later line of the comment is ordinary text, inside the block here.
  const StringList open{":root { /* from here", "--four: #040404; */ --five: #050505 }"};
  EXPECT_EQ(ImportCssRoot(open).Items(), (Lines{"--four,4 4 4", "*/ --five,5 5 5"}));
}

TEST(CssRootImportTest, CommentRemovalJoinsWhatItLeaves) {
  // Each line is joined with a blank before it, which gives the leading space. A removed comment
  // leaves no blank, so "a" and "b" grow together.
  EXPECT_EQ(JoinedCssText(StringList{"a/*x*/b", "c/* open"}), " ab c");
  // Removing the first comment joins "/" and "*" into a second opening.
  EXPECT_EQ(JoinedCssText(StringList{"a//**/*b*/c"}), " ac");
  EXPECT_EQ(JoinedCssText(StringList{"/*/ x */y"}), " y");
}

// Both long forms are malformed and have to be given up before --c is read. A matcher that retries
// each blank would need time that grows with the square of 200,000. No time is measured, so a
// relapse shows as a very slow run.
TEST(CssRootImportTest, LongRunsOfSeparatorsStayFast) {
  const std::string blanks(200000, ' ');
  const std::string body = "--a: oklch(1" + blanks + "x; --b: rgb(1," + blanks + ",x; --c: #0A0B0C";
  EXPECT_EQ(Declarations(body), (Lines{"--c,10 11 12"}));
}

// Builds the callback that CreateCssRoot uses for the text of each colour. The notation given here
// has to agree with options.Notation, since the two are passed separately.
TNotationTextFormatter Formatter(int notation) {
  return [notation](TColor color, bool withPercentSigns) {
    return ColorToNotationText(color, notation, withPercentSigns, ",");
  };
}

TEST(CssRootExportTest, DeclarationsPerNotation) {
  // The second name has blanks at both ends inside its quotes. They belong to the name and must
  // come out as escaped blanks.
  const StringList list{"Red,255 0 0", "\" Light Blue \",173 216 230"};
  const TExportSource source{cfCurrentList, list, "/home/u/web.kll"};
  TCssRootOptions options;
  options.Notation = ntHashHex;
  EXPECT_EQ(CreateCssRoot(source, options, Formatter(ntHashHex)).Lines.Items(),
            (Lines{":root {", "   /* source: /home/u/web.kll */", "   --Red: #FF0000;",
                   "   --\\ Light\\ Blue\\ : #ADD8E6;", "}"}));

  const TExportSource quoted{cfCurrentList, {"\"Light, Blue\",173 216 230"}, "f"};
  options.Notation = ntRGB;
  // Setting the percentage is enough to get ",0.50", so the alpha part is switched on by default.
  options.AlphaPercent = 50;
  EXPECT_EQ(CreateCssRoot(quoted, options, Formatter(ntRGB)).Lines[2],
            "   --Light\\,\\ Blue: rgb(173,216,230,0.50);");

  // The value takes decimal points; the name keeps its comma.
  options.Notation = ntOKLCH;
  const Lines oklch = CreateCssRoot(quoted, options, Formatter(ntOKLCH)).Lines.Items();
  EXPECT_EQ(oklch[2].rfind("   --Light\\,\\ Blue: oklch(0.", 0), 0u) << oklch[2];
  // The escaped comma of the name stands at index 11, so a search from 15 sees the value alone.
  EXPECT_EQ(oklch[2].find(',', 15), std::string::npos) << oklch[2];
  EXPECT_EQ(oklch[2].substr(oklch[2].size() - 2), ");");
}

TEST(CssRootExportTest, NamesSurviveTheWayOutAndBackExactly) {
  // Each name holds something that CSS would read differently if it were written bare: a
  // separator, a brace, a quote, a comment or a leading digit. "a\41 b" has a real backslash, and
  // if that were not escaped it would come back as "aAb".
  const std::string names[] = {
      "My Blue",   "Light, Blue", "Say \"hi\"", "it's",    "Cr\u00e8me br\u00fbl\u00e9e",
      "a;b:c{d}e", "back\\slash", "tab\there",  "1st",     "-x",
      "a\\41 b",   "Caf\xe9",     "/* not */",  " edges ", ""};
  StringList list;
  for (const std::string& name : names) list.Add(QuoteListName(name) + ",51 102 153");
  TCssRootOptions options;
  options.Notation = ntHashHex;
  const TListExport css = CreateCssRoot({cfCurrentList, list, "f"}, options, Formatter(ntHashHex));
  ASSERT_TRUE(css.Error.empty());
  EXPECT_EQ(css.Lines[2], "   --My\\ Blue: #336699;");
  // Index 9 is the tab name, after the opening line and the comment. The tab becomes a hex escape,
  // and the blank after the 9 ends it so that no following character is taken as another digit.
  EXPECT_EQ(css.Lines[9], "   --tab\\9 here: #336699;");
  // Every declaration is one custom property: nothing but escapes between "--" and ":".
  for (int i = 2; i < css.Lines.Count() - 1; ++i)
    EXPECT_EQ(FindUnescaped(css.Lines[i], ':'), css.Lines[i].find(": #336699;")) << css.Lines[i];

  // The names come back with their leading "--", because the reader keeps the property name whole.
  // The counts must agree first, or the loop would compare the wrong pairs.
  const StringList back = ImportCssRoot(css.Lines);
  ASSERT_EQ(back.Count(), static_cast<int>(std::size(names)));
  for (int i = 0; i < back.Count(); ++i)
    EXPECT_EQ(back[i], QuoteListName("--" + names[i]) + ",51 102 153") << names[i];
}

TEST(CssRootImportTest, EscapesWrittenByOthersReadBack) {
  // A hex escape takes at most six digits, so in "\000041B" the B is a letter of its own. One
  // blank after an escape belongs to it. D800 is a surrogate and no character, so it is replaced
  // by U+FFFD.
  EXPECT_EQ(Declarations("--x\\41 y: #000; --\\000041B: #000; --a\\ : #000; --\\D800: #000"),
            (Lines{"--xAy,0 0 0", "--AB,0 0 0", "--a ,0 0 0", "--\xef\xbf\xbd,0 0 0"}));
  EXPECT_EQ(Declarations("--\\e9t\\E9: #000"), (Lines{"--\xc3\xa9t\xc3\xa9,0 0 0"}));
  // The escaped "}" is part of the name and must not close the block, otherwise --c would be lost.
  EXPECT_EQ(
      ImportCssRoot(StringList{":root { --a\\}b: #111; --c: #222 }", ":root{--d:#333}"}).Items(),
      (Lines{"--a}b,17 17 17", "--c,34 34 34", "--d,51 51 51"}));
}

TEST(CssRootExportTest, PercentSignsAndAlphaOnlyWhereTheyApply) {
  const TExportSource source{cfCurrentList, {"Red,255 0 0"}, "f"};
  const auto declaration = [&source](int notation, bool percent, bool alpha, int alphaPercent) {
    // This fills the fields by position, so reordering the members of TCssRootOptions would
    // silently change what these cases test.
    const TCssRootOptions options{notation, percent, alpha, alphaPercent};
    return CreateCssRoot(source, options, Formatter(notation)).Lines[2];
  };
  EXPECT_NE(declaration(ntRGBPercent, true, false, 0), declaration(ntRGBPercent, false, false, 0));
  EXPECT_NE(declaration(ntRGBPercent, true, false, 0).find('%'), std::string::npos);
  EXPECT_EQ(declaration(ntRGB, true, false, 0), declaration(ntRGB, false, false, 0));
  EXPECT_EQ(declaration(ntRGB, false, true, 100), "   --Red: rgb(255,0,0,1.00);");
  EXPECT_EQ(declaration(ntRGB, false, true, 0), "   --Red: rgb(255,0,0,0.00);");
  EXPECT_EQ(declaration(ntHSLPercent, false, true, 50).substr(0, 15), "   --Red: hsl(0");
  EXPECT_NE(declaration(ntHSLPercent, false, true, 50).find(",0.50);"), std::string::npos);
  // The two calls differ in the alpha switch alone, so equal text means that these notations carry
  // no alpha.
  for (const int untouched : {ntOKLCH, ntHSV, ntCMYK, ntHashHex, ntDelphiHex})
    EXPECT_EQ(declaration(untouched, true, true, 50), declaration(untouched, true, false, 50));
}

TEST(CssRootExportTest, SourcesEmptyListsAndBrokenLines) {
  std::string stack;
  // The stack is one text with "/" between its slots, each written like a list line: "color 1,0 0
  // 128/color 2,0 0 128".
  for (int slot = 1; slot <= 16; ++slot)
    stack += (slot > 1 ? "/" : "") + std::string("color ") + std::to_string(slot) + ",0 0 128";
  TCssRootOptions options;
  const TListExport fromStack = CreateCssRoot(
      MakeExportSource(cfStackColors, StringList{}, "f", stack), options, Formatter(0));
  // 19 lines are the opening, the comment, 16 colours and the closing brace.
  ASSERT_EQ(fromStack.Lines.Count(), 19);
  EXPECT_EQ(fromStack.Lines[1], "   /* Stack Colors */");
  EXPECT_EQ(fromStack.Lines[2], "   --color\\ 1: #000080;");
  EXPECT_EQ(fromStack.Lines[17], "   --color\\ 16: #000080;");

  EXPECT_EQ(CreateCssRoot({cfCurrentList, {}, "/a.kll"}, options, Formatter(0)).Lines.Items(),
            (Lines{":root {", "   /* source: /a.kll */", "}"}));
  // The index -1 names no source, so neither the list nor the stack given here is written, and the
  // comment line stays empty.
  EXPECT_EQ(CreateCssRoot(MakeExportSource(-1, {"Red,255 0 0"}, "/a.kll", "color 1,0 0 0"), options,
                          Formatter(0))
                .Lines.Items(),
            (Lines{":root {", "", "}"}));

  // The export stops at the unreadable line. It keeps what came before, drops Blue and leaves out
  // the closing "}", so a caller has to look at Error before using the lines.
  const TListExport broken = CreateCssRoot(
      {cfCurrentList, {"Red,255 0 0", "Bad,1 x 3", "Blue,0 0 255"}, "f"}, options, Formatter(0));
  EXPECT_EQ(broken.Error, "\"x\" is an invalid integer");
  EXPECT_EQ(broken.Lines.Items(), (Lines{":root {", "   /* source: f */", "   --Red: #FF0000;"}));

  EXPECT_TRUE(IsCssRootText(":ROOT {"));
  EXPECT_TRUE(IsCssRootText(":root{ --a: #000; }"));
  // The text has to begin with the selector itself; even one leading blank is refused.
  EXPECT_FALSE(IsCssRootText(" :root {"));
  EXPECT_FALSE(IsCssRootText("root {"));
}

}  // namespace
}  // namespace tintwell
