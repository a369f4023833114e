// The cascade: rules merged by specificity and order, !important, the style
// attribute, presentational attributes, remembered selectors and rebuilds,
// inheritance through the typed getters, and a whole fixture page.
#include <gtest/gtest.h>

#include <string>

#include "StyleTestPage.h"
#include "render/dom/ElementCounters.h"
#include "render/foundation/Limits.h"
#include "render/paint/Background.h"

namespace lumora {
namespace {

using testing::Describe;
using testing::TStyledPage;

// The three channels are joined with commas, so rgb(1, 2, 3) gives "1,2,3" and a colour can be
// checked against one string. Alpha is left out: colours that differ only in alpha look equal
// here.
std::string Rgb(const TLumoraWebColor& color) {
  return std::to_string(color.Red) + "," + std::to_string(color.Green) + "," +
         std::to_string(color.Blue);
}

// Presentational attributes as the element classes will read them.
class TPresentationalTag : public TLumoraHtmlTag {
 public:
  using TLumoraHtmlTag::TLumoraHtmlTag;
  // Each attribute that is present goes to the helper whose rules it needs, so computed values
  // show how the helpers treat edge cases: a zero width is kept, a zero height is dropped, and a
  // border that is no number counts as 1.
  void ParseOwnAttributes() override {
    // The fallback handed to GetAttribute has to differ from what a page would write. With an
    // empty string here, width="" could not be told from a missing width.
    const std::string none = "\x01";
    if (std::string width = GetAttribute("width", none); width != none)
      SetDimensionFromAttr(psid_width, width);
    if (std::string height = GetAttribute("height", none); height != none)
      SetNonZeroDimensionFromAttr(psid_height, height);
    if (std::string align = GetAttribute("align", none); align != none) HtmlAlignToCss(align);
    if (std::string color = GetAttribute("bgcolor", none); color != none)
      Block().AddProperty(psid_background_color, color, std::string(), false);
    if (std::string border = GetAttribute("border", none); border != none)
      SetPixelsFromAttrDefault(psid_border_top_width, border, 1);
  }
};

// Each element settles one contest. For "later" two equal rules set the width and the second wins.
// For "important" the !important 5px beats both the more specific #important.x and the plain style
// attribute. For "attrimportant" both sides are !important and the style attribute wins. For
// "attr" a plain style attribute beats a plain rule.
TEST(StyleApplicationTest, CascadeOrderAndImportance) {
  TStyledPage page(
      "<p id=later class=x></p><p id=important class=x style='width: 9px'></p>"
      "<p id=attrimportant class=y style='width: 8px !important'></p>"
      "<p id=attr class=x style='height: 3px'></p>",
      "p.x { width: 1px } p.x { width: 2px } p#important { width: 5px !important } "
      "#important.x { width: 6px } .y { width: 7px !important } p.x { height: 4px }");
  EXPECT_EQ(Describe(page.Css("later").Width), "2px");
  EXPECT_EQ(Describe(page.Css("important").Width), "5px");
  EXPECT_EQ(Describe(page.Css("attrimportant").Width), "8px");
  EXPECT_EQ(Describe(page.Css("attr").Height), "3px");
}

// The walk reuses what it learns about one element for the next ones: the
// merged rules of elements with the same tag, id and classes, the answers
// of rules that read nothing else, and its memory of each depth of the tree.
TEST(StyleApplicationTest, WalkReusesOnlyWhatEqualElementsShare) {
  // The elements are ordered to tempt a wrong reuse. s1 and s2 both sit in a plain p and differ
  // only in the grandparent's class. p1, p4 and p7 share tag and class but have other kinds
  // between them, among them p3, whose title changes its answer. p2 and p6 hold the same classes
  // in opposite order and must come out alike.
  TStyledPage page(
      "<div class=x><p><span id=s1></span></p></div><div><p><span id=s2></span></p></div>"
      "<p id=p0></p><p id=p1 class=a></p><p id=p2 class='b a'></p><p id=p3 class=a title=t></p>"
      "<p id=p4 class=a></p><p id=x class=a></p><p id=p6 class='a b'></p><p id=p7 class=a></p>",
      ".x span { width: 7px } p { width: 1px } p.a { width: 2px } p.a.b { width: 3px } "
      "p[title] { width: 5px } #x { width: 4px } .b::before { content: 'B' }");
  // Only the class on the outer div separates these two spans, so a remembered answer for ".x
  // span" may not be carried from the first div to the second.
  EXPECT_EQ(Describe(page.Css("s1").Width), "7px");
  EXPECT_NE(Describe(page.Css("s2").Width), "7px");
  // p3 gets 5px because p[title] is as specific as p.a and comes later, while x gets 4px because
  // an id outranks a class.
  const std::pair<const char*, const char*> widths[] = {
      {"p0", "1px"}, {"p1", "2px"}, {"p2", "3px"}, {"p3", "5px"},
      {"p4", "2px"}, {"x", "4px"},  {"p6", "3px"}, {"p7", "2px"},
  };
  for (const auto& [id, width] : widths) {
    EXPECT_EQ(Describe(page.Css(id).Width), width) << id;
    const TLumoraElementList& children = page.Tag(id).GetChildren();
    const bool generated = !children.empty() && children.front()->IsGenerated();
    // The 3px width doubles as the mark of class b: p.a.b sets it, and .b::before generates a
    // first child on those same elements. Generated content must follow the same matches as the
    // widths do.
    EXPECT_EQ(generated, std::string_view(width) == "3px") << id;
  }
}

// Rules that read one attribute besides the tag and classes are answered
// from the list with that attribute looked up once per element; each
// element's own value still decides.
TEST(StyleApplicationTest, WalkReadsEachElementsAttributes) {
  // a4 and a5 differ only in lang, and a6 and a7 only in title, so each pair shares its type, tag
  // and classes but needs different answers. a1 writes CheckBox and still matches checkbox, since
  // the value of type is compared without regard to case.
  TStyledPage page(
      "<i id=a1 type=CheckBox></i><i id=a2 type=text></i><i id=a3></i>"
      "<i id=a4 class=k type=text lang=en></i><i id=a5 class=k type=text></i>"
      "<i id=a6 type=radio title=x></i><i id=a7 type=radio></i>",
      "i[type=checkbox] { width: 1px } i[type=text] { width: 2px } i:not([type]) { width: 3px } "
      "i.k[type=text][type^=t] { width: 4px } i[type=radio][title] { width: 5px } "
      "i.k[lang]::before { content: 'L' }");
  // a4 and a5 match both i[type=text] and the rule with a class and two attribute tests. The
  // second is more specific and gives 4px. a7 lacks the title that the radio rule asks for, so no
  // width applies and the initial value, shown as kw0, remains.
  const std::pair<const char*, const char*> widths[] = {
      {"a1", "1px"}, {"a2", "2px"}, {"a3", "3px"}, {"a4", "4px"},
      {"a5", "4px"}, {"a6", "5px"}, {"a7", "kw0"},
  };
  for (const auto& [id, width] : widths) EXPECT_EQ(Describe(page.Css(id).Width), width) << id;
  for (const char* id : {"a1", "a2", "a3", "a4", "a5", "a6", "a7"}) {
    const TLumoraElementList& children = page.Tag(id).GetChildren();
    EXPECT_EQ(!children.empty() && children.front()->IsGenerated(), std::string_view(id) == "a4")
        << id;
  }
}

// Past the bound on kinds of element the walk remembers rules for, it
// starts afresh and still matches every element.
TEST(StyleApplicationTest, WalkMatchesPastItsBoundOnKindsOfElement) {
  // Every p has a class and an id of its own, so each one is a new kind, and 200 more than the
  // bound makes sure it is passed during the walk.
  const int kinds = static_cast<int>(kMaxCandidateLists) + 200;
  std::string html;
  for (int i = 0; i < kinds; ++i)
    html += "<p id=p" + std::to_string(i) + " class=c" + std::to_string(i) + "></p>";
  // This element comes 190 places after the bound, so its rule is matched after the fresh start,
  // while c7 is matched before it. The last element has no rule of its own and must fall back to
  // the plain p rule.
  const std::string late = std::to_string(kinds - 10);
  TStyledPage page(html, "p { width: 1px } .c7 { width: 8px } .c" + late + " { width: 9px }");
  EXPECT_EQ(Describe(page.Css("p7").Width), "8px");
  EXPECT_EQ(Describe(page.Css("p" + late).Width), "9px");
  EXPECT_EQ(Describe(page.Css("p" + std::to_string(kinds - 1)).Width), "1px");
}

// Rules of equal specificity filed under the tag, a class and no key apply
// in source order, whether the element's lists are short enough to keep or
// so long (fillers that every element's lists hold) that the walk scans
// them for each element.
TEST(StyleApplicationTest, EqualSpecificityAppliesInSourceOrderAcrossLists) {
  // The same expectations run with no fillers and with 300, because the order of equal rules may
  // not depend on which way the walk goes through the lists.
  for (const int fillers : {0, 300}) {
    std::string css;
    // The rightmost part of each filler is *, which gives no tag, id or class to file it under, so
    // it is a candidate for every element. It never applies, since no element has an f class.
    for (int i = 0; i < fillers; ++i) css += ".f" + std::to_string(i) + " * { color: red } ";
    // Within each property the three rules, or two for height, have equal specificity and are
    // found through different lists, so only source order can decide. The min-width values fall
    // from 3px to 1px, so keeping the largest value or the first one would fail, just as the other
    // properties catch keeping the smallest.
    css +=
        ".b { width: 1px } [title] { width: 2px } .a { width: 3px } "
        ".a { height: 1px } [title] { height: 2px } "
        "p.a { max-width: 1px } div > [title] { max-width: 2px } p[title] { max-width: 3px } "
        "p[title] { min-width: 3px } p.a { min-width: 2px } div > [title] { min-width: 1px }";
    TStyledPage page("<div><p id=t class='b a' title=x></p></div>", css);
    const std::string at = std::to_string(fillers) + " fillers";
    EXPECT_EQ(Describe(page.Css("t").Width), "3px") << at;
    EXPECT_EQ(Describe(page.Css("t").Height), "2px") << at;
    EXPECT_EQ(Describe(page.Css("t").MaxWidth), "3px") << at;
    EXPECT_EQ(Describe(page.Css("t").MinWidth), "1px") << at;
  }
}

// Long lists scanned for each element keep every rule whose ancestors the
// element has: each span and p takes the rules of its own div's classes,
// and a rule naming more ancestors than the scan looks up is still matched
// in full (deep lacks only the outermost).
TEST(StyleApplicationTest, ScannedRulesFollowTheAncestorsTheyName) {
  // Both rules for each n hang on the class of the surrounding div. The second also needs an
  // earlier sibling span that is child 1, 4, 7 and so on, and a p without class x of the same n.
  std::string css;
  for (int i = 0; i < 300; ++i) {
    const std::string n = std::to_string(i);
    css += ".c" + n + " span { width: " + n + "px } ";
    css += "div.c" + n + " > span:nth-child(3n+1) ~ p:not(.x" + n + ") { height: " + n + "px } ";
  }
  css += ".a .b .c .d .e p { min-width: 5px }";
  TStyledPage page(
      "<div class=c5><span id=s5></span><p id=p5 class=x5></p><p id=q5></p></div>"
      "<div class='c3 c9'><span id=s9></span><p id=q9></p></div>"
      "<div class=c7><p id=q7></p><span id=s7></span></div><span id=s0></span>"
      "<div class=b><div class=c><div class=d><div class=e><p id=deep></p></div></div></div>"
      "</div><div class=a><div class=b><div class=c><div class=d><div class=e><p id=deeper>"
      "</p></div></div></div></div></div>",
      css);
  // s9 sits in a div with classes c3 and c9, so two rules of equal specificity match and the later
  // one gives 9px. s0 has no such div around it and keeps the initial width.
  const std::pair<const char*, const char*> widths[] = {
      {"s5", "5px"}, {"s9", "9px"}, {"s7", "7px"}, {"s0", "kw0"}};
  for (const auto& [id, width] : widths) EXPECT_EQ(Describe(page.Css(id).Width), width) << id;
  // p5 is ruled out by :not(.x5), while its neighbour q5 passes. q7 stands before the span in its
  // div, and ~ looks only at earlier siblings, so it gets no height.
  const std::pair<const char*, const char*> heights[] = {
      {"p5", "kw0"}, {"q5", "5px"}, {"q9", "9px"}, {"q7", "kw0"}};
  for (const auto& [id, height] : heights) EXPECT_EQ(Describe(page.Css(id).Height), height) << id;
  EXPECT_NE(Describe(page.Css("deep").MinWidth), "5px");
  EXPECT_EQ(Describe(page.Css("deeper").MinWidth), "5px");
}

TEST(StyleApplicationTest, InheritanceThroughTheGetters) {
  TStyledPage page(
      "<div id=g style='color: rgb(1, 2, 3); --gap: 4px; background-position: 5px 6px'>"
      "<div id=p style='color: inherit; width: 10px'><span id=c style='width: inherit; "
      "margin-left: var(--gap)'></span></div></div>");
  // The colour set on g does not climb to the root, which keeps black. Below g, p asks for it with
  // inherit, and c gets it with no declaration because color inherits by default.
  EXPECT_EQ(Rgb(page.Root->GetCss().Color), "0,0,0");
  EXPECT_EQ(Rgb(page.Css("p").Color), "1,2,3");
  EXPECT_EQ(Rgb(page.Css("c").Color), "1,2,3");
  // Width does not inherit by itself, so c reaches its parent's 10px only through the keyword. The
  // margin goes one level further and reads --gap from the grandparent.
  EXPECT_EQ(Describe(page.Css("c").Width), "10px");
  EXPECT_EQ(Describe(page.Css("c").MarginLeft), "4px");
  TLumoraHtmlTag& child = page.Tag("c");
  // g declares a background position, but p between them does not, and the value does not travel
  // two levels down to c.
  EXPECT_EQ(child.GetStyleLengthList(psid_background_position_x, true, nullptr), nullptr);
  const TLumoraCssTokenList* tokens = nullptr;
  // The name is declared as --gap and asked for as --GAP: the lookup ignores case and also climbs
  // past p. A name declared nowhere is reported as false.
  EXPECT_TRUE(child.GetCustomProperty(StrToStringId("--GAP"), tokens));
  EXPECT_FALSE(child.GetCustomProperty(StrToStringId("--none"), tokens));
}

TEST(StyleApplicationTest, PresentationalAttributes) {
  struct TCase {
    const char* Attributes;
    const char* Width;
    const char* Height;
  };
  // Spaces around a number are skipped and text after it is ignored, so 12abc gives 12px. A
  // negative number and one with two points are refused outright. In the zero case only the width
  // survives.
  const TCase cases[] = {
      {"width=50%", "50%", "kw0"},   {"width=' 100 '", "100px", "kw0"},
      {"width=-5", "kw0", "kw0"},    {"width=0 height=0", "0px", "kw0"},
      {"width=1.5.2", "kw0", "kw0"}, {"width=12abc height=7%", "12px", "7%"},
  };
  for (const TCase& c : cases) {
    TStyledPage page(std::string("<p id=t ") + c.Attributes + "></p>", "",
                     testing::MakeTestTag<TPresentationalTag>);
    EXPECT_EQ(Describe(page.Css("t").Width), c.Width) << c.Attributes;
    EXPECT_EQ(Describe(page.Css("t").Height), c.Height) << c.Attributes;
  }
  int32_t value = 0;
  // A value beyond the range of int32_t is a failure and is not clamped to the nearest limit.
  EXPECT_FALSE(TLumoraHtmlTag::ParseHtmlInteger("99999999999", value));
  EXPECT_TRUE(TLumoraHtmlTag::ParseHtmlInteger(" 42px", value));
  EXPECT_EQ(value, 42);

  TStyledPage aligned("<p id=t align=CENTER border=x></p>", "",
                      testing::MakeTestTag<TPresentationalTag>);
  EXPECT_EQ(aligned.Css("t").TextAlign, TLumoraTextAlign::WebkitCenter);
  // The declared property is read here, not the computed one: no border style is set, and a border
  // without a style has a used width of 0.
  EXPECT_EQ(aligned.Tag("t").GetStyle().GetProperty(psid_border_top_width).Length.Value(), 1);
}

TEST(StyleApplicationTest, RebuildPutsPresentationalAttributesBelowRules) {
  TStyledPage page("<p id=t width=30 class=w></p>", "p { width: 10px } a:hover { color: red }",
                   testing::MakeTestTag<TPresentationalTag>);
  // On the first build the attribute's 30px holds against the p rule. The rebuild below turns that
  // round, and the rule's 10px wins.
  EXPECT_EQ(Describe(page.Css("t").Width), "30px");
  TLumoraCounterFreeze freeze;
  // ReapplyStyles rebuilds the declarations of this one element. The getters read computed values,
  // so ComputeStyles has to follow before the new width can be seen.
  page.Tag("t").ReapplyStyles();
  page.Tag("t").ComputeStyles(true);
  EXPECT_EQ(Describe(page.Css("t").Width), "10px");
}

TEST(StyleApplicationTest, RememberedSelectorsAndHover) {
  TStyledPage page("<p id=t class='k k'><a id=a>x</a></p>",
                   ".k { width: 1px } a:hover { color: rgb(9, 9, 9) } "
                   "@media print { a { height: 2px } }");
  // Of the page's rules only .k can match t, whose class attribute names k twice, and the expected
  // count is two.
  EXPECT_EQ(page.Tag("t").GetUsedSelectors().size(), 2u);
  // The anchor remembers two rules that do not apply now: a:hover, as the pointer is elsewhere,
  // and the print rule, as the medium does not fit. Remembering them is what lets a later state
  // change bring them in without a new search. The size is asserted first because the next lines
  // index the list.
  auto& used = page.Tag("a").GetUsedSelectors();
  ASSERT_EQ(used.size(), 2u);
  EXPECT_FALSE(used[0].Used);
  EXPECT_FALSE(used[1].Used);
  EXPECT_EQ(Describe(page.Css("a").Height), "kw0");
  // The mouse event only changes the element's state. RefreshStyles then finds the remembered
  // hover rule now matching, applies it, and returns true to say that something changed.
  page.Tag("a").OnMouseOver();
  EXPECT_TRUE(page.Root->RefreshStyles());
  EXPECT_EQ(Rgb(page.Css("a").Color), "9,9,9");
}

TEST(StyleApplicationTest, GeneratedElements) {
  testing::TStyledPage none("<p id=t></p>", "p::before { content: none }");
  // A ::before rule makes an element only if it gives content. Here it says none, and in the next
  // page content is not set at all, so both lookups return null.
  EXPECT_EQ(none.Tag("t").GetBeforeElement(false), nullptr);
  testing::TStyledPage bare("<p id=t></p>", "::before { color: red }");
  EXPECT_EQ(bare.Tag("t").GetBeforeElement(false), nullptr);
}

TEST(StyleApplicationTest, RootTakesTheBodysBackground) {
  TStyledPage page(
      "<html><body id=b style='background: rgb(0, 128, 0)'><p id=p></p></body>"
      "</html>");
  // The body declares the colour and is asked with true. The root and the paragraph declare none,
  // are asked with false, and give null.
  const TLumoraBackground* body = page.Tag("b").GetBackground(true);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(page.Root->GetBackground(false), nullptr);
  EXPECT_EQ(page.Tag("p").GetBackground(false), nullptr);
}

TEST(StyleApplicationTest, DocumentToPixels) {
  TStyledPage page("<html style='font-size: 20px'></html>");
  TLumoraFontMetrics metrics;
  // The font size handed in is 10 while the root's is 20, so em and rem cannot be confused: 3em is
  // 30 and 2rem is 40.
  metrics.FontSize = 10;
  struct TCase {
    TLumoraCssLength Length;
    float Expected;
  };
  // The viewport is 800 by 600, so 50vmin is half of 600. Percentages are taken of the last
  // argument: 25% of 200 is 50.
  const TCase cases[] = {
      {TLumoraCssLength::Create(1, cssUnitsIn), 96},
      {TLumoraCssLength::Create(12, cssUnitsPt), 16},
      {TLumoraCssLength::Create(2, cssUnitsRem), 40},
      {TLumoraCssLength::Create(50, cssUnitsVmin), 300},
      {TLumoraCssLength::Create(3, cssUnitsEm), 30},
      {TLumoraCssLength::Create(25, cssUnitsPercentage), 50},
      {TLumoraCssLength::CreateCalc(10, 50), 10},
      {TLumoraCssLength::CreatePredef(0), 0},
  };
  for (const TCase& c : cases)
    EXPECT_FLOAT_EQ(page.Document.ToPixels(c.Length, metrics, 200), c.Expected)
        << Describe(c.Length);
  // With no root element to ask, rem falls back to 16 pixels, and 2rem is 32.
  TLumoraDocument empty;
  EXPECT_FLOAT_EQ(empty.ToPixels(TLumoraCssLength::Create(2, cssUnitsRem), metrics, 0), 32);
}

// A page with a style element, a linked sheet given as text, inline styles
// and presentational attributes.
TEST(StyleApplicationTest, FixturePage) {
  const std::string html = R"(<!DOCTYPE html>
<html><head>
<link rel=stylesheet href="site.css">
<style>
  :root { --accent: rgb(200, 0, 0); --pad: 0.5em }
  body { font-size: 20px; margin: 8px }
  h1 { font-size: 2em; color: var(--accent); border-bottom: 2px solid }
  .note { padding: var(--pad); background-color: rgb(255, 255, 224) !important }
  td { text-align: left }
  #main p:first-child { font-weight: bold }
</style></head>
<body>
<h1 id=title>Title</h1>
<div id=main class=note bgcolor=blue>
  <p id=first>One <span id=em style="font-size: 75%; text-decoration: underline">two</span></p>
  <p id=second style="color: inherit; margin: 1em 2em !important">Three</p>
</div>
<table><tr><td id=cell align=center width=40% style="line-height: 1.5">x</td></tr></table>
</body></html>)";
  const std::string linked = "p { margin: 4px; color: rgb(0, 0, 128) } h1 { color: green }";

