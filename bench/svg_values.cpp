// SVG value readers: a 1 MiB path of every command parsed and emitted, a
// path of arcs emitted, and the computed state of a drawing's elements under
// a style sheet of class and element rules.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "render/foundation/SimpleXml.h"
#include "render/svg/SvgPathData.h"
#include "render/svg/SvgStyle.h"
#include "render/svg/SvgTransform.h"

namespace {

using namespace lumora;

// The loop stops at the first whole copy that reaches bytes, so the text overshoots by less than
// one piece and the reserve covers it. The piece must not be empty, or the loop would never end.
std::string RepeatTo(const std::string& piece, size_t bytes) {
  std::string text;
  text.reserve(bytes + piece.size());
  while (text.size() < bytes) text += piece;
  return text;
}

const std::string& MixedPath() {
  static const std::string path = RepeatTo(
      "M10.5,20.25 L30 40 h5 v-5.5 C1 2 3 4 5 6 s7 8 9 10 Q11 12 13 14 t15 16 "
      "A5 5 30 0 1 40 50 z m1e1-2.5.5 ",
      1 << 20);
  return path;
}

// Adds up end points so that the emitted coordinates are used and the work can't be dropped; the
// control points of a cubic are ignored.
class NullSink : public TLumoraSvgPathSink {
 public:
  void MoveTo(float x, float y) override { Sum += x + y; }
  void LineTo(float x, float y) override { Sum += x + y; }
  void CubicTo(float, float, float, float, float x, float y) override { Sum += x + y; }
  void ClosePath() override { Sum += 1; }
  float Sum = 0;
};

void BM_ParsePathData(benchmark::State& state) {
  const std::string& path = MixedPath();
  // The returned command list is a temporary, so freeing it is timed as well.
  for (auto _ : state) benchmark::DoNotOptimize(ParsePathData(path));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * path.size()));
}
BENCHMARK(BM_ParsePathData)->Unit(benchmark::kMillisecond);

void BM_EmitPath(benchmark::State& state) {
  const std::string& path = MixedPath();
  // Parsed once ahead of the loop, which leaves only emission in the timed part. The rate below
  // still counts bytes of path text, so it compares with BM_ParsePathData.
  const TLumoraSvgPathCmdList commands = ParsePathData(path);
  for (auto _ : state) {
    NullSink sink;
    EmitPath(commands, sink);
    benchmark::DoNotOptimize(sink.Sum);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * path.size()));
}
BENCHMARK(BM_EmitPath)->Unit(benchmark::kMillisecond);

void BM_ParseTransform(benchmark::State& state) {
  const std::string text =
      "translate(10 20) rotate(30 5 5) scale(2,3) skewX(10) matrix(1 0 0 1 5 6)";
  for (auto _ : state) benchmark::DoNotOptimize(ParseTransform(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseTransform);

// 10,000 shapes in groups, each with a class or two, some with a style
// attribute and presentation attributes.
void BM_ComputeState(benchmark::State& state) {
  std::string sheet;
  for (int i = 0; i < 100; ++i) {
    // Counting from 100000 keeps each colour at six digits: i = 7 gives .c7 with fill #100007.
    sheet += ".c" + std::to_string(i) + "{fill:#" + std::to_string(100000 + i) +
             ";stroke:rgb(1,2,3);stroke-width:2}\n";
  }
  // The rect rule matches every shape, while circle.c1 matches none, since the drawing holds only
  // g and rect elements.
  sheet += "rect{stroke-dasharray:4 2} circle.c1{font:bold 12px Arial}";
  std::string text = "<svg>";
  for (int i = 0; i < 10000; ++i) {
    if (i % 10 == 0) text += "<g fill=\"red\" font-size=\"2em\">";
    // Shape 205 gets classes c5 and c2; shape 3 gets c3 twice.
    text += "<rect class=\"c" + std::to_string(i % 100) + " c" + std::to_string(i % 7) +
            "\" fill-opacity=\"0.5\"" + (i % 3 == 0 ? " style=\"stroke:blue;opacity:.5\"" : "") +
            "/>";
    if (i % 10 == 9) text += "</g>";
  }
  text += "</svg>";
  std::unique_ptr<TXMLDocument> doc;
  ReadXmlDocument(doc, text);
  TLumoraSvgStyles styles;
  styles.ParseStyleSheet(sheet);
  int64_t elements = 0;
  for (auto _ : state) {
    const TLumoraSvgState root;
    for (const TDOMNode* group = doc->DocumentElement->FirstChild.get(); group;
         group = group->NextSibling.get()) {
      // A group's state is computed before its shapes, because each shape takes it as the parent
      // state.
      TLumoraSvgState groupState;
      // The casts to element hold because the text has no white space or other text between its
      // tags.
      styles.ComputeState(groupState, static_cast<const TDOMElement*>(group), root);
      for (const TDOMNode* shape = group->FirstChild.get(); shape;
           shape = shape->NextSibling.get()) {
        TLumoraSvgState shapeState;
        styles.ComputeState(shapeState, static_cast<const TDOMElement*>(shape), groupState);
        benchmark::DoNotOptimize(shapeState.Fill);
        // Only shapes are counted, 10,000 an iteration; the 1,000 groups are timed but not
        // counted.
        ++elements;
      }
    }
  }
  state.SetItemsProcessed(elements);
}
BENCHMARK(BM_ComputeState)->Unit(benchmark::kMillisecond);

}  // namespace
