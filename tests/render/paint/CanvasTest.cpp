/*
 * Drives the canvas base class through a recording canvas that writes backend calls to a log as
 * text, so expectations compare strings such as "MeasureText word #1". A typical test sets up
 * fonts or images, clears the log, makes the calls under test and then compares the whole log or
 * the entries picked out by name. Handles appear in the log as # and a number counted up from 1,
 * and 0 stands for no handle. The image tests also count live images, which shows whether frames
 * of a failed load were freed again.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <webp/encode.h>

#include <string>
#include <vector>

#include "PaintTestSupport.h"
#include "render/image/AnimatedImage.h"
#include "render/paint/Canvas.h"
#include "render/support/RecordingCanvas.h"
#include "render/support/ResourceFixtures.h"

namespace lumora {
namespace {

using testing::Rgba;
using testing::TRecordingCanvas;
using Calls = std::vector<std::string>;

// The caller passes metrics in because CreateFont fills it as a second result. The handles follow
// creation order, which is why the expected logs can name #1 and #2.
TLumoraFontHandle MakeFont(TRecordingCanvas& canvas, float size, TLumoraFontMetrics& metrics) {
  TLumoraFontDescription description;
  description.Family = "serif";
  description.Size = size;
  return canvas.CreateFont(description, metrics);
}

TEST(Canvas, TextWidthMeasuresEachTextOncePerFont) {
  TRecordingCanvas canvas;
  TLumoraFontMetrics metrics;
  const TLumoraFontHandle font = MakeFont(canvas, 16, metrics);
  const TLumoraFontHandle other = MakeFont(canvas, 20, metrics);
  canvas.Log.Clear();
  // The expected widths fit half the font size per character: 4 x 8 = 32 at size 16 and 4 x 10 =
  // 40 at size 20.
  EXPECT_EQ(canvas.TextWidth("word", font), 32);
  EXPECT_EQ(canvas.TextWidth("word", font), 32);
  EXPECT_EQ(canvas.TextWidth("Word", font), 32);  // byte-exact keys
  EXPECT_EQ(canvas.TextWidth("word", other), 40);
  // Four requests leave three measurements, since the repeated one is answered from the stored
  // width. Text and font handle together form the key.
  EXPECT_EQ(canvas.Log.Calls,
            (Calls{"MeasureText word #1", "MeasureText Word #1", "MeasureText word #2"}));
}

TEST(Canvas, DeleteFontForgetsItsWidths) {
  TRecordingCanvas canvas;
  TLumoraFontMetrics metrics;
  const TLumoraFontHandle font = MakeFont(canvas, 16, metrics);
  const TLumoraFontHandle kept = MakeFont(canvas, 16, metrics);
  // Both widths have to be stored before the log is cleared, or the later calls would measure for
  // the wrong reason.
  canvas.TextWidth("abc", font);
  canvas.TextWidth("abc", kept);
  canvas.Log.Clear();
  canvas.DeleteFont(font);
  EXPECT_EQ(canvas.LiveFontCount(), 1u);
  // A later font under the same handle value is measured afresh; the other
  // font's entries stay.
  canvas.TextWidth("abc", font);
  // This one adds no log entry, because the width stored for the kept font survives the deletion
  // of the other.
  canvas.TextWidth("abc", kept);
  EXPECT_EQ(canvas.Log.Calls, (Calls{"FreeFont #1", "MeasureText abc #1"}));
}

TEST(Canvas, DrawTextAtBaselinePlacesTheBoxTopAtTheAscent) {
  TRecordingCanvas canvas;
  TLumoraFontMetrics metrics;
  const TLumoraFontHandle font = MakeFont(canvas, 16, metrics);
  canvas.Log.Clear();
  // Baseline 30 less an ascent of 16 gives the box top 14 in the DrawText entry, while the left
  // edge 5 passes through unchanged.
  canvas.DrawTextAtBaseline("Hi", font, metrics, Rgba(0, 0, 0), 5, 30);
  EXPECT_EQ(canvas.Log.Calls, (Calls{"DrawTextAtBaseline Hi #1 #000000FF 5 30",
                                     "DrawText Hi #1 #000000FF 5 14 1e+06 20"}));
}

TEST(Canvas, TiledImageCoversTheClipOnly) {
  // X and Y anchor the tile grid, and Tiles lists the expected top left corners in drawing order,
  // row by row. For the clip left of the anchor, x runs from -5 to 15 on a grid through 10, so the
  // columns start at -10, 0 and 10.
  struct Case {
    const char* Name;
    float X, Y, TileW, TileH, ClipX, ClipY, ClipW, ClipH;
    Calls Tiles;
  } cases[] = {
      {"one row of two", 0, 0, 10, 10, 0, 0, 20, 10, {"0 0", "10 0"}},
      {"clip left of the anchor", 10, 0, 10, 10, -5, 0, 20, 5, {"-10 0", "0 0", "10 0"}},
      {"clip above and inside", 0, 0, 10, 10, 12, -3, 5, 5, {"10 -10", "10 0"}},
      {"zero tile width", 0, 0, 0, 10, 0, 0, 20, 10, {}},
      {"negative tile height", 0, 0, 10, -1, 0, 0, 20, 10, {}},
      {"empty clip", 0, 0, 10, 10, 0, 0, 0, 10, {}},
      {"not a number", NAN, 0, 10, 10, 0, 0, 20, 10, {}},
      {"far beyond the grid", 0, 0, 10, 10, 1e30f, 0, 20, 10, {}},
      // Millions of tiles far below a pixel: drawn as nothing, not as a hang.
      {"too many tiles", 0, 0, 0.001f, 0.001f, 0, 0, 1000, 1000, {}},
  };
  for (const Case& c : cases) {
    // A fresh canvas for each case keeps the image handle at #1 and the log free of earlier tiles.
    TRecordingCanvas canvas;
    canvas.AddImageFile("tile.png", 10, 10);
    const TLumoraImageHandle image = canvas.LoadImageFile("tile.png");
    canvas.Log.Clear();
    canvas.DrawImageTiled(image, c.X, c.Y, c.TileW, c.TileH, c.ClipX, c.ClipY, c.ClipW, c.ClipH);
    Calls tiles;
    for (const std::string& call : canvas.Log.Named({"DrawImage"})) {
      // "DrawImage #1 x y w h" -> "x y"
      const size_t x = call.find(' ', 10) + 1;
      // The search from index 10 starts at the # and so skips the space after the call name. The
      // inner find stops after x and the outer one after y, so "DrawImage #1 -10 0 10 10" yields
      // "-10 0".
      const size_t w = call.find(' ', call.find(' ', x) + 1);
      tiles.push_back(call.substr(x, w - x));
    }
    EXPECT_EQ(tiles, c.Tiles) << c.Name;
  }
  // The tile size and clip are valid here, so the image handle 0 alone has to stop the drawing.
  TRecordingCanvas canvas;
  canvas.DrawImageTiled(0, 0, 0, 10, 10, 0, 0, 100, 100);
  EXPECT_TRUE(canvas.Log.Named({"DrawImage"}).empty());
}

TEST(Canvas, GradientPathFillClipsAndCoversTheClip) {
  TRecordingCanvas canvas;
  TLumoraLinearGradientLayer gradient;
  gradient.ColorPoints.resize(2);
  // Without a unit transform the fill is a square reaching a million units to either side of the
  // origin, and the clip set from the path cuts it to shape.
  canvas.FillPathLinearGradient(&gradient, true);
  gradient.HasUnitTransform = true;
  // With a unit transform the fill happens in unit space, so a rectangle from -1 to 2 is enough to
  // cover the unit square with a margin of one.
  gradient.UnitTransform = {20, 0, 0, 10, 5, 6};
  canvas.FillPathLinearGradient(&gradient, false);
  // A null gradient paints nothing but must still use up the path. It accounts for the single
  // DiscardPath at the end of the expected calls.
  canvas.FillPathRadialGradient(nullptr, false);
  const Calls fills = canvas.Log.Named(
      {"SaveState", "ClipPath", "Transform", "FillLinearGradient", "RestoreState", "DiscardPath"});
  const std::string points = " r0 linear 0,0>0,0 [0 #00000000, 0 #00000000]";
  EXPECT_EQ(fills, (Calls{"SaveState", "ClipPath evenodd",
                          "FillLinearGradient -1e+06 -1e+06 2e+06 2e+06" + points, "RestoreState",
                          "SaveState", "ClipPath nonzero", "Transform 20 0 0 10 5 6",
                          "FillLinearGradient -1 -1 3 3" + points, "RestoreState", "DiscardPath"}));
}

TEST(Canvas, GradientPathStrokeOfTheBaseDiscardsThePath) {
  TRecordingCanvas canvas;
  TLumoraRadialGradientLayer gradient;
  canvas.StrokePathRadialGradient(&gradient, 2);
  // The discard is followed by a new BeginPath, so segments of the dropped path cannot run into
  // the next one.
  EXPECT_EQ(canvas.Log.Named({"DiscardPath", "BeginPath"}), (Calls{"DiscardPath", "BeginPath"}));
}

TEST(Canvas, StrokeStyleIsKeptForLaterPathStrokes) {
  TRecordingCanvas canvas;
  const float dashes[] = {3, 1, 2};
  // An odd number of dashes is stored as given, not doubled to an even one.
  canvas.SetDashPattern(dashes, 1.5f);
  canvas.SetLineStyle(TLumoraLineCap::Round, TLumoraLineJoin::Bevel);
  EXPECT_EQ(canvas.DashArray, (std::vector<float>{3, 1, 2}));
  EXPECT_EQ(canvas.DashOffset, 1.5f);
  EXPECT_EQ(canvas.LineCap, TLumoraLineCap::Round);
  EXPECT_EQ(canvas.LineJoin, TLumoraLineJoin::Bevel);
  // Clearing has to reset the offset too, or 1.5 would carry over into the next pattern.
  canvas.ClearDashPattern();
  EXPECT_TRUE(canvas.DashArray.empty());
  EXPECT_EQ(canvas.DashOffset, 0);
}

TEST(Canvas, OptionalOperationsAnswerNeutrally) {
  TRecordingCanvas canvas;
  // The qualified calls below bypass virtual dispatch, so they reach the base class bodies even
  // where the recording canvas overrides them.
  TLumoraCanvas& base = canvas;
  // The 7 here and the ratio 3 below are there to be overwritten: a base method that left its
  // output alone would fail the test.
  uint64_t handle = 7;
  EXPECT_FALSE(base.TLumoraCanvas::LoadFontData("x", 1, handle));
  EXPECT_EQ(handle, 0u);
  TLumoraImageExtent extent;
  extent.Ratio = 3;
  base.TLumoraCanvas::GetImageExtent(1, extent);
  EXPECT_FALSE(extent.HasWidth || extent.HasHeight || extent.Ratio != 0);
  EXPECT_FALSE(base.TLumoraCanvas::BeginBlendMode(3));
  EXPECT_FALSE(base.TLumoraCanvas::BeginOffscreen(10, 10));
  EXPECT_EQ(base.TLumoraCanvas::EndOffscreen(), 0u);
  EXPECT_EQ(base.TLumoraCanvas::LoadImageStream(nullptr), 0u);
  EXPECT_EQ(base.TLumoraCanvas::LoadSvgImage("<svg/>"), 0u);
  EXPECT_EQ(base.TLumoraCanvas::LoadAnimatedImage(nullptr), nullptr);
  float sx = 0, sy = 0;
  base.TLumoraCanvas::GetScale(sx, sy);
  EXPECT_EQ(sx, 1);
  EXPECT_EQ(sy, 1);
  base.SetScale(2.5f);
  EXPECT_EQ(base.Scale, 2.5f);
}

TEST(Canvas, RecordingCanvasFollowsTheTransformAndMaskContracts) {
  TRecordingCanvas canvas;
  canvas.SetScale(2);
  canvas.BeginPaint(0);
  canvas.SaveState();
  // Transform scale multiplies the canvas scale, so 2 x 3 = 6 across and 2 x 0.5 = 1 down.
  // RestoreState brings back 2.
  canvas.Transform(3, 0, 0, 0.5f, 10, 10);
  float sx, sy;
  canvas.GetScale(sx, sy);
  EXPECT_EQ(sx, 6);
  EXPECT_EQ(sy, 1);
  canvas.RestoreState();
  canvas.GetScale(sx, sy);
  EXPECT_EQ(sx, 2);
  // Mask handle 0 is skipped, and the matching PopMask must be skipped with it to keep the pairs
  // balanced.
  canvas.PushMask(0, 0, 0, 10, 10);
  canvas.PopMask();
  EXPECT_EQ(canvas.Log.Named({"PushMask", "PopMask"}),
            (Calls{"PushMask #0 0 0 10 10 skipped", "PopMask skipped"}));
}

TEST(Canvas, AnimatedImagesBecomeOneCanvasImageAFrame) {
  TRecordingCanvas canvas;
  TMemoryStream gif(testing::GifBytes(3));
  // Declared after the canvas, the animation is destroyed before it, while the canvas that made
  // its frames still exists.
  std::unique_ptr<TLumoraAnimatedImage> animation(canvas.LoadAnimatedImage(&gif));
  ASSERT_NE(animation, nullptr);
  EXPECT_EQ(animation->FrameCount(), 3);
  EXPECT_EQ(animation->Width, 1);
  EXPECT_EQ(animation->Frames[2].Delay, 100);
  EXPECT_EQ(canvas.Log.Named({"CreateImage"}), Calls(3, "CreateImage 1 1 4"));
  EXPECT_EQ(canvas.LiveImageCount(), 3u);

  // A bare PNG signature is no animation. The live count stays at 3 because the first animation
  // still holds its frames.
  TMemoryStream png(std::string("\x89PNG\r\n\x1A\n", 8));
  EXPECT_EQ(canvas.LoadAnimatedImage(&png), nullptr);
  EXPECT_EQ(canvas.LiveImageCount(), 3u);
}

// Runs out of images after the given number.
class TLimitedCanvas : public TRecordingCanvas {
 public:
  TLumoraImageHandle CreateImage(int32_t width, int32_t height, const void* pixels,
                                 int32_t stride) override {
    // The test comes before the decrement, so with Left at 2 two calls succeed and later ones
    // return 0, the answer for a failed creation.
    if (Left-- <= 0) return 0;
    return TRecordingCanvas::CreateImage(width, height, pixels, stride);
  }
  int Left = 2;
};

TEST(Canvas, AnimationFailingHalfwayLeavesNoImage) {
  TLimitedCanvas canvas;
  TMemoryStream gif(testing::GifBytes(3));
  // The third frame fails after two images exist. The load has to free those two before it returns
  // null.
  EXPECT_EQ(canvas.LoadAnimatedImage(&gif), nullptr);
  EXPECT_EQ(canvas.LiveImageCount(), 0u);
}

TEST(Canvas, WebPFilesDecodeThroughCreateImage) {
  testing::TTempFolder folder;
  // One red and one green opaque pixel in BGRA order, which makes a row of 8 bytes.
  const uint8_t bgra[] = {0, 0, 255, 255, 0, 255, 0, 255};
  uint8_t* encoded = nullptr;
  const size_t size = WebPEncodeLosslessBGRA(bgra, 2, 1, 8, &encoded);
  ASSERT_GT(size, 0u);
  const std::string path =
      folder.Write("a.webp", std::string(reinterpret_cast<const char*>(encoded), size));
  // The encoder allocated this buffer, so WebPFree releases it, and not before its bytes have been
  // written to the file.
  WebPFree(encoded);
  // The junk file has the RIFF and WEBP marks but no image data, so it fails in decoding and not
  // in recognition.
  const std::string junk = folder.Write("junk.webp", "RIFF0000WEBPjunk");
  const std::string fifo = folder.Path + "/fifo.webp";
  // Opening a FIFO for reading normally blocks until a writer appears, so a loader that did not
  // refuse it would hang the test.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

  TRecordingCanvas canvas;
  const TLumoraImageHandle image = canvas.LoadWebPFile(path);
  float width = 0, height = 0;
  canvas.GetImageSize(image, width, height);
  EXPECT_EQ(width, 2);
  EXPECT_EQ(height, 1);
  for (const std::string& bad : {junk, fifo, folder.Path + "/missing.webp"})
    EXPECT_EQ(canvas.LoadWebPFile(bad), 0u) << bad;
  EXPECT_EQ(canvas.LiveImageCount(), 1u);
}

}  // namespace
}  // namespace lumora
