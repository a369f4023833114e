// Elements with equal computed styles share one object: siblings styled by
// the same rules, text runs under equal parents, and the property groups
// most styles leave at their defaults or take over from the parent.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "StyleTestPage.h"
#include "render/dom/Document.h"
#include "render/dom/ElText.h"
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
      {"<p></p><p style='color: red'></p><p style='color: red'></p>", "", {0, 255, 255}, false},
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

}  // namespace
}  // namespace lumora::testing
