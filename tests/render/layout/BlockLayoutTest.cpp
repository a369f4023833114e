// Block boxes in a block formatting context: widths and heights from the
// box model, auto margins, margin collapsing, floats and clearance.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "render/foundation/Limits.h"
#include "render/layout/LayoutTestSupport.h"

namespace lumora {
namespace {

using layout_test::LayOut;

struct TBoxCase {
  const char* Html;  // the box under test has id "t"
  float X, Y, Width, Height;
};

TEST(BlockLayoutTest, BoxModelSizesAndPlaces) {
  const TBoxCase cases[] = {
      // border-box: the content keeps what padding and borders leave.
      {"<div id=t style='box-sizing:border-box; width:200px; padding:10px; border:5px solid'>"
       "</div>",
       15, 15, 170, 0},
      {"<div id=t style='box-sizing:border-box; width:400px; max-width:300px; padding:10px; "
       "border:5px solid; height:100px'></div>",
       15, 15, 270, 70},
      {"<div style='width:600px'><div id=t style='max-width:200px'></div></div>", 0, 0, 200, 0},
      {"<div id=t style='width:100px; min-width:300px'></div>", 0, 0, 300, 0},
      {"<div style='width:500px'><div id=t style='width:300px; margin:0 auto'></div></div>", 100, 0,
       300, 0},
      {"<div style='width:500px; text-align:-webkit-right'><div id=t style='width:300px'></div>"
       "</div>",
       200, 0, 300, 0},
      {"<div style='width:500px; text-align:-webkit-center'><div id=t style='width:300px'>"
       "</div></div>",
       100, 0, 300, 0},
      {"<div style='width:500px'><div id=t style='width:300px; margin-left:auto; "
       "margin-right:50px'></div></div>",
       150, 0, 300, 0},
      {"<div style='width:300px'><div id=t style='padding-top:10%'></div></div>", 0, 30, 300, 0},
      {"<div id=t style='height:100px'><div style='height:300px'></div></div>", 0, 0, 800, 100},
      {"<div id=t style='width:200px; aspect-ratio:2'></div>", 0, 0, 200, 100},
      // A percentage of an auto height is auto, and so is a min-height of it.
      {"<div><div id=t style='height:50%; min-height:50%'></div></div>", 0, 0, 800, 0},
      {"<div style='height:200px'><div id=t style='height:50%'></div></div>", 0, 0, 800, 100},
  };
  for (const TBoxCase& c : cases) {
    auto page = LayOut(c.Html);
    const TLumoraPosition box = page->Content("t");
    EXPECT_FLOAT_EQ(box.X, c.X) << c.Html;
    EXPECT_FLOAT_EQ(box.Y, c.Y) << c.Html;
    EXPECT_FLOAT_EQ(box.Width, c.Width) << c.Html;
    EXPECT_FLOAT_EQ(box.Height, c.Height) << c.Html;
  }
}

TEST(BlockLayoutTest, HostileLengthsLeaveBoxesFiniteAndNotNegative) {
  const char* const pages[] = {
      "<div style='margin:1e38px; padding:1e38px'>text<p>para</p></div>",
      "<div style='margin:-1e9px'>text<p>para</p></div>",
      "<div style='width:1e30em; padding-left:-1e30px; border:1e30px solid'>text</div>",
      "<table><tr><td style='width:1e30px'>a</td><td>b</td><td style='width:1e30%'>c</td>"
      "</tr></table>",
      "<div style='height:1e38px'></div><div style='height:1e38px'></div><p>after</p>",
  };
  for (const char* html : pages) {
    auto page = LayOut(html);
    std::vector<const TLumoraRenderItem*> pending{page->Document->GetRootRenderItem()};
    while (!pending.empty()) {
      const TLumoraRenderItem* box = pending.back();
      pending.pop_back();
      const TLumoraPosition& pos = box->Pos;
      EXPECT_TRUE(std::isfinite(pos.X) && std::isfinite(pos.Y)) << html;
      EXPECT_TRUE(pos.Width >= 0 && pos.Width <= kMaxLayoutLength) << html << " " << pos.Width;
      EXPECT_TRUE(pos.Height >= 0 && pos.Height <= kMaxLayoutLength) << html << " " << pos.Height;
      for (const auto& child : box->Children) pending.push_back(child.get());
    }
    EXPECT_TRUE(std::isfinite(page->Document->GetHeight())) << html;
  }
}

TEST(BlockLayoutTest, AdjoiningMarginsCollapse) {
  struct TCase {
    const char* Html;  // the gap between #a's border box and #b's
    float Gap;
  } cases[] = {
      {"<div id=a style='height:10px; margin-bottom:16px'></div>"
       "<div id=b style='height:10px; margin-top:24px'></div>",
       24},
      {"<div id=a style='height:10px; margin-bottom:-10px'></div>"
       "<div id=b style='height:10px; margin-top:20px'></div>",
       10},
      {"<div id=a style='height:10px; margin-bottom:-10px'></div>"
       "<div id=b style='height:10px; margin-top:-4px'></div>",
       -10},
      {"<div id=a style='height:10px; margin-bottom:5px'></div>"
       "<div style='margin:10px 0 30px'></div>"
       "<div id=b style='height:10px; margin-top:5px'></div>",
       30},
      // Padding keeps a parent's margin apart from its child's.
      {"<div id=a style='height:10px; margin-bottom:5px'></div>"
       "<div style='padding-top:1px; margin-top:5px'><div id=b style='height:10px; "
       "margin-top:20px'></div></div>",
       26},
  };
  for (const TCase& c : cases) {
    auto page = LayOut(c.Html);
    EXPECT_FLOAT_EQ(page->Content("b").Y - page->Content("a").Bottom(), c.Gap) << c.Html;
  }
}

TEST(BlockLayoutTest, FirstChildMarginMovesToTheParent) {
  auto page = LayOut(
      "<div id=p style='margin-top:5px'><div id=c style='margin-top:20px; height:10px'></div>"
      "</div>");
  EXPECT_FLOAT_EQ(page->Box("p").Margins().Top, 20);
  EXPECT_FLOAT_EQ(page->Content("p").Y, 20);
  EXPECT_FLOAT_EQ(page->Content("c").Y, 20);
  EXPECT_FLOAT_EQ(page->Content("p").Height, 10);
}

TEST(BlockLayoutTest, FloatsStackSideBySideAndMoveDownWhenNarrow) {
  auto page = LayOut(
      "<div style='width:300px'>"
      "<div id=a style='float:left; width:100px; height:50px'></div>"
      "<div id=b style='float:left; width:50px; height:20px'></div>"
      "<div id=c style='float:left; width:200px; height:10px'></div>"
      "<div id=r style='float:right; width:40px; height:10px'></div>"
      "<div id=after style='height:5px'></div>"
      "<div id=clear style='clear:left; height:5px'></div>"
      "</div>");
  EXPECT_FLOAT_EQ(page->Content("a").X, 0);
  EXPECT_FLOAT_EQ(page->Content("b").X, 100);
  // 150 px are left beside a and b: c goes below b, beside a.
  EXPECT_FLOAT_EQ(page->Content("c").X, 100);
  EXPECT_FLOAT_EQ(page->Content("c").Y, 20);
  EXPECT_FLOAT_EQ(page->Content("r").X, 260);
  // A block that is no formatting context of its own runs under the floats.
  EXPECT_FLOAT_EQ(page->Content("after").Y, 0);
  EXPECT_FLOAT_EQ(page->Content("after").Width, 300);
  EXPECT_FLOAT_EQ(page->Content("clear").Y, 50);
}

// A float, then #c with clear, then #e, inside #p; #y follows #p. The
// numbers are chromium's.
TEST(BlockLayoutTest, MarginsBesideABoxWithClearance) {
  struct TCase {
    const char* Html;
    float ClearedY, NextY, AfterY;
  } cases[] = {
      // An empty cleared box: the margins after it stay inside the parent.
      {"<div id=p><div style='float:left; width:20px; height:30px'></div>"
       "<div id=c style='clear:left'></div><div id=e style='margin-bottom:25px'></div></div>",
       30, 30, 55},
      // Its own margins collapse with each other and those after it, from its
      // top margin edge (30 - 40), however tall the float.
      {"<div id=p><div style='float:left; width:20px; height:200px'></div>"
       "<div id=c style='clear:left; margin:40px 0 80px'></div>"
       "<div id=e style='margin-bottom:140px'></div></div>",
       200, 240, 300},
      {"<div id=p><div style='float:left; width:20px; height:30px'></div>"
       "<div id=c style='clear:left; margin:-20px 0 40px'></div>"
       "<div id=e style='margin-bottom:10px'></div></div>",
       30, 70, 70},
      {"<div id=p><div style='float:right; width:20px; height:40px'></div>"
       "<div id=c style='clear:both; margin:10px 0'></div><div id=e style='margin-top:30px'></div>"
       "</div>",
       40, 60, 60},
      {"<div id=p><div style='float:left; width:20px; height:30px'></div>"
       "<div id=c style='clear:left; margin-bottom:20px'></div>"
       "<div id=e style='height:10px; margin-top:5px'></div></div>",
       30, 50, 60},
      // A cleared box that is not empty: the margin after it leaves the parent.
      {"<div id=p><div style='float:left; width:20px; height:30px'></div>"
       "<div id=c style='clear:left; height:10px; margin-bottom:5px'></div>"
       "<div id=e style='margin-top:25px'></div></div>",
       30, 65, 65},
      // The 50 px margin alone would pass the float, but it would join the
      // parent's, so the box still gets clearance.
      {"<div id=p><div style='float:left; width:20px; height:30px'></div>"
       "<div id=c style='clear:left; margin:50px 0 10px'></div>"
       "<div id=e style='margin-bottom:20px'></div></div>",
       30, 30, 30},
      // Padding or a border below stops the parent's margin anyway.
      {"<div id=p style='padding-bottom:2px'><div style='float:left; width:20px; height:30px'>"
       "</div><div id=c style='clear:left; margin-bottom:5px'></div>"
       "<div id=e style='margin-top:25px'></div></div>",
       30, 55, 57},
      {"<div id=p style='border-bottom:3px solid'><div style='float:left; width:20px; "
       "height:30px'></div><div id=c style='clear:left; margin-top:10px'></div>"
       "<div id=e style='margin-top:25px'></div></div>",
       30, 45, 48},
      // The parent's top margin does not collapse with a cleared child's.
      {"<div id=p style='margin-top:10px'><div style='float:left; width:20px; height:30px'>"
       "</div><div id=c style='clear:left; margin-top:20px'></div>"
       "<div id=e style='height:5px'></div></div>",
       40, 40, 45},
      // The float sits in an earlier sibling.
      {"<div id=p><div><div style='float:left; width:20px; height:50px'></div></div>"
       "<div id=c style='clear:left; margin:20px 0 30px'></div>"
       "<div id=e style='margin-bottom:60px'></div></div>",
       50, 60, 90},
      // Nested: the cleared box ends a wrapper, which then has a height of
      // its own, so a later margin leaves the parent again.
      {"<div id=p><div style='float:left; width:20px; height:30px'></div><div>"
       "<div id=c style='clear:left'></div></div><div id=e style='margin-top:40px'></div></div>",
       30, 70, 70},
      {"<div id=p><div style='float:left; width:20px; height:30px'></div><div>"
       "<div id=c style='clear:left; margin-bottom:10px'></div>"
       "<div id=e style='margin-top:50px'></div></div></div>",
       30, 80, 80},
      // A second cleared box below a float placed after the first.
      {"<div id=p><div style='float:left; width:20px; height:30px'></div>"
       "<div id=c style='clear:left; margin-bottom:20px'></div>"
       "<div style='float:left; width:20px; height:60px'></div>"
       "<div id=e style='clear:left; margin-top:5px'></div><div style='margin-top:15px'></div>"
       "</div>",
       30, 110, 120},
  };
  for (const TCase& c : cases) {
    auto page = LayOut(std::string(c.Html) + "<div id=y style='height:10px'></div>");
    EXPECT_FLOAT_EQ(page->Content("c").Y, c.ClearedY) << c.Html;
    EXPECT_FLOAT_EQ(page->Content("e").Y, c.NextY) << c.Html;
    EXPECT_FLOAT_EQ(page->Content("y").Y, c.AfterY) << c.Html;
  }
}

TEST(BlockLayoutTest, FormattingContextBoxesAvoidFloats) {
  auto page = LayOut(
      "<div style='width:300px'>"
      "<div style='float:left; width:100px; height:50px'></div>"
      "<div id=beside style='overflow:hidden; height:10px'></div>"
      "<div id=below style='overflow:hidden; width:250px; height:10px'></div>"
      "</div>");
  EXPECT_FLOAT_EQ(page->Content("beside").X, 100);
  EXPECT_FLOAT_EQ(page->Content("beside").Width, 200);
  EXPECT_FLOAT_EQ(page->Content("below").X, 0);
  EXPECT_FLOAT_EQ(page->Content("below").Y, 50);
}

TEST(BlockLayoutTest, ShrinkToFitFloatsNestDeepInOnePass) {
  // Each level is measured, then laid out at its measure; measures kept for
  // the pass stop that from doubling at every level.
  std::string html;
  // An empty block beside each float keeps every level a block context.
  for (int i = 0; i < 30; ++i) html += "<div style='float:left; padding-left:1px'><div></div>";
  html += "<div style='width:10px; height:10px'></div>";
  for (int i = 0; i < 30; ++i) html += "</div>";
  auto page = LayOut("<div id=t><div></div>" + html + "</div>");
  const TLumoraRenderItem* box = page->Box("t").Children.back().get();
  EXPECT_FLOAT_EQ(box->Pos.Width, 39);
}

TEST(BlockLayoutTest, BlocksNarrowerThanTheirPaddingNestDeepInOnePass) {
  // Each level's content width comes out negative and is clamped to zero;
  // laying each level out before and after the clamp would double the work
  // at every level.
  std::string nest;
  for (int i = 0; i < 30; ++i) nest += "<div style='padding:0 1px'>";
  nest += "<div id=leaf style='height:5px'></div>";
  for (int i = 0; i < 30; ++i) nest += "</div>";
  auto page = LayOut("<div style='width:0'>" + nest + "</div>");
  EXPECT_FLOAT_EQ(page->Content("leaf").Width, 0);
  EXPECT_FLOAT_EQ(page->Content("leaf").X, 30);
  // Absolutely positioned boxes with padding in a zero-width box likewise.
  std::string positioned;
  for (int i = 0; i < 30; ++i) positioned += "<div style='position:absolute; padding:0 1px'>";
  positioned += "<div id=leaf style='height:5px'></div>";
  for (int i = 0; i < 30; ++i) positioned += "</div>";
  auto abs = LayOut("<div style='position:relative; width:0'>" + positioned + "</div>");
  EXPECT_FLOAT_EQ(abs->Content("leaf").Width, 0);
}

TEST(BlockLayoutTest, DeepNestingStopsAtTheDepthBound) {
  std::string html;
  // Text beside each div wraps the text in an anonymous block per level.
  for (int i = 0; i < 700; ++i) html += "<div>x<span>y</span>";
  auto page = LayOut(html);
  int depth = 0;
  for (const TLumoraRenderItem* box = page->Document->GetRootRenderItem(); box;
       box = box->Children.empty() ? nullptr : box->Children.back().get())
    ++depth;
  EXPECT_LE(depth, kMaxLayoutDepth + 1);
  EXPECT_GT(depth, 100);
}

TEST(BlockLayoutTest, InitReplacesBlocksByContextBoxes) {
  auto page = LayOut("<div id=t>a<p>b</p>c<span>d<div id=inner>e</div>f</span></div>");
  const TLumoraRenderItem& box = page->Box("t");
  EXPECT_STREQ(box.ClassName(), "RenderBlockContext");
  ASSERT_EQ(box.Children.size(), 5u);
  // anonymous block (a), p, anonymous block (c and the span's first part),
  // the inner div, anonymous block (the span's last part).
  EXPECT_EQ(box.Children[0]->Element->GetTag(), -1);
  EXPECT_EQ(box.Children[1]->Element->GetTagName(), "p");
  EXPECT_EQ(box.Children[2]->Element->GetTag(), -1);
  ASSERT_EQ(box.Children[2]->Children.size(), 2u);
  EXPECT_EQ(box.Children[2]->Children[1]->Element->GetTagName(), "span");
  EXPECT_EQ(box.Children[3].get(), page->Find("inner")->GetRenderItem());
  EXPECT_EQ(box.Children[4]->Children[0]->Element->GetTagName(), "span");
  // White space between blocks makes no box.
  auto spaced = LayOut("<div id=t> <p>a</p> <p>b</p> </div>");
  EXPECT_EQ(spaced->Box("t").Children.size(), 2u);
}

// An inline split around blocks keeps its start margin, border and padding
// on its first piece and its end ones on its last; a piece between two
// blocks has neither.
TEST(BlockLayoutTest, PiecesOfASplitInlineKeepOnlyTheirOuterSides) {
  auto page = LayOut(
      "<style>i { display:inline-block; width:10px; height:10px }</style>"
      "<div id=t><span style='margin:0 2px; border:5px solid; padding:0 3px'><i id=a></i>"
      "<div>b</div><i id=m></i><div>d</div><i id=c></i></span></div>");
  EXPECT_FLOAT_EQ(page->Content("a").X, 10);
  EXPECT_FLOAT_EQ(page->Content("m").X, 0);
  EXPECT_FLOAT_EQ(page->Content("c").X, 0);
  const TLumoraRenderItem& box = page->Box("t");
  ASSERT_EQ(box.Children.size(), 5u);
  struct TSides {
    float Left, Right;
  };
  const TSides expected[] = {{10, 0}, {0, 0}, {0, 10}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(box.Children[2 * i]->Children.size(), 1u);
    const TLumoraRenderItem& piece = *box.Children[2 * i]->Children[0];
    EXPECT_EQ(piece.Element->GetTagName(), "span");
    EXPECT_FLOAT_EQ(piece.Margins().Left + piece.Borders().Left + piece.Padding().Left,
                    expected[i].Left);
    EXPECT_FLOAT_EQ(piece.Margins().Right + piece.Borders().Right + piece.Padding().Right,
                    expected[i].Right);
    EXPECT_FLOAT_EQ(piece.Borders().Top, 5);
  }
}

TEST(BlockLayoutTest, ListItemsAreNumberedFromStart) {
  auto page = LayOut(
      "<ol start=5><li id=a>a</li><div>x</div><li id=b>b</li><li id=c>c</li></ol>"
      "<ol start=x><li id=d>d</li></ol>"
      "<ul><li id=e>e</li></ul>");
  EXPECT_EQ(page->Find("a")->GetAttribute("list_index", ""), "5");
  EXPECT_EQ(page->Find("b")->GetAttribute("list_index", ""), "6");
  EXPECT_EQ(page->Find("c")->GetAttribute("list_index", ""), "7");
  EXPECT_EQ(page->Find("d")->GetAttribute("list_index", ""), "1");
  EXPECT_EQ(page->Find("e")->GetAttribute("list_index", "none"), "none");
}

}  // namespace
}  // namespace lumora
