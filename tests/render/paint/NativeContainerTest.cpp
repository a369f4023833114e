/*
 * Checks the container that turns paint requests into canvas calls and passes page events to the
 * host. A test hands it a recording canvas, makes a request and compares the text log the canvas
 * kept, so both the arguments and the order of calls count. The log grows until it is emptied, so
 * tests that run several cases on one canvas clear it between them. Canvases that throw, refuse
 * offscreen drawing or only count their draws show how the container behaves on its other paths.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "render/paint/NativeContainer.h"
#include "render/support/RecordingCanvas.h"
#include "render/support/ResourceFixtures.h"

namespace lumora {
namespace {

using testing::TRecordingCanvas;

TLumoraWebColor Red() { return TLumoraWebColor::Create(255, 0, 0, 255); }

// The last two arguments are a width and a height, not a far corner: Box(10, 20, 4, 4) ends at 14,
// 24.
TLumoraPosition Box(float x, float y, float w, float h) {
  TLumoraPosition box;
  box.Create(x, y, w, h);
  return box;
}

// GoogleTest builds a new fixture for each test, so no log entry, viewport size or handler carries
// over from one to the next.
class NativeContainer : public ::testing::Test {
 protected:
  // The calls so far, which are then forgotten.
  std::vector<std::string> Calls() {
    // A moved-from vector holds unspecified contents, so the log is cleared explicitly before it
    // is used again.
    std::vector<std::string> calls = std::move(Canvas.Log.Calls);
    Canvas.Log.Clear();
    return calls;
  }

  // Canvas has to stay declared before Container: members are built in this order and destroyed in
  // reverse, so the canvas exists for as long as the container that was given it.
  TRecordingCanvas Canvas;
  TLumoraNativeContainer Container{Canvas};
};

TEST_F(NativeContainer, FreshContainerReportsScreenAndTheDefaultViewport) {
  TLumoraMediaFeatures media;
  Container.GetMediaFeatures(media);
  EXPECT_EQ(media.MediaType, 3);
  EXPECT_EQ(media.Width, 1024);
  EXPECT_EQ(media.DeviceWidth, 1024);
  EXPECT_EQ(media.Height, 768);
  EXPECT_EQ(media.DeviceHeight, 768);
  EXPECT_EQ(media.Color, 8);
  EXPECT_EQ(media.ColorIndex, 0);
  EXPECT_EQ(media.Monochrome, 0);
  EXPECT_EQ(media.Resolution, 96);

  // Only the width is set, and the height still comes back as 768: each side falls back to its
  // default on its own.
  Container.ViewportWidth = 300;
  TLumoraPosition viewport;
  Container.GetViewport(viewport);
  EXPECT_EQ(testing::LogRect(viewport), "0,0,300,768");
  // Both strings start out filled, so the empty culture below proves that the call overwrites what
  // it is given.
  std::string language = "x", culture = "y";
  Container.GetLanguage(language, culture);
  EXPECT_EQ(language, "en");
  EXPECT_EQ(culture, "");
  EXPECT_EQ(Container.GetDefaultFontSize(), 16);
  EXPECT_EQ(Container.GetDefaultFontName(), "serif");
  EXPECT_EQ(Container.CreateElement("p", {}, nullptr), nullptr);
}

TEST_F(NativeContainer, ListMarkersUseTheSmallerSideOfTheirBox) {
  TLumoraListMarker marker;
  marker.Color = Red();
  marker.Pos = Box(1, 2, 10, 6);
  marker.Index = 3;
  // The shapes are drawn in a square from the box's top left corner, with the smaller of 10 and 6
  // as its side. Numbered markers draw the index and a dot as text in the whole box, and need a
  // font: type 12 with font 0 draws nothing.
  const struct {
    uint8_t Type;
    TLumoraFontHandle Font;
    std::vector<std::string> Calls;
  } cases[] = {
      {lmtDisc, 0, {"FillEllipse 1 2 6 6 #FF0000FF"}},
      {lmtCircle, 0, {"StrokeEllipse 1 2 6 6 #FF0000FF 1"}},
      {lmtSquare, 0, {"FillRect 1 2 6 6 #FF0000FF"}},
      {lmtNone, 7, {}},
      {12 /* decimal */, 7, {"DrawText 3. #7 #FF0000FF 1 2 10 6"}},
      {25 /* upper-roman: numbered as decimal */, 7, {"DrawText 3. #7 #FF0000FF 1 2 10 6"}},
      {12, 0, {}},
  };
  for (const auto& c : cases) {
    marker.MarkerType = c.Type;
    marker.Font = c.Font;
    Container.DrawListMarker(0, marker);
    EXPECT_EQ(Calls(), c.Calls) << int(c.Type);
  }
}

