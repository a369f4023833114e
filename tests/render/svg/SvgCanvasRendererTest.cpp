// The canvas renderer's hooks, driven directly, against the recording
// canvas: which canvas calls each paint, clip, mask, image and viewport
// becomes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "render/foundation/Limits.h"
#include "render/svg/SvgCanvasRenderer.h"
#include "render/svg/SvgCanvasText.h"
#include "tests/render/support/RecordingCanvas.h"

namespace lumora {
namespace {

using testing::TRecordingCanvas;
using Calls = std::vector<std::string>;

// Drives the SVG canvas renderer with hand-built paths, states and small documents, and compares
// the exact text of the canvas calls that result. The fixtures own a canvas that logs its calls
// and a renderer bound to it; their helpers build a path or load a document, clear the log, run a
// hook and return the log, whole or filtered by call name. The log has to be cleared after the
// path is built, because path building is logged too. Canvas and renderer live through a whole
// test, so paths, images and fonts left by one step are seen by the next, and the cache tests
// depend on that.
const TLumoraWebColor kRed = TLumoraWebColor::Create(255, 0, 0, 255);
const TLumoraWebColor kBlue = TLumoraWebColor::Create(0, 0, 255, 255);

// Holds one canvas and one renderer for a test. The text fixture derives from it, while the
// gradient fixture repeats the layout with a canvas that also keeps gradient layers.
class SvgCanvasRendererTest : public ::testing::Test {
 protected:
  // Clears the log last, so that a test sees just the calls made after loading. A failed assertion
  // here returns from this helper alone; the calling test goes on.
  void Load(const std::string& text) {
    float width = 0, height = 0;
    ASSERT_TRUE(Renderer.Load(text, width, height));
    Canvas.Log.Clear();
  }
  // Builds the path without painting it. The corner order matters: for a 10 by 10 box at the
  // origin it gives the very calls listed in kReplayedRect.
  void Rect(float x, float y, float w, float h) {
    Renderer.MoveTo(x, y);
    Renderer.LineTo(x + w, y);
    Renderer.LineTo(x + w, y + h);
    Renderer.LineTo(x, y + h);
    Renderer.ClosePath();
  }
  // The calls of one painted rectangle after its path was built.
  Calls PaintRect(const TLumoraSvgState& state, float x = 0, float y = 0, float w = 10,
                  float h = 10) {
    Rect(x, y, w, h);
    // Drops the calls made while the path was built. Any path call in the returned log therefore
    // comes from the renderer replaying its recorded path.
    Canvas.Log.Clear();
    Renderer.PaintPath(state);
    return Canvas.Log.Calls;
  }

