/*
 * Tests the small scanners that look at one line or a short text and report what starts there.
 * Most take an offset and answer with a position, level, width or type, where 0 means no match.
 * The tests walk through line splitting, indentation, headings, fences, list and quote markers,
 * HTML blocks, tables, front matter and link definitions, mostly with the nearest input that must
 * be refused beside one that is accepted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/markdown/MarkdownScanners.h"

namespace lumora {
namespace {

using Lines = std::vector<std::string>;
using LineViews = std::vector<std::string_view>;

// A line end closes a line and does not start another, so "a\n" is one line and "\n" is one empty
// line. \r\n counts as a single end, and a lone \r is one too. The results are views into the
// text, which has to outlive them.
TEST(MarkdownScannersTest, SplitLinesHandlesEveryLineEnd) {
  EXPECT_EQ(SplitLines(""), LineViews{});
  EXPECT_EQ(SplitLines("a\n"), LineViews{"a"});
  EXPECT_EQ(SplitLines("a\r\nb\rc\n\nd"), (LineViews{"a", "b", "c", "", "d"}));
  EXPECT_EQ(SplitLines("\n"), LineViews{""});
}

TEST(MarkdownScannersTest, SkipIndentLetsATabCarryPastTheLimit) {
  // Two spaces reach column 2 and the tab jumps to the tab stop at 4. A tab is taken whole, so
  // Columns can pass the limit of 3, whereas spaces stop exactly there, as the next check shows.
  TMdIndent indent = SkipIndent("  \tx", 0, 3);
  EXPECT_EQ(indent.Columns, 4);
  EXPECT_EQ(indent.Pos, 3u);
  indent = SkipIndent("     x", 0, 3);
  EXPECT_EQ(indent.Columns, 3);
  EXPECT_EQ(indent.Pos, 3u);
}

TEST(MarkdownScannersTest, AtxHeadings) {
  struct Case {
    const char* line;
    int level;
    const char* content;
  };
  // The closing run goes only if a space stands before it, so "# foo#" keeps its hash while "##
  // foo ##  " loses run and spaces. "# #" is a heading with no content. Seven hashes, or a hash
  // straight before text, make no heading.
  const Case cases[] = {
      {"####### x", 0, ""},
      {"#5", 0, ""},
      {"###", 3, ""},
      {"# Title", 1, "Title"},
      {"## foo ##  ", 2, "foo"},
      {"# foo#", 1, "foo#"},
      {"# foo \\#", 1, "foo \\#"},
      {"# #", 1, ""},
      {"#\tx", 1, "x"},
  };
  for (const Case& c : cases) {
    std::string_view line = c.line;
    TMdAtxHeading heading = ScanAtxHeading(line, 0);
    EXPECT_EQ(heading.Level, c.level) << c.line;
    // Without a heading the content offsets are not looked at.
    if (c.level > 0) {
      EXPECT_EQ(line.substr(heading.ContentStart, heading.ContentEnd - heading.ContentStart),
                c.content)
          << c.line;
    }
  }
}

// A setext underline gives the heading level, and may have spaces after it but not within. A
// thematic break allows spaces between its marks but needs at least three of one kind.
TEST(MarkdownScannersTest, SetextUnderlinesAndThematicBreaks) {
  EXPECT_EQ(ScanSetextUnderline("=====", 0), 1);
  EXPECT_EQ(ScanSetextUnderline("--  ", 0), 2);
  EXPECT_EQ(ScanSetextUnderline("= =", 0), 0);
  EXPECT_TRUE(IsThematicBreak("- - -", 0));
  EXPECT_TRUE(IsThematicBreak("***", 0));
  EXPECT_FALSE(IsThematicBreak("*-*", 0));
  EXPECT_FALSE(IsThematicBreak("--", 0));
}

TEST(MarkdownScannersTest, Fences) {
  // A backquote after a backquote fence rules the fence out, since the line could be an inline
  // code span. Tilde fences have no such limit.
  EXPECT_EQ(ScanOpeningFence("``` a`b", 0).FenceChar, 0);
  TMdFence tilde = ScanOpeningFence("~~~ a`b", 0);
  EXPECT_EQ(tilde.FenceChar, '~');
  // InfoStart is just past the run, so the space before the info text is still included.
  EXPECT_EQ(std::string_view("~~~ a`b").substr(tilde.InfoStart), " a`b");
  EXPECT_EQ(ScanOpeningFence("``", 0).FenceChar, 0);
  // The last argument is the opener's length: a closer may be longer but not shorter, uses the
  // same character, and has nothing but blanks after it.
  EXPECT_TRUE(IsClosingFence("````  ", 0, '`', 3));
  EXPECT_FALSE(IsClosingFence("``", 0, '`', 3));
  EXPECT_FALSE(IsClosingFence("``` x", 0, '`', 3));
  EXPECT_FALSE(IsClosingFence("~~~", 0, '`', 3));
}

TEST(MarkdownScannersTest, ListMarkers) {
  struct Case {
    const char* line;
    int width;
    bool ordered;
    char delimiter;
    int start;
  };
  // At most nine digits are accepted, which keeps the start number within an int. A marker needs a
  // blank or the line's end behind it, so "1.5" and "-foo" are none. Bullets report a start of 1.
  const Case cases[] = {
      {"1234567890. x", 0, false, 0, 0}, {"123456789. x", 10, true, '.', 123456789},
      {"1.", 2, true, '.', 1},           {"1.5", 0, false, 0, 0},
      {"-foo", 0, false, 0, 0},          {"-", 1, false, '-', 1},
      {"+\tx", 1, false, '+', 1},        {"7) x", 2, true, ')', 7},
  };
  for (const Case& c : cases) {
    TMdListMarker marker = ScanListMarker(c.line, 0);
    EXPECT_EQ(marker.Width, c.width) << c.line;
    // Width 0 means no marker, and the other fields are then left unchecked.
    if (c.width == 0) continue;
    EXPECT_EQ(marker.Ordered, c.ordered) << c.line;
    EXPECT_EQ(marker.Delimiter, c.delimiter) << c.line;
    EXPECT_EQ(marker.Start, c.start) << c.line;
    // After is a position in the line and equals the width only because the scan starts at 0.
    EXPECT_EQ(marker.After, static_cast<size_t>(c.width)) << c.line;
  }
}

TEST(MarkdownScannersTest, QuoteAndTaskMarkers) {
  // The result is the position after the marker and one blank, if there is one. Up to three spaces
  // may come first, giving 3 + 1 + 1 = 5 below; with four there is no quote.
  EXPECT_EQ(ScanBlockQuoteMarker("> a", 0), 2u);
  EXPECT_EQ(ScanBlockQuoteMarker(">a", 0), 1u);
  EXPECT_EQ(ScanBlockQuoteMarker(">\ta", 0), 2u);
  EXPECT_EQ(ScanBlockQuoteMarker("   > a", 0), 5u);
  EXPECT_EQ(ScanBlockQuoteMarker("    > a", 0), 0u);

  // After is 0 when there is no marker. The box must be followed by a blank, which is taken along,
  // or by the end of the line.
  TMdTaskMarker ticked = ScanTaskMarker("[x]", 0);
  EXPECT_EQ(ticked.After, 3u);
  EXPECT_TRUE(ticked.Checked);
  EXPECT_EQ(ScanTaskMarker("[x]y", 0).After, 0u);
  TMdTaskMarker open = ScanTaskMarker("[ ]\tfoo", 0);
  EXPECT_EQ(open.After, 4u);
  EXPECT_FALSE(open.Checked);
  EXPECT_EQ(ScanTaskMarker("[x", 0).After, 0u);
}

TEST(MarkdownScannersTest, HtmlBlockStartsAndEnds) {
  struct Case {
    const char* line;
    int type;
  };
  // The type picks the rule that ends the block. Tag names are matched whole and in any case, so
  // "<divx>" starts nothing and "<DIV" does.
  const Case cases[] = {
      {"</div>", 6},          {"</script>", 1}, {"<my-tag>", 0}, {"<DIV CLASS=x>", 6},
      {"<div/>", 6},          {"<divx>", 0},    {"<!-- c", 2},   {"<?php", 3},
      {"<!DOCTYPE html>", 4}, {"<![CDATA[", 5}, {"<", 0},        {"<pre", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(HtmlBlockStartType(c.line, 0), c.type) << c.line;

  // Type 2 ends at "-->" and type 1 at a closing tag in any case, both possibly in the middle of a
  // line; type 6 ends at a blank line.
  EXPECT_TRUE(HtmlBlockEnds("<!-- done -->", 2));
  EXPECT_TRUE(HtmlBlockEnds("x </SCRIPT>", 1));
  EXPECT_FALSE(HtmlBlockEnds("x", 6));
  EXPECT_TRUE(HtmlBlockEnds(" \t", 6));
}

TEST(MarkdownScannersTest, DelimiterRows) {
  using Aligns = std::vector<TLumoraMdCellAlign>;
  // One alignment per column, so the size is also the column count; the outer pipes are optional.
  // An empty result means the line is no delimiter row, and a single bad cell is enough for that:
  // an empty one, a colon without a dash, or other characters.
  EXPECT_EQ(ParseDelimiterRow("|:-:|--:|:--|---|", 0), (Aligns{maCenter, maRight, maLeft, maNone}));
  EXPECT_EQ(ParseDelimiterRow("--- | | ---", 0), Aligns{});
  EXPECT_EQ(ParseDelimiterRow("|---|  ", 0), Aligns{maNone});
  EXPECT_EQ(ParseDelimiterRow(":", 0), Aligns{});
  EXPECT_EQ(ParseDelimiterRow("---", 0), Aligns{maNone});
  EXPECT_EQ(ParseDelimiterRow("| -x- |", 0), Aligns{});
}

TEST(MarkdownScannersTest, TableRowSplitting) {
  // Cells come back trimmed, and the outer pipes add no empty cells, while two pipes together do.
  EXPECT_EQ(SplitTableRow("| a | b |"), (Lines{"a", "b"}));
  EXPECT_EQ(SplitTableRow("a | b"), (Lines{"a", "b"}));
  EXPECT_EQ(SplitTableRow("a||b"), (Lines{"a", "", "b"}));
  EXPECT_EQ(SplitTableRow(""), Lines{""});
  EXPECT_EQ(SplitTableRow("a \\| b | c"), (Lines{"a | b", "c"}));
  // The backslash next to the pipe escapes it even with another backslash before it, so this is
  // one cell and the first backslash stays.
  EXPECT_EQ(SplitTableRow("a \\\\| b"), (Lines{"a \\| b"}));
  EXPECT_TRUE(HasUnescapedPipe("a \\| b | c"));
  EXPECT_FALSE(HasUnescapedPipe("a \\| b"));
}

TEST(MarkdownScannersTest, FrontMatter) {
  LineViews only{"---"};
  // Changes the vector in place, and leaves it alone when no closing line follows.
  StripFrontMatter(only);
  EXPECT_EQ(only, LineViews{"---"});
  LineViews unclosed{"---", "title: x"};
  StripFrontMatter(unclosed);
  EXPECT_EQ(unclosed.size(), 2u);
  // The closing line may be indented, and the blank line after it goes too, so the heading comes
  // first.
  LineViews full{"---", "title: x", " --- ", "", "# H"};
  StripFrontMatter(full);
  EXPECT_EQ(full, LineViews{"# H"});
}

TEST(MarkdownScannersTest, FrontMatterLineCountOnRawText) {
  // Counts both marker lines, the content and one blank line after the block: 1 + 1 + 1 + 1 = 4.
  // Without that blank line it is 3, and 0 means no front matter.
  EXPECT_EQ(FrontMatterLineCount(TMdLineReader("---\r\ntitle: x\r --- \n\n# H")), 4u);
  EXPECT_EQ(FrontMatterLineCount(TMdLineReader("---\ntitle: x\n---\n# H")), 3u);
  EXPECT_EQ(FrontMatterLineCount(TMdLineReader("---\ntitle: x\n")), 0u);
  EXPECT_EQ(FrontMatterLineCount(TMdLineReader("# H\n---\n---\n")), 0u);
}

// A leading rule followed by a blank line is a thematic break, however far
// the next rule is; YAML's "..." closes a block as "---" does.
TEST(MarkdownScannersTest, FrontMatterNeedsContentAndClosesAtEitherMarker) {
  // A line of only a space and a tab counts as blank. A closer directly after the opener is no
  // blank line, so that block is accepted with its two lines. Four dots close nothing.
  const struct {
    const char* text;
    size_t lines;
  } cases[] = {
      {"---\n\nOne.\n\nTwo.\n---\nLast part.", 0},
      {"---\n \t\ntitle: x\n---\n", 0},
      {"---\ntitle: x\n...\nText", 3},
      {"---\ntitle: x\n ... \n\nText", 4},
      {"---\n---\nText", 2},
      {"---\ntitle: x\n....\nText", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FrontMatterLineCount(TMdLineReader(c.text)), c.lines) << c.text;
  }
}

TEST(MarkdownScannersTest, NormalizeLabelFoldsCaseAndWhitespace) {
  EXPECT_EQ(NormalizeLabel("  Foo\n  BAR "), NormalizeLabel("foo bar"));
  // Outer blanks go, and each run inside, line ends included, becomes one space, so a label broken
  // over two lines still matches.
  EXPECT_EQ(NormalizeLabel("  Foo\n  BAR "), "foo bar");
  EXPECT_EQ(NormalizeLabel("\xC3\x84x"), "\xC3\x84x");  // non-ASCII is not folded
  std::string key;
  EXPECT_FALSE(NormalizeLabelBounded("abcdef", 3, key));
  // The bound applies to the finished key: "a  b" has four bytes, but shrinks to three and fits.
  EXPECT_TRUE(NormalizeLabelBounded("a  b", 3, key));
  EXPECT_EQ(key, "a b");
}

TEST(MarkdownScannersTest, LinkReferenceDefinitions) {
  TLumoraMdLinkRefs refs;
  size_t pos = 0;
  std::string text = "[a]: <b c> 'd'\n[A]: /other\nrest";
  ASSERT_TRUE(ParseLinkRefDef(text, pos, refs));
  // Moves past the whole definition with its line end: 4 bytes for "[a]:", 6 for the destination
  // and the space before it, 4 for the title with its space, and 1 for \n.
  EXPECT_EQ(pos, 15u);
  ASSERT_TRUE(ParseLinkRefDef(text, pos, refs));  // consumed, but the first one stays
  EXPECT_EQ(text.substr(pos), "rest");
  EXPECT_FALSE(ParseLinkRefDef(text, pos, refs));
  ASSERT_NE(refs.Find("a"), nullptr);
  // Kept without the angle brackets and with the space as it is; encoding it is not done here.
  EXPECT_EQ(refs.Find("a")->Destination, "b c");
  EXPECT_EQ(refs.Find("a")->Title, "d");

  // In order: no destination, a title left open, a blank label, text after the title, a label over
  // two lines, an indent of four, and a space before the colon.
  const char* failures[] = {"[a]:",       "[a]: /u 'open", "[ ]: /u", "[a]: /u 'x' y",
                            "[a\nb]: /u", "    [a]: /u",   "[a] : /u"};
  for (const char* bad : failures) {
    TLumoraMdLinkRefs none;
    size_t at = 0;
    EXPECT_FALSE(ParseLinkRefDef(bad, at, none)) << bad;
    // A refused definition must leave both the position and the dictionary untouched, so that the
    // caller can still read the same bytes as ordinary text.
    EXPECT_EQ(at, 0u);
    EXPECT_TRUE(none.Empty());
  }
}

}  // namespace
}  // namespace lumora
