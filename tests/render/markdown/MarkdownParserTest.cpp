/*
 * Checks how lines are grouped into blocks, by comparing a dump of the tree with an expected
 * string. BlockTree runs the block pass alone, so inline markup still stands as source text in the
 * leaves. A table covers the block rules one by one; further tests switch constructs off, read
 * back the collected link definitions and push nesting and table width past their bounds.
 */
#include <gtest/gtest.h>

#include <string>

#include "render/foundation/Limits.h"
#include "render/markdown/MarkdownParser.h"
#include "render/markdown/MdTreeDump.h"

namespace lumora {
namespace {

// Works without refs too: definitions are then still taken out of the text, as
// DefinitionBeforeParagraph shows, and merely not handed back.
std::string BlockTree(const std::string& text, uint8_t options = MarkdownAllOptions,
                      TLumoraMdLinkRefs* refs = nullptr) {
  std::unique_ptr<TLumoraMdNode> document = TLumoraMdParser::Parse(text, refs, options);
  return testing::DumpMdTree(*document);
}

// In the tree column square brackets hold a node's properties: list kind, start number and
// tightness, a task's tick, a code block's language, or a cell's alignment, where 3 is centred and
// no bracket means none.
struct BlockCase {
  const char* name;
  const char* markdown;
  const char* tree;
};

class MarkdownBlockTest : public ::testing::TestWithParam<BlockCase> {};

TEST_P(MarkdownBlockTest, BuildsTree) {
  EXPECT_EQ(BlockTree(GetParam().markdown), GetParam().tree) << GetParam().markdown;
}

// Some results hang on indentation. In IndentedLineContinuesParagraph three of the four spaces go
// as indent and one stays in the text. In FenceIndentRemoved the opener stands two columns in, so
// up to two are cut from each content line and "    b" keeps two. A closing fence indented further
// than its opener is content. A thematic break straight after an item becomes a child of the list,
// and the expected tree says so on purpose.
const BlockCase kBlockCases[] = {
    {"Empty", "", "doc"},
    {"BlankLines", "\n  \n\t\n", "doc"},
    {"AtxHeading", "# Title", "doc(h1(text'Title'))"},
    {"EmptyAtxHeading", "#", "doc(h1)"},
    {"SetextOverTwoLines", "a\nb\n---", "doc(h2(text'a\nb'))"},
    {"SetextLevelOne", "Title\n=====", "doc(h1(text'Title'))"},
    {"DefinitionBeforeParagraph", "[x]: /u\ntext", "doc(p(text'text'))"},
    {"DefinitionUnderSetextIsHeadingText", "[x]: /u\n===", "doc(h1(text'[x]: /u'))"},
    {"ParagraphThenLooseList", "para\n- a\n\n- b",
     "doc(p(text'para') list[ul loose](item(p(text'a')) item(p(text'b'))))"},
    {"TightList", "- a\n- b", "doc(list[ul tight](item(p(text'a')) item(p(text'b'))))"},
    {"BulletChangeStartsNewList", "- a\n+ b",
     "doc(list[ul tight](item(p(text'a'))) list[ul tight](item(p(text'b'))))"},
    {"DelimiterChangeStartsNewList", "1. a\n2) b",
     "doc(list[ol 1 tight](item(p(text'a'))) list[ol 2 tight](item(p(text'b'))))"},
    {"OrderedTwoCannotInterrupt", "para\n2. x", "doc(p(text'para\n2. x'))"},
    {"OrderedOneInterrupts", "para\n1. x", "doc(p(text'para') list[ol 1 tight](item(p(text'x'))))"},
    {"EmptyItemCannotInterrupt", "para\n*", "doc(p(text'para\n*'))"},
    {"ItemWithTwoParagraphs", "- a\n\n  b", "doc(list[ul loose](item(p(text'a') p(text'b'))))"},
    {"BlankAfterLastItemKeepsListTight", "- a\n- b\n\nc",
     "doc(list[ul tight](item(p(text'a')) item(p(text'b'))) p(text'c'))"},
    {"ExtraSpacesAfterMarkerStayInItem", "-   foo", "doc(list[ul tight](item(p(text'foo'))))"},
    {"NestedListMarksOnlyInner", "- a\n  - b\n\n  - c\n- d",
     "doc(list[ul tight](item(p(text'a') list[ul loose](item(p(text'b')) item(p(text'c'))))"
     " item(p(text'd'))))"},
    {"LazyQuoteLine", "> a\nb", "doc(quote(p(text'a\nb')))"},
    {"QuoteThenBreak", "> a\n---", "doc(quote(p(text'a')) hr)"},
    {"BreakAfterListBelongsToList", "- a\n***", "doc(list[ul tight](item(p(text'a')) hr))"},
    {"NestedQuotesOnOneLine", "> - > x", "doc(quote(list[ul tight](item(quote(p(text'x'))))))"},
    {"IndentedCodeKeepsInnerBlank", "    code\n\n    more", "doc(code[]'code\n\nmore')"},
    {"IndentedLineContinuesParagraph", "a\n    b", "doc(p(text'a\n b'))"},
    {"UnclosedFenceRunsToEnd", "```\nx\n\ny", "doc(code[]'x\n\ny')"},
    {"FenceInfoFirstWord", "``` js extra\nx\n```", "doc(code[js]'x')"},
    {"FenceIndentRemoved", "  ```\n  a\n    b\n  ```", "doc(code[]'a\n  b')"},
    {"FurtherIndentedCloserIsContent", "```\na\n  ```", "doc(code[]'a\n  ```')"},
    {"FenceTakesUnquotedLine", "> ```\n> code\nmore", "doc(quote(code[]'code\nmore'))"},
    {"HtmlBlockEndsAtBlank", "<div>\n*x*\n\n*y*", "doc(html'<div>\n*x*\n' p(text'*y*'))"},
    {"HtmlBlockInQuoteDropsMarkers", "> <div>\n> x", "doc(quote(html'<div>\nx'))"},
    {"CustomTagIsParagraph", "<my-tag>\ntext", "doc(p(text'<my-tag>\ntext'))"},
    {"CommentClosesOnFirstLine", "<!-- a -->\nb", "doc(html'<!-- a -->' p(text'b'))"},
    {"Table", "| a | b |\n| --- | :-: |\n| 1 | 2 | 3 |\nafter",
     "doc(table(tr[head](td(text'a') td[3](text'b')) tr(td(text'1') td[3](text'2')))"
     " p(text'after'))"},
    {"TableMissingCellsStayEmpty", "a|b\n-|-\n|x",
     "doc(table(tr[head](td(text'a') td(text'b'))"
     " tr(td(text'x') td)))"},
    {"OneColumnRowUnderTwoCellsIsSetext", "Foo | Bar\n---", "doc(h2(text'Foo | Bar'))"},
    {"TableKeepsLinesAboveAsParagraph", "intro\na | b\n--|--",
     "doc(p(text'intro') table(tr[head](td(text'a') td(text'b'))))"},
    {"TaskItems", "- [x] done\n- [ ] open",
     "doc(list[ul tight](item[x](p(text'done')) item[ ](p(text'open'))))"},
    {"QuoteBlankLineEndsItem", "> - a\n>\n>    b",
     "doc(quote(list[ul tight](item(p(text'a'))) p(text'b')))"},
};

INSTANTIATE_TEST_SUITE_P(Cases, MarkdownBlockTest, ::testing::ValuesIn(kBlockCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MarkdownBlockOptionsTest, OptionBitsSwitchConstructsOff) {
  // Without the HTML bit the tag is ordinary paragraph text, and the next line simply continues
  // it.
  EXPECT_EQ(BlockTree("<div>\nx", 0), "doc(p(text'<div>\nx'))");
  EXPECT_EQ(BlockTree("- [x] done", 0), "doc(list[ul tight](item(p(text'[x] done'))))");
  EXPECT_EQ(BlockTree("a | b\n--|--", 0), "doc(p(text'a | b\n--|--'))");
  EXPECT_EQ(BlockTree("---\ntitle: x\n---\n# H", mdoFrontMatter), "doc(h1(text'H'))");
  // With the bit off the same lines are plain Markdown: the first rule is a thematic break, and
  // the second underlines "title: x" and makes it a heading.
  EXPECT_EQ(BlockTree("---\ntitle: x\n---\n# H", 0), "doc(hr h2(text'title: x') h1(text'H'))");
}

TEST(MarkdownBlockOptionsTest, DefinitionsFillTheDictionary) {
  TLumoraMdLinkRefs refs;
  // A paragraph made of nothing but definitions leaves no node behind.
  EXPECT_EQ(BlockTree("[x]: /u", MarkdownAllOptions, &refs), "doc");
  // Find returns null for an unknown label, so this has to stop the test before the pointer is
  // used below.
  ASSERT_NE(refs.Find("x"), nullptr);
  EXPECT_EQ(refs.Find("x")->Destination, "/u");
}

TEST(MarkdownBlockLimitsTest, ContainersPastTheBoundStayText) {
  // Each marker opens a quote of its own, with no spaces needed between them.
  std::string deep(150, '>');
  std::string tree = BlockTree(deep + " x");
  size_t quotes = 0;
  for (size_t at = tree.find("quote"); at != std::string::npos; at = tree.find("quote", at + 1)) {
    ++quotes;
  }
  // Counting the word is exact here, as the text itself holds only markers, a space and x.
  EXPECT_EQ(quotes, static_cast<size_t>(kMaxMarkdownContainerDepth));
  // The 50 markers left over are 150 less the bound, which makes the bound 100. If the constant
  // changes, this number and the list depth below change with it.
  EXPECT_NE(tree.find("p(text'" + std::string(50, '>') + " x')"), std::string::npos);

  std::string items;
  // Each line is indented two columns more than the last, just enough to sit inside the item
  // above. A list level costs two containers, the list and its item, so 100 containers give 50
  // levels; the lines after that continue the paragraph of the innermost item.
  for (int i = 0; i < 80; ++i) items += std::string(static_cast<size_t>(i) * 2, ' ') + "- x\n";
  tree = BlockTree(items);
  EXPECT_NE(tree.find("text'x\n- x\n- x"), std::string::npos);  // level 51 on stays text
}

TEST(MarkdownBlockLimitsTest, WideTableEndsWhenShortRowsWouldBloatIt) {
  // Builds a table 1000 columns wide. A row "|x" then takes three bytes of input but needs 999
  // empty cells made for it.
  std::string header, delimiter;
  for (int i = 0; i < 1000; ++i) {
    header += "|a";
    delimiter += "|-";
  }
  std::string rows;
  for (int i = 0; i < 100; ++i) rows += "|x\n";
  // Only the table bit is set, so no other extension has a part in the result.
  std::unique_ptr<TLumoraMdNode> document =
      TLumoraMdParser::Parse(header + "\n" + delimiter + "\n" + rows, nullptr, mdoTables);
  // Child(1) is read below, so the test must stop here if the table swallowed every row. The bound
  // lies between 65 * 999 = 64935 and 66 * 999 = 65934 filled cells.
  ASSERT_EQ(document->ChildCount(), 2u);
  // 65 short rows fill 999 cells each; the 66th would pass the bound.
  EXPECT_EQ(document->Child(0)->ChildCount(), 1u + 65u);
  // The 35 rows that no longer fit are kept as ordinary paragraph text.
  EXPECT_EQ(document->Child(1)->Kind, mnParagraph);
}

}  // namespace
}  // namespace lumora
