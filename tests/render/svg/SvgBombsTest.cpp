// Hostile documents: DOCTYPE entity bombs, use fan-out and cycles, deep
// nesting, template cycles, a large clip path used by many elements, markers
// inside markers, deep tspans, SVG data: images nested past their bound.
// Each loads, renders with its hook calls paired,
// and stays within the visit budget; the same files seed the SVG harness.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "SvgTestFiles.h"
#include "render/foundation/Limits.h"
#include "tools/fuzz/SvgFuzzChecks.h"

namespace lumora {
namespace {

const std::filesystem::path kBombs = svgtest::TestFolder("bombs");

TEST(SvgBombs, RenderWithinTheBounds) {
  int checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kBombs)) {
    if (entry.path().extension() != ".svg") continue;
    const std::string text = svgtest::ReadTestFile(entry.path());
    const std::string name = entry.path().filename().string();
    fuzzcheck::TPairCheckingSvgRenderer r;
    float width = 0, height = 0;
    ASSERT_TRUE(r.Load(text, width, height)) << name;
    r.RenderDocument();
    EXPECT_EQ(r.Fault(), nullptr) << name;
    EXPECT_EQ(r.UseDepth, 0) << name;
    // A visit makes a few calls at most (wrappers and a viewport clip).
    const int64_t visits =
        kMaxSvgRenderVisits + kMaxSvgRenderVisitsPerElement * static_cast<int64_t>(text.size());
    EXPECT_LE(r.Calls, 16 * visits) << name;
    for (const auto& id : {"g1", "g2", "g3", "r", "p1", "p2", "q0", "q39"}) {
      (void)r.ResolveGradient(id);
      TLumoraSvgPatternInfo info;
      (void)r.GetPatternInfo(id, info);
    }
    ++checked;
  }
  EXPECT_GE(checked, 9);
}

// The root's opacity layer is opened outside any state, around the whole
// drawing; the check accepts it there and nowhere later.
TEST(SvgBombs, OnlyTheRootsLayerOpensOutsideAState) {
  fuzzcheck::TPairCheckingSvgRenderer r;
  float width = 0, height = 0;
  ASSERT_TRUE(r.Load("<svg opacity='0.5'><rect width='1' height='1'/></svg>", width, height));
  r.RenderDocument();
  EXPECT_EQ(r.Fault(), nullptr);
  r.Reset();
  r.SaveState();
  r.RestoreState();
  r.BeginLayer(0.5f);
  r.EndLayer();
  EXPECT_STREQ(r.Fault(), "a layer or mask outside any SaveState");
}

}  // namespace
}  // namespace lumora
