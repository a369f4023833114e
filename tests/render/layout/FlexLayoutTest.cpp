// Flex containers: how items share the main axis (grow, shrink, limits,
// auto margins, justify-content), where lines break, how lines and items
// sit on the cross axis, order, baselines and the container's own size.
// Text uses the fixed metrics: at 16px a glyph is 8 wide and a line 20 high.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/layout/FlexContainer.h"
#include "render/layout/LayoutTestSupport.h"

namespace lumora {
namespace {

using layout_test::LayOut;

struct TRect {
  float X, Y, Width, Height;
};

// Boxes #a, #b, #c ... laid out; each case lists the expected content boxes.
struct TItemsCase {
  std::string Html;
  std::vector<TRect> Boxes;
};

void ExpectBoxes(const TItemsCase& c) {
  auto page = LayOut(c.Html);
  for (size_t i = 0; i < c.Boxes.size(); ++i) {
    const std::string id(1, static_cast<char>('a' + i));
    const TLumoraPosition box = page->Content(id);
    const TRect& want = c.Boxes[i];
    EXPECT_NEAR(box.X, want.X, 0.01) << "#" << id << " x in " << c.Html;
    EXPECT_NEAR(box.Y, want.Y, 0.01) << "#" << id << " y in " << c.Html;
    EXPECT_NEAR(box.Width, want.Width, 0.01) << "#" << id << " width in " << c.Html;
    EXPECT_NEAR(box.Height, want.Height, 0.01) << "#" << id << " height in " << c.Html;
  }
}

TEST(FlexLayoutTest, ItemsShareTheMainAxis) {
  const TItemsCase cases[] = {
      // Growth in proportion to the factors.
      {"<div style='display:flex; width:400px; height:10px'>"
       "<div id=a style='flex-grow:1; flex-basis:0'></div>"
       "<div id=b style='flex-grow:2; flex-basis:0'></div>"
       "<div id=c style='flex-grow:1; flex-basis:0'></div></div>",
       {{0, 0, 100, 10}, {100, 0, 200, 10}, {300, 0, 100, 10}}},
      // Factors summing to less than 1 take only their part.
      {"<div style='display:flex; width:400px; height:10px'>"
       "<div id=a style='flex-grow:0.25; flex-basis:0'></div></div>",
       {{0, 0, 100, 10}}},
      // Shrinking is weighted by the base size. (An automatic minimum of a
      // box with a definite width is that width, so the minimums go to 0.)
      {"<div style='display:flex; width:200px; height:10px'>"
       "<div id=a style='width:300px; min-width:0'></div>"
       "<div id=b style='width:100px; min-width:0'></div></div>",
       {{0, 0, 150, 10}, {150, 0, 50, 10}}},
      // A clamped item is frozen and the rest goes to the others.
      {"<div style='display:flex; width:400px; height:10px'>"
       "<div id=a style='flex-grow:1; flex-basis:0; max-width:50px'></div>"
       "<div id=b style='flex-grow:1; flex-basis:0'></div></div>",
       {{0, 0, 50, 10}, {50, 0, 350, 10}}},
      {"<div style='display:flex; width:200px; height:10px'>"
       "<div id=a style='width:300px; min-width:180px'></div>"
       "<div id=b style='width:100px; min-width:0'></div></div>",
       {{0, 0, 180, 10}, {180, 0, 20, 10}}},
      // The automatic minimum is the content's narrowest below a definite
      // width: empty boxes shrink as if their minimums were 0, a box of
      // content no narrower than its width keeps it.
      {"<div style='display:flex; width:200px; height:10px'>"
       "<div id=a style='width:300px'></div><div id=b style='width:100px'></div></div>",
       {{0, 0, 150, 10}, {150, 0, 50, 10}}},
      {"<div style='display:flex; width:200px; height:10px'>"
       "<div id=a style='width:300px'><div style='width:250px'></div></div>"
       "<div id=b style='width:100px'></div></div>",
       {{0, 0, 250, 10}, {250, 0, 0, 10}}},
      // The minimum wins over the maximum.
      {"<div style='display:flex; width:400px; height:10px'>"
       "<div id=a style='width:50px; min-width:80px; max-width:60px; flex-shrink:0'></div></div>",
       {{0, 0, 80, 10}}},
      // Padding and margins count in the outer sizes that are shared.
      {"<div style='display:flex; width:400px; height:10px'>"
       "<div id=a style='flex-grow:1; flex-basis:0; padding:0 10px; margin-left:20px'></div>"
       "<div id=b style='flex-grow:1; flex-basis:0'></div></div>",
       {{30, 0, 180, 10}, {220, 0, 180, 10}}},
      {"<div style='display:flex; width:330px; column-gap:10px; height:10px'>"
       "<div id=a style='width:100px'></div><div id=b style='width:100px'></div>"
       "<div id=c style='width:100px'></div></div>",
       {{0, 0, 100, 10}, {110, 0, 100, 10}, {220, 0, 100, 10}}},
      // One auto margin: a share of 50.5, then 51 single pixels.
      {"<div style='display:flex; width:201px; height:10px'>"
       "<div id=a style='width:100px; margin-left:auto'></div></div>",
       {{101.5f, 0, 100, 10}}},
      // Two auto margins centre the item.
      {"<div style='display:flex; width:300px; height:10px'>"
       "<div id=a style='width:100px; margin:0 auto'></div></div>",
       {{100, 0, 100, 10}}},
  };
  for (const TItemsCase& c : cases) ExpectBoxes(c);
}

TEST(FlexLayoutTest, BaseSizesComeFromTheBasis) {
  const TItemsCase cases[] = {
      // content and fit-content measure like min-content in a row.
      {"<div style='display:flex; width:400px'><div id=a style='flex-basis:content'>ab cd</div>"
       "<div id=b style='flex-basis:fit-content'>ab cd</div>"
       "<div id=c style='flex-basis:min-content'>ab cd</div>"
       "<div id=d style='flex-basis:max-content'>ab cd</div></div>",
       {{0, 0, 16, 40}, {16, 0, 16, 40}, {32, 0, 16, 40}, {48, 0, 40, 40}}},
      // The automatic minimum is held to the maximum, not the content.
      {"<div style='display:flex; width:50px'>"
       "<div id=a style='max-width:100px'>xxxxxxxxxxxxxxxxxxxx</div></div>",
       {{0, 0, 100, 20}}},
      // Column bases: a length rounds to whole pixels; a percentage of an
      // auto height is 0. The container stays one line whatever wraps.
      {"<div style='display:flex; flex-direction:column; flex-wrap:wrap; width:100px'>"
       "<div id=a style='flex-basis:10.4px'></div><div id=b style='flex-basis:50%'></div>"
       "<div id=c style='flex-basis:30px; padding-top:5px'></div></div>",
       {{0, 0, 100, 10}, {0, 10, 100, 0}, {0, 15, 100, 30}}},
  };
  for (const TItemsCase& c : cases) ExpectBoxes(c);
}

TEST(FlexLayoutTest, FlexFactorsAreThousandths) {
  struct TCase {
    float Factor;
    int32_t Negative;
    int32_t Expected;
  } cases[] = {
      {1.5f, 0, 1500}, {-2, 1000, 1000},           {-1, 0, 0}, {0.0004f, 0, 0}, {0.0006f, 0, 1},
      {0.0015f, 0, 2}, {1e30f, 0, kMaxFlexFactor},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(FlexFactorThousandths(c.Factor, c.Negative), c.Expected) << c.Factor;
}

TEST(FlexLayoutTest, JustifyContentPlacesTheItems) {
  const char* items =
      "<div id=a style='width:100px'></div><div id=b style='width:100px'></div></div>";
  auto row = [&](const char* style) {
    return std::string("<div style='display:flex; width:400px; height:10px; ") + style + "'>" +
           items;
  };
  struct TCase {
    std::string Html;
    float A, B;  // the x of the two items
  } cases[] = {
      {row(""), 0, 100},
      {row("justify-content:flex-end"), 200, 300},
      {row("justify-content:center"), 100, 200},
      {row("justify-content:space-between"), 0, 300},
      {row("justify-content:space-around"), 50, 250},
      {row("justify-content:space-evenly"), 66.67f, 233.33f},
      {row("justify-content:end"), 200, 300},
      // Reversed: flex-start packs at the far end, the first item rightmost.
      {row("flex-direction:row-reverse"), 300, 200},
      {row("flex-direction:row-reverse; justify-content:flex-end"), 100, 0},
      {row("flex-direction:row-reverse; justify-content:start"), 100, 0},
  };
  for (const TCase& c : cases) {
    auto page = LayOut(c.Html);
    EXPECT_NEAR(page->Content("a").X, c.A, 0.01) << c.Html;
    EXPECT_NEAR(page->Content("b").X, c.B, 0.01) << c.Html;
  }
  // A single item: space-between sits at the start; space-around with
  // negative free space centres it so it overflows both ends alike.
  const TItemsCase single[] = {
      {"<div style='display:flex; width:400px; height:10px; justify-content:space-between'>"
       "<div id=a style='width:100px'></div></div>",
       {{0, 0, 100, 10}}},
      {"<div style='display:flex; width:100px; height:10px; justify-content:space-around'>"
       "<div id=a style='width:200px; flex-shrink:0'></div></div>",
       {{-50, 0, 200, 10}}},
      {"<div style='display:flex; flex-direction:column; height:100px; width:50px; "
       "justify-content:left'><div id=a style='height:10px'></div></div>",
       {{0, 0, 50, 10}}},
  };
  for (const TItemsCase& c : single) ExpectBoxes(c);
}

TEST(FlexLayoutTest, LinesBreakWhereTheNextItemNoLongerFits) {
  struct TCase {
    const char* LastWidth;
    float LastX, LastY;
  } cases[] = {
      {"100px", 200, 0},     // the sizes add up to the width exactly
      {"100.02px", 0, 10},   // 0.02 more wraps the last item
      {"100.005px", 200, 0}  // within the 0.01 allowance
  };
  for (const TCase& c : cases) {
    const std::string html = std::string(
                                 "<div style='display:flex; flex-wrap:wrap; width:300px'>"
                                 "<div style='width:100px; height:10px; flex-shrink:0'></div>"
                                 "<div style='width:100px; height:10px; flex-shrink:0'></div>"
                                 "<div id=a style='height:10px; flex-shrink:0; width:") +
                             c.LastWidth + "'></div></div>";
    auto page = LayOut(html);
    EXPECT_NEAR(page->Content("a").X, c.LastX, 0.001) << c.LastWidth;
    EXPECT_NEAR(page->Content("a").Y, c.LastY, 0.001) << c.LastWidth;
  }
  // A line break ends the line even without wrapping.
  ExpectBoxes(
      {"<div style='display:flex; width:300px'><div id=a style='width:10px; height:10px'>"
       "</div><br><div id=b style='width:10px; height:10px'></div></div>",
       {{0, 0, 10, 10}, {0, 10, 10, 10}}});
}

TEST(FlexLayoutTest, OrderSortsStably) {
  ExpectBoxes(
      {"<div style='display:flex; width:300px; height:10px'>"
       "<div id=a style='order:1; width:10px'></div>"
       "<div id=b style='width:20px'></div>"
       "<div id=c style='width:30px'></div>"
       "<div id=d style='order:-1; width:40px'></div></div>",
       {{90, 0, 10, 10}, {40, 0, 20, 10}, {60, 0, 30, 10}, {0, 0, 40, 10}}});
}

TEST(FlexLayoutTest, CrossAxisAlignment) {
  const TItemsCase cases[] = {
      // Stretch fills the line; a definite height stays.
      {"<div style='display:flex; width:300px; height:100px'>"
       "<div id=a style='width:10px'></div><div id=b style='width:10px; height:30px'></div>"
       "</div>",
       {{0, 0, 10, 100}, {10, 0, 10, 30}}},
      {"<div style='display:flex; width:300px; height:100px; align-items:center'>"
       "<div id=a style='width:10px; height:40px'></div>"
       "<div id=b style='width:10px; height:30px; align-self:flex-end'></div>"
       "<div id=c style='width:10px; align-self:self-end'></div></div>",
       {{0, 30, 10, 40}, {10, 70, 10, 30}, {20, 0, 10, 100}}},
      // Cross auto margins centre the item in the line.
      {"<div style='display:flex; width:300px; height:100px'>"
       "<div id=a style='width:10px; height:40px; margin:auto 0'></div></div>",
       {{0, 30, 10, 40}}},
      // Baselines: ascents 16 and 32, descents 4 and 8 make a line 40 high.
      {"<div style='display:flex; width:300px; align-items:baseline'>"
       "<div id=a>x</div><div id=b style='font-size:32px'>x</div>"
       "<div id=c style='height:5px; align-self:start'></div></div>",
       {{0, 16, 8, 20}, {8, 0, 16, 40}, {24, 0, 0, 5}}},
      // Column items stretch across the line and stack down.
      {"<div style='display:flex; flex-direction:column; width:300px'>"
       "<div id=a style='height:10px'></div>"
       "<div id=b style='height:10px; width:50px'></div>"
       "<div id=c style='height:10px; width:50px; margin-left:auto'></div></div>",
       {{0, 0, 300, 10}, {0, 10, 50, 10}, {250, 20, 50, 10}}},
      {"<div style='display:flex; flex-direction:column-reverse; height:100px; width:300px'>"
       "<div id=a style='height:10px'></div><div id=b style='flex-grow:1'></div></div>",
       {{0, 90, 300, 10}, {0, 0, 300, 90}}},
      // A line narrower than an item's margins, borders and padding leaves
      // its content nothing across, never less.
      {"<div style='display:flex; width:300px; height:20px'>"
       "<div id=a style='width:10px; margin:15px 0; border:4px solid'></div>"
       "<div id=b style='width:10px; margin:15px 0; padding:5px; box-sizing:border-box'></div>"
       "</div>",
       {{4, 19, 10, 0}, {23, 20, 0, 0}}},
      {"<div style='display:flex; flex-direction:column; width:20px'>"
       "<div id=a style='height:10px; margin:0 15px; border:4px solid'><p>x</p></div></div>",
       {{19, 4, 0, 10}}},
  };
  for (const TItemsCase& c : cases) ExpectBoxes(c);
}

TEST(FlexLayoutTest, LinesSitOnTheCrossAxis) {
  const char* items =
      "<div id=a style='width:60px; height:10px'></div>"
      "<div id=b style='width:60px; height:20px'></div></div>";
  auto box = [&](const char* style) {
    return std::string("<div style='display:flex; flex-wrap:wrap; width:100px; height:100px; ") +
           style + "'>" + items;
  };
  struct TCase {
    std::string Html;
    float A, B;  // the y of the two items
  } cases[] = {
      // Stretch shares the 70 px left over: lines of 45 and 55.
      {box(""), 0, 45},
      {box("align-content:flex-start"), 0, 10},
      {box("align-content:flex-end"), 70, 80},
      {box("align-content:center"), 35, 45},
      {box("align-content:space-between"), 0, 80},
      {box("align-content:space-around"), 17.5f, 62.5f},
      {box("align-content:flex-start; row-gap:5px"), 0, 15},
      // Wrap-reverse: the first line at the far end, lines in reverse order.
      {box("flex-wrap:wrap-reverse; align-content:flex-start"), 90, 70},
  };
  for (const TCase& c : cases) {
    auto page = LayOut(c.Html);
    EXPECT_NEAR(page->Content("a").Y, c.A, 0.01) << c.Html;
    EXPECT_NEAR(page->Content("b").Y, c.B, 0.01) << c.Html;
  }
  // A single line ignores space-between, and only align-content stretch
  // gives a line the container's free space; a definite height caps a row
  // line.
  ExpectBoxes(
      {"<div style='display:flex; width:300px; height:50px; "
       "align-content:space-between'><div id=a style='width:10px'></div></div>",
       {{0, 0, 10, 0}}});
  ExpectBoxes(
      {"<div style='display:flex; width:300px; height:30px; align-items:start'>"
       "<div id=a style='width:10px; height:60px'></div></div>"
       "<div id=b style='height:1px'></div>",
       {{0, 0, 10, 60}, {0, 30, 800, 1}}});
}

TEST(FlexLayoutTest, ContainerSizesAroundItsContent) {
  auto page = LayOut(
      "<div id=a style='display:flex; flex-direction:column'>"
      "<div style='height:10px'></div><div style='height:15px'></div></div>"
      "<div id=b style='display:inline-flex; column-gap:4px'>"
      "<div>abc</div><div>de</div></div>"
      "<div id=c style='display:flex; flex-wrap:wrap; width:60px'>"
      "<div>abcdef</div><div>ab</div></div>"
      "<div id=d style='display:flex'></div>");
  EXPECT_FLOAT_EQ(page->Content("a").Height, 25);
  // An inline-flex box is as wide as its items' base sizes and the gap.
  EXPECT_FLOAT_EQ(page->Content("b").Width, 44);
  EXPECT_FLOAT_EQ(page->Box("b").MaxContentWidth, 44);
  EXPECT_FLOAT_EQ(page->Box("c").MaxContentWidth, 48);
  EXPECT_FLOAT_EQ(page->Content("c").Height, 40);
  // Without items the container is empty and its baselines fall to its bottom.
  TLumoraRenderItem& empty = page->Box("d");
  EXPECT_FLOAT_EQ(empty.Pos.Height, 0);
  EXPECT_FLOAT_EQ(empty.GetFirstBaseline(), 0);
}

TEST(FlexLayoutTest, ChildrenBecomeBlockItems) {
  auto page = LayOut(
      "<div id=f style='display:flex; width:300px'>"
      "some text <span id=s>inline</span> <b>bold</b>\n"
      "<div id=x style='position:absolute'>abs</div></div>");
  const TLumoraRenderItem& flex = page->Box("f");
  ASSERT_STREQ(flex.ClassName(), "RenderFlex");
  // The text run becomes an anonymous item; the span and the b are
  // blockified and stay themselves; white space between them makes none.
  ASSERT_EQ(flex.Children.size(), 4u);
  EXPECT_EQ(flex.Children[0]->Element->GetTag(), -1);
  EXPECT_EQ(flex.Children[1]->Element, page->Find("s"));
  EXPECT_EQ(flex.Children[3]->Element, page->Find("x"));
  // The run loses its trailing space: "some text" is 72 wide, and the
  // span's item follows it.
  EXPECT_FLOAT_EQ(page->Content("s").X, 72);
  // The absolutely positioned child is no item: it sits at the content origin.
  EXPECT_FLOAT_EQ(page->Content("x").X, 0);
  EXPECT_FLOAT_EQ(page->Content("x").Y, 0);
}

TEST(FlexLayoutTest, ContainerBaselineComesFromItsFirstLine) {
  auto page = LayOut(
      "<div style='width:400px'>x<div id=f style='display:inline-flex; padding-top:10px'>"
      "<div style='font-size:32px'>x</div></div></div>");
  // The item's baseline is 32 below its top, so 42 below the flex box's top.
  EXPECT_FLOAT_EQ(page->Box("f").GetFirstBaseline(), 42);
}

// Nested containers measure their items several ways; sizes restored from
// earlier measures must agree with a fresh layout at every level.
TEST(FlexLayoutTest, NestedContainersKeepTheirSizes) {
  struct TCase {
    const char* Style;
    float TextX, InnerWidth, Height;
  } cases[] = {
      // Each level's item is as wide as its content: one padding pixel per
      // level inside it, then the text.
      {"display:flex; padding-left:1px", 20, 8, 20},
      {"display:flex; flex-direction:column; padding-left:1px", 20, 780, 20},
      // A lone auto column stretches to the grid's width; its auto row is as
      // high as the item's text.
      {"display:grid; padding-left:1px", 20, 780, 20},
  };
  for (const TCase& c : cases) {
    std::string html;
    for (int i = 0; i < 20; ++i)
      html += std::string("<div id=d") + std::to_string(i) + " style='" + c.Style + "'>";
    html += "<span id=t>x</span>";
    for (int i = 0; i < 20; ++i) html += "</div>";
    auto page = LayOut(html);
    EXPECT_FLOAT_EQ(page->Content("t").X, c.TextX) << c.Style;
    EXPECT_FLOAT_EQ(page->Content("t").Y, 0) << c.Style;
    EXPECT_FLOAT_EQ(page->Content("d19").Width, c.InnerWidth) << c.Style;
    for (int i = 0; i < 20; ++i)
      EXPECT_FLOAT_EQ(page->Content("d" + std::to_string(i)).Height, c.Height) << c.Style << i;
  }
}

// A stretched item whose content does not read its height only takes the
// line's height; one whose content does (a percentage height inside, a
// box positioned against it, a relative shift by a percentage) is laid out
// again at that height.
TEST(FlexLayoutTest, StretchedItemsLayOutAgainWhereTheirContentReadsTheirHeight) {
  const TItemsCase cases[] = {
      {"<div style='display:flex'><div id=a>x</div><div id=b style='height:60px'>y</div></div>",
       {{0, 0, 8, 60}, {8, 0, 8, 60}}},
      {"<div style='display:flex;height:100px'><div id=a><div id=b style='height:50%'></div>"
       "</div><div id=c style='height:80px;width:10px'></div></div>",
       {{0, 0, 0, 100}, {0, 0, 0, 50}, {0, 0, 10, 80}}},
      {"<div style='display:flex;height:100px'><div id=a style='position:relative'>x"
       "<span id=b style='position:absolute;bottom:0'>y</span></div></div>",
       {{0, 0, 8, 100}, {8, 80, 8, 20}}},
      {"<div style='display:flex;flex-direction:column;height:100px'><div id=a "
       "style='flex-grow:1'><div id=b style='height:50%'></div></div></div>",
       {{0, 0, 800, 100}, {0, 0, 800, 50}}},
      {"<div style='display:flex;flex-direction:column;height:100px'><div id=a "
       "style='flex-grow:1'>x</div></div>",
       {{0, 0, 800, 100}}},
      {"<div style='display:flex;height:200px'><div id=a><div id=b "
       "style='position:relative;top:10%'>x</div></div></div>",
       {{0, 0, 8, 200}, {0, 20, 8, 20}}},
  };
  for (const TItemsCase& c : cases) ExpectBoxes(c);
}

// A container that is only being measured lays its items out through kept
// measures, whose subtrees are then stale; the baselines it reads must be
// those the items had when measured, or the measured heights go wrong.
TEST(FlexLayoutTest, MeasuredContainersKeepTheirItemsBaselines) {
  // The row's line is as high as its items' baselines make it: 40, the
  // second item on one line whose baseline its larger word sets. Measured at
  // its narrowest, that word goes to a second line, below a baseline of 16.
  const std::string row =
      "<div id=r style='display:flex; align-items:baseline'>z z yy "
      "<div>yy <span style='font-size:32px'>w</span></div></div>";
  ASSERT_FLOAT_EQ(LayOut(row)->Content("r").Height, 40);
  // The column measures the row for the outer container before its layout
  // for real.
  for (const char* outer : {"display:flex", "display:grid"}) {
    auto page =
        LayOut(std::string("<div style='") + outer +
               "'><div id=c style='display:flex; flex-direction:column'>" + row + "</div></div>");
    EXPECT_FLOAT_EQ(page->Content("c").Height, 40) << outer;
    EXPECT_FLOAT_EQ(page->Content("r").Height, 40) << outer;
  }
}

// A width the item is given caps its automatic minimum wherever it resolves:
// its content may overflow it. Where the container's width is being found,
// a percentage is cyclic and the content counts; a table is never narrower
// than its content.
TEST(FlexLayoutTest, GivenWidthCapsTheAutomaticMinimum) {
  const std::string wide = "<div style='width:150px; height:5px'></div>";
  const TItemsCase cases[] = {
      {"<div style='display:flex; width:200px'><div id=a style='width:25%'>" + wide +
           "</div><div id=b style='width:10px; height:5px'></div></div>",
       {{0, 0, 50, 5}, {50, 0, 10, 5}}},
      {"<div style='display:flex; width:200px'><div id=a style='width:calc(10% + 20px)'>" + wide +
           "</div></div>",
       {{0, 0, 40, 5}}},
      {"<div style='display:flex; width:200px'><div id=a style='width:2em'>" + wide +
           "</div></div>",
       {{0, 0, 32, 5}}},
      // The item is a column container itself.
      {"<div style='display:flex; width:200px'><div id=a style='display:inline-flex; "
       "flex-direction:column; width:20%'>" +
           wide + "</div></div>",
       {{0, 0, 40, 5}}},
      // A word wider than the item overflows it; the next item keeps its place.
      {"<div style='display:flex; width:200px'><div id=a style='width:20%'>abcdefghij</div>"
       "<div id=b>ab cd</div></div>",
       {{0, 0, 40, 20}, {40, 0, 40, 20}}},
      // The container's width comes from its items' content, then the
      // percentage resolves against it (the container sits on its line's
      // baseline).
      {"<div style='display:inline-flex'><div id=a style='width:25%'>" + wide +
           "</div><div id=b style='width:50px; height:5px'></div></div>",
       {{0, 11, 50, 5}, {50, 11, 50, 5}}},
  };
  for (const TItemsCase& c : cases) ExpectBoxes(c);
}

// A column item of auto width is as wide as its content, fitted to the
// container, unless it is stretched in a line as wide as the container; a
// line of a wrapping column is as wide as its widest item, and stretched
// items take the line's width.
TEST(FlexLayoutTest, ColumnItemsFitTheirLines) {
  const std::string items =
      "<div id=a style='height:20px'>ab</div><div id=b style='height:20px; width:50px'></div>"
      "<div id=c style='height:20px'>abcdef</div><div id=d style='height:20px'>a</div></div>";
  const std::string wrap =
      "<div style='display:flex; flex-flow:column wrap; height:40px; width:300px; ";
  const TItemsCase cases[] = {
      {wrap + "align-content:flex-start'>" + items,
       {{0, 0, 50, 20}, {0, 20, 50, 20}, {50, 0, 48, 20}, {50, 20, 48, 20}}},
      {wrap + "align-content:flex-start; align-items:flex-start'>" + items,
       {{0, 0, 16, 20}, {0, 20, 50, 20}, {50, 0, 48, 20}, {50, 20, 8, 20}}},
      // The room left shared out between the lines.
      {wrap + "'>" + items, {{0, 0, 151, 20}, {0, 20, 50, 20}, {151, 0, 149, 20}}},
      // The one line of a column that does not wrap is the container's width.
      {"<div style='display:flex; flex-direction:column; width:100px; align-items:center'>"
       "<div id=a>ab</div><div id=b>abcd efgh ijkl</div></div>",
       {{42, 0, 16, 20}, {0, 20, 100, 40}}},
      {"<div style='display:flex; flex-direction:column; width:100px'>"
       "<div id=a style='margin:0 auto'>ab</div><div id=b style='align-self:flex-start; "
       "max-width:10%'>abc</div></div>",
       {{42, 0, 16, 20}, {0, 20, 10, 20}}},
  };
  for (const TItemsCase& c : cases) ExpectBoxes(c);
}

// A box that shrinks to fit a flex row is as wide as the row's max-content:
// its items' max-content widths, an item that may not grow held to its base
// size and no item below its minimum, with the gaps.
TEST(FlexLayoutTest, ShrinkToFitBoxesTakeTheRowsMaxContent) {
  const char* const wrappers[] = {"position:absolute", "float:left", "display:inline-block"};
  for (const char* wrapper : wrappers) {
    const std::string open =
        std::string("<div id=a style='") + wrapper + "'><div style='display:flex";
    const TItemsCase cases[] = {
        {open + "'><div id=b style='flex:1'>abc</div><div id=c style='flex:1'>abcd</div></div>"
                "</div>",
         {{0, 0, 56, 20}, {0, 0, 24, 20}, {24, 0, 32, 20}}},
        {open + "'><div id=b style='flex:1'>abc</div><div id=c style='flex:0 1 10px'>ab cd"
                "</div></div></div>",
         {{0, 0, 40, 40}, {0, 0, 24, 40}, {24, 0, 16, 40}}},
        {open + "; column-gap:10px'><div id=b style='flex:1'>abc</div><div id=c "
                "style='flex:1'>abcd</div></div></div>",
         {{0, 0, 66, 20}, {0, 0, 24, 20}, {34, 0, 32, 20}}},
    };
    for (const TItemsCase& c : cases) ExpectBoxes(c);
  }
}

}  // namespace
}  // namespace lumora
