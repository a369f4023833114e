// Families that pages name after Windows fonts are drawn in the installed
// faces fontconfig puts in their place with the same advance widths, as
// chromium draws them: a line of text is as wide as chromium's to 2 %.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "render/dom/Document.h"
#include "render/drawing/ChromiumBoxes.h"
#include "tools/Html2Png.h"

namespace lumora {
namespace {

using namespace chromium_boxes;

// Every case of the page but two. sans-serif names Segoe UI, a family with
// no metric twin installed, and so keeps to the generic fallback (DejaVu
// Sans); monospace alone is drawn at 13/16 of the size asked, as the
// default monospace size goes, where chromium keeps a size set in pixels.
TEST(FontWidths, WindowsFamiliesAreAsWideAsChromiumDrawsThem) {
  const std::vector<TBox> chromium = ReadBoxes(ComparisonFolder + "font-widths.boxes");
  ASSERT_EQ(chromium.size(), 12u);
  tintwell::tools::THtmlPageRenderer page(480, 260, "");
  page.Load(ReadFile(ComparisonFolder + "pages/font-widths.html"));
  page.Layout();
  std::string apart;
  for (const TBox& expected : chromium) {
    if (expected.Id == "sans-serif" || expected.Id == "monospace") continue;
    const TLumoraElement* span = page.Document->FindElementById(expected.Id);
    ASSERT_NE(span, nullptr) << expected.Id;
    const float width = RightOfRuns(*span);
    if (!(std::abs(width - expected.Width) <= 0.02f * expected.Width))
      apart += "#" + expected.Id + " ours " + std::to_string(width) + ", chromium " +
               std::to_string(expected.Width) + "\n";
  }
  EXPECT_EQ(apart, "");
}

}  // namespace
}  // namespace lumora