TEST_F(NativeContainer, BackgroundLayersClipAndRestore) {
  TLumoraBackgroundLayer layer;
  layer.BorderBox = Box(0, 0, 20, 10);
  layer.ClipBox = Box(1, 1, 18, 8);
  layer.OriginBox = Box(2, 2, 16, 6);
  Container.DrawSolidFill(0, layer, Red());
  // The fill covers the whole border box and the clip box trims it. Saving before the clip and
  // restoring after the fill keeps that clip from reaching later drawing.
  EXPECT_EQ(Calls(),
            (std::vector<std::string>{"SaveState", "ClipRect 1,1,18,8 r0",
                                      "FillRoundRect 0 0 20 10 r0 #FF0000FF", "RestoreState"}));
  // A colour with alpha 0 would leave no mark, so not even the state is saved.
  Container.DrawSolidFill(0, layer, TLumoraWebColor::Create(255, 0, 0, 0));
  EXPECT_EQ(Calls(), std::vector<std::string>{});

  // A gradient that does not repeat fills its origin box once.
  layer.Repeat = bgNoRepeat;
  TLumoraLinearGradientLayer gradient;
  Container.DrawLinearGradient(0, layer, &gradient);
  const std::vector<std::string> calls = Calls();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[1], "ClipRect 1,1,18,8 r0");
  // Finding the text at position 0 makes this a test of how the entry starts; the gradient's own
  // values after the box are left open.
  EXPECT_EQ(calls[2].rfind("FillLinearGradient 2 2 16 6 r0", 0), 0u) << calls[2];
  EXPECT_EQ(calls[3], "RestoreState");
}

// A canvas whose fills fail, as a platform call can.
class TThrowingCanvas : public TRecordingCanvas {
 public:
  void FillRoundRect(float, float, float, float, const TLumoraBorderRadii&,
                     const TLumoraWebColor&) override {
    throw std::runtime_error("fill failed");
  }
};

TEST(NativeContainerFailure, AFailingFillStillRestoresTheState) {
  TThrowingCanvas canvas;
  TLumoraNativeContainer container(canvas);
  TLumoraBackgroundLayer layer;
  layer.BorderBox = Box(0, 0, 5, 5);
  EXPECT_THROW(container.DrawSolidFill(0, layer, Red()), std::runtime_error);
  // The throwing fill logs nothing itself, so the last entry shows that the state was put back
  // while the exception was on its way out. Otherwise the clip would stay on for whatever is drawn
  // next.
  EXPECT_EQ(canvas.Log.Calls.back(), "RestoreState");
}

TEST_F(NativeContainer, ImageLayersTileAlongTheirRepeatDirection) {
  testing::TTempFolder folder;
  const std::string file = folder.Write("a.png", "raster");
  // The file holds only the word "raster", so the 4 x 4 size has to come from this registration.
  Canvas.AddImageFile(file, 4, 4);
  Container.SetPageLocation(folder.Path);
  TLumoraBackgroundLayer layer;
  layer.ClipBox = Box(0, 0, 100, 50);
  layer.OriginBox = Box(10, 20, 4, 4);
  // After the image come the tile's box and then the area to cover. Along a repeating axis the
  // area takes the clip box's extent, along the other the origin box's: repeat-y gives x 10 and
  // width 4 from the origin box, y 0 and height 50 from the clip box.
  const struct {
    int32_t Repeat;
    std::string Draw;
  } cases[] = {
      // repeat-x: a strip of the origin box's height across the clip box.
      {bgRepeatX, "DrawImageTiled #1 10 20 4 4 0 20 100 4"},
      {bgRepeatY, "DrawImageTiled #1 10 20 4 4 10 0 4 50"},
      {bgRepeat, "DrawImageTiled #1 10 20 4 4 0 0 100 50"},
      {bgNoRepeat, "DrawImage #1 10 20 4 4"},
  };
  for (const auto& c : cases) {
    layer.Repeat = uint8_t(c.Repeat);
    Container.DrawImage(0, layer, file, "", 0);
    // Both lists have to be taken before the log is cleared for the next case. Whatever the
    // repeat, saving comes first and restoring last among the entries picked here.
    const std::vector<std::string> calls =
        Canvas.Log.Named({"SaveState", "ClipRect", "ClipPath", "DrawImageTiled", "RestoreState"});
    const std::vector<std::string> draws = Canvas.Log.Named({"DrawImageTiled", "DrawImage"});
    Canvas.Log.Clear();
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws[0], c.Draw);
    EXPECT_EQ(calls.front(), "SaveState");
    EXPECT_EQ(calls.back(), "RestoreState");
  }
}

