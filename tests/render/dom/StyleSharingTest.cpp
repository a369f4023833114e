// Elements with equal computed styles share one object: siblings styled by
// the same rules, text runs under equal parents, and the property groups
// most styles leave at their defaults or take over from the parent.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "StyleTestPage.h"
#include "render/dom/Document.h"
#include "render/dom/ElDetails.h"
#include "render/dom/ElSvg.h"
#include "render/dom/ElText.h"
#include "render/dom/SelectorMatching.h"
#include "render/foundation/StringId.h"
#include "tools/support/FakeContainer.h"

namespace lumora::testing {
namespace {

std::vector<TLumoraElement*> TaggedChildren(TLumoraElement& parent) {
  std::vector<TLumoraElement*> tags;
  for (TLumoraElement* child : parent.GetChildren())
    if (child->AsHtmlTag()) tags.push_back(child);
  return tags;
}

bool SameStyle(const TLumoraElement* a, const TLumoraElement* b) {
  return a->GetSharedCss().get() == b->GetSharedCss().get();
}

// A page built and styled as a view builds it, over a quiet fake container.
struct TBuiltPage {
  explicit TBuiltPage(const std::string& html) {
    Container.Log.Recording = false;
    Document = TLumoraDocument::CreateFromString(html, &Container, "", "", false);
  }
  TFakeContainer Container;
  std::unique_ptr<TLumoraDocument> Document;
};

std::string Repeat(std::string_view unit, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += unit;
  return text;
}

TEST(StyleSharingTest, SiblingsShareOnlyWhenEverythingThatStylesThemIsEqual) {
  struct TCase {
    const char* Children;
    const char* Css;
    // The red byte of each child's colour, and whether the second and third
    // children hold one style object.
    std::vector<int> Reds;
    bool SecondAndThirdShare;
  };
  const TCase cases[] = {
      {"<p class=a>x</p><p class=a>y</p><p class=a>z</p>",
       ".a { color: red }",
       {255, 255, 255},
       true},
      {"<p class=a></p><p class=a></p><p class=b></p>", ".b { color: red }", {0, 0, 255}, false},
      {"<p data-k=1></p><p data-k=1></p><p data-k=2></p>",
       "[data-k='2'] { color: red }",
       {0, 0, 255},
       false},
      {"<p></p><p style='color: red'></p><p style='color: red'></p>", "", {0, 255, 255}, true},
      {"<p></p><p style='color: red'></p><p style='color: red '></p>", "", {0, 255, 255}, false},
      {"<p></p><p style='--c: red'></p><p style='--c: red'><b>x</b></p>",
       "b { color: var(--c) }",
       {0, 0, 0},
       true},
      {"<p></p><p></p><p></p>", "p:first-child { color: red }", {255, 0, 0}, true},
      {"<p></p><p></p><p></p>", "p:last-child { color: red }", {0, 0, 255}, false},
      {"<p></p><p></p><p></p>", "p + p { color: red }", {0, 255, 255}, true},
      {"<p></p><p></p><p></p>", "p:nth-child(2n) { color: red }", {0, 255, 0}, false},
      {"<i></i><p></p><p></p>", "i ~ p { color: red }", {0, 255, 255}, true},
      {"<p></p><p></p><span></span>", "span { color: red }", {0, 0, 255}, false},
      {"<p id=a></p><p id=b></p><p id=c></p>", "#c { color: red }", {0, 0, 255}, false},
  };
  for (const TCase& c : cases) {
    TStyledPage page(std::string("<div id=parent>") + c.Children + "</div>", c.Css);
    const std::vector<TLumoraElement*> children = TaggedChildren(page.Tag("parent"));
    ASSERT_EQ(children.size(), c.Reds.size()) << c.Children;
    for (size_t i = 0; i < children.size(); ++i)
      EXPECT_EQ(children[i]->GetCss().Color.Red, c.Reds[i])
          << c.Children << " " << c.Css << " " << i;
    EXPECT_EQ(SameStyle(children[1], children[2]), c.SecondAndThirdShare)
        << c.Children << " " << c.Css;
  }
}

TEST(StyleSharingTest, WritingTakesACopyFirst) {
  TStyledPage page("<div id=parent><p></p><p></p></div>");
  const std::vector<TLumoraElement*> children = TaggedChildren(page.Tag("parent"));
  ASSERT_TRUE(SameStyle(children[0], children[1]));
  children[1]->GetCssForWrite().Display = TLumoraDisplay::None;
  EXPECT_FALSE(SameStyle(children[0], children[1]));
  EXPECT_EQ(children[0]->GetCss().Display, TLumoraDisplay::Inline);
  EXPECT_EQ(children[1]->GetCss().Display, TLumoraDisplay::None);
  // A style held once is written in place.
  const TLumoraCssProperties* own = &children[1]->GetCss();
  children[1]->GetCssForWrite().Opacity = 0.5f;
  EXPECT_EQ(&children[1]->GetCss(), own);
}

TEST(StyleSharingTest, TextRunsTakeOneStylePerParentStyle) {
  TFakeContainer container;
  container.Log.Recording = false;
  auto document = TLumoraDocument::CreateFromString(
      "<div id=d><p>one two</p><p>three</p><h1>four</h1></div>", &container, "", "");
  const std::vector<TLumoraElement*> blocks = TaggedChildren(*document->FindElementById("d"));
  ASSERT_EQ(blocks.size(), 3u);
  const TLumoraElement* one = blocks[0]->GetChildren().front();
  const TLumoraElement* four = blocks[2]->GetChildren().front();
  ASSERT_TRUE(one->IsText());
  EXPECT_TRUE(SameStyle(one, blocks[0]->GetChildren().back()));
  EXPECT_TRUE(SameStyle(one, blocks[1]->GetChildren().front()));
  EXPECT_FALSE(SameStyle(one, four));
  EXPECT_EQ(four->GetCss().GetFontSize(), 32);
  EXPECT_EQ(four->GetCss().Display, TLumoraDisplay::InlineText);
  EXPECT_EQ(four->GetCss().FontHandle, blocks[2]->GetCss().FontHandle);
}

// Runs of a parent alternate with runs of its inline children (nested too):
// each parent's runs still share one style.
TEST(StyleSharingTest, RunsAroundInlineChildrenKeepTheirParentsRunStyle) {
  TFakeContainer container;
  container.Log.Recording = false;
  auto document = TLumoraDocument::CreateFromString(
      "<p id=p>a<b>b<i>c</i>d</b>e<code>f</code>g</p>", &container, "", "");
  const TLumoraElement* p = document->FindElementById("p");
  std::vector<const TLumoraElement*> runs;
  for (const TLumoraElement* child : p->GetChildren())
    if (child->IsText()) runs.push_back(child);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_TRUE(SameStyle(runs[0], runs[1]));
  EXPECT_TRUE(SameStyle(runs[0], runs[2]));
  const TLumoraElement* b = TaggedChildren(*document->FindElementById("p")).front();
  ASSERT_EQ(b->GetChildren().size(), 3u);
  EXPECT_TRUE(SameStyle(b->GetChildren().front(), b->GetChildren().back()));
  EXPECT_FALSE(SameStyle(runs[0], b->GetChildren().front()));
}

TEST(StyleSharingTest, GroupsAtTheirDefaultsOrTheParentsAreNotCopied) {
  TStyledPage page(
      "<div id=d style='cursor: pointer'><p id=p>x</p>"
      "<p id=f style='display: flex; column-gap: 3px'>y</p></div>");
  const TLumoraCssProperties plain;
  // An inherited group equal to the parent's is the parent's object.
  EXPECT_EQ(page.Css("p").Generated().Cursor, "pointer");
  EXPECT_EQ(&page.Css("p").Generated(), &page.Css("d").Generated());
  // Groups nothing set are the one default object.
  EXPECT_EQ(&page.Css("p").Grid(), &plain.Grid());
  EXPECT_EQ(&page.Css("p").ListImage(), &plain.ListImage());
  // Outlines default to the element's colour: black here, as the parent's.
  EXPECT_EQ(&page.Css("p").Outline(), &page.Css("d").Outline());
  EXPECT_EQ(Describe(page.Css("f").Flex().ColumnGap), "3px");
  EXPECT_EQ(&page.Css("d").Flex(), &plain.Flex());
}

TEST(StyleSharingTest, HoverAndRestyleRecomputeSharedStyles) {
  TFakeContainer container;
  container.Log.Recording = false;
  auto document = TLumoraDocument::CreateFromString(
      "<style>li:hover { color: red } .x li { color: blue }</style>"
      "<ul id=u><li>a</li><li>b</li><li>c</li></ul>",
      &container, "", "");
  TLumoraElement* list = document->FindElementById("u");
  ASSERT_NE(list, nullptr);
  std::vector<TLumoraElement*> items = TaggedChildren(*list);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_TRUE(SameStyle(items[0], items[2]));
  items[1]->OnMouseOver();
  EXPECT_TRUE(document->GetRootElement()->RefreshStyles());
  EXPECT_EQ(items[1]->GetCss().Color.Red, 255);
  EXPECT_EQ(items[0]->GetCss().Color.Red, 0);
  EXPECT_EQ(items[2]->GetCss().Color.Red, 0);
  EXPECT_FALSE(SameStyle(items[1], items[2]));

  items[1]->OnMouseLeave();
  list->SetAttribute("class", "x");
  document->Restyle();
  items = TaggedChildren(*list);
  for (TLumoraElement* item : items) EXPECT_EQ(item->GetCss().Color.Blue, 255);
  EXPECT_TRUE(SameStyle(items[0], items[1]));
  EXPECT_TRUE(SameStyle(items[1], items[2]));
}

// Cousins are never siblings, so only the document-wide cache can give them
// one style: it must when every input is equal, and never when one that the
// computation reads differs.
TEST(StyleSharingTest, CousinsShareOnlyWhenEveryInputIsEqual) {
  struct TCase {
    const char* First;
    const char* Second;
    const char* Css;
    bool Share;
    // The red byte of the first and second cousin's colour.
    int FirstRed, SecondRed;
  };
  const TCase cases[] = {
      // Ids and data attributes are read by selectors and generated content
      // only, link targets by :link only.
      {"<div><p id=c1 class=a data-n=1>x</p></div>", "<div><p id=c2 class=a data-n=2>y</p></div>",
       ".a { color: red }", true, 255, 255},
      {"<div><a id=c1 href='#1'>x</a></div>", "<div><a id=c2 href='#2'>y</a></div>", "", true, 0,
       0},
      {"<div><a id=c1 href='#1'>x</a></div>", "<div><a id=c2 href=''>y</a></div>",
       "a { color: red } a:link { color: black }", false, 0, 255},
      // The matched rules differ.
      {"<div><p id=c1 data-n=1></p></div>", "<div><p id=c2 data-n=2></p></div>",
       "[data-n='2'] { color: red }", false, 0, 255},
      {"<div><i></i><p id=c1></p></div>", "<div><p id=c2></p></div>", "i + p { color: red }", false,
       255, 0},
      // Custom properties come from the ancestors' declarations, not their
      // computed styles.
      {"<div class=u><p id=c1></p></div>", "<div class=v><p id=c2></p></div>",
       ".u { --c: red } .v { --c: blue } p { color: var(--c) }", false, 255, 0},
      {"<div title=a><div><p id=c1></p></div></div>", "<div title=b><div><p id=c2></p></div></div>",
       "[title=a] p { color: red }", false, 255, 0},
      // Presentational attributes, of the element and of its row.
      {"<table><tr><td id=c1 bgcolor=red>x</td></tr></table>",
       "<table><tr><td id=c2 bgcolor=blue>x</td></tr></table>", "", false, 0, 0},
      {"<table><tr align=left><td id=c1>x</td></tr></table>",
       "<table><tr align=right><td id=c2>x</td></tr></table>", "", false, 0, 0},
      // Container query units read the ancestors' widths past the parent.
      {"<div class=w><div><span id=c1>x</span></div></div>",
       "<div><div><span id=c2>x</span></div></div>",
       ".w { width: 100px } span { font-size: 10cqw }", false, 0, 0},
      // Style attributes share when their texts are the same, to the byte.
      {"<div><p id=c1 style='color: red'></p></div>", "<div><p id=c2 style='color: red'></p></div>",
       "", true, 255, 255},
      {"<div><p id=c1 style='color: red'></p></div>", "<div><p id=c2 style='color:red'></p></div>",
       "", false, 255, 255},
      {"<div style='--c: red'><p id=c1 style='color: var(--c)'></p></div>",
       "<div style='--c: blue'><p id=c2 style='color: var(--c)'></p></div>", "", false, 255, 0},
      // Never shared: an id rule, a state rule.
      {"<div><p id=c1></p></div>", "<div><p id=c2></p></div>", "#c1, #c2 { color: red }", false,
       255, 255},
      {"<div><p id=c1></p></div>", "<div><p id=c2></p></div>", "p:hover { color: red }", false, 0,
       0},
      // A nested list reading the element's own attributes or the
      // ancestors (alike under parents of one style) shares; one reading a
      // state does not.
      {"<div><input id=c1></div>", "<div><input id=c2></div>", "", true, 0, 0},
      {"<div><p id=c1></p></div>", "<div><p id=c2></p></div>", "p:not(:hover) { color: red }",
       false, 255, 255},
      {"<div><p id=c1></p></div>", "<div><p id=c2></p></div>", "p:is(div p) { color: red }", true,
       255, 255},
  };
  for (const TCase& c : cases) {
    TFakeContainer container;
    container.Log.Recording = false;
    auto document = TLumoraDocument::CreateFromString(
        std::string("<style>") + c.Css + "</style><section>" + c.First + "</section><section>" +
            c.Second + "</section>",
        &container, "", "", false);
    const TLumoraElement* first = document->FindElementById("c1");
    const TLumoraElement* second = document->FindElementById("c2");
    ASSERT_TRUE(first && second) << c.First;
    EXPECT_EQ(SameStyle(first, second), c.Share) << c.First << " " << c.Second << " " << c.Css;
    EXPECT_EQ(first->GetCss().Color.Red, c.FirstRed) << c.First << " " << c.Css;
    EXPECT_EQ(second->GetCss().Color.Red, c.SecondRed) << c.Second << " " << c.Css;
    if (!c.Share) {
      // Computed alone, each cousin styles as it does beside the other.
      for (const char* alone : {c.First, c.Second}) {
        auto single = TLumoraDocument::CreateFromString(
            std::string("<style>") + c.Css + "</style><section>" + alone + "</section>", &container,
            "", "", false);
        const TLumoraElement* element = single->FindElementById(alone == c.First ? "c1" : "c2");
        const TLumoraElement* together = alone == c.First ? first : second;
        ASSERT_TRUE(element);
        EXPECT_EQ(element->GetCss().GetFontSize(), together->GetCss().GetFontSize()) << alone;
        EXPECT_EQ(element->GetCss().TextAlign, together->GetCss().TextAlign) << alone;
        EXPECT_EQ(element->GetCss().Background().Color.Blue,
                  together->GetCss().Background().Color.Blue)
            << alone;
      }
    }
  }
}

// Whether a rule of the sheet styles the element itself, asked of the
// element alone, outside any walk.
bool SheetStyles(TLumoraElement& element, const TLumoraStylesheet& sheet) {
  for (const auto& selector : sheet.Selectors) {
    const int32_t flags = element.Select(*selector, false);
    if (flags != 0 && (flags & (mrBefore | mrAfter)) == 0 &&
        ((flags & mrPseudoClass) == 0 || element.Select(*selector, true) != 0))
      return true;
  }
  return false;
}

struct TStyledCount {
  int Styled = 0;
  int Plain = 0;
};

// Builds the body under a sheet giving the selectors a background, and
// expects each element to have it exactly when a selector matches the
// element asked alone, and the opacity its own style attribute gives.
TStyledCount ExpectStyledAsMatchedAlone(const std::string& selectors, const std::string& body) {
  const std::string css = selectors + " { background-color: red }";
  TBuiltPage page("<style>" + css + "</style>" + body);
  TLumoraStylesheet sheet;
  sheet.Parse(css, "", 0, nullptr, true);
  TStyledCount count;
  for (TLumoraElement* element : page.Document->GetElements()) {
    if (!element->AsHtmlTag() || element->IsGenerated()) continue;
    const bool expected = SheetStyles(*element, sheet);
    (expected ? count.Styled : count.Plain)++;
    EXPECT_EQ(element->GetCss().Background().Color.Red == 255, expected)
        << selectors << " on " << element->GetTagName() << " under "
        << element->GetParent()->GetTagName() << " in " << body;
    const std::string* styleText = static_cast<TLumoraHtmlTag*>(element)->FindAttribute("style");
    const float opacity = !styleText                                    ? 1
                          : styleText->find("0.5") != std::string::npos ? 0.5f
                                                                        : 0.25f;
    EXPECT_EQ(element->GetCss().Opacity, opacity) << element->GetTagName() << " in " << body;
  }
  return count;
}

// An element whose matching inputs equal those of one matched earlier takes
// that one's rules without matching; it must end with the rules matching
// would give it. Each case repeats kinds of elements alike in every input
// the comparison reads, told apart only by what it leaves out: ids, data
// and link values, siblings and positions among them.
TEST(StyleSharingTest, ElementsTakeMatchedRulesOnlyWhereMatchingGivesTheSame) {
  struct TCase {
    const char* Selector;
    const char* Unit;
  };
  const char* items = "<ul><li>a</li><li>b</li><li>c</li></ul><ul><li>d</li></ul>";
  const TCase cases[] = {
      {"li:first-child", items},
      {"li:last-child", items},
      {"li:nth-child(2)", items},
      {"li:only-child", items},
      {"li:not(:first-child)", items},
      {"li:nth-last-child(2)", items},
      {"li:nth-of-type(2)", "<ul><li></li><p></p><li></li></ul><ul><p></p><li></li></ul>"},
      {"li:last-of-type", "<ul><li></li><li></li><p></p></ul><ul><li></li><p></p></ul>"},
      {"li:nth-child(2n of .a)", "<ul><li class=a></li><li class=a></li><li class=a></li></ul>"},
      {"ul:first-child li", "<div><ul><li></li></ul><ul><li></li></ul></div>"},
      {"h1 + ul li", "<h1></h1><ul><li></li></ul><h2></h2><ul><li></li></ul>"},
      {"h1 ~ p", "<div><p></p><h1></h1><p></p></div>"},
      {"#x li", "<ul id=x><li></li></ul><ul id=y><li></li></ul>"},
      {"[id^=y] b", "<p id=x1><b></b></p><p id=y1><b></b></p>"},
      {"[data-k='2'] li", "<ul data-k=1><li></li></ul><ul data-k=2><li></li></ul>"},
      {"li[data-k='2']", "<ul><li data-k=1></li><li data-k=2></li></ul>"},
      {"a[href$='.pdf'] b", "<p><a href='x.pdf'><b>x</b></a><a href='x.htm'><b>y</b></a></p>"},
  };
  for (const TCase& c : cases) {
    const TStyledCount count = ExpectStyledAsMatchedAlone(
        c.Selector, Repeat(std::string("<section>") + c.Unit + "</section>", 3));
    // The case tells elements apart.
    EXPECT_GT(count.Styled, 0) << c.Selector;
    EXPECT_GT(count.Plain, 0) << c.Selector;
  }
}

// The same over pages made at random from a few kinds of elements, classes,
// ids, data, link and style attributes, repeated in sections, against
// selectors made from compounds of the same and every combinator.
// What random pages are made of: the tags and attributes of their elements,
// the compounds of their rules, and what holds each tree.
struct TRandomPageParts {
  std::vector<const char*> Tags, Attributes, Compounds;
  std::string Open, Close;
};

void ExpectRandomPagesStyleAsMatchedAlone(const TRandomPageParts& parts, unsigned seed) {
  std::mt19937 random(seed);
  auto pick = [&random](const auto& options) {
    return options[std::uniform_int_distribution<size_t>(0, std::size(options) - 1)(random)];
  };
  auto chance = [&random](int percent) {
    return std::uniform_int_distribution<int>(0, 99)(random) < percent;
  };
  const char* styles[] = {" style='opacity: 0.5'", " style='opacity:0.5'",
                          " style='opacity: 0.25'"};
  const char* combinators[] = {" ", " > ", " + ", " ~ "};
  std::function<std::string(int)> tree = [&](int depth) {
    std::string html;
    const int children = depth < 4 ? std::uniform_int_distribution<int>(0, 3)(random) : 0;
    for (int i = 0; i < children; ++i) {
      const std::string tag = pick(parts.Tags);
      html += "<" + tag + (chance(40) ? pick(parts.Attributes) : "") +
              (chance(30) ? pick(styles) : "") + ">" + tree(depth + 1) + "</" + tag + ">";
    }
    return html;
  };
  for (int page = 0; page < 40; ++page) {
    std::string selectors;
    for (int rule = 0; rule < 3; ++rule) {
      std::string selector = pick(parts.Compounds);
      if (chance(60)) selector = std::string(pick(parts.Compounds)) + pick(combinators) + selector;
      selectors += (rule > 0 ? ", " : "") + selector;
    }
    ExpectStyledAsMatchedAlone(selectors, Repeat(parts.Open + tree(0) + parts.Close, 3));
  }
}

TEST(StyleSharingTest, RandomPagesStyleAsTheirElementsMatchAlone) {
  ExpectRandomPagesStyleAsMatchedAlone(
      {{"div", "p", "ul", "li", "span", "a", "b"},
       {" class=a", " class='a b'", " id=x", " id=y1", " data-k=1", " data-k=2", " href=x.pdf",
        " href=''", " title=t", " lang=fr"},
       {"div",
        "li",
        "span",
        "a",
        "b",
        "*",
        ".a",
        ".b",
        "#x",
        "[id^=y]",
        "[data-k='2']",
        "[href$='.pdf']",
        "a:link",
        "[title=t]",
        ":first-child",
        ":last-child",
        ":nth-child(odd of .a)",
        ":only-of-type",
        ":not(.a)",
        ":is(ul, p) > *",
        ":lang(fr)",
        "[style*='0.5']"},
       "<section>",
       "</section>"},
      38);
}

// Shapes in an inline svg that differ in geometry and paint attributes
// alone share a style; rules reading those attributes, on the shapes or
// through them, still style each as it matches alone.
TEST(StyleSharingTest, RandomSvgDrawingsStyleAsTheirElementsMatchAlone) {
  ExpectRandomPagesStyleAsMatchedAlone(
      {{"g", "path", "path", "rect", "circle"},
       {" fill=red", " fill=blue", " d='M1 1'", " d='M2 2'", " stroke=red", " class=a", " id=x",
        " lang=fr", " data-k=1", " fill=red stroke=blue"},
       {"path", "rect", "g", "*", "[fill=red]", "[fill]", "[d^='M1']", ":not([stroke])",
        "[fill=red] > *", "[fill=blue] + path", "[stroke] ~ rect", ":first-child", ".a", "#x",
        ":lang(fr)", ":is([fill=red], rect)", "[style*='0.5']", ":nth-child(even of [fill])"},
       "<svg width=10 height=10>",
       "</svg>"},
      41);
}

// The inline svg element for svg, a plain element for every other tag.
std::unique_ptr<TLumoraHtmlTag> SvgOrPlainTag(TLumoraDocument* document, std::string_view tag) {
  if (tag == "svg") return std::make_unique<TLumoraElSvg>(document);
  return std::make_unique<TLumoraHtmlTag>(document);
}

TEST(StyleSharingTest, SvgShapesShareThroughTheirGeometryAndPaint) {
  struct TCase {
    const char* Body;
    const char* Css;
    // Whether the second and third shapes under the element "parent" hold
    // one style object.
    bool SecondAndThirdShare;
  };
  const TCase cases[] = {
      {"<svg><g id=parent><path d='M0 0'/><path d='M1 1' fill=red /><rect width=2 "
       "fill=blue /></g></svg>",
       "", false},
      {"<svg><g id=parent><path/><path d='M1 1' fill=red /><path d='M2 2' stroke=blue /></g></svg>",
       "", true},
      {"<svg><g id=parent><path/><path fill=red /><path fill=blue /></g></svg>",
       "[fill=red] { color: red }", false},
      {"<svg><g id=parent><path/><path d=a style='color:red'/><path d=b style='color:red'/></g>"
       "</svg>",
       "", true},
      {"<svg><g id=parent><path/><path d=a style='color:red'/><path d=b style='color:lime'/></g>"
       "</svg>",
       "", false},
      // Not leaves: their children are matched alike through them.
      {"<svg><g id=parent><g/><g fill=red><path/></g><g fill=blue><path/></g></g></svg>", "",
       false},
      // Not in an svg.
      {"<div id=parent><p></p><p title=a></p><p title=b></p></div>", "", false},
  };
  for (const TCase& c : cases) {
    TStyledPage page(c.Body, c.Css, SvgOrPlainTag);
    const std::vector<TLumoraElement*> children = TaggedChildren(page.Tag("parent"));
    ASSERT_EQ(children.size(), 3u) << c.Body;
    EXPECT_EQ(SameStyle(children[1], children[2]), c.SecondAndThirdShare) << c.Body << " " << c.Css;
  }

  // Groups differing by an attribute that a rule reads on their children:
  // the children are matched each on their own.
  TBuiltPage page(
      "<style>[fill=red] > path { color: red }</style><svg><g fill=red><path id=a /></g>"
      "<g fill=blue><path id=b /></g></svg>");
  EXPECT_EQ(ById(*page.Document, "a")->GetCss().Color.Red, 255);
  EXPECT_EQ(ById(*page.Document, "b")->GetCss().Color.Red, 0);
}

// Rules that make generated content or count run for each element: an
// element whose kind matched them before still makes its own content from
// its own attributes and counters.
TEST(StyleSharingTest, ElementsAlikeMakeTheirOwnGeneratedContentAndCounts) {
  TBuiltPage page(
      "<style>body { counter-reset: n } li { counter-increment: n }"
      " li::after { content: counter(n) } b::before { content: attr(data-n) }</style>" +
      Repeat("<section><ul><li><b data-n=x></b></li><li><b data-n=y></b></li></ul></section>", 3));
  std::string counts;
  std::string made;
  for (TLumoraElement* element : page.Document->GetElements()) {
    TLumoraHtmlTag* tag = element->AsHtmlTag();
    if (!tag || tag->IsGenerated()) continue;
    const bool item = tag->GetTag() == psid_li;
    TLumoraElement* generated = item ? tag->GetAfterElement(false) : tag->GetBeforeElement(false);
    if (!generated) continue;
    std::string text;
    generated->GetText(text);
    (item ? counts : made) += text + " ";
  }
  EXPECT_EQ(counts, "1 2 3 4 5 6 ");
  EXPECT_EQ(made, "x y x y x y ");
}

// Matching work stays with the kinds of elements, not their number: a page
// repeating one section takes its rules from the first.
// Cells that took their rules over from another hold one list between
// them; reading leaves it shared, writing makes the writer's its own, and
// the list outlives whichever holder goes first.
TEST(StyleSharingTest, ElementsThatTookRulesOverShareOneListUntilOneWrites) {
  TBuiltPage page(
      "<style>td { color: blue }</style>"
      "<table><tr><td>a</td><td>b</td><td>c</td><td>d</td></tr></table>");
  std::vector<TLumoraHtmlTag*> cells;
  for (TLumoraElement* element : page.Document->GetElements())
    if (element->GetTagName() == "td") cells.push_back(element->AsHtmlTag());
  ASSERT_EQ(cells.size(), 4u);
  auto list = [](const TLumoraHtmlTag* cell) { return &cell->GetUsedSelectors(); };
  for (const TLumoraHtmlTag* cell : cells) EXPECT_EQ(list(cell), list(cells[0]));
  const size_t count = list(cells[0])->size();
  ASSERT_GT(count, 0u);

  cells[1]->GetUsedSelectors().front().Used = false;
  EXPECT_NE(list(cells[1]), list(cells[0]));
  EXPECT_TRUE(list(cells[0])->front().Used);
  EXPECT_EQ(list(cells[2]), list(cells[0]));

  page.Document->RemoveElement(cells[0]);
  cells[3]->DropUsedSelectors();
  EXPECT_TRUE(list(cells[3])->empty());
  EXPECT_EQ(list(cells[2])->size(), count);
  EXPECT_TRUE(list(cells[2])->front().Used);
}

TEST(StyleSharingTest, RepeatedKindsOfElementsAreMatchedOnce) {
  auto stepsFor = [](int sections) {
    TBuiltPage page(
        "<style>section ul li { color: red } table td { color: blue }</style>" +
        Repeat("<section><ul><li>a</li><li>b</li></ul><table><tr><td>x</td><td>y</td></tr>"
               "</table><p><b>c</b> <a href='#a'>d</a></p></section>",
               sections));
    return page.Document->GetMatchState().StepsSpent();
  };
  const int64_t few = stepsFor(10);
  const int64_t many = stepsFor(100);
  EXPECT_GT(few, 0);
  EXPECT_LT(many, 2 * few);
}

// A ::before takes its declarations from its owner's rules: it shares when
// the owners do, while what it holds still comes from its own owner.
TEST(StyleSharingTest, GeneratedElementsShareThroughTheirOwners) {
  TFakeContainer container;
  container.Log.Recording = false;
  auto document = TLumoraDocument::CreateFromString(
      "<style>p::before { content: attr(data-n) } .b p::before { color: red }</style>"
      "<section><p id=a data-n=1></p></section><section><p id=b data-n=2></p></section>"
      "<section class=b><p id=c data-n=3></p></section>",
      &container, "", "", false);
  auto before = [&](const char* id) {
    return static_cast<TLumoraHtmlTag*>(document->FindElementById(id))->GetBeforeElement(false);
  };
  auto text = [](const TLumoraElement* element) {
    std::string held;
    element->GetText(held);
    return held;
  };
  ASSERT_TRUE(before("a") && before("b") && before("c"));
  EXPECT_TRUE(SameStyle(before("a"), before("b")));
  EXPECT_EQ(text(before("a")), "1");
  EXPECT_EQ(text(before("b")), "2");
  EXPECT_FALSE(SameStyle(before("a"), before("c")));
  EXPECT_EQ(before("c")->GetCss().Color.Red, 255);
  EXPECT_EQ(before("a")->GetCss().Color.Red, 0);
}

// The cache lives for one styling walk and is bounded: past its bound it
// starts afresh and goes on sharing, and a restyle computes anew.
TEST(StyleSharingTest, CachedStylesFollowTheBoundAndRestyles) {
  // More distinct classes than the cache holds, then two cousins.
  const int kDistinct = 2300;
  std::string html = "<style>.k { color: red }</style>";
  for (int i = 0; i < kDistinct; ++i) html += "<div class=d" + std::to_string(i) + "></div>";
  html += "<section><p id=a></p></section><section><p id=b></p></section>";
  TFakeContainer container;
  container.Log.Recording = false;
  auto document = TLumoraDocument::CreateFromString(html, &container, "", "", false);
  TLumoraElement* a = document->FindElementById("a");
  TLumoraElement* b = document->FindElementById("b");
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(SameStyle(a, b));
  b->SetAttribute("class", "k");
  document->Restyle();
  EXPECT_EQ(a->GetCss().Color.Red, 0);
  EXPECT_EQ(b->GetCss().Color.Red, 255);
  EXPECT_FALSE(SameStyle(a, b));
}

// Cousins that differ only in an attribute value hash alike; a page of many
// of them fills the cache with entries it must tell apart by comparison,
// and each keeps the colour its own attribute gives.
TEST(StyleSharingTest, CousinsAlikeButForAnAttributeValueKeepTheirOwnStyles) {
  const int kCells = 250;
  std::string html;
  for (int i = 0; i < 2 * kCells; ++i) {
    char colour[8];
    std::snprintf(colour, sizeof colour, "#0000%02x", i % kCells);
    html +=
        "<table><tr><td id=c" + std::to_string(i) + " bgcolor=" + colour + ">x</td></tr></table>";
  }
  TFakeContainer container;
  container.Log.Recording = false;
  auto document = TLumoraDocument::CreateFromString(html, &container, "", "", false);
  for (int i = 0; i < 2 * kCells; ++i) {
    const TLumoraElement* cell = document->FindElementById("c" + std::to_string(i));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->GetCss().Background().Color.Blue, i % kCells) << i;
  }
  // The second half repeats the first: equal inputs, one style.
  EXPECT_TRUE(SameStyle(document->FindElementById("c3"),
                        document->FindElementById("c" + std::to_string(kCells + 3))));
}

// An element that takes over a cousin's style builds its declaration block
// only when something reads it: the block then holds what matching and the
// presentational hints gave, in their order, and a custom property declared
// there reaches a descendant that computes its own style.
TEST(StyleSharingTest, SharedElementsBuildTheirDeclarationsWhenRead) {
  TFakeContainer container;
  container.Log.Recording = false;
  auto document = TLumoraDocument::CreateFromString(
      "<style>.u { --c: rgb(7, 0, 0) } .w td { background-color: blue } b { color: var(--d) }"
      "</style>"
      "<section><p id=s1 style='--d: rgb(9, 0, 0)'><b>x</b></p></section>"
      "<section><p id=s2 style='--d: rgb(9, 0, 0)'><b id=b2>y</b></p></section>"
      "<section><div class=u id=u1><table><tr><td id=t1 bgcolor=red width=9>x</td></tr></table>"
      "</div></section>"
      "<section><div class=u id=u2><p id=p2 style='color: var(--c)'>y</p></div></section>"
      "<section class=w><table><tr><td id=t2 bgcolor=red width=9>x</td></tr></table></section>",
      &container, "", "", false);
  auto* u2 = static_cast<TLumoraHtmlTag*>(document->FindElementById("u2"));
  ASSERT_TRUE(u2);
  EXPECT_TRUE(SameStyle(document->FindElementById("u1"), u2));
  EXPECT_EQ(document->FindElementById("p2")->GetCss().Color.Red, 7);
  EXPECT_EQ(u2->GetStyle().GetProperty(StrToStringId("--c")).Kind, pvTokens);
  // A style attribute's declarations are not among the matched rules.
  EXPECT_TRUE(SameStyle(document->FindElementById("s1"), document->FindElementById("s2")));
  EXPECT_EQ(document->FindElementById("b2")->GetCss().Color.Red, 9);
  // The hint beats the built-in sheet and loses to the author's rule.
  auto* t1 = static_cast<TLumoraHtmlTag*>(document->FindElementById("t1"));
  auto* t2 = static_cast<TLumoraHtmlTag*>(document->FindElementById("t2"));
  EXPECT_EQ(t1->GetCss().Background().Color.Red, 255);
  EXPECT_EQ(t2->GetCss().Background().Color.Blue, 255);
  EXPECT_EQ(t1->GetStyle().GetProperty(psid_width).Kind,
            t2->GetStyle().GetProperty(psid_width).Kind);
  EXPECT_NE(t1->GetStyle().GetProperty(psid_width).Kind, pvNone);
  EXPECT_EQ(t2->GetStyle().GetProperty(psid_background_color).Color.Blue, 255);
}

// Images read their source whether or not their declarations are built.
TEST(StyleSharingTest, ImagesThatShareReadTheirSources) {
  TFakeContainer container;
  container.Log.Recording = false;
  auto document = TLumoraDocument::CreateFromString(
      "<section><img id=a src=one.png width=4></section>"
      "<section><img id=b src=one.png width=4></section>",
      &container, "", "", false);
  const TLumoraElement* a = document->FindElementById("a");
  const TLumoraElement* b = document->FindElementById("b");
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(SameStyle(a, b));
  EXPECT_EQ(a->DumpGetName(), "img src=\"one.png\"");
  EXPECT_EQ(b->DumpGetName(), "img src=\"one.png\"");
}

// A page's text runs alternate among the styles of all its kinds of text
// elements; runs under equal parent styles still share one style, and the
// hidden content of closed details elements shares one hidden style.
TEST(StyleSharingTest, RunsAndHiddenContentShareAcrossThePage) {
  std::string section = "<section>";
  for (int k = 0; k < 12; ++k) section += "<span class=k" + std::to_string(k) + ">t</span>";
  section += "<details><summary>s</summary><p>hidden</p></details></section>";
  std::string css = "<style>";
  for (int k = 0; k < 12; ++k)
    css += ".k" + std::to_string(k) + " { font-size: " + std::to_string(10 + k) + "px }";
  css += "</style>";
  TFakeContainer container;
  container.Log.Recording = false;
  auto document =
      TLumoraDocument::CreateFromString(css + section + section, &container, "", "", false);
  std::vector<TLumoraElement*> sections;
  for (TLumoraElement* element : document->GetElements())
    if (element->GetTag() == psid_section) sections.push_back(element);
  ASSERT_EQ(sections.size(), 2u);
  const std::vector<TLumoraElement*> first = TaggedChildren(*sections[0]);
  const std::vector<TLumoraElement*> second = TaggedChildren(*sections[1]);
  ASSERT_EQ(first.size(), 13u);
  for (size_t k = 0; k < 12; ++k)
    EXPECT_TRUE(SameStyle(first[k]->GetChildren().front(), second[k]->GetChildren().front())) << k;
  const TLumoraElement* hidden1 = TaggedChildren(*first[12]).back();
  const TLumoraElement* hidden2 = TaggedChildren(*second[12]).back();
  EXPECT_EQ(hidden1->GetCss().Display, TLumoraDisplay::None);
  EXPECT_TRUE(SameStyle(hidden1, hidden2));
  static_cast<TLumoraElDetails*>(first[12])->Toggle();
  EXPECT_EQ(hidden1->GetCss().Display, TLumoraDisplay::Block);
  EXPECT_EQ(hidden2->GetCss().Display, TLumoraDisplay::None);
}

}  // namespace
}  // namespace lumora::testing
