// The generated table width cases of tools/chromium-comparison, laid out
// with the real fonts as html2png does and set against the boxes chromium
// gave them (tools/make_table_width_cases.py says how both were made).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "render/dom/Document.h"
#include "render/drawing/ChromiumBoxes.h"
#include "render/layout/RenderItem.h"
#include "tools/Html2Png.h"

namespace lumora {
namespace {

using namespace chromium_boxes;

// The border box of an element's box in document coordinates.
TBox BorderBoxOf(const TLumoraElement& element) {
  const TLumoraRenderItem* item = element.GetRenderItem();
  if (!item) return {};
  const TLumoraPosition content = item->GetAbsolutePosition();
  const TLumoraMargins padding = item->Padding(), borders = item->Borders();
  return {"", content.X - padding.Left - borders.Left, content.Y - padding.Top - borders.Top,
          content.Width + padding.Width() + borders.Width(),
          content.Height + padding.Height() + borders.Height()};
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.rfind(prefix, 0) == 0;
}

class TableWidthCases : public ::testing::Test {
 protected:
  void SetUp() override {
    Chromium = ReadBoxes(ComparisonFolder + "table-width-cases.boxes");
    ASSERT_FALSE(Chromium.empty());
    Renderer.Load(ReadFile(ComparisonFolder + "pages/table-width-cases.html"));
    Renderer.Layout();
  }

  const TLumoraElement& Element(const std::string& id) const {
    const TLumoraElement* element = Renderer.Document->FindElementById(id);
    if (!element) throw std::runtime_error("no #" + id);
    return *element;
  }

  std::vector<TBox> Chromium;
  tintwell::tools::THtmlPageRenderer Renderer{800, 1850, ""};
};

std::string Numbers(const TBox& box) {
  char text[96];
  std::snprintf(text, sizeof text, "%.3f %.3f %.3f %.3f", box.X, box.Y, box.Width, box.Height);
  return text;
}

bool IsCollapsedCell(const std::string& id) {
  return StartsWith(id, "collapsed-") && id.find("-c") != std::string::npos;
}

// Tables and cells around boxes of fractional widths: chromium's numbers to
// the hundredth it prints. A cell's box between collapsed borders holds half
// of each border in chromium and the whole border here, which collapsed
// borders' resolution would change; their tables are checked.
TEST_F(TableWidthCases, BoxCellsMatchChromium) {
  std::string apart;
  for (const TBox& expected : Chromium) {
    if (StartsWith(expected.Id, "text-") || IsCollapsedCell(expected.Id)) continue;
    const TBox box = BorderBoxOf(Element(expected.Id));
    const float tolerance = 0.006f;
    if (std::abs(box.X - expected.X) > tolerance || std::abs(box.Y - expected.Y) > tolerance ||
        std::abs(box.Width - expected.Width) > tolerance ||
        std::abs(box.Height - expected.Height) > tolerance)
      apart +=
          "#" + expected.Id + " ours " + Numbers(box) + ", chromium " + Numbers(expected) + "\n";
  }
  EXPECT_EQ(apart, "");
}

// Cells of one line of text each, in DejaVu at sizes between pixels too:
// each keeps its line, and the cells side by side line up with the same
// texts written in a line, as in chromium. (Qt's advances differ from
// chromium's by a few hundredths of a pixel a word, so the numbers are set
// against our own line.)
TEST_F(TableWidthCases, TextCellsLineUpWithTheirTextInALine) {
  std::string apart;
  for (const TBox& expected : Chromium) {
    const size_t cell = expected.Id.rfind("-c");
    if (!StartsWith(expected.Id, "text-") || cell == std::string::npos) continue;
    const std::string span = expected.Id.substr(0, cell) + "-s" + expected.Id.substr(cell + 2);
    const TBox box = BorderBoxOf(Element(expected.Id));
    // One line of 20 px, ending where the text ends in the line to a 64th:
    // the first cell and the line both start at 0.
    const float right = RightOfRuns(Element(span));
    if (box.Height != 20 || std::abs(box.X + box.Width - right) > 1.0f / 64)
      apart +=
          "#" + expected.Id + " " + Numbers(box) + ", line's end " + std::to_string(right) + "\n";
  }
  EXPECT_EQ(apart, "");
}

}  // namespace
}  // namespace lumora
