// The painting walk: phases and z-index layers, opacity groups, overflow
// clips and scroll offsets, read from the calls a page makes on the fake
// container.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/layout/Painting.h"
#include "tests/render/layout/PaintTestSupport.h"

namespace lumora::layout_test {
namespace {

using Calls = std::vector<std::string>;

// Only the ids, in painting order.
std::vector<std::string> PaintedIds(TPaintedPage& page) {
  std::vector<std::string> ids;
  for (const std::string& call : page.Paint()) {
    const size_t start = call.find(' ') + 1;
    ids.push_back(call.substr(start, call.find(' ', start) - start));
  }
  return ids;
}

TEST(PaintOrder, PhasesAndLayersOfOneStackingContext) {
  auto page = LayOutForPainting(
      "<div id=top style='position:relative; z-index:1; height:10px'>"
      "  <div id=inner style='position:relative; z-index:5; height:5px'></div></div>"
      "<div id=three style='position:relative; z-index:3; height:10px'></div>"
      "<div id=block style='height:10px'><span id=span>x</span></div>"
      "<div id=auto style='position:relative; height:10px'></div>"
      "<div id=float style='float:left; width:10px; height:10px'>"
      "  <div id=infloat style='height:5px'></div></div>"
      "<div id=neg style='position:relative; z-index:-1; height:10px'></div>"
      "<div><span id=ib style='display:inline-block; width:5px; height:5px'>"
      "  <span id=inib>y</span></span></div>");
  // Negative layers under the blocks, floats whole between blocks and
  // inline content, positioned boxes by z-index with their own descendants
  // inside their layer: #inner (5) stays below #three (3).
  EXPECT_EQ(PaintedIds(*page),
            (Calls{"neg", "block", "?", "float", "infloat", "span", "ib", "inib", "auto", "top",
                   "inner", "three"}));
}

TEST(PaintOrder, EqualLayersKeepDocumentOrder) {
  auto page = LayOutForPainting(
      "<div id=a style='position:relative; z-index:2; height:5px'></div>"
      "<div id=b style='position:relative; z-index:-3; height:5px'></div>"
      "<div id=c style='position:relative; z-index:2; height:5px'></div>"
      "<div id=d style='position:relative; z-index:-3; height:5px'></div>"
      "<div id=e style='position:relative; height:5px'></div>");
  EXPECT_EQ(PaintedIds(*page), (Calls{"b", "d", "e", "a", "c"}));
}

TEST(PaintOrder, RelativeBoxesLeftToThePaintingWalkAreShiftedWhilePainted) {
  auto page = LayOutForPainting("<div id=a style='height:10px'></div>"
                                "<div id=r style='height:10px; margin-left:5px'></div>");
  // As if positioned layout had not run: position relative, not flagged.
  auto& css = page->Find("r")->GetCssForWrite();
  css.Position = TLumoraCssPosition::Relative;
  css.Left = TLumoraCssLength::Create(3, cssUnitsPx);
  css.Right = TLumoraCssLength::Create(50, cssUnitsPx);
  css.Bottom = TLumoraCssLength::Create(4, cssUnitsPx);
  const TLumoraPosition before = page->Box("r").Pos;
  EXPECT_EQ(page->Paint(), (Calls{"Paint a 0,0", "Paint r 8,6"}));
  EXPECT_EQ(page->Box("r").Pos.X, before.X);
  EXPECT_EQ(page->Box("r").Pos.Y, before.Y);
}

TEST(PaintOrder, OpacityGroupsWrapWhatIsPaintedOfABox) {
  auto page = LayOutForPainting(
      "<div id=t style='opacity:0.5; height:10px'><div id=c style='height:5px'></div>"
      "<span id=s>x</span></div>"
      "<div id=p style='position:relative; opacity:0.25; height:5px'></div>");
  const std::initializer_list<std::string_view> names{"Paint", "BeginOpacity", "EndOpacity"};
  // A block and its block children share one group; the span inside is
  // painted in a later phase, in a group of its own; the float phase finds
  // nothing inside.
  EXPECT_EQ(page->Paint(names),
            (Calls{"BeginOpacity 0.5", "Paint t 0,0", "Paint c 0,0", "EndOpacity",
                   "BeginOpacity 0.5", "EndOpacity", "BeginOpacity 0.5", "Paint s 0,5",
                   "EndOpacity", "BeginOpacity 0.25", "Paint p 0,10", "EndOpacity"}));
}

TEST(PaintOrder, OverflowClipsToThePaddingBoxWithRoundedCorners) {
  auto page = LayOutForPainting(
      "<div id=box style='overflow:hidden; border:4px solid; border-radius:10px; padding:1px;"
      " width:50px; height:20px; margin-left:7px'><div id=c style='height:30px'></div></div>"
      "<span id=s style='overflow:hidden'>x</span>");
  const Calls calls = page->Paint({"Paint", "SetClip", "DelClip"});
  // One clip per phase walk through the box, at its padding edge with the
  // inner radii; the span sets none.
  const std::string clip = "SetClip 11,4,52,22 r6,6,6,6,6,6,6,6";
  EXPECT_EQ(calls, (Calls{"Paint box 7,0", clip, "Paint c 12,5", "DelClip", clip, "DelClip", clip,
                          "DelClip", "Paint s 0,30"}));
}

TEST(PaintOrder, ScrollOffsetsMoveChildrenButNotTheClip) {
  auto page = LayOutForPainting(
      "<div id=box style='overflow:auto; width:50px; height:20px'>"
      "<div id=c style='height:100px'></div></div>");
  ASSERT_NE(page->Box("box").GetScrollView(), nullptr);
  page->Box("box").GetScrollView()->ScrollY = 30;
  EXPECT_EQ(page->Paint({"Paint", "SetClip"})[0], "Paint box 0,0");
  EXPECT_EQ(page->Paint({"Paint", "SetClip"})[1], "SetClip 0,0,50,20 r0");
  EXPECT_EQ(page->Paint({"Paint", "SetClip"})[2], "Paint c 0,-30");
}

TEST(PaintOrder, HiddenAndCollapsedBoxesAreNotPainted) {
  auto page = LayOutForPainting(
      "<div id=v style='visibility:hidden; height:5px'><div id=vc style='height:5px'></div></div>"
      "<div id=shown style='height:5px'></div>");
  EXPECT_EQ(PaintedIds(*page), (Calls{"shown"}));
}

TEST(PaintOrder, TablesPaintCaptionsThenEachRowAndItsCells) {
  // 10 px cells without spacing under a 10 px caption; #b spans both rows.
  auto page = LayOutForPainting(
      "<style>td{padding:0;width:10px;height:10px}</style>"
      "<table style='border-spacing:0;background:#010101'>"
      "<caption style='background:#020202;height:10px'></caption>"
      "<tbody style='background:#030303'>"
      "<tr style='background:#040404'><td style='background:#050505'></td>"
      "<td rowspan=2 style='background:#060606'></td></tr>"
      "<tr style='background:#070707'><td style='background:#080808'></td></tr>"
      "</tbody></table>");
  // The table's own background leaves the caption out; the row group is
  // never painted; a row paints under each of its own cells.
  auto fill = [](const char* color, const char* box) {
    return std::string("DrawSolidFill ") + color + " clip=" + box + " origin=0,0,0,0";
  };
  EXPECT_EQ(page->Paint({"DrawSolidFill"}),
            (Calls{fill("#010101FF", "0,10,20,20"), fill("#020202FF", "0,0,20,10"),
                   fill("#040404FF", "0,10,10,10"), fill("#040404FF", "10,10,10,20"),
                   fill("#050505FF", "0,10,10,10"), fill("#060606FF", "10,10,10,20"),
                   fill("#070707FF", "0,20,10,10"), fill("#080808FF", "0,20,10,10")}));
}

}  // namespace
}  // namespace lumora::layout_test
