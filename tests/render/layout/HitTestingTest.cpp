// Hit testing to elements in the reverse of painting order, and the text
// runs under and nearest to a point.
#include <gtest/gtest.h>

#include <string>

#include "tests/render/layout/PaintTestSupport.h"

namespace lumora::layout_test {
namespace {

// The element's id, its tag without one, a run's text in quotes, or "-".
std::string NameOf(const TLumoraElement* element) {
  if (!element) return "-";
  if (element->GetCss().Display == TLumoraDisplay::InlineText) {
    std::string text;
    element->GetText(text);
    return "\"" + text + "\"";
  }
  const std::string id = element->GetAttribute("id", "");
  return id.empty() ? element->GetTagName() : id;
}

// #a 0..50 high holding #a1 (100 x 20); #fl floats at y 50 over #b, whose
// text "xx" starts right of the float; #r1 (z 2) is shifted to 10,60 and #r2
// (z 1) to 20,70, both 30 square; #clip (y 160, 40 x 20) clips the wider
// #wide; #sc (y 180, 40 x 20) scrolls #sc1 and #sc2 (15 high each).
const char* const kPage =
    "<div id=a style='height:50px'><div id=a1 style='width:100px;height:20px'></div></div>"
    "<div id=fl style='float:left;width:50px;height:50px'></div>"
    "<div id=b style='height:50px'><span id=s>xx</span></div>"
    "<div id=r1 style='position:relative;top:-40px;left:10px;width:30px;height:30px;"
    "z-index:2'></div>"
    "<div id=r2 style='position:relative;top:-60px;left:20px;width:30px;height:30px;"
    "z-index:1'></div>"
    "<div id=clip style='overflow:hidden;width:40px;height:20px'>"
    "<div id=wide style='width:200px;height:10px'></div></div>"
    "<div id=sc style='overflow:auto;width:40px;height:20px'>"
    "<div id=sc1 style='height:15px'></div><div id=sc2 style='height:15px'></div></div>"
    "<div id=hid style='visibility:hidden;height:10px'></div>";

TEST(HitTesting, FindsTheTopmostElementUnderAPoint) {
  auto page = LayOutForPainting(kPage);
  struct TCase {
    float X, Y;
    const char* Expected;
  };
  const TCase cases[] = {
      {5, 5, "a1"},       {150, 5, "a"},      {99.9f, 19.9f, "a1"}, {100, 5, "a"},
      {5, 55, "fl"},      {55, 55, "s"},      {80, 55, "b"},        {15, 65, "r1"},
      {30, 80, "r1"},     {45, 95, "r2"},     {30, 165, "wide"},    {100, 165, "body"},
      {5, 190, "sc1"},    {5, 198, "sc2"},    {5, 205, "body"},     {900, 5, "-"},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(NameOf(page->Document->GetElementAtPoint(c.X, c.Y, c.X, c.Y)), c.Expected)
        << "at " << c.X << "," << c.Y;
}

TEST(HitTesting, HonoursScrollOffsetsFiltersAndFixedBoxes) {
  auto page = LayOutForPainting(kPage + std::string("<div id=fx style='position:fixed'></div>"));
  EXPECT_EQ(NameOf(page->Document->GetElementAtPoint(5, 186, 5, 186)), "sc1");
  page->Box("sc").ScrollView->ScrollY = 10;
  EXPECT_EQ(NameOf(page->Document->GetElementAtPoint(5, 186, 5, 186)), "sc2");

  TLumoraRenderItem& root = *page->Document->GetRootRenderItem();
  const TLumoraHitFilter skipR1 = [&](const TLumoraRenderItem* item) {
    return item != &page->Box("r1");
  };
  EXPECT_EQ(NameOf(root.GetElementByPoint(30, 80, 30, 80, &skipR1)), "r2");

  // A fixed box lives in viewport coordinates: the client point finds it
  // however far the document is scrolled.
  page->Box("fx").Pos.Create(700, 10, 20, 20);
  EXPECT_EQ(NameOf(page->Document->GetElementAtPoint(710, 1015, 710, 15)), "fx");
  EXPECT_EQ(NameOf(page->Document->GetElementAtPoint(710, 15, 710, 1015)), "a");
}

TEST(HitTesting, FindsTextRunsUnderAndNearAPoint) {
  // "aa bb" on the first line from x 20, "cc" on the second; "dd" at y 40
  // in a box that clips it to 10 px.
  auto page = LayOutForPainting(
      "<div id=t style='width:60px; padding-left:20px'>aa bb<br>cc</div>"
      "<div id=o style='overflow:hidden;height:10px'>dd</div>");
  struct TCase {
    float X, Y;
    const char* Under;
    const char* Nearest;
  };
  const TCase cases[] = {
      {25, 5, "\"aa\"", "\"aa\""}, {40, 5, "\" \"", "\" \""},  {25, 25, "\"cc\"", "\"cc\""},
      {0, 25, "-", "\"cc\""},      {0, 5, "-", "\"aa\""},      {36, 5, "\" \"", "\"aa\""},
      {5, 45, "\"dd\"", "\"dd\""}, {200, 55, "-", "\"cc\""},   {200, 45, "-", "\"dd\""},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(NameOf(page->Document->GetTextElementAtPoint(c.X, c.Y)), c.Under)
        << "at " << c.X << "," << c.Y;
    EXPECT_EQ(NameOf(page->Document->GetNearestTextElement(c.X, c.Y)), c.Nearest)
        << "at " << c.X << "," << c.Y;
  }
}

}  // namespace
}  // namespace lumora::layout_test
