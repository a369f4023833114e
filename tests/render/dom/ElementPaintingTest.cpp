// Element painting on laid-out pages: backgrounds with root and body
// propagation, borders per box and per line fragment, outlines, text
// decorations, list markers and the selection fill of text runs, checked as
// the container calls they make.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PaintedPage.h"
#include "render/dom/ElText.h"
#include "render/dom/HtmlTag.h"
#include "render/layout/RenderItem.h"

namespace lumora {
namespace {

using testing::TPaintedPage;
using TCalls = std::vector<std::string>;

// --- Boxes ---

TEST(ElementPaintingTest, BlockPaintsBackgroundThenBordersThenOutline) {
  TPaintedPage page(
      "<div style='margin:5px;padding:3px;border:2px solid red;background:#00f;"
      "outline:1px dashed lime;width:50px;height:20px'></div>");
  EXPECT_EQ(
      page.Paint({"DrawSolidFill", "DrawBorders"}),
      (TCalls{"DrawSolidFill #0000FFFF clip=5,5,60,30 origin=0,0,0,0",
              "DrawBorders 2/4/#FF0000FF 2/4/#FF0000FF 2/4/#FF0000FF 2/4/#FF0000FF r0 5,5,60,30",
              "DrawBorders 1/3/#00FF00FF 1/3/#00FF00FF 1/3/#00FF00FF 1/3/#00FF00FF r0 4,4,62,32"}));
}

TEST(ElementPaintingTest, OutlineWithoutBordersLiesOutsideTheBorderBox) {
  // Only the outline paints: no background and no border widths.
  TPaintedPage page(
      "<div style='margin:10px;width:30px;height:10px;outline:2px solid #123456'></div>");
  EXPECT_EQ(
      page.Paint(),
      (TCalls{"DrawBorders 2/4/#123456FF 2/4/#123456FF 2/4/#123456FF 2/4/#123456FF r0 8,8,34,14"}));
}

TEST(ElementPaintingTest, OutlinesThatDrawNothingAreLeftOut) {
  for (const char* outline :
       {"outline:2px none red", "outline:2px hidden red", "outline:0 solid red"}) {
    TPaintedPage page(std::string("<div style='width:30px;height:10px;") + outline + "'></div>");
    EXPECT_EQ(page.Paint(), TCalls{}) << outline;
  }
}

TEST(ElementPaintingTest, RadiiAreResolvedForTheRoundedBorderBox) {
  TPaintedPage page(
      "<div style='width:40.4px;height:20px;border:1px solid red;"
      "border-radius:50%'></div>");
  EXPECT_EQ(page.Paint({"DrawBorders"}),
            (TCalls{"DrawBorders 1/4/#FF0000FF 1/4/#FF0000FF 1/4/#FF0000FF 1/4/#FF0000FF "
                    "r21,11,21,11,21,11,21,11 0,0,42,22"}));
}

TEST(ElementPaintingTest, BoxesOutsideTheClipAreSkippedButTheRootPaints) {
  TPaintedPage page(
      "<div style='height:50px;background:red'></div>"
      "<div style='height:50px;background:blue'></div>",
      "html{background:#0f0}");
  const TLumoraPosition clip{0, 60, 800, 20};
  EXPECT_EQ(page.Paint({"DrawSolidFill"}, &clip),
            (TCalls{"DrawSolidFill #00FF00FF clip=0,60,800,20 origin=0,0,0,0 root",
                    "DrawSolidFill #0000FFFF clip=0,50,800,50 origin=0,0,0,0"}));
}

TEST(ElementPaintingTest, CaptionInsetsShortenThePaintedBox) {
  TPaintedPage page("<div id=t style='border:1px solid red;background:#00f'></div>");
  // A box that keeps a 10 px caption above and 4 px below its painted part.
  class TCaptionedBox : public TLumoraRenderBox {
   public:
    using TLumoraRenderBox::TLumoraRenderBox;
    float GetDrawTopInset() const override { return 10; }
    float GetDrawBottomInset() const override { return 4; }
  };
  TCaptionedBox box(page.Find("t"));
  box.Pos = {1, 1, 100, 40};
  box.MutableBorders() = {1, 1, 1, 1};
  page.Container.Log.Clear();
  page.Find("t")->Draw(0, 0, nullptr, &box);
  EXPECT_EQ(
      page.Container.Log.Calls,
      (TCalls{
          "DrawSolidFill #0000FFFF clip=0,10,102,28 origin=0,0,0,0",
          "DrawBorders 1/4/#FF0000FF 1/4/#FF0000FF 1/4/#FF0000FF 1/4/#FF0000FF r0 0,10,102,28"}));
}

// --- Backgrounds of the root and the body ---

TEST(ElementPaintingTest, BodyBackgroundPropagatesToTheRoot) {
  struct TCase {
    const char* Css;
    TCalls Expected;
  } cases[] = {
      // The root paints the body's colour over its own box; the body paints none.
      {"body{background:#f00;height:20px}",
       {"DrawSolidFill #FF0000FF clip=0,0,800,20 origin=0,0,0,0 root"}},
      {"html{background:#0f0} body{height:20px}",
       {"DrawSolidFill #00FF00FF clip=0,0,800,20 origin=0,0,0,0 root"}},
      // With both set each paints its own.
      {"html{background:#0f0} body{background:#f00;height:20px;margin:0 4px}",
       {"DrawSolidFill #00FF00FF clip=0,0,800,20 origin=0,0,0,0 root",
        "DrawSolidFill #FF0000FF clip=4,0,792,20 origin=0,0,0,0"}},
      {"body{height:20px}", {}},
  };
  for (const TCase& test : cases) {
    TPaintedPage page("", test.Css);
    EXPECT_EQ(page.Paint({"DrawSolidFill"}), test.Expected) << test.Css;
  }
}

TEST(ElementPaintingTest, GetBackgroundFollowsThePropagation) {
  TPaintedPage page("", "body{background:#f00}");
  TLumoraElement* root = page.Document->GetRootElement();
  TLumoraElement* body = page.Find("body");
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(root->GetBackground(true), nullptr);
  EXPECT_EQ(root->GetBackground(false), body->GetBackground(true));
  EXPECT_EQ(body->GetBackground(false), nullptr);
}

TEST(ElementPaintingTest, FixedRootBackgroundTakesTheClipAsItsOrigin) {
  TPaintedPage page("", "html{background:url(a.png) fixed no-repeat} body{height:20px}",
                    [](testing::TFakeContainer& container) { container.AddImage("a.png", 8, 6); });
  const TLumoraPosition clip{0, 100, 300, 200};
  EXPECT_EQ(page.Paint({"DrawImage"}, &clip),
            (TCalls{"DrawImage a.png  #0 clip=0,100,300,200 origin=0,100,300,200 repeat=3 fixed "
                    "root"}));
}

TEST(ElementPaintingTest, ImageLayersReachingPastTheClipKeepTheirPosition) {
  // Pushed past a 20 x 10 padding box by a length, the 8 x 6 image stays
  // there and the clip hides it, as a browser leaves it.
  TPaintedPage page(
      "<div style='width:20px;height:10px;background:url(a.png) no-repeat;"
      "background-position:30px 20px'></div>",
      "", [](testing::TFakeContainer& container) { container.AddImage("a.png", 8, 6); });
  EXPECT_EQ(page.Paint({"DrawImage"}),
            (TCalls{"DrawImage a.png  #0 clip=0,0,20,10 origin=30,20,8,6 repeat=3"}));
}

// --- Inline fragments ---

TEST(ElementPaintingTest, WrappedInlineBordersOnlyOpenAndCloseAtItsEnds) {
  // The span wraps onto three lines of the 100 px paragraph.
  TPaintedPage page(
      "<p style='width:100px;margin:0'><span style='border:2px solid red;"
      "border-radius:3px;background:#00f'>aaaaaaaaa bbbbbbbbb ccccccccc</span></p>");
  const TCalls borders = page.Paint({"DrawBorders"});
  ASSERT_EQ(borders.size(), 3u);
  EXPECT_EQ(borders[0],
            "DrawBorders 2/4/#FF0000FF 2/4/#FF0000FF 0/0/#00000000 2/4/#FF0000FF "
            "r3,3,0,0,0,0,3,3 0,-2,74,24");
  EXPECT_EQ(borders[1],
            "DrawBorders 0/0/#00000000 2/4/#FF0000FF 0/0/#00000000 2/4/#FF0000FF r0 0,18,72,24");
  EXPECT_EQ(borders[2],
            "DrawBorders 0/0/#00000000 2/4/#FF0000FF 2/4/#FF0000FF 2/4/#FF0000FF "
            "r0,0,3,3,3,3,0,0 0,38,74,24");
  const TCalls fills = page.Paint({"DrawSolidFill"});
  ASSERT_EQ(fills.size(), 3u);
  EXPECT_EQ(fills[1], "DrawSolidFill #0000FFFF clip=0,18,72,24 origin=0,0,0,0");
}

TEST(ElementPaintingTest, TableRowPaintsPerCellBox) {
  TPaintedPage page("<div id=row style='display:table-row;border:1px solid red'></div>");
  // A row box that reports its cells' boxes as its fragments.
  class TRowBox : public TLumoraRenderBox {
   public:
    using TLumoraRenderBox::TLumoraRenderBox;
    void GetInlineBoxes(TLumoraPositionList& boxes) const override {
      boxes = {{0, 0, 30, 10}, {30, 0, 20, 10}, {50, 0, 40, 10}};
    }
  };
  TRowBox row(page.Find("row"));
  row.MutableBorders() = {1, 1, 1, 1};
  page.Container.Log.Clear();
  page.Find("row")->Draw(10, 5, nullptr, &row);
  EXPECT_EQ(
      page.Container.Log.Named({"DrawBorders"}),
      (TCalls{
          "DrawBorders 1/4/#FF0000FF 1/4/#FF0000FF 0/0/#00000000 1/4/#FF0000FF r0 10,5,30,10",
          "DrawBorders 0/0/#00000000 1/4/#FF0000FF 0/0/#00000000 1/4/#FF0000FF r0 40,5,20,10",
          "DrawBorders 0/0/#00000000 1/4/#FF0000FF 1/4/#FF0000FF 1/4/#FF0000FF r0 60,5,40,10"}));
}

// --- Text decorations ---

TEST(ElementPaintingTest, BlockTextRunsDrawTheirOwnDecorations) {
  // Font 16: ascent 16, x-height 8. Each run gets its lines in the order
  // underline, overline, line-through, across its own box.
  TPaintedPage page(
      "<p style='margin:0;text-decoration:underline overline line-through;"
      "text-decoration-color:#0000ff;text-decoration-style:dashed'>ab cd</p>");
  EXPECT_EQ(page.Paint({"DrawLine"}),
            (TCalls{"DrawLine 0 18 16 18 #0000FFFF 1 3", "DrawLine 0 0 16 0 #0000FFFF 1 3",
                    "DrawLine 0 12 16 12 #0000FFFF 1 3", "DrawLine 24 18 40 18 #0000FFFF 1 3",
                    "DrawLine 24 0 40 0 #0000FFFF 1 3", "DrawLine 24 12 40 12 #0000FFFF 1 3"}));
}

TEST(ElementPaintingTest, InlineDecorationsSpanTheFragmentAndGapUnderImages) {
  struct TCase {
    const char* Body;
    TCalls Expected;
  } cases[] = {
      // One line under the whole span, spaces included, in the text colour.
      {"<span style='color:#f00;text-decoration:underline'>ab cd</span>",
       {"DrawLine 0 18 40 18 #FF0000FF 1 0"}},
      // Stops at the image's left edge and resumes at the next child's x.
      {"<span style='text-decoration:underline'>ab<img style='width:20px;height:10px'>cd</span>",
       {"DrawLine 0 18 16 18 #000000FF 1 0", "DrawLine 36 18 52 18 #000000FF 1 0"}},
      // An image inside a nested inline stops the line too. Being its
      // parent's last child, nothing after it resumes the line; the inner
      // span, which inherits the decoration, draws its own under "c".
      {"<span style='text-decoration:underline'>ab<span>c<img style='width:20px;height:10px'>"
       "</span>d</span>",
       {"DrawLine 0 18 24 18 #000000FF 1 0", "DrawLine 16 18 24 18 #000000FF 1 0"}},
      // A span of images and spaces only has no text to decorate.
      {"<span style='text-decoration:underline'><img style='width:20px;height:10px'> "
       "<img style='width:20px;height:10px'></span>",
       {}},
  };
  for (const TCase& test : cases) {
    TPaintedPage page(std::string("<p style='margin:0'>") + test.Body + "</p>");
    EXPECT_EQ(page.Paint({"DrawLine"}), test.Expected) << test.Body;
  }
}

TEST(ElementPaintingTest, ImageEndingItsLineLeavesTheRestUndecorated) {
  // The image closes the first line; the word after it opens the second,
  // whose fragment is decorated on its own.
  TPaintedPage page(
      "<p style='margin:0;width:60px'><span style='text-decoration:underline'>"
      "ab<img style='width:40px;height:10px'>cdefgh</span></p>");
  EXPECT_EQ(page.Paint({"DrawLine"}),
            (TCalls{"DrawLine 0 18 16 18 #000000FF 1 0", "DrawLine 0 38 48 38 #000000FF 1 0"}));
}

// --- List markers ---

TEST(ElementPaintingTest, MarkersArePlacedByTypeAndPosition) {
  // Font 16, line height 20; the third item's content box is at (40, 40).
  struct TCase {
    const char* Css;
    TCalls Expected;
  } cases[] = {
      // Bullets: fs / 3 square, centred on the first line, fs left when outside.
      {"list-style:disc outside",
       {"DrawListMarker 2 -1 #000000FF 24,47.333332,5.3333335,5.3333335 "}},
      {"list-style:square inside",
       {"DrawListMarker 3 -1 #000000FF 40,47.333332,5.3333335,5.3333335 "}},
      // An outside number ends one space width left of the content box.
      {"list-style:decimal outside", {"DrawText 3. #1 #000000FF 16,40,16,20"}},
      // An inside one ends fs / 3 right of the content box's left edge.
      {"list-style:lower-roman inside", {"DrawText iii. #1 #000000FF 13,40,32,20"}},
      {"list-style:none", {}},
  };
  for (const TCase& test : cases) {
    TPaintedPage page(
        "<ul style='margin:0;padding-left:40px'><li>a</li><li>b</li>"
        "<li id=x>c</li></ul>",
        std::string("li{") + test.Css + "}");
    page.Container.Log.Clear();
    page.DrawOnly("x");
    EXPECT_EQ(page.Container.Log.Named({"DrawListMarker", "DrawText"}), test.Expected) << test.Css;
  }
}

TEST(ElementPaintingTest, NumbersSitOnTheFirstLineOfTheFirstBlock) {
  // The item's first line is its paragraph's, wherever the paragraph's
  // margin went: through the item's top, or kept inside its padding. The
  // number's box is the line's: y is the line's top.
  struct TCase {
    const char* Item;
    TCalls Expected;
  } cases[] = {
      {"<li id=x><p>a</p></li>", {"DrawText 1. #1 #000000FF 16,16,16,20"}},
      {"<li id=x style='padding-top:4px'><p style='margin:6px 0'>a</p></li>",
       {"DrawText 1. #1 #000000FF 16,10,16,20"}},
      // A loose Markdown list: white space around the paragraph.
      {"<li id=x>\n<p>a</p>\n</li>", {"DrawText 1. #1 #000000FF 16,16,16,20"}},
  };
  for (const TCase& test : cases) {
    TPaintedPage page(std::string("<ol style='margin:0;padding-left:40px'>") + test.Item + "</ol>");
    page.Container.Log.Clear();
    page.DrawOnly("x");
    EXPECT_EQ(page.Container.Log.Named({"DrawText"}), test.Expected) << test.Item;
  }
}

TEST(ElementPaintingTest, ImageMarkersTakeTheImageSize) {
  auto images = [](testing::TFakeContainer& container) { container.AddImage("m.png", 12, 30); };
  // With type none the image still makes a marker: 12 wide, moved left by
  // what it is wider than fs / 3 and by fs more outside, and pulled up to
  // end at the bottom of the 30 px line it makes.
  TPaintedPage page("<ul style='margin:0;padding-left:40px'><li id=x>a</li></ul>",
                    "li{list-style:none url(m.png) outside}", images);
  page.Container.Log.Clear();
  page.DrawOnly("x");
  EXPECT_EQ(page.Container.Log.Named({"DrawListMarker"}),
            (TCalls{"DrawListMarker 0 -1 #000000FF 17.333332,0,12,30 m.png"}));
}

TEST(ElementPaintingTest, OverflowHiddenClipsTheMarkerToTheContentBox) {
  TPaintedPage page(
      "<ul style='margin:0;padding-left:40px'><li id=x style='overflow:hidden;"
      "padding:2px;border:1px solid red;border-radius:6px'>a</li></ul>");
  page.Container.Log.Clear();
  page.DrawOnly("x");
  EXPECT_EQ(page.Container.Log.Named({"SetClip", "DrawListMarker", "DelClip"}),
            (TCalls{"SetClip 43,3,754,20 r3,3,3,3,3,3,3,3",
                    "DrawListMarker 2 -1 #000000FF 27,10.333333,5.3333335,5.3333335 ", "DelClip"}));
}

TEST(ElementPaintingTest, ListIndexThatIsNoIntegerNumbersZero) {
  TPaintedPage page("<ol style='margin:0;padding-left:40px'><li id=x>a</li></ol>");
  page.Find("x")->SetAttribute("list_index", "7x");
  page.Container.Log.Clear();
  page.DrawOnly("x");
  EXPECT_EQ(page.Container.Log.Named({"DrawText"}),
            (TCalls{"DrawText 0. #1 #000000FF 16,0,16,20"}));
}

TEST(ElementPaintingTest, MarkerTextFollowsTheListStyle) {
  TPaintedPage page(
      "<ol><li id=a style='list-style-type:upper-roman'>x</li>"
      "<li id=b style='list-style-type:lower-alpha'>y</li></ol>");
  auto* a = page.Find("a")->AsHtmlTag();
  auto* b = page.Find("b")->AsHtmlTag();
  EXPECT_EQ(a->GetListMarkerText(1994), "MCMXCIV");
  EXPECT_EQ(b->GetListMarkerText(28), "ab");
  // No lower-alpha text for 0: the container draws the marker instead.
  EXPECT_EQ(b->GetListMarkerText(0), "");
}

// --- Text runs ---

TEST(ElementPaintingTest, SelectedRunsAreFilledBeforeTheirText) {
  TPaintedPage page("<p id=p style='margin:0'>abcd efgh ijkl</p>");
  const TLumoraElementList& runs = page.Find("p")->GetChildren();
  ASSERT_EQ(runs.size(), 5u);
  // From "cd" of the first word into "ef" of the third run.
  page.Document->SelectRuns(runs[4], 2, runs[0], 2);
  EXPECT_EQ(page.Paint({"FillRect", "DrawText"}),
            (TCalls{"FillRect 16,0,16,20 #3399FF66", "DrawText abcd #1 #000000FF 0,0,32,20",
                    "FillRect 40,0,32,20 #3399FF66", "DrawText efgh #1 #000000FF 40,0,32,20",
                    "FillRect 80,0,16,20 #3399FF66", "DrawText ijkl #1 #000000FF 80,0,32,20"}));
  // Within one run the offsets may come in either order.
  page.Document->SelectRuns(runs[2], 3, runs[2], 1);
  EXPECT_EQ(page.Paint({"FillRect"}), (TCalls{"FillRect 48,0,16,20 #3399FF66"}));
  page.Document->ClearSelection();
  EXPECT_EQ(page.Paint({"FillRect"}), TCalls{});
}

TEST(ElementPaintingTest, SelectionRangesByRunPosition) {
  TPaintedPage page("<p id=p style='margin:0'>ab cd ef</p>");
  const TLumoraElementList& runs = page.Find("p")->GetChildren();
  ASSERT_EQ(runs.size(), 5u);
  auto range = [&](TLumoraElement* run) {
    int32_t from = -1, to = -1;
    const bool selected = page.Document->GetSelectionRange(run, from, to);
    return (selected ? "" : "!") + std::to_string(from) + "-" + std::to_string(to);
  };
  page.Document->SelectAll();
  EXPECT_EQ(range(runs[0]) + " " + range(runs[1]) + " " + range(runs[4]), "0-2 0-1 0-2");
  // Ending at offset 0 of the last run leaves it unselected.
  page.Document->SelectRuns(runs[0], 1, runs[4], 0);
  EXPECT_EQ(range(runs[0]) + " " + range(runs[2]) + " " + range(runs[4]), "1-2 0-2 !0-0");
}

TEST(ElementPaintingTest, SpaceRunsAreNeverFilled) {
  // Fonts that paint collapsible spaces, so the space runs draw at all.
  TPaintedPage page("<p id=p style='margin:0'>ab cd</p>", "",
                    [](testing::TFakeContainer& container) { container.DrawSpaces = true; });
  page.Document->SelectAll();
  EXPECT_EQ(page.Paint({"FillRect", "DrawText"}),
            (TCalls{"FillRect 0,0,16,20 #3399FF66", "DrawText ab #1 #000000FF 0,0,16,20",
                    "DrawText   #1 #000000FF 16,0,8,20", "FillRect 24,0,16,20 #3399FF66",
                    "DrawText cd #1 #000000FF 24,0,16,20"}));
}

TEST(ElementPaintingTest, RunsOutsideTheClipOrWithoutAFontPaintNothing) {
  TPaintedPage page("<p id=p style='margin:0'>ab</p><p id=q style='margin:0;font-size:0'>cd</p>");
  const TLumoraPosition clip{0, 30, 100, 100};
  EXPECT_EQ(page.Paint({"DrawText"}, &clip), TCalls{});
  EXPECT_EQ(page.Paint({"DrawText"}), (TCalls{"DrawText ab #1 #000000FF 0,0,16,20"}));
}

}  // namespace
}  // namespace lumora
