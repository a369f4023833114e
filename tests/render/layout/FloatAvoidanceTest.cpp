// Boxes that avoid floats and lines beside floats, against chromium's boxes
// of the same page (float-avoidance/cases.txt, written by
// tools/chromium_float_avoidance.py). Each case "cN" is a flow root and its
// box "cN-b" the one that avoids the floats; a box, a line or a float wider
// than its block stays beside floats that do not reach into the block.

#include <gtest/gtest.h>

#include <filesystem>

#include "render/layout/ChromiumBoxes.h"

namespace {

TEST(FloatAvoidanceTest, BoxesAndLinesGoWhereNoFloatMeetsTheirHeight) {
  const auto result = tintwell::tools::chromium_boxes::CompareWithChromium(
      std::filesystem::path(TINTWELL_SOURCE_DIR) / "tests/render/layout/float-avoidance");
  ASSERT_EQ(result.Error, "");
  EXPECT_GT(result.Compared, 0);
  EXPECT_EQ(result.Wrong, "");
}

// Floats and inline-blocks after content on a line too narrow to hold them
// beside it (float-placement/cases.txt, written by
// tools/chromium_float_placement.py): a float goes beside the line only where
// it fits beside what the line holds before it and the ends of the inline
// boxes it closes, else below the line, and the content after it stays on the
// line.
TEST(FloatAvoidanceTest, FloatsThatDoNotFitBesideTheirLineGoBelowIt) {
  const auto result = tintwell::tools::chromium_boxes::CompareWithChromium(
      std::filesystem::path(TINTWELL_SOURCE_DIR) / "tests/render/layout/float-placement");
  ASSERT_EQ(result.Error, "");
  EXPECT_GT(result.Compared, 0);
  EXPECT_EQ(result.Wrong, "");
}

}  // namespace