  testing::TFakeContainer container;
  container.AddStyleSheet("site.css", linked);
  TLumoraDocument document(&container);
  TLumoraHtmlTag* root =
      testing::BuildPage(document, html, testing::MakeTestTag<TPresentationalTag>);
  document.SetRootElement(root);
  TLumoraMediaFeatures media;
  container.GetMediaFeatures(media);
  document.SetMedia(media);
  // The author sheet: the linked sheet, then the style element, in
  // document order.
  std::string text, baseUrl;
  // The linked text is parsed first and the style element second into the same sheet. That order
  // decides ties: h1 is green in the linked sheet, but the equally specific h1 rule in the style
  // element wins.
  container.ImportCss(text, "site.css", baseUrl);
  TLumoraStylesheet author;
  author.Parse(text, baseUrl, 0, nullptr, true);
  for (TLumoraElement* element : document.GetElements())
    if (element->GetTagName() == "style")
      author.Parse(element->GetInnerText(), "", 0, nullptr, true);
  // Sorting waits until both sources are parsed, since the rules of both must be ordered together
  // before the sheet is applied.
  author.SortSelectors();
  // Attributes are parsed before the sheet is applied, and values are computed last, when all
  // declarations are in. This lets the td rule hold over align=center on the cell.
  root->ParseAttributes();
  root->ApplyStylesheet(author);
  root->ComputeStyles(true);

