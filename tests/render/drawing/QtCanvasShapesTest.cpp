// Rectangles, lines, CSS borders and the current path of the Qt canvas.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/render/drawing/PixelTestSupport.h"

namespace lumora::testing {
namespace {

using enum TLumoraBorderStyle;

TLumoraBorderRadii Radii(float r) { return TLumoraBorderRadii{r, r, r, r, r, r, r, r}; }

TLumoraBorders AllSides(float width, TLumoraBorderStyle style, const TLumoraWebColor& color) {
  TLumoraBorders borders;
  for (TLumoraBorder* side : {&borders.Left, &borders.Top, &borders.Right, &borders.Bottom})
    *side = TLumoraBorder{width, style, color};
  return borders;
}

TEST(QtCanvasShapes, RoundRectsSnapOnlyWithoutRadii) {
  TPixelFrame frame;
  frame.Canvas.FillRoundRect(0.5f, 0.5f, 10, 10, TLumoraBorderRadii(), Red);
  TLumoraBorderRadii tiny;
  tiny.TopRightX = tiny.TopRightY = 0.5f;
  frame.Canvas.FillRoundRect(20.5f, 0.5f, 10, 10, tiny, Red);
  // Halves round up: 0.5 .. 10.5 covers pixels 1 to 10.
  EXPECT_EQ(frame.At(0, 5), Clear);
  EXPECT_EQ(frame.At(1, 5), Opaque(Red));
  EXPECT_EQ(frame.At(10, 5), Opaque(Red));
  EXPECT_NEAR(frame.At(20, 5).A, 128, 2);  // unsnapped: half a pixel
  EXPECT_NEAR(frame.At(30, 5).A, 128, 2);
}

TEST(QtCanvasShapes, ARimOnAHalfPixelKeepsItsWidth) {
  // A 1 px rim filled under a face 1 px inside it, both starting on half
  // pixels: rounding halves to even would give both the same left edge.
  TPixelFrame frame;
  frame.Canvas.FillRoundRect(2.5f, 2.5f, 20, 10, TLumoraBorderRadii(), Red);
  frame.Canvas.FillRoundRect(3.5f, 3.5f, 18, 8, TLumoraBorderRadii(), Blue);
  EXPECT_EQ(frame.At(3, 6), Opaque(Red));
  EXPECT_EQ(frame.At(4, 6), Opaque(Blue));
  EXPECT_EQ(frame.At(22, 6), Opaque(Red));
  EXPECT_EQ(frame.At(21, 6), Opaque(Blue));
}

TEST(QtCanvasShapes, RoundRectsCutTheirCorners) {
  TPixelFrame frame;
  frame.Canvas.FillRoundRect(0, 0, 40, 40, Radii(10), Blue);
  EXPECT_EQ(frame.At(0, 0), Clear);
  EXPECT_EQ(frame.At(39, 39), Clear);
  EXPECT_EQ(frame.At(4, 4), Opaque(Blue));
  EXPECT_EQ(frame.At(20, 0), Opaque(Blue));
}

TEST(QtCanvasShapes, EllipsesAndRectangleStrokes) {
  TPixelFrame frame;
  frame.Canvas.FillEllipse(0, 0, 20, 10, Red);
  frame.Canvas.StrokeRect(26, 20, 10, 10, Blue, 2);
  frame.Canvas.StrokeEllipse(0, 20, 20, 20, Green, 2);
  EXPECT_EQ(frame.At(10, 5), Opaque(Red));
  EXPECT_EQ(frame.At(1, 1), Clear);
  EXPECT_EQ(frame.At(26, 25), Opaque(Blue));  // the stroke straddles the outline
  EXPECT_EQ(frame.At(25, 25), Opaque(Blue));
  EXPECT_EQ(frame.At(31, 25), Clear);
  EXPECT_EQ(frame.At(10, 20), Opaque(Green));
  EXPECT_EQ(frame.At(10, 30), Clear);
}

TEST(QtCanvasShapes, InvalidInputDrawsNothing) {
  TPixelFrame frame;
  frame.Canvas.FillRect(NAN, 0, 10, 10, Red);
  frame.Canvas.FillRect(0, 0, INFINITY, 10, Red);
  frame.Canvas.FillRect(0, 0, 10, 10, Rgba(255, 0, 0, 0));
  frame.Canvas.DrawLine(0, 5, 40, 5, Red, 0, TLumoraTextDecorationStyle::Solid);
  frame.Canvas.DrawLine(0, 5, 40, 5, Red, -2, TLumoraTextDecorationStyle::Solid);
  frame.Canvas.StrokeRect(0, 0, 20, 20, Red, 0);
  const std::vector<float> halfPoint{0, 5, 40};
  frame.Canvas.DrawPolyline(halfPoint, Red, 4);
  EXPECT_EQ(frame.At(0, 0), Clear);
  EXPECT_EQ(frame.At(5, 5), Clear);
}

TEST(QtCanvasShapes, PolylinesNeedTwoPoints) {
  TPixelFrame frame;
  const std::vector<float> segment{0, 5, 30, 5};
  frame.Canvas.DrawPolyline(segment, Red, 2);
  EXPECT_EQ(frame.At(15, 5), Opaque(Red));
  EXPECT_EQ(frame.At(15, 7), Clear);
}

// Dotted: round dots one width across, two widths apart. Dashed: dashes and
// gaps two widths long, so with round caps three widths show, then one gap.
TEST(QtCanvasShapes, DottedAndDashedLines) {
  TPixelFrame frame(48, 40);
  frame.Canvas.DrawLine(0, 4, 48, 4, Red, 4, TLumoraTextDecorationStyle::Dotted);
  frame.Canvas.DrawLine(0, 20, 48, 20, Red, 4, TLumoraTextDecorationStyle::Dashed);
  frame.Canvas.DrawLine(0, 32, 48, 32, Red, 4, TLumoraTextDecorationStyle::Wavy);  // drawn solid
  EXPECT_EQ(frame.At(8, 4), Opaque(Red));
  EXPECT_EQ(frame.At(4, 4), Clear);
  EXPECT_EQ(frame.At(16, 4), Opaque(Red));
  EXPECT_EQ(frame.At(8, 20), Opaque(Red));
  EXPECT_EQ(frame.At(11, 20), Clear);
  EXPECT_EQ(frame.At(15, 20), Opaque(Red));
  EXPECT_EQ(frame.At(11, 32), Opaque(Red));
}

TEST(QtCanvasBorders, ASolidTopSideIsALineAlongTheInside) {
  TPixelFrame frame(100, 50);
  TLumoraBorders borders;
  borders.Top = TLumoraBorder{3, Solid, Red};
  frame.Canvas.DrawBorders(borders, TLumoraPosition{0, 0, 100, 50}, false);
  EXPECT_EQ(frame.At(0, 0), Opaque(Red));
  EXPECT_EQ(frame.At(99, 2), Opaque(Red));
  EXPECT_EQ(frame.At(50, 3), Clear);
  EXPECT_EQ(frame.At(0, 25), Clear);
}

// Rounded dashed borders Qt dashes are charged to the frame's dash budget
// by their length, and only where they can show: a frame of a tall page
// draws every box on it.
TEST(QtCanvasBorders, RoundedDashesTakeTheFramesBudgetWhereTheyShow) {
  TPixelFrame frame(100, 60);
  TLumoraBorders borders = AllSides(2, Dashed, Red);
  borders.Radii = Radii(8);
  auto left = [&] { return frame.Canvas.DashesLeft().Steps; };
  const double full = left();
  frame.Canvas.DrawBorders(borders, TLumoraPosition{10, 900, 80, 40}, false);  // below the frame
  EXPECT_EQ(left(), full);
  frame.Canvas.DrawBorders(borders, TLumoraPosition{10, 10, 80, 40}, false);
  // Some 222 px of control polygon in periods of 8 px, each a dash and a gap
  // walked and a dash 2 px wide drawn.
  EXPECT_NEAR((full - left()) / (2 + DashFigureSteps(2)), 28, 2);
}

// Every style on all four sides of a 6-pixel border around a 60 x 40 box,
// read in the middle of the top and bottom sides.
TEST(QtCanvasBorders, TheTenStyles) {
  const TLumoraWebColor color = Rgba(200, 100, 50);
  const TPixel plain = Opaque(color), dark{100, 50, 25, 255}, light{227, 177, 152, 255};
  struct TCase {
    TLumoraBorderStyle Style;
    std::vector<std::pair<int, int>> Painted, Empty;  // points on the top side
    TPixel Top, Bottom;
  };
  const std::vector<TCase> cases = {
      {None, {}, {{30, 3}}, Clear, Clear},
      {Hidden, {}, {{30, 3}}, Clear, Clear},
      {Solid, {{30, 0}, {30, 5}}, {{30, 6}}, plain, plain},
      {Groove, {{30, 5}}, {{30, 6}}, plain, plain},
      {Ridge, {{30, 5}}, {{30, 6}}, plain, plain},
      // Lines of width 2 at 1 and 5.
      {Double, {{30, 0}, {30, 1}, {30, 4}, {30, 5}}, {{30, 2}, {30, 6}}, Clear, Clear},
      // Dots 6 across every 12 pixels from the left edge.
      {Dotted, {{12, 3}, {24, 3}}, {{18, 3}, {30, 0}}, Clear, Clear},
      // Dashes 12 long from the left edge, 12 apart.
      {Dashed, {{30, 3}, {8, 3}}, {{18, 3}, {42, 3}}, plain, plain},
      {Inset, {{30, 3}}, {}, dark, light},
      {Outset, {{30, 3}}, {}, light, dark},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(KeywordIndex(c.Style));
    TPixelFrame frame(60, 40);
    frame.Canvas.DrawBorders(AllSides(6, c.Style, color), TLumoraPosition{0, 0, 60, 40}, false);
    for (auto [x, y] : c.Painted) EXPECT_EQ(frame.At(x, y).A, 255) << x << "," << y;
    for (auto [x, y] : c.Empty) EXPECT_EQ(frame.At(x, y), Clear) << x << "," << y;
    if (c.Style != Dotted) {
      EXPECT_EQ(frame.At(30, 3), c.Top);
      EXPECT_EQ(frame.At(30, 37), c.Bottom);
    }
    EXPECT_EQ(frame.At(30, 20), Clear);
  }
}

TEST(QtCanvasBorders, DoubleLinesAreAtLeastOnePixelWide) {
  TPixelFrame frame;
  TLumoraBorders borders;
  borders.Top = TLumoraBorder{2, Double, Red};  // two lines of width 1 at 0.5 and 1.5
  frame.Canvas.DrawBorders(borders, TLumoraPosition{0, 0, 40, 40}, false);
  EXPECT_EQ(frame.At(20, 0), Opaque(Red));
  EXPECT_EQ(frame.At(20, 1), Opaque(Red));
  EXPECT_EQ(frame.At(20, 2), Clear);
}

TEST(QtCanvasBorders, RoundedBordersLieInsideTheBoxInTheTopSidesColour) {
  TPixelFrame frame(100, 50);
  TLumoraBorders borders = AllSides(4, Solid, Blue);
  borders.Top.Color = Red;
  borders.Radii = Radii(10);
  frame.Canvas.DrawBorders(borders, TLumoraPosition{0, 0, 100, 50}, false);
  for (int y : {0, 3, 46, 49}) EXPECT_EQ(frame.At(50, y), Opaque(Red)) << y;
  for (int x : {0, 3, 96, 99}) EXPECT_EQ(frame.At(x, 25), Opaque(Red)) << x;
  EXPECT_EQ(frame.At(50, 4), Clear);
  EXPECT_EQ(frame.At(50, 45), Clear);
  EXPECT_EQ(frame.At(4, 25), Clear);
  EXPECT_EQ(frame.At(95, 25), Clear);
  EXPECT_EQ(frame.At(0, 0), Clear);
}

// A rounded border of each style and width around a box at (10, 10): no
// paint outside the box, paint at the inner end of the top side's width,
// none just inside it.
TEST(QtCanvasBorders, RoundedBordersOfEveryStyleStayInsideTheBox) {
  struct TCase {
    TLumoraBorderStyle Style;
    float Width;
  };
  const std::vector<TCase> cases = {{Solid, 1},  {Solid, 4},  {Solid, 12}, {Double, 3},
                                    {Double, 9}, {Dashed, 4}, {Dotted, 6}, {Groove, 5},
                                    {Ridge, 5},  {Inset, 5},  {Outset, 5}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(KeywordIndex(c.Style)) + " width " + std::to_string(c.Width));
    TPixelFrame frame(100, 70);
    TLumoraBorders borders = AllSides(c.Width, c.Style, Red);
    borders.Radii = Radii(16);
    frame.Canvas.DrawBorders(borders, TLumoraPosition{10, 10, 80, 50}, false);
    for (int x = 0; x < 100; ++x)
      for (int y = 0; y < 70; ++y)
        if (x < 10 || x >= 90 || y < 10 || y >= 60) {
          ASSERT_EQ(frame.At(x, y), Clear) << x << "," << y;
        }
    const int inner = 10 + int(c.Width);
    EXPECT_EQ(frame.At(50, inner), Clear);
    // Dots and dashes leave gaps where a probe may fall.
    if (c.Style == Dotted || c.Style == Dashed) continue;
    EXPECT_EQ(frame.At(50, inner - 1).A, 255);
    EXPECT_EQ(frame.At(50, 10).A, 255);
  }
}

TEST(QtCanvasBorders, AHiddenTopSideKeepsRoundedBordersStraight) {
  TPixelFrame frame(100, 50);
  TLumoraBorders borders = AllSides(4, Solid, Blue);
  borders.Top.Style = Hidden;
  borders.Radii = Radii(10);
  frame.Canvas.DrawBorders(borders, TLumoraPosition{0, 0, 100, 50}, false);
  EXPECT_EQ(frame.At(50, 1), Clear);
  EXPECT_EQ(frame.At(0, 0), Opaque(Blue));
  EXPECT_EQ(frame.At(3, 25), Opaque(Blue));
  EXPECT_EQ(frame.At(4, 25), Clear);
}

// --- The current path ---

void Square(TLumoraCanvas& canvas, float x, float y, float size) {
  canvas.MoveTo(x, y);
  canvas.LineTo(x + size, y);
  canvas.LineTo(x + size, y + size);
  canvas.LineTo(x, y + size);
  canvas.ClosePath();
}

TEST(QtCanvasPath, MoveToStartsAPathAndConsumingEndsIt) {
  TPixelFrame frame;
  TLumoraQtCanvas& canvas = frame.Canvas;
  canvas.LineTo(40, 40);  // no figure: ignored
  Square(canvas, 0, 0, 10);
  canvas.FillPath(Red, false);
  canvas.LineTo(40, 0);  // the path was consumed
  canvas.FillPath(Blue, false);
  canvas.StrokePath(Blue, 4);
  EXPECT_EQ(frame.At(5, 5), Opaque(Red));
  EXPECT_EQ(frame.At(30, 30), Clear);
  EXPECT_EQ(frame.At(11, 5), Clear);
}

TEST(QtCanvasPath, FillRules) {
  TPixelFrame frame;
  for (bool evenOdd : {false, true}) {
    const float x = evenOdd ? 20 : 0;
    Square(frame.Canvas, x, 0, 20);
    Square(frame.Canvas, x + 5, 5, 10);
    frame.Canvas.FillPath(Red, evenOdd);
  }
  EXPECT_EQ(frame.At(10, 10), Opaque(Red));
  EXPECT_EQ(frame.At(30, 10), Clear);
  EXPECT_EQ(frame.At(22, 10), Opaque(Red));
}

TEST(QtCanvasPath, FillStrokeSkipsTransparentParts) {
  TPixelFrame frame;
  Square(frame.Canvas, 10, 10, 20);
  frame.Canvas.FillStrokePath(Rgba(0, 0, 0, 0), Blue, 2, false);
  EXPECT_EQ(frame.At(20, 20), Clear);
  EXPECT_EQ(frame.At(10, 20), Opaque(Blue));
}

// Dash lengths are CSS pixels; the list repeats when odd, a list summing to
// 0 or holding a negative length is solid.
TEST(QtCanvasPath, DashedStrokes) {
  struct TCase {
    std::vector<float> Dashes;
    float Offset;
    std::vector<int> Painted, Empty;
  };
  const std::vector<TCase> cases = {
      {{4, 2}, 0, {0, 3, 6, 9}, {4, 5, 10}},
      {{4, 2}, 2, {0, 1, 4, 7}, {2, 3, 8}},
      {{4, 2, 1}, 0, {0, 6, 11, 12}, {4, 5, 8, 13}},  // 4 2 1 4 2 1
      {{0, 0}, 0, {0, 5, 10}, {}},
      {{4, -2}, 0, {0, 5, 10}, {}},
  };
  for (const TCase& c : cases) {
    TPixelFrame frame;
    frame.Canvas.SetDashPattern(c.Dashes, c.Offset);
    frame.Canvas.MoveTo(0, 5);
    frame.Canvas.LineTo(40, 5);
    frame.Canvas.StrokePath(Red, 2);
    SCOPED_TRACE(c.Offset);
    for (int x : c.Painted) EXPECT_EQ(frame.At(x, 5), Opaque(Red)) << x;
    for (int x : c.Empty) EXPECT_EQ(frame.At(x, 5), Clear) << x;
  }
}

TEST(QtCanvasPath, CapsAndJoinsOfPathStrokes) {
  TPixelFrame frame;
  frame.Canvas.SetLineStyle(TLumoraLineCap::Square, TLumoraLineJoin::Miter);
  frame.Canvas.MoveTo(10, 5);
  frame.Canvas.LineTo(30, 5);
  frame.Canvas.StrokePath(Red, 4);
  // A sharp turn beyond the miter limit of 4 is bevelled.
  frame.Canvas.MoveTo(0, 20);
  frame.Canvas.LineTo(30, 25);
  frame.Canvas.LineTo(0, 30);
  frame.Canvas.StrokePath(Blue, 2);
  EXPECT_EQ(frame.At(9, 5), Opaque(Red));
  EXPECT_EQ(frame.At(7, 5), Clear);
  EXPECT_EQ(frame.At(29, 25), Opaque(Blue));
  EXPECT_EQ(frame.At(33, 25), Clear);
}

// Figures of one straight segment enclose nothing and are skipped; one more
// point or a curve anywhere in the path makes it a shape to fill.
TEST(QtCanvasPath, OnlyFiguresOfOneSegmentAreSkipped) {
  struct TStep {
    char Kind;  // M, L, C (to x, y through (40, 0) and (40, 40)) or Z
    float X, Y;
  };
  struct TCase {
    std::string Name;
    std::vector<TStep> Steps;
    int InsideX, InsideY;  // a pixel the fill covers; -1: nothing painted
  };
  const std::vector<TCase> cases = {
      {"a line", {{'M', 0, 0}, {'L', 30, 20}}, -1, -1},
      {"a closed line", {{'M', 0, 0}, {'L', 30, 20}, {'Z', 0, 0}}, -1, -1},
      {"two lines", {{'M', 0, 0}, {'L', 30, 20}, {'M', 5, 30}, {'L', 35, 30}}, -1, -1},
      {"an open triangle", {{'M', 0, 0}, {'L', 30, 0}, {'L', 0, 30}}, 5, 5},
      {"a line, then a triangle",
       {{'M', 0, 39}, {'L', 39, 39}, {'M', 0, 0}, {'L', 30, 0}, {'L', 0, 30}},
       5,
       5},
      {"back to the start, then on",
       {{'M', 0, 0}, {'L', 30, 0}, {'L', 0, 0}, {'L', 0, 30}, {'L', 30, 30}},
       5,
       20},
      {"a curve", {{'M', 0, 0}, {'C', 0, 40}}, 20, 20},
  };
  for (const TCase& c : cases) {
    TPixelFrame frame;
    for (const TStep& step : c.Steps) {
      if (step.Kind == 'M') frame.Canvas.MoveTo(step.X, step.Y);
      if (step.Kind == 'L') frame.Canvas.LineTo(step.X, step.Y);
      if (step.Kind == 'C') frame.Canvas.CubicTo(40, 0, 40, 40, step.X, step.Y);
      if (step.Kind == 'Z') frame.Canvas.ClosePath();
    }
    frame.Canvas.FillPath(Red, false);
    if (c.InsideX >= 0) {
      EXPECT_EQ(frame.At(c.InsideX, c.InsideY), Opaque(Red)) << c.Name;
      continue;
    }
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x)
        ASSERT_EQ(frame.At(x, y), Clear) << c.Name << " " << x << "," << y;
  }
}

TEST(QtCanvasPath, NonFiniteCoordinatesDrawNothing) {
  TPixelFrame frame;
  frame.Canvas.MoveTo(0, 0);
  frame.Canvas.LineTo(NAN, 10);
  frame.Canvas.LineTo(20, 20);
  frame.Canvas.FillPath(Red, false);
  frame.Canvas.SaveState();
  frame.Canvas.MoveTo(0, 0);
  frame.Canvas.LineTo(INFINITY, 0);
  frame.Canvas.LineTo(0, 40);
  frame.Canvas.ClipPath(false);  // clips everything away
  frame.Canvas.FillRect(0, 0, 40, 40, Blue);
  frame.Canvas.RestoreState();
  frame.Canvas.FillRect(30, 0, 10, 10, Blue);
  EXPECT_EQ(frame.At(5, 10), Clear);
  EXPECT_EQ(frame.At(35, 5), Opaque(Blue));
}

}  // namespace
}  // namespace lumora::testing