  // Declared before the renderer, so it is destroyed after it: the renderer gives its fonts back
  // to the canvas when it goes and needs the canvas alive for that.
  TRecordingCanvas Canvas;
  TLumoraSvgCanvasRenderer Renderer{&Canvas};
};

// The path of PaintRect with its default box, as a replay logs it. A case that paints another box
// cannot use it.
const char* const kReplayedRect[] = {"MoveTo 0 0", "LineTo 10 0", "LineTo 10 10", "LineTo 0 10",
                                     "ClosePath"};
// Takes the first list by value and extends that copy: the calls before the replay, the five path
// calls, then the calls after it.
Calls WithReplay(Calls before, Calls after) {
  before.insert(before.end(), std::begin(kReplayedRect), std::end(kReplayedRect));
  before.insert(before.end(), after.begin(), after.end());
  return before;
}

// A case changes a default state, which has an opaque black fill, no stroke and a stroke width of
// 1; that is where the #000000FF and the trailing 1 in the expected calls come from.
TEST_F(SvgCanvasRendererTest, SolidPaintsBecomeCanvasFillsAndStrokes) {
  struct TCase {
    const char* Name;
    std::function<void(TLumoraSvgState&)> Set;
    Calls Expected;
    bool BlendSupported = false;
  };
  // Line style and dashes are put back at the end of a paint, even one that drew nothing, so a
  // round cap or a dash pattern cannot leak into the next shape.
  const Calls reset = {"SetLineStyle 0 0", "ClearDashPattern"};
  // Appends the closing reset to the calls a case lists, so the cases spell out just what differs
  // between them.
  auto then = [&](Calls calls) {
    calls.insert(calls.end(), reset.begin(), reset.end());
    return calls;
  };
  const TCase cases[] = {
      {"fill only", [](TLumoraSvgState&) {}, then({"FillPath #000000FF nonzero"})},
      {"fill opacity and even-odd",
       [](TLumoraSvgState& s) {
         s.FillOpacity = 0.5f;  // 127.5 rounds to even
         s.FillRule = true;
       },
       then({"FillPath #00000080 evenodd"})},
      {"fill and stroke in one call",
       [](TLumoraSvgState& s) {
         // With the fill below the stroke and both of them plain colours, one canvas call paints
         // the two and the path need not be replayed.
         s.Fill = kRed;
         s.HasStroke = true;
         s.Stroke = kBlue;
         s.StrokeWidth = 2;
       },
       then({"SetLineStyle 0 0", "FillStrokePath #FF0000FF #0000FFFF 2 nonzero"})},
      {"stroke first replays the path for the fill",
       [](TLumoraSvgState& s) {
         // Painting the stroke uses up the canvas's path, so the five path calls must come again
         // before the fill. Round and Bevel show up as the 1 and 2 of SetLineStyle.
         s.HasStroke = true;
         s.PaintOrderStrokeFirst = true;
         s.LineCap = TLumoraSvgLineCap::Round;
         s.LineJoin = TLumoraSvgLineJoin::Bevel;
       },
       then(WithReplay({"SetLineStyle 1 2", "StrokePath #000000FF 1"},
                       {"FillPath #000000FF nonzero"}))},
      {"dashed stroke without fill",
       [](TLumoraSvgState& s) {
         // The stroke opacity goes into the colour's alpha, 0.5 giving 80, and the dash pattern
         // has to be set before the stroke call that uses it.
         s.HasFill = false;
         s.HasStroke = true;
         s.StrokeOpacity = 0.5f;
         s.DashArray = {4, 2};
         s.DashOffset = 1;
       },
       then({"SetLineStyle 0 0", "SetDashPattern 4,2 1", "StrokePath #00000080 1"})},
      {"neither fill nor stroke", [](TLumoraSvgState& s) { s.HasFill = false; },
       then({"DiscardPath", "BeginPath"})},  // the base canvas's discard
      // A canvas that cannot blend paints the fill anyway.
      {"unsupported blend mode",
       [](TLumoraSvgState& s) { s.BlendMode = TLumoraSvgBlendMode::Multiply; },
       then({"BeginBlendMode 1", "FillPath #000000FF nonzero"})},
      {"supported blend mode",
       [](TLumoraSvgState& s) { s.BlendMode = TLumoraSvgBlendMode::Screen; },
       then({"BeginBlendMode 2", "FillPath #000000FF nonzero", "EndBlendMode"}), true},
  };
  // The cases share one canvas and one renderer, so a path, dash or line style left behind by one
  // case would show in the next.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Canvas.BlendModesSupported = c.BlendSupported;
    TLumoraSvgState state;
    c.Set(state);
    EXPECT_EQ(PaintRect(state), c.Expected);
    // Every paint ends the path: the next shape starts from nothing.
    EXPECT_TRUE(Renderer.RecordedPath().empty());
    // Bounds belong to the path just painted. If they were kept, the next shape's box would grow
    // to include this one, and box-relative gradients and patterns would be misplaced.
    EXPECT_FALSE(Renderer.HasBounds);
    EXPECT_TRUE(Canvas.DashArray.empty());
  }
}

// The box is taken over the control points, not the curve's tighter extent. Here -5 and 20 come
// from the first control point, 30 and -10 from the second, although the curve stays inside those
// limits.
TEST_F(SvgCanvasRendererTest, BoundsTakeControlPointsAndClipsUseNonZero) {
  Renderer.MoveTo(0, 0);
  Renderer.CubicTo(-5, 20, 30, -10, 10, 10);
  Renderer.ClosePath();
  EXPECT_EQ(Renderer.MinX, -5);
  EXPECT_EQ(Renderer.MinY, -10);
  EXPECT_EQ(Renderer.MaxX, 30);
  EXPECT_EQ(Renderer.MaxY, 20);
  // One record per path call: the move, the cubic and the close. The cubic's end point is in its
  // third pair, hence X3 is 10.
  ASSERT_EQ(Renderer.RecordedPath().size(), 3u);
  EXPECT_EQ(Renderer.RecordedPath()[1].X3, 10);

  Canvas.Log.Clear();
  Renderer.ClipToPath();
  EXPECT_EQ(Canvas.Log.Calls, Calls{"ClipPath nonzero"});
  // Clipping ends the path just as painting does, so the recorded segments and the bounds are
  // dropped here too.
  EXPECT_FALSE(Renderer.HasBounds);
  EXPECT_TRUE(Renderer.RecordedPath().empty());
}

// Draw first moves to the target position, then fits the viewBox into the target size, all between
// one SaveState and one RestoreState. An origin other than 0,0 adds a further move by its
// negative.
TEST_F(SvgCanvasRendererTest, DrawFitsTheViewBoxUniformlyAndCentred) {
  struct TCase {
    const char* Svg;
    float X, Y, Width, Height;
    Calls Expected;
    // Makes the loop overwrite the loaded width with 0, which gives Draw a viewBox it cannot scale
    // by.
    bool ZeroViewBoxWidth = false;
  };
  // Meeting takes the smaller scale: 50x25 in 100x100 gives min(2, 4) = 2, a picture 50 high, and
  // half of the 50 left over is the 25 in the second case; xMinYMax uses all 50. Slicing takes the
  // larger: scale 4 makes the picture 200 wide, so xMax moves it by -100, and the box is clipped
  // because the picture overflows it. With none, the axes scale apart, by 2 and 4.
  const TCase cases[] = {
      {"<svg viewBox='0 0 100 100'/>",
       0,
       0,
       200,
       100,
       {"Transform 1 0 0 1 0 0", "Transform 1 0 0 1 50 0"}},
      {"<svg viewBox='0 0 50 25'/>",
       0,
       0,
       100,
       100,
       {"Transform 1 0 0 1 0 0", "Transform 2 0 0 2 0 25"}},
      // preserveAspectRatio places the fitted picture, or covers the box and
      // stays inside it.
      {"<svg viewBox='0 0 50 25' preserveAspectRatio='xMinYMax'/>",
       0,
       0,
       100,
       100,
       {"Transform 1 0 0 1 0 0", "Transform 2 0 0 2 0 50"}},
      {"<svg viewBox='0 0 50 25' preserveAspectRatio='xMaxYMid slice'/>",
       0,
       0,
       100,
       100,
       {"Transform 1 0 0 1 0 0", "ClipRect 0,0,100,100 r0", "Transform 4 0 0 4 -100 0"}},
      {"<svg viewBox='0 0 50 25' preserveAspectRatio='none'/>",
       0,
       0,
       100,
       100,
       {"Transform 1 0 0 1 0 0", "Transform 2 0 0 4 0 0"}},
      {"<svg viewBox='10 10 100 100' overflow='hidden'/>",
       5,
       5,
       100,
       100,
       {"Transform 1 0 0 1 5 5", "Transform 1 0 0 1 0 0", "ClipRect 0,0,100,100 r0",
        "Transform 1 0 0 1 -10 -10"}},
      {"<svg viewBox='10 10 100 100'/>",
       0,
       0,
       100,
       100,
       {"Transform 1 0 0 1 0 0", "Transform 1 0 0 1 0 0", "Transform 1 0 0 1 -10 -10"}},
      // Without a usable viewBox there is no scale and no clip, but the
      // origin still moves.
      {"<svg viewBox='10 10 100 100' overflow='hidden'/>",
       0,
       0,
       50,
       50,
       {"Transform 1 0 0 1 0 0", "Transform 1 0 0 1 -10 -10"},
       true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Svg);
    Load(c.Svg);
    // Has to follow the load, which sets the field from the document.
    if (c.ZeroViewBoxWidth) Renderer.ViewBoxWidth = 0;
    Renderer.Draw(c.X, c.Y, c.Width, c.Height);
    Calls expected = {"SaveState"};
    expected.insert(expected.end(), c.Expected.begin(), c.Expected.end());
    expected.push_back("RestoreState");
    EXPECT_EQ(Canvas.Log.Calls, expected);
  }
}

// Images are cached under the whole reference text, failures included. The numbers in the log
// count the images made, so an equal number means the same decoded image was used again.
TEST_F(SvgCanvasRendererTest, ImagesAreDecodedOncePerReferenceText) {
  Canvas.AddImageFile("a.png", 4, 4);
  Renderer.DrawImage("a.png", 1, 2, 3, 4);
  Renderer.DrawImage("a.png", 5, 6, 7, 8);
  // A failure is kept too, and noted once, with its size asked and the
  // image drawn: an owner tells it once.
  Renderer.DrawImage("missing.png", 0, 0, 1, 1);
  float width = 0, height = 0;
  // Asking for the size of a known failure answers false from the cache; the log below holds a
  // single load of this file for two draws and one size query.
  EXPECT_FALSE(Renderer.ImageSize("missing.png", width, height));
  Renderer.DrawImage("missing.png", 0, 0, 1, 1);
  EXPECT_EQ(Canvas.Log.Named({"LoadImageFile", "DrawImage"}),
            (Calls{"LoadImageFile a.png", "DrawImage #1 1 2 3 4", "DrawImage #1 5 6 7 8",
                   "LoadImageFile missing.png"}));
  ASSERT_EQ(Renderer.ImageFailures().size(), 1u);
  EXPECT_EQ(Renderer.ImageFailures()[0].Href, "missing.png");
  EXPECT_EQ(Renderer.ImageFailures()[0].Reason, "not a readable regular file within the size cap");

  // Long data: URIs with the same length and the same tail are still two
  // images.
  const std::string tail(300, 'a');
  // The two references differ in a few characters near the start and agree in length and in the
  // last 300 characters. A key made of the length and the tail alone would mix them up.
  const std::string first = "data:text/plain,IMG 5x5 " + tail;
  const std::string second = "data:text/plain,IMG 6x6 " + tail;
  Canvas.Log.Clear();
  Renderer.DrawImage(first, 0, 0, 5, 5);
  Renderer.DrawImage(second, 0, 0, 6, 6);
  // The first image comes back as #2 without a third load, so decoding the second one did not
  // displace it.
  Renderer.DrawImage(first, 0, 0, 5, 5);
  EXPECT_EQ(Canvas.Log.Named({"LoadImageStream", "DrawImage"}),
            (Calls{"LoadImageStream", "DrawImage #2 0 0 5 5", "LoadImageStream",
                   "DrawImage #3 0 0 6 6", "DrawImage #2 0 0 5 5"}));
  // Counts a.png, missing.png and the two data images: a failure takes up an entry as well.
  EXPECT_EQ(Renderer.CachedImageCount(), 4u);

  // A new document frees every image of the old one and forgets its
  // failures.
  Load("<svg/>");
  EXPECT_EQ(Renderer.CachedImageCount(), 0u);
  EXPECT_TRUE(Renderer.ImageFailures().empty());
  EXPECT_EQ(Canvas.LiveImageCount(), 0u);
}

// Two begins and three ends must give one push and one pop. A begin whose image fails still needs
// its own EndMask, and that end must not pop a mask of the canvas, or the calls would no longer
// pair.
TEST_F(SvgCanvasRendererTest, MasksWhoseImageFailsPushAndPopNothing) {
  Canvas.AddImageFile("mask.png", 4, 4);
  Renderer.BeginMask("mask.png", 0, 0, 10, 10);
  Renderer.BeginMask("missing.png", 0, 0, 10, 10);
  Renderer.EndMask();
  Renderer.EndMask();
  Renderer.EndMask();  // unmatched: nothing
  EXPECT_EQ(Canvas.Log.Named({"PushMask", "PopMask"}), (Calls{"PushMask #1 0 0 10 10", "PopMask"}));
}

// Keeps the gradient layers the canvas was given, unit transforms included.
class TLayerCanvas : public TRecordingCanvas {
 public:
  // Copies the layer so that a test can read it after the paint has returned, then forwards the
  // call so it is logged as usual. The logged line shows points and stops but not the unit
  // transform.
  void FillPathLinearGradient(const TLumoraLinearGradientLayer* g, bool evenOdd) override {
    Linear = *g;
    TRecordingCanvas::FillPathLinearGradient(g, evenOdd);
  }
  void StrokePathLinearGradient(const TLumoraLinearGradientLayer* g, float width) override {
    Linear = *g;
    TRecordingCanvas::StrokePathLinearGradient(g, width);
  }
  void FillPathRadialGradient(const TLumoraRadialGradientLayer* g, bool evenOdd) override {
    Radial = *g;
    TRecordingCanvas::FillPathRadialGradient(g, evenOdd);
  }
  void StrokePathRadialGradient(const TLumoraRadialGradientLayer* g, float width) override {
    Radial = *g;
    TRecordingCanvas::StrokePathRadialGradient(g, width);
  }
  // These keep the last layer received and are not cleared between paints. A paint that never
  // reaches a gradient call leaves the earlier values in place.
  TLumoraLinearGradientLayer Linear;
  TLumoraRadialGradientLayer Radial;
};

// Gives the unit transform as M11 M12 M21 M22 Dx Dy, so a box reads as width 0 0 height x y. The
// flag is tested first: without it the matrix is not in use and the text is "none".
std::string Matrix(const TLumoraGradientBase& g) {
  using testing::LogNumber;
  if (!g.HasUnitTransform) return "none";
  const TLumoraGradientMatrix& m = g.UnitTransform;
  return LogNumber(m.M11) + " " + LogNumber(m.M12) + " " + LogNumber(m.M21) + " " +
         LogNumber(m.M22) + " " + LogNumber(m.Dx) + " " + LogNumber(m.Dy);
}

// One document for the gradient tests. Most entries take their two stops, red and blue, from lin
// through href and change one thing each, such as the spread, the units or the transform. The root
// has no size or viewBox, so percentages are shares of the default viewport.
const char* const kGradients =
    "<svg><defs>"
    "<linearGradient id='lin'><stop stop-color='red'/><stop offset='1' "
    "stop-color='blue'/></linearGradient>"
    "<linearGradient id='one'><stop stop-color='red'/></linearGradient>"
    "<linearGradient id='rep' href='#lin' x2='0.1' spreadMethod='repeat'/>"
    "<linearGradient id='refl' href='#lin' x2='0.5' spreadMethod='reflect'/>"
    "<linearGradient id='tiny' href='#lin' x2='0.0001' spreadMethod='repeat'/>"
    "<linearGradient id='turned' href='#lin' gradientTransform='scale(2)'/>"
    "<radialGradient id='rad' href='#lin' spreadMethod='reflect' cx='0.5' cy='0.5' r='0.5'/>"
    "<radialGradient id='userRad' href='#lin' gradientUnits='userSpaceOnUse' cx='10' cy='20' "
    "r='5' gradientTransform='scale(2 3)'/>"
    "<pattern id='pat' width='1' height='1'><g/></pattern>"
    "<linearGradient id='userDefault' href='#lin' gradientUnits='userSpaceOnUse'/>"
    "<linearGradient id='userShare' href='#lin' gradientUnits='userSpaceOnUse' x1='10%' "
    "y1='50%' x2='40' y2='100%'/>"
    "</defs></svg>";

class SvgCanvasGradientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    float width = 0, height = 0;
    ASSERT_TRUE(Renderer.Load(kGradients, width, height));
  }
  // Paints a rectangle of any size, height 0 included for the flat-box cases, and returns just the
  // paint and discard calls; line style resets and path calls are filtered out.
  Calls Paint(const TLumoraSvgState& state, float x, float y, float w, float h) {
    Renderer.MoveTo(x, y);
    Renderer.LineTo(x + w, y);
    Renderer.LineTo(x + w, y + h);
    Renderer.LineTo(x, y + h);
    Renderer.ClosePath();
    Canvas.Log.Clear();
    Renderer.PaintPath(state);
    return Canvas.Log.Named({"FillPathLinearGradient", "FillPathRadialGradient",
                             "StrokePathLinearGradient", "StrokePathRadialGradient", "DiscardPath",
                             "StrokePath", "FillPath"});
  }
  // The state holds the bare id, without the url(#...) around it.
  static TLumoraSvgState Fill(const std::string& id) {
    TLumoraSvgState state;
    state.FillUrl = id;
    return state;
  }

  TLayerCanvas Canvas;
  TLumoraSvgCanvasRenderer Renderer{&Canvas};
};

