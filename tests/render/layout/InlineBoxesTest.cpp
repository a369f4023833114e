// Replaced images sized by their intrinsic ratio, and inline boxes moved
// with their line fragments.

#include <gtest/gtest.h>

#include "render/layout/InlineBoxes.h"
#include "render/layout/LayoutTestSupport.h"

namespace lumora {
namespace {

using layout_test::LayOut;

TEST(InlineBoxesTest, ImagesKeepTheirRatioWithinCssSizes) {
  struct TCase {
    const char* Style;
    float Width, Height;
  } cases[] = {
      {"", 400, 200},
      {"max-width:100px", 100, 50},
      {"max-width:100px; height:50px", 100, 50},
      {"width:50%", 150, 75},
      {"width:50%; max-width:100px", 100, 50},
      {"width:100px; height:100px", 100, 100},
      {"height:50%", 400, 200},
      {"width:100px; height:50%", 100, 50},
      {"max-height:40px", 80, 40},
  };
  for (const TCase& c : cases) {
    // A block image: its size does not wait for line layout.
    auto page = LayOut(
        std::string("<div style='width:300px'><img id=t src=a.png style='display:block; ") +
            c.Style + "'></div>",
        800, [](testing::TFakeContainer& container) { container.AddImage("a.png", 400, 200); });
    const TLumoraRenderItem& box = page->Box("t");
    EXPECT_STREQ(box.ClassName(), "RenderImage");
    EXPECT_FLOAT_EQ(box.Pos.Width, c.Width) << c.Style;
    EXPECT_FLOAT_EQ(box.Pos.Height, c.Height) << c.Style;
  }
}

TEST(InlineBoxesTest, AnImageWithoutSizeTakesNone) {
  auto page =
      LayOut("<div style='width:300px'><img id=t src=missing.png style='display:block'></div>");
  EXPECT_FLOAT_EQ(page->Box("t").Pos.Width, 0);
  EXPECT_FLOAT_EQ(page->Box("t").Pos.Height, 0);
}

TEST(InlineBoxesTest, ShiftingAnInlineBoxMovesEveryFragment) {
  TLumoraRenderInline box(nullptr);
  for (float y : {0.0f, 20.0f, 40.0f}) box.AddInlineBox(TLumoraPosition{0, y, 50, 20});
  box.ShiftY(10);
  TLumoraPositionList fragments;
  box.GetInlineBoxes(fragments);
  ASSERT_EQ(fragments.size(), 3u);
  EXPECT_FLOAT_EQ(fragments[0].Y, 10);
  EXPECT_FLOAT_EQ(fragments[2].Y, 50);
  box.ClearInlineBoxes();
  box.GetInlineBoxes(fragments);
  EXPECT_TRUE(fragments.empty());
}

// A relative span's pieces move with its offsets on every line, as the words
// they hold do: its background and borders stay around its text.
TEST(InlineBoxesTest, RelativeOffsetsMoveEveryPiece) {
  const std::string words = "aa bb cc dd ee ff gg hh ii jj kk ll";
  auto page = LayOut("<div style='width:120px'>x <span id=still style='border:2px solid'>" + words +
                     "</span></div><div style='width:120px'>x <span id=moved style='border:2px "
                     "solid;position:relative;left:7px;bottom:5px'>" +
                     words + "</span></div>");
  TLumoraPositionList still, moved;
  page->Box("still").GetInlineBoxes(still);
  page->Box("moved").GetInlineBoxes(moved);
  ASSERT_GT(still.size(), 1u);
  ASSERT_EQ(moved.size(), still.size());
  // Each piece lies in its own block's content box; the blocks are alike.
  for (size_t i = 0; i < still.size(); ++i) {
    EXPECT_FLOAT_EQ(moved[i].X, still[i].X + 7);
    EXPECT_FLOAT_EQ(moved[i].Y, still[i].Y - 5);
    EXPECT_FLOAT_EQ(moved[i].Width, still[i].Width);
  }
  // The words inside moved as much; the second block stands lower.
  const float below = page->Box("moved").Parent->GetAbsolutePosition().Y -
                      page->Box("still").Parent->GetAbsolutePosition().Y;
  const TLumoraRenderItem &stillText = *page->Box("still").Children.front(),
                          &movedText = *page->Box("moved").Children.front();
  EXPECT_FLOAT_EQ(movedText.GetAbsolutePosition().X, stillText.GetAbsolutePosition().X + 7);
  EXPECT_FLOAT_EQ(movedText.GetAbsolutePosition().Y, stillText.GetAbsolutePosition().Y + below - 5);
}

}  // namespace
}  // namespace lumora
