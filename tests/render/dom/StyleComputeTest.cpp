// Computed values of elements styled through their style attributes.
#include <gtest/gtest.h>

#include <string>

#include "StyleTestPage.h"
#include "render/css/CustomProperties.h"
#include "render/foundation/Limits.h"
#include "render/foundation/StringId.h"
#include "tools/support/HostileShapes.h"

namespace lumora {
namespace {

using testing::Describe;
using testing::TStyledPage;

// A parent and a child, each with its own style attribute.
TStyledPage Pair(const std::string& parentStyle, const std::string& childStyle,
                 const std::string& childTag = "span") {
  // The style attributes are written in double quotes, so the styles passed in must not contain
  // any. The page is built directly in the caller's object, without a copy or a move.
  return TStyledPage("<div id=p style=\"" + parentStyle + "\"><" + childTag + " id=c style=\"" +
                     childStyle + "\"></" + childTag + "></div>");
}

TEST(StyleComputeTest, VarSubstitution) {
  struct TCase {
    const char* Child;
    const char* Width;
  };
  // Names match without regard to case. A missing variable with no fallback, or an empty one,
  // leaves the width at its initial value, kw0, as do a name without dashes and a stray token
  // before the closing bracket. Cycles end the same way, whether a name refers to itself or two
  // refer to each other.
  const TCase cases[] = {
      {"width: var(--a)", "10px"},
      {"width: VAR(--A)", "10px"},
      {"width: var(--b)", "10px"},  // --b: var(--a) on the parent
      {"width: var(--missing, 20px)", "20px"},
      {"width: var(--missing)", "kw0"},
      {"width: var(--missing,)", "kw0"},
      {"width: var(a)", "kw0"},
      {"width: var(--a 1px)", "kw0"},
      {"width: calc(var(--a) * 3)", "30px"},
      {"width: var(--missing, var(--a))", "10px"},
      {"--c: var(--c); width: var(--c)", "kw0"},
      {"--d: var(--e); --e: var(--d); width: var(--d)", "kw0"},
      {"--a: var(--a); width: var(--a, 4px)", "kw0"},
      {"--g: 7px; width: var(--g)", "7px"},
  };
  for (const TCase& c : cases) {
    // The child inherits --a and --b from the parent. A declaration of its own hides the inherited
    // one, so --a: var(--a) on the child refers to itself and does not pick up the parent's 10px.
    TStyledPage page = Pair("--a: 10px; --b: var(--a)", c.Child);
    EXPECT_EQ(Describe(page.Css("c").Width), c.Width) << c.Child;
  }
}

TEST(StyleComputeTest, SameVariableTwiceInOneValueResolves) {
  // Using one variable twice side by side is no cycle: only a variable met again while it is
  // itself being resolved is. With three margin values the second serves left and right, and the
  // third the bottom.
  TStyledPage page = Pair("--m: 6px", "margin: var(--m) var(--m) 2px; padding: var(--m)");
  const TLumoraCssProperties& css = page.Css("c");
  EXPECT_EQ(Describe(css.MarginTop), "6px");
  EXPECT_EQ(Describe(css.MarginLeft), "6px");
  EXPECT_EQ(Describe(css.MarginBottom), "2px");
  EXPECT_EQ(Describe(css.PaddingRight), "6px");
}

TEST(StyleComputeTest, SubstitutionIsBoundedInSizeAndDepth) {
  // Each level doubles: 2^20 tokens would result.
  std::string doubling = "--v0: 1px 1px";
  for (int i = 1; i <= 20; ++i)
    doubling += "; --v" + std::to_string(i) + ": var(--v" + std::to_string(i - 1) + ") var(--v" +
                std::to_string(i - 1) + ")";
  // The margin asks for the whole expansion, which is refused, so the margin stays 0. --v3 does
  // resolve, to 2 times 2^3 = 16 tokens, so its 1px fallback is not used, and the result is then
  // rejected as a width.
  TStyledPage wide = Pair(doubling, "margin: var(--v20); width: var(--v3, 1px)");
  EXPECT_EQ(Describe(wide.Css("c").MarginTop), "0");
  EXPECT_EQ(Describe(wide.Css("c").Width), "kw0");  // 16 tokens: not a width

  // Declared from the far end, so each link needs the whole rest of the
  // chain at once.
  std::string chain;
  // Each link refers to the next lower number and --w0 ends the chain at 9px. Reading --w600 goes
  // past the depth limit and fails, but --w20 needs only 20 links and resolves, so a long chain
  // does not spoil its short end.
  for (int i = 600; i >= 1; --i)
    chain += "--w" + std::to_string(i) + ": var(--w" + std::to_string(i - 1) + "); ";
  chain += "--w0: 9px";
  TStyledPage deep = Pair(chain, "width: var(--w600); height: var(--w20)");
  EXPECT_EQ(Describe(deep.Css("c").Width), "kw0");
  EXPECT_EQ(Describe(deep.Css("c").Height), "9px");
}

TEST(StyleComputeTest, SubstitutionIsBoundedInBytes) {
  // Few tokens, many bytes: copies of one long string.
  const std::string text(kMaxVarSubstitutionBytes / 8, 'x');
  // One copy takes an eighth of the byte limit. Seven copies stay under it, at seven eighths, and
  // nine go over it, so the pair brackets the limit while the token count stays tiny.
  for (int copies : {7, 9}) {
    std::string uses;
    for (int i = 0; i < copies; ++i) uses += " var(--s)";
    // The style attribute is in single quotes here because the long string inside it needs the
    // double ones.
    TStyledPage page("<div style='--s: \"" + text + "\"; --t:" + uses +
                     "'><p id=c style='content: var(--t)'></p></div>");
    // With seven copies the content holds all the text and a little more, so it is longer than
    // seven times one copy. With nine the value is dropped and the content stays short. Both
    // outcomes fit the one comparison.
    EXPECT_EQ(page.Css("c").Generated().Content.size() > text.size() * 7, copies == 7) << copies;
  }
}

TEST(StyleComputeTest, CustomPropertiesResolveOnlyWhenReadAndStaySmall) {
  // --top stands for 2^40 tokens.
  const std::string fanOut = testing::VarFanOutDeclarations(40);
  // Nothing in this style uses var(), so the declarations are kept unresolved and the element's
  // table of computed values stays empty.
  TStyledPage unread("<div id=d style='" + fanOut + "; width: 5px'></div>");
  EXPECT_EQ(Describe(unread.Css("d").Width), "5px");
  EXPECT_EQ(unread.Tag("d").GetCustomPropertyTable().Count(), 0u);

  // Reading --top makes the table fill, yet the width fails, since the value is far too large to
  // expand. --v0, at the bottom of the same chain, still gives its 1px.
  TStyledPage read("<div id=d style='" + fanOut +
                   "; width: var(--top); margin-left: var(--v0)'></div>");
  EXPECT_EQ(Describe(read.Css("d").Width), "kw0");
  EXPECT_EQ(Describe(read.Css("d").MarginLeft), "1px");
  // Each level holds its own few tokens, not the text it stands for.
  EXPECT_LE(read.Tag("d").GetCustomPropertyTable().OwnTokenCount(), 41 * 4);
}

TEST(StyleComputeTest, InheritingElementsShareOneComputedValue) {
  // c2 sets its own --a but inherits --b, so it can show which --a went into --b. The span g is
  // two levels below p, so sharing is tested over more than one step.
  TStyledPage page(
      "<div id=p style='--a: 3px; --b: var(--a) var(--a)'>"
      "<p id=c1 style='margin: var(--b)'><span id=g style='padding: var(--b)'></span></p>"
      "<p id=c2 style='--a: 9px; margin: var(--b)'></p></div>");
  const int32_t b = StrToStringId("--b");
  // Only the address is kept, for comparison with the ones below. The null check matters because,
  // if nothing resolved, null would equal null and the loop would pass.
  const TLumoraCustomValue* declared = ResolveCustomProperty(b, page.Tag("p")).Value.get();
  ASSERT_NE(declared, nullptr);
  for (const char* id : {"c1", "g", "c2"})
    EXPECT_EQ(ResolveCustomProperty(b, page.Tag(id)).Value.get(), declared) << id;
  // --b took --a where it was declared, not where it is read.
  EXPECT_EQ(Describe(page.Css("c2").MarginRight), "3px");
  EXPECT_EQ(Describe(page.Css("g").PaddingTop), "3px");
}

// A rebuilt element computes its custom properties afresh, and its
// descendants read the new values.
TEST(StyleComputeTest, RestyledElementsReadNewCustomValues) {
  TStyledPage page("<div id=p style='--a: 3px'><p id=c style='width: var(--a)'></p></div>");
  EXPECT_EQ(Describe(page.Css("c").Width), "3px");
  // Changing the attribute does not touch the styles already built. ReapplyStyles rebuilds p
  // alone, and ComputeStyles(true) then carries on to the child, whose own declarations are
  // unchanged but read the new --a.
  page.Tag("p").SetAttribute("style", "--a: 8px");
  page.Tag("p").ReapplyStyles();
  page.Tag("p").ComputeStyles(true);
  EXPECT_EQ(Describe(page.Css("c").Width), "8px");
}

TEST(StyleComputeTest, DeferredCalcResolvesWithTheElementsSizes) {
  struct TCase {
    const char* Child;
    const char* Width;
  };
  // 50vw is 400px, less 10px gives 390px. 10vh is 60px, plus 20px gives 80px. In the font-size
  // case the calc uses the parent's 20px, and the width then uses the resulting 40px. rem looks to
  // the root's 16px, not the parent's 20px. A percentage cannot be resolved yet, so it stays in
  // the value beside the pixels.
  const TCase cases[] = {
      {"width: calc(50vw - 10px)", "390px"},  // viewport 800 x 600
      {"width: calc(10vh + 1em)", "80px"},           {"width: 2em", "40px"},
      {"font-size: calc(2em); width: 1em", "40px"},  // em of the parent's 20px
      {"width: calc(1rem + 50%)", "calc(16px+50%)"},
  };
  for (const TCase& c : cases) {
    TStyledPage page = Pair("font-size: 20px", c.Child);
    EXPECT_EQ(Describe(page.Css("c").Width), c.Width) << c.Child;
  }
}

TEST(StyleComputeTest, FontSizes) {
  struct TCase {
    const char* Parent;
    const char* Child;
    float Size;
  };
  // Smaller and larger divide and multiply by 1.2, so 24 becomes 20 or 28.8. The keyword default
  // is 16, or 13 for monospace, and a size inherited from the default follows a change of family
  // in both directions. 10cqw is a tenth of the parent's 200px, or of the 800px viewport when no
  // ancestor sets a width.
  const TCase cases[] = {
      {"", "font-size: x-small", 10},
      {"", "font-size: xx-large", 32},
      {"", "font-size: medium", 16},
      {"", "font-family: monospace; font-size: medium", 13},
      {"font-size: 24px", "font-size: smaller", 20},
      {"font-size: 24px", "font-size: larger", 28.8f},
      {"font-size: 20px", "font-size: 50%", 10},
      {"font-size: 20px", "font-size: 2em", 40},
      {"font-size: 20px", "font-size: 12pt", 16},
      {"font-size: 20px", "font-size: 2rem", 32},
      {"font-size: 20px", "", 20},
      {"font-size: 16px", "font-family: monospace", 13},
      {"font-family: monospace", "font-family: serif", 16},
      {"width: 200px", "font-size: 10cqw", 20},
      {"", "font-size: 10cqw", 80},
  };
  for (const TCase& c : cases) {
    TStyledPage page = Pair(c.Parent, c.Child);
    // A tolerance is needed because 28.8 has no exact float form.
    EXPECT_NEAR(page.Css("c").GetFontSize(), c.Size, 1e-4) << c.Parent << " / " << c.Child;
  }
}

TEST(StyleComputeTest, KeywordSizesScaleADefaultOutsideTheLegacyTable) {
  testing::TFakeContainer container;
  // At this default the fixed pixel sizes do not serve, and keywords become factors of it: x-small
  // is 0.75 of 20, or 15, and xx-large is twice 20. At the usual 16, x-small is 10, which is not
  // 0.75 of 16, so the two ways can be told apart.
  container.DefaultFontSize = 20;
  TLumoraDocument document(&container);
  TLumoraHtmlTag* root = testing::BuildPage(
      document,
      "<p id=a style='font-size: x-small'></p><p id=b style='font-size: xx-large'></p>"
      "<p id=c style='font-size: medium'></p>");
  root->ComputeStyles(true);
  EXPECT_FLOAT_EQ(testing::ById(document, "a")->GetCss().GetFontSize(), 15);
  EXPECT_FLOAT_EQ(testing::ById(document, "b")->GetCss().GetFontSize(), 40);
  EXPECT_FLOAT_EQ(testing::ById(document, "c")->GetCss().GetFontSize(), 20);
}

TEST(StyleComputeTest, FontWeights) {
  struct TCase {
    const char* Parent;
    const char* Child;
    float Weight;
  };
  // Bolder and lighter step from the inherited weight to fixed levels and do not add or subtract
  // an amount. The odd starting weights 650 and 850 show that values between the levels are placed
  // in a range first.
  const TCase cases[] = {
      {"font-weight: 500", "font-weight: bolder", 700},
      {"font-weight: 600", "font-weight: bolder", 900},
      {"font-weight: 300", "font-weight: bolder", 400},
      {"font-weight: 650", "font-weight: lighter", 400},
      {"font-weight: 850", "font-weight: lighter", 700},
      {"", "font-weight: bold", 700},
      {"font-weight: 300", "", 300},
  };
  for (const TCase& c : cases) {
    TStyledPage page = Pair(c.Parent, c.Child);
    EXPECT_EQ(page.Css("c").FontWeight.Value(), c.Weight) << c.Parent << " / " << c.Child;
  }
}

TEST(StyleComputeTest, UsedBorderWidthsAndColours) {
  struct TCase {
    const char* Child;
    const char* Top;
  };
  // Widths are rounded down to whole pixels, but one above zero never falls below 1px: 2.7px gives
  // 2px, 0.5px gives 1px, 1pt is 1.33px and gives 1px. A style of none makes the width 0 whatever
  // was declared, and a style with no width takes the medium width, 3px.
  const TCase cases[] = {
      {"border: 0.5px solid", "1px"},  {"border: 2.7px solid", "2px"},
      {"border: 5px none", "0px"},     {"border-top-style: solid", "3px"},
      {"border: thick double", "5px"}, {"border: 1pt solid", "1px"},
      {"border: 0.1em solid", "1px"},
  };
  for (const TCase& c : cases) {
    TStyledPage page = Pair("", c.Child);
    EXPECT_EQ(Describe(page.Css("c").CssBorders.Top.Width), c.Top) << c.Child;
  }
  // Neither the border nor the outline names a colour, so both must take the element's own.
  TStyledPage page = Pair("", "color: rgb(255, 0, 0); border: 1px solid; outline: 2px dashed");
  const TLumoraCssProperties& css = page.Css("c");
  EXPECT_EQ(css.CssBorders.Left.Color.Red, 255);
  EXPECT_EQ(css.Outline().Color.Red, 255);
  EXPECT_EQ(css.Outline().WidthPx, 2);
  EXPECT_EQ(Pair("", "outline: 4px none").Css("c").Outline().WidthPx, 0);
}

TEST(StyleComputeTest, ZIndexAndRadii) {
  TStyledPage page = Pair("", "z-index: 99999999999; border-radius: 10% 2em");
  const TLumoraCssProperties& css = page.Css("c");
  // Numbers out of range are clamped, not wrapped. The limits are symmetric, so the lowest result
  // is one above the smallest int32_t and can still be negated.
  EXPECT_EQ(css.GetZIndex(), 2147483647);
  // The percentage is kept for later, when the box size is known, while 2em is settled now: twice
  // the default 16px.
  EXPECT_EQ(Describe(css.CssBorderRadii.TopLeftX), "10%");
  EXPECT_EQ(Describe(css.CssBorderRadii.TopRightX), "32px");
  EXPECT_EQ(Pair("", "z-index: -99999999999").Css("c").GetZIndex(), -2147483647);
  EXPECT_EQ(Pair("", "").Css("c").GetZIndex(), 0);
}

class TReplacedTag : public TLumoraHtmlTag {
 public:
  using TLumoraHtmlTag::TLumoraHtmlTag;
  // Being replaced changes the computed display: an inline img turns into an inline-block, while
  // one styled as block is left alone.
  bool IsReplaced() const override { return GetTagName() == "img"; }
};

TEST(StyleComputeTest, DisplayFixUps) {
  TStyledPage page(
      "<html id=root style='display: list-item'><body>"
      "<span id=float style='float: left'></span>"
      "<span id=abs style='position: absolute; display: inline-table; float: right'></span>"
      "<img id=img><img id=blockimg style='display: block'>"
      "<div style='display: flex'><span id=flexitem></span>"
      "<b id=flexgrid style='display: inline-grid'></b></div>"
      "<div style='display: grid'><b id=griditem style='display: inline-grid'></b></div>"
      "<div style='display: none; float: left' id=none></div>"
      "</body></html>",
      "", testing::MakeTestTag<TReplacedTag>);
  using D = TLumoraDisplay;
  struct TCase {
    const char* Id;
    D Display;
  };
  // A float, an absolutely positioned element and a flex item all become block level, and for
  // "abs" inline-table turns into table. An inline-grid is treated differently by its parent: it
  // stays as it is in a flex container and becomes grid in a grid container.
  const TCase cases[] = {
      {"root", D::Block},          {"float", D::Block},    {"abs", D::Table},
      {"img", D::InlineBlock},     {"blockimg", D::Block}, {"flexitem", D::Block},
      {"flexgrid", D::InlineGrid}, {"griditem", D::Grid},  {"none", D::None}};
  for (const TCase& c : cases) EXPECT_EQ(page.Css(c.Id).Display, c.Display) << c.Id;
  // A float has no effect on an element that is absolutely positioned or not displayed, so it is
  // computed to none in both cases.
  EXPECT_EQ(page.Css("abs").Float, TLumoraElementFloat::None);
  EXPECT_EQ(page.Css("none").Float, TLumoraElementFloat::None);
}

TEST(StyleComputeTest, LineHeightInheritsAsFactorOrPixels) {
  // A plain number is inherited as a factor and multiplied by the child's own font size, 1.5 times
  // 10. A percentage is settled on the parent, 150% of 20, and the child inherits those 30 pixels
  // whatever its font size.
  TStyledPage factor = Pair("font-size: 20px; line-height: 1.5", "font-size: 10px");
  EXPECT_EQ(factor.Css("p").LineHeightPx, 30);
  EXPECT_EQ(factor.Css("c").LineHeightPx, 15);
  TStyledPage percent = Pair("font-size: 20px; line-height: 150%", "font-size: 10px");
  EXPECT_EQ(percent.Css("p").LineHeightPx, 30);
  EXPECT_EQ(percent.Css("c").LineHeightPx, 30);
  TStyledPage normal = Pair("font-size: 20px", "");
  EXPECT_EQ(normal.Css("c").LineHeightPx, 25);  // the fake font's height
}

TEST(StyleComputeTest, VerticalAlignTakesAKeywordOrALength) {
  struct TCase {
    const char* Child;
    TLumoraVerticalAlign Align;
    const char* Shift;  // "0" when a keyword holds
  } cases[] = {
      {"vertical-align: middle", TLumoraVerticalAlign::Middle, "0"},
      {"vertical-align: 5px", TLumoraVerticalAlign::Baseline, "5px"},
      {"vertical-align: -0.5em; font-size: 10px", TLumoraVerticalAlign::Baseline, "-5px"},
      {"vertical-align: -50%", TLumoraVerticalAlign::Baseline, "-50%"},
      // Not inherited; inherit takes the parent's length.
      {"", TLumoraVerticalAlign::Baseline, "0"},
      {"vertical-align: inherit", TLumoraVerticalAlign::Baseline, "3px"},
      {"vertical-align: 5", TLumoraVerticalAlign::Baseline, "0"},
  };
  for (const TCase& c : cases) {
    TStyledPage page = Pair("vertical-align: 3px", c.Child);
    EXPECT_EQ(page.Css("c").VerticalAlign, c.Align) << c.Child;
    EXPECT_EQ(Describe(page.Css("c").VerticalAlignShift), c.Shift) << c.Child;
  }
}

TEST(StyleComputeTest, DecorationsPropagateIntoInFlowInlineChildren) {
  TStyledPage page(
      "<div id=p style='text-decoration: underline'><span id=s></span>"
      "<span id=ib style='display: inline-block'></span><span id=f style='float: left'></span>"
      "<span id=o style='text-decoration: overline'></span></div>");
  // The lines are bits that add up: the underline from the parent is 1, and with the child's own
  // overline the value is 3. An inline-block and a float start with no decoration from outside.
  EXPECT_EQ(page.Css("s").Decoration().Line, 1);
  EXPECT_EQ(page.Css("ib").Decoration().Line, 0);
  EXPECT_EQ(page.Css("f").Decoration().Line, 0);
  EXPECT_EQ(page.Css("o").Decoration().Line, 3);
}

TEST(StyleComputeTest, BackgroundLayersAndImageLoads) {
  // The background shorthand also resets the colour, so background-color: inherit has to come
  // after it to take the parent's blue.
  TStyledPage page = Pair("background-color: rgb(0, 0, 255)",
                          "background: url(a.png), none; background-color: inherit; "
                          "background-position: 1em 2px");
  const TLumoraBackground& background = page.Css("c").Background();
  // The second layer has no image but still takes a place in the list, which keeps the images in
  // step with the per-layer lists. The size is asserted before the list is indexed.
  ASSERT_EQ(background.Images.size(), 2u);
  EXPECT_EQ(background.Images[0]->Url, "a.png");
  EXPECT_EQ(background.Color.Blue, 255);
  EXPECT_EQ(Describe(background.PositionX.at(0)), "16px");
  // Computing the styles must ask the container for the image once, and the layer set to none must
  // not cause a load of it.
  int loads = 0;
  for (const std::string& call : page.Container.Log.Calls)
    if (call.rfind("LoadImage a.png", 0) == 0) ++loads;
  EXPECT_EQ(loads, 1);
  // An element with no background declarations reads the initial values: a transparent colour, the
  // padding box as origin, and no images.
  TStyledPage plain = Pair("", "");
  EXPECT_EQ(plain.Css("c").Background().Color.Alpha, 0);
  EXPECT_EQ(plain.Css("c").Background().Origin, (TLumoraIntegerList{bgPaddingBox}));
  EXPECT_TRUE(plain.Css("c").Background().Images.empty());
}

TEST(StyleComputeTest, FlexAndGridFieldsDoNotGoStaleOnARestyle) {
  TStyledPage page(
      "<div id=g style='display: grid; grid-template-columns: 1fr 2em; "
      "justify-content: center'><p id=i style='grid-column-start: 2'></p></div>");
  TLumoraHtmlTag& grid = page.Tag("g");
  // The first computation has to leave real values behind, or the checks after the restyle would
  // prove nothing. The 2em track is already turned into 32px.
  ASSERT_EQ(grid.GetCss().Grid().TemplateColumns.size(), 2u);
  EXPECT_EQ(Describe(grid.GetCss().Grid().TemplateColumns[1]), "32px");
  EXPECT_EQ(Describe(page.Css("i").Grid().ColumnStart), "2");
  grid.SetAttribute("style", "display: block");
  // Both elements are reset before one pass from the grid computes them again. Fields that the new
  // styles do not set must go back to their initial values and not keep those of the first pass.
  grid.ResetStyle();
  page.Tag("i").ResetStyle();
  grid.ComputeStyles(true);
  EXPECT_TRUE(grid.GetCss().Grid().TemplateColumns.empty());
  EXPECT_EQ(grid.GetCss().Flex().JustifyContent, TLumoraJustifyContent::FlexStart);
  // As on an element never computed.
  EXPECT_EQ(Describe(page.Css("i").Grid().ColumnStart), "0");
}

TEST(StyleComputeTest, FontsComeFromTheDocumentsCache) {
  TStyledPage page(
      "<p id=a style='font-size: 12px'></p><p id=b style='font-size: 12px'></p>"
      "<p id=c style='font-size: 14px'></p>");
  // Equal font descriptions share one handle and another size gets its own. The first check rules
  // out a match between two fonts that failed to load. In the fake font the x-height is half the
  // size, so 14 gives 7.
  EXPECT_NE(page.Css("a").FontHandle, 0u);
  EXPECT_EQ(page.Css("a").FontHandle, page.Css("b").FontHandle);
  EXPECT_NE(page.Css("a").FontHandle, page.Css("c").FontHandle);
  EXPECT_EQ(page.Css("c").FontMetrics.XHeight, 7);

  // A document without a container caches a null font with zero metrics.
  TLumoraDocument bare;
  TLumoraHtmlTag* root = testing::AddTag(bare, nullptr, "p", {{"style", "font-size: 10px"}});
  root->ComputeStyles(true);
  EXPECT_EQ(root->GetCss().FontHandle, 0u);
  EXPECT_EQ(root->GetCss().FontMetrics.XHeight, 0);
  // The failed lookup is itself an entry in the cache, so the count is one although the handle is
  // null.
  EXPECT_EQ(bare.FontCount(), 1);
  // Without a document the metrics follow the size.
  TLumoraHtmlTag loose(nullptr);
  // With no document there is no cache or container to ask, so the metrics are worked out from the
  // font size alone: the height equals it and the x-height is half of it.
  loose.SetAttribute("style", "font-size: 10px");
  loose.ComputeStyles(false);
  EXPECT_EQ(loose.GetCss().FontMetrics.XHeight, 5);
  EXPECT_EQ(loose.GetCss().FontMetrics.Height, 10);
}

}  // namespace
}  // namespace lumora
