// The inline svg element: its subtree written out as SVG text or built as
// the SVG reader's document, its size from
// the SVG renderer, and its painting on the native container's canvas.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "render/dom/Document.h"
#include "render/dom/ElSvg.h"
#include "render/foundation/SimpleXml.h"
#include "render/paint/NativeContainer.h"
#include "render/support/RecordingCanvas.h"
#include "render/svg/SvgCanvasRenderer.h"
#include "tools/support/FakeContainer.h"

namespace lumora {
namespace {

// Written with double quotes because the expected texts are compared character by character with
// the serialised form.
const std::string SvgNs = "xmlns=\"http://www.w3.org/2000/svg\"";

// A page on a native container over a recording canvas; the first svg
// element of the body is the one under test.
class TSvgPage {
 public:
  // The body margin is zeroed so that the svg's box starts at the page's origin and expected
  // coordinates need no offset. A container passed in replaces the native one, whose canvas then
  // stays unused.
  explicit TSvgPage(const std::string& body, const std::string& css = "",
                    TLumoraContainer* container = nullptr) {
    Document =
        TLumoraDocument::CreateFromString("<!DOCTYPE html><html><head><style>body{margin:0}" + css +
                                              "</style></head><body>" + body + "</body></html>",
                                          container ? container : &Native, "", "");
    // Layout has to come before the tests read anything, since Box goes through the svg's render
    // item. Svg stays null when no svg element of the expected class is found, hence the
    // assertions on it in the tests.
    Document->Render(800);
    for (TLumoraElement* element : Document->GetElements())
      if (!Svg && element->GetTagName() == "svg") Svg = dynamic_cast<TLumoraElSvg*>(element);
  }

  // The whole page painted; the calls with the given names.
  std::vector<std::string> Paint(std::initializer_list<std::string_view> names) {
    // Calls left from an earlier paint would otherwise be returned again by a test that paints
    // twice.
    Canvas.Log.Clear();
    TLumoraPosition clip;
    clip.Create(0, 0, 800, 600);
    Document->Draw(0, 0, clip);
    return Canvas.Log.Named(names);
  }

  // Needs a non-null Svg that has been laid out. The position is that of the content box, without
  // padding.
  TLumoraPosition Box() const { return Svg->GetRenderItem()->Pos; }

