// Positioned boxes: the constraint equations of one axis, the collection of
// positioned boxes under their containing boxes, absolute and fixed
// placement in pages, relative shifts, redraw rectangles of fixed boxes and
// the document size.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "render/dom/Document.h"
#include "render/layout/LayoutTestSupport.h"
#include "render/layout/PositionedLayout.h"

namespace lumora {
namespace {

using layout_test::LayOut;
using std::nullopt;

// --- One axis ---

struct TAxisCase {
  const char* What;
  TLumoraPositionedAxis Axis;
  float MarginStart, MarginEnd, ContentSize, ContentStart;
};

// A box with 5 px of padding and border at each end whose normal-flow content
// is 40 px and starts at 30 px; the cases change what they are about.
TLumoraPositionedAxis Axis(bool horizontal, float cb, std::optional<float> start,
                           std::optional<float> size, std::optional<float> end) {
  TLumoraPositionedAxis axis;
  axis.Horizontal = horizontal;
  axis.CbSize = cb;
  axis.Start = start;
  axis.Size = size;
  axis.End = end;
  axis.EdgeStart = axis.EdgeEnd = 5;
  axis.ContentSize = 40;
  axis.StaticContent = 30;
  return axis;
}

TLumoraPositionedAxis WithAutoMargins(TLumoraPositionedAxis axis, bool start, bool end) {
  axis.MarginStartAuto = start;
  axis.MarginEndAuto = end;
  return axis;
}

TLumoraPositionedAxis WithMargins(TLumoraPositionedAxis axis, float start, float end) {
  axis.MarginStart = start;
  axis.MarginEnd = end;
  return axis;
}

TLumoraPositionedAxis Limited(TLumoraPositionedAxis axis, std::optional<float> min,
                              std::optional<float> max) {
  axis.Min = min;
  axis.Max = max;
  return axis;
}

TLumoraPositionedAxis Replaced(TLumoraPositionedAxis axis) {
  axis.Replaced = true;
  return axis;
}

TEST(PositionedLayoutTest, EachAxisCaseSolvesItsEquation) {
  const bool X = true, Y = false;
  const TAxisCase cases[] = {
      // Every combination of start offset, size and end offset.
      {"end only: the content keeps its size against the end",
       WithAutoMargins(Axis(X, 300, nullopt, nullopt, 20), true, false), 0, 0, 40, 235},
      {"size only: the static position stays", Axis(X, 300, nullopt, 100, nullopt), 0, 0, 100, 30},
      {"start only", WithMargins(Axis(Y, 300, 12, nullopt, nullopt), 3, 4), 3, 4, 40, 20},
      {"end and size", WithMargins(Axis(X, 300, nullopt, 100, 20), 6, 0), 6, 0, 100, 175},
      {"start and end stretch the content", Axis(X, 300, 10, nullopt, 10), 0, 0, 270, 15},
      {"start and size", Axis(Y, 300, 10, 100, nullopt), 0, 0, 100, 15},
      {"nothing set: the static position and the flow's size",
       WithAutoMargins(Axis(Y, 300, nullopt, nullopt, nullopt), true, true), 0, 0, 40, 30},
      {"all set with fixed margins", WithMargins(Axis(X, 300, 0, 100, 0), 7, 8), 7, 8, 100, 12},

      // Auto margins share what all three set leave free.
      {"two auto margins centre the box", WithAutoMargins(Axis(X, 300, 0, 90, 0), true, true), 100,
       100, 90, 105},
      {"a negative left margin becomes 0 and the right one takes all",
       WithAutoMargins(Axis(X, 50, 0, 90, 0), true, true), 0, -50, 90, 5},
      {"vertical auto margins may both go negative",
       WithAutoMargins(Axis(Y, 50, 0, 90, 0), true, true), -25, -25, 90, -20},
      {"one auto margin takes all the free space",
       WithAutoMargins(WithMargins(Axis(X, 300, 0, 90, 0), 0, 10), true, false), 190, 10, 90, 195},
      {"auto margins of other cases become 0",
       WithAutoMargins(Axis(X, 300, 10, nullopt, 10), true, true), 0, 0, 270, 15},

      // Limits: the maximum first, then the minimum, which wins.
      {"max caps the size", Limited(Axis(X, 300, 0, 100, nullopt), nullopt, 60), 0, 0, 60, 5},
      {"min lifts the size", Limited(Axis(X, 300, nullopt, 10, 0), 20, nullopt), 0, 0, 20, 275},
      {"min above max wins", Limited(Axis(Y, 300, 0, 100, nullopt), 80, 50), 0, 0, 80, 5},
      {"stretched content is capped and auto margins take the rest",
       Limited(WithAutoMargins(Axis(X, 300, 10, nullopt, 10), true, true), nullopt, 200), 35, 35,
       200, 50},
      {"without auto margins the capped box stays at its start",
       Limited(Axis(X, 300, 10, nullopt, 10), nullopt, 200), 0, 0, 200, 15},

      // A replaced box keeps its content size between two offsets.
      {"replaced: positive free space goes to the auto margins",
       Replaced(WithAutoMargins(Axis(X, 300, 10, nullopt, 10), true, true)), 115, 115, 40, 130},
      {"replaced: negative free space too, horizontally",
       Replaced(WithAutoMargins(Axis(X, 50, 10, nullopt, 10), true, true)), -10, -10, 40, 5},
      {"replaced: vertically only positive free space",
       Replaced(WithAutoMargins(Axis(Y, 50, 10, nullopt, 10), true, true)), 0, 0, 40, 15},
      {"replaced: vertical positive free space",
       Replaced(WithAutoMargins(Axis(Y, 300, 10, nullopt, 10), true, false)), 230, 0, 40, 245},
  };
  for (const TAxisCase& c : cases) {
    const TLumoraPositionedPlacement placed = SolvePositionedAxis(c.Axis);
    EXPECT_FLOAT_EQ(placed.MarginStart, c.MarginStart) << c.What;
    EXPECT_FLOAT_EQ(placed.MarginEnd, c.MarginEnd) << c.What;
    EXPECT_FLOAT_EQ(placed.ContentSize, c.ContentSize) << c.What;
    EXPECT_FLOAT_EQ(placed.ContentStart, c.ContentStart) << c.What;
    EXPECT_FLOAT_EQ(placed.ContentStart, placed.MarginEdge + placed.MarginStart + 5) << c.What;
  }
}

TEST(PositionedLayoutTest, OffsetsWiderThanTheBlockLeaveNoNegativeContent) {
  const TLumoraPositionedPlacement placed = SolvePositionedAxis(Axis(true, 50, 40, nullopt, 40));
  EXPECT_FLOAT_EQ(placed.ContentSize, 0);
  EXPECT_FLOAT_EQ(placed.ContentStart, 45);
}

// --- Pages ---

struct TPlacedCase {
  const char* Html;  // the box under test has id "t"
  float X, Y, Width, Height;
};

void ExpectPlaced(const TLumoraPosition& box, const TPlacedCase& c) {
  EXPECT_FLOAT_EQ(box.X, c.X) << c.Html;
  EXPECT_FLOAT_EQ(box.Y, c.Y) << c.Html;
  EXPECT_FLOAT_EQ(box.Width, c.Width) << c.Html;
  EXPECT_FLOAT_EQ(box.Height, c.Height) << c.Html;
}

// A calc() that subtracts, or a percentage of a containing block that has
// no width, resolves below zero; the box's content is then empty, never
// negative, and a box inside takes its percentages of nothing. With 8 px
// characters and 20 px lines.
TEST(PositionedLayoutTest, SizesNeverComeOutNegative) {
  struct TCase {
    const char* Html;  // the box under test has id "t"
    float Width, Height;
  };
  const TCase cases[] = {
      {"<div style='position:relative'><div id=t style='position:absolute; "
       "width:calc(14% - 20px)'></div></div>",
       0, 0},
      {"<div style='position:relative'><div id=t style='position:absolute; box-sizing:border-box; "
       "width:calc(14% - 20px); padding:0 3px'></div></div>",
       0, 0},
      {"<div style='position:relative'><div id=t style='position:absolute; "
       "max-width:calc(10% - 20px)'>x</div></div>",
       0, 20},
      {"<div style='position:relative; height:100px'><div id=t style='position:absolute; "
       "height:calc(10% - 20px); max-height:calc(5% - 20px)'>x</div></div>",
       8, 0},
      {"<div style='position:relative; width:20px'><div style='position:absolute; "
       "width:calc(10% - 20px)'><div id=t style='position:absolute; width:calc(50% + 0px)'>"
       "</div></div></div>",
       0, 0},
  };
  for (const TCase& c : cases) {
    auto page = LayOut(c.Html, 37);
    const TLumoraPosition box = page->Box("t").Pos;
    EXPECT_FLOAT_EQ(box.Width, c.Width) << c.Html;
    EXPECT_FLOAT_EQ(box.Height, c.Height) << c.Html;
  }
}

// Content boxes in document coordinates after the positioned pass. The
// containing block is the padding box of "cb": 320 x 220 px at (0, 0),
// around 300 x 200 px of content at (10, 10).
TEST(PositionedLayoutTest, AbsoluteBoxesArePlacedInTheirContainingBlock) {
  const std::string open =
      "<div id=cb style='position:relative; padding:10px; width:300px; "
      "height:200px'>";
  const TPlacedCase cases[] = {
      {"<div id=t style='position:absolute; left:10px; right:10px; top:0; height:5px'></div>", 10,
       0, 300, 5},
      {"<div id=t style='position:absolute; right:0; bottom:0; width:50px; height:20px'></div>",
       270, 200, 50, 20},
      {"<div id=t style='position:absolute; left:10%; top:50%; width:50%; height:25%'></div>", 32,
       110, 160, 55},
      {"<div id=t style='position:absolute; left:0; right:0; width:100px; margin:0 auto; "
       "height:5px'></div>",
       110, 10, 100, 5},
      // border-box sizes count their padding and borders.
      {"<div id=t style='position:absolute; left:0; top:0; box-sizing:border-box; width:100px; "
       "height:60px; padding:10px; border:5px solid'></div>",
       15, 15, 70, 30},
      // Auto offsets keep the static position: below the flow block.
      {"<div style='height:30px'></div><div id=t style='position:absolute; width:40px; "
       "height:10px; margin-left:7px'></div>",
       17, 40, 40, 10},
      // A static box between the positioned box and its containing block.
      {"<div style='margin-left:15px; padding-top:8px'><div id=t style='position:absolute; "
       "left:0; top:0; width:10px; height:10px'></div></div>",
       0, 0, 10, 10},
      // Inside a table the rows are passed over: a cell stands in the table.
      {"<table style='border-spacing:0'><tr><td style='height:50px; padding:0'></td></tr><tr>"
       "<td style='padding:0'><div id=t style='position:absolute; left:0; bottom:0; width:10px; "
       "height:10px'></div></td></tr></table>",
       0, 210, 10, 10},
  };
  for (const TPlacedCase& c : cases) {
    auto page = LayOut(open + c.Html + "</div>");
    ExpectPlaced(page->Content("t"), c);
  }
}

// An auto width between the box's longest word and its longest line: the
// room beside the offsets or the static position when the words wrap, not
// the widest line they wrap to. Words here are inline-blocks of fixed sizes
// under font-size 0, 150 px wide unless said; the containing block is the
// same as above.
TEST(PositionedLayoutTest, AnAutoWidthTakesTheRoomItsWordsWrapIn) {
  const std::string open =
      "<div id=cb style='position:relative; padding:10px; width:300px; "
      "height:200px; font-size:0'>";
  const std::string word = "<span style='display:inline-block; width:150px; height:10px'></span>";
  const std::string three = word + word + word;
  struct TCase {
    std::string Html;  // the box under test has id "t"
    float X, Y, Width, Height;
  };
  const TCase cases[] = {
      // 450 px of words in 320 px of room wrap to lines of 300 and 150.
      {"<div id=t style='position:absolute; left:0; top:0'>" + three + "</div>", 0, 0, 320, 20},
      // The room left of a right offset: 280 px, lines of one word.
      {"<div id=t style='position:absolute; right:40px; top:0'>" + three + "</div>", 0, 0, 280, 30},
      // Beside the static position, 110 px into the containing block.
      {"<div style='margin-left:100px'><div id=t style='position:absolute; top:0'>" + three +
           "</div></div>",
       110, 0, 210, 30},
      // Less room than the longest word: the word.
      {"<div id=t style='position:absolute; left:250px; top:0'>" + three + "</div>", 250, 0, 150,
       30},
      // Room for every word: the longest line.
      {"<div id=t style='position:absolute; left:0; top:0'>" + word + word + "</div>", 0, 0, 300,
       10},
      // Margins and padding take their percentages of the containing block
      // and leave the content less room.
      {"<div id=t style='position:absolute; left:0; top:0; margin-left:10%; padding-right:5%'>" +
           three + "</div>",
       32, 0, 272, 30},
      // Its own min-width takes the containing block's width.
      {"<div id=t style='position:absolute; left:0; top:0; min-width:50%'><span "
       "style='display:inline-block; width:100px; height:10px'></span></div>",
       0, 0, 160, 10},
      // The percentage padding of a box inside counts nothing while the box
      // is measured, then takes the width it ends up with.
      {"<div id=t style='position:absolute; left:0; top:0'><span id=in "
       "style='display:inline-block; padding-left:10%'>" +
           word + "</span></div>",
       0, 0, 150, 10},
  };
  for (const TCase& c : cases) {
    auto page = LayOut(open + c.Html + "</div>");
    ExpectPlaced(page->Content("t"), {c.Html.c_str(), c.X, c.Y, c.Width, c.Height});
  }
  auto page = LayOut(open + cases[7].Html + "</div>");
  EXPECT_FLOAT_EQ(page->Box("in").Padding().Left, 15);
}

// Whatever container holds it, an absolutely positioned box is laid out in
// its containing block: its percentages take that block's width and its
// words wrap at its own width, not at what the box around its static
// position offers. The containing block is 400 px wide; the container
// around the box 70 px; the words 150 px wide under font-size 0.
TEST(PositionedLayoutTest, APositionedChildIsLaidOutInItsContainingBlockInEveryContainer) {
  const std::string word = "<span style='display:inline-block; width:150px; height:10px'></span>";
  const std::string containers[] = {"width:70px",
                                    "display:flex; width:70px",
                                    "display:flex; flex-direction:column; width:70px",
                                    "display:grid; width:70px",
                                    "display:inline-grid; width:70px",
                                    "display:table; width:70px"};
  struct TCase {
    std::string Style;  // of the box under test
    float Width, Height, PaddingLeft;
  };
  const TCase cases[] = {
      // Two words to a line of 320 px: two lines.
      {"width:80%", 320, 20, 0},
      {"left:0; right:20%", 320, 20, 0},
      // Padding of 10% of 400 px each side leaves 320 px.
      {"width:320px; padding:0 10%", 320, 20, 40},
      // Shrunk to fit: the words wrap, so the room, 320 px.
      {"padding:0 10%", 320, 20, 40},
  };
  for (const std::string& container : containers) {
    for (const TCase& c : cases) {
      auto page = LayOut("<div style='position:relative; width:400px; font-size:0'><div style='" +
                         container + "'><div id=t style='position:absolute; top:0; " + c.Style +
                         "'>" + word + word + word + "</div></div></div>");
      const TLumoraRenderItem& box = page->Box("t");
      const std::string where = container + " / " + c.Style;
      EXPECT_FLOAT_EQ(box.Pos.Width, c.Width) << where;
      EXPECT_FLOAT_EQ(box.Pos.Height, c.Height) << where;
      EXPECT_FLOAT_EQ(box.Padding().Left, c.PaddingLeft) << where;
    }
  }
}

TEST(PositionedLayoutTest, ABoxWithoutPositionedAncestorUsesTheViewport) {
  // The fake container's viewport is 800 x 600.
  auto page = LayOut(
      "<div style='margin:40px; height:20px'></div>"
      "<div id=t style='position:absolute; right:0; bottom:10%; width:100px; height:50px'>"
      "</div>");
  const TLumoraPosition box = page->Content("t");
  EXPECT_FLOAT_EQ(box.X, 700);
  EXPECT_FLOAT_EQ(box.Y, 490);
}

TEST(PositionedLayoutTest, AStretchedBoxLaysItsContentOutAtItsNewSize) {
  auto page = LayOut(
      "<div style='position:relative; width:300px; height:100px'>"
      "<div id=t style='position:absolute; left:0; right:100px; top:0; bottom:0'>"
      "<div id=inner style='height:50%'></div></div></div>");
  EXPECT_FLOAT_EQ(page->Box("t").Pos.Width, 200);
  EXPECT_FLOAT_EQ(page->Box("t").Pos.Height, 100);
  EXPECT_FLOAT_EQ(page->Box("inner").Pos.Width, 200);
  EXPECT_FLOAT_EQ(page->Box("inner").Pos.Height, 50);
}

TEST(PositionedLayoutTest, AReplacedBoxIsCappedByItsMaximumWidth) {
  // The flow resolves 50% against the wide static parent and keeps 300 px;
  // the containing block is the 400 px box.
  auto page = LayOut(
      "<div style='position:relative; width:400px; height:100px'><div style='width:1000px'>"
      "<img id=t src=a.png style='position:absolute; left:0; right:0; top:0; max-width:50%'>"
      "</div></div>",
      800, [](testing::TFakeContainer& container) { container.AddImage("a.png", 300, 60); });
  EXPECT_FLOAT_EQ(page->Box("t").Pos.Width, 200);
}

TEST(PositionedLayoutTest, FixedBoxesStayInViewportCoordinates) {
  auto page = LayOut(
      "<div style='height:1000px'></div>"
      "<div style='position:relative; margin-left:50px; top:30px'>"
      "<div id=t style='position:fixed; left:10px; top:20px; width:100px; height:40px'>"
      "<div style='width:150px; height:10px'></div></div>"
      "<div id=s style='position:fixed; width:10px; height:10px'></div></div>");
  const TLumoraRenderItem& fixed = page->Box("t");
  EXPECT_FLOAT_EQ(fixed.Pos.X, 10);
  EXPECT_FLOAT_EQ(fixed.Pos.Y, 20);
  // With auto offsets a fixed box stays where the flow put it, in document
  // coordinates.
  EXPECT_FLOAT_EQ(page->Box("s").Pos.X, 50);
  EXPECT_FLOAT_EQ(page->Box("s").Pos.Y, 1030);
  // The redraw rectangle reaches the wide child, in document order of the
  // fixed boxes.
  const std::vector<TLumoraPosition>& redraw = page->Document->GetFixedBoxes();
  ASSERT_EQ(redraw.size(), 2u);
  EXPECT_FLOAT_EQ(redraw[0].X, 10);
  EXPECT_FLOAT_EQ(redraw[0].Y, 20);
  EXPECT_FLOAT_EQ(redraw[0].Width, 150);
  EXPECT_FLOAT_EQ(redraw[0].Height, 40);
  // A fixed box and its content leave the document size alone: the bottom
  // is the empty relative box, shifted to 1030.
  EXPECT_FLOAT_EQ(page->Document->GetHeight(), 1030);
}

TEST(PositionedLayoutTest, RedrawRectanglesStopAtClippingBoxes) {
  auto page = LayOut(
      "<div style='position:fixed; left:0; top:0; width:100px; height:40px; padding:5px; "
      "overflow:hidden'><div style='width:300px; height:10px'></div></div>"
      "<div style='position:fixed; left:0; top:100px; width:100px; height:40px'>"
      "<div style='visibility:hidden; width:300px; height:10px'></div>"
      "<div style='display:none'></div></div>");
  const std::vector<TLumoraPosition>& redraw = page->Document->GetFixedBoxes();
  ASSERT_EQ(redraw.size(), 2u);
  EXPECT_FLOAT_EQ(redraw[0].X, 0);
  EXPECT_FLOAT_EQ(redraw[0].Width, 110);
  EXPECT_FLOAT_EQ(redraw[0].Height, 50);
  EXPECT_FLOAT_EQ(redraw[1].Width, 100);
}

TEST(PositionedLayoutTest, PositionedBoxesAreFiledUnderTheirNearestPositionedAncestor) {
  auto page = LayOut(
      "<div id=a style='position:relative'>"
      "<div><div id=b style='position:absolute'><div id=c style='position:relative'></div>"
      "</div></div>"
      "<div id=d style='position:fixed'></div></div>"
      "<div id=e style='position:relative'></div>");
  TLumoraRenderItem* root = page->Document->GetRootRenderItem();
  auto ids = [&](const TLumoraRenderItem& box) {
    std::string out;
    for (const TLumoraRenderItem* item : box.GetPositionedBoxes())
      out += item->Element->GetAttribute("id", "?");
    return out;
  };
  EXPECT_EQ(ids(*root), "ae");
  EXPECT_EQ(ids(page->Box("a")), "bd");
  EXPECT_EQ(ids(page->Box("b")), "c");
  EXPECT_TRUE(page->Box("c").Positioned);
  EXPECT_FALSE(page->Box("a").Parent->Positioned);

  // Collecting again rebuilds the lists rather than growing them; only the
  // absolute and fixed boxes make it report true.
  EXPECT_TRUE(root->CollectPositioned());
  EXPECT_EQ(ids(*root), "ae");
  EXPECT_EQ(ids(page->Box("a")), "bd");
  EXPECT_FALSE(page->Box("b").CollectPositioned());
}

TEST(PositionedLayoutTest, ListsAreOrderedByZIndexKeepingCollectionOrder) {
  auto page = LayOut(
      "<div id=p style='position:relative'>"
      "<div id=a style='position:absolute; z-index:2'></div>"
      "<div id=b style='position:absolute; z-index:-1'></div>"
      "<div id=c style='position:relative; z-index:2'></div>"
      "<div id=d style='position:absolute'></div></div>");
  std::string order;
  for (const TLumoraRenderItem* item : page->Box("p").GetPositionedBoxes())
    order += item->Element->GetAttribute("id", "?");
  EXPECT_EQ(order, "bdac");
}

TEST(PositionedLayoutTest, ARelativeBoxIsShiftedOncePerLayout) {
  const TPlacedCase cases[] = {
      {"<div id=t style='position:relative; left:10px; top:5px; height:10px'></div>", 10, 5, 800,
       10},
      // left wins over right, top over bottom.
      {"<div id=t style='position:relative; left:10px; right:30px; bottom:4px; height:10px'>"
       "</div>",
       10, -4, 800, 10},
      {"<div id=t style='position:relative; right:30px; height:10px'></div>", -30, 0, 800, 10},
      // Percentages of the containing block's width and height.
      {"<div style='width:200px; height:100px'><div id=t style='position:relative; left:10%; "
       "top:10%; height:10px'></div></div>",
       20, 10, 200, 10},
      // A height that comes from the content gives a percentage nothing.
      {"<div style='width:200px'><div id=t style='position:relative; left:10%; top:10%; "
       "height:10px'></div><div style='height:300px'></div></div>",
       20, 0, 200, 10},
      {"<div style='width:200px'><div id=t style='position:relative; bottom:40%; "
       "height:10px'></div><div style='height:300px'></div></div>",
       0, 0, 200, 10},
      // ... and the other offset, if set, shifts the box instead.
      {"<div style='width:200px'><div id=t style='position:relative; top:-7%; bottom:33px; "
       "height:10px'></div><div style='height:300px'></div></div>",
       0, -33, 200, 10},
      {"<div style='float:left; width:50px; height:10px; position:relative; left:5px'></div>"
       "<div id=t style='float:left; width:50px; height:10px; position:relative; left:5px'>"
       "</div>",
       55, 0, 50, 10},
      {"<div><span>text</span><span id=t style='display:inline-block; width:20px; height:10px; "
       "position:relative; top:3px'></span></div>",
       32, 9, 20, 10},
      // An anonymous block around a line is passed by: the percentage takes
      // the height of the block around it.
      {"<div style='height:200px; font-size:0'><span id=t style='display:inline-block; "
       "width:20px; height:10px; position:relative; top:10%'></span><div></div></div>",
       0, 20, 20, 10},
      // Flex items and grid items are shifted where their container puts
      // them; a grid item's percentages take its area.
      {"<div style='display:flex; width:200px; height:100px'><div style='width:30px'></div>"
       "<div id=t style='position:relative; left:10%; top:10%; width:20px; height:10px'></div>"
       "</div>",
       50, 10, 20, 10},
      {"<div style='display:flex; flex-direction:column'><div id=t style='position:relative; "
       "right:-5px; bottom:3px; height:10px'></div></div>",
       5, -3, 800, 10},
      {"<div style='display:grid; grid-template-columns:100px 50px; grid-template-rows:40px'>"
       "<div></div><div id=t style='position:relative; left:10%; top:25%; height:10px'></div>"
       "</div>",
       105, 10, 50, 10},
  };
  for (const TPlacedCase& c : cases) {
    auto page = LayOut(c.Html);
    for (int render = 0; render < 2; ++render) {
      if (render == 1) page->Document->Render(800);
      ExpectPlaced(page->Content("t"), c);
    }
    // A second shift without a layout in between changes nothing.
    TLumoraRenderItem& box = page->Box("t");
    const TLumoraPosition before = box.Pos;
    TLumoraContainingBlock cb;
    cb.Init();
    box.ApplyRelativeShift(cb);
    EXPECT_FLOAT_EQ(box.Pos.X, before.X) << c.Html;
    EXPECT_FLOAT_EQ(box.Pos.Y, before.Y) << c.Html;
  }
}

TEST(PositionedLayoutTest, OnlyAbsoluteOrFixedBoxesRestartTheFixedBoxList) {
  auto relative = LayOut("<div style='position:relative; top:5px; height:10px'></div>");
  relative->Document->AddFixedBox(TLumoraPosition{1, 2, 3, 4});
  relative->Document->Render(800);
  EXPECT_EQ(relative->Document->GetFixedBoxes().size(), 1u);

  auto absolute = LayOut("<div style='position:absolute; height:10px'></div>");
  absolute->Document->AddFixedBox(TLumoraPosition{1, 2, 3, 4});
  absolute->Document->Render(800);
  EXPECT_TRUE(absolute->Document->GetFixedBoxes().empty());
}

// --- Document services ---

TEST(PositionedLayoutTest, TheDocumentSizeReachesTheFarthestBoxEdges) {
  struct TCase {
    const char* Html;
    float Width, Height;
  } cases[] = {
      {"<div style='height:100px; margin-bottom:20px'></div>", 800, 120},
      // An absolute box beyond the flow grows the document.
      {"<div style='height:100px'></div><div style='position:absolute; left:900px; top:700px; "
       "width:50px; height:30px; padding:5px'></div>",
       960, 740},
      // Overflowing content of a clipping box does not; of a visible one it does.
      {"<div style='height:50px; overflow:hidden'><div style='width:1000px; height:900px'></div>"
       "</div>",
       800, 50},
      {"<div style='height:50px; overflow:auto'><div style='height:900px'></div></div>", 800, 50},
      {"<div style='height:50px'><div style='width:1000px; height:900px'></div></div>", 1000, 900},
      // Boxes that are not shown count nothing.
      {"<div style='height:10px'></div><div style='position:absolute; top:0; "
       "visibility:hidden; height:500px'></div>",
       800, 10},
  };
  for (const TCase& c : cases) {
    auto page = LayOut(c.Html);
    EXPECT_FLOAT_EQ(page->Document->GetWidth(), c.Width) << c.Html;
    EXPECT_FLOAT_EQ(page->Document->GetHeight(), c.Height) << c.Html;
  }
}

TEST(PositionedLayoutTest, RenderLaysTheRootOutAtTheGivenWidth) {
  auto page = LayOut("<div id=t style='height:50px'></div>");
  page->Document->Render(600);
  EXPECT_FLOAT_EQ(page->Box("t").Pos.Width, 600);
  EXPECT_FLOAT_EQ(page->Document->GetWidth(), 600);
  EXPECT_FLOAT_EQ(page->Document->GetHeight(), 50);

  TLumoraDocument empty(nullptr);
  EXPECT_FLOAT_EQ(empty.Render(600), 0);
  EXPECT_FLOAT_EQ(empty.GetHeight(), 0);
}

TEST(PositionedLayoutTest, AnchorsAreFoundByIdThenByExactName) {
  auto page = LayOut(
      "<a id=named name=top>x</a><div id=Target></div><a id=decoy name=TARGET></a>"
      "<a id=later name=top></a>");
  const TLumoraDocument& document = *page->Document;
  EXPECT_EQ(document.FindAnchor("top"), page->Find("named"));
  EXPECT_EQ(document.FindAnchor("Top"), nullptr);
  // Ids compare without ASCII case and win over names.
  EXPECT_EQ(document.FindAnchor("TARGET"), page->Find("target"));
  EXPECT_EQ(document.FindAnchor("nothing"), nullptr);
}

}  // namespace
}  // namespace lumora
