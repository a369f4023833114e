// Absolutely positioned boxes among inline content, against chromium's boxes
// of the same page (static-position/cases.txt, written by
// tools/chromium_static_position.py): a box that was block-level starts a
// line below the content before it, one that was inline-level stands where
// its line puts it once aligned, a float after it moves it only along with
// content that follows on its line, and an auto width shrinks to fit the
// containing block, never the box the positioned one sits in.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "render/layout/ChromiumBoxes.h"
#include "render/layout/LayoutTestSupport.h"

namespace {

using lumora::layout_test::LayOut;

TEST(StaticPositionTest, PositionedBoxesAmongInlineContentMatchChromium) {
  const auto result = tintwell::tools::chromium_boxes::CompareWithChromium(
      std::filesystem::path(TINTWELL_SOURCE_DIR) / "tests/render/layout/static-position");
  ASSERT_EQ(result.Error, "");
  EXPECT_GT(result.Compared, 30);
  EXPECT_EQ(result.Wrong, "");
}

// Where chromium is no witness. A line holding nothing but the box loses its
// text-indent from the room it is aligned in, as any line does (chromium
// aligns such a line in the whole width and indents it afterwards, past the
// right edge). Words, whose widths only the fixed-metrics container makes
// exact (5 px a character at 10 px, lines 12.5 px high): a box inside a word
// wraps with the word, and trailing white space after a box goes before the
// line is aligned.
TEST(StaticPositionTest, InlineLevelBoxesFollowTheirAlignedLine) {
  struct TCase {
    const char* Name;
    const char* Style;
    const char* Content;  // "@" stands for the box
    float X, Y;
  };
  const TCase cases[] = {
      {"alone on an indented centred line", "text-indent:40px;text-align:center", "@", 220, 0},
      {"alone on an indented right-aligned line", "text-indent:40px;text-align:right", "@", 400, 0},
      {"inside a word that wraps, centred", "width:40px;text-align:center", "aaaa bb@bb", 20, 12.5},
      {"after a word and a space, right-aligned", "text-align:right", "aaaa @ ", 400, 0},
  };
  for (const TCase& c : cases) {
    std::string content = c.Content;
    content.replace(content.find('@'), 1,
                    "<span id=b style='position:absolute;width:10px;height:10px'></span>");
    const auto page =
        LayOut(std::string("<div id=c style='position:relative;width:400px;font-size:10px;") +
               c.Style + "'>" + content + "</div>");
    const lumora::TLumoraPosition box = page->Content("b"), corner = page->Content("c");
    EXPECT_FLOAT_EQ(box.X - corner.X, c.X) << c.Name;
    EXPECT_FLOAT_EQ(box.Y - corner.Y, c.Y) << c.Name;
  }
}

}  // namespace
