/*
 * Checks how inline Markdown becomes nodes, mostly by comparing a text dump of the nodes with an
 * expected string. Inlines parses and dumps; a table of cases, the option tests and the reference
 * link tests go through it. Code spans are also compared with a slow reference written here, on
 * random texts that are the same on each run. Another test parses each text with and without
 * joined text nodes and requires equal HTML. The rest covers unescaping, URL normalizing, the end
 * of bare URLs and the bound on open brackets.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "render/markdown/MarkdownHtmlWriter.h"
#include "render/markdown/MarkdownInlineParser.h"
#include "render/markdown/MdTreeDump.h"

namespace lumora {
namespace {

// Parses the text as the content of one block, so no block rules apply, and writes the top-level
// nodes separated by one space. Adjacent text nodes are not joined here, so expected strings show
// them apart, as in "text'foo' text'_'". Without refs, reference links stay text.
std::string Inlines(const std::string& text, uint8_t options = MarkdownAllOptions,
                    const TLumoraMdLinkRefs* refs = nullptr) {
  std::string out;
  for (const auto& node : TLumoraMdInlineParser::ParseInlines(text, refs, options)) {
    if (!out.empty()) out += " ";
    out += testing::DumpMdTree(*node);
  }
  return out;
}

// The nodes column uses the dump's notation: children in round brackets, a link's or image's
// destination and title in square ones, and literal content in single quotes.
struct InlineCase {
  const char* name;
  const char* markdown;
  const char* nodes;
};

class MarkdownInlineTest : public ::testing::TestWithParam<InlineCase> {};

TEST_P(MarkdownInlineTest, ParsesInlines) {
  EXPECT_EQ(Inlines(GetParam().markdown), GetParam().nodes) << GetParam().markdown;
}

// In OpenerLeavesShorterOpeners the run of three finds no closer of three, so one backquote turns
// to text and the other two open a span that ends at the pair after "a". In MultipleOfThreeRule
// the inner ** could both open and close; 1 + 2 is a multiple of three, so it pairs with neither
// single asterisk, and these pair with each other around it. The join test below runs over this
// table too, so a new row is also checked there.
const InlineCase kInlineCases[] = {
    {"HardBreakFromSpaces", "a  \n  b", "text'a' br text'b'"},
    {"SoftBreakAfterOneSpace", "a \n\tb", "text'a' soft text'b'"},
    {"SoftBreakAfterTab", "a\t\nb", "text'a' soft text'b'"},
    {"HardBreakFromBackslash", "a\\\n b", "text'a' br text' b'"},
    {"CarriageReturnSkipped", "a\rb", "text'ab'"},
    {"EscapedAsterisks", "\\*a\\* \\q", "text'*a* \\q'"},
    {"BacktickLeftOver", "``foo`", "text'`' codespan'foo'"},
    {"CodeSpanStripsOneSpace", "`` a ` b ``", "codespan'a ` b'"},
    {"CodeSpanOfSpaces", "`  `", "codespan'  '"},
    {"OpenerLeavesShorterOpeners", "```a``b`", "text'`' codespan'a' text'b`'"},
    {"OtherLengthsInsideSpan", "``a```b`c``", "codespan'a```b`c'"},
    {"ClosersTakenInOrder", "`a` `b` ``c``", "codespan'a' text' ' codespan'b' text' ' codespan'c'"},
    {"EscapedBackquoteOpensNothing", "\\``a`", "text'`' codespan'a'"},
    {"BackslashEndsSpan", "`a\\`b`", "codespan'a\\' text'b`'"},
    {"SpanHidesEmphasis", "`*a*` *`b`*", "codespan'*a*' text' ' em(codespan'b')"},
    {"LinkBeforeSpan", "[`a](b)`", "link[b](text'`a') text'`'"},
    {"SpanInsideStrikethrough", "~~`a~~`~~", "del(text'`a') text'`~~'"},
    {"EmphasisAndStrong", "*a **b** c*", "em(text'a ' strong(text'b') text' c')"},
    {"TripleRuns", "***x***", "em(strong(text'x'))"},
    {"IntrawordUnderscore", "foo_bar_", "text'foo' text'_' text'bar' text'_'"},
    {"IntrawordAsterisk", "foo*bar*", "text'foo' em(text'bar')"},
    {"MultipleOfThreeRule", "*a**b*", "em(text'a' text'**' text'b')"},
    {"LeftOverRunsStayText", "**a*", "text'*' em(text'a')"},
    {"AngleDestinationAndTitle", "[a](<b c> \"t\")", "link[b%20c \"t\"](text'a')"},
    {"SpaceInPlainDestination", "[a](b c)", "text'[a](b c)'"},
    {"NestedLinkKeepsInner", "[a [b](c) d](e)",
     "text'[' text'a ' link[c](text'b') text' d' text']' text'(e)'"},
    {"Image", "![x](y.png \"t\")", "img[y.png \"t\"](text'x')"},
    {"ImageHoldingLink", "![a [b](c)](d)", "img[d](text'a ' link[c](text'b'))"},
    {"EmptyDestination", "[a]()", "link[](text'a')"},
    {"BalancedParensInDestination", "[a](b(c)d)", "link[b(c)d](text'a')"},
    {"EscapesInDestination", "[a](b\\)c &amp; \xC3\xA4%20%zz)", "text'[a](b)c & \xC3\xA4%20%zz)'"},
    {"NormalizedDestination", "[a](\xC3\xA4%20%zz)", "link[%C3%A4%20%25zz](text'a')"},
    {"EmailAutolink", "<me@example.com>", "link[mailto:me@example.com](text'me@example.com')"},
    {"UriAutolink", "<http://a.b/c d>", "raw'<http://a.b/c d>'"},
    {"AtWithoutDotIsTag", "<a@b>", "raw'<a@b>'"},
    {"SchemeAutolink", "<irc://x>", "link[irc://x](text'irc://x')"},
    {"RawTag", "a <b>c</b>", "text'a ' raw'<b>' text'c' raw'</b>'"},
    {"Comment", "<!-- x --> y", "raw'<!-- x -->' text' y'"},
    {"DeclarationNotRaw", "<!DOCTYPE x>", "text'<!DOCTYPE x>'"},
    {"NumericZero", "&#0;", "text'\xEF\xBF\xBD'"},
    {"NumericTooLarge", "&#x110000; &#99999999999;", "text'&#x110000; &#99999999999;'"},
    {"NamedReferences", "&amp; &copy; &NotEqualTilde; &bogus;",
     "text'& \xC2\xA9 \xE2\x89\x82\xCC\xB8 &bogus;'"},
    {"BareWww", "see www.example.com.",
     "text'see ' link[http://www.example.com](text'www.example.com') text'.'"},
    {"BareUrlInParens", "(http://a.b/c)", "text'(' link[http://a.b/c](text'http://a.b/c') text')'"},
    {"BareUrlAfterLetter", "xhttp://a.b", "text'xhttp://a.b'"},
    {"SchemeAlone", "http://", "text'http://'"},
    {"BareUrlInLinkText", "[https://x.com](https://x.com)",
     "link[https://x.com](text'https://x.com')"},
    {"Strikethrough", "~~a *b*~~", "del(text'a ' em(text'b'))"},
    {"FourTildes", "~~~~", "text'~~~~'"},
    {"SingleTildes", "~a~", "text'~a~'"},
};

INSTANTIATE_TEST_SUITE_P(Cases, MarkdownInlineTest, ::testing::ValuesIn(kInlineCases),
                         [](const auto& info) { return std::string(info.param.name); });

// count texts shorter than lengthBound, of bytes drawn from syntax; the same
// on every run.
std::vector<std::string> RandomTexts(unsigned seed, int count, size_t lengthBound,
                                     const std::string& syntax) {
  std::mt19937 random(seed);
  std::vector<std::string> texts;
  for (int i = 0; i < count; ++i) {
    // Lengths run from 0 to lengthBound - 1, so empty texts occur and lengthBound must not be 0.
    std::string text(static_cast<size_t>(random() % lengthBound), ' ');
    // A byte repeated in syntax is drawn more often: with "````` a\\" five picks in eight are
    // backquotes.
    for (char& c : text) c = syntax[random() % syntax.size()];
    texts.push_back(text);
  }
  return texts;
}

// Code spans by the plain rule, one backquote at a time, dumped as Inlines
// dumps them: the reference for texts of backquotes, letters, spaces and
// backslashes, whatever the scan keeps to avoid rescanning.
std::string PlainRuleCodeSpans(const std::string& text) {
  std::string out;
  // Plain text gathered so far. It is put out before the next span or at the end, so neighbouring
  // pieces come out as a single text node.
  std::string pending;
  auto put = [&out](const std::string& node) { out += (out.empty() ? "" : " ") + node; };
  // Index just past the run of backquotes starting at i, or i itself if there is none.
  auto runEnd = [&text](size_t i) {
    while (i < text.size() && text[i] == '`') ++i;
    return i;
  };
  for (size_t pos = 0; pos < text.size();) {
    // Just these two bytes can be escaped in texts of this alphabet; before a letter or a space
    // the backslash is ordinary text.
    const bool escapes = pos + 1 < text.size() && (text[pos + 1] == '`' || text[pos + 1] == '\\');
    if (text[pos] == '\\' && escapes) {
      pending += text[pos + 1];
      // Steps over both bytes, so an escaped backquote never counts towards a run: in "\\``a`" the
      // first is text and the second opens the span.
      pos += 2;
      continue;
    }
    if (text[pos] != '`') {
      pending += text[pos++];
      continue;
    }
    const size_t openerEnd = runEnd(pos);
    // Looks for a run exactly as long as the opener. Runs of another length are passed over whole,
    // so two backquotes cannot close on part of three, and a backslash in between has no meaning.
    size_t closer = openerEnd;
    while (closer < text.size() &&
           (text[closer] != '`' || runEnd(closer) - closer != openerEnd - pos)) {
      closer = text[closer] == '`' ? runEnd(closer) : closer + 1;
    }
    if (closer == text.size()) {
      // With no closer, a single backquote becomes text and the rest of the run is tried as a
      // shorter opener. "``foo`" thus gives the text "`" and a span "foo".
      pending += text[pos++];
      continue;
    }
    // Holds at least one byte, since a backquote right after the opener would have belonged to the
    // opener, so front and back below are valid.
    std::string inner = text.substr(openerEnd, closer - openerEnd);
    // Takes one space off each end if both are there, unless the span is nothing but spaces: " a `
    // b " becomes "a ` b", while two spaces stay two.
    if (inner.size() >= 2 && inner.front() == ' ' && inner.back() == ' ' &&
        inner.find_first_not_of(' ') != std::string::npos) {
      inner = inner.substr(1, inner.size() - 2);
    }
    if (!pending.empty()) put("text'" + pending + "'");
    pending.clear();
    put("codespan'" + inner + "'");
    // The closer has the opener's length, so that length leads past it.
    pos = closer + (openerEnd - pos);
  }
  if (!pending.empty()) put("text'" + pending + "'");
  return out;
}

// Run lengths are what matters here. In the second text the five backquotes have no equal, but
// after one turns to text the remaining four close on the run of four; the run of three closes on
// the two in the same way. The random texts, up to 39 bytes long, add escapes and letters.
TEST(MarkdownInlineCodeSpanTest, MatchesThePlainRule) {
  std::vector<std::string> texts = {"` `` ``` ```` ``` ` ``", "````` ```` ``` `` `",
                                    "`` ` ```a`` `"};
  for (std::string& text : RandomTexts(11, 2000, 40, "````` a\\")) texts.push_back(text);
  for (const std::string& text : texts) EXPECT_EQ(Inlines(text), PlainRuleCodeSpans(text)) << text;
}

// Joined text runs must write exactly what separate ones write, in paragraphs,
// in headings (whose ids come from the plain text) and in image descriptions.
TEST(MarkdownInlineJoinTest, JoinedTextWritesTheSameHtml) {
  // Defines x, so that [x] in the table and in the random texts can become a link.
  TLumoraMdLinkRefs refs;
  refs.AddIfAbsent("x", {"/u", "t"});
  std::vector<std::string> texts;
  for (const InlineCase& c : kInlineCases) texts.emplace_back(c.markdown);
  texts.emplace_back("_a_a_a *b **c ***d*** e** f* [x] ![a *b*\nc  \nd](e) foo_bar_ &amp;");
  for (std::string& text : RandomTexts(7, 300, 60, "*_`[]()<>!&;\\~ \n\txw.:/")) {
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    // A heading also turns the text of its children into an id, so a text lost or doubled by
    // joining would show there even if the visible content were right.
    for (TLumoraMdNodeKind kind : {mnParagraph, mnHeading}) {
      // Indexed by join: 0 for separate nodes, 1 for joined ones.
      size_t counts[2] = {0, 0};
      std::string html[2];
      for (bool join : {false, true}) {
        TLumoraMdNode block(kind);
        // Matters for the heading alone, where it has to be a valid level.
        block.Level = 2;
        for (auto& node :
             TLumoraMdInlineParser::ParseInlines(text, &refs, MarkdownAllOptions, nullptr, join)) {
          block.AddChild(std::move(node));
        }
        // Counts the block's direct children; nodes inside emphasis or links are not included.
        counts[join] = block.ChildCount();
        html[join] = TLumoraMdHtmlWriter::Render(&block, MarkdownAllOptions);
      }
      EXPECT_EQ(html[1], html[0]) << text;
      // Joining may merge nodes but not add any. The counts are equal where no two texts stand
      // side by side.
      EXPECT_LE(counts[1], counts[0]) << text;
    }
  }
  EXPECT_EQ(Inlines("foo_bar_ baz", MarkdownAllOptions),
            "text'foo' text'_' text'bar' text'_' text' baz'");
  // The first node already holds the whole input, which without joining takes five nodes.
  EXPECT_EQ(testing::DumpMdTree(*TLumoraMdInlineParser::ParseInlines(
                "foo_bar_ baz", nullptr, MarkdownAllOptions, nullptr, true)[0]),
            "text'foo_bar_ baz'");
}

// Option 0 switches raw tags, strikethrough and bare links off together, and their source then
// comes out as one unchanged text.
TEST(MarkdownInlineOptionsTest, OptionBitsSwitchConstructsOff) {
  EXPECT_EQ(Inlines("a <b>", 0), "text'a <b>'");
  EXPECT_EQ(Inlines("~~a~~", 0), "text'~~a~~'");
  EXPECT_EQ(Inlines("www.a.b", 0), "text'www.a.b'");
  EXPECT_EQ(Inlines("<http://a>", 0), "link[http://a](text'http://a')");  // no bit needed
}

TEST(MarkdownInlineOptionsTest, ReferenceLinks) {
  TLumoraMdLinkRefs refs;
  // Both strings are stored as written in the source. The escape and the entity are resolved when
  // a link uses them, hence "/u*" and "t & u" below.
  refs.AddIfAbsent("x", {"/u\\*", "t &amp; u"});
  // Covers the three ways to refer: with empty brackets, with the label alone and with a separate
  // label. [X] finds x because labels ignore ASCII case, but its text keeps the capital.
  EXPECT_EQ(Inlines("[x][] [X] [a][x]", MarkdownAllOptions, &refs),
            "link[/u* \"t & u\"](text'x') text' ' link[/u* \"t & u\"](text'X') text' ' "
            "link[/u* \"t & u\"](text'a')");
  EXPECT_EQ(Inlines("[a][nope]", MarkdownAllOptions, &refs), "text'[a][nope]'");
  EXPECT_EQ(Inlines("![x]", MarkdownAllOptions, &refs), "img[/u* \"t & u\"](text'x')");
  // Without a dictionary nothing can match, and the brackets stay text.
  EXPECT_EQ(Inlines("[x]", MarkdownAllOptions, nullptr), "text'[x]'");
}

TEST(MarkdownInlineHelpersTest, UnescapeAndNormalize) {
  EXPECT_EQ(UnescapeString("plain"), "plain");
  // A backslash goes only before punctuation, so "\\_" loses it and "\\c" keeps it; an unknown
  // entity is left as it is.
  EXPECT_EQ(UnescapeString("a\\_b\\c&lt;&#65;&nope;"), "a_b\\c<A&nope;");
  EXPECT_EQ(NormalizeUrl("a b\"<>[\\]^`{|}\x7F"), "a%20b%22%3C%3E%5B%5C%5D%5E%60%7B%7C%7D%7F");
  EXPECT_EQ(NormalizeUrl("!#$&'()*+,-./:;=?@_~AZaz09"), "!#$&'()*+,-./:;=?@_~AZaz09");
  // A percent sign followed by two hex digits is taken as already encoded. Those in "%G0" and at
  // the end are not, and become "%25".
  EXPECT_EQ(NormalizeUrl("%2f%G0%"), "%2f%25G0%25");
}

TEST(MarkdownInlineHelpersTest, BareUrlEnds) {
  struct Case {
    const char* text;
    const char* match;
  };
  const Case cases[] = {
      {"http://a.b/c?.", "http://a.b/c"},
      {"www.a.b/(x))", "www.a.b/(x)"},
      {"HTTPS://A.B\"x", "HTTPS://A.B"},
      {"ftp://x<y", "ftp://x"},
      {"www.)", ""},
      {"mailto:x", ""},
  };
  for (const Case& c : cases) {
    // The scan starts at 0, so the end it returns is also the length; 0 means no link and gives
    // the empty match.
    size_t end = ScanBareUrl(c.text, 0);
    EXPECT_EQ(std::string(c.text).substr(0, end), c.match) << c.text;
  }
}

TEST(MarkdownInlineLimitsTest, BracketsPastTheBoundStayText) {
  std::string text;
  // Asks for 40 open brackets. The innermost eight end up in one text node with the x, which
  // leaves 32 that could still open a link.
  for (int i = 0; i < 40; ++i) text += "[";
  text += "x";
  for (int i = 0; i < 40; ++i) text += "](u)";
  std::string nodes = Inlines(text);
  size_t links = 0;
  // Counting the word in the dump works because the input itself has no "link" in it.
  for (size_t at = nodes.find("link"); at != std::string::npos; at = nodes.find("link", at + 1)) {
    ++links;
  }
  EXPECT_EQ(links, 1u);  // the deepest one allowed; the ones around it hold a link
  EXPECT_NE(nodes.find("text'[[[[[[[[x](u)](u)"), std::string::npos);
}

}  // namespace
}  // namespace lumora
