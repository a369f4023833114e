/*
 * Checks a forgiving XML reader that turns text or a stream into a tree of elements and text
 * nodes. The helpers read a string and walk the tree from the document's root through first child
 * and next sibling. The tests pin down how malformed input is handled: mismatched end tags, stray
 * ampersands, bad UTF-8, excessive nesting and text that stops early still give a tree, provided a
 * root element was found.
 */
#include <gtest/gtest.h>

#include "render/foundation/Limits.h"
#include "render/foundation/SimpleXml.h"

namespace lumora {
namespace {

// The stream is needed only during the read; the document that comes back owns its nodes.
std::unique_ptr<TXMLDocument> Read(std::string_view text) {
  TMemoryStream stream(text);
  std::unique_ptr<TXMLDocument> document;
  ReadXmlDocument(document, &stream);
  return document;
}

// The pointer is borrowed from the document and is valid only while that lives.
const TDOMElement* Root(const std::unique_ptr<TXMLDocument>& document) {
  return document ? document->DocumentElement.get() : nullptr;
}

// Each node owns its first child and its next sibling, so the list holds plain borrowed pointers.
std::vector<const TDOMNode*> Children(const TDOMNode* node) {
  std::vector<const TDOMNode*> children;
  for (const TDOMNode* child = node->FirstChild.get(); child; child = child->NextSibling.get())
    children.push_back(child);
  return children;
}

// The node kind is checked before the cast; a text node or null gives null, which callers test
// for.
const TDOMElement* AsElement(const TDOMNode* node) {
  return node && node->NodeKind == TDOMNode::ElementNode ? static_cast<const TDOMElement*>(node)
                                                         : nullptr;
}

TEST(SimpleXml, ReadsAnSvgLikeDocument) {
  const std::string text =
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!-- made by hand -->\n"
      "<!DOCTYPE svg [ <!ENTITY a \"b\"> <!ELEMENT svg ANY> ]>\n"
      "<svg:svg xmlns:svg=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"x\" width='10'>\n"
      "  <svg:rect x=\"1\" xlink:href=\"#r\" hidden y=1 />\n"
      "  <text>a b &amp;lt; &#65;&#x41;&#X42; &#0; &unknown; &#1114112; &#xD800; &#99999999999999;"
      "</text>\n"
      "  <![CDATA[ <raw> & ]]>\n"
      "</svg:wrong>";
  auto document = Read(text);
  const TDOMElement* svg = Root(document);
  ASSERT_NE(svg, nullptr);
  // The namespace prefix is dropped from element and attribute names, so xmlns:xlink is stored as
  // "xlink". The end tag </svg:wrong> closes the root all the same.
  EXPECT_EQ(svg->TagName, "svg");
  EXPECT_EQ(svg->GetAttribute("width"), "10");
  EXPECT_EQ(svg->GetAttribute("xlink"), "x");
  EXPECT_EQ(svg->Attributes.Owner, svg);

  const auto children = Children(svg);
  // Whitespace between the tags makes no text nodes, which leaves rect, text and the CDATA
  // section.
  ASSERT_EQ(children.size(), 3u);
  const TDOMElement* rect = AsElement(children[0]);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->TagName, "rect");
  EXPECT_EQ(rect->GetAttribute("href"), "#r");
  EXPECT_EQ(rect->GetAttributeAnsi("hidden"), "hidden");
  // An unquoted value is not taken as one: y=1 gives y an empty value, and 1 becomes a valueless
  // attribute whose value is its own name.
  EXPECT_EQ(rect->GetAttribute("y"), "");
  EXPECT_EQ(rect->GetAttribute("1"), "1");
  EXPECT_EQ(rect->AttrNames, (std::vector<std::string>{"x", "href", "hidden", "y", "1"}));
  EXPECT_EQ(rect->FirstChild, nullptr);

