/*
 * Draws small SVG snippets and checks the renderer calls they cause. Draw turns a snippet into a
 * text log with one call per line, and the table-driven shape cases compare that log whole, from
 * SaveState to RestoreState. The marker tests read matrices out of the log with MarkerFrames or
 * search it for a fragment, since the marked shape adds calls of its own. Two tests skip the
 * document and send path data or an ellipse straight to a sink. Expected numbers are printed
 * floats, so reordering arithmetic can change them without a visible change in the shape.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "RecordingSvgRenderer.h"
#include "render/svg/SvgMarkerVertices.h"
#include "render/svg/SvgShapes.h"

namespace lumora {
namespace {

using svgtest::TRecordingSvgRenderer;

// The content goes inside a document element. A snippet that draws nothing gives an empty log.
std::string Draw(const std::string& content) { return svgtest::DrawSvgContent(content); }

// Log is compared for equality, so an extra or missing state call fails a case just as a wrong
// coordinate does. Name appears in the failure message.
struct ShapeCase {
  const char* Name;
  std::string Content;
  std::string Log;
};

// The paint call of a shape that sets no paint of its own. It is a std::string so that + can join
// it to the literals around it; neighbouring literals merge before + applies.
const std::string kPaint = "PaintPath fill=#000000ff stroke=none width=1\n";

// Each corner is one cubic whose control points lie about 0.5523 of the radius from the arc's
// ends: with rx 10 and width 100 the top edge ends at 90 and the first control is at 95.52285. In
// the clamping case both radii become 80, then 50 and 25, which leaves edges of no length, and
// those LineTo calls are still expected.
TEST(SvgShapes, RectsAndTheirCorners) {
  const ShapeCase cases[] = {
      {"no width, no calls at all", "<rect width='0' height='10'/><rect width='10'/>", ""},
      {"square corners", "<rect x='1' y='2' width='3' height='4'/>",
       "SaveState\nMoveTo 1 2\nLineTo 4 2\nLineTo 4 6\nLineTo 1 6\nClosePath\n" + kPaint +
           "RestoreState\n"},
      {"ry follows rx", "<rect width='100' height='50' rx='10'/>",
       "SaveState\nMoveTo 10 0\nLineTo 90 0\nCubicTo 95.52285 0 100 4.4771523 100 10\n"
       "LineTo 100 40\nCubicTo 100 45.522846 95.52285 50 90 50\nLineTo 10 50\n"
       "CubicTo 4.4771523 50 0 45.522846 0 40\nLineTo 0 10\nCubicTo 0 4.4771523 4.4771523 0 10 0\n"
       "ClosePath\n" +
           kPaint + "RestoreState\n"},
      // ry takes 80 from rx before each is cut to half the side.
      {"radii clamp to half the sides", "<rect width='100' height='50' rx='80'/>",
       "SaveState\nMoveTo 50 0\nLineTo 50 0\nCubicTo 77.61424 0 100 11.192881 100 25\n"
       "LineTo 100 25\nCubicTo 100 38.80712 77.61424 50 50 50\nLineTo 50 50\n"
       "CubicTo 22.385761 50 0 38.80712 0 25\nLineTo 0 25\nCubicTo 0 11.192881 22.385761 0 50 0\n"
       "ClosePath\n" +
           kPaint + "RestoreState\n"},
      {"rx follows ry", "<rect width='10' height='10' ry='2'/>",
       "SaveState\nMoveTo 2 0\nLineTo 8 0\nCubicTo 9.104569 0 10 0.89543045 10 2\n"
       "LineTo 10 8\nCubicTo 10 9.104569 9.104569 10 8 10\nLineTo 2 10\n"
       "CubicTo 0.89543045 10 0 9.104569 0 8\nLineTo 0 2\nCubicTo 0 0.89543045 0.89543045 0 2 0\n"
       "ClosePath\n" +
           kPaint + "RestoreState\n"},
      {"an explicit ry of 0 keeps flat corner curves",
       "<rect width='100' height='50' rx='10' ry='0'/>",
       "SaveState\nMoveTo 10 0\nLineTo 90 0\nCubicTo 95.52285 0 100 0 100 0\n"
       "LineTo 100 50\nCubicTo 100 50 95.52285 50 90 50\nLineTo 10 50\n"
       "CubicTo 4.4771523 50 0 50 0 50\nLineTo 0 0\nCubicTo 0 0 4.4771523 0 10 0\n"
       "ClosePath\n" +
           kPaint + "RestoreState\n"},
  };
  // EXPECT lets the remaining cases run after a mismatch.
  for (const ShapeCase& c : cases) EXPECT_EQ(Draw(c.Content), c.Log) << c.Name;
}

// A circle or ellipse is a MoveTo, four quarter-turn cubics and a ClosePath; for r 10 the control
// offset is 5.5228477. A line without a stroke logs nothing at all, and an odd last number in
// points is dropped before the points are counted, so '0 0 10' is one point and draws nothing. The
// arc in the path case ends at y 8.742278e-07 rather than 0, a rounding remainder that the exact
// comparison includes.
TEST(SvgShapes, CirclesEllipsesLinesAndPolylines) {
  const ShapeCase cases[] = {
      // Clockwise from the right, where dash patterns start.
      {"circle from the right, clockwise", "<circle r='10'/>",
       "SaveState\nMoveTo 10 0\nCubicTo 10 5.5228477 5.5228477 10 0 10\n"
       "CubicTo -5.5228477 10 -10 5.5228477 -10 0\nCubicTo -10 -5.5228477 -5.5228477 -10 0 -10\n"
       "CubicTo 5.5228477 -10 10 -5.5228477 10 0\nClosePath\n" +
           kPaint + "RestoreState\n"},
      {"ellipse", "<ellipse cx='1' cy='2' rx='4' ry='2'/>",
       "SaveState\nMoveTo 5 2\nCubicTo 5 3.1045694 3.209139 4 1 4\n"
       "CubicTo -1.2091391 4 -3 3.1045694 -3 2\nCubicTo -3 0.89543045 -1.2091391 0 1 0\n"
       "CubicTo 3.209139 0 5 0.89543045 5 2\nClosePath\n" +
           kPaint + "RestoreState\n"},
      {"no radius, no ellipse", "<circle r='0'/><circle r='-1'/><ellipse/><ellipse rx='auto'/>",
       ""},
      // A missing or auto radius takes the other's length.
      {"one radius, a circle", "<ellipse rx='5'/>",
       "SaveState\nMoveTo 5 0\nCubicTo 5 2.7614238 2.7614238 5 0 5\n"
       "CubicTo -2.7614238 5 -5 2.7614238 -5 0\nCubicTo -5 -2.7614238 -2.7614238 -5 0 -5\n"
       "CubicTo 2.7614238 -5 5 -2.7614238 5 0\nClosePath\n" +
           kPaint + "RestoreState\n"},
      {"auto radius", "<ellipse rx='auto' ry='5'/>",
       "SaveState\nMoveTo 5 0\nCubicTo 5 2.7614238 2.7614238 5 0 5\n"
       "CubicTo -2.7614238 5 -5 2.7614238 -5 0\nCubicTo -5 -2.7614238 -2.7614238 -5 0 -5\n"
       "CubicTo 2.7614238 -5 5 -2.7614238 5 0\nClosePath\n" +
           kPaint + "RestoreState\n"},
      {"a line needs a stroke", "<line x2='10' y2='10'/>", ""},
      {"a stroked line", "<line x1='1' x2='10' y2='10' stroke='red'/>",
       "SaveState\nMoveTo 1 0\nLineTo 10 10\nPaintPath fill=#000000ff stroke=#ff0000ff width=1\n"
       "RestoreState\n"},
      {"a dangling number is ignored", "<polyline points='0 0 10 0 10'/>",
       "SaveState\nMoveTo 0 0\nLineTo 10 0\n" + kPaint + "RestoreState\n"},
      {"fewer than two points", "<polyline points='0 0 10'/><polygon points=''/>", ""},
      {"a polygon closes", "<polygon points='0,0 10,0 10,10'/>",
       "SaveState\nMoveTo 0 0\nLineTo 10 0\nLineTo 10 10\nClosePath\n" + kPaint + "RestoreState\n"},
      {"a path, arcs as cubics", "<path d='M0 0 H10 A5 5 0 0 1 20 0 z'/>",
       "SaveState\nMoveTo 0 0\nLineTo 10 0\nCubicTo 10 -2.761424 12.238576 -5 15 -5\n"
       "CubicTo 17.761423 -5 20 -2.761423 20 8.742278e-07\nClosePath\n" +
           kPaint + "RestoreState\n"},
      {"an empty d draws nothing", "<path d=''/><path/>", ""},
      {"shapes are masked as groups are",
       "<mask id='m'><image href='data:,x' width='1' height='1'/></mask>"
       "<rect width='1' height='1' mask='url(#m)' opacity='0.5'/>",
       "SaveState\nBeginMask data:,x 0 0 1 1\nBeginLayer 0.5\nMoveTo 0 0\nLineTo 1 0\nLineTo 1 "
       "1\nLineTo 0 1\nClosePath\n" +
           kPaint + "EndLayer\nEndMask\nRestoreState\n"},
  };
  for (const ShapeCase& c : cases) EXPECT_EQ(Draw(c.Content), c.Log) << c.Name;
}

// Horizontal percentages refer to the width, vertical ones to the height: x 10% is 30, y 10% is
// 15, and a width of 50% ends the rect at 30 + 150 = 180. An ex is half an em, so 2ex at font size
// 10 is 10. A stroke width uses sqrt((300² + 150²) / 2) = 237.17, of which 10% is 23.717083. In
// the nested svg the same percentages refer to 100 x 50.
TEST(SvgShapes, LengthsResolveAgainstTheViewportAndTheFont) {
  // The document's viewport is 300 x 150.
  const ShapeCase cases[] = {
      {"percentages", "<rect x='10%' y='10%' width='50%' height='20%'/>",
       "SaveState\nMoveTo 30 15\nLineTo 180 15\nLineTo 180 45\nLineTo 30 45\nClosePath\n" + kPaint +
           "RestoreState\n"},
      {"em and ex", "<rect font-size='10' x='1em' width='2ex' height='1em'/>",
       "SaveState\nMoveTo 10 0\nLineTo 20 0\nLineTo 20 10\nLineTo 10 10\nClosePath\n" + kPaint +
           "RestoreState\n"},
      {"a line in percentages", "<line x1='10%' x2='50%' y2='100%' stroke='red'/>",
       "SaveState\nMoveTo 30 0\nLineTo 150 150\n"
       "PaintPath fill=#000000ff stroke=#ff0000ff width=1\nRestoreState\n"},
      {"a stroke width of the normalised diagonal",
       "<line x2='1' stroke='red' stroke-width='10%'/><line x2='1' stroke='red' "
       "font-size='4' stroke-width='0.5em'/>",
       "SaveState\nMoveTo 0 0\nLineTo 1 0\nPaintPath fill=#000000ff stroke=#ff0000ff "
       "width=23.717083\nRestoreState\nSaveState\nMoveTo 0 0\nLineTo 1 0\n"
       "PaintPath fill=#000000ff stroke=#ff0000ff width=2\nRestoreState\n"},
      {"inside a nested viewport",
       "<svg width='100' height='50' overflow='visible'><rect width='50%' height='50%'/></svg>",
       "SaveState\nSaveState\nMoveTo 0 0\nLineTo 50 0\nLineTo 50 25\nLineTo 0 25\n"
       "ClosePath\n" +
           kPaint + "RestoreState\nRestoreState\n"},
  };
  for (const ShapeCase& c : cases) EXPECT_EQ(Draw(c.Content), c.Log) << c.Name;
}

// A child can switch visibility back on, so a hidden group must still be walked. The group and its
// visible rect each log a SaveState, while the hidden rect leaves no trace.
TEST(SvgShapes, HiddenShapesDrawNothingButVisibleDescendantsDo) {
  EXPECT_EQ(Draw("<rect width='1' height='1' visibility='hidden'/>"
                 "<circle r='1' style='visibility:collapse'/>"),
            "");
  EXPECT_EQ(Draw("<g visibility='hidden'><rect width='1' height='1'/>"
                 "<rect width='2' height='2' visibility='visible'/></g>"),
            "SaveState\nSaveState\nMoveTo 0 0\nLineTo 2 0\nLineTo 2 2\nLineTo 0 2\nClosePath\n" +
                kPaint + "RestoreState\nRestoreState\n");
}

// DrawImage logs the href, then x, y, width and height. The wrappers must nest in a fixed order:
// transform, mask, opacity layer, then the image, closed in reverse. The mask's own image shows up
// as the BeginMask line.
TEST(SvgShapes, Images) {
  const ShapeCase cases[] = {
      {"a data URI goes to the hook unchanged",
       "<image x='1' y='2' width='3' height='4' href='data:image/png;base64,AAAA'/>",
       "SaveState\nDrawImage data:image/png;base64,AAAA 1 2 3 4\nRestoreState\n"},
      {"no size or no href",
       "<image width='0' height='4' href='data:,x'/><image width='3' height='4'/>", ""},
      {"images get every wrapper",
       "<mask id='m'><image href='data:,m' width='5' height='6'/></mask>"
       "<image transform='scale(2)' opacity='0.5' mask='url(#m)' width='3' height='4' "
       "href='data:,x'/>",
       "SaveState\nConcatTransform 2 0 0 2 0 0\nBeginMask data:,m 0 0 5 6\nBeginLayer 0.5\n"
       "DrawImage data:,x 0 0 3 4\nEndLayer\nEndMask\nRestoreState\n"},
  };
  for (const ShapeCase& c : cases) EXPECT_EQ(Draw(c.Content), c.Log) << c.Name;
}

// Angles are degrees with y pointing down, so 90 is downwards. An inner vertex takes the middle of
// the incoming and outgoing directions: 0 and 90 give 45. In the closed triangle the closing
// segment runs at 225, so (10, 10) gets (90 + 225) / 2 = 157.5 and the start gets (-135 + 0) / 2 =
// -67.5. Drawing on after z adds a second vertex at (0, 0), with the direction of the new segment.
TEST(SvgShapes, MarkerVerticesAndDirections) {
  struct VertexCase {
    const char* Data;
    std::vector<TLumoraSvgMarkerVertex> Vertices;
  };
  const VertexCase cases[] = {
      {"M0 0 C 0 10 10 10 10 0", {{0, 0, 90}, {10, 0, -90}}},
      {"M1 1 l 10 0 v 10", {{1, 1, 0}, {11, 1, 45}, {11, 11, 90}}},
      // Quadratic curves point along their control; arcs along their tangent.
      {"M0 0 Q 0 10 10 10", {{0, 0, 90}, {10, 10, 0}}},
      {"M0 0 A 5 5 0 0 1 10 0", {{0, 0, -90}, {10, 0, 90}}},
      // A control point on its end gives way to the next one.
      {"M0 0 C 0 0 10 10 10 0", {{0, 0, 45}, {10, 0, -90}}},
      // A close returns to the start; drawing on starts again from there.
      {"M0 0 L10 0 L10 10 z l 0 5",
       {{0, 0, -67.5f}, {10, 0, 45}, {10, 10, 157.5f}, {0, 0, -67.5f}, {0, 0, 90}, {0, 5, 90}}},
      {"M3 4", {{3, 4, 0}}},
      {"", {}},
  };
  for (const VertexCase& c : cases) {
    // A new sink for each case, since a sink gathers the vertices of what is emitted into it.
    TLumoraSvgMarkerVertexSink sink;
    EmitPath(ParsePathData(c.Data), sink);
    // Read after the whole path is emitted: the angle of a vertex also depends on the segment that
    // follows it, or on the closing one.
    const std::vector<TLumoraSvgMarkerVertex> vertices = sink.Vertices();
    // ASSERT, because the loop below indexes both lists by the same i.
    ASSERT_EQ(vertices.size(), c.Vertices.size()) << c.Data;
    for (size_t i = 0; i < vertices.size(); ++i) {
      EXPECT_NEAR(vertices[i].X, c.Vertices[i].X, 1e-4) << c.Data << " " << i;
      EXPECT_NEAR(vertices[i].Y, c.Vertices[i].Y, 1e-4) << c.Data << " " << i;
      // Angles are compared without wrapping, so 157.5 and -202.5 would count as different here.
      EXPECT_NEAR(vertices[i].Angle, c.Vertices[i].Angle, 1e-3) << c.Data << " " << i;
    }
  }
}

TEST(SvgShapes, MappedOutlinesKeepTheirShape) {
  // A rotated quarter turn: the ellipse outline maps point by point.
  TRecordingSvgRenderer r;
  // The sink maps each point before passing it to r. The ellipse starts at (2, 0), which a turn by
  // 90 degrees takes to (2 cos 90, 2 sin 90); in double precision that cosine is about 6.1e-17,
  // hence the tiny x expected below.
  TLumoraSvgMappedSink sink(r, MatrixRotate(90));
  EmitEllipse(sink, 0, 0, 2, 1);
  ASSERT_EQ(r.Log.size(), 5u);
  EXPECT_EQ(r.Log[0], "MoveTo 1.2246469e-16 2");
  // A near identity passes points unchanged.
  r.Log.clear();
  // Mapping by this matrix would log an x of about 1.50005, so the plain 1.5 expected below shows
  // that the matrix was not applied.
  TLumoraSvgMappedSink same(r, TLumoraSvgMatrix::Create(1, 0, 0, 1, 0.00005f, 0));
  same.LineTo(1.5f, 2.5f);
  EXPECT_EQ(r.Log[0], "LineTo 1.5 2.5");
}

// Where the markers of a document land: for each marker drawn, the frame
// its content is drawn in, read from the ConcatTransform after its
// SaveState (refX and refY 0, so the translation is the position).
struct MarkerFrame {
  // Angle is in degrees. Scale is the length of the transformed x axis.
  float X, Y, Angle, Scale;
};

// Keeps a ConcatTransform only when the line before it is SaveState. A shape with a transform
// attribute logs the same pair, so the documents given to this function must not use one, or its
// matrix would be counted as a marker.
std::vector<MarkerFrame> MarkerFrames(const std::string& log) {
  std::vector<MarkerFrame> frames;
  std::istringstream lines(log);
  std::string line, previous;
  while (std::getline(lines, line)) {
    if (previous == "SaveState" && line.rfind("ConcatTransform ", 0) == 0) {
      // 16 is the length of "ConcatTransform " with its space.
      std::istringstream numbers(line.substr(16));
      float a, b, c, d, e, f;
      numbers >> a >> b >> c >> d >> e >> f;
      // (a, b) is where the x axis goes, so its direction is the rotation and its length the
      // scale. A marker at 45 degrees on a stroke of width 3 has a = b = 2.1213, which gives back
      // 45 and 3.
      frames.push_back({e, f, static_cast<float>(std::atan2(b, a) * 180 / M_PI), std::hypot(a, b)});
    }
    previous = line;
  }
  return frames;
}

// %ATTR% is a placeholder that WithMarker fills, perhaps with nothing. The template sets no refX
// or refY, which keeps the translation equal to the vertex.
const std::string kArrow =
    "<marker id='m' markerWidth='4' markerHeight='4' %ATTR%><path d='M0 0 L1 0'/></marker>";

std::string WithMarker(const std::string& markerAttributes, const std::string& shape) {
  std::string marker = kArrow;
  // The 6 is the length of %ATTR%.
  marker.replace(marker.find("%ATTR%"), 6, markerAttributes);
  return marker + shape;
}

// By default a marker grows with the stroke width, so the line of width 3 expects scale 3; with
// userSpaceOnUse a width of 4 still gives 1. An unstroked line paints nothing but keeps its
// markers. With auto-start-reverse just the start marker turns round, from 0 to 180. An id that
// belongs to something other than a marker yields no frames.
TEST(SvgShapes, MarkersAtTheVertices) {
  struct MarkerCase {
    const char* Name;
    std::string Content;
    std::vector<MarkerFrame> Frames;
  };
  const std::string both = "marker-start='url(#m)' marker-end='url(#m)'";
  const std::string all = both + " marker-mid='url(#m)'";
  const std::string autoOrient = "orient='auto'";
  const MarkerCase cases[] = {
      {"polyline",
       WithMarker(autoOrient, "<polyline points='0,0 10,0 10,10' " + both + "/>"),
       {{0, 0, 0, 1}, {10, 10, 90, 1}}},
      // Mid markers halve the turn at each inner vertex.
      {"mid markers",
       WithMarker(autoOrient, "<polyline points='0,0 10,0 10,10 20,10' " + all + "/>"),
       {{0, 0, 0, 1}, {10, 0, 45, 1}, {10, 10, 45, 1}, {20, 10, 0, 1}}},
      // The ends of a closed outline are one corner, between the closing
      // segment and the first.
      {"polygon",
       WithMarker(autoOrient, "<polygon points='0,0 10,0 10,10' " + all + "/>"),
       {{0, 0, -67.5f, 1}, {10, 0, 45, 1}, {10, 10, 157.5f, 1}, {0, 0, -67.5f, 1}}},
      {"a later subpath's start is a mid vertex",
       WithMarker(autoOrient, "<path d='M0 0 L5 0 M0 5 L0 10' " + all + "/>"),
       {{0, 0, 0, 1}, {5, 0, 0, 1}, {0, 5, 90, 1}, {0, 10, 90, 1}}},
      {"dangling number",
       WithMarker(autoOrient, "<polyline points='0 0 10 0 10' " + both + "/>"),
       {{0, 0, 0, 1}, {10, 0, 0, 1}}},
      {"path curve",
       WithMarker(autoOrient, "<path d='M0 0 C 0 10 10 10 10 0' " + both + "/>"),
       {{0, 0, 90, 1}, {10, 0, -90, 1}}},
      {"a lone point has both ends", WithMarker("", "<path d='M3 4' " + both + "/>"),
       {{3, 4, 0, 1}, {3, 4, 0, 1}}},
      {"unfilled, unstroked path still has markers",
       WithMarker(autoOrient, "<path fill='none' d='M0 0 L0 5' marker-end='url(#m)'/>"),
       {{0, 5, 90, 1}}},
      {"line",
       WithMarker(autoOrient, "<line x2='5' y2='5' stroke='red' stroke-width='3' " + both + "/>"),
       {{0, 0, 45, 3}, {5, 5, 45, 3}}},
      {"unstroked line", WithMarker(autoOrient, "<line x2='5' y2='5' " + both + "/>"),
       {{0, 0, 45, 1}, {5, 5, 45, 1}}},
      {"user space units",
       WithMarker("markerUnits='userSpaceOnUse'",
                  "<path stroke-width='4' d='M0 0 L0 5' " + both + "/>"),
       {{0, 0, 0, 1}, {0, 5, 0, 1}}},
      {"without orient the marker stays upright",
       WithMarker("", "<path d='M0 0 L0 5' " + both + "/>"), {{0, 0, 0, 1}, {0, 5, 0, 1}}},
      {"fixed orient", WithMarker("orient='45'", "<path d='M0 0 L0 5' " + both + "/>"),
       {{0, 0, 45, 1}, {0, 5, 45, 1}}},
      {"fixed orient with a unit",
       WithMarker("orient='0.25turn'", "<path d='M0 0 L5 5' " + both + "/>"),
       {{0, 0, 90, 1}, {5, 5, 90, 1}}},
      {"auto-start-reverse",
       WithMarker("orient='auto-start-reverse'", "<path d='M0 0 L5 0' " + both + "/>"),
       {{0, 0, 180, 1}, {5, 0, 0, 1}}},
      {"the marker property",
       WithMarker(autoOrient, "<path d='M0 0 L5 0 L5 5' style='marker:url(#m)'/>"),
       {{0, 0, 0, 1}, {5, 0, 45, 1}, {5, 5, 90, 1}}},
      {"not a marker", "<g id='m'/><path d='M0 0 L5 0' " + both + "/>", {}},
  };
  for (const MarkerCase& c : cases) {
    const std::vector<MarkerFrame> frames = MarkerFrames(Draw(c.Content));
    // Stops before the loop can read past the shorter list.
    ASSERT_EQ(frames.size(), c.Frames.size()) << c.Name;
    for (size_t i = 0; i < frames.size(); ++i) {
      EXPECT_NEAR(frames[i].X, c.Frames[i].X, 1e-4) << c.Name << " " << i;
      EXPECT_NEAR(frames[i].Y, c.Frames[i].Y, 1e-4) << c.Name << " " << i;
      // atan2 may return -180 where 180 is expected, and the difference of 360 describes the same
      // direction; remainder brings it to 0.
      EXPECT_NEAR(std::remainder(frames[i].Angle - c.Frames[i].Angle, 360.0f), 0, 1e-4)
          << c.Name << " " << i;
      EXPECT_NEAR(frames[i].Scale, c.Frames[i].Scale, 1e-5) << c.Name << " " << i;
    }
  }
}

TEST(SvgShapes, MarkerViewBoxAndReferencePoint) {
  // Translate(5, 0) x Translate(-(3 - 1) x 0.5, -(2 - 1) x 0.5) x Scale(0.5)
  // x Translate(-1, -1), the viewBox scaled to the 4 x 4 marker.
  const std::string log = Draw(
      "<marker id='m' viewBox='1 1 8 8' markerWidth='4' markerHeight='4' refX='3' refY='2' "
      "orient='0'/><path d='M0 0 L5 0' marker-end='url(#m)'/>");
  // The product above gives x = 5 - 1 - 0.5 = 3.5 and y = -0.5 - 0.5 = -1. The marker is empty, so
  // RestoreState follows at once.
  EXPECT_NE(log.find("SaveState\nConcatTransform 0.5 0 0 0.5 3.5 -1\nRestoreState\n"),
            std::string::npos)
      << log;
}

TEST(SvgShapes, MarkerLengthsScaleWithTheMarkersFontAndTheViewport) {
  // In the 300 x 150 viewport: markerWidth 1em = 8 and markerHeight 8% = 12
  // scale the 8 x 8 viewBox by (1, 1.5); refX 0.5em = 4 and refY 1ex = 4.
  const std::string log = Draw(
      "<marker id='m' font-size='8' viewBox='0 0 8 8' markerWidth='1em' markerHeight='8%' "
      "refX='0.5em' refY='1ex' orient='0'/><path d='M0 0 L5 0' marker-end='url(#m)'/>");
  // The reference point is scaled before it is subtracted: x = 5 - 4 x 1 = 1 and y = 0 - 4 x 1.5 =
  // -6.
  EXPECT_NE(log.find("SaveState\nConcatTransform 1 0 0 1.5 1 -6\nRestoreState\n"),
            std::string::npos)
      << log;
}

TEST(SvgShapes, MarkerContentAndContextPaint) {
  const std::string log = Draw(
      "<g fill='blue'><marker id='m'><rect width='1' height='1' fill='context-stroke'/>"
      "<rect width='1' height='1'/></marker></g>"
      "<g fill='green'><path d='M0 0 L5 0' stroke='red' marker-end='url(#m)'/></g>");
  // Content inherits from the root (black), not from the path (green) nor the
  // marker's parent (blue); context-stroke is the path's stroke.
  EXPECT_NE(log.find("PaintPath fill=#ff0000ff stroke=none width=1"), std::string::npos) << log;
  EXPECT_NE(log.find("PaintPath fill=#000000ff stroke=none width=1"), std::string::npos) << log;
  // Blue belongs to the group around the marker definition, so any blue fill would mean that
  // content inherited from there.
  EXPECT_EQ(log.find("fill=#0000ffff"), std::string::npos) << log;
}

TEST(SvgShapes, MarkersInsideMarkersDrawNoMarkers) {
  // Each marker's content carries markers again: without the guard this
  // would nest until the walk's bounds.
  const std::string log = Draw(
      "<marker id='m' orient='0'><path d='M0 0 L1 0' marker-start='url(#m)' "
      "marker-end='url(#n)'/></marker>"
      "<marker id='n' orient='0'><use href='#p'/></marker>"
      "<path id='p' d='M0 0 L9 0' marker-start='url(#m)' marker-end='url(#n)'/>");
  // The path, one marker each with the inner path, and the use inside n
  // draws the path again, without markers.
  const std::vector<MarkerFrame> frames = MarkerFrames(log);
  // One frame for each end of the outer path. Markers drawn within markers would add more.
  ASSERT_EQ(frames.size(), 2u) << log;
  size_t paints = 0;
  // Starting at pos + 1 keeps the search from finding the same call again.
  for (size_t pos = log.find("PaintPath"); pos != std::string::npos;
       pos = log.find("PaintPath", pos + 1))
    ++paints;
  EXPECT_EQ(paints, 3u) << log;
}

}  // namespace
}  // namespace lumora
