// Frames, the state stack, clips, opacity and mask groups, transforms and
// offscreen drawing of the Qt canvas, read back as pixels.
#include <gtest/gtest.h>

#include <QPainter>
#include <algorithm>
#include <limits>
#include <vector>

#include "render/foundation/Limits.h"
#include "tests/render/drawing/PixelTestSupport.h"

namespace lumora::testing {
namespace {

const TLumoraBorderRadii NoRadii;
const TPixel HalfRed{255, 0, 0, 128};

TLumoraPosition Box(float x, float y, float width, float height) {
  return TLumoraPosition{x, y, width, height};
}

TEST(QtCanvasFrame, SnapsRectanglesToDevicePixelsOfTheScale) {
  struct TCase {
    float Scale;
    int LastInside;  // the last image pixel the rectangle covers
  };
  // At 1.25 the rectangle (0.3, 0.3, 10, 10) runs from 0 to 10.4 CSS pixels:
  // Round(0.375) = 0 and Round(12.875) = 13 device pixels.
  for (const TCase& c : {TCase{1, 9}, TCase{1.25f, 12}}) {
    TPixelFrame frame(20, 20, c.Scale);
    frame.Canvas.FillRect(0.3f, 0.3f, 10, 10, Red);
    SCOPED_TRACE(c.Scale);
    EXPECT_EQ(frame.At(0, 0), Opaque(Red));
    EXPECT_EQ(frame.At(c.LastInside, c.LastInside), Opaque(Red));
    EXPECT_EQ(frame.At(c.LastInside + 1, c.LastInside), Clear);
  }
}

TEST(QtCanvasFrame, DrawsNothingOutsideAFrameAndClearsOnTheNext) {
  TLumoraQtCanvas canvas;
  canvas.SetSize(10, 10, 1);
  canvas.FillRect(0, 0, 10, 10, Red);  // no frame yet
  canvas.BeginPaint(0);
  canvas.FillRect(0, 0, 5, 5, Red);
  canvas.EndPaint();
  EXPECT_EQ(PixelOf(canvas.Image(), 2, 2), Opaque(Red));
  EXPECT_EQ(PixelOf(canvas.Image(), 7, 7), Clear);
  canvas.FillRect(0, 0, 10, 10, Blue);  // after EndPaint
  EXPECT_EQ(PixelOf(canvas.Image(), 7, 7), Clear);
  canvas.BeginPaint(0);
  canvas.EndPaint();
  EXPECT_EQ(PixelOf(canvas.Image(), 2, 2), Clear);
}

// Fresh frames start from zeroed memory and a frame of 2 MiB or more from
// its own mapping: each must start from the background all the same, and a
// reused one must be cleared to it again.
TEST(QtCanvasFrame, EveryFrameStartsFromTheBackgroundAtEverySize) {
  const TPixel White{255, 255, 255, 255};
  for (auto [width, height] : {std::pair{10, 10}, {1024, 1100}}) {
    SCOPED_TRACE(width);
    TLumoraQtCanvas canvas;
    canvas.SetSize(width, height, 1);
    canvas.BeginPaint(0);
    EXPECT_EQ(PixelOf(canvas.Image(), width - 1, height - 1), Clear);
    canvas.FillRect(0, 0, float(width), float(height), Red);
    canvas.EndPaint();
    canvas.SetBackground(TLumoraWebColor::Create(255, 255, 255, 255));
    canvas.BeginPaint(0);
    canvas.FillRect(0, 0, 1, 1, Red);
    canvas.EndPaint();
    EXPECT_EQ(PixelOf(canvas.Image(), 0, 0), Opaque(Red));
    EXPECT_EQ(PixelOf(canvas.Image(), width - 1, height - 1), White);
    canvas.SetSize(width, height + 1, 1);  // a new image, filled at once
    canvas.BeginPaint(0);
    canvas.EndPaint();
    EXPECT_EQ(PixelOf(canvas.Image(), width - 1, height), White);
  }
}

TEST(QtCanvasFrame, RefusesTargetsOfNoOrHostileSize) {
  for (auto [width, height] : {std::pair{0, 10}, {10, -1}, {100000, 10}, {16000, 16000}}) {
    TLumoraQtCanvas canvas;
    canvas.SetSize(width, height, 1);
    canvas.BeginPaint(0);
    canvas.FillRect(0, 0, 10, 10, Red);
    canvas.EndPaint();
    EXPECT_TRUE(canvas.Image().isNull());
  }
}

TEST(QtCanvasFrame, CopiesTheFrameOntoThePainterItWasGiven) {
  QImage window(20, 10, QImage::Format_ARGB32_Premultiplied);
  window.fill(Qt::white);
  {
    QPainter painter(&window);
    TLumoraQtCanvas canvas;
    canvas.SetSize(20, 10, 1);
    canvas.BeginPaint(reinterpret_cast<TLumoraDeviceContext>(&painter));
    canvas.FillRect(0, 0, 10, 10, Red);
    canvas.EndPaint();
  }
  EXPECT_EQ(PixelOf(window, 5, 5), Opaque(Red));
  EXPECT_EQ(PixelOf(window, 15, 5), Opaque(Rgba(255, 255, 255)));  // transparent in the frame
}

TEST(QtCanvasTransform, NewMatricesApplyBeforeTheCurrentOne) {
  TPixelFrame frame;
  frame.Canvas.Transform(1, 0, 0, 1, 10, 0);
  frame.Canvas.Transform(2, 0, 0, 2, 0, 0);
  frame.Canvas.FillRect(0, 0, 5, 5, Red);  // x' = 2x + 10
  EXPECT_EQ(frame.At(9, 5), Clear);
  EXPECT_EQ(frame.At(10, 9), Opaque(Red));
  EXPECT_EQ(frame.At(19, 9), Opaque(Red));
  EXPECT_EQ(frame.At(20, 9), Clear);
}

TEST(QtCanvasTransform, GetScaleReadsTheCurrentTransform) {
  TLumoraQtCanvas canvas;
  float sx = 0, sy = 0;
  canvas.GetScale(sx, sy);
  EXPECT_EQ(std::pair(sx, sy), std::pair(1.0f, 1.0f));  // no frame
  canvas.SetSize(10, 10, 1);
  canvas.SetScale(2);
  canvas.BeginPaint(0);
  canvas.GetScale(sx, sy);
  EXPECT_EQ(std::pair(sx, sy), std::pair(2.0f, 2.0f));
  canvas.Transform(0, 3, -1.5f, 0, 7, 7);  // a rotation with scales 1.5 and 3
  canvas.GetScale(sx, sy);
  EXPECT_FLOAT_EQ(sx, 3);
  EXPECT_FLOAT_EQ(sy, 6);
  canvas.EndPaint();
}

TEST(QtCanvasTransform, ANonFiniteTransformDrawsNothingUntilRestored) {
  TPixelFrame frame;
  frame.Canvas.SaveState();
  frame.Canvas.Transform(NAN, 0, 0, 1, 0, 0);
  frame.Canvas.FillRect(0, 0, 10, 10, Red);
  frame.Canvas.RestoreState();
  frame.Canvas.FillRect(20, 20, 10, 10, Blue);
  EXPECT_EQ(frame.At(5, 5), Clear);
  EXPECT_EQ(frame.At(25, 25), Opaque(Blue));
}

TEST(QtCanvasState, RestoreDropsTheLevelsLayersAndClipsAndItsTransform) {
  TPixelFrame frame;
  TLumoraQtCanvas& canvas = frame.Canvas;
  canvas.SaveState();
  canvas.Transform(1, 0, 0, 1, 5, 5);
  canvas.ClipRect(Box(0, 0, 10, 10), NoRadii);
  canvas.PushOpacity(0.5f);
  canvas.FillRect(-5, -5, 40, 40, Red);
  canvas.RestoreState();
  canvas.FillRect(20, 0, 10, 10, Blue);  // untransformed and unclipped
  EXPECT_EQ(frame.At(4, 4), Clear);
  EXPECT_TRUE(IsNear(frame.At(5, 5), HalfRed));
  EXPECT_TRUE(IsNear(frame.At(14, 14), HalfRed));
  EXPECT_EQ(frame.At(15, 15), Clear);
  EXPECT_EQ(frame.At(25, 5), Opaque(Blue));
}

TEST(QtCanvasState, ClipsWithoutASavedStateLastTheFrame) {
  TLumoraQtCanvas canvas;
  canvas.SetSize(20, 20, 1);
  canvas.BeginPaint(0);
  canvas.ClipRect(Box(0, 0, 5, 5), NoRadii);
  canvas.SaveState();
  canvas.RestoreState();
  canvas.RestoreState();  // nothing saved: nothing happens
  canvas.FillRect(0, 0, 20, 20, Red);
  canvas.EndPaint();
  EXPECT_EQ(PixelOf(canvas.Image(), 4, 4), Opaque(Red));
  EXPECT_EQ(PixelOf(canvas.Image(), 6, 6), Clear);
  canvas.BeginPaint(0);
  canvas.FillRect(0, 0, 20, 20, Red);
  canvas.EndPaint();
  EXPECT_EQ(PixelOf(canvas.Image(), 6, 6), Opaque(Red));
}

// Elements nest up to 512 deep, each saving while it paints: deep down, an
// element's clip goes with its restore, so its next sibling is drawn whole.
TEST(QtCanvasState, ClipsOfDeeplyNestedElementsGoWithTheirRestores) {
  TPixelFrame frame(40, 40);
  TLumoraQtCanvas& canvas = frame.Canvas;
  for (int level = 0; level < 600; ++level) canvas.SaveState();
  canvas.SaveState();
  canvas.ClipRect(Box(0, 0, 10, 10), NoRadii);
  canvas.FillRect(0, 0, 10, 10, Red);
  canvas.RestoreState();
  canvas.FillRect(20, 20, 10, 10, Green);
  EXPECT_EQ(frame.At(25, 25), Opaque(Green));
  for (int level = 0; level < 600; ++level) canvas.RestoreState();
}

// The deepest nesting, each level with a clip and a layer, unwinds
// completely. A save past the stack's depth is counted, and its restore pops
// nothing: what was pushed after it goes with the deepest level.
TEST(QtCanvasState, DeepSaveAndRestoreSequencesStayBalanced) {
  TPixelFrame frame(80, 80);
  TLumoraQtCanvas& canvas = frame.Canvas;
  for (int level = 0; level < kMaxCanvasStateDepth; ++level) {
    canvas.SaveState();
    const int fromDeepest = kMaxCanvasStateDepth - 1 - level;
    canvas.ClipRect(Box(0, 0, 17.0f + std::min(fromDeepest, 63), 80),
                    NoRadii);  // 17 wide at the end
    canvas.PushOpacity(1);
  }
  canvas.SaveState();  // one past the depth
  canvas.ClipRect(Box(0, 0, 10, 80), NoRadii);
  canvas.RestoreState();
  canvas.FillRect(0, 0, 80, 20, Red);
  canvas.RestoreState();  // the deepest level, with the clip of the save past it
  canvas.FillRect(0, 20, 80, 20, Green);
  for (int level = 1; level < kMaxCanvasStateDepth; ++level) canvas.RestoreState();
  canvas.RestoreState();  // one too many: ignored
  canvas.FillRect(0, 40, 80, 40, Blue);
  EXPECT_EQ(frame.At(9, 5), Opaque(Red));
  EXPECT_EQ(frame.At(10, 5), Clear);
  EXPECT_EQ(frame.At(17, 25), Opaque(Green));
  EXPECT_EQ(frame.At(18, 25), Clear);  // 80 - 62
  EXPECT_EQ(frame.At(79, 79), Opaque(Blue));
}

TEST(QtCanvasLayers, OpacityGroupsMultiply) {
  TPixelFrame frame;
  frame.Canvas.FillRect(0, 0, 40, 40, Rgba(255, 255, 255));
  frame.Canvas.PushOpacity(0.5f);
  frame.Canvas.FillRect(0, 0, 20, 20, Blue);
  frame.Canvas.PushOpacity(0.5f);
  frame.Canvas.FillRect(10, 10, 20, 20, Red);
  frame.Canvas.PopOpacity();
  frame.Canvas.PopOpacity();
  EXPECT_TRUE(frame.At(5, 5).Near({127, 127, 255, 255}, 1)) << frame.At(5, 5);
  // Within the outer group red covers blue; the group then lies at half.
  EXPECT_TRUE(frame.At(15, 15).Near({191, 127, 191, 255}, 1)) << frame.At(15, 15);
  EXPECT_TRUE(frame.At(25, 25).Near({255, 191, 191, 255}, 1)) << frame.At(25, 25);
}

TEST(QtCanvasLayers, OverlappingShapesInAGroupComposeOnce) {
  TPixelFrame frame;
  frame.Canvas.PushOpacity(0.5f);
  frame.Canvas.FillRect(0, 0, 20, 20, Red);
  frame.Canvas.FillRect(0, 0, 20, 20, Red);
  frame.Canvas.PopOpacity();
  EXPECT_TRUE(IsNear(frame.At(5, 5), HalfRed));
}

// The mask is 2 x 1 pixels: white on the left, black on the right, stretched
// over (0, 0, 20, 10); its edges reach on beyond the rectangle.
TEST(QtCanvasLayers, MaskGroupsTakeCoverageFromTheMasksRedChannel) {
  TPixelFrame frame;
  const uint32_t pixels[2] = {0xFFFFFFFF, 0xFF000000};
  const TLumoraImageHandle mask = frame.Canvas.CreateImage(2, 1, pixels, 8);
  ASSERT_NE(mask, 0u);
  frame.Canvas.PushMask(mask, 0, 0, 20, 10);
  frame.Canvas.FillRect(0, 0, 40, 40, Green);
  frame.Canvas.PopMask();
  EXPECT_EQ(frame.At(2, 5), Opaque(Green));
  EXPECT_EQ(frame.At(17, 5), Clear);
  EXPECT_EQ(frame.At(2, 30), Opaque(Green));  // below the rectangle
  EXPECT_EQ(frame.At(30, 30), Clear);
  EXPECT_EQ(frame.At(10, 5).G, 255);
  EXPECT_GT(frame.At(10, 5).A, 64);  // blended between the two mask pixels
  EXPECT_LT(frame.At(10, 5).A, 192);
}

TEST(QtCanvasLayers, AMaskThatCannotBeMadeKeepsPushesAndPopsPaired) {
  TPixelFrame frame;
  const uint32_t white = 0xFFFFFFFF;
  const TLumoraImageHandle image = frame.Canvas.CreateImage(1, 1, &white, 4);
  frame.Canvas.PushOpacity(0.5f);
  frame.Canvas.PushMask(0, 0, 0, 10, 10);     // no image
  frame.Canvas.PushMask(image, 0, 0, 0, 10);  // no width
  frame.Canvas.FillRect(0, 0, 10, 10, Red);
  frame.Canvas.PopMask();
  frame.Canvas.PopMask();
  frame.Canvas.FillRect(10, 0, 10, 10, Red);  // still inside the opacity group
  frame.Canvas.PopOpacity();
  frame.Canvas.FillRect(20, 0, 10, 10, Red);
  EXPECT_TRUE(IsNear(frame.At(5, 5), HalfRed));
  EXPECT_TRUE(IsNear(frame.At(15, 5), HalfRed));
  EXPECT_EQ(frame.At(25, 5), Opaque(Red));
}

TEST(QtCanvasLayers, GroupsNestedTooDeeplyPaintIntoTheGroupBelow) {
  TPixelFrame frame;
  for (int i = 0; i < kMaxCanvasGroupDepth; ++i) frame.Canvas.PushOpacity(1);
  frame.Canvas.PushOpacity(0);  // one too deep: its opacity is not applied
  frame.Canvas.FillRect(0, 0, 10, 10, Red);
  frame.Canvas.PopOpacity();
  frame.Canvas.PopOpacity();
  frame.Canvas.PushOpacity(0);  // within the bound again
  frame.Canvas.FillRect(10, 0, 10, 10, Red);
  for (int i = 0; i < kMaxCanvasGroupDepth; ++i) frame.Canvas.PopOpacity();
  EXPECT_EQ(frame.At(5, 5), Opaque(Red));
  EXPECT_EQ(frame.At(15, 5), Clear);
}

// A layer held to an area: what is drawn inside it composes as in a layer
// of the whole clip, what is drawn outside is lost; an area that cannot be
// mapped leaves the group empty.
TEST(QtCanvasLayers, AnOpacityGroupWithinAnAreaPaintsThatArea) {
  TPixelFrame frame{60, 60};
  frame.Canvas.SaveState();
  frame.Canvas.Transform(2, 0, 0, 2, 0, 0);
  frame.Canvas.PushOpacityWithin(0.5f, Box(5, 5, 6, 6));
  frame.Canvas.FillRect(5, 5, 6, 6, Red);
  frame.Canvas.FillRect(5, 5, 6, 6, Red);
  frame.Canvas.FillRect(20, 0, 5, 5, Red);  // outside the area
  frame.Canvas.PopOpacity();
  frame.Canvas.PushOpacityWithin(0.5f, Box(0, 0, std::numeric_limits<float>::infinity(), 1));
  frame.Canvas.FillRect(0, 0, 5, 5, Red);
  frame.Canvas.PopOpacity();
  frame.Canvas.RestoreState();
  EXPECT_TRUE(IsNear(frame.At(10, 10), HalfRed));
  EXPECT_TRUE(IsNear(frame.At(21, 21), HalfRed));  // the area's last device pixel
  EXPECT_EQ(frame.At(45, 5), Clear);
  EXPECT_EQ(frame.At(2, 2), Clear);
}

TEST(QtCanvasClips, PathClipsAreAntialiased) {
  TPixelFrame frame;
  frame.Canvas.SaveState();
  frame.Canvas.BeginPath();
  frame.Canvas.MoveTo(0, 0);
  frame.Canvas.LineTo(20, 0);
  frame.Canvas.LineTo(0, 20);
  frame.Canvas.ClosePath();
  frame.Canvas.ClipPath(false);
  frame.Canvas.FillRect(0, 0, 40, 40, Red);
  frame.Canvas.RestoreState();
  EXPECT_EQ(frame.At(2, 2), Opaque(Red));
  EXPECT_EQ(frame.At(15, 15), Clear);
  // The diagonal cuts pixel (9, 10) in half.
  EXPECT_NEAR(frame.At(9, 10).A, 128, 40);
}

TEST(QtCanvasOffscreen, DrawsOnItsOwnTargetAndRestoresTheFrame) {
  TPixelFrame frame(20, 20, 2);
  TLumoraQtCanvas& canvas = frame.Canvas;
  canvas.SaveState();
  canvas.ClipRect(Box(0, 0, 3, 3), NoRadii);
  ASSERT_TRUE(canvas.BeginOffscreen(4, 4));
  float sx = 0, sy = 0;
  canvas.GetScale(sx, sy);
  EXPECT_EQ(sx, 1);       // identity: the base scale is not applied
  canvas.RestoreState();  // the frame's states are out of reach
  canvas.SaveState();
  canvas.FillRect(0, 0, 2, 4, Red);  // neither scaled nor clipped by the frame
  const TLumoraImageHandle image = canvas.EndOffscreen();
  ASSERT_NE(image, 0u);
  float width = 0, height = 0;
  canvas.GetImageSize(image, width, height);
  EXPECT_EQ(std::pair(width, height), std::pair(4.0f, 4.0f));
  canvas.GetScale(sx, sy);
  EXPECT_EQ(sx, 2);
  canvas.DrawImage(image, 0, 0, 4, 4);  // clipped to (0, 0, 6, 6) device pixels
  canvas.RestoreState();
  canvas.FillRect(8, 8, 1, 1, Blue);
  EXPECT_EQ(frame.At(0, 0), Opaque(Red));
  EXPECT_EQ(frame.At(2, 5), Opaque(Red));
  EXPECT_EQ(frame.At(5, 3), Clear);  // the right half of the image is transparent
  EXPECT_EQ(frame.At(1, 6), Clear);  // clipped
  EXPECT_EQ(frame.At(17, 17), Opaque(Blue));
  canvas.FreeImage(image);
}

TEST(QtCanvasOffscreen, NestsAndRefusesHostileSizes) {
  TPixelFrame frame;
  EXPECT_FALSE(frame.Canvas.BeginOffscreen(0, 4));
  EXPECT_FALSE(frame.Canvas.BeginOffscreen(4, 20000));
  EXPECT_EQ(frame.Canvas.EndOffscreen(), 0u);  // none running
  ASSERT_TRUE(frame.Canvas.BeginOffscreen(4, 4));
  ASSERT_TRUE(frame.Canvas.BeginOffscreen(2, 2));
  frame.Canvas.FillRect(0, 0, 2, 2, Blue);
  const TLumoraImageHandle inner = frame.Canvas.EndOffscreen();
  frame.Canvas.DrawImage(inner, 2, 2, 2, 2);
  const TLumoraImageHandle outer = frame.Canvas.EndOffscreen();
  frame.Canvas.DrawImage(outer, 0, 0, 4, 4);
  EXPECT_EQ(frame.At(1, 1), Clear);
  EXPECT_EQ(frame.At(3, 3), Opaque(Blue));
}

// Saves the state and clips to the square with corners of the radius.
void ClipRoundedSquare(TLumoraQtCanvas& canvas, float x, float y, float size, float radius) {
  const float k = radius * (1 - 0.5522848f), far = x + size, bottom = y + size;
  canvas.SaveState();
  canvas.BeginPath();
  canvas.MoveTo(x + radius, y);
  canvas.LineTo(far - radius, y);
  canvas.CubicTo(far - k, y, far, y + k, far, y + radius);
  canvas.LineTo(far, bottom - radius);
  canvas.CubicTo(far, bottom - k, far - k, bottom, far - radius, bottom);
  canvas.LineTo(x + radius, bottom);
  canvas.CubicTo(x + k, bottom, x, bottom - k, x, bottom - radius);
  canvas.LineTo(x, y + radius);
  canvas.CubicTo(x, y + k, x + k, y, x + radius, y);
  canvas.ClosePath();
  canvas.ClipPath(false);
}

// A clip that lies inside the one before may stand for both; the region
// stays the intersection of every clip when a clip reaches outside the one
// below it, or lies inside a clip that itself reaches outside.
TEST(QtCanvasClips, NestedClipsKeepTheirIntersection) {
  struct TCase {
    const char* Name;
    void (*Clip)(TLumoraQtCanvas&);
    int Levels;
  };
  const TCase cases[] = {
      {"an equal clip, then one of smaller corners",
       [](TLumoraQtCanvas& canvas) {
         ClipRoundedSquare(canvas, 0, 0, 40, 15);
         ClipRoundedSquare(canvas, 0, 0, 40, 15);
         ClipRoundedSquare(canvas, 0, 0, 40, 5);
       },
       3},
      {"a rectangle reaching into the corners, then a clip inside it",
       [](TLumoraQtCanvas& canvas) {
         ClipRoundedSquare(canvas, 0, 0, 40, 15);
         canvas.SaveState();
         canvas.ClipRect(Box(0, 0, 40, 40), NoRadii);
         ClipRoundedSquare(canvas, 0, 0, 40, 5);
       },
       3},
      {"a rectangle, then a clip inside it, then one reaching out",
       [](TLumoraQtCanvas& canvas) {
         canvas.SaveState();
         canvas.ClipRect(Box(0, 0, 40, 40), NoRadii);
         ClipRoundedSquare(canvas, 1, 1, 38, 15);
         ClipRoundedSquare(canvas, 0, 0, 50, 5);
       },
       3},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TPixelFrame frame{60, 60};
    c.Clip(frame.Canvas);
    frame.Canvas.FillRect(0, 0, 60, 60, Red);
    for (int level = 0; level < c.Levels; ++level) frame.Canvas.RestoreState();
    frame.Canvas.FillRect(50, 50, 10, 10, Blue);  // every clip is gone
    EXPECT_EQ(frame.At(20, 20), Opaque(Red));
    EXPECT_EQ(frame.At(2, 2), Clear);
    EXPECT_EQ(frame.At(37, 37), Clear);
    EXPECT_EQ(frame.At(45, 20), Clear);
    EXPECT_EQ(frame.At(55, 55), Opaque(Blue));
  }
}

// Clips nested inside equal ones leave the edge one clip leaves, whatever
// the depth.
TEST(QtCanvasClips, EqualNestedClipsCutTheEdgeOnce) {
  TPixelFrame single, nested;
  ClipRoundedSquare(single.Canvas, 0, 0, 40, 15);
  single.Canvas.FillRect(0, 0, 40, 40, Red);
  for (int level = 0; level < 50; ++level) ClipRoundedSquare(nested.Canvas, 0, 0, 40, 15);
  nested.Canvas.FillRect(0, 0, 40, 40, Red);
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 15; ++x) ASSERT_EQ(nested.At(x, y), single.At(x, y)) << x << ", " << y;
}

}  // namespace
}  // namespace lumora::testing
