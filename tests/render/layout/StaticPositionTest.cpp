// Absolutely positioned boxes among inline content, against chromium's boxes
// of the same page (static-position/cases.txt, written by
// tools/chromium_static_position.py): a box that was block-level starts a
// line below the content before it, one that was inline-level stays where
// the line has come to, and an auto width shrinks to fit the containing
// block, never the box the positioned one sits in.

#include <gtest/gtest.h>

#include <filesystem>

#include "render/layout/ChromiumBoxes.h"

namespace {

TEST(StaticPositionTest, PositionedBoxesAmongInlineContentMatchChromium) {
  const auto result = tintwell::tools::chromium_boxes::CompareWithChromium(
      std::filesystem::path(TINTWELL_SOURCE_DIR) / "tests/render/layout/static-position");
  ASSERT_EQ(result.Error, "");
  EXPECT_GT(result.Compared, 30);
  EXPECT_EQ(result.Wrong, "");
}

}  // namespace