// A canvas that cannot draw offscreen.
class TOnscreenCanvas : public TRecordingCanvas {
 public:
  bool BeginOffscreen(int32_t, int32_t) override { return false; }
};

// The tile is painted once into an image that repeats over the area, even
// for a few tiles, so that it looks the same at every count; a canvas
// without offscreen drawing gets the tiles one by one.
TEST(NativeContainerGradientTiles, TileAlongTheirRepeatDirection) {
  TLumoraBackgroundLayer layer;
  layer.ClipBox = Box(0, 0, 20, 10);
  layer.OriginBox = Box(4, 2, 8, 6);
  TLumoraLinearGradientLayer gradient;
  // Column 1 covers x 12 to 20; column 2 would start at 20, where the clip box ends, so it is not
  // drawn. Rows go the same way: row 1 covers y 8 to 14 and row 2 would start at 14, beyond the
  // clip box's end at 10.
  const struct {
    int32_t Repeat;
    std::string Pattern;             // the image's draw over the area
    std::vector<std::string> Moves;  // the tiles, as moves from the origin box
  } cases[] = {
      // Columns -1..1 from x 4 meet 0..20; rows -1..1 from y 2 meet 0..10.
      {bgRepeatX,
       "DrawImageTiled #1 4 2 8 6 0 2 20 6",
       {"Transform 1 0 0 1 -8 0", "Transform 1 0 0 1 0 0", "Transform 1 0 0 1 8 0"}},
      {bgRepeatY,
       "DrawImageTiled #1 4 2 8 6 4 0 8 10",
       {"Transform 1 0 0 1 0 -6", "Transform 1 0 0 1 0 0", "Transform 1 0 0 1 0 6"}},
  };
  for (bool offscreen : {true, false}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(c.Repeat) + (offscreen ? " offscreen" : " onscreen"));
      TRecordingCanvas drawing;
      TOnscreenCanvas onscreen;
      // The reference binds to either canvas without a copy, so the override that refuses
      // offscreen drawing still takes effect. Both canvases are new on each turn, which lets every
      // pattern expect image #1.
      TRecordingCanvas& canvas = offscreen ? drawing : onscreen;
      TLumoraNativeContainer container(canvas);
      layer.Repeat = uint8_t(c.Repeat);
      container.DrawLinearGradient(0, layer, &gradient);
      const std::vector<std::string> fills = canvas.Log.Named({"FillLinearGradient"});
      // On both paths the gradient is filled at the origin box's own coordinates. Single tiles are
      // placed by a transform and not by a shifted box, so the gradient keeps its position within
      // each tile.
      for (const std::string& fill : fills)
        EXPECT_EQ(fill.rfind("FillLinearGradient 4 2 8 6", 0), 0u);
      if (offscreen) {
        EXPECT_EQ(fills.size(), 1u);
        EXPECT_EQ(canvas.Log.Named({"BeginOffscreen"}),
                  std::vector<std::string>{"BeginOffscreen 8 6"});
        EXPECT_EQ(canvas.Log.Named({"DrawImageTiled"}), std::vector<std::string>{c.Pattern});
      } else {
        EXPECT_EQ(fills.size(), c.Moves.size());
        EXPECT_EQ(canvas.Log.Named({"Transform"}), c.Moves);
      }
    }
  }
}

