/*
 * Checks how clip-path and mask references turn into drawing calls, by rendering small SVG strings
 * through a recording renderer and comparing the hook log as one exact string. The drawn element
 * is built by Group, and the expected logs are pieced together from Square, Outline and kText, so
 * the order of save, transform, clip, mask and restore is under test as much as the coordinates. A
 * mask can come out in two forms, as a BeginMask and EndMask pair around the element or as a clip
 * to the outlines of its children, and the tables cover both.
 */
#include <gtest/gtest.h>

#include <string>

#include "RecordingSvgRenderer.h"

namespace lumora {
namespace {

// The hook log of a document; the drawn element is a group holding a text
// that logs its id, so only the wrappers' calls are outlines.
std::string Draw(const std::string& content) { return svgtest::DrawSvgContent(content, true); }

// The id and the default black fill of this text reappear in kText, so the two constants have to
// change together.
const std::string kContent = "<text id='t'>x</text>";
const std::string kText = "Text t fill=#000000ff\n";

// The g logs SaveState and RestoreState even when its reference leads nowhere, which is why those
// two lines also frame the logs of the unclipped and unmasked cases.
std::string Group(const std::string& attributes) {
  return "<g " + attributes + ">" + kContent + "</g>";
}

// Gives the lines a rect logs: along the top edge, down, back and closed. The arguments are
// positions after all transforms, so a 10 by 10 path at 1,1 under scale(2) is expected as
// Square(2, 2, 20). ClipToPath is not included, because one clip may gather several outlines
// before it is set.
std::string Square(float x, float y, float side) {
  const std::string x0 = svgtest::Num(x), y0 = svgtest::Num(y);
  const std::string x1 = svgtest::Num(x + side), y1 = svgtest::Num(y + side);
  return "MoveTo " + x0 + " " + y0 + "\nLineTo " + x1 + " " + y0 + "\nLineTo " + x1 + " " + y1 +
         "\nLineTo " + x0 + " " + y1 + "\nClosePath\n";
}

// One table row, whose Name is printed when Content does not give exactly Log. The test of fitted
// mask images uses the fields more narrowly: Content is then just the attributes of the image, and
// Log the lines between SaveState and the text.
struct ClipCase {
  const char* Name;
  std::string Content;
  std::string Log;
};

// The clip gathers the outlines of the direct children of the referenced element, each through its
// own transform, and is set after the transform of the clipped element. A reference to a missing
// id leaves the element unclipped, whereas an element that yields no outline still gives a
// ClipToPath with nothing before it, which hides everything. A rect nested in a g inside the
// clipPath adds nothing, though a g that is itself the target does serve as a clip.
TEST(SvgClipMask, ClipPaths) {
  // In the rounded rect ry='0' gives way to rx, so both radii are 1 and the control points lie
  // 0.5522847 beyond the straight edges: 3 + 0.5522847 = 3.5522847 and 1 - 0.5522847 = 0.44771522.
  // In the use case neither x='9' nor the scale(5) of the target counts, only the translate(1 1)
  // of the use, so the 3 by 3 rect lands unscaled at 1,1.
  const ClipCase cases[] = {
      {"through the child's transform",
       "<clipPath id='c'><rect width='10' height='10' transform='scale(2)'/></clipPath>" +
           Group("clip-path='url(#c)'"),
       "SaveState\n" + Square(0, 0, 20) + "ClipToPath\n" + kText + "RestoreState\n"},
      {"after the element's own transform",
       "<clipPath id='c'><rect x='1' width='2' height='2'/></clipPath>" +
           Group("transform='translate(5 0)' clip-path='url(#c)'"),
       "SaveState\nConcatTransform 1 0 0 1 5 0\n" + Square(1, 0, 2) + "ClipToPath\n" + kText +
           "RestoreState\n"},
      {"a missing id leaves the element unclipped",
       "<clipPath id='c'/>" + Group("clip-path='url(#nothing)'"),
       "SaveState\n" + kText + "RestoreState\n"},
      {"an empty clip path hides everything", "<clipPath id='c'/>" + Group("clip-path='url(#c)'"),
       "SaveState\nClipToPath\n" + kText + "RestoreState\n"},
      {"a style declaration is not read", "<clipPath id='c'/>" + Group("style='clip-path:url(#c)'"),
       "SaveState\n" + kText + "RestoreState\n"},
      {"any element serves",
       "<defs><g id='c'><rect width='3' height='3'/></g></defs>" + Group("clip-path='url(#c)'"),
       "SaveState\n" + Square(0, 0, 3) + "ClipToPath\n" + kText + "RestoreState\n"},
      {"outline-less children give nothing",
       "<clipPath id='c'><line x2='5' stroke='red'/><polyline points='0 0 5 5'/>"
       "<text>a</text><g><rect width='1' height='1'/></g><circle r='0'/>"
       "<rect width='0' height='1'/></clipPath>" +
           Group("clip-path='url(#c)'"),
       "SaveState\nClipToPath\n" + kText + "RestoreState\n"},
      {"a polygon through its transform",
       "<clipPath id='c'><polygon points='0,0 10,0 10,10' transform='translate(1 2)'/></clipPath>" +
           Group("clip-path='url(#c)'"),
       "SaveState\nMoveTo 1 2\nLineTo 11 2\nLineTo 11 12\nClosePath\nClipToPath\n" + kText +
           "RestoreState\n"},
      {"relative path commands through a scale",
       "<clipPath id='c'><path d='M1 1 l10 0 v10 h-10 z' transform='scale(2)'/></clipPath>" +
           Group("clip-path='url(#c)'"),
       "SaveState\n" + Square(2, 2, 20) + "ClipToPath\n" + kText + "RestoreState\n"},
      {"rect radii follow each other even when one is 0",
       "<clipPath id='c'><rect width='4' height='4' rx='1' ry='0'/></clipPath>" +
           Group("clip-path='url(#c)'"),
       "SaveState\nMoveTo 1 0\nLineTo 3 0\nCubicTo 3.5522847 0 4 0.44771522 4 1\nLineTo 4 3\n"
       "CubicTo 4 3.5522847 3.5522847 4 3 4\nLineTo 1 4\nCubicTo 0.44771522 4 0 3.5522847 0 3\n"
       "LineTo 0 1\nCubicTo 0 0.44771522 0.44771522 0 1 0\nClosePath\nClipToPath\n" +
           kText + "RestoreState\n"},
      {"use without its offset or the target's transform",
       "<defs><rect id='r' width='3' height='3' transform='scale(5)'/></defs>"
       "<clipPath id='c'><use href='#r' x='9' transform='translate(1 1)'/></clipPath>" +
           Group("clip-path='url(#c)'"),
       "SaveState\n" + Square(1, 1, 3) + "ClipToPath\n" + kText + "RestoreState\n"},
      {"a use of itself ends",
       "<clipPath id='c'><use id='u' href='#u'/></clipPath>" + Group("clip-path='url(#c)'"),
       "SaveState\nClipToPath\n" + kText + "RestoreState\n"},
  };
  // Each row is rendered as a document of its own, so the id 'c' can be used again in the next
  // one.
  for (const ClipCase& c : cases) EXPECT_EQ(Draw(c.Content), c.Log) << c.Name;
}

// A clip path holding a chain of `uses` use elements that ends in a rect.
std::string ClipThroughUses(int uses) {
  // The rect takes the highest number and each use points at the number above its own. The use
  // inside the clipPath is one of the `uses`: for 2 there is the rect u2, the use u1 that points
  // at it, and the use in the clipPath that points at u1.
  std::string content = "<defs><rect id='u" + std::to_string(uses) + "' width='1' height='1'/>";
  for (int i = uses - 1; i >= 1; --i)
    content += "<use id='u" + std::to_string(i) + "' href='#u" + std::to_string(i + 1) + "'/>";
  // The chain stands in defs, so the rect can reach the log only through the clip and not by being
  // drawn.
  content += "</defs><clipPath id='c'><use href='#u1'/></clipPath>";
  return content + Group("clip-path='url(#c)'");
}

// Ten uses still lead to the rect. With eleven the last one is not followed, and the clip is then
// empty and hides the element instead of leaving it unclipped.
TEST(SvgClipMask, UseChainsInClipsStopAtTenLevels) {
  EXPECT_EQ(Draw(ClipThroughUses(10)),
            "SaveState\n" + Square(0, 0, 1) + "ClipToPath\n" + kText + "RestoreState\n");
  EXPECT_EQ(Draw(ClipThroughUses(11)), "SaveState\nClipToPath\n" + kText + "RestoreState\n");
}

// EndMask comes after EndLayer, so the opacity layer nests inside the mask, and a clip on the same
// element is set before the mask begins. Unlike clip-path, mask is read from style rules and the
// style attribute too.
TEST(SvgClipMask, Masks) {
  // The x, y, width and height given here are the four numbers that follow the href in BeginMask.
  const std::string image = "<image href='data:,m' x='1' y='2' width='100' height='50'/>";
  // Children are searched in order for an image or a use that leads to one, and a use of a missing
  // id is passed over. An image that has an href but no width still counts as the one found, so
  // the rect beside it is ignored and the element draws unmasked. An image without an href does
  // not count, and the rect then clips. A g with the right id does not mask, although it would
  // clip.
  const ClipCase cases[] = {
      {"an image masks",
       "<mask id='m'>" + image + "</mask>" + Group("mask='url(#m)' opacity='0.5'"),
       "SaveState\nBeginMask data:,m 1 2 100 50\nBeginLayer 0.5\n" + kText +
           "EndLayer\nEndMask\nRestoreState\n"},
      {"the first image or use of one, after other children",
       "<defs><image id='i' href='data:,u' width='3' height='4'/></defs>"
       "<mask id='m'><rect width='1' height='1'/><use href='#r'/><use href='#i'/>" +
           image + "</mask>" + Group("mask='url(#m)'"),
       "SaveState\nBeginMask data:,u 0 0 3 4\n" + kText + "EndMask\nRestoreState\n"},
      {"a style rule",
       "<style>.k{mask:url(#m)}</style><mask id='m'>" + image + "</mask>" + Group("class='k'"),
       "SaveState\nBeginMask data:,m 1 2 100 50\n" + kText + "EndMask\nRestoreState\n"},
      {"the style attribute", "<mask id='m'>" + image + "</mask>" + Group("style='mask:url(#m)'"),
       "SaveState\nBeginMask data:,m 1 2 100 50\n" + kText + "EndMask\nRestoreState\n"},
      {"an image without size neither masks nor clips",
       "<mask id='m'><image href='data:,m' width='0' height='5'/><rect width='1' height='1'/>"
       "</mask>" +
           Group("mask='url(#m)'"),
       "SaveState\n" + kText + "RestoreState\n"},
      {"without an image the children clip, colour and opacity aside",
       "<mask id='m'><rect width='5' height='5' fill='white' opacity='0.2'/>"
       "<image width='5' height='5'/></mask>" +
           Group("mask='url(#m)'"),
       "SaveState\n" + Square(0, 0, 5) + "ClipToPath\n" + kText + "RestoreState\n"},
      {"only mask elements mask",
       "<defs><g id='m'>" + image + "</g></defs>" + Group("mask='url(#m)'"),
       "SaveState\n" + kText + "RestoreState\n"},
      {"clip before mask",
       "<clipPath id='c'/><mask id='m'>" + image + "</mask>" +
           Group("clip-path='url(#c)' mask='url(#m)'"),
       "SaveState\nClipToPath\nBeginMask data:,m 1 2 100 50\n" + kText + "EndMask\nRestoreState\n"},
  };
  for (const ClipCase& c : cases) EXPECT_EQ(Draw(c.Content), c.Log) << c.Name;
}

// Every picture is 20 x 10, so preserveAspectRatio has something to fit.
class TWideImages : public svgtest::TRecordingSvgRenderer {
 protected:
  // Success is reported for any href, so the fitting has a 2 to 1 picture to work with whatever
  // the data holds.
  bool ImageSize(const std::string&, float& w, float& h) override {
    w = 20;
    h = 10;
    return true;
  }
};

// Unlike Square this ends with ClipToPath and takes width and height apart, since it describes the
// part of a fitted picture that lies inside its box.
std::string Outline(float x, float y, float w, float h) {
  using svgtest::Num;
  return "MoveTo " + Num(x) + " " + Num(y) + "\nLineTo " + Num(x + w) + " " + Num(y) + "\nLineTo " +
         Num(x + w) + " " + Num(y + h) + "\nLineTo " + Num(x) + " " + Num(y + h) +
         "\nClosePath\nClipToPath\n";
}

// For the 20 by 10 picture in a 100 by 100 box, meet scales by min(100 / 20, 100 / 10) = 5 to 100
// by 50 and centres it at y = (100 - 50) / 2 = 25. Slice scales by 10 to 200 by 100, xMin keeps x
// at 0, and the clip stays at the box.
TEST(SvgClipMask, MaskImagesAreFittedAsDrawnImagesAre) {
  // Draw cannot be used here, because the picture size comes from an override in the renderer
  // class. A failed load returns a text that no row expects, so it shows up as a mismatch.
  const auto masked = [](const std::string& imageAttributes) {
    TWideImages r;
    // Without this the text would not log the single line that kText stands for.
    r.InterceptText = true;
    if (!r.LoadText("<svg><mask id='m'><image href='data:,m' " + imageAttributes + "/></mask>" +
                    Group("mask='url(#m)'") + "</svg>"))
      return std::string("not loaded");
    return r.Render();
  };
  const std::string square = "width='100' height='100'";
  const ClipCase cases[] = {
      // Nothing shows through where the picture leaves the box bare.
      {"meet by default", square, Outline(0, 25, 100, 50) + "BeginMask data:,m 0 25 100 50\n"},
      {"slice overflows the box, which cuts it", square + " preserveAspectRatio='xMinYMid slice'",
       Outline(0, 0, 100, 100) + "BeginMask data:,m 0 0 200 100\n"},
      {"none stretches", square + " preserveAspectRatio='none'",
       Outline(0, 0, 100, 100) + "BeginMask data:,m 0 0 100 100\n"},
      {"a missing size is the picture's", "x='5'",
       Outline(5, 0, 20, 10) + "BeginMask data:,m 5 0 20 10\n"},
  };
  // SaveState, the text and the closing lines are the same for each row, so they are added here
  // around the clip and BeginMask of the row.
  for (const ClipCase& c : cases)
    EXPECT_EQ(masked(c.Content), "SaveState\n" + c.Log + kText + "EndMask\nRestoreState\n")
        << c.Name;
}

// Even-odd applies when the children that take part agree on it; one rect with it beside one
// without it clips non-zero. In a mask without an image a child takes part only if its paint can
// leave some light, so a missing fill, the default black and a zero opacity each drop it. A white
// stroke keeps the child, but the clip then follows the outline of the shape and not that of the
// stroke.
TEST(SvgClipMask, RulesVisibilityAndLengthsOfClipContent) {
  // The viewport is 300 by 150, so a width of 10% and a height of 20% both come to 30. In
  // bounding-box units the 0.5 by 1 rect is scaled by the 40 by 10 box and moved to 10,20, so the
  // clip spans x from 10 to 30 and y from 20 to 30. That case draws a rect and not a Group, hence
  // the second path and the PaintPath after the clip.
  const ClipCase cases[] = {
      {"clip-rule evenodd on every child",
       "<clipPath id='c' clip-rule='evenodd'><rect width='1' height='1'/></clipPath>" +
           Group("clip-path='url(#c)'"),
       "SaveState\n" + Square(0, 0, 1) + "ClipToPath evenodd\n" + kText + "RestoreState\n"},
      {"clip-rule from a child's style",
       "<clipPath id='c'><rect width='1' height='1' style='clip-rule:evenodd'/></clipPath>" +
           Group("clip-path='url(#c)'"),
       "SaveState\n" + Square(0, 0, 1) + "ClipToPath evenodd\n" + kText + "RestoreState\n"},
      {"mixed rules clip non-zero",
       "<clipPath id='c'><rect width='1' height='1' clip-rule='evenodd'/>"
       "<rect width='1' height='1'/></clipPath>" +
           Group("clip-path='url(#c)'"),
       "SaveState\n" + Square(0, 0, 1) + Square(0, 0, 1) + "ClipToPath\n" + kText +
           "RestoreState\n"},
      {"hidden and undisplayed children take no part",
       "<clipPath id='c'><rect width='1' height='1' visibility='hidden'/>"
       "<rect width='1' height='1' display='none'/></clipPath>" +
           Group("clip-path='url(#c)'"),
       "SaveState\nClipToPath\n" + kText + "RestoreState\n"},
      {"percentages of the viewport",
       "<clipPath id='c'><rect width='10%' height='20%'/></clipPath>" +
           Group("clip-path='url(#c)'"),
       "SaveState\nMoveTo 0 0\nLineTo 30 0\nLineTo 30 30\nLineTo 0 30\nClosePath\nClipToPath\n" +
           kText + "RestoreState\n"},
      {"bounding-box units span the element's geometry",
       "<clipPath id='c' clipPathUnits='objectBoundingBox'><rect width='0.5' height='1'/>"
       "</clipPath><rect x='10' y='20' width='40' height='10' clip-path='url(#c)'/>",
       "SaveState\nMoveTo 10 20\nLineTo 30 20\nLineTo 30 30\nLineTo 10 30\nClosePath\n"
       "ClipToPath\nMoveTo 10 20\nLineTo 50 20\nLineTo 50 30\nLineTo 10 30\nClosePath\n"
       "PaintPath fill=#000000ff stroke=none width=1\nRestoreState\n"},
      // A mask whose content leaves no luminance hides the element.
      {"mask content without paint, black or transparent",
       "<mask id='m'><rect width='1' height='1' fill='none'/><rect width='1' height='1'/>"
       "<rect width='1' height='1' fill='white' fill-opacity='0'/>"
       "<rect width='1' height='1' fill='white' opacity='0'/></mask>" +
           Group("mask='url(#m)'"),
       "SaveState\nClipToPath\n" + kText + "RestoreState\n"},
      {"an empty mask", "<mask id='m'/>" + Group("mask='url(#m)'"),
       "SaveState\nClipToPath\n" + kText + "RestoreState\n"},
      {"a stroke alone shows",
       "<mask id='m'><rect width='1' height='1' fill='none' stroke='white'/></mask>" +
           Group("mask='url(#m)'"),
       "SaveState\n" + Square(0, 0, 1) + "ClipToPath\n" + kText + "RestoreState\n"},
  };
  for (const ClipCase& c : cases) EXPECT_EQ(Draw(c.Content), c.Log) << c.Name;
}

}  // namespace
}  // namespace lumora