TEST_F(SvgCanvasGradientTest, FillsSpanTheShapesBox) {
  EXPECT_EQ(Paint(Fill("lin"), 50, 50, 100, 20),
            Calls{"FillPathLinearGradient linear 0,0>1,0 [0 #FF0000FF, 1 #0000FFFF] nonzero"});
  // The points stay in the unit square and this matrix carries them to the shape: scaled by 100
  // and 20, then moved to 50,50.
  EXPECT_EQ(Matrix(Canvas.Linear), "100 0 0 20 50 50");

  // The gradient transform maps the points; the radii scale by its axes.
  Paint(Fill("turned"), 0, 0, 10, 10);
  // scale(2) turns the end point 1,0 into 2,0, still in box units, so the unit transform applies
  // on top of it.
  EXPECT_EQ(testing::LogGradient(&Canvas.Linear), "linear 0,0>2,0 [0 #FF0000FF, 1 #0000FFFF]");
  TLumoraSvgState faded = Fill("userRad");
  faded.FillOpacity = 0.5f;
  // scale(2 3) takes the centre 10,20 to 20,60 and the radius 5 to 10x15. The fill opacity of 0.5
  // is multiplied into the alpha of both stops, giving 80.
  EXPECT_EQ(Paint(faded, 0, 0, 10, 10),
            Calls{"FillPathRadialGradient radial 20,60 10x15 [0 #FF000080, 1 #0000FF80] nonzero"});
  // User-space coordinates need no mapping from the box, so no unit transform is set.
  EXPECT_EQ(Matrix(Canvas.Radial), "none");
  // Spread plays no part in radial paints.
  EXPECT_EQ(Paint(Fill("rad"), 0, 0, 10, 10),
            Calls{"FillPathRadialGradient radial 0.5,0.5 0.5x0.5 [0 #FF0000FF, 1 #0000FFFF] "
                  "nonzero"});
}

