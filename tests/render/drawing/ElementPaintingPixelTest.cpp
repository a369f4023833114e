// Elements painted through the native container on the Qt canvas: what
// reaches the pixels for each border style, an outline and the bullet
// markers of list items. The pages hold no text, so no font shows.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "render/dom/Document.h"
#include "render/dom/PaintWalk.h"
#include "render/drawing/PixelTestSupport.h"
#include "render/paint/NativeContainer.h"

namespace lumora {
namespace {

using testing::Opaque;
using testing::Rgba;
using testing::TPixel;

// The page laid out at the frame's width and painted into it.
class TPaintedFrame {
 public:
  TPaintedFrame(int width, int height, const std::string& html,
                const TLumoraPosition* clip = nullptr)
      : Frame(width, height), Container(Frame.Canvas) {
    Document = TLumoraDocument::CreateFromString(
        "<!DOCTYPE html><html><head><style>body{margin:0}</style></head><body>" + html +
            "</body></html>",
        &Container, "", "");
    Document->Render(float(width));
    if (TLumoraRenderItem* root = Document->GetRootRenderItem())
      testing::PaintBoxes(*root, 0, 0, clip);
  }
  TPixel At(int x, int y) { return Frame.At(x, y); }
  // The top of the element's border box.
  int BorderTop(const std::string& id) const {
    const TLumoraRenderItem* item = Document->FindElementById(id)->GetRenderItem();
    return int(item->GetAbsolutePosition().Y - item->Padding().Top - item->Borders().Top);
  }

  testing::TPixelFrame Frame;
  TLumoraNativeContainer Container;
  std::unique_ptr<TLumoraDocument> Document;
};

struct TProbe {
  int X, Y;  // from the border box's corner
  TPixel Expected;
};

TEST(ElementPaintingPixels, EveryBorderStyleReachesTheCanvas) {
  // Each box: 8 px blue borders around a 48 x 24 content box, 64 x 40 in all
  // (none and hidden borders have no width).
  const TPixel blue = Opaque(testing::Blue), clear = testing::Clear;
  const TPixel darker = Opaque(Rgba(0, 0, 127)), lighter = Opaque(Rgba(127, 127, 255));
  struct TCase {
    const char* Style;
    std::vector<TProbe> Probes;
  } cases[] = {
      {"none", {{4, 20, clear}}},
      {"hidden", {{4, 20, clear}}},
      // Dots 16 px apart along the top, the first centred on the corner.
      {"dotted", {{16, 4, blue}, {24, 4, clear}}},
      // Dashes and gaps of twice the width.
      {"dashed", {{12, 4, blue}, {24, 4, clear}}},
      {"solid", {{4, 20, blue}, {60, 20, blue}, {32, 4, blue}, {32, 36, blue}, {32, 20, clear}}},
      // Two lines a third of the width each, a gap between.
      {"double", {{1, 20, blue}, {4, 20, clear}, {6, 20, blue}}},
      // The canvas strokes grooves and ridges as solid lines.
      {"groove", {{4, 20, blue}, {60, 20, blue}}},
      {"ridge", {{4, 20, blue}, {60, 20, blue}}},
      // Light from the top left: inset darkens top and left, outset the others.
      {"inset", {{4, 20, darker}, {32, 4, darker}, {60, 20, lighter}, {32, 36, lighter}}},
      {"outset", {{4, 20, lighter}, {32, 4, lighter}, {60, 20, darker}, {32, 36, darker}}},
  };
  std::string html;
  for (const TCase& test : cases)
    html += std::string("<div id=") + test.Style +
            " style='width:48px;height:24px;margin-bottom:10px;border:8px " + test.Style +
            " #0000ff'></div>";
  TPaintedFrame frame(80, 500, html);
  for (const TCase& test : cases) {
    const int top = frame.BorderTop(test.Style);
    for (const TProbe& probe : test.Probes)
      EXPECT_TRUE(testing::IsNear(frame.At(probe.X, top + probe.Y), probe.Expected, 2))
          << test.Style << " at " << probe.X << "," << probe.Y;
  }
}

TEST(ElementPaintingPixels, OutlineAndBackgroundPaintAroundTheBox) {
  TPaintedFrame frame(60, 60,
                      "<div style='margin:10px;width:20px;height:20px;background:#ff0000;"
                      "outline:4px solid #00ff00'></div>");
  const TPixel red = Opaque(testing::Red), green = Opaque(testing::Green);
  const TProbe probes[] = {{20, 20, red},   {10, 10, red},          {29, 29, red},
                           {8, 20, green},  {20, 7, green},         {32, 20, green},
                           {20, 33, green}, {5, 20, testing::Clear}};
  for (const TProbe& probe : probes)
    EXPECT_TRUE(testing::IsNear(frame.At(probe.X, probe.Y), probe.Expected, 2))
        << probe.X << "," << probe.Y;
}

TEST(ElementPaintingPixels, AnOutlineReachingIntoTheClipPaintsThere) {
  // The border box ends at x 30; the clip starts in the outline beyond it.
  TLumoraPosition clip;
  clip.Create(33, 0, 27, 60);
  TPaintedFrame frame(60, 60,
                      "<div style='margin:10px;width:20px;height:20px;"
                      "outline:6px solid #00ff00'></div>",
                      &clip);
  EXPECT_TRUE(testing::IsNear(frame.At(34, 20), Opaque(testing::Green), 2));
}

TEST(ElementPaintingPixels, SquareAndDiscMarkersSitLeftOfTheItem) {
  // Font size 30 and line height 30: a 10 px marker, 30 px left of the
  // content box, 10 px down.
  TPaintedFrame frame(100, 60,
                      "<ul style='margin:0;padding-left:40px;font-size:30px;line-height:30px;"
                      "color:#00ff00'><li style='height:30px;list-style:square'></li>"
                      "<li style='height:30px;list-style:disc'></li></ul>");
  const TPixel green = Opaque(testing::Green), clear = testing::Clear;
  // The square fills its corner; the disc leaves it.
  EXPECT_TRUE(testing::IsNear(frame.At(15, 15), green, 2));
  EXPECT_TRUE(testing::IsNear(frame.At(10, 10), green, 2));
  EXPECT_TRUE(testing::IsNear(frame.At(15, 45), green, 2));
  EXPECT_TRUE(testing::IsNear(frame.At(10, 40), clear, 2));
  EXPECT_TRUE(testing::IsNear(frame.At(40, 15), clear, 2));
}

}  // namespace
}  // namespace lumora
