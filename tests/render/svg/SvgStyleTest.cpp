/*
 * Checks how style sheets, style attributes and presentation attributes become the TLumoraSvgState
 * of an element. ParseStyleSheet or MergeStyleRule fills a TLumoraSvgStyles, a small XML text or a
 * hand-built element supplies the attributes, and ComputeState combines both with a parent state;
 * the tests then read fields of the result. Parents are given values unlike the defaults, so that
 * inheriting, resetting and ignoring a value can be told apart. The later tests call the text
 * helpers directly: font shorthand, declaration lookup, family names and text content.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "render/foundation/Limits.h"
#include "render/foundation/SimpleXml.h"
#include "render/svg/SvgStyle.h"

namespace lumora {
namespace {

// A parsed document whose elements are found by id.
class Document {
 public:
  // EXPECT rather than ASSERT, because a constructor cannot use gtest's returning assertions.
  // Construction therefore goes on after a failed parse, and Root has to cope with a missing
  // document.
  explicit Document(const std::string& text) {
    ReadXmlDocument(Doc, text);
    EXPECT_TRUE(Doc && Doc->DocumentElement) << text;
  }

  // Null when the text did not parse. The pointer belongs to Doc and ends with this object, so the
  // Document must outlive any element taken from it.
  const TDOMElement* Root() const { return Doc ? Doc->DocumentElement.get() : nullptr; }

  // Searches depth first with its own stack. Children are pushed in order and popped from the
  // back, so if siblings share an id the later one is found. A missing id fails the test and
  // returns null.
  const TDOMElement* ById(std::string_view id) const {
    std::vector<const TDOMNode*> pending{Root()};
    while (!pending.empty()) {
      const TDOMNode* node = pending.back();
      pending.pop_back();
      // Covers a null Root as well as the text nodes that the line breaks in a document create.
      // The cast below is valid only after this check.
      if (!node || node->NodeKind != TDOMNode::ElementNode) continue;
      const auto* element = static_cast<const TDOMElement*>(node);
      if (element->GetAttribute("id") == id) return element;
      for (const TDOMNode* c = node->FirstChild.get(); c; c = c->NextSibling.get())
        pending.push_back(c);
    }
    ADD_FAILURE() << "no element " << id;
    return nullptr;
  }

 private:
  std::unique_ptr<TXMLDocument> Doc;
};

// Eight upper-case digits with alpha last: opaque red is FF0000FF.
std::string Hex(const TLumoraWebColor& c) { return c.ToHexString(); }

// For the same rect .a beats the later rect rule, and rect.b beats .b. With class="b a" the
// expected fill is that of .a, although rect.b matches too. Naming a class twice, with extra
// spaces between names, changes nothing.
TEST(SvgStyle, RulesRankBelowTheStyleAttributeAndAbovePresentationAttributes) {
  TLumoraSvgStyles styles;
  styles.ParseStyleSheet(".a{fill:red} rect{fill:blue} .b{fill:red} rect.b{fill:lime}");
  const Document doc(R"(<svg>
    <rect id="class" class="a" fill="yellow"/>
    <rect id="style" class="a" fill="yellow" style="fill:green"/>
    <rect id="element" fill="yellow"/>
    <circle id="attribute" fill="yellow"/>
    <rect id="qualified" class="b"/>
    <circle id="unqualified" class="b"/>
    <rect id="order" class="b a"/>
    <rect id="repeat" class="a  b a"/>
  </svg>)");
  struct Case {
    std::string id;
    std::string fill;
  } cases[] = {
      {"class", "FF0000"},     {"style", "008000"},     {"element", "0000FF"},
      {"attribute", "FFFF00"}, {"qualified", "00FF00"}, {"unqualified", "FF0000"},
      {"order", "FF0000"},     {"repeat", "FF0000"},
  };
  for (const Case& c : cases) {
    TLumoraSvgState state;
    // The parent is a default state, so the fill comes from the element or its rules.
    styles.ComputeState(state, doc.ById(c.id), TLumoraSvgState{});
    // The table leaves out the alpha digits; these colours are opaque.
    EXPECT_EQ(Hex(state.Fill), c.fill + "FF") << c.id;
  }
}

// The parts before the last one are not checked against ancestors: "g > rect" applies to a rect
// directly under svg. Selectors with a pseudo-class do not apply. Class and element names match in
// any case, ids only exactly. A block without its closing brace is dropped.
TEST(SvgStyle, SelectorsAreKeyedByTheirLastPart) {
  struct Case {
    std::string sheet;
    std::string element;
    bool applies;
  } cases[] = {
      {"svg .a{fill:red}", R"(<rect class="a"/>)", true},
      {"g > rect{fill:red}", R"(<rect/>)", true},
      {"g>rect{fill:red}", R"(<rect/>)", true},
      {"#r{fill:red}", R"(<rect id="r"/>)", true},
      {"#r{fill:red}", R"(<rect id="R"/>)", false},
      {"rect#r{fill:red}", R"(<rect id="r"/>)", true},
      {"circle#r{fill:red}", R"(<rect id="r"/>)", false},
      {"#r:hover{fill:red}", R"(<rect id="r"/>)", false},
      {"*{fill:red}", R"(<rect/>)", true},
      {"[x]{fill:red}", R"(<rect x="1"/>)", true},
      {"[x]{fill:red}", R"(<rect y="1"/>)", false},
      {"rect[x='1']{fill:red}", R"(<rect x="1"/>)", true},
      {"circle[x]{fill:red}", R"(<rect x="1"/>)", false},
      {"[x=\"2\"]{fill:red}", R"(<rect x="1"/>)", false},
      {"[class~=b]{fill:red}", R"(<rect class="a b"/>)", true},
      {"[id^=ab]{fill:red}", R"(<rect id="abc"/>)", true},
      {"[id$=bc]{fill:red}", R"(<rect id="abc"/>)", true},
      {"[id*=b]{fill:red}", R"(<rect id="abc"/>)", true},
      {"[lang|=en]{fill:red}", R"(<rect lang="en-GB"/>)", true},
      {"[x]:first-child{fill:red}", R"(<rect x="1"/>)", false},
      {".Warn{fill:red}", R"(<rect class="WARN"/>)", true},
      {"RECT{fill:red}", R"(<Rect/>)", true},
      {"circle, .b , rect.c{fill:red}", R"(<rect class="c"/>)", true},
      {"circle, .b{fill:red}", R"(<rect class="b"/>)", true},
      {"rect:hover{fill:red}", R"(<rect/>)", false},
      {".a{}", R"(<rect class="a"/>)", false},
      {"/* .a{fill:blue} */ .a{fill:red}", R"(<rect class="a"/>)", true},
      // Braces do not nest: the at-rule's first block swallows the inner rule.
      {"@media print { rect{fill:red} }", R"(<rect/>)", false},
      {".a{fill:red", R"(<rect class="a"/>)", false},
      // A class rule matches class names only, an element or id rule only
      // element names or ids, whatever characters a name holds.
      {"circle{fill:red}", R"(<rect class="@circle"/>)", false},
      {"#x{fill:red}", R"(<rect class="#x"/>)", false},
      {"rect#x{fill:red}", R"(<rect class="@rect#x"/>)", false},
      {"rect.k#y{fill:red}", R"(<rect class="k#y"/>)", false},
      {".m.n{fill:red}", R"(<rect class="m.n"/>)", false},
      {"rect.k{fill:red}", R"(<rect.k/>)", false},
      {"*{fill:red}", R"(<rect class="*"/>)", true},
      {"*.c{fill:red}", R"(<rect class="c"/>)", true},
  };
  for (const Case& c : cases) {
    // Rules stay in the object once parsed, so each case starts with an empty one.
    TLumoraSvgStyles styles;
    styles.ParseStyleSheet(c.sheet);
    const Document doc("<svg>" + c.element + "</svg>");
    TLumoraSvgState state;
    // The element follows <svg> without a space; otherwise the first child could be a text node
    // and the cast would be wrong.
    styles.ComputeState(state, static_cast<const TDOMElement*>(doc.Root()->FirstChild.get()),
                        TLumoraSvgState{});
    // Red stands for "the rule applied", as the default fill is not red. Comparing two booleans
    // lets one line check both outcomes.
    EXPECT_EQ(Hex(state.Fill) == "FF0000FF", c.applies) << c.sheet;
  }
}

// The first rect matches an id, a class, an attribute, an element and the universal rule, and the
// id wins. Without the id the class rule wins, even over the attribute rule that comes later in
// the sheet; the third rect shows the attribute rule beating the element rule. On the fourth, the
// marked .d declaration survives both a later unmarked one and the style attribute.
TEST(SvgStyle, SpecificityThenImportanceDecide) {
  TLumoraSvgStyles styles;
  styles.ParseStyleSheet(
      "#i{fill:green} rect{fill:red} .c{fill:blue} [data-a]{fill:yellow} *{fill:black}"
      ".d{fill:red !important} .d{fill:blue} #j{fill:red}");
  const Document doc(
      R"(<svg><rect id="i" class="c" data-a=""/><rect class="c" data-a=""/><rect data-a=""/>)"
      R"(<rect class="d" style="fill:green"/><rect id="j" class="d"/><circle/></svg>)");
  const char* expected[] = {"008000FF", "0000FFFF", "FFFF00FF", "FF0000FF", "FF0000FF", "000000FF"};
  // The markup has no whitespace between the elements, so each sibling is an element and lines up
  // with the next expected colour. A line break inside the raw strings would add text nodes and
  // break the casts.
  const TDOMNode* node = doc.Root()->FirstChild.get();
  for (const char* fill : expected) {
    TLumoraSvgState state;
    styles.ComputeState(state, static_cast<const TDOMElement*>(node), TLumoraSvgState{});
    EXPECT_EQ(Hex(state.Fill), fill);
    node = node->NextSibling.get();
  }
}

// Rules with the same key add up instead of replacing each other: stroke survives from the first
// rule although the second sets only fill.
TEST(SvgStyle, RulesOfOneKeyMergeWithTheLaterDeclarationWinning) {
  TLumoraSvgStyles styles;
  styles.ParseStyleSheet(".a{fill:red;stroke:blue} .a{fill:green}");
  // Adds to the entry that ParseStyleSheet made, under the same key, dot included.
  styles.MergeStyleRule(".a", "stroke-width:4");
  // Texts are joined with a semicolon in order of arrival, and the superseded fill:red stays in
  // the text; which fill wins is settled when the state is computed.
  EXPECT_EQ(styles.CssRules.at(".a"), "fill:red;stroke:blue;fill:green;stroke-width:4");
  const Document doc(R"(<svg class="a"/>)");
  TLumoraSvgState state;
  styles.ComputeState(state, doc.Root(), TLumoraSvgState{});
  EXPECT_EQ(Hex(state.Fill), "008000FF");
  EXPECT_EQ(Hex(state.Stroke), "0000FFFF");
  // A stroke colour alone is enough to turn the stroke on.
  EXPECT_TRUE(state.HasStroke);
  EXPECT_FLOAT_EQ(state.StrokeWidth, 4);
}

// Each of the 1000 class names refers to a rule of 1009 bytes, which without a bound would come to
// about a million bytes.
TEST(SvgStyle, CollectedStyleTextIsBoundedButKeepsTheStyleAttribute) {
  TLumoraSvgStyles styles;
  const std::string rule = "fill:red;" + std::string(1000, ' ');
  styles.MergeStyleRule(".a", rule);
  std::string classes;
  for (int i = 0; i < 1000; ++i) classes += "a ";
  const Document doc(R"(<svg class=")" + classes + R"(" style="fill:blue"/>)");
  const std::string text = styles.CollectStyleText(doc.Root());
  // The last rule taken may pass the cap, hence the allowance of one rule. The 16 bytes leave room
  // for ";fill:blue", which takes 10.
  EXPECT_LE(text.size(), kMaxSvgElementStyleBytes + rule.size() + 16);
  // The style attribute must survive even when rules were cut off, and it stands last so that it
  // wins over unmarked rule declarations.
  EXPECT_TRUE(text.ends_with(";fill:blue"));
}

// One element's state from a parent state, with no style sheet.
TLumoraSvgState Computed(const std::string& element, const TLumoraSvgState& parent = {},
                         const TLumoraSvgContextPaint& context = {}) {
  // The svg element is just a wrapper to make a document. Its own state is not computed; the
  // parent argument takes that place.
  const Document doc("<svg>" + element + "</svg>");
  TLumoraSvgStyles styles;
  TLumoraSvgState state;
  styles.ComputeState(state, static_cast<const TDOMElement*>(doc.Root()->FirstChild.get()), parent,
                      context);
  return state;
}

// The fuzz harness's layout: a sheet of one class rule, then the value that
// every attribute of a rect holds, the class attribute among them. Rule
// texts stop past the cap; the last rule taken, the style attribute and a
// separator may pass it, nothing else. 170 classes are the harness's input
// that tripped it; 400 reach the cap with either kind of declaration.
TEST(SvgStyle, CollectedStyleTextKeepsItsCapWithAndWithoutImportance) {
  for (const int classes : {170, 400}) {
    for (const std::string declaration : {"fill:red!important;", "fill:red;"}) {
      SCOPED_TRACE(std::to_string(classes) + " " + declaration);
      std::string sheet = ".b{";
      // Twenty declarations make 380 bytes with the mark and 180 without. At 400 classes that is
      // 152000 or 72000 bytes of rule text if nothing stopped it.
      for (int i = 0; i < 20; ++i) sheet += declaration;
      sheet += "}";
      std::string value = "b";
      for (int i = 1; i < classes; ++i) value += " b";
      TLumoraSvgStyles styles;
      styles.ParseStyleSheet(sheet);
      // Built by hand, so the XML parser and its handling of attributes play no part. Names and
      // values are parallel lists and must be appended together.
      TDOMElement element;
      element.TagName = "rect";
      // The style and fill attributes hold "b b b ...", which is neither a declaration nor a
      // colour, so the red checked below has to come from the class rule.
      for (const char* name : {"class", "style", "fill"}) {
        element.AttrNames.emplace_back(name);
        element.AttrValues.emplace_back(value);
      }
      const std::string text = styles.CollectStyleText(&element);
      // Only the larger count has to show that the cap is reached; the smaller one checks just the
      // upper bound.
      if (classes == 400) {
        EXPECT_GE(text.size(), kMaxSvgElementStyleBytes);
      }
      // sheet.size() stands in for one rule text and is slightly larger, as it also counts the
      // selector and braces.
      EXPECT_LE(text.size(), kMaxSvgElementStyleBytes + sheet.size() + value.size() + 1);
      TLumoraSvgState state;
      styles.ComputeState(state, &element, state);
      // Cutting the text must not lose the declaration itself.
      EXPECT_EQ(Hex(state.Fill), "FF0000FF");
    }
  }
}

// An !important declaration outranks every unmarked one of its name, before
// it or after it, in collected text and among the marker properties.
TEST(SvgStyle, ImportantDeclarationsOutrankLaterUnmarkedOnes) {
  TLumoraSvgStyles styles;
  styles.ParseStyleSheet(".h{display:none!important} #v{display:inline}");
  const Document doc(R"(<svg><g id="v" class="h"/></svg>)");
  // #v is the more specific selector and comes later, yet it is unmarked, so the class rule
  // decides.
  EXPECT_EQ(GetStyleProperty(styles.CollectStyleText(doc.ById("v")), "display"), "none");

  // In the second row the marked marker-start keeps b while the shorthand still sets the mid
  // marker to a. In the third both are marked, so the later shorthand wins again. In the fourth
  // the unmarked marker:none changes nothing.
  const struct {
    std::string style;
    std::string start, mid;
  } markers[] = {
      {"marker:url(#a)!important; marker-start:url(#b)", "a", "a"},
      {"marker-start:url(#b)!important; marker:url(#a)", "b", "a"},
      {"marker-start:url(#b)!important; marker:url(#a)!important", "a", "a"},
      {"marker:url(#a)!important; marker-mid:url(#b)!important; marker:none", "a", "b"},
  };
  for (const auto& c : markers) {
    const TLumoraSvgState state = Computed("<g style=\"" + c.style + "\"/>");
    EXPECT_EQ(state.MarkerStart, "url(#" + c.start + ")") << c.style;
    EXPECT_EQ(state.MarkerMid, "url(#" + c.mid + ")") << c.style;
  }
}

// Keywords differ in how they treat case: CURRENTCOLOR and URL( are accepted, but "None" is not
// none and leaves the fill on. currentColor takes the colour set on the same element, whether by
// attribute or by style.
TEST(SvgStyle, PaintValues) {
  TLumoraSvgState parent;
  // An unusual colour, so that an inherited fill reads 010203FF and cannot be mistaken for a
  // default.
  parent.Fill = TLumoraWebColor::Create(1, 2, 3, 255);
  // Shows whether a new stroke clears the reference it inherits.
  parent.StrokeUrl = "old";
  TLumoraSvgContextPaint context;
  context.ContextFill = TLumoraWebColor::Create(0, 0, 9, 255);
  context.ContextStroke = TLumoraWebColor::Create(0, 9, 0, 255);
  // The flags say that the colours are present; in a default context they are not, and the context
  // keywords then leave the parent's paint in place.
  context.HasContextFill = context.HasContextStroke = true;
  struct Case {
    std::string element;
    bool withContext;
    std::function<void(const TLumoraSvgState&)> check;
  } cases[] = {
      {R"(<g fill="url(#g) red"/>)", false,
       [](const auto& s) {
         EXPECT_EQ(s.FillUrl, "g");
         // The fallback colour after url() is not taken, so Fill keeps the parent's colour beside
         // the new reference.
         EXPECT_EQ(Hex(s.Fill), "010203FF");
         EXPECT_TRUE(s.HasFill);
       }},
      {R"~(<g fill="URL(#'q')"/>)~", false, [](const auto& s) { EXPECT_EQ(s.FillUrl, "q"); }},
      {R"(<g fill="currentColor" color="red"/>)", false,
       [](const auto& s) { EXPECT_EQ(Hex(s.Fill), "FF0000FF"); }},
      {R"(<g fill="CURRENTCOLOR" style="color:blue"/>)", false,
       [](const auto& s) { EXPECT_EQ(Hex(s.Fill), "0000FFFF"); }},
      {R"(<g fill="none"/>)", false, [](const auto& s) { EXPECT_FALSE(s.HasFill); }},
      {R"(<g fill="None"/>)", false, [](const auto& s) { EXPECT_TRUE(s.HasFill); }},
      {R"(<g stroke="red"/>)", false,
       [](const auto& s) {
         EXPECT_TRUE(s.HasStroke);
         EXPECT_EQ(Hex(s.Stroke), "FF0000FF");
         // A plain colour replaces an inherited reference; were it kept, the element would carry
         // two paints.
         EXPECT_EQ(s.StrokeUrl, "");
       }},
      {R"(<g stroke="inherit"/>)", false,
       [](const auto& s) {
         EXPECT_FALSE(s.HasStroke);
         // inherit keeps the parent's reference as well, though the parent has no active stroke.
         EXPECT_EQ(s.StrokeUrl, "old");
       }},
      {R"(<g style="fill: red !important" fill="blue"/>)", false,
       [](const auto& s) { EXPECT_EQ(Hex(s.Fill), "FF0000FF"); }},
      {R"(<g style="fill: /* blue; */ red; stroke: /* a */ blue"/>)", false,
       [](const auto& s) {
         // The semicolon inside the comment must not end the declaration, so comments have to go
         // before the text is split.
         EXPECT_EQ(Hex(s.Fill), "FF0000FF");
         EXPECT_EQ(Hex(s.Stroke), "0000FFFF");
       }},
      {R"(<g fill="context-stroke" stroke="context-fill"/>)", true,
       [](const auto& s) {
         // The two are crossed on purpose: fill takes the context's stroke colour, stroke takes
         // its fill colour, so mixing them up would show.
         EXPECT_EQ(Hex(s.Fill), "000900FF");
         EXPECT_EQ(Hex(s.Stroke), "000009FF");
         EXPECT_TRUE(s.HasStroke);
       }},
      {R"(<g fill="context-stroke" stroke="context-fill"/>)", false,
       [](const auto& s) {
         EXPECT_EQ(Hex(s.Fill), "010203FF");
         EXPECT_FALSE(s.HasStroke);
       }},
      {R"(<g color="inherit" fill="currentColor"/>)", false,
       [](const auto& s) { EXPECT_EQ(Hex(s.Fill), "000000FF"); }},
      {R"~(<g style="fill:rgba(0,0,255,0.5)" fill="red"/>)~", false,
       [](const auto& s) { EXPECT_EQ(Hex(s.Fill), "0000FF80"); }},
  };
  for (const Case& c : cases) {
    // The checks sit in lambdas that do not know their case, so the trace names the element when
    // one fails.
    SCOPED_TRACE(c.element);
    c.check(Computed(c.element, parent, c.withContext ? context : TLumoraSvgContextPaint{}));
  }
}

// Opacity and blend mode start afresh on each element, while dashes and stroke width are
// inherited; the bare <g/> row checks both kinds. Lengths in em use the element's own font size,
// so at size 8 a width of 0.5em is 4.
TEST(SvgStyle, StrokeOpacityAndDashProperties) {
  TLumoraSvgState parent;
  parent.DashArray = {4, 2};
  parent.Opacity = 0.5f;
  parent.BlendMode = TLumoraSvgBlendMode::Overlay;
  parent.StrokeWidth = 2;
  struct Case {
    std::string element;
    std::function<void(const TLumoraSvgState&)> check;
  } cases[] = {
      {"<g/>",
       [](const auto& s) {
         EXPECT_FLOAT_EQ(s.Opacity, 1);
         EXPECT_EQ(s.BlendMode, TLumoraSvgBlendMode::Normal);
         EXPECT_EQ(s.DashArray, (TLumoraSingleArray{4, 2}));
         EXPECT_FLOAT_EQ(s.StrokeWidth, 2);
       }},
      {R"(<g stroke-dasharray="inherit"/>)",
       [](const auto& s) {
         EXPECT_EQ(s.DashArray, (TLumoraSingleArray{4, 2}));
       }},
      {R"(<g stroke-dasharray=" none "/>)",
       [](const auto& s) { EXPECT_TRUE(s.DashArray.empty()); }},
      {R"(<g stroke-dasharray="5 -1"/>)", [](const auto& s) { EXPECT_TRUE(s.DashArray.empty()); }},
      {R"(<g stroke-dasharray="5"/>)",
       [](const auto& s) {
         // An odd list is repeated to make pairs of dash and gap, so 5 becomes 5, 5. A negative
         // entry empties the list, here even against the parent's 4, 2.
         EXPECT_EQ(s.DashArray, (TLumoraSingleArray{5, 5}));
       }},
      {R"(<g stroke-dashoffset="3" font-size="8" stroke-width="0.5em"/>)",
       [](const auto& s) {
         EXPECT_FLOAT_EQ(s.DashOffset, 3);
         EXPECT_FLOAT_EQ(s.StrokeWidth, 4);
       }},
      {R"(<g font-size="8" stroke-dasharray="1em 2" stroke-dashoffset="0.5em"/>)",
       [](const auto& s) {
         EXPECT_EQ(s.DashArray, (TLumoraSingleArray{8, 2}));
         EXPECT_FLOAT_EQ(s.DashOffset, 4);
       }},
      {R"(<g stroke-width="auto" style="stroke-width:3" />)",
       [](const auto& s) { EXPECT_FLOAT_EQ(s.StrokeWidth, 3); }},
      {R"(<g stroke-width="5" style="stroke-width:3"/>)",
       [](const auto& s) { EXPECT_FLOAT_EQ(s.StrokeWidth, 3); }},
      {R"(<g opacity="0.25" fill-opacity=".5" stroke-opacity="75%"/>)",
       [](const auto& s) {
         EXPECT_FLOAT_EQ(s.Opacity, 0.25f);
         EXPECT_FLOAT_EQ(s.FillOpacity, 0.5f);
         EXPECT_FLOAT_EQ(s.StrokeOpacity, 0.75f);
       }},
      {R"(<g stroke-linecap="round" stroke-linejoin="bevel"/>)",
       [](const auto& s) {
         EXPECT_EQ(s.LineCap, TLumoraSvgLineCap::Round);
         EXPECT_EQ(s.LineJoin, TLumoraSvgLineJoin::Bevel);
       }},
      {R"(<g stroke-linecap="ROUND" stroke-linejoin="x"/>)",
       [](const auto& s) {
         // Cap and join names are matched in lower case only, and an unknown name leaves the value
         // as it was, here the default.
         EXPECT_EQ(s.LineCap, TLumoraSvgLineCap::Butt);
         EXPECT_EQ(s.LineJoin, TLumoraSvgLineJoin::Miter);
       }},
      {R"(<g fill-rule="evenodd"/>)", [](const auto& s) { EXPECT_TRUE(s.FillRule); }},
      {R"(<g fill-rule="EvenOdd"/>)", [](const auto& s) { EXPECT_FALSE(s.FillRule); }},
      {R"(<g mix-blend-mode="luminosity"/>)",
       [](const auto& s) { EXPECT_EQ(s.BlendMode, TLumoraSvgBlendMode::Luminosity); }},
      {R"(<g style="mix-blend-mode:color"/>)",
       [](const auto& s) { EXPECT_EQ(s.BlendMode, TLumoraSvgBlendMode::Color); }},
      {R"(<g mix-blend-mode="Multiply"/>)",
       [](const auto& s) { EXPECT_EQ(s.BlendMode, TLumoraSvgBlendMode::Normal); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    c.check(Computed(c.element, parent));
  }
}

// PaintOrderStrokeFirst depends on whether stroke comes before fill, and the keyword is accepted
// in upper case and with spaces around it. "markers" by itself leaves fill first.
TEST(SvgStyle, PaintOrderMarkersAndSpace) {
  struct Case {
    std::string element;
    std::function<void(const TLumoraSvgState&)> check;
  } cases[] = {
      {R"(<g paint-order="stroke fill"/>)",
       [](const auto& s) { EXPECT_TRUE(s.PaintOrderStrokeFirst); }},
      {R"(<g paint-order=" STROKE "/>)",
       [](const auto& s) { EXPECT_TRUE(s.PaintOrderStrokeFirst); }},
      {R"(<g paint-order="fill stroke"/>)",
       [](const auto& s) { EXPECT_FALSE(s.PaintOrderStrokeFirst); }},
      {R"(<g paint-order="markers"/>)",
       [](const auto& s) { EXPECT_FALSE(s.PaintOrderStrokeFirst); }},
      {R"~(<g style="marker:url(#m); marker-mid:none"/>)~",
       [](const auto& s) {
         EXPECT_EQ(s.MarkerStart, "url(#m)");
         // The longhand after the shorthand clears just the mid marker; an empty string means no
         // marker.
         EXPECT_EQ(s.MarkerMid, "");
         EXPECT_EQ(s.MarkerEnd, "url(#m)");
       }},
      // The shorthand is no attribute; as a declaration it outranks the
      // longhands' attributes.
      {R"~(<g marker="url(#m)" marker-end="url(#e)"/>)~",
       [](const auto& s) {
         EXPECT_EQ(s.MarkerStart, "");
         EXPECT_EQ(s.MarkerEnd, "url(#e)");
       }},
      {R"~(<g style="marker:url(#m)" marker-end="url(#e)"/>)~",
       [](const auto& s) { EXPECT_EQ(s.MarkerEnd, "url(#m)"); }},
      {R"~(<g style="marker-end:url(#e)"/>)~",
       [](const auto& s) {
         EXPECT_EQ(s.MarkerStart, "");
         EXPECT_EQ(s.MarkerEnd, "url(#e)");
       }},
      {R"(<g xml:space="preserve"/>)", [](const auto& s) { EXPECT_TRUE(s.PreserveSpace); }},
      // xml:space is an attribute only.
      {R"(<g style="space:preserve"/>)", [](const auto& s) { EXPECT_FALSE(s.PreserveSpace); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    c.check(Computed(c.element));
  }
  // The parent has each of these switched on, so the values below must undo something rather than
  // meet a default.
  TLumoraSvgState parent;
  parent.PaintOrderStrokeFirst = true;
  parent.PreserveSpace = true;
  parent.MarkerMid = "url(#p)";
  const TLumoraSvgState reset =
      Computed(R"(<g paint-order="normal" xml:space="default" style="marker:none"/>)", parent);
  EXPECT_FALSE(reset.PaintOrderStrokeFirst);
  EXPECT_FALSE(reset.PreserveSpace);
  EXPECT_EQ(reset.MarkerMid, "");
}

// The parent size of 10 makes the relative sizes easy to follow: 2em is 20 and 150% is 15. Points
// become pixels at 96 to 72, so 12pt is 16. Values that are not understood, such as bolder, leave
// the parent's weight of 500, and a weight too large for the field stops at the largest int32_t.
TEST(SvgStyle, FontAndTextProperties) {
  TLumoraSvgState parent;
  parent.FontSize = 10;
  parent.Italic = true;
  parent.FontWeight = 500;
  parent.TextAnchor = TLumoraSvgTextAnchor::End;
  parent.TextDecoration = kSvgDecorationUnderline;
  // Not zero, so that a shift added to the parent's would differ from one that replaces it.
  parent.BaselineShift = 7;
  struct Case {
    std::string element;
    std::function<void(const TLumoraSvgState&)> check;
  } cases[] = {
      {R"(<g font-size="2em"/>)", [](const auto& s) { EXPECT_FLOAT_EQ(s.FontSize, 20); }},
      {R"(<g font-size="150%"/>)", [](const auto& s) { EXPECT_FLOAT_EQ(s.FontSize, 15); }},
      {R"(<g font-size="12pt"/>)", [](const auto& s) { EXPECT_FLOAT_EQ(s.FontSize, 16); }},
      {R"(<g style="font: bold 12px Arial, sans-serif"/>)",
       [](const auto& s) {
         EXPECT_EQ(s.FontWeight, 700);
         EXPECT_FLOAT_EQ(s.FontSize, 12);
         EXPECT_EQ(s.FontFamily, "Arial");
       }},
      // The shorthand's size is what a relative font-size then refers to.
      {R"(<g style="font: normal 2em/1.5 'Times New Roman'; font-size: 50%"/>)",
       [](const auto& s) {
         EXPECT_FALSE(s.Italic);
         EXPECT_EQ(s.FontWeight, 400);
         // The shorthand first makes 2em x 10 = 20, and half of that is 10. Taken from the parent,
         // 50% would give 5.
         EXPECT_FLOAT_EQ(s.FontSize, 10);
         EXPECT_EQ(s.FontFamily, "Times New Roman");
       }},
      {R"(<g font="bold 30px Serif"/>)",
       [](const auto& s) {
         // The shorthand counts as a declaration only. As an attribute it is ignored, so the
         // parent's weight and family remain.
         EXPECT_EQ(s.FontWeight, 500);
         EXPECT_EQ(s.FontFamily, "sans-serif");
       }},
      {R"(<g font-family="'Open Sans', serif" font-weight="bold" font-style="normal"/>)",
       [](const auto& s) {
         EXPECT_EQ(s.FontFamily, "Open Sans");
         EXPECT_EQ(s.FontWeight, 700);
         EXPECT_FALSE(s.Italic);
       }},
      {R"(<g font-weight="550.5"/>)", [](const auto& s) { EXPECT_EQ(s.FontWeight, 550); }},
      {R"(<g font-weight="bolder"/>)", [](const auto& s) { EXPECT_EQ(s.FontWeight, 500); }},
      {R"(<g font-weight="1e12"/>)", [](const auto& s) { EXPECT_EQ(s.FontWeight, 2147483647); }},
      {R"(<g font-style="oblique" letter-spacing="2"/>)",
       [](const auto& s) {
         EXPECT_TRUE(s.Italic);
         EXPECT_FLOAT_EQ(s.LetterSpacing, 2);
       }},
      {R"(<g font-size="10" letter-spacing="0.5em"/>)",
       [](const auto& s) { EXPECT_FLOAT_EQ(s.LetterSpacing, 5); }},
      {R"(<g text-anchor="Middle" dominant-baseline="MIDDLE"/>)",
       [](const auto& s) {
         // text-anchor is matched exactly, so "Middle" leaves the parent's End, whereas
         // dominant-baseline accepts any case.
         EXPECT_EQ(s.TextAnchor, TLumoraSvgTextAnchor::End);
         EXPECT_EQ(s.DominantBaseline, TLumoraSvgDominantBaseline::Middle);
       }},
      {R"(<g text-anchor="middle" dominant-baseline="text-top"/>)",
       [](const auto& s) {
         EXPECT_EQ(s.TextAnchor, TLumoraSvgTextAnchor::Middle);
         EXPECT_EQ(s.DominantBaseline, TLumoraSvgDominantBaseline::TextBeforeEdge);
       }},
      {R"(<g text-decoration="Overline Line-Through"/>)",
       [](const auto& s) {
         // Several words combine as bits and replace the parent's underline instead of adding to
         // it.
         EXPECT_EQ(s.TextDecoration, kSvgDecorationOverline | kSvgDecorationLineThrough);
       }},
      {R"(<g text-decoration="none"/>)", [](const auto& s) { EXPECT_EQ(s.TextDecoration, 0); }},
      {R"(<g baseline-shift="super"/>)",
       [](const auto& s) { EXPECT_FLOAT_EQ(s.BaselineShift, -4); }},
      {R"(<g baseline-shift="SUB"/>)", [](const auto& s) { EXPECT_FLOAT_EQ(s.BaselineShift, 2); }},
      {R"(<g baseline-shift="50%"/>)", [](const auto& s) { EXPECT_FLOAT_EQ(s.BaselineShift, -5); }},
      {R"(<g baseline-shift="5PX"/>)", [](const auto& s) { EXPECT_FLOAT_EQ(s.BaselineShift, -5); }},
      {R"(<g baseline-shift="baseline"/>)",
       [](const auto& s) { EXPECT_FLOAT_EQ(s.BaselineShift, 7); }},
  };
  // Shifts count downwards, so raising text is negative: at size 10, super gives -4, sub gives 2
  // and 50% gives -5. They replace the parent's 7, while "baseline" leaves it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    c.check(Computed(c.element, parent));
  }
}

// Passing the same object twice requires the parent's values to be read before they are
// overwritten.
TEST(SvgStyle, StateAndParentMayBeOneObject) {
  const Document doc(R"(<svg fill="red" font-size="2em"/>)");
  TLumoraSvgStyles styles;
  TLumoraSvgState state;
  state.FontSize = 8;
  // 2em refers to the 8 held on entry, which gives 16. Resetting the state first would lose that
  // base.
  styles.ComputeState(state, doc.Root(), state);
  EXPECT_EQ(Hex(state.Fill), "FF0000FF");
  EXPECT_FLOAT_EQ(state.FontSize, 16);
  // A null element leaves the state as it was: the size stays 16 and is not doubled again.
  styles.ComputeState(state, nullptr, state);
  EXPECT_FLOAT_EQ(state.FontSize, 16);
}

// Words before the size set style and weight, the part after a slash is skipped, and the first
// family after the size is taken without its quotes. Missing parts keep what the state held. In
// the 2cm case the number becomes 2 x 96 / 2.54 = 75.59 and ends as a weight of 76.
TEST(SvgStyle, FontShorthandWords) {
  struct Case {
    std::string value;
    float size;
    int32_t weight;
    bool italic;
    std::string family;
  } cases[] = {
      {"bold 12px Arial, sans-serif", 12, 700, false, "Arial"},
      {"italic small-caps 300 1.5em \"Fira Code\"", 15, 300, true, "Fira Code"},
      {"lighter 12/2 Mono", 12, 300, false, "Mono"},
      {"oblique .5em serif", 5, 400, true, "serif"},
      // A number in another unit is no size but reads as a weight, and
      // without a size no family follows.
      {"bold 2cm Arial", 10, 76, false, "sans-serif"},
      {"12px", 12, 400, false, "sans-serif"},
      {"12px ''", 12, 400, false, "sans-serif"},
  };
  for (const Case& c : cases) {
    TLumoraSvgState state;
    // The base for em sizes, and the value that stays when the shorthand holds no size.
    state.FontSize = 10;
    ParseFontShorthand(c.value, state);
    EXPECT_FLOAT_EQ(state.FontSize, c.size) << c.value;
    EXPECT_EQ(state.FontWeight, c.weight) << c.value;
    EXPECT_EQ(state.Italic, c.italic) << c.value;
    EXPECT_EQ(state.FontFamily, c.family) << c.value;
  }
}

// Names match in any case, the first colon separates name from value, and among equally marked
// declarations the last wins. A name that is absent gives an empty value.
TEST(SvgStyle, DeclarationTextsAndFamilies) {
  const struct {
    std::string text, name, value;
  } properties[] = {
      {"fill:red; FILL : blue ;stroke:x", "Fill", "blue"},
      {"fill:red;nocolon;;", "stroke", ""},
      {"a:b:c", "a", "b:c"},
      {"display:none !important; display:inline", "display", "none"},
      {"display:none!important;display:block!IMPORTANT", "display", "block"},
      {"display:inline; display:none ! important", "display", "none"},
  };
  for (const auto& c : properties) EXPECT_EQ(GetStyleProperty(c.text, c.name), c.value) << c.text;

  TLumoraSvgStyles styles;
  // The spaces around names and values are removed, the part without a colon is skipped, and the
  // second fill replaces the first.
  styles.ParseDeclarations(" Fill : red ; nothing ; stroke:blue; fill:green ");
  EXPECT_EQ(styles.LookupDeclaration("fill"), "green");
  EXPECT_EQ(styles.LookupDeclaration("stroke"), "blue");
  EXPECT_EQ(styles.LookupDeclaration("nothing"), "");

  struct Case {
    std::string value, family;
  } cases[] = {
      {"'Open Sans', serif", "Open Sans"},
      {"\"Times\"", "Times"},
      {"serif", "serif"},
      {" a , b", "a"},
      {" a b ", " a b "},
  };
  // A list gives its first family, trimmed and unquoted. A single unquoted name without a comma is
  // returned unchanged, outer spaces included.
  for (const Case& c : cases) EXPECT_EQ(NormalizeFontFamily(c.value), c.family) << c.value;
}

// title, desc and metadata are left out in any case of their names, together with their text.
// CDATA counts as text, and the pieces are joined in document order.
TEST(SvgStyle, TextContentSkipsDescriptiveElements) {
  const Document doc(
      "<text>a<tspan>b<title>x</title></tspan><![CDATA[c]]><desc>y</desc><METADATA>z</METADATA>"
      "d</text>");
  EXPECT_EQ(GetTextContent(doc.Root()), "abcd");
  EXPECT_EQ(GetTextContent(nullptr), "");

  // 900 nested elements with one letter at the bottom check that neither parsing nor the text walk
  // gives up at this depth.
  std::string deep;
  for (int i = 0; i < 900; ++i) deep += "<g>";
  deep += "t";
  for (int i = 0; i < 900; ++i) deep += "</g>";
  const Document nested("<style>" + deep + "</style>");
  EXPECT_EQ(GetTextContent(nested.Root()), "t");
}

}  // namespace
}  // namespace lumora
