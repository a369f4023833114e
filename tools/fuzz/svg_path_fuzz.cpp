// libFuzzer harness for the SVG renderer's value readers: path data parsed
// and emitted, number and dash lists, lengths, viewBoxes, colours, transform
// lists, and style sheets with the computed state of an element whose
// attributes all hold the input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "render/foundation/Limits.h"
#include "render/foundation/SimpleXml.h"
#include "render/svg/SvgColors.h"
#include "render/svg/SvgPathData.h"
#include "render/svg/SvgStyle.h"
#include "render/svg/SvgTransform.h"
#include "render/svg/SvgValues.h"
#include "tools/fuzz/FuzzChecks.h"

namespace {

using namespace lumora;

// Counts the hook calls; a path's calls are bounded by its numbers.
class CountingSink : public TLumoraSvgPathSink {
 public:
  void MoveTo(float, float) override { ++Calls; }
  void LineTo(float, float) override { ++Calls; }
  void CubicTo(float, float, float, float, float, float) override { ++Calls; }
  void ClosePath() override { ++Calls; }
  size_t Calls = 0;
};

void CheckPath(std::string_view text) {
  const TLumoraSvgPathCmdList commands = ParsePathData(text);
  fuzzcheck::Require(commands.size() <= kMaxSvgPathCommands, "path commands past their bound");
  size_t numbers = 0;
  for (const TLumoraSvgPathCmd& command : commands) {
    fuzzcheck::Require(
        std::string_view("ACHLMQSTVZachlmqstvz").find(command.Cmd) != std::string_view::npos,
        "path command of no known letter");
    numbers += command.Args.size();
  }
  fuzzcheck::Require(numbers <= kMaxSvgListValues, "path numbers past their bound");
  fuzzcheck::Require(numbers <= text.size(), "more path numbers than characters");
  CountingSink sink;
  EmitPath(commands, sink);
  // At most four cubics per number group (arcs), one call per close.
  fuzzcheck::Require(sink.Calls <= 4 * numbers + commands.size(), "path emitted out of proportion");
}

void CheckLists(std::string_view text) {
  const TLumoraSingleArray numbers = ParseNumberList(text);
  fuzzcheck::Require(numbers.size() <= text.size() && numbers.size() <= kMaxSvgListValues,
                     "number list out of proportion");
  const TLumoraSingleArray dashes = ParseDashArray(text);
  fuzzcheck::Require(dashes.size() % 2 == 0, "odd dash count");
  for (float dash : dashes) fuzzcheck::Require(dash >= 0, "negative dash");
  float x, y, width, height;
  ParseViewBox(text, x, y, width, height);
  float value;
  TryParseNumber(text, value);
  ParseRelativeLength(text, 16);
  fuzzcheck::Require(ExtractUrlId(text).size() <= text.size(), "url id longer than its text");
  TLumoraWebColor color;
  ParseColor(text, color);
  ParseTransform(text);
}

void CheckStyle(std::string_view sheet, std::string_view value) {
  TLumoraSvgStyles styles;
  styles.ParseStyleSheet(sheet);
  TDOMElement element;
  element.TagName = "rect";
  for (const char* name : {"class", "style", "fill", "stroke", "font-size", "stroke-dasharray",
                           "baseline-shift", "paint-order", "space", "font-weight"}) {
    element.AttrNames.emplace_back(name);
    element.AttrValues.emplace_back(value);
  }
  const std::string text = styles.CollectStyleText(&element);
  fuzzcheck::Require(text.size() <= kMaxSvgElementStyleBytes + sheet.size() + value.size() + 1,
                     "style text out of proportion");
  TLumoraSvgState state;
  styles.ComputeState(state, &element, state);
  fuzzcheck::Require(state.DashArray.size() % 2 == 0, "odd dash count in a state");
  ParseFontShorthand(value, state);
  GetStyleProperty(value, "fill");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  CheckPath(input);
  CheckLists(input);
  // A style sheet, then at the first NUL the value every attribute holds.
  const size_t split = input.find('\0');
  if (split == std::string_view::npos) {
    CheckStyle(input, input);
  } else {
    CheckStyle(input.substr(0, split), input.substr(split + 1));
  }
  return 0;
}
