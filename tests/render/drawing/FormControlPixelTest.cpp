// Check boxes, radio buttons and buttons painted through the native
// container on the Qt canvas, probed at points of their faces.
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

// Lays out small pages of form controls, paints them into a pixel frame and compares chosen points
// with expected colours. The constructor only builds and lays out the page; Paint is a separate
// call, so a test can first send mouse events to an element and then paint the state they leave.
// Probe points are given from an element's content box, which keeps them independent of where the
// layout puts the control.
class TControlFrame {
 public:
  TControlFrame(int width, int height, const std::string& html, const std::string& css = "")
      : Frame(width, height), Container(Frame.Canvas) {
    Document = TLumoraDocument::CreateFromString(
        "<!DOCTYPE html><html><head><style>body { margin: 0 } " + css + "</style></head><body>" +
            html + "</body></html>",
        &Container, "", "");
    Document->Render(float(width));
  }
  void Paint() {
    if (TLumoraRenderItem* root = Document->GetRootRenderItem()) testing::PaintBoxes(*root, 0, 0);
  }
  TLumoraElement* Find(const std::string& id) { return Document->FindElementById(id); }
  // The element's content box in the frame.
  TLumoraPosition Content(const std::string& id) {
    return Find(id)->GetRenderItem()->GetAbsolutePosition();
  }
  // Coordinates are cut to whole pixels, so 4.5 reads pixel 4: adding 0.5 to a whole edge still
  // probes the first pixel inside it.
  TPixel At(float x, float y) { return Frame.At(int(x), int(y)); }

  // The order of these members matters: Container is built on Frame's canvas and Document is given
  // Container's address, so each is constructed after what it uses and destroyed before it.
  testing::TPixelFrame Frame;
  TLumoraNativeContainer Container;
  std::unique_ptr<TLumoraDocument> Document;
};

struct TProbe {
  float X, Y;  // from the content box's corner
  TPixel Expected;
};

void ExpectProbes(TControlFrame& frame, const std::string& id, const std::vector<TProbe>& probes) {
  const TLumoraPosition box = frame.Content(id);
  for (const TProbe& probe : probes)
    EXPECT_TRUE(testing::IsNear(frame.At(box.X + probe.X, box.Y + probe.Y), probe.Expected, 2))
        << id << " at " << probe.X << "," << probe.Y;
}

const TPixel Ring = Opaque(Rgba(0, 97, 169)), Fill = Opaque(Rgba(0, 112, 201));
const TPixel White = Opaque(Rgba(255, 255, 255));

TEST(FormControlPixels, CheckBoxesShowRingFillAndTick) {
  // 48 px boxes: u = 2, ring from 5 to 7 px in, tick (14,24)-(20,30)-(34,16)
  // 4 px wide.
  TControlFrame frame(
      180, 60,
      "<input id=on type=checkbox checked><input id=off type=checkbox>"
      "<input id=offDisabled type=checkbox disabled>",
      "input { width: 48px; height: 48px; margin: 0 8px 0 0; vertical-align: top }");
  frame.Paint();
  // (27, 23) lies on the tick's long arm, 7 px along and up from (20, 30), and (17, 27) is the
  // middle of its short arm. (24, 40) is 8 px from the bottom edge, just inside the ring.
  ExpectProbes(frame, "on",
               {{2, 24, testing::Clear},
                {6, 24, Ring},
                {24, 40, Fill},
                {27, 23, White},
                {17, 27, White},
                {12, 12, Fill}});
  // Unchecked, the face is white inside the grey ring; disabled, both are
  // fainter.
  ExpectProbes(frame, "off",
               {{2, 24, testing::Clear},
                {6, 24, Opaque(Rgba(160, 160, 160))},
                {27, 23, White},
                {24, 40, White}});
  ExpectProbes(frame, "offDisabled",
               {{6, 24, Opaque(Rgba(190, 190, 190))}, {24, 24, Opaque(Rgba(240, 240, 240))}});
}

TEST(FormControlPixels, RadioButtonsShowRingFillAndDot) {
  // 48 px: ring radius 19, fill 17, dot 8 around (24, 24).
  TControlFrame frame(
      120, 60, "<input id=on type=radio checked><input id=off type=radio>",
      "input { width: 48px; height: 48px; margin: 0 8px 0 0; vertical-align: top }");
  frame.Paint();
  // Straight down from the centre: 12 px is past the dot but within the fill, 17 px is where the
  // ring begins, and 22 px is outside it.
  ExpectProbes(frame, "on",
               {{24, 24, White},
                {24, 36, Fill},
                {24, 41, Ring},
                {2, 2, testing::Clear},
                {24, 46, testing::Clear}});
  ExpectProbes(frame, "off", {{24, 24, White}, {41, 24, Opaque(Rgba(160, 160, 160))}});
}

TEST(FormControlPixels, ButtonsShowTheirStateInFaceAndRim) {
  // Probes away from the caption: the rim column at the face's left edge
  // and the face 3 px inside it.
  struct TCase {
    const char* State;
    TPixel Face, Rim;
  } cases[] = {
      {"normal", Opaque(Rgba(239, 239, 239)), Opaque(Rgba(185, 185, 185))},
      {"hover", Opaque(Rgba(228, 228, 228)), Opaque(Rgba(170, 170, 170))},
      {"pressed", Opaque(Rgba(200, 200, 200)), Opaque(Rgba(150, 150, 150))},
  };
  for (const TCase& c : cases) {
    // A new frame for each state, so that no hover or press carries over to the next case.
    TControlFrame frame(120, 40, "<button id=b>Go</button>",
                        "button { vertical-align: top; padding: 6px 20px; margin-left: 4px }");
    TLumoraElement* button = frame.Find("b");
    if (std::string(c.State) == "hover") button->OnMouseOver();
    // The pointer enters the button before it is pressed, as with a real mouse.
    if (std::string(c.State) == "pressed") {
      button->OnMouseOver();
      button->OnLButtonDown();
    }
    frame.Paint();
    const TLumoraRenderItem* item = button->GetRenderItem();
    const TLumoraPosition box = frame.Content("b");
    // Going back from the content box by the padding gives the face's corner, here 20 px left and
    // 6 px up. The pixel left of it must stay clear, so the rim is drawn inside this edge.
    const float left = box.X - item->Padding().Left, top = box.Y - item->Padding().Top;
    const float middle = box.Y + box.Height / 2;
    EXPECT_TRUE(testing::IsNear(frame.At(left + 0.5f, middle), c.Rim, 2)) << c.State;
    EXPECT_TRUE(testing::IsNear(frame.At(left + 3, middle), c.Face, 2)) << c.State;
    EXPECT_TRUE(testing::IsNear(frame.At(left + 3, top + 0.5f), c.Rim, 2)) << c.State;
    EXPECT_TRUE(testing::IsNear(frame.At(left + 3, top + 2), c.Face, 2)) << c.State;
    EXPECT_EQ(frame.At(left - 1, middle), testing::Clear) << c.State;
    // The caption shows as dark pixels in the middle of the face.
    bool dark = false;
    // The faces and rims have red values of 150 or more, so within the content box a value below
    // 100 can only come from the caption. The scan stops at the first such pixel.
    for (float x = box.X; x < box.X + box.Width && !dark; ++x)
      for (float y = box.Y; y < box.Y + box.Height && !dark; ++y) dark = frame.At(x, y).R < 100;
    EXPECT_TRUE(dark) << c.State;
  }
}

}  // namespace
}  // namespace lumora