TEST_F(SvgCanvasGradientTest, RepeatAndReflectLayOutWholePeriods) {
  // Ten periods of a tenth cover the box wherever it lies.
  Paint(Fill("rep"), 300, 400, 50, 50);
  // The period 0 to 0.1 is laid out ten times on a line stretched to 0 to 1. Two stops at a shared
  // offset make the hard edge from blue back to red. The comparison is on exact text: 0.70000005
  // beside 0.7 is float rounding in the end of one period and the start of the next, so reordering
  // that arithmetic changes the expected string.
  EXPECT_EQ(testing::LogGradient(&Canvas.Linear),
            "linear 0,0>1,0 [0 #FF0000FF, 0.1 #0000FFFF, 0.1 #FF0000FF, 0.2 #0000FFFF, "
            "0.2 #FF0000FF, 0.3 #0000FFFF, 0.3 #FF0000FF, 0.4 #0000FFFF, 0.4 #FF0000FF, "
            "0.5 #0000FFFF, 0.5 #FF0000FF, 0.6 #0000FFFF, 0.6 #FF0000FF, 0.70000005 #0000FFFF, "
            "0.7 #FF0000FF, 0.8 #0000FFFF, 0.8 #FF0000FF, 0.90000004 #0000FFFF, "
            "0.90000004 #FF0000FF, 1 #0000FFFF]");
  Paint(Fill("refl"), 0, 0, 10, 10);
  // Two periods of 0.5 fit, the second mirrored: blue meets blue in the middle and the line ends
  // in red.
  EXPECT_EQ(testing::LogGradient(&Canvas.Linear),
            "linear 0,0>1,0 [0 #FF0000FF, 0.5 #0000FFFF, 0.5 #0000FFFF, 1 #FF0000FF]");
  // A period far below the box: 256 periods about the middle of the range.
  Paint(Fill("tiny"), 0, 0, 10, 10);
  // At 0.0001 a period, the box would need 10000 of them. The layout keeps 256 around number 5000,
  // from 4872 to 5128, with two stops each, which makes 512.
  EXPECT_EQ(Canvas.Linear.ColorPoints.size(), 512u);
  EXPECT_FLOAT_EQ(Canvas.Linear.StartX, 4872 * 0.0001f);
  EXPECT_FLOAT_EQ(Canvas.Linear.EndX, 5128 * 0.0001f);
}

