/*
 * Pins the HTML that Markdown text turns into, byte for byte, including the \r\n the writer puts
 * between blocks. A table of small inputs goes through MarkdownToHtml, while other tests call
 * TLumoraMdHtmlWriter::Render on trees built by hand or by the two parsers. Two of them hold one
 * route against another: direct conversion against parsing and then rendering, and blocks handed
 * to a sink against the returned string. Heading ids are checked against a simple model that
 * remembers what it gave out, and the default stylesheet and the escaping helpers are pinned at
 * the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <random>
#include <string>

#include "render/markdown/MarkdownHtmlWriter.h"
#include "render/markdown/MarkdownInlineParser.h"
#include "render/markdown/MarkdownParser.h"

namespace lumora {
namespace {

// One row of the table. The name becomes part of the test's name, so it must be unique in the
// table and made of letters, digits and underscores, as GoogleTest requires.
struct HtmlCase {
  const char* name;
  const char* markdown;
  // A bit set: 0 leaves heading ids and bare links off, kAll turns them on.
  uint8_t options;
  const char* html;
};

class MarkdownToHtmlTest : public ::testing::TestWithParam<HtmlCase> {};

TEST_P(MarkdownToHtmlTest, Converts) {
  EXPECT_EQ(MarkdownToHtml(GetParam().markdown, GetParam().options), GetParam().html)
      << GetParam().markdown;
}

constexpr uint8_t kAll = MarkdownAllOptions;

// Line ends tell who wrote them: \r\n comes from the writer, while a bare \n inside code and HTML
// blocks is block content. In HeadingIdsCountUp the second "A" finds "a" taken and gets "a-1"; the
// third heading's own slug is "a-1", also taken, so it becomes "a-1-1". The slug cases differ in
// one point: in "x++ & y#" the spaces around the dropped & give a single dash, while in "a - b"
// the dash in the text is kept beside one for each space.
const HtmlCase kHtmlCases[] = {
    {"Empty", "", kAll, ""},
    {"LoneDefinition", "[x]: /u", kAll, ""},
    {"HeadingIdsCountUp", "# A\n# A\n# A-1", kAll,
     "<h1 id=\"a\">A</h1>\r\n<h1 id=\"a-1\">A</h1>\r\n<h1 id=\"a-1-1\">A-1</h1>\r\n"},
    {"HeadingSlugDropsPunctuation", "# x++ & y#", kAll, "<h1 id=\"x-y\">x++ &amp; y#</h1>\r\n"},
    {"HeadingSlugKeepsDashes", "## a - b", kAll, "<h2 id=\"a---b\">a - b</h2>\r\n"},
    {"NonAsciiHeadingHasNoId", "# \xC3\xA4\xC3\xB6", kAll, "<h1>\xC3\xA4\xC3\xB6</h1>\r\n"},
    {"NoIdsWithoutTheBit", "# A", 0, "<h1>A</h1>\r\n"},
    {"TightItem", "- x", kAll, "<ul>\r\n<li>x</li>\r\n</ul>\r\n"},
    {"LooseItems", "- x\n\n- y", kAll,
     "<ul>\r\n<li><p>x</p>\r\n</li>\r\n<li><p>y</p>\r\n</li>\r\n</ul>\r\n"},
    {"OrderedStart", "3. a", kAll, "<ol start=\"3\">\r\n<li>a</li>\r\n</ol>\r\n"},
    {"OrderedFromOne", "1. a", kAll, "<ol>\r\n<li>a</li>\r\n</ol>\r\n"},
    {"TaskItems", "- [x] a\n- [ ] b", kAll,
     "<ul>\r\n<li class=\"task-list-item\"><input type=\"checkbox\" disabled checked> a</li>\r\n"
     "<li class=\"task-list-item\"><input type=\"checkbox\" disabled> b</li>\r\n</ul>\r\n"},
    {"BreakInsideList", "- a\n***", kAll, "<ul>\r\n<li>a</li>\r\n<hr>\r\n</ul>\r\n"},
    {"CodeBlock", "```plain\na\n```", kAll,
     "<pre><code class=\"language-plain\">a\n</code></pre>\r\n"},
    {"EmptyCodeBlock", "```\n```", kAll, "<pre><code>\n</code></pre>\r\n"},
    {"CodeInfoUnescaped", "``` a\\_b&amp;c", kAll,
     "<pre><code class=\"language-a_b&amp;c\">\n</code></pre>\r\n"},
    {"EscapedText", "a < & \" ' >", kAll, "<p>a &lt; &amp; &quot; ' &gt;</p>\r\n"},
    {"ImageAltIsPlainText", "![*x* y](i.png)", kAll, "<p><img src=\"i.png\" alt=\"x y\"></p>\r\n"},
    {"LinkWithTitle", "[a](<b c> \"t\")", kAll, "<p><a href=\"b%20c\" title=\"t\">a</a></p>\r\n"},
    {"StrongInsideEmphasis", "***x***", kAll, "<p><em><strong>x</strong></em></p>\r\n"},
    {"HardBreak", "a  \nb", kAll, "<p>a<br>\r\nb</p>\r\n"},
    {"SoftBreak", "a\nb", kAll, "<p>a\r\nb</p>\r\n"},
    {"NullReference", "&#0;", kAll, "<p>\xEF\xBF\xBD</p>\r\n"},
    {"BareUrl", "see www.example.com.", kAll,
     "<p>see <a href=\"http://www.example.com\">www.example.com</a>.</p>\r\n"},
    {"BareUrlOff", "see www.example.com.", 0, "<p>see www.example.com.</p>\r\n"},
    {"BareUrlAsLinkText", "[https://x.com](https://x.com)", kAll,
     "<p><a href=\"https://x.com\">https://x.com</a></p>\r\n"},
    {"FrontMatter", "---\ntitle: x\n---\n# H", mdoFrontMatter, "<h1>H</h1>\r\n"},
    {"LeadingRuleIsNoFrontMatter", "---\n\nOne.\n\n---\nLast.", mdoFrontMatter,
     "<hr>\r\n<p>One.</p>\r\n<hr>\r\n<p>Last.</p>\r\n"},
    // An editor's byte-order mark before the first line is no text; later, U+FEFF is.
    {"ByteOrderMark", "\xEF\xBB\xBF# Title\n\nText.", kAll,
     "<h1 id=\"title\">Title</h1>\r\n<p>Text.</p>\r\n"},
    {"ByteOrderMarkBeforeFrontMatter", "\xEF\xBB\xBF---\ntitle: x\n---\n# H", mdoFrontMatter,
     "<h1>H</h1>\r\n"},
    {"SecondLineMarkIsText", "a\n\xEF\xBB\xBF# b", 0, "<p>a\r\n\xEF\xBB\xBF# b</p>\r\n"},
    {"Quote", "> a", kAll, "<blockquote>\r\n<p>a</p>\r\n</blockquote>\r\n"},
    {"HtmlBlock", "<div>\n*x*\n\n*y*", kAll, "<div>\n*x*\n\r\n<p><em>y</em></p>\r\n"},
    {"Strikethrough", "~~a~~", kAll, "<p><del>a</del></p>\r\n"},
    {"Table", "| a | b |\n| --- | :-: |\n| 1 | 2 | 3 |", kAll,
     "<table>\r\n<thead>\r\n<tr><th>a</th><th style=\"text-align:center\">b</th></tr>\r\n"
     "</thead>\r\n<tbody>\r\n<tr><td>1</td><td style=\"text-align:center\">2</td></tr>\r\n"
     "</tbody>\r\n</table>\r\n"},
    {"HeaderOnlyTable", "a|b\n:-|-:", kAll,
     "<table>\r\n<thead>\r\n<tr><th style=\"text-align:left\">a</th>"
     "<th style=\"text-align:right\">b</th></tr>\r\n</thead>\r\n</table>\r\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, MarkdownToHtmlTest, ::testing::ValuesIn(kHtmlCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The writer also has to cope with trees no parser made, so the nodes here carry values out of
// range or stand in odd places. Each is filled in before std::move, because the document owns it
// afterwards and the local pointer is null.
TEST(MarkdownHtmlWriterTest, NodesSetByHandAreClampedAndUsedAsGiven) {
  EXPECT_EQ(TLumoraMdHtmlWriter::Render(nullptr, MarkdownAllOptions), "");
  TLumoraMdNode document(mnDocument);
  auto deep = std::make_unique<TLumoraMdNode>(mnHeading);
  // Levels are forced into h1 to h6: 9 is written as h6, and the 0 further down as h1.
  deep->Level = 9;
  // An id already on the node is written even though Render gets options 0; the second heading has
  // none and gets none.
  deep->HeadingId = "given";
  document.AddChild(std::move(deep));
  auto flat = std::make_unique<TLumoraMdNode>(mnHeading);
  flat->Level = 0;
  document.AddChild(std::move(flat));
  auto image = std::make_unique<TLumoraMdNode>(mnImage);
  // With no child nodes to take the description from, AltText is what reaches alt. The empty
  // destination still gives a src attribute, and the quote in the title is escaped.
  image->AltText = "alt";
  image->Title = "t\"";
  document.AddChild(std::move(image));
  auto cell = std::make_unique<TLumoraMdNode>(mnTableCell);  // outside a table
  // A cell without a table writes just its content, so the output ends in a plain "c" with no td
  // around it.
  cell->AddChild(NewMdTextNode("c"));
  document.AddChild(std::move(cell));
  EXPECT_EQ(TLumoraMdHtmlWriter::Render(&document, 0),
            "<h6 id=\"given\"></h6>\r\n<h1></h1>\r\n<img src=\"\" alt=\"alt\" title=\"t&quot;\">c");
}

// The converter writes each block as soon as it is closed, the content of
// list items other than paragraphs as each item closes, and each inline node
// as soon as it is made; the HTML must be that of the whole tree, definitions
// further on and heading ids included.
TEST(MarkdownHtmlWriterTest, BlockByBlockConversionWritesTheWholeTree) {
  // Links here stand before their definitions, and the definitions may sit in a quote or a list
  // item. In the first text [a] is defined twice and the one in the quote wins, as it comes first.
  // The last text puts the heading "A" into items, a nested item, a quote and the top level; ids
  // must count up in document order although item content is written at another time than
  // top-level blocks.
  const std::string documents[] = {
      "[a] and [b][]\n\n> [a]: /first\n\n- x [b]\n\n  [b]: /second 't'\n\n[a]: /ignored\n",
      "# T [a]\n\n# T [a]\nT\n=\n\n[a]: </u v>\n",
      "a|[a]\n-|:-:\n*x* `c`|<b:c> www.d.e  \n\n[a]:\n/u\n",
      "***a*** *b **c** d* _e_ ~~f *g*~~ a\\\nb  \nc\n<i>x</i> &amp; <x@y.z>\n",
      "- a\n- b\n\n  c\n1. d\n2) e\n> - f\n>\n> g\n\n```x\ny\n```\n    z\n",
      "- # A\n  - # A\n    > # A\n  # A\n- [x] > q\n  a|b\n  -|-\n  c|d\n\n  p\n- - - x\n\n    "
      "y\n# A\n",
  };
  for (const std::string& text : documents) {
    // Fresh for each text, or a definition from one document would resolve links in the next.
    TLumoraMdLinkRefs refs;
    auto document = TLumoraMdParser::Parse(text, &refs, MarkdownAllOptions);
    // Runs after Parse has gone through the whole text and filled refs. Done earlier, an [a] in
    // the first paragraph would find no definition and stay text.
    TLumoraMdInlineParser::ProcessNode(document.get(), &refs, MarkdownAllOptions,
                                       MdNodeArena(document.get()));
    EXPECT_EQ(MarkdownToHtml(text, MarkdownAllOptions),
              TLumoraMdHtmlWriter::Render(document.get(), MarkdownAllOptions))
        << text;
  }
}

// Handed to a sink, the HTML comes in blocks (none held whole) that join to
// the same text: long texts escaped a piece at a time, items written ahead
// of their list while blocks go out, paragraphs whose plain text stays in
// place around escapes, entities and the spaces and tabs before a break.
TEST(MarkdownHtmlWriterTest, HtmlHandedToASinkInBlocksIsTheSame) {
  std::string deepQuotes, deepList, longParagraph;
  // Line n carries n markers, so each line asks for one quote more than the line before, up to 300
  // and well past the container bound.
  for (int depth = 1; depth <= 300; ++depth) deepQuotes += std::string(depth, '>') + " a\n";
  for (int depth = 0; depth < 300; ++depth) deepList += std::string(2 * depth, ' ') + "- a\n";
  // No blank line comes between the repeats, so all 4000 of them, 41 bytes each, form a single
  // paragraph of 164000 bytes.
  for (int line = 0; line < 4000; ++line)
    longParagraph += "plain <&> text \\* &amp; `c` a  \nb\t\n   c \n";
  std::string items;
  // One list of 3000 items. The blank line inside each item makes the list loose, so the item text
  // is wrapped in p.
  for (int item = 0; item < 3000; ++item)
    items += "- item *" + std::to_string(item) + "*\n\n  > q\n";
  // The row of 200000 "<" is one indented code block that grows fourfold, since each byte becomes
  // "&lt;". The last text is short and is there for its line ends and escapes, not for its size.
  const std::string documents[] = {
      deepQuotes,
      deepList,
      longParagraph,
      longParagraph + "\n[a]: /u\n",
      items,
      "    " + std::string(200000, '<') + "\n",
      "a  \nb\t \nc \\\n&copy;&#1; \\\\ d\te  ",
  };
  for (const std::string& text : documents) {
    std::string joined;
    size_t largest = 0;
    MarkdownToHtml(text, MarkdownAllOptions, [&](std::string_view block) {
      // The view is copied during the call, so nothing here depends on how long its bytes stay
      // valid afterwards.
      joined += block;
      largest = std::max(largest, block.size());
    });
    const std::string whole = MarkdownToHtml(text, MarkdownAllOptions);
    // Prints the first 80 bytes only, as some of these texts run to hundreds of kilobytes.
    EXPECT_EQ(joined, whole) << text.substr(0, 80);
    // A short text may well go out in one piece, so the size is checked only where the HTML is
    // longer than four blocks. A block may then run over kBlock, but has to stay under twice that.
    if (whole.size() > 4 * TLumoraMdWriterState::kBlock) {
      EXPECT_LT(largest, 2 * TLumoraMdWriterState::kBlock) << text.substr(0, 80);
    }
  }
}

TEST(MarkdownHtmlWriterTest, SlugsAndUniqueIds) {
  // The two leading spaces give one dash. The space, tab, dropped non-ASCII letter and space
  // before B give one dash too, since a dropped letter does not split a gap. Underscore and final
  // dash stay.
  EXPECT_EQ(MakeHeadingSlug("  A \t\xC3\xA4 B_1-"), "-a-b_1-");
  // Ids are unique per state, so the calls below build on each other and their order matters.
  TLumoraMdWriterState state;
  // An empty slug stays empty and is not numbered; such a heading has no id attribute.
  EXPECT_EQ(UniqueHeadingId(state, ""), "");
  EXPECT_EQ(UniqueHeadingId(state, "a-1"), "a-1");
  EXPECT_EQ(UniqueHeadingId(state, "a"), "a");
  EXPECT_EQ(UniqueHeadingId(state, "a"), "a-2");  // a-1 is taken already
  EXPECT_EQ(UniqueHeadingId(state, "a"), "a-3");
}

// Every id given out kept in one set: the ids the writer must keep giving.
class TReferenceIds {
 public:
  // Returns the slug itself the first time, else the slug with the first free number after the
  // last one it used. After "a-1" and "a" are given out, another "a" tries a-1, finds it taken and
  // returns "a-2".
  std::string Take(const std::string& slug) {
    if (slug.empty()) return {};
    auto found = Used.find(slug);
    if (found == Used.end()) {
      Used.emplace(slug, 0);
      return slug;
    }
    // Resuming from the stored number saves trying the earlier ones again; they are still in the
    // map, so the result would be the same from 0.
    int32_t n = found->second;
    std::string id;
    do id = slug + "-" + std::to_string(++n);
    while (Used.count(id) != 0);
    Used[slug] = n;
    // A numbered id counts as a slug of its own from here on, so a later heading "a-1" becomes
    // "a-1-1" and not a second "a-1".
    Used.emplace(id, 0);
    return id;
  }

 private:
  // The key is an id given out, the value the last number appended to it, or 0 if none was yet.
  std::map<std::string, int32_t> Used;
};

TEST(MarkdownHtmlWriterTest, UniqueIdsMatchKeepingEveryIdGiven) {
  // Slugs that collide with numbered forms, numbered forms of numbered forms
  // and suffixes that are not numbers as written.
  const char* const slugs[] = {
      "a", "a-1", "a-2", "a-1-1", "a-01", "a-0",   "a-3",          "a-",           "-1",
      "-", "b",   "b-1", "b-1-1", "a-10", "a-1-2", "a-2147483647", "a-99999999999"};
  // A fixed seed and a plain remainder give the same draws on each platform; the results of the
  // library's distributions may differ between implementations.
  std::mt19937 random(37);
  for (int run = 0; run < 20; ++run) {
    // Both sides start empty in each run, while the generator runs on, so the 20 runs try
    // different orders. With 17 slugs, 400 draws repeat each about 23 times.
    TLumoraMdWriterState state;
    TReferenceIds reference;
    for (int i = 0; i < 400; ++i) {
      const std::string slug = slugs[random() % std::size(slugs)];
      // Stops at the first difference, because from then on the two sides hold different ids and
      // further mismatches would say nothing.
      ASSERT_EQ(UniqueHeadingId(state, slug), reference.Take(slug))
          << "run " << run << " step " << i << " " << slug;
    }
  }
}

TEST(MarkdownHtmlWriterTest, DefaultStylesheetShape) {
  const std::string& css = DefaultMarkdownCss();
  // Any edit to the stylesheet changes this size and perhaps the line count, so both numbers must
  // be updated along with it.
  EXPECT_EQ(css.size(), 2664u);
  EXPECT_EQ(std::count(css.begin(), css.end(), '\n'), 32);
  EXPECT_EQ(css.back(), '\n');
  EXPECT_TRUE(
      css.starts_with("body { font-family: -apple-system, BlinkMacSystemFont, \"Segoe UI\""));
  EXPECT_NE(
      css.find("\nli.task-list-item input[type=\"checkbox\"] { margin: 0 0.2em 0.25em -1.6em; "
               "vertical-align: middle; }\n"),
      std::string::npos);
  EXPECT_TRUE(css.ends_with("box-shadow: inset 0 -1px 0 #b1bac4; }\n"));
  // Compares addresses: both functions have to return the same string object, not equal copies.
  EXPECT_EQ(&GetMarkdownDefaultCss(), &css);
}

}  // namespace
}  // namespace lumora

namespace lumora {
namespace {

TEST(EscapeHtmlTest, ReplacesOnlyTheFourSpecialBytesWhereverTheyStand) {
  // The special bytes stand alone, between other text, in a run and at the very end. An & that
  // escaping itself wrote must not be escaped again: "a<b" gives "a&lt;b", not "a&amp;lt;b".
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"plain \xC3\xA4 text", "plain \xC3\xA4 text"},
      {"&", "&amp;"},
      {"a<b>c\"d&e", "a&lt;b&gt;c&quot;d&amp;e"},
      {">>>", "&gt;&gt;&gt;"},
      {"x>", "x&gt;"},
  };
  for (const auto& [text, escaped] : cases) {
    EXPECT_EQ(EscapeHtml(text), escaped) << text;
    // Text already in the buffer shows that the function appends and does not overwrite.
    std::string out = "kept";
    AppendEscapedHtml(out, text);
    EXPECT_EQ(out, "kept" + escaped) << text;
  }
}

}  // namespace
}  // namespace lumora