  auto css = [&document](const char* id) -> const TLumoraCssProperties& {
    return testing::ById(document, id)->GetCss();
  };
  // Actual owns its text because the values come from temporary strings, and a plain pointer to
  // them would dangle by the time the loop runs.
  struct TCase {
    const char* Id;
    const char* Property;
    std::string Actual;
    const char* Expected;
  };
  // Body text is 20px, so the 2em title is 40 and 75% is 15. --pad is declared on the root as
  // 0.5em, but the em is measured where it is used: 10px on main. The bottom border names no
  // colour and takes the title's. The bold of "first" is inherited by its span, and "second" is no
  // first child and stays at 400.
  const TCase cases[] = {
      {"title", "color", Rgb(css("title").Color), "200,0,0"},
      {"title", "font-size",
       Describe(TLumoraCssLength::Create(css("title").GetFontSize(), cssUnitsNone)), "40"},
      {"title", "border-bottom-color", Rgb(css("title").CssBorders.Bottom.Color), "200,0,0"},
      {"title", "border-bottom-width", Describe(css("title").CssBorders.Bottom.Width), "2px"},
      {"main", "padding-left", Describe(css("main").PaddingLeft), "10px"},
      {"main", "background-color", Rgb(css("main").Background().Color), "255,255,224"},
      {"first", "font-weight", Describe(css("first").FontWeight), "700"},
      {"first", "margin-top", Describe(css("first").MarginTop), "4px"},
      {"first", "color", Rgb(css("first").Color), "0,0,128"},
      {"em", "font-size", Describe(TLumoraCssLength::Create(css("em").GetFontSize(), cssUnitsNone)),
       "15"},
      {"em", "text-decoration-line", std::to_string(css("em").Decoration().Line), "1"},
      {"em", "font-weight", Describe(css("em").FontWeight), "700"},
      {"second", "color", Rgb(css("second").Color), "0,0,0"},
      {"second", "font-weight", Describe(css("second").FontWeight), "400"},
      {"second", "margin-left", Describe(css("second").MarginLeft), "40px"},
      {"cell", "text-align", std::to_string(KeywordIndex(css("cell").TextAlign)), "0"},
      {"cell", "width", Describe(css("cell").Width), "40%"},
      {"cell", "line-height", std::to_string(css("cell").LineHeightPx), "30.000000"},
  };
  for (const TCase& c : cases) EXPECT_EQ(c.Actual, c.Expected) << c.Id << " " << c.Property;
}

}  // namespace
}  // namespace lumora
