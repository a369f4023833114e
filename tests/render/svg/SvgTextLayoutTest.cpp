/*
 * Checks SVG text layout by comparing where runs of text land with positions worked out by hand.
 * Space normalizing is called directly; the other tests render small documents into a recorder.
 * Most of them go through a helper whose root sets font size 10, so each byte is 5 units wide
 * unless a case picks its own size. The tests go from whole lines and tspans to characters placed
 * one by one, then to the full sequence of renderer calls and the nesting bound.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingSvgRenderer.h"
#include "render/foundation/Limits.h"
#include "render/svg/SvgTextLayout.h"

namespace lumora {
namespace {

// Logs only the runs drawn, as "text x y", so cases read as a layout. The
// recorder measures every character as half the font size.
class TRunRecorder : public svgtest::TRecordingSvgRenderer {
 public:
  // Replaces the base recorder's log entry instead of adding to it. The state is ignored, so cases
  // built on this say nothing about fill or font.
  void DrawTextRun(const std::string& text, float x, float y, const TLumoraSvgState&) override {
    Runs.push_back("\"" + text + "\" " + svgtest::Num(x) + " " + svgtest::Num(y));
  }
  std::vector<std::string> Runs;
};

std::vector<std::string> Runs(const std::string& content) {
  TRunRecorder r;
  // A document that fails to load gives a one-entry list that equals no expected layout, so the
  // case fails with a readable difference.
  if (!r.LoadText("<svg xmlns='http://www.w3.org/2000/svg' font-size='10'>" + content + "</svg>"))
    return {"not loaded"};
  r.Render();
  return r.Runs;
}

// Without preserve, line breaks vanish rather than turn into spaces, while tabs do become spaces
// before runs shrink and the ends are trimmed. With preserve, each tab, CR and LF becomes a space
// of its own, so CR LF leaves two.
TEST(SvgTextLayout, NormalizeSpaces) {
  struct Case {
    const char* Text;
    bool Preserve;
    const char* Expected;
  };
  const Case cases[] = {
      {"a  b", false, "a b"}, {"  a\tb  ", false, "a b"}, {"a\r\nb", false, "ab"},
      {" \n\t ", false, ""},  {"a  b", true, "a  b"},     {" a\r\nb\t", true, " a  b "},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NormalizeSpaces(c.Text, c.Preserve), c.Expected) << c.Text << " " << c.Preserve;
}

// Eight characters are 40 wide, so at x 100 middle anchoring starts the run at 80 and end
// anchoring at 60. A percentage is taken of the font size: 50% of 12 gives y 6.
TEST(SvgTextLayout, RunsAndPositions) {
  struct Case {
    const char* Name;
    std::string Content;
    std::vector<std::string> Runs;
  };
  // Anchoring uses the width of one chunk, and a tspan with its own x starts a new one. In the
  // mixed-size case ab is 10 wide and cd 20, so the line starts at 100 - 15 = 85. A baseline shift
  // is subtracted from y and ends with its tspan, whereas dy stays in the pen.
  const Case cases[] = {
      {"one run", "<text x='10' y='20'>Hi</text>", {"\"Hi\" 10 20"}},
      {"em lengths", "<text font-size='12' x='2em' y='50%'>a</text>", {"\"a\" 24 6"}},
      {"dx and dy", "<text x='10' y='20' dx='1' dy='-2'>a</text>", {"\"a\" 11 18"}},
      {"a list of positions reads as 0", "<text x='10 20' y='5'>a</text>", {"\"a\" 0 5"}},
      {"middle", "<text x='100' text-anchor='middle'>abcdefgh</text>", {"\"abcdefgh\" 80 0"}},
      {"end", "<text x='100' text-anchor='end'>abcdefgh</text>", {"\"abcdefgh\" 60 0"}},
      {"spaces collapse", "<text>a  b</text>", {"\"a b\" 0 0"}},
      {"preserved spaces", "<text xml:space='preserve'>a  b\nc</text>", {"\"a  b c\" 0 0"}},
      // Spaces collapse across nodes: a word space before a tspan stays, and
      // only the line's own ends lose theirs.
      {"the space between a text node and a tspan stays",
       "<text>Hello <tspan>World</tspan></text>",
       {"\"Hello \" 0 0", "\"World\" 30 0"}},
      {"spaces collapse across nodes and the line is trimmed",
       "<text> a <tspan> b </tspan> </text>",
       {"\"a \" 0 0", "\"b\" 10 0"}},
      {"dy stays for later text",
       "<text>a<tspan dy='5'>b</tspan>c</text>",
       {"\"a\" 0 0", "\"b\" 5 5", "\"c\" 10 5"}},
      {"y moves the rest of the line",
       "<text y='10'>a<tspan y='30'>b</tspan>c</text>",
       {"\"a\" 0 10", "\"b\" 5 30", "\"c\" 10 30"}},
      {"dx moves the pen",
       "<text>a<tspan dx='3'>b</tspan>c</text>",
       {"\"a\" 0 0", "\"b\" 8 0", "\"c\" 13 0"}},
      {"baseline shift for the tspan only",
       "<text y='20'>a<tspan baseline-shift='super'>b</tspan>c</text>",
       {"\"a\" 0 20", "\"b\" 5 16", "\"c\" 10 20"}},
      {"an inherited shift is added again",
       "<text y='20'><tspan baseline-shift='2'>a<tspan>b</tspan></tspan>c</text>",
       {"\"a\" 0 18", "\"b\" 5 16", "\"c\" 10 20"}},
      {"a tspan with x starts a chunk",
       "<text x='0'>ab<tspan x='50' text-anchor='end'>abcdef</tspan>c</text>",
       {"\"ab\" 0 0", "\"abcdef\" 20 0", "\"c\" 50 0"}},
      {"a chunk's x takes dx, and keeps y unless given",
       "<text y='7'>a<tspan x='50' dx='2' dy='1'>b</tspan>c</text>",
       {"\"a\" 0 7", "\"b\" 52 8", "\"c\" 57 8"}},
      {"the chunk of a tspan with x is not measured with the text",
       "<text x='100' text-anchor='end'>ab<tspan x='0'>cdef</tspan></text>",
       {"\"ab\" 90 0", "\"cdef\" -20 0"}},
      {"tspans without x are measured with the text",
       "<text x='100' text-anchor='middle'>ab<tspan font-size='20'>cd</tspan></text>",
       {"\"ab\" 85 0", "\"cd\" 95 0"}},
      {"other children are skipped",
       "<text>a<a>b</a><title>c</title>d</text>",
       {"\"a\" 0 0", "\"d\" 5 0"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Runs(c.Content), c.Runs) << c.Name;
}

// An x list on a tspan makes each character its own run. Characters beyond the list follow the
// pen, so d lands at 20 + 5 = 25; spare x values are dropped, so later text goes on from the last
// character drawn.
TEST(SvgTextLayout, PositionedCharacters) {
  struct Case {
    const char* Name;
    std::string Content;
    std::vector<std::string> Runs;
  };
  // A UTF-8 sequence takes one x value however many bytes it has, but its width counts the bytes:
  // the three-byte character at 10 ends at 25.
  const Case cases[] = {
      {"the rest after the last x",
       "<text>x<tspan x='0 10 20'>abcd</tspan>y</text>",
       {"\"x\" 0 0", "\"a\" 0 0", "\"b\" 10 0", "\"c\" 20 0", "\"d\" 25 0", "\"y\" 30 0"}},
      {"more x values than characters",
       "<text><tspan x='0 10 20'>ab</tspan>y</text>",
       {"\"a\" 0 0", "\"b\" 10 0", "\"y\" 15 0"}},
      {"y values, the last repeating, dx and dy for every character",
       "<text><tspan x='0 10 20' y='1 2' dx='1' dy='3'>abc</tspan></text>",
       {"\"a\" 1 4", "\"b\" 11 5", "\"c\" 21 5"}},
      {"multi-byte characters (the recorder measures bytes)",
       "<text><tspan x='0 10'>\xC3\xA9\xE2\x82\xAC!</tspan></text>",
       {"\"\xC3\xA9\" 0 0", "\"\xE2\x82\xAC\" 10 0", "\"!\" 25 0"}},
      {"raw text of nested tspans",
       "<text><tspan x='0 10'>a <tspan>b</tspan></tspan></text>",
       {"\"a\" 0 0", "\" \" 10 0", "\"b\" 15 0"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Runs(c.Content), c.Runs) << c.Name;
}

// The order of calls matters here: the layer opens inside the transform and closes before the
// state is restored. The run keeps x 1 and y 2 because the scale goes to the renderer, and opacity
// goes to the layer, leaving the fill's alpha at ff.
TEST(SvgTextLayout, TextElementWrappersAndEmptyText) {
  svgtest::TRecordingSvgRenderer r;
  ASSERT_TRUE(
      r.LoadText("<svg><text> \n\t </text><text><tspan> </tspan></text>"
                 "<text transform='scale(2)' opacity='0.5' fill='red' x='1' y='2'>a</text></svg>"));
  // Blank texts call no hook at all; a text gets transform and layer, and
  // its run is drawn, then measured for the pen.
  EXPECT_EQ(r.Render(),
            "SaveState\nConcatTransform 2 0 0 2 0 0\nBeginLayer 0.5\n"
            "DrawTextRun \"a\" 1 2 fill=#ff0000ff\nMeasureText \"a\"\nEndLayer\nRestoreState\n");
}

TEST(SvgTextLayout, DeepTspansStopAtTheirBound) {
  std::string content = "<text>";
  // Each level writes its digit before opening the next, so a level that is laid out yields one
  // run.
  for (int i = 0; i < kMaxSvgTspanDepth + 20; ++i) content += "<tspan>" + std::to_string(i % 10);
  for (int i = 0; i < kMaxSvgTspanDepth + 20; ++i) content += "</tspan>";
  content += "</text>";
  const std::vector<std::string> runs = Runs(content);
  // Has to end the test on a mismatch, since back() on an empty vector is undefined.
  ASSERT_EQ(runs.size(), static_cast<size_t>(kMaxSvgTspanDepth));
  // Holds for a bound of 64: the last run is level 63, with digit 63 % 10 = 3 at 63 * 5 = 315. A
  // new bound needs a new string.
  EXPECT_EQ(runs.back(), "\"3\" 315 0");
}

}  // namespace
}  // namespace lumora
