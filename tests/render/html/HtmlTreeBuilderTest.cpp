/*
 * Checks the parser from markup to finished tree by dumping the tree as indented text and
 * comparing it with the expected dump. ExpectTrees takes each case through Tree, which parses and
 * dumps, and through Lines, which prepares the expected text. The quirks mode and parent links do
 * not show in a dump, so tests read them from the nodes. The last tests leave the parser's rules
 * aside: one flattens a tree built by hand, the other holds the line-by-line writer against the
 * dump.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "render/html/HtmlParser.h"
#include "render/html/HtmlTreeBuilder.h"
#include "render/html/HtmlTreeDump.h"

namespace lumora {
namespace {

std::string Tree(const std::string& html) { return DumpHtmlTree(*ParseHtml(html)); }

// The expected trees are written as raw strings starting on their own line.
std::string Lines(const char* text) { return std::string(text).substr(1); }

// The tree text must start with a line break, since Lines cuts its first character whatever that
// is; the name only serves the failure message.
struct TreeCase {
  const char* name;
  const char* html;
  const char* tree;
};

void ExpectTrees(std::initializer_list<TreeCase> cases) {
  for (const auto& c : cases) EXPECT_EQ(Tree(c.html), Lines(c.tree)) << c.name << ": " << c.html;
}

TEST(HtmlTreeBuilder, DocumentSkeletonAndQuirks) {
  // The tree is not padded to a full skeleton: empty input gives no html element, a lone doctype
  // gives html without head or body, and only content brings all three.
  auto empty = ParseHtml("");
  EXPECT_TRUE(empty->Children.empty());
  EXPECT_EQ(empty->QuirksMode, qmQuirks);

  auto doctypeOnly = ParseHtml("<!DOCTYPE html>");
  EXPECT_EQ(doctypeOnly->QuirksMode, qmNoQuirks);
  EXPECT_EQ(DumpHtmlTree(*doctypeOnly), "| <html>\n");

  EXPECT_EQ(ParseHtml("<p>x")->QuirksMode, qmQuirks);
  EXPECT_EQ(Tree("<p>x"), Lines(R"(
| <html>
|   <head>
|   <body>
|     <p>
|       "x"
)"));
}

// A leading byte-order mark, as editors save pages, is dropped before the
// tokenizer: the page and the fragment parse as without it. Only the leading
// one: a second, or one after blanks, is text as the tokenizer hands it on.
TEST(HtmlTreeBuilder, LeadingByteOrderMarkIsNoText) {
  for (const char* name : {"page.html", "fragment.html"}) {
    std::ifstream file(std::string(TINTWELL_SOURCE_DIR) + "/tests/byte-order-mark/" + name,
                       std::ios::binary);
    const std::string html{std::istreambuf_iterator<char>(file), {}};
    // A file that could not be opened reads as empty and stops here, before substr(3) would throw
    // on it.
    ASSERT_TRUE(html.starts_with("\xEF\xBB\xBF")) << name;
    const auto marked = ParseHtml(html), plain = ParseHtml(html.substr(3));
    EXPECT_EQ(marked->QuirksMode, plain->QuirksMode) << name;
    EXPECT_EQ(DumpHtmlTree(*marked), DumpHtmlTree(*plain)) << name;
  }
  // Were the mark taken as text, it would come before the doctype and leave the page in quirks
  // mode.
  EXPECT_EQ(ParseHtml("\xEF\xBB\xBF<!DOCTYPE html>")->QuirksMode, qmNoQuirks);
  // Both inputs give one tree, because a blank before any content is dropped while the surviving
  // mark is text that opens the body.
  for (const char* html : {"\xEF\xBB\xBF\xEF\xBB\xBF<p>x", " \xEF\xBB\xBF<p>x"})
    EXPECT_EQ(Tree(html),
              "| <html>\n|   <head>\n|   <body>\n|     \"\xEF\xBB\xBF\"\n|     <p>\n"
              "|       \"x\"\n")
        << html;
}

// Identifiers are compared without regard to case. For HTML 4.01 Transitional the system
// identifier decides: with one the page gets limited quirks, without one, or with an empty one,
// full quirks. XHTML 1.0 Transitional gets limited quirks even without it. A comment and blanks
// before the doctype do not displace it.
TEST(HtmlTreeBuilder, QuirksDecision) {
  const struct {
    const char* doctype;
    TLumoraQuirksMode mode;
  } cases[] = {
      {"<!DOCTYPE html>", qmNoQuirks},
      {"<!doctype HTML>", qmNoQuirks},
      {"<!DOCTYPE foo>", qmQuirks},
      {"<!DOCTYPE>", qmQuirks},
      {"<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">", qmQuirks},
      {"<!DOCTYPE html PUBLIC \"-//w3c//dtd html 4.01 transitional//en\" \"\">", qmQuirks},
      {"<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
       "\"http://www.w3.org/TR/html4/loose.dtd\">",
       qmLimitedQuirks},
      {"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\">", qmLimitedQuirks},
      {"<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\">", qmNoQuirks},
      {"<!DOCTYPE html PUBLIC \"-//IETF//DTD HTML 2.0 Level 1//EN\">", qmQuirks},
      {"<!DOCTYPE html PUBLIC \"HTML\">", qmQuirks},
      {"<!DOCTYPE html SYSTEM \"http://www.IBM.com/data/dtd/v11/ibmxhtml1-transitional.dtd\">",
       qmQuirks},
      {"<!DOCTYPE html SYSTEM \"about:legacy-compat\">", qmNoQuirks},
      {"<!-- c --> <!DOCTYPE html>", qmNoQuirks},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseHtml(c.doctype)->QuirksMode, c.mode) << c.doctype;
}

// In the first case the b end tag finds p open inside b and i. The p moves out of b into a copy of
// i, its "3" is wrapped in a copy of b, and "4" lands in p after that copy because b is now
// closed.
TEST(HtmlTreeBuilder, MisnestedFormatting) {
  // Four equal b elements nest in the first paragraph, but the list for re-opening keeps three, so
  // y gets three. With an id on the last one they are three equal and one different, and all four
  // return.
  ExpectTrees({
      {"adoption agency", "<b>1<i>2<p>3</b>4", R"(
| <html>
|   <head>
|   <body>
|     <b>
|       "1"
|       <i>
|         "2"
|     <i>
|       <p>
|         <b>
|           "3"
|         "4"
)"},
      {"second a closes the first", "<a>1<a>2", R"(
| <html>
|   <head>
|   <body>
|     <a>
|       "1"
|     <a>
|       "2"
)"},
      {"Noah's Ark keeps three equal entries", "<p><b><b><b><b>x</p>y", R"(
| <html>
|   <head>
|   <body>
|     <p>
|       <b>
|         <b>
|           <b>
|             <b>
|               "x"
|     <b>
|       <b>
|         <b>
|           "y"
)"},
      {"different attributes are not equal", "<p><b><b><b><b id=1>x</p>y", R"(
| <html>
|   <head>
|   <body>
|     <p>
|       <b>
|         <b>
|           <b>
|             <b>
|               id="1"
|               "x"
|     <b>
|       <b>
|         <b>
|           <b>
|             id="1"
|             "y"
)"},
      {"end tag with no formatting element", "<div>a</b>b</div>", R"(
| <html>
|   <head>
|   <body>
|     <div>
|       "ab"
)"},
  });
}

// Content a table may not hold goes in front of the table: "b" lands after "a" yet stays a node of
// its own, while the blank inside the row stays there. A table closes an open p only outside
// quirks mode.
TEST(HtmlTreeBuilder, Tables) {
  ExpectTrees({
      {"implied tbody", "<table><tr><td>x", R"(
| <html>
|   <head>
|   <body>
|     <table>
|       <tbody>
|         <tr>
|           <td>
|             "x"
)"},
      {"implied colgroup", "<table><col>", R"(
| <html>
|   <head>
|   <body>
|     <table>
|       <colgroup>
|         <col>
)"},
      {"table in p, quirks", "<p><table>", R"(
| <html>
|   <head>
|   <body>
|     <p>
|       <table>
)"},
      {"table in p, no quirks", "<!DOCTYPE html><p><table>", R"(
| <html>
|   <head>
|   <body>
|     <p>
|     <table>
)"},
      {"foster-parented text is a new node", "<div>a<table>b<tr> <td>c</table></div>", R"(
| <html>
|   <head>
|   <body>
|     <div>
|       "a"
|       "b"
|       <table>
|         <tbody>
|           <tr>
|             " "
|             <td>
|               "c"
)"},
      {"non-ASCII text before the table, unchanged", "<table>\xC3\xA9\xE2\x82\xAC</table>", R"(
| <html>
|   <head>
|   <body>
|     "é€"
|     <table>
)"},
      {"foster-parented element", "<table><b>x</b><tr><td>y", R"(
| <html>
|   <head>
|   <body>
|     <b>
|       "x"
|     <table>
|       <tbody>
|         <tr>
|           <td>
|             "y"
)"},
      {"cell start closes the caption", "<table><caption>c<td>", R"(
| <html>
|   <head>
|   <body>
|     <table>
|       <caption>
|         "c"
|       <tbody>
|         <tr>
|           <td>
)"},
      {"hidden input stays in the table", "<table><input type=HIDDEN><input>", R"(
| <html>
|   <head>
|   <body>
|     <input>
|     <table>
|       <input>
|         type="HIDDEN"
)"},
  });
}

// Only one line feed directly after the start tag of pre, listing or textarea is dropped; a div
// keeps its own. The dump prints line feeds in text as they are, so some expected lines start at
// the margin without a bar.
TEST(HtmlTreeBuilder, BodyRules) {
  // A frameset can still replace the body after an empty div, but not after text. A comment after
  // the body end tag becomes a child of html, one after the html end tag a child of the document.
  // Repeated html and body tags only add attributes that are not there yet: a stays 1, c is added.
  ExpectTrees({
      {"div closes p", "<p>a<div>b", R"(
| <html>
|   <head>
|   <body>
|     <p>
|       "a"
|     <div>
|       "b"
)"},
      {"stray p end tag", "<div></p></div>", R"(
| <html>
|   <head>
|   <body>
|     <div>
|       <p>
)"},
      {"list items and definitions", "<ul><li>a<li>b</ul><dl><dd>c<dt>d</dl>", R"(
| <html>
|   <head>
|   <body>
|     <ul>
|       <li>
|         "a"
|       <li>
|         "b"
|     <dl>
|       <dd>
|         "c"
|       <dt>
|         "d"
)"},
      {"image becomes img", "<image src=a>", R"(
| <html>
|   <head>
|   <body>
|     <img>
|       src="a"
)"},
      {"leading line feed dropped",
       "<pre>\nx</pre><listing>\ny</listing><textarea>\nz</textarea><div>\nw",
       R"(
| <html>
|   <head>
|   <body>
|     <pre>
|       "x"
|     <listing>
|       "y"
|     <textarea>
|       "z"
|     <div>
|       "
w"
)"},
      {"only the first line feed", "<textarea>a\nb</textarea><pre>\n\nc</pre>", R"(
| <html>
|   <head>
|   <body>
|     <textarea>
|       "a
b"
|     <pre>
|       "
c"
)"},
      {"options and a closing input", "<select><option>a<option>b<input>", R"(
| <html>
|   <head>
|   <body>
|     <select>
|       <option>
|         "a"
|       <option>
|         "b"
|     <input>
)"},
      {"raw text and rcdata", "<title>&amp;<b></title><style><b>&amp;</style>", R"(
| <html>
|   <head>
|     <title>
|       "&<b>"
|     <style>
|       "<b>&amp;"
)"},
      {"comments after body and html", "<body></body><!--a--></html><!--b-->", R"(
| <html>
|   <head>
|   <body>
|   <!-- a -->
| <!-- b -->
)"},
      {"frameset replaces an implied body", "<div><frameset><frame></frameset>", R"(
| <html>
|   <head>
|   <frameset>
|     <frame>
)"},
      {"frameset after text is ignored", "x<frameset>", R"(
| <html>
|   <head>
|   <body>
|     "x"
)"},
      {"object end clears formatting only back to its own marker",
       "<p><b>x<object><i></object></p>y", R"(
| <html>
|   <head>
|   <body>
|     <p>
|       <b>
|         "x"
|         <object>
|           <i>
|     <b>
|       "y"
)"},
      {"html attributes merge", "<html a=1><body b=2><html a=3 c=4><body b=5 d=6>", R"(
| <html>
|   a="1"
|   c="4"
|   <head>
|   <body>
|     b="2"
|     d="6"
)"},
  });
}

// The dump puts svg or math before the names of foreign elements. Attribute names regain their
// mixed case, as in viewBox, while tag names stay lower case. A div, or a font with a color,
// closes the open svg; inside foreignObject, mi or an annotation-xml with an HTML encoding, HTML
// elements nest normally.
TEST(HtmlTreeBuilder, ForeignContent) {
  ExpectTrees({
      {"svg names and attributes", "<svg viewbox='0 0 1 1' preserveaspectratio=x><lineargradient/>",
       R"(
| <html>
|   <head>
|   <body>
|     <svg svg>
|       preserveAspectRatio="x"
|       viewBox="0 0 1 1"
|       <svg lineargradient>
)"},
      {"unmatched end tag reaches the body rules", "<svg><g></p>x", R"(
| <html>
|   <head>
|   <body>
|     <svg svg>
|       <svg g>
|         <p>
|         "x"
)"},
      {"cdata one node per character", "<svg><![CDATA[ab]]></svg><![CDATA[c]]>", R"(
| <html>
|   <head>
|   <body>
|     <svg svg>
|       <![CDATA[a]]>
|       <![CDATA[b]]>
|     <!-- [CDATA[c]] -->
)"},
      {"breakout start tag", "<svg><g><div>x", R"(
| <html>
|   <head>
|   <body>
|     <svg svg>
|       <svg g>
|     <div>
|       "x"
)"},
      {"font with color breaks out, plain font does not", "<svg><font>a</font><font color=r>b",
       R"(
| <html>
|   <head>
|   <body>
|     <svg svg>
|       <svg font>
|         "a"
|     <font>
|       color="r"
|       "b"
)"},
      {"integration points",
       "<math definitionurl=u><mi><b>x</b></mi><annotation-xml encoding='Text/HTML'><div>y",
       R"(
| <html>
|   <head>
|   <body>
|     <math math>
|       definitionURL="u"
|       <math mi>
|         <b>
|           "x"
|       <math annotation-xml>
|         encoding="Text/HTML"
|         <div>
|           "y"
)"},
      {"html inside foreignObject", "<svg><foreignObject><p>a</p></foreignObject><rect/></svg>", R"(
| <html>
|   <head>
|   <body>
|     <svg svg>
|       <svg foreignobject>
|         <p>
|           "a"
|       <svg rect>
)"},
  });
}

TEST(HtmlTreeBuilder, TextAcrossIgnoredTagsIsOneNode) {
  std::string html = "<p> ";
  std::string text = " ";
  for (int i = 0; i < 2000; ++i) {
    // The unmatched end tag and the reference both split the text into separate tokens, which must
    // still end up in one node.
    html += "</x>" + std::to_string(i) + "&amp;";
    text += std::to_string(i) + "&";
  }
  const auto document = ParseHtml(html);
  // The path is html, then body (head is child 0), then p.
  const TLumoraHtmlNode& p = *document->Children[0]->Children[1]->Children[0];
  ASSERT_EQ(p.Children.size(), 1u);
  EXPECT_EQ(p.Children[0]->Kind, hnText);
  EXPECT_EQ(p.Children[0]->Text, text);
}

// The paragraph hangs directly under the template, with no separate content node between them.
TEST(HtmlTreeBuilder, TemplateChildrenArePlainChildren) {
  ExpectTrees({
      {"template in head", "<template><p>x</p></template>", R"(
| <html>
|   <head>
|     <template>
|       <p>
|         "x"
)"},
  });
}

TEST(HtmlTreeBuilder, FlattenBeyondDepthKeepsDocumentOrder) {
  TLumoraHtmlDocumentNode nodes;
  TLumoraHtmlNode root(hnDocument);
  TLumoraHtmlNode* at = &root;
  for (const char* name : {"a", "b", "c", "d"}) {
    auto element = nodes.NewNode(hnElement);
    element->TagName = name;
    // AppendChild returns the attached node, so each round goes one level deeper: a, b, c, d.
    at = at->AppendChild(std::move(element));
  }
  auto text = nodes.NewNode(hnText);
  text->Text = "t";
  root.Children[0]->Children[0]->AppendChild(std::move(text));
  // With a limit of 2, c is the deepest level left. Its child d moves up to b, after c and before
  // "t", which is the order the source had.
  FlattenBeyondDepth(root, 2);
  EXPECT_EQ(DumpHtmlTree(root), Lines(R"(
| <a>
|   <b>
|     <c>
|     <d>
|     "t"
)"));
  // The lifted d must also point to its new parent.
  EXPECT_EQ(root.Children[0]->Children[0]->Children[1]->Parent,
            root.Children[0]->Children[0].get());
}

TEST(HtmlTreeBuilder, WrittenTreeComesLineByLine) {
  auto document = ParseHtml("<p id=x b=y>t<!--c--><svg><![CDATA[d]]></svg>");
  std::string joined;
  int calls = 0;
  WriteHtmlTree(*document, [&](std::string_view line) {
    ++calls;
    // The first line feed must be the last character, so each call gets exactly one whole line.
    EXPECT_EQ(line.find('\n'), line.size() - 1);
    joined += line;
  });
  EXPECT_EQ(joined, DumpHtmlTree(*document));
  // Ten lines: html, head, body, p, its two attributes, the text, the comment, svg and the CDATA
  // node.
  EXPECT_EQ(calls, 10);
}

}  // namespace
}  // namespace lumora
