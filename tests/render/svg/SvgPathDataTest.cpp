#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "render/foundation/Limits.h"
#include "render/svg/SvgPathData.h"

namespace lumora {
namespace {

// Numbers to three decimals, without trailing zeros or a negative zero.
std::string Num(float v) {
  if (std::fabs(v) < 0.0005f) v = 0;
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 3);
  std::string text(buffer, result.ptr);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

// Logs the hook calls as "M x y|L x y|C x1 y1 x2 y2 x y|Z".
class RecordingSink : public TLumoraSvgPathSink {
 public:
  void MoveTo(float x, float y) override { Add("M", {x, y}); }
  void LineTo(float x, float y) override { Add("L", {x, y}); }
  void CubicTo(float x1, float y1, float x2, float y2, float x, float y) override {
    Add("C", {x1, y1, x2, y2, x, y});
    Ends.push_back({x, y});
  }
  void ClosePath() override { Add("Z", {}); }

  std::string Log;
  std::vector<std::pair<float, float>> Ends;

 private:
  void Add(const char* letter, std::initializer_list<float> values) {
    if (!Log.empty()) Log += '|';
    Log += letter;
    for (float v : values) Log += ' ' + Num(v);
  }
};

std::string Emitted(std::string_view pathData) {
  RecordingSink sink;
  EmitPath(ParsePathData(pathData), sink);
  return sink.Log;
}

std::string Parsed(std::string_view pathData) {
  std::string text;
  for (const TLumoraSvgPathCmd& command : ParsePathData(pathData)) {
    if (!text.empty()) text += '|';
    text += command.Cmd;
    for (float v : command.Args) text += ' ' + Num(v);
  }
  return text;
}

TEST(SvgPathData, ParsesCommandsWithTheirNumbers) {
  struct Case {
    std::string text;
    std::string commands;
  } cases[] = {
      {"M10 10L20 20", "M 10 10|L 20 20"},
      {"M 1,2.5.5", "M 1 2.5 0.5"},
      {"M 1e2 0", "M 100 0"},
      {"M10-5", "M 10 -5"},
      {"M1e-2 3E+1", "M 0.01 30"},
      {"M1e 2", "M 0 2"},
      {"10 10 M1 2 x L3 4", "M 1 2|L 3 4"},
      {"m1 2 3 4 z", "m 1 2 3 4|z"},
      {"ZzZ", "Z|z|Z"},
      {"M+1-.5.5", "M 1 -0.5 0.5"},
      {"L1-", "L 1 0"},
      {"", ""},
      {"xyjk?", ""},
      {"\tM\n0\r0,,1 1", "M 0 0 1 1"},
      // Arc flags are one character each.
      {"a1 1 0 0120 0", "a 1 1 0 0 1 20 0"},
  };
  for (const Case& c : cases) EXPECT_EQ(Parsed(c.text), c.commands) << c.text;
}

TEST(SvgPathData, EmitsLinesCurvesAndRaisedQuadratics) {
  struct Case {
    std::string text;
    std::string log;
  } cases[] = {
      {"M0,0 10,10 20,0", "M 0 0|L 10 10|L 20 0"},
      {"m10 10 5 5 z l 1 1", "M 10 10|L 15 15|Z|L 11 11"},
      {"M0 0H10V5h-5v-5", "M 0 0|L 10 0|L 10 5|L 5 5|L 5 0"},
      {"M0 0L10", "M 0 0"},
      {"M0 0L10 10 20", "M 0 0|L 10 10"},
      {"m1 1c1 1 2 2 3 3", "M 1 1|C 2 2 3 3 4 4"},
      {"M0 0Q10 10 20 0", "M 0 0|C 6.667 6.667 13.333 6.667 20 0"},
      {"M0 0q10 10 20 0", "M 0 0|C 6.667 6.667 13.333 6.667 20 0"},
      // S reflects the last cubic control after C or S, else starts at the point.
      {"M0 0C0 10 10 10 10 0S20 -10 20 0", "M 0 0|C 0 10 10 10 10 0|C 10 -10 20 -10 20 0"},
      {"M0 0Q5 5 10 0S15 5 20 0", "M 0 0|C 3.333 3.333 6.667 3.333 10 0|C 10 0 15 5 20 0"},
      {"M0 0s10 10 20 0 10 10 20 0", "M 0 0|C 0 0 10 10 20 0|C 30 -10 30 10 40 0"},
      // T reflects the last quadratic control after Q or T.
      {"M0 0Q10 10 20 0T40 0",
       "M 0 0|C 6.667 6.667 13.333 6.667 20 0|C 26.667 -6.667 33.333 -6.667 40 0"},
      {"M0 0T10 0", "M 0 0|C 0 0 3.333 0 10 0"},
      {"M0 0C1 1 2 2 3 3T9 3", "M 0 0|C 1 1 2 2 3 3|C 3 3 5 3 9 3"},
      // Without M the path starts from (0, 0) with no MoveTo.
      {"L5 5", "L 5 5"},
      {"M1 1 2 2M5 5l1 1Z", "M 1 1|L 2 2|M 5 5|L 6 6|Z"},
  };
  for (const Case& c : cases) EXPECT_EQ(Emitted(c.text), c.log) << c.text;
}

TEST(SvgPathData, ArcsBecomeCubicsOfAtMostAQuarterTurn) {
  struct Case {
    std::string text;
    std::string log;
  } cases[] = {
      // A half turn about (10, 0), joint above or below by the sweep flag.
      {"M0 0A10 10 0 0 1 20 0", "M 0 0|C 0 -5.523 4.477 -10 10 -10|C 15.523 -10 20 -5.523 20 0"},
      {"M0 0A10 10 0 0 0 20 0", "M 0 0|C 0 5.523 4.477 10 10 10|C 15.523 10 20 5.523 20 0"},
      // Radii too small for the ends grow until they just reach.
      {"M0 0A1 1 0 0 1 20 0", "M 0 0|C 0 -5.523 4.477 -10 10 -10|C 15.523 -10 20 -5.523 20 0"},
      {"M0 0A-10 -10 0 0 1 20 0", "M 0 0|C 0 -5.523 4.477 -10 10 -10|C 15.523 -10 20 -5.523 20 0"},
      {"M10 0a10 10 0 0 1 20 0",
       "M 10 0|C 10 -5.523 14.477 -10 20 -10|C 25.523 -10 30 -5.523 30 0"},
      {"M0 0A0 0 0 0 1 20 0", "M 0 0|L 20 0"},
      {"M0 0A10 0.0005 0 0 1 20 0", "M 0 0|L 20 0"},
      {"M0 0A10 10 0 0 1 0 0", "M 0 0"},
      {"M0 0A10 10 0 0 1 0.0009 0.0009", "M 0 0"},
      {"M0 0A10 10 0 0 1 20", "M 0 0"},
      // A quarter turn about the origin: one segment.
      {"M10 0A10 10 0 0 1 0 10", "M 10 0|C 10 5.523 5.523 10 0 10"},
      // Flags are one character each, with or without separators after them.
      {"M0 0a10 10 0 0120 0", "M 0 0|C 0 -5.523 4.477 -10 10 -10|C 15.523 -10 20 -5.523 20 0"},
      {"M0 0A10 10 0 0,1,20,0", "M 0 0|C 0 -5.523 4.477 -10 10 -10|C 15.523 -10 20 -5.523 20 0"},
      {"M0 0A10 10 0 00-20 0",
       "M 0 0|C 0 -5.523 -4.477 -10 -10 -10|C -15.523 -10 -20 -5.523 -20 0"},
      // A bad flag ends the path data after the last whole arc before it.
      {"M0 0A10 10 0 0 1 20 0 10 10 0 2 1 40 0L5 5",
       "M 0 0|C 0 -5.523 4.477 -10 10 -10|C 15.523 -10 20 -5.523 20 0"},
      {"M0 0L5 5A10 10 0 .5 1 20 0L7 7", "M 0 0|L 5 5"},
      {"M0 0A10 10 0 -1 1 20 0Z", "M 0 0"},
  };
  for (const Case& c : cases) EXPECT_EQ(Emitted(c.text), c.log) << c.text;
}

TEST(SvgPathData, ArcFlagsChooseTheCentreAndEveryEndStaysOnTheEllipse) {
  struct Case {
    std::string text;
    float cx, cy, rx, ry;
    size_t minSegments, maxSegments;
  } cases[] = {
      {"M10 0A10 10 0 0 1 0 10", 0, 0, 10, 10, 1, 1},
      {"M10 0A10 10 0 1 1 0 10", 10, 10, 10, 10, 3, 4},
      {"M10 0A10 10 0 1 0 0 10", 0, 0, 10, 10, 3, 4},
      {"M10 0A10 10 0 0 0 0 10", 10, 10, 10, 10, 1, 1},
      // An ellipse turned by 90 degrees: its x radius runs along y.
      {"M0 -20A20 10 90 0 1 0 20", 0, 0, 10, 20, 2, 2},
  };
  for (const Case& c : cases) {
    RecordingSink sink;
    EmitPath(ParsePathData(c.text), sink);
    EXPECT_GE(sink.Ends.size(), c.minSegments) << c.text;
    EXPECT_LE(sink.Ends.size(), c.maxSegments) << c.text;
    for (auto [x, y] : sink.Ends) {
      const float u = (x - c.cx) / c.rx, v = (y - c.cy) / c.ry;
      EXPECT_NEAR(u * u + v * v, 1, 1e-4) << c.text << " at " << x << "," << y;
    }
  }
}

TEST(SvgPathData, HostilePathsStayWithinTheirBounds) {
  const std::string closes(kMaxSvgPathCommands + 10, 'Z');
  EXPECT_EQ(ParsePathData(closes).size(), kMaxSvgPathCommands);

  std::string numbers = "M";
  numbers.reserve((kMaxSvgListValues + 10) * 2 + 8);
  for (size_t i = 0; i < kMaxSvgListValues + 10; ++i) numbers += "1 ";
  numbers += "L2 2";
  const TLumoraSvgPathCmdList commands = ParsePathData(numbers);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].Args.size(), kMaxSvgListValues);

  // Numbers a Single cannot hold, through arcs and curves, still give
  // segments and no trap.
  RecordingSink sink;
  EmitPath(ParsePathData("M0 0A1e30 1e30 0 1 1 3e38 3e38A1e-30 1 0 0 0 1e38 0Q3e38 3e38 -3e38 0"),
           sink);
  EXPECT_FALSE(sink.Log.empty());
}

}  // namespace
}  // namespace lumora
