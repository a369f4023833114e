// Shrink-to-fit boxes nested in one another: each level is laid out once to
// measure it and once at its measure, and hands its child a new width each
// time. The boxes must come out as they did when every such layout was done
// in full (nested-shrink-to-fit/*.txt are html-layout dumps taken then), and
// the work must grow with the depth, not double at every level.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "tools/HtmlLayout.h"
#include "tools/support/HostileShapes.h"

namespace {

using lumora::TLumoraDocument;
using lumora::testing::NestedShrinkToFitPage;
using lumora::testing::TFakeContainer;

struct TNest {
  const char* Shape;
  int Levels;
  int BodyWidth;  // 0: the viewport's; narrower bodies make the deep levels wrap
};

std::unique_ptr<TLumoraDocument> LayOutNest(const TNest& nest, TFakeContainer& container) {
  container.Log.Recording = false;
  auto document = TLumoraDocument::CreateFromString(
      NestedShrinkToFitPage(nest.Shape, nest.Levels, nest.BodyWidth), &container, "", "");
  document->Render(800);
  return document;
}

int64_t ItemsLaidOut(const TNest& nest) {
  TFakeContainer container(800, 600);
  return LayOutNest(nest, container)->GetRelayoutBudget().ItemsLaidOut();
}

TEST(NestedShrinkToFitTest, BoxesStayWhereFullLayoutsPutThem) {
  const TNest nests[] = {
      {"inline-block", 12, 0}, {"inline-block", 14, 200}, {"positioned", 12, 0},
      {"positioned", 14, 200}, {"float", 12, 0},          {"float", 12, 200},
      {"percent", 20, 0},      {"percent", 24, 300},      {"cell", 12, 0},
      {"cell", 12, 150},
  };
  const std::filesystem::path folder =
      std::filesystem::path(TINTWELL_SOURCE_DIR) / "tests/render/layout/nested-shrink-to-fit";
  for (const TNest& nest : nests) {
    const std::string name = std::string(nest.Shape) + "-" + std::to_string(nest.Levels) +
                             (nest.BodyWidth > 0 ? "-narrow" : "");
    SCOPED_TRACE(name);
    std::string expected, why;
    ASSERT_TRUE(tintwell::tools::ReadFileCapped((folder / (name + ".txt")).string(), expected, why))
        << why;
    TFakeContainer container(800, 600);
    const auto document = LayOutNest(nest, container);
    ASSERT_NE(document->GetRootRenderItem(), nullptr);
    EXPECT_EQ(tintwell::tools::DumpRenderTree(*document->GetRootRenderItem()), expected);
  }
}

// Doubling the depth of a nest about doubles the items laid out where the
// deep levels wrap (a narrow body), and about quadruples them where they do
// not: every level is measured at each width the level around it was laid
// out at, about one more than that level's. Laying every measure out in
// full doubled them at every level.
TEST(NestedShrinkToFitTest, WorkGrowsWithTheDepth) {
  struct TCase {
    TNest Nest;
    int64_t Growth;  // the most items at twice the depth over those at the depth
  };
  const TCase cases[] = {
      {{"inline-block", 10, 0}, 5}, {{"inline-block", 10, 150}, 3}, {{"positioned", 10, 0}, 5},
      {{"positioned", 10, 150}, 3}, {{"float", 10, 0}, 5},          {{"float", 10, 150}, 3},
      {{"percent", 10, 0}, 3},      {{"cell", 10, 0}, 5},           {{"cell", 10, 150}, 3},
  };
  for (const TCase& test : cases) {
    const TNest& nest = test.Nest;
    SCOPED_TRACE(std::string(nest.Shape) + " in " + std::to_string(nest.BodyWidth));
    const int64_t once = ItemsLaidOut(nest);
    const int64_t twice = ItemsLaidOut({nest.Shape, nest.Levels * 2, nest.BodyWidth});
    EXPECT_GE(once, 2 * nest.Levels);
    EXPECT_LE(twice, test.Growth * once + 8 * nest.Levels) << "at the depth: " << once;
  }
}

// The deepest nest the element tree keeps, each level wrapping.
TEST(NestedShrinkToFitTest, TheDeepestNestLaysOutEachLevelAFewTimes) {
  for (const char* shape : {"inline-block", "positioned", "float", "percent", "cell"}) {
    SCOPED_TRACE(shape);
    const int64_t items = ItemsLaidOut({shape, 500, 0});
    EXPECT_LE(items, 500 * 20);
  }
}

}  // namespace
