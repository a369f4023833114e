// Where lines break in text measured in real fonts: a link after an opening
// bracket starts its line with the bracket, as in a browser.
#include <gtest/gtest.h>

#include <string>

#include "render/dom/Document.h"
#include "render/layout/RenderItem.h"
#include "tools/Html2Png.h"

namespace lumora {
namespace {

// The top of the text run holding exactly this text, below the element.
float TopOfRun(const TLumoraElement& element, const std::string& text) {
  for (const TLumoraElement* child : element.GetChildren()) {
    if (child->IsText() && child->GetDisplayText() == text && child->GetRenderItem())
      return child->GetRenderItem()->GetAbsolutePosition().Y;
    if (const float top = TopOfRun(*child, text); top >= 0) return top;
  }
  return -1;
}

TEST(LineBreaksInPages, ALinkAfterAnOpeningBracketKeepsTheBracket) {
  struct TCase {
    const char* Paragraph;
    float Width;
    const char *First, *Bracket, *Link;
  };
  for (const TCase& page :
       {TCase{"aaaa (<a href='#'>linkword</a>), next word", 100, "aaaa", "(", "linkword"},
        TCase{"<span style='font-size:60px'>the (<a>doc</a>)</span>", 200, "the", "(", "doc"}}) {
    tintwell::tools::THtmlPageRenderer renderer(page.Width, 200, "");
    renderer.Load(std::string("<!DOCTYPE html><html><body style='margin:0; font:16px DejaVu Sans'>"
                              "<p id=p>") +
                  page.Paragraph + "</p></body></html>");
    renderer.Layout();
    const TLumoraElement& paragraph = *renderer.Document->FindElementById("p");
    const float first = TopOfRun(paragraph, page.First);
    const float bracket = TopOfRun(paragraph, page.Bracket);
    ASSERT_GE(first, 0) << page.Paragraph;
    EXPECT_GT(bracket, first) << page.Paragraph;
    EXPECT_EQ(TopOfRun(paragraph, page.Link), bracket) << page.Paragraph;
  }
}

}  // namespace
}  // namespace lumora
