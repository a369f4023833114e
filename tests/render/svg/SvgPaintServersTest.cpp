/*
 * Checks how gradients and patterns are read from a document and completed from the templates
 * their href names. Most tests pass a fragment through a helper that loads it, resolves one id and
 * describes the result as a line of text, so a table row covers all fields at once. The others
 * keep the renderer to look at stored records: that merging happens once, which coordinates are
 * marked as percentages, and how tile lengths resolve against a viewport and font. Bounds on
 * template chains and on the search for a pattern's image are tested with generated documents.
 */
#include <gtest/gtest.h>

#include <string>

#include "RecordingSvgRenderer.h"
#include "render/svg/SvgPaintServers.h"

namespace lumora {
namespace {

using svgtest::Num;
using svgtest::TRecordingSvgRenderer;

// The description is built while the renderer still lives, so no gradient pointer leaves this
// function. "not loaded" stays distinct from "null", which stands for a gradient that cannot be
// used.
std::string Resolve(const std::string& defs, const std::string& id) {
  TRecordingSvgRenderer r;
  if (!r.LoadText("<svg>" + defs + "</svg>")) return "not loaded";
  return svgtest::DescribeGradient(r.ResolveGradient(id));
}

// The pattern tests use this type too; there Resolved describes the pattern "g".
struct GradientCase {
  const char* Name;
  std::string Defs;
  std::string Resolved;  // of the gradient "g"
};

// Linear lines list x1 y1 x2 y2; radial ones list cx cy r and, after "f", the focal point, where
// -1 means not given. Spread is 0 for pad, 1 for repeat and 2 for reflect. Stops are written as
// offset#rrggbbaa.
TEST(SvgPaintServers, GradientsAsRead) {
  // Offsets are clamped to 0..1 but not sorted: 150%, -0.2 and 0.5 come out as 1, 0, 0.5. Opacity
  // multiplies the colour's alpha after being clamped itself, so alpha 0.5 with opacity 2 stays 80
  // in hex. An unreadable colour gives black, and a stop nested in another element is not counted.
  const GradientCase cases[] = {
      {"linear defaults", "<linearGradient id='g'><stop/></linearGradient>",
       "linear 0 0 1 0 bbox spread 0 stops 0#000000ff"},
      {"radial defaults", "<radialGradient id='g'><stop/></radialGradient>",
       "radial 0.5 0.5 0.5 f -1 -1 bbox spread 0 stops 0#000000ff"},
      {"geometry, units, spread, transform",
       "<defs><linearGradient id='g' x1='10%' y1='2' x2='50' gradientUnits='userSpaceOnUse' "
       "spreadMethod='Reflect' gradientTransform='rotate(45)'><stop "
       "offset='1'/></linearGradient></defs>",
       "linear 0.1 2 50 0 user spread 2 [rotate(45)] stops 1#000000ff"},
      {"focal point", "<radialGradient id='g' fx='0.3' r='2'><stop/></radialGradient>",
       "radial 0.5 0.5 2 f 0.3 -1 bbox spread 0 stops 0#000000ff"},
      {"stop offsets and opacity",
       "<linearGradient id='g'><stop offset='150%' stop-color='red'/>"
       "<stop offset='-0.2' stop-color='#00ff00' stop-opacity='0.5'/>"
       "<stop offset='0.5' stop-color='rgba(0,0,255,0.5)' stop-opacity='2'/></linearGradient>",
       "linear 0 0 1 0 bbox spread 0 stops 1#ff0000ff 0#00ff0080 0.5#0000ff80"},
      {"stop style attribute, attribute first, sheets ignored",
       "<style>stop{stop-color:blue}.s{stop-color:blue}</style><linearGradient id='g'>"
       "<stop class='s' style='stop-color:red;stop-opacity:0.25'/>"
       "<stop stop-color='lime' style='stop-color:red'/><stop stop-color='nonsense'/>"
       "<g><stop stop-color='red'/></g></linearGradient>",
       "linear 0 0 1 0 bbox spread 0 stops 0#ff000040 0#00ff00ff 0#000000ff"},
      {"first of two ids wins",
       "<linearGradient id='g'><stop stop-color='red'/></linearGradient>"
       "<defs><linearGradient id='g'><stop stop-color='blue'/></linearGradient></defs>",
       "linear 0 0 1 0 bbox spread 0 stops 0#ff0000ff"},
      {"nested deep in the document",
       "<g><g><radialGradient id='g'><stop/></radialGradient></g></g>",
       "radial 0.5 0.5 0.5 f -1 -1 bbox spread 0 stops 0#000000ff"},
      {"no stops", "<linearGradient id='g'/>", "null"},
      {"unknown id", "<linearGradient id='h'><stop/></linearGradient>", "null"},
  };
  for (const GradientCase& c : cases) EXPECT_EQ(Resolve(c.Defs, "g"), c.Resolved) << c.Name;
}

TEST(SvgPaintServers, GradientTemplates) {
  // A value given on the gradient wins over its template one by one: g keeps y2 1 over the
  // template's 3, takes x1 5 and x2 6, and y1 falls back to 0 as neither gives it. Own stops
  // replace the template's as a whole. In a cycle, what was collected before the loop closes still
  // counts, so g gets x1 4 and the stop from h.
  const GradientCase cases[] = {
      {"stops and each coordinate not given from the template",
       "<linearGradient id='t' x1='5' x2='6' y2='3' spreadMethod='repeat'><stop offset='0'/>"
       "<stop offset='0.5' stop-color='red'/><stop offset='1' stop-color='blue'/></linearGradient>"
       "<linearGradient id='g' y2='1' href='#t'/>",
       "linear 5 0 6 1 bbox spread 1 stops 0#000000ff 0.5#ff0000ff 1#0000ffff"},
      {"radial coordinates one by one, the focal radius included",
       "<radialGradient id='t' cx='0.25' r='0.4' fr='0.1' fy='0.3'><stop/></radialGradient>"
       "<radialGradient id='g' href='#t' r='0.2'/>",
       "radial 0.25 0.5 0.2 f -1 0.3 r 0.1 bbox spread 0 stops 0#000000ff"},
      {"coordinates from the template, radial stays linear",
       "<radialGradient id='t' cx='0.25' fx='0.1' "
       "gradientUnits='userSpaceOnUse'><stop/></radialGradient>"
       "<linearGradient id='g' xlink:href='#t' xmlns:xlink='http://www.w3.org/1999/xlink'>"
       "<stop stop-color='red'/></linearGradient>",
       "linear 0 0 1 0 user spread 0 stops 0#ff0000ff"},
      {"unknown spread keeps its own pad",
       "<linearGradient id='t' spreadMethod='reflect'><stop/></linearGradient>"
       "<linearGradient id='g' spreadMethod='foo' href='#t'/>",
       "linear 0 0 1 0 bbox spread 0 stops 0#000000ff"},
      {"along a chain",
       "<linearGradient id='a' gradientTransform='scale(2)'><stop "
       "stop-color='red'/></linearGradient>"
       "<linearGradient id='b' href='#a' x1='3'/><linearGradient id='g' href='#b'/>",
       "linear 3 0 1 0 bbox spread 0 [scale(2)] stops 0#ff0000ff"},
      {"cycle of two", "<linearGradient id='g' href='#h'/><linearGradient id='h' href='#g'/>",
       "null"},
      {"cycle after stops were found",
       "<linearGradient id='g' href='#h'/><linearGradient id='h' href='#g' "
       "x1='4'><stop/></linearGradient>",
       "linear 4 0 1 0 bbox spread 0 stops 0#000000ff"},
      {"itself", "<linearGradient id='g' href='#g' x1='2'><stop/></linearGradient>",
       "linear 2 0 1 0 bbox spread 0 stops 0#000000ff"},
      {"href without #",
       "<linearGradient id='t'><stop/></linearGradient><linearGradient id='g' href='t'/>", "null"},
  };
  for (const GradientCase& c : cases) EXPECT_EQ(Resolve(c.Defs, "g"), c.Resolved) << c.Name;
}

TEST(SvgPaintServers, ChainBeyondTenTemplatesIsNotFollowed) {
  // Builds g -> t1 -> ... -> tN with stops on tN alone, so the result is "null" unless the walk
  // reaches the last template.
  auto chain = [](int templates) {
    std::string defs =
        "<linearGradient id='t" + std::to_string(templates) + "'><stop/></linearGradient>";
    for (int i = templates - 1; i >= 1; --i)
      defs += "<linearGradient id='t" + std::to_string(i) + "' href='#t" + std::to_string(i + 1) +
              "'/>";
    return defs + "<linearGradient id='g' href='#t1'/>";
  };
  EXPECT_NE(Resolve(chain(10), "g"), "null");
  EXPECT_EQ(Resolve(chain(11), "g"), "null");
}

TEST(SvgPaintServers, MergeHappensOnceInPlace) {
  TRecordingSvgRenderer r;
  ASSERT_TRUE(
      r.LoadText("<svg><linearGradient id='t'><stop/></linearGradient>"
                 "<linearGradient id='g' href='#t'/></svg>"));
  TLumoraSvgGradient* first = r.ResolveGradient("g");
  ASSERT_NE(first, nullptr);
  // Emptying the template after the first call shows whether g is merged again or reads the
  // template live. It must do neither: the same object comes back, still with its own stop.
  r.PaintServers.Gradients.at("t")->Stops.clear();
  EXPECT_EQ(r.ResolveGradient("g"), first);
  EXPECT_EQ(first->Stops.size(), 1u);
}

TEST(SvgPaintServers, GradientsTakeOnlyCoordinatesOfTheirOwnKind) {
  TRecordingSvgRenderer r;
  ASSERT_TRUE(
      r.LoadText("<svg><radialGradient id='t' cx='0.25' r='3' fx='0.1' fy='0.2'><stop/>"
                 "</radialGradient><linearGradient id='g' href='#t'/></svg>"));
  const TLumoraSvgGradient* g = r.ResolveGradient("g");
  ASSERT_NE(g, nullptr);
  EXPECT_FALSE(g->IsRadial);
  // The template supplies the stop, while the line keeps its own defaults 0 0 1 0.
  EXPECT_EQ(svgtest::DescribeGradient(g), "linear 0 0 1 0 bbox spread 0 stops 0#000000ff");
}

TEST(SvgPaintServers, PercentagesAreMarkedDefaultsIncluded) {
  TRecordingSvgRenderer r;
  ASSERT_TRUE(
      r.LoadText("<svg><linearGradient id='a' x1='10%' x2='20'><stop/></linearGradient>"
                 "<linearGradient id='b' href='#a' y2='50%'/>"
                 "<radialGradient id='c' r='8'><stop/></radialGradient></svg>"));
  const TLumoraSvgGradient* b = r.ResolveGradient("b");
  ASSERT_NE(b, nullptr);
  // X1 comes from a's 10% and Y2 from b's own 50%. X2 is marked by default, but a's plain 20
  // clears the mark and b inherits that too. The radial bits are there because those defaults
  // count as percentages even on a linear gradient.
  EXPECT_EQ(b->PercentCoords, svgCoordX1 | svgCoordY2 | svgCoordCX | svgCoordCY | svgCoordR);
  const TLumoraSvgGradient* c = r.ResolveGradient("c");
  ASSERT_NE(c, nullptr);
  // r='8' clears the mark of R; CX, CY and the unused X2 keep theirs from the defaults.
  EXPECT_EQ(c->PercentCoords, svgCoordX2 | svgCoordCX | svgCoordCY);
}

// Asks for the same pattern twice and appends " (changed)" if usability or width differ, so each
// row of the table also checks that a repeated request is stable.
std::string Pattern(const std::string& defs, const std::string& id) {
  TRecordingSvgRenderer r;
  if (!r.LoadText("<svg xmlns:xlink='http://www.w3.org/1999/xlink'>" + defs + "</svg>"))
    return "not loaded";
  TLumoraSvgPatternInfo info;
  const bool usable = r.GetPatternInfo(id, info);
  std::string text = svgtest::DescribePattern(usable, info);
  // A second request gives the stored record.
  TLumoraSvgPatternInfo again;
  if (r.GetPatternInfo(id, again) != usable || again.Width != info.Width) text += " (changed)";
  return text;
}

TEST(SvgPaintServers, Patterns) {
  // "content" names the pattern whose children are painted, which may be a template: g with width
  // 5 and no children takes height 30 and the content from t. A tile needs content and a non-zero
  // size, yet an unusable one still reports the values read. Images use data: references because
  // these renderers have no location, and an image without a size is kept with zeros.
  const GradientCase cases[] = {
      {"content", "<pattern id='g' width='10' height='10'><rect/></pattern>",
       "usable tile 0 0 10 10 content g"},
      {"zero width", "<pattern id='g' width='0' height='10'><rect/></pattern>",
       "unusable tile 0 0 0 10 content g"},
      {"no content", "<pattern id='g' width='10' height='10'/>", "unusable tile 0 0 10 10"},
      {"attributes",
       "<pattern id='g' x='1' y='2' width='3' height='4' viewBox='0 0 6 8' "
       "patternUnits='USERSPACEONUSE' "
       "patternContentUnits='objectboundingbox' patternTransform='translate(5)'><g/></pattern>",
       "usable tile 1 2 3 4 viewBox 0 0 6 8 user content-bbox transform 1 5 content g"},
      {"template gives children, own width kept",
       "<pattern id='t' width='20' height='30'><rect/></pattern>"
       "<pattern id='g' width='5' xlink:href='#t'/>",
       "usable tile 0 0 5 30 content t"},
      {"own children kept",
       "<pattern id='t' width='20' height='30'><rect/></pattern>"
       "<pattern id='g' href='#t'><circle/></pattern>",
       "usable tile 0 0 20 30 content g"},
      {"image through use",
       "<image id='i' href='data:,a' x='1' y='2' width='30' height='40'/>"
       "<pattern id='g' width='9' height='9'><g><use href='#i'/></g></pattern>",
       "usable tile 0 0 9 9 content g image data:,a 1 2 30 40"},
      {"image only through a template",
       "<pattern id='t'><image href='data:,b'/></pattern><pattern id='g' width='1' height='1' "
       "href='#t'/>",
       "usable tile 0 0 1 1 content t image data:,b 0 0 0 0"},
      // A document without a location reads no relative reference.
      {"unreadable image left out",
       "<pattern id='g' width='1' height='1'><image href='b.png'/></pattern>",
       "usable tile 0 0 1 1 content g"},
      {"cycle",
       "<pattern id='g' href='#h' width='1'/><pattern id='h' href='#g' height='2'><g/></pattern>",
       "usable tile 0 0 1 2 content h"},
      {"not a pattern", "<linearGradient id='g'><stop/></linearGradient>", "unusable tile 0 0 0 0"},
  };
  for (const GradientCase& c : cases) EXPECT_EQ(Pattern(c.Defs, "g"), c.Resolved) << c.Name;

  TRecordingSvgRenderer r;
  ASSERT_TRUE(r.LoadText("<svg><pattern id='p'/><PATTERN id='q'/><g id='g'/></svg>"));
  EXPECT_TRUE(r.IsPatternRef("p"));
  // Element names match whatever their case, so PATTERN counts as a pattern.
  EXPECT_TRUE(r.IsPatternRef("q"));
  EXPECT_FALSE(r.IsPatternRef("g"));
  EXPECT_FALSE(r.IsPatternRef(""));
  EXPECT_FALSE(r.IsPatternRef("none"));
}

TEST(SvgPaintServers, PatternTilesResolveFontAndViewportLengthsWhereTheyPaint) {
  // Viewport 200 by 100 and font size 10: x='10%' is 20, y='1em' is 10, width='2em' is 20 and
  // height='1ex' is half the font size, 5. Widths take their share of 200 and heights of 100, so
  // 25% and 50% both give 50.
  const TLumoraSvgLengthBasis basis{200, 100, 10};
  struct Case {
    const char* Name;
    std::string Attributes;
    float X, Y, Width, Height;
  } cases[] = {
      {"user space", "patternUnits='userSpaceOnUse' x='10%' y='1em' width='2em' height='1ex'", 20,
       10, 20, 5},
      {"user space shares of the viewport",
       "patternUnits='userSpaceOnUse' width='25%' height='50%'", 0, 0, 50, 50},
      // In bounding-box units a percentage already is the share of the box.
      {"bounding box", "x='10%' width='25%' height='0.5'", 0.1f, 0, 0.25f, 0.5f},
      {"plain numbers", "patternUnits='userSpaceOnUse' x='3' width='4px' height='1in'", 3, 0, 4,
       96},
  };
  for (const Case& c : cases) {
    TRecordingSvgRenderer r;
    ASSERT_TRUE(r.LoadText("<svg><pattern id='p' " + c.Attributes + "><g/></pattern></svg>"));
    TLumoraSvgPatternInfo info;
    EXPECT_TRUE(r.GetPatternInfo("p", info)) << c.Name;
    // Several cases expect 0 for a side that is not given, so starting at -1 shows that
    // ResolveTile writes each output.
    float x = -1, y = -1, width = -1, height = -1;
    info.ResolveTile(basis, x, y, width, height);
    EXPECT_FLOAT_EQ(x, c.X) << c.Name;
    EXPECT_FLOAT_EQ(y, c.Y) << c.Name;
    EXPECT_FLOAT_EQ(width, c.Width) << c.Name;
    EXPECT_FLOAT_EQ(height, c.Height) << c.Name;
  }
}

TEST(SvgPaintServers, ImageSearchFanOutIsBounded) {
  // Each level holds ten uses of the level below: the search would visit
  // 10^9 elements without its budget.
  std::string defs = "<g id='l0'/>";
  // l0 is empty, so no branch ever ends the search early by finding an image.
  for (int level = 1; level <= 9; ++level) {
    defs += "<g id='l" + std::to_string(level) + "'>";
    for (int k = 0; k < 10; ++k) defs += "<use href='#l" + std::to_string(level - 1) + "'/>";
    defs += "</g>";
  }
  // Twenty patterns start the same search, so the cost of each one matters as well. No assertion
  // measures time; an unbounded search would show as a test that does not finish.
  for (int p = 0; p < 20; ++p)
    defs +=
        "<pattern id='p" + std::to_string(p) + "' width='1' height='1'><use href='#l9'/></pattern>";
  TRecordingSvgRenderer r;
  ASSERT_TRUE(r.LoadText("<svg>" + defs + "</svg>"));
  for (int p = 0; p < 20; ++p) {
    TLumoraSvgPatternInfo info;
    // Giving up on the image leaves the pattern usable, since its use element still counts as
    // content.
    EXPECT_TRUE(r.GetPatternInfo("p" + std::to_string(p), info));
    EXPECT_EQ(info.ImageHref, "");
  }
}

}  // namespace
}  // namespace lumora
