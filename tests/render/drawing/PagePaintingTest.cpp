// A page painted through the native container on the Qt canvas, read at
// probe points: coloured boxes, borders of each style, a positioned box over
// a float, an opacity group and boxes that clip their overflow.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "render/drawing/PixelTestSupport.h"
#include "tools/Html2Png.h"

namespace lumora {
namespace {

using testing::TPixel;

// Row 1 (y 0..40): four coloured boxes 40 x 40, the second with a 10 px
// padding around a blue child. Row 2 (y 40..80): a float with an absolute
// box over its right half, then a translucent red box with an opaque green
// child over the page's white, then an overflow:hidden box whose wide child
// is cut at x 200 and a rounded one whose corner stays clear. Row 3 (y 80):
// one 40 x 20 box per border style with 8 px sides, 50 px apart.
const char* const kPage = R"(<!DOCTYPE html><html><head><style>
body { margin: 0 }
.row > div { float: left; width: 40px; height: 40px }
.b { float: left; width: 24px; height: 4px; border: 8px #000; margin-right: 10px; background: #fff }
</style></head><body>
<div class=row>
  <div style="background:#f00"></div>
  <div style="background:#0f0; width:20px; height:20px; padding:10px"><div style="background:#00f; height:20px"></div></div>
  <div style="background:#ff0"></div>
  <div style="background:#0ff"></div>
</div>
<div style="clear:left; height:40px; position:relative">
  <div style="float:left; width:40px; height:40px; background:#00f"></div>
  <div style="position:absolute; left:20px; top:0; width:40px; height:40px; background:#f00"></div>
  <div style="float:left; margin-left:40px; width:40px; height:40px; background:#f00; opacity:0.5">
    <div style="width:20px; height:20px; background:#0f0"></div></div>
  <div style="float:left; margin-left:40px; overflow:hidden; width:40px; height:40px; background:#ff0">
    <div style="width:100px; height:20px; background:#00f"></div></div>
  <div style="float:left; margin-left:20px; overflow:hidden; width:40px; height:40px; border-radius:20px">
    <div style="height:40px; background:#0f0"></div></div>
</div>
<div style="clear:left">
  <div class=b style="border-style:solid"></div>
  <div class=b style="border-style:dashed"></div>
  <div class=b style="border-style:dotted"></div>
  <div class=b style="border-style:double"></div>
  <div class=b style="border-style:groove; border-color:#888"></div>
  <div class=b style="border-style:ridge; border-color:#888"></div>
  <div class=b style="border-style:inset; border-color:#888"></div>
  <div class=b style="border-style:outset; border-color:#888"></div>
  <div class=b style="border-style:hidden"></div>
  <div class=b style="border-style:none"></div>
</div>
</body></html>)";

TPixel Rgb(int r, int g, int b) { return {r, g, b, 255}; }

TEST(PagePainting, ColoursAtProbePoints) {
  tintwell::tools::THtmlPageRenderer page(520, 120, "");
  page.Load(kPage);
  page.Layout();
  const QImage& image = page.Paint(120, 1);
  const TPixel white = Rgb(255, 255, 255), black = Rgb(0, 0, 0);
  // Inset and outset sides are solid: top and left halved, bottom and right
  // raised (#888 gives #444 and #C3C3C3).
  const TPixel dark = Rgb(68, 68, 68), light = Rgb(195, 195, 195);
  struct TProbe {
    int X, Y;
    TPixel Expected;
    const char* What;
  };
  const TProbe probes[] = {
      {20, 20, Rgb(255, 0, 0), "first box"},
      {45, 5, Rgb(0, 255, 0), "padding of the second box"},
      {60, 20, Rgb(0, 0, 255), "child inside the padding"},
      {100, 20, Rgb(255, 255, 0), "third box"},
      {159, 39, Rgb(0, 255, 255), "last pixel of the fourth box"},
      {160, 20, white, "page right of the boxes"},
      {10, 60, Rgb(0, 0, 255), "float left of the absolute box"},
      {30, 60, Rgb(255, 0, 0), "absolute box over the float"},
      {50, 60, Rgb(255, 0, 0), "absolute box right of the float"},
      {90, 50, Rgb(128, 255, 128), "opaque child in the translucent group"},
      {110, 70, Rgb(255, 128, 128), "translucent box over white"},
      {180, 50, Rgb(0, 0, 255), "clipped child inside its box"},
      {180, 70, Rgb(255, 255, 0), "background under the clipped child"},
      {210, 50, white, "clipped child past the box"},
      {222, 42, white, "rounded corner left clear"},
      {240, 60, Rgb(0, 255, 0), "middle of the rounded box"},
      {4, 84, black, "solid side"},
      {55, 84, black, "dash of a dashed side"},
      {74, 84, white, "gap of a dashed side"},
      {116, 81, black, "dot of a dotted side"},
      {124, 81, white, "gap of a dotted side"},
      {170, 81, black, "outer line of a double side"},
      {170, 84, white, "gap of a double side"},
      {170, 87, black, "inner line of a double side"},
      {220, 84, Rgb(136, 136, 136), "groove side painted solid"},
      {270, 84, Rgb(136, 136, 136), "ridge side painted solid"},
      {302, 90, dark, "inset left side"},
      {320, 98, light, "inset bottom side"},
      {352, 90, light, "outset left side"},
      {388, 90, dark, "outset right side"},
      {402, 84, white, "hidden side"},
      {452, 84, white, "no side"},
  };
  for (const TProbe& probe : probes)
    EXPECT_TRUE(testing::IsNear(testing::PixelOf(image, probe.X, probe.Y), probe.Expected, 2))
        << probe.What << " at " << probe.X << "," << probe.Y;
}

// A page taller than its bands: text crossing band edges, a translucent
// box holding text, a clipped box, a float, a positioned box, a shadowed
// and a rotated word, and a long run of paragraphs below the picture; the
// float filled with a gradient when asked.
std::string BandedPage(bool gradient) {
  std::string page = R"(<!DOCTYPE html><html><head><style>
body { margin: 4px; font: 15px sans-serif }
.t { opacity: 0.6; background: #fc8; padding: 3px }
.c { overflow: hidden; height: 33px; border: 2px solid #36c; border-radius: 9px }
.f { float: right; width: 60px; height: 70px; background: #c39 }
.p { position: absolute; left: 200px; top: 61px; width: 80px; height: 30px; background: #0a0 }
.s { text-shadow: 2px 3px 4px #888; font-size: 26px }
.r { display: inline-block; transform: rotate(30deg) }
</style></head><body>
<div class=f></div><div class=p>over</div>
<p>The first line of a page painted in bands, <b>bold</b> and <i>slanted</i>.</p>
<div class=t>Translucent text with <u>underlined words</u> over a tinted box.</div>
<div class=c>A clipped box whose text runs past its bottom edge and is cut there,
line after line after line after line.</div>
<p class=s>Shadowed <span class=r>turned</span> words</p>
)";
  if (gradient) page += "<style>.f { background: linear-gradient(#f00, #00f) }</style>";
  for (int i = 0; i < 60; ++i)
    page += "<p>Paragraph " + std::to_string(i) + " of the tall page, wrapping at the edge.</p>\n";
  return page + "</body></html>";
}

// The picture PaintInBands hands over, put together.
QImage PaintedInBands(tintwell::tools::THtmlPageRenderer& page, float height, float scale,
                      int bandRows) {
  QImage picture(page.PictureSize(height, scale), QImage::Format_ARGB32_Premultiplied);
  int top = 0;
  const bool whole = page.PaintInBands(height, scale, bandRows, [&](const QImage& frame, int rows) {
    EXPECT_EQ(frame.width(), picture.width());
    EXPECT_LE(top + rows, picture.height());
    for (int row = 0; row < rows && top + row < picture.height(); ++row)
      std::copy_n(frame.constScanLine(row), picture.bytesPerLine(), picture.scanLine(top + row));
    top += rows;
    return true;
  });
  EXPECT_TRUE(whole);
  EXPECT_EQ(top, picture.height());
  return picture;
}

void ExpectBandsGiveTheWholePicture(tintwell::tools::THtmlPageRenderer& page) {
  struct TCase {
    float Height, Scale;
    int BandRows;
  };
  for (const TCase& c : {TCase{240, 1, 1}, TCase{240, 1, 7}, TCase{240, 1, 50}, TCase{240, 1, 239},
                         TCase{240, 1, 240}, TCase{120, 1.5f, 13}}) {
    SCOPED_TRACE(std::to_string(c.Scale) + " x, bands of " + std::to_string(c.BandRows));
    const QImage whole = page.Paint(c.Height, c.Scale).copy();
    EXPECT_TRUE(PaintedInBands(page, c.Height, c.Scale, c.BandRows) == whole);
  }
}

// Painting the picture in bands of any height gives the rows the whole
// picture has: the first band notes what paints, the later ones pass over
// the rest, and text above or below a band is not shaped for it. At a scale
// the bands are device rows too. A gradient, which Qt would round otherwise
// in a band, has the page painted whole.
TEST(PagePainting, BandsGiveTheWholePicturesRows) {
  for (bool gradient : {false, true}) {
    SCOPED_TRACE(gradient ? "with a gradient" : "plain");
    tintwell::tools::THtmlPageRenderer page(300, 200, "");
    page.Load(BandedPage(gradient));
    page.Layout();
    ExpectBandsGiveTheWholePicture(page);
  }
}

// Letters carrying 25 stacked combining marks each reach far past the
// line's ascent: a band the line's box stays outside of still shows the
// marks that reach into it.
std::string StackedMarksPage() {
  const char* const above[] = {"\u0300", "\u0301", "\u0302", "\u0303", "\u0304",
                               "\u0306", "\u0307", "\u0308", "\u030A", "\u030B"};
  std::string line;
  for (const char* letter : {"A", "y", "o"}) {
    line += letter;
    for (int i = 0; i < 25; ++i) line += above[i % 10];
  }
  return "<!DOCTYPE html><html><body style=\"margin:0; font:48px 'DejaVu Sans'\">"
         "<p style=\"margin:180px 0 0\">" +
         line + "</p></body></html>";
}

TEST(PagePainting, BandsKeepStackedMarksReachingPastTheLine) {
  tintwell::tools::THtmlPageRenderer page(300, 200, "");
  page.Load(StackedMarksPage());
  page.Layout();
  ExpectBandsGiveTheWholePicture(page);
}

// Boxes whose ink leaves their box, across band edges: outlines, box and
// text shadows, a child overflowing its short parent, a float, positioned
// and relative boxes, negative margins, a clipped child pulled up, a turned
// word, underlines, and rows of bordered inline blocks; a box far below the
// picture.
const char* const kInkBeyondBoxesPage = R"page(<!DOCTYPE html><html><head><style>
body { margin: 0; font: 13px sans-serif }
.ib { display: inline-block; width: 10px; height: 10px; border: 1px solid #345; margin: 1px }
.r { display: inline-block; transform: rotate(40deg) }
</style></head><body>
<div style="height:6px; outline:5px solid #c60; outline-offset:3px; margin:14px 10px"></div>
<div style="height:4px; box-shadow:0 12px 0 4px #39c, 0 -9px 6px #a3a; margin:20px 10px"></div>
<div style="height:5px"><div style="height:40px; width:50px; background:#9c3"></div></div>
<div style="position:relative; height:6px">
  <div style="position:absolute; top:-30px; left:60px; width:30px; height:20px; background:#f80"></div>
  <span style="position:relative; top:25px; left:100px">moved</span></div>
<p style="margin:-15px 0 0; position:relative; top:7px; background:rgba(0,0,200,.3)">pulled up
  <u>underlined</u> <span class=r>turned</span></p>
<div style="height:8px; overflow:hidden; border:1px solid #000">
  <div style="height:30px; margin-top:-10px; background:#c33"></div></div>
<p style="text-shadow:0 14px 2px #888; margin:4px 0">shadowed far below</p>
<div style="height:2px"><div style="float:left; width:20px; height:50px; background:#0cc"></div></div>
<div style="opacity:.5; outline:3px dotted #060; margin:6px 30px">translucent</div>
<div><span class=ib></span><span class=ib></span><span class=ib></span>
<span class=ib style="box-shadow:0 20px #f0f"></span><span class=ib style="margin-top:-20px"></span>
<span class=ib></span><span class=ib></span><span class=ib></span><span class=ib></span>
<span class=ib></span><span class=ib></span><span class=ib></span><span class=ib></span>
<span class=ib></span><span class=ib></span><span class=ib></span><span class=ib></span>
<span class=ib></span><span class=ib></span><span class=ib></span><span class=ib></span>
<span class=ib></span><span class=ib></span><span class=ib></span><span class=ib></span>
<span class=ib></span><span class=ib></span><span class=ib></span><span class=ib></span></div>
<div style="position:absolute; top:100000px; height:10px; width:10px; background:#000"></div>
<div style="margin-top:100000px; outline:100010px solid #0f0"></div>
</body></html>)page";

// What the first band saw of each box's ink decides which boxes the later
// bands paint; ink that leaves a box across a band's edge is still painted
// there.
TEST(PagePainting, BandsKeepInkThatLeavesItsBox) {
  tintwell::tools::THtmlPageRenderer page(300, 200, "");
  page.Load(kInkBeyondBoxesPage);
  page.Layout();
  ExpectBandsGiveTheWholePicture(page);
}

// Positioned boxes of several z-indices, below and above the flow, deep in
// boxes that are not positioned, in nested stacking contexts and fixed to
// the viewport, across band edges: the later bands paint each layer's
// boxes where the whole picture has them and pass over the subtrees that
// hold none.
TEST(PagePainting, BandsKeepPositionedBoxesOfEveryLayer) {
  tintwell::tools::THtmlPageRenderer page(300, 200, "");
  page.Load(R"page(<!DOCTYPE html><body style="margin:0; font:13px sans-serif">
<div style="position:relative; z-index:0">
  <div style="height:30px"><div style="position:absolute; top:20px; z-index:-1; width:80px;
    height:40px; background:#c33"></div></div>
  <p>over the layer below <span style="position:relative; top:12px; z-index:2;
    background:#3c3">raised</span> and on</p>
  <div><div><div style="position:absolute; left:40px; z-index:1; width:30px; height:90px;
    background:rgba(0,0,255,.5)"></div></div></div>
  <p>a paragraph with no positioned box</p></div>
<div style="height:60px"></div>
<div style="position:absolute; top:150px; left:10px; z-index:3; opacity:.6; width:100px;
  height:30px; background:#fa0"><div style="position:relative; top:40px; z-index:-2;
  background:#0aa">deep</div></div>
<div style="position:fixed; top:5px; right:5px; width:10px; height:10px; z-index:-5;
  background:#000"></div>
<p style="margin-top:90px">after <b style="position:relative; top:-70px">lifted</b></p>)page");
  page.Layout();
  ExpectBandsGiveTheWholePicture(page);
}

// Rounded dotted and dashed borders, which Qt dashes, crossing band edges
// at every height of the table of bands: each band shows the dots where
// the whole picture has them.
TEST(PagePainting, BandsKeepTheDotsOfRoundedBorders) {
  tintwell::tools::THtmlPageRenderer page(300, 200, "");
  page.Load(R"(<!DOCTYPE html><body style="margin:3px">
<div style="height:20px"></div>
<div style="height:124px; border:4px dotted #5a0; border-radius:12px"></div>
<div style="height:37px; border:3px dashed #a05; border-radius:9px 20px; margin:-20px 40px 0"></div>
<div style="height:55px; border:7px dotted #05a; border-radius:30px; margin:5px 20px"></div>)");
  page.Layout();
  ExpectBandsGiveTheWholePicture(page);
}

// A repeated gradient's tile looks the same however many tiles its box
// holds: 4 x 4 and 5 x 4 tiles of 10 px at 1.25 (12.5 device pixels) share
// their first four columns pixel for pixel, seams included, at each scale.
TEST(PagePainting, GradientTilesLookTheSameAtEveryCount) {
  const char* const page =
      "<!DOCTYPE html><html><body style=\"margin:0\">"
      "<style>div { height: 40px; margin-bottom: 40px; background: linear-gradient(45deg, #f00, "
      "#00f 60%, #0f0) 0 0 / 10px 10px }</style>"
      "<div style=\"width:40px\"></div><div style=\"width:50px\"></div></body></html>";
  for (float scale : {1.0f, 1.25f, 1.5f}) {
    SCOPED_TRACE(scale);
    tintwell::tools::THtmlPageRenderer renderer(100, 160, "");
    renderer.Load(page);
    renderer.Layout();
    const QImage picture = renderer.Paint(160, scale);
    const int side = int(40 * scale), second = int(80 * scale);
    int differing = 0;
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x)
        if (picture.pixel(x, y) != picture.pixel(x, second + y)) ++differing;
    EXPECT_EQ(differing, 0);
  }
}

// Boxes reaching far round the picture, `half` px each way: boxes that clip
// their overflow (every side far, the left and right far, rounded),
// rounded borders dashed and solid with a rounded background, and dotted
// and double sides.
std::string FarBoxesPage(const std::string& half, const std::string& width) {
  const std::string at = "left:-" + half + "px; width:" + width + "px; ";
  return "<!DOCTYPE html><html><head><style>body { margin: 0; background: #fff } div { "
         "position: absolute } .clip { overflow: hidden; background: #d0e0f0 } .clip > div { "
         "position: static; height: 12px; background: #2050a0 }</style></head><body>"
         "<div class=clip style=\"" +
         at + "top:-" + half + "px; height:" + width + "px; padding:" + half + "px 0 0 " + half +
         "px\"><div style=\"margin:4px 0 0 150px; width:60px\"></div></div>"
         "<div class=clip style=\"" +
         at + "top:20px; height:24px; padding-left:" + half +
         "px; background:#f0f0d0; border-radius:10px\"><div style=\"margin:6px 0 0 130px; "
         "width:" +
         width +
         "px\"></div></div>"
         "<div style=\"" +
         at +
         "top:52px; height:18px; border:4px dashed #c04020; "
         "border-radius:10000000000px\"></div>"
         "<div style=\"" +
         at +
         "top:96px; height:16px; border:6px solid #208040; "
         "border-radius:10000000000px; background:#f0c000\"></div>"
         "<div style=\"" +
         at +
         "top:134px; height:10px; border-top:4px dotted #806000; "
         "border-bottom:4px double #806000\"></div></body></html>";
}

// A box takes lengths up to 2^25 px, so the far boxes reach 2^24 px out on
// each side; their sides, as the near ones', are a whole number of dash
// periods long. The near rounded dashed border is dashed by Qt, which
// measures its corners by their flattening, the far one by the dasher,
// which measures them by their true length: its rows (52 to 78) keep their
// ink, not their dashes' phase.
TEST(PagePainting, FarBoxesShowWhatNearBoxesShow) {
  QImage pictures[2];
  const std::string pages[2] = {FarBoxesPage("1024", "2048"),
                                FarBoxesPage("16777216", "30000000000")};
  for (int i = 0; i < 2; ++i) {
    tintwell::tools::THtmlPageRenderer renderer(240, 160, "");
    renderer.Load(pages[i]);
    renderer.Layout();
    pictures[i] = renderer.Paint(160, 1).copy();
  }
  ASSERT_EQ(pictures[0].size(), pictures[1].size());
  int worst = 0;
  for (int y = 0; y < pictures[0].height(); ++y) {
    const bool dashed = y >= 52 && y < 78;
    int64_t nearInk = 0, farInk = 0;
    for (int x = 0; x < pictures[0].width(); ++x) {
      const QRgb a = pictures[0].pixel(x, y), b = pictures[1].pixel(x, y);
      nearInk += 765 - qRed(a) - qGreen(a) - qBlue(a);
      farInk += 765 - qRed(b) - qGreen(b) - qBlue(b);
      if (!dashed)
        worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                          std::abs(qBlue(a) - qBlue(b))});
    }
    if (dashed) {
      EXPECT_NEAR(double(farInk), double(nearInk), 0.03 * double(nearInk) + 765) << y;
    }
  }
  EXPECT_LE(worst, 2);
}

}  // namespace
}  // namespace lumora