TEST_F(NativeContainer, GradientLayersThatDoNotRepeatOrHoldTheClipPaintOnce) {
  TLumoraBackgroundLayer layer;
  layer.ClipBox = Box(0, 0, 20, 10);
  layer.OriginBox = Box(4, 2, 8, 6);
  layer.Repeat = bgNoRepeat;
  TLumoraLinearGradientLayer gradient;
  Container.DrawLinearGradient(0, layer, &gradient);
  // Asking for all three names at once makes the single fill also prove that nothing was moved or
  // painted offscreen.
  EXPECT_EQ(Canvas.Log.Named({"FillLinearGradient", "Transform", "BeginOffscreen"}),
            std::vector<std::string>{"FillLinearGradient 4 2 8 6 r0 linear 0,0>0,0 []"});
  Canvas.Log.Clear();
  // A tile that holds the whole clip box is painted once, as it is.
  layer.Repeat = bgRepeat;
  // This box runs from -1 to 29 both ways and so covers the clip box, 20 by 10. No second tile
  // could show, although the layer repeats.
  layer.OriginBox = Box(-1, -1, 30, 30);
  Container.DrawLinearGradient(0, layer, &gradient);
  EXPECT_EQ(Canvas.Log.Named({"FillLinearGradient", "Transform", "BeginOffscreen"}).size(), 1u);
}

// Counts the tiles an image pattern draws instead of recording each.
class TTileCountingCanvas : public TRecordingCanvas {
 public:
  // Nothing is recorded here, since the test below draws about a million tiles and would otherwise
  // keep a string for each.
  void DrawImage(TLumoraImageHandle, float, float, float, float) override { ++Draws; }
  int64_t Draws = 0;
};

TEST(NativeContainerGradientTiles, TinyTilesPaintTheGradientOnceIntoAPattern) {
  TTileCountingCanvas canvas;
  TLumoraNativeContainer container(canvas);
  TLumoraBackgroundLayer layer;
  layer.ClipBox = Box(0, 0, 4000, 4000);
  layer.OriginBox = Box(0, 0, 1, 1);
  layer.Repeat = bgRepeat;
  TLumoraRadialGradientLayer gradient;
  container.DrawRadialGradient(0, layer, &gradient);
  // One gradient into a 1 px image, 4 x 4 of it into a pattern image, and
  // 1000 x 1000 of that over the box.
  EXPECT_EQ(canvas.Log.Named({"FillRadialGradient"}).size(), 1u);
  EXPECT_EQ(canvas.Log.Named({"BeginOffscreen"}),
            (std::vector<std::string>{"BeginOffscreen 1 1", "BeginOffscreen 4 4"}));
  EXPECT_EQ(canvas.Log.Named({"DrawImageTiled"}).back(), "DrawImageTiled #2 0 0 4 4 0 0 4000 4000");
  // The 1 px image is drawn 16 times to fill the 4 x 4 pattern, and the pattern 4000 / 4 = 1000
  // times each way. Covering the box with the 1 px image directly would take 16 million draws.
  EXPECT_EQ(canvas.Draws, 16 + 1000 * 1000);
}

TEST_F(NativeContainer, RoundedImageLayersClipToARoundedPath) {
  TLumoraBackgroundLayer layer;
  layer.ClipBox = Box(0, 0, 100, 50);
  layer.OriginBox = Box(0, 0, 100, 50);
  layer.Repeat = bgNoRepeat;
  layer.BorderRadius.TopLeftX = layer.BorderRadius.TopLeftY = 10;
  // The last argument is an image handle that is used as given, so no file is needed.
  Container.DrawImage(0, layer, "", "", 99);
  const std::vector<std::string> calls = Calls();
  ASSERT_EQ(calls.size(), 16u);
  // The path starts where the top left curve ends, runs clockwise and comes back through that
  // curve to the same point, 10 0. Only this corner has a radius, so the top edge runs on to the
  // very corner at 100 0.
  EXPECT_EQ(calls[3], "MoveTo 10 0");
  EXPECT_EQ(calls[4], "LineTo 100 0");
  EXPECT_EQ(calls[10], "LineTo 0 10");
  // (1 - 0.5522848) * 10 from the corner on each side.
  EXPECT_EQ(calls[11], "CubicTo 0 4.4771523 4.4771523 0 10 0");
  EXPECT_EQ(calls[12], "ClosePath");
  EXPECT_EQ(calls[13], "ClipPath nonzero");
  EXPECT_EQ(calls[14], "DrawImage #99 0 0 100 50");
  EXPECT_EQ(calls[15], "RestoreState");
}