  const TDOMElement* label = AsElement(children[1]);
  ASSERT_NE(label, nullptr);
  ASSERT_NE(label->FirstChild, nullptr);
  // References are decoded once, so &amp;lt; gives the text &lt; and not a '<'. &#0; and unknown
  // names stay as written. 1114112 is 0x110000, one past the last code point, and like the
  // surrogate and the overflowing number it becomes U+FFFD.
  EXPECT_EQ(label->FirstChild->NodeKind, TDOMNode::TextNode);
  EXPECT_EQ(label->FirstChild->Text,
            "a b &lt; AAB &#0; &unknown; \xEF\xBF\xBD \xEF\xBF\xBD \xEF\xBF\xBD");

  EXPECT_EQ(children[2]->NodeKind, TDOMNode::TextNode);
  // CDATA keeps its spaces, tags and ampersands untouched.
  EXPECT_EQ(children[2]->Text, " <raw> & ");
}

TEST(SimpleXml, TextNodesAndEndTags) {
  auto document = Read("<a>\n  <b/>x  y<c>t</wrong>\t<d/></a>");
  const TDOMElement* a = Root(document);
  ASSERT_NE(a, nullptr);
  const auto children = Children(a);
  // </wrong> closes c, so d becomes its sibling and not its child. The blank runs after <a> and
  // before <d/> are dropped, while the two spaces inside "x  y" are kept.
  ASSERT_EQ(children.size(), 4u);
  EXPECT_EQ(AsElement(children[0])->TagName, "b");
  EXPECT_EQ(children[1]->Text, "x  y");
  EXPECT_EQ(AsElement(children[2])->TagName, "c");
  EXPECT_EQ(AsElement(children[3])->TagName, "d");
  EXPECT_EQ(a->LastChild, children[3]);
}

TEST(SimpleXml, BareAmpersandSwallowsUpToTheNextSemicolon) {
  auto document = Read("<a>x & <b/> y;z<c/></a>");
  const TDOMElement* a = Root(document);
  ASSERT_NE(a, nullptr);
  const auto children = Children(a);
  ASSERT_EQ(children.size(), 2u);
  // The '&' takes everything up to the next ';' as one reference. Since that names nothing, it is
  // kept as literal text, <b/> included, and markup is recognised again only after the ';'.
  EXPECT_EQ(children[0]->Text, "x & <b/> y;z");
  EXPECT_EQ(AsElement(children[1])->TagName, "c");
}

TEST(SimpleXml, NoDocumentWithoutARootElement) {
  // Text ahead of the root, or a space after its '<', also means no document.
  for (std::string text : {"", "   ", "<?xml?><!-- c -->", "text <a/>", "< a/>", "\xEF\xBB\xBF"})
    EXPECT_EQ(Read(text), nullptr) << text;
  std::unique_ptr<TXMLDocument> document;
  // The cast picks the stream overload, since a bare nullptr could also stand for other parameter
  // types.
  ReadXmlDocument(document, static_cast<TLumoraStream*>(nullptr));
  EXPECT_EQ(document, nullptr);
}

TEST(SimpleXml, ReadsFromTheStreamPosition) {
  TMemoryStream stream(std::string_view("junk<r/>"));
  // Reading starts at the current position, not at 0. Without the seek, "junk" would stand before
  // the root and there would be no document.
  stream.Seek(4);
  std::unique_ptr<TXMLDocument> document;
  ReadXmlDocument(document, &stream);
  ASSERT_NE(Root(document), nullptr);
  EXPECT_EQ(Root(document)->TagName, "r");
}

TEST(SimpleXml, InvalidUtf8InTextBecomesReplacementCharacters) {
  auto document = Read("<a t=\"\xFF\">\xC3(</a>");
  ASSERT_NE(Root(document), nullptr);
  EXPECT_EQ(Root(document)->GetAttribute("t"), "\xEF\xBF\xBD");
  // 0xC3 opens a two-byte sequence, but '(' cannot continue it. Only the lead byte is replaced,
  // and the '(' survives.
  EXPECT_EQ(Root(document)->FirstChild->Text, "\xEF\xBF\xBD(");
}

TEST(SimpleXml, InvalidUtf8InAttributeNamesBecomesReplacementCharacters) {
  // A valueless attribute takes its name as its value, so both are repaired.
  auto document = Read("<a \x91x y\xC3=\"1\"/>");
  const TDOMElement* root = Root(document);
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(root->AttrNames.size(), 2u);
  EXPECT_EQ(root->AttrNames[0], "\xEF\xBF\xBDx");
  EXPECT_EQ(root->AttrValues[0], "\xEF\xBF\xBDx");
  // The '=' after the broken lead byte still ends the name, so the value is found under the
  // repaired name.
  EXPECT_EQ(root->GetAttribute("y\xEF\xBF\xBD"), "1");
}

TEST(SimpleXml, NestingPastTheBoundIsDroppedAndTheRestRead) {
  std::string text;
  const int depth = kMaxXmlDepth + 50;
  for (int i = 0; i < depth; ++i) text += "<g>";
  text += "deep";
  for (int i = 0; i < depth; ++i) text += "</g>";
  text += "<after/>";
  text = "<root>" + text + "</root>";
  auto document = Read(text);
  const TDOMElement* root = Root(document);
  ASSERT_NE(root, nullptr);
  // The root is level one, so kMaxXmlDepth - 1 of the <g> elements are kept.
  int levels = 1;
  const TDOMNode* node = root->FirstChild.get();
  const TDOMNode* innermost = root;
  while (node && node->NodeKind == TDOMNode::ElementNode) {
    ++levels;
    innermost = node;
    node = node->FirstChild.get();
  }
  EXPECT_EQ(levels, kMaxXmlDepth);
  // The text "deep" lies inside dropped elements and goes with them; it is not moved up to the
  // innermost kept one.
  EXPECT_EQ(innermost->FirstChild, nullptr);
  const auto children = Children(root);
  // End tags of dropped elements must be matched to them and not to kept ones. Otherwise the 50 or
  // so surplus </g> tags would close the root early, and <after/> would not be its second child.
  ASSERT_EQ(children.size(), 2u);
  EXPECT_EQ(AsElement(children[1])->TagName, "after");
}

// A cut-off file still reads as far as it goes, and says which element it
// ends inside; a whole one, or anything after the root's end, says nothing.
TEST(SimpleXml, SaysTheElementATextEndsInside) {
  const struct {
    const char* text;
    const char* cutInside;
  } cases[] = {
      {"<svg><rect width='5'/></svg>", ""},
      {"<svg/>", ""},
      {"<svg></svg><g", ""},
      {"\xEF\xBB\xBF<svg></svg>\n", ""},
      {"<svg><g><rect width='5", "rect"},
      {"<svg><g><svg:rect", "rect"},
      {"<svg><g><rect/>", "g"},
      {"<svg><g><rect/></g", "g"},
      {"<svg><g></g>text", "svg"},
      {"<svg><g><!-- a comment", "g"},
      {"<svg><![CDATA[ x", "svg"},
      {"<svg width=\"10", "svg"},
      {"<svg><g></svg>", "svg"},  // any end tag closes the innermost element
  };
  // The name given is that of the innermost element still open, without its prefix. In
  // "<svg><g><rect/></g" the rect is finished, but the end tag of g is not, so g is named. A tag
  // cut off before its '>' counts as open itself, as with rect.
  for (const auto& c : cases) {
    std::unique_ptr<TXMLDocument> document;
    // The old value shows that the name is cleared when the text is whole.
    std::string cutInside = "stale";
    ReadXmlDocument(document, c.text, &cutInside);
    EXPECT_NE(document, nullptr) << c.text;
    EXPECT_EQ(cutInside, c.cutInside) << c.text;
  }
  std::string cutInside = "stale";
  std::unique_ptr<TXMLDocument> document;
  ReadXmlDocument(document, "<?xml version='1.0'?><!-- no root", &cutInside);
  EXPECT_EQ(document, nullptr);
  // The text stops inside a comment, but with no root there is no element to name.
  EXPECT_EQ(cutInside, "");
  // Past the nesting bound the innermost element kept is named.
  std::string deep = "<svg>";
  for (int i = 0; i < kMaxXmlDepth + 5; ++i) deep += "<g>";
  ReadXmlDocument(document, deep, &cutInside);
  EXPECT_EQ(cutInside, "g");
}

}  // namespace
}  // namespace lumora
