// Tables sized to their content with the real fonts, whose advances fall
// between pixels: each cell's text must keep to the one line its column was
// sized for.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "render/dom/Document.h"
#include "render/drawing/PixelTestSupport.h"
#include "render/layout/InlineFormatting.h"
#include "render/paint/NativeContainer.h"

namespace lumora {
namespace {

// Gives 0 when the id is not found, the element has no render item or its item is not an inline
// context, so a cell that never became a box of lines fails the test's comparison with 1 instead
// of crashing.
size_t LinesOf(const TLumoraDocument& document, const std::string& id) {
  const TLumoraElement* element = document.FindElementById(id);
  const auto* cell =
      element ? dynamic_cast<const TLumoraRenderInlineContext*>(element->GetRenderItem()) : nullptr;
  return cell ? cell->GetLines().size() : 0;
}

TEST(TableTextFit, ShrinkToFitColumnsKeepTheirTextOnOneLine) {
  testing::TPixelFrame frame(800, 100);
  TLumoraNativeContainer container(frame.Canvas);
  const std::string cells = "<td id=a>Row 22, Col 1</td><td id=b>Row 22, Col 2</td>";
  // The same texts in CSS table cells without a row element, under ids of their own because both
  // tables share one document.
  const std::string spans =
      "<span id=c style='display:table-cell'>Row 22, Col 1</span>"
      "<span id=d style='display:table-cell'>Row 22, Col 2</span>";
  for (const char* family : {"DejaVu Sans Mono", "DejaVu Sans", "DejaVu Serif"}) {
    for (int size : {13, 19, 24, 31}) {
      const std::string html =
          "<!DOCTYPE html><html><body style=\"margin:0; font-family:'" + std::string(family) +
          "'; font-size:" + std::to_string(size) + "px\"><table>" + "<tr>" + cells +
          "</tr></table><span style='display:table'>" + spans + "</span></body></html>";
      auto document = TLumoraDocument::CreateFromString(html, &container, "", "");
      // Layout has to run before the lines are counted. At 800 px both columns fit: 26 monospaced
      // characters at 31 px, about 0.6 em each, take some 484 px.
      document->Render(800);
      for (const char* id : {"a", "b", "c", "d"})
        EXPECT_EQ(LinesOf(*document, id), 1u) << family << " " << size << "px #" << id;
    }
  }
}

}  // namespace
}  // namespace lumora