// Strokes carry no unit transform; the points are mapped to the shape's box beforehand. For the
// box at 50,50 of 100x20, lin runs from 50 to 150, and rad gets the centre 100,60 with radii 50
// and 10.
TEST_F(SvgCanvasGradientTest, StrokesAreBuiltInUserSpace) {
  TLumoraSvgState state;
  state.HasFill = false;
  state.HasStroke = true;
  state.StrokeUrl = "lin";
  state.StrokeWidth = 3;
  // (The recording canvas's base strokes end in a discard.)
  EXPECT_EQ(Paint(state, 50, 50, 100, 20),
            (Calls{"StrokePathLinearGradient linear 50,50>150,50 [0 #FF0000FF, 1 #0000FFFF] 3",
                   "DiscardPath"}));
  EXPECT_EQ(Matrix(Canvas.Linear), "none");
  state.StrokeUrl = "rad";
  EXPECT_EQ(Paint(state, 50, 50, 100, 20),
            (Calls{"StrokePathRadialGradient radial 100,60 50x10 [0 #FF0000FF, 1 #0000FFFF] 3",
                   "DiscardPath"}));
}

TEST_F(SvgCanvasGradientTest, UserSpacePercentagesAreSharesOfTheViewport) {
  // The document is 300 x 150; x2 defaults to 100%. A user-space gradient
  // needs no box with area.
  EXPECT_EQ(Paint(Fill("userDefault"), 0, 5, 100, 0),
            Calls{"FillPathLinearGradient linear 0,0>300,0 [0 #FF0000FF, 1 #0000FFFF] nonzero"});
  // 10% of 300 is 30, 50% of 150 is 75, the plain 40 stays as it is, and 100% of 150 is 150.
  EXPECT_EQ(Paint(Fill("userShare"), 0, 0, 10, 10),
            Calls{"FillPathLinearGradient linear 30,75>40,150 [0 #FF0000FF, 1 #0000FFFF] nonzero"});
}