  // The order of these members matters: the container is constructed from the canvas, and the
  // document, declared after both, is destroyed before them.
  testing::TRecordingCanvas Canvas;
  TLumoraNativeContainer Native{Canvas};
  std::unique_ptr<TLumoraDocument> Document;
  TLumoraElSvg* Svg = nullptr;
};

// The apostrophe and the two UTF-8 bytes of the accented letter must come through unchanged.
TEST(ElSvg, XmlEscapeTouchesOnlyTheFourMarkupCharacters) {
  EXPECT_EQ(XmlEscape("a\"b&c<d>e'f \xC3\xA9"), "a&quot;b&amp;c&lt;d&gt;e'f \xC3\xA9");
  EXPECT_EQ(XmlEscape(""), "");
}

// Whole texts are compared, so attribute order counts as well. The namespace is expected on a root
// that has attributes; a bare svg tag comes out without it. In the case of the six properties the
// style attribute is kept and its values are also copied out as attributes, in the fixed order
// fill, stroke, stroke-width, fill-opacity, stroke-opacity, fill-rule. In the text case the
// newline and two spaces come out as three spaces, not collapsed to one.
TEST(ElSvg, SubtreeIsWrittenOutAsSvgText) {
  const struct {
    const char* Name;
    std::string Css, Body, Text;
  } cases[] = {
      {"attributes in order, a leaf closes itself, the namespace goes first", "",
       "<svg width=20 height=10><rect width=20 height=10 fill=#f00></rect></svg>",
       "<svg " + SvgNs +
           " width=\"20\" height=\"10\"><rect width=\"20\" height=\"10\" fill=\"#f00\"/></svg>"},
      {"a rule's fill becomes an attribute; an own attribute wins", "path{fill:#0f0}",
       "<svg><path d='M0 0'/><path d='M1 1' fill=red /></svg>",
       "<svg><path d=\"M0 0\" fill=\"#0f0\"/><path d=\"M1 1\" fill=\"red\"/></svg>"},
      {"the six properties in their order, from rules and the style attribute",
       "g{fill-rule:evenodd;stroke-opacity:.5;fill:red}",
       "<svg><g style='fill-opacity:.25;stroke-width:2;stroke:blue'/></svg>",
       "<svg><g style=\"fill-opacity:.25;stroke-width:2;stroke:blue\" fill=\"red\" "
       "stroke=\"blue\" stroke-width=\"2\" fill-opacity=\".25\" stroke-opacity=\".5\" "
       "fill-rule=\"evenodd\"/></svg>"},
      {"text runs give each white-space character as a space, escaped", "",
       "<svg><text>a\n  b &lt;&gt;&amp;\"</text></svg>",
       "<svg><text>a   b &lt;&gt;&amp;&quot;</text></svg>"},
      {"style elements and comments give nothing", "",
       "<svg><style>circle{fill:red}</style><!-- note --><rect/></svg>", "<svg><rect/></svg>"},
      {"attribute values are escaped, mixed-case names kept", "",
       "<svg viewBox='0 0 1 1'><g data-x='a\"b<&>&apos;c'/></svg>",
       "<svg " + SvgNs + " viewBox=\"0 0 1 1\"><g data-x=\"a&quot;b&lt;&amp;&gt;'c\"/></svg>"},
      {"shapes that take their neighbour's style write what computing it gives",
       ":root{--c:#f00} path{fill:var(--c)}", "<svg><path d=a /><path d=b /><path d=c /></svg>",
       "<svg><path d=\"a\" fill=\"#f00\"/><path d=\"b\" fill=\"#f00\"/><path d=\"c\" "
       "fill=\"#f00\"/></svg>"},
      {"a namespace of its own is not doubled", "",
       "<svg xmlns='http://www.w3.org/2000/svg' width=1></svg>",
       "<svg " + SvgNs + " width=\"1\"/>"},
  };
  for (const auto& c : cases) {
    // Names the case in a failure message, since all cases share the same assertions.
    SCOPED_TRACE(c.Name);
    TSvgPage page(c.Body, c.Css);
    ASSERT_NE(page.Svg, nullptr);
    EXPECT_EQ(InlineSvgDocumentText(*page.Svg), c.Text);
  }
}

// The reader's document as text: elements with their attributes in order,
// texts quoted.
std::string DumpXmlTree(const TDOMNode& node) {
  // Anything other than a text node is cast to an element, so the trees given here may hold just
  // these two kinds. A g with x set to 1 around the text t dumps as <g x=1>'t'</>.
  if (node.NodeKind == TDOMNode::TextNode) return "'" + node.Text + "'";
  const auto& element = static_cast<const TDOMElement&>(node);
  std::string out = "<" + element.TagName;
  // Names and values are parallel arrays, matched by index.
  for (size_t i = 0; i < element.AttrNames.size(); ++i)
    out += " " + element.AttrNames[i] + "=" + element.AttrValues[i];
  out += ">";
  for (const TDOMNode* child = node.FirstChild.get(); child; child = child->NextSibling.get())
    out += DumpXmlTree(*child);
  // The closing mark keeps a child apart from a following sibling; without it two differently
  // nested trees could dump alike.
  return out + "</>";
}

// There are two ways from the subtree to a document: writing text and reading it back, or building
// the nodes directly. The text route serves as the reference, so no expected trees are spelled out
// and a new case needs just its HTML.
TEST(ElSvg, DocumentBuiltFromTheSubtreeIsTheOneItsTextReadsAs) {
  const struct {
    const char* Name;
    std::string Css, Body;
  } cases[] = {
      {"the namespace goes to the root", "", "<svg width=20><rect fill=#f00></rect></svg>"},
      {"an own namespace is kept", "", "<svg xmlns='http://www.w3.org/2000/svg' width=1/>"},
      {"no attributes on the root: the first nested svg with some takes it", "",
       "<svg><g><svg/><svg viewBox='0 0 1 1'/><svg x=1/></g></svg>"},
      {"no svg start tag with attributes takes none", "", "<svg><g><svg></svg></g></svg>"},
      {"xmlns in a value, a name or a text joined across a comment", "",
       "<svg width=1><g class=xmlns/></svg><svg width=1><g xmlns:xlink=a /></svg>"
       "<svg width=1><text>xm<!-- -->lns</text></svg>"},
      {"copied style values, escaped values, prefixed names", "path{fill:url(#a)}",
       "<svg width=1><path d='M0 0' data-x='a\"b<&>&apos;c' xlink:href='#p'/>"
       "<path style='stroke:red;fill-rule:evenodd'/></svg>"},
      {"texts: runs joined, blank ones dropped, style and comments give nothing", "",
       "<svg width=1>\n  <text>a &lt;b&gt; <tspan>c</tspan>\n d &amp;</text>\n"
       "<style>rect{fill:red}</style><!-- x --> <script>1</script>\n</svg>"},
      {"CDATA sections and mixed-case names", "",
       "<svg viewBox='0 0 1 1'><defs><linearGradient id=g><stop offset=0 /></linearGradient>"
       "</defs><text><![CDATA[x<y]]> z</text></svg>"},
      {"non-ASCII text and values", "",
       "<svg width=1><text class='\xC3\xA9'>\xE2\x82\xAC "
       "&#x1F600;</text></svg>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TSvgPage page(c.Body, c.Css);
    ASSERT_NE(page.Svg, nullptr);
    // Nested svg elements are checked too, each as the root of its own document, so one page
    // covers several roots.
    for (TLumoraElement* element : page.Document->GetElements()) {
      if (element->GetTagName() != "svg" || !dynamic_cast<TLumoraElSvg*>(element)) continue;
      const std::string text = InlineSvgDocumentText(*element);
      std::unique_ptr<TXMLDocument> read;
      ReadXmlDocument(read, text);
      ASSERT_TRUE(read && read->DocumentElement);
      TInlineSvgDocument built = BuildInlineSvgDocument(*element);
      EXPECT_FALSE(built.Refused);
      ASSERT_TRUE(built.Document && built.Document->DocumentElement) << text;
      EXPECT_EQ(DumpXmlTree(*built.Document->DocumentElement), DumpXmlTree(*read->DocumentElement))
          << text;
      // The direct route writes no text but still reports how long it would have been, and that
      // count must agree to the byte, escapes and namespace included.
      EXPECT_EQ(built.TextBytes, text.size()) << text;
    }
  }
}

// A null document with Refused unset means that the text route should be taken. It differs from a
// refusal, where the drawing is given up altogether.
TEST(ElSvg, NamesTheTextWouldReadOtherwiseAreLeftToTheText) {
  // A name with "=" or a control byte in it reads back as other attributes;
  // the renderer then reads the text as before.
  for (const char* body : {"<svg width=1><rect =x=1 /></svg>",
                           "<svg width=1><rect a\x01"
                           "b=1 /></svg>"}) {
    TSvgPage page(body);
    ASSERT_NE(page.Svg, nullptr);
    TInlineSvgDocument built = BuildInlineSvgDocument(*page.Svg);
    EXPECT_FALSE(built.Refused);
    EXPECT_EQ(built.Document, nullptr);
    // Asking for the size goes through the renderer, which must exist even though no document was
    // built directly.
    page.Svg->GetContentSize(800);
    EXPECT_NE(page.Svg->GetRenderer(), nullptr);
  }
}

// The intrinsic size is 20 by 10 in every case, whatever the CSS says, while the laid-out box
// follows the CSS. With a width of 40px alone, the height comes from the ratio: 40 * 10 / 20 = 20.
TEST(ElSvg, TakesTheRenderersSizeAsAReplacedBox) {
  const struct {
    const char* Name;
    std::string Css, Body;
    float Width, Height;
  } cases[] = {
      {"width and height attributes", "",
       "<svg width=20 height=10><rect width=20 height=10 /></svg>", 20, 10},
      {"CSS width keeps the view box's ratio", "svg{width:40px}",
       "<svg width=20 height=10 viewBox='0 0 20 10' />", 40, 20},
      {"CSS width and height both", "svg{width:30px;height:7px}", "<svg width=20 height=10 />", 30,
       7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TSvgPage page(c.Body, c.Css);
    ASSERT_NE(page.Svg, nullptr);
    EXPECT_EQ(page.Svg->GetCss().Display, TLumoraDisplay::InlineBlock);
    const TLumoraSize intrinsic = page.Svg->GetContentSize(800);
    EXPECT_NE(page.Svg->GetRenderer(), nullptr);
    EXPECT_EQ(page.Box().Width, c.Width);
    EXPECT_EQ(page.Box().Height, c.Height);
    EXPECT_EQ(intrinsic.Width, 20);
    EXPECT_EQ(intrinsic.Height, 10);
  }
}

// The content box is 40 wide and, by the 10 to 5 view box, 20 high. With 5px of padding on the
// left and 3px on top, the background covers 45 by 23.
TEST(ElSvg, PaintsIntoItsContentBoxOnTheCanvas) {
  TSvgPage page(
      "<svg width=20 height=10 viewBox='0 0 10 5'><rect width=10 height=5 fill=#f00 /></svg>",
      "svg{width:40px;padding:3px 0 0 5px;background:#00f}");
  const std::vector<std::string> calls = page.Paint({"FillRoundRect", "Transform", "FillPath"});
  // The background first, then the drawing scaled by 4 at the content box.
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0], "FillRoundRect 0 0 45 23 r0 #0000FFFF");
  // The origin moves to the content box, past the left and top padding, before the scale applies.
  // Swapped, the offset would be scaled as well and the drawing would land at 20, 12.
  EXPECT_EQ(calls[1], "Transform 1 0 0 1 5 3");
  // The factor is 40 / 10 across and 20 / 5 down, both 4.
  EXPECT_EQ(calls[2], "Transform 4 0 0 4 0 0");
  EXPECT_EQ(calls[3], "FillPath #FF0000FF nonzero");
}

TEST(ElSvg, CurrentColorFollowsTheElementsColourAtEveryPaint) {
  // A rule, not the style attribute: the attribute is written into the text
  // once and would set the drawing's own colour.
  TSvgPage page("<svg width=10 height=10><rect width=10 height=10 fill=currentColor /></svg>",
                "svg{color:#00f} .green{color:#0f0}");
  EXPECT_EQ(page.Paint({"FillPath"}), std::vector<std::string>{"FillPath #0000FFFF nonzero"});
  // The class rule outranks the type selector on svg, so the element's colour turns from blue to
  // green without any change to the drawing.
  page.Svg->SetAttribute("class", "green");
  // Styles are recomputed and the page laid out again before the second paint, which must then
  // show the new colour.
  page.Document->Restyle();
  page.Document->Render(800);
  EXPECT_EQ(page.Paint({"FillPath"}), std::vector<std::string>{"FillPath #00FF00FF nonzero"});
}

// The svg's size comes from its renderer. Without one the width attribute has no effect and the
// content is 0 wide, but the 1px padding still gives the box an area for its background.
TEST(ElSvg, WithoutTheNativeContainerOnlyTheBoxPaints) {
  testing::TFakeContainer fake;
  TSvgPage page("<svg width=20 height=10><rect width=20 height=10 fill=#f00 /></svg>",
                "svg{background:#00f;padding:1px}", &fake);
  ASSERT_NE(page.Svg, nullptr);
  EXPECT_EQ(page.Svg->GetContentSize(800).Width, 0);
  EXPECT_EQ(page.Svg->GetRenderer(), nullptr);
  EXPECT_EQ(page.Box().Width, 0);
  // Layout has already used the fake container, so its log is emptied to leave just what Draw
  // adds.
  fake.Log.Clear();
  TLumoraPosition clip;
  clip.Create(0, 0, 800, 600);
  // Draws directly instead of through Paint, because Paint returns the calls of the recording
  // canvas and here they go to the fake container.
  page.Document->Draw(0, 0, clip);
  EXPECT_EQ(fake.Log.Named({"DrawSolidFill"}).size(), 1u);
  // The page's own canvas must stay untouched, as the document was given the other container.
  EXPECT_TRUE(page.Canvas.Log.Calls.empty());
}

TEST(ElSvg, HostileSubtreesStayBounded) {
  // Nesting far past the parser's bound, and a megabyte attribute that
  // escaping makes six times longer.
  std::string deep = "<svg width=10 height=10>";
  // The groups are left unclosed on purpose; the rect after them sits at the bottom of the
  // nesting.
  for (int i = 0; i < 5000; ++i) deep += "<g>";
  deep += "<rect width=10 height=10 fill=#f00 />";
  // The value is in single quotes, so the 1048576 double quotes are its content. Each is written
  // as six characters, which makes about 6 MB of text.
  const std::string huge = "<svg width=10 height=10><rect data-x='" + std::string(1 << 20, '"') +
                           "' width=10 height=10 /></svg>";
  for (const std::string& body : {deep, huge}) {
    TSvgPage page(body);
    ASSERT_NE(page.Svg, nullptr);
    EXPECT_NE(page.Svg->GetRenderer(), nullptr);
    EXPECT_EQ(page.Box().Width, 10);
    // No call names are asked for: the paint has to finish, and what it draws does not matter.
    page.Paint({});
  }

  // One rule's megabyte value is not copied into every element it matches:
  // the svg gives up instead of writing hundreds of megabytes.
  std::string many = "<svg width=10 height=10>";
  // With 500 rects and a value of one megabyte, copying the fill into each would take about 500
  // MB.
  for (int i = 0; i < 500; ++i) many += "<rect/>";
  many += "</svg>";
  TSvgPage copied(many, "rect{fill:url(#" + std::string(1 << 20, 'a') + ")}");
  ASSERT_NE(copied.Svg, nullptr);
  // Both routes must give up alike: the text comes back empty and the direct build reports a
  // refusal. No renderer is made then, so the box is 0 wide in spite of the width attribute.
  EXPECT_EQ(InlineSvgDocumentText(*copied.Svg), "");
  EXPECT_TRUE(BuildInlineSvgDocument(*copied.Svg).Refused);
  EXPECT_EQ(copied.Svg->GetRenderer(), nullptr);
  EXPECT_EQ(copied.Box().Width, 0);
}

}  // namespace
}  // namespace lumora
