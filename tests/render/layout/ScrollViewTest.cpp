// The document-size pass and the scroll views it leaves on boxes with
// overflow scroll or auto.
#include <gtest/gtest.h>

#include <string>

#include "render/layout/ScrollView.h"
#include "tests/render/layout/PaintTestSupport.h"

namespace lumora::layout_test {
namespace {

// Lays out small HTML pages and compares the document's size and the boxes' scroll ranges with
// numbers worked out by hand. The first two tests go through a whole layout, the second rendering
// its page twice to see what survives. The last builds a scroll view directly, so its clamping is
// checked without a page.
TEST(DocumentSize, ReachesTheFarEdgesOfWhatIsNotClipped) {
  struct TCase {
    const char* Body;
    float Width, Height;
  };
  // Bottom and left margins count: 10 + 25 = 35 high, 50 + 900 = 950 wide. Overflow that is
  // clipped or scrolled adds nothing, nor do boxes not displayed or hidden.
  const TCase cases[] = {
      {"<div style='height:10px'><div style='height:300px'></div></div>", 800, 300},
      {"<div style='height:10px; margin-bottom:25px'></div>", 800, 35},
      {"<div style='width:900px; height:10px; margin-left:50px'></div>", 950, 10},
      {"<div style='overflow:hidden; height:100px'><div style='height:300px'></div></div>", 800,
       100},
      {"<div style='overflow:auto; height:200px'><div style='height:500px'></div></div>", 800,
       200},
      {"<div style='height:10px'></div><div style='display:none; height:90px'></div>", 800, 10},
      {"<div style='height:10px'><div style='visibility:hidden; height:90px'></div></div>", 800,
       10},
  };
  for (const TCase& c : cases) {
    auto page = LayOutForPainting(c.Body);
    EXPECT_EQ(page->Document->GetWidth(), c.Width) << c.Body;
    EXPECT_EQ(page->Document->GetHeight(), c.Height) << c.Body;
  }
}

TEST(DocumentSize, ScrollingBoxesKeepTheirContentExtent) {
  auto page = LayOutForPainting(
      "<div id=sc style='overflow:auto; height:200px; width:300px'>"
      "<div style='height:500px; width:20px'></div>"
      "<div id=inner style='overflow:scroll; height:50px'><div style='height:80px'></div></div>"
      "</div><div id=none style='height:10px'></div>");
  const TLumoraScrollView* view = page->Box("sc").GetScrollView();
  ASSERT_NE(view, nullptr);
  // 500 + 50: the inner scroller adds its own height, not the 80 it scrolls.
  EXPECT_EQ(view->ContentSize.Height, 550);
  EXPECT_EQ(view->ContentSize.Width, 300);
  // 550 of content less the 200 high box.
  EXPECT_EQ(view->GetMaxScrollY(), 350);
  EXPECT_EQ(view->GetMaxScrollX(), 0);
  ASSERT_NE(page->Box("inner").GetScrollView(), nullptr);
  EXPECT_EQ(page->Box("inner").GetScrollView()->GetMaxScrollY(), 30);
  EXPECT_EQ(page->Box("none").GetScrollView(), nullptr);

  // A later render keeps the view and its offsets, clamped to the new range.
  page->Box("sc").GetScrollView()->ScrollY = 1000;
  page->Box("sc").GetScrollView()->ScrollX = -5;
  page->Document->Render(800);
  // The view must be the same object, since the checks below read through the pointer taken before
  // the second render.
  EXPECT_EQ(page->Box("sc").GetScrollView(), view);
  EXPECT_EQ(view->GetScrollY(), 350);
  EXPECT_EQ(view->GetScrollX(), 0);
}

TEST(DocumentSize, ScrollViewClampsItsOffsets) {
  TLumoraPosition viewport;
  viewport.Create(0, 0, 100, 50);
  TLumoraScrollView view(viewport, TLumoraSize::Create(400, 20));
  EXPECT_EQ(view.GetMaxScrollX(), 300);
  // Content 20 high in a viewport of 50 gives 0, not -30.
  EXPECT_EQ(view.GetMaxScrollY(), 0);
  view.ScrollX = 250;
  view.ScrollY = std::numeric_limits<float>::quiet_NaN();
  view.Update(viewport, TLumoraSize::Create(200, 80));
  // The range shrinks to 200 - 100, pulling 250 back to 100. Vertically it is 80 - 50 = 30, so the
  // 0 below comes from the NaN, not from an empty range.
  EXPECT_EQ(view.GetScrollX(), 100);
  EXPECT_EQ(view.GetScrollY(), 0);
}

}  // namespace
}  // namespace lumora::layout_test