TEST_F(NativeContainer, ImageLayersWithoutImageOrAreaPaintNothing) {
  TLumoraBackgroundLayer layer;
  layer.ClipBox = Box(0, 0, 10, 10);
  layer.OriginBox = Box(0, 0, 10, 10);
  Container.DrawImage(0, layer, "/missing.png", "", 0);
  EXPECT_EQ(Canvas.Log.Named({"SaveState", "DrawImage", "DrawImageTiled"}),
            std::vector<std::string>{});
  // The handle 5 stands for an image that is there, so it must be the empty area that stops the
  // drawing: first a width of 0, then a negative height. The log is not cleared in between, so the
  // check below covers both.
  layer.OriginBox = Box(0, 0, 0, 10);
  Container.DrawImage(0, layer, "", "", 5);
  layer.OriginBox = Box(0, 0, 10, -1);
  Container.DrawImage(0, layer, "", "", 5);
  EXPECT_EQ(Canvas.Log.Named({"SaveState", "DrawImage", "DrawImageTiled"}),
            std::vector<std::string>{});
}

TEST_F(NativeContainer, TextTransforms) {
  // Case changes keep to one character for one: the sharp s has no single capital here and stays.
  // Capitalize raises only a character that starts the text or follows white space and leaves the
  // rest alone, so "wORD" becomes "WORD", while in "-a (b" the punctuation takes the first place
  // and nothing changes. A value outside the enumeration leaves the text as it was. Some literals
  // are split because a hex escape would swallow a following letter such as e or b.
  const struct {
    TLumoraTextTransform Transform;
    std::string Text, Expected;
  } cases[] = {
      {TLumoraTextTransform::Uppercase,
       "caf\xC3\xA9 stra\xC3\x9F"
       "e",
       "CAF\xC3\x89 STRA\xC3\x9F"
       "E"},
      {TLumoraTextTransform::Lowercase, "\xC3\x89T\xC3\x89 \xCE\xA3", "\xC3\xA9t\xC3\xA9 \xCF\x83"},
      {TLumoraTextTransform::Capitalize, "hello  world", "Hello  World"},
      {TLumoraTextTransform::Capitalize, "\xC3\xA9t\xC3\xA9 x\ty\nz", "\xC3\x89t\xC3\xA9 X\tY\nZ"},
      {TLumoraTextTransform::Capitalize, "wORD", "WORD"},
      {TLumoraTextTransform::Capitalize, "-a (b", "-a (b"},
      {TLumoraTextTransform::None, "Mixed", "Mixed"},
      {static_cast<TLumoraTextTransform>(9), "Mixed", "Mixed"},
      // Bytes that are not UTF-8 pass through.
      {TLumoraTextTransform::Uppercase,
       "a\xFF"
       "b",
       "A\xFF"
       "B"},
  };
  for (const auto& c : cases) {
    // The transform edits its argument in place, so each case works on a copy.
    std::string text = c.Text;
    Container.TransformText(text, c.Transform);
    EXPECT_EQ(text, c.Expected) << c.Text;
  }
}