// The states here have both a fill and a stroke, and an empty url means plain black. A server that
// cannot paint drops its own half with DiscardPath while the other half is still drawn.
TEST_F(SvgCanvasGradientTest, UnusableServersDiscardThePathButKeepTheStroke) {
  struct TCase {
    const char* Name;
    std::string FillUrl, StrokeUrl;
    // The box is 10 wide. Height 0 leaves it without area, which box-relative gradients and
    // patterns cannot be mapped to, while a single colour does not need it.
    float Height;
    Calls Expected;
  };
  const TCase cases[] = {
      // One stop paints its colour, a flat box included.
      {"one stop", "one", "", 10, {"FillPath #FF0000FF nonzero", "StrokePath #000000FF 1"}},
      {"one stop on a flat box",
       "one",
       "",
       0,
       {"FillPath #FF0000FF nonzero", "StrokePath #000000FF 1"}},
      {"one stop as a stroke",
       "",
       "one",
       10,
       {"FillPath #000000FF nonzero", "StrokePath #FF0000FF 1"}},
      {"missing id", "nothing", "", 10, {"DiscardPath", "StrokePath #000000FF 1"}},
      {"flat box", "lin", "", 0, {"DiscardPath", "StrokePath #000000FF 1"}},
      {"flat box for a pattern", "pat", "", 0, {"DiscardPath", "StrokePath #000000FF 1"}},
      {"a pattern as a stroke", "", "pat", 10, {"FillPath #000000FF nonzero", "DiscardPath"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TLumoraSvgState state;
    state.FillUrl = c.FillUrl;
    state.HasStroke = true;
    state.StrokeUrl = c.StrokeUrl;
    EXPECT_EQ(Paint(state, 0, 0, 10, c.Height), c.Expected);
  }
}

class SvgCanvasPatternTest : public SvgCanvasGradientTest {
 protected:
  // Replaces the gradient document that the inherited SetUp loaded, so its ids are gone after
  // this.
  void LoadPattern(const std::string& pattern) {
    float width = 0, height = 0;
    ASSERT_TRUE(Renderer.Load("<svg><defs>" + pattern + "</defs></svg>", width, height));
  }
  // Paints a right triangle whose box is w by h. Tiles are laid over the box and the path clips
  // them, so a triangle shows that the two are not the same.
  Calls PaintPattern(const TLumoraSvgState& state, float w, float h) {
    Renderer.MoveTo(0, 0);
    Renderer.LineTo(w, 0);
    Renderer.LineTo(w, h);
    Renderer.ClosePath();
    Canvas.Log.Clear();
    Renderer.PaintPath(state);
    return Canvas.Log.Calls;
  }
};

// Tiles of half the box are 50 wide, so four cover it. They go row by row, and the lower left one
// is drawn although the triangle merely touches its corner.
TEST_F(SvgCanvasPatternTest, FewTilesAreDrawnOneByOneWithTheirOwnClip) {
  LoadPattern("<pattern id='p' width='0.5' height='0.5'><g opacity='0.5'/></pattern>");
  const Calls calls = PaintPattern(Fill("p"), 100, 100);
  // The shape's own path becomes the outer clip, inside a state that is restored after the last
  // tile.
  Calls expected = {"SaveState", "ClipPath nonzero"};
  for (const char* row : {"0", "50"})
    for (const char* col : {"0", "50"}) {
      // A tile moves the origin, clips to its own 50x50 rectangle and then draws the content from
      // 0,0. The inner state is what undoes the move and the clip before the next tile.
      const Calls tile = {"SaveState", std::string("Transform 1 0 0 1 ") + col + " " + row,
                          "BeginPath", "MoveTo 0 0", "LineTo 50 0", "LineTo 50 50", "LineTo 0 50",
                          "ClosePath", "ClipPath nonzero",
                          // the content: a group with its opacity layer
                          "SaveState", "PushOpacity 0.5", "PopOpacity", "RestoreState",
                          "RestoreState"};
      expected.insert(expected.end(), tile.begin(), tile.end());
    }
  expected.insert(expected.end(), {"RestoreState", "SetLineStyle 0 0", "ClearDashPattern"});
  EXPECT_EQ(calls, expected);
}

// Quarter-size tiles make 16 for the box, enough for the renderer to draw one tile into an
// offscreen image and repeat that.
TEST_F(SvgCanvasPatternTest, ManyTilesAreRenderedOnceOffscreen) {
  LoadPattern("<pattern id='p' width='0.25' height='0.25'><g/></pattern>");
  TLumoraSvgState state = Fill("p");
  state.FillOpacity = 0.5f;
  PaintPattern(state, 100, 100);
  // The fill opacity is a layer around the whole tiling, so the tile image itself is drawn at full
  // strength. The image is freed right after use, before the layer closes.
  EXPECT_EQ(Canvas.Log.Named({"SaveState", "RestoreState", "ClipPath", "PushOpacity", "PopOpacity",
                              "BeginOffscreen", "EndOffscreen", "Transform", "DrawImageTiled",
                              "FreeImage"}),
            (Calls{"SaveState", "ClipPath nonzero", "PushOpacity 0.5", "BeginOffscreen 25 25",
                   "Transform 1 0 0 1 0 0", "SaveState", "RestoreState", "EndOffscreen",
                   "DrawImageTiled #1 0 0 25 25 0 0 100 100", "FreeImage #1", "PopOpacity",
                   "RestoreState"}));
  EXPECT_EQ(Canvas.LiveImageCount(), 0u);

  // A tile past the offscreen bound is rendered at the bound and stretched;
  // a viewBox stretches the content over the tile.
  LoadPattern(
      "<pattern id='big' patternUnits='userSpaceOnUse' width='10000' height='10000' "
      "viewBox='0 0 10 10'><g/></pattern>");
  PaintPattern(Fill("big"), 40000, 40000);
  // The scale 4096 / 10000 = 0.4096 shrinks the tile to the bound, and 10000 / 10 = 1000 spreads
  // the viewBox over the tile. The box of 40000 again holds 16 tiles, which keeps this on the
  // offscreen path.
  EXPECT_EQ(Canvas.Log.Named({"BeginOffscreen", "Transform"}),
            (Calls{"BeginOffscreen 4096 4096", "Transform 0.4096 0 0 0.4096 0 0",
                   "Transform 1000 0 0 1000 -0 -0"}));
}

class SvgCanvasTextTest : public SvgCanvasRendererTest {
 protected:
  static TLumoraSvgState Text() {
    TLumoraSvgState state;
    state.FontSize = 10;  // the fake font: every code point 5 wide
    return state;
  }
  // Draws the same three letters at 10,20 and keeps just the text and line calls; font creation is
  // left out.
  Calls Draw(const TLumoraSvgState& state) {
    Canvas.Log.Clear();
    Renderer.DrawTextRun("abc", 10, 20, state);
    return Canvas.Log.Named({"DrawTextAtBaseline", "StrokeText", "DrawLine"});
  }
};

TEST_F(SvgCanvasTextTest, LetterSpacingWidensRunsAndTheirDecorations) {
  TLumoraSvgState state = Text();
  state.LetterSpacing = 2;
  state.TextDecoration = kSvgDecorationUnderline | kSvgDecorationLineThrough;
  // Spacing goes between letters and not after the last: 3 * 5 + 2 * 2 = 19, and a single letter
  // stays at 5. Letters are then drawn one at a time, 7 apart, and the decorations run the
  // measured 19 from 10 to 29.
  EXPECT_EQ(Renderer.MeasureText("abc", state), 19);
  EXPECT_EQ(Renderer.MeasureText("a", state), 5);
  EXPECT_EQ(
      Draw(state),
      (Calls{"DrawTextAtBaseline a #1 #000000FF 10 20", "DrawTextAtBaseline b #1 #000000FF 17 20",
             "DrawTextAtBaseline c #1 #000000FF 24 20", "DrawLine 10 21.5 29 21.5 #000000FF 0.5 0",
             "DrawLine 10 17.5 29 17.5 #000000FF 0.5 0"}));
}

TEST_F(SvgCanvasTextTest, PaintsAreSolidColoursInPaintOrder) {
  struct TCase {
    const char* Name;
    std::function<void(TLumoraSvgState&)> Set;
    Calls Expected;
  };
  Load(
      "<svg><linearGradient id='g'><stop stop-color='red'/><stop offset='1' "
      "stop-color='blue'/></linearGradient><pattern id='p' width='1' height='1'><g/></pattern>"
      "</svg>");
  const TCase cases[] = {
      {"a gradient gives its first stop",
       [](TLumoraSvgState& s) { s.FillUrl = "g"; },
       {"DrawTextAtBaseline abc #1 #FF0000FF 10 20"}},
      {"a pattern gives the plain fill",
       [](TLumoraSvgState& s) {
         // Text cannot use the pattern here, so the state's own fill colour and opacity are used:
         // blue with an alpha of 80.
         s.FillUrl = "p";
         s.Fill = kBlue;
         s.FillOpacity = 0.5f;
       },
       {"DrawTextAtBaseline abc #1 #0000FF80 10 20"}},
      {"stroke first",
       [](TLumoraSvgState& s) {
         s.HasStroke = true;
         s.Stroke = kRed;
         s.StrokeWidth = 2;
         s.PaintOrderStrokeFirst = true;
       },
       {"StrokeText abc #1 #FF0000FF 2 10 20", "DrawTextAtBaseline abc #1 #000000FF 10 20"}},
      {"no fill and a stroke of width 0 draw nothing, decorations neither",
       [](TLumoraSvgState& s) {
         // A stroke of width 0 counts as no stroke, even with HasStroke set, which leaves no
         // colour for the underline either.
         s.HasFill = false;
         s.HasStroke = true;
         s.StrokeWidth = 0;
         s.TextDecoration = kSvgDecorationUnderline;
       },
       {}},
      {"decorations take the stroke colour without a fill",
       [](TLumoraSvgState& s) {
         // Central moves the baseline down by 10 - 12.5 / 2 = 3.75, from 20 to 23.75. The overline
         // follows the moved baseline and sits one ascent above it, at 13.75.
         s.HasFill = false;
         s.HasStroke = true;
         s.Stroke = kRed;
         s.TextDecoration = kSvgDecorationOverline;
         s.DominantBaseline = TLumoraSvgDominantBaseline::Central;  // ascent 10, height 12.5
       },
       {"StrokeText abc #1 #FF0000FF 1 10 23.75", "DrawLine 10 13.75 25 13.75 #FF0000FF 0.5 0"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TLumoraSvgState state = Text();
    c.Set(state);
    EXPECT_EQ(Draw(state), c.Expected);
  }
}

TEST_F(SvgCanvasTextTest, FontsAreKeptPerDescription) {
  TLumoraSvgState state = Text();
  // Changes the shared state and leaves it changed. Two letters of half the font size each measure
  // exactly the font size, so the returned width tells which font was used.
  auto measureAt = [&](float size, int32_t weight = 400) {
    state.FontSize = size;
    state.FontWeight = weight;
    return Renderer.MeasureText("aa", state);
  };
  // Every size gets a font of exactly its own, made once, whatever was
  // asked before: 10.005 right after 10 measures as it does after 20.
  std::vector<float> widths;
  for (const float size : {10.f, 10.005f, 20.f, 10.f, 10.005f, 20.f, 10.005f})
    widths.push_back(measureAt(size));
  EXPECT_EQ(widths, (std::vector<float>{10, 10.005f, 20, 10, 10.005f, 20, 10.005f}));
  // The weight is part of the description, so the bold 20 is a fourth font; the log shows just
  // family and size, hence two equal lines.
  measureAt(20, 700);
  EXPECT_EQ(Canvas.Log.Named({"CreateFont", "FreeFont"}),
            (Calls{"CreateFont sans-serif 10", "CreateFont sans-serif 10.005",
                   "CreateFont sans-serif 20", "CreateFont sans-serif 20"}));

  // Past the bound the least recently used font goes: 10 and 10.005 were
  // used before the bold 20 and the plain 20.
  measureAt(20);
  Canvas.Log.Clear();
  // Four fonts are held, so adding kMaxSvgFonts - 2 new sizes goes two past the bound, and fonts
  // #1 and #2 must leave.
  for (size_t i = 0; i < kMaxSvgFonts - 2; ++i) measureAt(100 + float(i));
  EXPECT_EQ(Canvas.Log.Named({"FreeFont"}), (Calls{"FreeFont #1", "FreeFont #2"}));
  EXPECT_EQ(Canvas.LiveFontCount(), kMaxSvgFonts);
  Canvas.Log.Clear();
  // Both fonts of size 20 must still be there, as no new font is created for them.
  measureAt(20);
  measureAt(20, 700);
  EXPECT_TRUE(Canvas.Log.Named({"CreateFont"}).empty());

  // A font that cannot be made measures 0 and is asked for again.
  state.FontSize = 0;
  Canvas.Log.Clear();
  // Failed fonts are not remembered, unlike failed images: two measurements make two CreateFont
  // calls.
  EXPECT_EQ(Renderer.MeasureText("a", state), 0);
  EXPECT_EQ(Renderer.MeasureText("a", state), 0);
  EXPECT_EQ(Canvas.Log.Named({"CreateFont"}).size(), 2u);

  // A renderer frees its fonts when it goes.
  {
    // A second renderer on the same canvas makes a font of its own, so the live count rises by one
    // and falls back when the block ends.
    TLumoraSvgCanvasRenderer other(&Canvas);
    other.MeasureText("a", Text());
    EXPECT_EQ(Canvas.LiveFontCount(), kMaxSvgFonts + 1);
  }
  EXPECT_EQ(Canvas.LiveFontCount(), kMaxSvgFonts);
}

// A positive shift moves the text down. With these metrics Hanging is 0.8 * 12 = 9.6, Middle is
// half the x-height, Central is 12 - 16 / 2 = 4, and the two lower edges give the descent as a
// negative shift.
TEST(SvgDominantBaselineShift, MovesTheAlphabeticBaseline) {
  TLumoraFontMetrics metrics;
  metrics.Ascent = 12;
  metrics.Height = 16;
  metrics.Descent = 4;
  metrics.XHeight = 6;
  using B = TLumoraSvgDominantBaseline;
  const std::pair<B, float> cases[] = {
      {B::Auto, 0},         {B::Hanging, 9.6f},   {B::Middle, 3},          {B::Central, 4},
      {B::Mathematical, 6}, {B::Ideographic, -4}, {B::TextBeforeEdge, 12}, {B::TextAfterEdge, -4},
  };
  for (const auto& [baseline, shift] : cases)
    EXPECT_FLOAT_EQ(SvgDominantBaselineShift(baseline, metrics), shift)
        << static_cast<int>(baseline);
}

}  // namespace
}  // namespace lumora
