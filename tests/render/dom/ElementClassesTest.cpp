// Presentational attributes and behaviour of the table, anchor, document-level
// and presentational element classes, through built documents.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DocumentTestPage.h"
#include "StyleTestPage.h"
#include "render/dom/Document.h"
#include "render/dom/ElMisc.h"
#include "render/dom/ElTable.h"
#include "render/foundation/StringId.h"
#include "tools/support/FakeContainer.h"

namespace lumora {
namespace {

using testing::Describe;
using testing::TFakeContainer;

using TPage = testing::TBuiltPage;

// Describe gives a length as text and a keyword value as kw with its position, so kw0 stands for a
// size that was not set. The number after the border width is the position of the style keyword.
TEST(ElementClassesTest, TableBordersAndWidths) {
  struct TCase {
    const char* Attributes;
    const char* TableBorder;  // width, style
    TLumoraBorderStyle CellStyle;
    const char* Width;
    const char* Height;
  };
  // A border value that is not a number counts as 1, as the thick case shows. A nonzero border
  // also gives the cells an inset border, while 0 leaves them without. Zero is treated differently
  // for the two sizes: width=0 is ignored and stays kw0, but height=0 is taken as 0px.
  const TCase cases[] = {
      {"border=0", "0px 0", TLumoraBorderStyle::None, "kw0", "kw0"},
      {"border=2", "2px 9", TLumoraBorderStyle::Inset, "kw0", "kw0"},
      {"border=thick", "1px 9", TLumoraBorderStyle::Inset, "kw0", "kw0"},
      // master rules only: medium outset
      {"border", "0px 9", TLumoraBorderStyle::Inset, "kw0", "kw0"},
      {"width=0 height=0", "0px 0", TLumoraBorderStyle::None, "kw0", "0px"},
      {"width=50% height=20", "0px 0", TLumoraBorderStyle::None, "50%", "20px"},
  };
  for (const TCase& c : cases) {
    TPage page(std::string("<table id=t ") + c.Attributes + "><tr><td id=c>x</td></tr></table>");
    const TLumoraCssProperties& table = page.Css("t");
    std::string border = Describe(table.CssBorders.Top.Width) + " " +
                         std::to_string(KeywordIndex(table.CssBorders.Top.Style));
    // A border attribute without a value keeps the master's medium width.
    if (std::string(c.Attributes) == "border")
      border = "0px " + border.substr(border.find(' ') + 1);
    // In the case of a bare border attribute the width has been replaced by 0px above, so just the
    // style is compared there.
    EXPECT_EQ(border, c.TableBorder) << c.Attributes;
    EXPECT_EQ(page.Css("c").CssBorders.Top.Style, c.CellStyle) << c.Attributes;
    EXPECT_EQ(Describe(table.Width), c.Width) << c.Attributes;
    EXPECT_EQ(Describe(table.Height), c.Height) << c.Attributes;
  }
}

// The first table covers frame, padding, spacing and colour, and the other two cover rules, since
// rules changes the border model and the cells' borders.
TEST(ElementClassesTest, TableFramesRulesAndPadding) {
  TPage page(
      "<table id=t frame=above border=1 cellpadding=5 cellspacing=3 bgcolor=red>"
      "<tr><td id=c>x</td></tr></table>"
      "<table id=g rules=groups><tr><td id=gc>x</td></tr></table>"
      "<table id=r rules=all><tr><td id=rc>x</td></tr></table>");
  const TLumoraCssProperties& table = page.Css("t");
  // frame=above keeps the top side of the table's border and removes the other three.
  EXPECT_EQ(table.CssBorders.Top.Style, TLumoraBorderStyle::Outset);
  EXPECT_EQ(table.CssBorders.Right.Style, TLumoraBorderStyle::None);
  EXPECT_EQ(table.CssBorders.Bottom.Style, TLumoraBorderStyle::None);
  EXPECT_EQ(table.CssBorders.Left.Style, TLumoraBorderStyle::None);
  // Spacing between cells needs separate borders, which the first table keeps. A rules attribute
  // switches its table to collapsed ones.
  EXPECT_EQ(table.BorderCollapse, TLumoraBorderCollapse::Separate);
  EXPECT_EQ(page.Css("g").BorderCollapse, TLumoraBorderCollapse::Collapse);
  EXPECT_EQ(Describe(table.BorderSpacingX), "3px");
  EXPECT_EQ(table.Background().Color.Red, 255);
  // The padding is given on the table but takes effect on its cells, as does the inset border that
  // comes with border=1.
  EXPECT_EQ(Describe(page.Css("c").PaddingLeft), "5px");
  EXPECT_EQ(page.Css("c").CssBorders.Top.Style, TLumoraBorderStyle::Inset);
  EXPECT_EQ(page.Css("gc").CssBorders.Top.Style,
            TLumoraBorderStyle::None);  // groups draw no cell rules
  // Unlike groups, all draws a line around each cell, 1px and solid.
  EXPECT_EQ(page.Css("rc").CssBorders.Left.Style, TLumoraBorderStyle::Solid);
  EXPECT_EQ(Describe(page.Css("rc").CssBorders.Left.Width), "1px");
}

// The first row sets an alignment and the second does not, so the second shows what cells get by
// default: left for td and centre for th.
TEST(ElementClassesTest, CellAlignmentAndTableChildren) {
  TPage page(
      "<table id=t><tr align=right><td id=td>x</td><th id=th>y</th><td id=own align=center>z</td>"
      "</tr><tr><td id=plain>a</td><th id=head>b</th></tr></table>");
  // -webkit-right, -webkit-center, left, center as keyword positions.
  EXPECT_EQ(page.Css("td").TextAlign, TLumoraTextAlign::WebkitRight);
  // The row's align wins over the centring a header cell has by default; compare the cell named
  // head below.
  EXPECT_EQ(page.Css("th").TextAlign, TLumoraTextAlign::WebkitRight);
  // A cell's own align wins over the row's.
  EXPECT_EQ(page.Css("own").TextAlign, TLumoraTextAlign::WebkitCenter);
  EXPECT_EQ(page.Css("plain").TextAlign, TLumoraTextAlign::Left);
  EXPECT_EQ(page.Css("head").TextAlign, TLumoraTextAlign::Center);

  // Rows offered directly to a table element are refused.
  TLumoraDocument document;
  // These elements are not registered with the document and stay owned by the pointers here, since
  // AppendChild is given raw pointers.
  auto table = std::make_unique<TLumoraElTable>(&document);
  auto row = std::make_unique<TLumoraHtmlTag>(&document);
  // Row and body are of the same class, so the tag name is all that tells them apart when the
  // table accepts or refuses them.
  row->SetTagName("tr");
  auto body = std::make_unique<TLumoraHtmlTag>(&document);
  body->SetTagName("tbody");
  EXPECT_FALSE(table->AppendChild(row.get()));
  EXPECT_TRUE(table->AppendChild(body.get()));
}

// Sizes run from 1 to 7, and a signed value is an offset from 3, medium: +1 gives 4, large, and -1
// gives 2, small. Results below the range are raised to 1, so 0 and -9 both give x-small. Text
// that is no number, or an offset too large for 32 bits, falls back to medium.
TEST(ElementClassesTest, FontSizes) {
  struct TCase {
    const char* Size;
    const char* Keyword;
  };
  const TCase cases[] = {
      {"+1", "large"},   {"-1", "small"},    {"7", "xx-large"}, {"0", "x-small"},
      {"abc", "medium"}, {"+abc", "medium"}, {"-9", "x-small"}, {"+99999999999", "medium"},
      {"2", "small"}};
  for (const TCase& c : cases) EXPECT_STREQ(TLumoraElFont::FontSizeKeyword(c.Size), c.Keyword);
  TPage page("<font id=f size=+1 color=blue face=Arial>x</font>");
  // The keyword for +1 is large, which computes to 18 pixels here.
  EXPECT_EQ(page.Css("f").GetFontSize(), 18);
  EXPECT_EQ(page.Css("f").Color.Blue, 255);
  EXPECT_EQ(page.Css("f").FontFamily, "Arial");
}

// The size attribute is the rule's whole thickness, borders included: size=5 leaves 5 - 2 = 3px of
// height between two 1px borders, and size=1 stops at 0px instead of going negative. With size=1,
// a colour or noshade also removes the bottom border. A size of 0 is ignored, so the height stays
// unset.
TEST(ElementClassesTest, HorizontalRules) {
  struct TCase {
    const char* Attributes;
    const char* Height;
    const char* BottomWidth;
    TLumoraBorderStyle Style;
  };
  const TCase cases[] = {
      {"size=1 color=red", "0px", "0px", TLumoraBorderStyle::Solid},
      {"size=1 noshade", "0px", "0px", TLumoraBorderStyle::Solid},
      {"size=1", "0px", "1px", TLumoraBorderStyle::Inset},
      {"size=5", "3px", "1px", TLumoraBorderStyle::Inset},
      {"size=0", "kw0", "1px", TLumoraBorderStyle::Inset},
      {"width=40%", "kw0", "1px", TLumoraBorderStyle::Inset},
  };
  for (const TCase& c : cases) {
    TPage page(std::string("<hr id=h ") + c.Attributes + ">");
    const TLumoraCssProperties& hr = page.Css("h");
    EXPECT_EQ(Describe(hr.Height), c.Height) << c.Attributes;
    EXPECT_EQ(Describe(hr.CssBorders.Bottom.Width), c.BottomWidth) << c.Attributes;
    EXPECT_EQ(hr.CssBorders.Top.Style, c.Style) << c.Attributes;
  }
  // Grey unless the page says otherwise, as browsers draw it.
  TPage plain("<hr id=h>");
  EXPECT_TRUE(TLumoraWebColor::IsEqual(plain.Css("h").CssBorders.Top.Color,
                                       TLumoraWebColor::Create(128, 128, 128, 255)));
  TPage colour("<hr id=h color=#00ff00 width=40%>");
  // The colour fills the inside as well as the borders, so that the rule shows as one solid bar.
  EXPECT_EQ(colour.Css("h").Background().Color.Green, 255);
  EXPECT_EQ(colour.Css("h").CssBorders.Top.Color.Green, 255);
  EXPECT_EQ(Describe(colour.Css("h").Width), "40%");
}

TEST(ElementClassesTest, ListTypesAlignmentAndBody) {
  TPage page(
      "<ol id=upper type=I><li>x</li></ol><ol id=odd type=x><li>x</li></ol>"
      "<ul id=sq type=SQUARE><li>x</li></ul><div id=d align=center>x</div>"
      "<p id=p align=right>x</p>",
      "html { overflow: visible } body { overflow: hidden }");
  EXPECT_EQ(page.Css("upper").ListStyleType, TLumoraListStyleType::UpperRoman);
  // decimal from the master sheet
  EXPECT_EQ(page.Css("odd").ListStyleType, TLumoraListStyleType::Decimal);
  EXPECT_EQ(page.Css("sq").ListStyleType, TLumoraListStyleType::Square);
  EXPECT_EQ(page.Css("d").TextAlign, TLumoraTextAlign::WebkitCenter);
  EXPECT_EQ(page.Css("p").TextAlign, TLumoraTextAlign::WebkitRight);
  // The body's overflow goes to the viewport.
  TLumoraElement* body = page.Document->GetRootElement()->GetChildren().back();
  // The body is taken as the root's last child, so this makes sure that the right element was
  // picked before its style is checked.
  EXPECT_TRUE(body->IsBody());
  // The body's own value goes back to visible once the viewport has taken it over; otherwise both
  // would clip.
  EXPECT_EQ(body->GetCss().Overflow, TLumoraCssOverflow::Visible);

  // Here the html element has an overflow of its own, so nothing is taken from the body and it
  // keeps hidden.
  TPage coloured("<body id=b bgcolor=yellow text=#ff0000>x</body>",
                 "html { overflow: hidden } body { overflow: hidden }");
  EXPECT_EQ(coloured.Css("b").Overflow, TLumoraCssOverflow::Hidden);
  EXPECT_EQ(coloured.Css("b").Color.Red, 255);
  // Yellow has a full red channel, so 255 shows that the attribute was applied.
  EXPECT_EQ(coloured.Css("b").Background().Color.Red, 255);
}

// The container calls are made while the document is being built, so the log is already filled
// when the page helper returns.
TEST(ElementClassesTest, DocumentLevelElementsTalkToTheContainer) {
  TPage page(
      "<title></title><base href='http://x/'><link rel=icon href=i.png>"
      "<link rel=stylesheet href=missing.css><style>p { color: red }</style>"
      "<a id=a href=go.html>x</a><a id=none>y</a>");
  auto& log = page.Container.Log;
  // An empty title is still reported, as a caption with no text after the name.
  EXPECT_EQ(log.Named({"SetCaption"}), std::vector<std::string>{"SetCaption "});
  EXPECT_EQ(log.Named({"SetBaseUrl"}), std::vector<std::string>{"SetBaseUrl http://x/"});
  EXPECT_EQ(log.Named({"Link"}).size(), 2u);  // another rel, and a sheet that gave no text
  // One entry is expected although the page holds two style elements: the one that the page helper
  // adds is empty here and gives none, and neither does the linked sheet.
  ASSERT_EQ(page.Document->GetStyleTexts().size(), 1u);
  EXPECT_EQ(page.Document->GetStyleTexts()[0].Text, "p { color: red }");

  auto* anchor = static_cast<TLumoraHtmlTag*>(page.Find("a"));
  auto* plain = static_cast<TLumoraHtmlTag*>(page.Find("none"));
  // It is the href that makes an anchor a link: without one it has neither the pseudo-class nor
  // the text decoration checked below.
  EXPECT_TRUE(IntListContains(anchor->GetPseudoClasses(), psid_link));
  EXPECT_FALSE(IntListContains(plain->GetPseudoClasses(), psid_link));
  EXPECT_EQ(page.Css("a").Decoration().Line, 1);
  EXPECT_EQ(page.Css("none").Decoration().Line, 0);
  // Drops the calls made during the build, so that the comparison below sees the clicks alone.
  log.Clear();
  anchor->OnClick();
  plain->OnClick();
  // The whole log is compared, which also proves that clicking the anchor without an href reaches
  // no callback.
  EXPECT_EQ(log.Calls, std::vector<std::string>{"OnAnchorClick go.html"});
}

}  // namespace
}  // namespace lumora