TEST_F(NativeContainer, ForwardsToTheCanvas) {
  TLumoraFontDescription description;
  description.Family = "serif";
  description.Size = 10;
  TLumoraFontMetrics metrics;
  const TLumoraFontHandle font = Container.CreateFont(description, nullptr, metrics);
  EXPECT_EQ(metrics.Ascent, 10);
  EXPECT_EQ(Container.TextWidth("ab", font), 10);
  EXPECT_EQ(Container.TextWidth("ab", font), 10);
  // The second request for the same text and font is answered without asking the canvas again.
  EXPECT_EQ(Canvas.Log.Named({"MeasureText"}).size(), 1u);
  Container.DrawText(0, "ab", font, Red(), Box(1, 2, 3, 4));
  Container.FillRect(0, Box(1, 2, 3, 4), Red());
  Container.DrawLine(0, 1, 2, 3, 4, Red(), 1.5f, TLumoraTextDecorationStyle::Dashed);
  Container.BeginOpacity(0.5f);
  Container.EndOpacity();
  // Setting a clip saves the state first and deleting it restores that state, so the two calls
  // have to come in pairs.
  Container.SetClip(Box(0, 0, 5, 5), TLumoraBorderRadii());
  Container.DelClip();
  Container.DeleteFont(font);
  // A point is 1/72 inch and a pixel 1/96 inch: 12 * 96 / 72 = 16.
  EXPECT_EQ(Container.PtToPx(12), 16);
  // The entries for creating the font and for the one measurement come first and are dropped,
  // which leaves just the drawing calls and the freeing of the font.
  Canvas.Log.Calls.erase(Canvas.Log.Calls.begin(), Canvas.Log.Calls.begin() + 2);
  EXPECT_EQ(Calls(), (std::vector<std::string>{
                         "DrawText ab #1 #FF0000FF 1 2 3 4", "FillRect 1 2 3 4 #FF0000FF",
                         "DrawLine 1 2 3 4 #FF0000FF 1.5 3", "PushOpacity 0.5", "PopOpacity",
                         "SaveState", "ClipRect 0,0,5,5 r0", "RestoreState", "FreeFont #1"}));
}

TEST_F(NativeContainer, HostCallbacks) {
  // With no handler set, each of these calls does nothing: a click counts as not handled and no
  // animation starts.
  EXPECT_FALSE(Container.OnElementClick(nullptr));
  Container.OnAnchorClick("x.html", nullptr);
  EXPECT_EQ(Container.StartAnimation(nullptr, nullptr), nullptr);
  Container.StopAnimation(nullptr);

  std::vector<std::string> events;
  TLumoraAnimatedImage animation;
  TLumoraAnimationCursor cursor(&animation, nullptr, 0);
  // The handlers refer to locals of this test, while Container belongs to the fixture and outlives
  // them. They may therefore be fired only before the test body ends.
  Container.OnAnchorClickHandler = [&](TLumoraNativeContainer* sender, const std::string& url) {
    EXPECT_EQ(sender, &Container);
    events.push_back("anchor " + url);
  };
  Container.OnElementClickHandler = [&](TLumoraNativeContainer*, TLumoraElement*) { return true; };
  Container.OnCaptionChange = [&](TLumoraNativeContainer* sender) {
    events.push_back("caption " + sender->Caption);
  };
  Container.OnStartAnimation = [&](TLumoraNativeContainer*, TLumoraElement*,
                                   TLumoraAnimatedImage* started) {
    EXPECT_EQ(started, &animation);
    return &cursor;
  };
  Container.OnStopAnimation = [&](TLumoraNativeContainer*, TLumoraAnimationCursor* stopped) {
    events.push_back(stopped == &cursor ? "stop" : "stop other");
  };
  Container.OnAnchorClick("x.html", nullptr);
  EXPECT_TRUE(Container.OnElementClick(nullptr));
  // The handler reads the caption from the sender, so the new text has to be stored before the
  // handler is called.
  Container.SetCaption("Title");
  // Without an image the handler is not asked at all; it would fail its own check on the image it
  // is given.
  EXPECT_EQ(Container.StartAnimation(nullptr, nullptr), nullptr);
  EXPECT_EQ(Container.StartAnimation(nullptr, &animation), &cursor);
  // A null cursor does not reach the handler either, or "stop other" would stand among the events.
  Container.StopAnimation(nullptr);
  Container.StopAnimation(&cursor);
  Container.SetCursor("pointer");
  Container.SetBaseUrl("/base");
  EXPECT_EQ(events, (std::vector<std::string>{"anchor x.html", "caption Title", "stop"}));
  EXPECT_EQ(Container.Cursor, "pointer");
  EXPECT_EQ(Container.BaseUrl, "/base");
}

}  // namespace
}  // namespace lumora
